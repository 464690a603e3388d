#pragma once
// A particle-like node without rotation: objects with point physics and the
// particles of the effects. Its step has no rest detection and no limits.
#include <cstddef>

#include "engine/world/physics/ManagedPhysicsNode.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::world {

class PointPhysicsNode final : public OwnedNode<ManagedPhysicsNode> {
 public:
  PointPhysicsNode() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;


  IPhysicsNode* getParentNode() override { return nullptr; }
  const Vec3& getVelocity() override { return m_velocity; }
  const Vec3& getAngularVelocity() override;
  void setVelocity(const Vec3& v) override { m_velocity = v; }
  void setAngularVelocity(const Vec3&) override {}
  void addVelocity(const Vec3& v) override { m_velocity += v; }
  void addAngularVelocity(const Vec3&) override {}
  void setForce(const Vec3& v) override { m_force = v; }
  void setTorque(const Vec3&) override {}
  void setFrictionForce(const Vec3& v) override { m_frictionForce = v; }
  void setFrictionTorque(const Vec3&) override {}
  void addImpulseAtPoint(const Vec3&, const Vec3& impulse) override { m_velocity += impulse; }
  void addImpulseAtOffset(const Vec3&, const Vec3& impulse) override { m_velocity += impulse; }
  void addForceAtPoint(const Vec3&, const Vec3& force) override { m_force += force; }
  void addForceAtOffset(const Vec3&, const Vec3& force) override { m_force += force; }
  void addFriction(const Vec3&, const Vec3&) override {}
  Vec3& getVelocityAtPoint(Vec3& out, const Vec3&) override {
    out = m_velocity;
    return out;
  }
  const Vec3& getForce() override { return m_force; }
  const Vec3& getTorque() override;
  const Vec3& getFrictionForce() override { return m_frictionForce; }
  const Vec3& getFrictionTorque() override;
  void setDragOffset(const Vec3&) override {}
  const Vec3& getDragOffset() override;
  void update(float dt) override;
  void setDrag(float drag) override { m_drag = drag; }
  float getDrag() override { return m_drag; }
  void setMass(float mass) override { m_mass = mass; }
  float getMass() override { return m_mass; }
  void setCenterOfMassOffset(const Vec3&) override {}
  const Vec3& getCenterOfMassOffset() override;
  void setInertiaModifier(const Vec3&) override {}
  const Vec3& getInertiaModifier() override;
  void setGravityModifier(float modifier) override { m_gravityModifier = modifier; }
  // The friction force stays.
  void resetMotion() override {
    m_velocity = Vec3();
    m_force = Vec3();
  }
  bool isPointNode() override { return true; }

 private:
  ~PointPhysicsNode() override = default;

  Vec3 m_velocity;
  Vec3 m_force;
  Vec3 m_frictionForce;
  float m_drag = 0.0f;
  float m_mass = 1.0f;
  float m_gravityModifier = 1.0f;
};

}  // namespace orka::tes2::world
