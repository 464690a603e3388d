#pragma once
// A 4x4 matrix of four rows: rows 0..2 are the right, up and forward axes of a
// frame (fourth component 0), row 3 its position (fourth component 1). Points
// are row vectors multiplied on the left (p x M); in A x B, A applies first.
// Left-handed. Angles are in degrees.
#include "engine/core/Vec.h"

namespace orka::tes2 {

class Mat4 {
 public:
  float m[16];  // element (r, c) is m[4r + c]

  Mat4() { setIdentity(); }
  Mat4(const Vec4& r0, const Vec4& r1, const Vec4& r2, const Vec4& r3);

  float& at(int r, int c) { return m[4 * r + c]; }
  float at(int r, int c) const { return m[4 * r + c]; }
  Vec3 row(int r) const { return {m[4 * r], m[4 * r + 1], m[4 * r + 2]}; }
  void setRow(int r, const Vec3& v, float w);
  bool operator==(const Mat4& o) const;

  // The shared identity; built on first use and never changed.
  static const Mat4& identity();

  void setIdentity();
  void setRotationIdentity();  // only the 3x3 part
  void fromAxesAndPosition(const Vec3& right, const Vec3& up, const Vec3& forward,
                           const Vec3& position);
  void fromAxes(const Vec3& right, const Vec3& up, const Vec3& forward);

  // Each of these sets this matrix from its arguments; they may alias this.
  void multiply(const Mat4& a, const Mat4& b);          // affine product
  void multiplyRotation(const Mat4& a, const Mat4& b);  // 3x3 part only, rest untouched
  void multiplyFull(const Mat4& a, const Mat4& b);      // all sixteen terms
  void setInverseOrthonormal(const Mat4& a);
  void transpose(const Mat4& a);

  void scale(const Vec3& s);  // this x scale(s)
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 rotateVector(const Vec3& v) const;
  void transformPoints8(Vec3* points) const;

  void setRotationZ(float degrees);
  // A turn about the vertical axis: (1, 0, 0) goes to (cos, 0, -sin).
  void setRotationY(float degrees);
  void makeRotationX(float degrees);
  void rotateZ(float degrees);  // 3x3 part times setRotationZ on the right
  // The rotation about the axis direction: Rz in a frame built around the axis.
  // That frame is mirrored (its right axis is forward x up), so about +z this
  // turns as setRotationZ(-degrees); rotateByAngles and getRotationFromMatrix
  // agree with it. A zero axis gives the identity.
  void makeAxisRotation(const Vec3& axis, float degrees);
  void rotateAroundAxis(const Vec3& axis, float degrees);
  void rotateByAngles(const Vec3& degrees);  // x yaw, y pitch, z roll
  // The frame of an observer at eye looking at target (the inverse of a view matrix).
  void lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
};

}  // namespace orka::tes2
