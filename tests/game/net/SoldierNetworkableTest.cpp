// The soldier networkable: its room check, the carried bit, the aim and
// layer coding, the item index from the network, the 72-byte baseline and
// what a read applies to the client's soldier.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/geom/AnimationStateMachine.h"
#include "engine/net/GhostManager.h"
#include "engine/net/GhostRecords.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/ReplicationSession.h"
#include "engine/net/StreamManager.h"
#include "game/net/KsSoldierNetworkable.h"
#include "game/objects/KsSoldier.h"
#include "platform/sys/Time.h"
#include "tests/game/net/GameNetWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using Net = KsSoldierNetworkable;

class SoldierNetworkableTest : public GameNetWorld {
 protected:
  void SetUp() override {
    GameNetWorld::SetUp();
    run("ObjectTemplate.create KsSoldier Soldier\n"
        "ObjectTemplate.setTurnLeftRightAngle 1.5 -2\n"
        "ObjectTemplate.setPointUpDownAngle 1 0.5\n");
    for (const char* name : {"Lb_Stand", "Lb_Crouch", "Ub_Rifle", "Ub_Throw"})
      tes2::geom::getAnimationStateMachine()->createState(name);
    server = soldierObjectOf(make("Soldier"));
    client = soldierObjectOf(make("Soldier"));
    ASSERT_TRUE(server && client);
    server->setBodyState(KsSoldierImpl::c_lowerBody, 0);
    server->setBodyState(KsSoldierImpl::c_upperBody, 2);
    net = attachNew<Net>(server);
    copy = attachNew<Net>(client);
    copy->setHoldLocalState(false);
  }

  KsSoldierImpl* server = nullptr;
  KsSoldierImpl* client = nullptr;
  Net* net = nullptr;
  Net* copy = nullptr;
};

TEST_F(SoldierNetworkableTest, WritesOnlyWhenTheEstimateFits) {
  uint32_t ignored = 0;
  net->capture(ignored);
  Update empty = writeOnly(*net, 0);
  EXPECT_TRUE(empty.written);
  EXPECT_EQ(empty.bits, 15u);
  EXPECT_EQ(bitsAt(empty, 0, 15), 0u);

  // The estimate is 14 bits plus each group's share: 50 with the position.
  struct Case {
    uint32_t mask, bytes;
    bool written;
  };
  for (const Case& c : {Case{0, 2, true}, Case{0, 1, false}, Case{Net::BPosition, 6, false}}) {
    tes2::net::BitStream stream(c.bytes);
    EXPECT_EQ(net->write(stream, nullptr, c.mask, 2), c.written) << c.mask << " " << c.bytes;
    if (c.written) continue;
    EXPECT_EQ(stream.writePosition(), 0u);
    EXPECT_FALSE(stream.hasError());
  }
}

TEST_F(SoldierNetworkableTest, TheCarriedBitTravelsOnlyWithTheForceBit) {
  server->support = client;  // anything that carries him
  uint32_t ignored = 0;
  net->capture(ignored);
  Update plain = writeOnly(*net, Net::BTurnAngle);
  Update forced = writeOnly(*net, Net::BForce);
  EXPECT_EQ(bitAt(plain, 14), 0u);
  EXPECT_EQ(bitAt(forced, 14), 1u);

  descriptors.setReceivedCarried(1);
  server->support = nullptr;
  net->capture(ignored);
  deliver(writeOnly(*net, Net::BTurnAngle), *copy, 0.0f);
  EXPECT_EQ(descriptors.receivedCarried(), 1);
  deliver(writeOnly(*net, Net::BForce), *copy, 10.0f);
  EXPECT_EQ(descriptors.receivedCarried(), 0);
}

TEST_F(SoldierNetworkableTest, AimAnglesAreCodedAgainstTheTemplateLimits) {
  uint32_t ignored = 0;
  server->headYaw = 2.0f;  // the larger turn limit
  server->lookPitch = -0.5f;
  net->capture(ignored);
  Update u = writeOnly(*net, Net::BTurnAngle | Net::BPointAngle);
  ASSERT_TRUE(u.written);
  EXPECT_EQ(bitsAt(u, 15, 16), 65535u);
  deliver(u, *copy);
  EXPECT_FLOAT_EQ(client->headYaw, 2.0f);
  EXPECT_NEAR(client->lookPitch, -0.5f, 1e-4f);

  server->headYaw = 2.01f;
  net->capture(ignored);
  tes2::net::BitStream stream(64);
  EXPECT_FALSE(net->write(stream, nullptr, Net::BTurnAngle, 2));
  EXPECT_FALSE(stream.hasError());
}

