// The move orders' steps, the behaviour selector over doubles of the part
// interface, the level table's draw on the AI's generator, and the avoidance
// part's contact test and evaluation over a scene double.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "tests/ai/bot/AIDoubles.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotControlLink.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/core/Random.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

// An object the orders follow, which the test moves and removes.
class Mover final : public test::StandInObject {
 public:
  explicit Mover(const tes2::Vec3& position) : position(position) {}
  tes2::Vec3 getPosition() const override { return position; }
  tes2::Vec3 position;
};

tes2::Pos3 targetOf(const MoveOrder& order) {
  tes2::Pos3 out{-1, -1, -1};
  EXPECT_TRUE(order.getTarget(out));
  return out;
}

// --- Orders ---

TEST(MoveOrders, AWaypointOrderPassesAWaypointTheBotOvershootsAndKeepsItsLast) {
  Bot bot(0);
  WaypointOrder order(2.0f, 5.0f, 0.0f, 1, {{10, 0, 0}, {20, 0, 0}});
  // Closing in from 8 to 4, then the distance grows: passed though never within 2.
  EXPECT_EQ(order.update({2, 0, 0}, bot), 1.0f);
  EXPECT_EQ(order.update({6, 0, 0}, bot), 1.0f);
  EXPECT_EQ(targetOf(order), tes2::Vec3(10, 0, 0));
  order.clearUpdated();
  EXPECT_EQ(order.update({6, 0, 3}, bot), 1.0f) << "16 + 9 > 16: moving away";
  EXPECT_TRUE(order.isUpdated());
  EXPECT_EQ(targetOf(order), tes2::Vec3(20, 0, 0));
  // The last waypoint stays; standing on it the urgency falls towards 0.
  EXPECT_FLOAT_EQ(order.update({19, 0, 0}, bot), 1.0f / 29.0f);
  EXPECT_FLOAT_EQ(order.update({20, 0, 0}, bot), 0.0f);
  EXPECT_EQ(order.getWaypoints().size(), 1u);
  EXPECT_FALSE(order.isFinished());
  order.setBlocked(true);
  EXPECT_EQ(order.update({0, 0, 0}, bot), 0.0f) << "blocked";
}

TEST(MoveOrders, APatrolOfThreeCyclesForeverAndOneWithoutWaypointsHasNoTarget) {
  Bot bot(0);
  const std::vector<tes2::Pos3> points{{0, 0, 0}, {50, 0, 0}, {50, 0, 50}};
  PatrolOrder order(3.0f, 2.0f, 0.0f, 0, points);
  for (int lap = 0; lap < 4; ++lap)
    for (const tes2::Pos3& p : points) {
      EXPECT_EQ(targetOf(order), p);
      EXPECT_EQ(order.update({p.x + 1, p.y + 1, p.z}, bot), 1.0f);
    }
  EXPECT_EQ(order.update({1, 5, 0}, bot), 1.0f);
  EXPECT_EQ(targetOf(order), points[0]) << "outside the height tolerance";
  EXPECT_FALSE(order.isFinished());

  for (MoveOrder* empty : std::initializer_list<MoveOrder*>{new PatrolOrder(3.0f, 2.0f, 0.0f, 0, {}),
                                                             new PatrolOrder3d(5.0f, 1, {})}) {
    tes2::Pos3 out;
    EXPECT_EQ(empty->update({0, 0, 0}, bot), 0.0f);
    EXPECT_TRUE(empty->isFinished());
    EXPECT_FALSE(empty->getTarget(out));
    delete empty;
  }
}

