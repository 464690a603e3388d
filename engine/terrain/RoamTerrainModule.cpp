#include "engine/terrain/RoamTerrainModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/terrain/RoamTerrain.h"

namespace orka::tes2::geom {

void RoamTerrainModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_RoamTerrain, "orka.tes2.geom.GeometryTemplate.RoamTerrain", &createObject<RoamTerrain>});
}

bool RoamTerrainModule::init() {
  consoleDictionary().registerCommands(getModuleCommandList("roamterrain"));
  return true;
}

IModule* createRoamTerrainModule() { return new RoamTerrainModule(); }

}  // namespace orka::tes2::geom
