#include "ai/actionplan/BAPObjectConditions.h"

#include <cmath>

#include "ai/actionplan/Aimer.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/Bot.h"

namespace orka::ks::ai {

using tes2::Vec3;

namespace {

bool placeOf(IControlledBot* bot, AIObjectHandle handle, ObjectPlace& place) {
  return bot && bot->getPlace(handle, place);
}

// Two components made unit length, as a Vec3 is: left alone near unit
// length, zero when tiny.
void normalise2(float& x, float& z) {
  const float squared = x * x + z * z;
  if (std::fabs(squared - 1.0f) <= 1.1920929e-7f) return;
  if (squared < 1.4210855e-14f) {
    x = z = 0.0f;
    return;
  }
  const float inverse = 1.0f / std::sqrt(squared);
  x *= inverse;
  z *= inverse;
}

float distanceSquared(const Vec3& a, const Vec3& b, bool in2d) {
  const Vec3 d = a - b;
  return in2d ? d.x * d.x + d.z * d.z : d.lengthSquared();
}

}  // namespace

// --- Position ---

BAPConPosition::BAPConPosition(const Vec3& point, float radius)
    : m_point(point), m_radiusSquared(radius * radius), m_3d(true) {}
BAPConPosition::BAPConPosition(const tes2::Vec2& point, float radius)
    : m_point(point.x, 0.0f, point.y), m_radiusSquared(radius * radius), m_3d(false) {}

bool BAPConPosition::evaluate(IBot& bot) {
  ObjectPlace own;
  if (!ownPlaceOf(asControlled(&bot), own)) {
    AIBreadcrumbs::write("AIBotActionPlan/BAPConPosition", __LINE__);
    return true;
  }
  return distanceSquared(own.position, m_point, !m_3d) <= m_radiusSquared;
}

// --- Speed and movement ---

bool BAPConObjectSpeed::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectSpeed", __LINE__);
  ObjectPlace target;
  if (!placeOf(asControlled(&bot), m_target, target)) return false;
  if (!target.mobile) return true;
  return target.speed < m_threshold;
}

BAPConObjectMoved::BAPConObjectMoved(AIObjectHandle target, float radius)
    : m_target(target), m_radiusSquared(radius * radius) {
  if (const AIObjectInformation* information = resolveAIObject(target)) m_remembered = information->getPosition();
}

bool BAPConObjectMoved::evaluate(IBot& bot) {
  ObjectPlace target;
  if (!placeOf(asControlled(&bot), m_target, target)) return false;
  if ((target.position - m_remembered).lengthSquared() <= m_radiusSquared) return false;
  m_remembered = target.position;
  return true;
}

// --- Distances ---

BAPConObjectDistance::BAPConObjectDistance(AIObjectHandle target, float maximum, bool usePrediction, bool in2d)
    : m_target(target),
      m_minimumSquared(c_noMinimum),
      m_maximumSquared(maximum * maximum),
      m_usePrediction(usePrediction),
      m_in2d(in2d) {}

BAPConObjectDistance::BAPConObjectDistance(AIObjectHandle target, float minimum, float maximum, bool usePrediction,
                                           bool in2d)
    : m_target(target),
      m_minimumSquared(minimum * minimum),
      m_maximumSquared(maximum * maximum),
      m_usePrediction(usePrediction),
      m_in2d(in2d) {}

bool BAPConObjectDistance::within(IBot& bot, const Vec3* from) {
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target;
  if (!placeOf(soldier, m_target, target)) return true;
  Vec3 origin;
  if (from) {
    origin = *from;
  } else {
    ObjectPlace own;
    if (!ownPlaceOf(soldier, own)) return false;
    origin = own.position;
  }
  const Vec3 p = m_usePrediction && target.mobile ? target.predicted : target.position;
  const float d = distanceSquared(p, origin, m_in2d);
  return m_minimumSquared <= d && d <= m_maximumSquared;
}

bool BAPConObjectDistance::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectDistance", __LINE__);
  return within(bot, nullptr);
}

bool BAPConObjectDistanceToPoint::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectDistanceToPoint", __LINE__);
  return within(bot, &m_point);
}

// --- Occupancy ---

