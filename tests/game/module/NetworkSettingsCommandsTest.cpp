// The network and prediction settings through a console: a game client
// connected to the test server program over 127.0.0.1, the same client
// without a connection, and a game server on 127.0.0.1.
#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/OldConsole.h"
#include "engine/net/Connection.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/SocketSystem.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/game/client/ClientFixture.h"
#include "tests/game/client/ServerProcess.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {
namespace {

void registerGameCommands() {
  if (!tes2::consoleDictionary().findCommand("game", "numDeltasPerBaseLine"))
    tes2::consoleDictionary().registerCommands(gameCommandList());
}

class ConsoleRun {
 public:
  std::string operator()(const std::string& line, tes2::ConsoleAccess access = tes2::c_totalAccess) {
    std::string result;
    console.execute(line, result, access);
    return result;
  }
  tes2::io::OldConsole console;
};

class ClientNetworkSettings : public ClientFixture {
 protected:
  static void SetUpTestSuite() { registerGameCommands(); }
  void SetUp() override {
    ClientFixture::SetUp();
    ASSERT_TRUE(sockets.startup());
    previousFactory = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::net::g_networkDescriptorManager = &descriptors;
    setup.modDirectories = {"mods/Kestal/"};
    files.add("mods/Kestal/Archives/Levels/Harbour.tsa", "archive");
    tes2::world::g_game = client;
  }
  void TearDown() override {
    tes2::world::g_game = nullptr;
    client->disconnect(1);
    tes2::net::g_networkDescriptorManager = nullptr;
    tes2::io::g_socketFactory = previousFactory;
    sockets.cleanup();
    ClientFixture::TearDown();
  }

