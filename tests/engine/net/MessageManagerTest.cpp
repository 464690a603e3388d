#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameEventTestTypes.h"
#include "NetTestSupport.h"
#include "engine/net/BitStream.h"
#include "engine/net/MessageManager.h"

namespace orka::tes2::net {
namespace {

class MessageManagerTest : public orka::tes2::test::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    test::registerTestEvents();
  }
  // Writes one section of the sender and reads it into the receiver.
  int32_t pass() {
    stream.reset();
    int32_t bytes = sender.writePacket(stream, record, 0);
    if (bytes > 0) {
      std::vector<uint8_t> copy(stream.data(), stream.data() + stream.sizeInBytes());
      stream.loadForReading(copy.data(), uint32_t(copy.size()));
      EXPECT_TRUE(receiver.readPacket(stream));
    }
    return bytes;
  }
  std::vector<std::string> received() {
    std::vector<std::string> out;
    while (MessageEvent* m = receiver.popReceivedMessage()) {
      out.emplace_back(m->text, size_t(m->length));
      m->destroy();
    }
    return out;
  }
  MessageManager sender, receiver;
  BitStream stream{1024};
  PacketRecord record;
};

TEST_F(MessageManagerTest, SixteenToAPacketAndTextsCutTo63) {
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(sender.sendChat("m" + std::to_string(i), i % 2 == 0));
  ASSERT_GT(pass(), 0);
  EXPECT_EQ(stream.data()[0] & 0x1f, 16);
  EXPECT_EQ(received().size(), 16u);
  ASSERT_GT(pass(), 0);
  std::vector<std::string> rest = received();
  EXPECT_EQ(rest, (std::vector<std::string>{"m16", "m17", "m18", "m19"}));
  EXPECT_EQ(pass(), 0) << "nothing left";
  EXPECT_EQ(stream.size(), 0u);

  EXPECT_FALSE(sender.sendChat("", true)) << "an empty text is refused";
  EXPECT_EQ(sender.queuedCount(), 0u);
  const std::string hundred(100, 'x');
  ASSERT_TRUE(sender.sendChat(hundred, true));
  ASSERT_TRUE(sender.sendChat(hundred.substr(0, 63), true));
  pass();
  EXPECT_EQ(received(), (std::vector<std::string>{hundred.substr(0, 63), hundred.substr(0, 63)}));
}

TEST_F(MessageManagerTest, ValueAndFlagsTravel) {
  ASSERT_TRUE(sender.queueMessage("a", true, 7, true, false));
  // count 1 (5 bits), to-all 1, length 1 (6 bits), 'a', present 1, 7, flags 1 0
  EXPECT_EQ(pass(), (5 + 1 + 6 + 8 + 1 + 8 + 2 + 7) / 8);
  MessageEvent* m = receiver.popReceivedMessage();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->toAll, 1);
  EXPECT_EQ(m->value, 7);
  EXPECT_EQ(m->flagA, 1);
  EXPECT_EQ(m->flagB, 0);
  m->destroy();
  ASSERT_TRUE(sender.sendChat("b", false));
  EXPECT_EQ(pass(), (5 + 1 + 6 + 8 + 1 + 2 + 7) / 8) << "no value, only its presence bit";
  m = receiver.popReceivedMessage();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value, -1);
  EXPECT_EQ(m->toAll, 0);
  m->destroy();
}

TEST_F(MessageManagerTest, MalformedSectionsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"text length 0", {0x01, 0x00, 0x00}},
      {"text cut short", {0x01 | 0x20 | 0x80, 0x0f, 'a'}},
  };
  for (const Case& c : cases) {
    MessageManager manager;
    BitStream in(64);
    in.loadForReading(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(manager.readPacket(in)) << c.name;
    EXPECT_EQ(manager.getError(), 2) << c.name;
    EXPECT_EQ(manager.popReceivedMessage(), nullptr) << c.name;
    EXPECT_FALSE(in.hasError()) << c.name;
  }
}

}  // namespace
}  // namespace orka::tes2::net
