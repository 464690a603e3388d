#include "ai/bot/strategy/Strategy.h"

#include <cstdint>

#include "ai/bot/strategy/Prerequisite.h"

namespace orka::ks::ai {

namespace {

bool isNode(int32_t node) { return node >= 0 && node < c_temperatureTreeNodeCount; }
bool isStrengthType(int32_t type) { return type >= 0 && type < Strategy::c_combatStrengthTypeCount; }
bool isObjectType(int32_t type) { return type >= 0 && type < c_strategicObjectTypeCount; }
bool isStatus(int32_t status) { return status >= 0 && status < Strategy::c_statusCount; }

// Truncation that stays defined for values outside int32 (clamped) and NaN (0).
int32_t truncateToInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

Strategy::Strategy(const std::string& name) : m_name(name) {
  combatStrengthWeights.fill(1.0f);
  clearAllStrategicObjectsModifiers();
}

bool Strategy::addRequiredPrecedingStrategy(Strategy* strategy) {
  return strategy && m_required.insert(strategy).second;
}

bool Strategy::addProhibitedPrecedingStrategy(Strategy* strategy) {
  return strategy && m_prohibited.insert(strategy).second;
}

void Strategy::addSpecificObjectModifier(int32_t areaIndex, float value) {
  if (areaIndex < 0) return;
  if (static_cast<size_t>(areaIndex) >= m_specificObjectModifiers.size())
    m_specificObjectModifiers.resize(static_cast<size_t>(areaIndex) + 1, 1);
  m_specificObjectModifiers[areaIndex] = truncateToInt(value);
}

void Strategy::setTreeModifier(TemperatureTreeNode node, float value) {
  if (isNode(node)) m_modifierTable.nodeWeights[node] = value;
}

float Strategy::getTreeModifier(TemperatureTreeNode node) const {
  return isNode(node) ? m_modifierTable.nodeWeights[node] : 0.0f;
}

void Strategy::setTreeModifierCombatStrength(TemperatureTreeNode node, CombatStrengthType type, float value) {
  if (isNode(node) && isStrengthType(type)) m_modifierTable.inputWeights[node][type] = value;
}

float Strategy::getTreeModifierCombatStrength(TemperatureTreeNode node, CombatStrengthType type) const {
  return isNode(node) && isStrengthType(type) ? m_modifierTable.inputWeights[node][type] : 0.0f;
}

void Strategy::setStrategicObjectsModifier(AIStrategicObject::StrategicObjectType type, StatusMap::Status status,
                                           float value) {
  if (!isObjectType(type)) return;
  if (isStatus(status)) {
    m_objectModifiers[status][type] = value;
    return;
  }
  for (auto& row : m_objectModifiers) row[type] = value;
}

float Strategy::getStrategicObjectsModifier(AIStrategicObject::StrategicObjectType type,
                                            StatusMap::Status status) const {
  if (!isObjectType(type)) return 0.0f;
  if (isStatus(status)) return m_objectModifiers[status][type];
  float sum = 0.0f;
  for (const auto& row : m_objectModifiers) sum += row[type];
  return sum / c_statusCount;
}

void Strategy::clearAllStrategicObjectsModifiers() {
  for (auto& row : m_objectModifiers) row.fill(1.0f);
}

float Strategy::prerequisiteValue(const Prerequisite& prerequisite, const float* friendly, const float* enemy,
                                  bool isCurrent, int32_t side) {
  return prerequisite.evaluate(friendly, enemy, isCurrent, side);
}

float Strategy::evaluate(const float* friendly, const float* enemy, const Strategy* last, int32_t side,
                         PrerequisiteValue value) const {
  Strategy* previous = const_cast<Strategy*>(last);
  if (!m_required.empty() && !m_required.count(previous)) return 0.0f;
  if (m_prohibited.count(previous)) return 0.0f;
  if (!m_prerequisite || !value) return 0.0f;
  return value(*m_prerequisite, friendly, enemy, last == this, side) * prerequisiteWeight;
}

}  // namespace orka::ks::ai
