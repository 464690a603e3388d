// Two-bone inverse kinematics of Skeleton: bends the chain grandparent (A),
// parent (M) and end bone (E) so that E reaches the target.
#include <cmath>

#include "engine/geom/Skeleton.h"

namespace orka::tes2::geom {

namespace {

struct D3 {
  double x = 0, y = 0, z = 0;
  D3() = default;
  D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit D3(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}
  D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3 operator*(double f) const { return {x * f, y * f, z * f}; }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

double dotD(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 crossD(const D3& a, const D3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double lengthD(const D3& a) { return std::sqrt(dotD(a, a)); }

// A perpendicular of v from its largest component k (ties to the later one)
// and the next one.
D3 perpendicular(const D3& v) {
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(v[i]) >= std::fabs(v[k])) k = i;
  int k1 = (k + 1) % 3;
  D3 axis;
  axis[k] = -v[k1];
  axis[k1] = v[k];
  return axis;
}

// Row-vector rotation matrix (3x3, as 9 doubles) turning by angle about axis;
// the identity for an axis of squared length 1e-10 or less.
void axisRotation(D3 axis, double angle, double r[9]) {
  double lengthSquared = dotD(axis, axis);
  for (int i = 0; i < 9; ++i) r[i] = (i % 4 == 0) ? 1.0 : 0.0;
  if (lengthSquared <= 1e-10) return;
  axis = axis * (1.0 / std::sqrt(lengthSquared));
  double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  double x = axis.x, y = axis.y, z = axis.z;
  // The transpose of the column-vector form, so that v' = v x R.
  r[0] = c + t * x * x;     r[1] = t * x * y + s * z; r[2] = t * x * z - s * y;
  r[3] = t * x * y - s * z; r[4] = c + t * y * y;     r[5] = t * y * z + s * x;
  r[6] = t * x * z + s * y; r[7] = t * y * z - s * x; r[8] = c + t * z * z;
}

D3 rotate(const D3& v, const double r[9]) {
  return {v.x * r[0] + v.y * r[3] + v.z * r[6], v.x * r[1] + v.y * r[4] + v.z * r[7],
          v.x * r[2] + v.y * r[5] + v.z * r[8]};
}

// The shortest rotation turning from onto to.
void shortestRotation(const D3& from, const D3& to, double r[9]) {
  double lengths = lengthD(from) * lengthD(to);
  if (lengths <= 1e-5) {
    axisRotation(D3(), 0.0, r);
    return;
  }
  double d = dotD(from, to) / lengths;
  d = d < -1.0 ? -1.0 : (d > 1.0 ? 1.0 : d);
  D3 axis = crossD(from, to);
  if (d < 0.0 && lengthD(axis) < 1e-5) axis = perpendicular(from);
  axisRotation(axis, std::acos(d), r);
}

}  // namespace

bool Skeleton::hasIkChain(int endIndex) const {
  return endIndex >= 2 && endIndex < m_boneCount && m_bones[endIndex].parent == &m_bones[endIndex - 1] &&
         m_bones[endIndex - 1].parent == &m_bones[endIndex - 2];
}

void Skeleton::solveIk(int endIndex, const IkTarget& target) {
  Bone& e = m_bones[endIndex];
  Bone& m = m_bones[endIndex - 1];
  Bone& a = m_bones[endIndex - 2];

  e.worldMatrix.multiply(e.localMatrix, m.worldMatrix);
  D3 pa(a.worldMatrix.row(3)), pm(m.worldMatrix.row(3)), pe(e.worldMatrix.row(3));
  D3 goal(target.target);
  D3 upper = pm - pa, lower = pe - pm;
  double l1 = lengthD(upper), l2 = lengthD(lower);
  if (l1 <= 0.0 || l2 <= 0.0) return;  // a limb of no length has no bend
  double d2 = dotD(goal - pa, goal - pa);

  double cosPhi = dotD(upper, lower) / (l1 * l2);
  double phi = cosPhi >= 1.0 ? 0.0 : (cosPhi <= -1.0 ? M_PI : std::acos(cosPhi));
  D3 bendAxis = crossD(upper, lower);
  // A straight limb has no bend plane of its own: bend it towards the target,
  // or about a perpendicular when the target lies on its line.
  if (dotD(bendAxis, bendAxis) <= 1e-10) bendAxis = crossD(upper, goal - pa);
  if (dotD(bendAxis, bendAxis) <= 1e-10) bendAxis = perpendicular(upper);
  double c = (d2 - l1 * l1 - l2 * l2) / (2.0 * l1 * l2);
  c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
  double theta = std::acos(c);
  double bend[9];
  axisRotation(bendAxis, theta - phi, bend);
  D3 bentEnd = pm + rotate(lower, bend);

  double r[9];
  shortestRotation(bentEnd - pa, goal - pa, r);
  Mat4 rotation;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) rotation.at(row, col) = static_cast<float>(r[3 * row + col]);
  Vec3 aPosition = a.worldMatrix.row(3);
  a.worldMatrix.multiply(a.worldMatrix, rotation);
  a.worldMatrix.setRow(3, aPosition, 1.0f);

  Vec3 mPosition = a.worldMatrix.transformPoint(m.localMatrix.row(3));
  m.worldMatrix.setRow(3, mPosition, 1.0f);

  // The parent bone looks at the target.
  Vec3 x = target.target - mPosition;
  if (x.normalize() != c_mathOk) return;
  Vec3 y(0.0f, -1.0f, 0.0f);
  Vec3 z = cross(x, y);
  if (z.normalize() != c_mathOk) {
    // Target straight above or below: take the frame's up from z instead.
    y = Vec3(0.0f, 0.0f, 1.0f);
    z = cross(x, y);
    if (z.normalize() != c_mathOk) return;
  }
  y = cross(z, x);
  if (y.normalize() != c_mathOk) return;
  x = cross(y, z);
  if (x.normalize() != c_mathOk) return;
  m.worldMatrix.setRow(0, x, 0.0f);
  m.worldMatrix.setRow(1, y, 0.0f);
  m.worldMatrix.setRow(2, z, 0.0f);
}

}  // namespace orka::tes2::geom
