// The vehicle controls on the bench: the steering decision, the drive laws'
// table of cases, and a tank, a car, a boat and a plane driven at 30 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ai/planinterpreter/ControlFunctions.h"
#include "tests/ai/actionplan/VehicleDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

tes2::Vec2 dirAt(float degreesRight) { return {std::sin(degreesRight * c_degree), std::cos(degreesRight * c_degree)}; }

TEST(GroundSteering, StraightAheadAndZeroTarget) {
  BenchSurroundings world;
  VehicleBody body;
  ManoeuvreState m;
  SteerDecision d;
  ASSERT_TRUE(groundVehicleSteer(world, body, {0.0f, 1.0f}, m, d));
  EXPECT_EQ(d.wanted, 1.0f);
  EXPECT_NEAR(d.heading, 0.0f, 1e-6f);
  EXPECT_EQ(m.state, 0);
  ASSERT_TRUE(groundVehicleSteer(world, body, {0.0f, 0.0f}, m, d));
  EXPECT_EQ(d.wanted, 1.0f);
  EXPECT_NEAR(d.heading, 1.0f, 1e-6f);
  // Target to the right: a positive heading; no physics: nothing decided.
  ASSERT_TRUE(groundVehicleSteer(world, body, dirAt(30), m, d));
  EXPECT_NEAR(d.heading, 30 * c_degree, 1e-4f);
  body.hasPhysics = false;
  d = {};
  EXPECT_FALSE(groundVehicleSteer(world, body, dirAt(30), m, d));
}

TEST(GroundSteering, TargetBehindWithoutAreaBacksToPlainDriving) {
  BenchSurroundings world;
  VehicleBody body;
  ManoeuvreState m;
  SteerDecision d;
  groundVehicleSteer(world, body, dirAt(150), m, d);
  EXPECT_EQ(m.state, 8);
  groundVehicleSteer(world, body, dirAt(150), m, d);
  EXPECT_EQ(m.state, 0);
  // Driving backwards reports present direction -1.
  body.velocity = {0.0f, 0.0f, -2.0f};
  groundVehicleSteer(world, body, dirAt(0), m, d);
  EXPECT_EQ(d.present, -1.0f);
}

TEST(GroundSteering, SweepStopsAtObjectsAndRefusesOneTooClose) {
  BenchSurroundings world;
  VehicleBody body;
  world.obstacles = {{{0.0f, 8.0f}, 1.0f}};
  tes2::Vec2 offset;
  float length = 0.0f;
  ASSERT_TRUE(sweepClear(world, body, {0.0f, 20.0f}, offset, length));
  EXPECT_NEAR(length, 7.0f, 1e-4f);
  EXPECT_NEAR(offset.y, 7.0f, 1e-4f);
  world.obstacles = {{{0.0f, 1.5f}, 1.0f}};
  EXPECT_FALSE(sweepClear(world, body, {0.0f, 20.0f}, offset, length));
}

struct DriveCase {
  const char* name;
  bool car;
  float wanted, present, headingDeg, speed, limit;
  float turn, throttle;
};

TEST(VehicleControls, DriveTable) {
  BenchTerrain terrain;
  AIControlInfoPlugIn info;
  groundInfo(info);
  const DriveCase cases[] = {
      {"car 31 deg off, fast: on the spot, no throttle", true, 1, 1, 31, 5, 0, 1, 0},
      {"car 31 deg left, slow: on the spot, throttle", true, 1, 1, -31, 1, 0, -1, 1},
      {"tank 45 deg with limit 30: on the spot", false, 1, 1, 45, 3, 30, 1, 0},
      {"wanted 0 at rest: throttle 1", false, 0, 0, 20, 0, 60, 1, 1},
      // A vehicle to go against its way steers mirrored; at rest its way is forward.
      {"reversing from rest: mirrored, throttle -1", false, -1, 0, 50, 0, 30, -1, -1},
      {"reversing while rolling forward: mirrored", true, -1, 1, 40, 1, 0, -1, -1},
      {"reversing while rolling back: as it is", true, -1, -1, 40, 1, 0, 1, -1},
      {"forward from rest: as it is", true, 1, 0, -40, 0, 0, -1, 1},
      {"forward while rolling back: mirrored", true, 1, -1, -40, 1, 0, 1, 1},
  };
  for (const DriveCase& c : cases) {
    io::PlayerInputState state = allInputs();
    VehicleBody body;
    body.velocity = {0.0f, 0.0f, c.speed};
    const SteerDecision d{c.wanted, c.headingDeg * c_degree, c.present};
    if (c.car)
      carDriveControl(terrain, body, info, state, {}, 1e9f, d);
    else
      tankDriveControl(terrain, body, info, state, {}, 1e9f, d, c.limit);
    EXPECT_EQ(state.values[io::c_PIYaw], c.turn) << c.name;
    EXPECT_EQ(state.values[io::c_PIThrottle], c.throttle) << c.name;
  }
  // The tank at 45 degrees with the limit 60 drives: a proportional turn.
  io::PlayerInputState state = allInputs();
  VehicleBody body;
  tankDriveControl(terrain, body, info, state, {}, 1e9f, {1, 45 * c_degree, 1}, 60);
  EXPECT_NEAR(state.values[io::c_PIYaw], 45 * c_degree, 1e-5f);
  EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f);
}

TEST(VehicleControls, BumpinessSpeed) {
  BenchTerrain terrain;
  AIControlInfoPlugIn info;
  groundInfo(info);
  VehicleBody body;
  EXPECT_FLOAT_EQ(bumpinessSpeed(terrain, body, info), 20.0f);
  terrain.rough = true;
  const float rough = bumpinessSpeed(terrain, body, info);
  body.velocity = {1.0f, 0.0f, 0.0f};  // sampling across the ridges
  const float across = bumpinessSpeed(terrain, body, info);
  EXPECT_LT(across, 20.0f);
  EXPECT_GE(across, 2.0f);
  EXPECT_FLOAT_EQ(rough, 20.0f);  // along the ridges the normals never change
  info.maxSpeedBumpinessFallOff = 10.0f;
  EXPECT_EQ(bumpinessSpeed(terrain, body, info), 2.0f);
}

TEST(VehicleControls, TankTurnOnTheSpot) {
  AIControlInfoPlugIn info;
  groundInfo(info);
  for (bool reverse : {false, true}) {
    const float o = reverse ? -1.0f : 1.0f;
    io::PlayerInputState state = allInputs();
    VehicleBody body;
    body.velocity = {0.0f, 0.0f, 0.2f};
    tankTurnControl(reverse, body, 1.0f, info, state);
    EXPECT_FLOAT_EQ(state.values[io::c_PIThrottle], 1.0f * o);
    EXPECT_FLOAT_EQ(state.values[io::c_PIYaw], -o);
    body.velocity = {0.0f, 0.0f, 0.5f};
    tankTurnControl(reverse, body, 1.0f, info, state);
    EXPECT_FLOAT_EQ(state.values[io::c_PIThrottle], 0.4f * o);
  }
  io::PlayerInputState state = allInputs();
  for (float& v : state.values) v = 1.0f;
  groundVehicleResetControls(state, true, false, true);
  EXPECT_EQ(state.values[io::c_PIThrottle], 0.0f);
  EXPECT_EQ(state.values[io::c_PIFire], 0.0f);
  EXPECT_EQ(state.values[io::c_PIMouseLookX], 1.0f);
}

TEST(VehicleControls, BoatTableAndBrake) {
  BenchSurroundings world;
  AIControlInfoPlugIn info;
  groundInfo(info);
  EXPECT_FLOAT_EQ(boatSpeedFactor(0, 0, 1), 0.4f);
  EXPECT_FLOAT_EQ(boatSpeedFactor(0, 0, 10), 0.5f);
  EXPECT_FLOAT_EQ(boatSpeedFactor(0, 0, 40), 0.3f);
  EXPECT_FLOAT_EQ(boatSpeedFactor(1, 0, 40), 0.6f);
  EXPECT_FLOAT_EQ(boatSpeedFactor(2, 0, 40), 0.8f);

  VehicleBody body;
  body.maxSpeed = 10.0f;
  // 40 degrees off: on the spot without keep-driving (yaw to the side, throttle from rest)...
  io::PlayerInputState state = allInputs();
  BoatDriveState drive;
  boatDriveControl(world, body, info, dirAt(40), {1, 40 * c_degree, 0}, drive, 1e9f, state);
  EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f);  // exactly at rest it starts ahead
  EXPECT_EQ(state.values[io::c_PIYaw], 1.0f);
  // Facing the target with wanted 0: it brakes and does not yaw.
  body.velocity = {0.0f, 0.0f, 2.0f};
  boatDriveControl(world, body, info, dirAt(0), {0, 0, 1}, drive, 1e9f, state);
  EXPECT_EQ(state.values[io::c_PIThrottle], -1.0f);
  EXPECT_EQ(state.values[io::c_PIYaw], 0.0f);
  body.velocity = {};
  // ... and with it it drives towards 0.3 M: (3 - 0) - (0 - 0) clamped = 1.
  drive.keepDriving = 1;
  body.velocity = {0.0f, 0.0f, 2.9f};
  drive.previousSpeed = 2.9f;
  boatDriveControl(world, body, info, dirAt(40), {1, 40 * c_degree, 1}, drive, 1e9f, state);
  EXPECT_NEAR(state.values[io::c_PIThrottle], 3.0f - 2.9f, 1e-5f);
  EXPECT_LE(std::fabs(state.values[io::c_PIYaw]), 1.0f);
  EXPECT_FLOAT_EQ(drive.previousSpeed, 2.9f);

  bool done = true;
  body.velocity = {0.0f, 0.0f, 0.5f};
  boatResetControls(body, state, true, false, false, done);
  EXPECT_NEAR(state.values[io::c_PIThrottle], -0.740f, 5e-4f);
  EXPECT_FALSE(done);
  body.velocity = {0.0f, 0.0f, 0.02f};
  boatResetControls(body, state, true, false, false, done);
  EXPECT_EQ(state.values[io::c_PIThrottle], 0.0f);
  EXPECT_TRUE(done);
}