// A ground patrol's move ends on the map plane at or inside the minimum
// distance, so that is where the patrol goes on to its next post, whatever
// height the post was given.
TEST(MoveOrders, AGroundPatrolGoesOnWhereItsMoveEndsOnTheMapPlane) {
  Bot bot(0);
  const tes2::Pos3 north{594, 10, 500}, south{594, 10, 528};
  const struct {
    const char* what;
    tes2::Pos3 at;
    bool onward;
  } cases[] = {
      {"on the edge, level with the post", {597, 10, 504}, true},
      {"on the edge, a unit below the post", {597, 11, 504}, true},
      {"where the sentry stopped, 4.94 out and a unit below", {598.158f, 11, 502.667f}, true},
      {"well above the post", {594, 40, 500}, true},
      {"just outside", {597, 10, 504.1f}, false},
  };
  for (const auto& c : cases) {
    PatrolOrder3d order(5.0f, 1, {north, south});
    order.clearUpdated();
    EXPECT_EQ(order.update(c.at, bot), 1.0f) << c.what;
    EXPECT_EQ(order.isUpdated(), c.onward) << c.what;
    EXPECT_EQ(targetOf(order), c.onward ? south : north) << c.what;
  }
}

TEST(MoveOrders, FollowOrdersRaiseTheRadiusAndEndWhenTheObjectIsGone) {
  Bot bot(0);
  auto leader = std::make_unique<Mover>(tes2::Vec3{100, 0, 0});
  FollowObjectOrder ground(leader->getHandle(), 3.0f);
  EXPECT_EQ(ground.getRange(), 5.0f);
  EXPECT_EQ(targetOf(ground), tes2::Vec3(100, 0, 0));
  EXPECT_FLOAT_EQ(ground.update({80, 0, 0}, bot), 1.0f) << "400 / 100 capped at 1";
  EXPECT_FLOAT_EQ(ground.update({90, 0, 0}, bot), 1.0f);
  leader->position = {110, 0, 0};
  ground.clearUpdated();
  EXPECT_FLOAT_EQ(ground.update({100, 0, 0}, bot), 1.0f);
  EXPECT_TRUE(ground.isUpdated()) << "the object moved further than the radius";
  EXPECT_EQ(targetOf(ground), tes2::Vec3(110, 0, 0));
  EXPECT_EQ(ground.update({107, 0, 0}, bot), 0.0f) << "within the radius";

  FollowOrder air(leader->getHandle(), 10.0f, 5.0f, 0.0f);
  EXPECT_EQ(air.update({105, 3, 0}, bot), 0.0f);
  EXPECT_EQ(air.update({105, 30, 0}, bot), 1.0f) << "above the height tolerance";
  leader.reset();
  tes2::Pos3 out;
  for (MoveOrder* order : std::initializer_list<MoveOrder*>{&air, &ground}) {
    EXPECT_EQ(order->update({0, 0, 0}, bot), 0.0f);
    EXPECT_TRUE(order->isFinished());
  }
  EXPECT_FALSE(air.getTarget(out));
}

TEST(MoveOrders, ABlockedAreaPathRepicksInItsAreaAndAPositionOrderFollowsTheBot) {
  StrategicAreaManager& areas = getStrategicAreaManager();
  areas.clearAll();
  ASSERT_TRUE(areas.createArea("Field", {200, 200}, {250, 250}, 1.0f));
  const int32_t field = areas.getAreaByName("Field")->getIndex();
  Bot bot(0);
  bot.setSide(1);
  AreaPathOrder order(5.0f, 1, std::vector<tes2::Pos3>{{100, 0, 100}, {250, 7, 250}}, field);
  EXPECT_EQ(order.getEntries()[1].area, field);
  EXPECT_EQ(order.getKind(), MoveOrder::AreaPath);
  order.update({0, 0, 0}, bot);
  order.setBlocked(true);
  EXPECT_EQ(order.update({0, 0, 0}, bot), 1.0f) << "a waypoint without area is dropped";
  EXPECT_FALSE(order.isBlocked());
  EXPECT_EQ(targetOf(order), tes2::Vec3(250, 7, 250));

  order.setBlocked(true);
  const float urgency = order.update({0, 0, 0}, bot);
  EXPECT_GT(urgency, 0.0f) << "the area path keeps going when blocked";
  EXPECT_FALSE(order.isBlocked());
  const tes2::Pos3 repicked = targetOf(order);
  EXPECT_NE(repicked, tes2::Vec3(250, 7, 250));
  EXPECT_EQ(repicked.y, 7.0f);
  EXPECT_TRUE(areas.getAreaByName("Field")->contains(repicked));
  EXPECT_EQ(order.update(repicked, bot), 0.0f);
  EXPECT_TRUE(order.isFinished());
  areas.clearAll();

  PositionOrder stay({1, 2, 3});
  EXPECT_EQ(stay.update({4, 5, 6}, bot), 0.0f);
  EXPECT_EQ(targetOf(stay), tes2::Vec3(4, 5, 6));
  EXPECT_EQ(stay.getRange(), 0.0f);
}

