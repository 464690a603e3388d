#pragma once
// The node of a spring part: measures how far the contact response pushed the
// part off its rest point, turns that into a force on the vehicle's root node
// and puts the part back.
#include "engine/world/physics/PhysicsNode.h"

namespace orka::tes2::world {

class SpringPhysicsNode final : public PhysicsNode {
 public:
  SpringPhysicsNode(float damping, float strength) : damping(damping), strength(strength) {
    m_forwardsToParent = false;
  }

  void update(float dt) override;
  void setRestPosition(const Vec3& position) { restPosition = position; }

  Vec3 restPosition;
  Vec3 displacement;
  float damping;
  float strength;
  // The engine load the wheel contact recorded last (reset by the contact).
  float traction = 0.0f;

 private:
  ~SpringPhysicsNode() override = default;
};

}  // namespace orka::tes2::world
