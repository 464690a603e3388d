#pragma once
// Small grid tools the bots, the maps and the plan builders share: a walker
// over the cells of a straight line, a flood fill inside one square block of
// a map, and conversions between world vectors and map positions.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "ai/bot/world/MapPos.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BitSet;
class BlockMap;
class IAIPathfinding;

// Visits the 8-connected cells of the line between two cells, both ends
// included, starting at the end with the smaller x; the minor coordinate
// steps when the error term is positive (a tie goes straight). visit(x, z)
// answers whether to go on; the walk stops at the first false.
template <class Visit>
void walkGridLine(int32_t x0, int32_t z0, int32_t x1, int32_t z1, Visit&& visit) {
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(z0, z1);
  }
  const int32_t dx = x1 - x0, dz = z1 - z0;
  if (dx == 0 && dz == 0) {
    visit(x0, z0);
    return;
  }
  // Into the first octant: p the major axis, q the minor one.
  const bool steep = dx < std::abs(dz);
  const bool down = dz < 0;
  auto toP = [&](int32_t x, int32_t z) { return steep ? (down ? -z : z) : x; };
  auto toQ = [&](int32_t x, int32_t z) { return steep ? x : (down ? -z : z); };
  auto visitPQ = [&](int32_t p, int32_t q) {
    if (!steep) return visit(p, down ? -q : q);
    return visit(q, down ? -p : p);
  };
  const int32_t pStart = toP(x0, z0), qStart = toQ(x0, z0);
  const int32_t pEnd = toP(x1, z1), qEnd = toQ(x1, z1);
  // After the swap and the mirroring both deltas are positive.
  const int32_t dp = pEnd - pStart, dq = qEnd - qStart;
  int32_t d = 2 * dq - dp;
  const int32_t straight = 2 * dq, diagonal = 2 * (dq - dp);
  int32_t p = pStart, q = qStart;
  if (!visitPQ(p, q)) return;
  for (int32_t i = 0; i < dp; ++i) {
    if (d > 0) {
      ++q;
      d += diagonal;
    } else {
      d += straight;
    }
    ++p;
    if (!visitPQ(p, q)) return;
  }
}

// The cell test of the line walker: asks the pathfinding whether the cell's
// point is passable for the search type and remembers the last cell that was.
class LineProbe {
 public:
  LineProbe(IAIPathfinding& pathfinding, int32_t searchType) : searchType(searchType), pathfinding(&pathfinding) {}
  bool test(int32_t x, int32_t z);

  int32_t lastX = 0;
  int32_t lastZ = 0;
  bool passed = false;
  int32_t searchType;
  IAIPathfinding* pathfinding;
};

class Bresenham {
 public:
  explicit Bresenham(LineProbe& probe) : m_probe(probe) {}
  // Tests the cells of the line until one fails; the probe then tells whether
  // the last test passed and the farthest passing cell from the walk's start.
  void walkLine(int32_t x0, int32_t z0, int32_t x1, int32_t z1);

 private:
  LineProbe& m_probe;
};

// What floodFillBlock is asked: the block's origin in map units, the target
// inside the block, the map whose non-zero cells are walls, and the answer.
struct BlockFillRequest {
  int32_t originX = 0;
  int32_t originZ = 0;
  int32_t targetX = 0;
  int32_t targetZ = 0;
  const BlockMap* map = nullptr;
  bool reached = false;
};

// Floods the free cells of a width x height block from the start cell (block
// coordinates); answers the cells visited and sets reached when the target
// was. visited (width x height bits, cleared by the caller) may be given;
// without one a set of the fill's own is used.
int32_t floodFillBlock(int32_t startX, int32_t startZ, BlockFillRequest& request, int32_t width, int32_t height,
                       BitSet* visited = nullptr);

// Each component times the reciprocal of the grid's cell size on its axis,
// truncated towards zero.
MapPos worldToMapPos(const tes2::Vec3& v);
void worldToMapPos(const tes2::Vec3& v, MapPos& out);

// b - a.
inline tes2::Vec2 vec2Difference(const tes2::Vec2& a, const tes2::Vec2& b) { return {b.x - a.x, b.y - a.y}; }

}  // namespace orka::ks::ai
