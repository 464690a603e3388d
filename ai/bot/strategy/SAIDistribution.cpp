// How a side's bots are spread over the strategic areas for defence and attack.
#include <algorithm>

#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"

namespace orka::ks::ai {

bool SAI::sendsToAttack(float attackShare, float defenceShare, float attackStrength, float defenceStrength) {
  const float sum = attackStrength + defenceStrength;
  if (sum == 0.0f) return attackShare >= 0.5f;
  return attackShare > 0.0f && (defenceShare <= 0.0f || attackShare >= attackStrength / sum);
}

std::pair<float, float> SAI::shares(const float* friendly, float aggression) {
  if (friendly[23] == 0.0f) return {1.0f, 0.0f};
  if (friendly[24] != 0.0f || friendly[25] != 0.0f) return {aggression, 1.0f - aggression};
  return {0.0f, 1.0f};
}

void SAI::sortCandidates(std::vector<std::pair<int32_t, float>>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  std::reverse(candidates.begin(), candidates.end());
}

size_t SAI::keptDefenceCandidates(const std::vector<std::pair<int32_t, float>>& sorted, int32_t n) {
  if (n <= 0) return sorted.size();
  float cut = 0.0f;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const size_t position = i + 1;
    if (position == size_t(2 * n)) cut = sorted[i].second;
    else if (position > size_t(2 * n) && sorted[i].second < 0.9f * cut) return i;
  }
  return sorted.size();
}

size_t SAI::keptAttackCandidates(const std::vector<std::pair<int32_t, float>>& sorted, int32_t n) {
  float cut = 0.0f;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const size_t position = i + 1;
    if (position <= size_t(std::max(n, 0))) {
      cut = sorted[i].second;
      continue;
    }
    if (position > size_t(2 * std::max(n, 0)) || sorted[i].second < 0.8f * cut) return i;
  }
  return sorted.size();
}

void SAI::updateDistr() {
  if (!StrategicObject::validSide(m_side)) return;
  const size_t side = size_t(m_side);
  m_unitsReleased = false;
  m_attackStrength = m_defenceStrength = m_strengthBalance = 0;
  float sumA = 0.0f, sumD = 0.0f;
  auto mean = [](const StrategicArea::SupplyUnit& u) { return (u.attack + u.defence) / 2.0f; };
  for (const auto& owned : getStrategicAreaManager().getAreas()) {
    StrategicArea* area = owned.get();
    if (!area) continue;
    if (m_overAttacking) {
      const BotSet bots = area->availableAttackers[side];
      for (int32_t bot : bots) withdraw(bot, true);
      m_unitsReleased = m_unitsReleased || !bots.empty();
    } else {
      for (int32_t bot : area->availableAttackers[side]) {
        const auto u = StrategicArea::lookUpUnit(bot);
        m_attackStrength = int32_t(float(m_attackStrength) + u.attack);
        sumA += mean(u);
      }
    }
    if (m_overDefending) {
      const BotSet bots = area->availableDefenders[side];
      for (int32_t bot : bots) withdraw(bot, true);
      m_unitsReleased = m_unitsReleased || !bots.empty();
    } else {
      for (int32_t bot : area->availableDefenders[side]) {
        const auto u = StrategicArea::lookUpUnit(bot);
        m_defenceStrength = int32_t(float(m_defenceStrength) + u.defence);
        sumD += mean(u);
      }
    }
    for (int32_t bot : area->presentUnits[side])
      m_strengthBalance = int32_t(float(m_strengthBalance) + mean(StrategicArea::lookUpUnit(bot)));
    for (int32_t bot : area->assignedUnits[side]) {
      const auto u = StrategicArea::lookUpUnit(bot);
      if (area->isAttacking(m_side)) {
        m_attackStrength = int32_t(float(m_attackStrength) + u.attack);
        sumA += mean(u);
      } else {
        m_defenceStrength = int32_t(float(m_defenceStrength) + u.defence);
        sumD += mean(u);
      }
    }
  }
  m_strengthBalance = int32_t(float(m_strengthBalance) - (sumD + sumA));
}

