#include "engine/net/NetworkableModule.h"

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/net/EngineNetworkable.h"
#include "engine/net/FreeCameraNetworkable.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/RotationalBundleNetworkable.h"
#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/net/SpringNetworkable.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/physics/Engine.h"
#include "engine/core/ClassManager.h"

namespace orka::tes2::net {

bool g_enableSpringFix = true;

namespace {

constexpr const char* c_module = "networkable";

// The game's kinds are listed with a factory that looks up, at creation,
// what the game handed over through setNetworkableFactory: the game module
// may start after this list was taken by a class manager.
ClassFactory s_gameFactories[13] = {};

bool isGameKind(ClassId id) {
  switch (id) {
    case 39003: case 39005: case 39006: case 39008: case 39009: case 39010: case 39012:
      return true;
    default:
      return false;
  }
}

template <ClassId id>
IBase* createGameKind(InterfaceId iid, IBase* outer) {
  ClassFactory factory = s_gameFactories[id - 39000];
  return factory ? factory(iid, outer) : nullptr;
}

ClassEntry s_classes[] = {
    {CLSID_NetworkableInfoManagerStandard, "orka.tes2.world.NetworkableInfoManager.Standard",
     &createObject<NetworkableInfoManager>},
    {CLSID_SimpleObjectNetworkable, "orka.tes2.world.Networkable.SimpleObject",
     &createNetworkable<SimpleObjectNetworkable>},
    {CLSID_RotationalBundleNetworkable, "orka.tes2.world.Networkable.RotationalBundle",
     &createNetworkable<RotationalBundleNetworkable>},
    {CLSID_FreeCameraNetworkable, "orka.tes2.world.Networkable.FreeCamera", &createNetworkable<FreeCameraNetworkable>},
    {CLSID_SpringNetworkable, "orka.tes2.world.Networkable.Spring", &createNetworkable<SpringNetworkable>},
    {39005, "orka.tes2.world.Networkable.Item", &createGameKind<39005>},
    {39003, "orka.tes2.world.Networkable.KsSoldier", &createGameKind<39003>},
    {CLSID_PlayerControlObjectNetworkable, "orka.tes2.world.Networkable.PlayerControlObject",
     &createNetworkable<PlayerControlObjectNetworkable>},
    {39006, "orka.tes2.world.Networkable.Kit", &createGameKind<39006>},
    {39008, "orka.tes2.world.Networkable.Projectile", &createGameKind<39008>},
    {39009, "orka.tes2.world.Networkable.FireArms", &createGameKind<39009>},
    {39010, "orka.tes2.world.Networkable.ControlPoint", &createGameKind<39010>},
    {CLSID_EngineNetworkable, "orka.tes2.world.Networkable.Engine", &createNetworkable<EngineNetworkable>},
    {39012, "orka.tes2.world.Networkable.Objective", &createGameKind<39012>},
};

bool hasDescriptorManager() { return g_networkDescriptorManager != nullptr; }
bool hasInfoManager() { return networkableInfoManager() != nullptr; }
bool hasActiveInfo() {
  NetworkableInfoManager* manager = networkableInfoManager();
  return manager && manager->getActiveInfo();
}
NetworkableInfo* activeInfo() { return networkableInfoManager()->getActiveInfo(); }

ConsoleObject s_game("Game", c_fullAccess);
ConsoleFunction s_globalPredictionMode(
    getModuleCommandList(c_module), "globalPredictionMode", CKProperty, "PredictionMode",
    [](ConsoleFunction& call) {
      call.setResultText(predictionModeName(g_networkDescriptorManager->globalPredictionMode()));
    },
    [](ConsoleFunction& call) {
      g_networkDescriptorManager->setGlobalPredictionMode(parsePredictionMode(call.argText(0)));
    },
    &hasDescriptorManager);

ConsoleObject s_networkableInfo("NetworkableInfo", c_fullAccess);
ConsoleFunction s_createNewInfo(
    getModuleCommandList(c_module), "createNewInfo", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { networkableInfoManager()->createInfo(call.argText(0)); }, &hasInfoManager);
ConsoleFunction s_deleteInfo(
    getModuleCommandList(c_module), "deleteInfo", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { networkableInfoManager()->deleteInfo(call.argText(0)); }, &hasInfoManager);
ConsoleFunction s_setPredictionMode(
    getModuleCommandList(c_module), "setPredictionMode", CKMethod, "void", {"PredictionMode"}, 1, 1,
    [](ConsoleFunction& call) { activeInfo()->setPredictionMode(parsePredictionMode(call.argText(0))); },
    &hasActiveInfo);
ConsoleFunction s_setBasePriority(
    getModuleCommandList(c_module), "setBasePriority", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& call) { activeInfo()->setBasePriority(call.argFloat(0)); }, &hasActiveInfo);
ConsoleFunction s_setIsUnique(
    getModuleCommandList(c_module), "setIsUnique", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& call) { activeInfo()->setIsUnique(call.argBool(0)); }, &hasActiveInfo);
