#include "ai/actionplan/BAPAimActions.h"

#include <cmath>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/bots/Bot.h"
#include "ai/planinterpreter/ControlFunctions.h"

namespace orka::ks::ai {

using tes2::Vec3;

// --- the correction from the last observed shot ---

Vec3 stepAimCorrection(AimCorrection& record, float now) {
  if (!record.newObservation) {
    if (now > record.time + 10.0f) record.correction = record.correction * 0.99f;
    return record.correction;
  }
  if (record.groundImpact) {
    const Vec3 shot = record.impact - record.shooter;
    const Vec3 f = unitVector(shot);
    const Vec3 toTarget = record.target - record.shooter;
    const Vec3 u = unitVector({toTarget.x, 0.0f, toTarget.z});
    const float c = tes2::dot(unitVector({shot.x, 0.0f, shot.z}), u);
    // A shot that came down beside or behind the shooter says nothing about
    // the range: the correction stays.
    if (c > 0.0f) {
      const float w = std::sqrt(toTarget.lengthSquared()) / c;
      const Vec3 miss = record.target - (record.shooter + f * w);
      record.correction = record.correction + miss * 0.8f;
    }
  } else {
    record.correction.y += 0.1f * std::sqrt((record.passPoint - record.target).lengthSquared());
  }
  record.newObservation = false;
  return record.correction;
}

bool aimTargetPoint(IControlledBot& bot, AIObjectHandle target, bool requireUsable, Vec3& point, Vec3& velocity) {
  ObjectPlace place;
  if (!bot.getPlace(target, place)) return false;
  velocity = place.aimVelocity;
  MemoryPoint memory;
  if (bot.getMemoryPoint(target, memory) && !(requireUsable && memory.unusable))
    point = memory.world;
  else
    point = place.position;
  return true;
}

// --- the solution ---

bool AimSolution::getAimDirection(Vec3& out) const {
  if (m_hasSolution) out = m_aimDirection;
  return m_hasSolution;
}

bool AimSolution::getAimPoint(Vec3& out) const {
  if (m_hasSolution) out = m_predictedTarget;
  return m_hasSolution;
}

bool AimSolution::getImpactTime(float& out) const {
  out = m_impactTime;
  return m_hasSolution;
}

Vec3 AimSolution::getProjectilePosition(float time) const {
  return m_aimer.projectilePosition(m_aimData.row(2), time) + m_aimData.row(3);
}

void AimSolution::setMuzzle(const AimWeapon& weapon, bool scaled) {
  m_aimData = weapon.muzzle;
  Vec3 o = weapon.muzzleOffset;
  if (scaled) o = Vec3(o.x * weapon.offsetScale.x, o.y * weapon.offsetScale.y, o.z * weapon.offsetScale.z);
  const tes2::Mat4& m = weapon.muzzle;
  m_aimData.setRow(3, m.row(3) + m.row(2) * o.z + m.row(1) * o.y + m.row(0) * o.x, 1.0f);
}

void AimSolution::setBallistics(const AimWeapon& weapon, float gravity) {
  m_aimer.setDrag(weapon.drag, weapon.drag != 0.0f ? 1.0f / weapon.drag : 0.0f);
  m_aimer.setProjectileSpeed(weapon.exitSpeed);
  m_aimer.setGravity(weapon.gravityFactor * gravity);
}

bool AimSolution::solve(const Vec3& relative, const Vec3& relativeVelocity, float precision, bool highArc,
                        const Vec3& correction) {
  const float now = AIClock::nowOrZero();
  m_aimer.addSample(relative, relativeVelocity, now);
  m_hasSolution = m_aimer.solveElevation(now, precision, highArc, m_aimDirection, m_predictedTarget, &m_impactTime);
  m_predictedTarget = m_predictedTarget + m_aimData.row(3) - correction;
  return m_hasSolution;
}

// --- 2-D aim ---

BAPAAimAt::BAPAAimAt(const Vec3& aimOffset, std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                     int32_t creator, PlanDataObject* solutionFlag, PlanDataObject* solutionPoint)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_aimOffset(aimOffset),
      m_end(adoptCondition(std::move(end), this)),
      m_solutionFlag(solutionFlag),
      m_solutionPoint(solutionPoint) {}

bool BAPAAimAt::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

bool BAPAAimAt::takePublished(Vec3& direction, bool& published) const {
  if (!m_solutionFlag || !m_solutionPoint) return false;
  direction = m_solutionPoint->point;
  published = m_solutionFlag->flag;
  return true;
}

bool BAPAAimAt::solveFor(const Vec3& target, const Vec3& targetVelocity, const AimWeapon& weapon, float precision,
                         IControlledBot& bot, const Vec3& correction, Vec3& direction) {
  setBallistics(weapon, bot.getGravity());
  const Vec3 origin = weapon.muzzle.row(3);
  drawDebugLine(origin, origin + weapon.ownVelocity, 8978312u);
  drawDebugLine(origin, target, 11184640u);
  drawDebugPoint(target, 16776960u, 0.2f);
  const Vec3 relative = target - m_aimData.row(3) + m_aimOffset + correction;
  solve(relative, targetVelocity - weapon.ownVelocity, precision, weapon.indirect, correction);
  direction = m_aimDirection;
  return m_hasSolution;
}

BAPAAimAtObject::BAPAAimAtObject(IBot* bot, AIObjectHandle target, const Vec3& aimOffset,
                                 std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                 int32_t creator, bool allowPositionAim, PlanDataObject* solutionFlag,
                                 PlanDataObject* solutionPoint)
    : BAPAAimAt(aimOffset, std::move(end), maskLow, maskHigh, creator, solutionFlag, solutionPoint),
      m_bot(asControlled(bot)),
      m_target(target),
      m_allowPositionAim(allowPositionAim) {}

bool BAPAAimAtObject::solveAim(const AimWeapon& weapon, float precision, IBot& bot, Vec3& direction) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPAAimAtObject", __LINE__);
  bool published = false;
  if (takePublished(direction, published)) return published;
  IControlledBot* soldier = asControlled(&bot);
  if (!soldier) return false;
  const Vec3 correction = soldier->takeAimCorrection(AIClock::nowOrZero());
  ObjectPlace target;
  if (!soldier->getPlace(m_target, target)) return false;
  setMuzzle(weapon, weapon.scaleOffset);
  Vec3 point;
  MemoryPoint memory;
  if (soldier->getMemoryPoint(m_target, memory))
    point = memory.world;
  else if (!m_allowPositionAim)
    return false;
  else
    point = target.position;
  return solveFor(point, target.aimVelocity, weapon, precision, *soldier, correction, direction);
}