  tes2::net::SocketSystem sockets;
  tes2::io::SocketFactory* previousFactory = nullptr;
  tes2::net::NetworkDescriptorManager descriptors;
  orka::test::MemoryFileManager files;
  ConsoleRun run;
};

TEST_F(ClientNetworkSettings, AConnectedClientTakesTheRowOfItsConnectionType) {
  ServerProcess server({"20"});
  ASSERT_NE(server.port, 0);
  ASSERT_EQ(client->connectToServer("127.0.0.1", server.port, "", 5.0f), tes2::world::CRConnected);

  // Connecting applied the row of the type stored before.
  EXPECT_EQ(run("game.connectionType"), "CTConnecting");
  EXPECT_EQ(run("game.commandRate"), "10");

  EXPECT_EQ(run("game.connectionType CTModem56Kbps"), "");
  EXPECT_EQ(run("game.connectionType"), "CTModem56Kbps");
  EXPECT_EQ(run("game.commandRate"), "30");
  EXPECT_EQ(run("game.interpolationTime"), "200");
  EXPECT_EQ(run("game.extrapolationTime"), "200");
  EXPECT_EQ(client->getConnection()->maxPacketSize, 160);

  EXPECT_EQ(run("game.connectionType Modem"), "") << "an unknown name changes nothing";
  EXPECT_EQ(run("game.connectionType"), "CTModem56Kbps");

  EXPECT_EQ(run("game.commandRate 25.9"), "");
  EXPECT_EQ(run("game.commandRate"), "25");

  // The network client's socket keeps the share within 0 to 1.
  EXPECT_EQ(run("game.packetDropRatio 1.5"), "");
  EXPECT_EQ(run("game.packetDropRatio"), "1");
  EXPECT_EQ(run("game.packetDropRatio -0.2"), "");
  EXPECT_EQ(run("game.packetDropRatio"), "0");
}

TEST_F(ClientNetworkSettings, WithoutAConnectionTheTypeWaitsAndTheRateReadsZero) {
  EXPECT_EQ(run("game.commandRate 25"), "");
  EXPECT_EQ(run("game.commandRate"), "0");
  EXPECT_EQ(run("game.connectionType CTCable128Kbps"), "");
  EXPECT_EQ(run("game.connectionType"), "CTCable128Kbps");
  EXPECT_EQ(run("game.interpolationTime"), "100") << "the times change only with a connection";
  EXPECT_EQ(run("game.packetDropRatio 0.5"), "");
  EXPECT_EQ(run("game.packetDropRatio"), "0") << "no network client";

  const struct {
    const char* property;
    const char* initial;
    const char* set;
    const char* read;
  } cases[] = {
      {"clientsidePrediction", "1", "0", "0"},
      {"clientsideSleepingPhysics", "0", "1", "1"},
      {"clientsideSleepingPhysicsDist", "50", "80", "80"},
      {"interpolationTime", "100", "150", "150"},
      {"extrapolationTime", "1200", "900", "900"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("game.") + c.property;
    EXPECT_EQ(run(name), c.initial) << name;
    EXPECT_EQ(run(name + " " + c.set), "") << name;
    EXPECT_EQ(run(name), c.read) << name;
  }
  EXPECT_EQ(descriptors.interpolationTime(), 150u);
  EXPECT_EQ(run("game.interpolationTime 100", 1), "Unauthorised method!");

  tes2::net::g_networkDescriptorManager = nullptr;
  EXPECT_EQ(run("game.interpolationTime"), "Unknown object or method!");
}

TEST(ServerNetworkSettings, TheServerIsAlwaysOnALineAndItsSocketDropsAShare) {
  registerGameCommands();
  tes2::net::SocketSystem sockets;
  ASSERT_TRUE(sockets.startup());
  tes2::io::SocketFactory* previous = tes2::io::g_socketFactory;
  tes2::io::g_socketFactory = &sockets;
  {
    ServerWorld world;
    tes2::world::g_game = world.server;
    ConsoleRun run;
    EXPECT_EQ(run("game.connectionType CTModem56Kbps"), "");
    EXPECT_EQ(run("game.connectionType"), "CTLanT1");
    EXPECT_EQ(run("game.packetDropRatio"), "0");
    for (const char* line : {"game.commandRate", "game.clientsidePrediction", "game.clientsideSleepingPhysicsDist 1"})
      EXPECT_EQ(run(line), "Unknown object or method!") << line;

    ASSERT_TRUE(world.server->startServer("127.0.0.1", 0, "", 0));
    EXPECT_EQ(run("game.packetDropRatio 1.5"), "");
    EXPECT_EQ(run("game.packetDropRatio"), "1");
    EXPECT_EQ(run("game.packetDropRatio 0.25"), "");
    EXPECT_EQ(run("game.packetDropRatio"), "0.25");
    world.server->stopServer(0);
    tes2::world::g_game = nullptr;
    EXPECT_EQ(run("game.connectionType"), "Unknown object or method!");
  }
  tes2::io::g_socketFactory = previous;
  sockets.cleanup();
}

TEST(ProgramNetworkSettings, DeltasAndPingAdjustAreAlwaysThereAndDeclaredPlainly) {
  registerGameCommands();
  ConsoleRun run;
  EXPECT_EQ(run("game.numDeltasPerBaseLine"), "5");
  EXPECT_EQ(run("game.numDeltasPerBaseLine 8"), "");
  EXPECT_EQ(tes2::net::g_numDeltasPerBaseLine, 8u);
  EXPECT_EQ(run("game.useAutoPingAdjust"), "1");
  EXPECT_EQ(run("game.useAutoPingAdjust 0"), "");
  EXPECT_FALSE(tes2::net::g_useAutoPingAdjust);
  EXPECT_EQ(run("game.useAutoPingAdjust 1", 1), "Unauthorised method!");
  tes2::net::g_numDeltasPerBaseLine = 5;
  tes2::net::g_useAutoPingAdjust = true;

  for (const char* name : {"numDeltasPerBaseLine", "useAutoPingAdjust"}) {
    tes2::ConsoleCommand* command = tes2::consoleDictionary().findCommand("game", name);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_FALSE(command->isDynamic()) << name;
    EXPECT_STREQ(command->getObjectName(), "Game") << name;
  }
  tes2::net::NetworkDescriptorManager descriptors;
  tes2::net::g_networkDescriptorManager = &descriptors;
  tes2::ConsoleCommand* times = tes2::consoleDictionary().findCommand("game", "interpolationTime");
  ASSERT_NE(times, nullptr);
  EXPECT_TRUE(times->isDynamic());
  tes2::net::g_networkDescriptorManager = nullptr;
}

}  // namespace
}  // namespace orka::ks::test
