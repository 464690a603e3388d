#pragma once
// Long routes over a search type's strategic grid: nodes are the areas of the
// 64 x 64 cells (x, area, z at their representative points), edges the grid's
// links, costs and estimates Manhattan distances between the points.
#include <cstdint>

#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/world/MapPos.h"

namespace orka::ks::ai {

class SearchTypeContext;

class AStarStrategicSearch : public AStarSearch {
 public:
  static constexpr int32_t c_directions = 16;

  AStarStrategicSearch();

  // start.y and goal.y name their areas; the stored start and goal are those
  // areas' representative points. Equal bounds on an axis leave it free. A
  // start or goal off the level makes a problem that finds nothing.
  void setup(SearchTypeContext& context, const MapPos& start, const MapPos& goal, float tolerance,
             const MapPos& boundsMin, const MapPos& boundsMax);

  AStarSearch* clone() const override;
  int32_t estimate(const AStarNode& node) override;
  int32_t expand(const AStarNode& node, AStarNode** slots, float* costs) override;
  bool isGoal(AStarNode& node) override;
  int32_t searchKind() const override { return 2; }
  void initStart(AStarNode& node) override;
  void initGoal(AStarNode& node) override;

  // The successor of one of the 16 directions (four areas of each neighbour
  // cell, towards z + 64, x + 64, z - 64, x - 64): its cost, or
  // impassableCost without a link or outside the bounds.
  int32_t newPositionAndCost(const AStarNode& node, int32_t direction, AStarNode& successor, int32_t& estimateOut);

  const MapPos& getStart() const { return m_start; }
  const MapPos& getGoal() const { return m_goal; }

 private:
  bool insideBounds(int32_t x, int32_t z) const;

  SearchTypeContext* m_context = nullptr;
  bool m_usable = false;  // a grid, and both ends on its level
  MapPos m_boundsMin;
  MapPos m_boundsMax;
  MapPos m_start;
  MapPos m_goal;
};

}  // namespace orka::ks::ai
