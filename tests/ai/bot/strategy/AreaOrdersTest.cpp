// The orders a strategic area gives the bots it sends, and the landing zones
// landing craft are sent to. Draws come from the shared generator, seeded.
#include <gtest/gtest.h>

#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/core/Random.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

// Flat terrain at height 10.
class FlatWorld final : public AIWorld {
 public:
  float getHeight(float, float) override { return 10.0f; }
};

// One search type, "Ground", that refuses the first refusals positions asked.
class CountingPathfinding final : public PathfindingMapManager {
 public:
  int32_t getNumberOfVehicles() override { return 1; }
  const std::string& getVehicleName(int32_t) override { return m_name; }
  int32_t findVehicle(const std::string& name) override { return name == m_name ? 0 : -1; }
  bool isValidPosition(int32_t, const MapPos&) override { return ++asked > refusals; }
  int refusals = 0;
  int asked = 0;

 private:
  std::string m_name = "Ground";
};

class AreaOrders : public ::testing::Test {
 protected:
  void SetUp() override {
    tes2::sharedRandom().setSeed(12345);
    setAreaPathfinding(&pathfinding);
    areas.clearAll();
    getLandingZoneManager().clear();
  }
  void TearDown() override {
    setAreaPathfinding(nullptr);
    areas.clearAll();
    getLandingZoneManager().clear();
  }
  // A 100 x 100 area with its top-left corner at (x, 0).
  StrategicArea* make(const std::string& name, float x) {
    EXPECT_TRUE(areas.createArea(name, {x, 0}, {x + 50, 50}, 0.0f));
    return areas.getAreaByName(name);
  }
  OrderedUnit vehicle(int32_t type) {
    OrderedUnit unit;
    unit.kind = OrderedUnit::GroundVehicle;
    unit.vehicleType = type;
    unit.clearance = 4.0f;
    return unit;
  }
  FlatWorld world;
  CountingPathfinding pathfinding;
  StrategicAreaManager& areas = getStrategicAreaManager();
};

TEST_F(AreaOrders, RandomPointsStayWithinTheFactorOfTheRectangle) {
  StrategicArea* area = make("A", 0);
  float maxX = 0, maxZ = 0, maxFull = 0;
  for (int i = 0; i < 2000; ++i) {
    tes2::Pos2 p;
    area->randomPositionInArea(1, 0.8f, p);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_GT(p.y, 0.0f);
    maxX = std::max(maxX, p.x);
    maxZ = std::max(maxZ, p.y);
    area->randomPositionInArea(2, 1.0f, p);
    maxFull = std::max(maxFull, p.x);
  }
  EXPECT_LE(maxX, 80.0f);
  EXPECT_LE(maxZ, 80.0f);
  EXPECT_GT(maxX, 78.0f);
  EXPECT_GT(maxFull, 98.0f) << "factor 1 covers the rectangle";
}

TEST_F(AreaOrders, SoldiersWalkAndAircraftFlyAboveTheTerrain) {
  StrategicArea* from = make("From", 0);
  StrategicArea* mid = make("Mid", 100);
  StrategicArea* target = make("Target", 200);
  std::unique_ptr<MoveOrder> walk = target->buildOrderToArea(1, {from, mid, target}, OrderedUnit{});
  auto* soldier = dynamic_cast<AreaPathOrder*>(walk.get());
  ASSERT_NE(soldier, nullptr);
  ASSERT_EQ(soldier->getEntries().size(), 2u) << "none in the area the bot stands in";
  EXPECT_EQ(soldier->getEntries()[0].area, mid->getIndex());
  EXPECT_EQ(soldier->getEntries()[1].area, target->getIndex());
  EXPECT_FLOAT_EQ(soldier->getEntries()[0].position.y, 35.0f);
  EXPECT_GT(soldier->getEntries()[1].position.x, 200.0f);
  EXPECT_FLOAT_EQ(soldier->getRange(), target->radius[1] * 0.25f);
  EXPECT_EQ(soldier->getValue(), 2);

  OrderedUnit plane;
  plane.kind = OrderedUnit::Air;
  std::unique_ptr<MoveOrder> fly = target->buildOrderToArea(1, {}, plane);
  auto* air = dynamic_cast<WaypointOrder*>(fly.get());
  ASSERT_NE(air, nullptr);
  ASSERT_EQ(air->getWaypoints().size(), 1u);
  EXPECT_EQ(air->getWaypoints()[0], tes2::Vec3(250, 85, 50)) << "the centre at terrain + 75";
  EXPECT_FLOAT_EQ(air->getRange(), 40.0f) << "the radius (70.7) capped at 40";
  EXPECT_EQ(air->getHeightTolerance(), 120.0f);
  EXPECT_EQ(air->getValue(), 50.0f);
}

