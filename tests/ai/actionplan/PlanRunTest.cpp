// A whole plan run at 30 Hz, stepped as the bot steps its plan, with the
// plan printer's view of it along the way.
#include <gtest/gtest.h>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/actionplan/BAPTriggerView.h"
#include "ai/actionplan/PlanPrinter.h"
#include "tests/ai/actionplan/PlanDoubles.h"

namespace orka::ks::ai::test {
namespace {

constexpr uint64_t bit(int n) { return uint64_t(1) << n; }

struct PrinterView {
  std::vector<std::string> texts;
  std::vector<int32_t> depths;
  std::vector<int32_t> active;
};

PrinterView print(const BAPStatement* plan, IBot& bot) {
  PrinterView view;
  PlanPrinter printer(plan, bot);
  printer.collectTexts(view.texts);
  printer.collectDepths(view.depths);
  printer.collectActive(view.active);
  return view;
}

struct PlanRun : ::testing::Test {
  PlanRun() {
    activateOwnStatements(interpreter);
    for (BAPControlEntry* entry : {&poseEntry, &aimEntry, &moveEntry}) interpreter.addEntryAllLevels(entry);
    bot.interpreter = &interpreter;
  }
  SteppedClock clock;
  StepLog log;
  BAPInterpreter interpreter{31};
  RecordingEntry poseEntry{BAPSTSoldierPose, log};
  RecordingEntry aimEntry{BAPSTAimAt, log};
  RecordingEntry moveEntry{BAPSTMoveTo, log};
  PlanBot bot;
};

TEST_F(PlanRun, SerialOfParallelWhileAndEndRunsToItsEnd) {
  auto* parallel = new BAPFlowCParallel(7, true);
  parallel->addStatement(new TestAction("A", BAPSTSoldierPose, bit(8), 3, &log));
  auto* b = new TestAction("B", BAPSTSoldierPose, bit(8), 1, &log);
  parallel->addStatement(b);
  parallel->addStatement(new TestAction("C", BAPSTAimAt, bit(10), 3, &log));
  auto* d = new TestAction("D", BAPSTMoveTo, 0, 1, &log);
  auto* loop = new BAPFlowCWhile(new BAPConNot(new BAPConTime(2.0f, false, false)), d, 7);
  auto* root = new BAPFlowCSerial({parallel, loop, new BAPFlowCEnd(7, 0, nullptr)}, 7);
  root->take(&bot);

  const std::vector<std::string> texts = {"BAPSTSerial",  "BAPSTParallel", "BAPSTSoldierPose", "BAPSTSoldierPose",
                                          "BAPSTAimAt",   "BAPSTWhile",    "BAPSTMoveTo",      "BAPSTPlanEnd"};
  const std::vector<int32_t> depths = {0, 1, 2, 2, 2, 1, 2, 1};

  // Steps 0 to 2: A and C side by side; B shares A's input and never runs.
  for (int step = 0; step < 3; ++step) {
    log.clear();
    const StepResult result = runStep(interpreter, root, bot);
    EXPECT_EQ(log, (StepLog{"entry:A", "A", "entry:C", "C"})) << step;
    EXPECT_TRUE(result.ok && result.result && !result.finished) << step;
    if (step == 0) {
      const PrinterView view = print(root, bot);
      EXPECT_EQ(view.texts, texts);
      EXPECT_EQ(view.depths, depths);
      EXPECT_EQ(view.active, (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, 0}));
    }
    clock.advance();
  }
  EXPECT_EQ(b->ran, 0);