void SAI::distributeResources() {
  const Strategy* strategy = getCurrentStrategy();
  if (!strategy || !StrategicObject::validSide(m_side)) return;
  const auto [attackShare, defenceShare] = shares(m_map->getFriendlyValues(), strategy->aggression);
  StrategicAreaManager& manager = getStrategicAreaManager();
  bool lastAttack = false, anySorted = false;
  const std::set<int32_t> bots = m_botsToDistribute;
  for (int32_t botIndex : bots) {
    SAIBotRecord* r = record(botIndex);
    if (!r || !r->bot) continue;
    StrategicArea* area = manager.getArea(r->currentArea);
    if (area) area->presentUnits[size_t(m_side)].insert(botIndex);
    else if (placeBot(botIndex)) area = manager.getArea(r->currentArea);
    if (!area) continue;
    if (area->getIndex() != r->lastArea) {
      area->sendUnitHere(m_side, botIndex);
      r->orderTime = gameTime();
      r->lastArea = area->getIndex();
    }
    const StrategicArea::SupplyUnit unit = StrategicArea::lookUpUnit(botIndex);
    const bool attack = sendsToAttack(attackShare, defenceShare, float(m_attackStrength), float(m_defenceStrength));
    if (attack) m_attackStrength = int32_t(float(m_attackStrength) + unit.attack);
    else m_defenceStrength = int32_t(float(m_defenceStrength) + unit.defence);
    m_strengthBalance = int32_t(float(m_strengthBalance) - (unit.attack + unit.defence) / 2.0f);
    (attack ? area->availableAttackers : area->availableDefenders)[size_t(m_side)].insert(botIndex);
    m_botsToDistribute.erase(botIndex);
    m_sortedBots.insert(botIndex);
    lastAttack = attack;
    anySorted = true;
  }
  const float m = float(m_strengthBalance + m_attackStrength + m_defenceStrength);
  if (m == 0.0f) {
    m_overAttacking = m_overDefending = false;
  } else {
    m_overAttacking = attackShare * 1.2f < float(m_attackStrength) / m && anySorted && lastAttack;
    m_overDefending = defenceShare * 1.2f < float(m_defenceStrength) / m && (!anySorted || !lastAttack);
    if (m_overAttacking || m_overDefending) m_distributionChanged = true;
  }
}

namespace {

// Takes the area with the lowest assigned ratio and gives it one bot until
// none can be given; the number of bots assigned.
int32_t fillByRatio(std::vector<StrategicArea*> targets, int32_t side) {
  int32_t assigned = 0;
  while (!targets.empty()) {
    auto lowest = std::min_element(targets.begin(), targets.end(), [side](StrategicArea* a, StrategicArea* b) {
      return a->getAssignedRatio(side) < b->getAssignedRatio(side);
    });
    StrategicArea* area = *lowest;
    targets.erase(lowest);
    if (area->assignUnits(1, side) > 0) {
      ++assigned;
      targets.push_back(area);
    }
  }
  return assigned;
}

}  // namespace

void SAI::distributeDefence(const std::vector<StrategicArea*>& areas) {
  const Strategy* strategy = getCurrentStrategy();
  if (!strategy) return;
  StrategicAreaManager& manager = getStrategicAreaManager();
  int32_t released = 0;
  std::vector<std::pair<int32_t, float>> candidates;
  for (StrategicArea* area : areas) {
    const float d = area->getDefenceValue(m_side);
    if (d > 0.1f) candidates.emplace_back(area->getIndex(), d);
    else if (d <= 0.0f && !area->isAttacking(m_side)) released += releaseAreaUnits(area->getIndex(), m_side);
  }
  sortCandidates(candidates);
  const size_t kept = keptDefenceCandidates(candidates, strategy->numberOfDefences);
  for (size_t i = kept; i < candidates.size(); ++i)
    if (StrategicArea* area = manager.getArea(candidates[i].first); area && !area->isAttacking(m_side))
      released += releaseAreaUnits(area->getIndex(), m_side);
  candidates.resize(kept);
  if (candidates.empty()) return;
  if (m_overDefending && !m_unitsReleased) {
    for (auto it = candidates.rbegin(); released == 0 && it != candidates.rend(); ++it)
      if (StrategicArea* area = manager.getArea(it->first); area && !area->isAttacking(m_side))
        released += releaseAreaUnits(area->getIndex(), m_side);
    return;
  }
  std::vector<StrategicArea*> targets;
  const size_t n = std::min(candidates.size(), size_t(std::max(strategy->numberOfDefences, 1)));
  for (size_t i = 0; i < n; ++i)
    if (StrategicArea* area = manager.getArea(candidates[i].first)) {
      area->setAttacking(m_side, false);
      m_defenceOrders.insert(area->getIndex());
      targets.push_back(area);
    }
  fillByRatio(targets, m_side);
}

