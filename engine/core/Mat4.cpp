#include "engine/core/Mat4.h"

#include <cmath>
#include <cstring>

namespace orka::tes2 {

namespace {

// The reference direction for building a frame around an axis: z unless the
// axis is nearly z itself.
Vec3 frameReference(const Vec3& axis) {
  if (std::fabs(axis.x) < 0.1f && std::fabs(axis.y) < 0.1f) return {0.0f, 1.0f, 0.0f};
  return {0.0f, 0.0f, 1.0f};
}

// F^-1 x Rz(degrees) x F: the rotation about F's z axis.
Mat4 rotationInFrame(const Mat4& frame, float degrees) {
  Mat4 result;
  result.setInverseOrthonormal(frame);
  result.rotateZ(degrees);
  result.multiply(result, frame);
  return result;
}

}  // namespace

Mat4::Mat4(const Vec4& r0, const Vec4& r1, const Vec4& r2, const Vec4& r3) {
  const Vec4* rows[4] = {&r0, &r1, &r2, &r3};
  for (int r = 0; r < 4; ++r) {
    m[4 * r] = rows[r]->x;
    m[4 * r + 1] = rows[r]->y;
    m[4 * r + 2] = rows[r]->z;
    m[4 * r + 3] = rows[r]->w;
  }
}

void Mat4::setRow(int r, const Vec3& v, float w) {
  m[4 * r] = v.x;
  m[4 * r + 1] = v.y;
  m[4 * r + 2] = v.z;
  m[4 * r + 3] = w;
}

bool Mat4::operator==(const Mat4& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

const Mat4& Mat4::identity() {
  static const Mat4 s_identity;
  return s_identity;
}

void Mat4::setIdentity() {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Mat4::setRotationIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) at(r, c) = (r == c) ? 1.0f : 0.0f;
}

void Mat4::fromAxesAndPosition(const Vec3& right, const Vec3& up, const Vec3& forward,
                               const Vec3& position) {
  setRow(0, right, 0.0f);
  setRow(1, up, 0.0f);
  setRow(2, forward, 0.0f);
  setRow(3, position, 1.0f);
}

void Mat4::fromAxes(const Vec3& right, const Vec3& up, const Vec3& forward) {
  fromAxesAndPosition(right, up, forward, Vec3());
}

void Mat4::multiply(const Mat4& a, const Mat4& b) {
  float out[16];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += a.at(r, k) * b.at(k, c);
      out[4 * r + c] = r == 3 ? sum + b.at(3, c) : sum;
    }
    out[4 * r + 3] = r == 3 ? 1.0f : 0.0f;
  }
  std::memcpy(m, out, sizeof(m));
}

void Mat4::multiplyRotation(const Mat4& a, const Mat4& b) {
  float out[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += a.at(r, k) * b.at(k, c);
      out[3 * r + c] = sum;
    }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) at(r, c) = out[3 * r + c];
}

void Mat4::multiplyFull(const Mat4& a, const Mat4& b) {
  float out[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      out[4 * r + c] = sum;
    }
  std::memcpy(m, out, sizeof(m));
}

void Mat4::setInverseOrthonormal(const Mat4& a) {
  Mat4 src = a;
  Vec3 t = src.row(3);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) at(r, c) = src.at(c, r);
    at(r, 3) = 0.0f;
  }
  setRow(3, Vec3(-dot(t, src.row(0)), -dot(t, src.row(1)), -dot(t, src.row(2))), 1.0f);
}

void Mat4::transpose(const Mat4& a) {
  Mat4 src = a;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) at(r, c) = src.at(c, r);
}

void Mat4::scale(const Vec3& s) {
  for (int r = 0; r < 4; ++r) {
    at(r, 0) *= s.x;
    at(r, 1) *= s.y;
    at(r, 2) *= s.z;
  }
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

Vec3 Mat4::rotateVector(const Vec3& v) const {
  return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
          v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

void Mat4::transformPoints8(Vec3* points) const {
  for (int i = 0; i < 8; ++i) points[i] = transformPoint(points[i]);
}

namespace {
// The identity with a turn in the plane of axes i and j: (i, i) = (j, j) = cos, (i, j) = -sin, (j, i) = sin.
void setPlaneRotation(Mat4& m, float degrees, int i, int j) {
  float a = guardAngle(degrees * c_degToRad);
  float c = std::cos(a), s = std::sin(a);
  m.setIdentity();
  m.at(i, i) = c;
  m.at(i, j) = -s;
  m.at(j, i) = s;
  m.at(j, j) = c;
}
}  // namespace

void Mat4::setRotationZ(float degrees) { setPlaneRotation(*this, degrees, 0, 1); }

void Mat4::setRotationY(float degrees) { setPlaneRotation(*this, degrees, 0, 2); }

void Mat4::makeRotationX(float degrees) { setPlaneRotation(*this, degrees, 2, 1); }

void Mat4::rotateZ(float degrees) {
  Mat4 rz;
  rz.setRotationZ(degrees);
  multiplyRotation(*this, rz);
}

void Mat4::makeAxisRotation(const Vec3& axis, float degrees) {
  Vec3 r = axis;
  Vec3 s = frameReference(axis);
  s.normalize();
  if (r.normalize() != c_mathOk) {
    // No direction to turn about: nothing sensible but no turn at all.
    setIdentity();
    return;
  }
  Vec3 p = cross(r, s);
  if (p.normalize() == c_mathOk) {
    s = cross(p, r);
    if (s.normalize() == c_mathOk) {
      r = cross(s, p);
      r.normalize();
    }
  }
  Mat4 frame;
  frame.fromAxes(p, s, r);
  *this = rotationInFrame(frame, degrees);
}

void Mat4::rotateAroundAxis(const Vec3& axis, float degrees) {
  if (degrees == 0.0f) return;
  Vec3 a = axis, b = frameReference(axis), c;
  if (c.orthonormalize(a, b) != c_mathOk) return;
  Mat4 frame;
  frame.fromAxes(c, b, a);
  multiplyRotation(*this, rotationInFrame(frame, degrees));
}

void Mat4::rotateByAngles(const Vec3& degrees) {
  setRotationIdentity();
  Mat4 r;
  if (degrees.x != 0.0f) {
    r.makeAxisRotation(row(1), degrees.x);
    multiplyRotation(*this, r);
  }
  if (degrees.y != 0.0f) {
    r.makeAxisRotation(row(0), degrees.y);
    multiplyRotation(*this, r);
  }
  if (degrees.z != 0.0f) {
    Vec3 a = row(2), b = frameReference(a), c;
    c.orthonormalize(a, b);
    Mat4 frame;
    frame.fromAxes(c, b, a);
    multiplyRotation(*this, rotationInFrame(frame, degrees.z));
  }
}

void Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  setIdentity();
  Vec3 forward = target - eye;
  float length = std::sqrt(forward.lengthSquared());
  if (length < c_unitTolerance) return;
  forward.scale(1.0f / length);
  setRow(2, forward, 0.0f);
  float d = dot(forward, up);
  if (std::fabs(d - 1.0f) < c_unitTolerance || std::fabs(d + 1.0f) < c_unitTolerance) return;
  Vec3 right = cross(up, forward);
  right.normalize();
  setRow(0, right, 0.0f);
  Vec3 newUp = cross(forward, right);
  newUp.normalize();
  setRow(1, newUp, 0.0f);
  setRow(3, eye, 1.0f);
}

}  // namespace orka::tes2
