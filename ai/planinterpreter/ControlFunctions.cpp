#include "ai/planinterpreter/ControlFunctions.h"

#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/IAIDebugShapes.h"
#include "engine/core/Debug.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

const float c_deg2Rad = 3.1415927f / 180.0f;
const float c_rad2Deg = 180.0f / 3.1415927f;

namespace {

float clockStep() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->frameTime() : 0.0f;
}

}  // namespace

tes2::Vec2 unitPlaneVector(tes2::Vec2 v, float zeroBelow) {
  const float d = v.lengthSquared();
  if (std::fabs(d - 1.0f) < 1.1920929e-7f) return v;
  if (d < zeroBelow) return {0.0f, 0.0f};
  v *= 1.0f / std::sqrt(d);
  return v;
}

void ControlAxis::regulateValue(float target, float current, float previous, float gain, float lookAhead,
                                float tolerance) {
  regulateValue(target, current, previous, gain, lookAhead, tolerance, clockStep());
}

void ControlAxis::regulateValue(float target, float current, float previous, float gain, float lookAhead,
                                float tolerance, float dt) {
  AIBreadcrumbs::write("AIPlanInterpreter/ControlFunctions");
  if (dt <= 0.0f) return;  // no step: nothing to regulate (and no division by 0)
  const float rate = (current - previous) / dt;
  const float err = target - (current + rate * lookAhead);
  const float s = signOf(err);
  const float rel = target == 0.0f ? std::fabs(err) : std::fabs(err) / std::fabs(target);
  const bool towards = s * rate > 0.0f;
  float g;
  if (rel < 0.01f * tolerance) {
    if (!towards) return;
    g = 0.02f;
  } else if (rel < 0.05f * tolerance) {
    g = towards ? 0.27f : 0.02f;
  } else if (rel < 0.1f * tolerance) {
    g = towards ? 0.55f : 0.27f;
  } else if (rel < 0.4f * tolerance) {
    g = towards ? 1.0f : 0.55f;
  } else {
    g = 1.0f;
  }
  value = clampUnit(value - dt * g * err * gain);
}

void ControlAxis::regulateAngle(float error, float errorChange, float gain, float lookAhead, float toleranceDeg) {
  regulateAngle(error, errorChange, gain, lookAhead, toleranceDeg, clockStep());
}

void ControlAxis::regulateAngle(float error, float errorChange, float gain, float lookAhead, float toleranceDeg,
                                float dt) {
  AIBreadcrumbs::write("AIPlanInterpreter/ControlFunctions");
  if (dt <= 0.0f) return;
  const float rate = errorChange / dt;
  const float predicted = error + rate * lookAhead;
  const float s = signOf(predicted);
  const float e = std::fabs(predicted);
  const float tol = toleranceDeg * c_deg2Rad;
  const bool growing = s * rate > 0.0f;
  float g;
  if (e < 0.5f * tol) {
    if (!growing) return;
    g = 0.5f;
  } else if (e < tol) {
    g = growing ? 0.5f : 0.01f;
  } else if (e < 2.0f * tol) {
    g = growing ? 1.0f : 0.2f;
  } else if (e < 4.0f * tol) {
    g = growing ? 1.5f : 0.8f;
  } else {
    g = growing ? 1.5f : 1.0f;
  }
  value = clampUnit(value - dt * c_rad2Deg * g * s * e * gain);
}

void ControlAxis::setFromDifference(float a, float b) { value = clampUnit(a - b); }

bool isInsideRect(const tes2::Vec2& p, const tes2::Vec2& mn, const tes2::Vec2& mx) {
  AIBreadcrumbs::write("AIPlanInterpreter/ControlFunctions");
  return mn.x <= p.x && p.x <= mx.x && mn.y <= p.y && p.y <= mx.y;
}

bool rayExitFromRect(const tes2::Vec2& mn, const tes2::Vec2& mx, const tes2::Vec2& dir, const tes2::Vec2& start,
                     tes2::Vec2& out) {
  if (!isInsideRect(start, mn, mx)) return false;
  const float w = mx.x - mn.x;
  const float h = mx.y - mn.y;
  if (w == 0.0f || h == 0.0f) {
    out = start;
    return true;
  }
  const float nx = dir.y, ny = -dir.x;
  const float c = -(nx * start.x + ny * start.y);
  const float r = nx * mx.x + ny * mx.y + c;
  const float t = nx * mn.x + ny * mn.y + c;
  if (dir.y > 0.0f) {
    const float u = r / (w * dir.y);
    if (u >= 0.0f && u <= 1.0f) {
      out = {mx.x - w * u, mx.y};
      return true;
    }
  } else if (dir.y < 0.0f) {
    const float u = -t / (w * dir.y);
    if (u >= 0.0f && u <= 1.0f) {
      out = {mn.x + w * u, mn.y};
      return true;
    }
  }
  const float m = -dir.x;
  if (dir.x < 0.0f) {
    const float v = -t / (m * h);
    if (v >= 0.0f && v <= 1.0f) {
      out = {mn.x, mn.y + h * v};
      return true;
    }
  } else if (dir.x > 0.0f) {
    const float v = r / (m * h);
    if (v >= 0.0f && v <= 1.0f) {
      out = {mx.x, mx.y - h * v};
      return true;
    }
  }
  return false;
}

uint64_t playerInputBit(int32_t input) {
  return input >= 0 && input < tes2::io::c_playerInputCount ? uint64_t(1) << uint32_t(input) : 0u;
}

void setCheckedInput(tes2::io::PlayerInputState& state, int32_t input, float value, const char* prefix) {
  if (input < 0 || input >= tes2::io::c_playerInputCount) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
        << prefix << " setInput out of range: " << input << ". Max is: " << tes2::io::c_playerInputCount;
    return;
  }
  if (state.hasInput(input)) state.setInput(input, value);
}

void writeInput(tes2::io::PlayerInputState& state, int32_t input, float value) {
  if (input >= 0 && input < tes2::io::c_playerInputCount && state.hasInput(input)) state.setInput(input, value);
}

// One AI step at 30 Hz.
constexpr float c_debugLifetime = 1.0f / 30.0f;

void drawDebugLine(const tes2::Vec3& from, const tes2::Vec3& to, uint32_t colour) {
  if (IAIDebugShapes* shapes = IAIDebugShapes::instance()) shapes->addLine(from, to, colour, c_debugLifetime);
}

void drawDebugPoint(const tes2::Vec3& at, uint32_t colour, float size) {
  if (IAIDebugShapes* shapes = IAIDebugShapes::instance()) shapes->addPoint(at, colour, size, c_debugLifetime);
}

}  // namespace orka::ks::ai
