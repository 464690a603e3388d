#include "game/spawn/SpawnModule.h"

#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/TemplateFactory.h"
#include "game/spawn/KsSpawnPoint.h"
#include "game/spawn/KsSpawnPointManager.h"

namespace orka::ks {

tes2::ConsoleCommandList& spawnCommandList() { return tes2::getModuleCommandList("spawn"); }

void SpawnModule::getClassList(std::vector<tes2::ClassEntry>& list) {
  list.push_back({CLSID_KsSpawnPoint, "orka.ks.KsSpawnPoint", &tes2::world::createTemplateClass<KsSpawnPoint>});
  list.push_back({CLSID_KsSpawnPointManager, "orka.ks.KsSpawnPointManager", &tes2::createObject<KsSpawnPointManager>});
}

void registerSpawnTemplateTypes() {
  if (tes2::world::g_objectTemplateManager)
    tes2::world::g_objectTemplateManager->registerTemplateType(CLSID_KsSpawnPoint, "SpawnPoint");
}

bool SpawnModule::init() {
  tes2::consoleDictionary().registerCommands(spawnCommandList());
  registerSpawnTemplateTypes();
  return true;
}

bool SpawnModule::shutdown() {
  tes2::consoleDictionary().unregisterCommands(spawnCommandList());
  return true;
}

tes2::IModule* createSpawnModule() { return new SpawnModule(); }

tes2::IBase* replaceSpawnPointManager() { return tes2::world::replaceSpawnPointManager(CLSID_KsSpawnPointManager); }

}  // namespace orka::ks
