// The move order a strategic area gives a bot it sends along a route of
// areas: soldiers walk to random points, aircraft fly over the centres,
// ground vehicles drive to points their pathfinding accepts, and landing
// craft head for the first landing zone on the way.
#include <algorithm>
#include <new>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

constexpr int c_vehiclePointTries = 20;
constexpr float c_groundHeight = 25.0f;
constexpr float c_airHeight = 75.0f;
constexpr float c_randomFactor = 0.8f;
// The Mobile and Unit parts' indexes, in the information and among the plug-ins.
constexpr int c_mobilePart = 2;
constexpr int c_unitPart = 3;

tes2::Pos3 raised(const tes2::Pos2& p, float above) {
  IAIWorld* world = IAIWorld::instance();
  return {p.x, (world ? world->getHeight(p.x, p.y) : 0.0f) + above, p.y};
}

template <class T, class... Args>
std::unique_ptr<MoveOrder> make(Args&&... args) {
  return std::unique_ptr<MoveOrder>(checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...)));
}

std::vector<AreaPathEntry> entriesOf(const std::vector<tes2::Pos3>& waypoints, const std::vector<int32_t>& areas) {
  std::vector<AreaPathEntry> entries;
  for (size_t i = 0; i < waypoints.size(); ++i) entries.push_back({waypoints[i], i < areas.size() ? areas[i] : -1});
  return entries;
}

// What the bot's object tells of how it moves; no Mobile part is a soldier.
OrderedUnit unitOf(Bot& bot) {
  OrderedUnit unit;
  AIObjectInformation* information = resolveAIObject(bot.getEquipment());
  if (!information) return unit;
  const tes2::Vec3 p = information->getPosition();
  unit.position = {p.x, p.z};
  if (!(information->getPartMask() & (1u << c_mobilePart))) return unit;
  if (information->hasType(ITAir)) {
    unit.kind = OrderedUnit::Air;
    return unit;
  }
  unit.kind = OrderedUnit::GroundVehicle;
  AIObjectAdapter* aiObject = information->getAIObject();
  AITemplate* aiTemplate = aiObject ? aiObject->getAITemplate() : nullptr;
  if (auto* mobile = aiTemplate ? dynamic_cast<AIMobilePlugIn*>(aiTemplate->getPlugIn(c_mobilePart)) : nullptr)
    unit.searchType = mobile->vehicleNumber;
  if (auto* unitPlugIn = aiTemplate ? dynamic_cast<AIUnitPlugIn*>(aiTemplate->getPlugIn(c_unitPart)) : nullptr)
    unit.vehicleType = unitPlugIn->equipmentType;
  unit.clearance = 2.0f * information->getCircleRadius();
  return unit;
}

}  // namespace

void StrategicArea::randomPositionInArea(int32_t side, float factor, tes2::Pos2& out) const {
  if (!validSide(side)) side = 1;
  const float u1 = areaRandomUnit();
  const float u2 = areaRandomUnit();
  const float width = getWidth(side), depth = getDepth(side);
  const tes2::Pos2& p = position[size_t(side)];
  out = {p.x + factor * width * u1 - width / 2.0f, p.y + factor * depth * u2 - depth / 2.0f};
}

tes2::Pos2 StrategicArea::vehiclePoint(StrategicArea& r, int32_t side, const OrderedUnit& unit) const {
  tes2::Pos2 point;
  for (int i = 0; i < c_vehiclePointTries; ++i) {
    r.randomPositionInArea(side, c_randomFactor, point);
    if (acceptsPosition(unit.searchType, point)) return point;
  }
  return r.getOrderPosition(unit.searchType, side);
}

std::unique_ptr<MoveOrder> StrategicArea::buildOrderToArea(int32_t side, const AreaRoute& route,
                                                           const OrderedUnit& unit) {
  if (!validSide(side)) return nullptr;
  const size_t s = size_t(side);
  // The areas a waypoint is placed in: this one, the single route area, or
  // every route area after the first (where the bot stands).
  AreaRoute targets;
  if (route.empty())
    targets.push_back(this);
  else if (route.size() == 1)
    targets.push_back(route[0]);
  else
    targets.assign(route.begin() + 1, route.end());
  // A single target is tagged with this area's index.
  auto tagOf = [&](StrategicArea* r) { return route.size() > 1 ? r->index : index; };

  std::vector<tes2::Pos3> waypoints;
  std::vector<int32_t> tags;
  switch (unit.kind) {
    case OrderedUnit::Soldier: {
      for (StrategicArea* r : targets) {
        tes2::Pos2 point;
        r->randomPositionInArea(side, c_randomFactor, point);
        waypoints.push_back(raised(point, c_groundHeight));
        tags.push_back(tagOf(r));
      }
      return make<AreaPathOrder>(targets.back()->radius[s] * 0.25f, 2, entriesOf(waypoints, tags));
    }
    case OrderedUnit::Air: {
      for (StrategicArea* r : targets) waypoints.push_back(raised(r->position[s], c_airHeight));
      return make<WaypointOrder>(std::min(radius[s], 40.0f), 120.0f, 50.0f, 2, std::move(waypoints));
    }
    case OrderedUnit::GroundVehicle:
      break;
  }

  // A landing area with a zone takes the vehicle to the zone; one without a
  // zone gets waypoints like any other area.
  auto landingZoneOf = [&](StrategicArea* r) -> LandingZone* {
    return r && r->getKind() == 0 && r->isLandingZoneType(unit.vehicleType) ? r->nearestLandingZone(unit.position)
                                                                              : nullptr;
  };
  if (route.size() <= 1) {
    StrategicArea* r = route.empty() ? this : route[0];
    if (LandingZone* zone = landingZoneOf(r))
      return make<LandingZoneOrder>(zone, unit.clearance, unit.searchType, nullptr);
    waypoints.push_back(raised(vehiclePoint(*r, side, unit), c_groundHeight));
    tags.push_back(index);
    return make<AreaPathOrder>(r->radius[s] * 0.25f + unit.clearance, 2, entriesOf(waypoints, tags));
  }
  float arrival = 1.0f;
  for (size_t i = 0; i < route.size(); ++i) {
    StrategicArea* r = route[i];
    if (LandingZone* zone = landingZoneOf(r))
      return make<WaypointLandingOrder>(zone, arrival, unit.searchType, 3, entriesOf(waypoints, tags), nullptr);
    if (i == 0) continue;
    waypoints.push_back(raised(vehiclePoint(*r, side, unit), c_groundHeight));
    tags.push_back(r->index);
    arrival = r->radius[s] * 0.25f + unit.clearance;
  }
  return make<AreaPathOrder>(arrival, 2, entriesOf(waypoints, tags));
}

void StrategicArea::orderUnitToArea(int32_t side, const AreaRoute& route, Bot* bot) {
  if (!bot) return;
  std::unique_ptr<MoveOrder> order = buildOrderToArea(side, route, unitOf(*bot));
  if (auto* landing = dynamic_cast<LandingZoneOrder*>(order.get())) landing->setBot(bot);
  if (auto* landing = dynamic_cast<WaypointLandingOrder*>(order.get())) landing->setBot(bot);
  bot->setMoveOrder(std::move(order));
}

}  // namespace orka::ks::ai
