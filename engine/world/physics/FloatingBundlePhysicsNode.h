#pragma once
// The node of a floating bundle: integrates nothing itself; while the part is
// under water it pushes the parent node up and damps its vertical motion.
#include "engine/world/physics/PhysicsNode.h"

namespace orka::tes2::world {

class FloatingBundleTemplate;

class FloatingBundlePhysicsNode final : public PhysicsNode {
 public:
  explicit FloatingBundlePhysicsNode(const FloatingBundleTemplate* floatingTemplate);

  void update(float dt) override;

  float floatControl = 0.0f;
  float maxLift;
  float minLift;
  float sinkOffset = 0.0f;
  float sinkSpeed = 0.0f;

 private:
  ~FloatingBundlePhysicsNode() override = default;

  const FloatingBundleTemplate* m_floatingTemplate;  // not owned
};

}  // namespace orka::tes2::world
