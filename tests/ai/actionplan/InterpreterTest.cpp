// The interpreter's table: install rules, dispatch, the wait for an inactive
// object and the plan tracer.
#include <gtest/gtest.h>

#include "ai/actionplan/BAPFlows.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/planinterpreter/PlanTracer.h"
#include "tests/ai/actionplan/PlanDoubles.h"
#include "tests/common/TeamPlayer.h"

namespace orka::ks::ai::test {
namespace {

constexpr uint32_t typeBit(BAPStatementType type) { return 1u << uint32_t(type); }

TEST(Interpreter, FreshInterpreterFailsEveryStatementFlowsToo) {
  BAPInterpreter interpreter(31);
  PlanBot bot;
  bot.interpreter = &interpreter;
  auto* serial = new BAPFlowCSerial(0);
  TestAction action("a", BAPSTMoveTo, 0, 1);
  for (BAPStatement* statement : {static_cast<BAPStatement*>(serial), static_cast<BAPStatement*>(&action)}) {
    const StepResult step = runStep(interpreter, statement, bot);
    EXPECT_FALSE(step.ok);
    EXPECT_TRUE(step.finished);
    EXPECT_FALSE(step.result);
  }
  EXPECT_EQ(action.ran, 0);
  delete serial;
}

TEST(Interpreter, InstallRulesOfEntriesAndDefaults) {
  EntryTankMoveTo tank;
  EntryMoveToMedium medium;
  {
    BAPInterpreter interpreter(31);
    EXPECT_TRUE(interpreter.addEntryAllLevels(&tank));
    EXPECT_FALSE(interpreter.addEntry(BLLMedium, &medium));  // the slot is taken
    for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) EXPECT_EQ(interpreter.getEntry(BAPSTMoveTo, level), &tank);
  }
  {
    BAPInterpreter interpreter(31);
    EXPECT_TRUE(interpreter.addEntry(BLLMedium, &medium));
    EXPECT_TRUE(interpreter.addEntryAllLevels(&tank));  // stops at Medium
    EXPECT_EQ(interpreter.getEntry(BAPSTMoveTo, BLLFull), &tank);
    EXPECT_EQ(interpreter.getEntry(BAPSTMoveTo, BLLMedium), &medium);
    EXPECT_EQ(interpreter.getEntry(BAPSTMoveTo, BLLLight), &medium);
  }
  {
    // Removal clears this entry's slots and bit 7 at every level, nothing else.
    BAPInterpreter interpreter(31);
    EntryTankTurnTo turn;
    interpreter.addEntryAllLevels(&tank);
    interpreter.addEntryAllLevels(&turn);
    interpreter.activateDefault(BAPSTSerial, BLLFull);
    EXPECT_TRUE(interpreter.removeEntry(BLLMedium, &medium));  // not installed: no change
    EXPECT_TRUE(interpreter.removeEntry(BLLFull, &tank));
    for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) {
      EXPECT_EQ(interpreter.getEntry(BAPSTMoveTo, level), nullptr);
      EXPECT_EQ(interpreter.getLevelMask(level), typeBit(BAPSTTurn) | typeBit(BAPSTSerial));
    }
  }
  {
    // The default at Full serves every level; an entry still fits where none stands.
    BAPInterpreter interpreter(31);
    EXPECT_TRUE(interpreter.activateDefault(BAPSTSerial, BLLFull));
    for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) EXPECT_TRUE(interpreter.isDefaultActive(BAPSTSerial, level));
    EXPECT_TRUE(interpreter.addEntryAllLevels(&tank));
    EXPECT_FALSE(interpreter.activateDefault(BAPSTMoveTo, BLLLight));  // an entry stands there
    EXPECT_FALSE(interpreter.activateDefault(BAPSTUndefined, BLLFull));
  }
  {
    // Level 3 answers true and changes nothing.
    BAPInterpreter interpreter(31);
    EXPECT_TRUE(interpreter.addEntry(BLLNone, &tank));
    EXPECT_TRUE(interpreter.activateDefault(BAPSTSerial, BLLNone));
    EXPECT_TRUE(interpreter.removeEntry(BLLNone, &tank));
    for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight}) EXPECT_EQ(interpreter.getLevelMask(level), 0u);
  }
}

TEST(Interpreter, PlaneRollLandsInTheResetControlsRow) {
  BehaviourRegistry registry;
  AISettings settings;
  AIConsole console;
  settings.setNVehiclesTypes(1);
  settings.setVehicle(0, "Plane");
  console.addInterpreterEntry("Plane", "PlaneRoll");
  BAPInterpreter* interpreter = settings.getInterpreter(0);
  ASSERT_NE(interpreter, nullptr);
  EXPECT_EQ(interpreter->getEntry(BAPSTResetControls, BLLFull), console.findInterpreterEntry("PlaneRoll"));
  EXPECT_EQ(interpreter->getLevelMask(BLLFull), typeBit(BAPSTResetControls));
  EXPECT_EQ(BAPSTResetControls, 13);
}

