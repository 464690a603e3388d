// The team, campaign and join commands on the application object, and a join
// of the test server program on 127.0.0.1 port 7777 through the console.
#include <gtest/gtest.h>

#include <string>

#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/SocketSystem.h"
#include "engine/world/Player.h"
#include "game/client/GameClient.h"
#include "game/module/GameConsoleObjects.h"
#include "game/players/KsPlayer.h"
#include "tests/game/client/ServerProcess.h"
#include "tests/game/server/GameClasses.h"

namespace orka::ks {
namespace {

class SessionCommands : public ::testing::Test {
 protected:
  void SetUp() override { tes2::consoleDictionary().registerCommands(gameCommandList()); }
  void TearDown() override { tes2::consoleDictionary().unregisterCommands(gameCommandList()); }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }

  ks::Setup setup;
  tes2::io::OldConsole console;
};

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
class JoinThroughTheConsole : public SessionCommands {
 protected:
  void SetUp() override {
    SessionCommands::SetUp();
    previousRegistry = tes2::g_classManager;
    tes2::g_classManager = tes2::createClassManager();
    test::registerGameClasses();
    tes2::world::g_playerManager = players;
    registerKsPlayerClass();
    ASSERT_TRUE(sockets.startup());
    previousFactory = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::net::g_networkDescriptorManager = &descriptors;
    client = new GameClient();
    ASSERT_TRUE(client->init());
    tes2::world::g_game = client;
  }
  void TearDown() override {
    if (client) {
      client->disconnect(1);
      tes2::world::g_game = nullptr;
      client->release();
    }
    for (tes2::world::IPlayer* player : std::vector<tes2::world::IPlayer*>(players->getPlayerList())) {
      players->removePlayer(player);
      player->release();
    }
    tes2::world::g_playerManager = nullptr;
    players->release();
    tes2::net::g_networkDescriptorManager = nullptr;
    tes2::io::g_socketFactory = previousFactory;
    sockets.cleanup();
    tes2::g_classManager->release();
    tes2::g_classManager = previousRegistry;
    SessionCommands::TearDown();
  }

  tes2::IClassManager* previousRegistry = nullptr;
  tes2::world::PlayerManager* players = new tes2::world::PlayerManager();
  tes2::net::SocketSystem sockets;
  tes2::io::SocketFactory* previousFactory = nullptr;
  tes2::net::NetworkDescriptorManager descriptors;
  GameClient* client = nullptr;
};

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
