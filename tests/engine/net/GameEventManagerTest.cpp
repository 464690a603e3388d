#include <gtest/gtest.h>

#include <vector>

#include "GameEventTestTypes.h"
#include "NetTestSupport.h"
#include "engine/net/BitStream.h"
#include "engine/net/GameEventManager.h"

namespace orka::tes2::net {
namespace {

using test::NumberedEvent;
using test::PlainEvent;

class GameEventManagerTest : public orka::tes2::test::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    test::registerTestEvents();
    NumberedEvent::delivered.clear();
  }
};

// A sender and a receiver joined by one packet stream.
struct Pipe {
  GameEventManager sender, receiver;
  BitStream stream{1024};
  PacketRecord record;
  int32_t write() {
    stream.reset();
    record = {};
    return sender.writePacket(stream, record, 250);
  }
  uint32_t count() const { return stream.data()[0]; }
  uint32_t group() const { return stream.data()[1] & 0x1f; }
  bool resent() const { return (stream.data()[1] >> 5) & 1; }
  bool deliver() {
    std::vector<uint8_t> bytes(stream.data(), stream.data() + stream.sizeInBytes());
    stream.loadForReading(bytes.data(), uint32_t(bytes.size()));
    return receiver.readPacket(stream);
  }
  std::vector<uint16_t> received() {
    std::vector<uint16_t> out;
    while (GameEvent* event = receiver.popReceivedEvent()) {
      if (event->getType() == test::c_numberedType) out.push_back(static_cast<NumberedEvent*>(event)->number);
      event->destroy();
    }
    return out;
  }
  void send(uint16_t number) { ASSERT_TRUE(sender.sendEvent(NumberedEvent(number))); }
};

TEST_F(GameEventManagerTest, ThreeHundredPlainEventsGoAsTwoGroups) {
  Pipe pipe;
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(pipe.sender.sendEvent(PlainEvent()));
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.count(), 255u);
  EXPECT_EQ(pipe.group(), 0u);
  EXPECT_EQ((pipe.record.tracking >> 4) & 0xff, 255u);
  ASSERT_TRUE(pipe.deliver());
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.count(), 45u);
  EXPECT_EQ(pipe.group(), 1u);
  EXPECT_EQ((pipe.record.tracking >> 12) & 0x1f, 1u);
  EXPECT_FALSE(pipe.resent());
  ASSERT_TRUE(pipe.deliver());
  EXPECT_EQ(pipe.receiver.receivedCount(), 300u);
  EXPECT_EQ(pipe.write(), 0) << "nothing left";
  EXPECT_EQ(pipe.stream.size(), 0u);
}

TEST_F(GameEventManagerTest, EmptySectionKeepsTheWritePositionAndRoundsTheSize) {
  GameEventManager manager;
  BitStream stream(64);
  const uint8_t mask = 0x3f;
  stream.writeBits(&mask, 6);
  PacketRecord record;
  EXPECT_EQ(manager.writePacket(stream, record, 250), 0);
  EXPECT_EQ(stream.writePosition(), 6u);
  EXPECT_EQ(stream.size(), 8u);
  EXPECT_EQ(record.tracking, 0u);
}

TEST_F(GameEventManagerTest, LostGroupIsResentWholeAndReleasesInOrder) {
  Pipe pipe;
  for (uint16_t g = 0; g < 6; ++g) {
    pipe.send(g);
    ASSERT_GT(pipe.write(), 0);
    EXPECT_EQ(pipe.group(), g);
    if (g != 4) {
      ASSERT_TRUE(pipe.deliver());
    }
  }
  for (int g = 0; g < 6; ++g) pipe.sender.packetDelivered(pipe.record, g != 4);
  EXPECT_EQ(NumberedEvent::delivered, (std::vector<uint16_t>{0, 1, 2, 3})) << "5 waits for 4";
  EXPECT_EQ(pipe.received(), (std::vector<uint16_t>{0, 1, 2, 3})) << "the receiver waits for 4 too";
  pipe.send(6);
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.group(), 4u);
  EXPECT_TRUE(pipe.resent());
  EXPECT_EQ(pipe.count(), 1u) << "the resent group goes before any new one";
  ASSERT_TRUE(pipe.deliver());
  EXPECT_EQ(pipe.received(), (std::vector<uint16_t>{4, 5}));
  pipe.sender.packetDelivered(pipe.record, true);
  EXPECT_EQ(NumberedEvent::delivered, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.group(), 6u);
  EXPECT_FALSE(pipe.resent());
  EXPECT_EQ(pipe.sender.getError(), 0);
}

TEST_F(GameEventManagerTest, ReceiverHoldsLaterGroupsAndRefusesARepeatWhileHeld) {
  Pipe pipe;
  std::vector<std::vector<uint8_t>> packets;
  for (uint16_t g = 0; g < 4; ++g) {
    pipe.send(g);
    pipe.write();
    packets.emplace_back(pipe.stream.data(), pipe.stream.data() + pipe.stream.sizeInBytes());
  }
  auto feed = [&](int g) {
    pipe.stream.loadForReading(packets[g].data(), uint32_t(packets[g].size()));
    return pipe.receiver.readPacket(pipe.stream);
  };
  ASSERT_TRUE(feed(0));
  ASSERT_TRUE(feed(1));
  ASSERT_TRUE(feed(3));
  EXPECT_EQ(pipe.received(), (std::vector<uint16_t>{0, 1}));
  ASSERT_TRUE(feed(1)) << "a group already handed over is a repeat and is dropped";
  ASSERT_TRUE(feed(2));
  EXPECT_EQ(pipe.received(), (std::vector<uint16_t>{2, 3}));
  EXPECT_EQ(pipe.receiver.getError(), 0);

  GameEventManager receiver;
  pipe.stream.loadForReading(packets[3].data(), uint32_t(packets[3].size()));
  ASSERT_TRUE(receiver.readPacket(pipe.stream));
  pipe.stream.loadForReading(packets[3].data(), uint32_t(packets[3].size()));
  EXPECT_FALSE(receiver.readPacket(pipe.stream)) << "the same group twice while it waits";
  EXPECT_EQ(receiver.getError(), 2);
}

