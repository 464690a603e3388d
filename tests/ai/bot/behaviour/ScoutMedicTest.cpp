// Scouting and medic assistance: the scout part's sectors, tie rule, axis and
// turret rules and danger floor; the medic part's candidates, its self-heal
// plan and the trigger masks of its plans.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PrintedPlan.h"
#include "tests/ai/actionplan/SoldierDoubles.h"

namespace orka::ks::ai {
namespace {

using tes2::Vec2;
using tes2::Vec3;

constexpr int32_t c_id = 9;

// The printer shows what a plan's root wrapper wraps.
std::string printed(const BotScript* plan, Bot& bot) {
  std::string out;
  for (const std::string& line : test::printedLines(plan, bot)) out += line + "\n";
  return out;
}

// Every statement of the type in a plan, depth first.
template <class T>
void collect(const BAPStatement* node, std::vector<const T*>& out) {
  if (!node) return;
  if (const auto* found = dynamic_cast<const T*>(node)) out.push_back(found);
  if (const auto* wrapper = dynamic_cast<const BAPInfoWrapper*>(node)) collect(wrapper->getWrapped(), out);
  if (const auto* list = dynamic_cast<const BAPListFlow*>(node))
    for (const BAPStatement* child : list->getChildren()) collect(child, out);
  if (const auto* branch = dynamic_cast<const BAPFlowCIf*>(node)) {
    collect(branch->getThen(), out);
    collect(branch->getElse(), out);
  }
  if (const auto* loop = dynamic_cast<const BAPFlowCWhile*>(node)) collect(loop->getBody(), out);
}

struct TemplateHolder {
  AIWeaponTemplate weaponTemplate{0};
};

// A healing weapon of the test's strength against every type.
class Healer final : private TemplateHolder, public AIWeaponData {
 public:
  Healer(int32_t strength, float maxRange, int32_t ammunition, bool healing = true)
      : AIWeaponData(nullptr, weaponTemplate), ammunition(ammunition) {
    for (int t = 0; t < 6; ++t) weaponTemplate.setStrength(t, strength);
    weaponTemplate.maxRange = maxRange;
    weaponTemplate.healing = healing;
    weaponTemplate.weaponFire = 31;
  }
  AIWeaponTemplate& edit() { return weaponTemplate; }
  bool isLive() const override { return true; }
  int32_t getAmmunition() const override { return ammunition; }
  int32_t ammunition;
};

class FakeMedicScene final : public IMedicScene {
 public:
  bool describeOwn(Bot&, MedicOwnView& out) override {
    out = own;
    return true;
  }
  void listFriends(Bot&, const Vec3&, std::vector<AIObjectHandle>& out) override { out = friends; }
  bool describe(Bot&, AIObjectHandle handle, MedicCandidateView& out) override {
    auto it = objects.find(handle);
    if (it == objects.end()) return false;
    out = it->second;
    return true;
  }
  bool sideOf(AIObjectHandle handle, int32_t& side) override {
    auto it = objects.find(handle);
    if (it == objects.end()) return false;
    side = it->second.side;
    return true;
  }
  float radioLevel(Bot&, int32_t) override { return 0.0f; }
  bool isPositionFree(Bot&, int32_t, const Vec2&) override { return true; }
  bool findFreePositionOnLine(Bot&, int32_t, const Vec2& from, const Vec2&, Vec2& found) override {
    found = from;
    return true;
  }
  FireOrderView order(Bot&, int32_t) override { return {}; }
  void refreshWeapons(Bot&) override { ++refreshed; }

  MedicOwnView own;
  std::vector<AIObjectHandle> friends;
  std::map<AIObjectHandle, MedicCandidateView> objects;
  int refreshed = 0;
};

class Medic : public ::testing::Test {
 protected:
  Medic() {
    buildCurveTables();
    settings.setMaxNBots(2);
    auto generator = std::make_unique<BBPMedicAssist>(c_id);
    plans = generator.get();
    part = std::make_unique<BBMedicAssist>(c_id, 0, std::move(generator), nullptr, nullptr);
    part->setScene(&world);
    plans->setScene(&world);
    bot = &bots.addBot(1);
    bot->setSide(1);
    world.own.handle = 100;
    world.own.side = 1;
    world.own.unit = true;
    world.own.mobile = true;
    world.own.searchType = 0;
    world.own.maxSpeed = 3.0f;
    world.own.weapons = {&kit};
    world.own.masks.look = 1u << 6;
    world.own.masks.drive = 3;
  }
  ~Medic() override {
    if (BotScript* plan = bot->getBotScript()) {
      BotScript::destroy(plan->getOwner(), plan);
      bot->setBotScript(nullptr);
    }
  }
  // A friendly soldier at the position, at the health.
  MedicCandidateView& soldier(AIObjectHandle handle, const Vec3& position, float health) {
    MedicCandidateView& view = world.objects[handle];
    view.handle = handle;
    view.side = 1;
    view.health = true;
    view.healthRatio = health;
    view.position = position;
    view.radius = 0.5f;
    view.temperature = 1.0f;
    view.soldier = true;
    world.friends.push_back(handle);
    return view;
  }

