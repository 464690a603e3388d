// The AI console's bot commands on the real settings, behaviour registry and
// player manager, with a recording bot manager inside the AI main object and a
// game that records the kills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ai/bot/AIMainDoubles.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "engine/world/Player.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;

namespace {

class KillGame final : public test::AILevelGame {
 public:
  int32_t getGamePlayMode() override { return mode; }
  bool killPlayerById(int32_t id) override {
    kills.push_back(id);
    return killWorks;
  }
  int32_t mode = world::GPM_CONQUEST;
  bool killWorks = true;
  std::vector<int32_t> kills;
};

class BotCommands : public ::testing::Test {
 protected:
  BotCommands() {
    world::g_game = &game;
    world::g_playerManager = players;
    settings.setNBehaviours(2);
    settings.setMaxNBots(8);
    console.createBehaviourModifiers("Calm");
    auto made = std::make_unique<test::RecordingParts>(log, counter);
    parts = made.get();
    console.setAIMain(std::make_unique<AIMain>(std::move(made), counter));
    addPlayer("Gunner", 7);
    addPlayer("Driver", 8);
  }
  ~BotCommands() override {
    console.setAIMain(nullptr);
    for (world::Player* player : m_players) {
      players->removePlayer(player);
      player->release();
    }
    world::g_playerManager = nullptr;
    players->release();
    world::g_game = nullptr;
  }

  void addPlayer(const std::string& name, int32_t id) {
    auto* player = new world::Player();
    player->setName(name);
    player->setId(id);
    players->addPlayer(player);
    m_players.push_back(player);
  }
  test::RecordingBotManager& bots() { return *parts->bots; }

  KillGame game;
  world::PlayerManager* players = new world::PlayerManager();
  AISettings settings;
  BehaviourRegistry behaviours;
  test::CallLog log;
  test::FakeCounter counter;
  test::RecordingParts* parts = nullptr;
  AIConsole console;

 private:
  std::vector<world::Player*> m_players;
};

TEST_F(BotCommands, AddBotChecksEachInputInTurn) {
  EXPECT_EQ(console.addBot("Gunner", 3, "default", "Calm", "NoEquipment"), -1) << "side 3";
  EXPECT_EQ(console.addBot("Gunner", -1, "default", "Calm", "NoEquipment"), -1);
  EXPECT_EQ(console.addBot("Nobody", 1, "default", "Calm", "NoEquipment"), -1) << "no such player";
  EXPECT_EQ(console.addBot("Gunner", 1, "default", "Calm", "Jeep"), -1) << "no object manager, no object";
  EXPECT_EQ(console.addBot("Gunner", 1, "veteran", "Calm", "NoEquipment"), -1) << "only default is built";
  EXPECT_EQ(console.addBot("Gunner", 1, "default", "Brave", "NoEquipment"), -1) << "no such set";
  EXPECT_TRUE(bots().bots.empty());
  console.createBehaviourModifiers("Brave");
  EXPECT_NE(console.findBehaviourModifiers("Brave"), nullptr) << "the failed lookup filed nothing";

  EXPECT_EQ(console.addBot("gunner", 0, "default", "Calm", "NoEquipment"), 0) << "any case; side 0 accepted";
  EXPECT_EQ(console.addBot("Driver", 2, "default", "Brave", "NoEquipment"), 1);
  ASSERT_EQ(bots().bots.size(), 2u);
  EXPECT_EQ(bots().bots[0]->getPlayer()->getName(), "Gunner");
  EXPECT_EQ(bots().bots[1]->getSide(), 2);
  // Each bot got its own built administrator, and frees it (LSan shows a leak).
  ASSERT_NE(bots().bots[0]->getLevelTable(), nullptr);
  EXPECT_NE(bots().bots[0]->getLevelTable(), bots().bots[1]->getLevelTable());
}

TEST_F(BotCommands, RefusedBotsFreeTheirAdministrator) {
  bots().refuse = true;  // under LSan a kept administrator shows as a leak
  EXPECT_EQ(console.addBot("Gunner", 1, "default", "Calm", "NoEquipment"), -1);
  EXPECT_EQ(console.addUnspawnedBot("Gunner", 1, "default", "Calm"), -1);
  bots().refuse = false;
  EXPECT_EQ(console.addUnspawnedBot("Gunner", 1, "veteran", "Calm"), -1);
  EXPECT_EQ(console.addUnspawnedBot("Gunner", 1, "default", "Calm"), 0);
  settings.setNBehaviours(-1);
  EXPECT_EQ(console.addUnspawnedBot("Driver", 1, "default", "Calm"), -1) << "behaviour count not set";
}

TEST_F(BotCommands, KillByNameIdAndAll) {
  ASSERT_EQ(console.addBot("gunner", 1, "default", "Calm", "NoEquipment"), 0);
  ASSERT_EQ(console.addUnspawnedBot("Driver", 2, "default", "Calm"), 1);

  EXPECT_EQ(console.killBotName("gunner"), "Failed to find bot with name: gunner. Check caps.");
  EXPECT_EQ(console.killBotName("Gunner"), "Bot Gunner id: 0 has been killed.");
  EXPECT_EQ(console.killBotId(-1), "Failed to find bot with id: -1.");
  EXPECT_EQ(console.killBotId(2), "Failed to find bot with id: 2.");
  game.killWorks = false;
  EXPECT_EQ(console.killBotId(1), "Failed to kill bot Driver id: 1.");
  EXPECT_EQ(console.killBotName("Driver"), "Failed to kill bot Driver id: 1.");
  EXPECT_EQ(game.kills, (std::vector<int32_t>{7, 8, 8}));

  game.kills.clear();
  console.killAllBots();
  EXPECT_EQ(game.kills, (std::vector<int32_t>{7, 8}));
  console.updateBot(5);  // outside the pool: nothing
  console.updateBot(0);
}

TEST_F(BotCommands, WithoutBotManagerOrAIMain) {
  console.setAIMain(nullptr);
  EXPECT_EQ(console.killBotName("Gunner"), "No active BotManager found.");
  EXPECT_EQ(console.killBotId(0), "No active BotManager found.");
  console.killAllBots();
  console.updateBot(0);
  EXPECT_EQ(console.addBot("Gunner", 1, "default", "Calm", "NoEquipment"), -1);
  EXPECT_TRUE(game.kills.empty());
}

TEST_F(BotCommands, CheatConsoleOnAIGamesButCoop) {
  struct Case {
    bool aiLevel;
    int32_t mode;
    bool offered;
  };
  for (const Case& c : {Case{true, world::GPM_CONQUEST, true}, Case{true, world::GPM_CTF, true},
                        Case{true, world::GPM_COOP, false}, Case{false, world::GPM_CONQUEST, false}}) {
    game.aiLevel = c.aiLevel;
    game.mode = c.mode;
    EXPECT_EQ(getCheatConsole(), c.offered ? &console : nullptr) << c.aiLevel << " " << c.mode;
  }
  world::g_game = nullptr;
  EXPECT_EQ(getCheatConsole(), nullptr);
}

TEST(AIConsoleInit, SecondInitKeepsTheFirstAIMain) {
  AIConsole console;
  EXPECT_EQ(getAIMain(), nullptr);
  console.init(0);
  AIMain* first = getAIMain();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(console.getAIMain(), first);
  EXPECT_TRUE(first->isActive()) << "initialised";
  console.init(1);
  EXPECT_EQ(getAIMain(), first);
}

}  // namespace
