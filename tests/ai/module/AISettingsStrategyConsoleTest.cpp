// The aiSettings and aiStrategy console objects through the real console: a
// level's AI set-up script after AI.kill and AI.reset, run twice, gives its
// golden transcript both times and leaves the AI's objects as the script
// says. Under ASan/LSan the second run shows a kill or reset that kept a freed
// object or lost one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/console/AILifecycle.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "ai/module/AIModule.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/engine/input/LogCapture.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

// The module registers its commands once per process; another test of this
// executable may have started it already.
void startAIModuleOnce() {
  if (tes2::consoleDictionary().findCommand("AI", "reset")) return;
  tes2::IModule* module = createAIModule();
  ASSERT_TRUE(module->init());
  module->release();
}

std::string readFixture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct LevelGame {
  LevelGame() { tes2::world::g_game = &game; }
  ~LevelGame() { tes2::world::g_game = nullptr; }
  test::AILevelGame game;
};

BAPInterpreter* tankInterpreter() {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getInterpreter(settings->getVehicleId("Tank")) : nullptr;
}

int allocationFailures(const tes2::test::LogCapture& log) {
  int count = 0;
  for (const auto& message : log.messages())
    count += message.level == tes2::DTError && message.message == "AI::Allocation failed";
  return count;
}

// Runs the script one line at a time through the console, with the checks
// that belong between its lines; answers the transcript.
std::string runSetUp(const std::string& script) {
  tes2::io::OldConsole console;
  std::string output;
  const std::map<std::string, std::function<void()>> checks = {
      {"rem Nothing is installed in the Tank interpreter up to here.",
       [] {
         BAPInterpreter* tank = tankInterpreter();
         if (!tank) return;  // not even made: nothing installed
         for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) {
           EXPECT_EQ(tank->getLevelMask(level), 0u) << "level " << level;
           for (int type = 0; type < tank->getNStatementTypes(); ++type)
             EXPECT_EQ(tank->getEntry(BAPStatementType(type), level), nullptr);
         }
       }},
      {"rem The LOD distance followed the view distance down to 300.",
       [] {
         ASSERT_NE(AILODManager::instance(), nullptr);
         EXPECT_EQ(AILODManager::instance()->getBasicLODDistance(), 300.0f);
       }},
      {"rem The LOD distance went back up to where it was made, 500.",
       [] { EXPECT_EQ(AILODManager::instance()->getBasicLODDistance(), 500.0f); }},
      {"rem The level's strategic area Bridge exists from here.",
       [] { getStrategicAreaManager().createArea("Bridge", {}, {}, 0); }},
  };
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    console.executeText(line + "\n", output, true, true, false, true, true);
    if (auto check = checks.find(line); check != checks.end()) check->second();
  }
  std::string transcript;
  for (const std::string& line : console.getOutputLines()) transcript += line + "\n";
  return transcript;
}

// What the script leaves that the console does not show.
void expectSetUpState() {
  IAISettings& settings = *IAISettings::instance();
  EXPECT_EQ(settings.getMaxNBots(), 4) << "-1 left the count as it was";
  EXPECT_EQ(settings.getNVehicleTypes(), 2);
  EXPECT_EQ(settings.getNBehaviours(), 2);
  AIConsole& console = *AIConsole::instance();
  EXPECT_EQ(settings.getStandardPersonality(2), console.findBehaviourModifiers("Calm"));
  EXPECT_EQ(settings.getStandardPersonality(1), nullptr) << "sides 0 and 3 changed nothing";
  EXPECT_NE(settings.getStandardMoraleAdmin(2), nullptr);
  EXPECT_EQ(settings.getStandardMoraleAdmin(1), nullptr) << "an unknown administrator changes nothing";

  BAPInterpreter* tank = tankInterpreter();
  ASSERT_NE(tank, nullptr);
  BAPControlEntry* moveTo = console.findInterpreterEntry("TankMoveTo");
  ASSERT_NE(moveTo, nullptr);
  ASSERT_EQ(moveTo->getStatementType(), BAPSTMoveTo);
  for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) {
    EXPECT_EQ(tank->getEntry(BAPSTMoveTo, level), moveTo) << "row 7 at level " << level;
    EXPECT_EQ(tank->getLevelMask(level), (1u << BAPSTSerial) | (1u << BAPSTMoveTo)) << "level " << level;
  }
  EXPECT_EQ(AILODManager::instance()->getBasicLODDistance(), 450.0f);

  Strategy* a = getStrategyManager().findStrategy("A");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(getStrategicAreaManager().setActiveArea("Bridge"));
  const StrategicArea* bridge = getStrategicAreaManager().getActiveArea();
  ASSERT_NE(bridge, nullptr);
  ASSERT_EQ(a->getSpecificObjectModifiers().size(), size_t(bridge->getIndex()) + 1);
  EXPECT_EQ(a->getSpecificObjectModifiers()[size_t(bridge->getIndex())], 0) << "0.5 is stored as 0";
  EXPECT_EQ(getStrategyManager().getForcedStrategy(1), getStrategyManager().findStrategy("B"));
}