void SAI::distributeAttack(const std::vector<StrategicArea*>& areas) {
  const Strategy* strategy = getCurrentStrategy();
  if (!strategy) return;
  StrategicAreaManager& manager = getStrategicAreaManager();
  const int32_t n = std::max(strategy->numberOfAttacks, 0);
  int32_t released = 0;
  int32_t available = 0;
  std::vector<std::pair<int32_t, float>> candidates;
  for (StrategicArea* area : areas) {
    available += int32_t(area->availableAttackers[size_t(m_side)].size());
    const float a = area->getAttackValue(m_side);
    if (a > 0.1f) candidates.emplace_back(area->getIndex(), a);
  }
  sortCandidates(candidates);
  const size_t kept = keptAttackCandidates(candidates, n);
  for (size_t i = kept; i < candidates.size(); ++i)
    if (StrategicArea* area = manager.getArea(candidates[i].first); area && area->isAttacking(m_side))
      released += releaseAreaUnits(area->getIndex(), m_side);
  candidates.resize(kept);
  const bool correcting = m_overAttacking && !m_unitsReleased && released == 0;
  if (correcting && !candidates.empty()) candidates.pop_back();
  if (candidates.empty()) return;
  if (correcting) {
    for (auto it = candidates.rbegin(); released == 0 && it != candidates.rend(); ++it)
      if (StrategicArea* area = manager.getArea(it->first); area && area->isAttacking(m_side))
        released += releaseAreaUnits(area->getIndex(), m_side);
    return;
  }
  // Areas already attacked first, then the best others: up to N + 1 targets.
  std::vector<StrategicArea*> targets;
  for (auto it = candidates.begin(); it != candidates.end();) {
    StrategicArea* area = manager.getArea(it->first);
    if (area && area->isAttacking(m_side) && targets.size() <= size_t(n)) {
      targets.push_back(area);
      it = candidates.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& c : candidates) {
    if (targets.size() > size_t(n)) break;
    if (StrategicArea* area = manager.getArea(c.first)) targets.push_back(area);
  }
  std::vector<StrategicArea*> kept2;
  for (size_t i = 0; i < targets.size(); ++i) {
    StrategicArea* area = targets[i];
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [area](const auto& c) { return c.first == area->getIndex(); }),
                     candidates.end());
    area->setAttacking(m_side, true);
    int32_t count = 0;
    if (area->assignUnitsForStrength(m_side, count) || area->getAssignedRatio(m_side) > 0.1f) {
      available -= count;
      kept2.push_back(area);
      m_attackOrders.insert(area->getIndex());
    } else if (!candidates.empty()) {
      if (StrategicArea* next = manager.getArea(candidates.front().first)) targets.push_back(next);
      candidates.erase(candidates.begin());
    }
  }
  available -= fillByRatio(kept2, m_side);
  while (available > 0 && !candidates.empty()) {
    if (StrategicArea* area = manager.getArea(candidates.front().first)) {
      area->setAttacking(m_side, true);
      int32_t count = 0;
      area->assignUnitsForStrength(m_side, count);
      available -= count;
    }
    candidates.erase(candidates.begin());
  }
}

void SAI::distributeWithoutAreas(const std::vector<StrategicArea*>& areas) {
  const size_t s = size_t(m_side);
  for (StrategicArea* area : areas) {
    area->setAttacking(m_side, false);
    if (!area->availableDefenders[s].empty()) area->assignUnits(int32_t(area->availableDefenders[s].size()), m_side);
    area->setAttacking(m_side, true);
    if (!area->availableAttackers[s].empty()) area->assignUnits(int32_t(area->availableAttackers[s].size()), m_side);
  }
}

}  // namespace orka::ks::ai
