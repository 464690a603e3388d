// How an area finds the bots it asks for: a route search outwards over the
// neighbours per vehicle group, cheapest areas first, and the release of a
// bot when it holds far more than it needs.
#include <algorithm>
#include <cmath>
#include <deque>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/world/IAIMain.h"

namespace orka::ks::ai {

namespace {

constexpr int c_mobilePartIndex = 2;

uint32_t groupBit(int32_t group) { return group >= 0 && group < 32 ? uint32_t(1) << group : 0u; }

Bot* botOf(int32_t botIndex) {
  IBotManager* bots = IBotManager::instance();
  return bots ? bots->findBot(botIndex) : nullptr;
}

}  // namespace

StrategicArea::SupplyUnit StrategicArea::lookUpUnit(int32_t botIndex) {
  SupplyUnit unit;
  Bot* bot = botOf(botIndex);
  if (!bot) return unit;
  unit.exists = true;
  AIObjectInformation* information = resolveAIObject(bot->getEquipment());
  if (!information || !(information->getPartMask() & (1u << AIObjectInformation::c_unitPart))) return unit;
  auto* part = dynamic_cast<UnitInformationPart*>(information->getPart(AIObjectInformation::c_unitPart));
  if (!part) return unit;
  unit.unit = true;
  unit.attack = part->getStrategicStrengths()[0];
  unit.defence = part->getStrategicStrengths()[1];
  unit.mobile = (information->getPartMask() & (1u << c_mobilePartIndex)) != 0;
  IAISettings* settings = IAISettings::instance();
  const int groups = settings ? settings->getNumberOfVehicleGroups() : 0;
  AIObjectAdapter* aiObject = information->getAIObject();
  AITemplate* aiTemplate = aiObject ? aiObject->getAITemplate() : nullptr;
  auto* plugIn = aiTemplate ? dynamic_cast<AIUnitPlugIn*>(aiTemplate->getPlugIn(AIObjectInformation::c_unitPart))
                            : nullptr;
  // Without vehicle groups every unit is of group 0.
  unit.group = groups <= 0 ? 0 : (plugIn && settings ? settings->getVehicleGroup(plugIn->equipmentType) : -1);
  return unit;
}

void StrategicArea::invalidateCandidates(int32_t side) {
  if (!validSide(side)) return;
  for (GroupRoutes& routes : groupRoutes[size_t(side)]) routes.dirty = true;
}

const StrategicArea::GroupRoutes& StrategicArea::searchRoutes(int32_t side, int32_t group) {
  static const GroupRoutes s_none;
  if (!validSide(side) || groupBit(group) == 0) return s_none;
  auto& list = groupRoutes[size_t(side)];
  if (list.size() <= size_t(group)) list.resize(size_t(group) + 1);
  GroupRoutes& r = list[size_t(group)];
  if (!r.dirty) return r;
  r.dirty = false;
  r.candidates.clear();
  r.routes.clear();
  r.costs.clear();
  if (!allowsAnyGroup(groupBit(group))) return r;
  struct Item {
    StrategicArea* area;
    StrategicArea* from;
    float cost;
  };
  // Label-correcting: an area is expanded again whenever a cheaper way to it comes out.
  std::deque<Item> work{{this, this, 0.0f}};
  while (!work.empty()) {
    const Item item = work.front();
    work.pop_front();
    auto known = r.costs.find(item.area);
    if ((known != r.costs.end() && !(item.cost < known->second)) || !item.area->allowsAnyGroup(groupBit(group)))
      continue;
    const tes2::Pos2& a = item.area->position[size_t(side)];
    for (StrategicArea* n : item.area->neighbours) {
      if (!n) continue;
      const tes2::Pos2& p = n->position[size_t(side)];
      float d = std::hypot(p.x - a.x, p.y - a.y);
      if (n->status[size_t(side)] == StatusMap::Neutral) d *= 1.1f;
      else if (n->status[size_t(side)] == StatusMap::Hostile) d *= 5.0f;
      work.push_back({n, item.area, item.cost + d});
    }
    r.costs[item.area] = item.cost;
    AreaRoute route{item.area};
    if (item.area != item.from || item.area != this) {
      const AreaRoute& rest = r.routes[item.from];
      route.insert(route.end(), rest.begin(), rest.end());
    }
    r.routes[item.area] = std::move(route);
  }
  for (const auto& [area, cost] : r.costs) r.candidates.emplace_back(cost, area);
  // Equal costs by area index, so the order is the same in every run.
  std::sort(r.candidates.begin(), r.candidates.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->getIndex() < y.second->getIndex();
  });
  return r;
}