// --- Selector ---

// A part that answers what the test sets and counts what is asked.
class PartDouble final : public IBehaviourPart {
 public:
  explicit PartDouble(float utility, bool reselect = false, bool changed = false)
      : utility(utility), reselect(reselect), changed(changed) {}
  float getUtility(Bot&) const override { return utility; }
  float getLatchedUtility(Bot&) const override { return latched; }
  float latchUtility(Bot&) override { return latched = utility; }
  bool isReselectRequested(Bot&) const override {
    ++asked;
    return reselect;
  }
  bool hasUtilityChanged(Bot&, float, float) const override {
    ++asked;
    return changed;
  }
  bool needsReselect(Bot&, float, float) const override { return false; }
  IBehaviourPart* getActivePart() const override { return const_cast<PartDouble*>(this); }
  void resetForBot(Bot&) override { ++resets; }

  float utility;
  float latched = 0.0f;
  bool reselect;
  bool changed;
  mutable int asked = 0;
  int resets = 0;
};

TEST(BehaviourSelector, ChoosesTheStrictlyHighestAndCombinesThePartsAnswers) {
  Bot bot(0);
  PartDouble zero(0.0f), also(0.0f), high(0.5f), tie(0.5f, true, true);
  BotControlLink link;
  link.setPart(0, &zero);
  link.setPart(2, &also);
  EXPECT_EQ(link.getCount(), 3u);
  EXPECT_EQ(link.latchUtility(bot), 0.0f);
  EXPECT_EQ(link.getActivePart(), nullptr) << "all zero: nothing chosen";
  EXPECT_EQ(link.getUtility(bot), 0.0f);
  EXPECT_EQ(link.getLatchedUtility(bot), 0.0f);

  link.setPart(3, &high);
  link.setPart(4, &tie);
  EXPECT_EQ(link.latchUtility(bot), 0.5f);
  EXPECT_EQ(link.getActivePart(), &high) << "a tie keeps the lower id";
  high.utility = 0.25f;
  EXPECT_EQ(link.getUtility(bot), 0.25f);
  EXPECT_EQ(link.getLatchedUtility(bot), 0.5f);

  // needsReselect stops at the first part whose flag or change test is true.
  EXPECT_TRUE(link.needsReselect(bot, 0.87f, 1.15f));
  EXPECT_EQ(zero.asked, 2);
  EXPECT_EQ(tie.asked, 1) << "its change test answered first";
  tie.reselect = tie.changed = false;
  EXPECT_FALSE(link.needsReselect(bot, 0.87f, 1.15f));
  also.reselect = true;
  EXPECT_TRUE(link.needsReselect(bot, 0.87f, 1.15f)) << "the reselect flag alone";
  EXPECT_FALSE(link.isReselectRequested(bot));
  EXPECT_FALSE(link.hasUtilityChanged(bot, 0.87f, 1.15f));
  link.resetForBot(bot);
  EXPECT_EQ(zero.resets + also.resets + high.resets + tie.resets, 4);
}

// --- Level table ---

