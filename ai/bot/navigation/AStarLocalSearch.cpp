#include "ai/bot/navigation/AStarLocalSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "engine/core/Vec.h"
#include "engine/geom/ITerrain.h"

namespace orka::ks::ai {

namespace {

constexpr float c_sqrt2 = 1.41421f;
constexpr int32_t c_maxRingSteps = 100;
constexpr int32_t c_growAttempts = 32;

// Nearest integer, halves to even.
int32_t nearest(float v) { return int32_t(std::nearbyint(v)); }

int32_t cellOrigin(int32_t v, int32_t level) { return v & -(int32_t(1) << level); }

int32_t cellCentre(int32_t v, int32_t level) {
  return level > 0 ? cellOrigin(v, level) + (int32_t(1) << (level - 1)) : v;
}

float terrainHeight(const SearchTypeContext& context, int32_t x, int32_t z, tes2::Vec3* normal) {
  tes2::geom::ITerrain* terrain = context.getSearchMap().getTerrain();
  if (!terrain) {
    if (normal) *normal = tes2::Vec3(0.0f, 1.0f, 0.0f);
    return 0.0f;
  }
  if (normal) return terrain->getHeightAndNormal(float(x), float(z), *normal);
  return terrain->getHeight(float(x), float(z));
}

// Whether the segment from the start to a candidate crosses the circle in a way that blocks it.
bool segmentMeetsCircle(float sx, float sz, float px, float pz, const AvoidCircle& c) {
  const float dx = px - sx;
  const float dz = pz - sz;
  const float length = std::sqrt(dx * dx + dz * dz);
  if (length <= 0.0f) return false;
  const float ux = dx / length;
  const float uz = dz / length;
  const float ox = sx - c.x;
  const float oz = sz - c.z;
  const float b = ox * ux + oz * uz;
  const float q = ox * ox + oz * oz - c.radius * c.radius;
  const float disc = b * b - q;
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  const float t1 = -b - root;
  const float t2 = -b + root;
  return t2 > 0.0f && ((t1 >= 0.0f && t1 <= length) || t2 <= length) && (t1 >= 0.0f || -t1 < t2);
}

}  // namespace

bool AvoidArea::contains(int32_t x, int32_t z) const {
  const int32_t dx = std::abs(x - cx);
  const int32_t dz = std::abs(z - cz);
  return dx < r && dz < r && dx + dz < rDiagonal;
}

AStarLocalSearch::AStarLocalSearch() {
  goalRadius = 0;
  maxSuccessors = 8;
  maxIterations = 1024;
}

AStarSearch* AStarLocalSearch::clone() const { return checkAllocation(new (std::nothrow) AStarLocalSearch(*this)); }

void AStarLocalSearch::setupCommon(SearchTypeContext& context, const MapPos& start, const MapPos& goal,
                                   LocalSearchMode mode) {
  m_context = &context;
  m_mode = mode;
  m_start = start;
  m_goal = goal;
  m_exactGoal = goal;
  m_startLevel = -1;
  m_goalLevel = -1;
  m_confined = mode == LSMCellLink || mode == LSMFreeRect;
  if (mode == LSMFreeRect) {
    maxSuccessors = 8;
    maxIterations = c_freeRectMaxIterations;
  } else {
    const int32_t span = std::clamp(context.getHighestLevel() - context.getBaseLevel(), 0, 6);
    maxSuccessors = std::min(4 * (int32_t(1) << span), AStarEngine::c_successorSlots);
    maxIterations = c_linkMaxIterations;
  }
  if (mode != LSMAvoid) m_avoidAreas.clear();
}

void AStarLocalSearch::setupPlain(SearchTypeContext& context, const MapPos& start, const MapPos& goal,
                                  float radius) {
  setupCommon(context, start, goal, LSMPlain);
  goalRadius = int32_t(std::floor(radius));
  m_goalDiagonal = int32_t(std::floor(radius * c_sqrt2));
}

bool AStarLocalSearch::setupAvoid(SearchTypeContext& context, MapPos& start, const MapPos& goal,
                                  const std::vector<AvoidCircle>& circles, float radius) {
  setupPlain(context, start, goal, radius);
  m_mode = LSMAvoid;
  m_avoidAreas.clear();
  bool startInside = false;
  for (const AvoidCircle& c : circles) {
    const auto cx = int32_t(c.x + 0.5f);
    const auto cz = int32_t(c.z + 0.5f);
    const auto d = int32_t(std::floor(c.radius - radius));
    if (d > 0 && AvoidArea{cx, cz, d, int32_t(std::floor((c.radius - radius) * c_sqrt2))}.contains(goal.x, goal.z))
      return false;
    m_avoidAreas.push_back({cx, cz, int32_t(std::floor(c.radius)), int32_t(std::floor(c.radius * c_sqrt2))});
    startInside = startInside || m_avoidAreas.back().contains(m_start.x, m_start.z);
  }
  if (startInside && moveStartOutOfAvoidAreas(circles)) start = m_start;
  return true;
}

bool AStarLocalSearch::moveStartOutOfAvoidAreas(const std::vector<AvoidCircle>& circles) {
  const int32_t base = m_context->getBaseLevel();
  const int32_t g = int32_t(1) << base;
  const int32_t sizeX = m_context->getSearchMap().sizeX();
  const int32_t sizeZ = m_context->getSearchMap().sizeZ();
  const int32_t ox = cellOrigin(m_start.x, base);
  const int32_t oz = cellOrigin(m_start.z, base);
  int32_t minX = ox, maxX = ox, minZ = oz, maxZ = oz;
  bool stopped[4] = {false, false, false, false};  // min x, max x, min z, max z
  auto candidateOk = [&](int32_t x, int32_t z) {
    if (!isFree(x, z, base) || inAvoidArea(x, z)) return false;
    for (const AvoidCircle& c : circles)
      if (segmentMeetsCircle(float(m_start.x), float(m_start.z), float(x), float(z), c)) return false;
    return true;
  };
  for (int32_t step = 0; step < c_maxRingSteps; ++step) {
    if (minX - g < 0) stopped[0] = true; else minX -= g;
    if (maxX + g >= sizeX) stopped[1] = true; else maxX += g;
    if (minZ - g < 0) stopped[2] = true; else minZ -= g;
    if (maxZ + g >= sizeZ) stopped[3] = true; else maxZ += g;
    if (stopped[0] && stopped[1] && stopped[2] && stopped[3]) return false;
    bool found = false;
    int32_t bestX = 0, bestZ = 0, bestDistance = 0;
    auto offer = [&](int32_t x, int32_t z) {
      if (!candidateOk(x, z)) return;
      const int32_t distance = std::abs(x - m_start.x) + std::abs(z - m_start.z);
      if (!found || distance < bestDistance) {
        found = true;
        bestX = x;
        bestZ = z;
        bestDistance = distance;
      }
    };
    if (!stopped[0]) for (int32_t z = minZ; z <= maxZ; z += g) offer(minX, z);
    if (!stopped[1]) for (int32_t z = minZ; z <= maxZ; z += g) offer(maxX, z);
    if (!stopped[2]) for (int32_t x = minX; x <= maxX; x += g) offer(x, minZ);
    if (!stopped[3]) for (int32_t x = minX; x <= maxX; x += g) offer(x, maxZ);
    if (found) {
      m_start.x = bestX;
      m_start.z = bestZ;
      return true;
    }
  }
  return false;
}

void AStarLocalSearch::setupCellLink(SearchTypeContext& context, const MapPos& start, const MapPos& goal,
                                     const MapPos& rectMin, const MapPos& rectMax) {
  setupCommon(context, start, goal, LSMCellLink);
  goalRadius = 2;
  m_goalDiagonal = 2;
  m_rectMin = rectMin;
  m_rectMax = rectMax;
}

void AStarLocalSearch::setupFreeRect(SearchTypeContext& context, const MapPos& start, const MapPos& point) {
  setupCommon(context, start, point, LSMFreeRect);
  goalRadius = 0;
  m_goalDiagonal = 0;
  m_freeKey = start;
  growRect(context, point, m_freeMin, m_freeMax);
  m_rectMin = m_freeMin;
  m_rectMax = m_freeMax;
}

void AStarLocalSearch::setupFreeRectAt(SearchTypeContext& context, const MapPos& point) {
  if (m_context == &context && m_mode == LSMFreeRect && point == m_freeKey) return;
  setupFreeRect(context, point, point);
}

int32_t AStarLocalSearch::findLevel(const SearchTypeContext& context, MapPos& pos) {
  // The maps check nothing: a point off the level is on no free cell.
  const SearchMap& searchMap = context.getSearchMap();
  if (pos.x < 0 || pos.z < 0 || pos.x >= searchMap.sizeX() || pos.z >= searchMap.sizeZ()) return -1;
  for (int32_t level = context.getHighestLevel(); level >= context.getBaseLevel(); --level) {
    const BlockMap* map = searchMap.getLevel(level);
    if (map && map->getValue(MapPos{pos.x, 0, pos.z}) == 0) {
      pos.x = cellCentre(pos.x, level);
      pos.z = cellCentre(pos.z, level);
      return level;
    }
  }
  return -1;
}

void AStarLocalSearch::heightOfMapPos(const SearchTypeContext& context, MapPos& pos) {
  // Map cells to world units and the height back to vertical cells.
  const PathfindingGrid& grid = getPathfindingGrid();
  tes2::geom::ITerrain* terrain = context.getSearchMap().getTerrain();
  const float h = terrain ? terrain->getHeight(float(pos.x) * grid.scale[0], float(pos.z) * grid.scale[2]) : 0.0f;
  pos.y = int32_t(h * grid.inverseScale[1]);
}

bool AStarLocalSearch::growRect(const SearchTypeContext& context, const MapPos& point, MapPos& min, MapPos& max) {
  MapPos seed = point;
  const int32_t level = findLevel(context, seed);
  if (level < 0) return false;
  const int32_t a = int32_t(1) << level;
  const BlockMap* map = context.getSearchMap().getLevel(level);
  const int32_t sizeX = context.getSearchMap().sizeX();
  const int32_t sizeZ = context.getSearchMap().sizeZ();
  const int32_t sx = cellOrigin(point.x, level);
  const int32_t sz = cellOrigin(point.z, level);
  auto lineFree = [&](int32_t x0, int32_t z0, int32_t x1, int32_t z1) {  // inclusive cell origins
    if (x0 < 0 || z0 < 0 || x1 >= sizeX || z1 >= sizeZ) return false;
    for (int32_t z = z0; z <= z1; z += a)
      for (int32_t x = x0; x <= x1; x += a)
        if (map->getValue(MapPos{x, 0, z}) != 0) return false;
    return true;
  };
  int64_t bestArea = -1;
  for (int32_t k = 0; k < 4; ++k) {
    int32_t x0 = sx, z0 = sz, x1 = sx, z1 = sz;  // origins of the extreme cells
    bool stopped[4] = {false, false, false, false};
    int32_t attempts = 0;
    for (int32_t side = k; attempts < c_growAttempts; side = (side + 1) % 4) {
      if (stopped[0] && stopped[1] && stopped[2] && stopped[3]) break;
      if (stopped[side]) continue;
      ++attempts;
      bool grown = false;
      switch (side) {
        case 0: grown = lineFree(x0, z1 + a, x1, z1 + a); if (grown) z1 += a; break;
        case 1: grown = lineFree(x1 + a, z0, x1 + a, z1); if (grown) x1 += a; break;
        case 2: grown = lineFree(x0, z0 - a, x1, z0 - a); if (grown) z0 -= a; break;
        default: grown = lineFree(x0 - a, z0, x0 - a, z1); if (grown) x0 -= a; break;
      }
      if (!grown) stopped[side] = true;
    }
    const int64_t area = int64_t(x1 - x0 + a) * int64_t(z1 - z0 + a);
    if (area > bestArea) {
      bestArea = area;
      min = MapPos{x0 - a, 0, z0 - a};
      max = MapPos{x1 + a + a, 0, z1 + a + a};
    }
  }
  return true;
}

bool AStarLocalSearch::insideRect(int32_t x, int32_t z) const {
  const bool inX = m_rectMin.x == m_rectMax.x || (m_rectMin.x <= x && x < m_rectMax.x);
  const bool inZ = m_rectMin.z == m_rectMax.z || (m_rectMin.z <= z && z < m_rectMax.z);
  return inX && inZ;
}

bool AStarLocalSearch::inAvoidArea(int32_t x, int32_t z) const {
  return std::any_of(m_avoidAreas.begin(), m_avoidAreas.end(), [&](const AvoidArea& a) { return a.contains(x, z); });
}

bool AStarLocalSearch::insideLevel(int32_t x, int32_t z) const {
  return x >= 0 && z >= 0 && x < m_context->getSearchMap().sizeX() && z < m_context->getSearchMap().sizeZ();
}

bool AStarLocalSearch::isFree(int32_t x, int32_t z, int32_t level) const {
  if (!insideLevel(x, z)) return false;
  const BlockMap* map = m_context->getSearchMap().getLevel(level);
  return map && map->getValue(MapPos{x, 0, z}) == 0;
}

bool AStarLocalSearch::qualifies(int32_t x, int32_t z, int32_t level) const {
  return isFree(x, z, level) && (!m_confined || insideRect(x, z));
}

int32_t AStarLocalSearch::estimateAt(int32_t x, int32_t y, int32_t z) const {
  return 16 * (3 * nearest(float(std::abs(m_goal.y - y))) + std::abs(m_goal.x - x) + std::abs(m_goal.z - z));
}

void AStarLocalSearch::initStart(AStarNode& node) {
  if (m_startLevel < 0) m_startLevel = findLevel(*m_context, m_start);
  m_start.y = int32_t(terrainHeight(*m_context, m_start.x, m_start.z, nullptr));
  node.x = m_start.x;
  node.y = m_start.y;
  node.z = m_start.z;
  node.tag = m_startLevel;
}

void AStarLocalSearch::initGoal(AStarNode& node) {
  if (m_goalLevel < 0) {
    m_goalLevel = findLevel(*m_context, m_goal);
    if (m_goalLevel < 0) m_goalLevel = m_context->getBaseLevel();
  }
  m_goalCell = MapPos{cellOrigin(m_goal.x, m_goalLevel), 0, cellOrigin(m_goal.z, m_goalLevel)};
  m_goal.y = int32_t(terrainHeight(*m_context, m_goal.x, m_goal.z, nullptr));
  m_exactGoal.y = m_goal.y;
  node.x = m_goal.x;
  node.y = m_goal.y;
  node.z = m_goal.z;
  node.tag = m_goalLevel;
}

int32_t AStarLocalSearch::estimate(const AStarNode& node) { return estimateAt(node.x, node.y, node.z); }

bool AStarLocalSearch::isGoal(AStarNode& node) {
  if (m_mode == LSMFreeRect) return insideRect(node.x, node.z);
  const int32_t level = node.tag;
  if (level > 0 && level < 31 && cellOrigin(node.x, level) == m_goalCell.x &&
      cellOrigin(node.z, level) == m_goalCell.z) {
    node.x = m_exactGoal.x;
    node.y = m_exactGoal.y;
    node.z = m_exactGoal.z;
    return true;
  }
  const int32_t dx = std::abs(node.x - m_exactGoal.x);
  const int32_t dz = std::abs(node.z - m_exactGoal.z);
  return dx <= goalRadius && dz <= goalRadius && dx + dz <= m_goalDiagonal;
}

void AStarLocalSearch::writeSuccessor(const AStarNode& node, int32_t x, int32_t z, int32_t level, AStarNode& out,
                                      float& cost) const {
  tes2::Vec3 normal;
  const float h = terrainHeight(*m_context, x, z, &normal);
  const std::vector<int32_t>& levelCost = m_context->getLevelCost();
  const int32_t extra = size_t(level) < levelCost.size() ? levelCost[size_t(level)] : 0;
  const float steep = 1.0f - std::fabs(normal.y);
  const int32_t terrain = nearest(16.0f * (3.0f * std::fabs(float(node.y) - h) + 7.0f * steep * steep));
  cost = float(16 * ((int32_t(1) << level) + extra) + terrain);
  out.x = x;
  out.y = int32_t(h);
  out.z = z;
  out.tag = level;
  out.h = estimateAt(x, out.y, z);
}

int32_t AStarLocalSearch::addSmaller(const AStarNode& node, int32_t ox, int32_t oz, int32_t level, int32_t a,
                                     int32_t b, AStarNode** slots, float* costs, int32_t count) const {
  const int32_t base = m_context->getBaseLevel();
  if (level <= base) return 0;
  const int32_t h = int32_t(1) << (level - 1);
  int32_t halves[2][2];
  if (a > 0) halves[0][0] = ox + h, halves[0][1] = oz, halves[1][0] = ox + h, halves[1][1] = oz + h;
  else if (a < 0) halves[0][0] = ox, halves[0][1] = oz, halves[1][0] = ox, halves[1][1] = oz + h;
  else if (b > 0) halves[0][0] = ox, halves[0][1] = oz + h, halves[1][0] = ox + h, halves[1][1] = oz + h;
  else halves[0][0] = ox, halves[0][1] = oz, halves[1][0] = ox + h, halves[1][1] = oz;
  int32_t added = 0;
  for (const auto& half : halves) {
    if (count + added >= maxSuccessors) break;
    const int32_t fine = level - 1;
    const int32_t nx = half[0] + a * h;
    const int32_t nz = half[1] + b * h;
    const int32_t cx = fine > 0 ? nx + (h >> 1) : nx;
    const int32_t cz = fine > 0 ? nz + (h >> 1) : nz;
    if (qualifies(cx, cz, fine) && !(m_mode == LSMAvoid && inAvoidArea(cx, cz))) {
      writeSuccessor(node, cx, cz, fine, *slots[count + added], costs[count + added]);
      ++added;
    } else {
      added += addSmaller(node, half[0], half[1], fine, a, b, slots, costs, count + added);
    }
  }
  return added;
}

int32_t AStarLocalSearch::expand(const AStarNode& node, AStarNode** slots, float* costs) {
  if (m_startLevel < 0 || m_mode == LSMFreeRect) return 0;
  static constexpr int32_t c_steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  const int32_t level = node.tag;
  const int32_t highest = m_context->getHighestLevel();
  const int32_t size = int32_t(1) << level;
  const int32_t ox = cellOrigin(node.x, level);
  const int32_t oz = cellOrigin(node.z, level);
  const bool avoid = m_mode == LSMAvoid;
  int32_t count = 0;
  for (const auto& step : c_steps) {
    if (count >= maxSuccessors) break;
    const int32_t a = step[0];
    const int32_t b = step[1];
    bool done = false;
    // A larger cell across the edge of the node's larger block.
    for (int32_t big = highest; big > level && !done; --big) {
      const int32_t bs = int32_t(1) << big;
      const int32_t bx = cellOrigin(node.x, big);
      const int32_t bz = cellOrigin(node.z, big);
      const bool atEdge = (a > 0 && ox == bx + bs - size) || (a < 0 && ox == bx) || (b > 0 && oz == bz + bs - size) ||
                          (b < 0 && oz == bz);
      if (!atEdge) continue;
      const int32_t cx = bx + a * bs + bs / 2;
      const int32_t cz = bz + b * bs + bs / 2;
      if (!qualifies(cx, cz, big)) continue;
      if (avoid && inAvoidArea(cx, cz)) break;
      writeSuccessor(node, cx, cz, big, *slots[count], costs[count]);
      ++count;
      done = true;
    }
    if (done) continue;
    const int32_t cx = level > 0 ? ox + a * size + size / 2 : node.x + a;
    const int32_t cz = level > 0 ? oz + b * size + size / 2 : node.z + b;
    if (qualifies(cx, cz, level) && !(avoid && inAvoidArea(cx, cz))) {
      writeSuccessor(node, cx, cz, level, *slots[count], costs[count]);
      ++count;
      continue;
    }
    count += addSmaller(node, ox, oz, level, a, b, slots, costs, count);
  }
  return count;
}

}  // namespace orka::ks::ai