TEST(VehicleControls, PlaneLaws) {
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  info.maxClimbAngle = 1.0f;
  EXPECT_NEAR(planeClimbLimit(0.0f, 1.0f), -0.5f, 1e-6f);
  EXPECT_NEAR(planeClimbLimit(43.0f, 1.0f), 0.333f, 1e-6f);
  EXPECT_NEAR(planeClimbLimit(80.0f, 0.2f), 0.2f, 1e-6f);
  EXPECT_NEAR(planeShape(0.5f), 0.7404f, 1e-4f);
  EXPECT_NEAR(planeShape(-0.5f), -0.7404f, 1e-4f);
  EXPECT_NEAR(planeBankDemand(1.0f, 0.9f), 0.746f, 1e-3f);
  EXPECT_EQ(planeBankDemand(0.5f, 0.5f), 0.5f);

  // A reset in flight keeps the axes; on the ground at rest it clears them.
  io::PlayerInputState state = allInputs();
  for (float& v : state.values) v = 0.5f;
  VehicleBody body;
  body.velocity = {0.0f, 0.0f, 30.0f};
  PlaneFlight flight{true};
  planeResetControls(flight, body, state, true, true, true);
  EXPECT_EQ(state.values[io::c_PIThrottle], 0.5f);
  EXPECT_EQ(state.values[io::c_PIPitch], 0.5f);
  EXPECT_EQ(state.values[io::c_PIMouseLookX], 0.0f);
  EXPECT_EQ(state.values[io::c_PIFire], 0.0f);
  flight.airborne = false;
  body.velocity = {};
  planeResetControls(flight, body, state, true, false, false);
  EXPECT_EQ(state.values[io::c_PIThrottle], 0.0f);
  // Well below the minimum height the law asks for a full climb and throttle.
  float e = 0.0f;
  planeFlyControl({0, 0, 1}, state, body, 40.0f, 40.0f, false, info, 0.2f, 60.0f, false, &e);
  EXPECT_EQ(e, 1.0f);
  EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f);
}

// Runs a ground body under steering and a drive law until it arrives.
struct GroundRun {
  BenchTerrain terrain;
  BenchSurroundings world;
  AIControlInfoPlugIn info;
  PlaneBody2d sim;
  ManoeuvreState manoeuvre;
  std::set<int32_t> states;
  bool leftArea = false;
  float turnRadius = 5.0f;
  // A wall the maps do not show, across the way at z = wallZ: a step that
  // would take the vehicle's nose past it from below leaves it where it was,
  // at rest, as a jeep wedged with its nose against a wall.
  bool wall = false;
  float wallZ = 1.0f;
  // The no-headway watch, when the run has one, and whether it took over.
  GroundHeadway* headway = nullptr;
  bool freed = false;

  GroundRun() { groundInfo(info); }
  bool driveTo(const tes2::Vec2& goal, bool car, float limit, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      const tes2::Vec2 d{goal.x - sim.x, goal.y - sim.z};
      const float dist = std::sqrt(d.lengthSquared());
      if (dist < 1.0f) return true;
      io::PlayerInputState state = allInputs();
      const VehicleBody body = sim.body(turnRadius, 10.0f);
      SteerDecision decision;
      if (!groundVehicleSteer(world, body, {d.x / dist, d.y / dist}, manoeuvre, decision)) return false;
      if (headway && headway->adjust(body, float(i) / 30.0f, goal, manoeuvre.state, decision)) {
        manoeuvre.state = 0;
        freed = true;
      }
      states.insert(manoeuvre.state);
      if (car)
        carDriveControl(terrain, body, info, state, {}, 4.0f, decision);
      else
        tankDriveControl(terrain, body, info, state, {}, 4.0f, decision, limit);
      EXPECT_LE(std::fabs(state.values[io::c_PIYaw]), 1.0f);
      const PlaneBody2d before = sim;
      sim.step(state.values[io::c_PIYaw], state.values[io::c_PIThrottle]);
      if (wall && sim.z + 2.0f * std::fabs(std::cos(sim.yaw)) > wallZ && sim.z > before.z) {
        sim = before;
        sim.v = 0.0f;
      }
      if (world.hasArea && (sim.x < world.minimum.x || sim.x > world.maximum.x || sim.z < world.minimum.y ||
                            sim.z > world.maximum.y))
        leftArea = true;
    }
    return false;
  }
};

TEST(VehicleBench, BoxedTankReachesATargetBehindThroughManoeuvres) {
  for (float boxHalf : {6.0f, 4.0f}) {
    GroundRun run;
    run.world.hasArea = true;
    run.world.minimum = {-boxHalf, -boxHalf};
    run.world.maximum = {boxHalf, boxHalf};
    const tes2::Vec2 d = dirAt(120);
    const tes2::Vec2 goal{d.x * 3.5f, d.y * 3.5f};
    ASSERT_TRUE(run.driveTo(goal, false, 30, 900)) << "box " << boxHalf << " at " << run.sim.x << "," << run.sim.z;
    EXPECT_FALSE(run.leftArea) << "box " << boxHalf;
    bool manoeuvred = false;
    for (int32_t s : run.states) manoeuvred |= s >= 2;
    EXPECT_TRUE(manoeuvred) << "box " << boxHalf;
  }
}

TEST(VehicleBench, ManoeuvreEndsWhenTheAreaGoes) {
  GroundRun run;
  run.world.hasArea = true;
  run.world.minimum = {-4, -4};
  run.world.maximum = {4, 4};
  for (int32_t phase : {2, 3, 4, 5, 6, 7, 8, 9}) {
    run.manoeuvre.state = phase;
    run.manoeuvre.point = {1.0f, -2.0f};
    run.world.hasArea = false;
    SteerDecision d;
    ASSERT_TRUE(groundVehicleSteer(run.world, run.sim.body(5, 10), dirAt(120), run.manoeuvre, d));
    EXPECT_EQ(run.manoeuvre.state, 0) << phase;
  }
  // A target beside and behind in a roomy box starts a turning-across phase.
  run.world.hasArea = true;
  run.manoeuvre.state = 0;
  SteerDecision d;
  groundVehicleSteer(run.world, run.sim.body(5, 10), dirAt(100), run.manoeuvre, d);
  EXPECT_TRUE(run.manoeuvre.state == 2 || run.manoeuvre.state == 4) << run.manoeuvre.state;
  GroundRun phases;
  phases.world = run.world;
  const tes2::Vec2 dir = dirAt(100);
  ASSERT_TRUE(phases.driveTo({dir.x * 3.0f, dir.y * 3.0f}, false, 30, 900));
  EXPECT_FALSE(phases.leftArea);
}

// A target dead astern lies at a side angle of exactly 0: with no side to
// turn to, the heading behind came out 0 as well, and a jeep fresh from its
// spawner with its path straight behind it drove off ahead at full throttle,
// never turning, through a shed's doorway. A car and a tank turn round to it.
TEST(VehicleBench, AVehicleTurnsRoundToATargetDeadAstern) {
  for (bool car : {true, false}) {
    GroundRun run;
    run.sim.skidSteer = !car;
    ASSERT_TRUE(run.driveTo({0.0f, -12.0f}, car, 30, 1800))
        << (car ? "car " : "tank ") << run.sim.x << "," << run.sim.z;
  }
  BenchSurroundings world;
  ManoeuvreState m;
  SteerDecision d;
  groundVehicleSteer(world, VehicleBody{}, {0.0f, -1.0f}, m, d);
  EXPECT_NEAR(std::fabs(d.heading), 3.14159265f, 1e-5f);
}

// A car stands with its nose against a wall its maps do not show, as a jeep
// that had rolled through a shed's doorway stood against its back wall, its
// target behind it. Turning on the spot drives it forward into the wall, and
// it stays there; its watch backs it out, the nose coming round towards the
// target, time and again, until it faces the target and drives there.
TEST(VehicleBench, ACarWithItsNoseAgainstAWallItsMapsDoNotShowBacksOutAndTurnsRound) {
  for (bool watched : {false, true}) {
    GroundRun run;
    run.sim.skidSteer = false;
    run.wall = true;
    GroundHeadway headway;
    if (watched) run.headway = &headway;
    EXPECT_EQ(run.driveTo({10.0f, -20.0f}, true, 0, 3600), watched)
        << (watched ? "watched " : "unwatched ") << run.sim.x << "," << run.sim.z;
    EXPECT_EQ(run.freed, watched);
  }
}

