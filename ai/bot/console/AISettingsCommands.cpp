// The aiSettings console object: the AI scripts' counts, distances, skill,
// vehicle types and groups, behaviours, interpreter entries, modifier sets,
// utility curves and the LOD manager. Each command hands its arguments to one
// body of the settings, the AI console, the behaviour registry or the LOD
// manager, and is offered only while that object exists.
#include <cstdint>
#include <string>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAISettingsConfig.h"

namespace orka::ks::ai {

namespace {
namespace settingsconsole {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

bool settingsExist() { return IAISettingsConfig::instance() != nullptr && IAISettings::instance() != nullptr; }
bool behavioursExist() { return BehaviourRegistry::instance() != nullptr; }
bool lodManagerExists() { return AILODManager::instance() != nullptr; }

IAISettingsConfig& config() { return *IAISettingsConfig::instance(); }
IAISettings& settings() { return *IAISettings::instance(); }
AIConsole& registry() { return *AIConsole::instance(); }
BehaviourRegistry& behaviours() { return *BehaviourRegistry::instance(); }
AILODManager& lod() { return *AILODManager::instance(); }

// A setter of one int or float of the settings, and its getter.
template <void (IAISettingsConfig::*Set)(int)>
AIConsoleFunction intSetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"int"}, 1, 1,
                           [](ConsoleFunction& c) { (config().*Set)(c.argInt(0)); }, settingsExist);
}
template <void (IAISettingsConfig::*Set)(float)>
AIConsoleFunction floatSetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"float"}, 1, 1,
                           [](ConsoleFunction& c) { (config().*Set)(c.argFloat(0)); }, settingsExist);
}
template <int (IAISettings::*Get)()>
AIConsoleFunction intGetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "int", {}, 0, 0,
                           [](ConsoleFunction& c) { c.setResultInt((settings().*Get)()); }, settingsExist);
}
template <float (IAISettings::*Get)()>
AIConsoleFunction floatGetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "float", {}, 0, 0,
                           [](ConsoleFunction& c) { c.setResultFloat((settings().*Get)()); }, settingsExist);
}
// A method of the AI console that takes one name.
template <void (AIConsole::*Run)(const std::string&)>
AIConsoleFunction nameCommand(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"std::string"}, 1, 1,
                           [](ConsoleFunction& c) { (registry().*Run)(c.argText(0)); }, aiConsoleExists);
}

tes2::ConsoleObject s_object("aiSettings", c_aiOperatorAccess);

// A count from a script below 0 changes nothing, as one too large to allocate
// (which the settings refuse themselves).
template <void (IAISettingsConfig::*Set)(int)>
AIConsoleFunction countSetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"int"}, 1, 1,
                           [](ConsoleFunction& c) {
                             if (c.argInt(0) < 0)
                               logAllocationFailed();
                             else
                               (config().*Set)(c.argInt(0));
                           },
                           settingsExist);
}

AIConsoleFunction s_setNVehiclesTypes = countSetter<&IAISettingsConfig::setNVehiclesTypes>("setNVehiclesTypes");
AIConsoleFunction s_setMaxNBots = countSetter<&IAISettingsConfig::setMaxNBots>("setMaxNBots");
AIConsoleFunction s_setNBehaviours = countSetter<&IAISettingsConfig::setNBehaviours>("setNBehaviours");
// The map grid follows the AI's world size, which AI.init reads.
AIConsoleFunction s_setWorldMapSize(
    aiCommandList(), "setWorldMapSize", CKMethod, "void", {"int", "int"}, 2, 2,
    [](ConsoleFunction& c) { config().setWorldMapSize(float(c.argInt(0)), float(c.argInt(1))); }, settingsExist);
// Also passed to the awake bots' sensing and, as a ceiling, to the LOD distance.
AIConsoleFunction s_setViewDistance = floatSetter<&IAISettingsConfig::setViewDistance>("setViewDistance");
AIConsoleFunction s_setStatsViewDistance = floatSetter<&IAISettingsConfig::setStatsViewDistance>("setStatsViewDistance");
AIConsoleFunction s_setInformationGridDimension =
    intSetter<&IAISettingsConfig::setInformationGridDimension>("setInformationGridDimension");
AIConsoleFunction s_getInformationGridDimension =
    intGetter<&IAISettings::getInformationGridDimension>("getInformationGridDimension");
AIConsoleFunction s_getViewDistance = floatGetter<&IAISettings::getViewDistance>("getViewDistance");
AIConsoleFunction s_getStatsViewDistance = floatGetter<&IAISettings::getStatsViewDistance>("getStatsViewDistance");

AIConsoleFunction s_setVehicleBehaviour(
    aiCommandList(), "setVehicleBehaviour", CKMethod, "void",
    {"std::string", "std::string", "std::string", "std::string", "int", "int", "std::string", "std::string"}, 8, 8,
    [](ConsoleFunction& c) {
      registry().setVehicleBehaviour(c.argText(0), c.argText(1), c.argText(2), c.argText(3), c.argInt(4),
                                     uint32_t(c.argInt(5)), c.argText(6), c.argText(7));
    },
    aiConsoleExists);
