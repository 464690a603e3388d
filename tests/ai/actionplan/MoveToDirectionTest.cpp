// The move-to-direction statement through the soldier's entry and the
// interpreter: a soldier walks the route's points, on along the direction for
// the statement's leg, then turns on the spot to face it and stands until the
// stop condition holds. The boat entry keeps its turning mode in it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPMoveToDirection.h"
#include "ai/bot/entries/ControlEntries.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/actionplan/PlanDoubles.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai::test {
namespace {

namespace io = tes2::io;

// Holds while the test's flag is set.
class FlagCondition final : public BAPCondition {
 public:
  explicit FlagCondition(const bool& flag) : m_flag(flag) {}
  bool evaluate(IBot&) override { return m_flag; }
  int32_t getConditionId() const override { return 997; }

 private:
  const bool& m_flag;
};

TEST(MoveToDirection, TheRouteAndTheLegAsTheEntriesReadThem) {
  SoldierBot soldier;
  BAPAMoveToDirection move({{0, 10}, {10, 10}}, {0, 0, -2}, std::make_unique<BAPConFalse>(), 0, 0, 0);
  struct Point {
    float pathX, pathZ, targetX, targetZ;
    bool directionMode;
  };
  // The leg's end lies 20 along the direction (its length does not count) from the last point.
  const std::vector<Point> expected = {{0, 10, 10, 10, false},
                                       {10, 10, 10, -10, false},
                                       {10, -10, 10, -10, false},
                                       {10, -10, 10, -10, true},
                                       {10, -10, 10, -10, true}};
  for (size_t i = 0; i < expected.size(); ++i) {
    bool has = false;
    const tes2::Vec2 target = move.getTarget(&has);
    EXPECT_TRUE(has) << i;
    EXPECT_EQ(move.getPathPoint(), (tes2::Vec2{expected[i].pathX, expected[i].pathZ})) << i;
    EXPECT_EQ(target, (tes2::Vec2{expected[i].targetX, expected[i].targetZ})) << i;
    EXPECT_EQ(move.isDirectionMode(soldier), expected[i].directionMode) << i;
    move.advanceTarget(soldier, false);
  }
  EXPECT_EQ(move.getPassed(), 3u);

  // No direction: no leg. No route: no target.
  BAPAMoveToDirection still({{5, 5}}, {}, std::make_unique<BAPConFalse>(), 0, 0, 0);
  bool has = false;
  EXPECT_EQ(still.getTarget(&has), (tes2::Vec2{5, 5}));
  still.advanceTarget(soldier, false);
  EXPECT_TRUE(still.isDirectionMode(soldier));
  BAPAMoveToDirection empty({}, {1, 0, 0}, std::make_unique<BAPConFalse>(), 0, 0, 0);
  empty.getTarget(&has);
  EXPECT_FALSE(has);
  EXPECT_FALSE(empty.isDirectionMode(soldier));
  bool ok = true, finished = false;
  EntryInfanteryMoveToDirection entry;
  entry.execute(empty, soldier, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
}

TEST(MoveToDirection, ASoldierWalksTheRouteOnAlongTheDirectionAndFacesIt) {
  SteppedClock clock;
  SoldierBot soldier;
  // A speed setting of 4: throttle 0.586, and a point counts as passed within 10.
  soldier.walkSpeed = 4.0f;
  BAPInterpreter interpreter{31};
  activateOwnStatements(interpreter);
  EntryInfanteryMoveToDirection entry;
  interpreter.addEntryAllLevels(&entry);
  soldier.interpreter = &interpreter;
  bool stop = false;
  auto* move = new BAPAMoveToDirection({{0, 30}, {30, 30}}, {1, 0, 0},
                                       std::make_unique<FlagCondition>(stop), 0, 0, 0);
  move->take(&soldier);
  float farthestX = 0.0f;
  bool sawNorth = false;
  int step = 0;
  for (; step < 3000 && !move->isDirectionMode(soldier); ++step) {
    clock.advance();
    const StepResult result = runStep(interpreter, move, soldier);
    ASSERT_TRUE(result.ok) << step;
    ASSERT_FALSE(result.finished) << step;
    soldier.stepBody();
    sawNorth = sawNorth || soldier.z > 25.0f;
    farthestX = std::max(farthestX, soldier.x);
  }
  ASSERT_TRUE(move->isDirectionMode(soldier)) << "at " << soldier.x << "/" << soldier.z;
  EXPECT_TRUE(sawNorth);
  // Past the last point, on along the direction (+x) to within 10 of the leg's end at 50/30.
  EXPECT_GT(farthestX, 39.0f);
  EXPECT_LT(std::hypot(soldier.x - 50.0f, soldier.z - 30.0f), 10.5f);
  EXPECT_LT(std::fabs(soldier.z - 30.0f), 2.0f) << "along the line";
  // Facing: he stands and turns until he looks along +x.
  for (int i = 0; i < 120; ++i) {
    clock.advance();
    const StepResult result = runStep(interpreter, move, soldier);
    ASSERT_TRUE(result.ok);
    ASSERT_FALSE(result.finished);
    EXPECT_EQ(soldier.input.values[io::c_PIThrottle], 0.0f) << "turns on the spot";
    soldier.stepBody();
  }
  EXPECT_NEAR(soldier.forward().x, 1.0f, 0.01f);
  stop = true;
  clock.advance();
  const StepResult last = runStep(interpreter, move, soldier);
  EXPECT_TRUE(last.ok);
  EXPECT_TRUE(last.finished);
  BotScript::destroy(&soldier, move);
}

}  // namespace
}  // namespace orka::ks::ai::test