TEST(AISettingsStrategyConsole, SetUpScriptKillResetAndAgain) {
  startAIModuleOnce();
  {
    // A manager as the program starts with it: no name yet.
    StrategyManager fresh;
    EXPECT_EQ(fresh.getActiveStrategyName(), "");
    EXPECT_EQ(fresh.getActivePrerequisiteName(), "");
  }
  const std::string script = readFixture("fixtures/AISettingsStrategy.con");
  ASSERT_FALSE(script.empty());
  std::string golden = readFixture("fixtures/AISettingsStrategy.txt");
  LevelGame installed;
  if (!AILODManager::instance()) {
    tes2::io::OldConsole console;
    std::string answer;
    EXPECT_EQ(console.execute("aiSettings.lodEnable", answer, tes2::c_totalAccess), tes2::io::OldConsole::ResultError);
    EXPECT_EQ(answer, "Unknown object or method!") << "no LOD manager before createLODManager";
  }
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "after AI.kill and AI.reset");
    EXPECT_EQ(killAI(), "AI shut down.");
    EXPECT_EQ(resetAI(), "AI reseted.");
    tes2::test::LogCapture log;
    const std::string transcript = runSetUp(script);
    EXPECT_EQ(allocationFailures(log), 3) << "the three negative counts, and nothing else";
    expectSetUpState();
    if (golden.empty() || std::getenv("KESTAL_WRITE_GOLDEN")) {
      std::ofstream("fixtures/AISettingsStrategy.txt", std::ios::binary) << transcript;
      golden = transcript;
      continue;
    }
    EXPECT_EQ(transcript, golden);
  }
  killAI();
  resetAI();
}

}  // namespace

