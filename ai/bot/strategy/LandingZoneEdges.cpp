// Where a landing craft starts and lands inside a zone, and how far a point
// is from a zone along the line to its centre.
#include <cmath>

#include "ai/bot/navigation/AIGridUtils.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/core/Random.h"

namespace orka::ks::ai {

namespace {

// The point where the ray from the centre along d leaves the rectangle.
tes2::Pos2 rayExit(const MapRect& r, const tes2::Pos2& c, const tes2::Pos2& d) {
  if (r.xMax - r.xMin <= 0.0f || r.zMax - r.zMin <= 0.0f) return c;
  if (d.y != 0.0f) {
    const float z = d.y > 0.0f ? r.zMax : r.zMin;
    const float x = c.x + (z - c.y) / d.y * d.x;
    if (x >= r.xMin && x <= r.xMax) return {x, z};
  }
  if (d.x != 0.0f) {
    const float x = d.x > 0.0f ? r.xMax : r.xMin;
    const float z = c.y + (x - c.x) / d.x * d.y;
    if (z >= r.zMin && z <= r.zMax) return {x, z};
  }
  return c;
}

}  // namespace

float areaRandomUnit() {
  const uint32_t r = uint32_t(tes2::sharedRandom().next());
  return float((((r | 128u) >> 7) + 1u) * (1.0 / 16777216.0));
}

bool acceptsPosition(int32_t searchType, const tes2::Pos2& p) {
  IAIPathfinding* pathfinding = areaPathfinding();
  return pathfinding && pathfinding->isValidPosition(searchType, worldToMapPos(tes2::Vec3(p.x, 0.0f, p.y)));
}

float MapRect::distanceTo(const tes2::Pos2& p) const {
  if (contains(p)) return 0.0f;
  const tes2::Pos2 c{(xMin + xMax) * 0.5f, (zMin + zMax) * 0.5f};
  tes2::Pos2 d{p.x - c.x, p.y - c.y};
  const float squared = d.x * d.x + d.y * d.y;
  if (squared < 1.0f / 70368744177664.0f) {  // 2^-46
    d = {0.0f, 0.0f};
  } else if (std::fabs(squared - 1.0f) > 1.0f / 8388608.0f) {  // 2^-23
    const float length = std::sqrt(squared);
    d = {d.x / length, d.y / length};
  }
  const tes2::Pos2 b = rayExit(*this, c, d);
  return (p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y);
}

void LandingZone::randomPositionAlongEdge(int32_t edge, tes2::Pos2& out, float depth) const {
  // Both draws are made for every edge.
  const float u1 = areaRandomUnit();
  const float u2 = areaRandomUnit();
  switch (edge) {
    case 0: out = {xMin + depth, zMin + u2 * (zMax - zMin)}; break;
    case 1: out = {xMin + u1 * (xMax - xMin), zMin + depth}; break;
    case 2: out = {xMax - depth, zMin + u2 * (zMax - zMin)}; break;
    case 3: out = {xMin + u1 * (xMax - xMin), zMax - depth}; break;
    default: break;
  }
}

bool LandingZone::findSeaPosition(int32_t searchType, tes2::Pos2& out, float depth) const {
  const int32_t seaEdge = (int32_t(beachDirection) + 2) % 4;
  for (int i = 0; i < c_seaTries; ++i) {
    randomPositionAlongEdge(seaEdge, out, depth);
    if (acceptsPosition(searchType, out)) return true;
  }
  randomPositionAlongEdge(seaEdge, out, depth);
  return false;
}

bool LandingZone::pickBeachPosition(int32_t /*searchType*/, tes2::Pos2& out) const {
  randomPositionAlongEdge(int32_t(beachDirection), out, 0.0f);
  return true;
}

bool LandingZone::atBeach(const tes2::Vec3& position, float reach) const {
  if (contains(position)) return true;
  const float x = position.x, z = position.z;
  const bool alongX = x >= xMin && x <= xMax, alongZ = z >= zMin && z <= zMax;
  switch (beachDirection) {
    case LZXMin: return alongZ && x < xMin && x >= xMin - reach;
    case LZZMin: return alongX && z < zMin && z >= zMin - reach;
    case LZXMax: return alongZ && x > xMax && x <= xMax + reach;
    case LZZMax: return alongX && z > zMax && z <= zMax + reach;
    default: return false;
  }
}

}  // namespace orka::ks::ai
