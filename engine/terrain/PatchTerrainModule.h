#pragma once
// The patch terrain module: the PatchTerrain template class and the Patch
// sub-shader builder class, and the terrain, Terrain and Water commands.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

class PatchTerrainModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  void getSingletonList(std::vector<SingletonEntry>&) override {}
  bool init() override;
  bool shutdown() override { return true; }
};

IModule* createPatchTerrainModule();

}  // namespace orka::tes2::geom
