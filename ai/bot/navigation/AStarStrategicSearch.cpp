#include "ai/bot/navigation/AStarStrategicSearch.h"

#include <cstdlib>
#include <new>

#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "ai/bot/navigation/StrategicGrid.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

namespace {
constexpr int32_t c_cell = StrategicGrid::c_cellSize;
}

AStarStrategicSearch::AStarStrategicSearch() {
  maxSuccessors = 32;
  maxIterations = 16892;
}

void AStarStrategicSearch::setup(SearchTypeContext& context, const MapPos& start, const MapPos& goal, float tolerance,
                                 const MapPos& boundsMin, const MapPos& boundsMax) {
  m_context = &context;
  goalRadius = int32_t(5.0f * tolerance);
  m_boundsMin = boundsMin;
  m_boundsMax = boundsMax;
  const StrategicGrid* grid = context.getGrid();
  // The grid checks nothing: an end off the level leaves a search that finds nothing.
  m_usable = grid && grid->insideLevel(start.x, start.z) && grid->insideLevel(goal.x, goal.z);
  m_start = m_usable ? grid->representativePoint(start, start.y & 3) : start;
  m_goal = m_usable ? grid->representativePoint(goal, goal.y & 3) : goal;
}

AStarSearch* AStarStrategicSearch::clone() const {
  return checkAllocation(new (std::nothrow) AStarStrategicSearch(*this));
}

int32_t AStarStrategicSearch::estimate(const AStarNode& node) {
  return std::abs(node.x - m_goal.x) + std::abs(node.z - m_goal.z);
}

bool AStarStrategicSearch::insideBounds(int32_t x, int32_t z) const {
  const bool inX = m_boundsMin.x == m_boundsMax.x || (m_boundsMin.x <= x && x < m_boundsMax.x);
  const bool inZ = m_boundsMin.z == m_boundsMax.z || (m_boundsMin.z <= z && z < m_boundsMax.z);
  return inX && inZ;
}

int32_t AStarStrategicSearch::newPositionAndCost(const AStarNode& node, int32_t direction, AStarNode& successor,
                                                 int32_t& estimateOut) {
  StrategicGrid* grid = m_usable ? m_context->getGrid() : nullptr;
  if (!grid || direction < 0 || direction >= c_directions) {
    if (grid) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "AStarStrategicSearch::newPositionAndCost switch default";
    return impassableCost;
  }
  const int32_t f = node.y & 3;
  const int32_t c = direction % 4;
  const StrategicCell& here = grid->cellAt(MapPos{node.x, 0, node.z});
  int32_t nx = node.x;
  int32_t nz = node.z;
  bool linked = false;
  switch (direction / 4) {
    case 0:
      nz += c_cell;
      linked = grid->insideLevel(nx, nz) && here.hasLink(4 * f + c);
      break;
    case 1:
      nx += c_cell;
      linked = grid->insideLevel(nx, nz) && here.hasLink(StrategicGrid::c_linkTowardsX + 4 * f + c);
      break;
    case 2:
      nz -= c_cell;
      linked = grid->insideLevel(nx, nz) && grid->cellAt(MapPos{nx, 0, nz}).hasArea(c) &&
               grid->cellAt(MapPos{nx, 0, nz}).hasLink(4 * c + f);
      break;
    default:
      nx -= c_cell;
      linked = grid->insideLevel(nx, nz) && grid->cellAt(MapPos{nx, 0, nz}).hasArea(c) &&
               grid->cellAt(MapPos{nx, 0, nz}).hasLink(StrategicGrid::c_linkTowardsX + 4 * c + f);
      break;
  }
  if (!linked) return impassableCost;
  const MapPos s = grid->representativePoint(MapPos{nx, 0, nz}, c);
  if (!insideBounds(s.x, s.z)) return impassableCost;
  successor.x = s.x;
  successor.y = c;
  successor.z = s.z;
  successor.tag = c;
  estimateOut = std::abs(s.x - m_goal.x) + std::abs(s.z - m_goal.z);
  successor.h = estimateOut;
  return std::abs(s.x - node.x) + std::abs(s.z - node.z);
}

int32_t AStarStrategicSearch::expand(const AStarNode& node, AStarNode** slots, float* costs) {
  int32_t count = 0;
  for (int32_t d = 0; d < c_directions && count < maxSuccessors; ++d) {
    int32_t h = 0;
    const int32_t cost = newPositionAndCost(node, d, *slots[count], h);
    if (cost == impassableCost) continue;
    costs[count] = float(cost);
    ++count;
  }
  return count;
}

bool AStarStrategicSearch::isGoal(AStarNode& node) {
  const StrategicGrid* grid = m_usable ? m_context->getGrid() : nullptr;
  if (!grid) return false;
  const bool sameCell = (node.x & ~(c_cell - 1)) == (m_goal.x & ~(c_cell - 1)) &&
                        (node.z & ~(c_cell - 1)) == (m_goal.z & ~(c_cell - 1));
  return sameCell && grid->cellAt(MapPos{node.x, 0, node.z}).hasArea(node.y & 3) && node.y == m_goal.y &&
         std::abs(node.z - m_goal.z) + std::abs(node.x - m_goal.x) <= goalRadius;
}

void AStarStrategicSearch::initStart(AStarNode& node) {
  node.x = m_start.x;
  node.y = m_start.y;
  node.z = m_start.z;
  node.tag = m_start.y;
}

void AStarStrategicSearch::initGoal(AStarNode& node) {
  node.x = m_goal.x;
  node.y = m_goal.y;
  node.z = m_goal.z;
  node.tag = m_goal.y;
}

}  // namespace orka::ks::ai