// The watch leaves alone a vehicle that comes nearer its aim, follows a new
// aim or, turning on the spot, turns; one held (standing, creeping, scraping
// to and fro, a car turning where it stands) it backs out after
// c_heldSeconds of driving, a short pause (another plan) not counted; a long
// pause or a vehicle put somewhere else starts it afresh.
TEST(GroundHeadwayWatch, BacksOutOnlyAVehicleHeldForItsTime) {
  struct Case {
    const char* name;
    float turnRadius;
    float speed;     // towards the aim along z, units a second
    float sideways;  // amplitude of a to and fro along x
    float turnRate;  // radians a second
    float aimSpeed;  // the aim moving on along z, units a second
    float pause;     // seconds without a step from 1.5 s of driving on
    bool jump;       // put 20 units on at 2 s of driving
    bool held;       // whether it is backed out within 5 s of driving
  };
  for (const Case& c : {Case{"standing", 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, true},
                        Case{"creeping", 6.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, false, true},
                        Case{"scraping to and fro", 6.0f, 0.0f, 1.5f, 0.4f, 0.0f, 0.0f, false, true},
                        Case{"a car turning where it stands", 6.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, false, true},
                        Case{"driving", 6.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, false},
                        Case{"following an aim that goes on", 6.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, false, false},
                        Case{"a tank turning on the spot", 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, false, false},
                        Case{"pausing briefly", 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, false, true},
                        Case{"pausing long", 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 12.0f, false, false},
                        Case{"put somewhere else", 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, false}}) {
    GroundHeadway watch;
    VehicleBody body;
    body.turnRadius = c.turnRadius;
    float first = -1.0f, wanted = 0.0f;
    for (int i = 0; i <= 150; ++i) {
      const float t = float(i) / 30.0f;  // driving time
      const float yaw = 0.5f * std::sin(c.turnRate * t * 2.0f) + (c.sideways == 0.0f ? c.turnRate * t : 0.0f);
      body.forward = {std::sin(yaw), 0.0f, std::cos(yaw)};
      body.position = {c.sideways * std::sin(2.0f * t), 0.0f, c.speed * t + (c.jump && t >= 2.0f ? 20.0f : 0.0f)};
      const float now = t >= 1.5f ? t + c.pause : t;
      SteerDecision d;
      d.wanted = 1.0f;
      if (watch.adjust(body, now, {0.0f, 20.0f + c.aimSpeed * t}, 0, d) && first < 0.0f) {
        first = t;
        wanted = d.wanted;
      }
    }
    EXPECT_EQ(first >= 0.0f, c.held) << c.name << " backed out at " << first;
    if (!c.held) continue;
    EXPECT_EQ(wanted, -1.0f) << c.name;
    // Within a step or two: the step over a pause counts as paused.
    EXPECT_NEAR(first, GroundHeadway::c_heldSeconds, 0.1f) << c.name;
  }
  // Held for good: it backs out, lets the steering drive again after
  // c_backSeconds, and backs out again once held anew; none while the
  // steering runs a manoeuvre of its own.
  for (int32_t manoeuvre : {0, 2, 9}) {
    GroundHeadway watch;
    VehicleBody body;
    body.turnRadius = 6.0f;
    std::vector<float> changes;
    float last = 0.0f;
    for (int i = 0; i < 450; ++i) {
      const float t = float(i) / 30.0f;
      SteerDecision d;
      d.wanted = 1.0f;
      const float w = watch.adjust(body, t, {0.0f, 20.0f}, manoeuvre, d) ? d.wanted : 0.0f;
      if (w != last) changes.push_back(t);
      last = w;
    }
    if (manoeuvre != 0) {
      EXPECT_TRUE(changes.empty()) << manoeuvre;
      continue;
    }
    ASSERT_GE(changes.size(), 3u);
    EXPECT_NEAR(changes[0], GroundHeadway::c_heldSeconds, 0.05f);
    EXPECT_NEAR(changes[1] - changes[0], GroundHeadway::c_backSeconds, 0.05f);
    EXPECT_NEAR(changes[2] - changes[1], GroundHeadway::c_heldSeconds, 0.05f);
  }
}

TEST(VehicleBench, CarDrivesToATargetAcrossRoughGround) {
  GroundRun run;
  run.terrain.rough = true;
  run.sim.skidSteer = false;
  ASSERT_TRUE(run.driveTo({30.0f, 40.0f}, true, 0, 1800)) << run.sim.x << "," << run.sim.z;
}

TEST(VehicleBench, BoatDrivesThenBrakesToRest) {
  BoatRun run;
  auto& [world, info, boat, manoeuvre, drive] = run;
  const tes2::Vec2 goal{-20.0f, 30.0f};
  int step = 0;
  for (; step < 1800; ++step) {
    const tes2::Vec2 d{goal.x - boat.x, goal.y - boat.z};
    const float dist = std::sqrt(d.lengthSquared());
    if (dist < 2.0f) break;
    io::PlayerInputState state = allInputs();
    state.values[io::c_PIThrottle] = 0.0f;
    ASSERT_TRUE(boatMoveControl(world, boat.body(5, 8), info, {d.x / dist, d.y / dist}, manoeuvre, drive, state, 1e9f));
    boat.step(state.values[io::c_PIYaw], state.values[io::c_PIThrottle]);
  }
  ASSERT_LT(step, 1800) << boat.x << "," << boat.z;
  bool done = false;
  for (step = 0; step < 900 && !done; ++step) {
    io::PlayerInputState state = allInputs();
    boatResetControls(boat.body(5, 8), state, true, false, false, done);
    if (done) {
      EXPECT_LE(std::fabs(boat.v), 0.03f);
    }
    boat.step(state.values[io::c_PIYaw], state.values[io::c_PIThrottle]);
  }
  EXPECT_TRUE(done);
}

TEST(VehicleBench, PlaneTakesOffThenFliesToAFarWaypoint) {
  BenchTerrain terrain;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  PlaneFlight flight;
  const tes2::Vec3 goal{2000.0f, 150.0f, 0.0f};  // 90 degrees to the right, 2 km away
  bool reached = false;
  bool turnedEarly = false;
  int climbViolations = 0;
  io::PlayerInputState state = allInputs();
  for (int step = 0; step < 30 * 180 && !reached; ++step) {
    const bool wasAirborne = flight.airborne;
    const VehicleBody body = plane.body();
    ASSERT_TRUE(planeMoveControl(terrain, flight, body, info, goal, 1.0f, state, 30.0f));
    if (!wasAirborne && flight.airborne) {
      EXPECT_GT(plane.position.y, 50.0f);
      EXPECT_GT(plane.speed, 0.5f * plane.maxSpeed);
    }
    if (!flight.airborne && std::fabs(plane.heading()) > 3.0f * c_degree) turnedEarly = true;
    // The law never commands a climb while the nose is above its limit.
    float e = 0.0f;
    io::PlayerInputState probe = allInputs();
    const float low = 0.0f;
    planeFlyControl({0, 1, 0}, probe, body, low, 30.0f, false, info, 1.0f, plane.speed, false, &e);
    if (body.forward.y > planeClimbLimit(plane.speed, info.maxClimbAngle) && e > 0.0f) ++climbViolations;
    plane.step(state);
    const float dx = goal.x - plane.position.x, dz = goal.z - plane.position.z;
    reached = dx * dx + dz * dz < 100.0f * 100.0f;
  }
  EXPECT_TRUE(flight.airborne);
  EXPECT_FALSE(turnedEarly);
  EXPECT_EQ(climbViolations, 0);
  EXPECT_TRUE(reached) << plane.position.x << "," << plane.position.y << "," << plane.position.z;
}

// A take-off started towards a near edge of a 1024-unit world turns inward
// once clear of the ground, whether the plane flies to a point or aims (an
// attack's first moments): the sample fighters spawn 480 units from the edge
// they face, and a straight take-off needed more than that.
TEST(VehicleBench, ATakeOffTowardsANearEdgeStaysInsideTheWorld) {
  struct Case {
    const char* name;
    bool aiming;
  };
  for (const Case& c : {Case{"move", false}, Case{"aim", true}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {420.0f, 0.0f, 480.0f};
    plane.forward = {0.0f, 0.0f, -1.0f};
    plane.right = {-1.0f, 0.0f, 0.0f};
    PlaneFlight flight;
    const tes2::Vec3 goal{420.0f, 150.0f, -400.0f};  // straight ahead, beyond the edge
    float least = 1e9f, most = -1e9f;
    io::PlayerInputState state = allInputs();
    for (int step = 0; step < 30 * 90; ++step) {
      const VehicleBody body = plane.body();
      if (c.aiming)
        ASSERT_TRUE(planeAimControl(terrain, flight, body, info, {0.0f, 0.0f, -10.0f}, 1.0f, state, 30.0f));
      else
        ASSERT_TRUE(planeMoveControl(terrain, flight, body, info, goal, 1.0f, state, 30.0f));
      plane.step(state);
      if (flight.airborne) break;
      least = std::min({least, plane.position.x, plane.position.z});
      most = std::max({most, plane.position.x, plane.position.z});
    }
    EXPECT_TRUE(flight.airborne) << c.name;
    EXPECT_GE(least, 0.0f) << c.name << " at " << plane.position.x << "," << plane.position.z;
    EXPECT_LE(most, 1024.0f) << c.name << " at " << plane.position.x << "," << plane.position.z;
  }
}

// A take-off turning inward banks into its turn as a turn back does, for a
// point or an aim: low in its climb, under a plan's minimum height of 100,
// the law's full pull (its pitch demand 0.866 and more) held its wings level,
// and the sample fighters, facing the edge 544 away, flew on 60 units past it
// before they turned.
TEST(VehicleBench, ATakeOffTurningInwardBanksUnderItsClimb) {
  for (const bool aiming : {false, true}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {420.0f, 16.0f, 700.0f};  // along +z, the middle behind on the right
    plane.speed = 35.0f;
    plane.w = plane.right * 0.3f;  // its nose dropping
    PlaneFlight flight;
    io::PlayerInputState state = allInputs();
    if (aiming)
      ASSERT_TRUE(planeAimControl(terrain, flight, plane.body(), info, {0.0f, 0.0f, 10.0f}, 1.0f, state, 100.0f));
    else
      ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {420.0f, 150.0f, 1000.0f}, 1.0f, state,
                                   100.0f));
    ASSERT_FALSE(flight.airborne);
    EXPECT_GT(state.values[io::c_PIRoll], planeShape(0.5f)) << (aiming ? "aim" : "move");
    EXPECT_LT(state.values[io::c_PIPitch], -0.5f) << (aiming ? "aim" : "move");
  }
}

