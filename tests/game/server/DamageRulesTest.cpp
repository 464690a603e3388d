// The arithmetic of hit directions, fall damage and explosions.
#include <gtest/gtest.h>

#include <cmath>

#include "game/server/DamageRules.h"

namespace orka::ks {
namespace {

using tes2::Mat4;
using tes2::Vec3;

// A hit at `degrees` from the object's forward axis (+z), on the side of its
// first row (+x) or the other.
Vec3 hitAt(float degrees, bool firstRowSide) {
  const float r = degrees * 3.14159265f / 180.0f;
  return Vec3((firstRowSide ? 1.0f : -1.0f) * std::sin(r) * 10.0f, 0.0f, std::cos(r) * 10.0f);
}

TEST(HitSector, AnglesOnBothSides) {
  const Mat4 frame = Mat4::identity();
  struct Case {
    float degrees;
    int32_t firstSide;
    int32_t otherSide;
  };
  for (const Case& c : {Case{20.0f, 0, 0}, Case{30.0f, 1, 7}, Case{90.0f, 2, 6}, Case{135.0f, 3, 5},
                        Case{180.0f, 4, 4}}) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(hitSector(Vec3(), frame, hitAt(c.degrees, true)), c.firstSide);
    EXPECT_EQ(hitSector(Vec3(), frame, hitAt(c.degrees, false)), c.otherSide);
  }
}

TEST(HitSector, FollowsTheObjectsTurnAndPosition) {
  // Turned to face +x and standing at (5, 0, 5): a hit from further along +x is ahead.
  Mat4 frame = Mat4::identity();
  frame.fromAxesAndPosition(Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(5, 0, 5));
  EXPECT_EQ(hitSector(Vec3(5, 0, 5), frame, Vec3(15, 0, 5)), 0);
  EXPECT_EQ(hitSector(Vec3(5, 0, 5), frame, Vec3(-5, 0, 5)), 4);
}

TEST(HitIntensity, ClampedShareOfMaximum) {
  EXPECT_EQ(hitIntensity(10.0f, 100.0f), static_cast<uint8_t>(0.1f * 255.0f));
  EXPECT_EQ(hitIntensity(500.0f, 100.0f), static_cast<uint8_t>(0.75f * 255.0f));
  EXPECT_EQ(hitIntensity(-5.0f, 100.0f), 0);
  EXPECT_EQ(hitIntensity(5.0f, 0.0f), static_cast<uint8_t>(0.75f * 255.0f));
  EXPECT_EQ(hitIntensity(0.0f, 0.0f), 0);
}

TEST(SoldierImpact, HeightAndSpeedWeights) {
  // Below one metre of fall the angle weight stands; two or more weigh fully.
  EXPECT_FLOAT_EQ(soldierImpactDamage(0.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(soldierImpactDamage(1.5f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.5f), 1.5f * 1.5f * 2.0f * 0.75f);
  EXPECT_FLOAT_EQ(soldierImpactDamage(3.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.5f), 9.0f * 2.0f);
  // Fast impacts weigh more: half way at 20, fully above 30.
  EXPECT_FLOAT_EQ(soldierImpactDamage(0.0f, 1.0f, 20.0f, 2.0f, 1.0f, 1.0f, 0.5f), 2.0f * 0.75f);
  EXPECT_FLOAT_EQ(soldierImpactDamage(0.0f, 1.0f, 31.0f, 2.0f, 1.0f, 1.0f, 0.5f), 2.0f);
  // A small landing factor never lowers the height factor under 1.
  EXPECT_FLOAT_EQ(soldierImpactDamage(3.0f, 0.1f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f), 2.0f);
}

TEST(AreaDamage, DistanceAndFalloff) {
  EXPECT_FLOAT_EQ(areaDistance(Vec3(0, 3, 0), 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(areaDistance(Vec3(3, 0, 4), 2.0f), 5.0f);
  EXPECT_FLOAT_EQ(areaFalloff(10.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(areaFalloff(10.0f, 10.0f), 0.0f);
  EXPECT_FLOAT_EQ(areaFalloff(10.0f, 4.0f), 0.6f);
  EXPECT_FLOAT_EQ(areaFalloff(0.0f, 0.0f), 0.0f);
}

TEST(AreaDamage, ExposureByStance) {
  const auto open = [](const Vec3&) { return true; };
  // A wall at x = 0.1 hides the soldier's points right of it.
  const auto halfHidden = [](const Vec3& p) { return p.x < 0.1f; };
  struct Case {
    int32_t stance;
    float openShare;
    float halfShare;
  };
  for (const Case& c : {Case{0, 0.5f, 6.0f / 18.0f}, Case{1, 1.0f, 6.0f / 9.0f}, Case{2, 1.0f, 2.0f / 3.0f}}) {
    SCOPED_TRACE(c.stance);
    bool known = false;
    EXPECT_FLOAT_EQ(stanceExposure(c.stance, Vec3(), open, known), c.openShare);
    EXPECT_TRUE(known);
    EXPECT_FLOAT_EQ(stanceExposure(c.stance, Vec3(), halfHidden, known), c.halfShare);
  }
  bool known = true;
  EXPECT_EQ(stanceExposure(3, Vec3(), open, known), 0.0f);
  EXPECT_FALSE(known);
}

TEST(AreaDamage, SoldierPushLimitAndUpwardPush) {
  const Mat4 frame = Mat4::identity();
  // A ratio of 0.5 at the push limit 0.5 still pushes; the upward push is 0.5 x 5.
  AreaPush push = areaPush(Vec3(5, 0, 0), 1.0f, frame, true, 0.5f, 0.5f, 5.0f);
  EXPECT_TRUE(push.pushed);
  EXPECT_FLOAT_EQ(push.direction.y, 2.5f);
  EXPECT_FLOAT_EQ(push.direction.x, 1.0f);
  EXPECT_FALSE(areaPush(Vec3(6, 0, 0), 1.0f, frame, true, 0.6f, 0.5f, 5.0f).pushed);
  // Other objects keep the blast direction and are pushed along their nearest axis too.
  push = areaPush(Vec3(-6, 0, 0), 1.0f, frame, false, 0.6f, 0.5f, 5.0f);
  EXPECT_TRUE(push.pushed);
  EXPECT_FLOAT_EQ(push.axis.x, -1.0f);
  const Vec3 impulse = push.impulse(3.0f);
  EXPECT_FLOAT_EQ(impulse.x, -3.0f);
  EXPECT_FLOAT_EQ(impulse.y, 0.0f);
}

}  // namespace
}  // namespace orka::ks
