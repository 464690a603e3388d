// Taking cover: the ground-vehicle, infantry and aircraft parts weighing
// threats on a scene the test sets, and the plans their generators build.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/behaviour/TakeCover.h"
#include "tests/ai/bot/PrintedPlan.h"

namespace orka::ks::ai {
namespace {

using tes2::Vec2;
using tes2::Vec3;

class FakeCoverScene final : public ITakeCoverScene {
 public:
  float now() override { return time; }
  bool describeOwn(Bot&, CoverOwnView& out) override {
    out = own;
    return true;
  }
  void dangerMemory(Bot&, std::vector<const DangerNote*>& out) override {
    for (const auto& note : notes) out.push_back(note.get());
  }
  void knownObjects(Bot&, std::vector<CoverKnownEntry>& out) override { out = known; }
  void enemyMemory(Bot&, std::vector<AIObjectHandle>& out) override { out = enemies; }
  bool describe(Bot&, AIObjectHandle handle, CoverObjectView& out) override {
    auto it = objects.find(handle);
    if (it == objects.end()) return false;
    out = it->second;
    return true;
  }
  void coverCandidates(Bot&, const CoverOwnView&, std::vector<AIObjectHandle>& out) override { out = candidates; }
  bool findFreePositionOnLine(Bot&, int32_t, const Vec2& from, const Vec2&, Vec2& found) override {
    if (nothingFree) return false;
    found = from;
    return true;
  }
  bool walkToBlocked(Bot&, int32_t, const Vec2&, const Vec2& to, Vec2& last) override {
    last = to;
    return true;
  }
  bool isPositionFree(Bot&, int32_t, const Vec2& point) override {
    sampled.push_back(point);
    return true;
  }
  float terrainHeight(float x, float z) override { return height ? height(x, z) : 0.0f; }
  Vec2 worldSize() override { return {1024.0f, 1024.0f}; }
  bool isLineBlocked(Bot&, const Vec3&, const Vec3&, const AIObjectAdapter*, const AIObjectAdapter*, bool) override {
    return lineBlocked;
  }
  float radioLevel(Bot&, int32_t) override { return radio; }
  CoverOrderView order(Bot&, int32_t) override { return orders; }
  bool isOrderTarget(Bot&, AIObjectHandle, int32_t) override { return false; }
  bool saiEnabled() override { return sai; }
  bool areaPoint(Bot&, Vec2& out) override {
    out = area;
    return hasArea;
  }
  bool assignedAreaRect(Bot&, Vec2&, Vec2&) override { return false; }
  bool randomPointOnObject(AIObjectHandle handle, Vec3& out) override {
    auto it = objects.find(handle);
    if (it == objects.end()) return false;
    out = it->second.position;
    return true;
  }
  uint32_t nextRandom() override { return raw; }

  // A danger record of value v for every combat-strength type.
  const DangerNote* note(const Vec3& source, float value, bool hit, float age = 0.0f, float decay = 1.0f) {
    const float values[6] = {value, value, value, value, value, value};
    notes.emplace_back(makeDangerNote(source, own.position, values, hit ? 1 : 0, time - age, decay));
    return notes.back().get();
  }
  // An enemy unit of the strength against every type.
  CoverObjectView& enemy(AIObjectHandle handle, const Vec3& position, float strength) {
    CoverObjectView& view = objects[handle];
    view.handle = handle;
    view.side = 1;
    view.position = position;
    view.hasUnit = true;
    view.strength.fill(strength);
    view.occupantMatching = true;
    view.ownerControlled = true;
    return view;
  }
  // A cover object with the value, big enough to hide the own object fully.
  CoverObjectView& cover(AIObjectHandle handle, const Vec3& position, float value) {
    CoverObjectView& view = objects[handle];
    view.handle = handle;
    view.side = 0;
    view.position = position;
    view.coverParts = view.hasHealth = view.hasPart1 = true;
    view.radius = 1.0f;
    view.boxMin = {-5, 0, -5};
    view.boxMax = {5, 5, 5};
    view.coverValue = value;
    candidates.push_back(handle);
    return view;
  }

