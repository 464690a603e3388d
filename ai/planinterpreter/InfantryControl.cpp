// The mouse-look control and the three infantry controls.
#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/core/Debug.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;

namespace {

constexpr float c_infantryPi = 3.1415927f;
constexpr float c_halfPi = 1.5707964f;
constexpr float c_limitMargin = 0.001f;

float dotOf(const tes2::Vec3& a, const tes2::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float compressLook(float v) { return signOf(v) * std::log10(9.0f * std::fabs(v) + 1.0f); }

void stopLooking(const AIControlInfoPlugInBase& info, io::PlayerInputState& state) {
  writeInput(state, info.lookVerticalControl, 0.0f);
  writeInput(state, info.lookHorizontalControl, 0.0f);
}

// A part with a wide but not full range whose short turn would cross the
// gap between its limits turns the long way round instead.
float longWayRound(float angle, float present, float minimum, float maximum) {
  if (maximum - minimum - std::fabs(angle) <= c_infantryPi) return angle;
  const float reached = present + angle;
  if (reached >= minimum && reached <= maximum) return angle;
  return angle >= 0.0f ? -(2.0f * c_infantryPi - angle) : angle + 2.0f * c_infantryPi;
}

// Blocked when turning by angle would push the part beyond its limits.
bool blockedByTurretLimit(float angle, float present, float minimum, float maximum) {
  if (angle > 0.0f) return present >= maximum - c_limitMargin;
  if (angle < 0.0f) return present <= minimum + c_limitMargin;
  return false;
}

}  // namespace

void MouseControl::lookTowards(const tes2::Vec3& direction, const tes2::Mat4& orientation, float& verticalAngle,
                               float& horizontalAngle, float tolerance, const AIControlInfoPlugInBase& info,
                               const LookPartAngles& part, io::PlayerInputState& state, bool* onTarget) {
  AIBreadcrumbs::write("AIPlanInterpreter/MouseControl");
  float v = clampUnit(dotOf(direction, orientation.row(1)));
  float h = clampUnit(dotOf(direction, orientation.row(0)));
  const float f = clampUnit(dotOf(direction, orientation.row(2)));
  const tes2::Vec3& mn = info.cameraRelativeMinRotation;
  const tes2::Vec3& mx = info.cameraRelativeMaxRotation;

  if (mn.x > -c_infantryPi || mx.x < c_infantryPi) {
    float a = -(std::acos(h) - c_halfPi);
    if (f < 0.0f) a = signOf(a) * c_infantryPi - a;
    const float t = part.horizontal + a;
    if (t < mn.x - c_limitMargin) {
      if (t + 2.0f * c_infantryPi > mx.x) {
        stopLooking(info, state);
        return;
      }
      h = 1.0f;
    } else if (t > mx.x + c_limitMargin) {
      if (t - 2.0f * c_infantryPi < mn.x) {
        stopLooking(info, state);
        return;
      }
      h = -1.0f;
    }
  }

  verticalAngle = std::acos(clampUnit(compressLook(v))) - c_halfPi;
  horizontalAngle = std::acos(clampUnit(compressLook(h))) - c_halfPi;

  if (std::fabs(verticalAngle) <= tolerance && std::fabs(horizontalAngle) <= tolerance) {
    stopLooking(info, state);
    if (onTarget) *onTarget = true;
    return;
  }
  if (f < 0.0f) horizontalAngle = signOf(horizontalAngle) * c_halfPi;

  if (onTarget) {
    stopLooking(info, state);
    const bool verticalLimited = mn.y != -c_infantryPi || mx.y != c_infantryPi;
    if (verticalLimited && verticalAngle != 0.0f) {
      // Looking up (positive) is blocked at the lower end of the part's own angle.
      if ((verticalAngle > 0.0f && part.vertical <= mn.y + c_limitMargin) ||
          (verticalAngle < 0.0f && part.vertical >= mx.y - c_limitMargin)) {
        *onTarget = false;
        return;
      }
      verticalAngle = longWayRound(verticalAngle, part.vertical, mn.y, mx.y);
    }
    const bool horizontalLimited = mn.x != -c_infantryPi || mx.x != c_infantryPi;
    if (horizontalLimited && blockedByTurretLimit(horizontalAngle, part.horizontal, mn.x, mx.x)) {
      *onTarget = false;
      return;
    }
    if (horizontalLimited) horizontalAngle = longWayRound(horizontalAngle, part.horizontal, mn.x, mx.x);
    *onTarget = true;
  }

  using V = AIControlInfoPlugInBase;
  const float vertical = curveLookupLinear(std::fabs(verticalAngle)) * info.values[V::c_pitchScale] *
                         signOf(verticalAngle) * signOf(info.values[V::c_pitchSensitivity]);
  const float horizontal = curveLookupLinear(std::fabs(horizontalAngle)) * info.values[V::c_rollScale] *
                           signOf(horizontalAngle) * signOf(info.values[V::c_rollSensitivity]);
  writeInput(state, info.lookVerticalControl, std::clamp(vertical, -4.0f, 4.0f));
  writeInput(state, info.lookHorizontalControl, std::clamp(horizontal, -4.0f, 4.0f));
}

bool infantryMoveControl(const tes2::Vec3& direction, io::PlayerInputState& state, const tes2::Vec3& position,
                         const tes2::Mat4& view, const AIControlInfoPlugInBase& info, bool& turning, float speed) {
  AIBreadcrumbs::write("AIPlanInterpreter/InfanteryControl");
  const tes2::Vec3 forward = view.row(2);
  const tes2::Vec2 fwd{forward.x, forward.z};
  const tes2::Vec2 dir = unitPlaneVector({direction.x, direction.z});
  const tes2::Vec2 side = unitPlaneVector({fwd.y, -fwd.x});
  const bool hasDirection = dir.x != 0.0f || dir.y != 0.0f;
  float a = 0.0f;
  float c = 1.0f;
  if (hasDirection) {
    a = std::acos(clampUnit(dir.x * side.x + dir.y * side.y)) - c_halfPi;
    c = fwd.x * dir.x + fwd.y * dir.y;
  }
  drawDebugLine(position, position + tes2::Vec3(dir.x, 0.0f, dir.y), 0xFFFF0000u);
  drawDebugLine(position, position + tes2::Vec3(side.x, 0.0f, side.y), 0xFF00FF00u);
  drawDebugLine(position, position + tes2::Vec3(fwd.x, 0.0f, fwd.y), 0xFF0000FFu);
  turning = c < 0.0f || std::fabs(a) > 0.35f * c_halfPi;
  if (turning) speed = 0.0f;

  float vertical = 0.0f;
  float horizontal = 0.0f;
  MouseControl::lookTowards(hasDirection ? direction : forward, view, vertical, horizontal, 0.0f, info,
                            LookPartAngles{}, state, nullptr);

  const float s = info.values[AIControlInfoPlugInBase::c_throttleSensitivity];
  const float throttle = s <= std::fabs(speed) ? signOf(speed) : speed / s;
  writeInput(state, io::c_PIThrottle, throttle);
  return true;
}

bool infantryResetControls(io::PlayerInputState& state, bool movement, bool look, bool actions) {
  AIBreadcrumbs::write("AIPlanInterpreter/InfanteryControl");
  if (movement) {
    for (int input : {io::c_PIYaw, io::c_PIRoll, io::c_PIPitch, io::c_PIThrottle, io::c_PIMouseLookX,
                      io::c_PIMouseLookY})
      writeInput(state, input, 0.0f);
  }
  if (look) {
    writeInput(state, io::c_PIMouseLookX, 0.0f);
    writeInput(state, io::c_PIMouseLookY, 0.0f);
  }
  if (actions) {
    for (int input : {io::c_PIFire, io::c_PIAltFire, io::c_PIMenuSelect1, io::c_PIMenuSelect2, io::c_PIMenuSelect3,
                      io::c_PIUse, io::c_PIReload})
      writeInput(state, input, 0.0f);
  }
  return true;
}

bool infantryPoseControl(io::PlayerInputState& state, int32_t current, int32_t wanted) {
  AIBreadcrumbs::write("AIPlanInterpreter/InfanteryControl");
  if (current < 1 || current > 3 || wanted < 1 || wanted > 3) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Internal error, unknown pose.";
    return false;
  }
  // Toggles: crouch reaches crouching; lie reaches lying, and from lying
  // standing too (the game stands a lying soldier up on lie).
  float crouch = 0.0f;
  float lie = 0.0f;
  if (current != wanted) {
    if (wanted == 3 || (current == 3 && wanted == 1))
      lie = 1.0f;
    else
      crouch = 1.0f;
  }
  writeInput(state, io::c_PICrouch, crouch);
  writeInput(state, io::c_PILie, lie);
  return true;
}

}  // namespace orka::ks::ai
