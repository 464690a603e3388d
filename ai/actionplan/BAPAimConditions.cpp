#include "ai/actionplan/BAPAimConditions.h"

#include <algorithm>
#include <cmath>

#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/bots/Bot.h"
#include "ai/planinterpreter/ControlFunctions.h"

namespace orka::ks::ai {

using tes2::Vec3;

namespace {

void reportOnTarget(IBot& bot) {
  if (IControlledBot* soldier = asControlled(&bot)) soldier->setAimOnTargetTime(AIClock::nowOrZero());
}

}  // namespace

// --- look deviation ---

BAPCConLookDeviation::BAPCConLookDeviation(BAPALookBase* look, float angle, bool in2d)
    : m_cosineLimit(angle < 0.0f ? 1.0f : std::cos(std::min(angle, Aimer::c_pi))), m_look(look), m_in2d(in2d) {}

bool BAPCConLookDeviation::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPCConLookDeviation", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace own;
  if (!ownPlaceOf(soldier, own) || !m_look) return false;
  Vec3 d;
  bool valid = false;
  m_look->getLookTarget(d, valid);
  if (!valid) return false;
  Vec3 f = soldier->getViewTransform().row(2);
  if (m_in2d) {
    d.y = 0.0f;
    f.y = 0.0f;
    const float dl = std::sqrt(d.lengthSquared()), fl = std::sqrt(f.lengthSquared());
    if (dl < 0.0001f || fl < 0.0001f) return false;
    return tes2::dot(d * (1.0f / dl), f * (1.0f / fl)) >= m_cosineLimit;
  }
  const float dl = std::sqrt(d.lengthSquared());
  if (dl < 0.001f) return false;
  return tes2::dot(d * (1.0f / dl), f) >= m_cosineLimit;
}

// --- precision ---

float BAPCCondition::squaredTolerance(float tolerance) { return std::max(tolerance * tolerance, 0.01f); }

bool BAPCCondition::track(float& best, float m, float squaredTolerance, IBot& bot) {
  // A miss no smaller than the best has stopped shrinking: a settled aim (a
  // bot at light detail, whose gun never sways) fires at once instead of
  // waiting for a sway to widen the miss.
  if (best > 0.01f && m < best) {
    best = m;
    if (m <= squaredTolerance) reportOnTarget(bot);
    return false;
  }
  const bool result = best <= squaredTolerance;
  best = c_noMiss;
  if (result) reportOnTarget(bot);
  return result;
}

BAPCConPrecision::BAPCConPrecision(AIObjectHandle target, BAPAAimAt* aim, float tolerance, bool closestApproach)
    : m_target(target), m_squaredTolerance(squaredTolerance(tolerance)), m_aim(aim), m_closestApproach(closestApproach) {}

bool BAPCConPrecision::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPCConPrecision", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target;
  if (!m_aim || !m_aim->hasAimSolution() || !soldier || !soldier->getPlace(m_target, target)) return false;
  const float now = AIClock::nowOrZero();
  float t = 0.0f;
  m_aim->getImpactTime(t);
  Vec3 a;
  m_aim->getAimDirection(a);
  // Weapons that only trust the aimer count as on target once they point
  // along the solution; a bot without its object or weapon skips this.
  AimWeapon weapon;
  if (soldier->getAimWeapon(soldier->getObjectHandle(), weapon) && weapon.useAimerOnly &&
      tes2::dot(a, m_aim->getAimTransform().row(2)) >= 1.0f) {
    reportOnTarget(bot);
    return true;
  }
  Vec3 c;
  m_aim->getAimPoint(c);
  const float m = (c - m_aim->getProjectilePosition(t - now)).lengthSquared();
  if (!m_closestApproach) {
    if (m >= m_squaredTolerance) return false;
    reportOnTarget(bot);
    return true;
  }
  return track(m_best, m, m_squaredTolerance, bot);
}

BAPCConPrecision3d::BAPCConPrecision3d(AIObjectHandle target, BAPAAimAt3dObject* aim, float tolerance,
                                       bool closestApproach)
    : m_target(target), m_squaredTolerance(squaredTolerance(tolerance)), m_aim(aim), m_closestApproach(closestApproach) {}

bool BAPCConPrecision3d::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPCConPrecision3d", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target;
  if (!m_aim || !m_aim->hasAimSolution() || !soldier || !soldier->getPlace(m_target, target)) return false;
  float t = 0.0f;
  m_aim->getImpactTime(t);
  Vec3 c;
  m_aim->getAimPoint(c);
  const float m = (c - m_aim->getProjectilePosition(t - AIClock::nowOrZero())).lengthSquared();
  if (!m_closestApproach) {
    if (m > m_squaredTolerance) return false;
    reportOnTarget(bot);
    return true;
  }
  return track(m_best, m, m_squaredTolerance, bot);
}

