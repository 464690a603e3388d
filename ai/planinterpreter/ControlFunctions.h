#pragma once
// The regulators and small geometric tests with which the control entries turn
// where a bot wants to be into analogue player inputs, plus the mouse-look and
// infantry controls built on them. A bot steers exactly as a player does:
// through the values of its PlayerInputState.
#include <cstdint>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "engine/io/InputState.h"

namespace orka::ks::ai {

class AIControlInfoPlugInBase;

// Clamps to -1..1; the sign as -1, 0 or 1.
inline float clampUnit(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }
inline float signOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Unit length on the map plane: a vector within 2^-23 of unit length is left
// alone, one whose squared length is below zeroBelow becomes (0, 0).
tes2::Vec2 unitPlaneVector(tes2::Vec2 v, float zeroBelow = 1.1920929e-7f);

extern const float c_deg2Rad;
extern const float c_rad2Deg;

// One analogue control value, always kept within -1..1.
struct ControlAxis {
  float value = 0.0f;

  // dt is the length of the AI step; the forms without it read the AI clock.
  void regulateValue(float target, float current, float previous, float gain, float lookAhead, float tolerance);
  void regulateValue(float target, float current, float previous, float gain, float lookAhead, float tolerance,
                     float dt);
  void regulateAngle(float error, float errorChange, float gain, float lookAhead, float toleranceDeg);
  void regulateAngle(float error, float errorChange, float gain, float lookAhead, float toleranceDeg, float dt);
  void setFromDifference(float a, float b);
};

// Closed on all sides.
bool isInsideRect(const tes2::Vec2& point, const tes2::Vec2& minimum, const tes2::Vec2& maximum);
// Where the ray from start along direction leaves [minimum, maximum]; false
// (out untouched) for a start outside or a direction that finds no edge.
bool rayExitFromRect(const tes2::Vec2& minimum, const tes2::Vec2& maximum, const tes2::Vec2& direction,
                     const tes2::Vec2& start, tes2::Vec2& out);

// Bit n of a 64-bit input mask for player input n; no bit outside 0..51.
uint64_t playerInputBit(int32_t input);
// Writes a player input the way the entries do: an id outside 0..51 logs
// "<prefix> setInput out of range: <id>. Max is: 52" and writes nothing; an
// input the object does not map is skipped.
void setCheckedInput(tes2::io::PlayerInputState& state, int32_t input, float value, const char* prefix);
// Writes a mapped input; ids outside 0..51 (c_PINone for a setting left
// unset) are skipped silently.
void writeInput(tes2::io::PlayerInputState& state, int32_t input, float value);

// The present horizontal and vertical angles of a turret part relative to
// its vehicle (radians); only read when its rotation limits are set.
struct LookPartAngles {
  float horizontal = 0.0f;
  float vertical = 0.0f;
};

// A line for the AI's debug view, kept for one AI step; nothing while AI
// debug drawing is off.
void drawDebugLine(const tes2::Vec3& from, const tes2::Vec3& to, uint32_t colour);
void drawDebugPoint(const tes2::Vec3& at, uint32_t colour, float size);

namespace MouseControl {
// Turns a view or a mouse-steered turret towards direction through the two
// look inputs of info. orientation rows 0..2 are right, up and forward.
// onTarget (may be null) asks for the turret-limit rules and the aim answer.
void lookTowards(const tes2::Vec3& direction, const tes2::Mat4& orientation, float& verticalAngle,
                 float& horizontalAngle, float tolerance, const AIControlInfoPlugInBase& info,
                 const LookPartAngles& part, tes2::io::PlayerInputState& state, bool* onTarget);
}  // namespace MouseControl

// Walks a soldier: turns the view towards direction (map plane x, z) and
// pushes the throttle; it turns on the spot (turning set, throttle 0) while
// the target is behind or more than 31.5 degrees off. view: rows right, up,
// forward. position only places the debug lines.
bool infantryMoveControl(const tes2::Vec3& direction, tes2::io::PlayerInputState& state, const tes2::Vec3& position,
                         const tes2::Mat4& view, const AIControlInfoPlugInBase& info, bool& turning, float speed);
bool infantryResetControls(tes2::io::PlayerInputState& state, bool movement, bool look, bool actions);
// Poses 1 stand, 2 crouch, 3 lie; presses the toggle that leads from current
// to wanted. An unknown pose writes nothing and logs.
bool infantryPoseControl(tes2::io::PlayerInputState& state, int32_t current, int32_t wanted);

}  // namespace orka::ks::ai
