#include "engine/world/physics/WingPhysicsNode.h"

#include <algorithm>
#include <cmath>

#include "engine/geom/ITerrain.h"
#include "engine/world/IObject.h"
#include "engine/world/physics/Wing.h"

namespace orka::tes2::world {

namespace {

constexpr float c_radToDeg = 57.29578f;

// How much thinner than at height 0 the air is: 0 there, 1 at and above the system's limit.
float airThinning(float height) {
  float top = systemAirDensityZeroAtHeight();
  if (top == 0.0f) return height >= 0.0f ? 1.0f : 0.0f;
  return std::clamp(height / top, 0.0f, 1.0f);
}

}  // namespace

float liftAgainstAxis(const Vec3& v, const Vec3& axis, float factor) {
  float s2 = v.lengthSquared();
  if (s2 == 0.0f) return 0.0f;
  float s = std::sqrt(s2);
  float c = dot(v * (1.0f / s), axis);
  float alpha = std::asin(std::clamp(c, -1.0f, 1.0f)) * c_radToDeg;
  float m = 0.0f;
  if (c != 0.0f && std::fabs(alpha) < 45.0f)
    m = alpha >= 0.0f ? alpha * (45.0f - alpha) / 506.25f : alpha * (45.0f + alpha) / 506.25f;
  return (0.75f * m + 0.25f * c) * s2 * factor * 0.0025f;
}

void WingPhysicsNode::update(float) {
  if (!m_wing || !m_owner) return;
  const WingTemplate* t = m_wing->wingTemplate();
  IPhysicsNode* parent = getParentNode();
  // The lift point hangs off the parent node: a wing off its vehicle lifts nothing.
  if (!t || !parent) return;
  float factor = systemGravity() * (m_wing->currentFlapLift + m_wing->currentWingLift) * -0.101833f;
  IPhysicsNode* top = getTopNode();
  Mat4 m = top->getTransform();
  Vec3 q = m.rotateVector(m_owner->getRelativeTransform().row(3) + t->positionOffset) + parent->getPosition();
  float water = geom::gTerrain ? geom::gTerrain->getWaterLevel(q.x, q.z) : -1.0e30f;
  bool underWater = water > q.y;
  Vec3 velocity;
  getVelocityAtPoint(velocity, q);
  if (!underWater) velocity = velocity - systemWind();
  Vec3 up = liftFrame.row(1);
  float lift = liftAgainstAxis(velocity, up, factor);
  float applied = underWater ? 10.0f * lift : (1.0f - airThinning(q.y)) * lift;
  applied = std::clamp(applied, -200.0f, 200.0f);
  top->addForceAtPoint(q, up * -applied);
  if (t->regulated) regulate(velocity, m, up, factor);
}

void WingPhysicsNode::regulate(const Vec3& velocity, const Mat4& top, const Vec3& up, float factor) {
  const WingTemplate& t = *m_wing->wingTemplate();
  IObject* parent = m_owner->getParent();
  if (!parent) return;
  // The flow straight along the vehicle's nose, against the flapped and the neutral plane.
  Vec3 along = top.row(2) * std::sqrt(velocity.lengthSquared());
  float flapped = liftAgainstAxis(along, up, factor);
  Mat4 turn;
  turn.makeRotationX(-t.pitchOffset);
  Mat4 placed;
  placed.multiply(turn, m_wing->getTemplateChildTransform());
  Mat4 neutral;
  neutral.multiply(placed, parent->getTransform());
  float plain = liftAgainstAxis(along, neutral.row(1), factor);
  float g = systemGravity();
  m_wing->regulatorOutput =
      std::clamp(g * (plain * t.wingToRegulatorRatio + flapped + t.regulateToLift) * 0.101833f, -1.0f, 1.0f);
}

}  // namespace orka::tes2::world
