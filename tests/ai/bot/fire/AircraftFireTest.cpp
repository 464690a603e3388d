// The aircraft fire part's rating on a scene the test sets, and the attack
// plans its generator builds for each kind of target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/fire/AircraftFire.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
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

// The flight, the world's enemies around the bot and the two objects of an
// attack, all set by the test.
class FakeAircraftScene final : public IAircraftFireScene {
 public:
  bool describeFlight(Bot&, AircraftFlightView& out) override {
    out = flight;
    return true;
  }
  void listObjectsNear(Bot&, std::vector<AircraftCandidate>& out) override { out = nearby; }
  bool describeAttacker(Bot&, AircraftAttackerView& out) override {
    out = own;
    return true;
  }
  bool describeAttackTarget(Bot&, AIObjectHandle handle, AircraftTargetView& out) override {
    if (handle != target.handle) return false;
    out = target;
    return true;
  }
  void refreshWeapons(Bot&) override { ++refreshed; }
  void selectWeapon(Bot&, int32_t index) override { selected = index; }
  float worldSize() override { return size; }

  AircraftFlightView flight;
  std::vector<AircraftCandidate> nearby;
  AircraftAttackerView own;
  AircraftTargetView target;
  float size = 2000.0f;
  int refreshed = 0;
  int32_t selected = -1;
};

// --- rating ---

class AircraftRating : public ::testing::Test {
 protected:
  AircraftRating() {
    buildCurveTables();
    settings.setMaxNBots(4);
    part = std::make_unique<BBFire3d>(2, 0, std::make_unique<BBPFire3d>(2), KindList{}, nullptr, nullptr);
    part->setScene(&scene);
    part->setAircraftScene(&air);
    scene.own.handle = 1;
    scene.own.side = 0;
    scene.own.mobile = true;
    scene.own.air = true;
    scene.own.maxSpeed = 100.0f;
    scene.own.strength = {1, 1, 1, 1, 1, 1};
    scene.own.weapons = {&gun};
    air.flight.forward = {0, 0, 1};
  }
  float evaluate(float weight = 1.0f) { return part->updateUtility(bot, true, weight); }
  float score(AIObjectHandle handle) const { return scene.scoreOf(part->getLastScores(), handle); }
  // The score of one known target alone at a place.
  float aloneAt(const Vec3& position, bool airTarget = false) {
    scene.targets.clear();
    scene.add(10, position).air = airTarget;
    evaluate();
    return score(10);
  }
  FireGeneratorBase& generator() { return *part->getFireGenerator(); }

  test::FakeClock clock;
  AISettings settings;
  Bot bot{0};
  ChoiceWeapon gun{10, 0.0f, 400.0f, -1};
  FakeFireScene scene;
  FakeAircraftScene air;
  std::unique_ptr<BBFire3d> part;
};