bool BAPConObjectOccupied::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectOccupied", __LINE__);
  ObjectPlace target;
  if (!placeOf(asControlled(&bot), m_target, target) || !target.hasOccupancy) return false;
  return target.playerControlled;
}

bool BAPConObjectEnemyOccupied::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectEnemyOccupied", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  if (!soldier || !soldier->hasOccupantOfOwnSide(m_target)) return false;
  ObjectPlace target;
  if (!placeOf(soldier, m_target, target)) return false;
  return target.side != soldier->getOwnSide();
}

// --- Where the object is ---

bool BAPConObjectBehind::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectBehind", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target;
  if (!placeOf(soldier, m_target, target)) return true;
  ObjectPlace own;
  if (!ownPlaceOf(soldier, own)) return false;
  const Vec3 t = m_usePrediction && target.mobile ? target.predicted : target.position;
  float fx = target.forward.x, fz = target.forward.z;
  float dx = own.position.x - t.x, dz = own.position.z - t.z;
  normalise2(fx, fz);
  normalise2(dx, dz);
  return fx * dx + fz * dz <= m_cosine;
}

bool BAPConObjectInFront::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectInFront", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target, own;
  if (!placeOf(soldier, m_target, target) || !ownPlaceOf(soldier, own)) return false;
  const Vec3 plane = own.position + own.forward * m_ahead;
  return tes2::dot(target.position - plane, own.forward) > 0.0f;
}

bool BAPConObjectInsideFrustum::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectInsideFrustum", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target, own;
  if (!placeOf(soldier, m_target, target) || !ownPlaceOf(soldier, own) || m_mode != 0) return false;
  if (m_needsSetup) {
    m_needsSetup = false;
    const bool obstructed = (own.types & (1u << ITObstructedView)) != 0;
    const float degrees = obstructed ? 90.0f : 120.0f;
    m_frustum.setPerspective(degrees * (Aimer::c_pi / 180.0f), 1.0f, 0.01f, soldier->getViewDistance());
  }
  m_frustum.transform(soldier->getViewTransform());
  for (int i = 0; i < tes2::Frustum::PlaneCount; ++i)
    if (m_frustum.worldPlane(i).distance(target.position) > target.adapterRadius) return false;
  return true;
}

// --- Memory ---

bool BAPConObjectLineOfFire::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectLineOfFire", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace target, own;
  if (!placeOf(soldier, m_target, target) || !ownPlaceOf(soldier, own)) return false;
  MemoryPoint memory;
  return soldier->getMemoryPoint(m_target, memory) && !memory.unusable;
}

bool BAPConObjectVisible::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectVisible", __LINE__);
  IControlledBot* soldier = asControlled(&bot);
  MemoryPoint memory;
  return soldier && soldier->getMemoryPoint(m_target, memory);
}

// --- State ---

bool BAPConObjectHealth::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectHealth", __LINE__);
  ObjectPlace target;
  if (!placeOf(asControlled(&bot), m_target, target) || !target.hasCover) return false;
  return target.health <= m_threshold;
}

bool BAPConObjectExists::evaluate(IBot& bot) {
  AIBreadcrumbs::write("AIBotActionPlan/BAPConObjectExists", __LINE__);
  ObjectPlace target;
  return placeOf(asControlled(&bot), m_target, target);
}

bool BAPConInsideWorld::evaluate(IBot& bot) {
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace own;
  if (!ownPlaceOf(soldier, own)) return false;
  const tes2::Vec2 size = soldier->getWorldSize();
  const float x = own.position.x, z = own.position.z;
  return m_margin <= x && x < size.x - m_margin && m_margin <= z && z < size.y - m_margin;
}

bool BAPConPositionVisible::evaluate(IBot& bot) {
  IControlledBot* soldier = asControlled(&bot);
  ObjectPlace own;
  if (!ownPlaceOf(soldier, own)) return false;
  Vec3 start;
  if (m_fromEye)
    start = soldier->getViewTransform().row(3);
  else if (!soldier->getPoseEyePoint(m_pose, start))
    return false;
  return soldier->isLineClear(start, m_point);
}

}  // namespace orka::ks::ai
