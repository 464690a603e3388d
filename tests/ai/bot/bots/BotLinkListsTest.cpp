// The bot's own player link over any player, and the handle lists and
// pending notes the bot hands on through the AI world.
#include <gtest/gtest.h>

#include <memory>

#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/world/Player.h"
#include "game/players/KsPlayer.h"

namespace orka::ks::ai {
namespace {

namespace world = tes2::world;

TEST(BotPlayerLinkOwnership, AnyPlayerIsLinkedAndOutlivesTheBot) {
  auto* plain = new world::Player();
  auto* game = new KsPlayer();
  {
    Bot bot(0);
    EXPECT_EQ(bot.getPlayer(), nullptr);
    EXPECT_FALSE(bot.isDisabled()) << "no player counts as alive";
    EXPECT_FALSE(bot.getPlayerLink().isPlayerAlive());

    // A player without the game's standing: linked, alive, team 0.
    bot.setPlayer(plain);
    EXPECT_EQ(&*bot.getPlayerLink().getPlayer(), plain);
    EXPECT_EQ(bot.getPlayerLink().getGamePlayer(), nullptr);
    EXPECT_FALSE(bot.isDisabled());
    EXPECT_EQ(bot.getPlayerLink().getTeam(), 0);
    bot.getPlayerLink().setSpawnGroup(3);
    EXPECT_EQ(bot.getPlayerLink().getSpawnGroup(), 0) << "no spawn choices without the game's player";
    bot.setName("Rex");
    EXPECT_EQ(plain->getName(), "Rex");

    // The game's player is told a bot plays it; its standing and spawn
    // choices go through the link.
    EXPECT_FALSE(game->isBot());
    bot.setPlayer(game);
    EXPECT_TRUE(game->isBot());
    EXPECT_EQ(bot.getPlayerLink().getGamePlayer(), game);
    bot.getPlayerLink().setSpawnGroup(4);
    bot.getPlayerLink().setKit(2);
    EXPECT_EQ(game->getSpawnGroup(), 4);
    EXPECT_EQ(game->getKit(), 2);
    EXPECT_EQ(bot.isDisabled(), !game->isAlive());
    bot.setName("Max");
    EXPECT_EQ(game->getName(), "Max");
    EXPECT_EQ(plain->getName(), "Rex");

    bot.setPlayer(nullptr);
    EXPECT_EQ(bot.getPlayer(), nullptr);
    bot.setPlayer(game);
  }
  // The bot freed its link, never the player the game owns.
  EXPECT_EQ(game->getName(), "Max");
  plain->release();
  game->release();
}

// A link that stands in for a player's answers.
class DeadLink final : public BotPlayerLink {
 public:
  bool isPlayerAlive() const override { return false; }
};

TEST(BotPlayerLinkOwnership, AReplacedLinkAnswersForThePlayer) {
  auto* plain = new world::Player();
  Bot bot(0);
  bot.setPlayerLink(nullptr);  // ignored
  bot.setPlayerLink(std::make_unique<DeadLink>());
  bot.setPlayer(plain);
  EXPECT_TRUE(bot.isDisabled());
  EXPECT_TRUE(bot.checkEquipmentLost());
  plain->release();
}

TEST(BotHandleLists, AnOrderWithHandlesFillsTheFirstListOfItsGroup) {
  Bot bot(0);
  const Bot::HandleList handles{7, 9};
  EXPECT_FALSE(bot.receiveOrders(std::make_unique<BehaviourOrder>(std::vector<float>{1.0f}, 3), handles))
      << "refused while personal factors do not count";
  EXPECT_TRUE(bot.selectList(3).empty());

  bot.setUsePersonal(true);
  ASSERT_TRUE(bot.receiveOrders(std::make_unique<BehaviourOrder>(std::vector<float>{1.0f}, 3), handles));
  EXPECT_TRUE(bot.isOwnGroup(3));
  EXPECT_FALSE(bot.isOwnGroup(4));
  EXPECT_EQ(bot.selectList(3), handles);
  EXPECT_TRUE(bot.selectList(4).empty()) << "another group reads the second list";
  EXPECT_TRUE(bot.isListed(9, 3));
  EXPECT_FALSE(bot.isListed(8, 3));
  EXPECT_FALSE(bot.isListed(9, 4)) << "an object of another group";
  bot.setUsePersonal(false);
  EXPECT_FALSE(bot.isListed(9, 3));
  bot.setUsePersonal(true);

  // A plain order starts the list afresh; the reset forgets the group.
  ASSERT_TRUE(bot.receiveOrders(std::make_unique<BehaviourOrder>(std::vector<float>{1.0f}, 3), {5}));
  EXPECT_EQ(bot.selectList(3), Bot::HandleList{5});
  ASSERT_TRUE(bot.receiveOrder(std::make_unique<BehaviourOrder>(std::vector<float>{1.0f}, 3)));
  EXPECT_TRUE(bot.selectList(3).empty());
  ASSERT_TRUE(bot.receiveOrders(std::make_unique<BehaviourOrder>(std::vector<float>{1.0f}, 3), {5}));
  bot.reset();
  EXPECT_FALSE(bot.isOwnGroup(3));
  EXPECT_TRUE(bot.selectList(255).empty());
}

TEST(BotHandleLists, TheWorldHandsOnTheBotsHandleListAndPendingNotes) {
  makeHandleTable();
  {
    AIWorld aiWorld;
    Bot bot(0);
    InformationList out{1, 2, 3};
    aiWorld.copyBotHandleList(out, 0, bot);
    EXPECT_TRUE(out.empty()) << "emptied first";
    bot.getHandleList() = {11, 4, 11};
    aiWorld.copyBotHandleList(out, 0, bot);
    EXPECT_EQ(out, (InformationList{11, 4, 11}));

    EXPECT_TRUE(aiWorld.getBotPendingNotes(bot).empty());
    const float values[6] = {1, 0, 0, 0, 0, 0};
    DangerNote* note = makeDangerNote({0, 0, 0}, {1, 0, 0}, values, 1, 0.0f, 1.0f);
    ASSERT_NE(note, nullptr);
    bot.addPendingNote(note, 42);
    const auto& notes = aiWorld.getBotPendingNotes(bot);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front().first, note);
    EXPECT_EQ(notes.front().second, 42);

    bot.reset();
    EXPECT_TRUE(bot.getHandleList().empty());
    EXPECT_TRUE(aiWorld.getBotPendingNotes(bot).empty());
  }
  destroyHandleTable();
}

}  // namespace
}  // namespace orka::ks::ai
