#include "ai/actionplan/BAPMoveActions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "ai/bot/bots/Bot.h"
#include "ai/planinterpreter/ControlFunctions.h"

namespace orka::ks::ai {

namespace {

tes2::Vec2 planeOf(const tes2::Vec3& v) { return {v.x, v.z}; }
tes2::Vec2 minus(const tes2::Vec2& a, const tes2::Vec2& b) { return {a.x - b.x, a.y - b.y}; }
float lengthOf(const tes2::Vec2& v) { return std::sqrt(v.lengthSquared()); }
tes2::Vec2 cellPoint(const MapPos& cell) { return {float(cell.x), float(cell.z)}; }

}  // namespace

BAPAMoveTo::BAPAMoveTo(const tes2::Vec3& goal, float speed, float speedLimit, std::unique_ptr<BAPCondition> end,
                       uint32_t maskLow, uint32_t maskHigh, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_pose(1, 3, 1.0f + 14.0f * drawPlanUnit(), 2, 0.0f, 10.0f),
      m_goal(goal),
      m_speed(speed),
      m_speedLimit(speedLimit),
      m_end(adoptCondition(std::move(end), this)) {}

bool BAPAMoveTo::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

// --- straight ---

BAPAMoveToDirect::BAPAMoveToDirect(const void*, const tes2::Vec3& goal, float speed, float speedLimit,
                                   std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                   int32_t creator, bool driveOption)
    : BAPAMoveTo(goal, speed, speedLimit, std::move(end), maskLow, maskHigh, creator),
      m_target(goal.x, goal.z),
      m_option(driveOption) {}

tes2::Vec2 BAPAMoveToDirect::getTarget(bool* hasTarget) {
  if (hasTarget) *hasTarget = m_hasTarget;
  return {m_goal.x, m_goal.z};
}

// --- to a point along a path ---

BAPAMoveToFinding::BAPAMoveToFinding(IBot* bot, const tes2::Vec3& goal, float speed, float speedLimit,
                                     std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                     int32_t creator, bool primarySearch, float tolerance)
    : BAPAMoveTo(goal, speed, speedLimit, std::move(end), maskLow, maskHigh, creator),
      m_bot(dynamic_cast<IControlledBot*>(bot)),
      m_arrival(std::fabs(tolerance)) {
  m_hasTarget = m_bot && m_bot->startPathSearch(goal, primarySearch ? 0 : 1, tolerance);
  if (m_hasTarget) {
    MapPos cell;
    m_hasTarget = m_bot->getNextWaypoint(m_waypointFlag, cell);
    m_waypoint = cellPoint(cell);
  }
}

tes2::Vec2 BAPAMoveToFinding::getTarget(bool* hasTarget) {
  if (hasTarget) *hasTarget = m_hasTarget;
  return m_waypoint;
}

float BAPAMoveToFinding::getTolerance() const { return m_bot ? m_bot->getArrivalRadius() : m_arrival; }

bool BAPAMoveToFinding::update(IBot& bot, bool) {
  if (!m_bot) {
    m_hasTarget = false;
    return false;
  }
  const bool moved = m_bot->followPath();
  MapPos cell;
  m_hasTarget = m_bot->getNextWaypoint(m_waypointFlag, cell);
  m_waypoint = cellPoint(cell);
  if (m_arrival == 0.0f && bot.isPathComplete()) {
    // The exact end of the path rather than its cell.
    const tes2::Vec2 end = m_bot->getPathEndPoint();
    if (int32_t(end.x) == cell.x && int32_t(end.y) == cell.z) m_waypoint = end;
  }
  return moved;
}

// --- near an object ---

BAPAMoveToObjectFinding::BAPAMoveToObjectFinding(IBot* bot, AIObjectHandle target, float maxApproach, float speed,
                                                 float speedLimit, std::unique_ptr<BAPCondition> end,
                                                 uint32_t maskLow, uint32_t maskHigh, int32_t creator,
                                                 bool searchMode, std::unique_ptr<BAPCondition> replan,
                                                 float approachDistance)
    : BAPAMoveTo(tes2::Vec3{}, speed, speedLimit, std::move(end), maskLow, maskHigh, creator),
      m_target(target),
      m_maxApproach(maxApproach),
      m_searchMode(searchMode),
      m_bot(dynamic_cast<IControlledBot*>(bot)),
      m_replan(adoptCondition(std::move(replan), this)),
      m_approachDistance(std::min(approachDistance, maxApproach)) {
  computeApproach();
  if (m_pathValid) fetchWaypoint();
}

void BAPAMoveToObjectFinding::fetchWaypoint() {
  MapPos cell;
  m_pathValid = m_bot->getNextWaypoint(m_waypointFlag, cell);
  m_waypoint = cellPoint(cell);
}

tes2::Vec2 BAPAMoveToObjectFinding::getTarget(bool* hasTarget) {
  if (hasTarget) *hasTarget = m_pathValid;
  return m_waypoint;
}

float BAPAMoveToObjectFinding::getTolerance() const { return m_bot ? m_bot->getArrivalRadius() : 0.0f; }

void BAPAMoveToObjectFinding::computeApproach() {
  m_pathValid = false;
  if (!m_bot) return;
  ObjectPlace own;
  ObjectPlace target;
  if (!m_bot->getPlace(m_bot->getObjectHandle(), own) || !m_bot->getPlace(m_target, target)) return;
  const int32_t searchType = m_searchMode ? 2 : 3;
  IApproachGrid* grid = m_bot->getApproachGrid(searchType);
  if (!grid) return;
  const float radius = target.hasSize ? 1.1f * target.radius : FLT_MAX;

  tes2::Vec2 b = planeOf(own.position);
  if (!grid->isFree(b)) {
    // No motion part of ours holds an anchor point: a soldier pushed onto a
    // blocked cell (a house's band) then failed every approach, and stood in
    // his change to a jeep 30 units off for good, its plan failing each time
    // he chose it. He sets out from the nearest free cell instead.
    MapPos cell;
    if (own.hasAnchor)
      b = own.anchor;
    else if (grid->nearestFreeCell({int32_t(std::floor(b.x)), 0, int32_t(std::floor(b.y))}, cell))
      b = cellPoint(cell);
    else
      return;
  }
  const tes2::Vec2 t = planeOf(target.position);
  const tes2::Vec2 d = minus(t, b);
  tes2::Vec3 point;
  if (lengthOf(d) > m_approachDistance) {
    tes2::Vec2 found;
    if (grid->isFree(t)) {
      point = target.position;
    } else if (target.hasAnchor && grid->isFree(target.anchor) &&
               lengthOf(minus(target.anchor, t)) <= m_maxApproach) {
      point = {target.anchor.x, target.position.y, target.anchor.y};
    } else if (grid->firstFreeToward(t, b, found) && lengthOf(minus(found, t)) <= m_maxApproach) {
      point = {found.x, 0.0f, found.y};
    } else {
      MapPos cell;
      const MapPos around{int32_t(std::floor(t.x)), 0, int32_t(std::floor(t.y))};
      if (!grid->nearestFreeCell(around, cell)) return;
      if (!grid->firstFreeToward(t, cellPoint(cell), found) || lengthOf(minus(found, t)) > m_maxApproach) return;
      point = {found.x, 0.0f, found.y};
    }
  } else {
    const tes2::Vec2 forward = unitPlaneVector(planeOf(own.forward));
    const tes2::Vec2 back{b.x - m_maxApproach * forward.x, b.y - m_maxApproach * forward.y};
    tes2::Vec2 walked;
    if (grid->walkToward(b, back, walked) && lengthOf(minus(walked, t)) >= m_approachDistance) {
      point = {walked.x, 0.0f, walked.y};
    } else {
      std::vector<MapPos> cells;
      grid->collectFreeCells({int32_t(std::floor(b.x)), 0, int32_t(std::floor(b.y))}, int32_t(m_maxApproach), cells);
      tes2::Vec2 dir = d;
      if (lengthOf(dir) < 0.001f || cells.empty()) return;
      dir = unitPlaneVector(dir);
      const float wanted = m_approachDistance * m_approachDistance;
      float best = 0.0f;
      const MapPos* winner = nullptr;
      for (const MapPos& cell : cells) {
        const tes2::Vec2 c = cellPoint(cell);
        const float d2 = minus(t, c).lengthSquared();
        if (d2 <= wanted) continue;
        const tes2::Vec2 e = unitPlaneVector(minus(c, b));
        const float score =
            std::clamp(d2 / (5.0f * wanted), 0.0f, 1.0f) * std::fabs(1.0f - (e.x * dir.x + e.y * dir.y));
        if (score > best) {
          best = score;
          winner = &cell;
        }
      }
      if (!winner) return;
      point = {float(winner->x), 0.0f, float(winner->z)};
    }
  }
  m_goal = point;
  m_waypointFlag = false;
  m_pathValid = m_bot->startPathSearch(point, searchType, std::min(m_maxApproach, radius));
}

bool BAPAMoveToObjectFinding::update(IBot& bot, bool) {
  ObjectPlace place;
  if (!m_bot || !m_bot->getPlace(m_bot->getObjectHandle(), place) || !m_bot->getPlace(m_target, place)) {
    m_pathValid = false;
    return false;
  }
  if (!m_replan || !m_replan->evaluate(bot)) {
    m_replanArmed = false;
  } else if (!m_replanArmed) {
    m_replanArmed = true;
    computeApproach();
  } else if (bot.isPathComplete()) {
    computeApproach();
  }
  if (!m_pathValid) return false;
  const bool moved = m_bot->followPath();
  fetchWaypoint();
  return moved;
}

}  // namespace orka::ks::ai

namespace orka::ks::ai {

BAPAMoveTo3dDirection::BAPAMoveTo3dDirection(const tes2::Vec3& goal, int32_t, int32_t, const tes2::Vec3& direction,
                                             std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                             float height, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_height(height),
      m_goal(goal),
      m_direction(direction),
      m_end(adoptCondition(std::move(end), this)) {}

BAPAMoveTo3dDirection::BAPAMoveTo3dDirection(float distanceAhead, int32_t, int32_t, std::unique_ptr<BAPCondition> end,
                                             uint32_t maskLow, uint32_t maskHigh, float height, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_height(height),
      m_end(adoptCondition(std::move(end), this)),
      m_distanceAhead(distanceAhead),
      m_pending(true) {}

void BAPAMoveTo3dDirection::setUpGoal(IBot& bot) {
  auto* controlled = dynamic_cast<IControlledBot*>(&bot);
  ObjectPlace place;
  // Without the aircraft the goal stays pending for a later read.
  if (!controlled || !controlled->getPlace(controlled->getObjectHandle(), place)) return;
  m_pending = false;
  m_goal = place.position + place.forward * m_distanceAhead;
  m_goal.y = m_height;
  const tes2::Vec2 flat = unitPlaneVector({place.forward.x, place.forward.z});
  m_direction = {flat.x, 0.0f, flat.y};
}

const tes2::Vec3& BAPAMoveTo3dDirection::getGoal(IBot& bot) {
  if (m_pending) setUpGoal(bot);
  return m_goal;
}

const tes2::Vec3& BAPAMoveTo3dDirection::getDirection(IBot& bot) {
  if (m_pending) setUpGoal(bot);
  return m_direction;
}

bool BAPAMoveTo3dDirection::execute(IBot& bot, bool& ok, bool& finished) {
  if (m_pending) setUpGoal(bot);
  ok = false;
  finished = true;
  return false;
}

// --- in space ---

BAPAMoveTo3d::BAPAMoveTo3d(IBot* bot, const tes2::Vec3& goal, const void*, float speed, float speedLimit,
                           std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                           float minimumHeight, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_speed(speed),
      m_speedLimit(speedLimit),
      m_end(adoptCondition(std::move(end), this)),
      m_goal(goal),
      m_minimumHeight(minimumHeight) {
  auto* controlled = bot ? dynamic_cast<IControlledBot*>(bot) : nullptr;
  ObjectPlace place;
  if (controlled && controlled->getPlace(controlled->getObjectHandle(), place)) {
    m_clearance = place.clearance;
    m_plane.forward = place.forward;
    m_plane.up = place.up;
    m_plane.right = place.right;
  }
}

bool BAPAMoveTo3d::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

BAPAMoveTo3dObject::BAPAMoveTo3dObject(IBot* bot, AIObjectHandle target, float followDistance, float speed,
                                       float defaultTargetSpeed, float minimumHeight,
                                       std::unique_ptr<BAPCondition> end, uint32_t maskLow, uint32_t maskHigh,
                                       int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_bot(bot ? dynamic_cast<IControlledBot*>(bot) : nullptr),
      m_target(target),
      m_followDistance(followDistance),
      m_speed(speed),
      m_defaultTargetSpeed(defaultTargetSpeed),
      m_end(adoptCondition(std::move(end), this)),
      m_minimumHeight(minimumHeight) {
  ObjectPlace place;
  if (m_bot && m_bot->getPlace(target, place)) m_targetMobile = place.mobile;
}

bool BAPAMoveTo3dObject::execute(IBot&, bool& ok, bool& finished) {
  ok = false;
  finished = true;
  return false;
}

const tes2::Vec3& BAPAMoveTo3dObject::getTargetPosition() {
  ObjectPlace place;
  if (m_bot && m_bot->getPlace(m_target, place)) m_lastTarget = m_targetMobile ? place.predicted : place.position;
  return m_lastTarget;
}

}  // namespace orka::ks::ai
