#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/core/Random.h"
#include "engine/world/Player.h"
#include "game/module/WorldSize.h"
#include "tests/ai/bot/AIMainDoubles.h"

namespace orka::ks::ai {
namespace {

using test::CallLog;
using test::FakeCounter;
using test::RecordingParts;

class AIMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.setMaxNBots(20);
    settings.setNSides(2);
    settings.setWorldMapSize(2048.0f, 1024.0f);
    tes2::world::g_game = &game;
    auto p = std::make_unique<RecordingParts>(log, counter);
    parts = p.get();
    ai = std::make_unique<AIMain>(std::move(p), counter);
  }
  void TearDown() override {
    ai.reset();
    tes2::world::g_game = nullptr;
  }

  // One server step of 1/30 s.
  void step() {
    ai->addTime(1.0f / 30.0f);
    ai->update();
  }
  // The ring read back oldest first.
  static std::vector<std::string> lastCrumbs() {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= AIBreadcrumbs::c_size; ++i) {
      const char* label = AIBreadcrumbs::at(AIBreadcrumbs::index() + i).label;
      out.push_back(label ? label : "");
    }
    return out;
  }
  static std::vector<std::string> lastEight(const std::vector<std::string>& all) {
    return {all.end() - AIBreadcrumbs::c_size, all.end()};
  }

  FakeCounter counter;
  CallLog log;
  AISettings settings;
  test::EffectGame game{counter};
  RecordingParts* parts = nullptr;
  std::unique_ptr<AIMain> ai;
};

TEST_F(AIMainTest, IsTheProgramsAIAndClockWhileItLives) {
  EXPECT_EQ(getAIMain(), ai.get());
  EXPECT_EQ(tes2::world::g_aiMain, static_cast<tes2::world::IAIMain*>(ai.get()));
  EXPECT_EQ(AIClock::instance(), static_cast<AIClock*>(ai.get()));
  EXPECT_FALSE(ai->isActive());
  EXPECT_EQ(ai->init(), "AIMain initiated.");
  EXPECT_TRUE(ai->isActive());
  EXPECT_NE(IAIWorld::instance(), nullptr);
  ai.reset();
  EXPECT_EQ(getAIMain(), nullptr);
  EXPECT_EQ(tes2::world::g_aiMain, nullptr);
  EXPECT_EQ(AIClock::instance(), nullptr);
  EXPECT_EQ(IAIWorld::instance(), nullptr);
}

TEST_F(AIMainTest, RealTimeCountsFromTheObjectsMakingWhileElapsedRestartsEachUpdate) {
  EXPECT_EQ(ai->realTime(), 0.0);
  counter.ticks += 250'000;  // a quarter second before the first update
  step();
  EXPECT_DOUBLE_EQ(ai->realTime(), 0.25);
  EXPECT_EQ(ai->elapsed(), 0.0);
  counter.ticks += 100'000;
  EXPECT_DOUBLE_EQ(ai->elapsed(), 0.1);
  step();
  EXPECT_EQ(ai->elapsed(), 0.0);
  EXPECT_DOUBLE_EQ(ai->realTime(), 0.35);
  // A level restart leaves the real time running.
  ai->reset();
  EXPECT_DOUBLE_EQ(ai->realTime(), 0.35);
}

// Ten minutes of steps: a float sum of them is 0.0006 s off, and a length
// measured across 3 s of them at the end is off by as much again.
TEST_F(AIMainTest, TheClockSumsItsStepsWithoutDrift) {
  constexpr float c_step = 1.0f / 30.0f;
  for (int i = 0; i < 18000; ++i) ai->addTime(c_step);
  EXPECT_NEAR(ai->exactNow(), 18000.0 * double(c_step), 1e-6);
  EXPECT_EQ(ai->now(), static_cast<float>(ai->exactNow()));
  const double start = ai->exactNow();
  for (int i = 0; i < 90; ++i) ai->addTime(c_step);
  EXPECT_NEAR(ai->exactNow() - start, 90.0 * double(c_step), 1e-9);
}

