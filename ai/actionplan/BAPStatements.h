#pragma once
// Five small statements that do their whole work in their own execute: Wait
// (until a condition holds), End (ends the plan, at once or by a condition),
// NotifyBot (counts shots at a remembered object), ChangeVehicle and Scout
// (set the bot's vehicle to change into and its scout flag).
#include "ai/actionplan/BAPCondition.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"

namespace orka::ks::ai {

class PlanDataObject;

class BAPFlowCWait : public BAPStatement, public PlanPool<BAPFlowCWait, 10> {
  ORKA_PLAN_POOLED(BAPFlowCWait, 10)
  BAPFlowCWait(BAPCondition* condition, int32_t creator);
  ~BAPFlowCWait() override;
  // ok; finished in the first step in which the condition holds.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  uint64_t getMask() const override { return 0; }
  BAPStatementType getType() const override { return BAPSTWait; }
  bool isFlow() const override { return true; }

 private:
  BAPCondition* m_condition;
};

// Mode 0 ends the plan as failed (at once, or when the condition holds);
// mode 1 finishes when the condition holds, mode 2 when it stops holding.
class BAPFlowCEnd : public BAPStatement, public PlanPool<BAPFlowCEnd, 10> {
  ORKA_PLAN_POOLED(BAPFlowCEnd, 10)
  BAPFlowCEnd(int32_t creator, int32_t mode, BAPCondition* condition);
  ~BAPFlowCEnd() override;
  // Another mode writes neither flag.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  uint64_t getMask() const override { return 0; }
  BAPStatementType getType() const override { return BAPSTPlanEnd; }
  bool isFlow() const override { return true; }

 private:
  int32_t m_mode;
  BAPCondition* m_condition;
};

// Kind 0 adds the amount to the shot counter of the bot's record of the object.
class BAPNotifyBot : public BAPStatement, public PlanPool<BAPNotifyBot, 10> {
  ORKA_PLAN_POOLED(BAPNotifyBot, 10)
  BAPNotifyBot(int32_t kind, const PlanDataObject* amount, const PlanDataObject* object);
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTNotifyBot; }
  bool isFlow() const override { return true; }

 private:
  int32_t m_kind;
  const PlanDataObject* m_amount;
  const PlanDataObject* m_object;
};

class BAPICChangeVehicle : public BAPStatement, public PlanPool<BAPICChangeVehicle, 10> {
  ORKA_PLAN_POOLED(BAPICChangeVehicle, 10)
  explicit BAPICChangeVehicle(AIObjectHandle vehicle) : m_vehicle(vehicle) {}
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTICChangeVehicle; }
  bool isFlow() const override { return true; }

 private:
  AIObjectHandle m_vehicle;
};

class BAPICScout : public BAPStatement, public PlanPool<BAPICScout, 10> {
  ORKA_PLAN_POOLED(BAPICScout, 10)
  BAPICScout() = default;
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTICScout; }
  bool isFlow() const override { return true; }
};

}  // namespace orka::ks::ai