  float time = 100.0f;
  CoverOwnView own;
  std::vector<std::unique_ptr<DangerNote>> notes;
  std::vector<CoverKnownEntry> known;
  std::vector<AIObjectHandle> enemies;
  std::map<AIObjectHandle, CoverObjectView> objects;
  std::vector<AIObjectHandle> candidates;
  bool nothingFree = false;
  bool lineBlocked = false;
  float radio = 0.0f;
  CoverOrderView orders;
  bool sai = false;
  bool hasArea = false;
  Vec2 area;
  std::function<float(float, float)> height;
  std::vector<Vec2> sampled;
  uint32_t raw = 0;
};

CoverOwnView ownAt(const Vec3& position, float maxSpeed) {
  CoverOwnView own;
  own.handle = 1;
  own.side = 0;
  own.position = position;
  own.boxMin = {-1, 0, -1};
  own.boxMax = {1, 2, 1};
  own.hasControl = own.hasMovement = true;
  own.maxSpeed = maxSpeed;
  own.driveMask = 0x3;
  own.aimMask = 0xc;
  return own;
}

template <class Statement>
const Statement* child(const BAPStatement* flow, size_t index) {
  const auto* list = dynamic_cast<const BAPListFlow*>(flow);
  if (!list || index >= list->getChildren().size()) return nullptr;
  return dynamic_cast<const Statement*>(list->getChildren()[index]);
}

const BAPStatement* body(const BotScript* plan) {
  const auto* wrapper = dynamic_cast<const BAPInfoWrapperLocation*>(plan);
  return wrapper ? wrapper->getWrapped() : nullptr;
}

// A plan generator and its part on the fake scene, bot 0.
template <class Part, class Generator>
class CoverFixture : public ::testing::Test {
 protected:
  CoverFixture() {
    buildCurveTables();
    settings.setMaxNBots(4);
    auto made = std::make_unique<Generator>(7);
    generator = made.get();
    generator->setScene(&scene);
    part = std::make_unique<Part>(7, 0, std::move(made), KindList{}, nullptr, nullptr);
    part->setScene(&scene);
  }
  ~CoverFixture() override { install(nullptr); }
  float evaluate(float weight = 1.0f) { return part->updateUtility(bot, true, weight); }
  // A build as the part runs it: the answer becomes the bot's plan.
  BotScript* build() {
    BotScript* plan = generator->buildPlan(bot);
    if (plan != bot.getBotScript()) install(plan);
    return plan;
  }
  void install(BotScript* plan) {
    BotScript::destroy(generator, bot.getBotScript());
    bot.setBotScript(plan);
  }
  std::vector<std::string> print(const BotScript* plan) { return test::printedLines(plan, bot); }

