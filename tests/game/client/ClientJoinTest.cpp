// The client against the test server program, over 127.0.0.1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/input/SocketFactory.h"
#include "engine/net/Connection.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/SocketSystem.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/game/client/ClientFixture.h"
#include "tests/game/client/ServerProcess.h"

namespace orka::ks::test {
namespace {

class ClientJoinTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    ASSERT_TRUE(sockets.startup());
    previousFactory = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::net::g_networkDescriptorManager = &descriptors;
    setup.modDirectories = {"mods/Kestal/"};
    files.add("mods/Kestal/Archives/Levels/Harbour.tsa", "archive");
  }
  void TearDown() override {
    client->disconnect(1);
    tes2::net::g_networkDescriptorManager = nullptr;
    tes2::io::g_socketFactory = previousFactory;
    sockets.cleanup();
    ClientFixture::TearDown();
  }
  // Frames of the client until the condition holds or the time runs out.
  template <class Condition>
  bool runUntil(Condition done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) {
      client->update(1, 1.0f / 30.0f);
      usleep(10000);
    }
    return done();
  }

  tes2::net::SocketSystem sockets;
  tes2::io::SocketFactory* previousFactory = nullptr;
  tes2::net::NetworkDescriptorManager descriptors;
  orka::test::MemoryFileManager files;
};

TEST_F(ClientJoinTest, JoinsLoadsTheLevelAndStartsSimulating) {
  ServerProcess server({"20"});
  ASSERT_NE(server.port, 0);
  ASSERT_EQ(client->connectToServer("127.0.0.1", server.port, "", 5.0f), tes2::world::CRConnected);
  // GESimulation comes only after the server had the level's and the database's acknowledgements.
  EXPECT_TRUE(runUntil([this] { return client->isSimulationRunning(); }));
  EXPECT_EQ(client->getGameLevelPath(), "Levels/Harbour/");
  auto* net = dynamic_cast<tes2::net::NetClient*>(client->getNetClient());
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(client->getClientNameText(), "_ClientID_" + std::to_string(net->serverConnectionId()));
  EXPECT_TRUE(frontEnd.reasons.empty());
}

TEST_F(ClientJoinTest, AKickEndsTheClientWithReason4) {
  ServerProcess server({"20", "--kick-after", "0.3"});
  ASSERT_NE(server.port, 0);
  ASSERT_EQ(client->connectToServer("127.0.0.1", server.port, "", 5.0f), tes2::world::CRConnected);
  client->setPlayerWaitLimit(10.0f);
  client->createPlayer("Ann", nullptr, 0, Vec3{}, false);
  EXPECT_TRUE(runUntil([this] { return client->getNetClient() == nullptr; }));
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{4});
}

TEST_F(ClientJoinTest, ALevelNoModHoldsOrAPathUpwardsEndsWithReason11) {
  for (const char* level : {"Levels/Nowhere/", "../x/"}) {
    frontEnd.reasons.clear();
    ServerProcess server({"20", "--level", level});
    ASSERT_NE(server.port, 0);
    ASSERT_EQ(client->connectToServer("127.0.0.1", server.port, "", 5.0f), tes2::world::CRConnected) << level;
    client->setPlayerWaitLimit(10.0f);
    EXPECT_EQ(client->createPlayer("Ann", nullptr, 0, Vec3{}, false), -1) << level;
    EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{11}) << level;
    // GEClientName follows GESetLevel in the same packet: it was not handled.
    EXPECT_EQ(client->getClientNameText(), "") << level;
  }
}

}  // namespace
}  // namespace orka::ks::test
