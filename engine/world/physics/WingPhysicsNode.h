#pragma once
// The node of a wing: integrates nothing itself; each tick it applies the
// lift of the wing's plane to the vehicle's top node and, for a regulated
// wing, works out the flap input that holds the target lift.
#include "engine/world/physics/PhysicsNode.h"

namespace orka::tes2::world {

class WingImpl;

// The lift of a surface with the given up axis moving at V, scaled by factor:
// a curve over the angle of attack peaking at ±22.5 degrees and gone at 45,
// plus a share of the plain cross flow; 0 at no speed.
float liftAgainstAxis(const Vec3& v, const Vec3& axis, float factor);

class WingPhysicsNode final : public PhysicsNode {
 public:
  WingPhysicsNode() = default;

  void update(float dt) override;
  // The owner seen as a wing; the wing hands itself over once it is built.
  void setWing(WingImpl* wing) { m_wing = wing; }

  // The part's world orientation with the flap applied; row 1 is the lift axis.
  Mat4 liftFrame = Mat4::identity();

 private:
  ~WingPhysicsNode() override = default;
  void regulate(const Vec3& velocity, const Mat4& top, const Vec3& up, float factor);

  WingImpl* m_wing = nullptr;
};

}  // namespace orka::tes2::world