TEST_F(SoldierNetworkableTest, CarriedReadsApplyDirectlyAndKeepTheHistory) {
  server->support = client;
  server->setPosition({10.0f, 0.0f, 0.0f});
  uint32_t ignored = 0;
  net->capture(ignored);
  // The first read resets and applies even though he is carried.
  deliverWith(writeOnly(*net, Net::BPosition | Net::BForce), *copy, 0.0f, false);
  EXPECT_EQ(client->getPosition(), Vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(copy->snapshotCount(), 1);

  server->setPosition({20.0f, 0.0f, 0.0f});
  net->capture(ignored);
  deliverWith(writeOnly(*net, Net::BPosition | Net::BForce), *copy, 10.0f, true);
  EXPECT_EQ(copy->snapshotCount(), 2);
  EXPECT_EQ(client->getPosition(), Vec3(20.0f, 0.0f, 0.0f));

  // Not carried, an ordinary read leaves placement to the update.
  server->support = nullptr;
  server->setPosition({30.0f, 0.0f, 0.0f});
  net->capture(ignored);
  deliverWith(writeOnly(*net, Net::BPosition), *copy, 20.0f, false);
  EXPECT_EQ(client->getPosition(), Vec3(20.0f, 0.0f, 0.0f));
}

TEST_F(SoldierNetworkableTest, TheUpperLayerFollowsOnlyUpdatesWithoutTheForceBit) {
  uint32_t ignored = 0;
  net->capture(ignored);
  client->setBodyState(KsSoldierImpl::c_upperBody, 3);
  deliver(writeOnly(*net, Net::BUpperLayer | Net::BForce), *copy, 0.0f);
  EXPECT_EQ(client->bodyStates[KsSoldierImpl::c_upperBody].currentState, 3);
  deliver(writeOnly(*net, Net::BUpperLayer | Net::BLowerLayer), *copy, 10.0f);
  EXPECT_EQ(client->bodyStates[KsSoldierImpl::c_upperBody].currentState, 2);
  EXPECT_EQ(client->bodyStates[KsSoldierImpl::c_lowerBody].currentState, 0);

  // An unset layer (-1) is out of range.
  server->setBodyState(KsSoldierImpl::c_upperBody, -1);
  net->capture(ignored);
  EXPECT_FALSE(writeOnly(*net, Net::BUpperLayer).written);
}

TEST_F(SoldierNetworkableTest, AReceivedItemIndexIsASignedByteWithinTheSlots) {
  const int32_t slots = static_cast<int32_t>(client->getWeaponIds().size());
  ASSERT_GT(slots, 0);
  client->activeItem = 3;
  server->activeItem = 255;
  uint32_t ignored = 0;
  net->capture(ignored);
  tes2::test::LogCapture log;
  deliver(writeOnly(*net, Net::BActiveItem), *copy, 0.0f);
  EXPECT_EQ(client->activeItem, -1);

  server->activeItem = slots;
  net->capture(ignored);
  deliver(writeOnly(*net, Net::BActiveItem), *copy, 10.0f);
  EXPECT_EQ(client->activeItem, -1);
  EXPECT_FALSE(log.texts().empty());
}

TEST_F(SoldierNetworkableTest, TheBaselineHoldsSeventyTwoBytesAndCodesTheControlState) {
  tes2::net::BaselineBuffer buffer;
  buffer.cursor = 440;
  EXPECT_TRUE(net->saveBaseline(buffer));
  EXPECT_EQ(buffer.cursor, 512);
  buffer.cursor = 441;
  EXPECT_FALSE(net->saveBaseline(buffer));

  // Both sides hold the same record; the control state is coded against it.
  server->setPosition({100.0f, 5.0f, -3.0f});
  uint32_t ignored = 0;
  net->capture(ignored);
  tes2::net::BaselineBuffer serverSide;
  ASSERT_TRUE(net->saveBaseline(serverSide));
  tes2::net::BaselineBuffer clientSide = serverSide;
  serverSide.cursor = clientSide.cursor = 0;
  server->setPosition({100.5f, 5.0f, -3.0f});
  server->headYaw = -1.0f;
  server->strafeSpeed = -127;
  server->forwardSpeed = 64;
  server->activeItem = -1;
  net->capture(ignored);
  tes2::net::BitStream stream(256);
  ASSERT_TRUE(net->write(stream, &serverSide, 0x3FFF, 3));
  EXPECT_EQ(serverSide.cursor, 72);
  tes2::net::BitStream in(256);
  in.loadForReading(stream.data(), stream.sizeInBytes());
  copy->read(in, 0.0f, false, &clientSide);
  EXPECT_EQ(clientSide.cursor, 72);
  EXPECT_NEAR(client->getPosition().x, 100.5f, 0.001f);
  EXPECT_NEAR(client->headYaw, -1.0f, 1e-4f);
  EXPECT_EQ(client->strafeSpeed, -127);
  EXPECT_EQ(client->forwardSpeed, 64);
}

TEST_F(SoldierNetworkableTest, TheLinearUpdateInterpolatesAimTooAndTheCarriedOneOnlyMoves) {
  auto* info = new tes2::net::NetworkableInfo("soldier");
  info->setPredictionMode(tes2::net::PMLinear);
  copy->setInfo(info);
  descriptors.setInterpolationTime(100);
  const uint32_t mask = Net::BPosition | Net::BTurnAngle;
  uint32_t ignored = 0;
  net->capture(ignored);
  deliver(writeOnly(*net, mask), *copy, 0.0f);
  server->setPosition({10.0f, 0.0f, 0.0f});
  server->headYaw = 1.0f;
  net->capture(ignored);
  deliver(writeOnly(*net, mask), *copy, 100.0f);
  copy->predict(150.0f);  // halfway between the two
  EXPECT_NEAR(client->getPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(client->headYaw, 0.5f, 1e-3f);
  EXPECT_EQ(copy->predictionState(), 2);

  // Carried, a read applies at once and the update moves the position only.
  server->support = client;
  server->setPosition({20.0f, 0.0f, 0.0f});
  server->headYaw = -1.0f;
  net->capture(ignored);
  deliver(writeOnly(*net, mask | Net::BForce), *copy, 200.0f);
  EXPECT_EQ(client->getPosition(), Vec3(20.0f, 0.0f, 0.0f));
  copy->predict(250.0f);
  EXPECT_NEAR(client->getPosition().x, 15.0f, 1e-3f);
  EXPECT_NEAR(client->headYaw, -1.0f, 1e-4f);
  copy->setInfo(nullptr);
  info->release();
}

TEST_F(SoldierNetworkableTest, ATruncatedReadIsLoggedAndLeavesTheRing) {
  uint32_t ignored = 0;
  net->capture(ignored);
  Update u = writeOnly(*net, 0);
  u.bytes.resize(1);
  tes2::test::LogCapture log;
  deliver(u, *copy);
  EXPECT_TRUE(logged(log, "error reading data"));
  EXPECT_FALSE(copy->hasRead());
}

}  // namespace
}  // namespace orka::ks::test

