// The strategic AI of a side: its cycle, strategy lottery, bot records,
// strategic map, side values and the distribution's choices.
#include "ai/bot/strategy/SAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/debug/SAIMapView.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "engine/core/Random.h"
#include "engine/world/IAIMain.h"
#include "tests/ai/bot/AIDoubles.h"

using namespace orka::ks::ai;
using orka::ks::ai::test::FakeBotManager;
using orka::ks::ai::test::FakeClock;
namespace tes2 = orka::tes2;

namespace {

// Heats come from a table the test sets, per strategy.
class TableSAI final : public SAI {
 public:
  explicit TableSAI(int side) : SAI(side, 1, 1, 0, 0, 4096, 4096) {}
  std::map<const Strategy*, float> heats;

 protected:
  float evaluateStrategyHeat(const StrategyRecord& record, const float*, const float*) override {
    auto it = heats.find(record.strategy);
    return it == heats.end() ? 0.0f : it->second;
  }
};

class SAITest : public ::testing::Test {
 protected:
  void SetUp() override {
    areas.clearAll();
    getStrategyManager().reset();
    settings.setMaxNBots(8);
    settings.setSAIUpdateFrequency(35.0f);
    tes2::sharedRandom().setSeed(12345);
  }
  void TearDown() override {
    areas.clearAll();
    getStrategyManager().reset();
  }
  Strategy* strategy(const std::string& name) {
    getStrategyManager().createStrategy(name);
    return getStrategyManager().findStrategy(name);
  }
  StrategicArea* area(const std::string& name, float x, float z) {
    EXPECT_TRUE(areas.createArea(name, {x - 10, z - 10}, {x, z}, 0.0f));
    return areas.getAreaByName(name);
  }
  Bot& bot(int side, bool dead = false) {
    Bot& b = botManager.addBot(side);
    b.setSide(side);
    b.setDisabled(dead);
    return b;
  }
  // Runs the cycle one stage per call until it reaches the stage.
  std::vector<int32_t> runUntil(SAI& sai, int32_t stage, int limit = 200) {
    std::vector<int32_t> seen{sai.getStage()};
    for (int i = 0; i < limit && !(seen.size() > 1 && seen.back() == stage); ++i) {
      sai.update(-1.0f);
      if (sai.getStage() != seen.back()) seen.push_back(sai.getStage());
    }
    return seen;
  }
  FakeClock clock;
  AISettings settings;
  FakeBotManager botManager;
  StrategicAreaManager& areas = getStrategicAreaManager();
};

TEST_F(SAITest, TheCycleRunsItsStagesAndStageThreeWaitsForThePeriod) {
  for (int i = 0; i < 6; ++i) area("A" + std::to_string(i), 100.0f * float(i) + 50, 50);
  TableSAI sai(1);
  Strategy* s = strategy("Hold");
  sai.addStrategy(s);
  // No area held: the cycle goes by the distribution without areas.
  EXPECT_EQ(runUntil(sai, 18), (std::vector<int32_t>{18, 0, 2, 1, 3, 5, 6, 7, 8, 9, 10, 14, 18}));
  EXPECT_EQ(sai.getLastStrategicUpdate(), 0.0f);

  // The side holds an area: through 11, 12 and 13. Stage 3 waits out 35 s.
  areas.getArea(0)->setStatus(1, StatusMap::Owned);
  runUntil(sai, 3);
  clock.time = 35.0f;
  for (int i = 0; i < 5; ++i) sai.update(-1.0f);
  EXPECT_EQ(sai.getStage(), 3) << "35 s are not more than the period";
  clock.time = 35.5f;
  EXPECT_EQ(runUntil(sai, 18), (std::vector<int32_t>{3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18}));
  EXPECT_EQ(sai.getLastStrategicUpdate(), 35.5f);

  // A restart returns to the first stage and cools the strategies.
  sai.setStrategyHeat(0, {4.0f, 5.0f});
  EXPECT_TRUE(sai.restartMap());
  EXPECT_EQ(sai.getStage(), 18);
  EXPECT_EQ(sai.getLastStrategicUpdate(), -1000.0f);
  EXPECT_EQ(sai.getStrategyHeat(0).x, 0.0f);
  EXPECT_EQ(sai.getCurrentStrategy(), s) << "the current strategy stays";
}

TEST_F(SAITest, TheLotteryDrawsByHeat) {
  TableSAI sai(1);
  EXPECT_EQ(sai.drawStrategy(1000), -1);
  sai.addStrategy(strategy("A"));
  sai.addStrategy(strategy("B"));
  EXPECT_EQ(sai.getCurrentStrategyIndex(), 0) << "the first record becomes current";
  // Every heat 0: the draw point is 0 and picks the first.
  EXPECT_EQ(sai.drawStrategy(1u << 24), 0);
  sai.setStrategyHeat(0, {3.0f, 3.0f});
  sai.setStrategyHeat(1, {3.0f, 3.0f});
  EXPECT_EQ(sai.drawStrategy(1u << 23), 0) << "half the total";
  EXPECT_EQ(sai.drawStrategy((1u << 23) + 2), 1);
  EXPECT_EQ(sai.drawStrategy(1u << 24), 1);
  EXPECT_EQ(sai.listStrategies(), "0 A\n1 B\n");
}

TEST_F(SAITest, AForcedStrategyWinsAndAnUnknownOneChangesNothing) {
  TableSAI sai(2);
  Strategy* a = strategy("A");
  Strategy* b = strategy("B");
  strategy("Other");
  sai.addStrategy(a);
  sai.addStrategy(b);
  sai.heats = {{a, 100.0f}, {b, 0.0f}};
  getStrategyManager().forceStrategy("B", 2);
  sai.chooseStrategy();
  EXPECT_EQ(sai.getCurrentStrategy(), b);
  getStrategyManager().forceStrategy("Other", 2);
  sai.chooseStrategy();
  EXPECT_EQ(sai.getCurrentStrategy(), b);
  EXPECT_EQ(sai.getStrategyHeat(0).y, 0.0f) << "a forced choice evaluates nothing";
}

TEST_F(SAITest, AHeatMustChangeByAFifthToDrawAgain) {
  TableSAI sai(1);
  Strategy* a = strategy("A");
  sai.addStrategy(a);
  sai.heats[a] = 10.0f;
  sai.chooseStrategy();
  EXPECT_EQ(sai.getStrategyHeat(0).x, 10.0f) << "the first evaluation draws";
  const int32_t state = tes2::sharedRandom().state();
  sai.heats[a] = 8.4f;
  sai.chooseStrategy();
  EXPECT_EQ(tes2::sharedRandom().state(), state) << "10 / 8.4 is below 1.2";
  EXPECT_EQ(sai.getStrategyHeat(0).x, 10.0f);
  sai.heats[a] = 8.3f;
  sai.chooseStrategy();
  EXPECT_NE(tes2::sharedRandom().state(), state);
  EXPECT_EQ(sai.getStrategyHeat(0).x, 8.3f);
}

TEST_F(SAITest, TimeLimitsGrowWithEachExtension) {
  TableSAI sai(1);
  Strategy* a = strategy("A");
  Strategy* b = strategy("B");
  a->timeLimit = 60.0f;
  sai.addStrategy(a);
  sai.addStrategy(b);
  sai.heats = {{a, 5.0f}, {b, 0.0f}};
  sai.chooseStrategy();  // heats changed from 0: a draw that keeps A
  std::vector<float> draws;
  for (int t = 1; t <= 110; ++t) {
    clock.time = float(t);
    const int32_t state = tes2::sharedRandom().state();
    sai.chooseStrategy();
    if (tes2::sharedRandom().state() != state) draws.push_back(float(t));
  }
  EXPECT_EQ(draws, (std::vector<float>{60.0f, 90.0f, 105.0f}));
  EXPECT_EQ(sai.getStrategyRecords()[0].startTime, 0.0f) << "a draw that keeps the strategy keeps its start";
  EXPECT_EQ(sai.getStrategyRecords()[0].extensions, 4);
}

// The side's own heats: each strategy's prerequisite reads the map's side
// values (all 0 on a fresh map), and the succession rules see the side's
// current strategy.
TEST_F(SAITest, TheDrawFollowsThePrerequisitesValueAndTheSuccessionRules) {
  using T = StrategyConditionTypes;
  StrategyManager& manager = getStrategyManager();
  ASSERT_TRUE(manager.createConstantCondition("OneAhead", T::Fuzzy, T::EqualGreater, T::Friendly,
                                              T::Conditional(4), -1.0f));
  ASSERT_TRUE(manager.createConstantCondition("ThreeAhead", T::Fuzzy, T::EqualGreater, T::Friendly,
                                              T::Conditional(4), -3.0f));
  ASSERT_TRUE(manager.createPrerequisite("Small"));
  manager.addCondition("OneAhead");
  ASSERT_TRUE(manager.createPrerequisite("Large"));
  manager.addCondition("ThreeAhead");
  Strategy* a = strategy("A");
  Strategy* b = strategy("B");
  a->setPrerequisite(manager.findPrerequisite("Small"));
  b->setPrerequisite(manager.findPrerequisite("Large"));
  b->prerequisiteWeight = 2.0f;
  a->addRequiredPrecedingStrategy(b);   // A only after B
  b->addProhibitedPrecedingStrategy(b);  // B never twice
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  sai.addStrategy(a);
  sai.addStrategy(b);
  ASSERT_EQ(sai.getCurrentStrategy(), a);

  sai.chooseStrategy();
  EXPECT_EQ(sai.getStrategyHeat(0).y, 0.0f) << "A does not follow A";
  EXPECT_EQ(sai.getStrategyHeat(1).y, 6.0f) << "value 3 times weight 2";
  EXPECT_EQ(sai.getCurrentStrategy(), b);

  sai.chooseStrategy();
  EXPECT_EQ(sai.getStrategyHeat(0).y, 1.0f);
  EXPECT_EQ(sai.getStrategyHeat(1).y, 0.0f) << "B does not follow B";
  EXPECT_EQ(sai.getCurrentStrategy(), a);
}

TEST_F(SAITest, RecordsOfBots) {
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  EXPECT_EQ(sai.getBotCurrentArea(3), -22);
  EXPECT_EQ(sai.getBotOrderArea(3), -44);
  EXPECT_EQ(sai.getBotLastArea(3), -1);
  EXPECT_EQ(sai.getBotCurrentArea(-5), -22);

  StrategicArea* home = area("Home", 50, 50);
  home->radius[1] = 100.0f;
  Bot& dead = bot(1, true);
  dead.setStoredPosition({50, 0, 50});
  sai.addBot(&dead);
  sai.addBot(nullptr);
  runUntil(sai, 5);
  EXPECT_EQ(sai.getWaitingBots(), (std::list<std::pair<int32_t, int32_t>>{{0, -1}}));
  EXPECT_EQ(sai.getBotOrderArea(0), -1);
  EXPECT_EQ(sai.getBotCurrentArea(0), -1) << "not placed while dead";
  dead.setDisabled(false);
  sai.onBotSpawned(0);
  EXPECT_EQ(sai.getBotCurrentArea(0), home->getIndex());
  EXPECT_TRUE(sai.getWaitingBots().empty());
  EXPECT_TRUE(sai.isBotToDistribute(0));

  // Killed: back to waiting with its order area; removed: gone everywhere.
  sai.onBotKilled(0);
  EXPECT_EQ(sai.getWaitingBots().size(), 1u);
  EXPECT_FALSE(home->presentUnits[1].count(0));
  sai.removeBot(&dead);
  EXPECT_TRUE(sai.getWaitingBots().empty());
  EXPECT_EQ(sai.getBotCurrentArea(0), -22);
}

TEST_F(SAITest, TheFireScenesReadTheRectangleOfTheAreaABotIsOrderedTo) {
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  StrategicArea* home = area("Home", 50, 50);
  StrategicArea* goal = area("Goal", 500, 50);
  home->radius[1] = goal->radius[1] = 100.0f;
  bot(1).setStoredPosition({50, 0, 50});
  sai.addBot(botManager.bots.back().get());
  runUntil(sai, 5);
  tes2::Vec2 min, max;
  EXPECT_FALSE(assignedAreaRect(&sai, 0, 1, min, max)) << "no order yet";
  EXPECT_FALSE(assignedAreaRect(nullptr, 0, 1, min, max));
  home->availableDefenders[1].insert(0);
  ASSERT_EQ(sai.orderBotToArea(goal->getIndex(), 0, false), home->getIndex());
  ASSERT_TRUE(assignedAreaRect(&sai, 0, 1, min, max));
  EXPECT_EQ(min.x, 490.0f);
  EXPECT_EQ(min.y, 40.0f);
  EXPECT_EQ(max.x, 510.0f);
  EXPECT_EQ(max.y, 60.0f);
  EXPECT_FALSE(assignedAreaRect(&sai, 5, 1, min, max)) << "a bot the strategic AI has no record of";
}

TEST_F(SAITest, ReleasingAnAreasUnitsSendsThemBackToBeDistributed) {
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  StrategicArea* home = area("Home", 50, 50);
  StrategicArea* goal = area("Goal", 500, 50);
  home->radius[1] = goal->radius[1] = 100.0f;
  for (int i = 0; i < 3; ++i) {
    bot(1).setStoredPosition({50, 0, 50});
    sai.addBot(botManager.bots.back().get());
  }
  runUntil(sai, 5);
  for (int32_t i = 0; i < 3; ++i) {
    home->availableDefenders[1].insert(i);
    EXPECT_EQ(sai.orderBotToArea(goal->getIndex(), i, false), home->getIndex());
    EXPECT_EQ(sai.getBotOrderArea(i), goal->getIndex());
  }
  EXPECT_TRUE(home->availableDefenders[1].empty());
  EXPECT_EQ(goal->assignedUnits[1].size(), 3u);
  EXPECT_EQ(sai.releaseAreaUnits(goal->getIndex(), 1), 3);
  EXPECT_TRUE(goal->assignedUnits[1].empty());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(sai.isBotToDistribute(i));
    EXPECT_FALSE(sai.isBotSorted(i));
    EXPECT_EQ(sai.getBotOrderArea(i), -1);
    EXPECT_EQ(sai.getBotLastArea(i), goal->getIndex());
  }
  EXPECT_EQ(sai.releaseAreaUnits(99, 1), 0);
}

