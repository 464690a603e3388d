// The bot-script system: compiling through its operations, running through
// its executor, the flows, commands and comparers, and its teardown with the AI.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/actionplan/Script.h"
#include "ai/actionplan/ScriptCommands.h"
#include "ai/actionplan/ScriptExecutor.h"
#include "ai/actionplan/ScriptFlows.h"
#include "ai/actionplan/ScriptVariables.h"
#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/scripts/BotScriptAccess.h"
#include "ai/bot/scripts/BotScriptSystem.h"
#include "tests/ai/bot/AIDoubles.h"

namespace orka::ks::ai {
namespace {

const std::vector<const char*> c_behaviours = {"Idle", "Move", "TakeCover", "Fire", "Avoid"};

// Finishes every time it runs; records the frame times it ran at.
class Probe final : public ScriptStatement {
 public:
  explicit Probe(bool ok = true, std::string text = "") : m_ok(ok), m_text(std::move(text)) {}
  ScriptStatementKind getKind() const override { return SSKCommand; }
  bool isReadyToClose() const override { return true; }
  bool isFull() const override { return true; }
  int32_t getSubtype() const override { return SCTIdle; }
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& child, std::string& message) override {
    pop = stop = true;
    ok = m_ok;
    child = -1;
    if (!m_text.empty()) message = m_text;
    times.push_back(time);
  }
  std::vector<float> times;

 private:
  bool m_ok;
  std::string m_text;
};

void writeGuard(BotScriptSystem& system, std::vector<std::string>& answers);

// A settings object, a registry with the behaviour names, a clock and a bot
// manager holding the ground bot Bot1; made on the heap because AI.kill
// deletes the settings and the registry.
class BotScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    (new AISettings())->setNBehaviours(int(c_behaviours.size()));
    auto* registry = new BehaviourRegistry();
    for (size_t i = 0; i < c_behaviours.size(); ++i) registry->setBehaviourName(int32_t(i), c_behaviours[i]);
    bots.addBot(1).setName("Bot1");
  }
  void TearDown() override {
    destroyBotScriptSystem();
    delete BehaviourRegistry::instance();
    delete IAISettings::instance();
  }
  Bot& bot1() { return *bots.bots[0]; }
  // Guard written into the system and run for three frames: its patrol hands Bot1 his weights.
  void runGuard(BotScriptSystem& system) {
    std::vector<std::string> answers;
    writeGuard(system, answers);
    system.runScript("Guard");
    for (int f = 1; f <= 3; ++f) {
      clock.time = float(f);
      system.run();
    }
  }
  // Stands Probe statements under a list flow in a script of its own.
  Script& scriptOf(const std::string& name, std::unique_ptr<ScriptStatement> root) {
    scripts.push_back(std::make_unique<Script>(name));
    if (root) {
      scripts.back()->setRoot(root.get());
      scripts.back()->keepLoose(std::move(root));
    }
    return *scripts.back();
  }
  std::string frame(ScriptExecutor& executor) {
    clock.time += 1.0f;
    std::string message;
    executor.runAll(message);
    return message;
  }

  test::FakeClock clock;
  test::FakeBotManager bots;
  std::vector<std::unique_ptr<Script>> scripts;
};

// The Guard script: Bot1 patrols two waypoints and takes cover once alarm is true.
void writeGuard(BotScriptSystem& system, std::vector<std::string>& answers) {
  answers.push_back(system.setActiveBot("Bot1"));
  answers.push_back(system.createScript("Guard"));
  system.setDefaultVec3({100, 0, 200});
  answers.push_back(system.createScriptVariable(SVTVec3, "wp1"));
  system.setDefaultVec3({150, 0, 250});
  answers.push_back(system.createScriptVariable(SVTVec3, "wp2"));
  system.setDefaultBool(false);
  answers.push_back(system.createScriptVariable(SVTBool, "alarm"));
  answers.push_back(system.createScriptFlow(SFTParallel));
  answers.push_back(system.createMoveCommand(SCMPatrol));
  auto* move = static_cast<ScriptMoveCommand*>(system.currentStatement());
  answers.push_back(move->addActiveBot(system));
  move->addWaypoint(system, "wp1");
  move->addWaypoint(system, "wp2");
  move->setMinDistance(5);
  answers.push_back(system.createScriptFlow(SFTWhen));
  static_cast<ScriptFlowWhen*>(system.currentStatement())
      ->setConditional(system.getOpenScript()->findVariable("alarm"));
  answers.push_back(system.createScriptCommand(SCTTakeCover));
  answers.push_back(static_cast<ScriptCommand*>(system.currentStatement())->addActiveBot(system));
  answers.push_back(system.endScript());
}

