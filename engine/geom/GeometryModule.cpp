#include "engine/geom/GeometryModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/NullTerrain.h"

namespace orka::tes2::geom {

Hook<IHeightMap*> g_heightMap{"g_heightMap"};
Hook<IBase*> g_treeRenderer{"g_treeRenderer"};
Hook<IBase*> g_standardMeshRenderer{"g_standardMeshRenderer"};

void GeometryModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_NullHeightMap, "orka.tes2.geom.HeightMap.Null",
                  &createObject<NullHeightMap>});
  list.push_back({CLSID_NullTerrain, "orka.tes2.geom.Terrain.Null", &createObject<NullTerrain>});
}

void GeometryModule::getSingletonList(std::vector<SingletonEntry>& list) {
  list.push_back({"GeometryTemplateManager", singletonSlot(g_geometryTemplateManager),
                  IID_IGeometryTemplateManager, CLSID_GeometryTemplateManager});
  list.push_back({"HeightMap", singletonSlot(g_heightMap), IID_IHeightMap, CLSID_NullHeightMap});
  list.push_back({"TreeRenderer", g_treeRenderer.slot(), IID_ITreeRenderer, CLSID_TreeRenderer});
  list.push_back({"StandardMeshRenderer", g_standardMeshRenderer.slot(), IID_IStandardMeshRenderer,
                  CLSID_StandardMeshRenderer});
}

bool GeometryModule::init() {
  consoleDictionary().registerCommands(getModuleCommandList("geom"));
  return true;
}

bool GeometryModule::shutdown() {
  // The dictionary keeps commands until the process ends.
  consoleDictionary().unregisterCommands(getModuleCommandList("geom"));
  return true;
}

IModule* createGeometryModule() { return new GeometryModule(); }

}  // namespace orka::tes2::geom
