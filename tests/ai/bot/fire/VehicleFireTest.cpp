// The ground-vehicle fire: the heavy-gun and guided parts' rating, the
// driver's part, and the gun's, missile's and driver's plans, on scenes the
// test sets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/core/CurveTables.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/FireTestDoubles.h"
#include "tests/ai/bot/PrintedPlan.h"

namespace orka::ks::ai {
namespace {

using tes2::Vec2;
using tes2::Vec3;
using test::ChoiceWeapon;
using test::FakeFireScene;

// --- the heavy-gun and guided parts ---

class HeavyGunRating : public ::testing::Test {
 protected:
  HeavyGunRating() {
    buildCurveTables();
    settings.setMaxNBots(4);
    part = std::make_unique<BBFireLargeBore>(2, 0, std::make_unique<BBPFire2d>(2), KindList{}, nullptr, nullptr, 0);
    part->setScene(&scene);
    scene.own.handle = 1;
    scene.own.side = 0;
    scene.own.mobile = true;
    scene.own.maxSpeed = 10.0f;
    scene.own.strength = {1, 1, 1, 1, 1, 1};
    scene.own.weapons = {&gun};
    scene.threshold = 5.0f;
  }
  float evaluate(float weight = 1.0f) { return part->updateUtility(bot, true, weight); }
  BBPFire2d& generator() { return *dynamic_cast<BBPFire2d*>(part->getFireGenerator()); }
  // An enemy with a crew of one whose threat against the bot is given.
  static FireTargetView crewed(AIObjectHandle handle, const Vec3& position, float threat) {
    FireTargetView t;
    t.handle = handle;
    t.side = 1;
    t.hasHealth = true;
    t.health = 1.0f;
    t.position = position;
    FireCrewMember member;
    member.handle = handle;
    member.strength = {threat, threat, threat, threat, threat, threat};
    member.temperature = 1.0f;
    t.crew = {member};
    return t;
  }

