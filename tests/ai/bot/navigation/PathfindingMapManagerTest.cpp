// The pathfinding map manager: set-up of search maps, types and vehicles, the
// search resources, building, loading and checking maps on a synthetic level,
// and the position queries and line walks.
#include "ai/bot/navigation/PathfindingMapManager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "ai/bot/navigation/BitMatrix.h"
#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/navigation/SearchMap.h"
#include "ai/bot/navigation/SearchMapBuilder.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathMapDoubles.h"
#include "tests/ai/bot/PathMapScene.h"
#include "tests/ai/bot/PathLevel.h"

using namespace orka::ks::ai;
namespace pm = orka::ks::ai::test;
using orka::tes2::Vec2;

namespace {

using pm::LevelManager;
class PathfindingMapManagerTest : public pm::PathLevelTest {};

TEST_F(PathfindingMapManagerTest, SearchTypesVehiclesAndSmoothing) {
  LevelManager m(ground);
  ASSERT_TRUE(m.addSearchMap("Armour", false, 1.0f, 30.0f, 1.0f, 0.5f, 2.0f, false));
  EXPECT_TRUE(m.addSearchType("jeep", 0, 1));
  EXPECT_FALSE(m.addSearchType("tank", 0, 1));  // shares the jeep's search type
  EXPECT_FALSE(m.addSearchType("boat", -1, -1));
  EXPECT_EQ(m.getNumberOfSearchTypes(), 1);
  EXPECT_EQ(m.getNumberOfVehicles(), 3);
  EXPECT_EQ(m.getVehicle(0)->searchType, m.getVehicle(1)->searchType);
  EXPECT_TRUE(m.isVehicleUsed(1));
  EXPECT_FALSE(m.isVehicleUsed(2));
  EXPECT_TRUE(m.isVehicleUsed(-1));
  EXPECT_EQ(m.getSmoothing(0), 5);
  EXPECT_EQ(m.getStrategicMapName(1), "jeep");
  EXPECT_EQ(m.getLocalMapName(1), "Armour");
  EXPECT_EQ(m.findVehicle("tank"), 1);
  EXPECT_EQ(m.findVehicle("Tank"), -1);

  // Levels 0 to 2: smoothing stays between the type's level 1 and 2.
  m.setSmoothingLevel(0, 0);
  EXPECT_EQ(m.getSmoothingLevel(0), 1);
  m.setSmoothingLevel(0, 5);
  EXPECT_EQ(m.getSmoothingLevel(0), 2);

  // A level below the map's first adds nothing.
  ASSERT_TRUE(m.addSearchMap("Air", false, 1.0f, 30.0f, 1.0f, 0.5f, 2.0f, false, 1, 3));
  EXPECT_FALSE(m.addSearchType("plane", 1, 0));
  EXPECT_EQ(m.getNumberOfVehicles(), 3);
}

TEST_F(PathfindingMapManagerTest, NamesThatWouldLeaveTheFolderAreRefused) {
  LevelManager m(ground);
  for (const char* name : {"../x", "", "a/b", "a\\b", "C:map"}) {
    EXPECT_FALSE(m.addSearchMap(name, false, 1.0f, 30.0f, 1.0f, 0.5f, 2.0f, false)) << name;
    EXPECT_FALSE(m.addSearchType(name, -1, -1)) << name;
  }
  EXPECT_EQ(m.getNumberOfSearchMaps(), 0);
  EXPECT_EQ(m.getNumberOfVehicles(), 0);
}

TEST_F(PathfindingMapManagerTest, BrushRadiiGiveOneFiveAndNineCells) {
  for (auto [radius, cells] : std::vector<std::pair<float, int>>{{0.5f, 1}, {1.0f, 5}, {1.5f, 9}}) {
    const BitMatrix brush = BitMatrix::disk(radius);
    int set = 0;
    for (int32_t j = 0; j < brush.height(); ++j)
      for (int32_t i = 0; i < brush.width(); ++i) set += brush.test(i, j) ? 1 : 0;
    EXPECT_EQ(set, cells) << radius;
  }
}

TEST_F(PathfindingMapManagerTest, SearchResourcesShrinkAroundOneInUseAndComeBackFirstInFirstOut) {
  LevelManager m(ground);
  m.setNumberOfSearches(4);
  EXPECT_EQ(m.getFreeSearches(), (std::deque<int32_t>{0, 1, 2, 3}));
  int32_t a = -1, b = -1, c = -1, d = -1;
  ASSERT_TRUE(m.acquireSearch(a));
  ASSERT_TRUE(m.acquireSearch(b));
  m.releaseSearch(a);
  EXPECT_EQ(a, -1);
  ASSERT_TRUE(m.acquireSearch(c));
  ASSERT_TRUE(m.acquireSearch(d));
  int32_t e = -1;
  ASSERT_TRUE(m.acquireSearch(e));
  EXPECT_EQ(std::vector<int32_t>({c, d, e}), std::vector<int32_t>({2, 3, 0}));
  EXPECT_FALSE(m.acquireSearch(a));

  m.releaseSearch(c);  // 2 free again; 3 stays in use
  m.setNumberOfSearches(2);
  EXPECT_EQ(m.getNumberOfSearches(), 2);
  EXPECT_TRUE(m.getFreeSearches().empty());
  EXPECT_EQ(m.getSearchEngine(2), nullptr);
  EXPECT_NE(m.getSearchEngine(3), nullptr);  // kept while in use
  m.releaseSearch(d);
  EXPECT_EQ(m.getSearchEngine(3), nullptr);
  EXPECT_TRUE(m.getFreeSearches().empty());
  m.releaseSearch(b);
  EXPECT_EQ(m.getFreeSearches(), (std::deque<int32_t>{1}));
}

TEST_F(PathfindingMapManagerTest, BuiltMapsAreWrittenLoadedAndChecked) {
  LevelManager m(ground);
  describe(m);
  EXPECT_EQ(m.createAllMaps(),
            "Local search map Infantry created \n\nStrategic search map created for Soldier.\n");
  for (const char* file : {"InfantryLevel0Map.raw", "InfantryLevel1Map.raw", "InfantryLevel2Map.raw",
                           "InfantryLevel0Map8Bit.raw", "Soldier.raw", "SoldierInfo.raw"})
    EXPECT_TRUE(std::filesystem::exists(std::string("Level/Pathfinding/") + file)) << file;
  EXPECT_EQ(m.validateMaps(), "");
  EXPECT_EQ(m.createMaps(0), "Loading maps for Soldier\nLocal search map for Soldier:Infantry created\n"
                             "Strategic search map created for Soldier:Soldier\n");

  LevelManager fresh(ground);
  describe(fresh);
  ASSERT_TRUE(fresh.loadMaps());
  EXPECT_EQ(fresh.validateMaps(), "");
  MapPos strategic;
  EXPECT_TRUE(fresh.getStrategicPosition(0, {10, 0, 10}, strategic));
  EXPECT_EQ(fresh.getAreaCount(0, {10, 0, 10}, nullptr), 1);

  // A level map built from other ground no longer fits the strategic map.
  BlockMap& base = level(fresh, 0);
  for (int32_t z = 0; z < 128; ++z)
    for (int32_t x = 0; x < 128; ++x) base.setValue({x, 0, z}, 1);
  ASSERT_TRUE(base.write("Level/Pathfinding/"));
  LevelManager replaced(ground);
  describe(replaced);
  ASSERT_TRUE(replaced.loadMaps());
  EXPECT_EQ(replaced.validateMaps(), "Infantry:Soldier is incompatible\n");

  // A strategic map cut short: the load stops there and names it.
  std::filesystem::resize_file("Level/Pathfinding/Soldier.raw", 10);
  LevelManager truncated(ground);
  describe(truncated);
  orka::ks::ai::test::ErrorLog errors;
  EXPECT_FALSE(truncated.loadMaps());
  EXPECT_EQ(errors.texts(), std::vector<std::string>{"Unable to read strategic map Soldier from Level/Pathfinding/"});
}

// The server describes its maps before the level brings its ground; the
// build reads the ground the level has then, not the one that was replaced.
class GroundSwitchingManager : public LevelManager {
 public:
  using LevelManager::LevelManager;
  orka::tes2::geom::ITerrain* current = nullptr;

