#pragma once
// The aim actions point a weapon so that its projectile meets the target:
// the entry hands them the weapon's muzzle frame and ballistics, they turn the
// target's place and velocity into the muzzle's frame, let an Aimer find the
// launch direction and keep the solution for the entries and the precision
// conditions. The aiming wrapper publishes a solution for a shooter in two
// plan data objects, from which an aim action bound to them takes its own.
#include <cstdint>
#include <memory>

#include "ai/actionplan/Aimer.h"
#include "ai/actionplan/BAPCondition.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IControlledBot;
class PlanDataObject;
struct AimWeapon;

// What both aim families keep of their last solution.
class AimSolution {
 public:
  // The muzzle frame with its position moved to the muzzle point.
  const tes2::Mat4& getAimTransform() const { return m_aimData; }
  bool hasAimSolution() const { return m_hasSolution; }
  bool getAimDirection(tes2::Vec3& out) const;
  bool getAimPoint(tes2::Vec3& out) const;
  bool getImpactTime(float& out) const;
  // Where a shot along the muzzle's forward axis is after time, in the world.
  tes2::Vec3 getProjectilePosition(float time) const;
  Aimer& getAimer() { return m_aimer; }

 protected:
  // Copies the frame and moves its position by the local muzzle offset.
  void setMuzzle(const AimWeapon& weapon, bool scaled);
  void setBallistics(const AimWeapon& weapon, float gravity);
  // Samples the target relative to the muzzle and solves; correction is
  // added to the sample and taken off the published aim point.
  bool solve(const tes2::Vec3& relative, const tes2::Vec3& relativeVelocity, float precision, bool highArc,
             const tes2::Vec3& correction);

  Aimer m_aimer;
  tes2::Mat4 m_aimData;
  tes2::Vec3 m_aimDirection;
  tes2::Vec3 m_predictedTarget;
  float m_impactTime = 0.0f;
  bool m_hasSolution = false;
};

class BAPAAimAt : public BAPStatement, public AimSolution {
 public:
  // Without an entry the action fails and ends.
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTAimAt; }
  bool isFlow() const override { return false; }

  virtual bool aimsAtObject() const = 0;
  // The launch direction for the weapon; false without a solution.
  virtual bool solveAim(const AimWeapon& weapon, float precision, IBot& bot, tes2::Vec3& direction) = 0;
  // From a point to the target; false when the target is gone.
  virtual bool getTargetVector(const tes2::Vec3& from, tes2::Vec3& out) = 0;

  BAPCondition* getEndCondition() const { return m_end.get(); }
  float getAimErrorHorizontal() const { return m_errorHorizontal; }
  float getAimErrorVertical() const { return m_errorVertical; }
  void setAimErrors(float horizontal, float vertical) {
    m_errorHorizontal = horizontal;
    m_errorVertical = vertical;
  }
  void setAimErrorHorizontal(float horizontal) { m_errorHorizontal = horizontal; }

 protected:
  BAPAAimAt(const tes2::Vec3& aimOffset, std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
            int32_t creator, PlanDataObject* solutionFlag, PlanDataObject* solutionPoint);
  // Both records set: the published solution. Answers through published.
  bool takePublished(tes2::Vec3& direction, bool& published) const;
  // The shared steps after the target point is known.
  bool solveFor(const tes2::Vec3& target, const tes2::Vec3& targetVelocity, const AimWeapon& weapon,
                float precision, IControlledBot& bot, const tes2::Vec3& correction, tes2::Vec3& direction);

  tes2::Vec3 m_aimOffset;
  std::unique_ptr<BAPCondition> m_end;
  float m_errorHorizontal = 0.0f;
  float m_errorVertical = 0.0f;
  PlanDataObject* m_solutionFlag;
  PlanDataObject* m_solutionPoint;
};

class BAPAAimAtObject final : public BAPAAimAt, public PlanPool<BAPAAimAtObject, 10> {
  ORKA_PLAN_POOLED(BAPAAimAtObject, 10)
  // allowPositionAim false: only at the point of the bot's memory record.
  BAPAAimAtObject(IBot* bot, AIObjectHandle target, const tes2::Vec3& aimOffset, std::unique_ptr<BAPCondition> end,
                  uint32_t maskLow, uint32_t maskHigh, int32_t creator, bool allowPositionAim,
                  PlanDataObject* solutionFlag, PlanDataObject* solutionPoint);
  bool aimsAtObject() const override { return true; }
  bool solveAim(const AimWeapon& weapon, float precision, IBot& bot, tes2::Vec3& direction) override;
  bool getTargetVector(const tes2::Vec3& from, tes2::Vec3& out) override;
  AIObjectHandle getTarget() const { return m_target; }