// A flown-to point by the edge (an evading break, a followed target) is
// flown to from inside the edge's room, and the circle of a plane that missed
// it stays inside the world; a plane heading out is told it is near the edge.
TEST(VehicleBench, AFlightToAPointByTheEdgeStaysInsideTheWorld) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {512.0f, 150.0f, 512.0f};
  plane.forward = {-1.0f, 0.0f, 0.0f};
  plane.right = {0.0f, 0.0f, 1.0f};
  plane.speed = 60.0f;
  EXPECT_FALSE(planeNearWorldEdge(terrain, plane.body(), 250.0f));
  EXPECT_TRUE(planeNearWorldEdge(terrain, plane.body(), 600.0f));
  PlaneFlight flight{true};
  const tes2::Vec3 goal{10.0f, 150.0f, 600.0f};
  float least = 1e9f, most = -1e9f;
  io::PlayerInputState state = allInputs();
  for (int step = 0; step < 30 * 120; ++step) {
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, goal, 1.0f, state, 30.0f));
    plane.step(state);
    least = std::min({least, plane.position.x, plane.position.z});
    most = std::max({most, plane.position.x, plane.position.z});
  }
  EXPECT_GE(least, 0.0f);
  EXPECT_LE(most, 1024.0f);
}

// A flight headed out with the edge 400 ahead turns back towards the middle
// even while its point lies straight ahead: the point is inside, but the
// sample fighter, turning on some 150 units, passed it and circled back round
// it over the edge. Further in it flies on at its point.
TEST(VehicleBench, AFlightHeadedOutByTheEdgeTurnsBackFirst) {
  for (const float z : {500.0f, 700.0f}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {512.0f, 150.0f, z};  // along +z
    plane.speed = 60.0f;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 900.0f}, 1.0f, state, 30.0f));
    const float turn = std::fabs(state.values[io::c_PIRoll]) + std::fabs(state.values[io::c_PIYaw]);
    if (z > 600.0f)
      EXPECT_GT(turn, 0.5f) << z;
    else
      EXPECT_LT(turn, 0.05f) << z;
  }
}

// A plane turning back whose plan ends keeps turning back in the steps no
// flight steers it, its axes let go, until the next plan comes: here 3 s
// without a plan, then a pass aimed back out for 2 s, over and over. Straight
// on, it left the world at light detail, where the next plan came seconds
// later. Well inside, the steps without a plan leave the plane alone.
TEST(VehicleBench, APlaneLeftWithoutAPlanKeepsTurningBack) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {512.0f, 150.0f, 512.0f};
  plane.speed = 60.0f;
  PlaneFlight flight{true};
  io::PlayerInputState state = allInputs();
  EXPECT_FALSE(planeHoldTurnBack(terrain, flight, plane.body(), info, state));
  EXPECT_EQ(state.values[io::c_PIRoll], 0.0f);

  plane.position = {512.0f, 150.0f, 800.0f};  // along +z, 224 from the edge
  state.values[io::c_PIThrottle] = 1.0f;  // the last plan's, kept
  float lastOutside = -1.0f;
  for (int step = 0; step < 30 * 90; ++step) {
    const VehicleBody body = plane.body();
    if (step % 150 >= 90) {
      flight.flown = false;
      ASSERT_TRUE(planeAimControl(terrain, flight, body, info, {0.0f, 0.0f, 10.0f}, 1.0f, state, 30.0f));
      EXPECT_TRUE(flight.flown);
    } else {
      if (step % 150 == 0)
        for (const int32_t axis : {io::c_PIRoll, io::c_PIPitch, io::c_PIYaw}) state.values[axis] = 0.0f;
      planeHoldTurnBack(terrain, flight, body, info, state);
    }
    plane.step(state);
    const tes2::Vec3& at = plane.position;
    if (at.x < 0.0f || at.z < 0.0f || at.x > 1024.0f || at.z > 1024.0f) lastOutside = float(step) / 30.0f;
  }
  EXPECT_LT(lastOutside, 0.0f) << "outside at " << lastOutside << " s";
}

// A fighter turning back low, the ground near ahead, banks into its turn:
// it has no rudder, and the law's pull-up there (its pitch demand 0.866 and
// more, with the nose dropping) held the wings level, so the plane flew on
// out of the world. The bank gives way to the pull-up the lower it is, but
// only down to 0.7 of the turn's, and the pull-up stays near full; where the
// law banks more, it keeps its bank. Not turning back, the law fades the
// bank as before.
TEST(VehicleBench, ALowPlaneTurningBackBanksIntoItsTurn) {
  struct Case {
    float height, noseDrop;  // over the ground; pitch rate in radians a second
    float leastRoll, mostRoll;
  };
  const float least = planeShape(0.7f), most = planeShape(0.72f);
  for (const Case& c : {Case{2.0f, 0.3f, least, most}, Case{2.0f, 0.0f, least, most},
                        Case{20.0f, 0.3f, planeShape(0.8f), planeShape(0.84f)},
                        Case{20.0f, 0.0f, planeShape(0.99f), 1.0f}, Case{60.0f, 0.0f, planeShape(0.99f), 1.0f}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    info.maxRollAngle = 1.0f;
    BenchPlane plane;
    plane.position = {700.0f, c.height, 900.0f};  // along +z, the middle behind on the left
    plane.speed = 45.0f;
    plane.w = plane.right * c.noseDrop;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {700.0f, 100.0f, 1000.0f}, 1.0f, state, 100.0f));
    ASSERT_TRUE(flight.turningBack);
    // A left turn: a negative roll.
    EXPECT_GE(-state.values[io::c_PIRoll], c.leastRoll - 1e-4f) << c.height << " high, nose drop " << c.noseDrop;
    EXPECT_LE(-state.values[io::c_PIRoll], c.mostRoll + 1e-4f) << c.height << " high, nose drop " << c.noseDrop;
    // Under the law's strong pull-up.
    if (c.height < 10.0f || c.noseDrop > 0.0f) {
      EXPECT_LE(state.values[io::c_PIPitch], -0.9f) << c.height << " high";
    }
    // The same plane not turning back, to a point behind on its left: the bank cut.
    if (c.height == 2.0f && c.noseDrop > 0.0f) {
      PlaneFlight inside{true};
      plane.position.z = 200.0f;  // low, it turns back with the edge 780 ahead
      ASSERT_TRUE(planeMoveControl(terrain, inside, plane.body(), info, {100.0f, 10.0f, 100.0f}, 1.0f, state, 50.0f));
      ASSERT_FALSE(inside.turningBack);
      EXPECT_LT(std::fabs(state.values[io::c_PIRoll]), 0.1f);
    }
  }
}

// A plane banked away from its turn turns with its elevator as well, which
// pushes the nose down: high up as before, but under its minimum height that
// share gives way to the pull-up, all of it half-way down. A fighter banked right, its
// point behind on the left, pushed its nose into the ground and skimmed it.
TEST(VehicleBench, ALowPlaneBankedAwayFromItsTurnPullsUp) {
  struct Case {
    float height;
    bool pulls;
  };
  for (const Case& c : {Case{10.0f, true}, Case{20.0f, true}, Case{150.0f, false}}) {
    BenchTerrain terrain;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {0.0f, c.height, 0.0f};
    plane.speed = 45.0f;
    // Banked 60 degrees to the right, along +z.
    plane.right = {0.5f, -0.866025f, 0.0f};
    plane.up = {0.866025f, 0.5f, 0.0f};
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {-300.0f, c.height, -300.0f}, 1.0f, state,
                                 50.0f));
    ASSERT_TRUE(flight.airborne);
    if (c.pulls)
      EXPECT_LT(state.values[io::c_PIPitch], 0.0f) << c.height << " high";
    else
      EXPECT_GT(state.values[io::c_PIPitch], 0.0f) << c.height << " high";
  }
}

// The elevator eases off where the wing meets the air at more than its most
// lift and pushes beyond it, either way up: low and under the law's full pull
// a fighter whose flight went down under its nose sank into the ground.
TEST(VehicleBench, APlaneWhoseWingMeetsTheAirTooSteeplyEasesItsPull) {
  struct Case {
    float alpha;  // radians, the flight's angle under the nose
    bool inverted;
    float least, most;  // the pitch input's, towards the plane's top negative
  };
  for (const Case& c : {Case{0.1f, false, -1.0f, -0.95f}, Case{0.5f, false, 0.9f, 1.0f},
                        Case{0.25f, false, -0.8f, -0.6f}, Case{-0.5f, true, -1.0f, -0.9f}}) {
    BenchTerrain terrain;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {0.0f, 10.0f, 0.0f};
    plane.speed = 45.0f;
    if (c.inverted) {
      plane.up = {0.0f, -1.0f, 0.0f};
      plane.right = {-1.0f, 0.0f, 0.0f};
    }
    PlaneFlight flight{true};
    VehicleBody body = plane.body();
    body.velocity = (body.forward * std::cos(c.alpha) - body.up * std::sin(c.alpha)) * plane.speed;
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, body, info, {0.0f, 10.0f, 600.0f}, 1.0f, state, 50.0f));
    EXPECT_GE(state.values[io::c_PIPitch], c.least) << c.alpha;
    EXPECT_LE(state.values[io::c_PIPitch], c.most) << c.alpha;
  }
}

