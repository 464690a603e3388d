#pragma once
// A particle-like node without rotation: objects with point physics and the
// particles of the effects. Its step has no rest detection and no limits.
#include <cstddef>

#include "engine/world/physics/ManagedPhysicsNode.h"

namespace orka::tes2::world {

class PointPhysicsNode final : public ManagedPhysicsNode {
 public:
  PointPhysicsNode() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  void setOwner(IObject* owner) override { m_owner = owner; }
  IObject* getOwner() override { return m_owner; }
  void setParentNode(IPhysicsNode*) override {}
  IPhysicsNode* getParentNode() override { return nullptr; }
  float getRadius() override;
  const Mat4& getTransform() override;
  bool setTransform(const Mat4& transform) override;
  const Mat4& getRelativeTransform() override;
  Vec3 getPosition() override;
  bool setPosition(const Vec3& position) override;
  Vec3 getRelativePosition() override;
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
  void setSuspended(bool on) override { m_suspended = on; }
  bool isSuspended() override { return m_suspended; }
  void setWaterDepth(float depth) override { m_waterDepth = depth; }
  float getWaterDepth() override { return m_waterDepth; }
  // The friction force stays.
  void resetMotion() override {
    m_velocity = Vec3();
    m_force = Vec3();
  }
  bool isAtRest() override { return m_restCounter <= 0; }
  void sleep() override { m_restCounter = 0; }
  void wake() override { m_restCounter = c_restCount; }
  void setRestCounter(int32_t counter) override { m_restCounter = counter; }
  int32_t getRestCounter() override { return m_restCounter; }
  bool isMobile() override { return true; }
  bool isPointNode() override { return true; }
  void setPassenger(bool on) override { m_passenger = on; }
  bool isPassenger() override { return m_passenger; }

 private:
  ~PointPhysicsNode() override = default;

  int32_t m_refCount = 1;
  IObject* m_owner = nullptr;
  Vec3 m_velocity;
  Vec3 m_force;
  Vec3 m_frictionForce;
  float m_drag = 0.0f;
  float m_mass = 1.0f;
  float m_gravityModifier = 1.0f;
  float m_waterDepth = 0.0f;
  bool m_suspended = false;
  bool m_passenger = false;
  int32_t m_restCounter = c_restCount;
};

}  // namespace orka::tes2::world
