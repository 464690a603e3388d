// The move orders' steps: each answers how urgent moving is and moves its
// target on as the bot passes waypoints, reaches or loses what it follows,
// or is blocked.
#include "ai/bot/bots/BotOrders.h"

#include <algorithm>
#include <cmath>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

float orderDistanceSquared(const tes2::Pos3& a, const tes2::Pos3& b) {
  const tes2::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Where a followed object is, and the radius its size asks for.
bool followedOrderPoint(AIObjectHandle handle, tes2::Pos3& point, float* radius) {
  AIObjectInformation* object = resolveAIObject(handle);
  if (!object) return false;
  point = object->getPosition();
  if (radius && object->getAIObject()) *radius = std::max(*radius, 2.0f * object->getAIObject()->getRadius());
  return true;
}

// The first waypoint goes to the back once the bot is near it.
float patrolOrderStep(std::vector<tes2::Pos3>& waypoints, bool& updated, bool& finished, bool near) {
  if (waypoints.empty()) {
    finished = true;
    return 0.0f;
  }
  if (near) {
    std::rotate(waypoints.begin(), waypoints.begin() + 1, waypoints.end());
    updated = true;
  }
  return 1.0f;
}

bool firstWaypointOf(const std::vector<tes2::Pos3>& waypoints, tes2::Pos3& out) {
  if (waypoints.empty()) return false;
  out = waypoints.front();
  return true;
}

StrategicArea* orderAreaOf(int32_t id) { return id < 0 ? nullptr : getStrategicAreaManager().getArea(id); }

// A new spot in the area for the bot's side, kept at the entry's height.
void repickInArea(const StrategicArea& area, int32_t side, tes2::Pos3& position) {
  tes2::Pos2 point;
  area.randomPositionInArea(side, 0.9f, point);
  position.x = point.x;
  position.z = point.y;
}

void appendEntryPositions(const std::vector<AreaPathEntry>& entries, std::vector<tes2::Pos3>& out) {
  for (const AreaPathEntry& entry : entries) out.push_back(entry.position);
}

}  // namespace

FollowObjectOrder::FollowObjectOrder(AIObjectHandle object, float radius)
    : m_object(object), m_radius(radius > 5.0f ? radius : 5.0f) {
  followedOrderPoint(m_object, m_target, &m_radius);
}

float FollowObjectOrder::update(const tes2::Pos3& position, Bot&) {
  if (m_blocked) return 0.0f;
  tes2::Pos3 point;
  if (!followedOrderPoint(m_object, point, nullptr)) {
    m_finished = true;
    return 0.0f;
  }
  const float d = orderDistanceSquared(position, point);
  const float r = m_radius * m_radius;
  m_lastDistanceSquared = d;
  if (d < r) {
    m_updated = true;
    return 0.0f;
  }
  if (orderDistanceSquared(m_target, point) > r) {
    m_target = point;
    m_updated = true;
  }
  return std::min(1.0f, d / (4.0f * r));
}

AreaPathOrder::AreaPathOrder(float minDistance, int32_t value, const std::vector<tes2::Pos3>& positions,
                             int32_t areaId)
    : m_minDistance(minDistance), m_value(value) {
  m_entries.reserve(positions.size());
  for (const tes2::Pos3& p : positions) m_entries.push_back({p, -1});
  if (!m_entries.empty()) m_entries.back().area = areaId;
}

bool AreaPathOrder::getTarget(tes2::Pos3& out) const {
  if (m_entries.empty()) return false;
  out = m_entries.front().position;
  return true;
}

float AreaPathOrder::update(const tes2::Pos3& position, Bot& bot) {
  if (m_entries.empty()) {
    m_finished = true;
    return 0.0f;
  }
  AreaPathEntry& e = m_entries.front();
  const float reach = std::ceil(m_minDistance) + bot.getPathTolerance();
  const float r = reach * reach;
  float d = vec2DistanceSquared(position, e.position);
  StrategicArea* area = orderAreaOf(e.area);
  const int32_t side = bot.getSide();

  if (m_entries.size() > 1) {
    if (d < r || (area && area->contains(position))) {
      m_entries.erase(m_entries.begin());
      m_updated = true;
      m_blocked = false;
    } else if (m_blocked) {
      if (area) {
        repickInArea(*area, side, e.position);
      } else {
        m_entries.erase(m_entries.begin());
        m_updated = true;
      }
      m_blocked = false;
    }
    return 1.0f;
  }

  if (d < r) {
    m_finished = true;
    m_blocked = false;
    return 0.0f;
  }
  float u = 1.0f;
  if (area) {
    if (area->isAttacking(side)) {
      u = 2.0f;
    } else if (area->contains(position)) {
      u = 0.0f;
      d = 0.0f;
    } else if (StrategicObject::validSide(side)) {
      d -= area->radius[size_t(side)] * area->radius[size_t(side)];
    }
    if (m_blocked) {
      repickInArea(*area, side, e.position);
      m_blocked = false;
    }
  } else if (m_blocked) {
    u = 0.0f;
  }
  m_finished = 2.0f * r > d;
  return u * std::min(1.0f, std::max(d / (4.0f * r), 0.1f));
}

