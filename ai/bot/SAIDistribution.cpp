// How a side's bots are spread over the strategic areas for defence and attack.
#include <algorithm>

#include "ai/bot/SAI.h"
#include "ai/bot/StrategicAreaManager.h"
#include "ai/bot/Strategy.h"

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
    const bool attack = sendsToAttack(attackShare, defenceShare, float(m_attackStrength), float(m_defenceStrength));
    // Without unit strengths every bot weighs one.
    (attack ? m_attackStrength : m_defenceStrength) += 1;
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

void SAI::distributeDefence(const std::vector<StrategicArea*>& areas) {
  const Strategy* strategy = getCurrentStrategy();
  if (!strategy) return;
  std::vector<std::pair<int32_t, float>> candidates;
  for (StrategicArea* area : areas) {
    const float d = area->getDefenceValue(m_side);
    if (d > 0.1f) candidates.emplace_back(area->getIndex(), d);
    else if (d <= 0.0f && !area->isAttacking(m_side)) releaseAreaUnits(area->getIndex(), m_side);
  }
  sortCandidates(candidates);
  candidates.resize(keptDefenceCandidates(candidates, strategy->numberOfDefences));
  const size_t targets = std::min(candidates.size(), size_t(std::max(strategy->numberOfDefences, 1)));
  for (size_t i = 0; i < targets; ++i)
    if (StrategicArea* area = getStrategicAreaManager().getArea(candidates[i].first)) {
      area->setAttacking(m_side, false);
      m_defenceOrders.insert(area->getIndex());
    }
}

void SAI::distributeAttack(const std::vector<StrategicArea*>& areas) {
  const Strategy* strategy = getCurrentStrategy();
  if (!strategy) return;
  std::vector<std::pair<int32_t, float>> candidates;
  for (StrategicArea* area : areas) {
    const float a = area->getAttackValue(m_side);
    if (a > 0.1f) candidates.emplace_back(area->getIndex(), a);
  }
  sortCandidates(candidates);
  candidates.resize(keptAttackCandidates(candidates, strategy->numberOfAttacks));
  for (size_t i = 0; i < candidates.size() && i <= size_t(std::max(strategy->numberOfAttacks, 0)); ++i)
    if (StrategicArea* area = getStrategicAreaManager().getArea(candidates[i].first)) {
      area->setAttacking(m_side, true);
      m_attackOrders.insert(area->getIndex());
    }
}

void SAI::distributeWithoutAreas(const std::vector<StrategicArea*>& areas) {
  for (StrategicArea* area : areas) area->setAttacking(m_side, true);
}

}  // namespace orka::ks::ai
