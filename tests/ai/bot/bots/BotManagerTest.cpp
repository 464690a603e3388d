// The bot manager's pool and its timed stages, with scripted bots on a clock
// the tests step by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/actionplan/BAPFlows.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/bots/BotManager.h"
#include "game/players/KsPlayer.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/common/StubGame.h"

namespace orka::ks::ai {
namespace {

// Frames of a fixed length; real time stands still, so no stage runs out.
class StepClock final : public AIClock {
 public:
  float step = 0.125f;
  double real = 0.0;
  float now() override { return 0.0f; }
  double exactNow() override { return 0.0; }
  float frameTime() override { return step; }
  double realTime() override { return real; }
  double elapsed() override { return 0.0; }
  bool reset() override { return true; }
};

// A bot that records the manager's calls; it stands on an AI object of its own
// so that its equipment resolves.
class ScriptedBot final : public Bot {
 public:
  explicit ScriptedBot(int32_t index) : Bot(index) { setEquipment(m_object.getHandle()); }
  // With a plan the bot runs a script that is not its default one.
  void setPlanned(bool planned) {
    m_needsNewPlan = !planned;
    m_runsDefaultPlan = false;
  }
  int32_t makeDecision(const double* budget) override {
    budgets.push_back(*budget);
    return 1;
  }
  // The plan state stays as the test set it.
  bool runPlan() override { return hasScript(); }
  void sense(const double*) override { ++sensed; }
  void reset() override {
    Bot::reset();
    ++resets;
  }
  std::vector<double> budgets;
  int sensed = 0;
  int resets = 0;

 private:
  test::StandInObject m_object;
};

// A game player with an id, released at scope end.
class Player {
 public:
  explicit Player(int32_t id) : m_player(new KsPlayer()) { m_player->setId(id); }
  ~Player() { m_player->release(); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  KsPlayer* operator&() const { return m_player; }

 private:
  KsPlayer* m_player;
};

class BotManagerTest : public ::testing::Test {
 protected:
  BotManagerTest() { settings.setMaxNBots(8); }
  // A bot handed to no player, active from the next frame.
  ScriptedBot& add(BotLodLevel level = BLLFull, bool planned = false) {
    EXPECT_TRUE(manager.createBot(nullptr, 1, nullptr, nullptr));
    auto& bot = static_cast<ScriptedBot&>(*manager.lastAddedBot());
    bot.setLodLevel(level);
    bot.setPlanned(planned);
    return bot;
  }
  void frame(double budget = 1.0) { manager.action(budget); }

