#include "engine/world/physics/PhysicsNode.h"

#include <cmath>

#include "engine/core/BoundingBox.h"
#include "engine/core/Debug.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/NodeMath.h"

namespace orka::tes2::world {

namespace {

constexpr ClassId c_soldierTemplate = 38035;

const Vec3& zeroVector() {
  static const Vec3 zero;
  return zero;
}

}  // namespace

IPhysicsNode* physicsNodeOf(IObject* object) {
  return object ? static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
}

void* PhysicsNode::operator new(std::size_t size) { return physicsNodePool().allocate(size); }
void PhysicsNode::operator delete(void* block) noexcept { physicsNodePool().free(block); }

IPhysicsNode* PhysicsNode::getRootNode() { return m_owner ? physicsNodeOf(getRootParent(m_owner)) : nullptr; }

IPhysicsNode* PhysicsNode::getTopNode() {
  IPhysicsNode* node = this;
  // Only this node's own forwarding flag decides, as the vehicle parts expect.
  if (!m_forwardsToParent) return node;
  // A parent chain is a tree, but a bound keeps a broken one from looping.
  for (int i = 0; i < 256; ++i) {
    IPhysicsNode* parent = node->getParentNode();
    if (!parent) break;
    node = parent;
  }
  return node;
}

bool PhysicsNode::setTransform(const Mat4& transform) {
  for (float value : transform.m)
    if (!std::isfinite(value)) return false;
  if (m_owner) m_owner->setTransform(transform);
  return true;
}

bool PhysicsNode::setPosition(const Vec3& position) {
  if (!isFinite(position)) return false;
  if (m_owner) m_owner->setPosition(position);
  return true;
}

// A held node goes where its holder puts it: a push it took meanwhile (a
// blast, a hit) is no motion. Read as one, a soldier the AI held at 26 m/s
// seemed to run into everything and stood 90 s avoiding it.
const Vec3& PhysicsNode::getVelocity() {
  return (m_owner && m_owner->getParent()) || m_held ? zeroVector() : m_velocity;
}

const Vec3& PhysicsNode::getAngularVelocity() {
  return (m_owner && m_owner->getParent()) || m_held ? zeroVector() : m_angularVelocity;
}

IPhysicsNode* PhysicsNode::forwardTarget() { return m_forwardsToParent ? getParentNode() : nullptr; }

void PhysicsNode::addImpulseAtPoint(const Vec3& point, const Vec3& impulse) {
  if (IPhysicsNode* parent = forwardTarget()) return parent->addImpulseAtPoint(point, impulse);
  m_velocity += impulse;
  m_angularVelocity += cross(point - getPosition(), impulse);
}

void PhysicsNode::addImpulseAtOffset(const Vec3& offset, const Vec3& impulse) {
  if (IPhysicsNode* parent = forwardTarget()) return parent->addImpulseAtOffset(offset, impulse);
  m_velocity += impulse;
  m_angularVelocity += cross(offset, impulse);
}

void PhysicsNode::addForceAtPoint(const Vec3& point, const Vec3& force) {
  if (IPhysicsNode* parent = forwardTarget()) return parent->addForceAtPoint(point, force);
  m_force += force;
  m_torque += cross(point - getPosition() - m_centerOfMassOffset, force);
}

void PhysicsNode::addForceAtOffset(const Vec3& offset, const Vec3& force) {
  if (IPhysicsNode* parent = forwardTarget()) return parent->addForceAtOffset(offset, force);
  m_force += force;
  m_torque += cross(offset - m_centerOfMassOffset, force);
}

void PhysicsNode::addFriction(const Vec3& point, const Vec3& friction) {
  if (forwardTarget()) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "addFriction only works on rootParents.";
    return;
  }
  // Several contacts in one tick give their mean, not their sum.
  float n = m_frictionCount;
  m_frictionForce = (m_frictionForce * n + friction) * (1.0f / (n + 1.0f));
  Vec3 torque = cross(point - getPosition(), friction);
  m_frictionTorque = (m_frictionTorque * n + torque) * (1.0f / (n + 1.0f));
  m_frictionCount = n + 1.0f;
}

Vec3& PhysicsNode::getVelocityAtPoint(Vec3& out, const Vec3& point) {
  IPhysicsNode* root = getRootNode();
  if (!root) root = this;
  out = root->getVelocity() + cross(root->getAngularVelocity(), point - root->getPosition());
  return out;
}

void PhysicsNode::clearMotion() {
  m_velocity = Vec3();
  m_angularVelocity = Vec3();
  m_force = Vec3();
  m_torque = Vec3();
  m_frictionForce = Vec3();
  m_frictionTorque = Vec3();
  m_frictionCount = 0.0f;
}

void PhysicsNode::resetMotion() { clearMotion(); }