TEST_F(AircraftRating, FacingAndDistanceFactors) {
  struct Case {
    Vec3 direction;
    float factor;
  };
  for (const Case& c : {Case{{0, 0, -1}, 0.5f}, Case{{0, 0, 1}, 2.0f}, Case{{1, 0, 0}, 1.0f},
                        Case{{0, 0.866f, -0.5f}, 0.5f}})
    EXPECT_FLOAT_EQ(BBFire3d::facingFactor(c.direction, {0, 0, 1}), c.factor) << c.direction.y << " " << c.direction.z;
  EXPECT_FLOAT_EQ(BBFire3d::distanceFactor(false, 3.0f * 400.0f, 400.0f), 1.0f);
  EXPECT_FLOAT_EQ(BBFire3d::distanceFactor(false, 6.0f * 400.0f, 400.0f), 1.0f);
  EXPECT_FLOAT_EQ(BBFire3d::distanceFactor(false, 400.0f, 400.0f), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(BBFire3d::distanceFactor(true, 0.75f * 400.0f, 400.0f), 0.5f);
  EXPECT_FLOAT_EQ(BBFire3d::distanceFactor(true, 1.5f * 400.0f, 400.0f), 0.0f);

  // In the rating: the same target ahead scores four times what it does behind...
  const float ahead = aloneAt({0, 0, 400});
  ASSERT_GT(ahead, 0.0f);
  EXPECT_FLOAT_EQ(aloneAt({0, 0, -400}) * 4.0f, ahead);
  // ...three times as much at three times the longest range, no more farther off...
  EXPECT_FLOAT_EQ(aloneAt({0, 0, 1200}), 3.0f * ahead);
  EXPECT_FLOAT_EQ(aloneAt({0, 0, 2400}), 3.0f * ahead);
  // ...and an air target at 1.5 times the range is not worth anything.
  EXPECT_EQ(aloneAt({0, 0, 600}, true), 0.0f);
  EXPECT_EQ(part->getUtility(bot), 0.0f);
  EXPECT_FALSE(generator().isReady(bot.getIndex()));
}

TEST_F(AircraftRating, TargetKeptAt100AgainstA119AndLostToA121) {
  const float unit = aloneAt({0, 0, 300});
  ASSERT_GT(unit, 0.0f);
  scene.targets.back().temperature = 100.0f / unit;
  evaluate();
  ASSERT_NEAR(score(10), 100.0f, 1e-2f);
  ASSERT_EQ(part->getTarget(bot), 10);

  FireTargetView& newcomer = scene.add(11, {0, 0, 300}, 119.0f / unit);
  evaluate();
  EXPECT_NEAR(score(11), 119.0f, 1e-2f);
  EXPECT_EQ(part->getTarget(bot), 10);
  EXPECT_EQ(generator().getTarget(bot.getIndex()), 10);
  EXPECT_EQ(generator().getPreferredWeapon(bot.getIndex()), 0) << "a kept target gets the rated weapon";
  EXPECT_FALSE(part->isReselectRequested(bot));

  newcomer.temperature = 121.0f / unit;
  evaluate();
  EXPECT_EQ(part->getTarget(bot), 11);
  EXPECT_EQ(generator().getTarget(bot.getIndex()), 11);
  EXPECT_EQ(generator().getPreferredWeapon(bot.getIndex()), -1);
  EXPECT_TRUE(part->isReselectRequested(bot));
  EXPECT_EQ(scene.targetObject, 11);
}

TEST_F(AircraftRating, AStructureAloneIsAttackedWithoutTheWeight) {
  AircraftCandidate bunker;
  bunker.view.handle = 30;
  bunker.view.side = 1;
  bunker.view.hasHealth = true;
  bunker.view.health = 1.0f;
  bunker.view.temperature = 2.0f;
  bunker.view.position = {0, 0, 600};
  bunker.structure = true;
  air.nearby = {bunker};
  scene.blocked.push_back({{-5, 595}, {5, 605}});  // far off, it stands where nothing drives
  scene.radio = {0.5f, 0.0f, 0.0f};

  const float weapon = BBFire::weaponScore(10, -1, 0.0f, 0.0f);
  const float secondary = weapon * 2.0f * (600.0f / 1200.0f) * 2.0f * 0.5f;
  const float expected = curveLookupStep(2.0f * secondary) * secondary * 1.5f;
  for (float weight : {1.0f, 0.25f}) {
    EXPECT_NEAR(evaluate(weight), expected, 1e-4f * expected) << weight;
    EXPECT_EQ(part->getTarget(bot), 30);
    EXPECT_EQ(generator().getTarget(bot.getIndex()), 30);
    EXPECT_TRUE(generator().getFlagA() && generator().getFlagB()) << "a secondary choice is handed with both flags";
    EXPECT_TRUE(part->isReselectRequested(bot));
  }

  // Any primary candidate wins over it, with both flags clear.
  scene.add(10, {0, 0, 600});
  evaluate();
  EXPECT_EQ(part->getTarget(bot), 10);
  EXPECT_FALSE(generator().getFlagA() || generator().getFlagB());

  // Nothing at all: no target, no plan.
  scene.targets.clear();
  air.nearby.clear();
  EXPECT_EQ(evaluate(), 0.0f);
  EXPECT_EQ(part->getTarget(bot), c_noAIObjectHandle);
  EXPECT_EQ(scene.targetObject, c_noAIObjectHandle);
  EXPECT_FALSE(generator().isReady(bot.getIndex()));
}

TEST_F(AircraftRating, WorldPassSkipsWhatTheBotKnowsAndFarGroundItCouldDriveTo) {
  // A weak crew from the world pass only falls back; a known target stops the pass.
  AircraftCandidate truck;
  truck.view.handle = 40;
  truck.view.side = 1;
  truck.view.hasHealth = true;
  truck.view.health = 1.0f;
  truck.view.position = {0, 0, 300};
  truck.view.crew = {{40, {1, 0, 0, 0, 0, 0}, 1.0f}};
  truck.unit = true;
  air.nearby = {truck};
  scene.threshold = 1.0f;
  EXPECT_GT(evaluate(), 0.0f);
  EXPECT_EQ(part->getTarget(bot), 40);
  EXPECT_FALSE(generator().getFlagA()) << "a fallback is handed with both flags clear";

  // Beyond 0.89 x the range, on ground the bot's search type could drive to: not rated.
  air.nearby[0].view.position = {0, 0, 380};
  EXPECT_EQ(evaluate(), 0.0f);
  scene.blocked.push_back({{-5, 375}, {5, 385}});
  EXPECT_GT(evaluate(), 0.0f);
  scene.own.mobile = false;
  EXPECT_EQ(evaluate(), 0.0f) << "a gun that cannot move does not rate it";
}

// --- attack plans ---

class AircraftAttacks : public ::testing::Test {
 protected:
  AircraftAttacks() {
    settings.setMaxNBots(4);
    generator = std::make_unique<BBPFire3d>(7);
    generator->setScene(&air);
    cannon.edit().weaponFire = 8;
    cannon.selfReloading = true;
    bomb.edit().weaponFire = 23;
    bomb.edit().indirect = true;
    air.own.handle = 1;
    air.own.position = {1000, 300, 1000};
    air.own.forward = {0, 0, 1};
    air.own.radius = 5.0f;
    air.own.mobile = true;
    air.own.maxSpeed = 100.0f;
    air.own.turnRadius = 200.0f;
    air.own.driveMask = 0x7;
    air.own.aimMask = 0x3;
    air.own.weapons = {&cannon};
    air.target.handle = 10;
    air.target.mobile = true;
    air.target.radius = 3.0f;
    air.target.boxMin = {-1, -1, -1};
    air.target.boxMax = {1, 1, 1};
    generator->setTarget(bot, 10, -1, false, false);
  }
  ~AircraftAttacks() override { test::releasePlan(*generator, bot); }
  BotScript* build() { return test::buildAsPart(*generator, bot); }
  std::vector<std::string> print(const BotScript* plan) { return test::printedLines(plan, bot); }
  BBPFire3d::Scene sceneNow() const { return {air.own, air.target, air.size}; }

  test::FakeClock clock;
  AISettings settings;
  Bot bot{0};
  ChoiceWeapon cannon{10, 0.0f, 400.0f, -1};
  ChoiceWeapon bomb{10, 0.0f, 300.0f, 4};
  FakeAircraftScene air;
  std::unique_ptr<BBPFire3d> generator;
};

TEST_F(AircraftAttacks, AttackTypeAndTargetSizeByTargetAndWeapon) {
  const struct {
    const char* what;
    bool ground, indirect, mobile;
    Vec3 box;  // the target's extents
    int32_t type;
    float size;
  } cases[] = {
      {"air, small", false, false, true, {0.2f, 0.2f, 0.2f}, 0, 0.5f},
      {"air, 10 long", false, false, true, {10, 2, 4}, 0, 8.0f},
      {"ground, direct, small", true, false, true, {2, 2, 2}, 1, 5.0f},
      {"ground, direct, large", true, false, true, {12, 6, 9}, 1, 9.0f},
      {"ground, indirect, small", true, true, true, {2, 2, 2}, 2, 10.0f},
      {"ground, indirect, large", true, true, true, {30, 6, 12}, 2, 16.0f},
      {"the bot cannot move", true, false, false, {2, 2, 2}, 3, 5.0f},
  };
  for (const auto& c : cases) {
    air.own.mobile = c.mobile;
    air.own.weapons = {c.indirect ? &bomb : &cannon};
    air.target.ground = c.ground;
    air.target.boxMin = c.box * -0.5f;
    air.target.boxMax = c.box * 0.5f;
    const BBPFire3d::AttackInfo info = BBPFire3d::describeAttack(sceneNow(), 0);
    EXPECT_EQ(info.attackType, c.type) << c.what;
    EXPECT_FLOAT_EQ(info.targetSize, c.size) << c.what;
    EXPECT_EQ(info.weaponIndex, 0) << c.what;
  }
  air.own.mobile = true;
  EXPECT_FLOAT_EQ(BBPFire3d::describeAttack(sceneNow(), 0).approachDistance, 2.0f * (5.0f + 3.0f));
  air.target.mobile = false;
  EXPECT_FLOAT_EQ(BBPFire3d::describeAttack(sceneNow(), 0).approachDistance, 10.0f);
}

// The weapon plan: ready the weapon, then aim and fire together.
const std::vector<std::string> c_aircraftWeaponPlan = {"BAPSTSerial", "  BAPSTResetControls", "  BAPSTParallel",
                                               "    BAPSTAimAt", "    BAPSTTrigger NoTr StrtF "};

std::vector<std::string> indentedBy(const std::vector<std::string>& lines, int levels) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(std::string(size_t(2 * levels), ' ') + line);
  return out;
}

