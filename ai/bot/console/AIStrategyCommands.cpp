// The aiStrategy console object: the strategy scripts define strategies,
// prerequisites and conditions in the strategy manager, one active entry of
// each kind taking the values of the lines that follow it. Commands on the
// active strategy or condition are offered only while there is one.
#include <cstdint>
#include <sstream>
#include <string>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyCondition.h"
#include "ai/bot/strategy/StrategyManager.h"

namespace orka::ks::ai {

namespace {
namespace strategyconsole {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;
using SC = StrategyConditionTypes;
using SOT = AIStrategicObject;

StrategyManager& manager() { return getStrategyManager(); }
Strategy& strategy() { return *manager().getActiveStrategy(); }
StrategyCondition& condition() { return *manager().getActiveCondition(); }
bool strategyActive() { return manager().getActiveStrategy() != nullptr; }
bool conditionActive() { return manager().getActiveCondition() != nullptr; }

// A status word that names none (3) is told apart from a missing status,
// which the strategy takes as all three.
bool isStatus(int32_t status) { return status >= StatusMap::Owned && status <= StatusMap::Neutral; }

template <float Strategy::*Field>
AIConsoleFunction strategyFloat(const char* name) {
  return AIConsoleFunction(
      aiCommandList(), name, CKProperty, "float", [](ConsoleFunction& c) { c.setResultFloat(strategy().*Field); },
      [](ConsoleFunction& c) { strategy().*Field = c.argFloat(0); }, strategyActive);
}
template <int32_t Strategy::*Field>
AIConsoleFunction strategyInt(const char* name) {
  return AIConsoleFunction(
      aiCommandList(), name, CKProperty, "int", [](ConsoleFunction& c) { c.setResultInt(strategy().*Field); },
      [](ConsoleFunction& c) { strategy().*Field = c.argInt(0); }, strategyActive);
}
// A command of the manager that takes one name and shows nothing.
template <class Result, Result (StrategyManager::*Run)(const std::string&)>
AIConsoleFunction managerNameCommand(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"std::string"}, 1, 1,
                           [](ConsoleFunction& c) { (manager().*Run)(c.argText(0)); }, aiAlways);
}
template <std::string (StrategyManager::*List)() const>
AIConsoleFunction managerList(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string", {}, 0, 0,
                           [](ConsoleFunction& c) { c.setResultText((manager().*List)()); }, aiAlways);
}
template <bool (StrategyManager::*Add)(const std::string&)>
AIConsoleFunction precedingStrategy(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "bool", {"std::string"}, 1, 1,
                           [](ConsoleFunction& c) { c.setResultBool((manager().*Add)(c.argText(0))); },
                           strategyActive);
}

tes2::ConsoleObject s_object("aiStrategy", c_aiOperatorAccess);

AIConsoleFunction s_createStrategy = managerNameCommand<bool, &StrategyManager::createStrategy>("createStrategy");
AIConsoleFunction s_setActiveStrategy =
    managerNameCommand<Strategy*, &StrategyManager::setActiveStrategy>("setActiveStrategy");
AIConsoleFunction s_getActiveStrategyName(
    aiCommandList(), "getActiveStrategyName", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(manager().getActiveStrategyName()); }, aiAlways);
AIConsoleFunction s_aggression = strategyFloat<&Strategy::aggression>("aggression");
AIConsoleFunction s_timeLimit = strategyFloat<&Strategy::timeLimit>("timeLimit");
AIConsoleFunction s_getPrerequisiteWeight(
    aiCommandList(), "getPrerequisiteWeight", CKMethod, "float", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultFloat(strategy().prerequisiteWeight); }, strategyActive);
AIConsoleFunction s_setPrerequisiteWeight(
    aiCommandList(), "setPrerequisiteWeight", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& c) { strategy().prerequisiteWeight = c.argFloat(0); }, strategyActive);
AIConsoleFunction s_listStrategies = managerList<&StrategyManager::listStrategies>("listStrategies");
// The strategy ignores a node or strength type that names none; the getters answer 0 there.
AIConsoleFunction s_setTreeModifier(
    aiCommandList(), "setTreeModifier", CKMethod, "float", {c_temperatureTreeNodeName, "float"}, 2, 2,
    [](ConsoleFunction& c) { strategy().setTreeModifier(TemperatureTreeNode(c.argInt(0)), c.argFloat(1)); },
    strategyActive);
AIConsoleFunction s_getTreeModifier(
    aiCommandList(), "getTreeModifier", CKMethod, "float", {c_temperatureTreeNodeName}, 1, 1,
    [](ConsoleFunction& c) { c.setResultFloat(strategy().getTreeModifier(TemperatureTreeNode(c.argInt(0)))); },
    strategyActive);
AIConsoleFunction s_setTreeModifierCombatStrength(
    aiCommandList(), "setTreeModifierCombatStrength", CKMethod, "float",
    {c_temperatureTreeNodeName, c_combatStrengthTypeName, "float"}, 3, 3,
    [](ConsoleFunction& c) {
      strategy().setTreeModifierCombatStrength(TemperatureTreeNode(c.argInt(0)), CombatStrengthType(c.argInt(1)),
                                               c.argFloat(2));
    },
    strategyActive);
