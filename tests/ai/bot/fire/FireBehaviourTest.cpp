// Weapon choice, the fire and unarmed parts' rating on a scene the test
// sets, and the infantry fire generator's tactics.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/core/Random.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/FireTestDoubles.h"
#include "tests/ai/bot/PrintedPlan.h"

namespace orka::ks::ai {
namespace {

using tes2::Vec2;
using tes2::Vec3;
using test::ChoiceWeapon;
using test::FakeFireScene;

// --- weapon choice ---

TEST(WeaponChoice, CasesOfTheThreeChoices) {
  ChoiceWeapon farStrong(10, 20.0f, 30.0f), nearWeak(2, 0.0f, 30.0f);
  ChoiceWeapon five(5, 0.0f, 30.0f), otherFive(5, 0.0f, 30.0f);
  ChoiceWeapon four(4, 0.0f, 30.0f), ten(10, 0.0f, 30.0f), twelve(12, 0.0f, 30.0f);
  ChoiceWeapon edge(7, 5.0f, 30.0f), grenade(3, 5.0f, 30.0f);
  grenade.edit().isThrown = true;
  ChoiceWeapon medkit(6, 0.0f, 30.0f), unlimited(3, 0.0f, 30.0f, -1), empty(9, 0.0f, 30.0f, 0);
  medkit.edit().healing = true;
  struct Case {
    const char* name;
    WeaponList weapons;
    int32_t preferred;
    float distance;
    int32_t choose, byStrength, thrown;
  };
  const Case cases[] = {
      {"A out of range, then B in range", {&farStrong, &nearWeak}, -1, 10.0f, 1, 0, -1},
      {"two in range at 5", {&five, &otherFive}, -1, 10.0f, 1, 0, -1},
      {"preferred 0 at 4 against 10", {&four, &ten}, 0, 10.0f, 0, 0, -1},
      {"preferred 0 at 4 against 12", {&four, &twelve}, 0, 10.0f, 1, 0, -1},
      {"preferred 1 at 4 after 0 at 10", {&ten, &four}, 1, 10.0f, 0, 1, -1},
      {"exactly minRange", {&edge, &grenade}, -1, 5.0f, 0, 0, 1},
      {"healing left out", {&medkit, &nearWeak}, -1, 10.0f, 1, 1, -1},
      {"ammunition -1 loaded, 0 empty", {&empty, &unlimited}, -1, 10.0f, 1, 1, -1},
      {"empty list", {}, -1, 10.0f, -1, -1, -1},
      {"absent entries", {nullptr, nullptr}, 0, 10.0f, -1, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseWeapon(c.weapons, c.preferred, c.distance, 0, true, false), c.choose) << c.name;
    EXPECT_EQ(chooseWeaponByStrength(c.preferred, 0, c.weapons, 3), c.byStrength) << c.name;
    EXPECT_EQ(chooseThrownWeapon(c.weapons, c.distance, 0), c.thrown) << c.name;
  }
  // "exactly minRange" is out of range: the strongest out of range is the fallback.
  EXPECT_EQ(chooseWeapon({&edge}, -1, 5.0f, 0, true, false), 0);
  EXPECT_EQ(chooseWeapon({&edge, &nearWeak}, -1, 5.0f, 0, true, false), 1) << "in range beats out of range";
  // Healing only with healing set; flag 4 lets both kinds through.
  EXPECT_EQ(chooseWeapon({&medkit, &nearWeak}, -1, 10.0f, 0, false, true), 0);
  EXPECT_EQ(chooseWeaponByStrength(-1, 0, {&nearWeak, &medkit}, 7), 1);
  EXPECT_EQ(chooseWeaponByStrength(-1, 0, {&medkit}, 4), -1) << "flag 1 clear leaves direct weapons out";
}

// --- the fire parts ---

class FireParts : public ::testing::Test {
 protected:
  FireParts() {
    buildCurveTables();
    settings.setMaxNBots(4);
    part = std::make_unique<BBFire>(2, 0, std::make_unique<BBPFireInfantery>(2), KindList{}, nullptr, nullptr);
    part->setScene(&scene);
    scene.own.handle = 1;
    scene.own.side = 0;
    scene.own.mobile = true;
    scene.own.maxSpeed = 5.0f;
    scene.own.strength = {1, 1, 1, 1, 1, 1};
    scene.own.weapons = {&rifle};
  }
  float evaluate() { return part->updateUtility(bot, true, 1.0f); }
  FireGeneratorBase& generator() { return *part->getFireGenerator(); }

