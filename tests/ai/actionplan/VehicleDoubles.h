#pragma once
// The vehicle bench: a fake terrain with normals and water, a fake map of
// blocked areas, and simple 30 Hz bodies for a skid-steer tank, a car, a boat
// and a plane that their player inputs drive.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/bot/world/AITemplates.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "engine/geom/NullTerrain.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai::test {

inline constexpr float c_degree = 0.017453292f;

// Flat ground at 0 (or ridges across x, alternating normals every metre, when rough),
// water at waterLevel.
class BenchTerrain final : public tes2::geom::TerrainDefaults {
 public:
  bool rough = false;
  float tilt = 0.6f;  // radians of each ridge face
  float worldSize = -1.0f;  // none known
  BenchTerrain() { setWaterLevel(-100.0f); }
  float getWorldSizeX() override { return worldSize; }
  float getWorldSizeZ() override { return worldSize; }
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  float getHeight(float, float) override { return 0.0f; }
  void getNormal(float x, float, tes2::Vec3& n) override {
    if (!rough) {
      n = {0.0f, 1.0f, 0.0f};
      return;
    }
    const float a = (int32_t(std::floor(x + 0.5f)) & 1) ? tilt : -tilt;
    n = {std::sin(a), std::cos(a), 0.0f};
  }
};

// One blocked area (a rectangle) or none, a map value, and obstacle circles.
class BenchSurroundings final : public IVehicleSurroundings {
 public:
  bool hasArea = false;
  tes2::Vec2 minimum, maximum;
  int32_t value = 0, end = 0;
  std::vector<ObstacleCircle> obstacles;
  bool getBlockedArea(int32_t, const tes2::Vec2& p, tes2::Vec2& mn, tes2::Vec2& mx, tes2::Vec2& third) override {
    if (!hasArea || p.x < minimum.x || p.x > maximum.x || p.y < minimum.y || p.y > maximum.y) return false;
    mn = minimum;
    mx = maximum;
    third = {minimum.x, maximum.y};
    return true;
  }
  bool getMapValue(int32_t, const tes2::Vec2&, int32_t& v, int32_t& e) override {
    v = value;
    e = end;
    return true;
  }
  void collectNearby(std::vector<ObstacleCircle>& out) override { out = obstacles; }
};

inline tes2::io::PlayerInputState allInputs() {
  tes2::io::PlayerInputState s;
  s.inputMask = (uint64_t(1) << tes2::io::c_playerInputCount) - 1;
  return s;
}

