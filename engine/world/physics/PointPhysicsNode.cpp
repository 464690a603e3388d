#include "engine/world/physics/PointPhysicsNode.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/physics/NodeMath.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/StaticPhysicsNode.h"

namespace orka::tes2::world {

void* PointPhysicsNode::operator new(std::size_t size) { return pointPhysicsNodePool().allocate(size); }
void PointPhysicsNode::operator delete(void* block) noexcept { pointPhysicsNodePool().free(block); }

const Vec3& PointPhysicsNode::getAngularVelocity() { return physicsZeroVector(); }
const Vec3& PointPhysicsNode::getTorque() { return physicsZeroVector(); }
const Vec3& PointPhysicsNode::getFrictionTorque() { return physicsZeroVector(); }
const Vec3& PointPhysicsNode::getDragOffset() { return physicsZeroVector(); }
const Vec3& PointPhysicsNode::getCenterOfMassOffset() { return physicsZeroVector(); }
const Vec3& PointPhysicsNode::getInertiaModifier() { return physicsUnitVector(); }

void PointPhysicsNode::update(float dt) {
  if (m_drag > 0.0f) {
    if (m_mass < 0.00001f) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Mass 0 when calculating drag.";
    float r = getRadius();
    float submerged = std::fmin(m_waterDepth / r, 1.0f);
    float w = (1.0f - submerged) + 25.0f * submerged;
    Vec3 relative = m_velocity * w - systemWind();
    Vec3 drag = relative * (3.1415927f * r * r * m_drag / m_mass);
    // A massless or sizeless body would turn its position into NaN for good.
    if (isFinite(drag)) m_force -= drag;
  }
  float h = dt * 0.25f;
  Vec3 position = getPosition();
  for (int i = 0; i < 4; ++i) {
    m_velocity += m_force * h;
    position += m_velocity * h;
  }
  setPosition(position);
  m_force = Vec3();
  m_force.y += systemGravity() * m_gravityModifier;
}

}  // namespace orka::tes2::world
