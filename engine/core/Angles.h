#pragma once
// Angle helpers: guarded trigonometry and the yaw/pitch/roll of a frame.
#include "engine/core/Mat4.h"

namespace orka::tes2 {

// Arc cosine and arc sine in radians (double) of x clamped to -1..1.
double clampedAcos(double x);
double clampedAsin(double x);
// The sine of x clamped to +-1000 radians.
float sinClamped(float x);
// (yaw, pitch, roll) in degrees of the frame in rows 0..2 of m.
Vec3 getRotationFromMatrix(const Mat4& m);

}  // namespace orka::tes2
