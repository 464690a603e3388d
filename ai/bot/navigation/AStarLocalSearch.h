#pragma once
// Short routes on a search map: free cells of the map's pyramid are the
// nodes, always the coarsest free cell there is, so open ground is crossed in
// a few large steps and narrow places in many small ones. Costs grow with
// cell size, height change and steepness. Besides the plain search there is
// one that keeps out of threat areas, one confined to a rectangle (two
// strategic cells) and one that only measures the free rectangle at a point.
#include <cstdint>
#include <vector>

#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/world/MapPos.h"

namespace orka::ks::ai {

class SearchTypeContext;

enum LocalSearchMode : int32_t { LSMPlain = 0, LSMAvoid = 1, LSMCellLink = 2, LSMFreeRect = 3 };

// An octagon: |dx| < r, |dz| < r and |dx| + |dz| < rDiagonal.
struct AvoidArea {
  int32_t cx = 0;
  int32_t cz = 0;
  int32_t r = 0;
  int32_t rDiagonal = 0;
  bool contains(int32_t x, int32_t z) const;
};

// A threat circle as the callers give it.
struct AvoidCircle {
  float x = 0.0f;
  float z = 0.0f;
  float radius = 0.0f;
};

class AStarLocalSearch : public AStarSearch {
 public:
  static constexpr int32_t c_linkMaxIterations = 16382;
  static constexpr int32_t c_freeRectMaxIterations = 8192;

  AStarLocalSearch();

  void setupPlain(SearchTypeContext& context, const MapPos& start, const MapPos& goal, float goalRadius);
  // False when the goal lies in a threat circle shrunk by the goal radius. A
  // start inside a threat area is moved out where a place is found; start
  // receives the new position.
  bool setupAvoid(SearchTypeContext& context, MapPos& start, const MapPos& goal,
                  const std::vector<AvoidCircle>& circles, float goalRadius);
  // Confined to rectMin .. rectMax (exclusive ends).
  void setupCellLink(SearchTypeContext& context, const MapPos& start, const MapPos& goal, const MapPos& rectMin,
                     const MapPos& rectMax);
  void setupFreeRect(SearchTypeContext& context, const MapPos& start, const MapPos& point);
  // The same with start = point; nothing is done for the point of the last query.
  void setupFreeRectAt(SearchTypeContext& context, const MapPos& point);
  void getFreeRect(MapPos& min, MapPos& max) const {
    min = m_freeMin;
    max = m_freeMax;
  }

  AStarSearch* clone() const override;
  int32_t estimate(const AStarNode& node) override;
  int32_t expand(const AStarNode& node, AStarNode** slots, float* costs) override;
  bool isGoal(AStarNode& node) override;
  int32_t searchKind() const override { return 1; }
  void initStart(AStarNode& node) override;
  void initGoal(AStarNode& node) override;

  // The coarsest level free at pos, from the highest down to the base level;
  // pos moves to that cell's centre. -1 when none is free, or pos is off the level.
  static int32_t findLevel(const SearchTypeContext& context, MapPos& pos);
  // The largest free rectangle grown from point's cell, widened by one cell on
  // every side; false (min and max untouched) when point is on no free cell.
  static bool growRect(const SearchTypeContext& context, const MapPos& point, MapPos& min, MapPos& max);
  // pos.y = the terrain height at pos (map cells times the grid's cell
  // sizes), in vertical cells, truncated.
  static void heightOfMapPos(const SearchTypeContext& context, MapPos& pos);

  LocalSearchMode getMode() const { return m_mode; }
  const MapPos& getStart() const { return m_start; }
  int32_t getGoalDiagonal() const { return m_goalDiagonal; }
  const std::vector<AvoidArea>& getAvoidAreas() const { return m_avoidAreas; }

 private:
  void setupCommon(SearchTypeContext& context, const MapPos& start, const MapPos& goal, LocalSearchMode mode);
  bool insideRect(int32_t x, int32_t z) const;
  bool inAvoidArea(int32_t x, int32_t z) const;
  bool insideLevel(int32_t x, int32_t z) const;
  bool isFree(int32_t x, int32_t z, int32_t level) const;
  // Free, inside the level and, when confined, inside the rectangle.
  bool qualifies(int32_t x, int32_t z, int32_t level) const;
  void writeSuccessor(const AStarNode& node, int32_t x, int32_t z, int32_t level, AStarNode& out, float& cost) const;
  int32_t estimateAt(int32_t x, int32_t y, int32_t z) const;
  // The finer cells along an edge, depth first; answers successors added.
  int32_t addSmaller(const AStarNode& node, int32_t ox, int32_t oz, int32_t level, int32_t a, int32_t b,
                     AStarNode** slots, float* costs, int32_t count) const;
  bool moveStartOutOfAvoidAreas(const std::vector<AvoidCircle>& circles);

  SearchTypeContext* m_context = nullptr;
  MapPos m_start;
  MapPos m_goal;
  MapPos m_exactGoal;
  MapPos m_goalCell;
  int32_t m_startLevel = -1;
  int32_t m_goalLevel = -1;
  int32_t m_goalDiagonal = 0;
  MapPos m_rectMin;
  MapPos m_rectMax;
  MapPos m_freeMin;
  MapPos m_freeMax;
  MapPos m_freeKey{-1, -1, -1};
  LocalSearchMode m_mode = LSMPlain;
  bool m_confined = false;
  std::vector<AvoidArea> m_avoidAreas;
};

}  // namespace orka::ks::ai