// A flying plane back on the ground (under 2 units over it), slower than a
// take-off ends, takes off again: wings level and the climb first, then,
// clear of the ground outside the world, its take-off's turn inward. Flown on
// as airborne, banked into its turn back, a fighter that touched down outside
// skimmed the ground there at full pull for a minute. Here it touches down
// 150 units outside, headed out; a fast one flies on.
TEST(VehicleBench, APlaneBackOnTheGroundTakesOffAgainAndComesIn) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {-150.0f, 0.5f, 512.0f};
  plane.forward = {-1.0f, 0.0f, 0.0f};
  plane.right = {0.0f, 0.0f, 1.0f};
  plane.speed = 35.0f;
  PlaneFlight flight{true};
  flight.turningBack = true;
  io::PlayerInputState state = allInputs();
  ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 100.0f, 512.0f}, 1.0f, state, 50.0f));
  EXPECT_FALSE(flight.airborne);
  EXPECT_FALSE(flight.turningBack);
  EXPECT_LT(std::fabs(state.values[io::c_PIRoll]), 0.05f) << "the wings held level";
  EXPECT_LT(state.values[io::c_PIPitch], 0.0f) << "the nose pulled up";
  float farthest = 150.0f;
  bool flewAgain = false;
  for (int step = 0; step < 30 * 120; ++step) {
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 100.0f, 512.0f}, 1.0f, state, 50.0f));
    plane.step(state);
    farthest = std::max(farthest, -plane.position.x);
    flewAgain = flewAgain || flight.airborne;
  }
  EXPECT_TRUE(flewAgain);
  EXPECT_LT(farthest, 700.0f);
  EXPECT_GE(plane.position.x, 0.0f) << plane.position.z;
  EXPECT_LE(plane.position.x, 1024.0f) << plane.position.z;
  PlaneFlight fast{true};
  plane.position = {-150.0f, 0.5f, 512.0f};
  plane.speed = 60.0f;
  ASSERT_TRUE(planeMoveControl(terrain, fast, plane.body(), info, {512.0f, 100.0f, 512.0f}, 1.0f, state, 50.0f));
  EXPECT_TRUE(fast.airborne);
}

// In the steps no flight of the plan steers, a plane back on the ground from
// a flight takes off again, its nose pulled up, or taxis round first when it
// faces more than 45 degrees off the middle; left with its axes at 0, one
// rolled on along the ground out of the world. So does one rolling in its
// take-off: a fire plan that flew nothing there left the fighter climbing
// straight on over the edge. A plane standing that never flew stays as it
// stands.
TEST(VehicleBench, APlaneBackOnTheGroundTakesOffAgainWithoutAPlan) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {300.0f, 0.5f, 600.0f};
  plane.forward = {0.0f, 0.0f, -1.0f};  // the edge 600 ahead
  plane.right = {-1.0f, 0.0f, 0.0f};
  plane.speed = 35.0f;
  PlaneFlight parked;
  io::PlayerInputState state = allInputs();
  plane.speed = 0.0f;
  EXPECT_FALSE(planeHoldTurnBack(terrain, parked, plane.body(), info, state));
  EXPECT_EQ(state.values[io::c_PIPitch], 0.0f);
  EXPECT_EQ(state.values[io::c_PIThrottle], 0.0f);
  plane.speed = 35.0f;
  PlaneFlight takingOff;
  EXPECT_TRUE(planeHoldTurnBack(terrain, takingOff, plane.body(), info, state));
  EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f);
  // Back down more than 45 degrees off the middle, it taxis round first.
  state = allInputs();
  PlaneFlight away{true};
  ASSERT_TRUE(planeHoldTurnBack(terrain, away, plane.body(), info, state));
  EXPECT_TRUE(away.landed);
  EXPECT_TRUE(away.taxiing);
  EXPECT_EQ(state.values[io::c_PIThrottle], 0.0f);
  state = allInputs();
  PlaneFlight flight{true};
  plane.forward = {0.9236f, 0.0f, -0.3834f};  // at the middle
  plane.right = {-0.3834f, 0.0f, -0.9236f};
  ASSERT_TRUE(planeHoldTurnBack(terrain, flight, plane.body(), info, state));
  EXPECT_FALSE(flight.airborne);
  EXPECT_TRUE(flight.landed);
  EXPECT_FALSE(flight.taxiing);
  EXPECT_LT(state.values[io::c_PIPitch], 0.0f) << "the nose pulled up";
  EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f);
}

// A plane that came back down from a flight flies again, and so turns back
// by the edge whatever its plan flies, once 15 over the ground at its
// take-off's speed: held in its take-off up to 50, a fighter that touched down
// in a break climbed on out of the world at 40 a second. A first take-off
// still ends at 50.
TEST(VehicleBench, APlaneBackDownFromAFlightFliesAgainOnceClearOfTheGround) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {120.0f, 20.0f, 600.0f};
  plane.forward = {-1.0f, 0.0f, 0.0f};  // the edge 120 ahead
  plane.right = {0.0f, 0.0f, 1.0f};
  plane.speed = 40.0f;
  plane.maxSpeed = 60.0f;  // the sample fighter's
  const tes2::Vec3 out{-400.0f, 100.0f, 600.0f};
  PlaneFlight landed;
  landed.landed = true;
  io::PlayerInputState state = allInputs();
  ASSERT_TRUE(planeMoveControl(terrain, landed, plane.body(), info, out, 1.0f, state, 50.0f));
  EXPECT_TRUE(landed.airborne);
  EXPECT_TRUE(landed.turningBack);
  PlaneFlight first;
  ASSERT_TRUE(planeMoveControl(terrain, first, plane.body(), info, out, 1.0f, state, 50.0f));
  EXPECT_FALSE(first.airborne);
  PlaneFlight slow;
  slow.landed = true;
  plane.speed = 25.0f;
  ASSERT_TRUE(planeMoveControl(terrain, slow, plane.body(), info, out, 1.0f, state, 50.0f));
  EXPECT_FALSE(slow.airborne);
}

// A plane turning back high over the ground heads gently down as it turns,
// eases its throttle, and over its top speed closes it: level and at full
// throttle, the pull of the turn lifted the fighters to some 800, where at 90
// a second in thin air they circled the middle some 540 units out, over the
// edges. Lower and slower, the turn back flies level at full throttle.
TEST(VehicleBench, APlaneTurningBackHighAndFastComesDownAndSlows) {
  struct Case {
    float height, speed;
    bool down;
    float throttle;
  };
  for (const Case& c : {Case{800.0f, 95.0f, true, 0.0f}, Case{800.0f, 60.0f, true, 0.3f},
                        Case{350.0f, 60.0f, true, 0.6f}, Case{200.0f, 95.0f, false, 0.0f},
                        Case{200.0f, 60.0f, false, 1.0f}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {512.0f, c.height, 900.0f};  // along +z, the edge 124 ahead
    plane.speed = c.speed;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, c.height, 700.0f}, 1.0f, state,
                                 50.0f));
    ASSERT_TRUE(flight.turningBack);
    if (c.down)
      EXPECT_GT(state.values[io::c_PIPitch], 0.2f) << c.height << " high";
    else
      EXPECT_LT(std::fabs(state.values[io::c_PIPitch]), 0.05f) << c.height << " high";
    EXPECT_NEAR(state.values[io::c_PIThrottle], c.throttle, 0.01f) << c.height << " high, " << c.speed << " a second";
  }
}

