#pragma once
// The ROAM terrain module: the RoamTerrain template class and the Terrain
// commands that reach the current terrain's template.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

class RoamTerrainModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  void getSingletonList(std::vector<SingletonEntry>&) override {}
  bool init() override;
  bool shutdown() override { return true; }
};

IModule* createRoamTerrainModule();

}  // namespace orka::tes2::geom
