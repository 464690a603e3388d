#pragma once
// What a bot is told to do. A move order says where the bot is meant to go:
// its move behaviour asks it every AI step how urgent moving is (update) and
// where the next target lies (getTarget). The bot owns its one move order.
// The behaviour order is a separate record: run one behaviour with weights.
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/bot/core/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class Bot;
class LandingZone;

class MoveOrder {
 public:
  enum Kind : int32_t {
    FollowObject = 0,
    AreaPath = 1,
    Patrol3d = 2,
    LandingZoneKind = 3,
    WaypointLanding = 4,
    Follow = 5,
    Waypoint = 6,
    Patrol = 7,
    Position = 8,
    Direction = 9
  };

  MoveOrder() = default;
  virtual ~MoveOrder() = default;
  MoveOrder(const MoveOrder&) = delete;
  MoveOrder& operator=(const MoveOrder&) = delete;

  // Advances the order for the bot standing at position; the answer is how
  // urgent moving is, 0 for no need.
  virtual float update(const tes2::Pos3& position, Bot& bot) = 0;
  // The current target; false when the order has none.
  virtual bool getTarget(tes2::Pos3& out) const = 0;
  virtual int32_t getKind() const = 0;
  virtual void setBlocked(bool on) { m_blocked = on; }
  virtual bool isBlocked() const { return m_blocked; }
  // The order's distance parameter.
  virtual float getRange() const { return 0.0f; }
  // Set while the bot is to drive straight at the target with the throttle
  // held (a boat's run onto the beach); mid is then where the run is aimed.
  virtual bool getDirectMidpoint(tes2::Pos3& /*mid*/) const { return false; }
  // Appends the waypoints still ahead, the next first (none for an order
  // that follows an object or holds a single target).
  virtual void waypointPositions(std::vector<tes2::Pos3>& /*out*/) const {}

  // Set whenever the target changed; the order never clears it.
  bool isUpdated() const { return m_updated; }
  void clearUpdated() { m_updated = false; }
  bool isFinished() const { return m_finished; }

 protected:
  bool m_updated = true;
  bool m_finished = false;
  bool m_blocked = false;
};

// The order family's older name, kept for the code that hands orders on.
using BotOrder = MoveOrder;

// Follows an object on the ground; the radius is at least 5.
class FollowObjectOrder final : public MoveOrder {
 public:
  FollowObjectOrder(AIObjectHandle object, float radius);
  float update(const tes2::Pos3& position, Bot& bot) override;
  bool getTarget(tes2::Pos3& out) const override {
    out = m_target;
    return true;
  }
  int32_t getKind() const override { return FollowObject; }
  float getRange() const override { return m_radius; }
  AIObjectHandle getObject() const { return m_object; }

 private:
  AIObjectHandle m_object;
  float m_radius;
  float m_lastDistanceSquared = 25.0f;
  tes2::Pos3 m_target;
};

// One stop of an area path: a position and the strategic area it lies in
// (-1: none, a plain waypoint).
struct AreaPathEntry {
  tes2::Pos3 position;
  int32_t area = -1;
};

// A path over strategic areas, for vehicles and the strategic AI.
class AreaPathOrder : public MoveOrder {
 public:
  // One entry per position without an area; the last takes areaId.
  AreaPathOrder(float minDistance, int32_t value, const std::vector<tes2::Pos3>& positions, int32_t areaId);
  AreaPathOrder(float minDistance, int32_t value, std::vector<AreaPathEntry> entries)
      : m_minDistance(minDistance), m_value(value), m_entries(std::move(entries)) {}
  float update(const tes2::Pos3& position, Bot& bot) override;
  bool getTarget(tes2::Pos3& out) const override;
  int32_t getKind() const override { return AreaPath; }
  float getRange() const override { return m_minDistance; }
  int32_t getValue() const { return m_value; }
  const std::vector<AreaPathEntry>& getEntries() const { return m_entries; }
  void waypointPositions(std::vector<tes2::Pos3>& out) const override;

 private:
  float m_minDistance;
  int32_t m_value;
  std::vector<AreaPathEntry> m_entries;
};