// A plane turns back with more room ahead the faster it flies over its top
// speed and the thinner the air: diving out of an attack at 73 a second, and
// circling at 260 up, the sample fighters turned back 400 ahead and crossed
// the edge by 100 to 250 units. At its top speed in the air of its usual
// height it turns back 400 ahead, as before.
TEST(VehicleBench, AFastPlaneOrOneInThinAirTurnsBackSooner) {
  struct Case {
    float speed, airLift, ahead;  // the edge's distance along its course
    bool back;
  };
  for (const Case& c : {Case{60.0f, 0.9f, 390.0f, true}, Case{60.0f, 0.9f, 450.0f, false},
                        Case{50.0f, 1.0f, 450.0f, false}, Case{73.0f, 0.9f, 450.0f, true},
                        Case{73.0f, 0.9f, 600.0f, false}, Case{55.0f, 0.74f, 450.0f, true},
                        Case{55.0f, 0.74f, 620.0f, false}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    VehicleBody body;
    body.position = {512.0f, 150.0f, 1024.0f - c.ahead};
    body.velocity = {0.0f, 0.0f, c.speed};  // along +z
    body.maxSpeed = 60.0f;
    body.airLift = c.airLift;
    PlaneFlight flight{true};
    EXPECT_EQ(planeTurnsBack(terrain, flight, body), c.back)
        << c.speed << " a second, lift " << c.airLift << ", the edge " << c.ahead << " ahead";
  }
}

// Under 50 over the ground a plane turns back from farther out, up to twice
// its turn's room on the ground, and climbs straight on, its wings level,
// while the edge is beyond that room: low, its turn back shares the bank with
// the pull-up, and turns begun under 40 left the sample world one time in ten.
TEST(VehicleBench, ALowPlaneTurnsBackFromFartherOutAndClimbsFirst) {
  struct Case {
    float height, ahead;  // over the flat ground; the edge's distance along its course
    bool back;
  };
  for (const Case& c : {Case{150.0f, 450.0f, false}, Case{50.0f, 450.0f, false}, Case{25.0f, 450.0f, true},
                        Case{25.0f, 650.0f, false}, Case{2.0f, 650.0f, true}, Case{2.0f, 800.0f, false}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    VehicleBody body;
    body.position = {512.0f, c.height, 1024.0f - c.ahead};
    body.velocity = {0.0f, 0.0f, 60.0f};  // along +z at its top speed: a room of 400
    body.maxSpeed = 60.0f;
    body.airLift = 0.9f;
    PlaneFlight flight{true};
    EXPECT_EQ(planeTurnsBack(terrain, flight, body), c.back) << c.height << " high, the edge " << c.ahead << " ahead";
  }
  struct Flown {
    float height, ahead;
    bool climbs;  // else it banks into its turn
  };
  for (const Flown& c : {Flown{10.0f, 600.0f, true}, Flown{10.0f, 350.0f, false}, Flown{80.0f, 350.0f, false}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {700.0f, c.height, 1024.0f - c.ahead};  // along +z, the middle behind on the left
    plane.speed = 50.0f;
    plane.maxSpeed = 60.0f;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {700.0f, 100.0f, 1000.0f}, 1.0f, state, 100.0f));
    ASSERT_TRUE(flight.turningBack) << c.height << " high, the edge " << c.ahead << " ahead";
    if (c.climbs) {
      EXPECT_LT(std::fabs(state.values[io::c_PIRoll]), 0.05f) << c.height << " high, the edge " << c.ahead << " ahead";
      EXPECT_LE(state.values[io::c_PIPitch], -0.5f) << c.height << " high, the edge " << c.ahead << " ahead";
    } else {
      EXPECT_LT(state.values[io::c_PIRoll], -0.3f) << c.height << " high, the edge " << c.ahead << " ahead";
    }
  }
}

// A plane on its wheels with the edge nearer ahead than its run to the
// height it turns at does not run there, whether it flies to a point or aims:
// a fighter that touched down 150 from the edge after a break rolled on and
// climbed out of the world at full throttle. It taxis round slowly on its
// nose wheel instead, and takes off inward: held still, one stood by the edge
// for the rest of the round with its pilot in it. Back down from a flight, it
// taxis round with the edge nearer than its climb's room too: one that
// touched down at 22 a second 282 from the edge took off and came down beyond.
TEST(VehicleBench, APlaneOnItsWheelsByTheEdgeTaxisRoundAndTakesOffInward) {
  struct Case {
    float x, speed;  // along +x
    bool aiming;
  };
  for (const Case& c : {Case{850.0f, 10.0f, false}, Case{850.0f, 10.0f, true}, Case{742.0f, 22.0f, false}}) {
    const bool aiming = c.aiming;
    const std::string what = std::string(aiming ? "aim" : "move") + " from " + std::to_string(int(c.x));
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {c.x, 0.0f, 500.0f};
    plane.forward = {1.0f, 0.0f, 0.0f};
    plane.right = {0.0f, 0.0f, -1.0f};
    plane.speed = c.speed;
    PlaneFlight flight;
    flight.landed = true;
    io::PlayerInputState state = allInputs();
    float most = 0.0f, fastestTaxi = 0.0f;
    bool steered = false;
    for (int step = 0; step < 30 * 60 && !flight.airborne; ++step) {
      if (aiming)
        ASSERT_TRUE(planeAimControl(terrain, flight, plane.body(), info, {10.0f, 0.0f, 0.0f}, 1.0f, state, 30.0f));
      else
        ASSERT_TRUE(
            planeMoveControl(terrain, flight, plane.body(), info, {1000.0f, 150.0f, 500.0f}, 1.0f, state, 30.0f));
      // Rolling on, it closes its throttle and holds its nose wheel
      // straight; slower, it steers for the middle, behind it a little to its
      // left (+z).
      if (step == 0) {
        EXPECT_EQ(state.values[io::c_PIThrottle], 0.0f) << what;
        EXPECT_EQ(state.values[io::c_PIYaw], 0.0f) << what;
      }
      if (plane.speed < 7.0f && !steered) {
        steered = true;
        EXPECT_EQ(state.values[io::c_PIYaw], -1.0f) << what;
      }
      if (flight.taxiing) fastestTaxi = std::max(fastestTaxi, plane.speed);
      plane.step(state);
      most = std::max(most, plane.position.x);
    }
    EXPECT_LE(most, 1024.0f) << what;
    EXPECT_TRUE(steered) << what;
    EXPECT_LE(fastestTaxi, c.speed) << what;  // never faster than it came
    EXPECT_TRUE(flight.airborne) << what << " at " << plane.position.x << "/" << plane.position.y
                                 << "/" << plane.position.z;
  }
}

// A plane wants its climb's room ahead before its take-off run begins, as one
// back down does: after a round's change bots took fighters left standing
// across the airfield, 407 from the edge they faced, and took off over it.
// From its spawn point, 544 from the edge, it runs, and a run begun so goes on
// to its own room, whatever its speed, until the plane is at rest again: read
// from the speed, the room switched on the hills as the fighters slowed, and
// they ran and stopped by turns, then took off over the edge. Back down from
// a flight, a run begun facing within 45 degrees of the middle goes on as its
// angle grows beside it; one that touched down further off taxis round first.
// Stopped at 45 degrees, fighters down within 300 of the middle ran and taxied
// round by turns for the rest of the round. At rest anywhere, a plane with the
// middle more than 90 degrees off its nose taxis round too: one left standing
// 461 from the edge it faced, the middle astern, took off and crossed it. A
// run knocked off its line (something struck on it) wants its room again.
TEST(VehicleBench, APlaneRunsOnlyWithItsClimbsRoomAheadAndARunBegunSoGoesOn) {
  struct Step {
    const char* name;
    float x, z, speed;
    tes2::Vec3 forward;
    bool taxis;
  };
  using Steps = std::vector<Step>;
  struct Case {
    bool landed;  // back down from a flight
    Steps steps;
  };
  const tes2::Vec3 east{1, 0, 0}, north{0, 0, 1};
  const tes2::Vec3 westOnNorth{-0.908f, 0.0f, 0.418f}, northOnEast{0.174f, 0.0f, 0.985f};
  const tes2::Vec3 northOnEast20{0.342f, 0.0f, 0.940f};
  for (const Case& c :
       {Case{false, Steps{{"at rest facing the east edge 407 off", 617.0f, 480.0f, 0.0f, east, true}}},
        Case{false, Steps{{"at rest 461 off the west edge, the middle astern", 419.0f, 554.0f, 0.0f, westOnNorth,
                           true}}},
        Case{false, Steps{{"at rest 80 degrees off the middle", 300.0f, 512.0f, 0.0f, northOnEast, false}}},
        Case{false, Steps{{"rolling back, facing it", 617.0f, 480.0f, -6.0f, east, true}}},
        Case{false, Steps{{"rolling on towards it", 617.0f, 480.0f, 12.0f, east, true}}},
        Case{false, Steps{{"at rest on its spawn point", 604.0f, 480.0f, 0.0f, north, false},
                          {"then running 400 off", 604.0f, 624.0f, 20.0f, north, false},
                          {"then slowed uphill 400 off", 604.0f, 624.0f, 5.0f, north, false},
                          {"then at rest 400 off", 604.0f, 624.0f, 0.5f, north, true}}},
        Case{false, Steps{{"at rest on its spawn point", 604.0f, 480.0f, 0.0f, north, false},
                          {"then nudged 20 degrees on its run", 604.0f, 500.0f, 20.0f, northOnEast20, false},
                          {"then knocked round to face the edge 374 off", 650.0f, 480.0f, 37.0f, east, true}}},
        Case{true, Steps{{"back down at rest, 28 degrees off the middle", 300.0f, 400.0f, 0.0f, east, false},
                         {"then running beside the middle, 74 degrees off it", 480.0f, 400.0f, 30.0f, east, false}}},
        Case{true, Steps{{"touched down 62 degrees off the middle", 300.0f, 400.0f, 25.0f, north, true}}}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    PlaneFlight flight;
    flight.landed = c.landed;
    for (const Step& step : c.steps) {
      VehicleBody body;
      body.position = {step.x, 0.0f, step.z};
      body.forward = step.forward;
      body.right = BenchPlane::cross({0, 1, 0}, step.forward);
      body.up = {0, 1, 0};
      body.velocity = step.forward * step.speed;
      body.maxSpeed = 60.0f;
      io::PlayerInputState state = allInputs();
      const tes2::Vec3 ahead = body.position + step.forward * 500.0f + tes2::Vec3{0.0f, 150.0f, 0.0f};
      ASSERT_TRUE(planeMoveControl(terrain, flight, body, info, ahead, 1.0f, state, 30.0f));
      EXPECT_EQ(flight.taxiing, step.taxis) << step.name;
      if (!step.taxis) {
        EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f) << step.name;
      }
    }
  }
}

// On its wheels and running, a plane holds its nose wheel straight: steered at
// take-off speed it would slew round.
TEST(VehicleBench, APlaneRunningOnItsWheelsHoldsItsNoseWheelStraight) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {512.0f, 0.0f, 300.0f};  // along +z, the run fits
  plane.speed = 30.0f;
  PlaneFlight flight;
  io::PlayerInputState state = allInputs();
  // Its point lies well off to the left: the flight law would yaw for it.
  ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {200.0f, 150.0f, 500.0f}, 1.0f, state, 30.0f));
  EXPECT_EQ(state.values[io::c_PIYaw], 0.0f);
  EXPECT_EQ(state.values[io::c_PIThrottle], 1.0f);
}