  AISettings settings;
  Bot bot{0};
  FakeCoverScene scene;
  Generator* generator = nullptr;
  std::unique_ptr<Part> part;
};

// --- Ground vehicles ---

class VehicleCover : public CoverFixture<BBTakeCover, BBPTakeCover> {
 protected:
  VehicleCover() { scene.own = ownAt({0, 0, 0}, 6.0f); }
};

TEST_F(VehicleCover, DangerRecordsWeighTheirValueAHitInFullANearMissEightTenths) {
  const struct {
    bool hit;
    float age;
    float total;
  } cases[] = {{true, 0.0f, 1.0f}, {false, 0.0f, 0.8f}, {true, 1.0f, 0.5f}};
  for (const auto& c : cases) {
    scene.notes.clear();
    scene.note({0, 0, 30}, 1.0f, c.hit, c.age);
    evaluate();
    EXPECT_FLOAT_EQ(part->getLastEvaluation().total, c.total) << c.hit << " age " << c.age;
  }
}

TEST_F(VehicleCover, EqualSectorSumsChooseTheLowerSector) {
  const DangerNote* right = scene.note({10, 0, 10}, 1.0f, true);  // quadrant 1, diagonal 5
  const DangerNote* left = scene.note({-10, 0, 10}, 1.0f, true);  // quadrant 0, diagonal 4
  scene.cover(20, {0, 0, -10}, 10.0f);
  evaluate();
  EXPECT_EQ(part->getLastEvaluation().sector, 0);
  EXPECT_EQ(part->getThreat(bot).getRecord(), left);
  EXPECT_NE(part->getThreat(bot).getRecord(), right);
}

TEST_F(VehicleCover, CandidatesRatedTwoOneThreeMultiplyTheScore) {
  scene.note({0, 0, 50}, 1.0f, true);
  // Each hides the vehicle fully: its rating is its value over its distance.
  scene.cover(20, {10, 0, 0}, 20.0f);
  scene.cover(21, {-10, 0, 0}, 10.0f);
  scene.cover(22, {0, 0, -10}, 30.0f);
  const float utility = evaluate();
  const CoverEvaluation& last = part->getLastEvaluation();
  EXPECT_FLOAT_EQ(last.coverFactor, 1.3f * 1.15f * 1.3f);
  EXPECT_FLOAT_EQ(last.score, last.coverFactor * last.total);
  EXPECT_EQ(part->getChosenCover(bot), 22);
  EXPECT_TRUE(generator->isReady(bot.getIndex()));
  EXPECT_EQ(generator->getCover(bot.getIndex()), 22);
  // 0.75 radius behind the cover as seen from the threat.
  EXPECT_NEAR(generator->getCoverPoint(bot.getIndex()).z, -10.75f, 1e-4f);
  // The small-score offset stays: step(score) x 1 - 0.19.
  EXPECT_FLOAT_EQ(utility, curveLookupStep(last.score) - 0.19f);
}

TEST_F(VehicleCover, NoFreePointBehindAnyCandidateGivesNothing) {
  scene.note({0, 0, 50}, 1.0f, true);
  scene.cover(20, {10, 0, 0}, 20.0f);
  scene.nothingFree = true;
  EXPECT_EQ(evaluate(), 0.0f);
  EXPECT_FALSE(generator->isReady(bot.getIndex()));
  EXPECT_EQ(build(), nullptr);
}

TEST_F(VehicleCover, TheArrivalRadiusFollowsTheTopSpeed) {
  scene.cover(20, {0, 0, -10}, 10.0f);
  const struct {
    float maxSpeed;
    float radius;
  } cases[] = {{3.0f, 4.0f}, {10.0f, 5.0f}};
  for (const auto& c : cases) {
    scene.own.maxSpeed = c.maxSpeed;
    install(nullptr);
    generator->setThreatPosition(bot, {0, 0, 40}, {0, 0, -11}, 20);
    BotScript* plan = build();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(print(plan), (std::vector<std::string>{"BAPSTSerial", "  BAPSTResetControls", "  BAPSTParallel",
                                                     "    BAPSTMoveTo", "    BAPSTLookAt"}));
    const auto* parallel = child<BAPFlowCParallel>(body(plan), 1);
    const auto* move = child<BAPAMoveToFinding>(parallel, 0);
    ASSERT_NE(move, nullptr);
    const auto* arrived = dynamic_cast<const BAPConAnd*>(move->getEndCondition());
    ASSERT_NE(arrived, nullptr);
    ASSERT_EQ(arrived->getParts().size(), 2u);
    const auto* position = dynamic_cast<const BAPConPosition*>(arrived->getParts().back());
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(position->getRadiusSquared(), c.radius * c.radius) << "maxSpeed " << c.maxSpeed;
    const auto* look = child<BAPALookBase>(parallel, 1);
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->getLookParameter(), 0.314f) << "radians, not rounded to a whole number";
    EXPECT_FALSE(position->is3d());
    // The program's report reads it back.
    EXPECT_FLOAT_EQ(generator->getPlanBasis(bot.getIndex()).arrivalRadius, c.radius) << "maxSpeed " << c.maxSpeed;
  }
}

TEST_F(VehicleCover, APositionThreatMovedTwoKeepsThePlanThreeRebuildsIt) {
  scene.cover(20, {0, 0, -10}, 10.0f);
  generator->setThreatPosition(bot, {0, 0, 40}, {0, 0, -11}, 20);
  BotScript* first = build();
  ASSERT_NE(first, nullptr);
  // A new choice of cover alone keeps the plan, and the plan's basis with it.
  generator->setThreatPosition(bot, {2, 0, 40}, {5, 0, -11}, 21);
  EXPECT_EQ(build(), first);
  EXPECT_EQ(generator->getPlanBasis(bot.getIndex()).cover, 20);
  EXPECT_FLOAT_EQ(generator->getPlanBasis(bot.getIndex()).coverPoint.x, 0.0f);
  generator->setThreatPosition(bot, {3, 0, 40}, {0, 0, -11}, 20);
  BotScript* second = build();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  const auto* wrapper = dynamic_cast<const BAPInfoWrapperLocation*>(second);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->getInfoKind(), BAPInfoWrapperLocationKind);
  EXPECT_FLOAT_EQ(wrapper->position.x, 3.0f);
}

// The report shows how far the bot came towards its cover: where it was when
// it first made for that cover, kept while plans for it follow one another.
TEST_F(VehicleCover, ThePlanBasisKeepsWhereTheBotSetOutForTheSameCover) {
  scene.cover(20, {0, 0, -10}, 10.0f);
  scene.cover(21, {5, 0, -10}, 10.0f);
  const int32_t index = bot.getIndex();
  scene.own.position = {0, 0, 30};
  generator->setThreatPosition(bot, {0, 0, 40}, {0, 0, -11}, 20);
  ASSERT_NE(build(), nullptr);
  EXPECT_FLOAT_EQ(generator->getPlanBasis(index).from.z, 30.0f);
  // Nearer, with the threat moved: a new plan, the same start.
  scene.own.position = {0, 0, 10};
  generator->setThreatPosition(bot, {4, 0, 40}, {0, 0, -11}, 20);
  ASSERT_NE(build(), nullptr);
  EXPECT_FLOAT_EQ(generator->getPlanBasis(index).from.z, 30.0f);
  // Another cover starts from here.
  generator->setThreatPosition(bot, {8, 0, 40}, {5, 0, -11}, 21);
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(generator->getPlanBasis(index).cover, 21);
  EXPECT_FLOAT_EQ(generator->getPlanBasis(index).from.z, 10.0f);
  // Taking cover ends; the next time starts afresh.
  generator->clearReady(index);
  EXPECT_FALSE(generator->getPlanBasis(index).noted);
  scene.own.position = {0, 0, 20};
  generator->setThreatPosition(bot, {12, 0, 40}, {5, 0, -11}, 21);
  ASSERT_NE(build(), nullptr);
  EXPECT_TRUE(generator->getPlanBasis(index).noted);
  EXPECT_FLOAT_EQ(generator->getPlanBasis(index).from.z, 20.0f);
}