TEST_F(AreaOrders, AVehicleRefusedTwentyTimesGoesToTheOrderPosition) {
  StrategicArea* area = make("Depot", 0);
  ASSERT_TRUE(area->setOrderPositionFor(0, {7, 9}));
  pathfinding.refusals = 20;
  std::unique_ptr<MoveOrder> order = area->buildOrderToArea(1, {}, vehicle(0));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(pathfinding.asked, 20);
  tes2::Pos3 target;
  ASSERT_TRUE(order->getTarget(target));
  EXPECT_EQ(target, tes2::Vec3(7, 35, 9));
  EXPECT_FLOAT_EQ(order->getRange(), area->radius[1] * 0.25f + 4.0f) << "the clearance is added";

  pathfinding.asked = 0;
  pathfinding.refusals = 19;
  order = area->buildOrderToArea(1, {}, vehicle(0));
  ASSERT_TRUE(order->getTarget(target));
  EXPECT_NE(target, tes2::Vec3(7, 35, 9)) << "the twentieth point was accepted";
}

TEST_F(AreaOrders, ARouteThroughALandingAreaEndsInALandingThere) {
  LandingZone* zone = getLandingZoneManager().createLandingZone("Shore", {110, 0}, {150, 20}, LZZMin);
  StrategicArea* own = make("Own", 0);
  StrategicArea* road = make("Road", 100);
  StrategicArea* coast = make("Coast", 200);
  StrategicArea* target = make("Target", 300);
  coast->addLandingZoneType(3);
  EXPECT_EQ(coast->attachLandingZone("Shore"), "Shore");

  std::unique_ptr<MoveOrder> order = target->buildOrderToArea(1, {own, road, coast, target}, vehicle(3));
  auto* landing = dynamic_cast<WaypointLandingOrder*>(order.get());
  ASSERT_NE(landing, nullptr);
  EXPECT_EQ(landing->getZone(), zone);
  EXPECT_EQ(landing->getKind(), MoveOrder::WaypointLanding);
  EXPECT_EQ(landing->getMode(), 3);
  ASSERT_EQ(landing->getEntries().size(), 1u) << "only the road: the target lies beyond";
  EXPECT_EQ(landing->getEntries()[0].area, road->getIndex());

  own->addLandingZoneType(3);
  own->attachLandingZone("Shore");
  order = target->buildOrderToArea(1, {own, road, coast, target}, vehicle(3));
  landing = dynamic_cast<WaypointLandingOrder*>(order.get());
  ASSERT_NE(landing, nullptr);
  EXPECT_TRUE(landing->getEntries().empty()) << "landing from the vehicle's own area";
  EXPECT_FLOAT_EQ(landing->getRange(), 5.0f) << "an arrival radius of 1 is raised to 5";

  order = coast->buildOrderToArea(1, {}, vehicle(3));
  EXPECT_NE(dynamic_cast<LandingZoneOrder*>(order.get()), nullptr);
  road->addLandingZoneType(3);  // a landing type but no zone: waypoints
  order = road->buildOrderToArea(1, {}, vehicle(3));
  EXPECT_NE(dynamic_cast<AreaPathOrder*>(order.get()), nullptr);
  order = target->buildOrderToArea(1, {own, road, coast, target}, vehicle(2));
  auto* drive = dynamic_cast<AreaPathOrder*>(order.get());
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->getEntries().size(), 3u) << "another vehicle type drives through";
}