TEST(LevelTable, TheAIGeneratorSeededOneDrawsTheFirstOfThreeTenthsAndClampsTheTop) {
  const uint8_t count = Bot::s_behaviourCount;
  Bot::s_behaviourCount = 1;
  MoraleAdmin table;
  table.levelCount = 2;
  table.thresholds = {0.0f, 0.5f, 1.0f};
  table.levels.resize(2);
  for (MoraleLevel& level : table.levels) {
    level.entryCount = 2;
    level.values = {{2.0f}, {3.0f}};
    level.flags = {0, 1};
    level.weights = {0.3f, 0.7f};
  }
  tes2::Random before = aiRandom();
  aiRandom().setSeed(1);
  EXPECT_NEAR(tes2::Random(1).nextUnit(), 0.29353f, 0.00001f);
  Bot bot(0);
  bot.setStateLevel(0);
  bot.setStateValue(7.0f);
  table.apply(bot);
  EXPECT_EQ(bot.getStateValue(), 1.0f) << "clamped to the top threshold";
  EXPECT_EQ(bot.getStateLevel(), 1);
  EXPECT_EQ(bot.getBehaviourWeights(), std::vector<float>{2.0f}) << "r 0.29353 < 0.3: the first";
  EXPECT_FALSE(bot.getUsePersonal());

  // The default table has one alternative: whatever the draw, it is picked.
  std::unique_ptr<MoraleAdmin> standard = MoraleAdmin::createDefault(1);
  ASSERT_NE(standard, nullptr);
  for (int i = 0; i < 20; ++i) {
    Bot fresh(1);
    fresh.setStateLevel(5);
    standard->apply(fresh);
    EXPECT_EQ(fresh.getStateLevel(), 0);
    EXPECT_TRUE(fresh.getUsePersonal());
  }
  aiRandom() = before;
  Bot::s_behaviourCount = count;
}

// --- Avoidance ---

TEST(Avoidance, CollisionTimeCountsOverlapsAndOnlyContactsAheadWithinTheHorizon) {
  struct Case {
    tes2::Vec3 p, v;
    float horizon, r;
    float answer, time;
    const char* what;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}, 5, 2, 1, 0, "overlap: time 0"},
      {{10, 0, 0}, {-4, 0, 0}, 5, 2, 1, 2, "head-on: touches at 8 after 2 s"},
      {{10, 0, 0}, {4, 0, 0}, 5, 2, 0, -1, "parting"},
      {{10, 0, 0}, {-0.19f, 0, 0}, 100, 2, 0, -1, "relative speed under 0.2"},
      {{10, 0, 0}, {-1, 0, 0}, 5, 2, 0, -1, "contact after 8 s, beyond the horizon"},
      {{10, 3, 0}, {-4, 0, 0}, 5, 2, 0, -1, "passes 3 apart"},
  };
  for (const Case& c : cases) {
    tes2::Vec3 contact{-7, -7, -7};
    float time = -1.0f;
    EXPECT_EQ(BBAvoid::collisionTime(c.p, c.v, c.horizon, c.r, contact, time), c.answer) << c.what;
    if (c.answer == 1.0f) {
      EXPECT_FLOAT_EQ(time, c.time) << c.what;
    }
  }
  tes2::Vec3 contact;
  float time = 0.0f;
  ASSERT_EQ(BBAvoid::collisionTime({10, 0, 0}, {-4, 0, 0}, 5, 2, contact, time), 1.0f);
  EXPECT_EQ(contact, tes2::Vec3(2, 0, 0));
}

// The generator the part tells about contacts, recording them.
class RecordingAvoidance final : public AvoidanceGenerator {
 public:
  using AvoidanceGenerator::AvoidanceGenerator;
  void setAvoidTarget(int32_t bot, const tes2::Vec3& point, AIObjectHandle obstacle, const tes2::Vec3& velocity,
                      float time) override {
    told.push_back({point, obstacle, velocity, time});
    AvoidanceGenerator::setAvoidTarget(bot, point, obstacle, velocity, time);
  }
  void clearReady(int32_t bot) override {
    ++cleared;
    AvoidanceGenerator::clearReady(bot);
  }
  std::vector<Contact> told;
  int cleared = 0;
};