TEST_F(BotScripts, GuardCompilesWithTheExactAnswersAndRunsToItsEnd) {
  BotScriptSystem system;
  std::vector<std::string> answers;
  writeGuard(system, answers);
  const std::vector<std::string> expected = {
      "Bot Bot1(0) is active.",
      "Script Guard successfully created.",
      "Variable wp1 sucessfully created.",
      "Variable wp2 sucessfully created.",
      "Variable alarm sucessfully created.",
      "New 2 created and added to previous statement.",
      "New 2 created and added to previous statement.",
      "Bot Bot1 added to command.",
      "Previous statement was closeable.\nNew 4 created and added to previous statement.",
      "New 7 created and added to previous statement.",
      "Bot Bot1 added to command.",
      "Active script is closed."};
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(system.getOpenScript(), nullptr);
  EXPECT_EQ(system.getActiveBot(), nullptr);

  EXPECT_FALSE(system.run());  // no runs: empty message
  EXPECT_EQ(system.getMessage(), "");
  ASSERT_NE(system.findScript("guard"), nullptr);
  auto* alarm = static_cast<ScriptBool*>(system.findScript("guard")->findVariable("alarm"));
  system.runScript("Guard");
  int finishedAt = 0;
  for (int f = 1; f <= 100; ++f) {
    clock.time = float(f);
    if (f == 50) {
      // The When has waited, testing once per frame; it fires in the frame alarm turns true.
      EXPECT_EQ(bot1().getScriptBehaviourId(), 1);
      alarm->value = 1;
    }
    const bool said = system.run();
    if (f == 1) {
      const auto* order = dynamic_cast<const PatrolOrder3d*>(bot1().getOrder());
      ASSERT_NE(order, nullptr);
      EXPECT_EQ(order->getWaypoints(), (std::vector<tes2::Pos3>{{100, 0, 200}, {150, 0, 250}}));
      EXPECT_EQ(bot1().getScriptWeights(), (std::vector<float>{0.01f, 100.0f, 0.01f, 0.01f, 0.01f}));
      EXPECT_EQ(system.getMessage(), "Executing scripts:\nGuard: ");
    }
    if (f < 50) {
      EXPECT_EQ(system.getRunCount(), 1u) << f;
    }
    if (!said && !finishedAt) finishedAt = f;
  }
  EXPECT_EQ(bot1().getScriptBehaviourId(), 2);  // TakeCover's record
  EXPECT_EQ(bot1().getScriptWeights(), (std::vector<float>{1, 1, 100, 1, 1}));
  EXPECT_EQ(finishedAt, 51);  // frame 50 ended the run with pop and an empty stack
  EXPECT_EQ(system.getRunCount(), 0u);
}