  test::FakeClock clock;
  AISettings settings;
  Bot bot{0};
  ChoiceWeapon rifle{10, 0.0f, 100.0f, -1};
  FakeFireScene scene;
  std::unique_ptr<BBFire> part;
};

TEST_F(FireParts, TargetKeptAgainstLessThanATwentiethMore) {
  scene.add(10, {0, 0, 30});
  evaluate();
  const float first = scene.scoreOf(part->getLastScores(), 10);
  ASSERT_GT(first, 0.0f);
  ASSERT_EQ(part->getTarget(bot), 10);
  scene.targets.clear();
  scene.add(11, {0, 0, 30});
  evaluate();
  const float unit = scene.scoreOf(part->getLastScores(), 11);
  ASSERT_GT(unit, 0.0f);
  scene.targets.clear();
  scene.add(10, {0, 0, 30});
  evaluate();
  ASSERT_EQ(part->getTarget(bot), 10);

  // The newcomer's score grows with its temperature: 1.19 times, then 1.21 times the target's.
  FireTargetView& newcomer = scene.add(11, {0, 0, 30}, 1.19f * first / unit);
  evaluate();
  EXPECT_NEAR(scene.scoreOf(part->getLastScores(), 11) / first, 1.19f, 1e-3f);
  EXPECT_EQ(part->getTarget(bot), 10);
  EXPECT_EQ(generator().getPreferredWeapon(bot.getIndex()), 0) << "the rated weapon is handed on";
  EXPECT_FALSE(part->isReselectRequested(bot));
  newcomer.temperature = 1.21f * first / unit;
  scene.targets.back() = newcomer;
  evaluate();
  EXPECT_EQ(part->getTarget(bot), 11);
  EXPECT_EQ(generator().getTarget(bot.getIndex()), 11);
  EXPECT_EQ(generator().getPreferredWeapon(bot.getIndex()), -1);
  EXPECT_TRUE(part->isReselectRequested(bot));
  EXPECT_EQ(scene.targetObject, 11);
}

TEST_F(FireParts, DeepWaterAndHoldFireGiveNothing) {
  scene.add(10, {0, 0, 30});
  scene.own.waterDepth = 0.75f;
  EXPECT_GT(evaluate(), 0.0f);
  scene.own.waterDepth = 0.76f;
  EXPECT_EQ(evaluate(), 0.0f);
  EXPECT_FALSE(generator().isReady(bot.getIndex()));
  EXPECT_EQ(scene.targetObject, c_noAIObjectHandle);
  scene.own.naval = true;
  EXPECT_GT(evaluate(), 0.0f) << "a boat stands in water";

  scene.own.naval = false;
  scene.own.waterDepth = 0.0f;
  scene.radio = {0.0f, 0.0f, 1.0f};
  EXPECT_EQ(evaluate(), 0.0f);
  EXPECT_EQ(generator().getTarget(bot.getIndex()), 10) << "the target is still handed over";
  EXPECT_TRUE(generator().isReady(bot.getIndex()));
}

TEST_F(FireParts, WeaponScoresAndTheNearestDistance) {
  struct Case {
    int32_t strength, ammunition;
    float sent, hit, score;
  };
  for (const Case& c : {Case{11, 1, 0, 0, 1.0f}, Case{10, -1, 0, 0, 10.0f / (10.0f / 65536.0f + 1.0f)},
                        Case{10, 0, 0, 0, 0.0f}, Case{10, -2, 0, 0, 0.0f}, Case{30, 10, 2, 1, 30.0f / 4.0f}})
    EXPECT_FLOAT_EQ(BBFire::weaponScore(c.strength, c.ammunition, c.sent, c.hit), c.score) << c.strength;

  scene.add(10, {0, 0, 0.4f});
  evaluate();
  const float close = scene.scoreOf(part->getLastScores(), 10);
  scene.targets.back().position = {0, 0, 0.5f};
  evaluate();
  EXPECT_GT(close, 0.0f);
  EXPECT_FLOAT_EQ(close, scene.scoreOf(part->getLastScores(), 10)) << "0.4 m is rated as 0.5 m";
  EXPECT_NEAR(part->preference(1.0f), 1.0f + 1.012f * std::pow(1.05f, 21.0f), 1e-3f) << "the last sample";
}

TEST_F(FireParts, OrderBoostsAtMostTheTargetsItNames) {
  // Two vehicles share a crew member the order names once: only the first meets it.
  const auto vehicle = [&](AIObjectHandle handle, float x) {
    FireTargetView& t = scene.add(handle, {x, 0, 30});
    t.targetTemperature = false;
    t.crew = {{handle, {1, 1, 1, 1, 1, 1}, 1.0f}, {50, {1, 1, 1, 1, 1, 1}, 1.0f}};
  };
  vehicle(20, 0.0f);
  vehicle(21, 1.0f);
  evaluate();
  const float plain20 = scene.scoreOf(part->getLastScores(), 20);
  const float plain21 = scene.scoreOf(part->getLastScores(), 21);
  scene.orders.active = true;
  scene.orders.weight = 3.0f;
  scene.orders.targets = {50};
  evaluate();
  EXPECT_GT(scene.scoreOf(part->getLastScores(), 20), plain20);
  EXPECT_FLOAT_EQ(scene.scoreOf(part->getLastScores(), 21), plain21);
}

TEST_F(FireParts, UnarmedPartRatesButNeverCompetes) {
  BBFireUnarmed unarmed(3, 0);
  unarmed.setScene(&scene);
  scene.own.weapons.clear();
  scene.add(10, {0, 0, 30});
  EXPECT_EQ(unarmed.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(unarmed.getUtility(bot), 0.0f);
  const float first = scene.scoreOf(unarmed.getLastScores(), 10);
  ASSERT_GT(first, 0.0f);
  EXPECT_EQ(unarmed.getTarget(bot), 10);
  EXPECT_FALSE(scene.reported.empty());
  scene.add(11, {0, 0, 30}, 1.19f);
  EXPECT_EQ(unarmed.updateUtility(bot, true, 1.0f), 0.0f);
  EXPECT_EQ(unarmed.getTarget(bot), 10);
  scene.targets.back().temperature = 1.21f;
  unarmed.updateUtility(bot, true, 1.0f);
  EXPECT_EQ(unarmed.getTarget(bot), 11);

  // A crew whose threat sums to the engagement threshold is rated at a third.
  scene.targets.clear();
  FireTargetView& tank = scene.add(30, {0, 0, 30});
  tank.targetTemperature = false;
  tank.crew = {{30, {2, 0, 0, 0, 0, 0}, 1.0f}, {31, {3, 0, 0, 0, 0, 0}, 1.0f}};
  scene.threshold = 4.0f;
  unarmed.updateUtility(bot, true, 1.0f);
  const float strong = scene.scoreOf(unarmed.getLastScores(), 30);
  scene.threshold = 5.0f;
  unarmed.updateUtility(bot, true, 1.0f);
  EXPECT_FLOAT_EQ(scene.scoreOf(unarmed.getLastScores(), 30), strong * 0.33f);
}

TEST_F(FireParts, AssignedAreaWeighsAStandOrATargetOutsideIt) {
  // A mobile target beyond the rifle's range but within five seconds' walk:
  // the area's factor stands (within range, or standing, it would weigh 0.5).
  scene.add(10, {0, 0, 110}).mobile = true;
  evaluate();
  const float free = scene.scoreOf(part->getLastScores(), 10);
  ASSERT_GT(free, 0.0f);
  scene.own.hasArea = true;
  scene.own.areaMin = {-20, -20};
  scene.own.areaMax = {20, 120};
  evaluate();
  EXPECT_FLOAT_EQ(scene.scoreOf(part->getLastScores(), 10), free) << "both inside";
  scene.own.areaMax = {20, 100};
  evaluate();
  EXPECT_FLOAT_EQ(scene.scoreOf(part->getLastScores(), 10), free * 0.75f * 0.75f) << "the target outside";
  scene.own.areaMin = {-20, 105};
  scene.own.areaMax = {20, 120};
  evaluate();
  EXPECT_FLOAT_EQ(scene.scoreOf(part->getLastScores(), 10), free * 0.75f * 0.75f) << "the bot outside";
}

TEST_F(FireParts, TheProgramsEngagementThresholdIsTheBotsScoreFloor) {
  EXPECT_EQ(programFireScene().engagementThreshold(bot), 0.0f) << "as the bot manager makes it";
  bot.setScoreFloor(7);
  EXPECT_EQ(programFireScene().engagementThreshold(bot), 7.0f);
}

TEST_F(FireParts, RegistryFactoriesBuildTheFirePartsAndGenerators) {
  BehaviourRegistry registry;
  struct Case {
    const char* kind;
    const char* generator;
    int32_t fireKind;  // -1: no generator
  };
  for (const Case& c : {Case{"BBFire", "BBPFireInfantery", 5}, Case{"BBFire", "BBPFire2d", 2},
                        Case{"BBFireInfantery", "BBPFireInfantery", 5}, Case{"BBFireInfantery", "BBPFire2d", -1},
                        Case{"BBFireGuided", "BBPFireGuided", 6}, Case{"BBFire3d", "BBPFire3d", 4},
                        Case{"BBFireDriver", "BBPFire2dDriver", 3}}) {
    std::unique_ptr<BehaviourPart> made = registry.findFactory(c.kind)->create(2, c.generator, 0, {}, nullptr, nullptr);
    ASSERT_NE(made, nullptr) << c.kind;
    auto* fire = dynamic_cast<FireGeneratorBase*>(made->getGenerator());
    EXPECT_EQ(fire ? fire->getFireKind() : -1, c.fireKind) << c.kind << " " << c.generator;
    if (auto* part = dynamic_cast<BBFire*>(made.get())) {
      EXPECT_EQ(fire ? fire->getOwnerPart() : nullptr, fire ? made.get() : nullptr);
      part->setScene(&scene);
      scene.add(10, {0, 0, 30});
      scene.nearby = scene.targets;  // the guided part rates only what is around the bot
      // Without its generator the part answers 0 and evaluates nothing.
      EXPECT_EQ(part->updateUtility(bot, true, 1.0f) > 0.0f, fire != nullptr) << c.kind << " " << c.generator;
      EXPECT_EQ(part->getLastScores().empty(), fire == nullptr);
      scene.targets.clear();
      scene.nearby.clear();
    }
  }
  std::unique_ptr<BehaviourPart> unarmed = registry.findFactory("BBFireUnarmed")->create(3, "", 0, {}, nullptr, nullptr);
  EXPECT_NE(dynamic_cast<BBFireUnarmed*>(unarmed.get()), nullptr);
  EXPECT_EQ(unarmed->getGenerator(), nullptr);
}

// --- the infantry fire generator ---

class FakeInfantryScene final : public IInfantryFireScene {
 public:
  float now() override { return time; }
  bool describeOwn(Bot&, InfantryOwnView& out) override {
    out = own;
    return true;
  }
  bool describeTarget(Bot&, AIObjectHandle handle, InfantryTargetView& out) override {
    auto found = targets.find(handle);
    if (found == targets.end()) return false;
    out = found->second;
    out.record = &records[handle];
    return true;
  }
  AIObjectHandle alwaysTargetedSoldier(Bot&, AIObjectHandle vehicle) override {
    auto found = soldiers.find(vehicle);
    return found == soldiers.end() ? c_noAIObjectHandle : found->second;
  }
  bool isLineClear(Bot&, const Vec3&, const Vec3&, const InfantryTargetView&, const AIObjectAdapter*) override {
    return true;
  }
  bool isTrajectoryFree(Bot&, const Vec3&, const Vec3&) override { return true; }
  // Free except within 30 of the target on the x axis beyond x = 15, and
  // in the blocked boxes.
  bool blocked(const Vec2& p) const {
    if (blockXAxis && p.x > 15.0f && std::fabs(p.y) < 1.0f) return true;
    for (const auto& [low, high] : boxes)
      if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) return true;
    return false;
  }
  bool walkToBlocked(Bot&, int32_t, const Vec2& from, const Vec2& to, Vec2& last) override {
    last = from;
    for (int i = 1; i <= 200; ++i) {
      const float f = float(i) / 200.0f;
      const Vec2 p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      if (blocked(p)) return true;
      last = p;
    }
    return true;
  }
  // In steps of a tenth.
  bool findFreePositionOnLine(Bot&, int32_t, const Vec2& from, const Vec2& to, Vec2& found) override {
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, int(length * 10.0f));
    for (int i = 0; i <= steps; ++i) {
      const float f = float(i) / float(steps);
      found = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      if (!blocked(found)) return true;
    }
    return false;
  }
  bool isPositionFree(Bot&, int32_t, const Vec2& p) override { return !blocked(p); }
  bool coverAt(Bot&, const Vec3& position, InfantryCoverView& out) override {
    for (const auto& [at, cover] : covers) {
      if (std::hypot(at.x - position.x, at.y - position.z) > 3.0f) continue;
      out = cover;
      return true;
    }
    return false;
  }
  int32_t shotCount(Bot&, int32_t) override { return shots; }
  void selectWeapon(Bot&, int32_t) override {}