AIConsoleFunction s_setVehicleDefaultBehaviour(
    aiCommandList(), "setVehicleDefaultBehaviour", CKMethod, "void", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& c) { registry().setVehicleDefaultBehaviour(c.argText(0), c.argText(1)); }, aiConsoleExists);
// The interpreter refuses a level or statement type that names none.
AIConsoleFunction s_addInterpreterEntry(
    aiCommandList(), "addInterpreterEntry", CKMethod, "void", {"std::string", "std::string", c_botLodLevelName}, 2, 3,
    [](ConsoleFunction& c) {
      if (c.argumentCount() < 3)
        registry().addInterpreterEntry(c.argText(0), c.argText(1));
      else
        registry().addInterpreterEntry(c.argText(0), c.argText(1), BotLodLevel(c.argInt(2)));
    },
    aiConsoleExists);
AIConsoleFunction s_removeInterpreterEntry(
    aiCommandList(), "removeInterpreterEntry", CKMethod, "void", {"std::string", "std::string", c_botLodLevelName}, 3,
    3,
    [](ConsoleFunction& c) {
      registry().removeInterpreterEntry(c.argText(0), c.argText(1), BotLodLevel(c.argInt(2)));
    },
    aiConsoleExists);
AIConsoleFunction s_activateDefaultInterpreter(
    aiCommandList(), "activateDefaultInterpreter", CKMethod, "void",
    {"std::string", c_statementTypeName, c_botLodLevelName}, 3, 3,
    [](ConsoleFunction& c) {
      registry().activateDefaultInterpreter(c.argText(0), BAPStatementType(c.argInt(1)), BotLodLevel(c.argInt(2)));
    },
    aiConsoleExists);
AIConsoleFunction s_setBasicBotWeights = nameCommand<&AIConsole::setBasicBotWeights>("setBasicBotWeights");
AIConsoleFunction s_setVehicle(aiCommandList(), "setVehicle", CKMethod, "void", {"int", "std::string"}, 2, 2,
                               [](ConsoleFunction& c) { config().setVehicle(c.argInt(0), c.argText(1)); },
                               settingsExist);
AIConsoleFunction s_setBehaviour(aiCommandList(), "setBehaviour", CKMethod, "void", {"int", "std::string"}, 2, 2,
                                 [](ConsoleFunction& c) { registry().setBehaviour(c.argInt(0), c.argText(1)); },
                                 aiConsoleExists);
AIConsoleFunction s_getVehicle(aiCommandList(), "getVehicle", CKMethod, "std::string", {"int"}, 1, 1,
                               [](ConsoleFunction& c) { c.setResultText(settings().getVehicle(c.argInt(0))); },
                               settingsExist);
AIConsoleFunction s_getBehaviour(aiCommandList(), "getBehaviour", CKMethod, "std::string", {"int"}, 1, 1,
                                 [](ConsoleFunction& c) { c.setResultText(registry().getBehaviour(c.argInt(0))); },
                                 aiConsoleExists);
AIConsoleFunction s_createBehaviourModifiers =
    nameCommand<&AIConsole::createBehaviourModifiers>("createBehaviourModifiers");
AIConsoleFunction s_activeBehaviourModifiers(
    aiCommandList(), "activeBehaviourModifiers", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(registry().getActiveBehaviourModifiers()); },
    [](ConsoleFunction& c) { registry().setActiveBehaviourModifiers(c.argText(0)); }, aiConsoleExists);
AIConsoleFunction s_setBehaviourModifier(
    aiCommandList(), "setBehaviourModifier", CKMethod, "void", {"std::string", "float"}, 2, 2,
    [](ConsoleFunction& c) { registry().setBehaviourModifier(c.argText(0), c.argFloat(1)); }, aiConsoleExists);
AIConsoleFunction s_getBehaviourModifier(
    aiCommandList(), "getBehaviourModifier", CKMethod, "float", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultFloat(registry().getBehaviourModifier(c.argText(0))); }, aiConsoleExists);
AIConsoleFunction s_listBehaviourModifiers(
    aiCommandList(), "listBehaviourModifiers", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(registry().listBehaviourModifiers()); }, aiConsoleExists);
AIConsoleFunction s_showAISettings(aiCommandList(), "showAISettings", CKMethod, "std::string", {}, 0, 0,
                                   [](ConsoleFunction& c) { c.setResultText(registry().showAISettings()); },
                                   aiConsoleExists);
// A curve of a name already taken replaces it; the registry's reply is not shown.
AIConsoleFunction s_createUCConstant(
    aiCommandList(), "createUCConstant", CKMethod, "void", {"std::string", "float"}, 2, 2,
    [](ConsoleFunction& c) { behaviours().createUCConstant(c.argText(0), c.argFloat(1)); }, behavioursExist);
AIConsoleFunction s_createUCLinear(
    aiCommandList(), "createUCLinear", CKMethod, "void", {"std::string", "float", "float"}, 3, 3,
    [](ConsoleFunction& c) { behaviours().createUCLinear(c.argText(0), c.argFloat(1), c.argFloat(2)); },
    behavioursExist);