// A ground patrol's post is reached where its move ends: on the map plane, at
// or inside the minimum distance. In three dimensions a post set above the
// ground, or a bot stopping on the very edge, was never reached, and the bot
// stood at his first post for good.
float PatrolOrder3d::update(const tes2::Pos3& position, Bot& bot) {
  if (m_blocked) return 0.0f;
  // The leg's move ends within the larger of the range and the bot's arrival
  // tolerance: counted only within the range, a post reached between the two
  // was never reached, and a bot whose move does not carry him on (his
  // physics held at the lower levels of detail) stood there for good.
  const float reach = std::max(m_minDistance, bot.getArrivalTolerance());
  const bool near = !m_waypoints.empty() && vec2DistanceSquared(position, m_waypoints.front()) <= reach * reach;
  return patrolOrderStep(m_waypoints, m_updated, m_finished, near);
}

bool PatrolOrder3d::getTarget(tes2::Pos3& out) const { return firstWaypointOf(m_waypoints, out); }

float LandingZoneOrder::update(const tes2::Pos3& position, Bot&) {
  if (m_blocked) return 0.0f;
  if (!m_zone) return 0.0f;
  // The path to the sea point ends anywhere within the move's tolerance (the
  // order's range) of it along x and z, beside the zone when the point lies
  // near a side edge: the zone is reached there too, or a craft whose path
  // ended there stood beside the zone for good, its run in never begun.
  const bool inside = m_zone->containsWithin(position, getRange());
  m_distance = inside ? 0.0f : m_zone->distanceTo(position);
  if (inside != m_inside) m_updated = true;
  m_inside = inside;
  return 1.0f;
}

bool LandingZoneOrder::getTarget(tes2::Pos3& out) const {
  if (!m_zone) return false;
  tes2::Pos2 point;
  const bool found =
      m_inside ? m_zone->pickBeachPosition(m_zoneParameter, point) : m_zone->findSeaPosition(m_zoneParameter, point, 10.0f);
  if (found) out = vec3ToVec2XZ(point);
  return found;
}

bool LandingZoneOrder::getDirectMidpoint(tes2::Pos3& mid) const {
  if (!m_zone || !m_inside) return false;
  mid = tes2::Pos3((m_zone->xMin + m_zone->xMax) * 0.5f, 0.0f, (m_zone->zMin + m_zone->zMax) * 0.5f);
  return true;
}

WaypointLandingOrder::WaypointLandingOrder(LandingZone* zone, float radius, int32_t searchType, int32_t mode,
                                           std::vector<AreaPathEntry> waypoints, Bot* bot)
    : m_searchType(searchType),
      m_radius(radius > c_minRadius ? radius : c_minRadius),
      m_mode(mode),
      m_zone(zone),
      m_waypoints(std::move(waypoints)) {
  setBot(bot);
}

void WaypointLandingOrder::setBot(Bot* bot) { m_bot = bot; }