// A loop over waypoints for a ground bot, each reached on the map plane.
class PatrolOrder3d final : public MoveOrder {
 public:
  PatrolOrder3d(float minDistance, int32_t value, std::vector<tes2::Pos3> waypoints)
      : m_minDistance(minDistance), m_value(value), m_waypoints(std::move(waypoints)) {}
  float update(const tes2::Pos3& position, Bot& bot) override;
  bool getTarget(tes2::Pos3& out) const override;
  int32_t getKind() const override { return Patrol3d; }
  float getRange() const override { return m_minDistance; }
  int32_t getValue() const { return m_value; }
  const std::vector<tes2::Pos3>& getWaypoints() const { return m_waypoints; }
  void waypointPositions(std::vector<tes2::Pos3>& out) const override {
    out.insert(out.end(), m_waypoints.begin(), m_waypoints.end());
  }

 private:
  float m_minDistance;
  int32_t m_value;
  std::vector<tes2::Pos3> m_waypoints;
};

// Along a route and on along a direction, to face it there: a standing order
// like a patrol, never finished, whose target stays the route's first point.
class DirectionOrder final : public MoveOrder {
 public:
  DirectionOrder(float minDistance, std::vector<tes2::Pos3> waypoints, const tes2::Vec3& direction)
      : m_minDistance(minDistance), m_waypoints(std::move(waypoints)), m_direction(direction) {}
  float update(const tes2::Pos3&, Bot&) override { return m_waypoints.empty() ? 0.0f : 1.0f; }
  bool getTarget(tes2::Pos3& out) const override {
    if (m_waypoints.empty()) return false;
    out = m_waypoints.front();
    return true;
  }
  int32_t getKind() const override { return Direction; }
  float getRange() const override { return m_minDistance; }
  const tes2::Vec3& getDirection() const { return m_direction; }
  void waypointPositions(std::vector<tes2::Pos3>& out) const override {
    out.insert(out.end(), m_waypoints.begin(), m_waypoints.end());
  }

 private:
  float m_minDistance;
  std::vector<tes2::Pos3> m_waypoints;
  tes2::Vec3 m_direction;
};

// To a landing zone: its sea position until the bot is at the zone (within
// the order's range of it along x and z, where its path may end), then its
// beach position.
class LandingZoneOrder final : public MoveOrder {
 public:
  LandingZoneOrder(LandingZone* zone, float value, int32_t zoneParameter, Bot* bot)
      : m_zoneParameter(zoneParameter), m_value(value), m_zone(zone), m_bot(bot) {}
  float update(const tes2::Pos3& position, Bot& bot) override;
  bool getTarget(tes2::Pos3& out) const override;
  int32_t getKind() const override { return LandingZoneKind; }
  float getRange() const override { return 10.0f; }
  // At the zone: straight at the beach point, aimed through the zone's centre.
  bool getDirectMidpoint(tes2::Pos3& mid) const override;
  LandingZone* getZone() const { return m_zone; }
  int32_t getZoneParameter() const { return m_zoneParameter; }
  float getValue() const { return m_value; }
  bool isInside() const { return m_inside; }
  float getDistanceToZone() const { return m_distance; }
  Bot* getBot() const { return m_bot; }
  void setBot(Bot* bot) { m_bot = bot; }

 private:
  int32_t m_zoneParameter;
  bool m_inside = false;
  float m_value;
  float m_distance = 0.0f;
  LandingZone* m_zone;
  Bot* m_bot;
};

// Over water to a landing zone: through the waypoints first, each in its
// strategic area, then into the zone from the side opposite its beach, and
// once within reach of the zone onto its beach. Its value never falls to 0:
// it holds until the bot gets another order.
class WaypointLandingOrder final : public MoveOrder {
 public:
  // A zone this near (MapRect::distanceTo, a squared measure) counts as
  // reached, as does a position within the order's range of it along x and z.
  static constexpr float c_arrival = 10.0f;
  static constexpr float c_minRadius = 5.0f;
  static constexpr float c_seaDepth = 10.0f;

  // The radius is raised to 5; the bot (when given) learns the zone.
  WaypointLandingOrder(LandingZone* zone, float radius, int32_t searchType, int32_t mode,
                       std::vector<AreaPathEntry> waypoints, Bot* bot);
  float update(const tes2::Pos3& position, Bot& bot) override;
  // The current waypoint; past them a fresh point of the sea strip, or of
  // the beach once arrived.
  bool getTarget(tes2::Pos3& out) const override;
  // Past the waypoints and at the zone, the run in to the beach goes straight
  // from the zone's middle, as the landing zone order's does inside it.
  bool getDirectMidpoint(tes2::Pos3& mid) const override;
  int32_t getKind() const override { return WaypointLanding; }
  float getRange() const override { return m_radius; }
  void waypointPositions(std::vector<tes2::Pos3>& out) const override;