  void addTarget(AIObjectHandle handle, const Vec3& position) {
    InfantryTargetView t;
    t.handle = handle;
    t.position = position;
    t.aimPoint = position;
    t.health = 1.0f;
    targets[handle] = t;
  }

  float time = 100.0f;
  InfantryOwnView own;
  std::map<AIObjectHandle, InfantryTargetView> targets;
  std::map<AIObjectHandle, SensedInfo> records;
  std::map<AIObjectHandle, AIObjectHandle> soldiers;
  bool blockXAxis = false;
  int32_t shots = 0;
  // Cover objects by where a soldier stands at them (x, z).
  std::vector<std::pair<Vec2, InfantryCoverView>> covers;
  std::vector<std::pair<Vec2, Vec2>> boxes;  // blocked on the search map: (x, z) corners
};

class InfantryTactics : public ::testing::Test {
 protected:
  InfantryTactics() {
    settings.setMaxNBots(4);
    generator = std::make_unique<BBPFireInfantery>(4);
    generator->setScene(&scene);
    // A grenade is thrown in an arc: an indirect weapon, never the primary.
    grenade.edit().isThrown = true;
    grenade.edit().indirect = true;
    scene.own.handle = 1;
    scene.own.mobile = true;
    scene.own.maxSpeed = 4.0f;
    scene.own.weapons = {&grenade};
    scene.addTarget(10, {0, 0, 20});
    generator->setTarget(bot, 10, -1, false, false);
  }
  ~InfantryTactics() override { test::releasePlan(*generator, bot); }
  BotScript* build() { return test::buildAsPart(*generator, bot); }
  InfantryFireTactic& tactic() { return *generator->getTactic(bot.getIndex()); }