AIConsoleFunction s_getTreeModifierCombatStrength(
    aiCommandList(), "getTreeModifierCombatStrength", CKMethod, "float",
    {c_temperatureTreeNodeName, c_combatStrengthTypeName}, 2, 2,
    [](ConsoleFunction& c) {
      c.setResultFloat(strategy().getTreeModifierCombatStrength(TemperatureTreeNode(c.argInt(0)),
                                                                CombatStrengthType(c.argInt(1))));
    },
    strategyActive);
AIConsoleFunction s_numberOfAttacks = strategyInt<&Strategy::numberOfAttacks>("numberOfAttacks");
AIConsoleFunction s_numberOfDefences = strategyInt<&Strategy::numberOfDefences>("numberOfDefences");
AIConsoleFunction s_setPrerequisite(aiCommandList(), "setPrerequisite", CKMethod, "void", {"std::string"}, 1, 1,
                                    [](ConsoleFunction& c) { manager().setPrerequisite(c.argText(0)); },
                                    strategyActive);
AIConsoleFunction s_addRequired =
    precedingStrategy<&StrategyManager::addRequiredPrecedingStrategy>("addRequiredPrecedingStrategy");
AIConsoleFunction s_addProhibited =
    precedingStrategy<&StrategyManager::addProhibitedPrecedingStrategy>("addProhibitedPrecedingStrategy");
// Without a status all three; a status word that names none changes nothing.
AIConsoleFunction s_setStrategicObjectsModifier(
    aiCommandList(), "setStrategicObjectsModifier", CKMethod, "void", {c_strategicObjectTypeName, "float", c_statusName},
    2, 3,
    [](ConsoleFunction& c) {
      const bool withStatus = c.argumentCount() > 2;
      if (withStatus && !isStatus(c.argInt(2))) return;
      strategy().setStrategicObjectsModifier(SOT::StrategicObjectType(c.argInt(0)),
                                             withStatus ? StatusMap::Status(c.argInt(2)) : StatusMap::Unknown,
                                             c.argFloat(1));
    },
    strategyActive);
// Without a status the mean of the three; a status word that names none reads 0.
AIConsoleFunction s_getStrategicObjectsModifier(
    aiCommandList(), "getStrategicObjectsModifier", CKMethod, "float", {c_strategicObjectTypeName, c_statusName}, 1, 2,
    [](ConsoleFunction& c) {
      const bool withStatus = c.argumentCount() > 1;
      if (withStatus && !isStatus(c.argInt(1))) {
        c.setResultFloat(0.0f);
        return;
      }
      c.setResultFloat(strategy().getStrategicObjectsModifier(
          SOT::StrategicObjectType(c.argInt(0)), withStatus ? StatusMap::Status(c.argInt(1)) : StatusMap::Unknown));
    },
    strategyActive);
AIConsoleFunction s_clearAllStrategicObjectsModifiers(
    aiCommandList(), "clearAllStrategicObjectsModifiers", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { strategy().clearAllStrategicObjectsModifiers(); }, strategyActive);
AIConsoleFunction s_addSpecificObjectModifier(
    aiCommandList(), "addSpecificObjectModifier", CKMethod, "bool", {"std::string", "float"}, 2, 2,
    [](ConsoleFunction& c) { c.setResultBool(manager().addSpecificObjectModifier(c.argText(0), c.argFloat(1))); },
    strategyActive);
AIConsoleFunction s_completeStrategies(aiCommandList(), "completeStrategies", CKMethod, "void", {}, 0, 0,
                                       [](ConsoleFunction&) { manager().completeStrategies(); }, aiAlways);

AIConsoleFunction s_createPrerequisite =
    managerNameCommand<bool, &StrategyManager::createPrerequisite>("createPrerequisite");
AIConsoleFunction s_setActivePrerequisite =
    managerNameCommand<Prerequisite*, &StrategyManager::setActivePrerequisite>("setActivePrerequisite");
AIConsoleFunction s_getActivePrerequisiteName(
    aiCommandList(), "getActivePrerequisiteName", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(manager().getActivePrerequisiteName()); }, aiAlways);
AIConsoleFunction s_listPrerequisites = managerList<&StrategyManager::listPrerequisites>("listPrerequisites");
// Without an active prerequisite the manager changes nothing.
AIConsoleFunction s_addCondition(aiCommandList(), "addCondition", CKMethod, "void", {"std::string", "float"}, 1, 2,
                                 [](ConsoleFunction& c) {
                                   manager().addCondition(c.argText(0), c.argumentCount() > 1 ? c.argFloat(1) : 1.0f);
                                 },
                                 aiAlways);
AIConsoleFunction s_setActiveCondition(aiCommandList(), "setActiveCondition", CKMethod, "void", {"std::string"}, 1,
                                       1, [](ConsoleFunction& c) { manager().setActiveCondition(c.argText(0)); },
                                       aiAlways);
