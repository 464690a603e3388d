// The running server as the replication layers see it: while it is open it
// answers the ghost stream about its players, hears of descriptors as they
// come and go, and acts on delivered events.
#include <gtest/gtest.h>

#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/ReplicationSession.h"
#include "game/events/GameEventServer.h"
#include "tests/game/server/ServerLevel.h"

namespace orka::ks::test {
namespace {

namespace net = tes2::net;

class ServerReplication : public ServerLevel {};

TEST_F(ServerReplication, TheOpenServerIsTheGhostStreamsSessionTheDescriptorListenerAndTheDeliveredEventsServer) {
  EXPECT_EQ(net::g_replicationSession.get(), static_cast<net::IReplicationSession*>(server));
  EXPECT_EQ(net::g_descriptorNotices.get(), static_cast<net::IDescriptorNotices*>(server));
  EXPECT_EQ(gameEventServer(), static_cast<IGameEventServer*>(server));
  auto* handle = reinterpret_cast<tes2::KsPlayer*>(player);
  EXPECT_EQ(server->controlObject(handle), player->getVehicle());
  EXPECT_EQ(server->findPlayer(player->getId()), handle);
  EXPECT_TRUE(server->isAlive(handle) == player->isAlive());
  server->close();
  EXPECT_EQ(net::g_replicationSession.get(), nullptr);
  EXPECT_EQ(net::g_descriptorNotices.get(), nullptr);
  EXPECT_EQ(gameEventServer(), nullptr);
}

}  // namespace
}  // namespace orka::ks::test
