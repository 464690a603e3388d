#pragma once
// The node of every object without mobile physics: an immovable body of huge
// mass that answers every setter without effect and never rests.
#include <cstddef>

#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::world {

class StaticPhysicsNode final : public OwnedNode<IPhysicsNode> {
 public:
  StaticPhysicsNode() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;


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
  void setHeld(bool) override {}
  bool isHeld() override { return false; }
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
};

// The shared zero and unit vectors the lighter nodes answer.
const Vec3& physicsZeroVector();
const Vec3& physicsUnitVector();

}  // namespace orka::tes2::world
