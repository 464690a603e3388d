#pragma once
// Whether the bot looks or aims well enough, and whether a shot can be laid
// at all: the look deviation, the three precision conditions (which also
// tell the bot the moment its aim is on target) and the reachability
// conditions, which solve an aim of their own and test the gun's limits.
#include <cstdint>

#include "ai/actionplan/Aimer.h"
#include "ai/actionplan/BAPCondition.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BAPALookBase;
class BAPAAimAt;
class BAPAAimAt3dObject;
class PlanDataObject;

// The bot's view within an angle of where the look action wants it.
class BAPCConLookDeviation final : public BAPCondition, public PlanPool<BAPCConLookDeviation, 10> {
  ORKA_PLAN_POOLED(BAPCConLookDeviation, 10)
  static constexpr int32_t c_id = 0;
  // A negative angle allows none; above pi counts as pi.
  BAPCConLookDeviation(BAPALookBase* look, float angle, bool in2d);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  float getCosineLimit() const { return m_cosineLimit; }

 private:
  float m_cosineLimit;
  BAPALookBase* m_look;
  bool m_in2d;
};

// The precision conditions keep the best miss in closest-approach mode: the
// aim counts when the miss stops shrinking within the tolerance.
class BAPCCondition : public BAPCondition {
 public:
  static constexpr float c_noMiss = 3.4028235e38f;
  // The tolerance squared, never below 0.01.
  static float squaredTolerance(float tolerance);

 protected:
  // One step of the closest-approach tracking of best against miss m.
  static bool track(float& best, float m, float squaredTolerance, IBot& bot);
};

class BAPCConPrecision final : public BAPCCondition, public PlanPool<BAPCConPrecision, 10> {
  ORKA_PLAN_POOLED(BAPCConPrecision, 10)
  static constexpr int32_t c_id = 1;
  BAPCConPrecision(AIObjectHandle target, BAPAAimAt* aim, float tolerance, bool closestApproach);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }
  float getSquaredTolerance() const { return m_squaredTolerance; }
  float getBest() const { return m_best; }

 private:
  AIObjectHandle m_target;
  float m_squaredTolerance;
  BAPAAimAt* m_aim;
  float m_best = c_noMiss;
  bool m_closestApproach;
};

class BAPCConPrecision3d final : public BAPCCondition, public PlanPool<BAPCConPrecision3d, 10> {
  ORKA_PLAN_POOLED(BAPCConPrecision3d, 10)
  static constexpr int32_t c_id = 2;
  BAPCConPrecision3d(AIObjectHandle target, BAPAAimAt3dObject* aim, float tolerance, bool closestApproach);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  AIObjectHandle m_target;
  float m_squaredTolerance;
  BAPAAimAt3dObject* m_aim;
  bool m_closestApproach;
  float m_best = c_noMiss;
};

// Two tests: the miss at impact and the closest approach of the shot.
class BAPCConPrecisionImpact final : public BAPCCondition, public PlanPool<BAPCConPrecisionImpact, 10> {
  ORKA_PLAN_POOLED(BAPCConPrecisionImpact, 10)
  static constexpr int32_t c_id = 3;
  BAPCConPrecisionImpact(BAPAAimAt3dObject* aim, float tolerance, bool closestApproach);
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  float m_squaredTolerance;
  BAPAAimAt3dObject* m_aim;
  float m_bestImpact = c_noMiss;
  float m_bestApproach = c_noMiss;
  bool m_closestApproach;
};

// A ballistic solution for the bot's weapon at the target, or the one an
// aiming wrapper published when both records are given.
class BAPConAimSolution : public BAPCondition {
 public:
  static constexpr int32_t c_id = 27;
  int32_t getConditionId() const override { return c_id; }
  bool evaluate(IBot& bot) override;

 protected:
  enum Limits { c_yaw, c_both, c_pitch };
  BAPConAimSolution(Limits limits, AIObjectHandle target, AIObjectHandle shooter, PlanDataObject* solutionFlag,
                    PlanDataObject* solutionPoint)
      : m_limits(limits),
        m_target(target),
        m_shooter(shooter),
        m_solutionFlag(solutionFlag),
        m_solutionPoint(solutionPoint) {}

 private:
  bool solve(IBot& bot, tes2::Vec3& direction);

  Limits m_limits;
  AIObjectHandle m_target;
  AIObjectHandle m_shooter;  // c_noAIObjectHandle: the bot's own object
  Aimer m_aimer;
  PlanDataObject* m_solutionFlag;
  PlanDataObject* m_solutionPoint;
};

class BAPConAimYawReachable final : public BAPConAimSolution, public PlanPool<BAPConAimYawReachable, 10> {
  ORKA_PLAN_POOLED(BAPConAimYawReachable, 10)
  BAPConAimYawReachable(AIObjectHandle target, PlanDataObject* solutionFlag, PlanDataObject* solutionPoint)
      : BAPConAimSolution(c_yaw, target, c_noAIObjectHandle, solutionFlag, solutionPoint) {}
  BAPConAimYawReachable(AIObjectHandle target, AIObjectHandle shooter, PlanDataObject* solutionFlag,
                        PlanDataObject* solutionPoint)
      : BAPConAimSolution(c_yaw, target, shooter, solutionFlag, solutionPoint) {}
};

class BAPConAimReachable final : public BAPConAimSolution, public PlanPool<BAPConAimReachable, 10> {
  ORKA_PLAN_POOLED(BAPConAimReachable, 10)
  BAPConAimReachable(AIObjectHandle target, PlanDataObject* solutionFlag, PlanDataObject* solutionPoint)
      : BAPConAimSolution(c_both, target, c_noAIObjectHandle, solutionFlag, solutionPoint) {}
  BAPConAimReachable(AIObjectHandle target, AIObjectHandle shooter, PlanDataObject* solutionFlag,
                     PlanDataObject* solutionPoint)
      : BAPConAimSolution(c_both, target, shooter, solutionFlag, solutionPoint) {}
};

class BAPConAimPitchReachable final : public BAPConAimSolution, public PlanPool<BAPConAimPitchReachable, 10> {
  ORKA_PLAN_POOLED(BAPConAimPitchReachable, 10)
  BAPConAimPitchReachable(AIObjectHandle target, AIObjectHandle shooter, PlanDataObject* solutionFlag,
                          PlanDataObject* solutionPoint)
      : BAPConAimSolution(c_pitch, target, shooter, solutionFlag, solutionPoint) {}
};

// Whether a gun turning in frame can point along direction within its limits
// (x yaw, y pitch, radians; -pi and pi leave an axis free); direction need
// not be a unit vector.
bool isDirectionWithinLimits(const tes2::Mat4& frame, const tes2::Vec3& minimum, const tes2::Vec3& maximum,
                             const tes2::Vec3& direction, bool yaw, bool pitch);

}  // namespace orka::ks::ai
