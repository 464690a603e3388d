#include "ai/bot/bots/BotManager.h"

#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/BehaviourIds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/bots/SideBotNotices.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/players/KsPlayer.h"

namespace orka::ks::ai {

namespace {

// Information part kinds as the part mask numbers them.
constexpr int c_mobileInfo = 2;
constexpr int c_armamentInfo = 4;

double realTime() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->realTime() : 0.0;
}

double frameTime() {
  AIClock* clock = AIClock::instance();
  return clock ? double(clock->frameTime()) : 0.0;
}

// The level's slot in the per-level tables; -1 for None.
int levelSlot(BotLodLevel level) { return level >= BLLFull && level <= BLLLight ? int(level) : -1; }

void eraseIndex(std::vector<int32_t>& list, int32_t index) {
  list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

bool contains(const std::vector<int32_t>& list, int32_t index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

AIObjectAdapter* controlledAIObject(Bot& bot) { return bot.getPlayerLink().getAIComponent(); }

}  // namespace

BotManager::BotManager(tes2::world::IAIMain* aiMain, BotFactory factory)
    : m_aiMain(aiMain), m_factory(std::move(factory)) {
  setDefaults();
  IAISettings* settings = IAISettings::instance();
  const int maxBots = settings ? std::max(settings->getMaxNBots(), 0) : 0;
  m_entries.reserve(size_t(maxBots));
  for (int i = 0; i < maxBots; ++i)
    if (std::unique_ptr<Bot> bot = buildBot(i)) m_free.push_back(std::move(bot));
  m_playerTable.assign(256, -1);
}

BotManager::~BotManager() { reset(); }

void BotManager::setDefaults() {
  m_priority = {3, 2, 1};
  m_plannedInterleave = 2;
  m_unplannedInterleave = 2;
  m_planned = {0.5, 1.0, 3.0};
  m_unplanned = {0.3, 0.8, 2.0};
  m_ticks = {3, 2, 1};
  m_systemDecision = 0.2;
  m_systemPathfinding = 0.4;
  m_sensingQuotient = 0.5;
  m_memoryUpdateQuotient = 0.5;
}

std::unique_ptr<Bot> BotManager::buildBot(int32_t index) {
  return m_factory ? m_factory(index) : std::make_unique<Bot>(index);
}

void BotManager::startBehaviours(Bot& bot) {
  // The first order: every behaviour weighs 1, and the bot idles.
  const int32_t idle = behaviourIdOf("Idle");
  bot.addToStateValue(0.0f);
  bot.updateBehaviourWeights();
  bot.receiveOrder(std::make_unique<BehaviourOrder>(std::vector<float>(Bot::s_behaviourCount, 1.0f), idle));
}

// --- Lookups ---

Bot* BotManager::findBot(int32_t index) const {
  return index >= 0 && size_t(index) < m_entries.size() ? m_entries[size_t(index)]->bot.get() : nullptr;
}

int32_t BotManager::indexOfPlayer(int32_t playerId) const {
  return playerId >= 0 && size_t(playerId) < m_playerTable.size() ? m_playerTable[size_t(playerId)] : -1;
}

Bot* BotManager::botForPlayer(int32_t playerId) const { return findBot(indexOfPlayer(playerId)); }

Bot* BotManager::botForObject(const AIObjectAdapter* aiObject) const {
  const auto it = m_objectTable.find(aiObject);
  return it == m_objectTable.end() ? nullptr : findBot(it->second);
}

Bot* BotManager::findBotByName(const std::string& name) const {
  for (const auto& entry : m_entries)
    if (tes2::world::IPlayer* player = entry->bot->getPlayer(); player && player->getName() == name)
      return entry->bot.get();
  return nullptr;
}

int32_t BotManager::decisionResultSum(uint32_t index) const { return entryOr(index, &BotEntry::decisionResultSum); }

// --- Handing bots out and taking them back ---

void BotManager::setPlayerEntry(int32_t playerId, int32_t index) {
  if (playerId < 0) return;
  if (size_t(playerId) >= m_playerTable.size()) m_playerTable.resize(size_t(playerId) + 1, -1);
  m_playerTable[size_t(playerId)] = index;
}

void BotManager::enterBot(std::unique_ptr<Bot> bot, tes2::world::IPlayer* player, bool active) {
  const int32_t index = int32_t(m_entries.size());
  Bot* raw = bot.get();
  (active ? m_active : m_waiting).push_back(index);
  auto entry = std::make_unique<BotEntry>();
  entry->bot = std::move(bot);
  m_entries.push_back(std::move(entry));
  if (player) setPlayerEntry(player->getId(), index);
  m_lastAdded = raw;
}

namespace {

// The game takes the player out of the vehicle he sits in (not his own
// soldier) and puts him into the object's place, as a player's own use does.
// False, with nothing changed, for a player of another kind or an object that
// is no place of a vehicle (a house).
bool enterRequestedVehicle(tes2::world::IPlayer& player, tes2::world::IObject* vehicle) {
  auto* own = dynamic_cast<KsPlayer*>(&player);
  tes2::world::IGame* game = tes2::world::g_game;
  if (!own || !game) return false;
  tes2::world::IObject* place = vehicle;
  while (place && !tes2::queryAs<tes2::world::IPlayerControlObject>(place, tes2::world::IID_IPlayerControlObject))
    place = place->getParent();
  if (!place) return false;
  if (player.getVehicle() == vehicle) return true;
  tes2::world::IObject* current = player.getVehicle();
  if (current && current != own->getDefaultVehicle()) game->exitVehicle(&player, current);
  game->enterVehicle(&player, vehicle, 0, false);
  return true;
}

}  // namespace

bool BotManager::addBot(const BotRequest& request) {
  IAISettings* settings = IAISettings::instance();
  const int maxBots = settings ? settings->getMaxNBots() : 0;
  if (int64_t(m_entries.size()) >= maxBots || !request.player) return false;
  for (const auto& entry : m_entries)
    if (entry->bot->getPlayer() == request.player) return false;
  m_lastAdded = nullptr;
  tes2::world::IPlayer* player = request.player;
  if (request.enter && !enterRequestedVehicle(*player, request.enter)) return false;
  if (!aiObjectOf(player->getVehicle())) return false;

  std::unique_ptr<Bot> bot;
  if (!m_free.empty()) {
    bot = std::move(m_free.front());
    m_free.erase(m_free.begin());
  } else {
    bot = buildBot(int32_t(m_entries.size()));
    if (!bot) return false;
    if (settings) bot->setSensingRange(settings->getViewDistance());
  }
  bot->setPlayer(player);
  bot->setPlayerId(player->getId());
  bot->setSide(request.side);
  bot->setBaseBehaviourValues(request.personality);
  bot->setLevelTable(request.moraleAdmin);
  bot->setIdle(false);
  startBehaviours(*bot);
  bot->updateEquipment(nullptr);
  bot->setupBehaviours();
  if (AIObjectInformation* info = resolveAIObject(bot->getEquipment())) {
    info->setTemperature(info->getTemperature() + 1.0f);
    bot->setMoveOrder(std::make_unique<PositionOrder>(info->getPosition()));
  }
  enterBot(std::move(bot), player, true);
  return true;
}

bool BotManager::createBot(tes2::world::IPlayer* player, int side, MoraleAdmin* moraleAdmin,
                           const BehaviourModifierSet* personality) {
  std::unique_ptr<Bot> bot = buildBot(int32_t(m_entries.size()));
  if (!bot) return false;
  bot->setPlayer(player);
  if (player) bot->setPlayerId(player->getId());
  bot->setSide(side);
  bot->setBaseBehaviourValues(personality);
  bot->setLevelTable(moraleAdmin);
  bot->setIdle(false);
  startBehaviours(*bot);
  // The player has no soldier yet: its first spawn gives the bot its equipment.
  bot->setWaitingForSpawn(true);
  enterBot(std::move(bot), player, false);
  return true;
}

bool BotManager::reuseReleasedBot(tes2::world::IPlayer* player, int side, const std::string& name) {
  if (m_released.empty()) return false;
  const int32_t index = m_released.front();
  Bot* bot = m_entries[size_t(index)]->bot.get();
  bot->setPlayer(player);
  bot->setPlayerId(player ? player->getId() : -1);
  bot->setSide(side);
  bot->setName(name);
  bot->setDisabled(false);
  bot->setWaitingForSpawn(true);
  if (player) setPlayerEntry(player->getId(), index);
  m_waiting.push_back(index);
  tellSideBotAdded(m_aiMain, side, bot);
  m_released.erase(m_released.begin());
  return true;
}

void BotManager::moveToReleased(std::vector<int32_t>& from, int32_t index) {
  Bot* bot = m_entries[size_t(index)]->bot.get();
  eraseIndex(from, index);
  m_released.push_back(index);
  setPlayerEntry(bot->getPlayerId(), -1);
  bot->setPlayer(nullptr);
  bot->setPlayerId(-1);
  bot->setDisabled(true);
}

int32_t BotManager::releaseWaitingBot(int side) {
  for (int32_t index : m_waiting)
    if (m_entries[size_t(index)]->bot->getSide() == side) {
      moveToReleased(m_waiting, index);
      return index;
    }
  return -1;
}

bool BotManager::deactivateBot(int32_t index) {
  for (std::vector<int32_t>* list : {&m_active, &m_waiting})
    if (contains(*list, index)) {
      moveToReleased(*list, index);
      return true;
    }
  return false;
}

int32_t BotManager::releaseBotOfPlayer(int32_t playerId) {
  const int32_t index = indexOfPlayer(playerId);
  if (index < 0) return -1;
  if (contains(m_waiting, index)) {
    moveToReleased(m_waiting, index);
    return index;
  }
  if (m_entries[size_t(index)]->bot->isDisabled() && contains(m_active, index)) {
    moveToReleased(m_active, index);
    return index;
  }
  return -1;
}

void BotManager::reset() {
  // A bot that goes takes its player out of the game, which tells the AI
  // again: the lists are empty before the first bot goes.
  std::vector<std::unique_ptr<BotEntry>> entries;
  entries.swap(m_entries);
  resetLists();
  entries.clear();
}

void BotManager::resetLists() {
  m_entries.clear();
  m_active.clear();
  m_waiting.clear();
  m_released.clear();
  m_plannedQueue = {};
  m_unplannedQueue = {};
  m_sensingQueue = {};
  m_pathQueue = {};
  m_pathSearches.clear();
  m_objectTable.clear();
  m_selection.clear();
  m_lastAdded = nullptr;
  m_playerTable.assign(256, -1);
  setDefaults();
  m_hearingCursor = 0;
}

// --- The game's notices ---

bool BotManager::saiEnabled() const { return m_aiMain && m_aiMain->isSAIEnabled(); }

void BotManager::onVehicleChanged(int32_t playerId, AIObjectAdapter* vehicle) {
  Bot* bot = botForPlayer(playerId);
  if (!bot) return;
  if (vehicle && (vehicle->getPlugInMask() & (1u << AITemplate::c_physical)))
    if (auto* physical = physicalObjectPartOf(vehicle->getPart(AITemplate::c_physical)))
      physical->wakePhysicsIfSide(vehicle->getSide());
  if (!bot->isWaitingForSpawn() && !bot->isDisabled()) {
    bot->updateEquipment(nullptr);
    bot->setupBehaviours();
    bot->requestNewScript();
  }
  if (saiEnabled()) tellSideBotVehicleChanged(m_aiMain, bot->getSide(), bot->getIndex());
}

void BotManager::onPlayerKilled(int32_t playerId) {
  Bot* bot = botForPlayer(playerId);
  if (!bot) return;
  bot->setWaitingForSpawn(true);
  if (saiEnabled()) tellSideBotKilled(m_aiMain, bot->getSide(), bot->getIndex());
}

void BotManager::onPlayerSpawned(int32_t playerId) {
  Bot* bot = botForPlayer(playerId);
  if (!bot || !bot->isWaitingForSpawn()) return;
  bot->setWaitingForSpawn(false);
  bot->updateEquipment(nullptr);
  bot->setupBehaviours();
  if (const AIObjectInformation* info = resolveAIObject(bot->getEquipment()))
    bot->setStoredPosition(info->getPosition());
  if (saiEnabled()) tellSideBotSpawned(m_aiMain, bot->getSide(), bot->getIndex());
}

void BotManager::addDamage(float amount, int32_t index, int32_t attackerIndex) {
  if (index < 0 || size_t(index) >= m_entries.size()) return;
  m_entries[size_t(index)]->damage += amount;
  m_entries[size_t(index)]->attacker = attackerIndex;
}

int32_t BotManager::targetVehicleIdOfBot(tes2::world::IPlayer* player) const {
  if (!player || !player->isBot()) return 0;
  Bot* bot = botForPlayer(player->getId());
  if (!bot || bot->isDisabled()) return 0;
  const AIObjectInformation* info = resolveAIObject(bot->getTargetVehicle());
  tes2::world::IObject* object = info ? info->getAIObject()->getWorldObject() : nullptr;
  return object ? object->getId() : 0;
}

void BotManager::notifyBotOfTeammate(tes2::world::IPlayer* player, tes2::world::IPlayer* aiPlayer) {
  if (!player || !aiPlayer || !aiPlayer->isBot()) return;
  auto* a = tes2::world::gameValuesOf(player);
  auto* b = tes2::world::gameValuesOf(aiPlayer);
  if (!a || !b || a->getTeam() != b->getTeam()) return;
  Bot* bot = botForPlayer(aiPlayer->getId());
  if (bot && !bot->isDisabled()) bot->noteLastVehicle(player);
}

// --- Tuning and statistics ---

void BotManager::setPlannedDecisionMakingThreshold(double full, double medium, double light) {
  m_planned = {std::fabs(full), std::fabs(medium), std::fabs(light)};
}

void BotManager::setUnplannedDecisionMakingThreshold(double full, double medium, double light) {
  m_unplanned = {std::fabs(full), std::fabs(medium), std::fabs(light)};
}

void BotManager::setSensingQuotient(double sensing, double memoryUpdate) {
  const double sum = sensing + memoryUpdate;
  if (sum == 0.0) return;
  m_sensingQuotient = sensing / sum;
  m_memoryUpdateQuotient = memoryUpdate / sum;
}

void BotManager::setSystemQuotient(double decisionMaking, double pathfinding, double sensing) {
  const double sum = decisionMaking + pathfinding + sensing;
  if (sum == 0.0) return;
  m_systemDecision = decisionMaking / sum;
  m_systemPathfinding = pathfinding / sum;
}

void BotManager::clearStatistics(uint32_t index) {
  if (index >= m_entries.size()) return;
  BotEntry& e = *m_entries[index];
  e.decisionResultSum = e.updates = e.decisions = e.sensings = 0;
  e.updateTime = e.decisionTime = e.sensingTime = e.pathTime = 0.0;
}

void BotManager::clearAllStatistics() {
  for (uint32_t i = 0; i < m_entries.size(); ++i) clearStatistics(i);
}

void BotManager::enableBotScriptDebugger(bool on) {
  for (const auto& entry : m_entries) entry->bot->enableScriptDebugger(on);
}

BotWorkCounters BotManager::getWorkCounters(uint32_t index) const {
  if (index >= m_entries.size()) return {};
  const BotEntry& e = *m_entries[index];
  BotWorkCounters c;
  c.planCalls = uint32_t(e.updates);
  c.planSeconds = e.updateTime;
  c.decisionCalls = uint32_t(e.decisions);
  c.decisionSeconds = e.decisionTime;
  c.sensingCalls = uint32_t(e.sensings);
  c.sensingSeconds = e.sensingTime;
  return c;
}

// --- The frame ---

void BotManager::action(double& budget) {
  const double b = budget;
  // Waiting bots whose soldier lives again.
  for (size_t i = 0; i < m_waiting.size();) {
    const int32_t index = m_waiting[i];
    BotEntry& e = *m_entries[size_t(index)];
    if (e.bot->isDisabled()) {
      ++i;
      continue;
    }
    m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(i));
    m_active.push_back(index);
    e.state = 0;
    e.decisionPriority = 0;
    e.pathRunning = false;
    e.timeSinceDecision = 0.0;
  }
  m_objectTable.clear();
  m_pathQueue = {};
  for (int32_t index : m_active) {
    BotEntry& e = *m_entries[size_t(index)];
    AIObjectAdapter* object = controlledAIObject(*e.bot);
    if (!object) continue;
    m_objectTable[object] = index;
    if (!e.pathRunning && (object->getPlugInMask() & (1u << AITemplate::c_mobile))) m_pathQueue.push(&e);
  }
  for (const auto& entry : m_entries) {
    if (!entry->bot->isDisabled() && entry->damage > 0.0f)
      if (IAIWorld* world = IAIWorld::instance())
        world->reportToServer(resolveAIObject(entry->bot->getEquipment()), findBot(entry->attacker), entry->damage);
    entry->damage = 0.0f;
  }
  updateStage(0.4 * b);
  decisionStage(0.6 * b * m_systemDecision);
  pathStage(0.6 * b * m_systemPathfinding);
  hearingStage(0.6 * b * getSystemSensingQuotient() * 0.1);
  sensingStage(0.6 * b * getSystemSensingQuotient() * 0.9);
}

void BotManager::updateStage(double slice) {
  const double deadline = realTime() + slice;
  m_plannedQueue = {};
  m_unplannedQueue = {};
  m_sensingQueue = {};
  m_levelCounts = {};
  IAISettings* settings = IAISettings::instance();
  const float skill = settings ? settings->getBotSkill() : 0.0f;
  const double step = frameTime();
  std::vector<int32_t> served;
  const std::vector<int32_t> visit = m_active;
  for (int32_t index : visit) {
    BotEntry& e = *m_entries[size_t(index)];
    Bot& bot = *e.bot;
    if (bot.isDisabled()) {
      eraseIndex(m_active, index);
      m_waiting.push_back(index);
      e.state = 2;
      bot.reset();
      bot.setEquipment(c_noAIObjectHandle);
      // Its next spawn group is chosen afresh (the strategic AI picks it).
      bot.getPlayerLink().setSpawnGroup(0);
      continue;
    }
    AIObjectInformation* info = resolveAIObject(bot.getEquipment());
    if (!info) continue;
    if (info->getPartMask() & (1u << c_armamentInfo))
      if (auto* armament = armamentPartOf(info->getPart(c_armamentInfo)))
        armament->setWeaponValueIfSide(float(step * (skill + 1.0) * 0.1), bot.getSide());
    e.timeSinceDecision += step;
    bool wasServed = false;
    if (realTime() < deadline) {
      const double start = realTime();
      bot.runPlan();
      e.updateTime += realTime() - start;
      ++e.updates;
      wasServed = true;
    }
    const int slot = levelSlot(bot.getLodLevel());
    if (slot >= 0) {
      e.decisionPriority += m_priority[size_t(slot)];
      e.sensingPriority += m_priority[size_t(slot)];
      ++m_levelCounts[size_t(slot)];
      if (bot.hasScript() && !bot.runsDefaultScript()) {
        if (e.timeSinceDecision > m_planned[size_t(slot)]) m_plannedQueue.push(&e);
      } else if (e.timeSinceDecision > m_unplanned[size_t(slot)]) {
        m_unplannedQueue.push(&e);
      }
      m_sensingQueue.push(&e);
    }
    bot.applyControls(!wasServed);
    if (wasServed) served.push_back(index);
  }
  // Served bots go last, so that the ones that ran out of time come first next frame.
  for (int32_t index : served) {
    eraseIndex(m_active, index);
    m_active.push_back(index);
  }
}

void BotManager::decisionStage(double slice) {
  const double deadline = realTime() + slice;
  m_selection.clear();
  const uint32_t planned = uint32_t(m_plannedQueue.size());
  const uint32_t quota = m_unplannedInterleave + (m_plannedInterleave > planned ? m_plannedInterleave - planned : 0);
  for (uint32_t i = 0; i < quota && !m_unplannedQueue.empty(); ++i) {
    m_selection.push_back(m_unplannedQueue.top());
    m_unplannedQueue.pop();
  }
  for (uint32_t i = 0; i < m_plannedInterleave && !m_plannedQueue.empty(); ++i) {
    m_selection.push_back(m_plannedQueue.top());
    m_plannedQueue.pop();
  }
  uint64_t weightSum = 0;
  for (BotEntry* e : m_selection) {
    const int slot = levelSlot(e->bot->getLodLevel());
    if (slot >= 0) weightSum += m_ticks[size_t(slot)];
  }
  if (weightSum == 0) return;
  for (BotEntry* e : m_selection) {
    const int slot = levelSlot(e->bot->getLodLevel());
    const double share = slot >= 0 ? slice * double(m_ticks[size_t(slot)]) / double(weightSum) : 0.0;
    if (share > 0.0) {
      const double start = realTime();
      e->decisionResultSum += e->bot->makeDecision(&share);
      ++e->decisions;
      e->timeSinceDecision = 0.0;
      e->decisionTime += realTime() - start;
    }
    e->decisionPriority = 0;
    if (realTime() > deadline) break;
  }
}

void BotManager::pathStage(double slice) {
  const double deadline = realTime() + slice;
  while (!m_pathQueue.empty()) {
    BotEntry& e = *m_pathQueue.top();
    m_pathQueue.pop();
    const AIObjectInformation* info = resolveAIObject(e.bot->getEquipment());
    if (!info || !(info->getPartMask() & (1u << c_mobileInfo))) continue;
    const double start = realTime();
    PathSearchStep step;
    e.bot->updatePathSearch(0.0, step);
    e.pathWaiting = false;
    if (step.started) {
      e.pathTime = realTime() - start;
      e.pathRunning = true;
      m_pathSearches.push_back(&e);
      e.pathPriority = 0;
    } else if (step.waiting) {
      e.pathWaiting = true;
      const int slot = levelSlot(e.bot->getLodLevel());
      if (slot >= 0) e.pathPriority += m_priority[size_t(slot)];
    } else {
      e.pathPriority = 0;
      e.pathRunning = false;
    }
  }
  for (size_t i = 0; i < m_pathSearches.size() && realTime() < deadline;) {
    BotEntry& e = *m_pathSearches[i];
    if (e.bot->isDisabled()) {
      e.pathRunning = false;
      e.pathPriority = 0;
      m_pathSearches.erase(m_pathSearches.begin() + std::ptrdiff_t(i));
      continue;
    }
    const double start = realTime();
    PathSearchStep step;
    e.bot->updatePathSearch(std::max(deadline - start, 0.0), step);
    e.pathTime += realTime() - start;
    if (step.running) {
      ++i;
      continue;
    }
    e.pathFound = step.found;
    e.pathRunning = false;
    e.pathPriority = 0;
    m_pathSearches.erase(m_pathSearches.begin() + std::ptrdiff_t(i));
  }
}

void BotManager::hearingStage(double slice) {
  const double deadline = realTime() + slice;
  tes2::world::IPlayerManager* players = tes2::world::g_playerManager;
  if (!players) return;
  const std::vector<tes2::world::IPlayer*>& list = players->getPlayerList();
  const size_t count = list.size();
  AIClock* clock = AIClock::instance();
  const float now = clock ? clock->now() : 0.0f;
  for (size_t visited = 0; visited < count; ++visited) {
    if (m_hearingCursor >= count) m_hearingCursor = 0;
    tes2::world::IPlayer* player = list[m_hearingCursor++];
    tes2::world::IObject* object = player ? player->getVehicle() : nullptr;
    while (object && object->getParent()) object = object->getParent();
    AIObjectAdapter* noisy = aiObjectOf(object);
    if (!noisy || noisy->getSide() == 0) continue;
    auto* armament = armamentObjectPartOf(noisy->getPart(AITemplate::c_armament));
    auto* mobile = mobileObjectPartOf(noisy->getPart(AITemplate::c_mobile));
    if (!armament && !mobile) continue;
    float radius = 0.0f;
    // A shot is heard for three seconds.
    AIWeaponData* weapon = armament ? armament->getLastUsedWeapon() : nullptr;
    if (weapon && now - weapon->getLastUseTime() < 3.0f) radius = weapon->getTemplate().soundSphereRadius;
    if (mobile) radius = std::max(radius, mobile->getSoundSphereRadius());
    if (radius <= 0.0f) continue;
    const tes2::Vec3 from = noisy->getPosition();
    for (int32_t index : m_active) {
      Bot& bot = *m_entries[size_t(index)]->bot;
      if (bot.getSide() == noisy->getSide()) continue;
      const AIObjectInformation* info = resolveAIObject(bot.getEquipment());
      if (!info) continue;
      const tes2::Vec3 d = info->getPosition() - from;
      if (d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius) bot.hear(noisy->getInformationHandle(bot.getSide()));
    }
    if (realTime() > deadline) return;
  }
}

void BotManager::sensingStage(double slice) {
  const double deadline = realTime() + slice;
  m_selection.clear();
  // A bot whose plan asked to sense now comes first, beside the two in turn.
  for (int32_t index : m_active) {
    BotEntry* e = m_entries[size_t(index)].get();
    if (e->bot->isSenseRequested() && resolveAIObject(e->bot->getEquipment())) m_selection.push_back(e);
  }
  const size_t requested = m_selection.size();
  while (m_selection.size() < requested + 2 && !m_sensingQueue.empty()) {
    BotEntry* e = m_sensingQueue.top();
    m_sensingQueue.pop();
    if (e->bot->isSenseRequested() || !resolveAIObject(e->bot->getEquipment())) continue;
    m_selection.push_back(e);
  }
  const uint64_t weightSum = uint64_t(m_ticks[0]) * m_selection.size();
  if (weightSum == 0) return;
  const double share = slice * double(m_ticks[0]) / double(weightSum);
  for (BotEntry* e : m_selection) {
    if (share > 0.0) {
      const double start = realTime();
      const double sensing = share * m_sensingQuotient;
      const double memory = share * m_memoryUpdateQuotient;
      e->bot->sense(&sensing);
      e->bot->clearSenseRequest();
      e->bot->updateMemory(&memory);
      e->sensingPriority = 0;
      ++e->sensings;
      e->sensingTime += realTime() - start;
    }
    if (realTime() > deadline) break;
  }
}

}  // namespace orka::ks::ai
