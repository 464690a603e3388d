// A bot on the synthetic level: a search spread over frames by the AI clock's
// budget, following the found path (aim, progress, stuck and failed paths)
// and the potential obstacles it routes around; the program's bot walking a
// move action along its path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/navigation/PotentialObstacles.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathLevel.h"

using namespace orka::ks::ai;
namespace pm = orka::ks::ai::test;
using orka::tes2::Vec2;
using orka::tes2::Vec3;

namespace {

// Objects by handle, as the bot's side sees them, on a clock of its own.
class FakeObstacleWorld final : public IObstacleWorld {
 public:
  bool describe(AIObjectHandle handle, int32_t, ObstacleBody& out) override {
    auto it = bodies.find(handle);
    if (it == bodies.end()) return false;
    out = it->second;
    return true;
  }
  float now() override { return time; }

  std::map<AIObjectHandle, ObstacleBody> bodies;
  float time = 1.0f;
};

int worldObjectTag[8];

// A parked object with a body, its world object its own root.
ObstacleBody parked(AIObjectHandle handle, InformationType type, Vec3 position, float radius) {
  ObstacleBody body;
  body.physical = body.mobile = true;
  body.primary = handle;
  body.worldObject = body.rootWorldObject = &worldObjectTag[handle % 8];
  body.types = 1u << type;
  body.position = position;
  body.boundingRadius = radius;
  // Facing +z, its side along x, as a level object's frame has them.
  body.direction = Vec3(0.0f, 0.0f, 1.0f);
  body.firstAxis = Vec3(1.0f, 0.0f, 0.0f);
  body.margin = radius;
  body.footprint = {Vec2(position.x, position.z)};
  return body;
}

class BotFollowingTest : public pm::BotPathLevel {
 protected:
  static constexpr AIObjectHandle c_self = 1, c_tank = 2, c_jeep = 3;

  BotFollowingTest() : obstacles(&world) {
    world.bodies[c_self] = parked(c_self, ITSoldier, Vec3(10.5f, 0.0f, 10.5f), 0.5f);
    world.bodies[c_self].maxSpeed = 3.0f;
    ObstacleOwner& owner = obstacles.owner();
    owner.self = c_self;
    owner.known = true;
    owner.body = world.bodies[c_self];
    context.obstacles = &obstacles;
    context.botRadius = 0.5f;
  }
  // The path to (30, 40), one strategic area, complete and unfollowed.
  void completePath() {
    ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 40.0f}, PCFirst, 1.0f));
    ASSERT_GT(run(false), 0);
    ASSERT_EQ(paths.active().state, PCSComplete);
    ASSERT_GT(paths.active().local.size(), 5u);
  }
  void placeBot(Vec2 at) {
    context.position = context.collisionCentre = at;
    context.worldPosition = Vec3(at.x, 0.0f, at.y);
    obstacles.owner().body.position = context.worldPosition;
  }
  void refreshCircles() { context.obstacleCircles = obstacles.circles(); }

  FakeObstacleWorld world;
  PotentialObstacles obstacles;
};

TEST_F(BotFollowingTest, ASearchAcrossThreeAreasSpreadsOverFramesOnTheAIClockBudget) {
  pm::FakeClock clock;
  clock.realStep = 0.0001;  // every reading of the clock takes 0.1 ms
  ASSERT_TRUE(paths.requestPath(context, {100.0f, 0.0f, 100.0f}, PCFirst, 2.0f));
  int frames = 0, strategicFrames = 0;
  size_t areasAhead = 0;
  while (frames < 2000 && paths.active().state != PCSComplete) {
    const bool strategic = paths.active().state == PCSStrategic;
    bool running = false, waiting = false;
    ASSERT_TRUE(paths.updatePathSearch(context, 0.0002, running, &waiting)) << frames;
    EXPECT_FALSE(waiting);
    ++frames;
    if (strategic) {
      ++strategicFrames;
      if (paths.active().state == PCSLocal) areasAhead = paths.active().strategic.size();
    }
    // Each step stays within its budget: at most a few readings past it.
    EXPECT_LE(clock.real, clock.realStep * 10 * frames);
    std::deque<MapPos>& local = paths.active().local;
    while (int32_t(local.size()) >= m.getSmoothing(0) && paths.getRunningSearch() < 0) {
      passed.push_back(local.front());
      local.pop_front();
    }
  }
  ASSERT_EQ(paths.active().state, PCSComplete);
  EXPECT_GT(strategicFrames, 1);  // the strategic search itself took several frames
  EXPECT_GT(frames, strategicFrames + 3);
  EXPECT_GE(areasAhead, 1u);  // the start's area and the goal's were dropped: three or more areas
  passed.insert(passed.end(), paths.active().local.begin(), paths.active().local.end());
  for (const MapPos& pos : passed) EXPECT_TRUE(m.isValidPosition(0, pos)) << pos.x << "," << pos.z;
  EXPECT_EQ(paths.getRunningSearch(), -1);
}

TEST_F(BotFollowingTest, AtMediumDetailTheAimIsTheFirstPositionWithNoLineWalked) {
  completePath();
  paths.active().aimingPos = 3;
  const int32_t walks = m.lineWalks;
  context.lod = BLLMedium;
  bool finished = true;
  MapPos aim;
  ASSERT_TRUE(paths.getAimPosition(context, finished, aim));
  EXPECT_EQ(aim, paths.active().local.front());
  EXPECT_EQ(paths.getAimingPos(), 0);
  EXPECT_FALSE(finished);
  EXPECT_EQ(m.lineWalks, walks);

  // At full detail the furthest visible position within the smoothing window.
  context.lod = BLLFull;
  ASSERT_TRUE(paths.getAimPosition(context, finished, aim));
  EXPECT_EQ(paths.getAimingPos(), m.getSmoothing(0) - 1);
  EXPECT_GT(m.lineWalks, walks);
}

TEST_F(BotFollowingTest, AnObstacleCircleAcrossTheLineShortensTheAim) {
  completePath();
  bool finished = false;
  MapPos aim;
  ASSERT_TRUE(paths.getAimPosition(context, finished, aim));
  const int32_t clear = paths.getAimingPos();
  ASSERT_GT(clear, 1);
  // A parked tank right on the far positions.
  const MapPos& far = paths.active().local[size_t(clear)];
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(float(far.x), 0.0f, float(far.z)), 1.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  refreshCircles();
  paths.active().flags &= ~PathCache::c_flagReplan;  // aim only, no re-plan
  ASSERT_TRUE(paths.getAimPosition(context, finished, aim));
  EXPECT_LT(paths.getAimingPos(), clear);
}

