// A player's ghost: what a change costs on the wire, how values outside the
// wire ranges travel, and what a client applies.
#include <gtest/gtest.h>

#include "engine/net/BitStream.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerNetworkable.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/net/ReplicationPair.h"

namespace orka::ks::test {
using namespace tes2::net::test;
namespace {

struct PlayerPair : ::testing::Test {
  PlayerPair() {
    // Both start from the same state, as after the first full update.
    captureAndWrite(*server->networkable());
    deliver(captureAndWrite(*server->networkable(), ~0u), *client->networkable());
  }
  ~PlayerPair() override {
    server->release();
    client->release();
  }
  KsPlayer* server = static_cast<KsPlayer*>(createKsPlayer(tes2::world::IID_IPlayer, nullptr));
  KsPlayer* client = static_cast<KsPlayer*>(createKsPlayer(tes2::world::IID_IPlayer, nullptr));
};

TEST_F(PlayerPair, PingOnlyChangeIsMaskPingAndReady) {
  server->setPing(120);
  Update u = captureAndWrite(*server->networkable());
  ASSERT_TRUE(u.written);
  EXPECT_EQ(u.bits, 24u + 11u + 1u);
  EXPECT_EQ(bitsAt(u, 0, 24), 0x10000u);
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getPing(), 120);
}

TEST_F(PlayerPair, NegativeScoreTravelsAsSignAndMagnitude) {
  server->roundStats().score = -12;
  Update u = captureAndWrite(*server->networkable());
  ASSERT_TRUE(u.written);
  EXPECT_EQ(bitsAt(u, 0, 24), 0x800u);
  EXPECT_EQ(bitAt(u, 24), 1u);
  EXPECT_EQ(bitsAt(u, 25, 15), 12u);
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getScore(), -12);
}

// Values past their wire ranges arrive at the range's end, and the player's
// later updates still go out.
TEST_F(PlayerPair, LargeValuesAreClampedAndReplicationGoesOn) {
  server->roundStats().kills = 300;
  server->roundStats().score = 40000;
  server->setPing(5000);
  server->setKit(999);
  server->setTimeOutside(400.0f);
  Update u = captureAndWrite(*server->networkable());
  ASSERT_TRUE(u.written);
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getKills(), 255);
  EXPECT_EQ(client->getScore(), 32767);
  EXPECT_EQ(client->getPing(), 1023);
  EXPECT_EQ(client->getKit(), 255);
  EXPECT_EQ(client->getTimeOutside(), 255.0f);

  server->roundStats().deaths = 4;
  u = captureAndWrite(*server->networkable());
  ASSERT_TRUE(u.written);
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getDeaths(), 4);
}

TEST_F(PlayerPair, MaskOfZeroAppliesOnlyReady) {
  server->setReadyFlag(true);
  client->setPing(77);
  Update u = captureAndWrite(*server->networkable(), 0);
  // Ready is not in the mask: it always goes.
  EXPECT_EQ(u.bits, 25u);
  deliver(u, *client->networkable());
  EXPECT_TRUE(client->isReady());
  EXPECT_EQ(client->getPing(), 77);
}

TEST_F(PlayerPair, SpawnGroupAndRespawnTimeGoAsTheirWireForms) {
  server->setSpawnGroup(200);  // outside 0..127: sent as none
  server->setRespawnTime(9.7f);
  server->setPlaces(1, 2, 3);
  deliver(captureAndWrite(*server->networkable()), *client->networkable());
  EXPECT_EQ(client->getSpawnGroup(), 0);
  EXPECT_EQ(client->getRespawnTime(), 9.0f);
  EXPECT_EQ(client->getThirdPlaces(), 3);
}

// The field widths hold more than the ranges: a forged update cannot go past them.
TEST_F(PlayerPair, ForgedValuesPastTheirRangesAreHeldAtTheEnd) {
  Update u;
  u.bytes = {0x00, 0x00, 0x01, 0xff, 0x0f};  // mask: ping only; 11 bits of ones, ready 1
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getPing(), 1023);
  EXPECT_TRUE(client->isReady());
  u.bytes = {0x10, 0x00, 0x00, 0xff, 0x03};  // mask: kills only; 9 bits of ones
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getKills(), 255);
}

TEST_F(PlayerPair, CutOffUpdateIsLoggedAndChangesNothing) {
  tes2::test::LogCapture log;
  server->roundStats().kills = 9;
  server->setPing(300);
  Update u = captureAndWrite(*server->networkable());
  u.bytes.resize(4);  // the mask and a few bits of the first counter
  deliver(u, *client->networkable());
  EXPECT_EQ(client->getKills(), 0);
  EXPECT_EQ(client->getPing(), 0);
  ASSERT_FALSE(log.texts().empty());
  EXPECT_EQ(log.texts().back(), "read error");

  // Fewer than 24 bits for the mask.
  u.bytes.resize(2);
  deliver(u, *client->networkable());
  EXPECT_EQ(log.texts().back(), "read error");
  EXPECT_EQ(client->getPing(), 0);
}

TEST_F(PlayerPair, FullStreamRefusesTheUpdateAndClearsTheError) {
  server->setPing(10);
  uint32_t mask = 0;
  server->networkable()->capture(mask);
  tes2::net::BitStream stream(4);  // 32 bits: no room for 36
  EXPECT_FALSE(server->networkable()->write(stream, nullptr, mask, 2));
  EXPECT_FALSE(stream.hasError());
}

}  // namespace
}  // namespace orka::ks::test
