#include <gtest/gtest.h>

#include "ReplicationFixture.h"
#include "engine/net/BitStream.h"

namespace orka::tes2::net::test {
namespace {

// The head of a control-object subsection as the client finds it.
struct ControlHead {
  bool present = false;
  bool negative = false;
  uint32_t magnitude = 0;
  uint16_t networkId = 0;
  bool delta = false;
  uint32_t slot = 0;
};

ControlHead parse(BitStream& written) {
  BitStream in(1024);
  in.loadForReading(written.data(), written.sizeInBytes());
  ControlHead head;
  in.readUInt(32);
  in.readUInt(8);
  head.present = in.readBool();
  if (!head.present) return head;
  in.readUInt(12);
  head.negative = in.readBool();
  head.magnitude = in.readUInt(31);
  in.readBool();
  EXPECT_EQ(in.readUInt(2), 0u);  // the position against the empty reference
  in.readVec3();
  head.networkId = uint16_t(in.readUInt(16));
  head.delta = in.readBool();
  head.slot = in.readUInt(3);
  return head;
}

struct End {
  explicit End(int32_t pcoId) {
    ghosts = makeGhostManager(descriptors, &session);
    object = makeObject(nullptr, pcoId, &part);
    descriptors.registerObject(object, 520);
  }
  ~End() {
    ghosts->release();
    descriptors.reset();
    dropObject(object);
  }
  NetworkDescriptorManager descriptors;
  FakeSession session;
  GhostManager* ghosts;
  TestObject* object;
  TestNetworkable* part = nullptr;
};

class ControlObjectTest : public ReplicationTest {
 protected:
  ControlObjectTest() {
    server.session.control = server.object;
    server.ghosts->setCreatedOnClient(520);
    client.session.local = fakePlayer(1);
  }
  // One packet with the player's action sequence number: the head written,
  // read by the client, reported as told.
  ControlHead packet(int32_t sequence, bool delivered = true) {
    server.session.sequence = sequence;
    server.ghosts->setControlObject(fakePlayer(1), ++step);
    server.ghosts->updatePriorities(step);
    stream.reset();
    stream.setLimit(1400);
    PacketRecord record;
    if (server.ghosts->writePacket(stream, record, 0) == 0) return {};
    ControlHead head = parse(stream);
    BitStream in(1024);
    in.loadForReading(stream.data(), stream.sizeInBytes());
    EXPECT_TRUE(client.ghosts->readPacket(in));
    server.ghosts->packetDelivered(record, delivered);
    return head;
  }

  End server{0};
  End client{0};
  BitStream stream{1024};
  uint32_t step = 0;
};

TEST_F(ControlObjectTest, CompleteStatesCycleTheSlotsUntilOneIsAcknowledged) {
  std::vector<uint32_t> slots;
  for (int32_t i = 0; i < 8; ++i) {
    server.part->value = 100 + i;
    ControlHead head = packet(i, false);
    ASSERT_TRUE(head.present);
    EXPECT_FALSE(head.delta);
    slots.push_back(head.slot);
    EXPECT_EQ(client.part->value, 100 + i);
  }
  EXPECT_EQ(slots, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 0}));
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), -1);
}

TEST_F(ControlObjectTest, DeltasAgainstTheAcknowledgedSlotThenACompleteState) {
  server.part->value = 1000;
  ControlHead first = packet(1);
  EXPECT_EQ(first.slot, 1u);
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), 1);
  for (int32_t i = 0; i < 5; ++i) {
    server.part->value = 1000 - 37 * i;
    ControlHead head = packet(2 + i);
    EXPECT_TRUE(head.delta) << i;
    EXPECT_EQ(head.slot, 1u);
    EXPECT_EQ(client.part->value, server.part->value);
    EXPECT_TRUE(client.part->lastAgainstBaseline);
  }
  ControlHead again = packet(7);
  EXPECT_FALSE(again.delta);
  EXPECT_EQ(again.slot, 2u);
  // Unchanged action sequence number: nothing is written at all.
  EXPECT_FALSE(packet(7).present);
  // A lost delta changes nothing: the next goes against slot 2 as well.
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), 2);
  EXPECT_TRUE(packet(8, false).delta);
  ControlHead delta = packet(9);
  EXPECT_TRUE(delta.delta);
  EXPECT_EQ(delta.slot, 2u);
  EXPECT_EQ(server.ghosts->deltasRemaining(), 3u);
}

