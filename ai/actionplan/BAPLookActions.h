#pragma once
// Look actions point a bot's view (a soldier's head, a mouse-steered turret)
// and turn actions a vehicle in a direction. Passive: the entries ask for the
// direction every step and write back how far off they still are. They end
// only through their end condition.
#include <cstdint>
#include <memory>

#include "ai/actionplan/BAPCondition.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IControlledBot;

class BAPALookBase : public BAPStatement {
 public:
  // Without an entry the action fails and ends.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTLookAt; }
  bool isFlow() const override { return false; }

  // The direction to look in (not normalised); valid false when there is none.
  virtual tes2::Vec3 getLookTarget(tes2::Vec3& direction, bool& valid) = 0;

  BAPCondition* getEndCondition() const { return m_end.get(); }
  // The look control's tolerance, radians.
  float getLookParameter() const { return m_lookParameter; }
  float getLookDeviation() const { return m_lookDeviation; }
  void setLookDeviation(float deviation) { m_lookDeviation = deviation; }
  const tes2::Vec3& getViewDirection() const { return m_view; }
  void setViewDirection(const tes2::Vec3& view) { m_view = view; }

 protected:
  BAPALookBase(float lookParameter, std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
               int32_t creator);

 private:
  std::unique_ptr<BAPCondition> m_end;
  float m_lookParameter;
  float m_lookDeviation = 0.0f;
  tes2::Vec3 m_view;
};

// In a fixed direction.
class BAPALook final : public BAPALookBase, public PlanPool<BAPALook, 10> {
  ORKA_PLAN_POOLED(BAPALook, 10)
  BAPALook(const tes2::Vec3& direction, float lookParameter, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
           uint32_t maskHigh, int32_t creator)
      : BAPALookBase(lookParameter, std::move(end), maskLow, maskHigh, creator), m_direction(direction) {}
  tes2::Vec3 getLookTarget(tes2::Vec3& direction, bool& valid) override;

 private:
  tes2::Vec3 m_direction;
};

// Along the forward axis of the object the bot had when the action was built.
class BAPALookAhead final : public BAPALookBase, public PlanPool<BAPALookAhead, 5> {
  ORKA_PLAN_POOLED(BAPALookAhead, 5)
  BAPALookAhead(IBot* bot, float lookParameter, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
                uint32_t maskHigh, int32_t creator);
  tes2::Vec3 getLookTarget(tes2::Vec3& direction, bool& valid) override;

 private:
  IControlledBot* m_bot;
  AIObjectHandle m_object;
};

// From the bot's object to a target object.
class BAPALookAtObject final : public BAPALookBase, public PlanPool<BAPALookAtObject, 10> {
  ORKA_PLAN_POOLED(BAPALookAtObject, 10)
  BAPALookAtObject(IBot* bot, AIObjectHandle target, float lookParameter, std::unique_ptr<BAPCondition> end,
                   uint32_t maskLow, uint32_t maskHigh, int32_t creator);
  tes2::Vec3 getLookTarget(tes2::Vec3& direction, bool& valid) override;

 private:
  IControlledBot* m_bot;
  AIObjectHandle m_target;
};

class BAPATurnBase : public BAPStatement {
 public:
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTTurn; }
  bool isFlow() const override { return false; }

  virtual tes2::Vec3 getTurnTarget(tes2::Vec3& direction, bool& valid) = 0;

  BAPCondition* getEndCondition() const { return m_end.get(); }
  float getTurnTolerance() const { return m_tolerance; }
  float getStoredSpeed() const { return m_speed; }
  void setStoredSpeed(float speed) { m_speed = speed; }
  const tes2::Vec3& getStoredForward() const { return m_forward; }
  void setStoredForward(const tes2::Vec3& forward) { m_forward = forward; }

 protected:
  BAPATurnBase(float tolerance, std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
               int32_t creator);

 private:
  std::unique_ptr<BAPCondition> m_end;
  float m_tolerance;
  float m_speed = 0.0f;
  tes2::Vec3 m_forward;
};

class BAPATurn final : public BAPATurnBase, public PlanPool<BAPATurn, 10> {
  ORKA_PLAN_POOLED(BAPATurn, 10)
  BAPATurn(const tes2::Vec3& direction, float tolerance, std::unique_ptr<BAPCondition> end, uint32_t maskLow,
           uint32_t maskHigh, int32_t creator)
      : BAPATurnBase(tolerance, std::move(end), maskLow, maskHigh, creator), m_direction(direction) {}
  tes2::Vec3 getTurnTarget(tes2::Vec3& direction, bool& valid) override;

 private:
  tes2::Vec3 m_direction;
};

class BAPATurnTowardsObject final : public BAPATurnBase, public PlanPool<BAPATurnTowardsObject, 10> {
  ORKA_PLAN_POOLED(BAPATurnTowardsObject, 10)
  BAPATurnTowardsObject(IBot* bot, AIObjectHandle target, float tolerance, std::unique_ptr<BAPCondition> end,
                        uint32_t maskLow, uint32_t maskHigh, int32_t creator);
  tes2::Vec3 getTurnTarget(tes2::Vec3& direction, bool& valid) override;

 private:
  IControlledBot* m_bot;
  AIObjectHandle m_target;
};

// From the bot's object to the target: (1, 0, 0) and invalid when either is gone.
tes2::Vec3 directionToObject(IControlledBot* bot, AIObjectHandle target, bool& valid);

}  // namespace orka::ks::ai
