#pragma once
// A named plan of the strategic AI with the settings the AI scripts give it:
// how aggressive it is, how its temperature tree and strategic objects are
// weighted, which strategies must or must not have come before it.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/strategy/WeightTree.h"

namespace orka::ks::ai {

class Prerequisite;

class Strategy {
 public:
  static constexpr int c_statusCount = 3;  // Owned, Hostile, Neutral
  static constexpr int c_combatStrengthTypeCount = CSTNumberOfTypes;

  explicit Strategy(const std::string& name);
  Strategy(const Strategy&) = delete;
  Strategy& operator=(const Strategy&) = delete;

  const std::string& getName() const { return m_name; }

  void setPrerequisite(Prerequisite* prerequisite) { m_prerequisite = prerequisite; }
  Prerequisite* getPrerequisite() const { return m_prerequisite; }
  // False for null or a strategy already in the set.
  bool addRequiredPrecedingStrategy(Strategy* strategy);
  bool addProhibitedPrecedingStrategy(Strategy* strategy);
  const std::set<Strategy*>& getRequiredPrecedingStrategies() const { return m_required; }
  const std::set<Strategy*>& getProhibitedPrecedingStrategies() const { return m_prohibited; }

  // Stores the value, truncated, at the area's index, growing the list with
  // entries of 1; a negative index is ignored.
  void addSpecificObjectModifier(int32_t areaIndex, float value);
  const std::vector<int32_t>& getSpecificObjectModifiers() const { return m_specificObjectModifiers; }

  float aggression = 0.5f;
  int32_t numberOfAttacks = 0;
  int32_t numberOfDefences = 0;
  float prerequisiteWeight = 1.0f;
  float timeLimit = 1'000'000'000.0f;
  std::array<float, c_combatStrengthTypeCount> combatStrengthWeights;

  // The setters ignore a node outside 0..40 or a type outside 0..5; the
  // getters answer 0 there.
  void setTreeModifier(TemperatureTreeNode node, float value);
  float getTreeModifier(TemperatureTreeNode node) const;
  void setTreeModifierCombatStrength(TemperatureTreeNode node, CombatStrengthType type, float value);
  float getTreeModifierCombatStrength(TemperatureTreeNode node, CombatStrengthType type) const;
  // The two kinds of tree modifier as the temperature tree reads them.
  const WeightTree& getModifierTable() const { return m_modifierTable; }

  // Per status (0..2) and strategic object type (0..26). Without a status
  // (any other value) the setter sets all three and the getter answers their
  // mean; an object type outside 0..26 is ignored (getter 0).
  void setStrategicObjectsModifier(AIStrategicObject::StrategicObjectType type, StatusMap::Status status,
                                   float value);
  float getStrategicObjectsModifier(AIStrategicObject::StrategicObjectType type, StatusMap::Status status) const;
  void clearAllStrategicObjectsModifiers();

  // What the prerequisite is worth for a side. isCurrent tells whether the
  // strategy scored is the one the side chose last.
  using PrerequisiteValue = float (*)(const Prerequisite& prerequisite, const float* friendly, const float* enemy,
                                      bool isCurrent, int32_t side);
  // The prerequisite's own evaluation of the side's values; what the
  // strategic AI scores its strategies with.
  static float prerequisiteValue(const Prerequisite& prerequisite, const float* friendly, const float* enemy,
                                 bool isCurrent, int32_t side);
  // The strategy's heat after last (null before the side's first choice): 0
  // when the required preceding strategies do not hold last or the prohibited
  // ones do; otherwise the prerequisite's value times the prerequisite weight,
  // 0 without a prerequisite.
  float evaluate(const float* friendly, const float* enemy, const Strategy* last, int32_t side,
                 PrerequisiteValue value = &Strategy::prerequisiteValue) const;

 private:
  std::string m_name;
  Prerequisite* m_prerequisite = nullptr;
  std::set<Strategy*> m_required;
  std::set<Strategy*> m_prohibited;
  std::vector<int32_t> m_specificObjectModifiers;
  WeightTree m_modifierTable;
  std::array<std::array<float, c_strategicObjectTypeCount>, c_statusCount> m_objectModifiers;
};

}  // namespace orka::ks::ai
