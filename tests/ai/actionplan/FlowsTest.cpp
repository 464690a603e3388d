// Flows, the five small statements and the wrappers, each run through an
// interpreter that lets every statement run itself.
#include <gtest/gtest.h>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "tests/ai/actionplan/PlanDoubles.h"

namespace orka::ks::ai::test {
namespace {

struct Flows : ::testing::Test {
  Flows() {
    activateOwnStatements(interpreter);
    for (BAPStatementType type : {BAPSTMoveTo, BAPSTAimAt, BAPSTTrigger}) interpreter.activateDefault(type, BLLFull);
    bot.interpreter = &interpreter;
  }
  StepResult step(BAPStatement& statement) { return runStep(interpreter, &statement, bot); }
  TestAction* action(const char* name, int steps, uint64_t mask = 0, BAPStatementType type = BAPSTMoveTo) {
    return new TestAction(name, type, mask, steps, &log);
  }
  SteppedClock clock;
  StepLog log;
  BAPInterpreter interpreter{31};
  PlanBot bot;
};

TEST_F(Flows, SerialRunsChildrenInTurnAndHoldsOnAFailure) {
  BAPFlowCSerial empty(0);
  for (int i = 0; i < 2; ++i) {
    const StepResult result = step(empty);
    EXPECT_TRUE(result.ok && result.finished);
  }
  EXPECT_EQ(empty.getMask(), 0u);

  TestAction* second = action("b", 0);
  second->fails = true;
  BAPFlowCSerial serial({action("a", 1, 1), second, action("c", 1, 4)}, 0);
  EXPECT_EQ(serial.getMask(), 1u);
  EXPECT_TRUE(step(serial).ok);
  for (int i = 0; i < 3; ++i) {
    const StepResult result = step(serial);
    EXPECT_FALSE(result.ok || result.finished);
  }
  EXPECT_EQ(log, (StepLog{"a", "b", "b", "b"}));
  second->fails = false;
  second->steps = 1;
  EXPECT_FALSE(step(serial).finished);
  const StepResult last = step(serial);
  EXPECT_TRUE(last.ok && last.finished);
  EXPECT_EQ(serial.getMask(), 1u);  // rewound to the first child
}

TEST_F(Flows, ParallelClaimsInputsInListOrder) {
  BAPFlowCParallel all(0);
  EXPECT_TRUE(step(all).finished);
  BAPFlowCParallel any(0, false);
  EXPECT_FALSE(step(any).finished);

  BAPFlowCParallel parallel(0);
  parallel.addStatement(nullptr);  // a statement its builder could not make
  auto* serial = new BAPFlowCSerial({action("s1", 1, 2), action("s2", 1, 8)}, 0);
  parallel.addStatement(action("first", 1, 1));
  parallel.addStatement(action("overlap", 1, 1));
  parallel.addStatement(serial);
  EXPECT_EQ(parallel.getMask(), 3u);
  const StepResult result = step(parallel);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.finished);  // the Serial goes on
  EXPECT_EQ(parallel.getChildren().size(), 3u);
  EXPECT_EQ(log, (StepLog{"first", "s1"}));
  // The Parallel's mask keeps the Serial's mask from when it was added.
  EXPECT_EQ(serial->getMask(), 8u);
  EXPECT_EQ(parallel.getMask(), 3u);
}

TEST_F(Flows, IfChoosesOnceOrAtEveryStep) {
  BAPFlowCIf missing(new BAPConTrue, nullptr, action("else", 1), 0, false);
  const StepResult none = step(missing);
  EXPECT_TRUE(none.ok && none.finished);
  EXPECT_TRUE(log.empty());

  auto* timer = new BAPConTime(0.5f, false, true);  // true from 0.5 on
  BAPFlowCIf once(new BAPConNot(timer), action("then", 3), action("else", 1), 0, false);
  for (float t : {0.0f, 1.0f, 2.0f, 3.0f}) {
    clock.set(t);
    step(once);
  }
  EXPECT_EQ(log, (StepLog{"then", "then", "then", "else"}));
  std::string text;
  once.getDebugText(text);
  EXPECT_EQ(text, "If, now about to test condition...");

  log.clear();
  clock.set(0.0f);
  BAPFlowCIf every(new BAPConNot(new BAPConTime(0.5f, false, true)), action("then", 3), action("else", 3), 0, true);
  for (float t : {0.0f, 1.0f, 1.1f}) {
    clock.set(t);
    step(every);
  }
  EXPECT_EQ(log, (StepLog{"then", "else", "then"}));
}

TEST_F(Flows, WhileTestsAfterTheBodyOrAtEveryStep) {
  BAPFlowCWhile never(new BAPConFalse, action("body", 1), 0);
  EXPECT_TRUE(step(never).finished);
  EXPECT_TRUE(log.empty());

  auto* body = action("body", 2);
  BAPFlowCWhile after(new BAPConTime(0.5f, false, true), body, true, 0);
  auto* always = new BAPFlowCWhile(new BAPConNot(new BAPConTime(0.5f, false, true)), action("cut", 2), false, 0);
  clock.set(1.0f);
  EXPECT_FALSE(step(after).finished);
  clock.set(1.1f);  // the condition is false now, the body runs to its end
  EXPECT_FALSE(step(after).finished);
  EXPECT_TRUE(step(after).finished);
  EXPECT_EQ(body->ran, 2);
  clock.set(0.0f);
  EXPECT_FALSE(step(*always).finished);
  clock.set(1.0f);  // cut off in the middle of its body
  EXPECT_TRUE(step(*always).finished);
  delete always;
}

TEST_F(Flows, WaitEndAndTheBotsSettings) {
  BAPFlowCWait wait(new BAPConTrue, 0);
  StepResult result = step(wait);
  EXPECT_TRUE(result.ok && result.finished);

  struct Case {
    int32_t mode;
    int condition;  // -1 none, 0 false, 1 true
    bool ok;
    bool finished;
  };
  const Case cases[] = {{0, 0, true, false}, {0, 1, false, true}, {0, -1, false, true}, {1, 1, true, true},
                        {1, 0, true, false}, {1, -1, false, true}, {2, 1, true, false}, {2, 0, true, true},
                        {2, -1, false, false}};
  for (const Case& c : cases) {
    BAPCondition* condition = c.condition < 0 ? nullptr
                              : c.condition ? static_cast<BAPCondition*>(new BAPConTrue)
                                            : static_cast<BAPCondition*>(new BAPConFalse);
    BAPFlowCEnd end(0, c.mode, condition);
    result = step(end);
    EXPECT_EQ(result.ok, c.ok) << c.mode << " " << c.condition;
    EXPECT_EQ(result.finished, c.finished) << c.mode << " " << c.condition;
  }

  PlanDataObject amount;
  amount.count = 1;
  PlanDataObject object;
  object.handle = 12;
  bot.shotsAt[12] = 0;
  BAPNotifyBot notify(0, &amount, &object);
  step(notify);
  result = step(notify);
  EXPECT_TRUE(result.ok && result.finished);
  EXPECT_EQ(bot.shotsAt[12], 2);
  {
    RecordedLog recorded;
    BAPNotifyBot unknown(3, &amount, &object);
    EXPECT_TRUE(step(unknown).finished);
    EXPECT_EQ(RecordedLog::texts(), (std::vector<std::string>{"Unkown type"}));
  }

  BAPICChangeVehicle change(44);
  EXPECT_TRUE(step(change).finished);
  EXPECT_EQ(bot.vehicleToChangeTo, 44u);
  BAPICChangeVehicle clear(c_noAIObjectHandle);
  step(clear);
  EXPECT_EQ(bot.vehicleToChangeTo, c_noAIObjectHandle);
  BAPICScout scout;
  EXPECT_TRUE(step(scout).finished);
  EXPECT_TRUE(bot.scout);
  for (const BAPStatement* statement : std::initializer_list<const BAPStatement*>{&wait, &notify, &change, &scout}) {
    EXPECT_TRUE(statement->isFlow());
    EXPECT_EQ(statement->getMask(), 0u);
  }
}

TEST_F(Flows, WrappersPassTheirStatementOn) {
  auto* serial = new BAPFlowCSerial({action("a", 1, 1), action("b", 1, 2)}, 0);
  BAPInfoWrapperTarget wrapper(9, true, false, 3, -1, serial, 77);
  EXPECT_EQ(wrapper.getMask(), 1u);
  EXPECT_FALSE(step(wrapper).finished);
  EXPECT_EQ(wrapper.getMask(), 2u);
  EXPECT_TRUE(step(wrapper).finished);
  EXPECT_EQ(wrapper.getInfoKind(), 0);
  EXPECT_EQ(wrapper.getCreator(), 77);
  EXPECT_EQ(wrapper.mode, -1);
  EXPECT_EQ(wrapper.getType(), BAPSTInfoWrapper);

  BAPInfoWrapperLocation lost(12345, action("m", 1), 0);
  EXPECT_TRUE(lost.isObject);
  EXPECT_EQ(lost.position.x, 0.0f);
  EXPECT_EQ(lost.getInfoKind(), 6);
  if (!getHandleTable()) makeHandleTable();
  FakeAIObject object;
  object.setPosition({5.0f, 1.0f, 7.0f});
  BAPInfoWrapperLocation found(object.getHandle(), action("m", 1), 0);
  object.setPosition({0.0f, 0.0f, 0.0f});  // the goal keeps the position of its construction
  EXPECT_EQ(found.position.x, 5.0f);
  EXPECT_EQ(found.position.z, 7.0f);

  RecordedLog recorded;
  Held<FakeWeapon> weapon;
  weapon->magazines = {17, 30};
  weapon->stateValue = 0.25f;
  PlanDataObject source(weapon.object);
  PlanDataObject rounds;
  PlanDataObject heat;
  BAPWeaponWrapper once(0, &rounds, &source, 0);
  StepResult result = step(once);
  EXPECT_TRUE(result.ok && result.finished);
  EXPECT_EQ(rounds.count, 17);
  BAPWeaponWrapper keeps(1, BAPWeaponWrapper::FloatTarget{&heat}, &source, 1);
  result = step(keeps);
  EXPECT_TRUE(result.ok && !result.finished);
  EXPECT_FLOAT_EQ(heat.value, 0.25f);
  // A value id that does not fit the form writes nothing; an unknown one is logged at each step.
  BAPWeaponWrapper mismatched(1, &rounds, &source, 0);
  weapon->stateValue = 0.5f;
  step(mismatched);
  BAPWeaponWrapper unknown(2, &rounds, &source, 0);
  result = step(unknown);
  step(unknown);
  EXPECT_TRUE(result.ok && result.finished);
  EXPECT_EQ(rounds.count, 17);
  EXPECT_EQ(RecordedLog::texts(), (std::vector<std::string>{"Unknown integer valueId", "Unknown integer valueId",
                                                             "Unknown valueId", "Unknown valueId"}));
}

TEST_F(Flows, DefaultTextAndFlowClassification) {
  TestAction move("m", BAPSTMoveTo, 0, 1);
  std::string text = "old";
  move.getDebugText(text);
  EXPECT_EQ(text, "Standard debug.");
  EXPECT_FALSE(isFlowType(BAPSTMoveTo));
  EXPECT_FALSE(isFlowType(BAPSTSoldierPose));
  EXPECT_TRUE(isFlowType(BAPSTEvaluate));
  EXPECT_TRUE(isFlowType(BAPSTWeaponWrapper));
}

}  // namespace
}  // namespace orka::ks::ai::test