float WaypointLandingOrder::update(const tes2::Pos3& position, Bot& bot) {
  if (!m_waypoints.empty()) {
    AreaPathEntry& w = m_waypoints.front();
    const float reach = std::ceil(m_radius) + bot.getPathTolerance();
    StrategicArea* area = getStrategicAreaManager().getValidArea(w.area);
    const auto drop = [&] {
      m_waypoints.erase(m_waypoints.begin());
      m_updated = true;
      m_blocked = false;
    };
    if (reach * reach > vec2DistanceSquared(position, w.position) || (area && area->contains(position))) {
      drop();
    } else if (m_blocked && area) {
      // The bot found the point unusable: another one in the same area.
      repickInArea(*area, bot.getSide(), w.position);
      m_blocked = false;
    } else if (m_blocked) {
      drop();
    }
    if (!m_waypoints.empty()) return 1.0f;
  }
  // The zone measure is squared, so "within 10" is about 3.2 units. The
  // path to the sea point ends anywhere within the order's range of it, up
  // to that far beside the zone when the point lies near a side edge: the
  // zone is reached there too, or a craft whose path ended there stood
  // beside the zone for good, its run in to the beach never begun.
  const float d = m_zone ? m_zone->distanceTo(position) : 0.0f;
  const bool arrived = d < c_arrival || (m_zone && m_zone->containsWithin(position, getRange()));
  m_updated = arrived != m_arrived;
  m_arrived = arrived;
  m_distanceLeft = arrived ? 0.0f : d;
  return 1.0f;
}

bool WaypointLandingOrder::getTarget(tes2::Pos3& out) const {
  if (!m_waypoints.empty()) {
    out = m_waypoints.front().position;
    return true;
  }
  if (!m_zone) return false;
  tes2::Pos2 point;
  const bool found = m_arrived ? m_zone->pickBeachPosition(m_searchType, point)
                               : m_zone->findSeaPosition(m_searchType, point, c_seaDepth);
  out = vec3ToVec2XZ(point);
  return found;
}

// A path search to the beach point, ashore, fails on the boats' map: the
// craft stood at the zone's edge for good.
bool WaypointLandingOrder::getDirectMidpoint(tes2::Pos3& mid) const {
  if (!m_zone || !m_arrived || !m_waypoints.empty()) return false;
  mid = tes2::Pos3((m_zone->xMin + m_zone->xMax) * 0.5f, 0.0f, (m_zone->zMin + m_zone->zMax) * 0.5f);
  return true;
}

void AreaPathOrder::waypointPositions(std::vector<tes2::Pos3>& out) const { appendEntryPositions(m_entries, out); }

void WaypointLandingOrder::waypointPositions(std::vector<tes2::Pos3>& out) const {
  appendEntryPositions(m_waypoints, out);
}

float FollowOrder::update(const tes2::Pos3& position, Bot&) {
  if (m_blocked) return 0.0f;
  tes2::Pos3 point;
  if (!followedOrderPoint(m_object, point, nullptr)) {
    m_finished = true;
    return 0.0f;
  }
  const tes2::Vec3 v = point - position;
  if (v.x * v.x + v.z * v.z < m_radius * m_radius && std::fabs(v.y) < m_heightTolerance) {
    m_updated = true;
    return 0.0f;
  }
  return 1.0f;
}

bool FollowOrder::getTarget(tes2::Pos3& out) const { return followedOrderPoint(m_object, out, nullptr); }

float WaypointOrder::update(const tes2::Pos3& position, Bot&) {
  if (m_blocked) return 0.0f;
  if (m_waypoints.empty()) {
    m_finished = true;
    return 0.0f;
  }
  const tes2::Pos3& w = m_waypoints.front();
  const float d = vec2DistanceSquared(position, w);
  const float h = (position.y - w.y) * (position.y - w.y);
  const float m = m_minDistance * m_minDistance;
  const float t = m_heightTolerance * m_heightTolerance;
  // Close on the map plane: the urgency falls as the height closes too.
  const float closing = (h + d) / (t + m);
  if (m_waypoints.size() == 1) return d < m && h < t ? closing : 1.0f;
  if ((d < m && h < t) || d > m_lastDistanceSquared) {
    m_waypoints.erase(m_waypoints.begin());
    m_updated = true;
  }
  m_lastDistanceSquared = d;
  return d < m && !(h < t) ? closing : 1.0f;
}

bool HeightBandOrder::getTarget(tes2::Pos3& out) const { return firstWaypointOf(m_waypoints, out); }

float PatrolOrder::update(const tes2::Pos3& position, Bot&) {
  if (m_blocked) return 0.0f;
  const bool near = !m_waypoints.empty() &&
                    vec2DistanceSquared(position, m_waypoints.front()) < m_minDistance * m_minDistance &&
                    std::fabs(position.y - m_waypoints.front().y) < m_heightTolerance;
  return patrolOrderStep(m_waypoints, m_updated, m_finished, near);
}


float PositionOrder::update(const tes2::Pos3& position, Bot&) {
  if (m_blocked) return 0.0f;
  m_position = position;
  m_updated = true;
  return 0.0f;
}

}  // namespace orka::ks::ai