TEST_F(BotFollowingTest, ABotHeldAtTheGoalIsStuckAt151FramesAndFailsAt401) {
  completePath();
  placeBot(Vec2(30.2f, 40.2f));
  bool finished = false;
  MapPos aim;
  for (int frame = 1; frame <= 150; ++frame) ASSERT_TRUE(paths.getAimPosition(context, finished, aim)) << frame;
  EXPECT_FALSE(paths.active().flags & PathCache::c_flagStuck);
  ASSERT_TRUE(paths.getAimPosition(context, finished, aim));  // 151
  EXPECT_TRUE(paths.active().flags & PathCache::c_flagStuck);
  EXPECT_FALSE(finished);
  for (int frame = 152; frame <= 400; ++frame) ASSERT_TRUE(paths.getAimPosition(context, finished, aim)) << frame;
  EXPECT_FALSE(paths.getAimPosition(context, finished, aim));  // 401
  EXPECT_EQ(paths.active().state, PCSNone);
  uint32_t count = 0;
  EXPECT_FALSE(paths.getObstructionCount(count));
  EXPECT_EQ(count, 401u);

  // Moving while turning clears both counters; a reset clears them too.
  ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 40.0f}, PCFirst, 1.0f));
  EXPECT_EQ(paths.obstruction().requestCount, 0u);
  EXPECT_EQ(paths.obstruction().totalCount, 401u);
  paths.resetPaths(&m);
  EXPECT_EQ(paths.obstruction().totalCount, 0u);
}

TEST_F(BotFollowingTest, ProgressDropsReachedPositionsButKeepsAPassedOneTheBotAimsAt) {
  completePath();
  const std::deque<MapPos> found = paths.active().local;
  // Standing on the first position: reached, dropped.
  placeBot(Vec2(float(found[0].x), float(found[0].z)));
  EXPECT_TRUE(paths.updatePathProgress(context));
  EXPECT_EQ(paths.active().local.front(), found[1]);
  EXPECT_EQ(paths.active().lastPassed, found[0]);
  // Beyond the first position towards the second, aiming at the first: kept.
  const Vec2 beyond(float(found[1].x) + 0.6f * float(found[2].x - found[1].x),
                    float(found[1].z) + 0.6f * float(found[2].z - found[1].z));
  placeBot(beyond);
  context.botRadius = 0.1f;
  paths.active().aimingPos = 0;
  EXPECT_TRUE(paths.updatePathProgress(context));
  EXPECT_EQ(paths.active().local.front(), found[1]);
  // Aiming further on, the passed position goes and the aim moves down.
  paths.active().aimingPos = 2;
  EXPECT_TRUE(paths.updatePathProgress(context));
  EXPECT_EQ(paths.active().local.front(), found[2]);
  EXPECT_EQ(paths.getAimingPos(), 1);
}

TEST(BotRadius, TheRotatedCentreOffsetComesOffTheBoundingRadius) {
  EXPECT_FLOAT_EQ(BotPaths::botRadius(1.0f, 0.8f), 0.495f);  // raised to 0.5
  EXPECT_FLOAT_EQ(BotPaths::botRadius(2.0f, 0.5f), 1.485f);
  EXPECT_FLOAT_EQ(BotPaths::botRadius(1.0f, 0.0f), 0.99f);
}

TEST_F(BotFollowingTest, AnObstacleAddedTwiceKeepsItsFirstRecord) {
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(40.0f, 0.0f, 40.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  EXPECT_TRUE(obstacles.changed());
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(bool(paths.cache(i).flags & PathCache::c_flagReplan), i < 3) << i;
  world.time = 7.0f;
  world.bodies[c_tank].footprint = {Vec2(1.0f, 1.0f), Vec2(2.0f, 2.0f)};
  EXPECT_TRUE(obstacles.add(c_tank, paths));
  const PotentialObstacle* record = obstacles.find(c_tank);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->timeAdded, 1.0f);
  EXPECT_EQ(record->footprint, (std::vector<Vec2>{Vec2(40.0f, 40.0f)}));
  ASSERT_EQ(obstacles.circles().size(), 1u);
  EXPECT_FLOAT_EQ(obstacles.circles()[0].radius, 0.5f + 3.0f);  // R + margin

  // Refused: unknown, the bot itself (its own root), the target vehicle.
  EXPECT_FALSE(obstacles.add(99, paths));
  EXPECT_FALSE(obstacles.add(c_self, paths));
  world.bodies[c_jeep] = parked(c_jeep, ITGround, Vec3(50.0f, 0.0f, 50.0f), 2.0f);
  obstacles.owner().targetVehicle = c_jeep;
  EXPECT_FALSE(obstacles.add(c_jeep, paths));
  std::vector<AIObjectHandle> handles;
  obstacles.getHandles(handles);
  EXPECT_EQ(handles, (std::vector<AIObjectHandle>{c_tank}));
}

// The list is cleaned only while a search runs: a bot following its path
// that walks into a vehicle it once noted elsewhere records it where it
// stands now, and its paths re-plan round it; jostled by less than a metre
// it keeps its record.
TEST_F(BotFollowingTest, AnObstacleThatDroveOffIsRecordedAfreshWhenTheBotMeetsItAgain) {
  completePath();
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(60.0f, 0.0f, 60.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  for (int32_t i = 0; i < 4; ++i) paths.cache(i).flags = 0;
  obstacles.clearChanged();

  world.time = 5.0f;
  world.bodies[c_tank].position = Vec3(60.6f, 0.0f, 60.5f);
  world.bodies[c_tank].footprint = {Vec2(60.6f, 60.5f)};
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  EXPECT_EQ(obstacles.find(c_tank)->timeAdded, 1.0f);
  EXPECT_FALSE(obstacles.changed());
  EXPECT_EQ(paths.cache(0).flags & PathCache::c_flagReplan, 0u);

  world.time = 9.0f;
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(20.0f, 0.0f, 25.0f), 3.0f);
  world.bodies[c_tank].footprint = {Vec2(19.0f, 25.0f), Vec2(21.0f, 25.0f)};
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  const PotentialObstacle* record = obstacles.find(c_tank);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->timeAdded, 9.0f);
  EXPECT_EQ(record->footprint, (std::vector<Vec2>{Vec2(19.0f, 25.0f), Vec2(21.0f, 25.0f)}));
  ASSERT_EQ(obstacles.circles().size(), 2u);
  EXPECT_FLOAT_EQ(obstacles.circles()[0].x, 19.0f);
  EXPECT_FLOAT_EQ(obstacles.circles()[1].z, 25.0f);
  EXPECT_TRUE(obstacles.changed());
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(bool(paths.cache(i).flags & PathCache::c_flagReplan), i < 3) << i;
}

TEST_F(BotFollowingTest, FastObstaclesAreDroppedButTheBotsOwnVehicleStays) {
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(40.0f, 0.0f, 40.0f), 3.0f);
  world.bodies[c_jeep] = parked(c_jeep, ITGround, Vec3(20.0f, 0.0f, 20.0f), 2.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  ASSERT_TRUE(obstacles.add(c_jeep, paths));
  obstacles.owner().body.playerObject = c_jeep;  // the bot's player drives the jeep
  world.bodies[c_tank].velocity = Vec3(1.21f, 0.0f, 0.0f);
  world.bodies[c_jeep].velocity = Vec3(20.0f, 0.0f, 0.0f);
  obstacles.update(paths, 1.0f, 10.0f);
  std::vector<AIObjectHandle> handles;
  obstacles.getHandles(handles);
  EXPECT_EQ(handles, (std::vector<AIObjectHandle>{c_jeep}));
  EXPECT_EQ(obstacles.circles().size(), 1u);

  // Old and far: gone once older than the range.
  world.bodies[c_tank].velocity = Vec3(1.2f, 0.0f, 0.0f);
  world.bodies[c_jeep].velocity = Vec3();
  obstacles.owner().body.playerObject = c_noAIObjectHandle;
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  world.time = 11.5f;
  obstacles.update(paths, 1.0f, 10.0f);  // the jeep is 12.7 away, within 5 x 3 + 0.5
  handles.clear();
  obstacles.getHandles(handles);
  EXPECT_EQ(handles, (std::vector<AIObjectHandle>{c_jeep}));
}

