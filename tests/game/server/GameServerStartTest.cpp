// Starting and stopping the network side of the server on 127.0.0.1.
#include <gtest/gtest.h>

#include "ServerWorld.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/NetServer.h"
#include "engine/net/SocketSystem.h"

namespace orka::ks::test {
namespace {

using namespace tes2;

class ServerStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sockets.startup());
    previous = io::g_socketFactory;
    io::g_socketFactory = &sockets;
  }
  void TearDown() override {
    world.server->stopServer(0);
    io::g_socketFactory = previous;
    sockets.cleanup();
  }
  net::SocketSystem sockets;
  io::SocketFactory* previous = nullptr;
  ServerWorld world;
};

TEST_F(ServerStart, StartsOnceStopsAndStartsAgain) {
  GameServer& server = *world.server;
  server.setPacketDropRatio(0.5f);  // nothing to forward to yet
  ASSERT_TRUE(server.startServer("127.0.0.1", 0, "secret", 0));
  ASSERT_NE(server.getNetServer(), nullptr);
  EXPECT_NE(static_cast<net::NetServer*>(server.getNetServer())->boundPort(), 0);
  EXPECT_EQ(server.getNetServer()->getPassword(), "secret");
  EXPECT_EQ(server.getNetServer()->getMaxConnections(), 16u);
  EXPECT_EQ(server.getNetServer()->getVersionKey(), 1450u);
  EXPECT_FALSE(server.startServer("127.0.0.1", 0, "", 0));
  EXPECT_EQ(server.getProgramChecksum(), GameServer::programChecksum());
  server.setPacketDropRatio(0.25f);
  EXPECT_FLOAT_EQ(server.getPacketDropRatio(), 0.25f);

  server.stopServer(0);
  EXPECT_EQ(server.getNetServer(), nullptr);
  EXPECT_FLOAT_EQ(server.getPacketDropRatio(), 0.0f);
  EXPECT_TRUE(server.startServer("127.0.0.1", 0, "", 0));
}

TEST_F(ServerStart, AnAddressThatCannotBeOpenedLeavesNoServer) {
  EXPECT_FALSE(world.server->startServer("300.1.2.3", 0, "", 0));
  EXPECT_EQ(world.server->getNetServer(), nullptr);
  EXPECT_TRUE(world.server->startServer("127.0.0.1", 0, "", 0));
}

}  // namespace
}  // namespace orka::ks::test
