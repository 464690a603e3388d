// Line types and the division of the bandwidth between connections.
#include <gtest/gtest.h>

#include "ServerWorld.h"
#include "engine/net/GameEventManager.h"

namespace orka::ks::test {
namespace {

using namespace tes2;

uint32_t queuedEvents(net::Connection& connection) {
  return static_cast<net::GameEventManager*>(connection.manager(1))->queuedCount();
}

TEST(ServerBandwidth, LowersRatesThenPacketSizesUntilTheDemandFits) {
  ServerWorld world;
  net::Connection& a = world.connect(3);
  net::Connection& b = world.connect(7);
  EXPECT_EQ(a.packetsPerSecond, 20);
  EXPECT_EQ(a.maxPacketSize, 640);

  // Share 5000 a connection: 250 bytes at 20 packets is too small a packet, so the rate drops.
  world.server->setBandwidthChokeLimit(10000);
  for (net::Connection* c : {&a, &b}) {
    EXPECT_EQ(c->packetsPerSecond, 15);
    EXPECT_EQ(c->maxPacketSize, 640);
    EXPECT_EQ(queuedEvents(*c), 1u);  // GEUpdateRate 15
  }
  world.server->divideBandwidth();
  for (net::Connection* c : {&a, &b}) {
    EXPECT_EQ(c->packetsPerSecond, 15);
    EXPECT_EQ(c->maxPacketSize, 333);
  }
  // 2 x 15 x 333 = 9990 fits.
  world.server->divideBandwidth();
  for (net::Connection* c : {&a, &b}) {
    EXPECT_EQ(c->maxPacketSize, 333);
    EXPECT_EQ(queuedEvents(*c), 1u);
  }
}

TEST(ServerBandwidth, LeavesSlowLinesAndUnlimitedServersAlone) {
  ServerWorld world;
  net::Connection& slow = world.connect(1, net::CTModem56Kbps);
  EXPECT_EQ(slow.packetsPerSecond, 10);
  EXPECT_EQ(slow.maxPacketSize, 350);
  world.server->divideBandwidth();  // no limit
  EXPECT_EQ(slow.maxPacketSize, 350);
  // Rate 10 with room for at most 200 bytes a packet stays as it is.
  world.server->setBandwidthChokeLimit(2000);
  EXPECT_EQ(slow.packetsPerSecond, 10);
  EXPECT_EQ(slow.maxPacketSize, 350);
  EXPECT_EQ(queuedEvents(slow), 0u);
}

TEST(ServerBandwidth, TheMaximumLineTypeLowersFasterConnections) {
  ServerWorld world;
  net::Connection& lan = world.connect(2);
  net::Connection& modem = world.connect(4, net::CTModem28Kbps);
  world.server->setMaxAllowedConnectionType(net::CTModem56Kbps);
  EXPECT_EQ(world.server->getMaxAllowedConnectionType(), net::CTModem56Kbps);
  EXPECT_EQ(lan.connectionType(), net::CTModem56Kbps);
  EXPECT_EQ(lan.packetsPerSecond, 10);
  EXPECT_EQ(lan.maxPacketSize, 350);
  EXPECT_EQ(modem.connectionType(), net::CTModem28Kbps);
  EXPECT_EQ(modem.packetsPerSecond, 4);

  // A client's own report is limited the same way; CTNumTypes and unknown ids are refused.
  EXPECT_TRUE(world.server->setConnectionType(4, net::CTCable256Kbps));
  EXPECT_EQ(modem.connectionType(), net::CTModem56Kbps);
  EXPECT_FALSE(world.server->setConnectionType(4, net::CTNumTypes));
  EXPECT_FALSE(world.server->setConnectionType(9, net::CTLanT1));
  world.server->setMaxAllowedConnectionType(net::CTNumTypes);
  EXPECT_EQ(world.server->getMaxAllowedConnectionType(), net::CTModem56Kbps);
}

}  // namespace
}  // namespace orka::ks::test
