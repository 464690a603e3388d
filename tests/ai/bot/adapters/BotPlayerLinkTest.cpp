// The AI's link to the game's players, and the level-of-detail manager over
// the game's own player answers.
#include "ai/bot/adapters/BotPlayerLink.h"

#include <gtest/gtest.h>

#include "ai/bot/main/AILODManager.h"
#include "ai/bot/core/ILODPlayers.h"
#include "engine/world/Player.h"
#include "game/players/KsPlayer.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;
using orka::ks::KsPlayer;

namespace {

TEST(BotPlayerLink, APlayerInNoObjectAnswersTheIdentityAndNoAIObject) {
  auto* player = new KsPlayer();
  BotPlayerLink link(player);
  EXPECT_TRUE(player->isBot()) << "the player was told a bot plays it";
  EXPECT_EQ(link.getControlledTransform(), tes2::Mat4::identity());
  tes2::Mat4 copy;
  copy.setRow(3, tes2::Vec3(1, 2, 3), 1.0f);
  link.copyControlledTransform(copy);
  EXPECT_EQ(copy, tes2::Mat4::identity());
  EXPECT_EQ(link.getAIComponent(), nullptr);
  tes2::Mat4 view;
  EXPECT_FALSE(link.getViewTransform(view)) << "no object, no camera to look through";
  link.setSpawnGroup(4);
  link.setKit(2);
  EXPECT_EQ(player->getSpawnGroup(), 4);
  EXPECT_EQ(link.getKit(), 2);

  BotPlayerLink none;
  EXPECT_EQ(none.getControlledTransform(), tes2::Mat4::identity());
  EXPECT_FALSE(none.isPlayerAlive());
  EXPECT_FALSE(none.getViewTransform(view));
  player->release();
}

TEST(GameLODPlayers, AHumanInTheGameGetsARecordAndABotNone) {
  auto* manager = new world::PlayerManager();
  world::IPlayerManager* previous = world::g_playerManager;
  world::g_playerManager = manager;
  auto* human = new KsPlayer();
  human->setId(1);
  human->setReady(true);
  auto* waiting = new KsPlayer();
  waiting->setId(2);
  auto* bot = new KsPlayer();
  bot->setId(3);
  bot->setBot(true);
  bot->setReady(true);
  for (KsPlayer* p : {human, waiting, bot}) manager->addPlayer(p);

  {
    AILODManager lod(100.0f, 2.0f, &gameLODPlayers());
    ASSERT_EQ(lod.getRecords().size(), 1u);
    EXPECT_EQ(lod.getRecords().count(1), 1u);
    EXPECT_FALSE(human->isBot()) << "watching a human does not make it a bot";
    EXPECT_FLOAT_EQ(lod.getRecords().at(1).radius, 100.0f);
  }

  for (KsPlayer* p : {human, waiting, bot}) {
    manager->removePlayer(p);
    p->release();
  }
  world::g_playerManager = previous;
  manager->release();
}

}  // namespace