TEST_F(AircraftAttacks, AirTargetIsChasedAndFiredAtInsideTheWorld) {
  BotScript* plan = build();
  ASSERT_NE(plan, nullptr);
  auto* root = dynamic_cast<BAPInfoWrapperTarget*>(plan);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->target, 10);
  EXPECT_EQ(root->valueA, 0);
  EXPECT_EQ(air.selected, 0);
  // (The printer starts below the wrapper.)
  std::vector<std::string> expected = {"BAPSTWhile", "  BAPSTIf(If)", "    BAPSTIf(If)"};
  for (const std::string& line : indentedBy(c_aircraftWeaponPlan, 3)) expected.push_back(line);
  for (const char* line : {"    BAPSTIf(Else)", "      BAPSTMoveToObject", "  BAPSTIf(Else)", "    BAPSTMoveTo"})
    expected.push_back(line);
  EXPECT_EQ(print(plan), expected);

  // The guard: within 150 of the edge, to the middle at 200 until 200 inside.
  const auto* loop = dynamic_cast<const BAPFlowCWhile*>(root->getWrapped());
  ASSERT_NE(loop, nullptr);
  const auto* guard = dynamic_cast<const BAPFlowCIf*>(loop->getBody());
  ASSERT_NE(guard, nullptr);
  const auto* inside = dynamic_cast<const BAPConInsideWorld*>(guard->getCondition());
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->getMargin(), 150.0f);
  const auto* back = dynamic_cast<const BAPAMoveTo3d*>(guard->getElse());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getGoal(), (Vec3{1000, 200, 1000}));
  EXPECT_EQ(back->getMinimumHeight(), 200.0f);
  const auto* until = dynamic_cast<const BAPConInsideWorld*>(back->getEndCondition());
  ASSERT_NE(until, nullptr);
  EXPECT_EQ(until->getMargin(), 200.0f);

  // The same target and flag keep the plan; another flag or target does not.
  EXPECT_EQ(build(), plan);
  generator->setTarget(bot, 10, -1, true, false);
  BotScript* again = build();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, plan);
  EXPECT_TRUE(dynamic_cast<BAPInfoWrapperTarget*>(again)->flagA);
  generator->clearReady(bot.getIndex());
  EXPECT_EQ(build(), nullptr);
  EXPECT_EQ(bot.getBotScript(), nullptr);
}

