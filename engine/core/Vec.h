#pragma once
// Plain vector values. Vec3 doubles as Pos3 (positions), Vec2 as Pos2 (map plane).
#include <cmath>

#include "engine/core/MathConst.h"

namespace orka::tes2 {

struct Vec2 {
  float x = 0.0f, y = 0.0f;
  Vec2() = default;
  Vec2(float x_, float y_) : x(x_), y(y_) {}
  float lengthSquared() const { return x * x + y * y; }
  Vec2& operator*=(float f) {
    x *= f;
    y *= f;
    return *this;
  }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
};

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  Vec3() = default;
  Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float f) const { return {x * f, y * f, z * f}; }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  // All three components equal as floats; a NaN makes them unequal.
  bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }

  float lengthSquared() const { return x * x + y * y + z * z; }
  void scale(float f) {
    x *= f;
    y *= f;
    z *= f;
  }

  // Scales to unit length. A vector already within 2^-23 of unit length is left
  // alone; one shorter than that becomes (0, 0, 0) and gives c_mathZeroLength.
  int normalize() {
    float d = static_cast<float>(x * x + y * y + z * z);
    if (std::fabs(d - 1.0f) < c_unitTolerance) return c_mathOk;
    if (std::fabs(d) < c_unitTolerance) {
      x = y = z = 0.0f;
      return c_mathZeroLength;
    }
    scale(1.0f / std::sqrt(d));
    return c_mathOk;
  }

  // Makes this the unit vector perpendicular to a and b and re-squares a and b
  // into a right frame (b = this x a, a = b x this). c_mathDegenerateFrame when
  // a or b has no length or they are parallel.
  int orthonormalize(Vec3& a, Vec3& b);
};

using Pos2 = Vec2;
using Pos3 = Vec3;

struct Vec4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  Vec4() = default;
  Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline int Vec3::orthonormalize(Vec3& a, Vec3& b) {
  if (a.normalize() != c_mathOk || b.normalize() != c_mathOk) return c_mathDegenerateFrame;
  *this = cross(a, b);
  if (normalize() != c_mathOk) return c_mathDegenerateFrame;
  b = cross(*this, a);
  b.normalize();
  a = cross(b, *this);
  return a.normalize() == c_mathOk ? c_mathOk : c_mathDegenerateFrame;
}

}  // namespace orka::tes2
