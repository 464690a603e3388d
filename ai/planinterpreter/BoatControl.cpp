// The boat control: speed from how sharply it turns and how much water room
// it has, turning on the spot when the target lies far to the side, braking
// to a halt on reset.
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;

namespace {

float forwardSpeed(const VehicleBody& body) {
  return body.velocity.x * body.forward.x + body.velocity.y * body.forward.y + body.velocity.z * body.forward.z;
}

// Brakes towards rest: full against the motion above 1, gently below, 0 under 0.03.
float brake(float f) {
  const float m = std::fabs(f);
  if (m > 1.0f) return -signOf(f);
  if (m > 0.03f) return -signOf(f) * std::log10(9.0f * m + 1.0f);
  return 0.0f;
}

float present(const io::PlayerInputState& state, int32_t id) {
  return id >= 0 && id < io::c_playerInputCount && state.hasInput(id) ? state.values[id] : 0.0f;
}

}  // namespace

float boatSpeedFactor(int32_t c, int32_t e, float err) {
  if (c <= e) return err > 30.0f ? 0.3f : err > 15.0f ? 0.4f : err > 2.0f ? 0.5f : 0.4f;
  if (c == e + 1) return err > 50.0f ? 0.4f : err > 15.0f ? 0.6f : 1.0f;
  return err > 50.0f ? 0.6f : err > 30.0f ? 0.8f : 1.0f;
}

bool boatDriveControl(IVehicleSurroundings& world, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                      const tes2::Vec2& target, const SteerDecision& decision, BoatDriveState& drive, float speedCap,
                      io::PlayerInputState& state) {
  const float v = body.speed();
  const float r = body.angularVelocity.x * body.up.x + body.angularVelocity.y * body.up.y +
                  body.angularVelocity.z * body.up.z;
  const tes2::Vec2 fwd = unitPlaneVector({body.forward.x, body.forward.z});
  const tes2::Vec2 side = unitPlaneVector({fwd.y, -fwd.x});
  const tes2::Vec2 p{body.position.x, body.position.z};
  int32_t end = 0, c = 0;
  if (!world.getMapValue(body.searchType, p, c, end)) c = end;
  float heading = decision.heading;
  if (decision.wanted == 0.0f || (drive.keepDriving == 0 && std::fabs(heading) > 30.0f * c_deg2Rad)) {
    const float P = fwd.x * target.x + fwd.y * target.y;
    float Q = side.x * target.x + side.y * target.y;
    if (P <= 0.0f) Q = signOf(Q);
    const float f = forwardSpeed(body);
    // A boat exactly at rest has no way to turn with; it starts ahead.
    const float way = f == 0.0f ? 1.0f : signOf(f);
    writeInput(state, io::c_PIYaw, 0.0f);
    const float g = present(state, info.driveThrottleControl);
    float throttle = 0.0f;
    if (P > 0.996f) {
      throttle = brake(f);
    } else {
      throttle = std::fabs(f) > 3.0f ? -way : (std::fabs(g) == 1.0f ? g : way);
      writeInput(state, io::c_PIYaw, signOf(Q) * way);
    }
    writeInput(state, io::c_PIThrottle, throttle);
    return true;
  }
  if (decision.present != 0.0f && decision.wanted != decision.present) heading = -heading;
  const float wantedSpeed =
      decision.wanted * std::fmin(boatSpeedFactor(c, end, std::fabs(heading) * c_rad2Deg) * body.maxSpeed, speedCap);
  ControlAxis throttle{present(state, info.driveThrottleControl)};
  throttle.setFromDifference(wantedSpeed - v, drive.previousSpeed - v);
  writeInput(state, io::c_PIThrottle, throttle.value);
  const float angle = std::fmax(-1.5707964f, std::fmin(1.5707964f, heading));
  const float s = clampUnit(std::sin(angle) - 0.1f * clampUnit(r));
  writeInput(state, io::c_PIYaw, signOf(s) * std::log10(9.0f * std::fabs(s) + 1.0f));
  drive.previousSpeed = v;
  drive.previousForward = fwd;
  return true;
}

bool boatMoveControl(IVehicleSurroundings& world, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                     const tes2::Vec2& target, ManoeuvreState& manoeuvre, BoatDriveState& drive,
                     io::PlayerInputState& state, float speedCap) {
  SteerDecision decision;
  if (!groundVehicleSteer(world, body, target, manoeuvre, decision)) return false;
  return boatDriveControl(world, body, info, target, decision, drive, speedCap, state);
}

bool boatResetControls(const VehicleBody& body, io::PlayerInputState& state, bool movement, bool look, bool actions,
                       bool& done) {
  AIBreadcrumbs::write("AIPlanInterpreter/BoatControl");
  done = true;
  if (movement) {
    for (int32_t id : {io::c_PIYaw, io::c_PIRoll, io::c_PIPitch}) writeInput(state, id, 0.0f);
    const float throttle = brake(forwardSpeed(body));
    writeInput(state, io::c_PIThrottle, throttle);
    if (throttle != 0.0f && state.hasInput(io::c_PIThrottle)) done = false;
  }
  if (look)
    for (int32_t id : {io::c_PIMouseLookX, io::c_PIMouseLookY}) writeInput(state, id, 0.0f);
  if (actions)
    for (int32_t id : {io::c_PIFire, io::c_PIAltFire, io::c_PIMenuSelect1, io::c_PIMenuSelect2, io::c_PIMenuSelect3,
                       io::c_PIMenuSelect4, io::c_PIMenuSelect5, io::c_PIMenuSelect6, io::c_PICrouch, io::c_PILie,
                       io::c_PIUse, io::c_PIReload})
      writeInput(state, id, 0.0f);
  return true;
}

}  // namespace orka::ks::ai