// --- Soldiers: the threats ---

class SoldierCover : public CoverFixture<BBTakeCoverInfantry, BBPTakeCoverInfantry> {
 protected:
  SoldierCover() { scene.own = ownAt({0, 0, 0}, 3.0f); }
  // The plan to a wall whose -z face looks at the threat and +z face looks
  // away, the soldier 5 behind it.
  BotScript* buildBesideTwoFacedWall() {
    CoverObjectView& wall = scene.cover(20, {0, 0, 0}, 1.0f);
    wall.polygons = {{{0, 0, 1}, {0, 0, 1}, 1.0f, -1.0f}, {{0, 0, -1}, {0, 0, -1}, 1.0f, -1.0f}};
    scene.own = ownAt({0, 0, 5}, 6.0f);
    generator->setThreatPosition(bot, {5, 0, -20}, {0, 0, 3}, 20);
    return build();
  }
};

TEST_F(SoldierCover, DangerRecordsWeighByHitAgeAndDecay) {
  const struct {
    const char* what;
    bool hit;
    float age, decay, total;
  } cases[] = {
      {"hit, age 0", true, 0.0f, 1.0f, 2.0f},
      {"near miss, age 1.5", false, 1.5f, 2.0f, 1.0f / (1.5f * 2.0f + 1.0f) * 0.5f},
      {"hit, age 3.5", true, 3.5f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    scene.notes.clear();
    scene.note({0, 0, 30}, 1.0f, c.hit, c.age, c.decay);
    evaluate();
    EXPECT_FLOAT_EQ(part->getLastEvaluation().total, c.total) << c.what;
  }
}

TEST_F(SoldierCover, EnemiesWeighByRangeAndBySensing) {
  // Remembered enemy 20 away: out of its weapon's range it weighs nothing.
  scene.enemy(10, {20, 0, 0}, 4.0f).weaponRange = 20.0f;
  scene.enemies = {10};
  evaluate();
  EXPECT_EQ(part->getLastEvaluation().total, 0.0f) << "range 20 at distance 20";
  scene.objects[10].weaponRange = 100.0f;
  evaluate();
  EXPECT_FLOAT_EQ(part->getLastEvaluation().total, 4.0f / 20.0f * (1.0f - curveLookupLinear(0.2f)));
  scene.enemies.clear();

  // A known enemy not sensed for 30 s or more weighs half.
  scene.enemy(11, {0, 0, 10}, 2.0f);
  scene.known = {{11, false, 0.0f}};
  evaluate();
  const float sensed = part->getLastEvaluation().total;
  EXPECT_FLOAT_EQ(sensed, 2.0f * 2.0f / 10.0f);
  for (float unsensed : {30.0f, 45.0f}) {
    scene.known = {{11, true, scene.time - unsensed}};
    evaluate();
    EXPECT_FLOAT_EQ(part->getLastEvaluation().total, 0.5f * sensed) << unsensed << " s";
  }
}

TEST_F(SoldierCover, ACandidateWithinSixtyDegreesOfTheThreatIsSkipped) {
  scene.note({50, 0, 0}, 1.0f, true);
  scene.cover(20, {10, 0, 3}, 100.0f);  // 17 degrees off the threat
  scene.cover(21, {-10, 0, 0}, 1.0f);
  evaluate();
  EXPECT_EQ(part->getChosenCover(bot), 21);
}

TEST_F(SoldierCover, TheDistanceFactorCountsTwoToAHundred) {
  auto utilityAt = [&](float distance) {
    scene.notes.clear();
    scene.note({distance, 0, 0}, 0.5f, false);
    return evaluate();
  };
  const float total = 0.5f;  // a near miss of age 0 weighs its value
  EXPECT_FLOAT_EQ(utilityAt(2.0f), curveLookupStep(total) * curveLookupStep(0.02f));
  EXPECT_FLOAT_EQ(utilityAt(1.0f), utilityAt(2.0f));
  EXPECT_FLOAT_EQ(utilityAt(150.0f), utilityAt(100.0f));
  EXPECT_GT(utilityAt(100.0f), utilityAt(50.0f));

  const float onFoot = utilityAt(50.0f);
  scene.own.vehicle = 99;
  EXPECT_FLOAT_EQ(utilityAt(50.0f), 0.5f * onFoot) << "in a vehicle";
}

TEST_F(SoldierCover, AnObjectThreatBehindSomethingGivesNothing) {
  scene.enemy(11, {0, 0, 10}, 2.0f);
  scene.known = {{11, false, 0.0f}};
  EXPECT_GT(evaluate(), 0.0f);
  EXPECT_TRUE(generator->isThreatObject(bot.getIndex()));
  scene.known = {{11, false, 0.0f}};
  scene.objects[11].position = {0, 0, 12};  // a new evaluation with the line blocked
  scene.lineBlocked = true;
  EXPECT_EQ(evaluate(), 0.0f);
}

TEST_F(SoldierCover, WithoutThreatsTheStrategicAreaOffersCover) {
  scene.sai = true;
  scene.hasArea = true;
  scene.area = {30, 40};
  scene.height = [](float, float) { return 7.0f; };
  EXPECT_EQ(evaluate(), 0.0f) << "no cover candidate";
  EXPECT_FALSE(generator->isReady(bot.getIndex()));

  scene.cover(20, {20, 0, 30}, 1.0f);
  EXPECT_FLOAT_EQ(evaluate(), 0.2f);
  EXPECT_TRUE(generator->isReady(bot.getIndex()));
  EXPECT_FALSE(generator->isThreatObject(bot.getIndex()));
  const Vec3 threat = generator->getThreatPosition(bot.getIndex());
  EXPECT_FLOAT_EQ(threat.x, 30.0f);
  EXPECT_FLOAT_EQ(threat.y, 7.0f);
  EXPECT_FLOAT_EQ(threat.z, 40.0f);
  EXPECT_EQ(generator->getCover(bot.getIndex()), 20);

  scene.sai = false;
  EXPECT_EQ(evaluate(), 0.0f) << "the strategic AI off";
}

// --- Soldiers: the plans ---

// The printer shows a plan below its information wrapper.
const std::vector<std::string> c_lowGroundPlan = {
    "BAPSTSerial",        "  BAPSTWhile",       "    BAPSTLookAt", "  BAPSTSoldierPose", "  BAPSTMoveTo",
    "  BAPSTResetControls", "  BAPSTSoldierPose", "  BAPSTWhile",    "    BAPSTLookAt"};

std::set<float> coordinates(const std::vector<Vec2>& points, bool x) {
  std::set<float> out;
  for (const Vec2& p : points) out.insert(x ? p.x : p.y);
  return out;
}

std::set<float> steps(float from, float to) {
  std::set<float> out;
  for (float v = from; v <= to; v += 4.0f) out.insert(v);
  return out;
}

TEST_F(SoldierCover, WithoutCoverTheSoldierCrawlsToTheLowestGroundAwayFromTheThreat) {
  scene.own = ownAt({500, 0, 300}, 3.0f);
  generator->setThreatPosition(bot, {600, 0, 300}, {}, c_noAIObjectHandle);
  BotScript* plan = build();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(print(plan), c_lowGroundPlan);
  EXPECT_EQ(coordinates(scene.sampled, true), steps(400, 496));
  EXPECT_EQ(coordinates(scene.sampled, false), steps(250, 346));
  // On flat free ground the soldier stays where it is.
  const auto* move = child<BAPAMoveToFinding>(body(plan), 2);
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->getGoal().x, 500.0f);
  EXPECT_FLOAT_EQ(move->getGoal().z, 300.0f);

  // Near the map's corner the box starts at 0; the first lowest cell wins.
  scene.sampled.clear();
  install(nullptr);
  scene.own = ownAt({10, 0, 10}, 3.0f);
  scene.height = [](float x, float z) { return (x == 4.0f && z == 20.0f) || (x == 8.0f && z == 20.0f) ? -1.0f : 0.0f; };
  plan = build();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(coordinates(scene.sampled, true), steps(0, 8));
  EXPECT_EQ(coordinates(scene.sampled, false), steps(0, 56));
  move = child<BAPAMoveToFinding>(body(plan), 2);
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->getGoal().x, 4.0f);
  EXPECT_FLOAT_EQ(move->getGoal().y, -1.0f);
  EXPECT_FLOAT_EQ(move->getGoal().z, 20.0f);
}

