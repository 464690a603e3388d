#include "game/templates/LaunchMath.h"

#include <algorithm>
#include <cmath>

namespace orka::ks {

using tes2::Mat4;
using tes2::Vec3;

const std::array<int32_t, 1024>& deviationTable() {
  static const std::array<int32_t, 1024> table = [] {
    std::array<int32_t, 1024> t{};
    uint32_t state = 1;
    for (int32_t& entry : t) {
      state = state * 214013u + 2531011u;
      entry = static_cast<int32_t>((state >> 16) & 0x7fff);
    }
    return t;
  }();
  return table;
}

namespace {

float drawOne(tes2::Random& random, int32_t u, float deviation) {
  random.setSeed((deviationTable()[u] + u) & 0x7fffffff);
  const uint32_t result = static_cast<uint32_t>(random.next());
  const uint32_t r = ((result | 0x80u) >> 7) + 1u;
  return -deviation + 2.0f * deviation * static_cast<float>(r) * (1.0f / 16777216.0f);
}

}  // namespace

DeviationDraw drawDeviation(tes2::Random& random, int32_t stepNumber, int32_t barrel, float deviation) {
  const int32_t u = (stepNumber + barrel) & 1023;
  DeviationDraw d;
  d.up = drawOne(random, u, deviation);
  d.right = drawOne(random, (u + 512) % 1024, deviation);
  return d;
}

Mat4 barrelTransform(const Mat4& fire, const Vec3& rotation) {
  Mat4 r;
  r.rotateAroundAxis(r.row(1), rotation.x);
  r.rotateAroundAxis(r.row(0), rotation.y);
  r.rotateAroundAxis(r.row(2), rotation.z);
  Mat4 m;
  m.multiplyRotation(r, fire);
  m.setRow(3, fire.row(3), 1.0f);
  return m;
}

Launch computeLaunch(const LaunchInput& in, tes2::Random& random) {
  Launch out;
  out.transform = in.rotation ? barrelTransform(in.fire, *in.rotation) : in.fire;
  const Mat4& m = out.transform;
  out.velocity = m.row(2) * (in.velocity * in.strength);
  if (in.deviation > 0.01f) {
    const DeviationDraw d = drawDeviation(random, in.stepNumber, in.barrel, in.deviation);
    // The sideways part scales with the full speed, not the heat-weakened one.
    const float k = in.velocity * 0.01f;
    out.velocity += m.row(1) * (k * d.up);
    out.velocity += m.row(0) * (k * d.right);
  }
  const Vec3& w = in.rotationalSpeed;
  if (w.x != 0.0f || w.y != 0.0f || w.z != 0.0f) out.spin = m.row(0) * w.x + m.row(1) * w.y + m.row(2) * w.z;
  const Vec3 start = m.row(3) + m.row(2) * in.offset.z + m.row(1) * in.offset.y + m.row(0) * in.offset.x;
  out.transform.setRow(3, start, 1.0f);
  return out;
}

Mat4 placedTransform(const Vec3& eye, const Vec3& hit) {
  const Vec3 up(0.0f, 1.0f, 0.0f);
  Vec3 forward = hit - (eye + up * 30.0f);
  Vec3 side = tes2::cross(up, forward);
  Mat4 out;
  if (forward.normalize() != tes2::c_mathOk || side.normalize() != tes2::c_mathOk) {
    // Straight down: the side axis stays the world's x axis.
    forward = Vec3(0.0f, -1.0f, 0.0f);
    side = Vec3(1.0f, 0.0f, 0.0f);
  }
  Vec3 top = tes2::cross(forward, side);
  top.normalize();
  out.setRow(0, side, 0.0f);
  out.setRow(1, top, 0.0f);
  out.setRow(2, forward, 0.0f);
  out.setRow(3, hit, 1.0f);
  return out;
}

Vec3 steerToSight(const Vec3& position, const Vec3& velocity, const Vec3& sightOrigin, const Vec3& sightDirection,
                  float lead, float maxTurn, float& turned) {
  turned = 0.0f;
  const float speed = std::sqrt(velocity.lengthSquared());
  if (!(speed > 1e-4f)) return velocity;
  const float along = std::max(tes2::dot(position - sightOrigin, sightDirection), 0.0f);
  Vec3 want = sightOrigin + sightDirection * (along + lead) - position;
  if (want.normalize() != tes2::c_mathOk) return velocity;
  const Vec3 now = velocity * (1.0f / speed);
  const float cosine = std::clamp(tes2::dot(now, want), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  if (angle <= maxTurn) {
    turned = angle;
    return want * speed;
  }
  // Turned within the plane of the two directions; straight back has no
  // such plane, and the shot flies on.
  Vec3 across = want - now * cosine;
  if (across.normalize() != tes2::c_mathOk) return velocity;
  turned = maxTurn;
  return (now * std::cos(maxTurn) + across * std::sin(maxTurn)) * speed;
}

}  // namespace orka::ks
