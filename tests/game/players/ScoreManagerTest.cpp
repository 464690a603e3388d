// Score events, round results and the score manager's ghost.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/score/ScoreNetworkable.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/engine/net/ReplicationPair.h"

namespace orka::ks::test {
using namespace tes2::net::test;
namespace {

using tes2::tool::test::FakeGame;

struct Scores : ::testing::Test {
  Scores() {
    game->status = tes2::world::GSPlaying;
    tes2::world::g_game = game;
    player->setTeam(1);
  }
  ~Scores() override {
    tes2::world::g_game = nullptr;
    game->release();
    player->release();
    manager->release();
  }
  FakeGame* game = new FakeGame();
  ScoreManager* manager = static_cast<ScoreManager*>(tes2::createObject<ScoreManager>(IID_IScoreManager, nullptr));
  KsPlayer* player = static_cast<KsPlayer*>(createKsPlayer(tes2::world::IID_IPlayer, nullptr));
};

TEST_F(Scores, KillAddsToPlayerRoundTotalAndTeam) {
  manager->recordScore(player, Kill);
  EXPECT_EQ(player->roundStats().score, 3);
  EXPECT_EQ(player->totalStats().score, 3);
  EXPECT_EQ(manager->getTeam(1).score, 3);
  EXPECT_EQ(player->roundStats().kills, 1);
  EXPECT_EQ(player->totalStats().kills, 1);
  EXPECT_EQ(manager->getTeam(1).kills, 1);
  EXPECT_EQ(manager->getTeam(2).score, 0);
}

TEST_F(Scores, TheEventLogReadsRoundResultsAndPlayerCounts) {
  manager->recordScore(player, Kill);
  manager->getTeam(2).setTickets(17);
  manager->setVictoryType(uint8_t{3});
  manager->setWinner(2);
  IRoundScores* scores = manager;
  EXPECT_EQ(scores->getWinningTeam(), 2);
  EXPECT_EQ(scores->getVictoryType(), 3);
  EXPECT_EQ(scores->getTeamTickets(2), 17);
  auto* stats = dynamic_cast<IPlayerRoundStats*>(static_cast<tes2::world::IPlayer*>(player));
  ASSERT_NE(stats, nullptr);
  const PlayerRoundStats round = stats->getRoundStats();
  EXPECT_EQ(round.team, 1);
  EXPECT_EQ(round.score, 3);
  EXPECT_EQ(round.kills, 1);
}

TEST_F(Scores, EachTypeCountsItsCounterAndValue) {
  struct Case {
    int32_t type;
    int32_t TeamRecord::*counter;
    int32_t value;
  };
  const Case cases[] = {{FlagCapture, &TeamRecord::captures, 20}, {Attack, &TeamRecord::attacks, 5},
                        {Defence, &TeamRecord::defences, 5},      {Death, &TeamRecord::deaths, -1},
                        {DeathNoMsg, &TeamRecord::deaths, -1},    {TK, &TeamRecord::teamKills, -3},
                        {Objective, &TeamRecord::objectives, 5},  {ObjectiveTK, &TeamRecord::objectiveTKs, -15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    manager->resetRound();
    player->resetRoundStats();
    manager->recordScore(player, c.type);
    EXPECT_EQ(manager->getTeam(1).*c.counter, 1);
    EXPECT_EQ(manager->getTeam(1).score, c.value);
    EXPECT_EQ(player->roundStats().score, c.value);
  }
}

TEST_F(Scores, NothingCountsForSpawnedAfterTheRoundOrWithoutATeam) {
  manager->recordScore(player, Spawned);
  manager->recordScore(player, 42);
  manager->recordScore(nullptr, Kill);
  for (int32_t status : {tes2::world::GSEndGame, 5}) {
    game->status = status;
    manager->recordScore(player, Kill);
  }
  game->status = tes2::world::GSPlaying;
  player->setTeam(0);
  manager->recordScore(player, Kill);
  EXPECT_EQ(player->roundStats().score, 0);
  EXPECT_EQ(player->roundStats().kills, 0);
  EXPECT_EQ(manager->getTeam(1).kills, 0);
  EXPECT_EQ(manager->getTeam(1).score, 0);
}

TEST_F(Scores, WinnerCountsRoundsOnlyForATeamAndWhilePlaying) {
  manager->setWinner(0);
  EXPECT_EQ(manager->getTeam(1).roundsWon + manager->getTeam(2).roundsWon, 0);
  manager->setWinner(2);
  EXPECT_EQ(manager->getWinner(), 2);
  EXPECT_EQ(manager->getTeam(2).roundsWon, 1);
  game->status = tes2::world::GSEndGame;
  manager->setWinner(1);
  EXPECT_EQ(manager->getWinner(), 2);
  EXPECT_EQ(manager->getTeam(1).roundsWon, 0);

  manager->getTeam(1).setTickets(50);
  manager->resetRound();
  EXPECT_EQ(manager->getWinner(), 0);
  EXPECT_EQ(manager->getVictoryType(), 4);
  EXPECT_EQ(manager->getTeam(1).tickets, 0);
  EXPECT_EQ(manager->getTeam(2).roundsWon, 1);
}

TEST(TeamRecordTest, TicketsNeverGoBelowZero) {
  TeamRecord t;
  t.setTickets(-5);
  EXPECT_EQ(t.tickets, 0);
  t.setTickets(10);
  t.removeTickets(4);
  EXPECT_EQ(t.tickets, 6);
  t.removeTickets(7);
  EXPECT_EQ(t.tickets, 0);
}

TEST_F(Scores, WrongTeamNumberIsLogged) {
  tes2::test::LogCapture log;
  manager->getTeam(3).score = 99;
  EXPECT_EQ(manager->getTeam(1).score, 0);
  ASSERT_FALSE(log.texts().empty());
  EXPECT_EQ(log.texts().front(), "ZNQ: Incorrect team number 3");
}

struct ScoreGhost : Scores {
  ScoreGhost() {
    captureAndWrite(*manager->networkable());
    deliver(captureAndWrite(*manager->networkable(), ~0u), *client->networkable());
  }
  ~ScoreGhost() override { client->release(); }
  ScoreManager* client = static_cast<ScoreManager*>(tes2::createObject<ScoreManager>(IID_IScoreManager, nullptr));
};

TEST_F(ScoreGhost, LargeNegativeTeamScoreArrivesUnchanged) {
  manager->getTeam(1).score = -70000;
  Update u = captureAndWrite(*manager->networkable());
  ASSERT_TRUE(u.written);
  EXPECT_EQ(bitAt(u, 24), 1u);
  EXPECT_EQ(bitsAt(u, 25, 17), 70000u);
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getTeam(1).score, -70000);

  // Past 17 bits only the low bits travel.
  manager->getTeam(1).score = 131072 + 5;
  deliver(captureAndWrite(*manager->networkable()), *client->networkable());
  EXPECT_EQ(client->getTeam(1).score, 5);
}

TEST_F(ScoreGhost, TicketsOfTeamTwoAloneAreFortyTwoBits) {
  manager->getTeam(2).setTickets(150);
  Update u = captureAndWrite(*manager->networkable());
  EXPECT_EQ(u.bits, 24u + 18u);
  EXPECT_EQ(bitsAt(u, 0, 24), 0x100000u);
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getTeam(2).tickets, 150);
}

TEST_F(ScoreGhost, NegativeTicketsArriveAsZero) {
  manager->getTeam(1).tickets = -5;  // past the setter, as a peer could send it
  deliver(captureAndWrite(*manager->networkable()), *client->networkable());
  EXPECT_EQ(client->getTeam(1).tickets, 0);
}

TEST_F(ScoreGhost, AfterResetRoundClientsReadVictoryTypeZero) {
  manager->setVictoryType(uint8_t{2});
  manager->setWinner(1);
  deliver(captureAndWrite(*manager->networkable()), *client->networkable());
  EXPECT_EQ(client->getVictoryType(), 2);
  EXPECT_EQ(client->getWinner(), 1);
  manager->resetRound();
  deliver(captureAndWrite(*manager->networkable()), *client->networkable());
  EXPECT_EQ(manager->getVictoryType(), 4);
  EXPECT_EQ(client->getVictoryType(), 0);
  EXPECT_EQ(client->getWinner(), 0);
  EXPECT_EQ(client->getTeam(1).roundsWon, 1);
}

TEST_F(ScoreGhost, WriteWithoutRoomIsDeclinedAndBadReadsAreLogged) {
  manager->getTeam(1).kills = 3;
  manager->getTeam(2).kills = 4;
  uint32_t mask = 0;
  manager->networkable()->capture(mask);
  tes2::net::BitStream enough(8);  // 64 bits, the update takes 24 + 2 * 18
  EXPECT_TRUE(manager->networkable()->write(enough, nullptr, mask, 2));
  tes2::net::BitStream under(6);  // below the budget of 24 + 2 * 16: nothing written
  EXPECT_FALSE(manager->networkable()->write(under, nullptr, mask, 2));
  EXPECT_EQ(under.writePosition(), 0u);
  tes2::net::BitStream within(7);  // passes the budget, overflows on the values
  EXPECT_FALSE(manager->networkable()->write(within, nullptr, mask, 2));
  EXPECT_FALSE(within.hasError());

  tes2::test::LogCapture log;
  Update u;
  u.bytes = {0xff, 0xff};
  deliver(u, *client->networkable());
  EXPECT_EQ(log.texts().back(), "Failed to read mask");
  u.bytes = {0x03, 0x00, 0x00, 0xff};  // two values announced, 8 bits follow
  deliver(u, *client->networkable());
  EXPECT_EQ(log.texts().back(), "read error");
  EXPECT_EQ(client->getTeam(1).deaths, 0);
}

TEST_F(Scores, ConsoleSetsScoreValuesWhileAManagerExists) {
  tes2::IClassManager* saved = tes2::g_classManager;
  tes2::g_classManager = tes2::createClassManager();
  tes2::IModule* module = createScoreManagerModule();
  tes2::g_classManager->registerModule(module);
  module->init();
  EXPECT_EQ(tes2::consoleDictionary().findCommand("ScoreManager", "kill"), nullptr);
  ScoreManager* made = createScoreManager();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, scoreManager());
  EXPECT_EQ(g_scoreManager, scoreManager());
  tes2::ConsoleCommand* kill = tes2::consoleDictionary().findCommand("ScoreManager", "kill");
  ASSERT_NE(kill, nullptr);
  EXPECT_EQ(kill->getAccess(), tes2::c_fullAccess);
  std::string result;
  const std::string ten = "10";
  kill->invoke(result, &ten, 1);
  EXPECT_EQ(scoreManager()->getKill(), 10);
  kill->invoke(result, nullptr, 0);
  EXPECT_EQ(result, "10");
  releaseScoreManager();
  EXPECT_EQ(g_scoreManager, nullptr);
  EXPECT_FALSE(kill->isActive());
  module->shutdown();
  tes2::g_classManager->unregisterModule(module);
  module->release();
  tes2::g_classManager->release();
  tes2::g_classManager = saved;
}

}  // namespace
}  // namespace orka::ks::test