namespace orka::ks::test {
namespace {

// The client's session in the ghost stream: its own player, alive, and the
// server's applied action handed on for the replay.
class OwnSession final : public tes2::net::IReplicationSession {
 public:
  int32_t actionSequence(tes2::KsPlayer*) override { return sequence; }
  tes2::world::IObject* controlObject(tes2::KsPlayer*) override { return control; }
  tes2::KsPlayer* localPlayer() override { return reinterpret_cast<tes2::KsPlayer*>(this); }
  tes2::KsPlayer* findPlayer(int32_t) override { return nullptr; }
  bool isBot(tes2::KsPlayer*) override { return false; }
  bool isAlive(tes2::KsPlayer*) override { return alive; }
  bool freeCameraEnabled() override { return false; }
  bool predict(uint16_t, int32_t applied, uint32_t, float) override {
    predicted = applied;
    return true;
  }
  int32_t sequence = 0;
  int32_t predicted = -1;
  bool alive = true;
  tes2::world::IObject* control = nullptr;
};

// The ghost streams of the server and of the soldier's owner, each with its
// own descriptor manager and the soldier under network id 520 on both sides.
class OwnSoldierStream : public SoldierNetworkableTest {
 protected:
  void SetUp() override {
    SoldierNetworkableTest::SetUp();
    ASSERT_TRUE(tes2::net::createGhostPools());
    serverGhosts = ghostManager(serverDescriptors, serverSession);
    clientGhosts = ghostManager(clientDescriptors, clientSession);
    ASSERT_EQ(serverDescriptors.registerObject(server, 520), 520);
    ASSERT_EQ(clientDescriptors.registerObject(client, 520), 520);
    serverGhosts->setCreatedOnClient(520);
    serverSession.control = server;
    clientSession.control = client;
  }
  void TearDown() override {
    serverGhosts->release();
    clientGhosts->release();
    serverDescriptors.reset();
    clientDescriptors.reset();
    SoldierNetworkableTest::TearDown();
  }
  static tes2::net::GhostManager* ghostManager(tes2::net::NetworkDescriptorManager& descriptors,
                                               tes2::net::IReplicationSession& session) {
    auto* manager = new tes2::net::GhostManager();
    manager->setDescriptorManager(&descriptors);
    manager->setSession(&session);
    return manager;
  }
  // One server step's packet with the player's newest applied action, read
  // by his machine.
  void packet(int32_t applied) {
    uint32_t ignored = 0;
    net->capture(ignored);
    serverSession.sequence = applied;
    serverGhosts->setControlObject(nullptr, ++step);
    serverGhosts->updatePriorities(step);
    tes2::net::BitStream stream(1400);
    stream.setLimit(1400);
    tes2::net::PacketRecord record;
    ASSERT_GT(serverGhosts->writePacket(stream, record, 0), 0);
    tes2::net::BitStream in(1400);
    in.loadForReading(stream.data(), stream.sizeInBytes());
    ASSERT_TRUE(clientGhosts->readPacket(in));
    serverGhosts->packetDelivered(record, true);
  }

