#pragma once
// Plan doubles for tests: an action whose steps the test scripts, an entry
// that records what it runs, an interpreter set up with both, and the step
// of a plan as the bot takes it.
#include <memory>
#include <string>
#include <vector>

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "tests/ai/FakeAIWorld.h"

namespace orka::ks::ai::test {

using StepLog = std::vector<std::string>;

// Finishes at its n-th step (then starts over); 0 never finishes. ok false
// when told to fail.
class TestAction : public BAPStatement, public PlanPool<TestAction, 10> {
  ORKA_PLAN_POOLED(TestAction, 10)
  TestAction(std::string name, BAPStatementType type, uint64_t mask, int steps, StepLog* log = nullptr)
      : BAPStatement(0, mask), name(std::move(name)), type(type), steps(steps), log(log) {}
  bool execute(IBot&, bool& ok, bool& finished) override {
    if (log) log->push_back(name);
    ++ran;
    ok = !fails;
    finished = steps > 0 && ++progress >= steps;
    if (finished) progress = 0;
    return true;
  }
  BAPStatementType getType() const override { return type; }
  bool isFlow() const override { return isFlowType(type); }
  void setStatementMask(uint64_t mask) { setMask(mask); }

  std::string name;
  BAPStatementType type;
  int steps;
  StepLog* log;
  int progress = 0;
  int ran = 0;
  bool fails = false;
};

// Records "entry:<action>" and runs the test action's step.
class RecordingEntry final : public BAPControlEntry {
 public:
  RecordingEntry(BAPStatementType type, StepLog& log) : m_type(type), m_log(log) {}
  bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) override {
    auto* action = dynamic_cast<TestAction*>(&statement);
    m_log.push_back("entry:" + (action ? action->name : std::string("?")));
    return action ? action->execute(bot, ok, finished) : BAPControlEntry::execute(statement, bot, ok, finished);
  }
  BAPStatementType getStatementType() const override { return m_type; }

 private:
  BAPStatementType m_type;
  StepLog& m_log;
};

// The flows and the five small statements run themselves at every level.
inline void activateOwnStatements(BAPInterpreter& interpreter) {
  for (BAPStatementType type : {BAPSTParallel, BAPSTSerial, BAPSTPlanEnd, BAPSTIf, BAPSTWait, BAPSTWhile,
                                BAPSTInfoWrapper, BAPSTWeaponWrapper, BAPSTICChangeVehicle, BAPSTICScout,
                                BAPSTNotifyBot})
    interpreter.activateDefault(type, BLLFull);
}

struct StepResult {
  bool ok;
  bool finished;
  bool result;
};

// One plan step as the bot takes it: ok true and finished false, then interpret.
inline StepResult runStep(IBAPInterpreter& interpreter, BAPStatement* root, IBot& bot) {
  StepResult step{true, false, false};
  step.result = interpreter.interpret(root, bot, step.ok, step.finished);
  return step;
}

}  // namespace orka::ks::ai::test
