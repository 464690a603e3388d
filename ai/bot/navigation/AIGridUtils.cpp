#include "ai/bot/navigation/AIGridUtils.h"

#include <deque>

#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/utils/BitSet.h"

namespace orka::ks::ai {

bool LineProbe::test(int32_t x, int32_t z) {
  passed = pathfinding->isPassable(searchType, tes2::Vec2(float(x), float(z)));
  if (passed) {
    lastX = x;
    lastZ = z;
  }
  return passed;
}

void Bresenham::walkLine(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  walkGridLine(x0, z0, x1, z1, [this](int32_t x, int32_t z) { return m_probe.test(x, z); });
}

int32_t floodFillBlock(int32_t startX, int32_t startZ, BlockFillRequest& request, int32_t width, int32_t height,
                       BitSet* visited) {
  if (width <= 0 || height <= 0 || !request.map) return 0;
  BitSet own;
  if (!visited) {
    own = BitSet((size_t(width) * size_t(height) + 31) / 32);
    visited = &own;
  }
  auto blocked = [&](int32_t x, int32_t z) {
    return request.map->getValue(MapPos{request.originX + x, 0, request.originZ + z}) != 0;
  };
  auto bit = [width](int32_t x, int32_t z) { return uint32_t(x) + uint32_t(width) * uint32_t(z); };
  auto inside = [&](int32_t x, int32_t z) { return x >= 0 && z >= 0 && x < width && z < height; };

  std::deque<std::pair<int32_t, int32_t>> queue;
  if (inside(startX, startZ) && !blocked(startX, startZ)) queue.emplace_back(startX, startZ);
  int32_t count = 0;
  while (!queue.empty()) {
    const auto [x, z] = queue.front();
    queue.pop_front();
    if (visited->test(bit(x, z))) continue;
    visited->set(bit(x, z));
    ++count;
    if (x == request.targetX && z == request.targetZ) {
      request.reached = true;
      return count;
    }
    const std::pair<int32_t, int32_t> neighbours[4] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
    for (const auto& [nx, nz] : neighbours)
      if (inside(nx, nz) && !visited->test(bit(nx, nz)) && !blocked(nx, nz)) queue.emplace_back(nx, nz);
  }
  return count;
}

MapPos worldToMapPos(const tes2::Vec3& v) {
  MapPos out;
  worldToMapPos(v, out);
  return out;
}

void worldToMapPos(const tes2::Vec3& v, MapPos& out) {
  const PathfindingGrid& grid = getPathfindingGrid();
  out.x = int32_t(v.x * grid.inverseScale[0]);
  out.y = int32_t(v.y * grid.inverseScale[1]);
  out.z = int32_t(v.z * grid.inverseScale[2]);
}

}  // namespace orka::ks::ai
