// The strategic areas: the manager's names, categories, flags and queries,
// the area script's create values, and how a side evaluates an area.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "engine/world/IAIMain.h"
#include "tests/ai/bot/AIDoubles.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

// One control point at (50, 50), its team set by the test.
class ControlPointWorld final : public AIWorld {
 public:
  int32_t findControlPointInRect(const tes2::Vec2& corner, const tes2::Vec2& centre) override {
    const float x0 = std::min(corner.x, 2 * centre.x - corner.x), x1 = std::max(corner.x, 2 * centre.x - corner.x);
    const float z0 = std::min(corner.y, 2 * centre.y - corner.y), z1 = std::max(corner.y, 2 * centre.y - corner.y);
    return 50 >= x0 && 50 <= x1 && 50 >= z0 && 50 <= z1 ? 7 : -1;
  }
  int32_t getControlPointTeam(int32_t index) override { return index == 7 ? team : 0; }
  int32_t team = 0;
};

class StrategicAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { areas.clearAll(); }
  void TearDown() override { areas.clearAll(); }
  StrategicArea* make(const std::string& name, const std::string& category = {}) {
    EXPECT_TRUE(areas.createArea(name, {0, 0}, {10, 10}, 0.0f, category));
    return areas.getAreaByName(name);
  }
  StrategicAreaManager& areas = getStrategicAreaManager();
};

TEST_F(StrategicAreaTest, ASecondAreaOfOneNameFailsAndLeavesNoneActive) {
  StrategicArea* first = make("Bridge");
  EXPECT_FALSE(areas.createArea("Bridge", {1, 1}, {2, 2}, 3.0f));
  EXPECT_EQ(areas.getActiveArea(), nullptr);
  EXPECT_EQ(areas.getAreaCount(), 1u);
  EXPECT_EQ(areas.addActiveObjectTypeFlag(AIStrategicObject::Bridge), -1) << "nothing is addressed";
  EXPECT_FALSE(areas.addNeighbour("Bridge"));
  EXPECT_EQ(first->topLeftCorner.x, 0.0f);
  EXPECT_EQ(areas.getArea(-1), nullptr);
  EXPECT_EQ(areas.getValidArea(1), nullptr);
  EXPECT_EQ(areas.getValidArea(0), first);
}

TEST_F(StrategicAreaTest, ObjectTypeFlags) {
  make("Hill");
  EXPECT_EQ(areas.toggleActiveObjectTypeFlag(AIStrategicObject::Bridge), 1 << 12) << "an unset type becomes set";
  EXPECT_EQ(areas.toggleActiveObjectTypeFlag(AIStrategicObject::Bridge), 0);
  EXPECT_EQ(areas.addActiveObjectTypeFlag(AIStrategicObject::StrategicObjectTypeUndefined), -1);
  EXPECT_EQ(areas.addActiveObjectTypeFlag(AIStrategicObject::Neutral), 1 << 26) << "only type 27 is refused";
  EXPECT_TRUE(areas.getActiveArea()->hasObjectTypes(1 << 26));
  areas.clearActiveObjectTypeFlags();
  EXPECT_EQ(areas.getActiveObjectTypeFlags(), 0);
  EXPECT_EQ(areas.getObjectTypeFlagMapping().substr(0, 16), "1 Flank\n2 Centre");
}

TEST_F(StrategicAreaTest, ControlPointFlagLooksThePointUp) {
  ControlPointWorld world;
  ASSERT_TRUE(areas.createArea("Square", {40, 40}, {50, 50}, 0.0f));
  areas.addActiveObjectTypeFlag(AIStrategicObject::ControlPoint);
  EXPECT_EQ(areas.getActiveArea()->controlPointIndex, 7);
  ASSERT_TRUE(areas.createArea("Field", {100, 100}, {110, 110}, 0.0f));
  areas.setActiveObjectTypeFlags(1 << AIStrategicObject::ControlPoint);
  EXPECT_EQ(areas.getActiveArea()->controlPointIndex, -1);
}

TEST_F(StrategicAreaTest, FirstAllowedGroupRestrictsAnAreaThatAllowedAll) {
  AISettings settings;
  settings.createVehicleGroup("Armour");
  settings.createVehicleGroup("Boats");
  StrategicArea* area = make("Port");
  EXPECT_EQ(area->getAllowedGroups(), -1);
  EXPECT_TRUE(area->isGroupAllowed(0));
  EXPECT_TRUE(area->addAllowedVehicleGroup("Boats"));
  EXPECT_EQ(area->getAllowedGroups(), 2);
  EXPECT_FALSE(area->isGroupAllowed(0));
  EXPECT_FALSE(area->addAllowedVehicleGroup("Nothing"));
  EXPECT_EQ(area->getAllowedGroups(), 2);
}