class SceneDouble final : public IAvoidanceScene {
 public:
  AIObjectHandle ownHandle(Bot&) override { return 1; }
  bool describe(Bot&, AIObjectHandle handle, ObstacleBody& out) override {
    auto it = bodies.find(handle);
    if (it == bodies.end()) return false;
    out = it->second;
    return true;
  }
  void listNear(Bot&, const tes2::Vec3&, float radius, InformationList& out) override {
    radii.push_back(radius);
    out.clear();
    for (const auto& [handle, body] : bodies) out.push_back(handle);
  }
  float horizon(Bot&) override { return 10.0f; }
  float keepDistance(Bot&) override { return keep; }
  float thresholdSpeed(Bot&) override { return 1.0f; }
  float threatWeight(AIObjectHandle handle) override {
    auto it = weights.find(handle);
    return it == weights.end() ? 1.0f : it->second;
  }
  AIObjectHandle ignoredObject(Bot&) override { return c_noAIObjectHandle; }
  float avoidanceFactor(Bot&) override { return factor; }
  void addObstacle(Bot&, AIObjectHandle handle) override { obstacles.push_back(handle); }
  bool localSearchArea(Bot&, const tes2::Vec2&, tes2::Vec2& minimum, tes2::Vec2& maximum) override {
    minimum = areaMin;
    maximum = areaMax;
    return true;
  }
  float searchCellSize(Bot&) override { return 1.0f; }
  float altitude(const tes2::Vec3& position) override { return position.y; }
  uint64_t driveMask(Bot&) override { return 3; }

  tes2::Vec2 areaMin{80, 80};
  tes2::Vec2 areaMax{120, 120};
  std::map<AIObjectHandle, ObstacleBody> bodies;
  std::vector<AIObjectHandle> obstacles;
  std::map<AIObjectHandle, float> weights;
  float keep = 2.0f;
  float factor = 1.0f;
  std::vector<float> radii;  // of the listings, in order
};

ObstacleBody bodyAt(const tes2::Vec3& position, const tes2::Vec3& velocity) {
  ObstacleBody body;
  body.position = position;
  body.velocity = velocity;
  body.boundingRadius = 1.0f;
  body.mobile = true;
  return body;
}

TEST(Avoidance, TheMostThreateningCandidateReachesTheGeneratorAndNoThreatStopsIt) {
  AISettings settings;  // the bot count sizes the generator's ready flags
  settings.setMaxNBots(1);
  Bot bot(0);
  SceneDouble scene;
  scene.bodies[1] = bodyAt({0, 0, 0}, {0, 0, 0});
  scene.bodies[2] = bodyAt({20, 0, 0}, {-4, 0, 0});  // threat 4 / 20
  scene.bodies[3] = bodyAt({10, 0, 0}, {-5, 0, 0});  // threat 5 / 10: the worst
  scene.bodies[4] = bodyAt({3, 0, 0}, {0, 0, 0});    // standing in the way
  // Coming faster still, but nobody avoids a soldier, nor what cannot move.
  scene.bodies[5] = bodyAt({5, 0, 0}, {-9, 0, 0});
  scene.bodies[5].types = 1u << ITSoldier;
  scene.bodies[6] = bodyAt({6, 0, 0}, {-9, 0, 0});
  scene.bodies[6].mobile = false;
  // Nor a piece of a larger object: one of the bot's own vehicle, one of another's.
  scene.bodies[7] = bodyAt({4, 0, 0}, {-9, 0, 0});
  scene.bodies[7].primary = 1;
  scene.bodies[8] = bodyAt({7, 0, 0}, {-9, 0, 0});
  scene.bodies[8].primary = 9;
  auto generator = std::make_unique<RecordingAvoidance>(0);
  RecordingAvoidance& recording = *generator;
  BBAvoid part(0, 0, std::move(generator), {}, nullptr, nullptr);
  part.setScene(&scene);

  EXPECT_FLOAT_EQ(part.updateUtility(bot, true, 2.0f), (0.2f + 0.5f) * 2.0f);
  ASSERT_FALSE(recording.told.empty());
  const AvoidanceGenerator::Contact& worst = recording.told.back();
  EXPECT_EQ(worst.obstacle, 3u);
  EXPECT_EQ(worst.point, tes2::Vec3(2, 0, 0));
  EXPECT_EQ(worst.relativeVelocity, tes2::Vec3(-5, 0, 0));
  EXPECT_FLOAT_EQ(worst.time, 1.6f);
  EXPECT_EQ(part.getAvoidTarget(bot), 3u);
  EXPECT_TRUE(recording.isReady(0));
  EXPECT_FLOAT_EQ(part.getUtility(bot), 1.4f);
  EXPECT_EQ(scene.obstacles, std::vector<AIObjectHandle>{}) << "the standing object is beyond contact";

  // No threat: the generator is stopped and the utility is 0.
  scene.bodies.erase(2);
  scene.bodies.erase(3);
  EXPECT_EQ(part.updateUtility(bot, true, 2.0f), 0.0f);
  EXPECT_EQ(recording.cleared, 1);
  EXPECT_FALSE(recording.isReady(0));
  EXPECT_TRUE(part.isAvoiding(bot)) << "the plan was still running when the threat went";
  EXPECT_EQ(part.getUtility(bot), 0.0f);
}