  tes2::net::NetworkDescriptorManager serverDescriptors, clientDescriptors;
  OwnSession serverSession, clientSession;
  tes2::net::GhostManager* serverGhosts = nullptr;
  tes2::net::GhostManager* clientGhosts = nullptr;
  uint32_t step = 0;
};

// The player's own soldier is moved 3 units on his machine only: the
// server's next control state puts it back where the server has it, complete
// or as a delta against an acknowledged baseline, and the replay is handed
// the server's applied action. A dead player's own soldier is not placed.
TEST_F(OwnSoldierStream, TheServersControlStateTakesBackASoldierMovedOnHisMachineOnly) {
  server->setPosition({440.0f, 11.0f, 500.0f});
  for (int32_t applied = 1; applied <= 8; ++applied) {
    SCOPED_TRACE(applied);
    client->setPosition({443.0f, 11.0f, 500.0f});
    tes2::net::takeLargestControlCorrection();
    const double sent = orka::platform::counterSeconds();
    packet(applied);
    EXPECT_NEAR(client->getPosition().x, 440.0f, 0.01f);
    EXPECT_NEAR(client->getPosition().z, 500.0f, 0.01f);
    EXPECT_EQ(clientSession.predicted, applied);
    // The correction is timed when the state is read, for the report's "within a second".
    const tes2::net::ControlCorrection correction = tes2::net::takeLargestControlCorrection();
    EXPECT_NEAR(correction.distance, 3.0f, 0.01f);
    EXPECT_GE(correction.atSeconds, sent);
    EXPECT_LE(correction.atSeconds, orka::platform::counterSeconds());
  }

  clientSession.alive = false;
  client->setPosition({443.0f, 11.0f, 500.0f});
  packet(9);
  EXPECT_NEAR(client->getPosition().x, 443.0f, 0.01f);
}

}  // namespace
}  // namespace orka::ks::test
