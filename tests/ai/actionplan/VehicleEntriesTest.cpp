// The vehicle entries on the bench: a bot that drives a tank, a boat or a
// plane body at 30 Hz through its player inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPMoveToDirection.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/bot/entries/ControlEntries.h"
#include "tests/ai/actionplan/PlanDoubles.h"
#include "tests/ai/actionplan/VehicleDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

class VehicleBot final : public PlanBot, public IControlledBot, public IControlledVehicle {
 public:
  VehicleBot() {
    groundInfo(groundControls);
    planeInfo(planeControls);
    input = allInputs();
  }
  ~VehicleBot() override {
    groundControls.release();
    planeControls.release();
  }
  PlaneBody2d ground;
  BenchPlane plane;
  bool flying = false;  // drives the plane body
  float turnRadius = 5.0f, maxSpeed = 8.0f;
  bool present = true;
  // The followed object: a plane at a place, with a speed.
  VehicleBody followed;
  bool followedFlying = true;
  bool followedPresent = true;
  BenchTerrain terrain;
  BenchSurroundings world;
  PlaneFlight flight;
  io::PlayerInputState input;
  AIControlInfoPlugIn& groundControls = *new AIControlInfoPlugIn();
  AIControlInfo3dPlugIn& planeControls = *new AIControlInfo3dPlugIn();

  // In the air at the height, flying along +z at 50.
  void takeOff(float height) {
    flying = true;
    plane.position = {0.0f, height, 0.0f};
    plane.speed = 50.0f;
    flight.airborne = true;
  }
  void step() {
    if (flying)
      plane.step(input);
    else
      ground.step(input.values[io::c_PIYaw], input.values[io::c_PIThrottle]);
  }

  bool getVehicleBody(VehicleBody& body) override {
    if (!present) return false;
    body = flying ? plane.body() : ground.body(turnRadius, maxSpeed);
    return true;
  }
  bool getObjectBody(uint32_t, VehicleBody& body, bool& air) override {
    body = followed;
    air = followedFlying;
    return followedPresent;
  }
  IVehicleSurroundings& getSurroundings() override { return world; }
  tes2::geom::ITerrain& getTerrain() override { return terrain; }
  PlaneFlight& getFlight() override { return flight; }

  io::PlayerInputState& controls() override { return input; }
  const AIControlInfoPlugInBase* getControlInfo() override {
    return flying ? static_cast<const AIControlInfoPlugInBase*>(&planeControls) : &groundControls;
  }
  bool startPathSearch(const tes2::Vec3&, int32_t, float) override { return true; }
  bool followPath() override { return true; }
  bool getNextWaypoint(bool&, MapPos&) override { return false; }
  tes2::Vec2 getPathEndPoint() const override { return {}; }
  float getArrivalRadius() const override { return 1.0f; }
  AIObjectHandle getObjectHandle() const override { return 1; }
  bool getPlace(AIObjectHandle, ObjectPlace& place) override {
    place.position = flying ? followed.position : tes2::Vec3{ground.x, 0.0f, ground.z};
    place.types = flying && followedFlying ? 1u << ITAir : 0u;
    return followedPresent;
  }
  // Fixed guns along the plane's nose, fast shells without drop.
  bool armed = false;
  bool getAimWeapon(AIObjectHandle, AimWeapon& weapon) override {
    if (!armed) return false;
    weapon = AimWeapon{};
    weapon.muzzle.setRow(0, plane.right, 0.0f);
    weapon.muzzle.setRow(1, plane.up, 0.0f);
    weapon.muzzle.setRow(2, plane.forward, 0.0f);
    weapon.muzzle.setRow(3, plane.position, 1.0f);
    weapon.exitSpeed = 800.0f;
    weapon.gravityFactor = 0.0f;
    weapon.ownVelocity = plane.forward * plane.speed;
    return true;
  }
  IApproachGrid* getApproachGrid(int32_t) override { return nullptr; }
  int32_t getCurrentWeaponIndex() override { return -1; }
  IWeaponSlot* getWeapon(int32_t) override { return nullptr; }
};

// A move to a fixed point with an arrival radius the test sets.
class PointMove final : public BAPAMoveTo {
 public:
  PointMove(const tes2::Vec2& goal, float tolerance)
      : BAPAMoveTo({goal.x, 0.0f, goal.y}, 0.0f, 0.0f, std::make_unique<BAPConFalse>(), 0, 0, 0),
        m_point(goal),
        m_tolerance(tolerance) {}
  BAPStatementType getType() const override { return BAPSTMoveTo; }
  tes2::Vec2 getTarget(bool* hasTarget) override {
    if (hasTarget) *hasTarget = true;
    return m_point;
  }
  float getTolerance() const override { return m_tolerance; }
  bool update(IBot&, bool) override { return false; }
  bool usesPathFinding() const override { return false; }

