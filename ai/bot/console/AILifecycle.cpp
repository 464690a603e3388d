#include "ai/bot/console/AILifecycle.h"

#include <new>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/scripts/BotScriptAccess.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "engine/world/IGame.h"

namespace orka::ks::ai {

namespace {

// The value count every weapon template keeps.
constexpr int32_t c_weaponValueCount = 6;

// Each constructor stores the object in its global; a failed allocation leaves it null.
template <class T, class... Args>
void create(Args... args) {
  checkAllocation(new (std::nothrow) T(args...));
}

// The registries and the settings, in the order both start-up and reset use.
void createRegistriesAndSettings() {
  create<AITemplateRegistry>();
  create<AITemplatePlugInRegistry>();
  create<AIWeaponTemplateRegistry>(c_weaponValueCount);
  create<AIKitTemplateRegistry>();
  create<BehaviourRegistry>();
  create<AISettings>();
}

}  // namespace

void startAI() {
  makeHandleTable();
  create<AIConsole>();
  createRegistriesAndSettings();
  installStrategicAreaManager();
}

std::string resetAI() {
  killAI();
  makeHandleTable();
  createRegistriesAndSettings();
  create<AIConsole>();
  installStrategicAreaManager();
  if (tes2::world::g_game) tes2::world::g_game->setAiLevel(false);
  return "AI reseted.";
}

std::string killAI() {
  // The bot scripts first: their variables and updaters point at bots.
  destroyBotScriptSystem();
  // Contents first, in this order: the settings' interpreters refer to the
  // console's entries and its behaviours to the console's modifier sets, so
  // the settings are emptied before the console goes.
  getLandingZoneManager().clear();
  if (AILODManager* lod = AILODManager::instance()) lod->reset();
  if (IAISettings* settings = IAISettings::instance()) settings->reset();
  if (AITemplateRegistry* templates = AITemplateRegistry::instance()) templates->clear();
  if (AITemplatePlugInRegistry* plugIns = AITemplatePlugInRegistry::instance()) plugIns->clear();
  if (BehaviourRegistry* behaviours = BehaviourRegistry::instance()) behaviours->clear();
  if (AIKitTemplateRegistry* kits = AIKitTemplateRegistry::instance()) kits->clear();
  getStrategyManager().reset();
  if (AIWeaponTemplateRegistry* weapons = AIWeaponTemplateRegistry::instance()) weapons->clear();
  // The objectives stop reaching the areas before they go.
  uninstallStrategicAreaManager();
  getStrategicAreaManager().clearAll();

  // Each destructor clears its global; deleting a missing one does nothing.
  delete AITemplateRegistry::instance();
  delete AITemplatePlugInRegistry::instance();
  delete AIWeaponTemplateRegistry::instance();
  delete AIKitTemplateRegistry::instance();
  delete BehaviourRegistry::instance();
  delete IAISettings::instance();
  destroyHandleTable();
  // Ends the running AI main object and switches the AI level off.
  delete AIConsole::instance();
  return "AI shut down.";
}

}  // namespace orka::ks::ai
