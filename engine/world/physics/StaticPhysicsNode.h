#pragma once
// The node of every object without mobile physics: an immovable body of huge
// mass that answers every setter without effect and never rests.
#include <cstddef>

#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

class StaticPhysicsNode final : public IPhysicsNode {
 public:
  StaticPhysicsNode() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  void setOwner(IObject* owner) override { m_owner = owner; }
  IObject* getOwner() override { return m_owner; }
  void setParentNode(IPhysicsNode*) override {}
  IPhysicsNode* getParentNode() override;
  float getRadius() override;
  const Mat4& getTransform() override;
  bool setTransform(const Mat4& transform) override;
  const Mat4& getRelativeTransform() override;
  Vec3 getPosition() override;
  bool setPosition(const Vec3& position) override;
  Vec3 getRelativePosition() override;
  const Vec3& getVelocity() override;
  const Vec3& getAngularVelocity() override;
  void setVelocity(const Vec3&) override {}
  void setAngularVelocity(const Vec3&) override {}
  void addVelocity(const Vec3&) override {}
  void addAngularVelocity(const Vec3&) override {}
  void setForce(const Vec3&) override {}
  void setTorque(const Vec3&) override {}
  void setFrictionForce(const Vec3&) override {}
  void setFrictionTorque(const Vec3&) override {}
  void addImpulseAtPoint(const Vec3&, const Vec3&) override {}
  void addImpulseAtOffset(const Vec3&, const Vec3&) override {}
  void addForceAtPoint(const Vec3&, const Vec3&) override {}
  void addForceAtOffset(const Vec3&, const Vec3&) override {}
  void addFriction(const Vec3&, const Vec3&) override {}
  Vec3& getVelocityAtPoint(Vec3& out, const Vec3&) override;
  const Vec3& getForce() override;
  const Vec3& getTorque() override;
  const Vec3& getFrictionForce() override;
  const Vec3& getFrictionTorque() override;
  void setDragOffset(const Vec3&) override {}
  const Vec3& getDragOffset() override;
  void update(float) override {}
  void setDrag(float) override {}
  float getDrag() override { return 0.0f; }
  void setMass(float) override {}
  float getMass() override { return 1e12f; }
  void setCenterOfMassOffset(const Vec3&) override {}
  const Vec3& getCenterOfMassOffset() override;
  void setInertiaModifier(const Vec3&) override {}
  const Vec3& getInertiaModifier() override;
  void setGravityModifier(float) override {}
  void setSuspended(bool) override {}
  bool isSuspended() override { return false; }
  void setWaterDepth(float) override {}
  float getWaterDepth() override { return 0.0f; }
  void resetMotion() override {}
  bool isAtRest() override { return false; }
  void sleep() override {}
  void wake() override {}
  void setRestCounter(int32_t) override {}
  int32_t getRestCounter() override { return -1; }
  bool isMobile() override { return false; }
  bool isPointNode() override { return false; }
  void setPassenger(bool) override {}
  bool isPassenger() override { return false; }

 private:
  ~StaticPhysicsNode() override = default;

  int32_t m_refCount = 1;
  IObject* m_owner = nullptr;
};

// The shared zero and unit vectors the lighter nodes answer.
const Vec3& physicsZeroVector();
const Vec3& physicsUnitVector();

}  // namespace orka::tes2::world
