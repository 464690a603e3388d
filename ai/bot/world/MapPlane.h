#pragma once
// The AI's routines on the horizontal map plane, where a Vec2 holds a world x
// and a world z: conversions, distances and axis-aligned rectangle tests.
#include <cstdint>

#include "ai/bot/core/HandleTable.h"
#include "ai/bot/world/MapPos.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

using tes2::Vec2;
using tes2::Vec3;

inline Vec2 vec3ToVec2(const Vec3& p) { return {p.x, p.z}; }
// The map-plane point at height 0.
inline Vec3 vec3ToVec2XZ(const Vec2& v) { return {v.x, 0.0f, v.y}; }
inline Vec2 vec2Perpendicular(const Vec2& v) { return {v.y, -v.x}; }
inline void vec2AddXZ(const Vec2& offset, Vec3& position) {
  position.x += offset.x;
  position.z += offset.y;
}
inline Vec2 mapPosToVec2(const MapPos& m) { return {float(m.x), float(m.z)}; }
// Heights are ignored.
inline float vec2DistanceSquared(const Vec3& a, const Vec3& b) {
  const float dz = a.z - b.z, dx = a.x - b.x;
  return dz * dz + dx * dx;
}
float vec2Distance(const Vec3& a, const Vec3& b);
inline Vec2 vec2Midpoint(const Vec2& a, const Vec2& b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// The corner opposite corner across centre.
inline Vec2 rectFarCorner(const Vec2& corner, const Vec2& centre) {
  return {2.0f * centre.x - corner.x, 2.0f * centre.y - corner.y};
}
// Bounds included.
inline bool isInsideRect(const Vec2& p, const Vec2& min, const Vec2& max) {
  return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}
inline bool isInsideRectFromCentre(const Vec2& p, const Vec2& min, const Vec2& centre) {
  return isInsideRect(p, min, rectFarCorner(min, centre));
}

// The overlap of rectangles a and b, axis by axis: false when they are apart.
// Where one range lies strictly inside the other on an axis, the answer is a
// segment along that axis at one edge of the wider rectangle's other axis
// (first and second then share that coordinate); otherwise first and second
// are the low and high corners of the common span.
bool rectOverlap(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax, Vec2& first, Vec2& second);

// Where the line through p along d leaves the rectangle with corners a and b,
// tried at the edge it heads for on y, then on x. A rectangle without width
// or height gives p; when no edge is met, exit is left as it was.
void lineExitFromRect(const Vec2& a, const Vec2& b, const Vec2& d, const Vec2& p, Vec2& exit);

// True when the object behind the handle (its primary, for a secondary), or
// one of its secondaries, has a unit part whose player-control link is set,
// as the given side knows it. False for an unresolvable handle.
bool isAnyOccupantMatching(AIObjectHandle handle, int32_t side);

// Walks the pathfinding line for the vehicle from start towards
// origin + scale * (offset turned by angle radians); answers the walk's
// result and leaves its last passable point in out.
bool walkToRotatedOffset(const Vec2& offset, const Vec2& origin, const Vec2& start, int32_t vehicleId, float angle,
                         float scale, Vec2& out);

}  // namespace orka::ks::ai
