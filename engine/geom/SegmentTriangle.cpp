#include "engine/geom/SegmentTriangle.h"

#include <cmath>

namespace orka::tes2::geom {

namespace {

float component(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void setComponent(Vec3& v, int axis, float value) {
  if (axis == 0) v.x = value;
  else if (axis == 1) v.y = value;
  else v.z = value;
}

}  // namespace

bool intersectSegmentTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& normal,
                              const Vec3& start, const Vec3& end, Vec3& hit, float& endDepth,
                              float& hitDistance, bool twoSided) {
  Vec3 dir = end - start;
  if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f) return false;
  float dEnd = dot(end - p0, normal);
  if (dEnd > 0.0f) return false;
  float dStart = dot(start - p0, normal);
  if (dStart <= 0.0f) return false;
  float denom = dot(normal, dir);
  if (!twoSided && denom >= 0.0f) return false;
  // With the start in front and the end not, denom is negative; rounding (or a
  // NaN) can still leave it 0 or positive, which would put t off the segment.
  if (!(denom < 0.0f)) return false;
  float t = -dStart / denom;

  int a, b, c;
  if (std::fabs(normal.y) >= 0.7f) {
    a = 0, b = 2, c = 1;
  } else if (std::fabs(normal.z) > 0.3f) {
    a = 0, b = 1, c = 2;
  } else {
    a = 1, b = 2, c = 0;
  }
  Vec3 point;
  setComponent(point, a, component(start, a) + t * component(dir, a));
  setComponent(point, b, component(start, b) + t * component(dir, b));

  auto edge = [a, b](const Vec3& P, const Vec3& Q, const Vec3& R) {
    return (component(P, a) - component(Q, a)) * (component(R, b) - component(Q, b)) -
           (component(P, b) - component(Q, b)) * (component(R, a) - component(Q, a));
  };
  float C = edge(point, p0, p1);
  float A = edge(point, p1, p2);
  float D = edge(point, p2, p0);
  if ((C < 0.0f && A > 0.0f) || (C > 0.0f && A < 0.0f)) return false;
  if ((C < 0.0f && D > 0.0f) || (C > 0.0f && D < 0.0f)) return false;
  // On the line of edge p0 p1 (C = 0) the other two edges must still agree,
  // or every point of that line's extension would count as a hit.
  if ((A < 0.0f && D > 0.0f) || (A > 0.0f && D < 0.0f)) return false;

  setComponent(point, c, component(start, c) + t * component(dir, c));
  hit = point;
  endDepth = dEnd;
  hitDistance = std::sqrt(dir.lengthSquared()) * (t - 1.0f);
  return true;
}

}  // namespace orka::tes2::geom