TEST_F(AIMainTest, ClockQueueAndGridFromTheWorldSize) {
  ai->addTime(0.25f);
  ai->addTime(0.5f);
  EXPECT_FLOAT_EQ(ai->now(), 0.75f);
  EXPECT_FLOAT_EQ(ai->frameTime(), 0.5f);
  ai->resetTime();
  EXPECT_EQ(ai->now(), 0.0f);

  ai->pushQueuedValue(5);
  ai->pushQueuedValue(6);
  EXPECT_EQ(ai->popQueuedValue(), 5u);
  EXPECT_EQ(ai->popQueuedValue(), 6u);
  EXPECT_EQ(ai->popQueuedValue(), 0u);

  // x first, then 32 (size 1, mask 0), then z.
  const PathfindingGrid& grid = getPathfindingGrid();
  EXPECT_EQ(grid.width, (std::array<uint32_t, 3>{11, 32, 10}));
  EXPECT_EQ(grid.size, (std::array<uint32_t, 3>{2048, 1, 1024}));
  EXPECT_EQ(grid.mask, (std::array<uint32_t, 3>{2047, 0, 1023}));
  EXPECT_EQ(grid.inverseScale, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));

  // A world size never set gives width 0 instead of the log of a negative.
  settings.setWorldMapSize(-1.0f, std::numeric_limits<float>::quiet_NaN());
  ai->reset();
  EXPECT_EQ(getPathfindingGrid().width, (std::array<uint32_t, 3>{0, 32, 0}));
}

TEST_F(AIMainTest, GridWidthIsTheLogOfTheExtentWithATenthOfSlack) {
  const struct {
    float extent;
    uint32_t width;
  } cases[] = {{1024.0f, 10}, {1000.0f, 10}, {960.0f, 10}, {950.0f, 9}};
  for (const auto& c : cases) {
    settings.setWorldMapSize(c.extent, 4096.0f);
    ai->reset();
    EXPECT_EQ(getPathfindingGrid().width, (std::array<uint32_t, 3>{c.width, 32, 12})) << c.extent;
    EXPECT_EQ(getPathfindingGrid().mask[0], (1u << c.width) - 1u) << c.extent;
  }
}

TEST_F(AIMainTest, ScheduleBudgetsAndAlternatingSides) {
  const double budget = (1.0f / 30.0f) * 0.2;
  step();
  ASSERT_EQ(parts->bots->budgets.size(), 1u);
  EXPECT_DOUBLE_EQ(parts->bots->budgets[0], budget * 0.95);

  ai->createSAI();
  ai->setSAIEnabled(true);
  log.clear();
  step();
  step();
  step();
  EXPECT_EQ(log, (CallLog{"sai1", "events", "bots", "debug", "sai2", "events", "bots", "debug", "sai1", "events",
                          "bots", "debug"}));
  EXPECT_DOUBLE_EQ(parts->bots->budgets[1], budget * 0.875 * 0.95);
  EXPECT_FLOAT_EQ(parts->sai[0]->budgets[0], float(budget * 0.125 * 0.95));
  EXPECT_FLOAT_EQ(parts->sai[1]->budgets[0], float(budget * 0.125 * 0.95));
}