const std::vector<StrategicArea::CandidateNode>& StrategicArea::mergeCandidates(int32_t side) {
  static const std::vector<CandidateNode> s_none;
  if (!validSide(side)) return s_none;
  auto& merged = mergedCandidates[size_t(side)];
  merged.clear();
  IAISettings* settings = IAISettings::instance();
  const int groups = std::max(1, settings ? settings->getNumberOfVehicleGroups() : 0);
  for (int g = 0; g < groups && g < 32; ++g)
    for (const auto& candidate : searchRoutes(side, g).candidates) {
      // Plain copies, not structured bindings: the lambdas below capture them.
      const auto cost = candidate.first;
      const auto area = candidate.second;
      // Only the same area at the same cost shares a node: two areas at an
      // equal cost both offer their bots.
      auto same = std::find_if(merged.begin(), merged.end(),
                               [&](const CandidateNode& n) { return n.area == area && n.cost == cost; });
      if (same != merged.end()) {
        same->groupMask |= groupBit(g);
        continue;
      }
      auto after = std::find_if(merged.begin(), merged.end(), [&](const CandidateNode& n) { return n.cost > cost; });
      merged.insert(after, CandidateNode{groupBit(g), area, cost});
    }
  return merged;
}

namespace {

// Walks the merged candidates and assigns their available bots until the
// test says stop; the number assigned.
template <class Stop>
int32_t assignFrom(StrategicArea& here, int32_t side, const StrategicArea::UnitLookup& lookup, bool orderAlways,
                   Stop&& stop) {
  SAI* sai = SAI::ofSide(side);
  if (!sai) return 0;
  int32_t count = 0;
  const bool attacking = here.isAttacking(side);
  const std::vector<StrategicArea::CandidateNode> nodes = here.mergeCandidates(side);
  for (const auto& node : nodes) {
    StrategicArea* source = node.area;
    const BotSet available = (attacking ? source->availableAttackers : source->availableDefenders)[size_t(side)];
    for (int32_t bot : available) {
      const StrategicArea::SupplyUnit unit = lookup(bot);
      if (!unit.exists || !unit.unit || !(node.groupMask & groupBit(unit.group))) continue;
      // A bot on a script's move order keeps it: the script's order stands
      // until the script hands another, and the side's orders would replace it.
      if (const Bot* held = botOf(bot); held && held->holdsScriptOrder()) continue;
      if (orderAlways || sai->getBotLastArea(bot) != here.getIndex()) {
        const auto& routes = here.searchRoutes(side, unit.group).routes;
        auto route = routes.find(source);
        if (Bot* b = botOf(bot)) here.orderUnitToArea(side, route == routes.end() ? AreaRoute{} : route->second, b);
      }
      here.assignedStrength[size_t(side)] =
          int32_t((attacking ? unit.attack : unit.defence) + float(here.assignedStrength[size_t(side)]));
      sai->orderBotToArea(here.getIndex(), bot, attacking);
      here.assignedUnits[size_t(side)].insert(bot);
      ++count;
      if (stop(count)) return count;
    }
  }
  return count;
}

}  // namespace

bool StrategicArea::assignUnitsForStrength(int32_t side, int32_t& count, const UnitLookup& lookup) {
  count = 0;
  if (!validSide(side)) return false;
  auto met = [&] { return requiredStrength[size_t(side)] <= assignedStrength[size_t(side)]; };
  if (met()) return true;
  count = assignFrom(*this, side, lookup, false, [&](int32_t) { return met(); });
  return met();
}

int32_t StrategicArea::assignUnits(int32_t limit, int32_t side, const UnitLookup& lookup) {
  if (!validSide(side) || limit <= 0) return 0;
  return assignFrom(*this, side, lookup, true, [&](int32_t n) { return n >= limit; });
}

bool StrategicArea::releaseSurplusUnit(int32_t side, const UnitLookup& lookup) {
  if (!validSide(side)) return false;
  const size_t s = size_t(side);
  if (requiredStrength[s] > assignedStrength[s]) return false;
  int32_t chosen = -1;
  int32_t best = 1'000'000'000;
  bool choicePresent = true;
  for (auto it = assignedUnits[s].begin(); it != assignedUnits[s].end();) {
    const int32_t bot = *it;
    const SupplyUnit unit = lookup(bot);
    if (!unit.exists) {
      it = assignedUnits[s].erase(it);
      continue;
    }
    ++it;
    if (!unit.unit) continue;
    const int32_t strength = int32_t(attacking[s] ? unit.attack : unit.defence);
    const bool present = presentUnits[s].count(bot) != 0;
    // Bots still on their way first, and the weakest of those.
    if ((!present || choicePresent) && (strength < best || (!present && choicePresent))) {
      chosen = bot;
      best = strength;
      choicePresent = present;
    }
  }
  if (chosen >= 0 && requiredStrength[s] > 0) {
    const int32_t remaining = assignedStrength[s] - best;
    if (float(remaining / requiredStrength[s]) >= 1.1f) {
      assignedStrength[s] = remaining;
      if (SAI* sai = SAI::ofSide(side)) sai->releaseAreaUnit(index, chosen, side);
      else assignedUnits[s].erase(chosen);
    }
  }
  return true;
}

bool StrategicArea::sendUnitHere(int32_t side, int32_t botIndex, const UnitLookup& lookup) {
  const SupplyUnit unit = lookup(botIndex);
  Bot* bot = botOf(botIndex);
  if (!unit.exists || !bot || !unit.mobile || !unit.unit || bot->holdsScriptOrder()) return false;
  orderUnitToArea(side, {}, bot);
  return true;
}

}  // namespace orka::ks::ai