void PhysicsNode::update(float dt) {
  IPhysicsNode* root = getRootNode();
  bool isRoot = root == this;
  if (m_restCounter >= 0 && isRoot && templateClassOf(m_owner) != c_soldierTemplate) {
    if (m_force.lengthSquared() >= 2.5f) {
      wake();
      g_physicsStatistics.forceWakes += 1.0f;
    } else if (m_velocity.lengthSquared() >= 0.25f) {
      wake();
      g_physicsStatistics.speedWakes += 1.0f;
    } else if (m_angularVelocity.lengthSquared() >= 0.25f) {
      wake();
      g_physicsStatistics.rotationWakes += 1.0f;
    } else if (m_restCounter > 0) {
      --m_restCounter;
    }
  }
  if (isRoot) {
    g_physicsStatistics.rootNodes += 1.0f;
    if (isAtRest()) g_physicsStatistics.restingNodes += 1.0f;
  }
  if (isAtRest() || !isRoot) {
    if (root) setRestCounter(root->getRestCounter());
    clearMotion();
    return;
  }
  if (m_drag > 0.0f) applyDrag();
  linearStep(dt);
  angularStep(dt);
  // Gravity comes after the integration, so it acts in the next tick.
  m_force.y += systemGravity() * m_gravityModifier;
}

void PhysicsNode::applyDrag() {
  if (m_mass < 0.00001f) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Mass 0 when calculating drag.";
  Vec3 wind = systemWind();
  if (m_owner && (m_owner->getFlags() & OFSimpleShape)) {
    m_force -= (m_velocity - wind) * (3.14f * 0.1f * 0.1f * m_drag / m_mass);
    return;
  }
  geom::IGeometry* geometry = m_owner ? findGeometry(m_owner) : nullptr;
  if (!geometry) return;
  BoxShape box(geometry->getBoundingBox(), m_owner->getTransform());
  float submerged = std::fmin(m_waterDepth / box.size.y, 1.0f);
  float w = (1.0f - submerged) + 25.0f * submerged;
  Vec3 relative = m_velocity * w - wind;
  float k = -std::sqrt(relative.lengthSquared()) * m_drag / m_mass;
  m_force += box.faceWeighted(relative) * k;
  float kAngular = std::sqrt(m_angularVelocity.lengthSquared()) * (-1.0f / m_mass) * m_drag * w;
  m_torque += box.sweepWeighted(m_angularVelocity) * kAngular;
}

void PhysicsNode::linearStep(float dt) {
  zeroIfNotFinite(m_force);
  zeroIfNotFinite(m_frictionForce);
  if (m_force.lengthSquared() > 1000000.0f) m_force = m_force * (1000.0f / std::sqrt(m_force.lengthSquared()));
  if (m_frictionForce.lengthSquared() > 62500.0f) m_frictionForce = Vec3();
  zeroIfNotFinite(m_force);
  zeroIfNotFinite(m_frictionForce);
  m_velocity += m_force * dt;
  m_velocity += m_frictionForce * dt;
  setPosition(getPosition() + m_velocity * dt);
  m_force = Vec3();
  m_frictionForce = Vec3();
}

void PhysicsNode::angularStep(float dt) {
  zeroIfNotFinite(m_frictionTorque);
  zeroIfNotFinite(m_torque);
  if (m_torque.lengthSquared() > 1000000.0f) m_torque = m_torque * (1000.0f / std::sqrt(m_torque.lengthSquared()));
  geom::IGeometry* geometry = m_owner ? findGeometry(m_owner) : nullptr;
  zeroIfNotFinite(m_frictionTorque);
  zeroIfNotFinite(m_torque);
  Vec3 change;
  if (!geometry || (m_owner->getFlags() & OFSimpleShape)) {
    change = (m_torque + m_frictionTorque) * (dt * 31.847132f);
    if (change.lengthSquared() > 1000000.0f || !isFinite(change)) change = Vec3();
  } else {
    BoxShape box(geometry->getBoundingBox(), m_owner->getTransform());
    if (m_frictionTorque.lengthSquared() > 40000.0f) m_frictionTorque = Vec3();
    change = box.angularChange(m_torque + m_frictionTorque, m_inertiaModifier, dt);
    if (!isFinite(change)) change = Vec3();
  }
  m_angularVelocity += change;
  if (m_angularVelocity.lengthSquared() > 0.0000010000001f && m_owner) {
    float length = std::sqrt(m_angularVelocity.lengthSquared());
    Mat4 turned = m_owner->getTransform();
    turned.rotateAroundAxis(m_angularVelocity * (1.0f / length), length * (180.0f / 3.14159265f) * dt);
    setTransform(turned);
  }
  m_torque = Vec3();
  m_frictionTorque = Vec3();
  m_frictionCount = 0.0f;
}

}  // namespace orka::tes2::world
