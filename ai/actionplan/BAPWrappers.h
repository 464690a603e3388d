#pragma once
// The value wrappers. An info wrapper labels a plan with the goal it was
// built for (a behaviour keeps a running plan whose goal still matches) and
// otherwise only runs its wrapped statement. The weapon wrapper copies a
// weapon's value into a plan data object at each step.
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class PlanDataObject;

enum BAPInfoKind : int32_t {
  BAPInfoWrapperTargetKind = 0,
  BAPInfoWrapperValueKind = 1,
  BAPInfoWrapperPointKind = 3,
  BAPInfoWrapperNumberKind = 4,
  BAPInfoWrapperDirectionKind = 5,
  BAPInfoWrapperLocationKind = 6,
  BAPInfoWrapperIndexKind = 7,
  BAPInfoWrapperPlainKind = 8,
};

class BAPInfoWrapper : public BAPStatement, public PlanPool<BAPInfoWrapper, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapper, 10)
  BAPInfoWrapper(BAPStatement* statement, int32_t creator);
  ~BAPInfoWrapper() override;

  // Runs the wrapped statement through the bot's interpreter; its flags are the wrapper's.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  uint64_t getMask() const override { return m_statement ? m_statement->getMask() : 0; }
  BAPStatementType getType() const override { return BAPSTInfoWrapper; }
  bool isFlow() const override { return true; }
  virtual int32_t getInfoKind() const { return BAPInfoWrapperPlainKind; }
  const BAPStatement* getWrapped() const { return m_statement; }

 private:
  BAPStatement* m_statement;
};

class BAPInfoWrapperTarget : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperTarget, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapperTarget, 10)
  BAPInfoWrapperTarget(AIObjectHandle target, bool flagA, bool flagB, int32_t valueA, int32_t valueB,
                       BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator),
        target(target),
        valueA(valueA),
        valueB(valueB),
        flagA(flagA),
        flagB(flagB) {}
  int32_t getInfoKind() const override { return BAPInfoWrapperTargetKind; }

  AIObjectHandle target;
  int32_t valueA;
  int32_t valueB;
  bool flagA;
  bool flagB;
  // The builder sets its own value right after construction.
  int32_t mode = -1;
};

class BAPInfoWrapperValue : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperValue, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapperValue, 10)
  BAPInfoWrapperValue(const tes2::Vec3& position, BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator), position(position) {}
  int32_t getInfoKind() const override { return BAPInfoWrapperValueKind; }
  tes2::Vec3 position;
};

class BAPInfoWrapperPoint : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperPoint, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapperPoint, 10)
  BAPInfoWrapperPoint(const tes2::Vec3& position, BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator), position(position) {}
  int32_t getInfoKind() const override { return BAPInfoWrapperPointKind; }
  tes2::Vec3 position;
};

class BAPInfoWrapperNumber : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperNumber, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapperNumber, 10)
  BAPInfoWrapperNumber(int32_t number, BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator), number(number) {}
  int32_t getInfoKind() const override { return BAPInfoWrapperNumberKind; }
  int32_t number;
};

class BAPInfoWrapperDirection : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperDirection, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapperDirection, 10)
  BAPInfoWrapperDirection(const tes2::Vec3& direction, BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator), direction(direction) {}
  int32_t getInfoKind() const override { return BAPInfoWrapperDirectionKind; }
  tes2::Vec3 direction;
};

// A position, or an object with its position at the moment of construction.
class BAPInfoWrapperLocation : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperLocation, 5> {
  ORKA_PLAN_POOLED(BAPInfoWrapperLocation, 5)
  BAPInfoWrapperLocation(const tes2::Vec3& position, BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator), position(position) {}
  // The position stays unset (zero) when the handle does not resolve.
  BAPInfoWrapperLocation(AIObjectHandle object, BAPStatement* statement, int32_t creator);
  int32_t getInfoKind() const override { return BAPInfoWrapperLocationKind; }
  tes2::Vec3 position{};
  AIObjectHandle object = c_noAIObjectHandle;
  bool isObject = false;
};

class BAPInfoWrapperIndex : public BAPInfoWrapper, public PlanPool<BAPInfoWrapperIndex, 10> {
  ORKA_PLAN_POOLED(BAPInfoWrapperIndex, 10)
  BAPInfoWrapperIndex(int32_t index, BAPStatement* statement, int32_t creator)
      : BAPInfoWrapper(statement, creator), index(index) {}
  int32_t getInfoKind() const override { return BAPInfoWrapperIndexKind; }
  int32_t index;
};

// Copies the rounds of the weapon's current magazine (value id 0, into an
// integer target) or its state value (value id 1, into a float target) at
// each step; finishes after one copy unless it keeps running.
class BAPWeaponWrapper : public BAPStatement, public PlanPool<BAPWeaponWrapper, 10> {
  ORKA_PLAN_POOLED(BAPWeaponWrapper, 10)
  enum ValueId : int32_t { c_rounds = 0, c_stateValue = 1 };
  // Names the target of the float form.
  struct FloatTarget {
    PlanDataObject* object;
  };
  // The integer form; a value id other than 0 is logged.
  BAPWeaponWrapper(int32_t valueId, PlanDataObject* countTarget, const PlanDataObject* weapon, int32_t keepRunning);
  // The float form; a value id other than 1 is logged.
  BAPWeaponWrapper(int32_t valueId, FloatTarget valueTarget, const PlanDataObject* weapon, int32_t keepRunning);

  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTWeaponWrapper; }
  bool isFlow() const override { return true; }

 private:
  int32_t m_valueId;
  PlanDataObject* m_countTarget;
  PlanDataObject* m_valueTarget;
  const PlanDataObject* m_weapon;
  int32_t m_keepRunning;
};

}  // namespace orka::ks::ai