TEST_F(BotScripts, CompileTable) {
  BotScriptSystem system;
  // Names of scripts ignore letter case; the second leaves no script open.
  EXPECT_EQ(system.createScript("a"), "Script a successfully created.");
  EXPECT_EQ(system.createScript("A"), "ERROR: Script A already exists! \n No new script created.");
  EXPECT_EQ(system.getOpenScript(), nullptr);
  EXPECT_EQ(system.createScriptFlow(SFTIf),
            "ERROR: Could not create updater for variable 1. \nThere is no script set as active.");

  // Variables: x and X coexist.
  EXPECT_EQ(system.createScript("b"), "Script b successfully created.");
  EXPECT_EQ(system.createScriptVariable(SVTInt, "x"), "Variable x sucessfully created.");
  EXPECT_EQ(system.createScriptVariable(SVTInt, "X"), "Variable X sucessfully created.");
  EXPECT_EQ(system.createScriptVariable(SVTInt, "x"), "ERROR: Variable: x already exists.");
  EXPECT_EQ(system.createScriptVariable(SVTUnknown, "y"), "ERROR: Unknown variable type of variable: y.");

  // An If without a conditional blocks the end.
  EXPECT_EQ(system.createScriptFlow(SFTIf), "New 1 created and added to previous statement.");
  EXPECT_EQ(system.endScript(), "ERROR: 1 statements left on the compile stack.");
  EXPECT_NE(system.getOpenScript(), nullptr);
  EXPECT_EQ(system.close(), "ERROR: Flow of type 1 is not yet ready to be closed.");
  EXPECT_EQ(system.createScriptCommand(SCTMove), "ERROR: Move command needs to use \"createMoveCommand\".");

  // Patrol with one waypoint cannot close; addBot of an Int variable adds nothing.
  EXPECT_EQ(system.createMoveCommand(SCMPatrol), "New 2 created and added to previous statement.");
  auto* move = static_cast<ScriptMoveCommand*>(system.currentStatement());
  EXPECT_EQ(move->addBotVariable(system, "x"), "ERROR: Variable x is not of type bot.");
  EXPECT_EQ(move->addBotVariable(system, "nope"), "ERROR: Variable nope does not exist.");
  EXPECT_EQ(move->addActiveBot(system), "No active bot is available to be added to command.");
  move->setWeight(0);
  move->setWeight(-1);
  EXPECT_EQ(move->getWeight(), 100.0f);
  EXPECT_EQ(system.createScriptFlow(SFTWhen), "ERROR: Previous statement was not ready to be closed.");

  // Comparers: Vec3 refused, types must match, the result must be a Bool.
  system.createScriptVariable(SVTVec3, "v");
  system.createScriptVariable(SVTBool, "r");
  EXPECT_EQ(system.createGlobalCompareUpdater(SCLess, "v", "v", "r"),
            "ERROR: Creating a comparer for Vec3 variables cannot be done: No comparer created for r.");
  EXPECT_EQ(system.createGlobalCompareUpdater(SCLess, "x", "v", "r"),
            "ERROR: Could not create updater for variable r. \nThe variables x and v are of different types.");
  EXPECT_EQ(system.createGlobalCompareUpdater(SCLess, "x", "X", "X"),
            "ERROR: Could not create updater for variable X. \nThe variables must be of type bool.");
  EXPECT_EQ(system.createGlobalCompareUpdater(SCLess, "x", "X", "r"), "Updater for variable r successfully created.");
  EXPECT_EQ(system.createGlobalBotUpdater("pos", "Bot1", "v"), "Bot updater of type pos created for variable v");
  EXPECT_EQ(system.createGlobalBotUpdater("Health", "Bot1", "v"),
            "ERROR: Could not create updater for variable v. \nThe variable is not of type float.");
  EXPECT_EQ(system.createGlobalBotUpdater("Pos", "Nobody", "v"), "Bot with name: Nobody could not be found.");
  EXPECT_EQ(system.createScriptVariableUpdater(SVUPlayerExists, "v"),
            "ERROR: Could not create updater for variable v. \nUpdaters for player is not yet implemented.");

  // More than 26 internal variables all differ.
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    ScriptVariable* made = system.createInternalVariable(SVTInt);
    ASSERT_NE(made, nullptr);
    names.insert(made->getName());
  }
  EXPECT_EQ(names.size(), 40u);
}

TEST_F(BotScripts, EveryOtherTopLevelStatementUnderflowsAndAnEmptyEndLeavesNoRoot) {
  BotScriptSystem system;
  system.setActiveBot("Bot1");
  system.createScript("Two");
  system.createScriptCommand(SCTAvoid);
  static_cast<ScriptCommand*>(system.currentStatement())->addActiveBot(system);
  EXPECT_EQ(system.createScriptCommand(SCTFire), "ERROR: Compile stack under flow. Statement not added.");
  EXPECT_EQ(system.currentStatement(), nullptr);
  EXPECT_EQ(system.endScript(), "Active script is closed.");
  system.runScript("two");
  EXPECT_TRUE(system.run());
  EXPECT_EQ(system.getMessage(), "ERROR: Script Two is not finished but has an empty stack.");
  EXPECT_EQ(system.runScript("missing"), "Failed to find script: missing");
}