const std::vector<std::string> c_coverPlan = {
    "BAPSTSerial",           "  BAPSTWhile",         "    BAPSTLookAt",         "  BAPSTResetControls",
    "  BAPSTParallel",       "    BAPSTSoldierPose", "    BAPSTMoveTo",         "  BAPSTParallel",
    "    BAPSTIf(If)",       "      BAPSTIf(If)",    "        BAPSTSoldierPose", "      BAPSTIf(Else)",
    "        BAPSTSoldierPose", "    BAPSTIf(Else)", "      BAPSTSoldierPose",  "  BAPSTWhile",
    "    BAPSTLookAt"};

TEST_F(SoldierCover, OfTwoPolygonsTheOneFacingTheThreatIsTaken) {
  BotScript* plan = buildBesideTwoFacedWall();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(print(plan), c_coverPlan);
  const auto* moving = child<BAPFlowCParallel>(body(plan), 2);
  const auto* move = child<BAPAMoveToFinding>(moving, 1);
  ASSERT_NE(move, nullptr);
  // From just behind the -z face's reference point along the face, to the
  // threat's side (+x): its extent of 1 beyond, twice over.
  EXPECT_FLOAT_EQ(move->getGoal().x, 2.0f);
  EXPECT_FLOAT_EQ(move->getGoal().z, -1.0f);
}