TEST_F(AircraftAttacks, GroundTargetsGetPassesAndAFixedGunOnlyTheWeaponPlan) {
  air.target.ground = true;
  // Direct fire: attack while ahead, else extend and turn back; the lock stays on after.
  BotScript* plan = build();
  std::vector<std::string> expected = {"BAPSTSerial", "  BAPSTWhile", "    BAPSTIf(If)", "      BAPSTIf(If)",
                                       "        BAPSTParallel", "          BAPSTICTurnLock"};
  for (const std::string& line : indentedBy(c_aircraftWeaponPlan, 5)) expected.push_back(line);
  for (const char* line :
       {"      BAPSTIf(Else)", "        BAPSTParallel", "          BAPSTICTurnLock", "          BAPSTSerial",
        "            BAPSTMoveToDirection", "            BAPSTMoveToObject", "    BAPSTIf(Else)", "      BAPSTMoveTo",
        "  BAPSTICTurnLock"})
    expected.push_back(line);
  EXPECT_EQ(print(plan), expected);

  // Indirect fire (the bomb reloads by hand): the same passes, a reload step in the weapon plan.
  air.own.weapons = {&bomb};
  generator->setTarget(bot, 10, -1, true, false);
  plan = build();
  std::vector<std::string> lines = print(plan);
  ASSERT_EQ(lines.size(), expected.size() + 4);
  EXPECT_EQ(lines[8], "            BAPSTIf(If)");
  EXPECT_EQ(lines[9], "              BAPSTTrigger NoTr StrtT ");

  // Near the east edge and flying out: the extension turns to a point inside.
  const Vec2 escape = BBPFire3d::escapePoint({1990, 1000}, {1, 0}, 260.0f, 2000.0f);
  EXPECT_FLOAT_EQ(escape.x, 2000.0f);
  EXPECT_NEAR(std::hypot(escape.x - 1990.0f, escape.y - 1000.0f), 260.0f, 0.01f);
  EXPECT_LT(escape.y, 1000.0f) << "a zero z component turns towards -z";

  // A bot that cannot move: the weapon plan alone under the wrapper.
  air.own.mobile = false;
  air.own.weapons = {&cannon};
  generator->setTarget(bot, 10, -1, false, false);
  plan = build();
  EXPECT_EQ(print(plan), c_aircraftWeaponPlan);
  EXPECT_NE(dynamic_cast<BAPInfoWrapperTarget*>(plan), nullptr);
}

TEST_F(AircraftAttacks, NoPlanWithoutTargetOrWeapon) {
  air.own.weapons = {nullptr};
  EXPECT_EQ(build(), nullptr);
  EXPECT_EQ(air.refreshed, 1) << "the weapon list is asked for afresh";
  air.own.weapons = {&cannon};
  generator->setTarget(bot, 11, -1, false, false);
  EXPECT_EQ(build(), nullptr);
}

}  // namespace
}  // namespace orka::ks::ai