TEST_F(AIMainTest, BreadcrumbsFollowTheSchedule) {
  const std::vector<std::string> full = {"AI Begin",
                                         "BotManager::actionBegin",
                                         "BotManager::actionEnd",
                                         "AILODManager::updatePlayersBegin",
                                         "AILODManager::updatePlayersEnd",
                                         "AILODManager::updateBotsBegin",
                                         "AILODManager::updateBotsEnd",
                                         "AIRadio::updateRadioBegin",
                                         "AIRadio::updateRadioEnd",
                                         "AIDebugRenderer::updateBegin",
                                         "AIDebugRenderer::updateEnd",
                                         "AI End"};
  step();
  EXPECT_EQ(lastCrumbs(), lastEight(full));

  // With the strategic AI on and any work over a zero budget, the update
  // ends at the check after the radio: no effects, no debug renderer.
  ai->createSAI();
  ai->setSAIEnabled(true);
  double zero = 0.0;
  ai->setTimeShare(zero);
  parts->bots->actionCost = 1;
  ai->queueEffect({1, 2, 3}, 0, 0);
  std::vector<std::string> atAction;
  parts->bots->onAction = [&] { atAction = lastCrumbs(); };
  log.clear();
  step();
  const std::vector<std::string> cut = {"AI Begin",
                                        "SAI::updateBegin",
                                        "SAI::updateEnd",
                                        "BotManager::actionBegin",
                                        "BotManager::actionEnd",
                                        "AILODManager::updatePlayersBegin",
                                        "AILODManager::updatePlayersEnd",
                                        "AILODManager::updateBotsBegin",
                                        "AILODManager::updateBotsEnd",
                                        "AIRadio::updateRadioBegin",
                                        "AIRadio::updateRadioEnd"};
  EXPECT_EQ(lastCrumbs(), lastEight(cut));
  // The start of the update, as it stood when the bots ran.
  EXPECT_EQ(std::vector<std::string>(atAction.end() - 4, atAction.end()),
            std::vector<std::string>(cut.begin(), cut.begin() + 4));
  EXPECT_EQ(log, (CallLog{"sai1", "events", "bots"}));
  EXPECT_EQ(ai->getPendingEffects().size(), 1u);
}

TEST_F(AIMainTest, TimeShareAcceptsOnlyZeroToOne) {
  struct Case {
    double share;
    double expected;
  };
  for (const Case& c : {Case{1.5, 0.2}, Case{-0.1, 0.2}, Case{std::numeric_limits<double>::quiet_NaN(), 0.2},
                        Case{0.0, 0.0}, Case{1.0, 1.0}}) {
    double share = 0.2;
    ai->setTimeShare(share);
    share = c.share;
    ai->setTimeShare(share);
    EXPECT_EQ(ai->getTimeShare(), c.expected) << c.share;
  }
}

TEST_F(AIMainTest, ComponentSharesSplitBySum) {
  ai->setComponentShares(3, 1);
  EXPECT_DOUBLE_EQ(ai->getBotManagerShare(), 0.75);
  EXPECT_DOUBLE_EQ(ai->getSAIShare(), 0.25);
  ai->setComponentShares(0, 0);
  EXPECT_DOUBLE_EQ(ai->getBotManagerShare(), 0.75);
  EXPECT_DOUBLE_EQ(ai->getSAIShare(), 0.25);
  // A sum past 32 bits still splits into shares that add up to 1.
  ai->setComponentShares(UINT32_MAX, 1);
  EXPECT_LE(ai->getBotManagerShare(), 1.0);
  EXPECT_DOUBLE_EQ(ai->getBotManagerShare() + ai->getSAIShare(), 1.0);
}

TEST_F(AIMainTest, EffectsWaitForTimeAndDropWhatDoesNotFit) {
  for (float x : {1.0f, 2.0f, 3.0f}) ai->queueEffect({x, 0, 0}, 1, 2);

  // The bots overrun the whole budget (about 6.7 ms): the effects stay.
  parts->bots->actionCost = 10000;
  step();
  EXPECT_TRUE(game.effects.empty());
  EXPECT_EQ(ai->getPendingEffects().size(), 3u);

  // Time for one: it is made along +y, the others are dropped.
  parts->bots->actionCost = 0;
  game.effectCost = 10000;
  step();
  ASSERT_EQ(game.effects.size(), 1u);
  EXPECT_EQ(game.effects[0].x, 1.0f);
  EXPECT_EQ(game.lastDirection.y, 1.0f);
  EXPECT_TRUE(ai->getPendingEffects().empty());

  // With time to spare every queued effect is made.
  game.effectCost = 0;
  for (float x : {4.0f, 5.0f}) ai->queueEffect({x, 0, 0}, 1, 2);
  step();
  EXPECT_EQ(game.effects.size(), 3u);
}

