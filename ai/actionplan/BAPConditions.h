#pragma once
// The plan conditions that look at no world object: the constants, the
// logical combinators, the shared result, the timer, the hysteresis switch,
// the magazine test and the path test. Condition ids are constants per class.
#include <list>
#include <vector>

#include "ai/actionplan/BAPCondition.h"
#include "ai/actionplan/PlanPools.h"

namespace orka::ks::ai {

class PlanDataObject;

class BAPConTrue : public BAPCondition, public ReportingPlanPool<BAPConTrue, 20> {
  ORKA_PLAN_REPORTING_POOLED(BAPConTrue, 20)
  static constexpr int32_t c_id = 35;
  BAPConTrue() = default;
  bool evaluate(IBot& /*bot*/) override { return true; }
  int32_t getConditionId() const override { return c_id; }
};

class BAPConFalse : public BAPCondition, public ReportingPlanPool<BAPConFalse, 20> {
  ORKA_PLAN_REPORTING_POOLED(BAPConFalse, 20)
  static constexpr int32_t c_id = 6;
  BAPConFalse() = default;
  bool evaluate(IBot& /*bot*/) override { return false; }
  int32_t getConditionId() const override { return c_id; }
};

using ConditionList = std::vector<BAPCondition*>;

// The logical combinators own their parts and evaluate them in insertion order.
class BAPConCompound : public BAPCondition {
 public:
  ~BAPConCompound() override;
  // Takes the condition as a part; answers the new number of parts.
  virtual int32_t addCondition(BAPCondition* condition);
  const std::list<BAPCondition*>& getParts() const { return m_parts; }

 protected:
  BAPConCompound() = default;
  std::list<BAPCondition*> m_parts;
};

// True when every part is (an And without parts is true); stops at the first false.
class BAPConAnd : public BAPConCompound, public PlanPool<BAPConAnd, 10> {
  ORKA_PLAN_POOLED(BAPConAnd, 10)
  static constexpr int32_t c_id = 4;
  BAPConAnd() = default;
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
};

// True when a part is (an Or without parts is false); stops at the first true.
class BAPConOr : public BAPConCompound, public PlanPool<BAPConOr, 10> {
  ORKA_PLAN_POOLED(BAPConOr, 10)
  static constexpr int32_t c_id = 30;
  BAPConOr() = default;
  explicit BAPConOr(const ConditionList& conditions);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
};

// The negation of its single part; a Not without a part is true.
class BAPConNot : public BAPConCompound, public PlanPool<BAPConNot, 10> {
  ORKA_PLAN_POOLED(BAPConNot, 10)
  static constexpr int32_t c_id = 12;
  BAPConNot() = default;
  explicit BAPConNot(BAPCondition* condition);
  // Takes only the first condition of the list; the others stay unowned.
  explicit BAPConNot(const ConditionList& conditions);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  // A Not that holds a part refuses another (it stays unowned) and answers 1.
  int32_t addCondition(BAPCondition* condition) override;
};

// Shares one condition's result: the primary evaluates its condition and
// stores the answer in a cell that its copies read (false until then).
class BAPConSharedResult : public BAPCondition, public PlanPool<BAPConSharedResult, 10> {
  ORKA_PLAN_POOLED(BAPConSharedResult, 10)
  static constexpr int32_t c_id = 33;
  explicit BAPConSharedResult(BAPCondition* condition);
  ~BAPConSharedResult() override;
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  // A copy that reads the same cell; null (after logging) when the pool has none.
  BAPConSharedResult* share();
  bool isPrimary() const { return m_condition != nullptr; }

 private:
  struct Cell {
    bool result = false;
    int32_t references = 1;
  };
  explicit BAPConSharedResult(Cell* cell);
  Cell* m_cell;
  BAPCondition* m_condition = nullptr;
};

// True once the duration has passed; the next period counts from the end
// just passed (keep cadence) or from the moment the end was noticed. A timer
// built not started counts from its first evaluation.
class BAPConTime : public BAPCondition, public PlanPool<BAPConTime, 10> {
  ORKA_PLAN_POOLED(BAPConTime, 10)
  static constexpr int32_t c_id = 34;
  BAPConTime(float duration, bool keepCadence, bool started);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  float getEndTime() const { return m_endTime; }
  float getDuration() const { return m_duration; }

 private:
  float m_endTime;
  float m_duration;
  bool m_started;
  bool m_keepCadence;
};

// True while the weapon's state value stays below the upper limit; once it
// reached it, false until the value falls to the lower limit.
class BAPConValueHysteresis : public BAPCondition, public PlanPool<BAPConValueHysteresis, 10> {
  ORKA_PLAN_POOLED(BAPConValueHysteresis, 10)
  static constexpr int32_t c_id = 39;
  BAPConValueHysteresis(const PlanDataObject* source, float limit);
  BAPConValueHysteresis(const PlanDataObject* source, float upper, float lower);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  const PlanDataObject* m_source;
  float m_upper;
  float m_lower;
  bool m_latched = false;
};

// The rounds of the weapon's current magazine against an amount: at most
// the amount, or (differs mode) other than it.
class BAPConWeaponMagAmmo : public BAPCondition, public PlanPool<BAPConWeaponMagAmmo, 10> {
  ORKA_PLAN_POOLED(BAPConWeaponMagAmmo, 10)
  static constexpr int32_t c_id = 36;
  BAPConWeaponMagAmmo(const PlanDataObject* weapon, const PlanDataObject* amount, bool differs);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  const PlanDataObject* m_weapon;
  bool m_differs;
  const PlanDataObject* m_amount;
};

// The bot's active path search is done with a whole path.
class BAPConPathComplete : public BAPCondition, public PlanPool<BAPConPathComplete, 10> {
  ORKA_PLAN_POOLED(BAPConPathComplete, 10)
  static constexpr int32_t c_id = 5;
  BAPConPathComplete() = default;
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
};

}  // namespace orka::ks::ai