AIConsoleFunction s_getActiveConditionName(
    aiCommandList(), "getActiveConditionName", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(manager().getActiveConditionName()); }, aiAlways);
AIConsoleFunction s_listConditions = managerList<&StrategyManager::listConditions>("listConditions");

// Each answers "0", leaving no active condition, for a name already taken.
AIConsoleFunction s_createConstantCondition(
    aiCommandList(), "createConstantCondition", CKMethod, "bool",
    {"std::string", c_compareTypeName, c_compareName, c_conditionSideName, c_conditionalName, "float"}, 6, 6,
    [](ConsoleFunction& c) {
      c.setResultBool(manager().createConstantCondition(c.argText(0), SC::CompareType(c.argInt(1)),
                                                        SC::Compare(c.argInt(2)), SC::ConditionSide(c.argInt(3)),
                                                        SC::Conditional(c.argInt(4)), c.argFloat(5)));
    },
    aiAlways);
AIConsoleFunction s_createHomogenousCondition(
    aiCommandList(), "createHomogenousCondition", CKMethod, "bool",
    {"std::string", c_compareTypeName, c_compareName, c_conditionalName}, 4, 4,
    [](ConsoleFunction& c) {
      c.setResultBool(manager().createHomogenousCondition(c.argText(0), SC::CompareType(c.argInt(1)),
                                                          SC::Compare(c.argInt(2)), SC::Conditional(c.argInt(3))));
    },
    aiAlways);
AIConsoleFunction s_createHeterogeneousCondition(
    aiCommandList(), "createHeterogeneousCondition", CKMethod, "bool",
    {"std::string", c_compareTypeName, c_compareName, c_conditionSideName, c_conditionalName, c_conditionalName}, 6, 6,
    [](ConsoleFunction& c) {
      c.setResultBool(manager().createHeterogeneousCondition(
          c.argText(0), SC::CompareType(c.argInt(1)), SC::Compare(c.argInt(2)), SC::ConditionSide(c.argInt(3)),
          SC::Conditional(c.argInt(4)), SC::Conditional(c.argInt(5))));
    },
    aiAlways);
AIConsoleFunction s_createAreaCondition(
    aiCommandList(), "createAreaCondition", CKMethod, "bool", {"std::string", "std::string", c_statusName}, 3, 3,
    [](ConsoleFunction& c) {
      c.setResultBool(manager().createAreaCondition(c.argText(0), c.argText(1), StatusMap::Status(c.argInt(2))));
    },
    aiAlways);
AIConsoleFunction s_setConditionStrength(
    aiCommandList(), "setConditionStrength", CKMethod, "void", {c_conditionStrengthName}, 1, 1,
    [](ConsoleFunction& c) { condition().setConditionStrength(SC::ConditionStrength(c.argInt(0))); },
    conditionActive);
AIConsoleFunction s_getConditionStrength(aiCommandList(), "getConditionStrength", CKMethod, c_conditionStrengthName,
                                         {}, 0, 0,
                                         [](ConsoleFunction& c) {
                                           std::ostringstream word;
                                           word << condition().getConditionStrength();
                                           c.setResultText(word.str());
                                         },
                                         conditionActive);
AIConsoleFunction s_setIsAbortCondition(
    aiCommandList(), "setIsAbortCondition", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& c) { condition().setIsAbortCondition(c.argBool(0)); }, conditionActive);
AIConsoleFunction s_isAbortCondition(
    aiCommandList(), "isAbortCondition", CKMethod, "bool", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultBool(condition().isAbortCondition()); }, conditionActive);
AIConsoleFunction s_completeConditions(aiCommandList(), "completeConditions", CKMethod, "void", {}, 0, 0,
                                       [](ConsoleFunction&) { manager().completeConditions(); }, aiAlways);
AIConsoleFunction s_targetValue(
    aiCommandList(), "targetValue", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(condition().getTargetValue()); },
    [](ConsoleFunction& c) { condition().setTargetValue(c.argFloat(0)); }, conditionActive);
AIConsoleFunction s_forceStrategy(
    aiCommandList(), "forceStrategy", CKMethod, "std::string", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& c) { c.setResultText(manager().forceStrategy(c.argText(0), c.argInt(1))); }, aiAlways);
AIConsoleFunction s_enableDebug(
    aiCommandList(), "enableDebug", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(manager().isDebugEnabled()); },
    [](ConsoleFunction& c) { manager().setDebugEnabled(c.argBool(0)); }, aiAlways);
// Both sides' strategic maps; -1 before AI.init has made side 1's strategic AI.
AIConsoleFunction s_thresholdSpeed(
    aiCommandList(), "thresholdSpeed", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(AIConsole::instance()->getThresholdSpeed()); },
    [](ConsoleFunction& c) { AIConsole::instance()->setThresholdSpeed(c.argFloat(0)); }, aiConsoleExists);

}  // namespace strategyconsole
}  // namespace

}  // namespace orka::ks::ai