  AISettings settings;
  StepClock clock;
  BotManager manager{nullptr, [](int32_t index) { return std::make_unique<ScriptedBot>(index); }};
};

// AIBotManager.enableBotScriptDebugger: every bot's plan tracer on, then off.
TEST_F(BotManagerTest, TheScriptDebuggerSwitchesEveryBotsPlanTracer) {
  ScriptedBot& first = add();
  ScriptedBot& second = add();
  manager.enableBotScriptDebugger(true);
  ASSERT_NE(first.getPlanTracer(), nullptr);
  ASSERT_NE(second.getPlanTracer(), nullptr);
  EXPECT_TRUE(first.getPlanTracer()->isEnabled());
  // A plan put in place of another takes along what the tracer held running
  // of the old one: it is held by address only, and is gone.
  BAPFlowCSerial oldPlan(0), newPlan(0);
  first.setBotScript(&oldPlan);
  first.getPlanTracer()->beginStatement(&oldPlan);
  first.setBotScript(&oldPlan);
  EXPECT_TRUE(first.getPlanTracer()->isRunning(&oldPlan));
  first.setBotScript(&newPlan);
  EXPECT_TRUE(first.getPlanTracer()->getRunning().empty());
  first.setBotScript(nullptr);
  manager.enableBotScriptDebugger(false);
  EXPECT_EQ(first.getPlanTracer(), nullptr);
  EXPECT_EQ(second.getPlanTracer(), nullptr);
}

TEST_F(BotManagerTest, DecisionsFollowTheThresholdsOfTheLevel) {
  ScriptedBot& full = add(BLLFull, true);    // planned threshold 0.5 s
  ScriptedBot& light = add(BLLLight, false);  // unplanned threshold 2.0 s
  // Frames of 0.125 s: a threshold is passed only once the time exceeds it.
  for (int i = 1; i <= 4; ++i) frame();
  EXPECT_TRUE(full.budgets.empty());
  frame();
  EXPECT_EQ(full.budgets.size(), 1u);
  for (int i = 6; i <= 16; ++i) frame();
  EXPECT_TRUE(light.budgets.empty());
  frame();
  EXPECT_EQ(light.budgets.size(), 1u);
  EXPECT_EQ(manager.decisionResultSum(1), 1);
}

TEST_F(BotManagerTest, OneFrameSlicesFollowTheTicks) {
  manager.setPlannedDecisionMakingThreshold(0, 0, 0);
  manager.setUnplannedDecisionMakingThreshold(0, 0, 0);
  ScriptedBot& full = add(BLLFull, true);
  ScriptedBot& light = add(BLLLight, false);
  frame(1.0);
  ASSERT_EQ(full.budgets.size(), 1u);
  ASSERT_EQ(light.budgets.size(), 1u);
  EXPECT_DOUBLE_EQ(full.budgets[0] / light.budgets[0], 3.0);
  // The decision stage's slice: 0.6 of the budget times the decision quotient.
  EXPECT_DOUBLE_EQ(full.budgets[0] + light.budgets[0], 0.6 * 0.2);
}

TEST_F(BotManagerTest, AnEmptyPlannedQueueLetsFourUnplannedDecide) {
  manager.setUnplannedDecisionMakingThreshold(0, 0, 0);
  std::vector<ScriptedBot*> bots;
  for (int i = 0; i < 6; ++i) bots.push_back(&add(BLLFull, false));
  frame();
  size_t decided = 0;
  for (ScriptedBot* bot : bots) decided += bot->budgets.size();
  EXPECT_EQ(decided, 4u);
}

TEST_F(BotManagerTest, AtMostTwoBotsAreSensedInAFrame) {
  std::vector<ScriptedBot*> bots;
  for (int i = 0; i < 5; ++i) bots.push_back(&add());
  frame();
  int sensed = 0;
  for (ScriptedBot* bot : bots) sensed += bot->sensed;
  EXPECT_EQ(sensed, 2);
  // The ones left out come first next frame.
  frame();
  frame();
  for (ScriptedBot* bot : bots) EXPECT_GE(bot->sensed, 1);
}

TEST_F(BotManagerTest, ABotWhosePlanAsksToSenseNowIsSensedInTheNextFrame) {
  std::vector<ScriptedBot*> bots;
  for (int i = 0; i < 5; ++i) bots.push_back(&add());
  frame();
  ScriptedBot* waiting = nullptr;
  for (ScriptedBot* bot : bots)
    if (bot->sensed == 0) waiting = bot;
  ASSERT_NE(waiting, nullptr);
  waiting->senseNow();
  EXPECT_EQ(waiting->getSenseDelay(), 0.0f);
  frame();
  EXPECT_EQ(waiting->sensed, 1);
  EXPECT_FALSE(waiting->isSenseRequested());
  int sensed = 0;
  for (ScriptedBot* bot : bots) sensed += bot->sensed;
  EXPECT_EQ(sensed, 5) << "two in turn each frame, and the one that asked";
}

TEST_F(BotManagerTest, BotsOfLevelNoneGetNoWork) {
  manager.setUnplannedDecisionMakingThreshold(0, 0, 0);
  ScriptedBot& none = add(BLLNone);
  frame();
  frame();
  EXPECT_TRUE(none.budgets.empty());
  EXPECT_EQ(none.sensed, 0);
  EXPECT_EQ(manager.getUpdates(0), 2) << "the plan step still runs";
}

TEST_F(BotManagerTest, TuningIgnoresZeroSumsAndDropsSigns) {
  manager.setSystemQuotient(0, 0, 0);
  manager.setSensingQuotient(0, 0);
  EXPECT_DOUBLE_EQ(manager.getSystemDecisionMakingQuotient(), 0.2);
  EXPECT_DOUBLE_EQ(manager.getSystemPathfindingQuotient(), 0.4);
  EXPECT_DOUBLE_EQ(manager.getSystemSensingQuotient(), 0.4);
  EXPECT_DOUBLE_EQ(manager.getSensingQuotient(), 0.5);
  EXPECT_DOUBLE_EQ(manager.getMemoryUpdateQuotient(), 0.5);
  manager.setPlannedDecisionMakingThreshold(-1, 1, 1);
  EXPECT_DOUBLE_EQ(manager.getPlannedDecisionMakingThresholdFull(), 1.0);
  manager.setSystemQuotient(1, 1, 2);
  EXPECT_DOUBLE_EQ(manager.getSystemSensingQuotient(), 0.5);
  EXPECT_EQ(IBotManagerSettings::instance(), &manager);
  EXPECT_EQ(IBotManager::instance(), &manager);
}

TEST_F(BotManagerTest, PlayerIdsGrowThePlayerTable) {
  Player player(300);
  ASSERT_TRUE(manager.createBot(&player, 1, nullptr, nullptr));
  ASSERT_EQ(manager.playerTableSize(), 301u);
  for (size_t id = 0; id < 300; ++id) ASSERT_EQ(manager.playerTableAt(id), -1);
  EXPECT_EQ(manager.playerTableAt(300), 0);
  EXPECT_EQ(manager.botForPlayer(300), manager.getBotAt(0));
}

TEST_F(BotManagerTest, AddRefusesAPlayerWithABotAndTheNinthBot) {
  Player player(3);
  ASSERT_TRUE(manager.createBot(&player, 1, nullptr, nullptr));
  EXPECT_FALSE(manager.addBot({&player, 1}));
  EXPECT_EQ(manager.lastAddedBot(), manager.getBotAt(0)) << "a refusal before the checks changes nothing";
  for (int i = 1; i < 8; ++i) add();
  EXPECT_EQ(manager.releaseWaitingBot(1), 0);
  EXPECT_EQ(manager.releasedBotCount(), 1u);
  Player ninth(9);
  EXPECT_FALSE(manager.addBot({&ninth, 1}));
  EXPECT_EQ(manager.getBotCount(), 8u);
  // The released bot is handed out again, under its old index.
  EXPECT_TRUE(manager.reuseReleasedBot(&ninth, 2, "Ninth"));
  EXPECT_EQ(manager.botForPlayer(9), manager.getBotAt(0));
  EXPECT_EQ(manager.getBotAt(0)->getSide(), 2);
  EXPECT_FALSE(manager.reuseReleasedBot(&player, 1, "Again")) << "none left";
}

TEST_F(BotManagerTest, ReleaseTakesWaitingBotsAndDisabledActiveOnes) {
  ScriptedBot& bot = add();
  frame();  // active now
  EXPECT_EQ(manager.releaseWaitingBot(1), -1);
  Player player(5);
  ASSERT_TRUE(manager.createBot(&player, 2, nullptr, nullptr));
  EXPECT_EQ(manager.releaseWaitingBot(1), -1) << "other side";
  EXPECT_EQ(manager.releaseBotOfPlayer(5), 1);
  EXPECT_EQ(manager.botForPlayer(5), nullptr);
  EXPECT_TRUE(manager.getBotAt(1)->isDisabled());
  EXPECT_EQ(manager.releaseBotOfPlayer(5), -1);
  // A disabled active bot goes back to waiting at the next frame, reset.
  bot.setDisabled(true);
  frame();
  EXPECT_EQ(bot.resets, 1);
  EXPECT_EQ(manager.entryAt(0)->state, 2);
  EXPECT_EQ(bot.getEquipment(), c_noAIObjectHandle);
  EXPECT_EQ(manager.activeBotCount(), 1u);
}

// A bot that lost its soldier waits for a spawn with no spawn group chosen.
TEST_F(BotManagerTest, ADisabledBotsPlayerLosesItsSpawnGroup) {
  Player player(5);
  (&player)->setAlive(true);
  ASSERT_TRUE(manager.createBot(&player, 1, nullptr, nullptr));
  Bot& bot = *manager.botForPlayer(5);
  frame();  // active now
  (&player)->setSpawnGroup(3);
  frame();
  EXPECT_EQ((&player)->getSpawnGroup(), 3) << "an active bot keeps its choice";
  (&player)->setAlive(false);  // its soldier died
  frame();
  EXPECT_EQ((&player)->getSpawnGroup(), 0);
  EXPECT_EQ(bot.getEquipment(), c_noAIObjectHandle);
}

TEST_F(BotManagerTest, TheFreeListHoldsTheAllowedBots) {
  BotManager pooled;
  EXPECT_EQ(pooled.freeBotCount(), 8u);
  const auto levels = MoraleAdmin::createDefault(Bot::s_behaviourCount);
  pooled.createBot(nullptr, 1, levels.get(), nullptr);
  EXPECT_EQ(pooled.freeBotCount(), 8u) << "creation never takes from the pool";
  // The first order weighs every behaviour 1.
  const BehaviourOrder* order = pooled.getBotAt(0)->getBehaviourOrder();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->weights, std::vector<float>(Bot::s_behaviourCount, 1.0f));
  pooled.reset();
  EXPECT_EQ(pooled.getBotCount(), 0u);
  EXPECT_EQ(pooled.freeBotCount(), 8u) << "the pool outlives a reset";
}

// A game server that records the players it is asked to take out of the game
// and, as the real one does, tells the AI the player left while it does.
class RemovingServer final : public test::TestGameServer {
 public:
  explicit RemovingServer(BotManager& manager) : m_manager(manager) {}
  bool removePlayerFromGame(tes2::world::IPlayer* player) override {
    removed.push_back(player);
    m_manager.releaseBotOfPlayer(player->getId());
    // The bot that goes no longer holds the player the server frees.
    for (uint32_t i = 0; i < m_manager.getBotCount(); ++i)
      if (m_manager.getBotAt(i)->getPlayer() == player) stillLinked = true;
    return true;
  }
  std::vector<tes2::world::IPlayer*> removed;
  bool stillLinked = false;

