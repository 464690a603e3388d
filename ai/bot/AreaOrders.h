#pragma once
// The move orders a strategic area gives the bots it sends: a walk or drive
// through waypoints tagged with their areas, and a landing at a zone with or
// without waypoints before it. They carry what the area decided; the bot's
// order following reads them.
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/bot/BotOrders.h"

namespace orka::ks::ai {

class Bot;
class LandingZone;

// Ground waypoints, each with the index of the area it was placed for.
class WaypointMoveOrder : public MoveOrder {
 public:
  WaypointMoveOrder(float arrivalRadius, int32_t mode, std::vector<tes2::Pos3> waypoints, std::vector<int32_t> areas)
      : MoveOrder(arrivalRadius, mode, std::move(waypoints), -1), areaIndexes(std::move(areas)) {}
  float getArrivalRadius() const { return speed; }
  std::vector<int32_t> areaIndexes;
};

// Straight to a landing zone: the craft picks its sea and beach points there.
class LandingOrder : public MoveOrder {
 public:
  LandingOrder(LandingZone* zone, float clearance, int32_t searchType, Bot* bot)
      : MoveOrder(clearance, 3, {}, -1), zone(zone), clearance(clearance), searchType(searchType), bot(bot) {}
  LandingZone* zone;
  float clearance;
  int32_t searchType;
  Bot* bot;
};

// Waypoints first, then the landing at the zone.
class WaypointLandingOrder : public WaypointMoveOrder {
 public:
  WaypointLandingOrder(LandingZone* zone, float arrivalRadius, int32_t searchType, int32_t mode,
                       std::vector<tes2::Pos3> waypoints, std::vector<int32_t> areas, Bot* bot)
      : WaypointMoveOrder(arrivalRadius, mode, std::move(waypoints), std::move(areas)),
        zone(zone),
        searchType(searchType),
        bot(bot) {}
  LandingZone* zone;
  int32_t searchType;
  Bot* bot;
};

}  // namespace orka::ks::ai