// The looks keep their tolerances in radians: the turn to face 12.5 degrees,
// the watch afterwards 0.01. The turn's loop asks at every step whether the
// soldier faces the threat yet, since its look never ends by itself.
TEST_F(SoldierCover, TheThreatLooksKeepTheirSmallTolerancesAndTheTurnEndsOnceFacing) {
  BotScript* plan = buildBesideTwoFacedWall();
  ASSERT_NE(plan, nullptr);
  const auto* turn = child<BAPFlowCWhile>(body(plan), 0);
  const auto* watch = child<BAPFlowCWhile>(body(plan), 4);
  ASSERT_NE(turn, nullptr);
  ASSERT_NE(watch, nullptr);
  const auto* first = dynamic_cast<const BAPALookBase*>(turn->getBody());
  const auto* last = dynamic_cast<const BAPALookBase*>(watch->getBody());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_FLOAT_EQ(first->getLookParameter(), 12.5f * 3.14159265f / 180.0f);
  EXPECT_FLOAT_EQ(last->getLookParameter(), 0.01f);
  EXPECT_FALSE(turn->testsOnlyAfterBody());
}

// A soldier whose eye points stand one unit up per pose and that sees the
// threat only from the poses the test lists.
class EyeBot final : public Bot {
 public:
  EyeBot() : Bot(1) {}
  bool getPlace(AIObjectHandle, ObjectPlace& place) override {
    place = ObjectPlace{};
    return true;
  }
  bool getPoseEyePoint(int32_t pose, Vec3& world) override {
    world = {0.0f, float(pose), 0.0f};
    return true;
  }
  bool isLineClear(const Vec3& from, const Vec3&) override { return seenFrom.count(int32_t(from.y)) != 0; }
  std::set<int32_t> seenFrom;
};

TEST_F(SoldierCover, APositionThreatSeenStandingButNotCrouchingGivesTheCrouch) {
  CoverObjectView& wall = scene.cover(20, {0, 0, 0}, 1.0f);
  wall.polygons = {{{0, 0, -1}, {0, 0, -1}, 1.0f, -1.0f}};
  // Each case builds afresh: the choice is made once per plan.
  auto choiceOf = [&]() -> BAPFlowCIf* {
    install(nullptr);
    generator->setThreatPosition(bot, {0, 0, -20}, {0, 0, 3}, 20);
    const auto* posing = child<BAPFlowCParallel>(body(build()), 3);
    return const_cast<BAPFlowCIf*>(child<BAPFlowCIf>(posing, 0));
  };
  const struct {
    const char* what;
    std::set<int32_t> seenFrom;
    bool outer, then;  // the branches taken
  } cases[] = {
      {"out of sight standing: stand", {}, false, false},
      {"seen standing, not crouching: crouch", {1}, true, false},
      {"seen from both: lie down", {1, 2}, true, true},
  };
  for (const auto& c : cases) {
    BAPFlowCIf* choice = choiceOf();
    ASSERT_NE(choice, nullptr);
    auto* inner = const_cast<BAPFlowCIf*>(dynamic_cast<const BAPFlowCIf*>(choice->getThen()));
    ASSERT_NE(inner, nullptr);
    EyeBot eyes;
    eyes.seenFrom = c.seenFrom;
    // The choice as the Ifs make it, each condition asked once.
    ASSERT_NE(choice->getCondition(), nullptr);
    ASSERT_NE(inner->getCondition(), nullptr);
    const BAPStatement* taken = !choice->getCondition()->evaluate(eyes) ? choice->getElse()
                                : inner->getCondition()->evaluate(eyes) ? inner->getThen()
                                                                        : inner->getElse();
    const BAPStatement* expected = !c.outer ? choice->getElse() : c.then ? inner->getThen() : inner->getElse();
    EXPECT_EQ(taken, expected) << c.what;
  }
}