TEST_F(StrategicAreaTest, CategoriesHoldTheirAreasAndNulls) {
  StrategicArea* early = make("Early");
  EXPECT_EQ(early->category, 0) << "made while no category existed";
  areas.createCategory("Town");
  areas.createCategory("Coast");
  ASSERT_EQ(areas.getCategoryCount(), 2u);
  EXPECT_EQ(areas.getAreasOfCategory(0), std::vector<StrategicArea*>{nullptr}) << "even with category 0";
  StrategicArea* beach = make("Beach", "Coast");
  EXPECT_EQ(beach->category, 1);
  EXPECT_EQ(areas.getAreasOfCategory(1), (std::vector<StrategicArea*>{nullptr, beach}));
  EXPECT_EQ(areas.getAreasOfCategory(0), (std::vector<StrategicArea*>{nullptr, nullptr}));
  EXPECT_EQ(areas.getCategoryIndex("Coast"), 1);
  EXPECT_EQ(areas.getCategoryName(5), "");
}

TEST_F(StrategicAreaTest, NeighboursAndTheirNames) {
  StrategicArea* a = make("A");
  StrategicArea* b = make("B");
  areas.setActiveArea("A");
  EXPECT_TRUE(areas.addNeighbour("B"));
  EXPECT_TRUE(areas.addNeighbour("B"));
  EXPECT_FALSE(areas.addNeighbour("C"));
  EXPECT_EQ(areas.getNeighbourNames(), "B\nB\n");
  EXPECT_TRUE(b->isLinkedFrom(a));
  EXPECT_TRUE(a->isNeighbour(b));
  EXPECT_FALSE(b->isNeighbour(a)) << "links are one-way";
  EXPECT_EQ(areas.listAreaNames(), "A\nB\n");
  areas.removeAllNeighbours();
  EXPECT_TRUE(a->neighbours.empty());
  EXPECT_TRUE(b->isLinkedFrom(a)) << "linkedFrom stays";
}

