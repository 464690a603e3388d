#pragma once
// A named test the strategic AI makes before choosing a strategy, in four
// kinds: a quantity against a constant, one quantity between the two sides,
// two quantities against each other, and the status of a strategic area.
#include <cstdint>
#include <string>

#include "ai/bot/core/AIEnumerations.h"

namespace orka::ks::ai {

class StrategyCondition : public StrategyConditionTypes {
 public:
  enum Kind : int32_t { ConstantKind, HomogenousKind, HeterogeneousKind, AreaKind };

  virtual ~StrategyCondition() = default;
  StrategyCondition(const StrategyCondition&) = delete;
  StrategyCondition& operator=(const StrategyCondition&) = delete;

  virtual Kind getKind() const = 0;
  const std::string& getName() const { return m_name; }

  // Set by the console on the active condition.
  ConditionStrength getConditionStrength() const { return m_strength; }
  void setConditionStrength(ConditionStrength strength) { m_strength = strength; }
  bool isAbortCondition() const { return m_abort; }
  void setIsAbortCondition(bool abort) { m_abort = abort; }
  float getTargetValue() const { return m_targetValue; }
  void setTargetValue(float value) { m_targetValue = value; }

  // The condition's score for the side from the two side-value vectors (48
  // values each).
  virtual float evaluate(const float* friendly, const float* enemy, int32_t side) const = 0;
  // The crisp and fuzzy scores of a against b by the comparison.
  float score(Compare compare, float a, float b) const;
  float scoreFuzzy(Compare compare, float a, float b) const;
  // The score of the comparison type; any other type scores 0.
  float scoreBy(CompareType type, Compare compare, float a, float b) const;

 protected:
  explicit StrategyCondition(const std::string& name) : m_name(name) {}

 private:
  std::string m_name;
  ConditionStrength m_strength = Required;
  bool m_abort = false;
  float m_targetValue = 0.0f;
};

// The shared comparison of the three quantity kinds.
class ComparingCondition : public StrategyCondition {
 public:
  CompareType getCompareType() const { return m_compareType; }
  Compare getCompare() const { return m_compare; }
  ConditionSide getSide() const { return m_side; }

 protected:
  ComparingCondition(const std::string& name, CompareType compareType, Compare compare, ConditionSide side)
      : StrategyCondition(name), m_compareType(compareType), m_compare(compare), m_side(side) {}

 private:
  CompareType m_compareType;
  Compare m_compare;
  ConditionSide m_side;
};

// A quantity of one side against a constant.
class ConstantCondition final : public ComparingCondition {
 public:
  ConstantCondition(const std::string& name, CompareType compareType, Compare compare, ConditionSide side,
                    Conditional conditional, float constant)
      : ComparingCondition(name, compareType, compare, side), m_conditional(conditional), m_constant(constant) {}
  Kind getKind() const override { return ConstantKind; }
  Conditional getConditional() const { return m_conditional; }
  float getConstant() const { return m_constant; }
  float evaluate(const float* friendly, const float* enemy, int32_t side) const override;

 private:
  Conditional m_conditional;
  float m_constant;
};

// One quantity compared between the friendly and the enemy side.
class HomogenousCondition final : public ComparingCondition {
 public:
  HomogenousCondition(const std::string& name, CompareType compareType, Compare compare, Conditional conditional)
      : ComparingCondition(name, compareType, compare, Both), m_conditional(conditional) {}
  Kind getKind() const override { return HomogenousKind; }
  Conditional getConditional() const { return m_conditional; }
  float evaluate(const float* friendly, const float* enemy, int32_t side) const override;

 private:
  Conditional m_conditional;
};

// Two quantities of one side compared with each other.
class HeterogeneousCondition final : public ComparingCondition {
 public:
  HeterogeneousCondition(const std::string& name, CompareType compareType, Compare compare, ConditionSide side,
                         Conditional first, Conditional second)
      : ComparingCondition(name, compareType, compare, side), m_first(first), m_second(second) {}
  Kind getKind() const override { return HeterogeneousKind; }
  Conditional getFirstConditional() const { return m_first; }
  Conditional getSecondConditional() const { return m_second; }
  float evaluate(const float* friendly, const float* enemy, int32_t side) const override;

 private:
  Conditional m_first, m_second;
};

// The status a named strategic area must have; the area is found by name once
// the level's areas exist.
class AreaCondition final : public StrategyCondition {
 public:
  AreaCondition(const std::string& name, const std::string& areaName, int32_t areaIndex, StatusMap::Status status)
      : StrategyCondition(name), m_areaName(areaName), m_areaIndex(areaIndex), m_status(status) {}
  Kind getKind() const override { return AreaKind; }
  const std::string& getAreaName() const { return m_areaName; }
  // -1 until resolved, or when the area does not exist.
  int32_t getAreaIndex() const { return m_areaIndex; }
  StatusMap::Status getStatus() const { return m_status; }
  // Looks the area up through the strategic area manager, which makes it its
  // active area, and keeps its index.
  void resolveArea();
  // 1 when the area's status for the side is the required one, else -1 (also
  // for an area that did not resolve).
  float evaluate(const float* friendly, const float* enemy, int32_t side) const override;

 private:
  std::string m_areaName;
  int32_t m_areaIndex;
  StatusMap::Status m_status;
};

}  // namespace orka::ks::ai