TEST_F(BotScripts, ListFlowsStartTheirChildrenPerFrameOrAllAtOnce) {
  for (const ScriptFlowType type : {SFTSerial, SFTParallel}) {
    auto flow = std::unique_ptr<ScriptStatement>(ScriptFlow::create(type));
    std::vector<Probe*> probes;
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<ScriptStatement> probe = std::make_unique<Probe>();
      probes.push_back(static_cast<Probe*>(probe.get()));
      flow->addChild(probe);
    }
    ScriptExecutor executor;
    executor.startRun(scriptOf("L", std::move(flow)));
    const float start = clock.time;
    for (int f = 0; f < 4; ++f) frame(executor);
    const std::vector<float> expected =
        type == SFTSerial ? std::vector<float>{start + 1, start + 2, start + 3} : std::vector<float>(3, start + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(probes[size_t(i)]->times, std::vector<float>{expected[size_t(i)]}) << type;
    EXPECT_EQ(executor.getRunCount(), 0u);
  }
}

TEST_F(BotScripts, AWhileWaitsAFrameBeforeTestingAgain) {
  auto* condition = new ScriptBool("c", 1);
  auto loop = std::make_unique<ScriptFlowWhile>();
  loop->setConditional(condition);
  std::unique_ptr<ScriptStatement> probe = std::make_unique<Probe>();
  Probe& child = static_cast<Probe&>(*probe);
  loop->addChild(probe);
  Script& script = scriptOf("W", std::move(loop));
  std::unique_ptr<ScriptVariable> owned(condition);
  script.addVariable(owned);
  ScriptExecutor executor;
  executor.startRun(script);
  frame(executor);
  frame(executor);
  EXPECT_EQ(child.times, (std::vector<float>{1, 2}));
  condition->value = 0;
  EXPECT_EQ(frame(executor), "Executing scripts:\nW: ");
  EXPECT_EQ(executor.getRunCount(), 0u);
}

TEST_F(BotScripts, RunsReportInOrderAndAFailureHoldsBackTheLaterRuns) {
  ScriptExecutor executor;
  // Two runs: B writes nothing, so its line repeats A's text.
  executor.startRun(scriptOf("A", std::make_unique<Probe>(true, "went")));
  executor.startRun(scriptOf("B", std::make_unique<Probe>()));
  EXPECT_EQ(frame(executor), "Executing scripts:\nA: went\nB: went");

  auto failing = std::make_unique<Probe>(false, "broke");
  auto later = std::make_unique<Probe>();
  Probe& after = *later;
  executor.startRun(scriptOf("X", std::move(failing)));
  executor.startRun(scriptOf("Y", std::move(later)));
  EXPECT_EQ(frame(executor), "ERROR: Script X finished with statements left on the stack.");
  EXPECT_TRUE(after.times.empty());
  EXPECT_EQ(frame(executor), "Executing scripts:\nY: ");
  EXPECT_EQ(after.times, std::vector<float>{clock.time});
  std::string none = "left over";
  executor.runAll(none);
  EXPECT_EQ(none, "");
}

TEST_F(BotScripts, ComparersOrderEachTypeAsItsValuesDo) {
  struct Case {
    std::unique_ptr<ScriptVariable> first, second;
    int32_t compare;
    bool expected;
  };
  Case cases[3];
  cases[0] = {std::make_unique<ScriptInfo>("h1", c_noAIObjectHandle), std::make_unique<ScriptInfo>("h2", 7u), SCLess,
              false};
  cases[1] = {std::make_unique<ScriptInt>("i1", -1), std::make_unique<ScriptInt>("i2", 0), SCLess, true};
  cases[2] = {std::make_unique<ScriptFloat>("f1", 0.1f), std::make_unique<ScriptFloat>("f2", 0.1f + 1e-7f), SCEqual,
              false};
  for (Case& c : cases) {
    ScriptBool result("r", 2);
    std::unique_ptr<ScriptComparer> comparer(ScriptComparer::create(c.compare, *c.first, *c.second, result));
    bool pop = false, stop = false, ok = false;
    int32_t child = 0;
    std::string message;
    comparer->execute(pop, stop, ok, 0, child, message);
    EXPECT_EQ(result.value != 0, c.expected) << c.first->getName();
    EXPECT_TRUE(pop && stop && ok);
  }
}

