// A soldier at 30 Hz under a plan: walk a five-point path while a fire button
// is pressed near a target, through the interpreter and the soldier entries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/actionplan/PlanDoubles.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

class Lambda final : public BAPCondition {
 public:
  explicit Lambda(std::function<bool()> test) : m_test(std::move(test)) {}
  bool evaluate(IBot&) override { return m_test(); }
  int32_t getConditionId() const override { return 998; }

 private:
  std::function<bool()> m_test;
};

float degreesOff(const SoldierBot& soldier, const tes2::Vec2& target) {
  const tes2::Vec3 f = soldier.forward();
  const float dx = target.x - soldier.x, dz = target.y - soldier.z;
  const float len = std::sqrt(dx * dx + dz * dz);
  if (len < 1e-4f) return 0.0f;
  return std::acos(std::clamp((f.x * dx + f.z * dz) / len, -1.0f, 1.0f)) * 57.29578f;
}

TEST(SoldierBench, WalksThePathAndFiresNearTheTarget) {
  tes2::Random random(1);
  setPlanRandom(&random);
  SteppedClock clock;
  SoldierBot soldier;
  soldier.walkSpeed = 2.0f;  // throttleSensitivity 4: half throttle on a straight line
  soldier.path = {{0, 0, 5}, {3, 0, 10}, {8, 0, 12}, {12, 0, 12}, {15, 0, 16}};
  soldier.completeAfter = 5;
  BAPInterpreter interpreter{31};
  activateOwnStatements(interpreter);
  EntryInfanteryMoveTo moveEntry;
  EntryTrigger triggerEntry;
  interpreter.addEntryAllLevels(&moveEntry);
  interpreter.addEntryAllLevels(&triggerEntry);
  soldier.interpreter = &interpreter;

  const tes2::Vec2 target{8, 12};
  auto near = [&] { return std::hypot(soldier.x - target.x, soldier.z - target.y) < 3.0f; };
  auto passed = [&] { return soldier.next >= 3; };
  auto* root = new BAPFlowCParallel(0, true);
  root->addStatement(new BAPAMoveToFinding(&soldier, {15, 0, 16}, 0, 0, std::make_unique<BAPConFalse>(),
                                           uint32_t(playerInputBit(io::c_PIThrottle) | playerInputBit(4)), 0, 0, true,
                                           1.0f));
  root->addStatement(new BAPATrigger(io::c_PIFire, std::make_unique<Lambda>(near), std::make_unique<Lambda>(passed),
                                     1u << io::c_PIFire, 0, 0));
  root->take(&soldier);

  int presses = 0;
  bool wasPressed = false;
  bool sawWalkingAtHalf = false, sawTurningOnTheSpot = false;
  StepResult step{};
  int steps = 0;
  for (; steps < 900; ++steps) {
    clock.advance();
    const tes2::Vec2 waypoint{float(soldier.path[soldier.next].x), float(soldier.path[soldier.next].z)};
    step = runStep(interpreter, root, soldier);
    ASSERT_TRUE(step.ok) << "step " << steps;
    for (int i = 0; i < 4; ++i) ASSERT_LE(std::fabs(soldier.input.values[i]), 1.0f);
    for (int i = 4; i < 6; ++i) ASSERT_LE(std::fabs(soldier.input.values[i]), 4.0f);
    const bool pressed = soldier.input.values[io::c_PIFire] > 0.5f;
    ASSERT_FALSE(pressed && wasPressed) << "a press lasts one step, step " << steps;
    if (pressed) {
      ++presses;
      EXPECT_TRUE(near());
    }
    wasPressed = pressed;
    // Turning on the spot beyond 31.5 degrees, walking below it.
    const float off = degreesOff(soldier, waypoint);
    const float throttle = soldier.input.values[io::c_PIThrottle];
    if (std::hypot(soldier.x - waypoint.x, soldier.z - waypoint.y) > soldier.arrivalRadius) {
      if (off > 33.0f) {
        EXPECT_EQ(throttle, 0.0f) << off;
        sawTurningOnTheSpot = true;
      } else if (off < 30.0f) {
        EXPECT_FLOAT_EQ(throttle, 0.5f) << off;
        sawWalkingAtHalf = true;
      }
    }
    if (step.finished) break;
    soldier.stepBody();
  }
  EXPECT_TRUE(step.finished) << "after " << steps << " steps";
  EXPECT_TRUE(soldier.isPathComplete());
  EXPECT_EQ(soldier.next, 4u);
  EXPECT_LT(std::hypot(soldier.x - 15.0f, soldier.z - 16.0f), soldier.arrivalRadius);
  EXPECT_GT(presses, 0);
  EXPECT_TRUE(sawWalkingAtHalf);
  EXPECT_TRUE(sawTurningOnTheSpot);
  EXPECT_FALSE(soldier.wantedPoses.empty());
  EXPECT_EQ(soldier.wantedPoses.back(), 1) << "no danger: standing";

  BotScript::destroy(&soldier, root);
  setPlanRandom(nullptr);
}