  test::FakeClock clock;
  AISettings settings;
  test::FakeBotManager bots;
  FakeMedicScene world;
  Healer kit{5, 10.0f, 20};
  BBPMedicAssist* plans = nullptr;
  std::unique_ptr<BBMedicAssist> part;
  Bot* bot = nullptr;
};

TEST_F(Medic, HealthBelowNinetyFiveAboveNoneIsACandidate) {
  struct Case {
    float health;
    bool chosen;
  } cases[] = {{0.949f, true}, {0.95f, false}, {0.0f, false}, {0.5f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    world.friends.clear();
    world.objects.clear();
    soldier(7, {5, 0, 0}, c.health);
    const float utility = part->updateUtility(*bot, true, 1.0f);
    EXPECT_EQ(part->getMedicTarget(*bot), c.chosen ? 7u : c_noAIObjectHandle);
    EXPECT_EQ(utility > 0.0f, c.chosen);
    EXPECT_TRUE(plans->isReady(bot->getIndex())) << "a full evaluation always hands its choice over";
  }
}

TEST_F(Medic, OnlyHealersWithMoreThanOneShotCount) {
  struct Case {
    int32_t ammunition;
    bool healing;
    bool counts;
  } cases[] = {{1, true, false}, {0, true, false}, {2, true, true}, {-1, true, true}, {20, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ammunition);
    Healer weapon(5, 10.0f, c.ammunition, c.healing);
    EXPECT_EQ(BBMedicAssist::isUsableHealer(&weapon), c.counts);
    world.own.weapons = {&weapon};
    world.friends.clear();
    world.objects.clear();
    soldier(7, {5, 0, 0}, 0.5f);
    part->updateUtility(*bot, true, 1.0f);
    EXPECT_EQ(part->getMedicTarget(*bot), c.counts ? 7u : c_noAIObjectHandle);
  }
  Healer rifle(5, 10.0f, 20, false);
  EXPECT_FALSE(BBMedicAssist::hasHealingWeapon({&rifle, nullptr}));
  EXPECT_TRUE(BBMedicAssist::hasHealingWeapon({&rifle, &kit}));
  EXPECT_FALSE(part->isApplicable(nullptr));
}

TEST_F(Medic, OverturnedObjectsAndTheAlwaysTargetedAreIgnored) {
  soldier(7, {5, 0, 0}, 0.5f).up = {0.0f, -1.0f, 0.0f};
  soldier(8, {6, 0, 0}, 0.5f).alwaysTargetSoldier = true;
  // Tipped 40 degrees: still upright enough.
  soldier(9, {30, 0, 0}, 0.5f).up = {0.6428f, 0.7660f, 0.0f};
  part->updateUtility(*bot, true, 1.0f);
  EXPECT_EQ(part->getMedicTarget(*bot), 9u);
}

TEST_F(Medic, DeepWaterDropsTheBehaviourAndItsTarget) {
  soldier(7, {5, 0, 0}, 0.5f);
  ASSERT_GT(part->updateUtility(*bot, true, 1.0f), 0.0f);
  world.own.waterDepth = 0.8f;
  EXPECT_EQ(part->updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_EQ(part->getMedicTarget(*bot), c_noAIObjectHandle);
  EXPECT_FALSE(plans->isReady(bot->getIndex()));
  EXPECT_TRUE(part->isReselectRequested(*bot));
  // A boat floats over it.
  world.own.naval = true;
  EXPECT_GT(part->updateUtility(*bot, true, 1.0f), 0.0f);
}

TEST_F(Medic, TheCheapRecheckDropsATargetThatIsGoneOrHostile) {
  soldier(7, {5, 0, 0}, 0.5f);
  const float utility = part->updateUtility(*bot, true, 1.0f);
  EXPECT_EQ(part->updateUtility(*bot, false, 1.0f), utility);
  world.objects[7].side = 2;
  EXPECT_EQ(part->updateUtility(*bot, false, 1.0f), 0.0f);
  EXPECT_FALSE(plans->isReady(bot->getIndex()));
}

TEST_F(Medic, ADamagedMedicHealsItselfWithAFireLoopAndNoMove) {
  soldier(100, {0, 0, 0}, 0.4f);
  soldier(7, {5, 0, 0}, 0.3f);
  part->updateUtility(*bot, true, 1.0f);
  ASSERT_EQ(part->getMedicTarget(*bot), 100u) << "at distance 0 the medic itself wins";
  BotScript* plan = plans->buildPlan(*bot);
  ASSERT_NE(plan, nullptr);
  bot->setBotScript(plan);
  EXPECT_EQ(printed(plan, *bot),
            "BAPSTSerial\n"
            "  BAPSTResetControls\n"
            "  BAPSTWhile\n"
            "    BAPSTParallel\n"
            "      BAPSTTriggerContinously NoTr StrtT \n"
            "      BAPSTTriggerContinously NoTr StrtF \n");
  const auto* root = dynamic_cast<const BAPInfoWrapperTarget*>(plan);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->target, 100u);
  EXPECT_FALSE(root->flagA);
  // The same target keeps the running plan.
  EXPECT_EQ(plans->buildPlan(*bot), plan);
}

TEST_F(Medic, AFriendIsWalkedToAndHealedWhileNear) {
  soldier(7, {50, 0, 0}, 0.3f);
  kit.edit().weaponActivate = 14;
  part->updateUtility(*bot, true, 1.0f);
  BotScript* plan = plans->buildPlan(*bot);
  ASSERT_NE(plan, nullptr);
  bot->setBotScript(plan);
  EXPECT_EQ(printed(plan, *bot),
            "BAPSTSerial\n"
            "  BAPSTParallel\n"
            "    BAPSTResetControls\n"
            "    BAPSTTrigger NoTr StrtT \n"
            "  BAPSTMoveToObject\n"
            "  BAPSTResetControls\n"
            "  BAPSTWhile\n"
            "    BAPSTParallel\n"
            "      BAPSTLookAt\n"
            "      BAPSTParallel\n"
            "        BAPSTTriggerContinously NoTr StrtT \n"
            "        BAPSTTriggerContinously NoTr StrtF \n");
  const auto* root = dynamic_cast<const BAPInfoWrapperTarget*>(plan);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->flagA) << "nobody controls the friend";
  std::vector<const BAPALookBase*> looks;
  collect(dynamic_cast<const BAPStatement*>(plan), looks);
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_FLOAT_EQ(looks[0]->getLookParameter(), 5.0f * 3.14159265f / 180.0f);
  // The heal is held down while the magazine holds more than two rounds and
  // the reload below that, neither stopped by itself, and the loop around
  // them is tested at every step: it ends as soon as the friend is healed,
  // gone or out of reach, which releases the buttons.
  std::vector<const BAPATriggerContinously*> holds;
  collect(dynamic_cast<const BAPStatement*>(plan), holds);
  ASSERT_EQ(holds.size(), 2u);
  EXPECT_EQ(holds[0]->getInput(), 31);
  EXPECT_NE(dynamic_cast<const BAPConNot*>(holds[0]->getPressCondition()), nullptr) << "not down to two rounds";
  EXPECT_EQ(holds[1]->getInput(), tes2::io::c_PIReload);
  EXPECT_NE(dynamic_cast<const BAPConWeaponMagAmmo*>(holds[1]->getPressCondition()), nullptr) << "down to two";
  for (const BAPATriggerContinously* hold : holds) {
    EXPECT_EQ(hold->getReleaseCondition(), nullptr);
    EXPECT_NE(dynamic_cast<const BAPConFalse*>(hold->getStopCondition()), nullptr);
  }
  std::vector<const BAPFlowCWhile*> loops;
  collect(dynamic_cast<const BAPStatement*>(plan), loops);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_FALSE(loops[0]->testsOnlyAfterBody());
}

// The walk ends within 0.9 of the pack's reach (9.5 from the friend's
// centre here), and the heal holds while he is within the whole reach (10.5)
// and below 95 %: a friend who shifts a little after the medic stopped is
// still healed, not walked to again in a new plan.
TEST_F(Medic, TheHealHoldsWhileTheFriendIsWithinThePacksReach) {
  soldier(7, {50, 0, 0}, 0.3f);
  part->updateUtility(*bot, true, 1.0f);
  BotScript* plan = plans->buildPlan(*bot);
  ASSERT_NE(plan, nullptr);
  bot->setBotScript(plan);
  std::vector<const BAPFlowCWhile*> loops;
  collect(dynamic_cast<const BAPStatement*>(plan), loops);
  ASSERT_EQ(loops.size(), 1u);
  ASSERT_NE(loops[0]->getCondition(), nullptr);
  struct Case {
    float distance, health;
    bool held;
  } cases[] = {{9.0f, 0.3f, true}, {10.2f, 0.3f, true}, {10.5f, 0.9f, true},
               {10.8f, 0.3f, false}, {5.0f, 0.96f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    test::SoldierBot medic;
    ObjectPlace friendPlace;
    friendPlace.position = {c.distance, 0.0f, 0.0f};
    friendPlace.predicted = friendPlace.position;
    friendPlace.hasCover = true;
    friendPlace.health = c.health;
    medic.places[7] = friendPlace;
    EXPECT_EQ(loops[0]->getCondition()->evaluate(medic), c.held);
  }
}

// The fire input 31 presses bit 31 alone and the reload its own bit; an activate
// input of none presses nothing.
TEST_F(Medic, TriggerMasksHoldOnlyTheInputsBit) {
  struct Case {
    int32_t activate;
    std::vector<uint64_t> masks;
  } cases[] = {{c_noPlayerInput, {uint64_t(1) << 31, uint64_t(1) << tes2::io::c_PIReload}},
               {14, {uint64_t(1) << 14, uint64_t(1) << 31, uint64_t(1) << tes2::io::c_PIReload}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activate);
    kit.edit().weaponActivate = c.activate;
    world.friends.clear();
    world.objects.clear();
    soldier(100, {0, 0, 0}, 0.4f);
    part->updateUtility(*bot, true, 1.0f);
    plans->setReady(bot->getIndex());
    if (BotScript* old = bot->getBotScript()) {
      BotScript::destroy(old->getOwner(), old);
      bot->setBotScript(nullptr);
    }
    BotScript* plan = plans->buildPlan(*bot);
    ASSERT_NE(plan, nullptr);
    bot->setBotScript(plan);
    std::vector<const BAPStatement*> triggers;
    collect(dynamic_cast<const BAPStatement*>(plan), triggers);
    std::vector<uint64_t> masks;
    for (const BAPStatement* trigger : triggers)
      if (trigger->getType() == BAPSTTrigger || trigger->getType() == BAPSTTriggerContinously)
        masks.push_back(trigger->getMask());
    EXPECT_EQ(masks, c.masks);
  }
}

TEST_F(Medic, NoFittingWeaponGivesNoPlanAndRefreshesTheWeapons) {
  soldier(7, {5, 0, 0}, 0.3f);
  part->updateUtility(*bot, true, 1.0f);
  kit.ammunition = 0;
  EXPECT_EQ(plans->buildPlan(*bot), nullptr);
  EXPECT_EQ(world.refreshed, 1);
}

// --- Scouting ---

class FakeScoutScene final : public IScoutScene {
 public:
  float now() override { return time; }
  bool describeOwn(Bot&, ScoutOwnView& out) override {
    out = own;
    return true;
  }
  void listDangers(Bot&, std::vector<ScoutRecord>& out) override { out = dangers; }
  void listEnemies(Bot&, std::vector<ScoutRecord>& out) override { out = enemies; }
  void listRemembered(Bot&, std::vector<ScoutRecord>& out) override { out = remembered; }
  void listInformation(Bot&, std::vector<ScoutRecord>& out) override { out = information; }
  bool withinRotationLimits(Bot&, const Vec3&) override { return reachable; }
  float radioLevel(Bot&, int32_t) override { return 0.0f; }
  float randomUnit() override { return random; }

  float time = 100.0f;
  ScoutOwnView own;
  std::vector<ScoutRecord> dangers, enemies, remembered, information;
  bool reachable = true;
  float random = 0.5f;
};

ScoutRecord danger(const Vec3& position, float threat, float time) {
  ScoutRecord record;
  record.position = position;
  record.threat.fill(threat);
  record.time = time;
  return record;
}

class Scout : public ::testing::Test {
 protected:
  Scout() {
    buildCurveTables();
    settings.setMaxNBots(2);
    auto generator = std::make_unique<BBPScoutInfantery>(c_id);
    plans = generator.get();
    part = std::make_unique<BBScout>(c_id, 0, std::move(generator), KindList{}, nullptr, nullptr);
    part->setScene(&world);
    plans->setScene(&world);
    bot = &bots.addBot(1);
    // Facing along x: its right axis is z.
    world.own.vehicleRight = {0.0f, 0.0f, 1.0f};
    world.own.turnable = true;
    world.own.soldier = true;
    world.own.lookMask = 1u << 6;
  }
  ~Scout() override {
    if (BotScript* plan = bot->getBotScript()) {
      BotScript::destroy(plan->getOwner(), plan);
      bot->setBotScript(nullptr);
    }
  }

  test::FakeClock clock;
  AISettings settings;
  test::FakeBotManager bots;
  FakeScoutScene world;
  BBPScoutInfantery* plans = nullptr;
  std::unique_ptr<BBScout> part;
  Bot* bot = nullptr;
};

TEST(ScoutSectors, EachOffsetFallsInOneSectorOfEachSet) {
  struct Case {
    Vec3 d;
    int32_t first, second;
  } cases[] = {{{1, 0, 1}, 2, 4},  {{0, 0, 1}, 0, 4},  {{0, 0, -1}, 1, 6}, {{-1, 0, 0}, 3, 7},
               {{1, 0, -1}, 2, 6}, {{-1, 0, -1}, 1, 5}, {{-1, 0, 1}, 0, 7}, {{5, 0, 0}, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.z);
    EXPECT_EQ(BBScout::firstSectorOf(c.d), c.first);
    EXPECT_EQ(BBScout::secondSectorOf(c.d), c.second);
  }
  const int32_t directions[8] = {0, 2, 1, 3, 4, 6, 5, 7};
  for (int32_t s = 0; s < 8; ++s) EXPECT_EQ(BBScout::viewDirectionOf(s), directions[s]);
  // Turned by an upright object's up axis each base points into its sector.
  for (int32_t s = 0; s < 8; ++s) {
    const Vec3 d = cross(Vec3{0, 1, 0}, BBScout::sectorBase(s));
    EXPECT_TRUE(BBScout::firstSectorOf(d) == s || BBScout::secondSectorOf(d) == s) << s;
  }
}

// With nothing known, the sector whose view direction went unwatched longest wins.
TEST_F(Scout, TheLeastRecentlyWatchedSectorWins) {
  // Askew, so that no sector lies along the body's axis.
  world.own.vehicleRight = {0.958f, 0.0f, 0.287f};
  int checked = 0;
  for (int32_t keep = 0; keep < 8; ++keep) {
    SCOPED_TRACE(keep);
    clock.time += 10.0f;
    bot->updateViewSectors();
    if (!(bot->getViewSectorTime(keep) > 0.0f)) continue;
    for (int32_t direction = 0; direction < 8; ++direction)
      if (direction != keep) bot->clearViewSectorTime(direction);
    part->updateUtility(*bot, true, 1.0f);
    const int32_t chosen = part->getPreviousSector(*bot);
    EXPECT_EQ(BBScout::viewDirectionOf(chosen), keep);
    EXPECT_TRUE(plans->isReady(bot->getIndex()));
    ++checked;
  }
  // The directions in the bot's view stay watched and are skipped.
  EXPECT_GE(checked, 4);
}

TEST_F(Scout, ATieKeepsThePreviousSectorElseDrawsAmongTheTied) {
  // Equal dangers in sectors 2 and 4, and 3 and 5.
  world.dangers = {danger({10, 0, 1}, 1.0f, 100.0f), danger({-10, 0, -1}, 1.0f, 100.0f)};
  world.random = 0.9f;  // floor(0.9 x 3.99) = 3: the last of 2, 3, 4, 5
  part->updateUtility(*bot, true, 1.0f);
  EXPECT_EQ(part->getPreviousSector(*bot), 5);
  world.random = 0.0f;
  part->updateUtility(*bot, true, 1.0f);
  EXPECT_EQ(part->getPreviousSector(*bot), 5) << "the previous sector stays";
}

TEST_F(Scout, ADirectionAlongTheVehicleAxisGivesNothing) {
  world.dangers = {danger({10, 0, 0}, 1.0f, 100.0f)};
  world.dangers.push_back(danger({10, 0, 0}, 1.0f, 100.0f));
  world.random = 0.5f;
  world.own.vehicleRight = {0.0f, 0.0f, 1.0f};  // the danger lies straight ahead
  EXPECT_EQ(part->updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_EQ(part->getPreviousSector(*bot), -1);
  world.own.vehicleRight = {1.0f, 0.0f, 0.0f};  // now it lies to the side
  EXPECT_GT(part->updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_EQ(part->getPreviousSector(*bot), 2);
  EXPECT_NEAR(plans->getLookDirection(bot->getIndex()).x, 1.0f, 1e-6f);
  const AIObjectInformation* point = resolveAIObject(part->getScoutPoint(*bot));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->getPosition(), Vec3(10, 0, 0)) << "the scout point moves to the source";
}

TEST_F(Scout, ADangerEntryCountsAtLeastATenth) {
  world.own.vehicleRight = {1.0f, 0.0f, 0.0f};
  for (int i = 0; i < 7; ++i) world.dangers.push_back(danger({10, 0, 1}, 1.0f, 0.0f));
  // Each weighs 1 / 101 but counts 0.1: 0.7 in each of two sectors, factor 0.75.
  EXPECT_FLOAT_EQ(part->updateUtility(*bot, true, 1.0f), curveLookupStep(0.1f * 1.4f * 0.75f));
  EXPECT_GT(curveLookupStep(0.1f * 1.4f * 0.75f), curveLookupStep(0.1f * 14.0f / 101.0f * 0.75f));
}

TEST_F(Scout, ATurretThatCannotReachTheDirectionGivesNothing) {
  world.own.vehicleRight = {1.0f, 0.0f, 0.0f};
  world.own.turnable = false;
  world.reachable = false;
  world.dangers = {danger({10, 0, 1}, 5.0f, 100.0f)};
  EXPECT_EQ(part->updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_FALSE(plans->isReady(bot->getIndex()));
  world.reachable = true;
  EXPECT_GT(part->updateUtility(*bot, true, 1.0f), 0.0f);
  EXPECT_TRUE(plans->isReady(bot->getIndex()));
}

TEST_F(Scout, AnAircraftCountsOnlyForTheAirCapable) {
  world.own.vehicleRight = {1.0f, 0.0f, 0.0f};
  ScoutRecord plane = danger({10, 0, 1}, 5.0f, 100.0f);
  plane.seen = true;
  plane.air = true;
  world.enemies = {plane};
  EXPECT_EQ(part->updateUtility(*bot, true, 1.0f), 0.0f) << "no unwatched time, no danger: nothing scores";
  world.own.airCapable = true;
  EXPECT_GT(part->updateUtility(*bot, true, 1.0f), 0.0f);
}

TEST_F(Scout, PlansLookAndSenseAndAreKeptForTheSameDirection) {
  world.own.vehicleRight = {1.0f, 0.0f, 0.0f};
  world.dangers = {danger({10, 0, 1}, 5.0f, 100.0f)};
  part->updateUtility(*bot, true, 1.0f);
  BotScript* plan = plans->buildPlan(*bot);
  ASSERT_NE(plan, nullptr);
  bot->setBotScript(plan);
  EXPECT_EQ(printed(plan, *bot),
            "BAPSTSerial\n"
            "  BAPSTResetControls\n"
            "  BAPSTParallel\n"
            "    BAPSTICScout\n"
            "    BAPSTLookAt\n"
            "    BAPSTSense\n"
            "    BAPSTSoldierPose\n");
  ASSERT_NE(dynamic_cast<const BAPInfoWrapperDirection*>(plan), nullptr);
  EXPECT_EQ(plans->buildPlan(*bot), plan);
  // A vehicle that turns looks alone while its mount reaches, else turns.
  BBPScout vehicle(c_id);
  vehicle.setScene(&world);
  vehicle.setLookDirection({2, 0, 0}, bot->getIndex());
  EXPECT_EQ(vehicle.getLookDirection(bot->getIndex()), Vec3(1, 0, 0));
  BotScript::destroy(plan->getOwner(), plan);
  bot->setBotScript(nullptr);
  BotScript* turning = vehicle.buildPlan(*bot);
  ASSERT_NE(turning, nullptr);
  bot->setBotScript(turning);
  EXPECT_EQ(printed(turning, *bot),
            "BAPSTParallel\n"
            "  BAPSTResetControls\n"
            "  BAPSTIf(If)\n"
            "    BAPSTParallel\n"
            "      BAPSTICScout\n"
            "      BAPSTLookAt\n"
            "      BAPSTSense\n"
            "  BAPSTIf(Else)\n"
            "    BAPSTTurn\n");
}

}  // namespace
}  // namespace orka::ks::ai