  test::FakeClock clock;
  AISettings settings;
  Bot bot{0};
  ChoiceWeapon grenade{5, 0.0f, 30.0f, 3};
  ChoiceWeapon rifle{10, 0.0f, 100.0f, 30};
  FakeInfantryScene scene;
  std::unique_ptr<BBPFireInfantery> generator;
};

TEST_F(InfantryTactics, GrenadeOnlyBotInTheOpenThrowsOrApproaches) {
  tes2::sharedRandom().setSeed(12345);
  std::map<int32_t, int> chosen;
  const int builds = 10000;
  for (int i = 0; i < builds; ++i) {
    scene.time += 6.0f;  // more than 5 s since the last build: a fresh tactic
    ASSERT_NE(build(), nullptr);
    ++chosen[tactic().tactic];
  }
  EXPECT_EQ(chosen.size(), 2u);
  EXPECT_NEAR(double(chosen[c_tacticThrow]) / builds, 0.75, 0.02);
  EXPECT_NEAR(double(chosen[c_tacticThrowFromApproach]) / builds, 0.25, 0.02);
}

TEST_F(InfantryTactics, AThrowBlocksTheNextForFiveToTenSeconds) {
  tes2::sharedRandom().setSeed(777);
  for (int round = 0; round < 20; ++round) {
    scene.time += 6.0f;
    ASSERT_NE(build(), nullptr);
    const float thrown = scene.time;
    ASSERT_EQ(tactic().phase, 3);
    ++scene.shots;  // the throw left the hand
    float next = -1.0f;
    for (int second = 1; second <= 12; ++second) {
      scene.time = thrown + float(second);
      build();
      if (tactic().tactic != c_tacticNone && tactic().phase == 3 && tactic().firingStart == scene.time) {
        next = float(second);
        break;
      }
    }
    EXPECT_GE(next, 5.0f) << round;
    EXPECT_LE(next, 10.0f) << round;
  }
}

TEST_F(InfantryTactics, EightFiringsInTheHistoryMakeFiringCertain) {
  scene.own.weapons = {&rifle};
  for (int i = 0; i < 200; ++i) {
    build();
    InfantryFireTactic& t = tactic();
    t.tactic = c_tacticThrow;  // not none: no fallback picks for it
    t.phase = 1;
    t.history.assign(8, c_tacticFire);
    generator->getOrder(bot.getIndex())->engage = false;
    generator->getOrder(bot.getIndex())->move = false;
    scene.time += 1.0f;
    build();
    ASSERT_EQ(tactic().tactic, c_tacticFire) << i;
  }
}

TEST_F(InfantryTactics, NewTargetResetsAndRebuildsWhileOneOrderKeepsItsPlan) {
  tes2::sharedRandom().setSeed(99);
  BotScript* first = build();
  ASSERT_NE(first, nullptr);
  scene.time += 2.0f;
  EXPECT_EQ(build(), first) << "within 5 s on one order";
  EXPECT_EQ(tactic().history.size(), 0u);

  scene.addTarget(11, {5, 0, 20});
  tactic().history.assign(3, c_tacticThrow);
  generator->setTarget(bot, 11, -1, false, false);
  scene.time += 1.0f;
  BotScript* second = build();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(generator->getOrder(bot.getIndex())->target, 11);
  EXPECT_TRUE(tactic().history.empty()) << "the tactic starts over";
}

TEST_F(InfantryTactics, AnArmedBotKeepsItsRunningPlanWhileItsOrderStands) {
  tes2::sharedRandom().setSeed(99);
  scene.own.weapons = {&rifle};
  BotScript* first = build();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(tactic().tactic, c_tacticFire);
  // The plan moved the order to the rifle's preferred distance, 50 from the target.
  const Vec3 moved = generator->getOrder(bot.getIndex())->position;
  EXPECT_NEAR(moved.z, -30.0f, 0.01f);
  // Decisions of a bot at light detail come a few seconds apart.
  scene.time += 3.0f;
  EXPECT_EQ(build(), first) << "the firing phase goes on: the same order";
  scene.time += 6.0f;
  EXPECT_EQ(build(), first) << "the tactic starts over at the bot, far from the moved place";
  EXPECT_EQ(tactic().tactic, c_tacticFire);
  // At that place (within 1 of it, more than 0.5 away) the plan is built anew.
  scene.own.position = {0.0f, 0.0f, -30.8f};
  scene.time += 6.0f;
  BotScript* arrived = build();
  ASSERT_NE(arrived, nullptr);
  EXPECT_NE(arrived, first);
}

TEST(InfantryBursts, ABurstWeaponsBurstComesFromItsRounds) {
  struct Case {
    int32_t rounds, size;
  };
  for (const Case& c : {Case{0, 10}, Case{-1, 10}, Case{1, 1}, Case{4, 4}, Case{9, 9}, Case{10, 10}, Case{30, 10}}) {
    AIWeaponTemplate weapon(0);
    weapon.burst = true;
    weapon.ammunition = c.rounds;
    EXPECT_EQ(BBPFireInfantery::burstSize(weapon), c.size) << c.rounds;
    tes2::sharedRandom().setSeed(4242);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(BBPFireInfantery::randomBurst(weapon));
    EXPECT_EQ(*seen.begin(), 1) << c.rounds;
    EXPECT_GE(*seen.rbegin(), c.size - 1) << c.rounds;
    EXPECT_LE(*seen.rbegin(), c.size) << c.rounds;
  }
  AIWeaponTemplate single(0);
  single.ammunition = 30;
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(BBPFireInfantery::randomBurst(single));
  EXPECT_EQ(*seen.begin(), 2);
  EXPECT_GE(*seen.rbegin(), 4);
  EXPECT_LE(*seen.rbegin(), 5);
}

TEST(InfantryBursts, AThrowsPauseTakesTwoStepsOfTheSharedGenerator) {
  tes2::sharedRandom().setSeed(31337);
  tes2::sharedRandom().next();
  const int32_t second = tes2::sharedRandom().next();
  const int32_t third = tes2::sharedRandom().next();
  tes2::sharedRandom().setSeed(31337);
  const float pause = BBPFireInfantery::throwPause();
  EXPECT_FLOAT_EQ(pause, 5.0f + 5.0f * float((second >> 8) * 2 + 2) / 16777216.0f);
  EXPECT_EQ(tes2::sharedRandom().next(), third) << "no more, no fewer steps";
  for (int i = 0; i < 1000; ++i) {
    const float p = BBPFireInfantery::throwPause();
    EXPECT_GT(p, 5.0f);
    EXPECT_LE(p, 10.0f);
  }
}

TEST_F(InfantryTactics, VehicleThatAsksForItsSoldierIsFoughtThroughIt) {
  scene.addTarget(20, {0, 0, 25});
  scene.addTarget(21, {0, 1, 25});
  scene.soldiers[20] = 21;
  generator->setTarget(bot, 20, -1, false, false);
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(generator->getOrder(bot.getIndex())->target, 21);
  EXPECT_TRUE(scene.records[21].fireStateSet);
}

TEST_F(InfantryTactics, NoUsableWeaponMarksTheTarget) {
  scene.own.weapons.clear();
  EXPECT_EQ(build(), nullptr);
  EXPECT_EQ(scene.records[10].fireValue, -100);
}

TEST_F(InfantryTactics, PositionMovedToThePreferredDistanceAlongTheFirstReachableDirection) {
  scene.own.position = {10.0f, 0.0f, 0.0f};
  const Vec3 target{0.0f, 0.0f, 0.0f};
  Vec3 moved = generator->positionAway(bot, scene.own, target, 40.0f);
  EXPECT_NEAR(moved.x, 40.0f, 0.3f);
  EXPECT_NEAR(moved.z, 0.0f, 0.3f);
  scene.blockXAxis = true;  // 0 degrees stops at 15: +15 degrees is the first to reach 40
  moved = generator->positionAway(bot, scene.own, target, 40.0f);
  EXPECT_NEAR(std::hypot(moved.x, moved.z), 40.0f, 0.3f);
  EXPECT_NEAR(std::atan2(moved.z, moved.x), 15.0f * 3.14159265f / 180.0f, 0.01f);
}


// --- cover ---

// A box's four upright faces, -z, +z, -x, +x, each reaching half either side.
InfantryCoverView boxCover(AIObjectHandle handle, const Vec3& centre, float half, float height) {
  InfantryCoverView cover;
  cover.handle = handle;
  cover.height = height;
  for (const Vec3& normal : {Vec3{0, 0, -1}, Vec3{0, 0, 1}, Vec3{-1, 0, 0}, Vec3{1, 0, 0}})
    cover.polygons.push_back({centre + normal * half + Vec3{0, 1, 0}, normal, half, -half});
  return cover;
}

TEST(InfantryCover, TheRatingTakesTheLowestScoringPolygon) {
  InfantryCoverView twins;
  twins.polygons = {{{0, 1, 1}, {0, 0, -1}, 1.0f, -1.0f}, {{0, 1, 1}, {0, 0, -1}, 1.0f, -1.0f}};
  InfantryCoverView lopsided = twins;
  lopsided.polygons[0].positiveExtent = 2.0f;  // the same place, a larger sum
  const struct {
    const char* what;
    InfantryCoverView cover;
    Vec3 own, reference;
    float minRange, maxRange;
    int32_t expected;
  } cases[] = {
      {"short range: the face towards the bot", boxCover(5, {0, 0, 20}, 1, 2), {0, 0, 0}, {0, 0, 22}, 0, 30, 0},
      {"long range: the face towards the target", boxCover(5, {0, 0, 2}, 1, 2), {0, 0, 0}, {0, 0, 30}, 2, 150, 1},
      {"beside the box: the side face", boxCover(5, {0, 0, 0}, 1, 2), {20, 0, 0}, {0, 0, 30}, 0, 30, 3},
      {"equal scores: the first", twins, {0, 0, -10}, {0, 0, 30}, 0, 30, 0},
      {"the extents count", lopsided, {0, 0, -10}, {0, 0, 30}, 0, 30, 1},
      {"no polygons: no point", InfantryCoverView{}, {0, 0, 0}, {0, 0, 30}, 0, 30, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BBPFireInfantery::rateCoverPoints(c.cover, c.own, c.reference, c.minRange, c.maxRange), c.expected)
        << c.what;
}

// A walk and nothing else: the cover tactics' moves carry no fire branch.
const std::vector<std::string> c_walkPlan = {"BAPSTSerial", "  BAPSTResetControls", "  BAPSTSerial", "    BAPSTMoveTo"};

class InfantryCoverTactics : public InfantryTactics {
 protected:
  InfantryCoverTactics() {
    scene.addTarget(10, {0, 0, 22});
    scene.covers.push_back({{0, 22}, boxCover(30, {0, 0, 20}, 1, 2)});
    scene.boxes.push_back({{-1.5f, 18.5f}, {1.5f, 21.5f}});
  }
  // The state just after a throw: nothing running, the next throw waits.
  void justThrown() {
    build();
    tactic().tactic = c_tacticNone;
    tactic().phaseStart = scene.time;
    tactic().phaseDuration = 10.0f;
    scene.time += 1.0f;
  }
  std::vector<std::string> print(const BotScript* plan) { return test::printedLines(plan, bot); }
};

TEST_F(InfantryCoverTactics, CandidatesDrawInTheirOrderWithTheirProbabilities) {
  // The target's cover has one polygon (throw behind it: 1 - 1/3); the bot's
  // own cover stands 2 high (hide behind it: 1 - 1/5).
  scene.covers[0].second.polygons.resize(1);
  const struct {
    const char* what;
    bool ownCover;
    std::map<int32_t, double> shares;
  } cases[] = {
      {"the target at cover", false,
       {{c_tacticThrow, 0.5 + 0.05}, {c_tacticThrowAtCover, 1.0 / 3}, {c_tacticThrowFromApproach, 1.0 / 12},
        {c_tacticCoverAtTarget, 1.0 / 30}}},
      {"both at cover", true,
       {{c_tacticThrow, 0.5 + 0.01}, {c_tacticThrowAtCover, 1.0 / 3}, {c_tacticThrowFromApproach, 1.0 / 12},
        {c_tacticCoverAtSelf, 0.8 / 12}, {c_tacticCoverAtTarget, 0.008 / 12 * 10}}},
  };
  for (const auto& c : cases) {
    if (c.ownCover) scene.covers.push_back({{0, 0}, boxCover(31, {0, 0, -2}, 1, 2)});
    tes2::sharedRandom().setSeed(4242);
    std::map<int32_t, int> chosen;
    const int builds = 10000;
    for (int i = 0; i < builds; ++i) {
      scene.time += 6.0f;
      build();
      ++chosen[tactic().tactic];
    }
    EXPECT_EQ(chosen.size(), c.shares.size()) << c.what;
    for (const auto& [tacticNumber, share] : c.shares)
      EXPECT_NEAR(double(chosen[tacticNumber]) / builds, share, 0.02) << c.what << " tactic " << tacticNumber;
  }
}

TEST_F(InfantryCoverTactics, MovingToTheTargetsCoverWalksInFrontOfTheFaceTowardsTheBot) {
  justThrown();
  tes2::sharedRandom().setSeed(5);
  BotScript* plan = build();
  ASSERT_EQ(tactic().tactic, c_tacticCoverAtTarget);
  EXPECT_EQ(tactic().phase, 1);
  EXPECT_EQ(tactic().coverObject, 30);
  EXPECT_EQ(tactic().coverPoint, 0);
  const InfantryFireOrder& order = *generator->getOrder(bot.getIndex());
  EXPECT_TRUE(order.move);
  EXPECT_EQ(order.burstLength, 0);
  EXPECT_NEAR(order.position.x, 0.0f, 1e-4f);
  EXPECT_LT(order.position.z, 18.5f) << "in front of the -z face, out of the box";
  EXPECT_GE(order.position.z, -11.0f) << "within the grenade's reach of the face";
  EXPECT_EQ(print(plan), c_walkPlan);

  // Arrived: the tactic completes and the next build starts afresh.
  scene.own.position = order.position;
  scene.time += 1.0f;
  build();
  ASSERT_FALSE(tactic().history.empty());
  EXPECT_EQ(tactic().history.front(), c_tacticCoverAtTarget);
}

TEST_F(InfantryCoverTactics, HidingAtTheBotsCoverWalksBehindTheFaceTowardsTheTarget) {
  scene.covers.clear();
  scene.boxes = {{{-1.5f, 0.5f}, {1.5f, 3.5f}}};
  scene.covers.push_back({{0, 0}, boxCover(31, {0, 0, 2}, 1, 2)});
  scene.own.position = {0, 0, -0.5f};
  scene.addTarget(10, {0, 0, -30});  // the target beyond the bot: the box's far side hides
  grenade.edit().maxRange = 60.0f;
  justThrown();
  tes2::sharedRandom().setSeed(6);
  BotScript* plan = build();
  ASSERT_EQ(tactic().tactic, c_tacticCoverAtSelf);
  EXPECT_EQ(tactic().coverPoint, 0) << "the -z face looks at the target";
  const InfantryFireOrder& order = *generator->getOrder(bot.getIndex());
  EXPECT_TRUE(order.move);
  EXPECT_NEAR(order.position.z, 3.6f, 0.15f) << "the first free place behind the box";
  EXPECT_EQ(print(plan), c_walkPlan);
}

TEST_F(InfantryCoverTactics, ThrowingBehindTheTargetsCoverWalksThenThrowsAtThePointBehind) {
  build();
  tactic().tactic = c_tacticThrowAtCover;
  tactic().phase = 0;
  scene.time += 1.0f;
  tes2::sharedRandom().setSeed(7);
  BotScript* walk = build();
  ASSERT_EQ(tactic().tactic, c_tacticThrowAtCover);
  ASSERT_EQ(tactic().phase, 1);
  const InfantryFireOrder order = *generator->getOrder(bot.getIndex());
  EXPECT_TRUE(order.move);
  EXPECT_EQ(print(walk), c_walkPlan);

  scene.own.position = order.position;
  scene.time += 1.0f;
  BotScript* throwing = build();
  EXPECT_EQ(tactic().phase, 3);
  const InfantryFireOrder& thrown = *generator->getOrder(bot.getIndex());
  EXPECT_TRUE(thrown.aimAtPoint);
  EXPECT_EQ(thrown.burstLength, 1);
  EXPECT_NEAR(thrown.aimPoint.z, 21.6f, 0.15f) << "just behind the box, where the target hides";
  // Thrown from where it stands, moving and aiming at once: the moving
  // engagement around one shot at the point.
  EXPECT_EQ(print(throwing), std::vector<std::string>({"BAPSTSerial",
                                                       "  BAPSTResetControls",
                                                       "  BAPSTParallel",
                                                       "    BAPSTAimingWrapper",
                                                       "    BAPSTParallel",
                                                       "      BAPSTIf(If)",
                                                       "        BAPSTResetControls",
                                                       "      BAPSTIf(Else)",
                                                       "        BAPSTIf(If)",
                                                       "          BAPSTIf(If)",
                                                       "            BAPSTPlanEnd",
                                                       "          BAPSTIf(Else)",
                                                       "            BAPSTMoveTo",
                                                       "        BAPSTIf(Else)",
                                                       "          BAPSTMoveToObject",
                                                       "      BAPSTIf(If)",
                                                       "        BAPSTLookAt",
                                                       "      BAPSTIf(Else)",
                                                       "        BAPSTParallel",
                                                       "          BAPSTIf(If)",
                                                       "            BAPSTWhile",
                                                       "              BAPSTIf(If)",
                                                       "                BAPSTParallel",
                                                       "                  BAPSTIf(If)",
                                                       "                    BAPSTTrigger NoTr StrtT ",
                                                       "                  BAPSTIf(Else)",
                                                       "                    ",
                                                       "                  BAPSTResetControls",
                                                       "                  BAPSTLookAt",
                                                       "              BAPSTIf(Else)",
                                                       "                BAPSTSerial",
                                                       "                  BAPSTWeaponWrapper",
                                                       "                  BAPSTParallel",
                                                       "                    BAPSTTriggerContinously NoTr StrtF ",
                                                       "                    BAPSTAimAt",
                                                       "                    BAPSTTrigger NoTr StrtF ",
                                                       "                  BAPSTParallel",
                                                       "                    BAPSTIf(If)",
                                                       "                      BAPSTParallel",
                                                       "                        BAPSTNotifyBot",
                                                       "                        BAPSTEvaluate",
                                                       "                    BAPSTIf(Else)",
                                                       "                      ",
                                                       "                    BAPSTResetControls",
                                                       "          BAPSTIf(Else)",
                                                       "            BAPSTPlanEnd"}));
}


TEST_F(InfantryCoverTactics, TheThrowBehindCoverComesEarlyOnlyOnTheLineAndNearerThanTheThrowingPosition) {
  const struct {
    const char* what;
    float x, along;  // where the bot stands: x, and the share of the way from the throwing position to the face
    int32_t phase;
  } cases[] = {
      {"halfway along the line: throws now", 0.0f, 0.5f, 3},
      {"off the line: walks on", 6.0f, 0.5f, 1},
      {"behind the throwing position: walks on", 0.0f, -0.5f, 1},
  };
  for (const auto& c : cases) {
    scene.own.position = scene.own.eye = Vec3();
    scene.time += 6.0f;
    build();
    tactic().tactic = c_tacticThrowAtCover;
    tactic().phase = 0;
    scene.time += 1.0f;
    tes2::sharedRandom().setSeed(7);
    build();
    ASSERT_EQ(tactic().phase, 1) << c.what;
    const Vec3 from = generator->getOrder(bot.getIndex())->position;
    scene.own.position = scene.own.eye = Vec3{c.x, 0.0f, from.z + (18.0f - from.z) * c.along};
    scene.time += 1.0f;
    build();
    EXPECT_EQ(tactic().phase, c.phase) << c.what;
  }
}


TEST_F(InfantryCoverTactics, ACoverMoveWithNowhereToGoEndsAndDeletesThePlan) {
  justThrown();
  scene.boxes = {{{-100.0f, -100.0f}, {100.0f, 100.0f}}};  // the search map is shut
  EXPECT_EQ(build(), nullptr);
  EXPECT_EQ(tactic().tactic, c_tacticNone) << "the next build chooses afresh";
}

}  // namespace
}  // namespace orka::ks::ai
