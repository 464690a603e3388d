// The strategic AI's per-cycle work on its bots: the teleport queue, the
// side's own strengths, the spawn group and kit of bots waiting to spawn,
// and the re-sending of bots that sit on an old order.

#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

// Squared reach (x and z) of a spawn group around a bot's former order area.
constexpr float c_preferredReach2 = 1e9f;
constexpr float c_resendDelay = 35.0f;
constexpr float c_soldierResendDelay = 20.0f;

}  // namespace

void SAI::teleportQueued() {
  IAIWorld* world = IAIWorld::instance();
  for (int32_t botIndex : m_teleportBots) {
    SAIBotRecord* r = record(botIndex);
    if (!r || !r->bot) continue;
    const int32_t group = chooseSpawnGroup(m_side);
    if (group < 0) continue;
    r->bot->setWaitingForSpawn(true);
    onBotKilled(botIndex);
    r->bot->getPlayerLink().setSpawnGroup(group);
    if (world) world->spawnBotPlayer(r->bot->getPlayerLink());
  }
  m_teleportBots.clear();
}

// The side's living units by their own count: each bot once, at its unit's
// own combat strength type.
void SAI::countOwnStrengths() {
  m_ownStrengths.fill(0.0f);
  m_ownCounts.fill(0.0f);
  for (const auto& r : m_botRecords) {
    if (!r || !r->bot || r->bot->isDisabled()) continue;
    AIObjectInformation* information = resolveAIObject(r->bot->getEquipment());
    const auto* unit = information && information->isUnit()
                           ? dynamic_cast<const UnitInformationPart*>(information->getPart(AIObjectInformation::c_unitPart))
                           : nullptr;
    if (!unit) continue;
    for (size_t i = 0; i < m_ownStrengths.size(); ++i) m_ownStrengths[i] += unit->getBattleStrengths()[i];
    const int32_t type = strengthTypeOf(*information);
    if (type >= 0 && type < c_combatTypes) m_ownCounts[size_t(type)] += 1.0f;
  }
}

int32_t SAI::drawKit(const std::vector<float>& weights, uint32_t u) {
  float total = 0.0f;
  int32_t last = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0.0f) total += weights[i];
    if (weights[i] >= 0.0f) last = int32_t(i);
  }
  float point = float(u) * total * c_drawScale;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] < 0.0f) continue;
    point -= weights[i];
    if (point <= 0.0f) return int32_t(i);
  }
  return last;
}

// Kits that answer the enemy the side counts weigh more.
float SAI::kitWeight(const AIKitTemplate* kit, int32_t side, const float* enemyCounts) {
  if (!kit || !((side == 1 && kit->allowedAxis) || (side == 2 && kit->allowedAllied))) return -1.0f;
  IAISettings* settings = IAISettings::instance();
  float weight = 1.0f;
  for (int32_t i = 0; i < c_combatTypes; ++i) {
    const float f = settings ? settings->getCombatStrengthWeight(i) : 1.0f;
    const float x = f * float(kit->getBattleStrength(i)) * enemyCounts[i];
    weight += x * x;
  }
  return weight;
}

int32_t SAI::chooseKit() {
  AIKitTemplateRegistry* registry = AIKitTemplateRegistry::instance();
  std::vector<float> weights;
  std::vector<int32_t> kits;
  for (int32_t k = 0; k < AIKitTemplateRegistry::c_kitTypeCount; ++k) {
    const AIKitTemplate* kit = registry ? registry->getByKitType(k) : nullptr;
    kits.push_back(kit ? int32_t(kit->getKitType()) : AIKitTemplateRegistry::c_kitTypeCount);
    weights.push_back(kitWeight(kit, m_side, m_enemyCounts.data()));
  }
  const int32_t chosen = drawKit(weights, drawPoint());
  return chosen < 0 ? -1 : kits[size_t(chosen)];
}

bool SAI::chooseSpawn(int32_t botIndex, int32_t orderArea) {
  SAIBotRecord* r = record(botIndex);
  if (!r || !r->bot) return false;
  BotPlayerLink& link = r->bot->getPlayerLink();
  if (link.getSpawnGroup() >= 1) return true;
  // Half the time the bot goes back towards the area it was ordered to.
  const bool back = float(drawPoint()) * c_drawScale > 0.5f;
  StrategicArea* preferred = back ? getStrategicAreaManager().getValidArea(orderArea) : nullptr;
  const int32_t kit = chooseKit();
  auto give = [&](int32_t group) {
    link.setSpawnGroup(group);
    if (kit >= 0) link.setKit(kit);
  };
  IAIWorld* world = IAIWorld::instance();
  const std::vector<uint32_t> groups = world ? world->getSpawnGroupsOfTeam(m_side) : std::vector<uint32_t>{};
  if (groups.empty()) {
    give(-1);
    return false;
  }
  int32_t group = -1;
  if (preferred && StrategicObject::validSide(m_side)) {
    const tes2::Pos2 target = preferred->position[size_t(m_side)];
    for (uint32_t g : groups) {
      if (!world->canBotSpawnAt(m_side, g)) continue;
      const tes2::Vec3 p = world->getSpawnGroupPosition(g);
      const float dx = p.x - target.x, dz = p.z - target.y;
      if (dx * dx + dz * dz <= c_preferredReach2) group = int32_t(g);
    }
    if (group >= 0) countOrder(group);
  }
  // No preferred area, or no group near it: the side's lottery.
  if (group < 0) group = chooseSpawnGroup(m_side);
  give(group);
  return true;
}

void SAI::resendStaleOrders(StrategicArea& area) {
  const size_t s = size_t(m_side);
  const float now = gameTime();
  for (const BotSet* set : {&area.assignedUnits[s], &area.availableAttackers[s], &area.availableDefenders[s]}) {
    const BotSet bots = *set;
    for (int32_t botIndex : bots) {
      SAIBotRecord* r = record(botIndex);
      if (!r || !r->bot) continue;
      const Bot& bot = *r->bot;
      // Only the area's own route orders are renewed.
      if (!dynamic_cast<const AreaPathOrder*>(bot.getOrder())) continue;
      const BotPlayerLink& link = bot.getPlayerLink();
      const bool onFoot = link.getAIComponent() && link.getAIComponent() == link.getAIComponentViaLink();
      const float delay = onFoot ? c_soldierResendDelay : c_resendDelay;
      if (now - r->orderTime > delay && bot.getEnemyInfos().size() < 2 && area.presentUnits[s].count(botIndex)) {
        area.sendUnitHere(m_side, botIndex);
        r->orderTime = now;
      }
    }
  }
}

}  // namespace orka::ks::ai