// A ground or water body on the map plane: yaw 0 faces +z, a positive turn
// input turns right (growing yaw). A skid-steer body turns on the spot; the
// others turn with their speed over the turning radius.
struct PlaneBody2d {
  float x = 0.0f, z = 0.0f, yaw = 0.0f, v = 0.0f, yawRate = 0.0f;
  float accel = 4.0f, drag = 0.5f, turnRate = 1.2f, radius = 5.0f;
  bool skidSteer = true;
  bool water = false;  // boats keep a little steerage at rest
  tes2::Vec3 forward() const { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
  tes2::Vec3 right() const { return {std::cos(yaw), 0.0f, -std::sin(yaw)}; }
  void step(float turn, float throttle, float dt = 1.0f / 30.0f) {
    v += (throttle * accel - drag * v) * dt;
    if (skidSteer)
      yawRate = turn * turnRate;
    else
      yawRate = turn * std::min(turnRate, (std::fabs(v) + (water ? 0.5f : 0.0f)) / radius) * (v < 0.0f ? -1.0f : 1.0f);
    yaw += yawRate * dt;
    x += std::sin(yaw) * v * dt;
    z += std::cos(yaw) * v * dt;
  }
  VehicleBody body(float turnRadius, float maxSpeed) const {
    VehicleBody b;
    b.position = {x, 0.0f, z};
    b.forward = forward();
    b.right = right();
    b.velocity = forward() * v;
    b.angularVelocity = {0.0f, yawRate, 0.0f};
    b.turnRadius = turnRadius;
    b.maxSpeed = maxSpeed;
    return b;
  }
};

// A plane: the pitch input (negative noses up), roll input (positive banks
// right) and yaw input turn its frame; a bank turns it; thrust and drag set
// the speed; the ground holds it at height 0.
struct BenchPlane {
  tes2::Vec3 position{0.0f, 0.0f, 0.0f};
  tes2::Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  tes2::Vec3 w;
  float speed = 0.0f, maxSpeed = 80.0f;
  static tes2::Vec3 cross(const tes2::Vec3& a, const tes2::Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static tes2::Vec3 unit(const tes2::Vec3& a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return a * (1.0f / l);
  }
  float heading() const { return std::atan2(forward.x, forward.z); }
  // Rolled by the angle (positive to the right) about its forward axis from
  // the given level right.
  void bank(const tes2::Vec3& levelRight, float angle) {
    right = levelRight * std::cos(angle) - cross(forward, levelRight) * std::sin(angle);
    up = cross(forward, right);
  }
  void step(const tes2::io::PlayerInputState& in, float dt = 1.0f / 30.0f) {
    namespace io = tes2::io;
    const float pitch = in.values[io::c_PIPitch], roll = in.values[io::c_PIRoll], yaw = in.values[io::c_PIYaw];
    const float throttle = in.values[io::c_PIThrottle];
    const bool onGround = position.y <= 0.0f;
    w = right * (pitch * 0.8f) + up * (yaw * 0.3f) + forward * (-roll * 1.5f);
    if (!onGround) w += tes2::Vec3{0, 1, 0} * (-right.y * 0.6f);  // a bank turns the plane
    forward = unit(forward + cross(w, forward) * dt);
    up = unit(up + cross(w, up) * dt);
    right = unit(cross(up, forward));
    up = cross(forward, right);
    if (onGround && forward.y < 0.0f) {
      forward = unit({forward.x, 0.0f, forward.z});
      right = unit(cross({0, 1, 0}, forward));
      up = cross(forward, right);
    }
    speed += (throttle * 8.0f - 0.1f * speed - 9.8f * forward.y) * dt;
    speed = std::clamp(speed, 0.0f, maxSpeed);
    position += forward * (speed * dt);
    // Too slow to fly: it sinks.
    if (speed < 20.0f && !onGround) position.y -= (20.0f - speed) * 0.2f * dt;
    position.y = std::max(position.y, 0.0f);
  }
  VehicleBody body() const {
    VehicleBody b;
    b.position = position;
    b.right = right;
    b.up = up;
    b.forward = forward;
    b.velocity = forward * speed;
    b.angularVelocity = w;
    b.maxSpeed = maxSpeed;
    return b;
  }
};

inline AIControlInfoPlugIn& groundInfo(AIControlInfoPlugIn& info) {
  buildCurveTables();
  info.driveTurnControl = tes2::io::c_PIYaw;
  info.driveThrottleControl = tes2::io::c_PIThrottle;
  return info;
}

// A boat on the bench's open water, with the ground vehicles' control table
// and fresh manoeuvre and drive states.
struct BoatRun {
  BoatRun() {
    groundInfo(info);
    boat.skidSteer = false;
    boat.water = true;
  }
  BenchSurroundings world;
  AIControlInfoPlugIn info;
  PlaneBody2d boat;
  ManoeuvreState manoeuvre;
  BoatDriveState drive;
};

inline AIControlInfo3dPlugIn& planeInfo(AIControlInfo3dPlugIn& info) {
  info.driveTurnControl = tes2::io::c_PIYaw;
  info.driveThrottleControl = tes2::io::c_PIThrottle;
  info.drivePitchControl = tes2::io::c_PIPitch;
  info.driveRollControl = tes2::io::c_PIRoll;
  info.maxClimbAngle = 0.3f;
  info.maxRollAngle = 0.8f;
  return info;
}

}  // namespace orka::ks::ai::test