BAPCConPrecisionImpact::BAPCConPrecisionImpact(BAPAAimAt3dObject* aim, float tolerance, bool closestApproach)
    : m_squaredTolerance(squaredTolerance(tolerance)), m_aim(aim), m_closestApproach(closestApproach) {}

bool BAPCConPrecisionImpact::evaluate(IBot& bot) {
  ObjectPlace own;
  if (!m_aim || !m_aim->hasAimSolution() || !ownPlaceOf(asControlled(&bot), own)) return false;
  const float now = AIClock::nowOrZero();
  const float tolerance = m_squaredTolerance;
  float t = 0.0f;
  m_aim->getImpactTime(t);
  Vec3 c;
  m_aim->getAimPoint(c);
  const float m1 = (c - m_aim->getProjectilePosition(t - now)).lengthSquared();
  if (!m_closestApproach) {
    if (m1 <= tolerance) {
      reportOnTarget(bot);
      return true;
    }
  } else if (m_bestImpact > 0.01f && m1 <= m_bestImpact) {
    m_bestImpact = m1;
    if (m1 <= tolerance) reportOnTarget(bot);
  } else if (m_bestImpact <= tolerance && m_bestApproach > tolerance) {
    reportOnTarget(bot);
    m_bestImpact = c_noMiss;
    return true;
  }

  Vec3 k;
  float u = 0.0f;
  if (!m_aim->getClosestApproach(k, u)) return false;
  drawDebugLine(m_aim->getAimTransform().row(3), k, 0xff00u);
  const float m2 = (m_aim->predictTargetPosition(u) - k).lengthSquared();
  if (!m_closestApproach) {
    if (m2 > tolerance) return false;
    reportOnTarget(bot);
    return true;
  }
  if (m_bestApproach > 0.01f && m2 <= m_bestApproach) {
    m_bestApproach = m2;
    if (m2 <= tolerance) reportOnTarget(bot);
    return false;
  }
  if (m_bestApproach > tolerance) return false;
  reportOnTarget(bot);
  m_bestApproach = c_noMiss;
  return true;
}

// --- reachability ---

bool isDirectionWithinLimits(const tes2::Mat4& frame, const Vec3& minimum, const Vec3& maximum, const Vec3& direction,
                             bool yaw, bool pitch) {
  // The pitch is read from the unit direction: a line to a target 100 m off
  // and 1 m below would otherwise read as straight down.
  const float lengthSquared = direction.lengthSquared();
  const Vec3 unit = lengthSquared < 1.0f / 8388608.0f ? Vec3() : direction * (1.0f / std::sqrt(lengthSquared));
  const float right = tes2::dot(unit, frame.row(0));
  const float up = std::clamp(tes2::dot(unit, frame.row(1)), -1.0f, 1.0f);
  const float forward = tes2::dot(unit, frame.row(2));
  auto free = [](float lo, float hi) { return lo <= -Aimer::c_pi && hi >= Aimer::c_pi; };
  if (yaw && !free(minimum.x, maximum.x)) {
    const float angle = std::atan2(right, forward);
    if (angle < minimum.x || angle > maximum.x) return false;
  }
  if (pitch && !free(minimum.y, maximum.y)) {
    const float angle = -std::asin(up);
    if (angle < minimum.y || angle > maximum.y) return false;
  }
  return true;
}

bool BAPConAimSolution::solve(IBot& bot, Vec3& direction) {
  if (m_solutionFlag && m_solutionPoint) {
    direction = m_solutionPoint->point;
    return m_solutionFlag->flag;
  }
  IControlledBot* soldier = asControlled(&bot);
  AimWeapon weapon;
  Vec3 point, velocity;
  if (!soldier || !soldier->getAimWeapon(soldier->getObjectHandle(), weapon) ||
      !aimTargetPoint(*soldier, m_target, true, point, velocity))
    return false;
  m_aimer.setDrag(weapon.drag, weapon.drag != 0.0f ? 1.0f / weapon.drag : 0.0f);
  m_aimer.setGravity(weapon.gravityFactor * soldier->getGravity());
  m_aimer.setProjectileSpeed(weapon.exitSpeed);
  const float now = AIClock::nowOrZero();
  m_aimer.addSample(point - weapon.muzzle.row(3), velocity - weapon.ownVelocity, now);
  Vec3 target;
  return m_aimer.solveElevation(now + 0.1f, 0.5f, weapon.indirect, direction, target, nullptr);
}

bool BAPConAimSolution::evaluate(IBot& bot) {
  Vec3 direction;
  if (!solve(bot, direction)) return false;
  IControlledBot* soldier = asControlled(&bot);
  tes2::Mat4 frame;
  Vec3 minimum, maximum;
  if (!soldier || !soldier->getGunLimits(m_shooter, frame, minimum, maximum)) return false;
  return isDirectionWithinLimits(frame, minimum, maximum, direction, m_limits != c_pitch, m_limits != c_yaw);
}

}  // namespace orka::ks::ai
