// Levels, restarts, joins and the campaign's progress through the console:
// what reaches the application, the two connect commands of one name, and a
// server started, answered and stopped over 127.0.0.1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetServer.h"
#include "engine/net/SocketSystem.h"
#include "game/client/GameClient.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/game/module/SessionSetupDouble.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {
namespace {

TEST_F(SessionConsole, LevelRestartAndCampaignLinesReachTheApplication) {
  EXPECT_EQ(run("game.runLevel \"Battle of Bulge\""), "");
  run("game.restartServer");
  run("game.reconnect");
  EXPECT_EQ(setup.calls, (std::vector<std::string>{"runLevel [Battle of Bulge]", "restartServer", "reconnect []"}));

  run("game.setCampaignScores -40");
  run("game.setCampaignDifficulty 0.75");
  run("game.setMissionNr 7");
  EXPECT_EQ(setup.campaignScores, -40);
  EXPECT_FLOAT_EQ(setup.campaignDifficulty, 0.75f);
  EXPECT_EQ(setup.missionNr, 7u);

  EXPECT_EQ(run("game.runLevel"), "Too few arguments, the min no of arguments is 1!");
  // The game root's commands wait for a game.
  EXPECT_EQ(run("game.getGameLevelPath"), "Unknown object or method!");
  EXPECT_EQ(run("game.disconnect"), "Unknown object or method!");
}

TEST_F(SessionConsole, ConnectThroughTheApplicationAnswersWhetherTheResultIsNotZero) {
  const std::pair<int32_t, const char*> cases[] = {{1, "1"}, {0, "0"}, {3, "1"}};
  for (const auto& [result, answer] : cases) {
    setup.connectResult = result;
    EXPECT_EQ(run("game.connectToServer 127.0.0.1:7777 Tester"), answer) << result;
  }
  EXPECT_EQ(setup.calls.front(), "connect [127.0.0.1:7777] [Tester] 0 []");
  // The application's form is found first; its argument range decides.
  EXPECT_EQ(run("game.connectToServer 127.0.0.1"), "Too few arguments, the min no of arguments is 2!");
  EXPECT_EQ(run("game.connectToServer 127.0.0.1 7777 secret"), "Too many arguments, the max no of arguments is 2!");
  EXPECT_EQ(setup.calls.size(), 3u);
}

// Notes each connect and answers a chosen result.
class ConnectNotingClient final : public GameClient {
 public:
  tes2::world::ConnectResult connectToServer(const std::string& address, int32_t port, const std::string& password,
                                             float timeout) override {
    std::ostringstream line;
    line << address << " " << port << " [" << password << "] " << timeout;
    connects.push_back(line.str());
    return tes2::world::ConnectResult(4);
  }
  std::vector<std::string> connects;
};

TEST_F(SessionConsole, WithoutTheApplicationTheClientsOwnConnectAnswersItsCode) {
  tes2::world::test::WorldEnvironment environment;
  auto* client = new ConnectNotingClient();
  tes2::world::g_game = client;
  g_gameSetup = nullptr;
  EXPECT_EQ(run("game.connectToServer 127.0.0.1"), "4");
  EXPECT_EQ(run("game.connectToServer 127.0.0.1 7777 secret 2.5"), "4");
  EXPECT_EQ(client->connects, (std::vector<std::string>{"127.0.0.1 14567 [] 5", "127.0.0.1 7777 [secret] 2.5"}));
  // A client has no server start.
  EXPECT_EQ(run("game.startServer"), "Unknown object or method!");
  tes2::world::g_game = nullptr;
  client->release();
}

bool udpPortListed(uint16_t port) {
  std::ifstream table("/proc/net/udp");
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X ", port);
  std::string line;
  while (std::getline(table, line))
    if (line.find(wanted) != std::string::npos) return true;
  return false;
}

class ServerSession : public SessionConsole {
 protected:
  void SetUp() override {
    SessionConsole::SetUp();
    ASSERT_TRUE(sockets.startup());
    previous = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::world::g_game = world.server;
  }
  void TearDown() override {
    world.server->stopServer(0);
    tes2::io::g_socketFactory = previous;
    sockets.cleanup();
    SessionConsole::TearDown();
  }
  tes2::net::SocketSystem sockets;
  tes2::io::SocketFactory* previous = nullptr;
  ServerWorld world;
};

TEST_F(ServerSession, StartServerOpensTheDefaultPortOnceAndDisconnectClosesIt) {
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is taken on this machine";
  EXPECT_EQ(run("game.startServer 127.0.0.1"), "1");
  auto* net = dynamic_cast<tes2::net::NetServer*>(world.server->getNetServer());
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->boundPort(), 14567);
  EXPECT_TRUE(udpPortListed(14567));
  EXPECT_EQ(run("game.startServer 127.0.0.1"), "0");

  // Declared with a result, answers none.
  EXPECT_EQ(run("game.disconnect"), "");
  EXPECT_EQ(world.server->getNetServer(), nullptr);
  EXPECT_FALSE(udpPortListed(14567));
}

TEST_F(ServerSession, StartServerOnAnAddressThatCannotBeOpenedAnswersZero) {
  EXPECT_EQ(run("game.startServer 300.1.2.3 0"), "0");
  EXPECT_EQ(world.server->getNetServer(), nullptr);
}

TEST_F(ServerSession, LevelFolderAndAPrecacheThatCannotBeWritten) {
  world.server->setGameLevelPath("Levels/Dune/");
  EXPECT_EQ(run("game.getGameLevelPath"), "Levels/Dune/");
  // No file manager to write through.
  tes2::io::IFileManager* files = tes2::io::g_fileManager;
  tes2::io::g_fileManager = nullptr;
  EXPECT_EQ(run("game.writePrecache"), "0");
  tes2::io::g_fileManager = files;
}

}  // namespace
}  // namespace orka::ks::test