// Under the sanitizers: Guard through the console's system, then AI.kill,
// AI.reset, AI.kill; the bot still reads the weights it was handed.
TEST_F(BotScripts, GuardThenKillResetKillLeavesNothingBehind) {
  ASSERT_TRUE(createBotScriptSystem());
  BotScriptSystem& system = *BotScriptSystem::instance();
  runGuard(system);
  EXPECT_EQ(killAI(), "AI shut down.");
  EXPECT_EQ(BotScriptSystem::instance(), nullptr);
  EXPECT_EQ(resetAI(), "AI reseted.");
  EXPECT_EQ(killAI(), "AI shut down.");
  EXPECT_EQ(bot1().getScriptWeights().size(), c_behaviours.size());
  EXPECT_EQ(bot1().getScriptWeights()[1], 100.0f);
}

// The weights a move command hands with its order go with the order when the
// bot dies: respawned, he is his side's again and weighs his behaviours as
// any bot does. Weights a behaviour command handed stay.
TEST_F(BotScripts, AMoveCommandsWeightsGoWithItsOrderWhenTheBotDies) {
  BotScriptSystem system;
  runGuard(system);
  ASSERT_EQ(bot1().getScriptWeights().size(), c_behaviours.size());
  EXPECT_EQ(bot1().getScriptWeights()[1], 100.0f);
  EXPECT_EQ(bot1().getBehaviourWeights()[1], 100.0f * bot1().getBehaviourWeights()[0] * 100.0f);
  bot1().reset();
  EXPECT_TRUE(bot1().getScriptWeights().empty());
  EXPECT_EQ(bot1().getBehaviourWeights()[1], bot1().getBehaviourWeights()[0]);

  const std::vector<float> cover = {1.0f, 1.0f, 5.0f, 1.0f, 1.0f};
  ASSERT_TRUE(bot1().setScriptWeights({cover.data(), uint32_t(cover.size()), 2}));
  bot1().reset();
  EXPECT_EQ(bot1().getScriptWeights(), cover);
}

// An aircraft's orders keep within the command's distance in height as well
// as across; a ground bot's walk the map within it.
TEST(ScriptMoveOrders, AircraftTakeTheCommandsDistanceAsTheirHeightBand) {
  const std::vector<tes2::Pos3> route = {{10, 50, 10}, {20, 60, 20}};
  for (float d : {5.0f, 30.0f}) {
    SCOPED_TRACE(d);
    auto follow = makeScriptMoveOrder(SCMFollow, true, d, route, 9);
    const auto* followed = dynamic_cast<const FollowOrder*>(follow.get());
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->getObject(), 9u);
    EXPECT_EQ(followed->getRange(), d);
    EXPECT_EQ(followed->getHeightTolerance(), d);
    EXPECT_EQ(followed->getValue(), 50.0f);
    auto moveTo = makeScriptMoveOrder(SCMMoveTo, true, d, route, -1);
    auto patrol = makeScriptMoveOrder(SCMPatrol, true, d, route, -1);
    for (const MoveOrder* order : {moveTo.get(), patrol.get()}) {
      const auto* band = dynamic_cast<const HeightBandOrder*>(order);
      ASSERT_NE(band, nullptr);
      EXPECT_EQ(band->getRange(), d);
      EXPECT_EQ(band->getHeightTolerance(), d);
      EXPECT_EQ(band->getValue(), 50.0f);
      EXPECT_EQ(band->getMode(), 1);
      EXPECT_EQ(band->getWaypoints().size(), 2u);
    }
    EXPECT_NE(dynamic_cast<const WaypointOrder*>(moveTo.get()), nullptr);
    EXPECT_NE(dynamic_cast<const PatrolOrder*>(patrol.get()), nullptr);
  }
  EXPECT_NE(dynamic_cast<const FollowObjectOrder*>(makeScriptMoveOrder(SCMFollow, false, 5, route, 9).get()), nullptr);
  EXPECT_NE(dynamic_cast<const AreaPathOrder*>(makeScriptMoveOrder(SCMMoveTo, false, 5, route, -1).get()), nullptr);
  EXPECT_NE(dynamic_cast<const PatrolOrder3d*>(makeScriptMoveOrder(SCMPatrol, false, 5, route, -1).get()), nullptr);
}

}  // namespace
}  // namespace orka::ks::ai