TEST_F(SAITest, APresentBotMovesOnlyToAStrictlyStrongerNeighbour) {
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  StrategicArea* here = area("Here", 100, 100);
  StrategicArea* twin = area("Twin", 100, 100);
  here->radius[1] = twin->radius[1] = 50.0f;
  here->neighbours.push_back(twin);
  Bot& b = bot(1);
  b.setStoredPosition({100, 0, 130});
  sai.addBot(&b);
  runUntil(sai, 5);
  ASSERT_EQ(sai.getBotCurrentArea(0), here->getIndex());
  here->availableAttackers[1].insert(0);
  sai.updateBotPos();
  EXPECT_EQ(sai.getBotCurrentArea(0), here->getIndex()) << "equal influence";
  twin->setBothPositions({100, 125});
  sai.updateBotPos();
  EXPECT_EQ(sai.getBotCurrentArea(0), twin->getIndex());
  EXPECT_TRUE(twin->presentUnits[1].count(0));
  EXPECT_TRUE(twin->availableAttackers[1].count(0)) << "keeps its role";
  EXPECT_FALSE(here->presentUnits[1].count(0));
}

TEST_F(SAITest, SpawnGroupsAreDrawnByTemperatureAndNearbyUnits) {
  const std::vector<SAI::SpawnCandidate> two{{4, 10.0f, 0.0f}, {9, 0.0f, 0.0f}};
  // m = 1: weights 11 and 1 of 12.
  const uint32_t eleven = uint32_t(11.0 / 12.0 * 16777216.0);
  EXPECT_EQ(SAI::drawSpawnCandidate(two, eleven), 0);
  EXPECT_EQ(SAI::drawSpawnCandidate(two, eleven + 2), 1);
  EXPECT_EQ(SAI::drawSpawnCandidate(two, 1u << 24), 1);
  EXPECT_EQ(SAI::drawSpawnCandidate({}, 100), -1);
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  EXPECT_EQ(sai.chooseSpawnGroup(1), -1) << "no world, no groups";
  sai.countOrder(4);
  sai.countOrder(4);
  EXPECT_EQ(sai.getOrderCount(4), 2);
  EXPECT_EQ(sai.getOrderCount(5), 0);
}

