#include "ai/bot/strategy/StrategyManager.h"

#include <new>

#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/strategy/Prerequisite.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyCondition.h"

namespace orka::ks::ai {

namespace {

template <class Map>
typename Map::mapped_type::pointer findIn(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

template <class Map>
std::string listNames(const Map& map) {
  std::string list;
  for (const auto& entry : map) list += entry.first + "\n";
  return list;
}

}  // namespace

StrategyManager::StrategyManager() { m_activeCondition = m_conditions.end(); }

StrategyManager::~StrategyManager() = default;

bool StrategyManager::reset() {
  m_forcedStrategies = {};
  m_debugEnabled = false;
  // The kept modifiers and area conditions point into what is destroyed here.
  m_specificObjectModifiers.clear();
  m_areaConditions.clear();
  m_activeStrategy = nullptr;
  m_strategies.clear();
  m_activeStrategyName = "No Strategiws";
  m_activePrerequisite = nullptr;
  m_prerequisites.clear();
  m_activePrerequisiteName = "No Prerequisites";
  m_conditions.clear();
  m_activeCondition = m_conditions.end();
  return true;
}

bool StrategyManager::createStrategy(const std::string& name) {
  if (m_strategies.count(name)) {
    m_activeStrategyName = "NULL";
    m_activeStrategy = nullptr;
    return false;
  }
  Strategy* strategy = checkAllocation(new (std::nothrow) Strategy(name));
  m_strategies[name].reset(strategy);
  m_activeStrategy = strategy;
  m_activeStrategyName = name;
  return true;
}

Strategy* StrategyManager::setActiveStrategy(const std::string& name) {
  auto it = m_strategies.find(name);
  if (it == m_strategies.end()) {
    m_activeStrategy = nullptr;
    m_activeStrategyName = "NULL";
    return nullptr;
  }
  m_activeStrategy = it->second.get();
  m_activeStrategyName = name;
  return m_activeStrategy;
}

Strategy* StrategyManager::findStrategy(const std::string& name) const { return findIn(m_strategies, name); }

std::string StrategyManager::listStrategies() const { return listNames(m_strategies); }

void StrategyManager::setPrerequisite(const std::string& prerequisiteName) {
  if (m_activeStrategy) m_activeStrategy->setPrerequisite(findPrerequisite(prerequisiteName));
}

bool StrategyManager::addRequiredPrecedingStrategy(const std::string& strategyName) {
  return m_activeStrategy && m_activeStrategy->addRequiredPrecedingStrategy(findStrategy(strategyName));
}

bool StrategyManager::addProhibitedPrecedingStrategy(const std::string& strategyName) {
  return m_activeStrategy && m_activeStrategy->addProhibitedPrecedingStrategy(findStrategy(strategyName));
}

bool StrategyManager::addSpecificObjectModifier(const std::string& objectName, float value) {
  if (m_activeStrategy) m_specificObjectModifiers.push_back({objectName, m_activeStrategy, value});
  return true;
}

void StrategyManager::completeStrategies() {
  StrategicAreaManager& areas = getStrategicAreaManager();
  for (const ObjectModifier& modifier : m_specificObjectModifiers)
    if (areas.setActiveArea(modifier.objectName))
      modifier.strategy->addSpecificObjectModifier(areas.getActiveArea()->getIndex(), modifier.value);
}

bool StrategyManager::createPrerequisite(const std::string& name) {
  if (m_prerequisites.count(name)) return false;
  Prerequisite* prerequisite = checkAllocation(new (std::nothrow) Prerequisite(name));
  m_prerequisites[name].reset(prerequisite);
  m_activePrerequisite = prerequisite;
  m_activePrerequisiteName = name;
  return true;
}

Prerequisite* StrategyManager::setActivePrerequisite(const std::string& name) {
  auto it = m_prerequisites.find(name);
  if (it == m_prerequisites.end()) {
    m_activePrerequisite = nullptr;
    m_activePrerequisiteName.clear();
    return nullptr;
  }
  m_activePrerequisite = it->second.get();
  m_activePrerequisiteName = name;
  return m_activePrerequisite;
}

Prerequisite* StrategyManager::findPrerequisite(const std::string& name) const {
  return findIn(m_prerequisites, name);
}

std::string StrategyManager::listPrerequisites() const { return listNames(m_prerequisites); }

void StrategyManager::addCondition(const std::string& conditionName, float weight) {
  if (m_activePrerequisite) m_activePrerequisite->addCondition(findCondition(conditionName), weight);
}

StrategyCondition* StrategyManager::findCondition(const std::string& name) const { return findIn(m_conditions, name); }

void StrategyManager::setActiveCondition(const std::string& name) { m_activeCondition = m_conditions.find(name); }

StrategyCondition* StrategyManager::getActiveCondition() const {
  return m_activeCondition == m_conditions.end() ? nullptr : m_activeCondition->second.get();
}

std::string StrategyManager::getActiveConditionName() const {
  return m_activeCondition == m_conditions.end() ? std::string() : m_activeCondition->first;
}

std::string StrategyManager::listConditions() const { return listNames(m_conditions); }

bool StrategyManager::conditionNameTaken(const std::string& name) {
  if (!m_conditions.count(name)) return false;
  m_activeCondition = m_conditions.end();
  return true;
}

bool StrategyManager::enterCondition(const std::string& name, StrategyCondition* condition) {
  auto [it, added] = m_conditions.try_emplace(name, condition);
  m_activeCondition = it;
  return added;
}

bool StrategyManager::createConstantCondition(const std::string& name, StrategyConditionTypes::CompareType compareType,
                                              StrategyConditionTypes::Compare compare,
                                              StrategyConditionTypes::ConditionSide side,
                                              StrategyConditionTypes::Conditional conditional, float constant) {
  if (conditionNameTaken(name)) return false;
  return enterCondition(
      name, checkAllocation(new (std::nothrow) ConstantCondition(name, compareType, compare, side, conditional, constant)));
}

bool StrategyManager::createHomogenousCondition(const std::string& name,
                                                StrategyConditionTypes::CompareType compareType,
                                                StrategyConditionTypes::Compare compare,
                                                StrategyConditionTypes::Conditional conditional) {
  if (conditionNameTaken(name)) return false;
  return enterCondition(name,
                        checkAllocation(new (std::nothrow) HomogenousCondition(name, compareType, compare, conditional)));
}

bool StrategyManager::createHeterogeneousCondition(const std::string& name,
                                                   StrategyConditionTypes::CompareType compareType,
                                                   StrategyConditionTypes::Compare compare,
                                                   StrategyConditionTypes::ConditionSide side,
                                                   StrategyConditionTypes::Conditional first,
                                                   StrategyConditionTypes::Conditional second) {
  if (conditionNameTaken(name)) return false;
  return enterCondition(name, checkAllocation(new (std::nothrow) HeterogeneousCondition(name, compareType, compare,
                                                                                        side, first, second)));
}

bool StrategyManager::createAreaCondition(const std::string& name, const std::string& areaName,
                                          StatusMap::Status status) {
  if (conditionNameTaken(name)) return false;
  AreaCondition* condition = checkAllocation(new (std::nothrow) AreaCondition(name, areaName, -1, status));
  if (condition) m_areaConditions.push_back(condition);
  return enterCondition(name, condition);
}

void StrategyManager::completeConditions() {
  for (AreaCondition* condition : m_areaConditions) condition->resolveArea();
}

std::string StrategyManager::forceStrategy(const std::string& name, int32_t side) {
  if (side != 1 && side != 2) return "Side must be 1 or 2, current side: " + std::to_string(side);
  Strategy* strategy = findStrategy(name);
  m_forcedStrategies[side - 1] = strategy;
  return (strategy ? "Strategy is activated : " : "No active strategy chosen : ") + name;
}

Strategy* StrategyManager::getForcedStrategy(int32_t side) const {
  return side == 1 || side == 2 ? m_forcedStrategies[side - 1] : nullptr;
}

StrategyManager& getStrategyManager() {
  static StrategyManager s_manager;
  return s_manager;
}

}  // namespace orka::ks::ai
