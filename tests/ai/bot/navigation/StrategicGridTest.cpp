// The strategic grid's areas, links and files, and the strategic search on it.
#include "ai/bot/navigation/StrategicGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/navigation/AStarStrategicSearch.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathSearchScene.h"

using namespace orka::ks::ai;
namespace pm = orka::ks::ai::test;

namespace {

class GridScene : public pm::SearchScene {
 public:
  explicit GridScene(int32_t bits, const std::string& name = "Tank")
      : pm::SearchScene(bits, 2, 0, name), grid(name, context, bits, bits) {
    context.setGrid(&grid);
  }
  StrategicGrid grid;
};

std::vector<MapPos> route(StrategicGrid& grid, const MapPos& from, const MapPos& to, float tolerance = 1.0f) {
  AStarStrategicSearch search;
  MapPos start = from, goal = to;
  start.y = grid.areaAt(from);
  goal.y = grid.areaAt(to);
  search.setup(grid.getContext(), start, goal, tolerance, {}, {});
  AStarEngine engine;
  if (!engine.searchToEnd(search)) return {};
  std::vector<MapPos> path(64);
  path.resize(size_t(engine.getPath(path.data(), 64)));
  return path;
}

TEST(StrategicGridTest, AreasOfACell) {
  GridScene scene(7);
  scene.blockRect(20, 0, 20, 63);  // splits cell (0, 0)
  scene.blockRect(64, 64, 127, 127);  // cell (1, 1) fully blocked
  // Cell (1, 0): walls cut five strips of widths 5, 6, 9, 13 and 27.
  for (int32_t x : {69, 76, 86, 100}) scene.blockRect(x, 0, x, 63);
  scene.grid.buildAll();
  bool overflow = true;
  EXPECT_EQ(scene.grid.areaCount({5, 0, 5}, overflow), 2);
  EXPECT_FALSE(overflow);
  EXPECT_NE(scene.grid.areaAt({5, 0, 5}), scene.grid.areaAt({40, 0, 5}));
  EXPECT_EQ(scene.grid.areaAt({40, 0, 5}), 0);  // the larger side ranks first
  EXPECT_EQ(scene.grid.areaAt({20, 0, 5}), -1);

  EXPECT_EQ(scene.grid.areaCount({100, 0, 100}, overflow), 0);
  EXPECT_EQ(scene.grid.areaAt({100, 0, 100}), -1);

  EXPECT_EQ(scene.grid.areaCount({70, 0, 5}, overflow), 4);
  EXPECT_TRUE(overflow);
  EXPECT_NE(scene.grid.cellAt({70, 0, 5}).bytes[4] & 0x40, 0);
  EXPECT_EQ(scene.grid.areaAt({110, 0, 30}), 0);   // 27 wide
  EXPECT_EQ(scene.grid.areaAt({93, 0, 30}), 1);    // 13 wide
  EXPECT_EQ(scene.grid.areaAt({80, 0, 30}), 2);    // 9 wide
  EXPECT_EQ(scene.grid.areaAt({72, 0, 30}), 3);    // 6 wide
  EXPECT_EQ(scene.grid.areaAt({66, 0, 30}), -1);   // 5 wide: not kept
  // Representative points lie inside their areas.
  for (int32_t a = 0; a < 4; ++a) EXPECT_EQ(scene.grid.areaAt(scene.grid.representativePoint({70, 0, 5}, a)), a);
}

TEST(StrategicGridTest, RepresentativePointsPreferTheCoarsestLevelThenTheCentre) {
  // A free cell: the point at the centre, (32, 32), lies in a free level-2 cell.
  GridScene open(7);
  open.grid.buildAll();
  EXPECT_EQ(open.grid.representativePoint({0, 0, 0}, 0), (MapPos{34, 0, 34}));
  // One blocked unit there: the nearer points now lie on level 0 or 1 only, so
  // a level-2 cell next to it wins.
  GridScene dotted(7);
  dotted.block(33, 33);
  dotted.grid.buildAll();
  const MapPos p = dotted.grid.representativePoint({0, 0, 0}, 0);
  EXPECT_EQ(p.x % 4, 2);
  EXPECT_EQ(p.z % 4, 2);
  EXPECT_EQ(std::abs(32 - p.x) + std::abs(32 - p.z), 4) << p.x << "," << p.z;
}

TEST(StrategicGridTest, LinksAreCrossedBothWays) {
  GridScene scene(7);
  scene.grid.buildAll();
  // Links are stored in the lower cell only.
  EXPECT_TRUE(scene.grid.cellAt({0, 0, 0}).hasLink(0));
  EXPECT_TRUE(scene.grid.cellAt({0, 0, 0}).hasLink(StrategicGrid::c_linkTowardsX));
  EXPECT_EQ(scene.grid.cellAt({127, 0, 127}).links(), 0u);
  for (const MapPos from : {MapPos{10, 0, 10}, MapPos{100, 0, 100}}) {
    std::vector<MapPos> out;
    scene.grid.reachableAreas(from, 1000, out);
    EXPECT_EQ(out.size(), 4u);
    // A radius short of the start area's own point: that area alone.
    const MapPos point = scene.grid.representativePoint(from, 0);
    std::vector<MapPos> alone;
    scene.grid.reachableAreas({point.x - 20, 0, point.z - 20}, 10, alone);
    EXPECT_EQ(alone.size(), 1u);
    // From the point itself, the neighbours 64 away are entered but not walked on.
    std::vector<MapPos> near;
    scene.grid.reachableAreas(point, 40, near);
    EXPECT_EQ(near.size(), 3u);
  }
  for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(scene.grid.cellAt({(i & 1) * 64, 0, (i >> 1) * 64}).visited(0));
  EXPECT_EQ(route(scene.grid, {10, 0, 10}, {100, 0, 100}).size(), 3u);
  EXPECT_EQ(route(scene.grid, {100, 0, 100}, {10, 0, 10}).size(), 3u);
  EXPECT_EQ(route(scene.grid, {100, 0, 10}, {10, 0, 100}).size(), 3u);
}

TEST(StrategicGridTest, SearchDetoursAndTolerance) {
  GridScene scene(8);
  scene.blockRect(64, 0, 64, 63);  // no link between cells (0, 0) and (1, 0)
  scene.grid.buildAll();
  EXPECT_FALSE(scene.grid.cellAt({0, 0, 0}).hasLink(StrategicGrid::c_linkTowardsX));
  const std::vector<MapPos> path = route(scene.grid, {10, 0, 10}, {100, 0, 10});
  ASSERT_EQ(path.size(), 4u);
  EXPECT_GE(path[1].z, 64);
  EXPECT_GE(path[2].z, 64);
  EXPECT_EQ(route(scene.grid, {100, 0, 10}, {10, 0, 10}).size(), 4u);

  // Start and goal in one area: only a tolerance that is not negative accepts it.
  EXPECT_EQ(route(scene.grid, {10, 0, 10}, {20, 0, 20}, -0.1f).size(), 1u);
  EXPECT_TRUE(route(scene.grid, {10, 0, 10}, {20, 0, 20}, -0.2f).empty());
  // Bounds: a successor on the maximum is refused.
  AStarStrategicSearch bounded;
  bounded.setup(scene.context, {10, 0, 10, }, {100, 0, 100}, 1.0f, {0, 0, 0}, {64, 0, 0});
  AStarEngine engine;
  EXPECT_FALSE(engine.searchToEnd(bounded));
}

TEST(StrategicGridTest, FilesRoundTrip) {
  pm::DiskFolder folder;
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  {
    GridScene scene(10);
    scene.blockRect(100, 0, 100, 300);
    scene.blockRect(0, 500, 700, 503);
    scene.grid.buildAll();
    ASSERT_TRUE(scene.grid.write("one/"));
  }
  EXPECT_EQ(pm::fileBytes("one/Tank.raw").size(), 4104u);
  if (pm::haveTool("od")) {
    std::istringstream words(pm::toolOutput("od -t d4 -N 8 one/Tank.raw"));
    std::string offset;
    int a = 0, b = 0;
    words >> offset >> a >> b;
    EXPECT_EQ(a, 16);
    EXPECT_EQ(b, 16);
  }
  {
    GridScene fresh(10);
    ASSERT_TRUE(fresh.grid.read("one/"));
    EXPECT_EQ(fresh.grid.areaAt({50, 0, 50}), 0);
    ASSERT_TRUE(fresh.grid.write("two/"));
  }
  EXPECT_EQ(pm::fileBytes("one/Tank.raw"), pm::fileBytes("two/Tank.raw"));
  EXPECT_EQ(pm::fileBytes("one/TankInfo.raw"), pm::fileBytes("two/TankInfo.raw"));
  if (pm::haveTool("cmp")) {
    EXPECT_EQ(std::system("cmp -s one/Tank.raw two/Tank.raw"), 0);
    EXPECT_EQ(std::system("cmp -s one/TankInfo.raw two/TankInfo.raw"), 0);
  }

  // A 2048 level's file, and one cut short, are refused and change nothing.
  {
    GridScene big(11, "Big");
    ASSERT_TRUE(big.grid.write("one/"));
  }
  std::filesystem::copy_file("one/Big.raw", "one/Tank.raw", std::filesystem::copy_options::overwrite_existing);
  GridScene scene(10);
  scene.grid.buildAll();
  const auto before = scene.grid.cellAt({0, 0, 0}).bytes;
  EXPECT_FALSE(scene.grid.read("one/"));
  std::string cut = pm::fileBytes("two/Tank.raw");
  cut.resize(2000);
  folder.write("one/Tank.raw", cut);
  EXPECT_FALSE(scene.grid.read("one/"));
  EXPECT_FALSE(scene.grid.read("missing/"));
  EXPECT_EQ(scene.grid.cellAt({0, 0, 0}).bytes, before);
}

}  // namespace

namespace {

TEST(StrategicGridTest, EndsOffTheLevelAndBrokenWidths) {
  GridScene scene(7);
  scene.grid.buildAll();
  AStarEngine engine;
  const MapPos inside{10, 0, 10};
  for (const MapPos off : {MapPos{500, 0, 10}, MapPos{10, 0, -64}, MapPos{128, 0, 0}}) {
    AStarStrategicSearch search;
    search.setup(scene.context, off, inside, 1.0f, {}, {});
    EXPECT_FALSE(engine.searchToEnd(search)) << off.x << "," << off.z;
    search.setup(scene.context, inside, off, 1.0f, {}, {});
    EXPECT_FALSE(engine.searchToEnd(search)) << off.x << "," << off.z;
  }
  // A world size far past any level stops where the search maps stop, 2^16 units.
  StrategicGrid huge("Huge", scene.context, 99, 40);
  EXPECT_EQ(huge.getCellsX(), 1024);
  EXPECT_EQ(huge.getCellsZ(), 1024);
  EXPECT_EQ(huge.getAreaMap().blocksX(), 1024);
  EXPECT_EQ(huge.getAreaMap().blocksZ(), 1024);
}

}  // namespace
