// The approach search's view of a real search map: free and blocked ground,
// walks that stop at a wall, the first free point past it, and the free
// cells round a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/actionplan/PathfindingApproachGrid.h"
#include "tests/ai/bot/PathLevel.h"

namespace orka::ks::ai::test {
namespace {

using tes2::Vec2;

class ApproachGridOnTheLevel : public PathLevelTest {
 protected:
  ApproachGridOnTheLevel() : m(ground) {
    describe(m);
    m.createAllMaps();
    // A wall along x = 20 from z = 0 to z = 40.
    for (int32_t z = 0; z <= 40; ++z) block(m, 20, z);
  }
  LevelManager m;
};

TEST_F(ApproachGridOnTheLevel, ReadsWallsAndFreeGroundOfItsSearchType) {
  PathfindingApproachGrid grid(m, 0);
  EXPECT_TRUE(grid.isFree({10.5f, 10.5f}));
  EXPECT_FALSE(grid.isFree({20.5f, 10.5f}));

  // A walk into the wall stops before it and still gives the last free point.
  Vec2 last;
  EXPECT_TRUE(grid.walkToward({10.5f, 10.5f}, {30.5f, 10.5f}, last));
  EXPECT_LT(last.x, 20.0f);
  EXPECT_GT(last.x, 18.0f);
  EXPECT_TRUE(grid.walkToward({10.5f, 10.5f}, {15.5f, 10.5f}, last));
  EXPECT_LE(std::fabs(last.x - 15.5f) + std::fabs(last.y - 10.5f), 1.0f) << "the whole way, to the cell";

  // From inside the wall, the first free point towards the bot.
  Vec2 found;
  ASSERT_TRUE(grid.firstFreeToward({20.5f, 10.5f}, {10.5f, 10.5f}, found));
  EXPECT_TRUE(grid.isFree(found));
  EXPECT_GT(found.x, 18.0f);

  MapPos cell;
  ASSERT_TRUE(grid.nearestFreeCell({20, 0, 10}, cell));
  EXPECT_TRUE(grid.isFree({float(cell.x) + 0.5f, float(cell.z) + 0.5f})) << cell.x << " " << cell.z;
  EXPECT_NE(cell.x, 20);
}

TEST_F(ApproachGridOnTheLevel, CollectsTheFreeCellsOfACircle) {
  PathfindingApproachGrid grid(m, 0);
  std::vector<MapPos> cells{{1, 2, 3}};
  grid.collectFreeCells({10, 0, 10}, 2, cells);
  EXPECT_EQ(cells.size(), 13u) << "the stale entry goes, the disc of radius 2 stays";
  grid.collectFreeCells({20, 0, 10}, 1, cells);
  EXPECT_EQ(cells.size(), 2u) << "the wall cells are left out";
  for (const MapPos& c : cells) EXPECT_NE(c.x, 20);
  // Row by row from the lowest z.
  EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end(),
                             [](const MapPos& a, const MapPos& b) { return a.z < b.z || (a.z == b.z && a.x < b.x); }));
  grid.collectFreeCells({10, 0, 10}, -1, cells);
  EXPECT_TRUE(cells.empty());
}

}  // namespace
}  // namespace orka::ks::ai::test
