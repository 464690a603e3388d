#pragma once
// A rotation quaternion (x, y, z, w); the identity is (0, 0, 0, 1).
#include "engine/core/Mat4.h"

namespace orka::tes2 {

struct Quat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  Quat() = default;
  Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  void setIdentity() { *this = Quat(); }
  // A pure rotation for a quaternion of any non-zero length.
  Mat4 toMatrix() const;
  void fromMatrix(const Mat4& m);
  // Interpolates from a to b the shorter way round; the result is not normalised.
  void slerp(const Quat& a, const Quat& b, float t);
};

}  // namespace orka::tes2