TEST_F(GameEventManagerTest, WindowHoldsFourteenGroupsAndNumbersWrap) {
  Pipe pipe;
  std::vector<uint32_t> groups;
  for (uint16_t g = 0; g < 14; ++g) {
    pipe.send(g);
    ASSERT_GT(pipe.write(), 0);
    groups.push_back(pipe.group());
    ASSERT_TRUE(pipe.deliver());
  }
  pipe.send(14);
  EXPECT_EQ(pipe.write(), 0) << "the window is full";
  pipe.sender.packetDelivered(pipe.record, true);
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.group(), 14u);
  ASSERT_TRUE(pipe.deliver());
  for (int i = 0; i < 14; ++i) pipe.sender.packetDelivered(pipe.record, true);
  for (uint16_t n = 15; n < 40; ++n) {
    pipe.send(n);
    ASSERT_GT(pipe.write(), 0);
    groups.push_back(pipe.group());
    ASSERT_TRUE(pipe.deliver());
    pipe.sender.packetDelivered(pipe.record, true);
  }
  EXPECT_EQ(groups[30], 31u);
  EXPECT_EQ(groups[31], 0u);
  std::vector<uint16_t> all = pipe.received();
  ASSERT_EQ(all.size(), 40u);
  for (uint16_t n = 0; n < 40; ++n) EXPECT_EQ(all[n], n);
  EXPECT_EQ(NumberedEvent::delivered.size(), 40u);
}

TEST_F(GameEventManagerTest, MalformedSectionsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Header: count, then group number and resend flag; each event a 7-bit type.
  const Case cases[] = {
      {"header cut", {0x01}},
      {"type without a creator", {0x01, 0x00, 0x7f}},
      {"fields cut short", {0x02, 0x00, 40, 0x00}},
      {"fewer events than counted", {0x03, 0x00, 41}},
  };
  for (const Case& c : cases) {
    GameEventManager receiver;
    BitStream stream(64);
    stream.loadForReading(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(receiver.readPacket(stream)) << c.name;
    EXPECT_EQ(receiver.getError(), 2) << c.name;
    EXPECT_EQ(receiver.popReceivedEvent(), nullptr) << c.name;
    EXPECT_FALSE(stream.hasError()) << c.name;
  }
}

// An event that no packet can hold would keep every later event behind it
// for good: it is dropped with an error. One that only misses the room left
// in this packet waits for the next.
TEST_F(GameEventManagerTest, AnEventNoPacketCanHoldIsDroppedAndTheEventsBehindItGoOut) {
  Pipe pipe;
  pipe.send(1);
  pipe.send(NumberedEvent::c_unwritable);
  pipe.send(2);
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.count(), 1u);
  ASSERT_TRUE(pipe.deliver());
  ASSERT_GT(pipe.write(), 0);
  EXPECT_EQ(pipe.count(), 1u);
  ASSERT_TRUE(pipe.deliver());
  EXPECT_EQ(pipe.received(), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(pipe.sender.queuedCount(), 0u);
  EXPECT_EQ(pipe.sender.getError(), 0);
  ASSERT_FALSE(errorLog().empty());
  EXPECT_NE(errorLog().back().find("cannot be written into any packet; dropped"), std::string::npos)
      << errorLog().back();

  // 1022 bytes already in the packet leave room for the section's header only.
  pipe.send(3);
  pipe.stream.reset();
  for (int i = 0; i < 1022; ++i) pipe.stream.writeUInt(0, 8);
  EXPECT_EQ(pipe.sender.writePacket(pipe.stream, pipe.record, 250), 0);
  EXPECT_EQ(pipe.sender.queuedCount(), 1u) << "it waits";
  ASSERT_GT(pipe.write(), 0);
  ASSERT_TRUE(pipe.deliver());
  EXPECT_EQ(pipe.received(), (std::vector<uint16_t>{3}));
}

class UnregisteredEvent : public GameEvent {
 public:
  uint32_t getType() const override { return 5; }
  bool read(BitStream&) override { return true; }
  bool write(BitStream&) override { return true; }
};

TEST_F(GameEventManagerTest, UnregisteredTypeIsNotQueued) {
  GameEventManager manager;
  EXPECT_FALSE(manager.sendEvent(UnregisteredEvent()));
  EXPECT_EQ(manager.queuedCount(), 0u);
  ASSERT_FALSE(errorLog().empty());
  EXPECT_EQ(errorLog().back(), "Trying to send unregistred GameEvent GECreateMultipleObjects");
  EXPECT_STREQ(gameEventTypeName(55), "GENone");
  EXPECT_STREQ(gameEventTypeName(61), "GERemoteCommand");
}

}  // namespace
}  // namespace orka::tes2::net