  LandingZone* getZone() const { return m_zone; }
  int32_t getZoneParameter() const { return m_searchType; }
  int32_t getMode() const { return m_mode; }
  bool hasArrived() const { return m_arrived; }
  float getDistanceLeft() const { return m_distanceLeft; }
  const std::vector<AreaPathEntry>& getEntries() const { return m_waypoints; }
  Bot* getBot() const { return m_bot; }
  void setBot(Bot* bot);

 private:
  int32_t m_searchType;
  bool m_arrived = false;
  float m_radius;
  float m_distanceLeft = 0.0f;
  // Kept for the creator; nothing reads it.
  int32_t m_mode;
  LandingZone* m_zone;
  std::vector<AreaPathEntry> m_waypoints;
  Bot* m_bot = nullptr;
};

// Follows an object in three dimensions (aircraft).
class FollowOrder final : public MoveOrder {
 public:
  FollowOrder(AIObjectHandle object, float radius, float heightTolerance, float value)
      : m_object(object), m_radius(radius), m_heightTolerance(heightTolerance), m_value(value) {}
  float update(const tes2::Pos3& position, Bot& bot) override;
  bool getTarget(tes2::Pos3& out) const override;
  int32_t getKind() const override { return Follow; }
  float getRange() const override { return m_radius; }
  float getHeightTolerance() const { return m_heightTolerance; }
  float getValue() const { return m_value; }
  AIObjectHandle getObject() const { return m_object; }

 private:
  AIObjectHandle m_object;
  float m_radius;
  float m_heightTolerance;
  float m_value;
};

// Waypoints with a height tolerance (aircraft), the base of the one-way and
// the looping kinds.
class HeightBandOrder : public MoveOrder {
 public:
  HeightBandOrder(float minDistance, float heightTolerance, float value, int32_t mode,
                  std::vector<tes2::Pos3> waypoints)
      : m_minDistance(minDistance),
        m_heightTolerance(heightTolerance),
        m_value(value),
        m_mode(mode),
        m_waypoints(std::move(waypoints)) {}
  bool getTarget(tes2::Pos3& out) const override;
  float getRange() const override { return m_minDistance; }
  float getHeightTolerance() const { return m_heightTolerance; }
  float getValue() const { return m_value; }
  int32_t getMode() const { return m_mode; }
  const std::vector<tes2::Pos3>& getWaypoints() const { return m_waypoints; }
  void waypointPositions(std::vector<tes2::Pos3>& out) const override {
    out.insert(out.end(), m_waypoints.begin(), m_waypoints.end());
  }

 protected:
  float m_minDistance;
  float m_heightTolerance;
  float m_value;
  int32_t m_mode;
  std::vector<tes2::Pos3> m_waypoints;
};

// Waypoints walked once, with a height tolerance (aircraft).
class WaypointOrder final : public HeightBandOrder {
 public:
  using HeightBandOrder::HeightBandOrder;
  float update(const tes2::Pos3& position, Bot& bot) override;
  int32_t getKind() const override { return Waypoint; }

 private:
  float m_lastDistanceSquared = 1.0e9f;
};

// A loop over waypoints on the map plane with a height tolerance.
class PatrolOrder final : public HeightBandOrder {
 public:
  using HeightBandOrder::HeightBandOrder;
  float update(const tes2::Pos3& position, Bot& bot) override;
  int32_t getKind() const override { return Patrol; }
};

// Stays where the bot is: it follows the bot and never urges it to move.
class PositionOrder final : public MoveOrder {
 public:
  explicit PositionOrder(const tes2::Pos3& position) : m_position(position) {}
  float update(const tes2::Pos3& position, Bot& bot) override;
  bool getTarget(tes2::Pos3& out) const override {
    out = m_position;
    return true;
  }
  int32_t getKind() const override { return Position; }

 private:
  tes2::Pos3 m_position;
};

// Run one behaviour with the given weights (one per behaviour id).
class BehaviourOrder {
 public:
  BehaviourOrder(std::vector<float> weights, int32_t behaviourId)
      : weights(std::move(weights)), behaviourId(behaviourId) {}
  std::vector<float> weights;
  int32_t behaviourId;
};

}  // namespace orka::ks::ai