 private:
  BotManager& m_manager;
};

class ServerGame final : public tes2::test::StubGame {
 public:
  explicit ServerGame(BotManager& manager) : server(manager) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGameServer ? static_cast<tes2::IBase*>(&server) : nullptr;
  }
  RemovingServer server;
};

// A reset (the AI's reset and kill, a level's end) takes each bot's player out
// of the game, once; a released bot's former player and a bot without one stay.
TEST_F(BotManagerTest, AResetTakesEveryBotsPlayerOutOfTheGameOnce) {
  ServerGame game(manager);
  RemovingServer& server = game.server;
  tes2::world::g_game = &game;
  Player first(3), second(4), released(5);
  ASSERT_TRUE(manager.createBot(&first, 1, nullptr, nullptr));
  ASSERT_TRUE(manager.createBot(&second, 2, nullptr, nullptr));
  ASSERT_TRUE(manager.createBot(&released, 2, nullptr, nullptr));
  ASSERT_EQ(manager.releaseBotOfPlayer(5), 2);
  add();
  frame();
  manager.reset();
  tes2::world::g_game = nullptr;
  EXPECT_EQ(server.removed, (std::vector<tes2::world::IPlayer*>{&first, &second}));
  EXPECT_FALSE(server.stillLinked);
  EXPECT_EQ(manager.getBotCount(), 0u);
  EXPECT_EQ(manager.botForPlayer(3), nullptr);
}

TEST(BotTest, AnAdoptedLevelTableGoesWithTheBot) {
  auto bot = std::make_unique<Bot>(0);
  auto table = MoraleAdmin::createDefault(2);
  const MoraleAdmin* raw = table.get();
  bot->adoptLevelTable(std::move(table));
  EXPECT_EQ(bot->getLevelTable(), raw);
  bot.reset();  // LSan shows a table the bot kept
}

TEST(BotTest, WeightsTakePersonalFactorsOnlyWhenTheLevelAllows) {
  const uint8_t count = Bot::s_behaviourCount;
  Bot::s_behaviourCount = 2;
  BehaviourModifierSet base(2);
  base.set(0, 2.0f);
  base.set(1, 3.0f);
  BehaviourModifierSet global(2);
  global.set(0, 0.5f);
  global.set(1, 1.0f);
  const BehaviourModifierSet* previous = Bot::s_basicWeights;
  Bot::s_basicWeights = &global;
  Bot bot(0);
  EXPECT_EQ(bot.getPersonalFactors(), (std::vector<float>{1.0f, 1.0f}));
  bot.setBaseBehaviourValues(&base);
  bot.setLevelFactors({1.0f, 2.0f});
  bot.setPersonalFactors({10.0f, 10.0f});
  bot.updateBehaviourWeights();
  EXPECT_EQ(bot.getBehaviourWeights(), (std::vector<float>{1.0f, 6.0f}));
  bot.setUsePersonal(true);
  bot.updateBehaviourWeights();
  EXPECT_EQ(bot.getBehaviourWeights(), (std::vector<float>{10.0f, 60.0f}));
  Bot::s_basicWeights = previous;
  Bot::s_behaviourCount = count;
}

TEST(BotTest, ControlEntryAnswersOnTheBotAndItsBase) {
  Bot bot(0);
  EXPECT_EQ(bot.onControlEntry(), 0);
  EXPECT_EQ(bot.IBot::onControlEntry(), 1);
}

}  // namespace
}  // namespace orka::ks::ai