 protected:
  orka::tes2::geom::ITerrain* terrain() override { return current; }
};

TEST_F(PathfindingMapManagerTest, MapsAreBuiltOnTheGroundTheLevelHasNow) {
  GroundSwitchingManager m(ground);
  auto described = std::make_unique<pm::FakeTerrain>();
  m.current = described.get();
  describe(m);
  described.reset();
  pm::FakeTerrain loaded;
  m.current = &loaded;
  m.createAllMaps();
  EXPECT_EQ(m.getSearchMapEntry(0)->localMap->getTerrain(), &loaded);
}

TEST_F(PathfindingMapManagerTest, AMissingLocalMapStopsTheStrategicMapsBeforeAnyIsBuilt) {
  LevelManager m(ground);
  describe(m);
  ASSERT_TRUE(m.addSearchMap("Armour", false, 1.0f, 30.0f, 1.0f, 0.5f, 2.0f, false));
  ASSERT_TRUE(m.addSearchType("Tank", 1, 0));
  m.createSearchMaps(0);  // only Infantry's level maps exist
  EXPECT_EQ(m.createAllSearchTypes(),
            "Unable to load local map Armour that is necessary for the generation of the strategic map.");
  EXPECT_FALSE(std::filesystem::exists("Level/Pathfinding/Soldier.raw"));
  EXPECT_EQ(m.createSearchTypes(1), "Unable to load local map Tank:Armour");
  EXPECT_FALSE(m.loadMaps());
}

TEST_F(PathfindingMapManagerTest, PositionTestsAndLineWalks) {
  LevelManager m(ground);
  describe(m);
  EXPECT_TRUE(m.isValidPosition(-1, {-5, 0, 100000}));
  EXPECT_TRUE(m.isValidPosition(0, {127, 0, 0}));
  EXPECT_FALSE(m.isValidPosition(0, {128, 0, 0}));  // x = W
  EXPECT_FALSE(m.isValidPosition(0, {-1, 0, 0}));

  block(m, 5, 5);
  EXPECT_FALSE(m.isPassable(0, Vec2(5.5f, 5.9f)));
  Vec2 last(-1.0f, -1.0f);
  EXPECT_FALSE(m.walkLine(0, Vec2(5.5f, 5.5f), Vec2(20.0f, 5.0f), last));
  EXPECT_EQ(last, Vec2(5.5f, 5.5f));  // a blocked start stays the last point
  EXPECT_TRUE(m.walkLine(0, Vec2(0.0f, 0.0f), Vec2(4.0f, 20.0f), last));
  EXPECT_EQ(last, Vec2(4.0f, 20.0f));

  // Along a diagonal through cell corners both cells beside a corner count.
  // (10, 11) is tested before (11, 10); the last passable cell tells which ran.
  for (auto [x, z, lastZ] : std::vector<std::array<int32_t, 3>>{{11, 10, 11}, {10, 11, 10}}) {
    LevelManager one(ground);
    describe(one);
    block(one, x, z);
    EXPECT_FALSE(one.walkLine(0, Vec2(10.0f, 10.0f), Vec2(14.0f, 14.0f), last)) << x << "," << z;
    EXPECT_EQ(last, Vec2(10.0f, float(lastZ))) << x << "," << z;
  }

  Vec2 found;
  EXPECT_TRUE(m.findFirstPassable(0, Vec2(1.0f, 1.0f), Vec2(9.0f, 9.0f), found));
  EXPECT_EQ(found, Vec2(1.0f, 1.0f));
  EXPECT_TRUE(m.findFirstPassable(0, Vec2(5.0f, 5.0f), Vec2(9.0f, 5.0f), found));
  EXPECT_EQ(found, Vec2(6.0f, 5.0f));

  // Without strategic areas anywhere there is no valid position to move to.
  MapPos out;
  EXPECT_FALSE(m.findNearestValidPosition(0, {5, 0, 5}, out));
}

TEST_F(PathfindingMapManagerTest, ResetEmptiesEverything) {
  LevelManager m(ground);
  describe(m);
  m.setNumberOfSearches(3);
  m.setPotentialObstacleScale(2.0f);
  EXPECT_TRUE(m.reset());
  EXPECT_EQ(m.getNumberOfSearchMaps() + m.getNumberOfSearchTypes() + m.getNumberOfVehicles(), 0);
  EXPECT_EQ(m.getNumberOfSearches(), 0);
  EXPECT_EQ(m.getPotentialObstacleScale(), 1.0f);
  EXPECT_EQ(m.getPotentialObstacleRange(), 10.0f);
  int32_t k = 0;
  EXPECT_FALSE(m.acquireSearch(k));
}

}  // namespace

