#include "ai/bot/main/AILODManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/core/ILODPlayers.h"
#include "engine/world/IPlayer.h"

namespace orka::ks::ai {

namespace {

constexpr int c_playersPerFrame = 3;
constexpr int c_botsPerFrame = 4;
// The part that holds the controller.
constexpr int32_t c_controllerPart = 1;

// The objects whose controllers stay stopped: those of the bots that play
// below full detail, which their move entries place.
std::vector<const AIObjectAdapter*> placedObjects(const IBotManager& bots) {
  std::vector<const AIObjectAdapter*> placed;
  for (uint32_t i = 0; i < bots.getBotCount(); ++i) {
    const Bot* bot = bots.getBotAt(i);
    if (!bot || bot->isDisabled() || bot->getLodLevel() == BLLFull) continue;
    if (const AIObjectInformation* information = resolveAIObject(bot->getEquipment()))
      placed.push_back(information->getAIObject());
  }
  return placed;
}

struct Thresholds {
  float full;
  float medium;
};

// Wider for the level the bot has, so that it does not flicker at a boundary.
Thresholds thresholdsFor(BotLodLevel old) {
  switch (old) {
    case BLLFull:
      return {1.05f, 1.5f};
    case BLLMedium:
      return {0.95f, 1.575f};
    default:
      return {1.0f, 1.425f};
  }
}

tes2::world::IPlayerManager* playerManagerOf(ILODPlayers* players) {
  return players ? players->getPlayerManager() : nullptr;
}

}  // namespace

AILODManager::AILODManager(float basicLODDistance, float reachFactor, ILODPlayers* players)
    : m_players(players),
      m_basicLODDistance(basicLODDistance),
      m_createdLODDistance(basicLODDistance),
      m_reachFactor(reachFactor) {
  if (tes2::world::IPlayerManager* manager = playerManagerOf(m_players)) {
    for (tes2::world::IPlayer* player : manager->getPlayerList())
      if (player) updatePlayer(*player);
  }
  prune();
  m_seenPlayers.clear();
  if (!s_instance) s_instance = this;
}

AILODManager::~AILODManager() {
  if (s_instance == this) s_instance = nullptr;
  // No bot places anything without the AI.
  AIObjectAdapter::startControllersUnless({});
}

void AILODManager::updateRecord(PlayerLODRecord& record) {
  const BotPlayerLink& ref = *record.player;
  record.position = ref.getControlledTransform().row(3);
  float reach = 0.0f;
  if (ref.isPlayerAlive()) {
    if (AIObjectAdapter* component = ref.getAIComponent()) {
      const AIObjectInformation* information = resolveAIObject(component->getInformationHandle(ref.getTeam()));
      if (information && information->hasType(ITRepair)) reach = information->getAIObject()->getReach();
    }
  }
  record.radius = (reach * m_reachFactor + m_basicLODDistance) * ref.getLODScale();
}

bool AILODManager::updatePlayer(tes2::world::IPlayer& player) {
  if (!m_enabled) return true;
  if (!m_players || m_players->isAIPlayer(player) || !m_players->isInGame(player)) return false;
  const int32_t id = player.getId();
  auto it = m_records.find(id);
  // A record made for an earlier player of the same id follows him no more.
  const auto followsAnother = [&](const BotPlayerLink* link) {
    return !link || (link->getPlayer() && link->getPlayer() != &player);
  };
  if (it != m_records.end() && followsAnother(it->second.player.get())) {
    m_records.erase(it);
    it = m_records.end();
  }
  if (it == m_records.end()) {
    PlayerLODRecord record;
    record.player = m_players->makePlayerRef(player);
    // Without a reference there is nothing to follow: the player stays untracked.
    if (!record.player) return false;
    it = m_records.emplace(id, std::move(record)).first;
  }
  updateRecord(it->second);
  m_seenPlayers.insert(id);
  return true;
}

void AILODManager::endPass() {
  prune();
  m_seenPlayers.clear();
}

void AILODManager::updatePlayers() {
  tes2::world::IPlayerManager* manager = playerManagerOf(m_players);
  if (!manager || manager->getPlayerList().empty()) {
    m_seenPlayers.clear();
    return;
  }
  tes2::world::IPlayer* const first = manager->getPlayerList().front();
  tes2::world::IPlayer* start = m_resumePlayerId != -1 ? manager->getPlayerById(m_resumePlayerId) : nullptr;
  if (!start) start = first;

  tes2::world::IPlayer* current = start;
  int counted = 0;
  while (current && counted < c_playersPerFrame) {
    if (updatePlayer(*current)) ++counted;
    tes2::world::IPlayer* next = manager->getNextPlayer(current->getId());
    current = next;
    if (current == start) break;
  }
  if (!current) {
    endPass();
    m_resumePlayerId = -1;
    return;
  }
  m_resumePlayerId = current->getId();
  if (first && m_resumePlayerId == first->getId()) endPass();
}

void AILODManager::prune() {
  if (m_seenPlayers.size() == m_records.size()) return;
  for (auto it = m_records.begin(); it != m_records.end();) {
    if (m_seenPlayers.count(it->first))
      ++it;
    else
      it = m_records.erase(it);
  }
}

void AILODManager::updateBots() {
  const IBotManager* bots = IBotManager::instance();
  if (!bots) return;
  const int64_t count = bots->getBotCount();
  if (count == 0) return;
  // The pool may have shrunk since the last frame.
  if (m_botCursor < 0 || m_botCursor >= count) m_botCursor = 0;

  Bot* bot = bots->getBotAt(static_cast<uint32_t>(m_botCursor++));
  if (!m_enabled) {
    if (bot) bot->setLodLevel(BLLFull);
  } else {
    int done = bot && assignBotLOD(*bot) ? 1 : 0;
    while (done < c_botsPerFrame && m_botCursor < count) {
      bot = bots->getBotAt(static_cast<uint32_t>(m_botCursor++));
      if (bot && assignBotLOD(*bot)) ++done;
    }
  }
  if (m_botCursor >= count) m_botCursor = 0;
  // A stopped object that no bot below full detail places any more (its bot
  // came back to full, left it for another, died or went) moves by its
  // physics again: nothing else would start a soldier or an empty vehicle.
  const std::vector<const AIObjectAdapter*> placed = placedObjects(*bots);
  AIObjectAdapter::startControllersUnless([&](const AIObjectAdapter& adapter) {
    return std::find(placed.begin(), placed.end(), &adapter) != placed.end();
  });
}

bool AILODManager::assignBotLOD(Bot& bot) {
  const BotLodLevel old = bot.getLodLevel();
  bot.setLodLevel(BLLLight);
  if (bot.isDisabled()) return false;
  const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
  if (!information) return false;
  AIObjectAdapter* soldier = information->getAIObject();

  const Thresholds limits = thresholdsFor(old);
  const float botReach = information->hasType(ITRepair) ? soldier->getReach() : 0.0f;
  const tes2::Vec3 position = information->getPosition();
  for (const auto& [id, record] : m_records) {
    // A radius of 0 or below reaches no bot (and must not be divided by).
    if (!(record.radius > 0.0f)) continue;
    const float u = (std::sqrt((position - record.position).lengthSquared()) - botReach * m_reachFactor) / record.radius;
    if (u < limits.full) {
      bot.setLodLevel(BLLFull);
      // Back at full detail: the soldier's controller runs again. No object
      // flags are asked for: the value 4 among them is set on no object, so
      // no soldier would ever have been started.
      if (old != BLLFull && !soldier->isControllerIdle(c_controllerPart))
        soldier->startControllerIfType(c_controllerPart, bot.getTeam());
      return true;
    }
    if (bot.getLodLevel() == BLLLight && u < limits.medium) bot.setLodLevel(BLLMedium);
  }
  return true;
}

void AILODManager::removePlayer(tes2::world::IPlayer* player) {
  if (player) removePlayerId(player->getId());
}

void AILODManager::removePlayerId(int32_t id) {
  if (id == m_resumePlayerId) m_resumePlayerId = -1;
  m_records.erase(id);
  m_seenPlayers.erase(id);
}

bool AILODManager::reset() {
  AIObjectAdapter::startControllersUnless({});
  updatePlayers();
  m_records.clear();
  m_enabled = true;
  return true;
}

}  // namespace orka::ks::ai
