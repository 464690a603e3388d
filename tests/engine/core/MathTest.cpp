#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Angles.h"
#include "engine/core/BoxCorners.h"
#include "engine/core/CountedRef.h"
#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"

using namespace orka::tes2;

namespace {

void expectNear(const Vec3& v, const Vec3& expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST(MathConstants, ExactBits) {
  EXPECT_EQ(bitsOf(c_degToRad), 0x3c8efa36u);
  EXPECT_EQ(bitsOf(c_radToDeg), 0x42652ee0u);
}

TEST(Vec3, Normalize) {
  Vec3 zero;
  EXPECT_EQ(zero.normalize(), -20001);
  EXPECT_EQ(zero, Vec3(0, 0, 0));

  Vec3 v(3, 0, 4);
  EXPECT_EQ(v.normalize(), 0);
  expectNear(v, Vec3(0.6f, 0, 0.8f));

  // Squared length within 2^-23 of 1: left exactly as it is.
  Vec3 nearUnit(1.0f, 0.0002f, 0.0f);
  Vec3 copy = nearUnit;
  EXPECT_EQ(nearUnit.normalize(), 0);
  EXPECT_EQ(nearUnit, copy);
}

TEST(Vec3, NaNIsNeverEqual) {
  Vec3 a(NAN, 0, 0);
  EXPECT_FALSE(a == a);
}

TEST(Vec3, Orthonormalize) {
  Vec3 a(1, 0, 0), b(0, 1, 0), c;
  EXPECT_EQ(c.orthonormalize(a, b), 0);
  EXPECT_EQ(c, Vec3(0, 0, 1));
  EXPECT_EQ(b, Vec3(0, 1, 0));
  EXPECT_EQ(a, Vec3(1, 0, 0));

  Vec3 p(2, 0, 0), q(5, 0, 0);
  EXPECT_EQ(c.orthonormalize(p, q), -20003);
  Vec3 z(0, 0, 0), y(0, 1, 0);
  EXPECT_EQ(c.orthonormalize(z, y), -20003);
}

TEST(Mat4, ElementaryRotations) {
  Mat4 m;
  m.setRotationZ(90);
  expectNear(m.transformPoint(Vec3(1, 0, 0)), Vec3(0, -1, 0));
  m.makeRotationX(90);
  expectNear(m.transformPoint(Vec3(0, 1, 0)), Vec3(0, 0, 1));

  // Angles beyond +-1000 radians are clamped.
  Mat4 huge, clamped;
  huge.setRotationZ(1e9f);
  clamped.setIdentity();
  clamped.at(0, 0) = std::cos(1000.0f);
  clamped.at(0, 1) = -std::sin(1000.0f);
  clamped.at(1, 0) = std::sin(1000.0f);
  clamped.at(1, 1) = std::cos(1000.0f);
  EXPECT_EQ(huge, clamped);
}

TEST(Mat4, AxisRotations) {
  // The frame built around the axis is mirrored (right = forward x up), so the
  // turn about +z runs against setRotationZ.
  Mat4 axis, z;
  axis.makeAxisRotation(Vec3(0, 0, 3), 30);
  z.setRotationZ(-30);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(axis.m[i], z.m[i], 1e-6f) << i;

  Mat4 m;
  m.rotateAroundAxis(Vec3(0, 1, 0), 90);
  expectNear(m.rotateVector(Vec3(0, 0, 1)), Vec3(1, 0, 0), 1e-6f);
  Mat4 yaw;
  yaw.rotateByAngles(Vec3(90, 0, 0));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(yaw.m[i], m.m[i], 1e-6f) << i;
  Mat4 unchanged = m;
  m.rotateAroundAxis(Vec3(1, 0, 0), 0.0f);
  EXPECT_EQ(m, unchanged);
}

TEST(Angles, RotateByAnglesRoundTrips) {
  const Vec3 cases[] = {{30, 0, 0}, {-30, 0, 0}, {100, 0, 0}, {0, 30, 0},
                        {0, -30, 0}, {0, 0, 30}, {0, 0, -100}, {40, 20, 10}};
  for (const Vec3& angles : cases) {
    Mat4 m;
    m.setRow(3, Vec3(1, 2, 3), 1);
    m.rotateByAngles(angles);
    EXPECT_EQ(m.row(3), Vec3(1, 2, 3));  // the position row stays
    Vec3 back = getRotationFromMatrix(m);
    EXPECT_NEAR(back.x, angles.x, 0.05f) << angles.x << " " << angles.y << " " << angles.z;
    EXPECT_NEAR(back.y, angles.y, 0.05f);
    EXPECT_NEAR(back.z, angles.z, 0.05f);
  }
}

TEST(Mat4, ProductsAndInverse) {
  Mat4 r, t, rt, back;
  r.setRotationZ(30);
  t.setIdentity();
  t.setRow(3, Vec3(5, -2, 7), 1);
  rt.multiply(r, t);  // rotate, then move
  Vec3 p(1, 2, 3);
  expectNear(rt.transformPoint(p), r.transformPoint(p) + Vec3(5, -2, 7), 1e-5f);
  Mat4 full;
  full.multiplyFull(r, t);
  EXPECT_EQ(full, rt);
  back.setInverseOrthonormal(rt);
  expectNear(back.transformPoint(rt.transformPoint(p)), p, 1e-5f);

  Mat4 tr;
  tr.transpose(rt);
  EXPECT_EQ(tr.at(0, 3), rt.at(3, 0));
  Mat4 s = rt;
  s.scale(Vec3(2, 3, 4));
  EXPECT_EQ(s.at(3, 1), rt.at(3, 1) * 3);
}

TEST(Mat4, LookAt) {
  Mat4 m;
  m.lookAt(Vec3(0, 0, 0), Vec3(0, 0, 5), Vec3(0, 1, 0));
  EXPECT_EQ(m, Mat4::identity());
  m.lookAt(Vec3(1, 2, 3), Vec3(1, 2, 3), Vec3(0, 1, 0));
  EXPECT_EQ(m, Mat4::identity());
  m.lookAt(Vec3(1, 2, 3), Vec3(11, 2, 3), Vec3(0, 1, 0));
  expectNear(m.row(0), Vec3(0, 0, -1));
  expectNear(m.row(1), Vec3(0, 1, 0));
  expectNear(m.row(2), Vec3(1, 0, 0));
  expectNear(m.row(3), Vec3(1, 2, 3));
}

TEST(Angles, RotationFromMatrix) {
  Vec3 angles = getRotationFromMatrix(Mat4::identity());
  EXPECT_EQ(angles.x, 0.0f);
  EXPECT_EQ(angles.y, 0.0f);
  EXPECT_NEAR(angles.z, 0.0f, 1e-4f);

  EXPECT_DOUBLE_EQ(clampedAcos(2.0), 0.0);
  EXPECT_DOUBLE_EQ(clampedAsin(-5.0), -M_PI / 2);
}

TEST(Quat, MatrixRoundTripAndSlerp) {
  EXPECT_EQ(Quat(0, 0, 0, 2).toMatrix(), Mat4::identity());
  Quat q;
  q.fromMatrix(Mat4::identity());
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.w, 1.0f);

  Mat4 rz;
  rz.setRotationZ(200);  // trace below zero: the second branch
  q.fromMatrix(rz);
  Mat4 back = q.toMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], rz.m[i], 1e-5f) << i;

  Quat a(0.0f, 0.6f, 0.0f, 0.8f), minusA(-0.0f, -0.6f, -0.0f, -0.8f), r;
  r.slerp(a, minusA, 0.5f);  // the shorter way: a itself
  EXPECT_NEAR(r.y, 0.6f, 1e-6f);
  EXPECT_NEAR(r.w, 0.8f, 1e-6f);

  Quat id, turn(0, 0, std::sin(0.5f), std::cos(0.5f));
  r.slerp(id, turn, 0.5f);
  EXPECT_NEAR(r.z, std::sin(0.25f), 1e-5f);
  EXPECT_NEAR(r.w, std::cos(0.25f), 1e-5f);
}

