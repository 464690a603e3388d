// The line walker with its probe, the block flood fill and the map position
// conversions.
#include "ai/bot/navigation/AIGridUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/utils/BitSet.h"
#include "tests/ai/bot/PathMapDoubles.h"

using namespace orka::ks::ai;
using orka::tes2::Vec2;
using orka::tes2::Vec3;

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Every cell passes but the blocked ones; each asked point is recorded.
class CellPathfinding final : public PathfindingMapManager {
 public:
  std::set<std::pair<int32_t, int32_t>> blocked;
  Cells asked;
  std::vector<int32_t> types;
  bool isPassable(int32_t searchType, const Vec2& point) override {
    asked.emplace_back(int32_t(point.x), int32_t(point.y));
    types.push_back(searchType);
    return !blocked.count({int32_t(point.x), int32_t(point.y)});
  }
};

TEST(AIGridUtilsTest, WalkLineCases) {
  struct Case {
    const char* what;
    int32_t x0, z0, x1, z1;
    Cells blocked;
    Cells tested;
    bool passed;
    std::pair<int32_t, int32_t> last;
  };
  const std::vector<Case> cases = {
      {"starts at the smaller x", 5, 0, 0, 3, {}, {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}}, true, {5, 0}},
      {"a blocked second cell stops after two tests", 0, 0, 4, 0, {{1, 0}}, {{0, 0}, {1, 0}}, false, {0, 0}},
      {"a point to itself", 7, 7, 7, 7, {}, {{7, 7}}, true, {7, 7}},
      {"steep: one cell per unit of z", 0, 0, 2, 5, {}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}, true, {2, 5}},
      {"steep downwards", 0, 5, 1, 0, {}, {{0, 5}, {0, 4}, {0, 3}, {1, 2}, {1, 1}, {1, 0}}, true, {1, 0}},
      {"a tie goes straight", 0, 0, 2, 1, {}, {{0, 0}, {1, 0}, {2, 1}}, true, {2, 1}},
      {"a blocked start", 3, 3, 9, 3, {{3, 3}}, {{3, 3}}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    CellPathfinding pathfinding;
    pathfinding.blocked.insert(c.blocked.begin(), c.blocked.end());
    LineProbe probe(pathfinding, 2);
    Bresenham(probe).walkLine(c.x0, c.z0, c.x1, c.z1);
    EXPECT_EQ(pathfinding.asked, c.tested) << c.what;
    EXPECT_EQ(probe.passed, c.passed) << c.what;
    EXPECT_EQ(std::make_pair(probe.lastX, probe.lastZ), c.last) << c.what;
    EXPECT_EQ(pathfinding.types, std::vector<int32_t>(c.tested.size(), 2)) << c.what;
  }
}

TEST(AIGridUtilsTest, NothingIsPassableWithoutMaps) {
  PathfindingMapManager none;
  LineProbe probe(none, 0);
  EXPECT_FALSE(probe.test(1, 1));
}

TEST(AIGridUtilsTest, FloodFillBlockCases) {
  orka::ks::ai::test::PoolRegistry pools;
  // One 64 x 64 block at (64, 128) of a 1-bit map; the wall is the column x 10
  // of the block, and a ring of walls closes the cell (30, 30).
  BlockMap map("Walls", 0, 0, 6, 8, 8);
  map.makeUnique({}, {});
  for (int32_t z = 0; z < 64; ++z) map.setValue({64 + 10, 0, 128 + z}, 1);
  for (int32_t d = -1; d <= 1; ++d) {
    map.setValue({64 + 29, 0, 128 + 30 + d}, 1);
    map.setValue({64 + 31, 0, 128 + 30 + d}, 1);
    map.setValue({64 + 30 + d, 0, 128 + 29}, 1);
    map.setValue({64 + 30 + d, 0, 128 + 31}, 1);
  }
  struct Case {
    const char* what;
    int32_t startX, startZ, targetX, targetZ;
    int32_t count;  // -1: only more than one
    bool reached;
  };
  const std::vector<Case> cases = {
      {"target at the start", 3, 4, 3, 4, 1, true},
      {"walled-off target: the side reachable", 2, 2, 40, 2, 10 * 64, false},
      {"ring: only the inside cell", 30, 30, 0, 0, 1, false},
      {"blocked start", 10, 5, 10, 5, 0, false},
      {"reachable target", 0, 0, 9, 63, -1, true},
  };
  for (const Case& c : cases) {
    BlockFillRequest request;
    request.originX = 64;
    request.originZ = 128;
    request.targetX = c.targetX;
    request.targetZ = c.targetZ;
    request.map = &map;
    const int32_t count = floodFillBlock(c.startX, c.startZ, request, 64, 64);
    if (c.count >= 0)
      EXPECT_EQ(count, c.count) << c.what;
    else
      EXPECT_GT(count, 1) << c.what;
    EXPECT_EQ(request.reached, c.reached) << c.what;
  }

  // A caller's set is used as handed in: marked cells are not visited again.
  BitSet visited(64 * 64 / 32);
  visited.set(5 + 64 * 5);
  BlockFillRequest request;
  request.originX = 64;
  request.originZ = 128;
  request.targetX = 5;
  request.targetZ = 5;
  request.map = &map;
  floodFillBlock(5, 5, request, 64, 64, &visited);
  EXPECT_FALSE(request.reached);
}

TEST(AIGridUtilsTest, WorldToMapPosUsesTheReciprocals) {
  setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(worldToMapPos(Vec3(5.9f, -0.5f, 1023.99f)), (MapPos{5, 0, 1023}));
  setPathfindingCellSizes(2.0f, 1.0f, 0.5f);
  MapPos out{9, 9, 9};
  worldToMapPos(Vec3(5.0f, 3.0f, 1.2f), out);
  EXPECT_EQ(out, (MapPos{2, 3, 2}));
  EXPECT_NE(out, (MapPos{2, 3, 3}));
  // 1 / 3 computed in double and stored as float.
  setPathfindingCellSizes(3.0f, 1.0f, 1.0f);
  EXPECT_EQ(getPathfindingGrid().inverseScale[0], float(1.0 / 3.0));
  setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(vec2Difference(Vec2(1.0f, 2.0f), Vec2(4.0f, -1.0f)), Vec2(3.0f, -3.0f));
}

TEST(AIGridUtilsTest, GridWidthsOfAWideWorld) {
  setPathfindingGridShifts(11, 32, 10);
  setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
  const PathfindingGrid& grid = getPathfindingGrid();
  EXPECT_EQ(grid.width, (std::array<uint32_t, 3>{11, 32, 10}));
  EXPECT_EQ(grid.size, (std::array<uint32_t, 3>{2048, 1, 1024}));
  EXPECT_EQ(grid.mask, (std::array<uint32_t, 3>{2047, 0, 1023}));
  EXPECT_EQ(grid.inverseScale, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

}  // namespace
