#include "engine/world/WorldModule.h"

#include "engine/core/Hook.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/GeometryTemplateCommands.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/Camera.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/SunLight.h"

namespace orka::tes2::world {

Hook<IObjectManager*> g_objectManager{"g_objectManager"};
Hook<IObjectTemplateManager*> g_objectTemplateManager{"g_objectTemplateManager"};
Hook<IPlayerManager*> g_playerManager{"g_playerManager"};
Hook<IPhysicsSystem*> g_physicsSystem{"g_physicsSystem"};
Hook<IPhysicsNodeManager*> g_physicsNodeManager{"g_physicsNodeManager"};
Hook<IBase*> g_spawnPointManager{"g_spawnPointManager"};
Hook<IResponsePhysicsManager*> g_responsePhysicsManager{"g_responsePhysicsManager"};
Hook<IAIMain*> g_aiMain{"g_aiMain"};
Hook<IGame*> g_game{"g_game"};

namespace {

// What the Object geometry commands act on.
geom::IGeometry* activeObjectGeometry() {
  IObject* active = g_objectManager ? g_objectManager->getActiveObject() : nullptr;
  return active ? static_cast<geom::IGeometry*>(active->getComponent(geom::IID_IGeometry, geom::IID_IGeometry))
                : nullptr;
}

}  // namespace

namespace {

Hook<SunLightSource> s_sunLightSource{"setSunLightSource"};

// The local player sits in the object's vehicle (both in none counts too) and
// looks from inside it (view mode 3) or from the default view (0).
bool localListenerViewsObject(IObject* object) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  IObject* vehicle = local ? local->getVehicle() : nullptr;
  if (!vehicle || nearestControlObject(vehicle) != nearestControlObject(object)) return false;
  ICamera* camera = local->getCamera();
  if (!camera) return false;
  const int32_t mode = camera->getViewMode();
  return mode == 3 || mode == 0;
}

}  // namespace

Vec3 getSunLightDirection() { return s_sunLightSource ? s_sunLightSource() : Vec3(); }
void setSunLightSource(SunLightSource source) { s_sunLightSource = source; }

ConsoleCommandList& worldCommandBatch() { return getModuleCommandList("world"); }

void WorldModule::getSingletonList(std::vector<SingletonEntry>& list) {
  list.push_back({"ObjectManager", singletonSlot(g_objectManager), IID_IObjectManager, CLSID_ObjectManager});
  list.push_back({"ObjectTemplateManager", singletonSlot(g_objectTemplateManager), IID_IObjectTemplateManager,
                  CLSID_ObjectTemplateManager});
  list.push_back({"PlayerManager", singletonSlot(g_playerManager), IID_IPlayerManager, CLSID_PlayerManager});
  list.push_back({"BasicPhysicsSystem", singletonSlot(g_physicsSystem), IID_IPhysicsSystem, CLSID_PhysicsSystem});
  list.push_back({"PhysicsNodeManager", singletonSlot(g_physicsNodeManager), IID_IPhysicsNodeManager, CLSID_PhysicsNodeManager});
  list.push_back({"SpawnPointManager", g_spawnPointManager.slot(), IID_ISpawnPointManager, CLSID_SpawnPointManager});
  list.push_back({"ResponsePhysicsManager", singletonSlot(g_responsePhysicsManager), IID_IResponsePhysicsManager,
                  CLSID_ResponsePhysicsManager});
}

bool WorldModule::init() {
  ConsoleDictionary& dictionary = consoleDictionary();
  dictionary.registerCommands(worldCommandBatch());
  // A type text that is already there keeps its first display name.
  static const char* const c_typeNames[][2] = {
      {"IObject*", "object"},
      {"world::IObject*", "object"},
      {"IObjectTemplate*", "objectTemplate"},
      {"world::IObjectTemplate*", "objectTemplate"},
      {"const IObjectTemplate*", "objectTemplate"},
      {"const world::IObjectTemplate*", "objectTemplate"},
  };
  for (const auto& entry : c_typeNames) dictionary.addTypeName(entry[0], entry[1]);
  geom::setActiveGeometrySource(&activeObjectGeometry);
  g_localListenerViewsObject = &localListenerViewsObject;
  return true;
}

bool WorldModule::shutdown() {
  // The dictionary keeps commands until the process ends.
  consoleDictionary().unregisterCommands(worldCommandBatch());
  geom::setActiveGeometrySource(nullptr);
  if (g_localListenerViewsObject == &localListenerViewsObject) g_localListenerViewsObject = nullptr;
  return true;
}

IModule* createWorldModule() { return new WorldModule(); }

}  // namespace orka::tes2::world
