#include "engine/world/physics/StaticPhysicsNode.h"

#include "engine/world/BlockPool.h"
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