// Each object weighs by its own threat weight (weight / distance x closing
// speed), the bot's avoidance factor scales the sum, and the objects around a
// standing threat are looked for within five times the bot's keep distance
// beyond the threat's radius.
TEST(Avoidance, EachObjectWeighsByItsOwnThreatWeightAndTheBotsValuesScaleTheRest) {
  AISettings settings;
  settings.setMaxNBots(1);
  Bot bot(0);
  SceneDouble scene;
  scene.bodies[1] = bodyAt({0, 0, 0}, {0, 0, 0});
  scene.bodies[2] = bodyAt({20, 0, 0}, {-4, 0, 0});  // 4 / 20 by weight 3: the worst now
  scene.bodies[3] = bodyAt({10, 0, 0}, {-5, 0, 0});  // 5 / 10 by weight 1
  scene.weights[2] = 3.0f;
  scene.factor = 0.5f;
  auto generator = std::make_unique<RecordingAvoidance>(0);
  RecordingAvoidance& recording = *generator;
  BBAvoid part(0, 0, std::move(generator), {}, nullptr, nullptr);
  part.setScene(&scene);
  EXPECT_FLOAT_EQ(part.updateUtility(bot, true, 2.0f), (3.0f * 0.2f + 0.5f) * 0.5f * 2.0f);
  EXPECT_EQ(part.getAvoidTarget(bot), 2u);
  ASSERT_FALSE(recording.told.empty());
  EXPECT_EQ(recording.told.back().obstacle, 2u);

  // A slow object already touching the bot: the bot looks round it for more,
  // and takes the parked vehicle there, not the level's fixed object (a deck
  // he may walk over), which the search maps hold already.
  scene.bodies.erase(2);
  scene.bodies.erase(3);
  scene.bodies[4] = bodyAt({1, 0, 0}, {-0.5f, 0, 0});
  scene.bodies[4].boundingRadius = 1.5f;
  scene.bodies[5] = bodyAt({6, 0, 0}, {0, 0, 0});
  scene.bodies[5].mobile = false;
  scene.bodies[6] = bodyAt({-6, 0, 0}, {0, 0, 0});
  scene.keep = 3.0f;
  scene.radii.clear();
  part.updateUtility(bot, true, 1.0f);
  ASSERT_EQ(scene.radii.size(), 2u) << "the bot's own look, then the look round the threat";
  EXPECT_FLOAT_EQ(scene.radii[1], 5.0f * 3.0f + 1.5f);
  EXPECT_EQ(scene.obstacles, (std::vector<AIObjectHandle>{4, 4, 6})) << "the threat, then the slow ones round it";
}

