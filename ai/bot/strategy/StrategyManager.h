#pragma once
// The registry in which the AI scripts build the strategic AI's vocabulary:
// it owns every strategy, prerequisite and condition by name, keeps one of
// each active for the console lines that follow, resolves strategic area
// names once the areas exist, and holds a strategy forced on side 1 or 2.
// Names compare case-sensitively. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"

namespace orka::ks::ai {

class Prerequisite;
class Strategy;
class StrategyCondition;
class AreaCondition;

class StrategyManager {
 public:
  StrategyManager();
  virtual ~StrategyManager();
  StrategyManager(const StrategyManager&) = delete;
  StrategyManager& operator=(const StrategyManager&) = delete;

  // Destroys everything it owns, clears the forced strategies and the debug
  // switch; answers true.
  virtual bool reset();

  // False (and no active strategy, name "NULL") when the name exists.
  bool createStrategy(const std::string& name);
  // Null, and the name "NULL", for an undefined name.
  Strategy* setActiveStrategy(const std::string& name);
  const std::string& getActiveStrategyName() const { return m_activeStrategyName; }
  Strategy* getActiveStrategy() const { return m_activeStrategy; }
  Strategy* findStrategy(const std::string& name) const;
  // Every name followed by "\n", in name order.
  std::string listStrategies() const;

  // These address the active strategy and change nothing without one.
  void setPrerequisite(const std::string& prerequisiteName);
  bool addRequiredPrecedingStrategy(const std::string& strategyName);
  bool addProhibitedPrecedingStrategy(const std::string& strategyName);
  // Kept until completeStrategies finds the area; answers true.
  bool addSpecificObjectModifier(const std::string& objectName, float value);
  // Hands each kept modifier to its strategy for its area's index; the records
  // stay, so a second call gives the same modifiers again.
  void completeStrategies();

  // False, the active one unchanged, when the name exists.
  bool createPrerequisite(const std::string& name);
  // Null, and an empty name, for an undefined name.
  Prerequisite* setActivePrerequisite(const std::string& name);
  const std::string& getActivePrerequisiteName() const { return m_activePrerequisiteName; }
  Prerequisite* getActivePrerequisite() const { return m_activePrerequisite; }
  Prerequisite* findPrerequisite(const std::string& name) const;
  std::string listPrerequisites() const;
  // Adds the named condition to the active prerequisite.
  void addCondition(const std::string& conditionName, float weight = 1.0f);

  StrategyCondition* findCondition(const std::string& name) const;
  void setActiveCondition(const std::string& name);
  StrategyCondition* getActiveCondition() const;
  // Empty when none is active.
  std::string getActiveConditionName() const;
  std::string listConditions() const;

  // Each answers false, leaving no active condition, when the name exists.
  bool createConstantCondition(const std::string& name, StrategyConditionTypes::CompareType compareType,
                               StrategyConditionTypes::Compare compare, StrategyConditionTypes::ConditionSide side,
                               StrategyConditionTypes::Conditional conditional, float constant);
  bool createHomogenousCondition(const std::string& name, StrategyConditionTypes::CompareType compareType,
                                 StrategyConditionTypes::Compare compare,
                                 StrategyConditionTypes::Conditional conditional);
  bool createHeterogeneousCondition(const std::string& name, StrategyConditionTypes::CompareType compareType,
                                    StrategyConditionTypes::Compare compare,
                                    StrategyConditionTypes::ConditionSide side,
                                    StrategyConditionTypes::Conditional first,
                                    StrategyConditionTypes::Conditional second);
  bool createAreaCondition(const std::string& name, const std::string& areaName, StatusMap::Status status);
  // Stores in every area condition its area's index, -1 for an undefined area.
  void completeConditions();

  // Side 1 or 2 only; answers the console's message text.
  std::string forceStrategy(const std::string& name, int32_t side);
  // Null for no forced strategy or a side other than 1 and 2.
  Strategy* getForcedStrategy(int32_t side) const;

  bool isDebugEnabled() const { return m_debugEnabled; }
  void setDebugEnabled(bool enabled) { m_debugEnabled = enabled; }

 private:
  struct ObjectModifier {
    std::string objectName;
    Strategy* strategy;
    float value;
  };
  using ConditionMap = std::map<std::string, std::unique_ptr<StrategyCondition>>;

  // A taken name leaves no active condition.
  bool conditionNameTaken(const std::string& name);
  bool enterCondition(const std::string& name, StrategyCondition* condition);

  std::string m_activeStrategyName;
  Strategy* m_activeStrategy = nullptr;
  std::map<std::string, std::unique_ptr<Strategy>> m_strategies;
  std::vector<ObjectModifier> m_specificObjectModifiers;
  std::string m_activePrerequisiteName;
  Prerequisite* m_activePrerequisite = nullptr;
  std::map<std::string, std::unique_ptr<Prerequisite>> m_prerequisites;
  ConditionMap::iterator m_activeCondition;
  ConditionMap m_conditions;
  std::vector<AreaCondition*> m_areaConditions;
  bool m_debugEnabled = false;
  std::array<Strategy*, 2> m_forcedStrategies = {};
};

// The program's one manager, made on first use.
StrategyManager& getStrategyManager();

}  // namespace orka::ks::ai
