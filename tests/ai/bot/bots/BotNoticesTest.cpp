// The game server's bot filling and notices reaching the AI's bot manager,
// with the AI main object installed as the program installs it.
#include <gtest/gtest.h>

#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "engine/world/IAIMain.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::ai {
namespace {

class FillServer final : public GameServer {
 public:
  void fill() { fillBots(false); }
};

class BotNotices : public ::testing::Test {
 protected:
  BotNotices() {
    settings.setNSides(2);
    settings.setMaxNBots(4);
    ai.init();
    ai.createSAI();
    tes2::world::g_aiMain = &ai;
    server->setAiLevel(true);
    server->setMaxNrOfPlayers(64);
    server->setTeamRatio(1.0f, 1.0f);
  }
  ~BotNotices() override { tes2::world::g_aiMain = nullptr; }

  KsPlayer* botPlayer(uint32_t index) {
    Bot* bot = ai.getBotManager()->getBotAt(index);
    return dynamic_cast<KsPlayer*>(bot ? bot->getPlayer() : nullptr);
  }

  AISettings settings;
  ks::test::ServerWorld world{[] { return new FillServer(); }};
  FillServer* server = static_cast<FillServer*>(world.server);
  AIMain ai;
};

TEST_F(BotNotices, FillingMakesTheWantedBotsOnBothTeams) {
  server->fill();
  BotManager& bots = *ai.getBotManager();
  ASSERT_EQ(bots.getBotCount(), 4u);
  EXPECT_EQ(world.players->getPlayerCount(), 4);
  int perTeam[3] = {};
  for (uint32_t i = 0; i < 4; ++i) {
    KsPlayer* player = botPlayer(i);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isBot());
    EXPECT_EQ(bots.botForPlayer(player->getId()), bots.getBotAt(i));
    ++perTeam[player->getTeam()];
  }
  EXPECT_EQ(perTeam[1], 2);
  EXPECT_EQ(perTeam[2], 2);
  EXPECT_EQ(ai.botsWanted(), 4);
  EXPECT_EQ(ai.botsPresent(), 4);
  server->fill();
  EXPECT_EQ(world.players->getPlayerCount(), 4) << "filling stops at the wanted count";
}

TEST_F(BotNotices, TheStandardAdministratorOutlivesTheBots) {
  // On the stack: a bot that freed it would show under ASan.
  MoraleAdmin standard;
  ASSERT_TRUE(settings.setStandardMoraleAdmin(&standard, 1));
  ASSERT_TRUE(settings.setStandardMoraleAdmin(&standard, 2));
  server->fill();
  ASSERT_EQ(ai.getBotManager()->getBotCount(), 4u);
  EXPECT_EQ(ai.getBotManager()->getBotAt(0)->getLevelTable(), &standard);
  ai.getBotManager()->reset();
  EXPECT_EQ(ai.getBotManager()->getBotCount(), 0u);
}

TEST_F(BotNotices, DeathAndSpawnMarkTheBot) {
  server->fill();
  KsPlayer* player = botPlayer(1);
  ASSERT_NE(player, nullptr);
  Bot* bot = ai.getBotManager()->getBotAt(1);
  EXPECT_TRUE(bot->isWaitingForSpawn()) << "a new bot waits for its first spawn";
  ai.botSpawned(player);
  EXPECT_FALSE(bot->isWaitingForSpawn());
  // Spawning needs a level; the soldier's life is what the death takes.
  player->setAlive(true);
  ASSERT_TRUE(server->onPlayerDeath(player, true));
  EXPECT_TRUE(bot->isWaitingForSpawn());
  EXPECT_TRUE(ai.getBotManager()->getBotAt(0)->isWaitingForSpawn()) << "never spawned";
  ai.botSpawned(player);
  EXPECT_FALSE(bot->isWaitingForSpawn());
}

TEST_F(BotNotices, ARemovedBotsPlayerFreesItsBotForTheNextFill) {
  server->fill();
  BotManager& bots = *ai.getBotManager();
  KsPlayer* player = botPlayer(2);
  ASSERT_NE(player, nullptr);
  const int32_t id = player->getId();
  Bot* bot = bots.getBotAt(2);
  ASSERT_TRUE(server->destroyPlayer(player));
  EXPECT_EQ(bots.releasedBotCount(), 1u);
  EXPECT_EQ(bots.botForPlayer(id), nullptr);
  EXPECT_EQ(ai.botsPresent(), 3);
  server->fill();
  EXPECT_EQ(bots.getBotCount(), 4u) << "the released bot is reused";
  EXPECT_EQ(bots.releasedBotCount(), 0u);
  EXPECT_EQ(world.players->getPlayerCount(), 4);
  ASSERT_NE(bot->getPlayer(), nullptr);
  EXPECT_FALSE(bot->getDisabledFlag());
  EXPECT_EQ(bots.botForPlayer(bot->getPlayer()->getId()), bot);
}

}  // namespace
}  // namespace orka::ks::ai