// A plane turning back with the middle near astern turns the way it already
// banks, and level, to the middle's side: choosing the side from the middle
// alone, a fighter by the edge rolled from one bank to the other as it turned,
// pushing, for seconds without turning, and crossed the edge by 30 to 100
// units. Here the middle lies 6 degrees off astern, the edge 224 ahead.
TEST(VehicleBench, APlaneTurningBackWithTheMiddleAsternKeepsTheSideItBanks) {
  struct Case {
    float bank;     // radians, positive to the right
    float x;        // the middle is at 512: left of the course under 512
    float side;     // the roll input's sign: positive banks right
  };
  for (const Case& c : {Case{-0.5f, 480.0f, -1.0f}, Case{0.5f, 544.0f, 1.0f}, Case{0.0f, 480.0f, 1.0f},
                        Case{0.0f, 544.0f, -1.0f}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {c.x, 150.0f, 800.0f};  // along +z
    plane.right = {std::cos(c.bank), -std::sin(c.bank), 0.0f};
    plane.up = BenchPlane::cross(plane.forward, plane.right);
    plane.speed = 60.0f;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 900.0f}, 1.0f, state, 30.0f));
    ASSERT_TRUE(flight.turningBack);
    EXPECT_EQ(signOf(state.values[io::c_PIRoll]), c.side) << "bank " << c.bank << ", at x " << c.x << ", roll "
                                                          << state.values[io::c_PIRoll];
    float most = 0.0f;
    for (int step = 0; step < 30 * 60; ++step) {
      ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 900.0f}, 1.0f, state,
                                   30.0f));
      plane.step(state);
      most = std::max(most, plane.position.z);
    }
    EXPECT_LE(most, 1024.0f) << "bank " << c.bank << ", at x " << c.x;
  }
}

// An attack pass aimed on out over the edge breaks off inward with the room
// to turn, and comes back to its aim once inside again.
TEST(VehicleBench, AnAimHeldOverTheEdgeBreaksOffInside) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = {600.0f, 150.0f, 600.0f};
  plane.speed = 60.0f;  // along +z, 424 units from the edge
  PlaneFlight flight{true};
  float most = -1e9f, least = 1e9f;
  io::PlayerInputState state = allInputs();
  for (int step = 0; step < 30 * 120; ++step) {
    ASSERT_TRUE(planeAimControl(terrain, flight, plane.body(), info, {0.0f, 0.0f, 10.0f}, 1.0f, state, 30.0f));
    plane.step(state);
    least = std::min({least, plane.position.x, plane.position.z});
    most = std::max({most, plane.position.x, plane.position.z});
  }
  EXPECT_GE(least, 0.0f);
  EXPECT_LE(most, 1024.0f);
}

// A fighter turning back in a steep dive pulls out of it whatever its bank,
// rolling round to its turn rather than pushing into it: with the middle
// behind, the law pitched for the middle round through the dive, and banked
// away from it pushed its turn, so the dive steepened to near vertical and
// the fighters skimmed the ground by the edge and flew on out, their turns
// undone. On the bench they went from 46 degrees down to 58-80 and bottomed
// out 30-48 over the ground from 300.
TEST(VehicleBench, APlaneTurningBackInADivePullsOutWhateverItsBank) {
  for (const float bankDegrees : {-150.0f, -30.0f, 0.0f, 30.0f, 110.0f, 180.0f}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {700.0f, 300.0f, 800.0f};  // the middle behind on the left
    plane.speed = 75.0f;
    const float dive = 0.8f, bank = bankDegrees * 3.14159265f / 180.0f;
    plane.forward = {0.0f, -std::sin(dive), std::cos(dive)};
    const tes2::Vec3 level{1.0f, 0.0f, 0.0f};
    plane.bank(level, bank);
    const float startNose = plane.forward.y;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    float lowest = plane.position.y, steepest = startNose;
    bool outside = false;
    for (int step = 0; step < 30 * 20; ++step) {
      ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f));
      plane.step(state);
      lowest = std::min(lowest, plane.position.y);
      steepest = std::min(steepest, plane.forward.y);
      const tes2::Vec3& at = plane.position;
      outside = outside || at.x < 0.0f || at.z < 0.0f || at.x > 1024.0f || at.z > 1024.0f;
    }
    EXPECT_GT(steepest, startNose - 0.05f) << "banked " << bankDegrees;
    EXPECT_GT(lowest, 60.0f) << "banked " << bankDegrees;
    EXPECT_FALSE(outside) << "banked " << bankDegrees;
  }
}

// A fighter turning back just out of a break, banked left, the middle some
// 33 degrees off astern on its right and the edge 244 ahead on its left,
// turns right, to the circle that keeps inside, and holds that side as its
// bank passes level: chosen afresh each step, the side followed the bank
// once the middle came within 30 degrees of astern, and such fighters rolled
// one way and back for seconds by the edge and crossed it.
TEST(VehicleBench, APlaneTurningBackKeepsTheSideWhoseCircleStaysInside) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  // Along the heading, some degrees left of the first, banked some 36 degrees to the left.
  const auto headed = [](BenchPlane& plane, float left) {
    const float a = std::atan2(0.6222f, 0.7828f) - left;
    plane.forward = {std::sin(a), 0.0f, std::cos(a)};
    const tes2::Vec3 level{std::cos(a), 0.0f, -std::sin(a)};
    const float bank = -0.63f;
    plane.bank(level, bank);
  };
  BenchPlane plane;
  plane.position = {541.0f, 150.0f, 780.0f};
  plane.speed = 55.0f;
  plane.maxSpeed = 60.0f;
  headed(plane, 0.0f);
  PlaneFlight flight{true};
  io::PlayerInputState state = allInputs();
  ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f));
  ASSERT_TRUE(flight.turningBack);
  EXPECT_GT(state.values[io::c_PIRoll], 0.5f) << "rolls right";
  // Still banked left, it has turned on 5 degrees left: the middle is now within 30 degrees of astern.
  headed(plane, 0.087f);
  ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f));
  EXPECT_GT(state.values[io::c_PIRoll], 0.5f) << "rolls right still";
  float nearest = 1e9f;
  for (int step = 0; step < 30 * 20; ++step) {
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f));
    plane.step(state);
    const tes2::Vec3& at = plane.position;
    nearest = std::min({nearest, at.x, at.z, 1024.0f - at.x, 1024.0f - at.z});
  }
  EXPECT_GT(nearest, 0.0f);
}

// The side (1 right, -1 left) a fighter turning back takes, flying level at
// the speed along the heading, banked by the angle (positive to the right)
// and rolling to the left at the rate (radians a second); 0 when it does not
// turn back.
float turnBackSide(const tes2::Vec3& at, float speed, const tes2::Vec3& heading, float bank, float rollingLeft) {
  BenchTerrain terrain;
  terrain.worldSize = 1024.0f;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  plane.position = at;
  plane.speed = speed;
  plane.maxSpeed = 60.0f;
  plane.forward = heading;
  plane.bank({heading.z, 0.0f, -heading.x}, bank);
  plane.w = plane.forward * rollingLeft;
  PlaneFlight flight{true};
  flight.turningBack = true;
  io::PlayerInputState state = allInputs();
  if (!planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f) ||
      !flight.turningBack)
    return 0.0f;
  return flight.turnSide;
}

// A fighter banked hard left, the middle behind, keeps turning left where
// the right circle would keep more room only by less than its three
// seconds' roll over to the right costs it: chosen by the circles alone it
// rolled right for three seconds at 50 a second and flew out of the world.
TEST(VehicleBench, APlaneBankedHardTurnsBackTheWayItBanksUnlessTheOtherCircleGainsItsRollOver) {
  // South-west, the edge some 400 ahead, banked some 60 degrees to the left.
  EXPECT_EQ(turnBackSide({330.0f, 180.0f, 240.0f}, 50.0f, {-0.8192f, 0.0f, -0.5736f}, -1.05f, 0.0f), -1.0f);
}

// A fighter rolling hard to the left out of a right bank, near level at the
// moment its turn back begins, turns back to the left, where its roll takes
// it: read from its bank of the moment alone it was given the right circle,
// rolled back to it for three seconds and flew out over the edge it faced.
TEST(VehicleBench, APlaneRollingThroughLevelTurnsBackTheWayItRolls) {
  // West-south-west, the middle behind to the right, banked a little to the right.
  const tes2::Vec3 at{290.0f, 185.0f, 350.0f}, heading{-0.7682f, 0.0f, -0.6402f};
  // Held there, the middle all but dead astern, it turns right; rolling to the left, left.
  EXPECT_EQ(turnBackSide(at, 55.0f, heading, 0.07f, 0.0f), 1.0f);
  EXPECT_EQ(turnBackSide(at, 55.0f, heading, 0.07f, 1.5f), -1.0f);
}

