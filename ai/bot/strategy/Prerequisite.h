#pragma once
// A named set of weighted conditions that a strategy requires.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orka::ks::ai {

class StrategyCondition;

class Prerequisite {
 public:
  using WeightedCondition = std::pair<StrategyCondition*, float>;

  explicit Prerequisite(const std::string& name) : m_name(name) {}
  Prerequisite(const Prerequisite&) = delete;
  Prerequisite& operator=(const Prerequisite&) = delete;

  const std::string& getName() const { return m_name; }
  // Appends the pair; a null condition is ignored. The conditions stay the
  // strategy manager's.
  void addCondition(StrategyCondition* condition, float weight) {
    if (condition) m_conditions.emplace_back(condition, weight);
  }
  const std::vector<WeightedCondition>& getConditions() const { return m_conditions; }
  // The weighted sum of the conditions' scores; 0 as soon as a required
  // condition fails. Abort conditions count only for the current strategy.
  float evaluate(const float* friendly, const float* enemy, bool isCurrent, int32_t side) const;

 private:
  std::string m_name;
  std::vector<WeightedCondition> m_conditions;
};

}  // namespace orka::ks::ai
