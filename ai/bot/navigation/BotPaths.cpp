#include "ai/bot/navigation/BotPaths.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ai/bot/world/MapPlane.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/navigation/PotentialObstacles.h"
#include "engine/core/Random.h"

namespace orka::ks::ai {

bool walkToRotatedOffset(const Vec2& offset, const Vec2& origin, const Vec2& start, int32_t vehicleId, float angle,
                         float scale, Vec2& out) {
  const float c = std::cos(angle), s = std::sin(angle);
  const Vec2 target(origin.x + scale * (c * offset.x - s * offset.y), origin.y + scale * (s * offset.x + c * offset.y));
  IAIPathfinding* pathfinding = getAIPathfinding();
  if (!pathfinding) {
    out = start;
    return false;
  }
  return pathfinding->walkLine(vehicleId, start, target, out);
}

namespace {

// The valid cell nearest a point, by the distance to the cell's middle, that
// lies in a strategic area and within the distance a path's first position
// may be reused from; false when there is none. Not the map's nearest valid
// position: that is an area's representative point, which may lie blocks
// away, through the wall the bot stands in. The nearest may lie through a
// wall as well: a jeep that had rolled through a shed's doorway was given the
// cell beyond the wall beside it and pushed at the wall for minutes. So the
// nearest cell the bot can go to straight is taken when wayClear finds one.
bool nearestValidCell(IAIPathfinding& pf, int32_t vehicle, const tes2::Vec3& point, const BotPathContext& context,
                      MapPos& out) {
  const float reach = std::sqrt(BotPaths::c_reuseDistanceSquared);
  // No cell of the map within reach (a point off it, or not a number).
  const PathfindingGrid& grid = getPathfindingGrid();
  if (!(point.x > -reach && point.x < float(grid.size[0]) + reach && point.z > -reach &&
        point.z < float(grid.size[2]) + reach))
    return false;
  const MapPos centre = truncatedMapPos(point);
  const int32_t cells = int32_t(reach);
  std::vector<std::pair<float, MapPos>> found;
  for (int32_t z = centre.z - cells; z <= centre.z + cells; ++z)
    for (int32_t x = centre.x - cells; x <= centre.x + cells; ++x) {
      const float dx = float(x) + 0.5f - point.x, dz = float(z) + 0.5f - point.z;
      const float d2 = dx * dx + dz * dz;
      const MapPos cell{x, centre.y, z};
      MapPos area;
      if (d2 >= BotPaths::c_reuseDistanceSquared || !pf.isValidPosition(vehicle, cell) ||
          !pf.getStrategicArea(vehicle, cell, area))
        continue;
      found.push_back({d2, cell});
    }
  if (found.empty()) return false;
  // Nearest first; equal distances in the order of the scan, as before.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out = found.front().second;
  if (!context.wayClear) return true;
  // A few dozen line tests at most: the cells within reach of a doorway lie
  // among the first of them.
  constexpr size_t c_triedCells = 48;
  const tes2::Vec3 from{point.x, context.worldPosition.y, point.z};
  for (size_t i = 0; i < found.size() && i < c_triedCells; ++i) {
    const MapPos& cell = found[i].second;
    if (context.wayClear(from, {float(cell.x) + 0.5f, from.y, float(cell.z) + 0.5f})) {
      out = cell;
      break;
    }
  }
  return true;
}

}  // namespace

void PathCache::visit(const MapPos& pos) {
  if (state == PCSStrategic)
    strategic.push_back(pos);
  else if (state == PCSLocal)
    local.push_back(pos);
}

void PathCache::clear() {
  strategic.clear();
  local.clear();
  state = PCSNone;
  aimingPos = 0;
  progress = 0;
  flags = 0;
}

BotPaths::BotPaths() : m_active(&m_caches[0]) {}

BotPaths::~BotPaths() = default;

PathCache* BotPaths::cacheOf(int32_t kind) {
  switch (kind) {
    case PCFirst: return &m_caches[0];
    case PCSecond: return &m_caches[1];
    case PCThird:
    case PCThirdObject: return &m_caches[2];
    case PCAvoid: return &m_caches[3];
    default: return nullptr;
  }
}

void BotPaths::release(IAIPathfinding* pathfinding) {
  if (m_runningSearch >= 0 && pathfinding) pathfinding->releaseSearch(m_runningSearch);
  m_runningSearch = -1;
}

void BotPaths::setActiveCache(IAIPathfinding* pathfinding, int32_t kind) {
  PathCache* target = cacheOf(kind);
  if (!target) return;
  if (kind != m_activeCache) release(pathfinding);
  if (kind == PCAvoid && m_activeCache != PCAvoid) m_avoidOverriddenCache = m_activeCache;
  m_active = target;
  m_activeCache = kind;
}

void BotPaths::resetPaths(IAIPathfinding* pathfinding) {
  for (PathCache& cache : m_caches) cache.clear();
  release(pathfinding);
  setActiveCache(pathfinding, PCFirst);
  m_obstruction = {};
}

bool BotPaths::canReusePath(BotPathContext& context, PathCache& cache, const MapPos& resolvedGoal) {
  IAIPathfinding& pf = *context.pathfinding;
  if (cache.state == PCSNone || cache.local.empty()) return false;
  const bool sameCell = resolvedGoal.x == cache.resolvedGoal.x && resolvedGoal.z == cache.resolvedGoal.z;
  if (!sameCell && !(cache.state == PCSStrategic && pf.isSameStrategicArea(context.vehicle, resolvedGoal, cache.resolvedGoal)))
    return false;
  if (!pf.isPassable(context.vehicle, context.position)) return false;
  const MapPos& first = cache.local.front();
  const float dx = float(first.x) - context.position.x, dz = float(first.z) - context.position.y;
  if (dx * dx + dz * dz > c_reuseDistanceSquared) return false;
  Vec2 last;
  if (!pf.walkLine(context.vehicle, context.position, Vec2(float(first.x), float(first.z)), last)) return false;
  cache.aimingPos = 0;
  return true;
}

bool BotPaths::requestPath(BotPathContext& context, const tes2::Vec3& goal, int32_t kind, float goalRadius) {
  if (kind < PCFirst || kind > PCThirdObject || !context.pathfinding) return false;
  if (kind == PCThirdObject) kind = PCThird;
  PathCache& cache = *cacheOf(kind);
  IAIPathfinding& pf = *context.pathfinding;
  if (context.startTrail.empty()) context.startTrail.push_back({context.position.x, 0.0f, context.position.y});

  MapPos resolvedGoal;
  const MapPos goalCell = truncatedMapPos(goal);
  if (!pf.isPassable(context.vehicle, Vec2(goal.x, goal.z)) || !pf.getStrategicArea(context.vehicle, goalCell, resolvedGoal))
    return false;
  MapPos trailEnd = truncatedMapPos(context.startTrail.back());
  // A bot on a cell its map blocks (a jeep's light steps ended a hair inside
  // a wall's band) starts from the nearest valid cell instead: no search
  // starts on a blocked cell, and such a jeep had every path it asked for
  // refused and stood beside the wall for 100 s, until it was killed.
  bool blockedEnd = false;
  if (!pf.isValidPosition(context.vehicle, trailEnd)) {
    if (!nearestValidCell(pf, context.vehicle, context.startTrail.back(), context, trailEnd)) return false;
    blockedEnd = true;
  }
  MapPos resolvedStart;
  if (!pf.getStrategicArea(context.vehicle, trailEnd, resolvedStart)) return false;

  if (!(cache.flags & PathCache::c_flagReplan) && canReusePath(context, cache, resolvedGoal)) {
    setActiveCache(&pf, kind);
  } else {
    release(&pf);
    ++m_freshRequests;
    m_obstruction.requestCount = 0;
    setActiveCache(&pf, kind);
    cache.strategic.clear();
    cache.local.clear();
    cache.state = PCSStrategic;
    cache.aimingPos = 0;
    cache.progress = 0;
    for (const tes2::Vec3& point : context.startTrail) cache.local.push_back(truncatedMapPos(point));
    if (blockedEnd) cache.local.back() = trailEnd;
    cache.start = resolvedStart;
    cache.lastPassed = trailEnd;
    cache.flags = 0;
  }
  cache.goal = goalCell;
  cache.resolvedGoal = resolvedGoal;
  cache.goalX = goal.x;
  cache.goalZ = goal.z;
  cache.goalRadius = goalRadius;
  return true;
}

bool BotPaths::updatePathSearch(BotPathContext& context, double budget, bool& stillRunning, bool* waitingForSearch) {
  stillRunning = false;
  if (waitingForSearch) *waitingForSearch = false;
  PathCache& cache = *m_active;
  cache.budget = budget;
  if (!context.pathfinding) return false;
  switch (cache.state) {
    case PCSStrategic: return strategicStep(context, cache, stillRunning, waitingForSearch);
    case PCSLocal: return localStep(context, cache, stillRunning, waitingForSearch);
    case PCSComplete:
      if (m_activeCache == PCAvoid) setActiveCache(context.pathfinding, m_avoidOverriddenCache);
      return true;
    default:
      if (m_activeCache == PCAvoid) {
        setActiveCache(context.pathfinding, m_avoidOverriddenCache);
        m_active->state = PCSNone;
      }
      return false;
  }
}

bool BotPaths::strategicStep(BotPathContext& context, PathCache& cache, bool& stillRunning, bool* waitingForSearch) {
  IAIPathfinding& pf = *context.pathfinding;
  bool resume = true;
  if (m_runningSearch < 0) {
    if (pf.isSameStrategicArea(context.vehicle, cache.start, cache.resolvedGoal)) {
      cache.state = PCSLocal;
      return true;
    }
    if (!pf.acquireSearch(m_runningSearch)) {
      m_runningSearch = -1;
      if (waitingForSearch) *waitingForSearch = true;
      return true;
    }
    resume = false;
  }
  if (!pf.runStrategicSearch(m_runningSearch, context.vehicle, cache.start, cache.resolvedGoal, c_strategicTolerance,
                             cache.budget, &cache, stillRunning, resume)) {
    cache.state = PCSNone;
    release(&pf);
    return false;
  }
  if (stillRunning) return true;
  release(&pf);
  if (!cache.strategic.empty()) cache.strategic.pop_front();  // the start's own area
  if (cache.strategic.size() == 1) cache.strategic.pop_front();
  cache.state = PCSLocal;
  return true;
}

bool BotPaths::localStep(BotPathContext& context, PathCache& cache, bool& stillRunning, bool* waitingForSearch) {
  IAIPathfinding& pf = *context.pathfinding;
  bool resume = true;
  if (m_runningSearch < 0) {
    if (int32_t(cache.local.size()) >= pf.getSmoothing(context.vehicle)) return true;
    if (!pf.acquireSearch(m_runningSearch)) {
      m_runningSearch = -1;
      if (waitingForSearch) *waitingForSearch = true;
      return true;
    }
    resume = false;
    cache.flags &= ~PathCache::c_flagReplan;
    if (context.obstacles) context.obstacles->clearChanged();
    if (cache.strategic.empty()) {
      cache.legGoal = cache.goal;
      cache.legRadius = cache.goalRadius;
      // A goal inside an obstacle's circle is met at its rim, as the other
      // legs' goals are: the search refuses a goal inside one, and a jeep
      // sent beside a wall it had run into asked for that path for minutes.
      const float gx = float(cache.legGoal.x), gz = float(cache.legGoal.z);
      for (const AvoidCircle& circle : context.obstacleCircles)
        if (std::hypot(circle.x - gx, circle.z - gz) < circle.radius)
          cache.legRadius = std::max(cache.legRadius, circle.radius + 1.0f);
    } else {
      const uint32_t r = uint32_t(tes2::sharedRandom().next());
      float radius = float(((r >> 7) | 1u) + 1u) / 16777216.0f * 14.0f + 10.0f;
      for (const AvoidCircle& circle : context.obstacleCircles) radius = std::max(radius, circle.radius);
      cache.legRadius = radius + 1.0f;
      pf.getOwnAreaPosition(context.vehicle, cache.strategic.front(), cache.legGoal);
    }
  }
  if (cache.local.empty()) {
    cache.state = PCSNone;
    release(&pf);
    return false;
  }
  const MapPos from = cache.local.back();
  if (!pf.runLocalSearch(m_runningSearch, context.vehicle, from, cache.legGoal, cache.legRadius, cache.budget, &cache,
                         stillRunning, resume, context.obstacleCircles.empty() ? nullptr : &context.obstacleCircles)) {
    cache.state = PCSNone;
    release(&pf);
    return false;
  }
  if (stillRunning) return true;
  release(&pf);
  if (cache.strategic.empty()) {
    cache.state = PCSComplete;
  } else {
    cache.lastWaypoint = cache.strategic.front();
    cache.flags |= PathCache::c_flagWaypointConsumed;
    cache.strategic.pop_front();
  }
  return true;
}

}  // namespace orka::ks::ai