TEST_F(AIMainTest, BotLoadGrowsHalfAsFastFromEightBots) {
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(ai->addBot(BotRequest{nullptr, 1}));
  EXPECT_EQ(std::vector<int>(parts->pathfinding->loads.end() - 3, parts->pathfinding->loads.end()),
            (std::vector<int>{7, 4, 4}));
  EXPECT_EQ(ai->getPlanStats().size(), 9u);

  ai->reset();
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(ai->addUnspawnedBot(nullptr, 2, nullptr, nullptr));
  EXPECT_EQ(std::vector<int>(parts->pathfinding->loads.end() - 3, parts->pathfinding->loads.end()),
            (std::vector<int>{7, 4, 5}));
}

TEST_F(AIMainTest, BotBookkeepingAndLimits) {
  ai->createSAI();
  settings.setMaxNBots(2);
  // A real player: a bot's link marks the player it plays.
  tes2::world::Player* player = new tes2::world::Player();
  log.clear();
  EXPECT_TRUE(ai->addBot(player, 1, "a"));  // no pooled bot: made unspawned
  EXPECT_TRUE(ai->addUnspawnedBot(nullptr, 0, nullptr, nullptr));  // side 0: no strategic AI told
  EXPECT_FALSE(ai->addUnspawnedBot(nullptr, 2, nullptr, nullptr));
  EXPECT_FALSE(ai->addBot(nullptr, 1, "b"));
  EXPECT_EQ(log, CallLog{"sai1.add0"});
  EXPECT_EQ(parts->bots->bots.size(), 2u);
  for (const auto* stats : {&ai->getPlanStats(), &ai->getDecisionStats(), &ai->getSensingStats()})
    EXPECT_EQ(stats->size(), 2u);
  EXPECT_EQ(ai->getBehavioursPerDecision().size(), 2u);
  EXPECT_EQ(parts->pathfinding->loads, (std::vector<int>{1, 2}));

  // A pooled bot needs none of the bookkeeping.
  parts->bots->pooled = true;
  EXPECT_TRUE(ai->addBot(player, 1, "c"));
  EXPECT_EQ(ai->getPlanStats().size(), 2u);

  // Removal tells the strategic AI of the bot's side and gives the player.
  int32_t id = 0;
  EXPECT_FALSE(ai->removeBotOfSide(id, 1));
  EXPECT_EQ(id, -1);
  EXPECT_FALSE(ai->removeBotOfPlayer(201));
  parts->bots->deactivated = 0;
  log.clear();
  EXPECT_TRUE(ai->removeBotOfSide(id, 1));
  EXPECT_EQ(id, 201);
  EXPECT_TRUE(ai->removeBotOfPlayer(201));
  EXPECT_FALSE(ai->removeBotOfSide(id, 3));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(log, (CallLog{"sai1.remove0", "sai1.remove0"}));
  // An index the manager answers outside its pool is not read.
  parts->bots->deactivated = 7;
  EXPECT_TRUE(ai->removeBotOfPlayer(5));
  parts->bots->bots.clear();
  player->release();
}

TEST_F(AIMainTest, DrawVisibleForOneSecondOfAITime) {
  EXPECT_FALSE(ai->isDrawVisible());
  EXPECT_FALSE(ai->isTextVisible());
  ai->addTime(5.0f);
  ai->draw(nullptr);
  EXPECT_TRUE(ai->isDrawVisible());
  EXPECT_FALSE(ai->isTextVisible());
  ai->addTime(0.99f);
  EXPECT_TRUE(ai->isDrawVisible());
  ai->addTime(0.02f);
  EXPECT_FALSE(ai->isDrawVisible());
}

TEST_F(AIMainTest, RestartMapStopsRestartingSidesAfterAFailure) {
  ai->createSAI();
  parts->sai[0]->restartResult = false;
  log.clear();
  EXPECT_FALSE(ai->restartMap());
  EXPECT_EQ(log, (CallLog{"sai1.restart", "events.restart"}));
}