TEST(Boxes, CornersAndVisibility) {
  Vec3 corners[8];
  getCorners(Vec3(-1, -2, -3), Vec3(1, 2, 3), corners);
  EXPECT_EQ(corners[0], Vec3(-1, -2, -3));
  EXPECT_EQ(corners[4], Vec3(1, -2, -3));
  EXPECT_EQ(corners[2], Vec3(-1, 2, -3));
  EXPECT_EQ(corners[1], Vec3(-1, -2, 3));
  EXPECT_EQ(corners[7], Vec3(1, 2, 3));
  EXPECT_EQ(maxOf8(corners), Vec3(1, 2, 3));
  EXPECT_EQ(minOf8(corners), Vec3(-1, -2, -3));

  // Planes with x > 10 outside, and five that hold everything.
  Vec4 planes[6] = {Vec4(1, 0, 0, -10), Vec4(0, 0, 0, -1), Vec4(0, 0, 0, -1),
                    Vec4(0, 0, 0, -1),  Vec4(0, 0, 0, -1), Vec4(0, 0, 0, -1)};
  EXPECT_TRUE(cornersMayBeVisible(corners, planes));
  getCorners(Vec3(11, 0, 0), Vec3(12, 1, 1), corners);
  EXPECT_FALSE(cornersMayBeVisible(corners, planes));
  getCorners(Vec3(9, 0, 0), Vec3(12, 1, 1), corners);  // straddles the plane
  EXPECT_TRUE(cornersMayBeVisible(corners, planes));
}

TEST(Random, KnownSequence) {
  Random r(1);
  EXPECT_EQ(r.next(), 630360016);
  EXPECT_EQ(r.next(), 1549035330);
  Random zero(0);
  EXPECT_EQ(zero.next(), 0);
  Random large(2147483646);  // the largest state stays in range
  int32_t v = large.next();
  EXPECT_GE(v, 1);
  EXPECT_LT(v, 2147483647);
}

class Counted : public IBase {
 public:
  uint32_t addRef() override { return ++refs; }
  uint32_t release() override { return --refs; }
  IBase* queryInterface(InterfaceId) override { return this; }
  uint32_t refs = 1;
};

TEST(CountedRef, CopiesAddAndDestructionReleases) {
  Counted object;
  {
    std::vector<CountedRef<>> refs;
    refs.emplace_back(&object);
    EXPECT_EQ(object.refs, 2u);
    refs.push_back(refs[0]);
    refs.push_back(refs[0]);
    EXPECT_EQ(object.refs, 4u);
    refs.emplace_back();  // null stays null
  }
  EXPECT_EQ(object.refs, 1u);
  object.refs = 2;
  { auto adopted = CountedRef<>::adopt(&object); }
  EXPECT_EQ(object.refs, 1u);
}

}  // namespace
