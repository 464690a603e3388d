#include "ai/bot/strategy/StrategyCondition.h"

#include <cmath>

#include "ai/bot/strategy/Prerequisite.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

constexpr int32_t c_valueCount = 48;

bool validVariable(int32_t v) { return v >= 0 && v < c_valueCount; }

}  // namespace

float StrategyCondition::score(Compare compare, float a, float b) const {
  const float d = a - b, t = m_targetValue;
  switch (compare) {
    case Equal:
    case Difference: return d == t ? 1.0f : -1.0f;
    case EqualGreater:
    case DifferenceGreater: return d >= t ? 1.0f : -1.0f;
    case EqualSmaller:
    case DifferenceSmaller: return d <= t ? 1.0f : -1.0f;
    case Quotient: return b == 0.0f ? -1.0f : (a / b == t ? 1.0f : -1.0f);
    case QuotientGreater: return b == 0.0f ? 1.0f : (a / b >= t ? 1.0f : -1.0f);
    case QuotientSmaller: return b == 0.0f ? -1.0f : (a / b <= t ? 1.0f : -1.0f);
    default: return 0.0f;
  }
}

float StrategyCondition::scoreFuzzy(Compare compare, float a, float b) const {
  const float d = a - b, t = m_targetValue;
  switch (compare) {
    case Equal:
    case Difference: return -std::fabs(d - t);
    case EqualGreater:
    case DifferenceGreater: return d - t;
    case EqualSmaller:
    case DifferenceSmaller: return -(d - t);
    case Quotient: return b == 0.0f ? -1000.0f : -std::fabs(a / b - t);
    case QuotientGreater: return b == 0.0f ? 1000.0f : a / b - t;
    case QuotientSmaller: return b == 0.0f ? -1000.0f : -(a / b - t);
    default: return 0.0f;
  }
}

float StrategyCondition::scoreBy(CompareType type, Compare compare, float a, float b) const {
  switch (type) {
    case Crisp: return score(compare, a, b);
    case Fuzzy: return scoreFuzzy(compare, a, b);
    case FuzzySqr: {
      const float e = scoreFuzzy(compare, a, b);
      return e > 0.0f ? e * e : (e < 0.0f ? -e * e : 0.0f);
    }
    default: return 0.0f;
  }
}

float ConstantCondition::evaluate(const float* friendly, const float* enemy, int32_t /*side*/) const {
  const int32_t v = m_conditional;
  if (!validVariable(v)) return 0.0f;
  const float a = getSide() != Friendly ? enemy[v] : friendly[v];
  return scoreBy(getCompareType(), getCompare(), a, m_constant);
}

float HomogenousCondition::evaluate(const float* friendly, const float* enemy, int32_t /*side*/) const {
  const int32_t v = m_conditional;
  if (!validVariable(v)) return 0.0f;
  return scoreBy(getCompareType(), getCompare(), friendly[v], enemy[v]);
}

float HeterogeneousCondition::evaluate(const float* friendly, const float* enemy, int32_t /*side*/) const {
  const int32_t v = m_first, w = m_second;
  if (!validVariable(v) || !validVariable(w)) return 0.0f;
  switch (getSide()) {
    case Friendly: return scoreBy(getCompareType(), getCompare(), friendly[v], friendly[w]);
    case Enemy: return scoreBy(getCompareType(), getCompare(), enemy[v], enemy[w]);
    case Both: return scoreBy(getCompareType(), getCompare(), friendly[v], enemy[w]);
    default: return 0.0f;
  }
}

void AreaCondition::resolveArea() {
  StrategicAreaManager& areas = getStrategicAreaManager();
  m_areaIndex = areas.setActiveArea(m_areaName) ? areas.getActiveArea()->getIndex() : -1;
}

float AreaCondition::evaluate(const float* /*friendly*/, const float* /*enemy*/, int32_t side) const {
  const StrategicArea* area = getStrategicAreaManager().getArea(m_areaIndex);
  if (!area || area->getKind() != 0 || area->getStatus(side) != m_status) return -1.0f;
  return 1.0f;
}

float Prerequisite::evaluate(const float* friendly, const float* enemy, bool isCurrent, int32_t side) const {
  float sum = 0.0f;
  for (const auto& [condition, weight] : m_conditions) {
    if (!isCurrent && condition->isAbortCondition()) continue;
    const float e = condition->evaluate(friendly, enemy, side) * weight;
    switch (condition->getConditionStrength()) {
      case StrategyConditionTypes::Required:
      case StrategyConditionTypes::RequiredPositive:
        if (e < 0.0f) return 0.0f;
        break;
      case StrategyConditionTypes::RequiredNegative:
        if (e > 0.0f) return 0.0f;
        break;
      case StrategyConditionTypes::AdvisoryPositive: sum += std::max(e, 0.0f); continue;
      case StrategyConditionTypes::AdvisoryNegative: sum += std::min(e, 0.0f); continue;
      default: break;
    }
    sum += e;
  }
  return sum;
}

}  // namespace orka::ks::ai