TEST_F(AIMainTest, ExitVehicleStampsOnlyUnits) {
  AITemplate unitTemplate("Tank"), plainTemplate("Crate");
  auto* unitPlugIn = new AIUnitPlugIn();
  unitTemplate.addPlugIn(unitPlugIn);
  unitPlugIn->release();
  auto* physical = new AIPhysicalPlugIn();
  plainTemplate.addPlugIn(physical);
  physical->release();
  AIObjectAdapter* stamped = unitTemplate.createAIObject(0, nullptr);
  AIObjectAdapter* other = plainTemplate.createAIObject(0, nullptr);
  ai->addTime(12.5f);
  ai->exitVehicle(stamped);
  ai->exitVehicle(other);
  ai->exitVehicle(nullptr);
  auto* unit = dynamic_cast<UnitObjectPart*>(stamped->getPart(AITemplate::c_unit));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->lastExitTime, 12.5f);
  EXPECT_EQ(other->getPart(AITemplate::c_unit), nullptr);
  stamped->release();
  other->release();
}

TEST_F(AIMainTest, CameraAttachesOnlyToABot) {
  ai->setAttachCamera(true);
  EXPECT_FALSE(ai->isCameraAttached());
  for (int i = 0; i < 3; ++i) ai->addBot(BotRequest{nullptr, 1});
  ai->setAttachCamera(true);
  ASSERT_TRUE(ai->isCameraAttached());
  // Three bots: the cycle rides with each in turn and comes back to the first.
  for (uint32_t next : {1u, 2u, 0u}) {
    ai->attachCameraCycle();
    EXPECT_EQ(ai->getAttachedBot(), next);
  }
}

TEST_F(AIMainTest, ResetRestoresTheLevelStartAndRemakesComponents) {
  ai->setComponentShares(1, 1);
  double share = 0.5;
  ai->setTimeShare(share);
  ai->setStatsWindow(9.0);
  ai->setRenderSide(2);
  ai->setSAIMapXDimension(64);
  ai->init();
  ai->createSAI();
  ai->createSAI();  // replaces (and frees) the first pair
  ai->setSAIEnabled(true);
  ai->addTime(3.0f);
  const int madeBefore = parts->made;
  log.clear();

  EXPECT_TRUE(ai->reset());
  EXPECT_DOUBLE_EQ(ai->getTimeShare(), 0.2);
  EXPECT_DOUBLE_EQ(ai->getBotManagerShare(), 0.75);
  EXPECT_DOUBLE_EQ(ai->getSAIShare(), 0.25);
  EXPECT_DOUBLE_EQ(ai->getStatsWindow(), 3.0);
  EXPECT_EQ(ai->getRenderSide(), 1);
  EXPECT_EQ(ai->getSAIMapXDimension(), 32);
  EXPECT_FALSE(ai->isActive());
  EXPECT_FALSE(ai->isSAIEnabled());
  EXPECT_EQ(ai->now(), 0.0f);
  EXPECT_EQ(ai->getSAI(1), nullptr);
  EXPECT_EQ(ai->getSAI(2), nullptr);
  // Event memory, pathfinding, debug renderer and bot manager made again,
  // then told to reset.
  EXPECT_EQ(parts->made, madeBefore + 4);
  EXPECT_EQ(log, (CallLog{"debug.reset", "pathfinding.reset", "bots.reset"}));
  EXPECT_NE(ai->getBotManager(), nullptr);
  EXPECT_NE(IAIWorld::instance(), nullptr);

  // The strategic AI comes back only through createSAI.
  ai->createSAI();
  ai->createSAI();
  EXPECT_EQ(ai->getSAI(2), parts->sai[1]);
  EXPECT_EQ(ai->getSAI(3), nullptr);
}

