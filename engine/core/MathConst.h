#pragma once
// Constants and result codes shared by the math types.
#include <cstdint>

namespace orka::tes2 {

// pi * (1/180) and 180/pi as floats (0x3c8efa36 and 0x42652ee0).
constexpr float c_degToRad = 0.017453294f;
constexpr float c_radToDeg = 57.295776f;
constexpr double c_degToRadD = 0.017453292519943295;
constexpr double c_radToDegD = 57.29577951308232;

// Every angle handed to sine or cosine is first clamped to this many radians.
constexpr float c_angleGuard = 1000.0f;
// 2^-23
constexpr float c_unitTolerance = 1.0f / 8388608.0f;

constexpr int c_mathOk = 0;
constexpr int c_mathZeroLength = -20001;    // a zero-length vector was to be normalised
constexpr int c_mathDegenerateFrame = -20003;  // no orthonormal frame can be built

inline float guardAngle(float radians) {
  return radians < -c_angleGuard ? -c_angleGuard : (radians > c_angleGuard ? c_angleGuard : radians);
}

}  // namespace orka::tes2