TEST_F(BotFollowingTest, AnObstacleThatBecomesTheTargetVehicleIsDroppedAndTheRequestCachesReplan) {
  completePath();
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(60.0f, 0.0f, 60.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  obstacles.update(paths, 1.0f, 10.0f);
  for (int32_t i = 0; i < 4; ++i) paths.cache(i).flags = 0;
  obstacles.clearChanged();
  obstacles.owner().targetVehicle = c_tank;
  obstacles.update(paths, 1.0f, 10.0f);
  EXPECT_FALSE(obstacles.hasObstacles());
  EXPECT_TRUE(obstacles.circles().empty());
  EXPECT_TRUE(obstacles.changed());
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(bool(paths.cache(i).flags & PathCache::c_flagReplan), i < 3) << i;
  // The re-plan flag refuses reuse: the same request searches again.
  ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 40.0f}, PCFirst, 1.0f));
  EXPECT_EQ(paths.active().state, PCSStrategic);
}

TEST_F(BotFollowingTest, ASoldierTouchingAParkedTankStartsWithATrailThatIsPassable) {
  placeBot(Vec2(20.0f, 20.0f));
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(22.0f, 0.0f, 20.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  std::vector<Vec3> trail;
  ASSERT_TRUE(obstacles.buildStartTrail(context, trail));
  ASSERT_GE(trail.size(), 2u);
  EXPECT_EQ(trail.front(), Vec3(20.0f, 0.0f, 20.0f));
  for (const Vec3& point : trail) EXPECT_TRUE(m.isPassable(0, Vec2(point.x, point.z))) << point.x << "," << point.z;
  // The evasion point lies clear of the tank: R + radius + 1 from its centre, sideways.
  const Vec3& out = trail[1];
  EXPECT_NEAR(out.x, 22.0f - (0.5f + 3.0f + 1.0f), 1e-4f);
  EXPECT_NEAR(out.z, 20.0f, 1e-4f);

  // A request starts its local path with the trail.
  context.startTrail = trail;
  ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 40.0f}, PCFirst, 1.0f));
  EXPECT_EQ(paths.active().local.size(), trail.size());
  EXPECT_EQ(paths.active().local.back(), truncatedMapPos(trail.back()));

  // A non-soldier, or one with no obstacle near, gets its position alone.
  placeBot(Vec2(80.0f, 80.0f));
  ASSERT_TRUE(obstacles.buildStartTrail(context, trail));
  EXPECT_EQ(trail.size(), 1u);
}

// In front of the tank, behind it or at a corner, the soldier steps aside
// across it and keeps his place along it: the step never leads into the
// tank's middle (a soldier in front of one stood pushing there for minutes).
TEST_F(BotFollowingTest, ASoldierTouchingAParkedTankStepsClearOfItFromEverySide) {
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(22.0f, 0.0f, 20.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  const float clearance = 0.5f + 3.0f + 1.0f;
  for (const Vec2& at : {Vec2(19.5f, 20.0f), Vec2(22.0f, 17.0f), Vec2(22.5f, 23.0f), Vec2(20.0f, 18.0f)}) {
    placeBot(at);
    std::vector<Vec3> trail;
    ASSERT_TRUE(obstacles.buildStartTrail(context, trail)) << at.x << "," << at.y;
    ASSERT_GE(trail.size(), 2u) << at.x << "," << at.y;
    const Vec3& out = trail[1];
    EXPECT_GE(std::hypot(out.x - 22.0f, out.z - 20.0f), clearance - 1e-4f) << at.x << "," << at.y;
    EXPECT_NEAR(out.z, at.y, 1e-4f) << at.x << "," << at.y;
    EXPECT_TRUE(m.isPassable(0, Vec2(out.x, out.z))) << at.x << "," << at.y;
  }
}

// Between a parked jeep and a corner of walls neither step aside can be
// walked to: the trail is the soldier's own position alone (one there asked
// for path after path and stood until he died), and his path leads on from
// there around the jeep, never through the walls.
TEST_F(BotFollowingTest, ASoldierBetweenAJeepAndACornerStartsWhereHeStandsAndGetsAPath) {
  placeBot(Vec2(20.5f, 20.5f));
  world.bodies[c_jeep] = parked(c_jeep, ITGround, Vec3(21.7f, 0.0f, 20.5f), 1.0f);
  ASSERT_TRUE(obstacles.add(c_jeep, paths));
  refreshCircles();
  // A wall to his west, where the step across the jeep leads, and one to his
  // north, where the step along it leads.
  for (int32_t z = 16; z <= 24; ++z) block(m, 19, z);
  for (int32_t x = 19; x <= 24; ++x) block(m, x, 22);
  ASSERT_TRUE(m.isPassable(0, Vec2(20.5f, 20.5f)));
  std::vector<Vec3> trail;
  ASSERT_TRUE(obstacles.buildStartTrail(context, trail));
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_EQ(trail.front(), Vec3(20.5f, 0.0f, 20.5f));

  context.startTrail = trail;
  ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 12.0f}, PCFirst, 1.0f));
  ASSERT_GT(run(false), 0);
  EXPECT_EQ(paths.active().state, PCSComplete);
  for (const MapPos& cell : paths.active().local)
    EXPECT_TRUE(m.isPassable(0, Vec2(float(cell.x) + 0.5f, float(cell.z) + 0.5f))) << cell.x << "," << cell.z;
}