TEST(LandingZone, CornersDistanceAndEdges) {
  LandingZone zone("z", 0, {10, 20}, {0, 5}, LZZMin);
  EXPECT_EQ(zone.getMinCorner(), tes2::Pos2(0, 5));
  EXPECT_EQ(zone.getMaxCorner(), tes2::Pos2(10, 20));
  zone.setMaxCorner({-1, 2});
  EXPECT_EQ(zone.getMaxCorner(), tes2::Pos2(-1, 2)) << "set later: kept as given";

  LandingZone box("b", 0, {0, 0}, {10, 20}, LZZMin);
  EXPECT_EQ(box.distanceTo(tes2::Pos2(10, 7)), 0.0f);
  EXPECT_EQ(box.distanceTo(tes2::Pos2(0, 20)), 0.0f);
  EXPECT_FLOAT_EQ(box.distanceTo(tes2::Vec3(5, 99, 26)), 36.0f) << "(p.z - zMax) squared";
  EXPECT_FLOAT_EQ(box.distanceTo(tes2::Pos2(-3, 10)), 9.0f);
  // Along the line to the centre (5, 10), not the nearest corner: it leaves at (10, 15).
  EXPECT_FLOAT_EQ(box.distanceTo(tes2::Pos2(25, 30)), 450.0f);

  tes2::sharedRandom().setSeed(99);
  for (int i = 0; i < 50; ++i) {
    tes2::Pos2 sea, beach;
    box.randomPositionAlongEdge(3, sea, 4.0f);
    EXPECT_FLOAT_EQ(sea.y, 16.0f);
    EXPECT_TRUE(sea.x > 0 && sea.x <= 10);
    ASSERT_TRUE(box.pickBeachPosition(0, beach));
    EXPECT_FLOAT_EQ(beach.y, 0.0f);
  }
}

TEST(LandingZone, SeaPointsOppositeTheBeachAndTwentyRefusals) {
  CountingPathfinding pathfinding;
  setAreaPathfinding(&pathfinding);
  LandingZone box("b", 0, {0, 0}, {10, 20}, LZZMin);
  tes2::Pos2 sea;
  pathfinding.refusals = 3;
  EXPECT_TRUE(box.findSeaPosition(0, sea, 2.0f));
  EXPECT_FLOAT_EQ(sea.y, 18.0f) << "zMax - depth";
  EXPECT_EQ(pathfinding.asked, 4);
  pathfinding.asked = 0;
  pathfinding.refusals = 20;
  sea = {-1, -1};
  EXPECT_FALSE(box.findSeaPosition(0, sea, 2.0f));
  EXPECT_EQ(pathfinding.asked, 20);
  EXPECT_FLOAT_EQ(sea.y, 18.0f) << "one more point is placed";
  setAreaPathfinding(nullptr);
}

TEST(LandingZone, AreasAttachListAndChooseTheNearestZone) {
  StrategicAreaManager& areas = getStrategicAreaManager();
  LandingZoneManager& zones = getLandingZoneManager();
  areas.clearAll();
  zones.clear();
  zones.createLandingZone("West", {0, 0}, {10, 10}, LZXMin);
  zones.createLandingZone("East", {100, 0}, {110, 10}, LZXMin);
  ASSERT_TRUE(areas.createArea("Coast", {0, 0}, {5, 5}, 0));
  StrategicArea* coast = areas.getActiveArea();
  EXPECT_EQ(coast->nearestLandingZone({0, 0}), nullptr);
  EXPECT_EQ(coast->attachLandingZone("North"), "No zone by that name found");
  coast->attachLandingZone("East");
  coast->attachLandingZone("East");
  coast->attachLandingZone("West");
  EXPECT_EQ(coast->listLandingZones(), "East\nEast\nWest\n");
  EXPECT_EQ(coast->nearestLandingZone({20, 5})->getName(), "West");
  EXPECT_EQ(coast->nearestLandingZone({90, 5})->getName(), "East");
  areas.removeAllNeighbours();
  EXPECT_EQ(coast->listLandingZones(), "");
  areas.clearAll();
  zones.clear();
}

}  // namespace
