#include "ai/actionplan/PathfindingApproachGrid.h"

#include "ai/bot/navigation/PathfindingMapManager.h"

namespace orka::ks::ai {

bool PathfindingApproachGrid::isFree(const tes2::Vec2& point) { return m_pathfinding->isPassable(m_type, point); }

bool PathfindingApproachGrid::walkToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) {
  // A walk cut short by blocked ground still gives its last free point.
  const bool whole = m_pathfinding->walkLine(m_type, from, to, last);
  return whole || !(last == from);
}

bool PathfindingApproachGrid::firstFreeToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) {
  return m_pathfinding->findFirstPassable(m_type, from, to, found);
}

bool PathfindingApproachGrid::nearestFreeCell(const MapPos& around, MapPos& cell) {
  return m_pathfinding->findNearestValidPosition(m_type, around, cell);
}

void PathfindingApproachGrid::collectFreeCells(const MapPos& centre, int32_t radius, std::vector<MapPos>& cells) {
  cells.clear();
  if (radius < 0) return;
  // A radius read from a plan is bounded so that a wild value cannot stall the step.
  const int32_t r = radius > 256 ? 256 : radius;
  for (int32_t dz = -r; dz <= r; ++dz) {
    for (int32_t dx = -r; dx <= r; ++dx) {
      if (dx * dx + dz * dz > r * r) continue;
      const MapPos cell{centre.x + dx, centre.y, centre.z + dz};
      if (isFree({float(cell.x), float(cell.z)})) cells.push_back(cell);
    }
  }
}

}  // namespace orka::ks::ai