  test::FakeClock clock;
  AISettings settings;
  Bot bot{0};
  ChoiceWeapon gun{10, 20.0f, 1000.0f, -1};
  FakeFireScene scene;
  std::unique_ptr<BBFireLargeBore> part;
};

TEST_F(HeavyGunRating, AnEnemyNeverSensedBecomesTheTargetThroughTheWorldPass) {
  scene.nearby = {crewed(20, {0, 0, 600}, 10.0f)};
  EXPECT_GT(evaluate(), 0.0f);
  EXPECT_EQ(part->getTarget(bot), 20);
  EXPECT_EQ(scene.targetObject, 20);
  EXPECT_TRUE(generator().isReady(bot.getIndex()));
  EXPECT_TRUE(generator().getFound(bot.getIndex())) << "a target of the world pass is handed over as found";

  scene.nearby = {crewed(21, {0, 0, 900}, 10.0f)};
  EXPECT_EQ(evaluate(), 0.0f) << "beyond 850 m the world pass does not reach";
  EXPECT_EQ(part->getTarget(bot), -1);
  EXPECT_FALSE(generator().isReady(bot.getIndex()));
}

TEST_F(HeavyGunRating, FarTargetsAreRatedOnlyWhereTheCarrierCannotDrive) {
  // 750 m: beyond 0.89 of the 800 m range, within the world pass.
  gun.edit().maxRange = 800.0f;
  const struct {
    const char* what;
    bool mobile;
    bool blocked;
    bool rated;
  } cases[] = {
      {"drivable cell", true, false, false},
      {"blocked cell", true, true, true},
      {"fixed gun, blocked cell", false, true, false},
  };
  for (const auto& c : cases) {
    scene.nearby = {crewed(10, {0, 0, 750}, 10.0f)};
    scene.own.mobile = c.mobile;
    scene.blocked.clear();
    if (c.blocked) scene.blocked = {{{-5, 745}, {5, 755}}};
    evaluate();
    EXPECT_EQ(part->getLastScores().size(), c.rated ? 1u : 0u) << c.what;
    EXPECT_EQ(part->getTarget(bot), c.rated ? 10 : -1) << c.what;
  }
  // Nearer than 0.89 of the range the cell does not matter.
  scene.own.mobile = true;
  scene.blocked.clear();
  scene.nearby = {crewed(10, {0, 0, 700}, 10.0f)};
  evaluate();
  EXPECT_EQ(part->getTarget(bot), 10);
  // The known objects follow the same rule.
  scene.nearby.clear();
  scene.targets = {crewed(11, {0, 0, 750}, 10.0f)};
  evaluate();
  EXPECT_TRUE(part->getLastScores().empty());
  scene.blocked = {{{-5, 745}, {5, 755}}};
  evaluate();
  EXPECT_EQ(part->getLastScores().size(), 1u);
}

TEST_F(HeavyGunRating, AStrongTargetBeatsEveryWeakOneAndWeakUtilitiesWeighByTheirScore) {
  // Weak: a known target whose crew threatens no more than the threshold,
  // hot enough to outscore the strong one below.
  scene.targets = {crewed(10, {0, 0, 100}, 5.0f)};
  scene.targets[0].crew[0].temperature = 100.0f;
  scene.radio = {0.5f, 0.0f, 0.0f};
  FireOrderView order;
  order.active = true;
  order.weight = 3.0f;
  scene.orders = order;
  const float weak = evaluate(7.0f);
  ASSERT_EQ(part->getLastScores().size(), 1u);
  const float b = part->getLastScores()[0].second;
  ASSERT_GT(b, 0.0f);
  ASSERT_EQ(scene.reported.size(), 1u);
  const float reported = curveLookupStep(2.0f * b) * 1.5f * b;
  EXPECT_FLOAT_EQ(scene.reported[0], reported) << "the weight 7 is not used, the order weight not yet";
  EXPECT_FLOAT_EQ(weak, 3.0f * reported);
  EXPECT_FLOAT_EQ(part->getUtility(bot), 3.0f * reported);
  EXPECT_FALSE(generator().getFound(bot.getIndex()));

  // Strong: a world-pass object far off whose crew threatens more; it wins
  // whatever the weak target's score, and its utility uses the weight.
  scene.orders = FireOrderView{};
  scene.reported.clear();
  scene.nearby = {crewed(20, {0, 0, 700}, 6.0f)};
  const float strong = evaluate(7.0f);
  const float a = scene.scoreOf(part->getLastScores(), 20);
  ASSERT_GT(a, 0.0f);
  EXPECT_LT(a, scene.scoreOf(part->getLastScores(), 10));
  EXPECT_EQ(part->getTarget(bot), 20);
  EXPECT_FLOAT_EQ(strong, curveLookupStep(2.0f * a) * 1.5f * 7.0f);
  EXPECT_TRUE(generator().getFound(bot.getIndex()));
}

TEST_F(HeavyGunRating, AnAntiAircraftArmamentSkipsTheWorldPass) {
  scene.nearby = {crewed(20, {0, 0, 300}, 10.0f)};
  scene.own.antiAircraft = true;
  EXPECT_EQ(evaluate(), 0.0f);
  EXPECT_TRUE(part->getLastScores().empty());
  scene.own.antiAircraft = false;
  EXPECT_GT(evaluate(), 0.0f);
}

TEST_F(HeavyGunRating, GuidedPartRatesEverythingAroundItAndTemperatureTargetsAreStrong) {
  BBFireGuided guided(3, 0, std::make_unique<BBPFireGuided>(3), KindList{}, nullptr, nullptr);
  guided.setScene(&scene);
  scene.own.antiAircraft = true;  // the guided pass runs all the same
  scene.own.mobile = false;       // a fixed launcher: no yaw test, a target behind it counts
  FireTargetView hot = crewed(30, {0, 0, -400}, 0.0f);
  hot.crew.clear();
  hot.targetTemperature = true;
  hot.temperature = 1.0f;
  scene.nearby = {hot, crewed(31, {0, 0, 300}, 1.0f)};
  const float utility = guided.updateUtility(bot, true, 2.0f);
  ASSERT_EQ(guided.getLastScores().size(), 2u);
  EXPECT_EQ(guided.getTarget(bot), 30) << "the temperature target is strong";
  EXPECT_FLOAT_EQ(utility, curveLookupStep(2.0f * scene.scoreOf(guided.getLastScores(), 30)) * 2.0f);
  EXPECT_EQ(guided.getFireGenerator()->getTarget(bot.getIndex()), 30);
}

// --- the driver's part ---

TEST_F(HeavyGunRating, DriverRatesThroughAnOccupiedSeatOnly) {
  BBFireDriver driver(4, 0, std::make_unique<BBPFire2dDriver>(4), KindList{}, nullptr, nullptr);
  driver.setScene(&scene);
  auto* shared = driver.getGenerator();
  EXPECT_EQ(driver.getLargeBore()->getGenerator(), shared) << "one generator for the part and its sub-part";
  EXPECT_EQ(dynamic_cast<FireGeneratorBase*>(shared)->getOwnerPart(), &driver);
  FireTargetView near = crewed(10, {0, 0, 100}, 6.0f);
  near.targetTemperature = true;
  near.temperature = 1.0f;
  scene.targets = {near};

  scene.seatOccupied = false;
  EXPECT_EQ(driver.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_FALSE(driver.isReselectRequested(bot));
  EXPECT_EQ(scene.targetObject, 10) << "the unarmed rating still names the target";
  EXPECT_FALSE(shared->isReady(bot.getIndex()));

  scene.seatOccupied = true;
  EXPECT_GT(driver.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_TRUE(shared->isReady(bot.getIndex()));
  EXPECT_EQ(dynamic_cast<FireGeneratorBase*>(shared)->getTarget(bot.getIndex()), 10);
  EXPECT_TRUE(driver.isReselectRequested(bot)) << "a new target asks for a new choice";
}

// --- the plans ---

class FakeVehicleScene final : public IVehicleFireScene {
 public:
  bool describeOwn(Bot&, InfantryOwnView& out) override {
    out = own;
    return true;
  }
  bool describeSeat(Bot&, AIObjectHandle& handle, WeaponList& weapons) override {
    if (!seatArmed) return false;
    handle = seat;
    weapons = seatWeapons;
    return true;
  }
  bool describeTarget(Bot&, AIObjectHandle handle, InfantryTargetView& out) override {
    if (handle != target.handle) return false;
    out = target;
    out.record = hasRecord ? &record : nullptr;
    return true;
  }
  bool isTrajectoryFree(Bot&, AIWeaponData&, const Vec3&, const InfantryTargetView&) override {
    ++trajectoryTests;
    return shotFree;
  }
  bool blockedAt(const Vec2& p) const {
    for (const auto& [low, high] : boxes)
      if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) return true;
    return false;
  }
  bool isPositionFree(Bot&, int32_t, const Vec2& p) override { return !blockedAt(p); }
  bool findFreePositionOnLine(Bot&, int32_t, const Vec2& from, const Vec2& to, Vec2& found) override {
    for (int i = 0; i <= 100; ++i) {
      const float f = float(i) / 100.0f;
      found = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      if (!blockedAt(found)) return true;
    }
    return false;
  }
  bool walkToBlocked(Bot&, int32_t, const Vec2& from, const Vec2& to, Vec2& last) override {
    walks.push_back(to);
    last = from;
    for (int i = 1; i <= 100; ++i) {
      const float f = float(i) / 100.0f;
      const Vec2 p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      if (blockedAt(p)) return false;
      last = p;
    }
    return true;
  }
  void selectWeapon(Bot&, int32_t) override {}
  void refreshWeapons(Bot&) override { ++refreshes; }
  SensedInfo* addRecord(Bot&, AIObjectHandle) override {
    hasRecord = true;
    return &record;
  }

  InfantryOwnView own;
  AIObjectHandle seat = 7;
  bool seatArmed = true;
  WeaponList seatWeapons;
  InfantryTargetView target;
  bool hasRecord = false;
  SensedInfo record;
  bool shotFree = true;
  int trajectoryTests = 0;
  int refreshes = 0;
  std::vector<std::pair<Vec2, Vec2>> boxes;  // blocked on the search map: (x, z) corners
  std::vector<Vec2> walks;                   // where the walks went, in order
};

// A bot whose world places the test sets (by handle; its own under
// c_ownPlace); without any, the bot's own lookup.
class PlacedBot final : public Bot {
 public:
  static constexpr AIObjectHandle c_ownPlace = 1;
  PlacedBot() : Bot(0) {}
  bool getPlace(AIObjectHandle object, ObjectPlace& place) override {
    if (places.empty()) return Bot::getPlace(object, place);
    const auto found = places.find(object == getObjectHandle() ? c_ownPlace : object);
    if (found == places.end()) return false;
    place = found->second;
    return true;
  }
  std::map<AIObjectHandle, ObjectPlace> places;
};

class VehiclePlans : public ::testing::Test {
 protected:
  VehiclePlans() {
    settings.setMaxNBots(4);
    scene.own.handle = 1;
    scene.own.mobile = true;
    scene.own.maxSpeed = 12.0f;
    scene.own.masks.drive = 0x3;
    scene.own.masks.aim = 0xc;
    scene.own.masks.look = 0x30;
    scene.own.weapons = {&gun};
    scene.seatWeapons = {&gun};
    scene.target.handle = 10;
    scene.target.position = {0, 0, 50};
    scene.target.aimPoint = {0, 1, 50};
    scene.target.health = 1.0f;
    gun.edit().weaponFire = 0;
    gun.edit().weaponActivate = 52;
  }
  ~VehiclePlans() override { release(); }
  template <class Generator>
  Generator& use(std::unique_ptr<Generator> made) {
    Generator& generator = *made;
    generator.setScene(&scene);
    generator.setTarget(bot, 10, -1, false, false);
    owner = std::move(made);
    return generator;
  }
  BotScript* build() { return test::buildAsPart(*owner, bot); }
  void release() {
    if (owner) BotScript::destroy(owner.get(), bot.getBotScript());
    bot.setBotScript(nullptr);
  }
  const BAPInfoWrapperTarget* root() const { return dynamic_cast<const BAPInfoWrapperTarget*>(bot.getBotScript()); }
  std::string printed() {
    std::string out;
    for (const std::string& line : test::printedLines(bot.getBotScript(), bot)) out += line + "\n";
    return out;
  }

  test::FakeClock clock;
  AISettings settings;
  PlacedBot bot;
  ChoiceWeapon gun{10, 0.0f, 100.0f, 30};
  FakeVehicleScene scene;
  std::unique_ptr<VehicleFireGenerator> owner;
};

TEST_F(VehiclePlans, AFixedGunOutOfRangeMarksTheTargetAndAMovingOneClosesIn) {
  use(std::make_unique<BBPFire2d>(2));
  scene.target.position = {0, 0, 96};  // 0.96 of the range
  scene.own.mobile = false;
  EXPECT_EQ(build(), nullptr);
  ASSERT_TRUE(scene.hasRecord) << "the record is made when missing";
  EXPECT_TRUE(scene.record.fireStateSet);
  EXPECT_EQ(scene.record.fireValue, -100);

  scene.own.mobile = true;
  ASSERT_NE(build(), nullptr);
  ASSERT_NE(root(), nullptr);
  EXPECT_EQ(root()->mode, c_fireCloseIn);
  const auto* parallel = dynamic_cast<const BAPFlowCParallel*>(root()->getWrapped());
  ASSERT_NE(parallel, nullptr);
  ASSERT_EQ(parallel->getChildren().size(), 2u);
  const auto* move = dynamic_cast<const BAPAMoveToObjectFinding*>(parallel->getChildren()[0]);
  ASSERT_NE(move, nullptr) << "the target's cell is free: follow it";
  EXPECT_FLOAT_EQ(move->getMaxApproach(), 72.0f) << "0.75 d";
  const auto* look = dynamic_cast<const BAPALookAtObject*>(parallel->getChildren()[1]);
  ASSERT_NE(look, nullptr);
  EXPECT_FLOAT_EQ(look->getLookParameter(), 2.0f * 3.14159265f / 180.0f) << "2 degrees";

  // A target on a blocked cell: to the first free point towards the vehicle.
  scene.boxes = {{{-2, 90}, {2, 100}}};
  owner->setTarget(bot, 10, -1, false, false);
  release();
  ASSERT_NE(build(), nullptr);
  parallel = dynamic_cast<const BAPFlowCParallel*>(root()->getWrapped());
  const auto* point = dynamic_cast<const BAPAMoveToFinding*>(parallel->getChildren()[0]);
  ASSERT_NE(point, nullptr);
}

TEST_F(VehiclePlans, SensedTargetsNeedNoLineTestAndRememberedOnesAClearShot) {
  use(std::make_unique<BBPFire2d>(2));
  scene.hasRecord = true;
  scene.record.lost = false;
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(root()->mode, c_fireSensed);
  EXPECT_EQ(scene.trajectoryTests, 0);

  scene.record.lost = true;
  scene.shotFree = false;
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(root()->mode, c_fireCloseIn) << "remembered behind a wall: close in";
  EXPECT_EQ(scene.trajectoryTests, 1);

  scene.shotFree = true;
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(root()->mode, c_fireClearShot);
}

TEST_F(VehiclePlans, ASecondBuildKeepsTheRootAndANewModeReplacesIt) {
  use(std::make_unique<BBPFire2d>(2));
  BotScript* first = build();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(build(), first);
  scene.shotFree = false;
  BotScript* second = build();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(root()->mode, c_fireCloseIn);
}

// A close-in that has brought the vehicle within its approach distance of a
// target it still cannot hit is built anew from there: kept, the vehicle
// would stand and look at the wall in front of its gun.
TEST_F(VehiclePlans, ACloseInThatHasArrivedClosesInAgain) {
  use(std::make_unique<BBPFire2d>(2));
  scene.hasRecord = true;
  scene.record.lost = true;
  scene.shotFree = false;
  BotScript* first = build();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(root()->mode, c_fireCloseIn);
  const auto moveOf = [&]() {
    const auto* parallel = dynamic_cast<const BAPFlowCParallel*>(root()->getWrapped());
    return parallel ? dynamic_cast<const BAPAMoveToObjectFinding*>(parallel->getChildren()[0]) : nullptr;
  };
  ASSERT_NE(moveOf(), nullptr);
  EXPECT_FLOAT_EQ(moveOf()->getMaxApproach(), 37.5f);
  scene.target.position = {0, 0, 40};  // still on the way
  EXPECT_EQ(build(), first);
  scene.target.position = {0, 0, 30};  // within 37.5: arrived, and the wall still in the way
  BotScript* again = build();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(root()->mode, c_fireCloseIn);
  ASSERT_NE(moveOf(), nullptr);
  EXPECT_FLOAT_EQ(moveOf()->getMaxApproach(), 22.5f) << "0.75 of the distance now";
  EXPECT_EQ(build(), again) << "the new close-in is kept while it is on its way";
}

TEST(VehicleFireTolerance, GrowsWithDistanceAndSize) {
  const Vec3 low{0, 0, 0}, high{4, 2, 1};  // 4 m across
  const struct {
    bool air, found;
    float tolerance;
  } cases[] = {{true, false, 8.16f}, {false, true, 25.5f}, {false, false, 15.3f}};
  for (const auto& c : cases)
    EXPECT_NEAR(BBPFire2d::precisionTolerance(60.0f, 20.0f, 100.0f, c.air, c.found, low, high), c.tolerance, 1e-4f)
        << c.air << c.found;
  EXPECT_NEAR(BBPFire2d::precisionTolerance(20.0f, 20.0f, 100.0f, false, false, low, high), 0.6f, 1e-5f)
      << "0.1 at the minimum range";
  EXPECT_TRUE(std::isfinite(BBPFire2d::precisionTolerance(5.0f, 10.0f, 10.0f, false, false, low, high)))
      << "a gun with one range";
}

TEST_F(VehiclePlans, GuidedMissileEngagesBehindAWallAndPressesAtOnce) {
  use(std::make_unique<BBPFireGuided>(3));
  scene.hasRecord = true;
  scene.record.lost = true;
  scene.shotFree = false;
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(root()->mode, c_fireSensed);
  EXPECT_EQ(scene.trajectoryTests, 0);
  // One serial (aim and drive may share inputs: guided plans never run them
  // side by side); the burst holds the sight on the target and the trigger
  // starts at once (StrtT).
  EXPECT_EQ(printed(),
            "BAPSTSerial\n"
            "  BAPSTResetControls\n"
            "  BAPSTSerial\n"
            "    BAPSTIf(If)\n"
            "      BAPSTTrigger NoTr StrtT \n"
            "    BAPSTIf(Else)\n"
            "      \n"
            "    BAPSTWhile\n"
            "      BAPSTSerial\n"
            "        BAPSTWhile\n"
            "          BAPSTTrigger NoTr StrtT \n"
            "        BAPSTWeaponWrapper\n"
            "        BAPSTParallel\n"
            "          BAPSTLookAt\n"
            "          BAPSTWeaponWrapper\n"
            "          BAPSTWhile\n"
            "            BAPSTTrigger NoTr StrtT \n"
            "        BAPSTNotifyBot\n");
}

TEST_F(VehiclePlans, GunBurstWaitsForItsAim) {
  use(std::make_unique<BBPFire2d>(2));
  scene.hasRecord = true;
  ASSERT_NE(build(), nullptr);
  // Aim and drive apart: the reset runs beside the attack. The burst aims,
  // and its trigger waits for the precision condition (StrtF).
  EXPECT_EQ(printed(),
            "BAPSTParallel\n"
            "  BAPSTResetControls\n"
            "  BAPSTSerial\n"
            "    BAPSTIf(If)\n"
            "      BAPSTTrigger NoTr StrtT \n"
            "    BAPSTIf(Else)\n"
            "      \n"
            "    BAPSTWhile\n"
            "      BAPSTSerial\n"
            "        BAPSTWhile\n"
            "          BAPSTTrigger NoTr StrtT \n"
            "        BAPSTWeaponWrapper\n"
            "        BAPSTParallel\n"
            "          BAPSTAimAt\n"
            "          BAPSTWeaponWrapper\n"
            "          BAPSTWhile\n"
            "            BAPSTTrigger NoTr StrtF \n"
            "        BAPSTNotifyBot\n");
}

// --- the driver's plans ---

TEST(DriverPlans, ApproachDistance) {
  EXPECT_FLOAT_EQ(VehicleFireGenerator::approachDistance(100.0f, 80.0f), 75.0f);
  EXPECT_FLOAT_EQ(VehicleFireGenerator::approachDistance(100.0f, 70.0f), 66.5f);
}

TEST_F(VehiclePlans, DriverWithoutAnArmedSeatOrAClearShotApproaches) {
  use(std::make_unique<BBPFire2dDriver>(4));
  scene.seatArmed = false;
  EXPECT_EQ(build(), nullptr);
  scene.seatArmed = true;
  scene.shotFree = false;
  scene.target.position = {0, 0, 100};
  gun.edit().maxRange = 70.0f;
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(root()->mode, 0);
  const auto* move = dynamic_cast<const BAPAMoveToObjectFinding*>(root()->getWrapped());
  ASSERT_NE(move, nullptr) << "the approach alone";
  EXPECT_FLOAT_EQ(move->getMaxApproach(), 66.5f);
}

TEST_F(VehiclePlans, DriverBacksOffAlongTheFirstReachableDirection) {
  BBPFire2dDriver& driver = use(std::make_unique<BBPFire2dDriver>(4));
  // minRange 10: candidates 25 m from the target; all free, the first one ends the search.
  Vec2 point = driver.retreatPoint(bot, 0, {5, 0}, {0, 0}, 10.0f);
  EXPECT_NEAR(point.x, 25.0f, 0.01f);
  EXPECT_NEAR(point.y, 0.0f, 0.01f);
  EXPECT_EQ(scene.walks.size(), 1u);
  // 0 and +15 degrees blocked: -15 is the third and last try.
  scene.walks.clear();
  scene.boxes = {{{20, -1}, {30, 1}}, {{20, 5}, {30, 8}}};
  point = driver.retreatPoint(bot, 0, {5, 0}, {0, 0}, 10.0f);
  ASSERT_EQ(scene.walks.size(), 3u);
  EXPECT_NEAR(std::atan2(scene.walks[1].y, scene.walks[1].x), 15.0f * 3.14159265f / 180.0f, 1e-4f);
  EXPECT_NEAR(std::atan2(point.y, point.x), -15.0f * 3.14159265f / 180.0f, 1e-3f);
  EXPECT_NEAR(std::hypot(point.x, point.y), 25.0f, 0.01f);
  // On one point with the target: straight along +x.
  scene.walks.clear();
  scene.boxes.clear();
  point = driver.retreatPoint(bot, 0, {3, 4}, {3, 4}, 10.0f);
  EXPECT_NEAR(point.x, 28.0f, 0.01f);
  EXPECT_NEAR(point.y, 4.0f, 0.01f);
  // Nothing reachable: the vehicle's own place.
  scene.boxes = {{{-100, -100}, {100, 100}}};
  point = driver.retreatPoint(bot, 0, {5, 0}, {0, 0}, 10.0f);
  EXPECT_EQ(scene.walks.size(), 1u + 13u);
  EXPECT_FLOAT_EQ(point.x, 5.0f);
}

TEST_F(VehiclePlans, DriverPlanChangesWithTheLineStateAndTheTooCloseFlag) {
  use(std::make_unique<BBPFire2dDriver>(4));
  gun.edit().minRange = 10.0f;
  scene.hasRecord = true;
  ASSERT_NE(build(), nullptr);
  BotScript* support = bot.getBotScript();
  EXPECT_EQ(root()->mode, 1);
  EXPECT_FALSE(root()->flagB);
  EXPECT_EQ(build(), support) << "nothing changed";
  // The aim beside the choice: too close, nothing; out of range or limits,
  // approach; else hold with the controls cleared.
  const std::string fixed =
      "BAPSTParallel\n"
      "  BAPSTAimingWrapper\n"
      "  BAPSTIf(If)\n"
      "    \n"
      "  BAPSTIf(Else)\n"
      "    BAPSTIf(If)\n"
      "      BAPSTMoveToObject\n"
      "    BAPSTIf(Else)\n"
      "      BAPSTWhile\n"
      "        BAPSTResetControls\n";
  EXPECT_EQ(printed(), fixed);
  // A turnable vehicle turns towards the target when the seat's gun cannot bear.
  scene.own.turnable = true;
  release();
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(printed(),
            "BAPSTParallel\n"
            "  BAPSTAimingWrapper\n"
            "  BAPSTIf(If)\n"
            "    \n"
            "  BAPSTIf(Else)\n"
            "    BAPSTIf(If)\n"
            "      BAPSTMoveToObject\n"
            "    BAPSTIf(Else)\n"
            "      BAPSTIf(If)\n"
            "        BAPSTWhile\n"
            "          BAPSTResetControls\n"
            "      BAPSTIf(Else)\n"
            "        BAPSTTurn\n");
  support = bot.getBotScript();

  scene.target.position = {0, 0, 10.4f};  // nearer than minRange + 0.5
  ASSERT_NE(build(), nullptr);
  EXPECT_NE(bot.getBotScript(), support);
  EXPECT_TRUE(root()->flagB);
  EXPECT_NE(dynamic_cast<const BAPAMoveToFinding*>(root()->getWrapped()), nullptr) << "the retreat alone";

  scene.target.position = {0, 0, 10.5f};  // exactly minRange + 0.5: not too close
  BotScript* again = build();
  EXPECT_FALSE(root()->flagB);
  scene.record.lost = true;
  ASSERT_NE(build(), nullptr);
  EXPECT_NE(bot.getBotScript(), again);
  EXPECT_EQ(root()->mode, 2) << "remembered with a clear shot";
}

// The driver's hold, run step by step: while the target lives beyond the
// minimum range and the gunner sits in the seat, it goes on keeping the
// controls cleared; it ends when the target dies or the seat empties.
TEST_F(VehiclePlans, DriverHoldsTheControlsClearedUntilTheTargetDiesOrTheSeatEmpties) {
  use(std::make_unique<BBPFire2dDriver>(4));
  gun.edit().minRange = 10.0f;
  scene.hasRecord = true;
  ASSERT_NE(build(), nullptr);
  // Parallel (aim, If(too close, -, If(must move, approach, hold))).
  const auto* body = dynamic_cast<const BAPFlowCParallel*>(root()->getWrapped());
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->getChildren().size(), 2u);
  const auto* closeIn = dynamic_cast<const BAPFlowCIf*>(body->getChildren()[1]);
  ASSERT_NE(closeIn, nullptr);
  const auto* support = dynamic_cast<const BAPFlowCIf*>(closeIn->getElse());
  ASSERT_NE(support, nullptr);
  auto* hold = const_cast<BAPFlowCWhile*>(dynamic_cast<const BAPFlowCWhile*>(support->getElse()));
  ASSERT_NE(hold, nullptr);

  ObjectPlace own, target, seat;
  target.position = {0, 0, 50};
  target.hasCover = true;
  target.health = 1.0f;
  seat.hasOccupancy = true;
  seat.playerControlled = true;
  const struct {
    const char* what;
    float health;
    bool seated;
    float distance;
    bool holds;
  } cases[] = {
      {"target alive, gunner seated", 1.0f, true, 50.0f, true},
      {"target dead", 0.0f, true, 50.0f, false},
      {"seat empty", 1.0f, false, 50.0f, false},
      {"target within the minimum range", 1.0f, true, 10.2f, false},
  };
  for (const auto& c : cases) {
    target.health = c.health;
    target.position = {0, 0, c.distance};
    seat.playerControlled = c.seated;
    bot.places = {{PlacedBot::c_ownPlace, own}, {10, target}, {scene.seat, seat}};
    // Each step tests the condition again; the body, while it runs, is the
    // reset of every control (the interpreter's entries release them).
    bool ok = true, finished = false;
    hold->execute(bot, ok, finished);
    EXPECT_EQ(finished, !c.holds) << c.what;
  }
  EXPECT_NE(dynamic_cast<const BAPAResetControls*>(hold->getBody()), nullptr);
}

}  // namespace
}  // namespace orka::ks::ai