// A goal inside a known obstacle's circle is met at the circle's rim: the
// search refuses a goal inside one, and a jeep sent to a point beside a wall
// it had run into asked for the same failing path for minutes.
TEST_F(BotFollowingTest, AGoalInsideAnObstaclesCircleIsReachedAtItsRim) {
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(40.0f, 0.0f, 40.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  refreshCircles();
  ASSERT_EQ(context.obstacleCircles.size(), 1u);
  const AvoidCircle circle = context.obstacleCircles.front();
  const Vec3 goal(41.0f, 0.0f, 40.0f);
  ASSERT_LT(std::hypot(circle.x - goal.x, circle.z - goal.z), circle.radius);
  ASSERT_TRUE(paths.requestPath(context, goal, PCFirst, 1.0f));
  ASSERT_GT(run(false), 0);
  ASSERT_EQ(paths.active().state, PCSComplete);
  const MapPos last = paths.active().local.back();
  const float fromGoal = std::hypot(float(last.x) - goal.x, float(last.z) - goal.z);
  EXPECT_LE(fromGoal, circle.radius + 1.0f) << last.x << "," << last.z;
  EXPECT_GE(std::hypot(float(last.x) - circle.x, float(last.z) - circle.z), circle.radius - 1.0f)
      << last.x << "," << last.z;

  // A goal clear of every circle keeps the radius it was asked for.
  ASSERT_TRUE(paths.requestPath(context, {30.0f, 0.0f, 44.0f}, PCFirst, 1.0f));
  ASSERT_GT(run(false), 0);
  ASSERT_EQ(paths.active().state, PCSComplete);
  EXPECT_FLOAT_EQ(paths.active().legRadius, 1.0f);
}

// A bot standing on a cell its map blocks, as a jeep whose light steps ended
// a hair inside a wall's band: its path starts from the nearest valid cell
// instead. Refused there, every path it asked for failed and it stood beside
// the wall for minutes. Without a valid cell near it, or off the map, the
// request is still refused and the cache left as it was.
TEST_F(BotFollowingTest, ABotOnABlockedCellStartsItsPathFromTheNearestValidCell) {
  // A wall two cells thick, as a wall's band on a jeep's coarser map.
  for (int32_t z = 14; z <= 26; ++z) {
    block(m, 19, z);
    block(m, 20, z);
  }
  const Vec3 goal(30.0f, 0.0f, 12.0f);
  struct Case {
    Vec2 at;
    MapPos start;  // the valid cell the path starts from
  };
  for (const Case& c : {Case{{20.75f, 20.75f}, {21, 0, 20}}, Case{{19.2f, 24.4f}, {18, 0, 24}},
                        Case{{20.5f, 26.9f}, {20, 0, 27}}}) {
    placeBot(c.at);
    context.startTrail = {context.worldPosition};
    ASSERT_FALSE(m.isValidPosition(0, truncatedMapPos(context.worldPosition)));
    ASSERT_TRUE(paths.requestPath(context, goal, PCFirst, 1.0f)) << c.at.x << "," << c.at.y;
    ASSERT_EQ(paths.active().local.size(), 1u);
    EXPECT_EQ(paths.active().local.front(), c.start) << c.at.x << "," << c.at.y;
    ASSERT_GT(run(false), 0) << c.at.x << "," << c.at.y;
    ASSERT_EQ(paths.active().state, PCSComplete);
    const std::deque<MapPos>& local = paths.active().local;
    for (const MapPos& cell : local) EXPECT_TRUE(m.isValidPosition(0, cell)) << cell.x << "," << cell.z;
    EXPECT_LE(std::abs(local.back().x - 30) + std::abs(local.back().z - 12), 2);
  }

  // Deep inside a blocked square no valid cell is near; off the map neither.
  for (int32_t x = 40; x <= 70; ++x)
    for (int32_t z = 40; z <= 70; ++z) block(m, x, z);
  const std::deque<MapPos> found = paths.active().local;
  for (const Vec2& at : {Vec2(55.5f, 55.5f), Vec2(-20.0f, 10.5f), Vec2(10.5f, 300.0f)}) {
    placeBot(at);
    context.startTrail = {context.worldPosition};
    EXPECT_FALSE(paths.requestPath(context, goal, PCFirst, 1.0f)) << at.x << "," << at.y;
    EXPECT_EQ(paths.active().state, PCSComplete);
    EXPECT_EQ(paths.active().local, found);
  }
}

// A jeep that rolled through a shed's doorway stands on cells its map blocks
// all round (the shed grown by its band): the nearest valid cell lay beyond
// the wall beside it, and it pushed at the wall for minutes. Its path starts
// from the nearest valid cell it can go to straight, through the doorway;
// with no such cell, or no test of the way, from the nearest one as before.
TEST_F(BotFollowingTest, ABotInABuildingStartsItsPathFromTheCellBeyondTheDoorway) {
  for (int32_t x = 15; x <= 25; ++x)
    for (int32_t z = 16; z <= 25; ++z) block(m, x, z);
  // The shed's walls, 17 to 23 either way, the doorway in the south wall
  // (z 18) from x 19 to 21: a line out of the shed is clear where it crosses
  // that wall within the doorway.
  const auto throughTheDoorway = [](const Vec3& from, const Vec3& to) {
    if (to.z >= 18.0f || from.z <= 18.0f) return false;
    const float x = from.x + (to.x - from.x) * (from.z - 18.0f) / (from.z - to.z);
    return x > 19.0f && x < 21.0f && to.x > 17.0f && to.x < 23.0f;
  };
  const Vec3 goal(30.0f, 0.0f, 5.0f);
  struct Case {
    const char* name;
    std::function<bool(const Vec3&, const Vec3&)> wayClear;
    MapPos start;
  };
  for (const Case& c : {Case{"through the doorway", throughTheDoorway, {20, 0, 15}},
                        Case{"no way out", [](const Vec3&, const Vec3&) { return false; }, {14, 0, 21}},
                        Case{"no test of the way", nullptr, {14, 0, 21}}}) {
    placeBot({18.2f, 21.5f});
    context.startTrail = {context.worldPosition};
    context.wayClear = c.wayClear;
    ASSERT_TRUE(paths.requestPath(context, goal, PCFirst, 1.0f)) << c.name;
    ASSERT_EQ(paths.active().local.size(), 1u) << c.name;
    EXPECT_EQ(paths.active().local.front(), c.start) << c.name;
    ASSERT_GT(run(false), 0) << c.name;
    EXPECT_EQ(paths.active().state, PCSComplete) << c.name;
  }
}

// Below full detail a bot aims at its first position alone: a new obstacle
// across the way there re-plans it (a bot away from the players walked into
// a jeep parked on its path for good); one off the way waits for the next
// search leg, which takes it in. At full detail every new obstacle re-plans.
struct ReplanCase {
  BotLodLevel lod;
  Vec2 tank;
  bool replans;
};

class BotReplanAtEachDetail : public BotFollowingTest, public testing::WithParamInterface<ReplanCase> {};

TEST_P(BotReplanAtEachDetail, ANewObstacleAcrossTheWayRestartsTheLocalPathFromTheTrail) {
  const ReplanCase& c = GetParam();
  completePath();
  context.lod = c.lod;
  placeBot(Vec2(20.0f, 20.0f));
  const MapPos onward{14, 0, 20};  // the way on, to the west
  paths.active().local.front() = onward;
  world.bodies[c_tank] = parked(c_tank, ITGround, Vec3(c.tank.x, 0.0f, c.tank.y), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  refreshCircles();
  bool finished = false;
  MapPos aim;
  ASSERT_TRUE(paths.getAimPosition(context, finished, aim));
  EXPECT_EQ(aim, paths.active().local[size_t(paths.getAimingPos())]);
  if (!c.replans) {
    EXPECT_EQ(paths.active().state, PCSComplete);
    EXPECT_EQ(aim, onward);
    EXPECT_TRUE(paths.active().flags & PathCache::c_flagReplan);
    return;
  }
  EXPECT_EQ(paths.active().state, PCSLocal);
  EXPECT_EQ(paths.active().local.front(), (MapPos{20, 0, 20}));
  EXPECT_FALSE(paths.active().flags & PathCache::c_flagReplan);
  EXPECT_FALSE(obstacles.changed());
  // The next legs lead on to the goal, around the tank.
  ASSERT_GT(run(false), 0);
  EXPECT_EQ(paths.active().state, PCSComplete);
}

INSTANTIATE_TEST_SUITE_P(Details, BotReplanAtEachDetail,
                         testing::Values(ReplanCase{BLLFull, {18.0f, 20.0f}, true},
                                         ReplanCase{BLLMedium, {18.0f, 20.0f}, true},
                                         ReplanCase{BLLLight, {18.0f, 20.0f}, true},
                                         ReplanCase{BLLFull, {20.0f, 27.0f}, true},
                                         ReplanCase{BLLLight, {20.0f, 27.0f}, false}));

// Below full detail a bot whose way to its first position stays blocked by a
// known obstacle (the re-plan passed, as when a search leg's path ran through
// a parked jeep) gives the path up after as many frames as a bot at full
// detail; one whose way is clear never counts.
class LightBotHeldByAnObstacle : public BotFollowingTest, public testing::WithParamInterface<bool> {};

TEST_P(LightBotHeldByAnObstacle, GivesThePathUpAt401FramesWhileTheWayIsBlocked) {
  const bool blocked = GetParam();
  completePath();
  context.lod = BLLLight;
  placeBot(Vec2(20.0f, 20.0f));
  paths.active().local.front() = MapPos{14, 0, 20};
  world.bodies[c_tank] = parked(c_tank, ITGround, blocked ? Vec3(18.0f, 0.0f, 20.0f) : Vec3(20.0f, 0.0f, 27.0f), 3.0f);
  ASSERT_TRUE(obstacles.add(c_tank, paths));
  refreshCircles();
  paths.active().flags &= ~PathCache::c_flagReplan;
  bool finished = false;
  MapPos aim;
  for (int frame = 1; frame <= 400; ++frame) ASSERT_TRUE(paths.getAimPosition(context, finished, aim)) << frame;
  EXPECT_EQ(aim, (MapPos{14, 0, 20}));
  EXPECT_EQ(paths.getAimPosition(context, finished, aim), !blocked);  // 401
  EXPECT_EQ(paths.active().state, blocked ? PCSNone : PCSComplete);
}

INSTANTIATE_TEST_SUITE_P(BlockedOrClear, LightBotHeldByAnObstacle, testing::Bool());

// The program's bot on the level: the AI main object's pathfinding is a
// manager over it, the bot's soldier an AI object of a template whose Mobile
// plug-in names vehicle 0.
class BotLevelParts final : public AIMainParts {
 public:
  explicit BotLevelParts(pm::FakeTerrain& ground) : m_ground(ground) {}
  std::unique_ptr<PathfindingMapManager> makePathfinding() override {
    return std::make_unique<pm::LevelManager>(m_ground, "Bot/Pathfinding/");
  }

 private:
  pm::FakeTerrain& m_ground;
};

class Walker final : public pm::StandInObject {
 public:
  explicit Walker(AITemplate& kind) : StandInObject(1u << ITSoldier) { m_template = &kind; }
  Vec3 getPosition() const override { return position; }
  // Upright, facing forward, at its position.
  orka::tes2::Mat4 getTransform() const override {
    orka::tes2::Mat4 m = orka::tes2::Mat4::identity();
    const Vec3 up{0.0f, 1.0f, 0.0f};
    m.setRow(0, orka::tes2::cross(up, forward), 0.0f);
    m.setRow(1, up, 0.0f);
    m.setRow(2, forward, 0.0f);
    m.setRow(3, position, 1.0f);
    return m;
  }
  float getRadius() const override { return radius; }
  Vec3 position{10.5f, 0.0f, 10.5f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
};

class RealBotOnTheLevel : public pm::PathLevelTest {
 protected:
  RealBotOnTheLevel() : ai(std::make_unique<BotLevelParts>(ground)) {
    // The AI main object sizes the grid from the settings; the level is 128 square.
    setPathfindingGridShifts(7, 32, 7);
    auto* mobile = new AIMobilePlugIn();
    mobile->vehicleNumber = 0;
    soldierKind.addPlugIn(mobile);
    mobile->release();
    PathfindingMapManager& maps = *ai.getPathfinding();
    describe(maps);
    maps.createAllMaps();
    maps.setNumberOfSearches(2);
    bot.setEquipment(soldier.getHandle());
  }
  // Search steps, as the bot manager gives them, until the bot's path is complete.
  bool search() {
    for (int step = 0; step < 400 && !bot.hasCompletePath(); ++step) {
      PathSearchStep result;
      bot.updatePathSearch(0.001, result);
    }
    return bot.hasCompletePath();
  }

  pm::FakeClock clock;
  AIMain ai;
  AITemplate soldierKind{"soldier"};
  Walker soldier{soldierKind};
  Bot bot{0};
};

// Below full detail a step places the bot's object and moves no physics
// body: the step's velocity along the ground stands for the bot's own (the
// avoidance saw no such bot run into a parked jeep), for half a second; at
// full detail the body's own counts.
TEST_F(RealBotOnTheLevel, AStepBelowFullDetailGivesTheBotTheVelocityItWasPlacedBy) {
  IControlledBot& controlled = bot;
  orka::tes2::Mat4 frame;
  ASSERT_TRUE(controlled.getObjectFrame(frame));
  frame.setRow(3, soldier.position + Vec3(0.3f, 0.2f, -0.4f), 1.0f);
  ai.addTime(0.1f);  // the step's length
  Vec3 velocity;
  for (BotLodLevel lod : {BLLFull, BLLMedium, BLLLight}) {
    bot.setLodLevel(lod);
    controlled.setObjectFrame(frame);
    ASSERT_EQ(bot.getPlacedVelocity(velocity), lod != BLLFull) << int(lod);
    if (lod == BLLFull) continue;
    EXPECT_NEAR(velocity.x, 3.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.z, -4.0f, 1e-4f);
  }
  ai.addTime(0.6f);
  EXPECT_FALSE(bot.getPlacedVelocity(velocity)) << "a step long past";
}

TEST_F(RealBotOnTheLevel, AMoveWalksTheWaypointsOfItsSearchedPath) {
  IControlledBot& controlled = bot;
  bool finished = true;
  MapPos cell;
  EXPECT_FALSE(controlled.getNextWaypoint(finished, cell)) << "no path yet";

  BAPAMoveToFinding walk(&bot, {30.0f, 0.0f, 40.0f}, 0, 0, std::make_unique<BAPConFalse>(), 0, 0, 0, true, 1.0f);
  bool hasTarget = false;
  EXPECT_FALSE(bot.isPathComplete());
  ASSERT_TRUE(search());
  EXPECT_TRUE(bot.isPathComplete());
  EXPECT_EQ(controlled.getPathEndPoint(), Vec2(30.0f, 40.0f));
  EXPECT_GT(controlled.getArrivalRadius(), 0.0f);

  // The move's next point is the bot's aim along the path, walkable and ahead.
  walk.update(bot, false);
  const Vec2 first = walk.getTarget(&hasTarget);
  ASSERT_TRUE(hasTarget);
  ASSERT_TRUE(controlled.getNextWaypoint(finished, cell));
  EXPECT_FALSE(finished);
  EXPECT_EQ(first, Vec2(float(cell.x), float(cell.z)));
  EXPECT_TRUE(ai.getPathfinding()->isValidPosition(0, cell));
  EXPECT_GT(std::fabs(first.x - 10.5f) + std::fabs(first.y - 10.5f), 1.0f);

  // Walking the soldier along the waypoints ends on the goal, the path finished.
  for (int step = 0; step < 200 && !finished; ++step) {
    soldier.position = Vec3(float(cell.x), 0.0f, float(cell.z));
    controlled.followPath();
    ASSERT_TRUE(controlled.getNextWaypoint(finished, cell)) << step;
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(bot.isPathFinished());
  EXPECT_LE(std::fabs(float(cell.x) - 30.0f) + std::fabs(float(cell.z) - 40.0f), 2.0f);
}

// A path whose search failed (here: reset, which leaves the first cache
// active) is asked for again towards the goal it had, with its radius, at
// most once a second; for another goal (one whose own request was refused)
// none will come.
TEST_F(RealBotOnTheLevel, AFailedPathIsAskedForAgainAtMostOnceASecond) {
  using Renewal = IControlledBot::PathRenewal;
  IControlledBot& controlled = bot;
  const Vec3 goal{30.0f, 0.0f, 40.0f};
  BAPAMoveToFinding walk(&bot, goal, 0, 0, std::make_unique<BAPConFalse>(), 0, 0, 0, true, 1.0f);
  ASSERT_TRUE(search());
  EXPECT_EQ(controlled.renewPath(goal), Renewal::Standing) << "a path that stands is kept";
  ai.addTime(5.0f);  // the AI main object is the AI's clock
  bot.resetPaths();
  bool finished = false;
  MapPos cell;
  ASSERT_FALSE(controlled.getNextWaypoint(finished, cell));
  EXPECT_EQ(controlled.renewPath({31.0f, 0.0f, 40.0f}), Renewal::None);
  ASSERT_EQ(controlled.renewPath(goal), Renewal::Asked);
  ASSERT_TRUE(search());
  ASSERT_TRUE(controlled.getNextWaypoint(finished, cell));
  EXPECT_EQ(controlled.getPathEndPoint(), Vec2(30.0f, 40.0f));

  bot.resetPaths();
  ai.addTime(0.5f);
  EXPECT_EQ(controlled.renewPath(goal), Renewal::Later) << "within the second";
  ai.addTime(0.5f);
  EXPECT_EQ(controlled.renewPath(goal), Renewal::Asked);
  EXPECT_TRUE(search());
}

// The move along a path in a plan's tree, searched depth first. The test owns
// the plan; its root hands the wrapped tree out read-only.
BAPAMoveToFinding* findingIn(BAPStatement* node) {
  if (auto* move = dynamic_cast<BAPAMoveToFinding*>(node)) return move;
  if (const auto* wrapper = dynamic_cast<const BAPInfoWrapper*>(node))
    return findingIn(const_cast<BAPStatement*>(wrapper->getWrapped()));
  if (const auto* flow = dynamic_cast<const BAPListFlow*>(node))
    for (BAPStatement* child : flow->getChildren())
      if (BAPAMoveToFinding* move = findingIn(child)) return move;
  return nullptr;
}

// Where the search runs on the finest cells a path asked for to within 5 of a
// post ends anywhere in the search's octagon round it, up to 5.4 away. A
// sentry asked to within his patrol's range of 5 stood at such a path's end,
// 5.3 from his post, for five minutes: his move ended there, every new plan
// reused the path and ended at once, and the post was never reached. Each
// kind's patrol move now leads into the range, and the order goes on.
TEST_F(RealBotOnTheLevel, APatrolMoveLeadsIntoThePostsRangeThoughTheSearchMayEndBeyondIt) {
  auto* maps = dynamic_cast<pm::LevelManager*>(ai.getPathfinding());
  ASSERT_NE(maps, nullptr);
  for (int32_t x = 16; x < 48; ++x)
    for (int32_t z = 16; z < 56; ++z)
      for (int32_t lvl = 1; lvl <= 2; ++lvl) level(*maps, lvl).setValue({x, 0, z}, 1);
  const Vec3 post{30.0f, 0.0f, 40.0f}, next{30.0f, 0.0f, 10.0f};
  const Vec3 start{28.0f, 0.0f, 35.0f};
  const auto fromPost = [&] { return std::hypot(soldier.position.x - post.x, soldier.position.z - post.z); };
  soldier.position = start;
  // The fixture shows the fault: asked for to within the range, the path ends
  // where he stands, outside it.
  ASSERT_TRUE(bot.requestPath(post, PCFirst, 5.0f));
  ASSERT_TRUE(search());
  ASSERT_EQ(bot.getPaths().active().local.back(), truncatedMapPos(start));
  ASSERT_GT(fromPost(), 5.0f);
  bot.resetPaths();

  AISettings settings;
  settings.setMaxNBots(1);
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<GotoWaypointGenerator>()> make;
  };
  const Case cases[] = {
      {"soldier", [] { return std::make_unique<BBPGotoWaypointInfantery>(7); }},
      {"ground vehicle", [] { return std::make_unique<BBPGotoWaypoint2d>(7); }},
      {"boat", [] { return std::make_unique<BBPGotoWaypointBoat>(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    soldier.position = start;
    bot.resetPaths();
    bot.setMoveOrder(std::make_unique<PatrolOrder3d>(5.0f, 1, std::vector<orka::tes2::Pos3>{post, next}));
    const std::unique_ptr<GotoWaypointGenerator> generator = c.make();
    generator->requestPlan(bot.getIndex());
    const std::unique_ptr<BotScript, std::function<void(BotScript*)>> plan(
        generator->buildPlan(bot), [&](BotScript* built) { BotScript::destroy(generator.get(), built); });
    ASSERT_NE(plan, nullptr);
    BAPAMoveToFinding* move = findingIn(plan->asStatement());
    ASSERT_NE(move, nullptr);
    ASSERT_NE(move->getEndCondition(), nullptr);
    ASSERT_TRUE(search());
    // He steps onto each point the move aims at until its end condition
    // holds, as the entries do, or its path gives out.
    for (int step = 0; step < 50 && !move->getEndCondition()->evaluate(bot); ++step) {
      move->update(bot, false);
      bool hasTarget = false;
      const Vec2 target = move->getTarget(&hasTarget);
      ASSERT_TRUE(hasTarget) << step;
      soldier.position = Vec3(target.x, 0.0f, target.y);
    }
    EXPECT_LE(fromPost(), 5.0f) << soldier.position.x << "," << soldier.position.z;
    bot.getOrder()->update(soldier.position, bot);
    orka::tes2::Pos3 target;
    ASSERT_TRUE(bot.getOrder()->getTarget(target));
    EXPECT_EQ(target, next) << "the order stayed at " << target.x << "," << target.z;
  }
}

// A soldier's patrol move ends within the larger of the range and his
// arrival tolerance (four times his radius), and the patrol goes on where it
// ended: a sentry of the sample (radius 1.29, tolerance 5.14, range 5) whose
// move ended 5.13 from his post, his physics held below full detail, stood
// there for good while every new plan for the same post ended at once.
TEST_F(RealBotOnTheLevel, APatrolGoesOnWhereItsLegsMoveEndsThoughThatIsOutsideItsRange) {
  AIPhysicalPlugIn physical;
  soldier.radius = 1.3f;
  soldier.setPart(new PhysicalObjectPart(soldier, physical));
  ASSERT_TRUE(soldier.information().addPart(
      soldier.getPart(AITemplate::c_physical)->createInformationPart(soldier.getHandle(), true)));
  ASSERT_GT(bot.getArrivalTolerance(), 5.1f);
  const Vec3 post{30.0f, 0.0f, 40.0f}, next{30.0f, 0.0f, 10.0f};
  bot.setMoveOrder(std::make_unique<PatrolOrder3d>(5.0f, 1, std::vector<orka::tes2::Pos3>{post, next}));
  AISettings settings;
  settings.setMaxNBots(1);
  BBPGotoWaypointInfantery generator(7);
  generator.requestPlan(bot.getIndex());
  const std::unique_ptr<BotScript, std::function<void(BotScript*)>> plan(
      generator.buildPlan(bot), [&](BotScript* built) { BotScript::destroy(&generator, built); });
  ASSERT_NE(plan, nullptr);
  BAPAMoveToFinding* move = findingIn(plan->asStatement());
  ASSERT_NE(move, nullptr);
  ASSERT_NE(move->getEndCondition(), nullptr);
  const struct {
    float fromPost;
    bool ended;
  } cases[] = {{4.9f, true}, {5.1f, true}, {5.3f, false}};
  for (const auto& c : cases) {
    soldier.position = post + Vec3(0.0f, 0.0f, -c.fromPost);
    auto order = std::make_unique<PatrolOrder3d>(5.0f, 1, std::vector<orka::tes2::Pos3>{post, next});
    EXPECT_EQ(move->getEndCondition()->evaluate(bot), c.ended) << c.fromPost;
    order->update(soldier.position, bot);
    orka::tes2::Pos3 target;
    ASSERT_TRUE(order->getTarget(target));
    EXPECT_EQ(target, c.ended ? next : post) << c.fromPost << " from the post";
  }
}

// A bot on a cell its map blocks gets the path its move asks for: the move's
// request was refused, the light move found no path to renew for its goal and
// ended, and the behaviour planned the same move again, while a jeep beside a
// wall stood 100 s in it. Its steps lead it off the blocked cell to the goal.
TEST_F(RealBotOnTheLevel, AMoveFromABlockedCellGetsItsPath) {
  auto& maps = static_cast<pm::LevelManager&>(*ai.getPathfinding());
  for (int32_t z = 6; z <= 14; ++z) block(maps, 10, z);
  soldier.position = Vec3(10.7f, 0.0f, 10.5f);
  ASSERT_FALSE(maps.isValidPosition(0, truncatedMapPos(soldier.position)));
  IControlledBot& controlled = bot;
  const Vec3 goal{30.0f, 0.0f, 40.0f};
  BAPAMoveToFinding walk(&bot, goal, 0, 0, std::make_unique<BAPConFalse>(), 0, 0, 0, true, 1.0f);
  ASSERT_TRUE(search());
  EXPECT_EQ(controlled.renewPath(goal), IControlledBot::PathRenewal::Standing);
  bool finished = false;
  MapPos cell;
  for (int step = 0; step < 200 && !finished; ++step) {
    controlled.followPath();
    ASSERT_TRUE(controlled.getNextWaypoint(finished, cell)) << step;
    EXPECT_TRUE(maps.isValidPosition(0, cell)) << cell.x << "," << cell.z;
    soldier.position = Vec3(float(cell.x), 0.0f, float(cell.z));
  }
  EXPECT_TRUE(finished);
  EXPECT_LE(std::fabs(float(cell.x) - 30.0f) + std::fabs(float(cell.z) - 40.0f), 2.0f);
}

}  // namespace

#include "ai/actionplan/BAPLookActions.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {
namespace {

// The program's bot as the vehicle entries see it: the body of the vehicle
// its equipment is, the areas of its search map around it, and tank entries
// on real plan statements writing its inputs.
TEST_F(RealBotOnTheLevel, TheVehicleEntriesDriveTheBotsVehicle) {
  struct GroundScope {
    tes2::geom::ITerrain* previous = tes2::geom::gTerrain;
    ~GroundScope() { tes2::geom::gTerrain = previous; }
  } scope;
  IControlledVehicle& vehicle = bot;
  VehicleBody body;
  tes2::geom::gTerrain = nullptr;
  EXPECT_FALSE(vehicle.getVehicleBody(body)) << "no ground to drive on";
  tes2::geom::gTerrain = &ground;
  auto* mobile = dynamic_cast<AIMobilePlugIn*>(soldierKind.getPlugIn(AITemplate::c_mobile));
  ASSERT_NE(mobile, nullptr);
  mobile->turnRadius = 6.0f;
  mobile->maxSpeed = 12.0f;
  ASSERT_TRUE(vehicle.getVehicleBody(body));
  EXPECT_EQ(body.position, soldier.position);
  EXPECT_EQ(body.turnRadius, 6.0f);
  EXPECT_EQ(body.maxSpeed, 12.0f);
  EXPECT_EQ(body.searchType, 0);
  EXPECT_FALSE(body.hasPhysics);
  EXPECT_EQ(vehicle.getObjectStatus(), 0x1u) << "no motion part and no player";

  AIPhysicalPlugIn physical;
  soldier.setPart(new PhysicalObjectPart(soldier, physical));
  soldier.setPart(new MobileObjectPart(soldier, *mobile));
  for (int part : {1, 2})
    ASSERT_TRUE(soldier.information().addPart(soldier.getPart(part)->createInformationPart(soldier.getHandle(), true)));
  ASSERT_TRUE(vehicle.getVehicleBody(body));
  EXPECT_TRUE(body.hasPhysics);
  EXPECT_TRUE(body.hasCollision);
  EXPECT_EQ(vehicle.getObjectStatus(), 0x5u);

  // The area around the bot holds it; the map's value there lies within its levels.
  IVehicleSurroundings& around = vehicle.getSurroundings();
  Vec2 minimum, maximum, centre;
  ASSERT_TRUE(around.getBlockedArea(0, {10.5f, 10.5f}, minimum, maximum, centre));
  EXPECT_TRUE(minimum.x <= 10.5f && maximum.x >= 10.5f && minimum.y <= 10.5f && maximum.y >= 10.5f);
  int32_t value = -1, end = -1;
  ASSERT_TRUE(around.getMapValue(0, {10.5f, 10.5f}, value, end));
  EXPECT_GE(value, 0);
  EXPECT_LE(value, end);
  EXPECT_FALSE(around.getMapValue(-1, {10.5f, 10.5f}, value, end)) << "no search type";
  EXPECT_FALSE(around.getMapValue(0, {-50.0f, 10.5f}, value, end)) << "outside the map";

  // Without control settings the entries fail; with them they write the inputs.
  bot.inputState().inputMask = (uint64_t(1) << tes2::io::c_playerInputCount) - 1;
  EntryTankTurnTo turnEntry;
  BAPATurn turn({-1.0f, 0.0f, 0.0f}, 0.1f, std::make_unique<BAPConFalse>(), 0, 0, 0);
  bool ok = true, finished = false;
  turnEntry.execute(turn, bot, ok, finished);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(finished);
  auto* controls = new AIControlInfoPlugIn();
  controls->driveTurnControl = tes2::io::c_PIYaw;
  controls->driveThrottleControl = tes2::io::c_PIThrottle;
  soldierKind.addPlugIn(controls);
  controls->release();
  turnEntry.execute(turn, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_NE(bot.inputState().values[tes2::io::c_PIYaw], 0.0f) << "turns towards the direction";
  EXPECT_EQ(turn.getStoredForward(), body.forward);

  EntryTankMoveTo moveEntry;
  BAPAMoveToDirect drive(nullptr, {10.5f, 0.0f, 40.0f}, 0.0f, 0.0f, std::make_unique<BAPConFalse>(), 0, 0, 0, true);
  bot.inputState().values[tes2::io::c_PIThrottle] = 0.0f;
  moveEntry.execute(drive, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_GT(bot.inputState().values[tes2::io::c_PIThrottle], 0.0f) << "drives ahead over the free level";
}

// A soldier at full detail walks: the move to a point reads the top speed of
// the soldier's template, so facing his path's next point he goes at full
// throttle (a speed of 0 left him standing wherever he was sent).
TEST_F(RealBotOnTheLevel, AFullDetailSoldierWalksAtHisTemplatesSpeed) {
  namespace io = orka::tes2::io;
  auto* mobile = dynamic_cast<AIMobilePlugIn*>(soldierKind.getPlugIn(AITemplate::c_mobile));
  ASSERT_NE(mobile, nullptr);
  mobile->maxSpeed = 3.0f;
  auto* controls = new AIControlInfoPlugIn();
  controls->lookHorizontalControl = io::c_PIMouseLookX;
  controls->lookVerticalControl = io::c_PIMouseLookY;
  controls->values[AIControlInfoPlugInBase::c_pitchSensitivity] = 1.0f;
  controls->values[AIControlInfoPlugInBase::c_rollSensitivity] = -1.0f;
  controls->values[AIControlInfoPlugInBase::c_pitchScale] = 4.0f;
  controls->values[AIControlInfoPlugInBase::c_rollScale] = 4.0f;
  soldierKind.addPlugIn(controls);
  controls->release();
  bot.inputState().inputMask = (uint64_t(1) << io::c_playerInputCount) - 1;
  EXPECT_EQ(bot.getSpeedSetting(), 3.0f);

  BAPAMoveToFinding walk(&bot, {30.0f, 0.0f, 40.0f}, 3.0f, 3.0f, std::make_unique<BAPConFalse>(), 0, 0, 0, true,
                         1.0f);
  ASSERT_TRUE(search());
  bool hasTarget = false;
  walk.update(bot, false);
  const Vec2 next = walk.getTarget(&hasTarget);
  ASSERT_TRUE(hasTarget);
  const Vec2 towards{next.x - soldier.position.x, next.y - soldier.position.z};
  const float length = std::sqrt(towards.lengthSquared());
  ASSERT_GT(length, 1.0f);
  soldier.forward = Vec3(towards.x / length, 0.0f, towards.y / length);

  EntryInfanteryMoveTo entry;
  bool ok = false, finished = true;
  entry.execute(walk, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(finished);
  EXPECT_EQ(bot.inputState().values[io::c_PIThrottle], 1.0f) << "walks on towards the point";
  EXPECT_EQ(walk.getResult(), 0) << "no turn needed";

  // Facing 120 degrees off he turns on the spot first.
  const float c = std::cos(2.0943952f), s = std::sin(2.0943952f);
  const Vec3 f = soldier.forward;
  soldier.forward = Vec3(c * f.x - s * f.z, 0.0f, s * f.x + c * f.z);
  entry.execute(walk, bot, ok, finished);
  EXPECT_TRUE(ok);
  EXPECT_EQ(bot.inputState().values[io::c_PIThrottle], 0.0f);
  EXPECT_NE(bot.inputState().values[io::c_PIMouseLookX], 0.0f);
}

// A move to an object searches its path to within the object's size of it, as
// its physical part gives that: without the size the search took the move's
// whole approach as its goal radius, and a medic whose heal reaches just that
// far stopped at the path's end a little farther off, for good.
TEST_F(RealBotOnTheLevel, AMoveToAnObjectSearchesToWithinTheObjectsSize) {
  class Patient final : public pm::StandInObject {
   public:
    explicit Patient(AITemplate& kind) : StandInObject(1u << ITSoldier) { m_template = &kind; }
    Vec3 getPosition() const override { return {30.5f, 0.0f, 40.5f}; }
    orka::tes2::Mat4 getTransform() const override {
      orka::tes2::Mat4 m = orka::tes2::Mat4::identity();
      m.setRow(3, getPosition(), 1.0f);
      return m;
    }
    float getRadius() const override { return 1.25f; }
  };
  AITemplate patientKind{"patient"};
  Patient patient(patientKind);
  AIPhysicalPlugIn physical;
  patient.setPart(new PhysicalObjectPart(patient, physical));
  ASSERT_TRUE(patient.information().addPart(
      patient.getPart(AITemplate::c_physical)->createInformationPart(patient.getHandle(), true)));

  IControlledBot& controlled = bot;
  ObjectPlace place;
  ASSERT_TRUE(controlled.getPlace(patient.getHandle(), place));
  EXPECT_TRUE(place.hasSize);
  EXPECT_FLOAT_EQ(place.radius, 1.25f);
  ASSERT_TRUE(controlled.getPlace(soldier.getHandle(), place));
  EXPECT_FALSE(place.hasSize) << "no physical part, no size";

  // The medic's move: arrived within 0.9 of the heal's reach of 4 and the
  // patient's radius, its search radius the smaller of that and 1.1 radii.
  const float approach = 0.9f * 4.0f + 1.25f;
  BAPAMoveToObjectFinding walk(&bot, patient.getHandle(), approach, 3.0f, 3.0f, std::make_unique<BAPConFalse>(), 0, 0,
                               0, true, nullptr, 0.0f);
  ASSERT_TRUE(walk.isPathValid());
  EXPECT_EQ(walk.getApproachPoint(), patient.getPosition()) << "on free ground the patient's own place";
  const PathCache& path = bot.getPaths().cache(bot.getPaths().getActiveCache());
  EXPECT_FLOAT_EQ(path.goalRadius, 1.1f * 1.25f);
}

}  // namespace
}  // namespace orka::ks::ai