ConsoleFunction s_setForceNetworkableId(
    getModuleCommandList(c_module), "setForceNetworkableId", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& call) { activeInfo()->setForceNetworkableId(call.argBool(0)); }, &hasActiveInfo);
ConsoleVariableProperty s_enableSpringFix(getModuleCommandList(c_module), "enableSpringFix", &g_enableSpringFix);

}  // namespace

bool setNetworkableFactory(ClassId classId, ClassFactory factory) {
  for (ClassEntry& entry : s_classes) {
    if (entry.classId != classId) continue;
    if (isGameKind(classId))
      s_gameFactories[classId - 39000] = factory;
    else
      entry.factory = factory;
    return true;
  }
  return false;
}

IBase* makeObjectNetworkable(world::IObject* object, ClassId classId, const std::string& infoName) {
  if (!g_classManager || !object) return nullptr;
  auto* networkable = static_cast<Networkable*>(g_classManager->createInstance(classId, CINetworkable, nullptr));
  if (!networkable) return nullptr;
  NetworkableInfoManager* manager = networkableInfoManager();
  NetworkableInfo* info = manager ? manager->findByName(infoName) : nullptr;
  if (!networkable->attach(object) || !info) {
    networkable->release();
    return nullptr;
  }
  networkable->setInfo(info);
  networkable->setBasePriority(info->getBasePriority());
  return networkable;
}

namespace {
// An object without a networkable is its own machine's to run.
bool networkableActive(world::IObject* object) {
  Networkable* networkable = object ? networkableOf(object) : nullptr;
  return !networkable || networkable->isActive();
}
}  // namespace

void NetworkableModule::getClassList(std::vector<ClassEntry>& list) {
  for (const ClassEntry& entry : s_classes)
    if (entry.factory) list.push_back(entry);
}

bool NetworkableModule::init() {
  consoleDictionary().registerCommands(getModuleCommandList(c_module));
  createNetworkablePools();
  world::g_makeObjectNetworkable = &makeObjectNetworkable;
  world::g_networkableActive = &networkableActive;
  g_objectTreePhysics = &worldTreePhysics();
  return true;
}

bool NetworkableModule::shutdown() {
  // The dictionary keeps the commands.
  consoleDictionary().unregisterCommands(getModuleCommandList(c_module));
  if (world::g_makeObjectNetworkable == &makeObjectNetworkable) world::g_makeObjectNetworkable = nullptr;
  if (world::g_networkableActive == &networkableActive) world::g_networkableActive = nullptr;
  if (g_objectTreePhysics == &worldTreePhysics()) g_objectTreePhysics = nullptr;
  return true;
}

IModule* createNetworkableModule() { return new NetworkableModule(); }

}  // namespace orka::tes2::net