// --- A bot's path caches over the built level ---

#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/world/MapPlane.h"

namespace {

class BotPathsTest : public pm::BotPathLevel {};

TEST_F(BotPathsTest, ARequestAcrossStrategicAreasEndsInValidLocalPositions) {
  ASSERT_TRUE(paths.requestPath(context, {100.0f, 0.0f, 100.0f}, PCSecond, 2.0f));
  EXPECT_EQ(paths.getActiveCache(), 1);
  EXPECT_EQ(paths.active().state, PCSStrategic);
  ASSERT_GT(run(), 1);
  EXPECT_EQ(paths.active().state, PCSComplete);
  EXPECT_EQ(paths.getRunningSearch(), -1);
  passed.insert(passed.end(), paths.active().local.begin(), paths.active().local.end());
  for (const MapPos& pos : passed) EXPECT_TRUE(m.isValidPosition(0, pos)) << pos.x << "," << pos.z;
  const MapPos& end = paths.active().local.back();
  EXPECT_LE(std::abs(end.x - 100) + std::abs(end.z - 100), 8);
}

TEST_F(BotPathsTest, OneAreaGoesStraightToTheLocalPhaseAndKindThreeIsTheThirdCache) {
  ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 40.0f}, PCThirdObject, 1.0f));
  EXPECT_EQ(paths.getActiveCache(), 2);
  bool running = false;
  ASSERT_TRUE(paths.updatePathSearch(context, 0.0002, running, nullptr));
  EXPECT_EQ(paths.active().state, PCSLocal);
  EXPECT_EQ(paths.getRunningSearch(), -1);
  EXPECT_FALSE(paths.requestPath(context, {30.0f, 0.0f, 40.0f}, PCAvoid, 1.0f));
  EXPECT_FALSE(paths.requestPath(context, {300.0f, 0.0f, 40.0f}, PCFirst, 1.0f));  // off the map
}