// A soldier standing where the test puts him, his path complete or not.
class PlacedBot final : public Bot {
 public:
  PlacedBot() : Bot(0) {}
  bool getPlace(AIObjectHandle, ObjectPlace& place) override {
    place = ObjectPlace{};
    place.position = position;
    return true;
  }
  bool isPathComplete() const override { return complete; }
  Vec3 position;
  bool complete = false;
};

// The run to the cover notes the soldier's arrival once, when its end first
// holds (the path complete, within the reach of where it leads), with the
// plan's basis: a report between two others would miss it.
TEST_F(SoldierCover, TheRunToTheCoverNotesTheArrivalOnceWhenItsEndFirstHolds) {
  BotScript* plan = buildBesideTwoFacedWall();
  ASSERT_NE(plan, nullptr);
  const auto* move = child<BAPAMoveToFinding>(child<BAPFlowCParallel>(body(plan), 2), 1);
  ASSERT_NE(move, nullptr);
  ASSERT_NE(move->getEndCondition(), nullptr);
  PlacedBot soldier;
  const struct {
    const char* what;
    Vec3 at;
    bool complete;
    bool ends;
    size_t arrivals;  // noted so far
  } steps[] = {
      {"on his way", {0, 0, 5}, false, false, 0},
      {"at the point, his path still searched", {2, 0, -1}, false, false, 0},
      {"there, within the reach (3: half his top speed)", {2, 0, 1.5f}, true, true, 1},
      {"still there: noted once", {2, 0, -1}, true, true, 1},
  };
  std::vector<Bot::CoverArrival> arrivals;
  for (const auto& step : steps) {
    soldier.position = step.at;
    soldier.complete = step.complete;
    EXPECT_EQ(move->getEndCondition()->evaluate(soldier), step.ends) << step.what;
    for (Bot::CoverArrival& arrival : soldier.takeCoverArrivals()) arrivals.push_back(arrival);
    EXPECT_EQ(arrivals.size(), step.arrivals) << step.what;
  }
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_FLOAT_EQ(arrivals[0].destination.x, 2.0f);
  EXPECT_FLOAT_EQ(arrivals[0].destination.z, -1.0f);
  EXPECT_FLOAT_EQ(arrivals[0].arrivalRadius, 3.0f);
  EXPECT_FLOAT_EQ(arrivals[0].from.z, 5.0f);
}

// --- Aircraft ---

class AircraftEvading : public CoverFixture<BBTakeCover3d, BBPTakeCover3d> {
 protected:
  AircraftEvading() {
    scene.own = ownAt({1000, 200, 1000}, 80.0f);
    scene.own.forward = {0, 0, 1};
    scene.own.horizontalForward = {0, 1};
    scene.own.turnRadius = 150.0f;
  }
};

TEST_F(AircraftEvading, AnEnemyAircraftAheadWeighsTwiceItsStrengthOneBehindNothing) {
  const struct {
    const char* what;
    Vec3 offset;
    bool air;
    float utility;
  } cases[] = {
      {"ahead", {0, 0, 300}, true, 2.0f * 3.0f},
      {"behind", {0, 0, -300}, true, 0.0f},
      {"abeam", {300, 0, 0}, true, 3.0f},
      {"not an aircraft", {0, 0, 300}, false, 0.0f},
  };
  for (const auto& c : cases) {
    CoverObjectView& enemy = scene.enemy(30, scene.own.position + c.offset, 3.0f);
    enemy.unitType = true;
    enemy.airType = c.air;
    scene.known = {{30, false, 0.0f}};
    EXPECT_FLOAT_EQ(evaluate(), c.utility) << c.what;
    EXPECT_EQ(generator->isReady(bot.getIndex()), c.utility > 0.0f) << c.what;
  }
}

