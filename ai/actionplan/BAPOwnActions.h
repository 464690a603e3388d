#pragma once
// The control actions that do their work in their own step (vehicle update,
// turn lock, evaluate, finished wrapper), the passive sense order, and the
// roll order for aircraft.
#include <cstdint>
#include <memory>

#include "ai/actionplan/BAPConditions.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class PlanDataObject;

// Senses at once while senseCondition holds; the sense entry does it.
class BAPASense final : public BAPStatement, public PlanPool<BAPASense, 5> {
  ORKA_PLAN_POOLED(BAPASense, 5)
  BAPASense(std::unique_ptr<BAPCondition> sense, std::unique_ptr<BAPCondition> end, int32_t creator);
  bool execute(IBot&, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTSense; }
  bool isFlow() const override { return isFlowType(BAPSTSense); }
  BAPCondition* getSenseCondition() const { return m_sense.get(); }
  BAPCondition* getEndCondition() const { return m_end.get(); }

 private:
  std::unique_ptr<BAPCondition> m_sense;
  std::unique_ptr<BAPCondition> m_end;
};

class BAPAUpdateVehicle final : public BAPStatement, public PlanPool<BAPAUpdateVehicle, 10> {
  ORKA_PLAN_POOLED(BAPAUpdateVehicle, 10)
  explicit BAPAUpdateVehicle(int32_t creator) : BAPStatement(creator, 0) {}
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTUpdateVehicle; }
  bool isFlow() const override { return isFlowType(BAPSTUpdateVehicle); }
};

class BAPICTurnLock final : public BAPStatement, public PlanPool<BAPICTurnLock, 10> {
  ORKA_PLAN_POOLED(BAPICTurnLock, 10)
  explicit BAPICTurnLock(bool lock) : m_lock(lock) {}
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTICTurnLock; }
  bool isFlow() const override { return isFlowType(BAPSTICTurnLock); }

 private:
  bool m_lock;
};

// Runs its plan data object's update. Built with the global allocator.
class BAPEvaluate final : public BAPStatement {
 public:
  explicit BAPEvaluate(std::unique_ptr<PlanDataObject> subject);
  ~BAPEvaluate() override;
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTEvaluate; }
  bool isFlow() const override { return isFlowType(BAPSTEvaluate); }

 private:
  std::unique_ptr<PlanDataObject> m_subject;
};

// Runs its child through the bot's interpreter and replaces its finished flag.
class BAPFinishedWrapper final : public BAPStatement, public PlanPool<BAPFinishedWrapper, 10> {
  ORKA_PLAN_POOLED(BAPFinishedWrapper, 10)
  BAPFinishedWrapper(BAPStatement* child, bool finishedValue);
  ~BAPFinishedWrapper() override;
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTFinishedWrapper; }
  bool isFlow() const override { return isFlowType(BAPSTFinishedWrapper); }

 private:
  BAPStatement* m_child;
  bool m_finishedValue;
};

// A roll order for aircraft; no entry serves it, so it fails at once.
class BAPARoll3d final : public BAPStatement, public PlanPool<BAPARoll3d, 10> {
  ORKA_PLAN_POOLED(BAPARoll3d, 10)
  BAPARoll3d(float first, float second, float third, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
             uint32_t maskHigh, int32_t creator);
  bool execute(IBot&, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTRoll3d; }
  bool isFlow() const override { return isFlowType(BAPSTRoll3d); }
  // The order's three values, kept for the entry that will serve it: the
  // side (0 right, 1 left), the angle to roll through in radians, the speed.
  float getValue(int index) const { return index >= 0 && index < 3 ? m_values[index] : 0.0f; }
  BAPCondition* getEndCondition() const { return m_end.get(); }
  // What the roll entry keeps between steps: the aircraft's frame at the
  // last step, the angle rolled towards the side so far, the AI time the
  // order began and then the time its roll began, and whether the roll runs
  // (a break begun low climbs first).
  struct RollState {
    bool valid = false;
    tes2::Vec3 up, right;
    float rolled = 0.0f;
    float started = 0.0f;
    bool rolling = false;
  };
  RollState& rollState() { return m_roll; }
  const RollState& rollState() const { return m_roll; }

 private:
  float m_values[3];
  std::unique_ptr<BAPCondition> m_end;
  RollState m_roll;
};

}  // namespace orka::ks::ai
