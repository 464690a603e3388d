#pragma once
// The structural flows of a plan: Serial (children one after another),
// Parallel (children side by side, first claim on an input wins), If (a
// branch chosen by a condition) and While (a body repeated while a condition
// holds). Each owns its children and conditions and runs its children
// through the bot's interpreter. execute allocates nothing.
#include <vector>

#include "ai/actionplan/BAPCondition.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"

namespace orka::ks::ai {

using StatementList = std::vector<BAPStatement*>;

// The flows that hold a list of statements.
class BAPListFlow : public BAPStatement {
 public:
  ~BAPListFlow() override;
  bool isFlow() const override { return true; }
  // Takes the statement and appends it; null is left out.
  virtual void addStatement(BAPStatement* statement);
  const StatementList& getChildren() const { return m_children; }

 protected:
  using BAPStatement::BAPStatement;
  StatementList m_children;
};

class BAPFlowCSerial : public BAPListFlow, public PlanPool<BAPFlowCSerial, 20> {
  ORKA_PLAN_POOLED(BAPFlowCSerial, 20)
  explicit BAPFlowCSerial(int32_t creator);
  BAPFlowCSerial(const StatementList& statements, int32_t creator);

  bool execute(IBot& bot, bool& ok, bool& finished) override;
  // The current child's; 0 for an empty Serial.
  uint64_t getMask() const override;
  BAPStatementType getType() const override { return BAPSTSerial; }
  // Starts the sequence over at the first child.
  void addStatement(BAPStatement* statement) override;
  // The child that runs next; null for an empty Serial.
  const BAPStatement* getCurrent() const;

 private:
  size_t m_current = 0;
};

class BAPFlowCParallel : public BAPListFlow, public PlanPool<BAPFlowCParallel, 20> {
  ORKA_PLAN_POOLED(BAPFlowCParallel, 20)
  explicit BAPFlowCParallel(int32_t creator, bool allMustFinish = true);

  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTParallel; }
  // Adds the statement's present mask to the Parallel's.
  void addStatement(BAPStatement* statement) override;
  bool getAllMustFinish() const { return m_allMustFinish; }
  // The finished flag of the child that ran last in the latest step.
  bool getLastFinished() const { return m_lastFinished; }

 private:
  bool m_allMustFinish;
  bool m_lastFinished = false;
};

// A flow that holds no list.
class BAPFlow : public BAPStatement {
 public:
  bool isFlow() const override { return true; }

 protected:
  using BAPStatement::BAPStatement;
};

class BAPFlowCIf : public BAPFlow, public PlanPool<BAPFlowCIf, 10> {
  ORKA_PLAN_POOLED(BAPFlowCIf, 10)
  // Either branch may be null (a missing branch counts as done at once).
  BAPFlowCIf(BAPCondition* condition, BAPStatement* thenBranch, BAPStatement* elseBranch, int32_t creator,
             bool testEveryStep);
  ~BAPFlowCIf() override;

  bool execute(IBot& bot, bool& ok, bool& finished) override;
  uint64_t getMask() const override;
  BAPStatementType getType() const override { return BAPSTIf; }
  void getDebugText(std::string& text) const override;

  BAPCondition* getCondition() const { return m_condition; }
  const BAPStatement* getThen() const { return m_then; }
  const BAPStatement* getElse() const { return m_else; }
  // Null while no branch is chosen.
  const BAPStatement* getCurrentBranch() const { return m_current; }

 private:
  BAPCondition* m_condition;
  BAPStatement* m_then;
  BAPStatement* m_else;
  BAPStatement* m_current = nullptr;
  bool m_testEveryStep;
};

class BAPFlowCWhile : public BAPStatement, public PlanPool<BAPFlowCWhile, 10> {
  ORKA_PLAN_POOLED(BAPFlowCWhile, 10)
  BAPFlowCWhile(BAPCondition* condition, BAPStatement* body, int32_t creator);
  BAPFlowCWhile(BAPCondition* condition, BAPStatement* body, bool testOnlyAfterBody, int32_t creator);
  ~BAPFlowCWhile() override;

  bool execute(IBot& bot, bool& ok, bool& finished) override;
  uint64_t getMask() const override { return m_body ? m_body->getMask() : 0; }
  BAPStatementType getType() const override { return BAPSTWhile; }
  bool isFlow() const override { return true; }
  const BAPStatement* getBody() const { return m_body; }
  BAPCondition* getCondition() const { return m_condition; }
  bool testsOnlyAfterBody() const { return m_testOnlyAfterBody; }

 private:
  BAPCondition* m_condition;
  BAPStatement* m_body;
  bool m_testNextStep = true;
  bool m_testOnlyAfterBody;
};

}  // namespace orka::ks::ai