AIConsoleFunction s_createUCXInverse(
    aiCommandList(), "createUCXInverse", CKMethod, "void", {"std::string", "float", "float", "float", "float"}, 5, 5,
    [](ConsoleFunction& c) {
      behaviours().createUCXInverse(c.argText(0), c.argFloat(1), c.argFloat(2), c.argFloat(3), c.argFloat(4));
    },
    behavioursExist);
// Registered as giving text, but it shows nothing; a second call keeps the first manager.
AIConsoleFunction s_createLODManager(
    aiCommandList(), "createLODManager", CKMethod, "std::string", {"float", "float"}, 2, 2,
    [](ConsoleFunction& c) { registry().createLODManager(c.argFloat(0), c.argFloat(1)); }, aiConsoleExists);
AIConsoleFunction s_lodEnable(aiCommandList(), "lodEnable", CKMethod, "bool", {"bool"}, 0, 1,
                              [](ConsoleFunction& c) {
                                if (c.argumentCount() == 0)
                                  c.setResultBool(lod().isEnabled());
                                else
                                  lod().setEnabled(c.argBool(0));
                              },
                              lodManagerExists);
AIConsoleFunction s_setBasicLODDistance(
    aiCommandList(), "setBasicLODDistance", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& c) { lod().setBasicLODDistance(c.argFloat(0)); }, lodManagerExists);
AIConsoleFunction s_setNSides = intSetter<&IAISettingsConfig::setNSides>("setNSides");
AIConsoleFunction s_getNSides = intGetter<&IAISettings::getNSides>("getNSides");
AIConsoleFunction s_setBotSkill = floatSetter<&IAISettingsConfig::setBotSkill>("setBotSkill");
AIConsoleFunction s_getBotSkill = floatGetter<&IAISettings::getBotSkill>("getBotSkill");
AIConsoleFunction s_getNumberOfVehicleGroups =
    intGetter<&IAISettings::getNumberOfVehicleGroups>("getNumberOfVehicleGroups");
// -1 and "" for an index outside the vehicle types or the groups.
AIConsoleFunction s_getVehicleGroup(aiCommandList(), "getVehicleGroup", CKMethod, "int", {"int"}, 1, 1,
                                    [](ConsoleFunction& c) { c.setResultInt(settings().getVehicleGroup(c.argInt(0))); },
                                    settingsExist);
AIConsoleFunction s_getVehicleGroupName(
    aiCommandList(), "getVehicleGroupName", CKMethod, "std::string", {"int"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultText(settings().getVehicleGroupName(c.argInt(0))); }, settingsExist);
AIConsoleFunction s_createVehicleGroup(aiCommandList(), "createVehicleGroup", CKMethod, "void", {"std::string"}, 1,
                                       1, [](ConsoleFunction& c) { config().createVehicleGroup(c.argText(0)); },
                                       settingsExist);
AIConsoleFunction s_addVehicleToVehicleGroup(
    aiCommandList(), "addVehicleToVehicleGroup", CKMethod, "void", {"int", "std::string"}, 2, 2,
    [](ConsoleFunction& c) {
      // The settings file a type under an unknown group as -1; a script's unknown name changes nothing.
      if (settings().getVehicleGroupId(c.argText(1)) >= 0) config().addVehicleToVehicleGroup(c.argInt(0), c.argText(1));
    },
    settingsExist);
AIConsoleFunction s_getSAIUpdateFrequency = floatGetter<&IAISettings::getSAIUpdateFrequency>("getSAIUpdateFrequency");
AIConsoleFunction s_setSAIUpdateFrequency =
    floatSetter<&IAISettingsConfig::setSAIUpdateFrequency>("setSAIUpdateFrequency");
// Sides 1 and 2, the sides bots look their standard set and administrator up by.
AIConsoleFunction s_setStandardPersonality(
    aiCommandList(), "setStandardPersonality", CKMethod, "void", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& c) { registry().setStandardPersonality(c.argText(0), c.argInt(1)); }, aiConsoleExists);
AIConsoleFunction s_setStandardMoralAdmin(
    aiCommandList(), "setStandardMoralAdmin", CKMethod, "void", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& c) { registry().setStandardMoraleAdmin(c.argText(0), c.argInt(1)); }, aiConsoleExists);
AIConsoleFunction s_setRespawnAllowed(aiCommandList(), "setRespawnAllowed", CKMethod, "void", {"bool"}, 1, 1,
                                      [](ConsoleFunction& c) { config().setRespawnAllowed(c.argBool(0)); },
                                      settingsExist);
AIConsoleFunction s_isRespawnAllowed(aiCommandList(), "isRespawnAllowed", CKMethod, "bool", {}, 0, 0,
                                     [](ConsoleFunction& c) { c.setResultBool(settings().isRespawnAllowed()); },
                                     settingsExist);

}  // namespace settingsconsole
}  // namespace

}  // namespace orka::ks::ai