TEST_F(AircraftEvading, TheBreakRollsHardAndFliesTwoTurnRadiiToTheSide) {
  const struct {
    uint32_t raw;
    float side;
    float goalX;
  } cases[] = {{0u, 0.0f, 712.0f}, {0x7fffffffu, 1.0f, 312.0f}};
  // In the middle, clear of the room kept by the edges.
  scene.own.position = {512, 200, 500};
  scene.own.turnRadius = 100.0f;
  for (const auto& c : cases) {
    install(nullptr);
    scene.raw = c.raw;
    generator->setReady(bot.getIndex());
    BotScript* plan = build();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(print(plan),
              (std::vector<std::string>{"BAPSTSerial", "  BAPSTResetControls", "  BAPSTRoll3d", "  BAPSTMoveTo"}));
    const auto* root = dynamic_cast<const BAPStatement*>(plan);
    const auto* roll = child<BAPARoll3d>(root, 1);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->getValue(0), c.side);
    EXPECT_FLOAT_EQ(roll->getValue(1), 4.712389f);
    EXPECT_FLOAT_EQ(roll->getValue(2), 80.0f);
    const auto* fly = child<BAPAMoveTo3d>(root, 2);
    ASSERT_NE(fly, nullptr);
    EXPECT_FLOAT_EQ(fly->getGoal().x, c.goalX);
    EXPECT_FLOAT_EQ(fly->getGoal().y, 200.0f);
    EXPECT_FLOAT_EQ(fly->getGoal().z, 500.0f);
    const auto* arrived = dynamic_cast<const BAPConPosition*>(fly->getEndCondition());
    ASSERT_NE(arrived, nullptr);
    EXPECT_TRUE(arrived->is3d());
    EXPECT_FLOAT_EQ(arrived->getRadiusSquared(), 20.0f * 20.0f);
    // A running manoeuvre stays.
    EXPECT_EQ(build(), plan);
  }
}

// Near the world's edge the break point stays inside the 1024 world: the
// coordinate that would leave goes onto the edge, the other one along the
// circle of the two turn radii, the way the aircraft flies; then the point
// keeps the room a plane needs to reach it at speed from each edge (a point
// nearer was missed, and the circle back round it left the world).
TEST_F(AircraftEvading, TheBreakPointStaysInsideTheWorld) {
  const float low = c_planeEdgeRoom, high = 1024.0f - c_planeEdgeRoom;
  const struct {
    const char* what;
    Vec3 position;
    uint32_t raw;
    Vec2 goal;
  } cases[] = {
      {"towards +x at x 1000", {1000, 200, 500}, 0u, {high, low}},
      {"towards -x at x 20", {20, 200, 500}, 0x7fffffffu, {low, low}},
      {"outside already, at x 1100", {1100, 200, 500}, 0u, {high, low}},
      {"to x 900, inside but within the room", {600, 200, 700}, 0u, {high, 700.0f}},
      {"in the middle, untouched", {400, 200, 500}, 0u, {700.0f, 500.0f}},
  };
  for (const auto& c : cases) {
    install(nullptr);
    scene.own.position = c.position;
    scene.raw = c.raw;
    generator->setReady(bot.getIndex());
    BotScript* plan = build();
    ASSERT_NE(plan, nullptr) << c.what;
    const auto* fly = child<BAPAMoveTo3d>(dynamic_cast<const BAPStatement*>(plan), 2);
    ASSERT_NE(fly, nullptr) << c.what;
    EXPECT_NEAR(fly->getGoal().x, c.goal.x, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(fly->getGoal().y, 200.0f) << c.what;
    EXPECT_NEAR(fly->getGoal().z, c.goal.y, 1e-3f) << c.what;
  }
}

// A break begun low (just after the take-off) flies at a point the flight's
// minimum height of 100 over the ground there; a higher one keeps its height.
TEST_F(AircraftEvading, TheBreakPointIsAtLeastTheMinimumHeightOverTheGround) {
  scene.height = [](float, float) { return 30.0f; };
  for (const float y : {40.0f, 300.0f}) {
    install(nullptr);
    scene.own.position = {400, y, 500};
    generator->setReady(bot.getIndex());
    BotScript* plan = build();
    ASSERT_NE(plan, nullptr) << y;
    const auto* fly = child<BAPAMoveTo3d>(dynamic_cast<const BAPStatement*>(plan), 2);
    ASSERT_NE(fly, nullptr) << y;
    EXPECT_FLOAT_EQ(fly->getGoal().y, std::max(y, 130.0f)) << y;
  }
}

// A cover or evading part made with another generator name has none: it answers 0.
TEST(CoverWithoutGenerator, EveryKindAnswersNothing) {
  buildCurveTables();
  AISettings settings;
  settings.setMaxNBots(2);
  Bot bot{0};
  FakeCoverScene scene;
  scene.own = ownAt({0, 0, 0}, 5.0f);
  scene.own.forward = {0, 0, 1};
  scene.note({0, 0, 20}, 1.0f, true);
  scene.cover(20, {0, 0, -10}, 10.0f);
  BBTakeCover vehicle(3, 0, nullptr, KindList{}, nullptr, nullptr);
  BBTakeCoverInfantry soldier(3, 0, nullptr, KindList{}, nullptr, nullptr);
  BBTakeCover3d aircraft(3, 0, nullptr, KindList{}, nullptr, nullptr);
  vehicle.setScene(&scene);
  soldier.setScene(&scene);
  aircraft.setScene(&scene);
  EXPECT_EQ(vehicle.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(soldier.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(aircraft.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(soldier.getUtility(bot), 0.0f);
}

}  // namespace
}  // namespace orka::ks::ai
