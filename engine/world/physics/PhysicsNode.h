#pragma once
// The motion node of a mobile object: velocities, the forces of one tick,
// mass, drag and inertia, and the rest counter. Position and transform are
// the owner's. The vehicle-part nodes derive from it and share its pool.
#include <cstddef>
#include <new>

#include "engine/world/physics/ManagedPhysicsNode.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PhysicsPools.h"

namespace orka::tes2::world {

template <class T>
constexpr bool fitsPhysicsNodePool() {
  return sizeof(T) <= c_physicsNodeBlockSize && alignof(T) <= alignof(std::max_align_t);
}

class PhysicsNode : public OwnedNode<ManagedPhysicsNode> {
 public:
  PhysicsNode() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  // Every node class of the pool is made through this, so one that outgrows
  // the pool's blocks fails to compile.
  template <class T, class... Args>
  static T* make(Args&&... args) {
    static_assert(fitsPhysicsNodePool<T>(), "the class does not fit the physics node pool");
    return new T(static_cast<Args&&>(args)...);
  }
  // A vehicle part's node: made, hung on the object (which then holds the
  // only reference) and listed with the node manager.
  template <class T, class... Args>
  static void attach(IObject* object, Args&&... args) {
    T* node = make<T>(static_cast<Args&&>(args)...);
    if (!node) return;
    node->setOwner(object);
    object->setComponent(CIPhysicsNode, node);
    if (g_physicsNodeManager) g_physicsNodeManager->addNode(node);
    node->release();
  }


  bool setTransform(const Mat4& transform) override;
  bool setPosition(const Vec3& position) override;
  const Vec3& getVelocity() override;
  const Vec3& getAngularVelocity() override;
  void setVelocity(const Vec3& v) override { m_velocity = v; }
  void setAngularVelocity(const Vec3& v) override { m_angularVelocity = v; }
  void addVelocity(const Vec3& v) override { m_velocity += v; }
  void addAngularVelocity(const Vec3& v) override { m_angularVelocity += v; }
  void setForce(const Vec3& v) override { m_force = v; }
  void setTorque(const Vec3& v) override { m_torque = v; }
  void setFrictionForce(const Vec3& v) override { m_frictionForce = v; }
  void setFrictionTorque(const Vec3& v) override { m_frictionTorque = v; }
  void addImpulseAtPoint(const Vec3& point, const Vec3& impulse) override;
  void addImpulseAtOffset(const Vec3& offset, const Vec3& impulse) override;
  void addForceAtPoint(const Vec3& point, const Vec3& force) override;
  void addForceAtOffset(const Vec3& offset, const Vec3& force) override;
  void addFriction(const Vec3& point, const Vec3& friction) override;
  Vec3& getVelocityAtPoint(Vec3& out, const Vec3& point) override;
  const Vec3& getForce() override { return m_force; }
  const Vec3& getTorque() override { return m_torque; }
  const Vec3& getFrictionForce() override { return m_frictionForce; }
  const Vec3& getFrictionTorque() override { return m_frictionTorque; }
  void setDragOffset(const Vec3& v) override { m_dragOffset = v; }
  const Vec3& getDragOffset() override { return m_dragOffset; }
  void update(float dt) override;
  void setDrag(float drag) override { m_drag = drag; }
  float getDrag() override { return m_drag; }
  void setMass(float mass) override { m_mass = mass; }
  float getMass() override { return m_mass; }
  void setCenterOfMassOffset(const Vec3& v) override { m_centerOfMassOffset = v; }
  const Vec3& getCenterOfMassOffset() override { return m_centerOfMassOffset; }
  void setInertiaModifier(const Vec3& v) override { m_inertiaModifier = v; }
  const Vec3& getInertiaModifier() override { return m_inertiaModifier; }
  void setGravityModifier(float modifier) override { m_gravityModifier = modifier; }
  void resetMotion() override;
  bool isPointNode() override { return false; }

  // The node of the owner's root parent.
  IPhysicsNode* getRootNode();
  // Up the parent nodes while this node forwards to its parent.
  IPhysicsNode* getTopNode();
  void setForwardsToParent(bool on) { m_forwardsToParent = on; }
  float getGravityModifier() const { return m_gravityModifier; }

 protected:
  ~PhysicsNode() override = default;

  // The node an impulse or force goes to instead of this one, or null.
  IPhysicsNode* forwardTarget();
  void applyDrag();
  void linearStep(float dt);
  void angularStep(float dt);
  void clearMotion();

  Vec3 m_velocity;
  Vec3 m_angularVelocity;
  Vec3 m_force;
  Vec3 m_torque;
  Vec3 m_frictionForce;
  Vec3 m_frictionTorque;
  Vec3 m_dragOffset;
  float m_frictionCount = 0.0f;
  float m_drag = 0.1f;
  float m_mass = 1.0f;
  Vec3 m_centerOfMassOffset;
  Vec3 m_inertiaModifier{1.0f, 1.0f, 1.0f};
  float m_gravityModifier = 1.0f;
  bool m_forwardsToParent = true;

};

}  // namespace orka::tes2::world
