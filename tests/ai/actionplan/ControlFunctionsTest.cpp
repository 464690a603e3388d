// The regulators, the rectangle tests and the mouse-look and infantry controls.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

tes2::Vec3 turned(float degrees) {
  const float a = degrees * c_deg2Rad;
  return {std::sin(a), 0.0f, std::cos(a)};
}

TEST(ControlAxisTest, RegulateValueWithTargetZeroUsesTheAbsoluteError) {
  // err -0.5: 0.4 x tolerance 1 is 0.4, so the relative error 0.5 takes gain 1.
  ControlAxis axis;
  axis.regulateValue(0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(axis.value, 0.05f);
  // A relative error would be infinite; the absolute one 0.005 is below 0.01: no change.
  ControlAxis still{0.3f};
  still.regulateValue(0.0f, 0.005f, 0.005f, 1.0f, 0.0f, 1.0f, 0.1f);
  EXPECT_EQ(still.value, 0.3f);
  ControlAxis steady{0.2f};
  steady.regulateValue(2.0f, 2.0f, 2.0f, 1.0f, 0.0f, 1.0f, 0.1f);
  EXPECT_EQ(steady.value, 0.2f);
}

TEST(ControlAxisTest, RegulateAngleDeadZoneAndClamp) {
  const float tol = 10.0f;  // degrees
  const float justUnder = 0.49f * tol * c_deg2Rad;
  ControlAxis axis{0.25f};
  axis.regulateAngle(justUnder, 0.0f, 1.0f, 0.0f, tol, 0.1f);
  EXPECT_EQ(axis.value, 0.25f) << "not growing: dead zone";
  axis.regulateAngle(justUnder, -0.001f, 1.0f, 0.0f, tol, 0.1f);
  EXPECT_EQ(axis.value, 0.25f) << "shrinking: dead zone";
  axis.regulateAngle(justUnder, 0.001f, 1.0f, 0.0f, tol, 0.1f);
  EXPECT_NEAR(axis.value, 0.25f - 0.1f * c_rad2Deg * 0.5f * justUnder, 1e-5f) << "growing moves it";

  ControlAxis big{0.9f};
  big.regulateAngle(-3.0f, 0.0f, 1.0f, 0.0f, tol, 0.1f);
  EXPECT_EQ(big.value, 1.0f);
  big.regulateAngle(3.0f, 0.0f, 1.0f, 0.0f, tol, 0.1f);
  EXPECT_EQ(big.value, -1.0f);
  big.regulateValue(100.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(big.value, 1.0f);
  big.setFromDifference(-3.0f, 0.0f);
  EXPECT_EQ(big.value, -1.0f);
}

TEST(RectTest, RayExitAndInside) {
  const tes2::Vec2 mn{0, 0}, mx{10, 10}, centre{5, 5};
  struct Case {
    tes2::Vec2 dir;
    tes2::Vec2 out;
  };
  for (const Case& c : {Case{{1, 0}, {10, 5}}, Case{{0, 1}, {5, 10}}, Case{{1, 1}, {10, 10}}, Case{{1, 0.2f}, {10, 6}},
                        Case{{-1, 0}, {0, 5}}, Case{{0, -1}, {5, 0}}}) {
    tes2::Vec2 out{-1, -1};
    ASSERT_TRUE(rayExitFromRect(mn, mx, c.dir, centre, out)) << c.dir.x << "," << c.dir.y;
    EXPECT_NEAR(out.x, c.out.x, 1e-5f);
    EXPECT_NEAR(out.y, c.out.y, 1e-5f);
  }
  tes2::Vec2 out{-1, -1};
  EXPECT_FALSE(rayExitFromRect(mn, mx, {1, 0}, {11, 5}, out));
  EXPECT_EQ(out, (tes2::Vec2{-1, -1}));
  EXPECT_FALSE(rayExitFromRect(mn, mx, {0, 0}, centre, out));
  EXPECT_TRUE(isInsideRect({10, 0}, mn, mx));
  EXPECT_FALSE(isInsideRect({10.001f, 0}, mn, mx));
}

struct SoldierControls : ::testing::Test {
  SoldierBot soldier;
  tes2::Mat4 view() { return soldier.getViewTransform(); }
};

TEST_F(SoldierControls, LookThirtyDegreesRight) {
  float v = 0, h = 0;
  MouseControl::lookTowards(turned(30.0f), view(), v, h, 0.0f, soldier.info, {}, soldier.input, nullptr);
  EXPECT_NEAR(std::log10(9.0f * 0.5f + 1.0f), 0.7404f, 1e-4f);
  EXPECT_NEAR(h, -0.833f, 1e-3f);
  EXPECT_EQ(v, 0.0f);
  EXPECT_GT(soldier.input.values[io::c_PIMouseLookX], 0.0f) << "turns right";
  EXPECT_LE(soldier.input.values[io::c_PIMouseLookX], 4.0f);
}

TEST_F(SoldierControls, LimitedTurretCannotReachBeyondItsStop) {
  soldier.info.cameraRelativeMinRotation.x = -1.0f;
  soldier.info.cameraRelativeMaxRotation.x = 1.0f;
  soldier.input.values[io::c_PIMouseLookX] = 0.7f;
  // A target at +0.5 rad from a part at 0.9: 1.4 is past the +1 stop, and
  // the other way round (1.4 - 2 pi) is past the -1 stop.
  const tes2::Vec3 target{std::sin(0.5f), 0.0f, std::cos(0.5f)};
  float v = 9, h = 9;
  MouseControl::lookTowards(target, view(), v, h, 0.0f, soldier.info, LookPartAngles{0.9f, 0.0f}, soldier.input,
                            nullptr);
  EXPECT_EQ(soldier.input.values[io::c_PIMouseLookX], 0.0f);
  EXPECT_EQ(soldier.input.values[io::c_PIMouseLookY], 0.0f);
  bool onTarget = true;
  // A positive horizontal angle (a target to the left) turns the part towards its upper stop.
  MouseControl::lookTowards(turned(-20.0f), view(), v, h, 0.0f, soldier.info, LookPartAngles{0.9995f, 0.0f},
                            soldier.input, &onTarget);
  EXPECT_GT(h, 0.0f);
  EXPECT_FALSE(onTarget) << "blocked at the stop";
  EXPECT_EQ(soldier.input.values[io::c_PIMouseLookX], 0.0f);
  MouseControl::lookTowards(turned(-20.0f), view(), v, h, 0.0f, soldier.info, LookPartAngles{0.5f, 0.0f},
                            soldier.input, &onTarget);
  EXPECT_TRUE(onTarget) << "still turning, but it gets there";
  EXPECT_LT(soldier.input.values[io::c_PIMouseLookX], 0.0f);
}

TEST_F(SoldierControls, AWideTurretTurnsTheLongWayRoundItsGap) {
  bool onTarget = false;
  float v = 0, h = 0;
  // Free all round: a target to the left turns the short way.
  MouseControl::lookTowards(turned(-20.0f), view(), v, h, 0.0f, soldier.info, LookPartAngles{2.9f, 0.0f},
                            soldier.input, &onTarget);
  const float shortWay = soldier.input.values[io::c_PIMouseLookX];
  EXPECT_LT(shortWay, 0.0f);
  // Limited to +-3 rad at 2.9: the short way crosses the gap behind, so it
  // turns the other way, all the way round.
  soldier.info.cameraRelativeMinRotation.x = -3.0f;
  soldier.info.cameraRelativeMaxRotation.x = 3.0f;
  MouseControl::lookTowards(turned(-20.0f), view(), v, h, 0.0f, soldier.info, LookPartAngles{2.9f, 0.0f},
                            soldier.input, &onTarget);
  EXPECT_TRUE(onTarget);
  EXPECT_LT(h, -3.1415927f);
  EXPECT_GT(soldier.input.values[io::c_PIMouseLookX], 0.0f);
  // Inside its range the short way stays.
  MouseControl::lookTowards(turned(-20.0f), view(), v, h, 0.0f, soldier.info, LookPartAngles{0.0f, 0.0f},
                            soldier.input, &onTarget);
  EXPECT_EQ(soldier.input.values[io::c_PIMouseLookX], shortWay);
  // A narrow range (2 rad) never turns the long way.
  soldier.info.cameraRelativeMinRotation.x = -1.0f;
  soldier.info.cameraRelativeMaxRotation.x = 1.0f;
  MouseControl::lookTowards(turned(-20.0f), view(), v, h, 0.0f, soldier.info, LookPartAngles{0.9f, 0.0f},
                            soldier.input, &onTarget);
  EXPECT_GT(h, 0.0f);
}

TEST_F(SoldierControls, MoveControlDrawsItsDirectionsWhenDebugDrawingIsOn) {
  RecordedShapes shapes;
  bool turning = false;
  infantryMoveControl(turned(90.0f), soldier.input, {3.0f, 0.0f, 4.0f}, view(), soldier.info, turning, 2.0f);
  ASSERT_EQ(shapes.lines.size(), 3u);
  EXPECT_EQ(shapes.lines[0].colour, 0xFFFF0000u);
  EXPECT_EQ(shapes.lines[1].colour, 0xFF00FF00u);
  EXPECT_EQ(shapes.lines[2].colour, 0xFF0000FFu);
  for (const RecordedShapes::Line& line : shapes.lines) EXPECT_EQ(line.from, tes2::Vec3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(shapes.lines[0].to, tes2::Vec3(4.0f, 0.0f, 4.0f)) << "one along the direction";
  EXPECT_EQ(shapes.lines[2].to, tes2::Vec3(3.0f, 0.0f, 5.0f)) << "one along the view";
}

TEST_F(SoldierControls, MoveControlTurnsFirst) {
  bool turning = true;
  soldier.walkSpeed = 2.0f;
  infantryMoveControl(turned(20.0f), soldier.input, {}, view(), soldier.info, turning, 2.0f);
  EXPECT_FALSE(turning);
  EXPECT_FLOAT_EQ(soldier.input.values[io::c_PIThrottle], 0.5f) << "speed / throttleSensitivity";
  infantryMoveControl(turned(40.0f), soldier.input, {}, view(), soldier.info, turning, 2.0f);
  EXPECT_TRUE(turning);
  EXPECT_EQ(soldier.input.values[io::c_PIThrottle], 0.0f);
  EXPECT_GT(soldier.input.values[io::c_PIMouseLookX], 0.0f) << "the view keeps turning";
  infantryMoveControl(turned(180.0f), soldier.input, {}, view(), soldier.info, turning, 2.0f);
  EXPECT_TRUE(turning) << "behind";
  infantryMoveControl(turned(0.0f), soldier.input, {}, view(), soldier.info, turning, -4.0f);
  EXPECT_EQ(soldier.input.values[io::c_PIThrottle], -1.0f);
  infantryMoveControl({0, 0, 0}, soldier.input, {}, view(), soldier.info, turning, 1.0f);
  EXPECT_FALSE(turning);
  EXPECT_EQ(soldier.input.values[io::c_PIMouseLookX], 0.0f);
  EXPECT_FLOAT_EQ(soldier.input.values[io::c_PIThrottle], 0.25f);
}

TEST_F(SoldierControls, PoseTogglesAndUnknownPose) {
  struct Case {
    int current, wanted;
    float crouch, lie;
  };
  for (const Case& c : {Case{3, 1, 0, 1}, Case{2, 1, 1, 0}, Case{1, 2, 1, 0}, Case{1, 3, 0, 1}, Case{3, 2, 1, 0},
                        Case{2, 3, 0, 1}, Case{2, 2, 0, 0}}) {
    soldier.input.values[io::c_PICrouch] = soldier.input.values[io::c_PILie] = 0.5f;
    EXPECT_TRUE(infantryPoseControl(soldier.input, c.current, c.wanted));
    EXPECT_EQ(soldier.input.values[io::c_PICrouch], c.crouch) << c.current << "->" << c.wanted;
    EXPECT_EQ(soldier.input.values[io::c_PILie], c.lie) << c.current << "->" << c.wanted;
  }
  RecordedLog log;
  soldier.input.values[io::c_PICrouch] = 0.5f;
  EXPECT_FALSE(infantryPoseControl(soldier.input, 1, 4));
  EXPECT_FALSE(infantryPoseControl(soldier.input, 0, 1));
  EXPECT_EQ(soldier.input.values[io::c_PICrouch], 0.5f);
  EXPECT_EQ(RecordedLog::texts(), (std::vector<std::string>{"Internal error, unknown pose.", "Internal error, unknown pose."}));
}

TEST_F(SoldierControls, ResetGroups) {
  for (float& v : soldier.input.values) v = 1.0f;
  infantryResetControls(soldier.input, true, false, false);
  for (int i : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(soldier.input.values[i], 0.0f);
  for (int i : {8, 10, 14, 23, 24}) EXPECT_EQ(soldier.input.values[i], 1.0f) << "buttons stay";
  infantryResetControls(soldier.input, false, false, true);
  for (int i : {8, 10, 14, 15, 16, 23, 24}) EXPECT_EQ(soldier.input.values[i], 0.0f);
  EXPECT_EQ(soldier.input.values[io::c_PICrouch], 1.0f);
}

}  // namespace
}  // namespace orka::ks::ai::test
