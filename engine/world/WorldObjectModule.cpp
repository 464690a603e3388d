#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/world/BinTreeCuller.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectDrawer.h"
#include "engine/world/ObjectManager.h"
#include "engine/world/QuadTreeCuller.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world {

namespace {

// Objects come from the object pool; without it operator new logs and gives null.
template <class T>
IBase* createWorldObject(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  T* object = new T();
  if (!object) return nullptr;
  IBase* answer = object->queryInterface(iid);
  if (!answer) object->release();
  return answer;
}

ConsoleCommandList& commands() { return getModuleCommandList("worldobject"); }

ConsoleObject s_terrain("Terrain", c_fullAccess);
ConsoleFunction s_refreshTerrainSampling(
    commands(), "refreshTerrainSampling", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 0 && g_objectManager) g_objectManager->refreshTerrainSampling();
    },
    [] { return g_objectManager != nullptr; });

}  // namespace

void WorldObjectModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_ObjectManager, "orka.tes2.world.ObjectManager.Standard", &createObject<ObjectManager>});
  list.push_back({CLSID_Object, "orka.tes2.world.Object.Standard", &createWorldObject<Object>});
  list.push_back({CLSID_CompositeObject, "orka.tes2.world.CompositeObject.Standard",
                  &createWorldObject<CompositeObject>});
  list.push_back({CLSID_PlayerObject, "orka.tes2.world.PlayerObject.Standard", &createWorldObject<PlayerObject>});
  list.push_back({CLSID_QuadTreeCuller, "orka.tes2.world.Culler.QuadTreeCuller", &createObject<QuadTreeCuller>});
  list.push_back({CLSID_BinTreeCuller, "orka.tes2.world.Culler.BinTreeCuller", &createObject<BinTreeCuller>});
  list.push_back({CLSID_SpawnPointManager, "orka.tes2.world.SpawnPointManager.Standard",
                  &createObject<SpawnPointManager>});
  list.push_back({CLSID_ObjectDrawer, "orka.tes2.world.ObjectDrawer.Standard", &createObject<ObjectDrawer>});
  list.push_back({CLSID_ObjectPriorityCalculator, "orka.tes2.world.ObjectPriorityCalculator.Standard",
                  &createObject<ObjectPriorityCalculator>});
}

bool WorldObjectModule::init() {
  createWorldObjectPools();
  consoleDictionary().registerCommands(commands());
  return true;
}

bool WorldObjectModule::shutdown() {
  releaseWorldObjectPools();
  consoleDictionary().unregisterCommands(commands());
  return true;
}

IModule* createWorldObjectModule() { return new WorldObjectModule(); }

}  // namespace orka::tes2::world
