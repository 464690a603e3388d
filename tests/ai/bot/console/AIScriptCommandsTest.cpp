// The aiScript console object, each statement through the real console over
// the single bot-script system and a bot manager holding the ground bot Bot1:
// the Guard script with every answer, the compile stack's refusals, the
// variables, bots and updaters, and which commands the script's state offers.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "ai/actionplan/Script.h"
#include "ai/actionplan/ScriptCommands.h"
#include "ai/actionplan/ScriptFlows.h"
#include "ai/actionplan/ScriptVariables.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/scripts/BotScriptAccess.h"
#include "ai/bot/scripts/BotScriptSystem.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "tests/ai/bot/AIDoubles.h"

namespace {
// Set: the next non-throwing allocation fails, as when memory runs out.
bool g_failNextAllocation = false;
}  // namespace

// Passes every other request to the throwing form, so its delete matches.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_failNextAllocation) {
    g_failNextAllocation = false;
    return nullptr;
  }
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace orka::ks::ai::scriptconsoletest {
namespace {

const char* const c_unknown = "Error: Unknown object or method!";
const std::vector<const char*> c_behaviours = {"Idle", "Move", "TakeCover", "Fire", "Avoid"};

struct Step {
  const char* statement;
  const char* answer;
};

class ScriptConsole : public ::testing::Test {
 protected:
  ScriptConsole() {
    (new AISettings())->setNBehaviours(int(c_behaviours.size()));
    auto* registry = new BehaviourRegistry();
    for (size_t i = 0; i < c_behaviours.size(); ++i) registry->setBehaviourName(int32_t(i), c_behaviours[i]);
    bots.addBot(1).setName("Bot1");
    tes2::consoleDictionary().registerCommands(aiCommandList());
  }
  ~ScriptConsole() override {
    tes2::consoleDictionary().unregisterCommands(aiCommandList());
    destroyBotScriptSystem();
    delete BehaviourRegistry::instance();
    delete IAISettings::instance();
  }

  std::string run(const std::string& statement) {
    std::string result;
    const int code = shell.execute(statement, result, tes2::c_totalAccess);
    return code == tes2::io::OldConsole::ResultError ? "Error: " + result : result;
  }
  void expectAnswers(const std::vector<Step>& steps) {
    for (const Step& step : steps) EXPECT_EQ(run(step.statement), step.answer) << step.statement;
  }
  BotScriptSystem& system() { return *BotScriptSystem::instance(); }
  ScriptStatement* top() { return currentScriptStatement(); }
  template <class T>
  T& variable(const char* script, const char* name) {
    return static_cast<T&>(*system().findScript(script)->findVariable(name));
  }
  Bot& bot1() { return *bots.bots[0]; }

  test::FakeClock clock;
  test::FakeBotManager bots;
  tes2::io::OldConsole shell;
};

TEST_F(ScriptConsole, TheGuardScriptAnswersEveryStatementAndGivesBot1ItsPatrol) {
  expectAnswers({
      {"aiScript.enableScripts", "1"},
      {"aiScript.bot Bot1", "Bot Bot1(0) is active."},
      {"aiScript.createScript Guard", "Script Guard successfully created."},
      {"aiScript.Vec3 100/0/200", ""},
      {"aiScript.Var Vec3 wp1", "Variable wp1 sucessfully created."},
      {"aiScript.Vec3 150/0/250", ""},
      {"aiScript.Var Vec3 wp2", "Variable wp2 sucessfully created."},
      {"aiScript.Bool 0", ""},
      {"aiScript.Var Bool alarm", "Variable alarm sucessfully created."},
      {"aiScript.Parallel", "New 2 created and added to previous statement."},
      {"aiScript.Move Patrol", "New 2 created and added to previous statement."},
      {"aiScript.addBot", "Bot Bot1 added to command."},
      {"aiScript.addWaypoint wp1", ""},
      {"aiScript.addWaypoint wp2", ""},
      {"aiScript.setMinDistance 5", ""},
      {"aiScript.When", "Previous statement was closeable.\nNew 4 created and added to previous statement."},
      {"aiScript.setConditional alarm", ""},
      {"aiScript.TakeCover", "New 7 created and added to previous statement."},
      {"aiScript.addBot", "Bot Bot1 added to command."},
      {"aiScript.endScript", "Active script is closed."},
      {"aiScript.runScript Guard", "Active script is closed."},
  });
  ASSERT_NE(system().findScript("Guard"), nullptr);
  EXPECT_EQ(system().findScript("Guard")->getRoot()->getSubtype(), SFTParallel);
  clock.time = 1.0f;
  system().run();
  const auto* patrol = dynamic_cast<const PatrolOrder3d*>(bot1().getOrder());
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->getWaypoints(), (std::vector<tes2::Pos3>{{100, 0, 200}, {150, 0, 250}}));
}

// A script made a subroutine runs where a Call names it: the Beat script's
// patrol reaches Bot1 through the Duty script's Call, and the frame's message
// tells the subroutine's run.
TEST_F(ScriptConsole, ASubroutineOfAScriptRunsThroughACall) {
  expectAnswers({
      {"aiScript.createSubroutine Walk Beat", c_unknown},
      {"aiScript.enableScripts", "1"},
      {"aiScript.createSubroutine Walk Beat", "ERROR: Script Beat does not exist, subroutine Walk not created."},
      {"aiScript.bot Bot1", "Bot Bot1(0) is active."},
      {"aiScript.createScript Beat", "Script Beat successfully created."},
      {"aiScript.Vec3 100/0/200", ""},
      {"aiScript.Var Vec3 wp1", "Variable wp1 sucessfully created."},
      {"aiScript.Vec3 150/0/250", ""},
      {"aiScript.Var Vec3 wp2", "Variable wp2 sucessfully created."},
      {"aiScript.Move Patrol", "New 2 created and added to previous statement."},
      {"aiScript.addBot", "Bot Bot1 added to command."},
      {"aiScript.addWaypoint wp1", ""},
      {"aiScript.addWaypoint wp2", ""},
      {"aiScript.endScript", "Active script is closed."},
      {"aiScript.createSubroutine Walk beat", "Subroutine Walk created."},
      {"aiScript.createSubroutine WALK Beat", "ERROR: Subroutine with name WALK does already exist."},
      {"aiScript.createSubroutine Walk", "Error: Too few arguments, the min no of arguments is 2!"},
      {"aiScript.createScript Duty", "Script Duty successfully created."},
      {"aiScript.createScriptFlow Call", "New 0 created and added to previous statement."},
      {"aiScript.setSubroutine walk", "Call for subroutine walk successfully created."},
      {"aiScript.endScript", "Active script is closed."},
      {"aiScript.runScript Duty", "Active script is closed."},
  });
  EXPECT_EQ(bot1().getOrder(), nullptr);
  clock.time = 1.0f;
  system().run();
  EXPECT_EQ(system().getMessage(), "Executing scripts:\nDuty: Executing subroutine Beat: ");
  const auto* patrol = dynamic_cast<const PatrolOrder3d*>(bot1().getOrder());
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->getWaypoints(), (std::vector<tes2::Pos3>{{100, 0, 200}, {150, 0, 250}}));
}