TEST(Interpreter, DispatchesToTheEntryOrTheStatementAndFailsOutsideTheColumns) {
  StepLog log;
  RecordingEntry entry(BAPSTMoveTo, log);
  BAPInterpreter interpreter(31);
  interpreter.addEntry(BLLMedium, &entry);
  interpreter.activateDefault(BAPSTAimAt, BLLFull);
  PlanBot bot;
  TestAction move("move", BAPSTMoveTo, 0, 1, &log);
  TestAction aim("aim", BAPSTAimAt, 0, 1, &log);

  bot.lod = BLLMedium;
  EXPECT_TRUE(runStep(interpreter, &move, bot).result);
  EXPECT_TRUE(runStep(interpreter, &aim, bot).result);
  EXPECT_EQ(log, (StepLog{"entry:move", "move", "aim"}));
  bot.lod = BLLFull;  // nothing for moves at Full
  StepResult step = runStep(interpreter, &move, bot);
  EXPECT_FALSE(step.result || step.ok);
  // A level outside the three columns counts as unhandled.
  bot.lod = BLLNone;
  step = runStep(interpreter, &aim, bot);
  EXPECT_FALSE(step.result || step.ok);
  EXPECT_TRUE(step.finished);
  bot.lod = BotLodLevel(-1);
  EXPECT_FALSE(runStep(interpreter, &aim, bot).result);
  EXPECT_EQ(log.size(), 3u);
}

TEST(Interpreter, ABotWithoutItsPlayerAliveHoldsOneMoreStepAfterItLives) {
  // The real bot: held while its player does not live, and once after.
  Bot bot(0);
  auto* fallen = new tes2::test::TeamPlayer(1, 1, "Dale", false);
  auto* alive = new tes2::test::TeamPlayer(1, 1, "Dale", true);
  bot.setPlayer(fallen);
  BAPInterpreter interpreter(31);
  TestAction action("a", BAPSTMoveTo, 0, 1);
  for (int i = 0; i < 2; ++i) {
    const StepResult step = runStep(interpreter, &action, bot);
    EXPECT_TRUE(step.ok && !step.finished && step.result);
  }
  bot.setPlayer(alive);
  StepResult step = runStep(interpreter, &action, bot);
  EXPECT_TRUE(step.ok && !step.finished && step.result);
  step = runStep(interpreter, &action, bot);  // now the empty table answers
  EXPECT_FALSE(step.ok || step.result);
  EXPECT_EQ(action.ran, 0);
  bot.setPlayer(nullptr);
  fallen->release();
  alive->release();
}

TEST(Interpreter, TracerHoldsEachRunningStatementOnceAndLogsLevelTwo) {
  RecordedLog log;
  BAPInterpreter interpreter(31);
  activateOwnStatements(interpreter);
  interpreter.activateDefault(BAPSTMoveTo, BLLFull);
  PlanBot bot;
  bot.index = 4;
  bot.interpreter = &interpreter;
  bot.tracer = std::make_unique<PlanTracer>();
  auto* first = new TestAction("first", BAPSTMoveTo, 0, 2);
  auto* second = new TestAction("second", BAPSTMoveTo, 0, 2);
  BAPFlowCSerial serial({first, second}, 0);
  bot.tracer->setRule(0, &serial, {2, -1});
  bot.tracer->setRule(1, first, {3, 5});  // another bot

  using Running = std::list<const BAPStatement*>;
  runStep(interpreter, &serial, bot);
  EXPECT_EQ(bot.tracer->getRunning(), (Running{&serial, first}));
  runStep(interpreter, &serial, bot);  // first finishes
  EXPECT_EQ(bot.tracer->getRunning(), (Running{&serial}));
  runStep(interpreter, &serial, bot);
  runStep(interpreter, &serial, bot);  // the sequence finishes
  EXPECT_TRUE(bot.tracer->getRunning().empty());
  EXPECT_EQ(RecordedLog::texts(), std::vector<std::string>(4, "Standard debug."));
  EXPECT_FALSE(bot.tracer->endStatement(first));
  bot.tracer->clear();
  runStep(interpreter, &serial, bot);
  EXPECT_EQ(RecordedLog::texts().size(), 4u);
}

TEST(Interpreter, TheBotsScriptStepAndTheOwnershipProtocol) {
  struct BareScript : BotScript {
    bool execute(IBot&, bool& ok, bool& finished) override {
      ok = true;
      finished = true;
      return true;
    }
  };
  BAPInterpreter interpreter(31);
  PlanBot bot;
  BareScript bare;
  bool ok = false;
  bool finished = false;
  EXPECT_TRUE(interpreter.interpretScript(&bare, bot, ok, finished));
  EXPECT_TRUE(ok && finished);
  auto* action = new TestAction("a", BAPSTMoveTo, 0, 1);
  EXPECT_FALSE(interpreter.interpretScript(action, bot, ok, finished));  // the empty table
  EXPECT_EQ(action->ran, 0);

  int behaviour = 0;
  EXPECT_TRUE(action->take(&behaviour));
  EXPECT_FALSE(action->take(&bot));
  EXPECT_FALSE(action->switchOwner(&interpreter, &bot));
  EXPECT_TRUE(action->switchOwner(&behaviour, &bot));
  EXPECT_FALSE(BotScript::destroy(&behaviour, action));
  EXPECT_TRUE(BotScript::destroy(&bot, action));
}

TEST(Interpreter, BotMakesAndDropsItsPlanTracer) {
  Bot bot(3);
  EXPECT_EQ(bot.getPlanTracer(), nullptr);
  bot.setPlanTracing(true);
  PlanTracer* tracer = bot.getPlanTracer();
  ASSERT_NE(tracer, nullptr);
  EXPECT_TRUE(tracer->isEnabled());
  EXPECT_EQ(tracer->getDetailCap(), 3);
  bot.setPlanTracing(true);
  EXPECT_EQ(bot.getPlanTracer(), tracer);
  bot.setPlanTracing(false);
  EXPECT_EQ(bot.getPlanTracer(), nullptr);
  EXPECT_EQ(bot.getBotIndex(), 3);
  bot.setScoutFlag();
  EXPECT_TRUE(bot.getScoutFlag());
  EXPECT_EQ(bot.getTargetVehicle(), c_noAIObjectHandle);
}

}  // namespace
}  // namespace orka::ks::ai::test