 private:
  IControlledBot* m_bot;
  AIObjectHandle m_target;
  bool m_allowPositionAim;
};

// At the position held in a plan data object.
class BAPAAimAtPoint final : public BAPAAimAt, public PlanPool<BAPAAimAtPoint, 10> {
  ORKA_PLAN_POOLED(BAPAAimAtPoint, 10)
  BAPAAimAtPoint(IBot* bot, const PlanDataObject* point, const tes2::Vec3& aimOffset,
                 std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh, int32_t creator,
                 PlanDataObject* solutionFlag, PlanDataObject* solutionPoint);
  bool aimsAtObject() const override { return false; }
  bool solveAim(const AimWeapon& weapon, float precision, IBot& bot, tes2::Vec3& direction) override;
  bool getTargetVector(const tes2::Vec3& from, tes2::Vec3& out) override;

 private:
  const PlanDataObject* m_point;
  IControlledBot* m_bot;
};

// The plane's aim at an object.
class BAPAAimAt3dObject : public BAPStatement,
                                public AimSolution,
                                public PlanPool<BAPAAimAt3dObject, 5> {
  ORKA_PLAN_POOLED(BAPAAimAt3dObject, 5)
  BAPAAimAt3dObject(IBot* bot, AIObjectHandle target, const tes2::Vec3& aimOffset, std::unique_ptr<BAPCondition> end,
                    uint32_t maskLow, uint32_t maskHigh, int32_t creator, float minimumHeight, int32_t value);
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTAimAt; }
  bool isFlow() const override { return false; }

  bool aimsAtObject() const { return true; }
  bool getTargetVector(const tes2::Vec3& from, tes2::Vec3& out);
  bool solveAim(const AimWeapon& weapon, float precision, bool highArc, tes2::Vec3& direction);
  // The target's predicted place a time offset from now, in the world.
  tes2::Vec3 predictTargetPosition(float offset) const;
  // Where and when (time after the sample) a shot along the muzzle's forward
  // axis passes closest to the target.
  bool getClosestApproach(tes2::Vec3& position, float& time) const;

  BAPCondition* getEndCondition() const { return m_end.get(); }
  float getMinimumHeight() const { return m_minimumHeight; }
  AIObjectHandle getTargetObject() const { return m_target; }
  // The plane aim entry's record of the plane.
  struct PlaneState {
    tes2::Vec3 velocityDirection{1.0f, 0.0f, 0.0f};
    tes2::Vec3 right{0.0f, 0.0f, 1.0f};
    tes2::Vec3 up{0.0f, 1.0f, 0.0f};
    float errorHorizontal = 0.0f;
    float errorVertical = 0.0f;
    float height = 0.0f;
  };
  PlaneState& planeState() { return m_plane; }

 private:
  std::unique_ptr<BAPCondition> m_end;
  tes2::Vec3 m_aimOffset;
  PlaneState m_plane;
  float m_minimumHeight;
  [[maybe_unused]] int32_t m_value;
  IControlledBot* m_bot;
  AIObjectHandle m_target;
};

// Works out an aim for a shooter and publishes it: the direction in the
// point record, whether there is one in the flag record.
class BAPAimingWrapper final : public BAPStatement, public PlanPool<BAPAimingWrapper, 10> {
  ORKA_PLAN_POOLED(BAPAimingWrapper, 10)
  BAPAimingWrapper(PlanDataObject* solutionPoint, PlanDataObject* solutionFlag, AIObjectHandle shooter,
                   AIObjectHandle target, bool continuous)
      : m_solutionPoint(solutionPoint),
        m_solutionFlag(solutionFlag),
        m_shooter(shooter),
        m_target(target),
        m_continuous(continuous) {}
  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTAimingWrapper; }
  bool isFlow() const override { return true; }

 private:
  Aimer m_aimer;
  PlanDataObject* m_solutionPoint;
  PlanDataObject* m_solutionFlag;
  AIObjectHandle m_shooter;
  AIObjectHandle m_target;
  bool m_continuous;
};

// The target point an aim takes: the bot's memory point (when it may be aimed
// at, or whatever its flag when requireUsable is false), else the target's
// position; false when the target is gone.
bool aimTargetPoint(IControlledBot& bot, AIObjectHandle target, bool requireUsable, tes2::Vec3& point,
                    tes2::Vec3& velocity);

}  // namespace orka::ks::ai
