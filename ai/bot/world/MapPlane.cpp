#include "ai/bot/world/MapPlane.h"

#include <algorithm>
#include <cmath>

namespace orka::ks::ai {

namespace {

// What one axis of rectOverlap found.
struct AxisOverlap {
  enum Kind { Apart, Span, Segment } kind = Apart;
  float low = 0.0f, high = 0.0f;
  float k = 0.0f;  // the other axis coordinate of a segment
};

// a0..a1 and b0..b1 on this axis; the other axis extents of both rectangles.
AxisOverlap overlapAxis(float a0, float a1, float b0, float b1, float aOtherMin, float aOtherMax, float bOtherMin,
                        float bOtherMax) {
  AxisOverlap r;
  if (b1 < a1) {
    if (b1 < a0) return r;
    if (b1 != a0 && a0 < b0) return {AxisOverlap::Segment, b0, b1, bOtherMax <= aOtherMax ? aOtherMin : aOtherMax};
    return {AxisOverlap::Span, a0, b1, 0.0f};
  }
  if (b1 == a1) return {AxisOverlap::Span, std::max(a0, b0), b1, 0.0f};
  if (a1 < b0) return r;
  if (a1 != b0 && b0 <= a0) return {AxisOverlap::Segment, a0, a1, aOtherMax <= bOtherMax ? bOtherMin : bOtherMax};
  return {AxisOverlap::Span, b0, a1, 0.0f};
}

}  // namespace

float vec2Distance(const Vec3& a, const Vec3& b) { return std::sqrt(vec2DistanceSquared(a, b)); }

bool rectOverlap(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax, Vec2& first, Vec2& second) {
  const AxisOverlap x = overlapAxis(aMin.x, aMax.x, bMin.x, bMax.x, aMin.y, aMax.y, bMin.y, bMax.y);
  if (x.kind == AxisOverlap::Apart) return false;
  if (x.kind == AxisOverlap::Segment) {
    first = {x.low, x.k};
    second = {x.high, x.k};
    return true;
  }
  first.x = x.low;
  second.x = x.high;
  const AxisOverlap y = overlapAxis(aMin.y, aMax.y, bMin.y, bMax.y, aMin.x, aMax.x, bMin.x, bMax.x);
  if (y.kind == AxisOverlap::Apart) return false;
  first.y = y.low;
  second.y = y.high;
  if (y.kind == AxisOverlap::Segment) first.x = second.x = y.k;
  return true;
}

void lineExitFromRect(const Vec2& a, const Vec2& b, const Vec2& d, const Vec2& p, Vec2& exit) {
  const Vec2 e(b.x - a.x, b.y - a.y);
  if (e.x == 0.0f || e.y == 0.0f) {
    exit = p;
    return;
  }
  // Zero on the line through p along d.
  const float onLine = d.y * p.x - d.x * p.y;
  const float la = d.y * a.x - d.x * a.y - onLine;
  const float lb = d.y * b.x - d.x * b.y - onLine;
  // Each edge answers with the fraction t of the way along it, valid in [0, 1].
  const auto tryEdge = [&exit](bool heads, float along, Vec2 point) {
    if (!heads || !(along >= 0.0f && along <= 1.0f)) return false;
    exit = point;
    return true;
  };
  float t = d.y > 0.0f ? lb / (d.y * e.x) : 0.0f;
  if (tryEdge(d.y > 0.0f, t, {b.x - t * e.x, b.y})) return;
  t = d.y < 0.0f ? -la / (d.y * e.x) : 0.0f;
  if (tryEdge(d.y < 0.0f, t, {a.x + t * e.x, a.y})) return;
  t = d.x > 0.0f ? lb / (-d.x * e.y) : 0.0f;
  if (tryEdge(d.x > 0.0f, t, {b.x, b.y - t * e.y})) return;
  t = d.x < 0.0f ? -la / (-d.x * e.y) : 0.0f;
  tryEdge(d.x < 0.0f, t, {a.x, a.y + t * e.y});
}

}  // namespace orka::ks::ai
