// Following the active path: which local position the bot aims at, dropping
// the positions it reached, and the counters that notice a bot making no
// progress (stuck after 150 frames, failed after 400).
#include <algorithm>
#include <cmath>

#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/navigation/PotentialObstacles.h"

namespace orka::ks::ai {

namespace {

float distanceSquared(const tes2::Vec2& a, const MapPos& b) {
  const float dx = float(b.x) - a.x, dz = float(b.z) - a.y;
  return dx * dx + dz * dz;
}

}  // namespace

float BotPaths::botRadius(float boundingRadius, float centreOffset) {
  float radius = boundingRadius - centreOffset;
  if (radius <= 0.5f) radius = 0.5f;
  return radius * 0.99f;
}

bool BotPaths::isPathFinished() const {
  return m_active->state == PCSComplete && m_active->local.size() == 1 && !(m_active->flags & PathCache::c_flagStuck);
}

void BotPaths::requestReplan() {
  for (int32_t i = 0; i < 3; ++i) m_caches[i].flags |= PathCache::c_flagReplan;
}

bool BotPaths::replanAroundObstacles(BotPathContext& context, PathCache& cache) {
  std::vector<tes2::Vec3> trail;
  if (!context.obstacles->buildStartTrail(context, trail)) {
    cache.state = PCSNone;
    return false;
  }
  if (cache.state == PCSLocal && (cache.flags & PathCache::c_flagWaypointConsumed) &&
      (cache.strategic.empty() || !(cache.strategic.front() == cache.lastWaypoint)))
    cache.strategic.push_front(cache.lastWaypoint);
  if (cache.state == PCSComplete) cache.state = PCSLocal;
  cache.local.clear();
  for (const tes2::Vec3& point : trail) cache.local.push_back(truncatedMapPos(point));
  context.obstacles->clearChanged();
  cache.flags &= ~PathCache::c_flagReplan;
  release(context.pathfinding);
  return true;
}

// A potential obstacle circle across the straight line from the collision
// centre to the target.
bool BotPaths::aimIsBlocked(const BotPathContext& context, const MapPos& target) const {
  const tes2::Vec2& c = context.collisionCentre;
  const float dx = float(target.x) - c.x, dz = float(target.z) - c.y;
  const float len = std::sqrt(dx * dx + dz * dz);
  if (len < 1.0f) return false;
  const float ux = dx / len, uz = dz / len;
  for (const AvoidCircle& circle : context.obstacleCircles) {
    const float ox = circle.x - c.x, oz = circle.z - c.y;
    const float across = std::fabs(-uz * ox + ux * oz);
    const float along = ux * ox + uz * oz;
    if (across < circle.radius && -circle.radius < along && along < len + circle.radius) return true;
  }
  return false;
}

bool BotPaths::getAimPosition(BotPathContext& context, bool& finished, MapPos& out) {
  finished = false;
  PathCache& cache = *m_active;
  if (cache.state == PCSNone || !context.pathfinding) return false;
  IAIPathfinding& pf = *context.pathfinding;
  // Below full detail too when a new obstacle stands across the way to the
  // first position, the one such a bot aims at: it pushed at it for good.
  // Otherwise the next search leg takes the obstacles in.
  const bool hasObstacles = context.obstacles && context.obstacles->hasObstacles();
  if (cache.state != PCSStrategic && hasObstacles && (cache.flags & PathCache::c_flagReplan) &&
      (context.lod == BLLFull || (!cache.local.empty() && aimIsBlocked(context, cache.local.front()))) &&
      !replanAroundObstacles(context, cache))
    return false;
  if (cache.local.empty()) return false;
  if (context.lod != BLLFull) {
    cache.aimingPos = 0;
    // A known obstacle that stays across the way to the first position holds
    // such a bot against it: a search leg's path can run through a parked
    // jeep, whose circles the search takes in as a few cells each, and a
    // light soldier pushed at it for minutes. He gives the path up as a bot
    // at full detail does when it finds no way on.
    if (hasObstacles && cache.state != PCSStrategic && m_runningSearch < 0 &&
        aimIsBlocked(context, cache.local.front())) {
      countStill();
      if (m_obstruction.requestCount > c_failFrames) {
        cache.state = PCSNone;
        release(context.pathfinding);
        return false;
      }
    } else {
      m_obstruction = {};
    }
    finished = isPathFinished();
    out = cache.local.front();
    return true;
  }

  const tes2::Vec2 position(context.worldPosition.x, context.worldPosition.z);
  cache.aimingPos = 0;
  bool stuck = false;
  if (pf.isValidPosition(context.vehicle, truncatedMapPos(context.worldPosition))) {
    const int32_t n = std::min(int32_t(cache.local.size()), pf.getSmoothing(context.vehicle));
    const int32_t level = pf.getSmoothingLevel(context.vehicle);
    int32_t taken = -1;
    for (int32_t i = n - 1; i >= 0 && taken < 0; --i) {
      const MapPos& target = cache.local[size_t(i)];
      tes2::Vec2 last;
      if (!pf.walkLineOnLevel(context.vehicle, position, tes2::Vec2(float(target.x), float(target.z)), level, last))
        continue;
      if (!hasObstacles || !aimIsBlocked(context, target)) taken = i;
    }
    if (taken >= 0) {
      cache.aimingPos = taken;
    } else if (m_runningSearch < 0) {
      countStill();
      stuck = true;
    }
  }
  if (cache.aimingPos >= int32_t(cache.local.size())) cache.aimingPos = 0;
  out = cache.local[size_t(cache.aimingPos)];

  if (!stuck && m_runningSearch < 0) {
    const float dx = cache.goalX - position.x, dz = cache.goalZ - position.y;
    const bool away = dx * dx + dz * dz >= context.botRadius * context.botRadius;
    const bool turning = context.speed >= 1.0f && context.angularVelocityY >= 0.1f;
    if (away || turning) {
      m_obstruction = {};
    } else {
      countStill();
    }
    stuck = m_obstruction.requestCount > c_stuckFrames;
  }
  if (stuck)
    cache.flags |= PathCache::c_flagStuck;
  else
    cache.flags &= ~PathCache::c_flagStuck;

  if (m_obstruction.requestCount > c_failFrames) {
    cache.state = PCSNone;
    release(context.pathfinding);
    return false;
  }
  finished = isPathFinished();
  return true;
}

bool BotPaths::updatePathProgress(const BotPathContext& context) {
  const tes2::Vec2& c = context.collisionCentre;
  const float r = context.botRadius;
  for (PathCache& cache : m_caches) {
    cache.progress = 0;
    if (cache.state == PCSNone || cache.local.empty()) continue;
    if (distanceSquared(c, cache.local.front()) < r * r) {
      cache.progress = 1;
      continue;
    }
    if (cache.local.size() < 2) continue;
    const MapPos& p0 = cache.local.front();
    const MapPos& q = cache.local[size_t(cache.aimingPos > 0 ? std::min<size_t>(size_t(cache.aimingPos),
                                                                                 cache.local.size() - 1)
                                                              : 1)];
    const float ax = float(q.x - p0.x), az = float(q.z - p0.z);
    const float bx = c.x - float(p0.x), bz = c.y - float(p0.z);
    if (ax * bx + az * bz >= 0.0f) cache.progress = 2;
  }
  const bool progressed = m_active->progress != 0;
  for (PathCache& cache : m_caches) {
    if (cache.progress == 0) continue;
    const bool keep = cache.progress == 2 && &cache == m_active && cache.aimingPos == 0;
    if (cache.local.size() > 1 && !keep) {
      cache.lastPassed = cache.local.front();
      cache.local.pop_front();
      if (cache.aimingPos > 0) --cache.aimingPos;
    }
    cache.progress = 0;
  }
  return progressed;
}

}  // namespace orka::ks::ai