// The evasive plan's move and its two end conditions: after the time, or
// within the radius of the point.
struct Evasion {
  tes2::Vec3 goal;
  float time = -1.0f;
  float radius = -1.0f;
};

template <class Move>
Evasion evasionOf(const BotScript* plan) {
  Evasion out;
  const auto* move = dynamic_cast<const Move*>(plan);
  if (!move) return out;
  out.goal = move->getGoal();
  const auto* either = dynamic_cast<const BAPConOr*>(move->getEndCondition());
  if (!either || either->getParts().size() != 2) return out;
  if (const auto* time = dynamic_cast<const BAPConTime*>(either->getParts().front())) out.time = time->getDuration();
  if (const auto* place = dynamic_cast<const BAPConPosition*>(either->getParts().back()))
    out.radius = std::sqrt(place->getRadiusSquared());
  return out;
}

// A ground vehicle at (100, 100) in a local area of +-20 swerves 30 degrees
// and drives on to the area's edge, for 1.5 x the time to contact.
TEST(Avoidance, AGroundVehicleSwervesToTheEdgeOfItsLocalArea) {
  AISettings settings;
  settings.setMaxNBots(1);
  test::FakeClock clock;
  Bot bot(0);
  SceneDouble scene;
  struct Case {
    const char* name;
    tes2::Vec3 ownVelocity, ownAxis, obstaclePosition, obstacleVelocity;
    float time;
    tes2::Vec3 goal;
  };
  const Case cases[] = {
      {"head-on", {0, 0, 1}, {0, 0, 1}, {100, 0, 110}, {0, 0, -2}, 2.0f, {111.547f, 0, 120}},
      {"standing, along its axis", {0, 0, 0}, {1, 0, 0}, {110, 0, 100}, {-2, 0, 0}, 2.0f, {120, 0, 88.453f}},
      {"already touching", {0, 0, 1}, {0, 0, 1}, {100, 0, 110}, {0, 0, -2}, 0.0f, {111.547f, 0, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.bodies[1] = bodyAt({100, 0, 100}, c.ownVelocity);
    scene.bodies[1].direction = c.ownAxis;
    scene.bodies[1].maxSpeed = 4.0f;
    scene.bodies[2] = bodyAt(c.obstaclePosition, c.obstacleVelocity);
    BBPAvoidCollision2d generator(0);
    generator.setScene(&scene);
    generator.setAvoidTarget(0, {}, 2, {}, c.time);
    BotScript* plan = generator.buildPlan(bot);
    const Evasion evasion = evasionOf<BAPAMoveToDirect>(plan);
    EXPECT_NEAR(evasion.goal.x, c.goal.x, 1e-3f);
    EXPECT_NEAR(evasion.goal.z, c.goal.z, 1e-3f);
    EXPECT_FLOAT_EQ(evasion.time, 1.5f * c.time);
    EXPECT_FLOAT_EQ(evasion.radius, 1.0f);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(static_cast<const BAPAMoveToDirect*>(plan)->getSpeed(), 4.0f);
    // The time is counted from the plan's first step: at once when T is 0.
    auto* either = static_cast<const BAPConOr*>(static_cast<const BAPAMoveToDirect*>(plan)->getEndCondition());
    EXPECT_EQ(either->getParts().front()->evaluate(bot), c.time == 0.0f);
    BotScript::destroy(&generator, plan);
  }

  // Gone, or unable to move: no evasion.
  BBPAvoidCollision2d generator(0);
  generator.setScene(&scene);
  generator.setAvoidTarget(0, {}, 9, {}, 1.0f);
  EXPECT_EQ(generator.buildPlan(bot), nullptr);
  scene.bodies[2].mobile = false;
  generator.setAvoidTarget(0, {}, 2, {}, 1.0f);
  EXPECT_EQ(generator.buildPlan(bot), nullptr);
}

TEST(Avoidance, AnAircraftClimbsAboveALowerObstacleAndASoldierStandsAndStepsAside) {
  AISettings settings;
  settings.setMaxNBots(1);
  Bot bot(0);
  SceneDouble scene;
  scene.bodies[1] = bodyAt({100, 50, 100}, {0, 0, 1});
  scene.bodies[1].maxSpeed = 10.0f;
  scene.bodies[2] = bodyAt({100, 20, 110}, {0, 0, -2});
  BBPAvoidCollision3d air(0);
  air.setScene(&scene);
  air.setAvoidTarget(0, {}, 2, {}, 2.0f);
  BotScript* plan = air.buildPlan(bot);
  const Evasion climb = evasionOf<BAPAMoveTo3d>(plan);
  EXPECT_FLOAT_EQ(climb.goal.y, 54.0f) << "own height + 2 T";
  EXPECT_FLOAT_EQ(climb.time, 2.2f);
  EXPECT_FLOAT_EQ(climb.radius, 5.0f);
  BotScript::destroy(&air, plan);
  scene.bodies[2].position.y = 80.0f;
  plan = air.buildPlan(bot);
  EXPECT_FLOAT_EQ(evasionOf<BAPAMoveTo3d>(plan).goal.y, 46.0f) << "below a higher obstacle";
  BotScript::destroy(&air, plan);

  // A soldier stands up first; a step that would leave the area is kept inside it.
  scene.bodies[1].position = {100, 0, 100};
  BBPAvoidCollisionInfantery soldier(0);
  soldier.setScene(&scene);
  soldier.setAvoidTarget(0, {}, 2, {}, 2.0f);
  for (tes2::Vec2 areaMax : {tes2::Vec2{120, 120}, tes2::Vec2{100.2f, 100.2f}}) {
    scene.areaMax = areaMax;
    plan = soldier.buildPlan(bot);
    const auto* serial = dynamic_cast<const BAPFlowCSerial*>(plan);
    ASSERT_NE(serial, nullptr);
    ASSERT_EQ(serial->getChildren().size(), 2u);
    EXPECT_EQ(serial->getChildren()[0]->getType(), BAPSTSoldierPose);
    const Evasion step = evasionOf<BAPAMoveToDirect>(serial->getChildren()[1]);
    EXPECT_FLOAT_EQ(step.time, 2.2f);
    EXPECT_LE(step.goal.x, areaMax.x);
    EXPECT_LE(step.goal.z, areaMax.y);
    EXPECT_GE(step.goal.x, 80.0f);
    BotScript::destroy(&soldier, plan);
  }
}

// The avoidance part hands the threat to its generator; the next start of
// the part gives the evasive plan.
TEST(Avoidance, ThePartsUpdateLeadsToTheEvasivePlan) {
  AISettings settings;
  settings.setMaxNBots(1);
  Bot bot(0);
  SceneDouble scene;
  scene.bodies[1] = bodyAt({100, 0, 100}, {0, 0, 1});
  scene.bodies[1].maxSpeed = 4.0f;
  scene.bodies[3] = bodyAt({100, 0, 110}, {0, 0, -2});
  BBAvoid part(0, 0, std::make_unique<BBPAvoidCollision2d>(0), {}, nullptr, nullptr);
  part.setScene(&scene);
  EXPECT_GT(part.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(part.getAvoidTarget(bot), 3u);
  BotScript* plan = part.startPlan(bot);
  const Evasion evasion = evasionOf<BAPAMoveToDirect>(plan);
  EXPECT_NEAR(evasion.goal.x, 111.547f, 1e-3f);
  EXPECT_NEAR(evasion.goal.z, 120.0f, 1e-3f);
  EXPECT_NEAR(evasion.time, 1.5f * 8.0f / 3.0f, 1e-5f) << "the contact time the part found";
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->getOwner(), &part);
  BotScript::destroy(&part, plan);
}

}  // namespace