namespace {

struct Registered {
  std::string name;
  int kind;
  int least;
  int most;
  std::string returnType;
};

std::vector<Registered> registeredUnder(const char* object) {
  std::vector<Registered> found;
  for (tes2::ConsoleCommand* command : tes2::getModuleCommandList("ai"))
    if (std::string(command->getObjectName()) == object)
      found.push_back({command->getName(), command->getKind(), command->getMinArguments(),
                       command->getMaxArguments(), command->getReturnType()});
  return found;
}

std::vector<std::string> namesOf(const std::vector<Registered>& commands) {
  std::vector<std::string> names;
  for (const Registered& command : commands) names.push_back(command.name);
  return names;
}

// Both objects register in the order of their tables, with full access.
TEST(AISettingsStrategyConsole, CommandsRegisterInTableOrder) {
  const std::vector<Registered> settings = registeredUnder("aiSettings");
  EXPECT_EQ(namesOf(settings),
            (std::vector<std::string>{
                "setNVehiclesTypes", "setMaxNBots", "setNBehaviours", "setWorldMapSize", "setViewDistance",
                "setStatsViewDistance", "setInformationGridDimension", "getInformationGridDimension",
                "getViewDistance", "getStatsViewDistance", "setVehicleBehaviour", "setVehicleDefaultBehaviour",
                "addInterpreterEntry", "removeInterpreterEntry", "activateDefaultInterpreter", "setBasicBotWeights",
                "setVehicle", "setBehaviour", "getVehicle", "getBehaviour", "createBehaviourModifiers",
                "activeBehaviourModifiers", "setBehaviourModifier", "getBehaviourModifier", "listBehaviourModifiers",
                "showAISettings", "createUCConstant", "createUCLinear", "createUCXInverse", "createLODManager",
                "lodEnable", "setBasicLODDistance", "setNSides", "getNSides", "setBotSkill", "getBotSkill",
                "getNumberOfVehicleGroups", "getVehicleGroup", "getVehicleGroupName", "createVehicleGroup",
                "addVehicleToVehicleGroup", "getSAIUpdateFrequency", "setSAIUpdateFrequency",
                "setStandardPersonality", "setStandardMoralAdmin", "setRespawnAllowed", "isRespawnAllowed"}));
  const std::vector<Registered> strategy = registeredUnder("aiStrategy");
  EXPECT_EQ(namesOf(strategy),
            (std::vector<std::string>{
                "createStrategy", "setActiveStrategy", "getActiveStrategyName", "aggression", "timeLimit",
                "getPrerequisiteWeight", "setPrerequisiteWeight", "listStrategies", "setTreeModifier",
                "getTreeModifier", "setTreeModifierCombatStrength", "getTreeModifierCombatStrength",
                "numberOfAttacks", "numberOfDefences", "setPrerequisite", "addRequiredPrecedingStrategy",
                "addProhibitedPrecedingStrategy", "setStrategicObjectsModifier", "getStrategicObjectsModifier",
                "clearAllStrategicObjectsModifiers", "addSpecificObjectModifier", "completeStrategies",
                "createPrerequisite", "setActivePrerequisite", "getActivePrerequisiteName", "listPrerequisites",
                "addCondition", "setActiveCondition", "getActiveConditionName", "listConditions",
                "createConstantCondition", "createHomogenousCondition", "createHeterogeneousCondition",
                "createAreaCondition", "setConditionStrength", "getConditionStrength", "setIsAbortCondition",
                "isAbortCondition", "completeConditions", "targetValue", "forceStrategy", "enableDebug",
                "thresholdSpeed"}));
  for (const auto* list : {&settings, &strategy}) {
    for (const Registered& command : *list) {
      const bool property = command.name == "activeBehaviourModifiers" || command.name == "aggression" ||
                            command.name == "timeLimit" || command.name == "numberOfAttacks" ||
                            command.name == "numberOfDefences" || command.name == "targetValue" ||
                            command.name == "enableDebug" || command.name == "thresholdSpeed";
      EXPECT_EQ(command.kind, property ? tes2::CKProperty : tes2::CKMethod) << command.name;
    }
  }
  // The argument limits and types of the commands with optional arguments or their own words.
  const std::map<std::string, std::pair<int, int>> limits = {
      {"addInterpreterEntry", {2, 3}}, {"lodEnable", {0, 1}},          {"setVehicleBehaviour", {8, 8}},
      {"addCondition", {1, 2}},        {"setStrategicObjectsModifier", {2, 3}}, {"getStrategicObjectsModifier", {1, 2}},
      {"createConstantCondition", {6, 6}}};
  for (const auto* list : {&settings, &strategy}) {
    for (const Registered& command : *list) {
      auto limit = limits.find(command.name);
      if (limit != limits.end()) {
        EXPECT_EQ(std::make_pair(command.least, command.most), limit->second) << command.name;
      }
    }
  }
  for (const auto& [object, name, index, type] :
       std::vector<std::tuple<const char*, const char*, int, std::string>>{
           {"aiSettings", "activateDefaultInterpreter", 1, "BAPStatementType"},
           {"aiSettings", "removeInterpreterEntry", 2, "BotLodLevel"},
           {"aiStrategy", "setTreeModifierCombatStrength", 1, "CombatStrengthType"},
           {"aiStrategy", "getStrategicObjectsModifier", 1, "StatusMap::Status"},
           {"aiStrategy", "createHeterogeneousCondition", 5, "StrategyCondition::Conditional"}}) {
    const tes2::ConsoleCommand* command = nullptr;
    for (tes2::ConsoleCommand* candidate : tes2::getModuleCommandList("ai"))
      if (std::string(candidate->getObjectName()) == object && std::string(candidate->getName()) == name)
        command = candidate;
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->getArgumentType(index), type) << name;
    EXPECT_EQ(command->getAccess(), tes2::c_fullAccess | tes2::c_operatorAccess) << name;
  }
  EXPECT_EQ(registeredUnder("aiStrategy")[35].returnType, "StrategyCondition::ConditionStrength");
  EXPECT_EQ(registeredUnder("aiSettings")[29].returnType, "std::string") << "createLODManager";
}

}  // namespace
