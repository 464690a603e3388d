#include "engine/terrain/PatchTerrainModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/terrain/PatchTerrain.h"

namespace orka::tes2::geom {

void PatchTerrainModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_PatchTerrain, "orka.tes2.geom.GeometryTemplate.PatchTerrain", &createObject<PatchTerrain>});
  list.push_back({CLSID_PatchSubShaderBuilder, "orka.tes2.rend.SubShaderBuilder.Patch",
                  &createObject<PatchSubShaderBuilder>});
}

bool PatchTerrainModule::init() {
  consoleDictionary().registerCommands(getModuleCommandList("terrain"));
  return true;
}

IModule* createPatchTerrainModule() { return new PatchTerrainModule(); }

}  // namespace orka::tes2::geom