// A script whose Call reaches its own subroutine again fails in its first
// frame, and the run ends, rather than recursing without end.
TEST_F(ScriptConsole, ASubroutineThatCallsItselfFailsAndRunsNoDeeper) {
  expectAnswers({
      {"aiScript.enableScripts", "1"},
      {"aiScript.createScript Loop", "Script Loop successfully created."},
      {"aiScript.createSubroutine Again Loop", "Subroutine Again created."},
      {"aiScript.createScriptFlow Call", "New 0 created and added to previous statement."},
      {"aiScript.setSubroutine Again", "Call for subroutine Again successfully created."},
      {"aiScript.endScript", "Active script is closed."},
      {"aiScript.runScript Loop", "Active script is closed."},
  });
  clock.time = 1.0f;
  system().run();
  EXPECT_EQ(system().getMessage(), "ERROR: Script Loop finished with statements left on the stack.");
  // The failed run is gone.
  clock.time = 2.0f;
  system().run();
  EXPECT_EQ(system().getMessage(), "");
}

// A MoveTo command with a direction hands its bot the order to walk on along
// it; a name that is no Vec3 variable leaves the plain MoveTo.
TEST_F(ScriptConsole, AMoveToWithADirectionOrdersTheWalkAlongIt) {
  for (const char* name : {"east", "ready", "nope"}) {
    destroyBotScriptSystem();
    expectAnswers({
        {"aiScript.setDirection east", c_unknown},
        {"aiScript.enableScripts", "1"},
        {"aiScript.bot Bot1", "Bot Bot1(0) is active."},
        {"aiScript.createScript Post", "Script Post successfully created."},
        {"aiScript.Vec3 578/10/490", ""},
        {"aiScript.Var Vec3 post", "Variable post sucessfully created."},
        {"aiScript.Vec3 1/0/0", ""},
        {"aiScript.Var Vec3 east", "Variable east sucessfully created."},
        {"aiScript.Var Bool ready", "Variable ready sucessfully created."},
        {"aiScript.Move MoveTo", "New 1 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.addWaypoint post", ""},
    });
    EXPECT_EQ(run(std::string("aiScript.setDirection ") + name), "") << name;
    expectAnswers({{"aiScript.endScript", "Active script is closed."}, {"aiScript.runScript Post", "Active script is closed."}});
    clock.time += 1.0f;
    system().run();
    const auto* direction = dynamic_cast<const DirectionOrder*>(bot1().getOrder());
    if (std::string(name) == "east") {
      ASSERT_NE(direction, nullptr);
      EXPECT_EQ(direction->getKind(), MoveOrder::Direction);
      EXPECT_EQ(direction->getDirection(), (tes2::Vec3{1, 0, 0}));
      std::vector<tes2::Pos3> route;
      direction->waypointPositions(route);
      EXPECT_EQ(route, (std::vector<tes2::Pos3>{{578, 10, 490}}));
      EXPECT_EQ(direction->getRange(), 5.0f);
    } else {
      EXPECT_EQ(direction, nullptr) << name;
      EXPECT_NE(dynamic_cast<const AreaPathOrder*>(bot1().getOrder()), nullptr) << name;
    }
  }
}