// After a map restart's full update the control object's next state is
// complete, even with no new action of the player.
TEST_F(ControlObjectTest, AFullUpdateSendsTheControlObjectCompleteWithoutANewAction) {
  server.part->value = 500;
  EXPECT_EQ(packet(3).slot, 1u);
  EXPECT_TRUE(packet(4).delta);
  EXPECT_FALSE(packet(4).present);
  server.ghosts->fullUpdate();
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), -1);
  client.part->value = 0;
  ControlHead again = packet(4);
  ASSERT_TRUE(again.present);
  EXPECT_FALSE(again.delta);
  EXPECT_EQ(client.part->value, 500);
}

TEST_F(ControlObjectTest, NegativeSequenceTravelsAsSignAndMagnitude) {
  ControlHead head = packet(-7);
  EXPECT_TRUE(head.negative);
  EXPECT_EQ(head.magnitude, 7u);
  EXPECT_EQ(head.networkId, 520);
  ASSERT_EQ(client.session.predictions.size(), 1u);
  EXPECT_EQ(client.session.predictions[0].sequence, -7);
  EXPECT_EQ(client.session.predictions[0].networkId, 520);
  EXPECT_EQ(client.session.predictions[0].step, step);
}

// The state is applied directly unless the dead local player's own object
// is read while the free camera is off.
TEST_F(ControlObjectTest, DirectFlagFollowsTheLocalPlayer) {
  client.session.control = client.object;
  struct Case {
    bool alive;
    bool freeCamera;
    bool direct;
  };
  int32_t sequence = 0;
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
    client.session.alive = c.alive;
    client.session.freeCamera = c.freeCamera;
    ASSERT_TRUE(packet(++sequence).present);
    EXPECT_EQ(client.part->lastReset, c.direct) << c.alive << c.freeCamera;
  }
}

TEST_F(ControlObjectTest, NotCreatedOnClientOrAnotherObjectMeansNoSubsection) {
  server.ghosts->clearCreatedOnClient(520);
  EXPECT_FALSE(packet(1).present);
  server.ghosts->setCreatedOnClient(520);
  EXPECT_TRUE(packet(2).present);
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), 1);
  // A new control object forgets the acknowledged slot.
  server.session.control = nullptr;
  server.ghosts->setControlObject(fakePlayer(1), ++step);
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), -1);
}

// The client skips the state of a control object it does not know by the
// subsection's size, so the entries after it are read in step.
TEST_F(ControlObjectTest, ClientSkipsTheStateOfAnUnknownControlObject) {
  TestNetworkable* serverGlobal = static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
  TestNetworkable* clientGlobal = static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
  server.descriptors.createDescriptor(serverGlobal, 600);
  serverGlobal->value = 4321;
  server.ghosts->addGhost(server.descriptors.getDescriptor(600), 1.0f, false);
  client.descriptors.reset();
  client.descriptors.createDescriptor(clientGlobal, 600);
  server.part->value = 5;
  ControlHead head = packet(3);
  EXPECT_TRUE(head.present);
  // What the server sent about an object this client lacks: a log line, no
  // error box, and one line however many packets say it.
  EXPECT_TRUE(packet(4).present);
  const auto lines = logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Control object not found!!! id 520"), 1);
  EXPECT_TRUE(errorLog().empty());
  EXPECT_EQ(client.ghosts->getError(), 0);
  EXPECT_EQ(clientGlobal->value, 4321);
  server.descriptors.removeDescriptor(600);
  client.descriptors.removeDescriptor(600);
  serverGlobal->release();
  clientGlobal->release();
}

// Nine complete states in flight: slot 1 is established twice, so the late
// report of the first packet acknowledges nothing.
TEST_F(ControlObjectTest, LateAcknowledgementOfAReusedSlotCountsForNothing) {
  for (int32_t i = 1; i <= 9; ++i) {
    server.session.sequence = i;
    server.ghosts->setControlObject(fakePlayer(1), ++step);
    stream.reset();
    PacketRecord record;
    ASSERT_GT(server.ghosts->writePacket(stream, record, 0), 0);
  }
  EXPECT_EQ(server.ghosts->currentSlot(), 1);
  server.ghosts->packetDelivered(PacketRecord(), true);  // the first: slot 1, since overwritten
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), -1);
  server.ghosts->packetDelivered(PacketRecord(), true);  // slot 2 still holds its state
  EXPECT_EQ(server.ghosts->acknowledgedSlot(), 2);
}

TEST_F(ControlObjectTest, ServerWithoutTheDescriptorWritesNoSubsection) {
  server.descriptors.reset();
  EXPECT_FALSE(packet(1).present);
  const auto warnings = logLines();
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Control object not found"), warnings.end());
}

}  // namespace
}  // namespace orka::tes2::net::test
