#include "engine/world/physics/StaticPhysicsNode.h"

#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"

namespace orka::tes2::world {

const Vec3& physicsZeroVector() {
  static const Vec3 zero;
  return zero;
}

const Vec3& physicsUnitVector() {
  static const Vec3 ones(1.0f, 1.0f, 1.0f);
  return ones;
}

void* StaticPhysicsNode::operator new(std::size_t size) { return staticPhysicsNodePool().allocate(size); }
void StaticPhysicsNode::operator delete(void* block) noexcept { staticPhysicsNodePool().free(block); }

uint32_t StaticPhysicsNode::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

IBase* StaticPhysicsNode::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IPhysicsNode ? static_cast<IPhysicsNode*>(this) : nullptr;
}

IPhysicsNode* StaticPhysicsNode::getParentNode() {
  IObject* parent = m_owner ? m_owner->getParent() : nullptr;
  return parent ? physicsNodeOf(parent) : nullptr;
}

float StaticPhysicsNode::getRadius() { return m_owner ? m_owner->getRadius() : 0.0f; }
const Mat4& StaticPhysicsNode::getTransform() { return m_owner ? m_owner->getTransform() : Mat4::identity(); }
const Mat4& StaticPhysicsNode::getRelativeTransform() {
  return m_owner ? m_owner->getRelativeTransform() : Mat4::identity();
}
Vec3 StaticPhysicsNode::getPosition() { return m_owner ? m_owner->getPosition() : Vec3(); }
Vec3 StaticPhysicsNode::getRelativePosition() { return m_owner ? m_owner->getRelativePosition() : Vec3(); }

bool StaticPhysicsNode::setTransform(const Mat4& transform) {
  if (m_owner) m_owner->setTransform(transform);
  return true;
}

bool StaticPhysicsNode::setPosition(const Vec3& position) {
  if (m_owner) m_owner->setPosition(position);
  return true;
}

const Vec3& StaticPhysicsNode::getVelocity() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getAngularVelocity() { return physicsZeroVector(); }
Vec3& StaticPhysicsNode::getVelocityAtPoint(Vec3& out, const Vec3&) {
  out = Vec3();
  return out;
}
const Vec3& StaticPhysicsNode::getForce() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getTorque() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getFrictionForce() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getFrictionTorque() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getDragOffset() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getCenterOfMassOffset() { return physicsZeroVector(); }
const Vec3& StaticPhysicsNode::getInertiaModifier() { return physicsUnitVector(); }

}  // namespace orka::tes2::world