// Each case starts from a new system with Bot1 active and the script S open.
TEST_F(ScriptConsole, TheCompileStackRefusesWhatCannotGoBelowItsTop) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"a Move without a bot blocks the When",
       {{"aiScript.Var Vec3 wp1", "Variable wp1 sucessfully created."},
        {"aiScript.Var Vec3 wp2", "Variable wp2 sucessfully created."},
        {"aiScript.Parallel", "New 2 created and added to previous statement."},
        {"aiScript.Move Patrol", "New 2 created and added to previous statement."},
        {"aiScript.addWaypoint wp1", ""},
        {"aiScript.addWaypoint wp2", ""},
        {"aiScript.When", "ERROR: Previous statement was not ready to be closed."},
        // The Move is still on top: there is no When to take a condition.
        {"aiScript.setConditional wp1", c_unknown}},
       [&] { EXPECT_EQ(top()->getSubtype(), SCTMove); }},
      {"a second top-level statement underflows",
       {{"aiScript.Avoid", "New 0 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.Fire", "ERROR: Compile stack under flow. Statement not added."},
        {"aiScript.hasBreakPoint", c_unknown},
        {"aiScript.endScript", "Active script is closed."}},
       [&] { EXPECT_EQ(system().findScript("S")->getRoot(), nullptr); }},
      {"a Parallel closes with two children",
       {{"aiScript.Parallel", "New 2 created and added to previous statement."},
        {"aiScript.Avoid", "New 0 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.close", "Statement closed."},
        {"aiScript.close", "ERROR: Flow of type 1 is not yet ready to be closed."},
        {"aiScript.Fire", "New 2 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.close", "Statement closed."},
        {"aiScript.close", "Statement closed."},
        {"aiScript.close", "ERROR: No flow on stack."}},
       [&] { EXPECT_EQ(top(), nullptr); }},
      {"a When without a condition is left on the stack",
       {{"aiScript.Parallel", "New 2 created and added to previous statement."},
        {"aiScript.setConditional x", c_unknown},
        {"aiScript.When", "New 4 created and added to previous statement."},
        {"aiScript.endScript", "ERROR: 2 statements left on the compile stack."}},
       [&] { EXPECT_NE(system().getOpenScript(), nullptr); }},
      {"kind words",
       {{"aiScript.createScriptCommand Move", "ERROR: Move command needs to use \"createMoveCommand\"."},
        {"aiScript.createScriptFlow Loop", "ERROR: Unknown flow type."},
        {"aiScript.createMoveCommand Crawl", "ERROR: Unknown move command type."},
        {"aiScript.createScriptFlow wHEN", "New 4 created and added to previous statement."}},
       [&] { EXPECT_EQ(top()->getSubtype(), SFTWhen); }},
      {"negate moves a lone then-branch; the weight stays above 0",
       {{"aiScript.Var Bool alarm", "Variable alarm sucessfully created."},
        {"aiScript.If", "New 1 created and added to previous statement."},
        {"aiScript.setConditional alarm", ""},
        {"aiScript.Avoid", "New 0 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.setWeight -1", ""},
        {"aiScript.setWeight 0", ""},
        {"aiScript.close", "Statement closed."},
        {"aiScript.negate", ""}},
       [&] {
         ASSERT_EQ(top()->getSubtype(), SFTIf);
         EXPECT_EQ(top()->getChild(0), nullptr);
         ASSERT_NE(top()->getChild(1), nullptr);
         EXPECT_EQ(top()->getChild(1)->getSubtype(), SCTAvoid);
         EXPECT_EQ(static_cast<ScriptCommand*>(top()->getChild(1))->getWeight(), 100.0f);
         ScriptStatement* ifFlow = top();
         EXPECT_EQ(run("aiScript.Fire"), "New 2 created and added to previous statement.");
         EXPECT_EQ(ifFlow->getChild(0)->getSubtype(), SCTFire);
       }},
      {"a name taken in other letters leaves no script open",
       {{"aiScript.createScript s", "ERROR: Script s already exists! \n No new script created."},
        {"aiScript.Var Bool a", c_unknown},
        {"aiScript.Avoid", "ERROR: Could not create updater for variable 0. \nThere is no script set as active."}},
       [&] { EXPECT_EQ(system().getOpenScript(), nullptr); }},
      {"a Serial takes two children and closes",
       {{"aiScript.Serial", "New 3 created and added to previous statement."},
        {"aiScript.Avoid", "New 0 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.Fire", "Previous statement was closeable.\nNew 2 created and added to previous statement."},
        {"aiScript.addBot", "Bot Bot1 added to command."},
        {"aiScript.endScript", "Active script is closed."}},
       [&] {
         const ScriptStatement* root = system().findScript("S")->getRoot();
         ASSERT_NE(root, nullptr);
         EXPECT_EQ(root->getSubtype(), SFTSerial);
         EXPECT_NE(root->getChild(1), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    destroyBotScriptSystem();
    expectAnswers({{"aiScript.enableScripts", "1"},
                   {"aiScript.bot Bot1", "Bot Bot1(0) is active."},
                   {"aiScript.createScript S", "Script S successfully created."}});
    expectAnswers(c.steps);
    c.check();
  }
}

TEST_F(ScriptConsole, VariablesBotsAndUpdaters) {
  expectAnswers({
      {"aiScript.enableScripts", "1"},
      {"aiScript.createScript V", "Script V successfully created."},
      {"aiScript.Bool 1", ""},
      {"aiScript.Var Bool a", "Variable a sucessfully created."},
      {"aiScript.Bool 0", ""},
      {"aiScript.Var bool b", "Variable b sucessfully created."},
      {"aiScript.Var Information i", "Variable i sucessfully created."},
      {"aiScript.createScriptVariable Info j", "Variable j sucessfully created."},
      {"aiScript.Var Text x", "ERROR: Unknown variable type of variable: x."},
      {"aiScript.Var Bool a", "ERROR: Variable: a already exists."},
      {"aiScript.Var Bool A", "Variable A sucessfully created."},
      {"aiScript.botId -1", "Bot with id: -1 could not be found."},
      {"aiScript.Float 2.5", ""},
      {"aiScript.Var Float f", "Variable f sucessfully created."},
      {"aiScript.createBotUpdater HEALTH Bot1 f", "New bot updater for f created and added to previous statement."},
      {"aiScript.createBotUpdater Exists Bot1 f",
       "ERROR: Could not create updater for variable f. \nThe variable is not of type bool."},
      {"aiScript.Upd PlayerExists f",
       "ERROR: Could not create updater for variable f. \nUpdaters for player is not yet implemented."},
      // No updater of its own: the answer stays the previous one.
      {"aiScript.Upd BotExists f",
       "ERROR: Could not create updater for variable f. \nUpdaters for player is not yet implemented."},
      {"aiScript.GUpd BotExists f",
       "ERROR: Could not create updater for variable f. \nUpdaters for player is not yet implemented."},
  });
  EXPECT_EQ(variable<ScriptBool>("V", "a").value, 1);
  EXPECT_EQ(variable<ScriptBool>("V", "b").value, 0);
  EXPECT_EQ(int32_t(variable<ScriptInfo>("V", "i").value), -1);
  EXPECT_EQ(int32_t(variable<ScriptInfo>("V", "j").value), -1);
  EXPECT_EQ(variable<ScriptFloat>("V", "f").value, 2.5f);
  // The HEALTH updater is the only statement; the refusals added none.
  ASSERT_NE(top(), nullptr);
  EXPECT_EQ(top()->getKind(), SSKUpdater);
  Script& script = *system().getOpenScript();
  EXPECT_EQ(script.beginGlobalUpdaters(), script.endGlobalUpdaters());
  expectAnswers({
      {"aiScript.endScript", "Active script is closed."},
      {"aiScript.createScript W", "Script W successfully created."},
      {"aiScript.bot nobody", "Bot with name: nobody could not be found."},
      {"aiScript.Avoid", "New 0 created and added to previous statement."},
      {"aiScript.addBot", "No active bot is available to be added to command."},
      {"aiScript.addBot f", "ERROR: Variable f does not exist."},
  });
  EXPECT_EQ(static_cast<ScriptCommand*>(top())->getBotCount(), 0u);
}

TEST_F(ScriptConsole, WhatTheScriptStateOffers) {
  test::ErrorLog errors;
  expectAnswers({
      {"aiScript.If", c_unknown},
      {"aiScript.createScript x", c_unknown},
      {"aiScript.runScript x", c_unknown},
      {"aiScript.setInformationGridDimension 64", ""},
      {"aiSettings.getInformationGridDimension", "64"},
  });
  g_failNextAllocation = true;
  EXPECT_EQ(run("aiScript.enableScripts"), "0");
  g_failNextAllocation = false;
  EXPECT_EQ(errors.texts(), std::vector<std::string>{"AI::Allocation failed"});
  expectAnswers({
      {"aiScript.If", c_unknown},
      {"aiScript.enableScripts", "1"},
      {"aiScript.enableScripts", "0"},
      {"aiScript.runScript nope", "Failed to find script: nope"},
      {"aiScript.hasBreakPoint", c_unknown},
      {"aiScript.Var Bool a", c_unknown},
      {"aiScript.addBot", c_unknown},
      {"aiScript.createScript B", "Script B successfully created."},
      {"aiScript.Parallel", "New 2 created and added to previous statement."},
      {"aiScript.setConditional a", c_unknown},
      {"aiScript.negate", c_unknown},
      {"aiScript.setSubroutine x", c_unknown},
      {"aiScript.addWaypoint x", c_unknown},
      {"aiScript.setWeight 5", c_unknown},
      {"aiScript.hasBreakPoint", "0"},
      {"aiScript.hasBreakPoint 1", ""},
      {"aiScript.hasBreakPoint", "1"},
      {"aiScript.createScriptFlow Call", "New 0 created and added to previous statement."},
      {"aiScript.setSubroutine nope", "ERROR: Subroutine nope does not exist."},
  });
}

}  // namespace
}  // namespace orka::ks::ai::scriptconsoletest
