#include "engine/core/Angles.h"

#include <cmath>

namespace orka::tes2 {

double clampedAcos(double x) { return std::acos(x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x)); }
double clampedAsin(double x) { return std::asin(x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x)); }
float sinClamped(float x) { return std::sin(guardAngle(x)); }

Vec3 getRotationFromMatrix(const Mat4& m) {
  Vec3 right = m.row(0), up = m.row(1), forward = m.row(2);

  Vec3 h = cross(forward, Vec3(0.0f, 1.0f, 0.0f));
  h.normalize();
  float roll = 180.0f - static_cast<float>(clampedAcos(dot(right, h)) * c_radToDeg);
  if (right.y < 0.0f) roll = -roll;

  float pitch = -static_cast<float>(clampedAsin(forward.y) * c_radToDeg);

  Vec3 v;
  float yaw;
  if (std::fabs(forward.y) < 0.95f) {
    v = Vec3(forward.x, 0.0f, forward.z);
    v.normalize();
    yaw = static_cast<float>(clampedAcos(v.z) * c_radToDeg);
  } else {
    // Looking nearly straight up or down: the up axis tells the heading.
    v = Vec3(up.x, 0.0f, up.z);
    v.normalize();
    yaw = static_cast<float>(clampedAcos(v.z) * c_radToDeg);
    if (pitch < 0.0f) yaw += 180.0f;
  }
  if (v.x < 0.0f) yaw = 360.0f - yaw;
  if (yaw > 180.0f) yaw -= 360.0f;
  if (yaw < -180.0f) yaw += 360.0f;
  return {yaw, pitch, roll};
}

}  // namespace orka::tes2
