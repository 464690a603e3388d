// The team-kill and poll rules through the admin commands, on a game server:
// the values they keep and how a map poll decides with them.
#include <gtest/gtest.h>

#include "tests/game/module/AdminServerFixture.h"

namespace orka::ks::test {
namespace {

using TeamKillVoteCommands = AdminServerFixture;

TEST_F(TeamKillVoteCommands, RulesKeepWhatTheyAreGiven) {
  const struct {
    const char* set;
    const char* get;
    const char* read;
  } cases[] = {
      {"admin.nrOfTKToKick -3", "admin.nrOfTKToKick", "0"},
      {"admin.nrOfTKToKick 5", "admin.nrOfTKToKick", "5"},
      {"admin.nrOfTKToKick 2147483647", "admin.nrOfTKToKick", "2147483647"},
      {"admin.spawnDelayPenaltyForTK -1.5", "admin.spawnDelayPenaltyForTK", "-1.5"},
      {"admin.banPlayerOnTKKick 1", "admin.banPlayerOnTKKick", "1"},
      {"admin.TKPunishMode 1", "admin.TKPunishMode", "1"},
      {"admin.voteMapMajority 1.2", "admin.voteMapMajority", "1.2"},
      {"admin.voteKickPlayerMajority -0.5", "admin.voteKickPlayerMajority", "-0.5"},
      {"admin.voteKickTeamPlayerMajority 0.25", "admin.getVoteKickTeamPlayerMajority", "0.25"},
      {"admin.enableMapVote 0", "admin.enableMapVote", "0"},
      {"admin.enableKickPlayerVote 0", "admin.enableKickPlayerVote", "0"},
      {"admin.setEnableKickTeamPlayerVote 0", "admin.enableKickTeamPlayerVote", "0"},
      {"admin.votingTime 12.5", "admin.votingTime", "12.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(typed(c.set), "") << c.set;
    EXPECT_EQ(typed(c.get), c.read) << c.set;
  }
  EXPECT_EQ(server->getNrOfTKToKick(), 2147483648.0f);
  EXPECT_EQ(server->getTKPunishMode(), 1);
  EXPECT_EQ(server->getVotingTime(), 12.5f);
}

TEST_F(TeamKillVoteCommands, ZeroTeamKillsNeverKick) {
  typed("admin.nrOfTKToKick 0");
  EXPECT_EQ(server->getNrOfTKToKick(), 0.0f);
}

TEST_F(TeamKillVoteCommands, MapPollCarriesOnlyAboveTheMajority) {
  setup.maps = {"Harbour", "Dunmarsh"};
  const struct {
    const char* majority;
    int players, votes;
    bool carries;
  } cases[] = {
      {"0.5", 9, 5, true}, {"0.5", 9, 4, false}, {"0.5", 10, 5, false}, {"0.5", 10, 6, true}, {"1.2", 4, 4, false},
  };
  int32_t next = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.majority) + " " + std::to_string(c.votes) + "/" + std::to_string(c.players));
    typed(std::string("admin.voteMapMajority ") + c.majority);
    std::vector<KsPlayer*> players;
    for (int i = 0; i < c.players; ++i) players.push_back(addPlayer(next++));
    for (int i = 0; i < c.votes; ++i) ASSERT_TRUE(server->handleMapVote(players[size_t(i)]->getId(), 1));
    setup.levelsRun.clear();
    server->evaluatePolls(server->getVotingTime());
    EXPECT_EQ(setup.levelsRun, c.carries ? std::vector<std::string>{"Dunmarsh"} : std::vector<std::string>{});
    for (KsPlayer* player : players) {
      tes2::world::g_playerManager->removePlayer(player);
      player->release();
    }
  }
}

TEST_F(TeamKillVoteCommands, DisabledPollCannotStart) {
  setup.maps = {"Harbour"};
  addPlayer(1);
  typed("admin.enableMapVote 0");
  EXPECT_FALSE(server->handleMapVote(1, 0));
  typed("admin.enableMapVote 1");
  EXPECT_TRUE(server->handleMapVote(1, 0));
}

TEST_F(TeamKillVoteCommands, NoServerGameNoCommands) {
  tes2::world::g_game = nullptr;
  EXPECT_EQ(typed("admin.votingTime"), "Unknown object or method!");
  EXPECT_EQ(typed("admin.nrOfTKToKick 3"), "Unknown object or method!");
}

}  // namespace
}  // namespace orka::ks::test
