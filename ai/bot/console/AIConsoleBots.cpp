// The console object's bodies that start the AI and manage its bots.
#include <memory>
#include <new>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"

namespace orka::ks::ai {

namespace {

using tes2::world::IPlayer;

bool behavioursSet() {
  IAISettings* settings = IAISettings::instance();
  return settings && settings->getNBehaviours() != -1;
}

IPlayer* findPlayer(const std::string& name) {
  return tes2::world::g_playerManager ? tes2::world::g_playerManager->findPlayerByName(name) : nullptr;
}

int32_t playerIdOf(const Bot& bot) { return bot.getPlayer() ? bot.getPlayer()->getId() : bot.getPlayerId(); }

std::string playerNameOf(const Bot& bot) { return bot.getPlayer() ? bot.getPlayer()->getName() : bot.getName(); }

bool killPlayerOf(const Bot& bot) {
  tes2::world::IGame* game = tes2::world::g_game;
  return game && game->killPlayerById(playerIdOf(bot));
}

// The index of the bot just added: the manager's last.
int32_t newBotIndex() {
  IBotManager* bots = IBotManager::instance();
  return bots && bots->getBotCount() > 0 ? int32_t(bots->getBotCount() - 1) : -1;
}

// The administrator built for the new bot goes with it; a filed one stays ours.
void handOver(std::unique_ptr<MoraleAdmin>& owned) {
  if (!owned) return;
  IBotManager* bots = IBotManager::instance();
  Bot* bot = bots ? bots->lastAddedBot() : nullptr;
  // The manager keeps the pointer: with no bot to hold it, it must not be freed.
  if (bot)
    bot->adoptLevelTable(std::move(owned));
  else
    (void)owned.release();
}

std::string killText(const std::string& name, const std::string& index, bool killed) {
  if (killed) return "Bot " + name + " id: " + index + " has been killed.";
  return "Failed to kill bot " + name + " id: " + index + ".";
}

}  // namespace

void AIConsole::init(int32_t value) {
  (void)value;  // the AI main object's init takes no value yet
  if (m_aiMain) return;
  m_aiMain.reset(checkAllocation(new (std::nothrow) AIMain()));
  if (!m_aiMain) return;
  m_aiMain->init();
}

struct AIConsole::BotInputs {
  AIMain* aiMain = nullptr;
  IPlayer* player = nullptr;
  tes2::world::IObject* object = nullptr;
  MoraleAdmin* admin = nullptr;
  // An administrator built for this bot: ours to free until the bot takes it.
  std::unique_ptr<MoraleAdmin> owned;
  const BehaviourModifierSet* set = nullptr;
};

bool AIConsole::gatherBotInputs(const std::string& playerName, int32_t side, const std::string& moraleName,
                                const std::string& modifierSetName, const std::string* objectName,
                                BotInputs& inputs) {
  inputs.aiMain = ai::getAIMain();
  if (!inputs.aiMain || side < 0 || side > 2 || !behavioursSet()) return false;
  inputs.player = findPlayer(playerName);
  if (!inputs.player) return false;
  if (objectName && *objectName != "NoEquipment") {
    tes2::world::IObjectManager* objects = tes2::world::g_objectManager;
    inputs.object = objects ? objects->findObjectByName(*objectName) : nullptr;
    if (!inputs.object) return false;
  }
  auto filed = m_moraleAdmins.find(moraleName);
  const bool wasFiled = filed != m_moraleAdmins.end() && filed->second;
  inputs.admin = getMoraleAdmin(moraleName);
  if (!inputs.admin) return false;
  if (!wasFiled) inputs.owned.reset(inputs.admin);
  inputs.set = findBehaviourModifiers(modifierSetName);
  return inputs.set != nullptr;
}

int32_t AIConsole::addBot(const std::string& playerName, int32_t side, const std::string& moraleName,
                          const std::string& modifierSetName, const std::string& objectName) {
  BotInputs in;
  if (!gatherBotInputs(playerName, side, moraleName, modifierSetName, &objectName, in)) return -1;
  if (!in.aiMain->addBot(BotRequest{in.player, side, in.admin, in.set, in.object})) return -1;
  handOver(in.owned);
  return newBotIndex();
}

int32_t AIConsole::addUnspawnedBot(const std::string& playerName, int32_t side, const std::string& moraleName,
                                   const std::string& modifierSetName) {
  BotInputs in;
  if (!gatherBotInputs(playerName, side, moraleName, modifierSetName, nullptr, in)) return -1;
  if (!in.aiMain->addUnspawnedBot(in.player, side, in.admin, in.set)) return -1;
  handOver(in.owned);
  return newBotIndex();
}

void AIConsole::updateBot(int32_t index) {
  IBotManager* bots = IBotManager::instance();
  if (!ai::getAIMain() || !bots) return;
  if (Bot* bot = bots->findBot(index)) bot->rebuildBehaviours();
}

std::string AIConsole::killBotName(const std::string& name) {
  IBotManager* bots = IBotManager::instance();
  if (!bots) return "No active BotManager found.";
  Bot* bot = bots->findBotByName(name);
  if (!bot) return "Failed to find bot with name: " + name + ". Check caps.";
  return killText(name, std::to_string(uint32_t(bot->getIndex())), killPlayerOf(*bot));
}

std::string AIConsole::killBotId(int32_t index) {
  IBotManager* bots = IBotManager::instance();
  if (!bots) return "No active BotManager found.";
  Bot* bot = bots->findBot(index);
  if (!bot) return "Failed to find bot with id: " + std::to_string(index) + ".";
  return killText(playerNameOf(*bot), std::to_string(index), killPlayerOf(*bot));
}

void AIConsole::killAllBots() {
  IBotManager* bots = IBotManager::instance();
  if (!bots) return;
  const uint32_t count = bots->getBotCount();
  for (uint32_t index = 0; index < count; ++index)
    if (Bot* bot = bots->findBot(int32_t(index))) killPlayerOf(*bot);
}

AIConsole* getCheatConsole() {
  tes2::world::IGame* game = tes2::world::g_game;
  if (!game || !game->isAiLevel() || game->getGamePlayMode() == tes2::world::GPM_COOP) return nullptr;
  return getAIConsole();
}

}  // namespace orka::ks::ai