TEST_F(BotPathsTest, WithEveryResourceHeldTheStepWaitsAndKeepsItsState) {
  int32_t a = -1, b = -1;
  ASSERT_TRUE(m.acquireSearch(a));
  ASSERT_TRUE(m.acquireSearch(b));
  ASSERT_TRUE(paths.requestPath(context, {100.0f, 0.0f, 100.0f}, PCFirst, 2.0f));
  bool running = false, waiting = false;
  EXPECT_TRUE(paths.updatePathSearch(context, 0.0002, running, &waiting));
  EXPECT_TRUE(waiting);
  EXPECT_EQ(paths.active().state, PCSStrategic);
  m.releaseSearch(a);
  EXPECT_TRUE(paths.updatePathSearch(context, 0.0002, running, &waiting));
  EXPECT_FALSE(waiting);
}

TEST_F(BotPathsTest, ARepeatedRequestNearTheStartReusesThePath) {
  ASSERT_TRUE(paths.requestPath(context, {20.0f, 0.0f, 30.0f}, PCFirst, 2.0f));
  ASSERT_GT(run(false), 0);
  const std::deque<MapPos> found = paths.active().local;
  paths.active().aimingPos = 3;
  ASSERT_TRUE(paths.requestPath(context, {20.0f, 0.0f, 30.0f}, PCFirst, 2.0f));
  EXPECT_EQ(paths.active().local, found);
  EXPECT_EQ(paths.getAimingPos(), 0);
  EXPECT_EQ(paths.active().state, PCSComplete);
  paths.resetPaths(&m);
  EXPECT_EQ(paths.active().state, PCSNone);
  EXPECT_EQ(paths.getAimingPos(), -1);
}

TEST(WalkToRotatedOffset, WithoutPathfindingTheWalkFailsAtTheStart) {
  Vec2 out;
  EXPECT_FALSE(walkToRotatedOffset(Vec2(1, 0), Vec2(0, 0), Vec2(3, 4), 0, 1.0f, 2.0f, out));
  EXPECT_EQ(out, Vec2(3, 4));
}

}  // namespace