  // The While's timer starts at its first test: D runs at every step until it fires.
  const float end = clock.now() + 2.0f;
  int dSteps = 0;
  int expectedDSteps = 0;
  for (int step = 3; float(step) * (1.0f / 30.0f) < end; ++step) ++expectedDSteps;
  for (;;) {
    log.clear();
    const StepResult result = runStep(interpreter, root, bot);
    ASSERT_TRUE(result.ok && !result.finished);
    if (log.empty()) break;  // the timer fired: the While finished without its body
    EXPECT_EQ(log, (StepLog{"entry:D", "D"}));
    if (++dSteps == 1) {
      const PrinterView view = print(root, bot);
      EXPECT_EQ(view.texts, texts);
      EXPECT_EQ(view.active, (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 1, 0}));
    }
    clock.advance();
    ASSERT_LT(dSteps, 100);
  }
  EXPECT_EQ(dSteps, expectedDSteps);
  EXPECT_GE(clock.now(), end);
  const PrinterView atEnd = print(root, bot);
  EXPECT_EQ(atEnd.depths, depths);
  EXPECT_EQ(atEnd.active, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 1}));

  // The End fails the plan and finishes it: the bot ends the plan here.
  clock.advance();
  const StepResult last = runStep(interpreter, root, bot);
  EXPECT_FALSE(last.ok);
  EXPECT_TRUE(last.finished);
  EXPECT_EQ(b->ran, 0);
  BotScript::destroy(&bot, root);
}

TEST_F(PlanRun, PrinterShowsAnIfWithoutElseAndLooksThroughWrappers) {
  auto* plan = new BAPFlowCIf(new BAPConTrue, new BAPInfoWrapperNumber(4, new TestAction("M", BAPSTMoveTo, 0, 2), 1),
                              nullptr, 1, false);
  PrinterView view = print(plan, bot);
  EXPECT_EQ(view.texts, (std::vector<std::string>{"BAPSTIf(If)", "BAPSTMoveTo", "BAPSTIf(Else)", ""}));
  EXPECT_EQ(view.depths, (std::vector<int32_t>{0, 1, 0, 1}));
  // No branch chosen: the missing else equals the missing current branch,
  // but the then branch is tested first and does not equal it.
  EXPECT_EQ(view.active, (std::vector<int32_t>{1, 0, 0, 1}));
  runStep(interpreter, plan, bot);
  view = print(plan, bot);
  EXPECT_EQ(view.active, (std::vector<int32_t>{1, 1, 0, 0}));
  std::string text;
  plan->getDebugText(text);
  EXPECT_EQ(text, "If, currently executing Then block...");
  delete plan;

  const PrinterView none = print(nullptr, bot);
  EXPECT_EQ(none.texts, (std::vector<std::string>{""}));
  EXPECT_EQ(none.active, (std::vector<int32_t>{1}));
}

TEST_F(PlanRun, PrinterShowsATriggersPressAndStartCondition) {
  struct Trigger : TestAction, BAPTriggerView {
    Trigger() : TestAction("t", BAPSTTriggerContinously, 0, 1) {}
    bool hasPressed() const override { return pressed; }
    BAPCondition* getStartCondition() const override { return start.get(); }
    bool pressed = false;
    std::unique_ptr<BAPCondition> start = std::make_unique<BAPConValueHysteresis>(nullptr, 0.5f);
  };
  Trigger trigger;
  EXPECT_EQ(print(&trigger, bot).texts, (std::vector<std::string>{"BAPSTTriggerContinously NoTr StrtT "}));
  trigger.pressed = true;
  trigger.start = std::make_unique<BAPConFalse>();
  EXPECT_EQ(print(&trigger, bot).texts, (std::vector<std::string>{"BAPSTTriggerContinously Trig StrtF "}));
  // Read for its shape only, the plan's conditions are left alone: the state
  // report reads plans whose conditions may point at lost equipment.
  struct Counted : BAPCondition {
    bool evaluate(IBot&) override { return ++evaluated > 0; }
    int32_t getConditionId() const override { return 0; }
    int evaluated = 0;
  };
  auto counted = std::make_unique<Counted>();
  Counted* seen = counted.get();
  trigger.start = std::move(counted);
  std::vector<std::string> texts;
  PlanPrinter(&trigger).collectTexts(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"BAPSTTriggerContinously Trig "}));
  EXPECT_EQ(seen->evaluated, 0);
}

}  // namespace
}  // namespace orka::ks::ai::test