bool BAPAAimAtObject::getTargetVector(const Vec3& from, Vec3& out) {
  ObjectPlace target;
  if (!m_bot || !m_bot->getPlace(m_target, target)) return false;
  out = target.position - from;
  return true;
}

BAPAAimAtPoint::BAPAAimAtPoint(IBot* bot, const PlanDataObject* point, const Vec3& aimOffset,
                               std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                               int32_t creator, PlanDataObject* solutionFlag, PlanDataObject* solutionPoint)
    : BAPAAimAt(aimOffset, std::move(end), maskLow, maskHigh, creator, solutionFlag, solutionPoint),
      m_point(point),
      m_bot(asControlled(bot)) {}

bool BAPAAimAtPoint::solveAim(const AimWeapon& weapon, float precision, IBot& bot, Vec3& direction) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPAAimAtPoint", __LINE__);
  bool published = false;
  if (takePublished(direction, published)) return published;
  IControlledBot* soldier = asControlled(&bot);
  if (!soldier) return false;
  const Vec3 correction = soldier->takeAimCorrection(AIClock::nowOrZero());
  setMuzzle(weapon, weapon.scaleOffset);
  const Vec3 point = m_point ? m_point->point : Vec3();
  return solveFor(point, {}, weapon, precision, *soldier, correction, direction);
}

bool BAPAAimAtPoint::getTargetVector(const Vec3& from, Vec3& out) {
  out = (m_point ? m_point->point : Vec3()) - from;
  return true;
}

// --- 3-D aim ---

BAPAAimAt3dObject::BAPAAimAt3dObject(IBot* bot, AIObjectHandle target, const Vec3& aimOffset,
                                     std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                     int32_t creator, float minimumHeight, int32_t value)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_end(adoptCondition(std::move(end), this)),
      m_aimOffset(aimOffset),
      m_minimumHeight(minimumHeight),
      m_value(value),
      m_bot(asControlled(bot)),
      m_target(target) {}

bool BAPAAimAt3dObject::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

bool BAPAAimAt3dObject::getTargetVector(const Vec3& from, Vec3& out) {
  ObjectPlace target;
  if (!m_bot || !m_bot->getPlace(m_target, target)) return false;
  out = target.position - from;
  return true;
}

bool BAPAAimAt3dObject::solveAim(const AimWeapon& weapon, float precision, bool highArc, Vec3& direction) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPAAimAt3dObject", __LINE__);
  Vec3 point, velocity;
  if (!m_bot || !aimTargetPoint(*m_bot, m_target, false, point, velocity)) return false;
  setMuzzle(weapon, false);
  setBallistics(weapon, m_bot->getGravity());
  const Vec3 relative = point - m_aimData.row(3) + m_aimOffset;
  solve(relative, velocity - weapon.ownVelocity, precision, highArc, {});
  if (m_hasSolution) {
    const Vec3 origin = weapon.muzzle.row(3);
    drawDebugLine(origin, origin + m_aimDirection * 10.0f, 16711680u);
    drawDebugLine(origin, m_predictedTarget, 16711680u);
  }
  direction = m_aimDirection;
  return m_hasSolution;
}

Vec3 BAPAAimAt3dObject::predictTargetPosition(float offset) const {
  return m_aimer.predictTarget(AIClock::nowOrZero() + offset) + m_aimData.row(3);
}

bool BAPAAimAt3dObject::getClosestApproach(Vec3& position, float& time) const {
  if (!m_aimer.closestApproach(m_aimData.row(2), position, time)) return false;
  position = position + m_aimData.row(3);
  return true;
}

// --- wrapper ---

bool BAPAimingWrapper::execute(IBot& bot, bool& ok, bool& finished) {
  IControlledBot* soldier = asControlled(&bot);
  AimWeapon weapon;
  Vec3 point, velocity;
  if (!soldier || !soldier->getAimWeapon(m_shooter, weapon) ||
      !aimTargetPoint(*soldier, m_target, true, point, velocity)) {
    ok = false;
    finished = true;
    return false;
  }
  m_aimer.setDrag(weapon.drag, weapon.drag != 0.0f ? 1.0f / weapon.drag : 0.0f);
  m_aimer.setProjectileSpeed(weapon.exitSpeed);
  m_aimer.setGravity(weapon.gravityFactor * soldier->getGravity());
  const float now = AIClock::nowOrZero();
  m_aimer.addSample(point - weapon.muzzle.row(3), velocity - weapon.ownVelocity, now);
  Vec3 direction, target;
  const bool solved = m_aimer.solveElevation(now + 0.1f, 0.5f, weapon.indirect, direction, target, nullptr);
  if (m_solutionPoint) m_solutionPoint->point = direction;
  if (m_solutionFlag) m_solutionFlag->flag = solved;
  ok = true;
  finished = !m_continuous;
  return true;
}

}  // namespace orka::ks::ai