TEST_F(SAITest, DistributionShares) {
  float friendly[SAIMap::c_values] = {};
  EXPECT_EQ(SAI::shares(friendly, 0.3f), (std::pair<float, float>{1.0f, 0.0f})) << "nothing held";
  friendly[23] = 2;
  EXPECT_EQ(SAI::shares(friendly, 0.3f), (std::pair<float, float>{0.0f, 1.0f})) << "all held: defence";
  friendly[25] = 1;
  EXPECT_EQ(SAI::shares(friendly, 0.3f), (std::pair<float, float>{0.3f, 0.7f}));
  EXPECT_TRUE(SAI::sendsToAttack(0.5f, 0.5f, 5.0f, 5.0f)) << "0.5 >= 0.5";
  EXPECT_FALSE(SAI::sendsToAttack(0.5f, 0.5f, 6.0f, 4.0f));
  EXPECT_FALSE(SAI::sendsToAttack(0.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(SAI::sendsToAttack(1.0f, 0.0f, 9.0f, 0.0f));
}

TEST_F(SAITest, CandidateCuts) {
  std::vector<std::pair<int32_t, float>> c{{0, 5.0f}, {1, 7.0f}, {2, 5.0f}};
  SAI::sortCandidates(c);
  EXPECT_EQ(c, (std::vector<std::pair<int32_t, float>>{{1, 7.0f}, {2, 5.0f}, {0, 5.0f}})) << "the later first";
  // Defence: N = 0 keeps every candidate; the cut is 0.9 of the value at 2N.
  const std::vector<std::pair<int32_t, float>> d{{0, 10}, {1, 9}, {2, 8.2f}, {3, 8.0f}};
  EXPECT_EQ(SAI::keptDefenceCandidates(d, 0), 4u);
  EXPECT_EQ(SAI::keptDefenceCandidates(d, 1), 3u);
  // Attack, N = 2: the cut follows 10 and 9; 7.9 >= 7.2 stays; 1 goes.
  const std::vector<std::pair<int32_t, float>> a{{0, 10}, {1, 9}, {2, 8}, {3, 7.9f}, {4, 1}};
  EXPECT_EQ(SAI::keptAttackCandidates(a, 2), 4u);
  EXPECT_EQ(SAI::keptAttackCandidates(a, 1), 2u);
}

TEST_F(SAITest, ACycleOverHeldAreasOnlySortsEveryBotToDefence) {
  StrategicArea* a = area("A", 50, 50);
  StrategicArea* b = area("B", 250, 50);
  a->radius[1] = b->radius[1] = 100.0f;
  a->setStatus(1, StatusMap::Owned);
  b->setStatus(1, StatusMap::Owned);
  TableSAI sai(1);
  sai.addStrategy(strategy("Hold"));
  for (int i = 0; i < 4; ++i) {
    bot(1).setStoredPosition({i < 2 ? 50.0f : 250.0f, 0, 50});
    sai.addBot(botManager.bots.back().get());
  }
  runUntil(sai, 18);
  for (int32_t i = 0; i < 4; ++i) {
    StrategicArea* home = i < 2 ? a : b;
    EXPECT_EQ(sai.getBotCurrentArea(i), home->getIndex());
    EXPECT_TRUE(home->availableDefenders[1].count(i)) << i;
    EXPECT_TRUE(sai.isBotSorted(i));
    EXPECT_FALSE(sai.isBotToDistribute(i));
  }
  EXPECT_TRUE(a->availableAttackers[1].empty());
  EXPECT_TRUE(b->availableAttackers[1].empty());
}

// Two spawn groups of side 1, one in each of two areas.
class SpawnWorld final : public AIWorld {
 public:
  std::vector<uint32_t> getSpawnGroupsOfTeam(int32_t team) override {
    return team == 1 ? std::vector<uint32_t>{4, 9} : std::vector<uint32_t>{};
  }
  tes2::Vec3 getSpawnGroupPosition(uint32_t group) override {
    return group == 4 ? tes2::Vec3{50, 0, 50} : tes2::Vec3{500, 0, 50};
  }
  bool canBotSpawnAt(int32_t, uint32_t) override { return true; }
  void spawnBotPlayer(BotPlayerLink& link) override { spawned.push_back(&link); }
  std::vector<BotPlayerLink*> spawned;
  void findInformationInCircle(std::vector<AIObjectHandle>&, const tes2::Vec3&, float, int32_t, bool,
                               const IInformationPredicate*) override {}
};

TEST_F(SAITest, TheSpawnGroupComesFromTheSidesLottery) {
  SpawnWorld world;
  StrategicArea* hot = area("Hot", 50, 50);
  StrategicArea* cold = area("Cold", 500, 50);
  hot->radius[1] = cold->radius[1] = 100.0f;
  hot->temperature[1] = 10.0f;
  cold->temperature[1] = 0.0f;
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  std::map<int32_t, int> chosen;
  for (int i = 0; i < 60; ++i) {
    tes2::Random copy = tes2::sharedRandom();
    const uint32_t u = ((uint32_t(copy.next()) | 128u) >> 7) + 1u;
    // The cold group's weight (1 of 12) shrinks by the orders counted so far.
    const int32_t expected = SAI::drawSpawnCandidate(
        {{4, 10.0f, -float(sai.getOrderCount(4))}, {9, 0.0f, -float(sai.getOrderCount(9))}}, u);
    const int32_t group = sai.chooseSpawnGroup(1);
    ASSERT_EQ(group, expected == 0 ? 4 : 9) << i;
    ++chosen[group];
  }
  EXPECT_EQ(chosen[4] + chosen[9], 60);
  EXPECT_EQ(sai.getOrderCount(4), chosen[4]);
  EXPECT_EQ(sai.chooseSpawnGroup(2), -1) << "a side without groups";
}

// --- The strategic map. ---

TEST(SAIMapTest, SmoothingAndHottestCells) {
  std::vector<float> layer(9, 0.0f), out;
  layer[4] = 9.0f;
  SAIMap::smooth(layer, out, 3, 3);
  EXPECT_EQ(out, (std::vector<float>{2.25f, 1.5f, 2.25f, 1.5f, 1.0f, 1.5f, 2.25f, 1.5f, 2.25f}));
  std::vector<float> one{3.0f}, untouched{7.0f};
  SAIMap::smooth(one, untouched, 1, 1);
  EXPECT_EQ(untouched, std::vector<float>{7.0f}) << "one cell stays";
  int32_t hottest[10];
  SAIMap::findHottestCells(one, 10, hottest);
  EXPECT_EQ(hottest[0], 0);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(hottest[i], -1);
  SAIMap::findHottestCells(out, 3, hottest);
  EXPECT_EQ(hottest[0] == 0 || hottest[0] == 2 || hottest[0] == 6 || hottest[0] == 8, true);
}

TEST(SAIMapTest, SmoothingIsSlicedByRows) {
  std::vector<float> layer(9, 0.0f), out;
  layer[4] = 9.0f;
  size_t row = 0;
  int readings = 0;
  const std::function<bool()> late = [&] {
    ++readings;
    return true;
  };
  EXPECT_FALSE(SAIMap::smoothRows(layer, out, 3, 3, row, late));
  EXPECT_EQ(row, 1u) << "one row per call however late";
  EXPECT_FALSE(SAIMap::smoothRows(layer, out, 3, 3, row, late));
  EXPECT_TRUE(SAIMap::smoothRows(layer, out, 3, 3, row, late));
  EXPECT_EQ(readings, 2);
  EXPECT_EQ(out, (std::vector<float>{2.25f, 1.5f, 2.25f, 1.5f, 1.0f, 1.5f, 2.25f, 1.5f, 2.25f}));
}

TEST(SAIMapTest, HolderStatus) {
  struct Case {
    int32_t status;
    float influence;
    int own, enemy;
    int32_t expected;
  };
  const Case cases[] = {
      {StatusMap::Owned, 0.0005f, 0, 0, StatusMap::Neutral},  {StatusMap::Owned, 0.001f, 0, 0, StatusMap::Owned},
      {StatusMap::Owned, -1.0f, 0, 1, StatusMap::Hostile},    {StatusMap::Owned, -1.0f, 1, 1, StatusMap::Owned},
      {StatusMap::Hostile, -0.0005f, 0, 0, StatusMap::Neutral}, {StatusMap::Hostile, -0.001f, 0, 0, StatusMap::Hostile},
      {StatusMap::Hostile, 1.0f, 1, 0, StatusMap::Owned},     {StatusMap::Hostile, 1.0f, 1, 1, StatusMap::Hostile},
      {StatusMap::Neutral, 1.0f, 0, 1, StatusMap::Neutral},   {StatusMap::Neutral, 1.0f, 0, 0, StatusMap::Owned},
      {StatusMap::Neutral, -1.0f, 0, 0, StatusMap::Hostile},  {StatusMap::Neutral, -1.0f, 1, 0, StatusMap::Neutral},
      {StatusMap::Neutral, 0.0f, 0, 0, StatusMap::Neutral},   {7, 1.0f, 1, 1, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SAIMap::nextStatus(c.status, c.influence, c.own, c.enemy), c.expected)
        << c.status << " " << c.influence << " " << c.own << " " << c.enemy;
}

TEST(SAIMapTest, CellsOfPositions) {
  SAIMap map(1, 4, 4, 0, 0, 1024, 1024);
  int x = 0, z = 0;
  EXPECT_TRUE(map.cellOf(300, 1000, x, z));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(z, 3);
  EXPECT_TRUE(map.cellOf(-100, 0, x, z)) << "less than a cell before the edge truncates into it";
  EXPECT_FALSE(map.cellOf(1024, 0, x, z));
}

// Evaluates objects into side 1's map and answers the front friendly and enemy values.
class SideValuesTest : public SAITest {
 protected:
  void rebuild(std::vector<MapObject> objects) {
    sai.getMap().setObjects(std::move(objects));
    ASSERT_TRUE(sai.getMap().update(&sai, 1000.0f));
  }
  const float* friendly() { return sai.getMap().getFriendlyValues(); }
  const float* enemy() { return sai.getMap().getEnemyValues(); }
  SAI sai{1, 1, 1, 0, 0, 4096, 4096};
};

TEST_F(SideValuesTest, ObjectsAddToTheirSidesValues) {
  MapObject tank;
  tank.x = tank.z = 100;
  tank.side = 2;
  tank.types = 1u << ITGround;
  tank.unit = true;
  tank.certainty = 0.4f;
  tank.combatType = CSTHeavyArmour;
  tank.strengths = {1, 2, 6, 0, 0, 3};
  MapObject neutral = tank;
  neutral.side = 0;
  MapObject carrier;
  carrier.side = 1;
  carrier.mobile = true;
  carrier.types = 1u << ITAirfield | 1u << ITNaval;
  MapObject fixedField = carrier;
  fixedField.mobile = false;
  MapObject outside = tank;
  outside.x = -5000;
  rebuild({tank, neutral, carrier, fixedField, outside});
  EXPECT_FLOAT_EQ(enemy()[13], 0.4f) << "security times the certainty";
  EXPECT_EQ(enemy()[11], 6.0f) << "full strengths, not scaled";
  EXPECT_EQ(enemy()[10], 6.0f);
  EXPECT_EQ(enemy()[6], 3.0f);
  EXPECT_EQ(friendly()[0], 1.0f) << "one mobile naval airfield";
  EXPECT_EQ(friendly()[13], 1.0f);
  EXPECT_EQ(friendly()[11], 0.0f) << "the neutral tank adds to no vector";
  EXPECT_EQ(friendly()[5], 0.0f);
  EXPECT_EQ(enemy()[5], 0.0f);
  EXPECT_EQ(friendly()[47], 1.0f);
  EXPECT_EQ(sai.getMap().getLayer(SAIMap::EnemyStrength)[0], 12.0f);
}

TEST_F(SideValuesTest, HeldAreasFillTheAreaEntries) {
  StrategicArea* route = area("Route", 100, 100);
  route->objectTypes = 1u << AIStrategicObject::Route | 1u << AIStrategicObject::Bridge;
  route->setStatus(1, StatusMap::Owned);
  StrategicArea* front = area("Front", 300, 100);
  front->setStatus(1, StatusMap::Owned);
  StrategicArea* enemyArea = area("Enemy", 500, 100);
  enemyArea->setStatus(1, StatusMap::Hostile);
  front->neighbours.push_back(enemyArea);
  enemyArea->neighbours.push_back(front);
  rebuild({});
  EXPECT_EQ(friendly()[31], 1.0f);
  EXPECT_EQ(friendly()[32], 1.0f);
  EXPECT_EQ(friendly()[23], 2.0f);
  EXPECT_EQ(friendly()[43], 1.0f) << "the front area";
  EXPECT_EQ(friendly()[44], 1.0f) << "the safe one";
  EXPECT_EQ(enemy()[45], 1.0f) << "the front area is the enemy's object";
  EXPECT_EQ(enemy()[23], 1.0f);
  EXPECT_EQ(friendly()[45], 1.0f);
  EXPECT_EQ(friendly()[5], 0.0f);
}

TEST_F(SideValuesTest, AStoppedRebuildResumesAndLeavesTheFrontAlone) {
  std::vector<MapObject> objects(3);
  for (auto& o : objects) {
    o.side = 2;
    o.certainty = 0.5f;
  }
  sai.getMap().setObjects(objects);
  // Each reading of the real clock advances a second; stages 0 to 6 take
  // seven readings, the eighth lets one object in.
  clock.realStep = 1.0;
  EXPECT_FALSE(sai.getMap().update(&sai, 8.5f));
  EXPECT_EQ(sai.getMap().getRebuildStage(), 7);
  EXPECT_EQ(sai.getMap().getRebuildProgress(), 1u);
  EXPECT_EQ(enemy()[13], 1.0f) << "the front is untouched";
  EXPECT_FALSE(sai.getMap().update(&sai, 0.0f));
  EXPECT_EQ(sai.getMap().getRebuildProgress(), 1u) << "a budget of 0 stops before the next object";
  clock.realStep = 0.0;
  EXPECT_TRUE(sai.getMap().update(&sai, 0.0f));
  EXPECT_FLOAT_EQ(enemy()[13], 0.125f) << "each object once";
  EXPECT_EQ(sai.getMap().getRebuildStage(), 0);
}

}  // namespace

// --- Unit supply of the areas. ---

namespace {

// The AI main object as the areas reach the side's strategic AI.
class OneSideAIMain final : public orka::tes2::world::IAIMain {
 public:
  explicit OneSideAIMain(SAI& sai) : m_sai(sai) {}
  bool isActive() override { return true; }
  SAI* getSAI(int32_t side) override { return side == m_sai.getSide() ? &m_sai : nullptr; }

 private:
  SAI& m_sai;
};

class SupplyTest : public SAITest {
 protected:
  void SetUp() override {
    SAITest::SetUp();
    orka::tes2::world::g_aiMain = &aiMain;
  }
  void TearDown() override {
    orka::tes2::world::g_aiMain = nullptr;
    SAITest::TearDown();
  }
  StrategicArea::UnitLookup units() {
    return [this](int32_t bot) {
      StrategicArea::SupplyUnit u;
      auto it = strengths.find(bot);
      if (it == strengths.end()) return u;
      u.exists = u.unit = u.mobile = true;
      u.group = 0;
      u.attack = u.defence = it->second;
      return u;
    };
  }
  SAI sai{1, 1, 1, 0, 0, 4096, 4096};
  OneSideAIMain aiMain{sai};
  std::map<int32_t, float> strengths;
};

}  // namespace

TEST_F(SupplyTest, RouteCostsGrowWithTheNeighboursStatus) {
  StrategicArea* here = area("Here", 0, 0);
  StrategicArea* owned = area("Owned", 100, 0);
  StrategicArea* neutral = area("Neutral", 0, 100);
  StrategicArea* hostile = area("Hostile", -100, 0);
  owned->setStatus(1, StatusMap::Owned);
  neutral->setStatus(1, StatusMap::Neutral);
  hostile->setStatus(1, StatusMap::Hostile);
  here->neighbours = {owned, neutral, hostile};
  owned->neighbours = {here};
  const auto& routes = here->searchRoutes(1, 0);
  EXPECT_FLOAT_EQ(routes.costs.at(owned), 100.0f);
  EXPECT_FLOAT_EQ(routes.costs.at(neutral), 110.0f);
  EXPECT_FLOAT_EQ(routes.costs.at(hostile), 500.0f);
  EXPECT_EQ(routes.costs.at(here), 0.0f);
  EXPECT_EQ(routes.candidates.front().second, here);
  EXPECT_EQ(routes.routes.at(here), AreaRoute{here});
  EXPECT_EQ(routes.routes.at(owned), (AreaRoute{owned, here}));
  here->allowedGroups = 2;
  here->invalidateCandidates(1);
  EXPECT_TRUE(here->searchRoutes(1, 0).costs.empty()) << "a group the area does not allow";
}

TEST_F(SupplyTest, AssignmentStopsAtTheRequiredStrength) {
  StrategicArea* here = area("Here", 0, 0);
  StrategicArea* left = area("Left", -100, 0);
  StrategicArea* right = area("Right", 100, 0);
  left->setStatus(1, StatusMap::Owned);
  right->setStatus(1, StatusMap::Owned);
  here->neighbours = {left, right};
  here->setAttacking(1, false);
  left->availableDefenders[1] = {0};
  right->availableDefenders[1] = {1};
  strengths = {{0, 5.0f}, {1, 5.0f}};
  int32_t count = -1;
  here->requiredStrength[1] = 0;
  EXPECT_TRUE(here->assignUnitsForStrength(1, count, units()));
  EXPECT_EQ(count, 0) << "required strength already met";
  EXPECT_TRUE(here->assignedUnits[1].empty());

  // Two areas reached at exactly the same cost both give their bot.
  here->requiredStrength[1] = 10;
  EXPECT_EQ(here->mergeCandidates(1).size(), 3u);
  EXPECT_TRUE(here->assignUnitsForStrength(1, count, units()));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(here->assignedStrength[1], 10);
  EXPECT_EQ(here->assignedUnits[1], (BotSet{0, 1}));
}

// A bot script's move order stands against the side's distribution: the
// scripted bot is neither ordered nor counted, its neighbour is; a plain order
// hands the bot back. A bot scripts may not steer takes no script order.
TEST_F(SupplyTest, ABotOnAScriptsMoveOrderKeepsIt) {
  StrategicArea* here = area("Here", 0, 0);
  StrategicArea* left = area("Left", -100, 0);
  left->setStatus(1, StatusMap::Owned);
  here->neighbours = {left};
  here->setAttacking(1, false);
  Bot& scripted = bot(1);
  Bot& free = bot(1);
  left->availableDefenders[1] = {scripted.getIndex(), free.getIndex()};
  strengths = {{scripted.getIndex(), 5.0f}, {free.getIndex(), 5.0f}};
  ASSERT_TRUE(scripted.takeScriptMoveOrder(std::make_unique<PositionOrder>(orka::tes2::Pos3{100, 0, 200})));
  const BotOrder* scriptOrder = scripted.getOrder();
  EXPECT_TRUE(scripted.holdsScriptOrder());
  EXPECT_FALSE(free.holdsScriptOrder());

  here->requiredStrength[1] = 10;
  int32_t count = -1;
  EXPECT_FALSE(here->assignUnitsForStrength(1, count, units())) << "the free bot alone is not strong enough";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(here->assignedUnits[1], (BotSet{free.getIndex()}));
  EXPECT_EQ(scripted.getOrder(), scriptOrder) << "the script's order was replaced";
  EXPECT_FALSE(here->sendUnitHere(1, scripted.getIndex(), units()));
  EXPECT_EQ(scripted.getOrder(), scriptOrder);

  scripted.setMoveOrder(std::make_unique<PositionOrder>(orka::tes2::Pos3{}));
  EXPECT_FALSE(scripted.holdsScriptOrder());
  EXPECT_TRUE(here->sendUnitHere(1, scripted.getIndex(), units()));

  free.setScriptControlled(false);
  const BotOrder* own = free.getOrder();
  EXPECT_FALSE(free.takeScriptMoveOrder(std::make_unique<PositionOrder>(orka::tes2::Pos3{})));
  EXPECT_EQ(free.getOrder(), own);
  EXPECT_FALSE(free.holdsScriptOrder());
}

TEST_F(SupplyTest, SurplusReleaseNeedsTwiceTheRequiredStrengthLeft) {
  StrategicArea* here = area("Here", 0, 0);
  here->requiredStrength[1] = 10;
  here->assignedStrength[1] = 25;
  here->assignedUnits[1] = {3};
  strengths = {{3, 6.0f}};
  EXPECT_TRUE(here->releaseSurplusUnit(1, units()));
  EXPECT_EQ(here->assignedUnits[1], BotSet{3}) << "19 / 10 is 1";
  EXPECT_EQ(here->assignedStrength[1], 25);
  strengths = {{3, 5.0f}};
  EXPECT_TRUE(here->releaseSurplusUnit(1, units()));
  EXPECT_TRUE(here->assignedUnits[1].empty()) << "20 / 10 is 2";
  EXPECT_EQ(here->assignedStrength[1], 20);
  here->requiredStrength[1] = 30;
  EXPECT_FALSE(here->releaseSurplusUnit(1, units()));
  // A bot that no longer exists leaves the assigned set.
  here->requiredStrength[1] = 10;
  here->assignedUnits[1] = {7};
  EXPECT_TRUE(here->releaseSurplusUnit(1, units()));
  EXPECT_TRUE(here->assignedUnits[1].empty());
}

// --- The temperature layers of the map. ---

TEST_F(SideValuesTest, ObjectsWarmTheirCellsTemperatureRecord) {
  orka::ks::ai::test::StandInObject post;
  MapObject editors;  // a placed post: static heat from its basic temperature
  editors.handle = post.getHandle();
  editors.side = 1;
  editors.types = 1u << ITEditors;
  editors.basicTemperature = 4.0f;
  editors.certainty = 0.5f;
  MapObject marker;  // neutral; the cell is not held: it warms the enemy's node
  marker.types = 1u << ITTargetTemperature;
  marker.basicTemperature = 8.0f;
  marker.certainty = 0.5f;
  rebuild({editors, marker});
  const WeightTreeAccumulator& record = sai.getMap().getAccumulators()[0];
  EXPECT_FLOAT_EQ(record.sum(TTNStatic), 3.0f) << "4 x 0.75";
  EXPECT_FLOAT_EQ(record.sum(TTNHostile), 6.0f);
  EXPECT_EQ(record.sum(TTNFriendly), 0.0f);
  EXPECT_FLOAT_EQ(sai.getMap().getLayer(SAIMap::StaticTemperature)[0], 3.0f);
  EXPECT_FLOAT_EQ(sai.getMap().getLayer(SAIMap::TopTemperature)[0], 9.0f);
  EXPECT_FLOAT_EQ(sai.getMap().getLayer(SAIMap::TopProduct)[0], 0.25f) << "the certainties multiply";
  EXPECT_FLOAT_EQ(post.information().getTemperature(), 3.0f) << "its share of the cell's heat";
  EXPECT_EQ(enemy()[13], 1.0f) << "the neutral marker counts in no side value";

  // Held by the side, the marker warms the friendly node; a new rebuild
  // starts from cold records.
  sai.getMap().setFrontStatus(0, StatusMap::Owned);
  rebuild({marker});
  EXPECT_FLOAT_EQ(sai.getMap().getAccumulators()[0].sum(TTNFriendly), 6.0f);
  EXPECT_EQ(sai.getMap().getAccumulators()[0].sum(TTNStatic), 0.0f);
}

TEST_F(SideValuesTest, TheCurrentStrategysModifiersWeighTheHeat) {
  EXPECT_EQ(&sai.getMap().getModifierTable(), &SAIMap::defaultModifierTable());
  EXPECT_EQ(SAIMap::defaultModifierTable().nodeWeights[TTNEditors], 1.0f);
  Strategy* hot = strategy("Hot");
  hot->setTreeModifier(TTNEditors, 2.0f);
  sai.addStrategy(hot);
  EXPECT_EQ(&sai.getMap().getModifierTable(), &hot->getModifierTable()) << "the first strategy is current";
  MapObject editors;
  editors.side = 1;
  editors.types = 1u << ITEditors;
  editors.basicTemperature = 4.0f;
  rebuild({editors});
  EXPECT_FLOAT_EQ(sai.getMap().getLayer(SAIMap::StaticTemperature)[0], 6.0f);
}

// --- Waiting bots, kits and the teleport queue. ---

// A player link that keeps its spawn choices itself.
class ChoiceLink final : public BotPlayerLink {
 public:
  void setSpawnGroup(int32_t g) override { group = g; }
  int32_t getSpawnGroup() const override { return group; }
  void setKit(int32_t k) override { kit = k; }
  int32_t getKit() const override { return kit; }
  int32_t group = 0;
  int32_t kit = -7;
};

class WaitingBotsTest : public SAITest {
 protected:
  void SetUp() override {
    SAITest::SetUp();
    hot = area("Hot", 50, 50);
    cold = area("Cold", 500, 50);
    hot->radius[1] = cold->radius[1] = 100.0f;
    hot->temperature[1] = 10.0f;
  }
  ChoiceLink& linkOf(Bot& b) {
    auto link = std::make_unique<ChoiceLink>();
    ChoiceLink& out = *link;
    b.setPlayerLink(std::move(link));
    return out;
  }
  // The next u the shared generator gives, without drawing it.
  static uint32_t nextDraw(int skip = 0) {
    orka::tes2::Random copy = orka::tes2::sharedRandom();
    for (int i = 0; i < skip; ++i) copy.next();
    return ((uint32_t(copy.next()) | 128u) >> 7) + 1u;
  }
  SpawnWorld world;
  AIKitTemplateRegistry kits;
  StrategicArea* hot = nullptr;
  StrategicArea* cold = nullptr;
};

TEST_F(WaitingBotsTest, KitsAreDrawnByWeight) {
  const uint32_t half = 1u << 23;
  EXPECT_EQ(SAI::drawKit({-1, 2, 2}, half), 1) << "point 2 of 4 ends in the first kit of weight 2";
  EXPECT_EQ(SAI::drawKit({-1, 2, 2}, half + 2), 2);
  EXPECT_EQ(SAI::drawKit({5, -1}, 1u << 24), 0) << "past the end: the last allowed";
  EXPECT_EQ(SAI::drawKit({-1, -1}, half), -1) << "nothing allowed";

  ASSERT_EQ(kits.create("Rifle", 0).rfind("Error", 0), std::string::npos);
  kits.create("Tank", 2);
  AIKitTemplate* tank = kits.find("Tank");
  tank->setBattleStrength(CSTHeavyArmour, 3);
  const float counts[6] = {4, 0, 2, 0, 0, 0};
  // Heavy armour weighs 8 in the settings.
  EXPECT_FLOAT_EQ(SAI::kitWeight(tank, 1, counts), 2305.0f) << "1 + (8 x 3 x 2)^2";
  EXPECT_FLOAT_EQ(SAI::kitWeight(kits.find("Rifle"), 2, counts), 1.0f);
  EXPECT_EQ(SAI::kitWeight(nullptr, 1, counts), -1.0f);
  tank->allowedAxis = false;
  EXPECT_EQ(SAI::kitWeight(tank, 1, counts), -1.0f);
  EXPECT_FLOAT_EQ(SAI::kitWeight(tank, 2, counts), 2305.0f);
  kits.find("Rifle")->allowedAxis = false;
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  EXPECT_EQ(sai.chooseKit(), -1) << "no kit allowed to the side";
  tank->allowedAxis = true;
  EXPECT_EQ(sai.chooseKit(), 2);
}

TEST_F(WaitingBotsTest, AWaitingBotGetsAGroupAndAKit) {
  kits.create("Rifle", 0);
  kits.find("Rifle")->allowedAxis = false;
  kits.create("Medic", 3);
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  Bot& b = bot(1, true);
  ChoiceLink& link = linkOf(b);
  sai.addBot(&b);
  runUntil(sai, 5);
  ASSERT_EQ(sai.getWaitingBots().size(), 1u);
  EXPECT_GE(link.group, 4) << "the waiting step chose a group";
  EXPECT_EQ(link.kit, 3) << "the one kit allowed to side 1";

  // Already chosen: left alone.
  link.group = 9;
  link.kit = 0;
  EXPECT_TRUE(sai.chooseSpawn(0, -1));
  EXPECT_EQ(link.group, 9);
  EXPECT_EQ(link.kit, 0);

  // Sent back towards its former order area when the draw passes one half:
  // the last group in reach of the area.
  link.group = 0;
  for (int i = 0; nextDraw() <= (1u << 23) && i < 100; ++i) orka::tes2::sharedRandom().next();
  EXPECT_TRUE(sai.chooseSpawn(0, hot->getIndex()));
  EXPECT_EQ(link.group, 9);
  EXPECT_EQ(sai.getOrderCount(9), 1);

  // A side without spawn groups: no group, the kit still given.
  Bot& other = bot(2, true);
  ChoiceLink& otherLink = linkOf(other);
  SAI axis2(2, 1, 1, 0, 0, 4096, 4096);
  axis2.addBot(&other);
  runUntil(axis2, 5);
  EXPECT_FALSE(axis2.chooseSpawn(other.getIndex(), -1));
  EXPECT_EQ(otherLink.group, -1);
  EXPECT_EQ(otherLink.kit, 0) << "side 2 may take the rifle";
}

TEST_F(WaitingBotsTest, AQueuedTeleportRespawnsTheBotAtADrawnGroup) {
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  Bot& b = bot(1);
  b.setStoredPosition({50, 0, 50});
  ChoiceLink& link = linkOf(b);
  sai.addBot(&b);
  runUntil(sai, 5);
  ASSERT_EQ(sai.getBotCurrentArea(0), hot->getIndex());
  EXPECT_EQ(sai.queueTeleport(0), 1u);
  EXPECT_EQ(sai.queueTeleport(5), 2u) << "a bot without record is passed over";
  runUntil(sai, 3);
  clock.time = 100.0f;
  runUntil(sai, 5);
  ASSERT_EQ(world.spawned.size(), 1u);
  EXPECT_EQ(world.spawned[0], &link);
  EXPECT_TRUE(link.group == 4 || link.group == 9);
  EXPECT_EQ(sai.getWaitingBots(), (std::list<std::pair<int32_t, int32_t>>{{0, -1}}));
  EXPECT_EQ(sai.getBotCurrentArea(0), -1) << "it left its area";
  EXPECT_FALSE(hot->presentUnits[1].count(0));
}

TEST_F(WaitingBotsTest, AnOldRouteOrderIsRenewedAfter35Seconds) {
  SAI sai(1, 1, 1, 0, 0, 4096, 4096);
  Bot& b = bot(1);
  b.setStoredPosition({50, 0, 50});
  sai.addBot(&b);
  runUntil(sai, 5);
  hot->availableDefenders[1].insert(0);
  sai.orderBotToArea(hot->getIndex(), 0, false);
  b.setMoveOrder(std::make_unique<AreaPathOrder>(5.0f, 2, std::vector<orka::tes2::Pos3>{{50, 0, 50}}, hot->getIndex()));
  clock.time = 35.0f;
  sai.updateBotPos();
  EXPECT_EQ(sai.getBotRecord(0)->orderTime, 0.0f) << "35 s are not more than the delay";
  clock.time = 35.5f;
  sai.updateBotPos();
  EXPECT_EQ(sai.getBotRecord(0)->orderTime, 35.5f);
  // Another kind of order is the bot's own business.
  b.setMoveOrder(std::make_unique<PositionOrder>(orka::tes2::Pos3{}));
  clock.time = 100.0f;
  sai.updateBotPos();
  EXPECT_EQ(sai.getBotRecord(0)->orderTime, 35.5f);
}

// --- What the world hands on of the strategic side. ---

TEST_F(SupplyTest, TheWorldReadsTheSidesAreasAndEnemyCounts) {
  SpawnWorld world;
  StrategicArea* home = area("Home", 50, 50);
  home->radius[1] = 100.0f;
  home->temperature[1] = 7.0f;
  home->weight[1] = 0.5f;
  home->friendRatio[1] = 0.25f;
  home->friendStrength[1] = 12.0f;
  home->enemyStrength[1] = 9.0f;
  EXPECT_EQ(world.getAreaTemperature(home->getIndex(), 1), 7.0f);
  EXPECT_EQ(world.getAreaWeight(home->getIndex(), 1), 0.5f);
  EXPECT_EQ(world.getAreaFriendRatio(home->getIndex(), 1), 0.25f);
  EXPECT_EQ(world.getAreaFriendStrength(home->getIndex(), 1), 12.0f);
  EXPECT_EQ(world.getAreaEnemyStrength(home->getIndex(), 1), 9.0f);
  EXPECT_EQ(world.getAreaTemperature(42, 1), 0.0f) << "no such area";
  EXPECT_EQ(world.getAreaWeight(42, 1), 1.0f);
  EXPECT_EQ(world.getAreaWeight(home->getIndex(), 7), 1.0f) << "no such side";

  Bot& b = bot(1);
  b.setStoredPosition({50, 0, 50});
  EXPECT_EQ(world.getBotAreaWeight(b), 1.0f) << "a bot the side has no record of";
  EXPECT_EQ(world.getBotAreaTemperature(b), 0.0f);
  sai.addBot(&b);
  runUntil(sai, 5);
  ASSERT_EQ(sai.getBotCurrentArea(b.getIndex()), home->getIndex());
  EXPECT_EQ(world.getBotAreaTemperature(b), 7.0f);
  EXPECT_EQ(world.getBotAreaWeight(b), 0.5f);
  EXPECT_EQ(world.getBotAreaFriendRatio(b), 0.25f);
  EXPECT_EQ(world.getBotAreaFriendStrength(b), 12.0f);
  EXPECT_EQ(world.getBotAreaEnemyStrength(b), 9.0f);
  EXPECT_EQ(world.getBotSideEnemyStrengths(b), sai.getEnemyStrengths(b.getIndex(), 0));
  EXPECT_EQ(world.getBotSideEnemyCounts(b), sai.getEnemyCounts(b.getIndex(), 0));
  Bot& stranger = bot(2);
  EXPECT_EQ(world.getBotSideEnemyCounts(stranger), nullptr) << "side 2 has no strategic AI here";
}

// --- The map's debug views. ---

TEST_F(SideValuesTest, MapViewsPaintTheFrontBuffer) {
  MapObject editors;  // a gun post of the side without strength
  editors.side = 1;
  editors.unit = true;
  editors.types = 1u << ITEditors | 1u << ITGround;
  editors.basicTemperature = 4.0f;  // 3 after the weight 0.75: half is 1.5
  editors.certainty = 0.5f;
  rebuild({editors});
  const SAIMap& map = sai.getMap();
  EXPECT_EQ(SAIMapView::colourOf(map, SAIMapView::StaticTemperature, 0), 0xFFFF8000u)
      << "1 fills red, the excess 0.5 half of green";
  EXPECT_EQ(SAIMapView::colourOf(map, 99, 0), 0xFFFF8000u) << "unknown kinds paint the top temperature";
  EXPECT_EQ(SAIMapView::colourOf(map, SAIMapView::OwnStrength, 0), 0xFF000000u);
  EXPECT_EQ(SAIMapView::colourOf(map, SAIMapView::TopProduct, 0), 0xFF404040u)
      << "two observations at certainty 0.5: 0.25 as grey";
  EXPECT_EQ(SAIMapView::colourOf(map, SAIMapView::HolderStatus, 0), 0xFF00C000u) << "the side's unit holds it";

  // Without a renderer no view is made, but the hot cells still come.
  sai.refreshHotCells(true);
  EXPECT_EQ(sai.getMapViewCount(), 0u);
  EXPECT_EQ(sai.getHotCells()[0], 0);
  EXPECT_EQ(SAIMapView::create(map, 0, 0, 0, 1, 1), nullptr);
}

TEST_F(WaitingBotsTest, TheRebuildGathersWhatTheSideKnowsAndDropsStaleEntries) {
  orka::ks::ai::test::StandInObject kept(1u << ITGround);
  auto gone = std::make_unique<orka::ks::ai::test::StandInObject>(1u << ITGround);
  settings.setNSides(2);
  SpawnWorld sidesWorld;  // grids for sides 0 to 2
  InformationGrid* grid = sidesWorld.getInformationGrid(1, false);
  ASSERT_NE(grid, nullptr);
  grid->add(kept.getHandle());
  grid->add(gone->getHandle());
  ASSERT_EQ(grid->size(), 2u);
  gone.reset();
  std::vector<MapObject> objects;
  SAIMap::collectObjects(1, false, objects);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].handle, kept.getHandle());
  EXPECT_EQ(objects[0].types, 1u << ITGround);
  EXPECT_EQ(grid->size(), 1u) << "the stale entry left the side's grid";
}

