// The vehicle controls at 30 Hz: one control step of a skid-steer tank boxed
// in a blocked area, a car on rough ground, a boat and a plane, each driving
// its simple body toward a target that it is sent back to once it arrives.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/ai/actionplan/VehicleDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

tes2::Vec2 towards(float fromX, float fromZ, const tes2::Vec2& goal, float& distance) {
  const tes2::Vec2 d{goal.x - fromX, goal.y - fromZ};
  distance = std::sqrt(d.lengthSquared());
  return distance > 0.0f ? tes2::Vec2{d.x / distance, d.y / distance} : tes2::Vec2{0.0f, 1.0f};
}

// One ground vehicle step: the steering decision and the drive law.
void groundStep(benchmark::State& state, bool tank) {
  BenchTerrain terrain;
  terrain.rough = !tank;
  BenchSurroundings world;
  if (tank) {
    world.hasArea = true;
    world.minimum = {-6.0f, -6.0f};
    world.maximum = {6.0f, 6.0f};
  }
  AIControlInfoPlugIn info;
  groundInfo(info);
  PlaneBody2d body;
  body.skidSteer = tank;
  ManoeuvreState manoeuvre;
  // Tank: 120 degrees behind inside the box; car: 50 away.
  const tes2::Vec2 goal = tank ? tes2::Vec2{3.0f, -1.75f} : tes2::Vec2{30.0f, 40.0f};
  for (auto _ : state) {
    float distance = 0.0f;
    const tes2::Vec2 d = towards(body.x, body.z, goal, distance);
    if (distance < 1.0f) {
      body = PlaneBody2d{};
      body.skidSteer = tank;
      manoeuvre = ManoeuvreState{};
    }
    io::PlayerInputState input = allInputs();
    const VehicleBody vehicle = body.body(5.0f, 10.0f);
    SteerDecision decision;
    groundVehicleSteer(world, vehicle, d, manoeuvre, decision);
    if (tank)
      tankDriveControl(terrain, vehicle, info, input, {}, 4.0f, decision, 30.0f);
    else
      carDriveControl(terrain, vehicle, info, input, {}, 4.0f, decision);
    body.step(input.values[io::c_PIYaw], input.values[io::c_PIThrottle]);
    benchmark::DoNotOptimize(input.values[io::c_PIThrottle]);
  }
}

void BM_TankStep(benchmark::State& state) { groundStep(state, true); }
void BM_CarStep(benchmark::State& state) { groundStep(state, false); }

void BM_BoatStep(benchmark::State& state) {
  BoatRun run;
  auto& [world, info, boat, manoeuvre, drive] = run;
  const tes2::Vec2 goal{-20.0f, 30.0f};
  for (auto _ : state) {
    float distance = 0.0f;
    const tes2::Vec2 d = towards(boat.x, boat.z, goal, distance);
    if (distance < 2.0f) {
      boat.x = boat.z = boat.v = 0.0f;
      manoeuvre = ManoeuvreState{};
      drive = BoatDriveState{};
    }
    io::PlayerInputState input = allInputs();
    boatMoveControl(world, boat.body(5.0f, 8.0f), info, d, manoeuvre, drive, input, 1e9f);
    boat.step(input.values[io::c_PIYaw], input.values[io::c_PIThrottle]);
    benchmark::DoNotOptimize(input.values[io::c_PIThrottle]);
  }
}

void BM_PlaneStep(benchmark::State& state) {
  BenchTerrain terrain;
  AIControlInfo3dPlugIn info;
  planeInfo(info);
  BenchPlane plane;
  PlaneFlight flight;
  const tes2::Vec3 goal{2000.0f, 150.0f, 0.0f};
  io::PlayerInputState input = allInputs();
  for (auto _ : state) {
    const float dx = goal.x - plane.position.x, dz = goal.z - plane.position.z;
    if (dx * dx + dz * dz < 100.0f * 100.0f) {
      plane = BenchPlane{};
      flight = PlaneFlight{};
    }
    planeMoveControl(terrain, flight, plane.body(), info, goal, 1.0f, input, 30.0f);
    plane.step(input);
    benchmark::DoNotOptimize(input.values[io::c_PIThrottle]);
  }
}

BENCHMARK(BM_TankStep);
BENCHMARK(BM_CarStep);
BENCHMARK(BM_BoatStep);
BENCHMARK(BM_PlaneStep);

}  // namespace
}  // namespace orka::ks::ai::test
BENCHMARK_MAIN();
