#pragma once
// The walkable ground that the move actions' approach search reads, on the
// search maps of the pathfinding service for one search type.
#include "ai/actionplan/IControlledBot.h"

namespace orka::ks::ai {

class IAIPathfinding;

class PathfindingApproachGrid final : public IApproachGrid {
 public:
  PathfindingApproachGrid(IAIPathfinding& pathfinding, int32_t searchType)
      : m_pathfinding(&pathfinding), m_type(searchType) {}
  // Points the grid at another service or search type.
  void set(IAIPathfinding& pathfinding, int32_t searchType) {
    m_pathfinding = &pathfinding;
    m_type = searchType;
  }
  bool isFree(const tes2::Vec2& point) override;
  bool walkToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) override;
  bool firstFreeToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) override;
  bool nearestFreeCell(const MapPos& around, MapPos& cell) override;
  // The free cells within radius of centre, row by row from the lowest z.
  void collectFreeCells(const MapPos& centre, int32_t radius, std::vector<MapPos>& cells) override;

 private:
  IAIPathfinding* m_pathfinding;
  int32_t m_type;
};

}  // namespace orka::ks::ai
