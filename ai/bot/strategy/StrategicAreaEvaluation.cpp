// How a side sees a strategic area: who holds it, the strength on both
// sides, its heat, the strength it wants, and what defending or attacking
// it is worth.
#include <algorithm>
#include <cmath>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"

namespace orka::ks::ai {

namespace {

float curve(float x) { return std::clamp(curveLookupLinear(x), 0.0f, 1.0f); }

const UnitInformationPart* unitPart(const AIObjectInformation& information) {
  if (!information.isUnit()) return nullptr;
  return dynamic_cast<const UnitInformationPart*>(information.getPart(AIObjectInformation::c_unitPart));
}

SeenObject seenOf(const AIObjectInformation& information, bool topLevel) {
  SeenObject seen;
  seen.temperature = information.getTemperature();
  seen.certainty = information.getCertaintyNow();
  seen.side = information.getSide();
  seen.combatType = strengthTypeOf(information);
  if (const UnitInformationPart* unit = unitPart(information)) {
    seen.unit = true;
    seen.battleStrengths = unit->getBattleStrengths();
    seen.attackStrength = unit->getStrategicStrengths()[0];
    seen.defenceStrength = unit->getStrategicStrengths()[1];
    AIObjectAdapter* aiObject = information.getAIObject();
    const auto* objectUnit =
        aiObject ? unitObjectPartOf(aiObject->getPart(AIObjectInformation::c_unitPart)) : nullptr;
    seen.manned = objectUnit && objectUnit->getControlLinkFlag();
    seen.uncounted = topLevel && information.hasType(ITAir);
  }
  return seen;
}

// The unit strength of the bot's object that counts for the area.
float botStrength(int32_t botIndex, bool attacking) {
  IBotManager* bots = IBotManager::instance();
  Bot* bot = bots ? bots->findBot(botIndex) : nullptr;
  AIObjectInformation* information = bot ? resolveAIObject(bot->getEquipment()) : nullptr;
  const UnitInformationPart* unit = information ? unitPart(*information) : nullptr;
  return unit ? unit->getStrategicStrengths()[attacking ? 0 : 1] : 0.0f;
}

}  // namespace

void StrategicArea::evaluate(int32_t side, void* /*reserved*/, SAI* sai, bool& changed) {
  changed = false;
  if (!validSide(side)) return;
  const size_t s = size_t(side);
  assignedStrength[s] = 0;
  if (hasObjectType(ControlPoint) && controlPointIndex == -1) lookUpControlPoint();
  for (int32_t bot : assignedUnits[s])
    assignedStrength[s] = int32_t(botStrength(bot, attacking[s]) + float(assignedStrength[s]));

  std::vector<SeenObject> seen;
  if (IAIWorld* world = IAIWorld::instance()) {
    const tes2::Pos2 far{2.0f * position[s].x - topLeftCorner.x, 2.0f * position[s].y - topLeftCorner.y};
    const tes2::Vec2 minimum{std::min(topLeftCorner.x, far.x), std::min(topLeftCorner.y, far.y)};
    const tes2::Vec2 maximum{std::max(topLeftCorner.x, far.x), std::max(topLeftCorner.y, far.y)};
    InformationGrid::HandleList handles;
    for (int32_t sideIndex : {0, side})
      for (bool unit : {true, false})
        if (InformationGrid* grid = world->getInformationGrid(sideIndex, unit))
          grid->queryRect(minimum, maximum, handles);
    for (AIObjectHandle handle : handles) {
      AIObjectInformation* information = resolveAIObject(handle);
      if (!information) continue;
      seen.push_back(seenOf(*information, true));
      AIObjectAdapter* aiObject = information->getAIObject();
      int32_t cursor = 0;
      for (AIObjectAdapter* secondary = aiObject ? aiObject->firstSecondary(cursor) : nullptr; secondary;
           secondary = aiObject->nextSecondary(cursor)) {
        AIObjectInformation* own = resolveAIObject(secondary->getInformationHandle(side));
        if (!own) break;
        seen.push_back(seenOf(*own, false));
      }
    }
  }
  evaluateSeen(side, sai, seen, changed);
}

void StrategicArea::evaluateSeen(int32_t side, SAI* sai, const std::vector<SeenObject>& seen, bool& changed) {
  changed = false;
  if (!validSide(side)) return;
  const size_t s = size_t(side);
  const bool owned = status[s] == StatusMap::Owned;
  std::array<float, 6> enemySums{}, enemyCounts{}, strengthSums{}, strengthCounts{};
  int32_t friends = 0, enemies = 0;
  float friendTotal = 0.0f, enemyTotal = 0.0f, heat = 0.0f, objectHeat = 0.0f;
  requiredStrength[s] = 0;

  for (const SeenObject& o : seen) {
    const float f = o.certainty;
    heat += o.temperature * f;
    if (!o.unit) {
      objectHeat += o.temperature * f;
      continue;
    }
    if (!o.manned) continue;
    float q = 0.0f;
    for (float c : o.battleStrengths) q += c;
    if (sai && sai->isOwnSide(o.side)) {
      if (!o.uncounted) ++friends;
      friendTotal += q * f;
    } else if (sai && sai->isEnemySide(o.side)) {
      if (!o.uncounted) ++enemies;
      enemyTotal += q * f;
      for (size_t i = 0; i < 6; ++i) enemySums[i] += o.battleStrengths[i];
      enemyCounts[size_t(std::clamp(o.combatType, 0, 5))] += 1.0f;
      strengthSums[0] += o.attackStrength;
      strengthSums[1] += o.defenceStrength;
      strengthCounts[owned ? 0 : 1] += 1.0f;
      requiredStrength[s] = int32_t((owned ? o.defenceStrength : o.attackStrength) + float(requiredStrength[s]));
    }
  }

  temperature[s] = heat + basicTemperature;
  objectTemperature[s] = objectHeat + basicTemperature;
  const float both = friendTotal + enemyTotal;
  friendRatio[s] = both > 0.0f ? friendTotal / both : 0.0f;
  friendStrength[s] = friendTotal;
  enemyStrength[s] = enemyTotal;

  const StatusMap::Status old = status[s];
  if (controlPointIndex == -1) {
    if (friends > 0 || enemies > 0) {
      if (takeable[s] && friends > 0 && enemies == 0)
        status[s] = StatusMap::Owned;
      else if (takeable[size_t(3 - side)] && enemies > 0 && friends == 0)
        status[s] = StatusMap::Hostile;
    }
  } else {
    IAIWorld* world = IAIWorld::instance();
    const int32_t team = world ? world->getControlPointTeam(controlPointIndex) : 0;
    if (team == side)
      status[s] = StatusMap::Owned;
    else if (team != 0 || status[s] != StatusMap::Neutral)
      status[s] = StatusMap::Hostile;
  }
  changed = (old == StatusMap::Owned) != (status[s] == StatusMap::Owned);

  enemyStatistics[s].add(enemySums, enemyCounts);
  strengthStatistics[s].add(strengthSums, strengthCounts);

  const float r = std::max(float(requiredStrength[s]), 1.0f);
  const float required = status[s] == StatusMap::Owned ? r * (2.0f - curve(weight[s]))
                                                        : r * (2.0f - curve(friendRatio[s])) * 1.25f;
  requiredStrength[s] = int32_t(required);
}

float StrategicArea::modifyTemperature(const Strategy& strategy, int32_t side) {
  if (!validSide(side)) return 0.0f;
  const size_t s = size_t(side);
  const StatusMap::Status st = status[s];
  float factor = 1.0f;
  if (st >= StatusMap::Owned && st <= StatusMap::Neutral) {
    auto row = [&](int32_t type) { return strategy.getStrategicObjectsModifier(StrategicObjectType(type), st); };
    for (int32_t t = 0; t <= 20; ++t)
      if (hasObjectType(t)) factor *= row(t);
    if (st == StatusMap::Owned)
      factor *= hasNeighbourWithStatus(StatusMap::Hostile, side) ? row(Front) : row(Safe);
    else if (st == StatusMap::Hostile)
      factor *= row(Enemy);
    else
      factor *= row(Neutral);
  }
  const std::vector<int32_t>& areaFactors = strategy.getSpecificObjectModifiers();
  const float areaFactor =
      index >= 0 && size_t(index) < areaFactors.size() ? float(areaFactors[size_t(index)]) : 1.0f;
  temperature[s] = temperature[s] * factor * areaFactor + objectiveWeight;
  objectTemperature[s] = objectTemperature[s] * factor * areaFactor + objectiveWeight;
  return temperature[s];
}

float StrategicArea::getDefenceValue(int32_t side) const {
  if (!validSide(side) || status[size_t(side)] != StatusMap::Owned) return 0.0f;
  const size_t s = size_t(side);
  float v = (2.0f - curve(weight[s])) * (enemyStrength[s] + temperature[s]);
  if (hasNeighbourWithStatus(StatusMap::Hostile, side))
    v *= 1.5f;
  else if (hasNeighbourWithStatus(StatusMap::Neutral, side))
    v *= 1.25f;
  return v;
}

float StrategicArea::getAttackValue(int32_t side) const {
  if (!validSide(side)) return 0.0f;
  const size_t s = size_t(side);
  float a = 0.0f;
  if (status[s] != StatusMap::Owned && hasNeighbourWithStatus(StatusMap::Owned, side)) {
    a = (weight[s] + 1.0f) * temperature[s];
    if (hasNeighbourWithStatus(StatusMap::Hostile, side))
      a *= 1.0f;
    else if (hasNeighbourWithStatus(StatusMap::Neutral, side))
      a *= 1.5f;
    else
      a *= 1.25f;
  }
  return a - getAttackCost(side);
}

float StrategicArea::getAttackCost(int32_t side) const {
  if (!validSide(side)) return 0.0f;
  const size_t s = size_t(side);
  return (1.5f - 0.5f * weight[s]) * strengthStatistics[s].average[1] * (friendRatio[s] + 1.0f);
}

float StrategicArea::getAssignedRatio(int32_t side) const {
  if (!validSide(side)) return 0.0f;
  const size_t s = size_t(side);
  if (requiredStrength[s] == 0) return 1.0f;
  return float(assignedStrength[s] / requiredStrength[s]);
}

}  // namespace orka::ks::ai
