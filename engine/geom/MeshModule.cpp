#include "engine/geom/MeshModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/AnimatedMeshTemplate.h"
#include "engine/geom/GeometryTemplateManager.h"
#include "engine/geom/HeightMap.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/geom/SkeletonCollisionMesh.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshSubShaderBuilder.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/geom/SimpleGeom.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"

namespace orka::tes2::geom {

IMemoryPool* g_standardMeshGeometryPool = nullptr;
IMemoryPool* g_animatedMeshGeometryPool = nullptr;
IMemoryPool* g_skeletonCollisionGeometryPool = nullptr;
IMemoryPool* g_particlePool = nullptr;
IMemoryPool* g_particleSystemGeometryPool = nullptr;
const char* const c_standardMeshPrefix = "StandardMesh/";

namespace {

struct PoolRow {
  IMemoryPool** pool;
  uint32_t blockSize;
  uint32_t capacity;
};

const PoolRow c_pools[] = {
    {&g_standardMeshGeometryPool, c_standardMeshGeometryBlock, 4096},
    {&g_animatedMeshGeometryPool, c_animatedMeshGeometryBlock, 1024},
    {&g_skeletonCollisionGeometryPool, c_skeletonCollisionGeometryBlock, 256},
    {&g_particlePool, c_particleBlock, 1024},
    {&g_particleSystemGeometryPool, c_particleSystemGeometryBlock, 1024},
};

}  // namespace

void MeshModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_GeometryTemplateManager, "orka.tes2.geom.GeometryTemplateManager.Standard",
                  &createObject<GeometryTemplateManager>});
  list.push_back({CLSID_ParticleSystemTemplate, "orka.tes2.geom.GeometryTemplate.ParticleSystemTemplate",
                  &createObject<ParticleSystemTemplate>});
  list.push_back({CLSID_TreeMeshTemplate, "orka.tes2.geom.GeometryTemplate.TreeMesh", &createObject<TreeMeshTemplate>});
  list.push_back({CLSID_TreeRenderer, "orka.tes2.geom.TreeRenderer.Standard", &createObject<TreeRenderer>});
  list.push_back({CLSID_SimpleGeom, "orka.tes2.geom.Geometry.SimpleGeom", &createObject<SimpleGeom>});
  list.push_back({CLSID_SimpleGeomTemplate, "orka.tes2.geom.GeometryTemplate.SimpleGeom",
                  &createObject<SimpleGeomTemplate>});
  list.push_back({CLSID_StandardMeshTemplate, "orka.tes2.geom.GeometryTemplate.StandardMesh",
                  &createObject<StandardMeshTemplate>});
  list.push_back({CLSID_StandardMeshRendererStandard, "orka.tes2.geom.StandardMeshRenderer.Standard",
                  &createObject<StandardMeshRenderer>});
  list.push_back({CLSID_StandardMeshSubShaderBuilder, "orka.tes2.rend.SubShaderBuilder.StandardMesh",
                  &createObject<StandardMeshSubShaderBuilder>});
  list.push_back({CLSID_HeightMap, "orka.tes2.geom.HeightMap", &createObject<HeightMap>});
  list.push_back({CLSID_SkeletonCollisionMeshTemplate, "orka.tes2.geom.GeometryTemplate.SkeletonCollisionMesh",
                  &createObject<SkeletonCollisionMeshTemplate>});
  list.push_back({CLSID_AnimatedMeshTemplate, "orka.tes2.geom.GeometryTemplate.AnimatedMesh",
                  &createObject<AnimatedMeshTemplate>});
}

bool MeshModule::init() {
  for (const PoolRow& row : c_pools)
    *row.pool = createMemoryPool(row.blockSize, row.blockSize * row.capacity);
  consoleDictionary().registerCommands(getModuleCommandList("mesh"));
  return true;
}

bool MeshModule::shutdown() {
  for (const PoolRow& row : c_pools) {
    if (*row.pool) (*row.pool)->release();
    *row.pool = nullptr;
  }
  return true;
}

IModule* createMeshModule() { return new MeshModule(); }

}  // namespace orka::tes2::geom
