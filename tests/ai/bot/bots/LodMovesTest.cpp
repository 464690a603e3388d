// The lower levels of detail's direct moves: turn limits, arrival, heights on
// the ground and the water, poses, and the frames they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/planinterpreter/LodMoves.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

// A plane ground at a height (a slope along x when tilt is set), with water.
class Ground final : public ILodGround {
 public:
  GroundSample ground(float x, float) override {
    GroundSample g;
    g.height = height + slope * x;
    g.normal = normal;
    g.step = step;
    return g;
  }
  float waterLevel(float, float) override { return water; }
  float height = 0.0f;
  float slope = 0.0f;
  tes2::Vec3 normal{0.0f, 1.0f, 0.0f};
  float step = 1.0f;
  float water = -100.0f;
};

tes2::Mat4 frame(const tes2::Vec3& position, const tes2::Vec3& forward = {0, 0, 1}) {
  tes2::Mat4 m;
  const tes2::Vec3 up{0, 1, 0};
  m.setRow(0, tes2::cross(up, forward), 0.0f);
  m.setRow(1, up, 0.0f);
  m.setRow(2, forward, 0.0f);
  m.setRow(3, position, 1.0f);
  return m;
}

float angleBetween(const tes2::Vec3& a, const tes2::Vec3& b) {
  const float c = (a.x * b.x + a.z * b.z) / std::sqrt((a.x * a.x + a.z * a.z) * (b.x * b.x + b.z * b.z));
  return std::acos(std::clamp(c, -1.0f, 1.0f));
}

void expectRightIsUpCrossForward(const tes2::Mat4& m, const char* what) {
  const tes2::Vec3 r = tes2::cross(m.row(1), m.row(2));
  EXPECT_NEAR(r.x, m.row(0).x, 1e-5f) << what;
  EXPECT_NEAR(r.y, m.row(0).y, 1e-5f) << what;
  EXPECT_NEAR(r.z, m.row(0).z, 1e-5f) << what;
}

TEST(LodMoves, MediumVehiclesTurnWithinTheirLimitAndLandOnOrPassTheirTarget) {
  Ground ground;
  const MediumMove vehicle;
  struct Case {
    const char* what;
    tes2::Vec2 target;
    MobileValues mobile;
    float dt;
    float turn;          // angle between old and new facing
    tes2::Vec3 position; // where it ends
  };
  // 83.33 x 0.2 (the target square to the side) x 0.6 = 10 u/s.
  const Case cases[] = {
      {"straight behind: keeps its facing", {0, -100}, {10, 0, 0}, 0.1f, 0.0f, {0, 0, -0.12f}},
      {"10 u/s, radius 0.5 raised to 1, 0.1 s", {100, 0}, {83.333336f, 0.5f, 0}, 0.1f, 1.0f, {1.0f, 0, 0}},
      {"no speed still turns", {100, 0}, {0, 0.5f, 0}, 0.1f, 1.5707964f * 0.0025f, {0, 0, 0}},
      {"0.3 away: half a unit on", {0, 0.3f}, {100, 0, 0}, 0.1f, 0.0f, {0, 0, 0.5f}},
      {"0.7 away: lands", {0, 0.7f}, {100, 0, 0}, 0.1f, 0.0f, {0, 0, 0.7f}},
  };
  for (const Case& c : cases) {
    tes2::Mat4 out;
    ASSERT_TRUE(mediumStep(frame({0, 0, 0}), c.target, 0.1f, c.mobile, c.dt, vehicle, ground, out)) << c.what;
    EXPECT_NEAR(angleBetween(out.row(2), {0, 0, 1}), c.turn, 1e-4f) << c.what;
    EXPECT_NEAR(out.row(3).x, c.position.x, 1e-4f) << c.what;
    EXPECT_NEAR(out.row(3).z, c.position.z, 1e-4f) << c.what;
    expectRightIsUpCrossForward(out, c.what);
  }
  tes2::Mat4 out;
  EXPECT_FALSE(mediumStep(frame({0, 0, 0}), {0, 0.05f}, 0.1f, {10, 0, 0}, 0.1f, vehicle, ground, out))
      << "within tolerance: arrived";
}

