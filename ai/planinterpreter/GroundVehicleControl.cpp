// The tank and car drive laws: turn on the spot when far off, otherwise drive
// with a speed that falls on bumpy ground and in rolls, damped by the yaw rate.
#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;

namespace {

float along(const tes2::Vec3& a, const tes2::Vec3& axis) { return a.x * axis.x + a.y * axis.y + a.z * axis.z; }

// The largest angle (degrees) between neighbouring terrain normals along one
// row of 21 samples from start to end.
float roughestStep(tes2::geom::ITerrain& terrain, const tes2::Vec2& start, const tes2::Vec2& end) {
  tes2::Vec3 previous;
  terrain.getNormal(start.x, start.y, previous);
  float largest = 0.0f;
  for (int i = 1; i <= 20; ++i) {
    tes2::Vec2 sample = start;
    blendTowards(sample, end, float(i) * 0.05f);
    tes2::Vec3 n;
    terrain.getNormal(sample.x, sample.y, n);
    const float cosine = std::clamp(along(n, previous), 0.0f, 1.0f);
    largest = std::max(largest, std::acos(cosine) * c_rad2Deg);
    previous = n;
  }
  return largest;
}

bool driveControl(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                  io::PlayerInputState& state, float speedCap, const SteerDecision& decision, float spotAngleDeg) {
  const float speed = body.speed();
  float heading = decision.heading;
  // A vehicle that is to go against its way steers mirrored. At rest its way
  // counts as forward, as the steering's travel direction does: one starting
  // to reverse from rest steers mirrored from its first step (left out at
  // rest, it turned the wrong way until it rolled), and one starting forward
  // is not mirrored (taken as a way of its own, 0 would mirror it).
  const float present = decision.present != 0.0f ? decision.present : 1.0f;
  if (decision.wanted != 0.0f && decision.wanted != present) heading = -heading;
  const float s = signOf(heading);
  float turn = 0.0f, throttle = 0.0f;
  if (decision.wanted == 0.0f || std::fabs(heading) > spotAngleDeg * c_deg2Rad) {
    turn = s;
    throttle = speed > 2.0f ? 0.0f : (decision.wanted == 0.0f ? 1.0f : decision.wanted);
  } else {
    float wantedSpeed = bumpinessSpeed(terrain, body, info);
    const float rollRate = along(body.angularVelocity, body.forward);
    wantedSpeed /= std::fabs(rollRate) * 10.0f + 1.0f;
    const float yawRate = along(body.angularVelocity, body.up);
    const float y = std::clamp(yawRate / (std::fabs(heading) * 30.0f + 1.0f), -10.0f, 10.0f);
    turn = clampUnit(heading - y);
    const float e = decision.wanted * std::min(speedCap, wantedSpeed) - speed;
    const float k = std::clamp(speed / (std::fabs(e) * 30.0f + 1.0f), -10.0f, 10.0f);
    throttle = clampUnit((e - k) * 2.0f);
  }
  writeInput(state, info.driveTurnControl, turn);
  writeInput(state, info.driveThrottleControl, throttle);
  return true;
}

}  // namespace

float bumpinessSpeed(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info) {
  const float speed = body.speed();
  tes2::Vec2 dir{body.forward.x, body.forward.z};
  if (speed > 0.0f) dir = {body.velocity.x / speed, body.velocity.z / speed};
  const tes2::Vec2 rightAxis = unitPlaneVector({body.right.x, body.right.z});
  float b = 0.0f;
  for (float x : {body.boxMinX, body.boxMaxX}) {
    const tes2::Vec2 start{body.position.x + rightAxis.x * x, body.position.z + rightAxis.y * x};
    const tes2::Vec2 end{start.x + dir.x * 20.0f, start.y + dir.y * 20.0f};
    b += roughestStep(terrain, start, end);
  }
  return std::max(20.0f * (1.0f - curveLookupLinear(info.maxSpeedBumpinessFallOff * b)), 2.0f);
}

bool tankDriveControl(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                      io::PlayerInputState& state, const tes2::Vec2&, float speedCap, const SteerDecision& decision,
                      float turnLimitDeg) {
  AIBreadcrumbs::write("AIPlanInterpreter/VehicleControl", 1);
  return driveControl(terrain, body, info, state, speedCap, decision, std::clamp(turnLimitDeg, 0.0f, 90.0f));
}

bool carDriveControl(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                     io::PlayerInputState& state, const tes2::Vec2&, float speedCap, const SteerDecision& decision) {
  AIBreadcrumbs::write("AIPlanInterpreter/VehicleControl", 2);
  return driveControl(terrain, body, info, state, speedCap, decision, 30.0f);
}

void tankTurnControl(bool reverse, const VehicleBody& body, float angle, const AIControlInfoPlugInBase& info,
                     io::PlayerInputState& state) {
  const float o = reverse ? -1.0f : 1.0f;
  const float limit = std::min(0.3f * angle * angle, 1.0f);
  writeInput(state, info.driveTurnControl, -(signOf(angle) * o));
  writeInput(state, info.driveThrottleControl, body.speed() > limit ? 0.4f * o : 1.0f * o);
}

bool groundVehicleResetControls(io::PlayerInputState& state, bool movement, bool look, bool actions) {
  if (movement)
    for (int32_t id : {io::c_PIYaw, io::c_PIRoll, io::c_PIPitch, io::c_PIThrottle}) writeInput(state, id, 0.0f);
  if (look)
    for (int32_t id : {io::c_PIMouseLookX, io::c_PIMouseLookY}) writeInput(state, id, 0.0f);
  if (actions)
    for (int32_t id : {io::c_PIFire, io::c_PIAltFire, io::c_PIMenuSelect1, io::c_PIMenuSelect2, io::c_PIMenuSelect3,
                       io::c_PICrouch, io::c_PILie, io::c_PIUse, io::c_PIReload})
      writeInput(state, id, 0.0f);
  return true;
}

}  // namespace orka::ks::ai