// A move-to-direction statement whose direction, mode and path points the test sets.
class FakeDirectionMove final : public BAPStatement, public IMoveToDirection {
 public:
  FakeDirectionMove() : pose(1, 3, 1000.0f, 2, -1.0f, 0.0f) {}
  bool execute(IBot&, bool& ok, bool& finished) override {
    ok = false;
    finished = true;
    return false;
  }
  BAPStatementType getType() const override { return BAPSTMoveToDirection; }
  bool isFlow() const override { return false; }
  BAPCondition* getStopCondition() override { return nullptr; }
  bool isDirectionMode(IBot&) override { return directionMode; }
  tes2::Vec3 getDirection() const override { return direction; }
  tes2::Vec2 getPathPoint() override { return points[index]; }
  tes2::Vec2 getTarget(bool* has) override {
    if (has) *has = index + 1 < points.size();
    return points[std::min(index + 1, points.size() - 1)];
  }
  void advanceTarget(IBot&, bool) override { ++index; }
  int32_t getTurningMode() const override { return 0; }
  PoseSelector& getPoseSelector() override { return pose; }
  float getStoredSpeed() const override { return 0.0f; }
  void setStoredSpeed(float) override {}
  tes2::Vec3 getStoredForward() const override { return {}; }
  void setStoredForward(const tes2::Vec3&) override {}

  PoseSelector pose;
  bool directionMode = true;
  tes2::Vec3 direction{0, 0, 1};
  std::vector<tes2::Vec2> points;
  size_t index = 0;
};

TEST(SoldierBench, MoveToDirectionEntry) {
  SoldierBot soldier;
  EntryInfanteryMoveToDirection entry;
  FakeDirectionMove move;
  struct Case {
    float degrees, look;
  };
  for (const Case& c : {Case{45.0f, 5.0f}, Case{5.0f, 0.5f}, Case{-5.0f, -0.5f}, Case{0.0f, 0.0f}, Case{135.0f, 5.0f}}) {
    const float a = c.degrees * 3.1415927f / 180.0f;
    move.direction = {std::sin(a), 0.0f, std::cos(a)};
    bool ok = false, finished = true;
    entry.execute(move, soldier, ok, finished);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(finished);
    EXPECT_NEAR(soldier.input.values[io::c_PIMouseLookX], c.look, 1e-4f) << c.degrees;
    EXPECT_EQ(soldier.input.values[io::c_PIThrottle], 0.0f) << "turns on the spot";
  }
  // Path mode: walks at the speed setting, 6.829 being full throttle.
  move.directionMode = false;
  move.points = {{0, 20}, {0, 40}, {0, 60}};
  soldier.walkSpeed = 3.4145f;
  bool ok = false, finished = true;
  entry.execute(move, soldier, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(soldier.input.values[io::c_PIThrottle], 0.5f, 1e-5f);
  EXPECT_EQ(soldier.input.values[io::c_PIMouseLookX], 0.0f);
  EXPECT_EQ(move.index, 0u);
  soldier.z = 12.0f;  // within 2.5 x speed of the path point: passed
  entry.execute(move, soldier, ok, finished);
  EXPECT_EQ(move.index, 1u);
  soldier.z = 35.0f;
  entry.execute(move, soldier, ok, finished);
  EXPECT_FALSE(ok) << "no target after the last point";
  EXPECT_TRUE(finished);
  EXPECT_EQ(soldier.controllerStarts, 8) << "every step starts the object's input controller";
}

TEST(SoldierBench, TogglesChangeTheStance) {
  // The body's toggles: lying to standing through lie, standing to crouching through crouch.
  SoldierBot soldier;
  soldier.pose = 3;
  ASSERT_TRUE(infantryPoseControl(soldier.input, soldier.pose, 1));
  soldier.stepBody();
  EXPECT_EQ(soldier.pose, 1);
  ASSERT_TRUE(infantryPoseControl(soldier.input, soldier.pose, 2));
  soldier.stepBody();
  EXPECT_EQ(soldier.pose, 2);
  ASSERT_TRUE(infantryPoseControl(soldier.input, soldier.pose, 2));
  soldier.stepBody();
  EXPECT_EQ(soldier.pose, 2);
}

}  // namespace
}  // namespace orka::ks::ai::test