// A unit of type 0 that the AI sees at a position.
class SeenUnit final : public orka::ks::ai::test::StandInObject {
 public:
  SeenUnit(AITemplate& unitTemplate, const orka::tes2::Vec3& p) : position(p) { m_template = &unitTemplate; }
  ~SeenUnit() override { m_template = nullptr; }
  orka::tes2::Vec3 getPosition() const override { return position; }
  orka::tes2::Vec3 position;
};

TEST_F(SAITest, ABotInANewVehicleMovesToTheAreaItNowBelongsTo) {
  settings.setNVehiclesTypes(1);  // type 0 in group 0
  StrategicArea* here = area("Here", 100, 100);
  StrategicArea* there = area("There", 300, 100);
  here->radius[1] = there->radius[1] = 50.0f;
  here->setStatus(1, StatusMap::Owned);
  there->setStatus(1, StatusMap::Owned);
  TableSAI sai(1);
  sai.addStrategy(strategy("Hold"));
  Bot& b = bot(1);
  b.setStoredPosition({100, 0, 100});
  sai.addBot(&b);
  runUntil(sai, 18);
  ASSERT_TRUE(here->availableDefenders[1].count(0)) << "sorted to defend where it stands";

  AITemplate tankTemplate("Tank");
  auto* unit = new AIUnitPlugIn();
  unit->equipmentType = 0;
  tankTemplate.addPlugIn(unit);
  unit->release();
  SeenUnit tank(tankTemplate, {300, 0, 100});
  b.setEquipment(tank.getHandle());
  sai.onBotVehicleChanged(0);
  EXPECT_EQ(sai.getBotCurrentArea(0), there->getIndex());
  EXPECT_TRUE(there->presentUnits[1].count(0));
  EXPECT_FALSE(here->presentUnits[1].count(0));
  EXPECT_FALSE(here->availableDefenders[1].count(0)) << "withdrawn from its role";
  EXPECT_TRUE(sai.isBotToDistribute(0));
  b.setEquipment(orka::ks::ai::c_noAIObjectHandle);
}

TEST_F(SAITest, TheCycleLeavesItsStepsInTheBreadcrumbRing) {
  TableSAI sai(1);
  sai.addStrategy(strategy("Hold"));
  runUntil(sai, 3);
  auto last = [](uint32_t back) {
    const char* label = AIBreadcrumbs::at(AIBreadcrumbs::index() - back).label;
    return std::string(label ? label : "");
  };
  // One budget of -1 runs one stage per call: stage 3 does the bookkeeping.
  sai.update(-1.0f);
  ASSERT_EQ(sai.getStage(), 5);
  EXPECT_EQ(last(0), "SAIUpdate_6");
  EXPECT_EQ(last(1), "SAIUpdate_3");
  EXPECT_EQ(last(2), "SAIUpdate_2");
  EXPECT_EQ(last(3), "SAIUpdate_1_Streangths");
  runUntil(sai, 18);
  EXPECT_EQ(last(0), "SAIUpdate_6");
  EXPECT_EQ(last(1), "SAI::distributeWNA End");
  EXPECT_EQ(last(2), "SAI::distributeWNA Begin");
}