TEST(AIMainInert, RunsWithTheStandInComponents) {
  AISettings settings;
  settings.setNSides(2);
  settings.setMaxNBots(4);
  AIMain ai;
  ai.init();
  ASSERT_NE(ai.getAIWorld(), nullptr);
  EXPECT_NE(ai.getAIWorld()->getAimer(), nullptr) << "the ballistic line test has its aimer";
  ai.createSAI();
  ai.setSAIEnabled(true);
  ai.queueEffect({0, 0, 0}, 0, 0);
  for (int i = 0; i < 3; ++i) {
    ai.addTime(1.0f / 30.0f);
    EXPECT_TRUE(ai.update());
  }
  // The real manager makes the bot, and the AI books it.
  EXPECT_TRUE(ai.addUnspawnedBot(nullptr, 1, nullptr, nullptr));
  EXPECT_EQ(ai.getPlanStats().size(), 1u);
  EXPECT_TRUE(ai.restartMap());
}

TEST_F(AIMainTest, StrategicMapsCoverTheLevelsWorldSize) {
  const float before = orka::ks::g_worldSize;
  orka::ks::g_worldSize = 1024.0f;
  ai->createSAI();
  orka::ks::g_worldSize = before;
  for (int side = 1; side <= 2; ++side) {
    const SAIMap& map = ai->getSAI(side)->getMap();
    EXPECT_EQ(map.getMinX(), 0.0f);
    EXPECT_EQ(map.getMinZ(), 0.0f);
    EXPECT_EQ(map.getMaxX(), 1024.0f) << side;
    EXPECT_EQ(map.getMaxZ(), 1024.0f) << side;
  }
}

// Side 1 spawns at group 4 in a hot area or at group 9 in a cold one.
class TwoGroupWorld final : public AIWorld {
 public:
  std::vector<uint32_t> getSpawnGroupsOfTeam(int32_t team) override {
    return team == 1 ? std::vector<uint32_t>{4, 9} : std::vector<uint32_t>{};
  }
  tes2::Vec3 getSpawnGroupPosition(uint32_t group) override {
    return group == 4 ? tes2::Vec3{50, 0, 50} : tes2::Vec3{500, 0, 50};
  }
  bool canBotSpawnAt(int32_t, uint32_t) override { return true; }
  void findInformationInCircle(std::vector<AIObjectHandle>&, const tes2::Vec3&, float, int32_t, bool,
                               const IInformationPredicate*) override {}
};

TEST_F(AIMainTest, TheServersSpawnGroupComesFromTheSidesLottery) {
  TwoGroupWorld world;
  StrategicAreaManager& areas = getStrategicAreaManager();
  areas.clearAll();
  ASSERT_TRUE(areas.createArea("Hot", {40, 40}, {50, 50}, 0.0f));
  ASSERT_TRUE(areas.createArea("Cold", {490, 40}, {500, 50}, 0.0f));
  areas.getAreaByName("Hot")->radius[1] = areas.getAreaByName("Cold")->radius[1] = 100.0f;
  areas.getAreaByName("Hot")->temperature[1] = 10.0f;
  areas.getAreaByName("Cold")->temperature[1] = 0.0f;
  tes2::world::IAIMain& main = *ai;
  EXPECT_EQ(main.chooseSpawnGroup(1), 0) << "no strategic AI yet: the server's own choice";
  ai->createSAI();
  tes2::sharedRandom().setSeed(99);
  for (int i = 0; i < 20; ++i) {
    tes2::Random copy = tes2::sharedRandom();
    const uint32_t u = ((uint32_t(copy.next()) | 128u) >> 7) + 1u;
    const SAI& sai = *ai->getSAI(1);
    // Weights 11 and 1 of 12, less the bots already sent to each group.
    const int32_t expected = SAI::drawSpawnCandidate(
        {{4, 10.0f, -float(sai.getOrderCount(4))}, {9, 0.0f, -float(sai.getOrderCount(9))}}, u);
    EXPECT_EQ(main.chooseSpawnGroup(1), expected == 0 ? 4 : 9) << i;
  }
  EXPECT_EQ(main.chooseSpawnGroup(2), 0) << "a side without groups";
  areas.clearAll();
}

}  // namespace
}  // namespace orka::ks::ai