// A fighter cut off inverted in a break, rolled 150 degrees to the right
// with its nose a little down, heading east by the edge, turns back the way
// its lift points, to the right, and keeps that side as it rolls upright.
// Reckoned from its own right laid level, which points left while it is
// inverted, the side it chose pointed north while it was inverted and south
// once it had rolled upright: it pushed at first, and on the sample servers
// fighters out of such breaks rolled to and fro and flew out of the world.
// Mirrored, the same to the left; either way it stays inside.
TEST(VehicleBench, APlaneInvertedOutOfABreakTurnsBackTheWayItsLiftPointsAndStaysInside) {
  for (const float mirror : {1.0f, -1.0f}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {760.0f, 120.0f, 512.0f + mirror * 160.0f};
    plane.speed = 50.0f;
    plane.maxSpeed = 60.0f;
    plane.forward = BenchPlane::unit({0.985f, -0.17f, 0.0f});
    // Level right of an eastward heading is south (-z); rolled by `roll` to the right.
    const tes2::Vec3 level{0.0f, 0.0f, -1.0f};
    const float roll = mirror * 2.62f;
    const tes2::Vec3 lift = BenchPlane::cross(plane.forward, level);
    plane.right = BenchPlane::unit(level * std::cos(roll) - lift * std::sin(roll));
    plane.up = BenchPlane::cross(plane.forward, plane.right);
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f));
    ASSERT_TRUE(flight.turningBack) << mirror;
    // It pulls into its lift (a negative pitch input) and rolls back towards
    // its bank's side upright: it pushed, for the other side, before.
    EXPECT_LT(state.values[io::c_PIPitch], 0.0f) << "mirror " << mirror;
    EXPECT_LT(state.values[io::c_PIRoll] * mirror, 0.0f) << "mirror " << mirror;
    float nearest = 1e9f, lowest = 1e9f;
    for (int step = 0; step < 40 * 30; ++step) {
      ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, 150.0f, 512.0f}, 1.0f, state, 50.0f));
      plane.step(state);
      const tes2::Vec3& at = plane.position;
      nearest = std::min({nearest, at.x, at.z, 1024.0f - at.x, 1024.0f - at.z});
      lowest = std::min(lowest, at.y);
    }
    EXPECT_GT(nearest, 0.0f) << "mirror " << mirror;
    EXPECT_GT(lowest, 0.0f) << "mirror " << mirror;
  }
}

// A fighter turning back low and slow out of a hard roll by the east edge,
// its nose 58 degrees up, its flight going on east and gently down some 73
// degrees off its left wing, the wing meeting the air at some 8 degrees, its
// turn to the left (as a sample fighter's was, whose inputs these are: a
// pull of 0.57, roll 0.1, yaw full left). It pulls in full, mirrored to the
// right as well; with its flight along its nose its climb limit holds the
// pull again. Held to that pull the fighters mushed on out of the world.
// Its turn to the other side, away from its bank, it rolls round first
// without the full pull: cut out of breaks so, the fighters pulled through
// the roll over, swung the wrong way and dived to the ground by the edge.
TEST(VehicleBench, APlaneTurningBackWithItsFlightOffItsSidePullsInFull) {
  struct Case {
    const char* name;
    float mirror;  // 1 as seen, -1 mirrored north to south
    bool slipping;
    float turn = 1.0f;  // 1 to its bank's side, -1 away from it
  };
  for (const Case& c : {Case{"slipping, turning left", 1.0f, true}, Case{"slipping, turning right", -1.0f, true},
                        Case{"along its nose", 1.0f, false}, Case{"slipping, its turn away", 1.0f, true, -1.0f},
                        Case{"slipping, its turn away, mirrored", -1.0f, true, -1.0f}}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    info.maxClimbAngle = 0.5f;
    info.maxRollAngle = 0.75f;
    const auto seen = [&c](float x, float y, float z) { return tes2::Vec3{x, y, c.mirror * z}; };
    BenchPlane plane;
    plane.position = {892.0f, 28.0f, c.mirror > 0.0f ? 333.0f : 691.0f};
    plane.speed = 60.0f;
    plane.maxSpeed = 60.0f;
    plane.forward = BenchPlane::unit(seen(0.47f, 0.85f, -0.23f));
    const tes2::Vec3 wing = BenchPlane::unit(seen(-0.882f, 0.44f, -0.178f)) * c.mirror;
    plane.right = BenchPlane::unit(wing - plane.forward * tes2::dot(wing, plane.forward));
    plane.up = BenchPlane::cross(plane.forward, plane.right);
    VehicleBody body = plane.body();
    body.velocity = c.slipping ? BenchPlane::unit(seen(0.98f, -0.18f, 0.06f)) * plane.speed
                               : (body.forward * std::cos(0.14f) - body.up * std::sin(0.14f)) * plane.speed;
    PlaneFlight turn{true};
    turn.turningBack = true;
    turn.turnSide = -c.mirror * c.turn;
    io::PlayerInputState state = allInputs();
    ASSERT_TRUE(planeMoveControl(terrain, turn, body, info, {700.0f, 100.0f, 400.0f}, 1.0f, state, 100.0f));
    ASSERT_TRUE(turn.turningBack);
    if (c.slipping && c.turn > 0.0f)
      EXPECT_EQ(state.values[io::c_PIPitch], -1.0f) << c.name;
    else
      EXPECT_GT(state.values[io::c_PIPitch], -0.9f) << c.name;
  }
}

// A plane turning back high banks steeper than its template's bank, so that
// its pull turns it tighter and lets it down: at the template's bank the pull
// of the turn lifted the sample fighters until the thin air held them at 300
// to 400, where their turns no longer fitted in the world. Lower it keeps the
// template's bank.
TEST(VehicleBench, APlaneTurningBackHighBanksSteeperThanItsTemplate) {
  for (const float height : {150.0f, 350.0f}) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    info.maxRollAngle = 0.75f;
    BenchPlane plane;
    plane.position = {512.0f, height, 900.0f};  // along +z, the middle astern
    plane.speed = 55.0f;
    plane.maxSpeed = 60.0f;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    float bank = 0.0f;
    for (int step = 0; step < 120; ++step) {
      ASSERT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, height, 700.0f}, 1.0f, state,
                                   50.0f));
      ASSERT_TRUE(flight.turningBack) << height << " high, step " << step;
      plane.step(state);
      plane.position.y = height;  // held at its height: the bank is what is looked at
      bank = std::max(bank, std::fabs(plane.right.y));
    }
    // The bench's bank lags its demand as its heading swings round: the
    // template's 0.75 comes to some 0.77, the steeper 0.95 to some 0.85.
    if (height > 300.0f)
      EXPECT_GT(bank, 0.81f) << height << " high";
    else
      EXPECT_LT(bank, 0.8f) << height << " high";
  }
}

// Two planes turning back near each other part in height: the higher climbs
// and the lower comes down, the lower only well clear of the ground; at one
// height the one farther west climbs. A plane with traffic above it beyond
// that band still keeps lower, coming down to a turn back's height of its
// own. Traffic farther off, or well below, changes nothing. Turning back,
// the sample fighters flew one circle at one height and ran into each other.
TEST(VehicleBench, PlanesTurningBackNearEachOtherPartInHeight) {
  struct Case {
    const char* name;
    float height;
    tes2::Vec3 off;  // where the other aircraft is
    float parted;    // the least height gained over the flight without it (negative: lost)
  };
  const auto flown = [](float height, const tes2::Vec3* off) {
    BenchTerrain terrain;
    terrain.worldSize = 1024.0f;
    AIControlInfo3dPlugIn info;
    planeInfo(info);
    BenchPlane plane;
    plane.position = {512.0f, height, 900.0f};  // along +z, the edge 124 ahead
    plane.speed = 55.0f;
    plane.maxSpeed = 60.0f;
    PlaneFlight flight{true};
    io::PlayerInputState state = allInputs();
    for (int step = 0; step < 3 * 30; ++step) {
      flight.traffic = off != nullptr;
      if (off) flight.trafficAt = plane.position + *off;
      EXPECT_TRUE(planeMoveControl(terrain, flight, plane.body(), info, {512.0f, height, 700.0f}, 1.0f, state, 50.0f));
      EXPECT_TRUE(flight.turningBack);
      plane.step(state);
    }
    return plane.position.y;
  };
  for (const Case& c : {Case{"below it", 280.0f, {20.0f, -30.0f, 0.0f}, 5.0f},
                        Case{"above it", 280.0f, {20.0f, 30.0f, 0.0f}, -5.0f},
                        Case{"at its height, east of it", 280.0f, {20.0f, 0.0f, 0.0f}, 5.0f},
                        Case{"at its height, west of it", 280.0f, {-20.0f, 0.0f, 0.0f}, -5.0f},
                        Case{"above it, low", 120.0f, {20.0f, 30.0f, 0.0f}, 0.0f},
                        Case{"well above it", 280.0f, {20.0f, 90.0f, 0.0f}, -1.0f},
                        Case{"below it, far off", 280.0f, {350.0f, -30.0f, 0.0f}, 0.0f},
                        Case{"well below it", 280.0f, {20.0f, -80.0f, 0.0f}, 0.0f},
                        Case{"far above it", 280.0f, {20.0f, 150.0f, 0.0f}, 0.0f}}) {
    const float alone = flown(c.height, nullptr);
    const float gained = flown(c.height, &c.off) - alone;
    if (c.parted > 0.0f)
      EXPECT_GT(gained, c.parted) << c.name;
    else if (c.parted < 0.0f)
      EXPECT_LT(gained, c.parted) << c.name;
    else
      EXPECT_NEAR(gained, 0.0f, 0.5f) << c.name;
  }
}

}  // namespace
}  // namespace orka::ks::ai::test