TEST(LodMoves, HeightsSinkThenSnapAndPosesTiltOnlyALyingSoldier) {
  Ground ground;
  MobileValues mobile{10, 1, 0.2f};
  // 10 above the ground, step 1: down by 1 a step until within 2 steps.
  tes2::Mat4 m = frame({0, 10, 0});
  std::vector<float> heights;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(mediumStep(m, {0, 1000}, 0.1f, mobile, 0.1f, MediumMove{}, ground, m));
    heights.push_back(m.row(3).y);
  }
  EXPECT_EQ(heights, (std::vector<float>{9, 8, 7, 6, 5, 4, 3, 2, 0.2f}));

  // A slope: the lying soldier sits 0.5 lower with the ground's normal as up.
  ground.normal = tes2::Vec3(-0.6f, 0.8f, 0.0f);
  MediumMove soldier;
  soldier.kind = MediumMove::Soldier;
  soldier.pose = 3;
  tes2::Mat4 out;
  ASSERT_TRUE(mediumStep(frame({0, 0, 0}), {0, 100}, 0.1f, mobile, 0.1f, soldier, ground, out));
  EXPECT_FLOAT_EQ(out.row(3).y, 0.2f - 0.5f);
  EXPECT_EQ(out.row(1), ground.normal);
  EXPECT_FLOAT_EQ(out.row(3).z, 0.25f) << "a quarter of the speed";
  expectRightIsUpCrossForward(out, "lying");
  soldier.pose = 1;
  ASSERT_TRUE(mediumStep(frame({0, 0, 0}), {0, 100}, 0.1f, mobile, 0.1f, soldier, ground, out));
  EXPECT_FLOAT_EQ(out.row(3).y, 0.2f);
  EXPECT_EQ(out.row(1), tes2::Vec3(0, 1, 0)) << "standing: upright on the slope";
  EXPECT_FLOAT_EQ(out.row(3).z, 1.0f);
  expectRightIsUpCrossForward(out, "standing");

  // A boat: water minus its height exactly at the terrain counts as land.
  MediumMove boat;
  boat.kind = MediumMove::Boat;
  boat.speedFactor = 0.9f;
  boat.boxHeight = 2.0f;
  mobile.lodHeight = 0.5f;
  ground.height = 4.0f;
  ground.water = 4.5f;
  ASSERT_TRUE(mediumStep(frame({0, 0, 0}), {0, 100}, 0.1f, mobile, 0.1f, boat, ground, out));
  EXPECT_FLOAT_EQ(out.row(3).y, 5.0f) << "half the box above the terrain";
  EXPECT_EQ(out.row(1), ground.normal);
  expectRightIsUpCrossForward(out, "boat");
  ground.water = 5.0f;
  ASSERT_TRUE(mediumStep(frame({0, 0, 0}), {0, 100}, 0.1f, mobile, 0.1f, boat, ground, out));
  EXPECT_FLOAT_EQ(out.row(3).y, 5.5f) << "afloat";
  EXPECT_EQ(out.row(1), tes2::Vec3(0, 1, 0));
}

TEST(LodMoves, LightStepsSlideAlongThePathKeepingTheirHeightAboveGround) {
  Ground ground;
  struct Case {
    bool soldier;
    int32_t pose;
    float distance;
  };
  for (const Case& c : {Case{false, 1, 0.65f}, Case{true, 1, 1.0f}, Case{true, 2, 0.5f}, Case{true, 3, 0.25f}}) {
    tes2::Mat4 out;
    lightStep(frame({0, 0, 0}), {0, 50}, 10.0f, 0.1f, c.soldier, c.pose, ground, out);
    EXPECT_FLOAT_EQ(out.row(3).z, c.distance) << c.soldier << " pose " << c.pose;
    expectRightIsUpCrossForward(out, "light");
  }
  // 1.8 above ground 5, moving onto ground 6 (a slope of 1 per unit along x).
  ground.height = 5.0f;
  ground.slope = 1.0f / 0.65f;
  tes2::Mat4 out;
  lightStep(frame({0, 6.8f, 0}), {50, 0}, 10.0f, 0.1f, false, 1, ground, out);
  EXPECT_NEAR(out.row(3).y, 7.8f, 1e-5f);
  // Standing on the path point: the transform stays as it was.
  const tes2::Mat4 before = frame({3, 1, 4}, {1, 0, 0});
  lightStep(before, {3, 4}, 10.0f, 0.1f, false, 1, ground, out);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out.m[i], before.m[i]);
}

// Over water a Light step keeps the height above the water's surface, not the
// floor under it: a boat 0.5 over water at 5 stays there while the floor rises
// from 1 to 3 under it, and comes up the beach with the ground once that is
// higher than the water. A soldier wades on the floor.
TEST(LodMoves, LightStepsOverWaterKeepTheirHeightAboveTheSurface) {
  Ground ground;
  ground.water = 5.0f;
  ground.height = 1.0f;
  ground.slope = 2.0f / 0.65f;  // 2 higher a step along x
  tes2::Mat4 out;
  lightStep(frame({0, 5.5f, 0}), {50, 0}, 10.0f, 0.1f, false, 1, ground, out);
  EXPECT_NEAR(out.row(3).y, 5.5f, 1e-5f) << "afloat over the rising floor";
  // Floor at 4.5 here, 6.5 a step on: out of the water and up the beach.
  lightStep(frame({3.5f * 0.65f / 2.0f, 5.5f, 0}), {50, 0}, 10.0f, 0.1f, false, 1, ground, out);
  EXPECT_NEAR(out.row(3).y, 7.0f, 1e-5f) << "on the beach";
  lightStep(frame({0, 1.0f, 0}), {50, 0}, 10.0f, 0.1f, true, 1, ground, out);
  EXPECT_NEAR(out.row(3).y, 1.0f + 2.0f / 0.65f, 1e-4f) << "a soldier on the floor";
}

}  // namespace
