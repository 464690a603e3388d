// The team, campaign and join commands on the application object, and a join
// of the test server program on 127.0.0.1 port 7777 through the console.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/game/client/ServerProcess.h"

namespace orka::ks {
namespace {

using SessionCommands = test::ConsoleFixture;

TEST_F(SessionCommands, TeamAndCampaignLinesSetTheApplicationsMembers) {
  run("game.team 1");
  EXPECT_EQ(setup.team, 1);
  EXPECT_EQ(run("game.team"), "1");
  run("game.setCampaignScores 120");
  run("game.setCampaignDifficulty 1.5");
  run("game.setMissionNr 4");
  EXPECT_EQ(setup.campaignScores, 120);
  EXPECT_FLOAT_EQ(setup.campaignDifficulty, 1.5f);
  EXPECT_EQ(setup.missionNr, 4u);
  // No game: the level runs nowhere and the connect has no client.
  EXPECT_EQ(run("game.runLevel Dune"), "");
  EXPECT_EQ(run("game.connectToServer 127.0.0.1:7777 Tester"), "0");
}

// A real game client in the test process, joined through the application.
using JoinThroughTheConsole = test::JoinThroughTheConsole;

TEST_F(JoinThroughTheConsole, AClientModeProgramJoinsTheServerOnThePortAfterTheColon) {
  test::ServerProcess server({"20", "--port", "7777"});
  if (server.port != 7777) GTEST_SKIP() << "the test server could not listen on 127.0.0.1:7777";

  // Not in client mode: nothing is tried, so no network client exists.
  setup.gameMode = GMSingle;
  EXPECT_EQ(run("game.connectToServer 127.0.0.1:7777 Tester"), "0");
  EXPECT_EQ(client->getNetClient(), nullptr);

  setup.gameMode = GMClient;
  EXPECT_EQ(run("game.connectToServer 127.0.0.1:7777 Tester"), "1");
  EXPECT_NE(client->getNetClient(), nullptr);
  EXPECT_EQ(client->getMessageLog().back(), "Connection ok");
}

}  // namespace
}  // namespace orka::ks
