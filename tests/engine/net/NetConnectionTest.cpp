#include <gtest/gtest.h>

#include <vector>

#include "NetTestSupport.h"
#include "engine/net/DatagramSocket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStatus.h"

namespace orka::tes2::net {
namespace {

// Keeps what would have gone on the wire.
class CaptureSocket : public DatagramSocket {
 public:
  bool send(const void* data, int length) override {
    auto* bytes = static_cast<const uint8_t*>(data);
    sent.emplace_back(bytes, bytes + length);
    return true;
  }
  std::vector<std::vector<uint8_t>> sent;
};

class NetConnectionTest : public test::NetTest {
 protected:
  void SetUp() override {
    test::NetTest::SetUp();
    a.setId(3);
    b.setId(3);
  }
  int32_t deliver(NetConnection& to, const std::vector<uint8_t>& d) {
    bool ok = true;
    int32_t result = to.receiveData(d.data(), uint32_t(d.size()), 0, ok);
    EXPECT_TRUE(ok);
    return result;
  }
  NetConnection a, b;
  CaptureSocket wireA, wireB;
};

TEST_F(NetConnectionTest, GapsBecomeMaskBitsAndNotifications) {
  const uint8_t payload[3] = {7, 8, 9};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(a.send(payload, 3), NsOk);
  ASSERT_EQ(a.flush(&wireA), NsOk);
  ASSERT_EQ(wireA.sent.size(), 4u);
  EXPECT_EQ(datagramSequence(wireA.sent[0].data()), 1u);
  for (int i : {0, 1, 3}) EXPECT_EQ(deliver(b, wireA.sent[i]), NsOk);
  EXPECT_EQ(deliver(b, wireA.sent[3]), NsIgnored) << "a duplicate is not queued twice";
  EXPECT_EQ(b.receiveMask() & 0xf, 0xdu);
  EXPECT_EQ(b.lastReceivedSequence(), 4u);
  EXPECT_EQ(b.receivedLost(), 1u);
  EXPECT_EQ(b.receiveQueueCount(), 3u);

  uint8_t out[c_maxPayload];
  uint32_t length = 0;
  ASSERT_EQ(b.receive(out, sizeof out, length), NsOk);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(out[2], 9);

  ASSERT_EQ(b.send(payload, 1), NsOk);
  ASSERT_EQ(b.flush(&wireB), NsOk);
  EXPECT_EQ(deliver(a, wireB.sent[0]), NsOk);
  std::vector<int> notes;
  for (uint8_t n; a.popNotification(n);) notes.push_back(n);
  EXPECT_EQ(notes, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(a.undelivered(), 1u);
}

TEST_F(NetConnectionTest, WindowAndSendBufferFull) {
  const uint8_t payload[1] = {1};
  for (int i = 0; i < 32; ++i) {
    EXPECT_TRUE(a.canSend()) << i;
    ASSERT_EQ(a.send(payload, 1), NsOk);
  }
  EXPECT_FALSE(a.canSend()) << "the buffer is full";
  EXPECT_EQ(a.send(payload, 1), NsWindowFull);
  EXPECT_EQ(a.stagedSequence(), 33u);
  EXPECT_GT(a.stagedLength(), 0u);
  EXPECT_EQ(a.flush(&wireA), NsWindowFull);
  EXPECT_EQ(wireA.sent.size(), 30u) << "at most 30 beyond the last acknowledged";
  EXPECT_EQ(a.windowStalls(), 1u);
  // A send now would replace the staged datagram, which would then never go
  // out nor be reported.
  EXPECT_FALSE(a.canSend()) << "room in the buffer, but a datagram is still staged";
  EXPECT_EQ(a.flush(&wireA), NsWindowFull);
  EXPECT_EQ(a.stagedLength(), 0u) << "the next flush with room appends the staged datagram";
  EXPECT_TRUE(a.canSend());
  EXPECT_EQ(a.sendBufferCount(), 3u);
  EXPECT_EQ(a.nextSendSequence(), 34u);
}

TEST_F(NetConnectionTest, PayloadLimitsAndBadLengths) {
  std::vector<uint8_t> big(1464, 0x42);
  EXPECT_EQ(a.send(big.data(), 1463), NsOk);
  EXPECT_EQ(a.send(big.data(), 1464), NsTooLarge);
  ASSERT_FALSE(errorLog().empty());
  EXPECT_EQ(errorLog().back(), "Packet to big 1464, packet splitting is not supported.");

  NetConnection unset;
  EXPECT_EQ(unset.send(big.data(), 1), NsNotOpen);
  EXPECT_EQ(errorLog().back(), "connection ID must be set");

  // A length field past the received bytes or past 1463 is dropped before
  // its sequence counts, so the sender hears it as lost.
  a.flush(&wireA);
  std::vector<uint8_t> truncated = wireA.sent[0];
  truncated.resize(100);
  EXPECT_EQ(deliver(b, truncated), NsIgnored);
  std::vector<uint8_t> overlong = wireA.sent[0];
  overlong[7] = 0xb8;  // 1464
  overlong[8] = 0x05;
  overlong.push_back(0);
  EXPECT_EQ(deliver(b, overlong), NsIgnored);
  EXPECT_EQ(b.lastReceivedSequence(), 0u);
  EXPECT_EQ(b.receiveQueueCount(), 0u);

  EXPECT_EQ(a.send(nullptr, 0), NsOk);
  a.flush(&wireA);
  EXPECT_EQ(deliver(b, wireA.sent[1]), NsOk);
  uint8_t out[c_maxPayload];
  uint32_t length = 0;
  EXPECT_EQ(b.receive(out, sizeof out, length), NsNotOpen) << "an empty payload";
  EXPECT_EQ(b.receive(out, sizeof out, length), NsNothingToReceive);
  EXPECT_EQ(b.receivedLost(), 1u);
}

TEST_F(NetConnectionTest, AcknowledgementsBeyondWhatWasSentEndTheConnection) {
  EXPECT_TRUE(a.onAcknowledge(40, 0xffffffff)) << "a jump of more than 31 is ignored";
  EXPECT_EQ(a.notificationCount(), 0u);
  EXPECT_FALSE(a.onAcknowledge(5, 0xffffffff)) << "five acknowledged, none sent";
}

}  // namespace
}  // namespace orka::tes2::net