 private:
  tes2::Vec2 m_point;
  float m_tolerance;
};

// A line to follow, keeping the mode and the previous step as the boat entry asks.
class LineMove final : public BAPStatement, public IMoveToDirection {
 public:
  LineMove() : pose(1, 3, 1000.0f, 2, -1.0f, 0.0f) {}
  bool execute(IBot&, bool& ok, bool& finished) override {
    ok = false;
    finished = true;
    return false;
  }
  BAPStatementType getType() const override { return BAPSTMoveToDirection; }
  bool isFlow() const override { return false; }
  BAPCondition* getStopCondition() override { return nullptr; }
  bool isDirectionMode(IBot&) override { return true; }
  tes2::Vec3 getDirection() const override { return direction; }
  tes2::Vec2 getPathPoint() override { return point; }
  tes2::Vec2 getTarget(bool* has) override {
    if (has) *has = false;
    return point;
  }
  void advanceTarget(IBot&, bool) override {}
  int32_t getTurningMode() const override { return mode; }
  void setTurningMode(int32_t m) override { mode = m; }
  PoseSelector& getPoseSelector() override { return pose; }
  float getStoredSpeed() const override { return speed; }
  void setStoredSpeed(float s) override { speed = s; }
  tes2::Vec3 getStoredForward() const override { return forward; }
  void setStoredForward(const tes2::Vec3& f) override { forward = f; }

  PoseSelector pose;
  tes2::Vec3 direction{1, 0, 0};
  tes2::Vec2 point;
  int32_t mode = 0;
  float speed = 0.0f;
  tes2::Vec3 forward{0, 0, 1};
};

TEST(VehicleEntries, PlaneRollTakesTheResetRowFirst) {
  BAPInterpreter interpreter{31};
  EntryPlaneResetControls roll, reset;
  EXPECT_TRUE(interpreter.addEntry(BLLFull, &roll));
  EXPECT_FALSE(interpreter.addEntry(BLLFull, &reset)) << "the reset row is taken";
}