TEST_F(StrategicAreaTest, InfluenceAndTheBestAreas) {
  AISettings settings;
  settings.setNVehiclesTypes(1);
  settings.createVehicleGroup("Armour");
  settings.addVehicleToVehicleGroup(0, "Armour");
  ASSERT_TRUE(areas.createArea("Big", {0, 0}, {30, 40}, 0.0f));  // radius 50
  StrategicArea* big = areas.getActiveArea();
  for (float d : {0.0f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(big->influenceAtDistance(d, 1), 50.0f) << d;
  EXPECT_FLOAT_EQ(big->influenceAtDistance(2.0f, 1), 12.5f);
  EXPECT_FLOAT_EQ(big->influenceAt(tes2::Vec3(30, 99, 42), 2), 12.5f) << "x and z only";

  ASSERT_TRUE(areas.createArea("Far", {990, 990}, {1000, 1000}, 0.0f));
  StrategicArea* far = areas.getActiveArea();
  EXPECT_EQ(areas.findStrongestInfluence(tes2::Vec3(999, 0, 999), 1), far);
  EXPECT_EQ(areas.findStrongestInfluence(tes2::Vec3(30, 0, 40), 1), big);
  far->addExpelledVehicleType(0);
  EXPECT_EQ(areas.findBestAreaForUnit(tes2::Vec3(999, 0, 999), 0, -1, 1), big);
  big->addLandingZoneType(4);
  EXPECT_EQ(areas.findBestAreaForUnit(tes2::Vec3(999, 0, 999), 0, 4, 1), nullptr);
}

TEST_F(StrategicAreaTest, PerSideOperationsIgnoreOtherSides) {
  StrategicArea* area = make("Bridge");
  area->setSide(1);
  for (int32_t side : {0, 3, -1}) {
    area->setStatus(side, StatusMap::Hostile);
    area->setTakeable(side, false);
    EXPECT_EQ(area->getStatus(side), StatusMap::Unknown);
    EXPECT_EQ(area->getNumberOfAssignedUnits(side), -1);
    EXPECT_FALSE(area->isTakeable(side));
  }
  EXPECT_EQ(area->getStatus(1), StatusMap::Owned);
  EXPECT_EQ(area->getStatus(2), StatusMap::Hostile);
  EXPECT_TRUE(area->isTakeable(1));
  EXPECT_EQ(area->getSide(), 1);
  area->setStatus(1, StatusMap::Neutral);
  area->status[1] = StatusMap::Hostile;
  area->resetStatus();
  EXPECT_EQ(area->getStatus(1), StatusMap::Neutral) << "setStatus sets the basic status too";
  area->setSide(0);
  EXPECT_EQ(area->getSide(), 0);
}

// A side's strategic AI that records the areas whose bots it released.
class ReleasingSAI final : public SAI {
 public:
  explicit ReleasingSAI(int side) : SAI(side, 1, 1, 0, 0, 0, 0) {}
  int32_t releaseAreaUnits(int32_t areaIndex, int32_t side) override {
    released.emplace_back(areaIndex, side);
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> released;
};

class TwoSidedAI final : public tes2::world::IAIMain {
 public:
  bool isActive() override { return true; }
  SAI* getSAI(int32_t side) override { return side == 1 ? &axis : side == 2 ? &allies : nullptr; }
  ReleasingSAI axis{1}, allies{2};
};

TEST_F(StrategicAreaTest, RestartReturnsToTheBasicStatusAndEmptiesTheAvailableSets) {
  TwoSidedAI ai;
  tes2::world::g_aiMain = &ai;
  make("Zulu");
  StrategicArea* area = make("Bridge");
  area->setSide(2);
  area->status[2] = StatusMap::Hostile;
  area->availableAttackers[1].insert(4);
  area->availableDefenders[2].insert(5);
  area->assignedUnits[1].insert(6);
  areas.setDebugEnabled(true);
  EXPECT_TRUE(areas.restartAll());
  EXPECT_EQ(area->getStatus(2), StatusMap::Owned);
  EXPECT_EQ(area->getNumberOfAvailableAttackers(1), 0);
  EXPECT_EQ(area->getNumberOfAvailableDefenders(2), 0);
  EXPECT_FALSE(areas.isDebugEnabled());
  // Each side's strategic AI releases the bots of every area, in name order.
  const std::vector<std::pair<int32_t, int32_t>> axis{{1, 1}, {0, 1}}, allies{{1, 2}, {0, 2}};
  EXPECT_EQ(ai.axis.released, axis);
  EXPECT_EQ(ai.allies.released, allies);
  tes2::world::g_aiMain = nullptr;
}

// A pathfinding with one search type, "Ground", that accepts what the test says.
class FlatPathfinding final : public PathfindingMapManager {
 public:
  int32_t getNumberOfVehicles() override { return 1; }
  const std::string& getVehicleName(int32_t v) override { return v == 0 ? m_name : m_none; }
  int32_t findVehicle(const std::string& name) override { return name == m_name ? 0 : -1; }
  bool isValidPosition(int32_t, const MapPos&) override { return accept; }
  bool accept = true;

 private:
  std::string m_name = "Ground";
  std::string m_none;
};

TEST_F(StrategicAreaTest, OrderPositionsCheckedByThePathfinding) {
  FlatPathfinding pathfinding;
  setAreaPathfinding(&pathfinding);
  make("Port");
  EXPECT_TRUE(areas.setOrderPosition("Ground", {3, 4}));
  EXPECT_FALSE(areas.setOrderPosition("Sea", {5, 6}));
  pathfinding.accept = false;
  EXPECT_FALSE(areas.setOrderPosition("Ground", {7, 8}));
  EXPECT_EQ(areas.listOrderPositions(), "0 Ground 3/4\n");
  EXPECT_EQ(areas.getActiveArea()->getOrderPosition(9, 1).x, 10.0f) << "outside the types: the position";
  setAreaPathfinding(nullptr);
}

TEST_F(StrategicAreaTest, TheAreaScriptsFourthValueIsTheBasicTemperature) {
  AIConsole console;
  ASSERT_TRUE(console.createStrategicArea("Hill", {10, 10}, {28, 34}, 4.0f, ""));  // corner 30 away
  StrategicArea* hill = areas.getAreaByName("Hill");
  EXPECT_FLOAT_EQ(hill->basicTemperature, 4.0f);
  EXPECT_FLOAT_EQ(hill->temperature[2], 4.0f);
  EXPECT_FLOAT_EQ(hill->radius[1], 30.0f);
  EXPECT_FLOAT_EQ(hill->radius[2], 30.0f);
  EXPECT_FLOAT_EQ(hill->vehicleSearchRadius, 30.0f);
  EXPECT_NE(console.strategicAreasText().find("aiStrategicArea.create Hill 10/10 28/34 4\n"), std::string::npos);
}

// --- Evaluation ---

SeenObject unit(int32_t side, float strength, bool manned = true) {
  SeenObject o;
  o.side = side;
  o.unit = true;
  o.manned = manned;
  o.battleStrengths = {strength, 0, 0, 0, 0, 0};
  o.attackStrength = strength;
  o.defenceStrength = strength / 2;
  o.temperature = 1.0f;
  return o;
}

class AreaEvaluation : public StrategicAreaTest {
 protected:
  void SetUp() override {
    StrategicAreaTest::SetUp();
    area = make("Field");
    area->basicTemperature = area->temperature[1] = area->objectTemperature[1] = 3.0f;
  }
  bool evaluate(const std::vector<SeenObject>& seen) {
    bool changed = true;
    area->evaluateSeen(1, &sai, seen, changed);
    return changed;
  }
  SAI sai{1, 1, 1, 0, 0, 0, 0};
  StrategicArea* area = nullptr;
};

TEST_F(AreaEvaluation, AnEmptyAreaKeepsItsStatusAndBasicValues) {
  for (StatusMap::Status s : {StatusMap::Hostile, StatusMap::Owned}) {
    area->status[1] = s;
    EXPECT_FALSE(evaluate({}));
    EXPECT_EQ(area->status[1], s);
    EXPECT_FLOAT_EQ(area->temperature[1], 3.0f);
    EXPECT_FLOAT_EQ(area->objectTemperature[1], 3.0f);
    EXPECT_FLOAT_EQ(area->friendRatio[1], 0.0f);
    EXPECT_EQ(area->requiredStrength[1], 2) << "2 x 1 held, 2 x 1.25 truncated otherwise";
  }
}

TEST_F(AreaEvaluation, PresenceDecidesATakeableArea) {
  area->status[1] = StatusMap::Hostile;
  EXPECT_TRUE(evaluate({unit(1, 4), unit(2, 9, false)})) << "the unmanned enemy does not count";
  EXPECT_EQ(area->status[1], StatusMap::Owned);
  EXPECT_FLOAT_EQ(area->friendRatio[1], 1.0f);
  EXPECT_FLOAT_EQ(area->temperature[1], 5.0f) << "both objects' heat";

  EXPECT_FALSE(evaluate({unit(1, 4), unit(2, 4)}));
  EXPECT_EQ(area->status[1], StatusMap::Owned) << "both sides: unchanged";
  EXPECT_FLOAT_EQ(area->friendRatio[1], 0.5f);

  EXPECT_TRUE(evaluate({unit(2, 4)}));
  EXPECT_EQ(area->status[1], StatusMap::Hostile);
  area->setTakeable(2, false);
  area->status[1] = StatusMap::Neutral;
  EXPECT_FALSE(evaluate({unit(2, 4)}));
  EXPECT_EQ(area->status[1], StatusMap::Neutral) << "the enemy cannot take it";
}

TEST_F(AreaEvaluation, AControlPointAreaFollowsThePointsTeam) {
  ControlPointWorld world;
  areas.setActiveArea("Field");
  area->topLeftCorner = {40, 40};
  area->setBothPositions({50, 50});
  areas.addActiveObjectTypeFlag(AIStrategicObject::ControlPoint);
  ASSERT_EQ(area->controlPointIndex, 7);

  area->status[1] = StatusMap::Neutral;
  world.team = 0;
  EXPECT_FALSE(evaluate({unit(1, 4)}));
  EXPECT_EQ(area->status[1], StatusMap::Neutral) << "presence is ignored; team 0 leaves Neutral";
  world.team = 2;
  EXPECT_FALSE(evaluate({unit(1, 4)})) << "Neutral to Hostile is no change";
  EXPECT_EQ(area->status[1], StatusMap::Hostile);
  world.team = 1;
  EXPECT_TRUE(evaluate({}));
  EXPECT_EQ(area->status[1], StatusMap::Owned);
  world.team = 0;
  EXPECT_TRUE(evaluate({}));
  EXPECT_EQ(area->status[1], StatusMap::Hostile) << "team 0 takes an Owned area away";
}

TEST_F(AreaEvaluation, TheWorldsGridsAreWalkedInsideTheRectangle) {
  makeHandleTable();
  ControlPointWorld world;
  test::FakeObject inside(tes2::Vec3(5, 0, 5));
  test::FakeObject outside(tes2::Vec3(60, 0, 60));
  inside.information().setTemperature(2.0f);
  outside.information().setTemperature(100.0f);
  world.getInformationGrid(0, false)->add(inside.getHandle());
  world.getInformationGrid(1, false)->add(outside.getHandle());
  area->status[1] = StatusMap::Hostile;
  bool changed = true;
  area->evaluate(1, nullptr, &sai, changed);
  EXPECT_FALSE(changed);
  EXPECT_FLOAT_EQ(area->temperature[1], 5.0f) << "the object inside: 2 x certainty 1 + 3";
  EXPECT_FLOAT_EQ(area->objectTemperature[1], 5.0f);
  EXPECT_EQ(area->status[1], StatusMap::Hostile);
  world.getInformationGrid(0, false)->remove(inside.getHandle());
  world.getInformationGrid(1, false)->remove(outside.getHandle());
}

TEST_F(AreaEvaluation, TemperatureAndValuesFollowTheirFormulas) {
  StrategicArea* next = make("Next");
  area->neighbours = {next};
  Strategy strategy("s");
  strategy.setStrategicObjectsModifier(AIStrategicObject::Bridge, StatusMap::Owned, 2.0f);
  strategy.setStrategicObjectsModifier(AIStrategicObject::Front, StatusMap::Owned, 3.0f);
  strategy.setStrategicObjectsModifier(AIStrategicObject::Safe, StatusMap::Owned, 5.0f);
  strategy.setStrategicObjectsModifier(AIStrategicObject::Enemy, StatusMap::Hostile, 7.0f);
  area->objectTypes = 1u << AIStrategicObject::Bridge;
  area->objectiveWeight = 0.5f;
  area->strengthStatistics[1].average[1] = 4.0f;
  area->friendRatio[1] = 0.5f;
  area->enemyStrength[1] = 1.0f;

  struct Case {
    StatusMap::Status own, neighbour;
    float temperature, defence, attack;
  };
  const float cost = 1.5f * 4.0f * 1.5f;  // (1.5 - 0.5 w) x defence average x (ratio + 1)
  const Case cases[] = {
      // Owned: Bridge x Front (Hostile neighbour) or x Safe; defence (2 - curve(0)) x (enemy + t) x 1.5 / 1.25 / 1.
      {StatusMap::Owned, StatusMap::Hostile, 3 * 2 * 3 + 0.5f, 2 * (1 + 18.5f) * 1.5f, -cost},
      {StatusMap::Owned, StatusMap::Neutral, 3 * 2 * 5 + 0.5f, 2 * (1 + 30.5f) * 1.25f, -cost},
      {StatusMap::Owned, StatusMap::Owned, 3 * 2 * 5 + 0.5f, 2 * (1 + 30.5f), -cost},
      // Hostile: the Bridge row of Hostile is 1, then Enemy; attack (w + 1) x t x 1.25 next to an Owned one.
      {StatusMap::Hostile, StatusMap::Owned, 3 * 7 + 0.5f, 0, 21.5f * 1.25f - cost},
      {StatusMap::Hostile, StatusMap::Hostile, 3 * 7 + 0.5f, 0, -cost},
  };
  for (const Case& c : cases) {
    area->status[1] = c.own;
    next->status[1] = c.neighbour;
    area->temperature[1] = 3.0f;
    EXPECT_FLOAT_EQ(area->modifyTemperature(strategy, 1), c.temperature) << c.own << c.neighbour;
    EXPECT_FLOAT_EQ(area->getDefenceValue(1), c.defence) << c.own << c.neighbour;
    EXPECT_FLOAT_EQ(area->getAttackValue(1), c.attack) << c.own << c.neighbour;
  }
  EXPECT_FLOAT_EQ(area->getAttackCost(1), cost);
  strategy.addSpecificObjectModifier(area->getIndex(), 3.0f);
  area->status[1] = StatusMap::Neutral;
  area->temperature[1] = 3.0f;
  EXPECT_FLOAT_EQ(area->modifyTemperature(strategy, 1), 3 * 3 + 0.5f) << "the area factor; Neutral row 1";
}

}  // namespace
