#pragma once
// The mesh module (index 17 of the module table): the geometry classes with
// their factories and the five fixed-block pools per-object geometry and
// particles come from. Rows of the class list join as their classes land.
#include "engine/core/IMemoryPool.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

// Block sizes of the pools; each geometry class checks that it fits its block.
constexpr uint32_t c_standardMeshGeometryBlock = 512;
constexpr uint32_t c_animatedMeshGeometryBlock = 1024;
constexpr uint32_t c_skeletonCollisionGeometryBlock = 512;
constexpr uint32_t c_particleBlock = 192;
constexpr uint32_t c_particleSystemGeometryBlock = 256;

// Null outside init .. shutdown.
extern IMemoryPool* g_standardMeshGeometryPool;
extern IMemoryPool* g_animatedMeshGeometryPool;
extern IMemoryPool* g_skeletonCollisionGeometryPool;
extern IMemoryPool* g_particlePool;
extern IMemoryPool* g_particleSystemGeometryPool;

// The default folder of StandardMesh templates that name none.
extern const char* const c_standardMeshPrefix;

class MeshModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createMeshModule();

}  // namespace orka::tes2::geom