TEST(VehicleEntries, TankDriveLimitFollowsTheDriveOption) {
  SteppedClock clock;
  EntryTankMoveTo entry;
  const tes2::Vec2 goal{std::sin(45 * c_degree) * 20.0f, std::cos(45 * c_degree) * 20.0f};
  for (bool option : {true, false}) {
    VehicleBot bot;
    BAPAMoveToDirect move(nullptr, {goal.x, 0.0f, goal.y}, 0.0f, 0.0f, std::make_unique<BAPConFalse>(), 0, 0, 0,
                          option);
    bool ok = false, finished = true;
    entry.execute(move, bot, ok, finished);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(finished);
    if (option)
      EXPECT_NEAR(bot.input.values[io::c_PIYaw], 45 * c_degree, 1e-3f) << "drives with limit 60";
    else
      EXPECT_EQ(bot.input.values[io::c_PIYaw], 1.0f) << "turns on the spot with limit 30";
  }
  // The move to an object always uses 30; a missing object fails the move.
  VehicleBot bot;
  bot.followedPresent = false;
  EntryTankMoveToObject toObject;
  BAPAMoveToObjectFinding chase(&bot, 7, 10.0f, 0.0f, 0.0f, std::make_unique<BAPConFalse>(), 0, 0, 0, true, nullptr,
                                5.0f);
  bool ok = true, finished = false;
  toObject.execute(chase, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

TEST(VehicleEntries, TankTurnsTowardsItsTargetAndHolds) {
  SteppedClock clock;
  VehicleBot bot;
  EntryTankTurnTo entry;
  BAPATurn turn({-20.0f, 0.0f, -5.0f}, 5 * c_degree, std::make_unique<BAPConFalse>(), 0, 0, 0);  // behind on the left
  for (int step = 0; step < 300; ++step) {
    bool ok = false, finished = true;
    entry.execute(turn, bot, ok, finished);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(finished) << "only the stop condition ends a turn";
    bot.step();
  }
  const float facing = std::atan2(bot.ground.forward().x, bot.ground.forward().z);
  EXPECT_NEAR(facing, std::atan2(-20.0f, -5.0f), 10 * c_degree);
  EXPECT_EQ(turn.getStoredForward().x, bot.ground.body(5, 8).forward.x) << "the last forward row is kept";
  // Exactly ahead: the axes are cleared.
  BAPATurn ahead(bot.ground.forward(), 5 * c_degree, std::make_unique<BAPConFalse>(), 0, 0, 0);
  bool ok = false, finished = true;
  entry.execute(ahead, bot, ok, finished);
  EXPECT_EQ(bot.input.values[io::c_PIThrottle], 0.0f);
  EXPECT_EQ(bot.input.values[io::c_PIYaw], 0.0f);
  EXPECT_FALSE(finished);
}

TEST(VehicleEntries, CarDirectionNeverEndsAndResetsClear) {
  VehicleBot bot;
  EntryCarMoveToDirection entry;
  LineMove line;
  bool ok = true, finished = false;
  entry.execute(line, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  bot.input.values[io::c_PIThrottle] = 1.0f;
  EntryCarResetControls reset;
  BAPAResetControls all(true, false, false, 0);
  ok = false;
  reset.execute(all, bot, ok, finished);
  EXPECT_TRUE(ok && finished);
  EXPECT_EQ(bot.input.values[io::c_PIThrottle], 0.0f);
}

TEST(VehicleEntries, TankDrivesToAPointAndArrives) {
  SteppedClock clock;
  VehicleBot bot;
  bot.pathComplete = true;
  EntryTankMoveTo entry;
  PointMove move({-15.0f, 25.0f}, 1.5f);
  bool ok = false, finished = false;
  int steps = 0;
  for (; steps < 900 && !finished; ++steps) {
    clock.advance();
    entry.execute(move, bot, ok, finished);
    ASSERT_TRUE(ok);
    bot.step();
  }
  EXPECT_TRUE(finished);
  EXPECT_LT(std::hypot(bot.ground.x + 15.0f, bot.ground.z - 25.0f), 2.0f);
}

TEST(VehicleEntries, BoatMoveFinishesOnlyAtRest) {
  SteppedClock clock;
  VehicleBot bot;
  bot.ground.skidSteer = false;
  bot.ground.water = true;
  bot.pathComplete = true;
  EntryBoatMoveTo entry;
  PointMove move({10.0f, 40.0f}, 4.0f);
  bool ok = false, finished = false;
  bool arrivedMoving = false;
  int steps = 0;
  for (; steps < 1800 && !finished; ++steps) {
    clock.advance();
    entry.execute(move, bot, ok, finished);
    ASSERT_TRUE(ok);
    const bool inside = std::hypot(bot.ground.x - 10.0f, bot.ground.z - 40.0f) < 4.0f;
    if (inside && !finished && std::fabs(bot.ground.v) > 0.03f) arrivedMoving = true;
    if (finished) {
      EXPECT_LE(std::fabs(bot.ground.v), 0.03f);
    }
    bot.step();
  }
  EXPECT_TRUE(finished) << bot.ground.x << "," << bot.ground.z;
  EXPECT_TRUE(arrivedMoving) << "the statement waited for the boat to stop";
  // A boat that is gone fails the move.
  bot.present = false;
  ok = true;
  finished = false;
  entry.execute(move, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

TEST(VehicleEntries, BoatFollowsALineNinetyDegreesOff) {
  SteppedClock clock;
  VehicleBot bot;
  bot.ground.skidSteer = false;
  bot.ground.water = true;
  EntryBoatMoveToDirection entry;
  // The plan's statement: the line through its point, 90 degrees to the right
  // of the boat; it keeps the entry's turning mode.
  BAPAMoveToDirection line({{0.0f, 20.0f}}, {1.0f, 0.0f, 0.0f}, std::make_unique<BAPConFalse>(), 0, 0, 0);
  int switched = -1;
  float yawAtSwitch = 0.0f;
  for (int step = 0; step < 900 && switched < 0; ++step) {
    clock.advance();
    bool ok = false, finished = true;
    const float before = bot.input.values[io::c_PIYaw];
    entry.execute(line, bot, ok, finished);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(finished);
    if (line.getTurningMode() != 1) {
      // The forced error -pi/2 only ever pushes the yaw one way.
      EXPECT_GE(bot.input.values[io::c_PIYaw], before) << step;
    } else {
      switched = step;
      yawAtSwitch = bot.ground.yaw;
    }
    bot.step();
  }
  ASSERT_GT(switched, 0) << "never came within 10.5 degrees";
  EXPECT_GT(yawAtSwitch, 10 * c_degree) << "it turned before it switched";
}

TEST(VehicleEntries, TankFollowsADirectionSlowlyUntilItHeadsAlongIt) {
  SteppedClock clock;
  VehicleBot bot;
  bot.maxSpeed = 10.0f;
  bot.ground.turnRate = 0.4f;  // a heavy tank's turn
  EntryTankMoveToDirection entry;
  LineMove line;
  line.direction = {1.0f, 0.0f, 0.0f};  // 90 degrees to the right of the tank
  float fastestWhileTurning = 0.0f;
  tes2::Vec3 driven;
  for (int step = 0; step < 600; ++step) {
    clock.advance();
    bool ok = false, finished = true;
    entry.execute(line, bot, ok, finished);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(finished) << "only the stop condition ends it";
    const tes2::Vec3 f = bot.ground.forward();
    if (std::atan2(f.z, f.x) > 50 * c_degree)
      fastestWhileTurning = std::max(fastestWhileTurning, std::fabs(bot.ground.v));
    driven = f;
    bot.step();
  }
  const tes2::Vec3 f = bot.ground.forward();
  EXPECT_NEAR(std::atan2(f.z, f.x), 0.0f, 5 * c_degree) << "heads along the direction";
  EXPECT_GT(bot.ground.v, 4.0f) << "then speeds up";
  EXPECT_LT(fastestWhileTurning, 2.5f) << "at most 2 while more than 50 degrees off";
  EXPECT_FLOAT_EQ(line.forward.x, driven.x) << "the forward of the last step is kept";
}

TEST(VehicleEntries, PlaneTurnsOntoALineAndFliesAlongIt) {
  SteppedClock clock;
  VehicleBot bot;
  bot.takeOff(300.0f);
  EntryPlaneMoveToDirection entry;
  // The line runs along +x through a point 200 to the right: a turn of 90 degrees.
  BAPAMoveTo3dDirection line({0, 300, 200}, 0, 0, {1, 0, 0}, std::make_unique<BAPConFalse>(), 0, 0, 300.0f, 0);
  for (int step = 0; step < 1800; ++step) {
    clock.advance();
    bool ok = false, finished = true;
    entry.execute(line, bot, ok, finished);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(finished);
    ASSERT_EQ(bot.input.values[io::c_PIThrottle], 1.0f);
    bot.step();
  }
  EXPECT_GT(bot.plane.forward.x, std::cos(10 * c_degree)) << "flies along the line";
  EXPECT_NEAR(bot.plane.position.z, 200.0f, 20.0f) << "on the line";
  EXPECT_NEAR(bot.plane.position.y, 300.0f, 30.0f);
  EXPECT_TRUE(line.planeState().valid);
}

TEST(VehicleEntries, PlaneAimsItsGunsAtATarget) {
  SteppedClock clock;
  VehicleBot bot;
  bot.takeOff(300.0f);
  bot.followed.position = {600.0f, 300.0f, 400.0f};  // ahead on the right
  bot.followedFlying = false;
  EntryPlaneAimAt entry;
  BAPAAimAt3dObject aim(&bot, 7, {}, std::make_unique<BAPConFalse>(), 0, 0, 0, 30.0f, 0);
  bool ok = true, finished = false;
  entry.execute(aim, bot, ok, finished);
  EXPECT_FALSE(ok) << "nothing to aim with";
  EXPECT_TRUE(finished);

  bot.armed = true;
  constexpr float c_pi = 3.14159265f;
  float closest = c_pi;
  for (int step = 0; step < 240; ++step) {
    clock.advance();
    entry.execute(aim, bot, ok, finished);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(finished);
    closest = std::min(closest, std::hypot(aim.planeState().errorHorizontal, aim.planeState().errorVertical));
    bot.step();
  }
  EXPECT_LT(closest, 3 * c_degree) << "the guns came onto the target";
  EXPECT_NEAR(aim.planeState().height, 300.0f, 20.0f) << "kept level with a target at its height, well clear of the ground";

  // Gone from the plan's view: no solution, the errors read pi.
  bot.followedPresent = false;
  entry.execute(aim, bot, ok, finished);
  EXPECT_TRUE(ok) << "flies on along its velocity";
  EXPECT_EQ(aim.planeState().errorHorizontal, c_pi);
}

TEST(VehicleEntries, PlaneFlightsWriteOnceMoreAndChaseAtFullThrottle) {
  SteppedClock clock;
  VehicleBot bot;
  bot.takeOff(150.0f);
  EntryPlaneMoveTo entry;
  BAPAMoveTo3d fly(&bot, {0, 200, 2000}, nullptr, 0.0f, 0.0f, std::make_unique<BAPConTrue>(), 0, 0, 30.0f, 0);
  for (float& v : bot.input.values) v = 0.25f;
  bool ok = false, finished = false;
  entry.execute(fly, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(finished);
  EXPECT_EQ(bot.input.values[io::c_PIThrottle], 1.0f) << "the controls were written once more";
  EXPECT_EQ(fly.planeState().forward.z, 1.0f);
  EXPECT_EQ(fly.planeState().lastHeight, 150.0f) << "over flat ground at 0";

  // Chasing a flying target 3F away: full throttle; within F it regulates.
  EntryPlaneMoveToObject chase;
  const float F = 100.0f;
  BAPAMoveTo3dObject follow(&bot, 7, F, 0.0f, 30.0f, 30.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
  bot.followed.position = {0, 150, 3.0f * F};
  bot.followed.velocity = {0, 0, 20.0f};
  bot.input.values[io::c_PIThrottle] = 0.3f;
  chase.execute(follow, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_EQ(bot.input.values[io::c_PIThrottle], 1.0f);
  EXPECT_EQ(follow.throttleMemory(), 50.0f) << "the plane's speed is kept for the next step";
  bot.followed.position = {0, 150, 0.5f * F};
  bot.input.values[io::c_PIThrottle] = 0.3f;
  chase.execute(follow, bot, ok, finished);
  EXPECT_LT(bot.input.values[io::c_PIThrottle], 0.3f) << "faster than the target: throttles back";
  bot.followedPresent = false;
  chase.execute(follow, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);

  // A plane reset in flight leaves the axes alone.
  EntryPlaneResetControls reset;
  BAPAResetControls all(true, true, true, 0);
  bot.input.values[io::c_PIPitch] = 0.5f;
  reset.execute(all, bot, ok, finished);
  EXPECT_EQ(bot.input.values[io::c_PIPitch], 0.5f);
}

// The evading break: full aileron to the order's side until the plane has
// rolled through 1.5 pi (a right roll of 270 degrees leaves its top to the
// left), then the plan flies on; too low it does not roll at all.
TEST(VehicleEntries, PlaneRollsThroughTheOrdersAngleToItsSide) {
  constexpr float c_angle = 4.712389f;
  const struct {
    float side, input, upX;
  } cases[] = {{0.0f, 1.0f, -1.0f}, {1.0f, -1.0f, 1.0f}};
  for (const auto& c : cases) {
    SteppedClock clock;
    VehicleBot bot;
    bot.takeOff(300.0f);
    EntryPlaneRoll3d entry;
    BAPARoll3d roll(c.side, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
    bool ok = false, finished = false;
    int steps = 0;
    for (; steps < 400 && !finished; ++steps) {
      clock.advance();
      entry.execute(roll, bot, ok, finished);
      ASSERT_TRUE(ok) << c.side;
      if (!finished) {
        ASSERT_EQ(bot.input.values[io::c_PIRoll], c.input) << c.side;
        ASSERT_EQ(bot.input.values[io::c_PIThrottle], 1.0f);
      }
      bot.step();
    }
    EXPECT_TRUE(finished) << c.side;
    // 1.5 rad/s at full aileron: about pi seconds at 30 steps a second.
    EXPECT_NEAR(steps, 95, 10) << c.side;
    EXPECT_GE(roll.rollState().rolled, c_angle);
    EXPECT_EQ(bot.input.values[io::c_PIRoll], 0.0f) << "the ailerons let go";
    EXPECT_NEAR(bot.plane.up.x, c.upX, 0.3f) << c.side;
  }
  // The roll is bounded in time, not in steps: a server stepping its AI 100
  // times a second rolls the full angle (about pi seconds), and a wing that
  // does not roll lets the plan fly on after a while at any step rate.
  for (const float rate : {30.0f, 100.0f}) {
    for (const bool crippled : {false, true}) {
      SteppedClock clock(1.0f / rate);
      VehicleBot bot;
      bot.takeOff(300.0f);
      EntryPlaneRoll3d entry;
      BAPARoll3d roll(0.0f, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
      bool ok = false, finished = false;
      int steps = 0;
      for (; steps < int(30.0f * rate) && !finished; ++steps) {
        clock.advance();
        entry.execute(roll, bot, ok, finished);
        if (crippled) bot.input.values[io::c_PIRoll] = 0.0f;
        bot.plane.step(bot.input, 1.0f / rate);
      }
      EXPECT_TRUE(finished) << rate << " " << crippled;
      if (crippled) {
        EXPECT_NEAR(float(steps) / rate, 10.0f, 0.1f) << rate;
      } else {
        EXPECT_GE(roll.rollState().rolled, c_angle) << rate;
        EXPECT_NEAR(float(steps) / rate, 3.2f, 0.3f) << rate;
      }
    }
  }
  // Begun at 20 over the ground, the break climbs with its wings level
  // before it rolls, from 60 up, and rolls the whole angle.
  SteppedClock clock;
  VehicleBot low;
  low.takeOff(20.0f);
  EntryPlaneRoll3d entry;
  BAPARoll3d roll(0.0f, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
  bool ok = false, finished = false;
  clock.advance();
  entry.execute(roll, low, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_LT(std::fabs(low.input.values[io::c_PIRoll]), 0.05f) << "the wings held level";
  EXPECT_LT(low.input.values[io::c_PIPitch], 0.0f) << "the nose pulled up";
  float rolledFrom = -1.0f;
  for (int steps = 0; steps < 300 && !finished; ++steps) {
    low.step();
    clock.advance();
    entry.execute(roll, low, ok, finished);
    ASSERT_TRUE(ok);
    if (rolledFrom < 0.0f && roll.rollState().rolling) rolledFrom = low.plane.position.y;
  }
  EXPECT_TRUE(finished);
  EXPECT_GE(rolledFrom, 60.0f);
  EXPECT_GE(roll.rollState().rolled, c_angle);
  // A climb of most of the roll's time leaves the roll its whole time: one
  // bound over both cut a healthy roll short after a long climb.
  {
    SteppedClock slowClock;
    VehicleBot slow;
    slow.takeOff(20.0f);
    BAPARoll3d slowRoll(0.0f, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
    bool slowOk = false, slowFinished = false;
    for (int steps = 0; steps < 8 * 30; ++steps) {  // eight seconds held low
      slowClock.advance();
      entry.execute(slowRoll, slow, slowOk, slowFinished);
    }
    ASSERT_FALSE(slowFinished);
    ASSERT_FALSE(slowRoll.rollState().rolling);
    slow.plane.position.y = 65.0f;
    for (int steps = 0; steps < 300 && !slowFinished; ++steps) {
      slow.step();
      slowClock.advance();
      entry.execute(slowRoll, slow, slowOk, slowFinished);
    }
    EXPECT_TRUE(slowFinished);
    EXPECT_GE(slowRoll.rollState().rolled, c_angle);
  }
  // Another statement is not the entry's: the fallback fails it.
  BAPAResetControls reset(true, true, true, 0);
  entry.execute(reset, low, ok, finished);
  EXPECT_FALSE(ok);
}

// Through the roll the elevator holds the nose up against the sky: a pull
// with the plane's top up, a push with it down, nothing on its side. The
// fighters' rolls held no pitch and sank under 30 before they were hard.
TEST(VehicleEntries, APlaneRollHoldsItsNoseUp) {
  constexpr float c_angle = 4.712389f;
  struct Case {
    const char* name;
    tes2::Vec3 up, right;
    float least, most;  // the pitch input's
  };
  const Case cases[] = {{"upright", {0, 1, 0}, {1, 0, 0}, -1.0f, -0.3f},
                        {"on its side", {1, 0, 0}, {0, -1, 0}, -0.05f, 0.05f},
                        {"inverted", {0, -1, 0}, {-1, 0, 0}, 0.3f, 1.0f}};
  for (const Case& c : cases) {
    SteppedClock clock;
    VehicleBot bot;
    bot.takeOff(300.0f);
    bot.plane.up = c.up;
    bot.plane.right = c.right;
    EntryPlaneRoll3d entry;
    BAPARoll3d roll(0.0f, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
    bool ok = false, finished = false;
    clock.advance();
    entry.execute(roll, bot, ok, finished);
    ASSERT_TRUE(ok) << c.name;
    ASSERT_FALSE(finished) << c.name;
    EXPECT_EQ(bot.input.values[io::c_PIRoll], 1.0f) << c.name;
    EXPECT_GE(bot.input.values[io::c_PIPitch], c.least) << c.name;
    EXPECT_LE(bot.input.values[io::c_PIPitch], c.most) << c.name;
  }
}

// A break begun headed out near the world's edge ends at once, so that the
// plan's flight turns the plane back; so does one with the room to turn but
// not the three seconds more to roll out of the break first (at 50 a second,
// 550 ahead in all); away from the edge it rolls. A plane
// turned back already ends its break unless it heads for the middle: rolls
// begun there along the edge left the sample fighters inverted or banked
// away from their turn with the edge near, and they flew out of the world;
// ended whichever way the plane headed, the fighters, turning back most of
// their flight, never rolled.
TEST(VehicleEntries, PlaneRollEndsHeadedOutByTheEdge) {
  constexpr float c_angle = 4.712389f;
  struct Case {
    const char* name;
    float x, z;
    tes2::Vec3 forward, right;
    bool turnedBack, ends;
  };
  const tes2::Vec3 north{0, 0, 1}, east{1, 0, 0}, south{0, 0, -1}, west{-1, 0, 0};
  const tes2::Vec3 northEast{0.7071f, 0.0f, 0.7071f}, southEast{0.7071f, 0.0f, -0.7071f};
  const Case cases[] = {{"the middle, headed out to a corner", 512.0f, 512.0f, northEast, southEast, false, false},
                        {"headed out, the edge 324 ahead", 512.0f, 700.0f, north, east, false, true},
                        {"headed out, the edge 500 ahead", 512.0f, 524.0f, north, east, false, true},
                        {"headed out, the edge 600 ahead", 512.0f, 424.0f, north, east, false, false},
                        {"turned back, headed in by the edge", 512.0f, 900.0f, south, west, true, false},
                        {"turned back, headed 70 degrees off the middle", 512.0f, 850.0f, {0.94f, 0.0f, -0.342f},
                         {-0.342f, 0.0f, -0.94f}, true, true},
                        {"turned back, along the edge", 300.0f, 900.0f, east, south, true, true},
                        {"turned back, headed out by the edge", 512.0f, 900.0f, north, east, true, true},
                        {"outside, headed in", 512.0f, 1100.0f, south, west, true, true}};
  for (const Case& c : cases) {
    SteppedClock clock;
    VehicleBot bot;
    bot.terrain.worldSize = 1024.0f;
    bot.takeOff(300.0f);
    bot.plane.position = {c.x, 300.0f, c.z};
    bot.plane.forward = c.forward;
    bot.plane.right = c.right;
    bot.flight.turningBack = c.turnedBack;
    EntryPlaneRoll3d entry;
    BAPARoll3d roll(0.0f, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
    bool ok = false, finished = false;
    clock.advance();
    entry.execute(roll, bot, ok, finished);
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(finished, c.ends) << c.name;
    EXPECT_EQ(bot.input.values[io::c_PIRoll], c.ends ? 0.0f : 1.0f) << c.name;
  }
}

// A break begun headed for the middle while turning back rolls on as the
// roll swings its heading off the middle, until the edge is within its
// turn's room ahead and the room to roll out: cut once off the middle, no
// break rolled a quarter turn.
TEST(VehicleEntries, APlaneRollBegunHeadedInRollsOnUntilTheEdgeNears) {
  constexpr float c_angle = 4.712389f;
  SteppedClock clock;
  VehicleBot bot;
  bot.terrain.worldSize = 1024.0f;
  bot.takeOff(300.0f);
  bot.plane.position = {400.0f, 300.0f, 900.0f};
  bot.plane.forward = {0, 0, -1};  // headed in, 16 degrees off the middle
  bot.plane.right = {-1, 0, 0};
  bot.flight.turningBack = true;
  EntryPlaneRoll3d entry;
  BAPARoll3d roll(0.0f, c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
  bool ok = false, finished = false;
  clock.advance();
  entry.execute(roll, bot, ok, finished);
  ASSERT_FALSE(finished) << "begun headed in";
  // Swung 75 degrees, some 60 off the middle, the edge 646 ahead along its course.
  bot.plane.forward = {0.9659258f, 0.0f, -0.2588190f};
  bot.plane.right = {-0.2588190f, 0.0f, -0.9659258f};
  clock.advance();
  entry.execute(roll, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished) << "rolls on off the middle";
  EXPECT_EQ(bot.input.values[io::c_PIRoll], 1.0f);
  EXPECT_TRUE(bot.flight.turningBack);
  // Along the edge, 224 from it, headed for the corner: the edge nears ahead.
  bot.plane.position = {800.0f, 300.0f, 850.0f};
  bot.plane.forward = {1, 0, 0};
  bot.plane.right = {0, 0, -1};
  clock.advance();
  entry.execute(roll, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(finished) << "the edge within its turn's room";
  EXPECT_EQ(bot.input.values[io::c_PIRoll], 0.0f);
}

// A line flown on in the take-off (a fire plan's, from the runway) is flown
// as the take-off flies: climbing, and clear of the ground with a near edge
// ahead, turning inward. Its own regulators held the sample fighters
// straight on along the line, out over the edge they face.
TEST(VehicleEntries, ALineFlownInTheTakeOffTurnsInwardByTheEdge) {
  SteppedClock clock;
  VehicleBot bot;
  bot.terrain.worldSize = 1024.0f;
  bot.takeOff(20.0f);
  bot.flight.airborne = false;
  bot.plane.position = {420.0f, 20.0f, 700.0f};  // along +z, the middle on the right behind
  bot.plane.speed = 35.0f;
  BAPAMoveTo3dDirection line(bot.plane.position, 0, 0, {0, 0, 1}, std::make_unique<BAPConFalse>(), 0, 0, 300.0f, 0);
  EntryPlaneMoveToDirection entry;
  bool ok = false, finished = false;
  clock.advance();
  entry.execute(line, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(bot.flight.airborne);
  EXPECT_GT(bot.input.values[io::c_PIRoll], 0.3f) << "banked towards the middle";
}

// Outside the world, and once turned back until it is the flown-to points'
// room inside, a plane flies the course back to the middle whatever the
// bot's behaviour flies, as the behaviour changes from step to step: an
// aimed pass at a target beyond the edge (fire), a break's roll (take
// cover, which ends), a line flown on out (an attack's extension). Each one steered the
// plane out again for its few seconds as soon as the edge lay more than 400
// ahead, and far outside the world the plane swung from side to side for good.
TEST(VehicleEntries, ATurnBackByTheEdgeHoldsWhateverTheBehaviourFlies) {
  constexpr float c_angle = 4.712389f;
  struct Case {
    const char* name;
    float x;
    bool turnedBack;  // by an earlier step
    bool back;
    bool breakEnds;  // a break ends while the plane turns back, unless headed in inside the world
  };
  const Case cases[] = {{"outside, headed in", -100.0f, false, true, true},
                        {"just inside, turned back", 150.0f, true, true, false},
                        {"just inside, flying its plan", 150.0f, false, false, false},
                        {"the room inside, turned back", 300.0f, true, false, false}};
  for (const Case& c : cases) {
    SteppedClock clock;
    VehicleBot bot;
    bot.terrain.worldSize = 1024.0f;
    bot.takeOff(300.0f);
    bot.plane.position = {c.x, 300.0f, 512.0f};
    bot.plane.forward = {1.0f, 0.0f, 0.0f};  // headed in, the middle dead ahead
    bot.plane.right = {0.0f, 0.0f, -1.0f};
    bot.flight.turningBack = c.turnedBack;
    for (int round = 0; round < 2; ++round) {
      // Fire: the pass aims back out over the edge.
      clock.advance();
      ASSERT_TRUE(planeAimControl(bot.terrain, bot.flight, bot.plane.body(), bot.planeControls, {-10.0f, 0.0f, 3.0f},
                                  1.0f, bot.input, 30.0f));
      const float turn = std::fabs(bot.input.values[io::c_PIRoll]) + std::fabs(bot.input.values[io::c_PIYaw]);
      if (c.back)
        EXPECT_LT(turn, 0.05f) << c.name;
      else
        EXPECT_GT(turn, 0.5f) << c.name;
      // Take cover: a new break rolls, to either side in turn.
      BAPARoll3d roll(float(round), c_angle, 50.0f, std::make_unique<BAPConFalse>(), 0, 0, 0);
      EntryPlaneRoll3d rollEntry;
      bool ok = false, finished = false;
      clock.advance();
      rollEntry.execute(roll, bot, ok, finished);
      EXPECT_TRUE(ok) << c.name;
      EXPECT_EQ(finished, c.breakEnds) << c.name;
      EXPECT_EQ(std::fabs(bot.input.values[io::c_PIRoll]), c.breakEnds ? 0.0f : 1.0f) << c.name;
      // An attack's extension: a line flown on back out.
      BAPAMoveTo3dDirection line(bot.plane.position, 0, 0, {-1, 0, 0}, std::make_unique<BAPConFalse>(), 0, 0, 300.0f,
                                 0);
      EntryPlaneMoveToDirection lineEntry;
      clock.advance();
      lineEntry.execute(line, bot, ok, finished);
      EXPECT_TRUE(ok) << c.name;
      EXPECT_EQ(finished, c.back) << c.name;
    }
    EXPECT_EQ(bot.flight.turningBack, c.back) << c.name;
  }
}

}  // namespace
}  // namespace orka::ks::ai::test
