#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "LossyLoopback.h"
#include "NetTestSupport.h"
#include "engine/core/RefCounted.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/Connection.h"
#include "engine/net/EmptyStreamManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2::net {
namespace {

// Writes a numbered section into the packets its bit of the packet index
// selects, and checks every report against what its peer really read.
class TestManager : public RefCounted<IStreamManager> {
 public:
  TestManager(const uint32_t& packetIndex, const Connection& owner) : m_index(packetIndex), m_owner(owner) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IStreamManager ? this : nullptr;
  }
  int32_t getId() const override { return m_id; }
  void setId(int32_t id) override {
    if (m_id == -1) m_id = id;
  }
  bool readPacket(BitStream& stream) override {
    uint32_t token = 0;
    uint8_t bytes[4] = {};
    stream.readBits(bytes, 32);
    token = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    uint32_t id = stream.readRanged(0, 7);
    if (stream.hasError() || id != uint32_t(m_id)) return false;
    read.insert(token);
    return true;
  }
  void packetDelivered(const PacketRecord& record, const bool& delivered) override {
    ASSERT_FALSE(written.empty()) << "a report for a packet this manager did not write";
    Written front = written.front();
    written.pop_front();
    EXPECT_EQ(record.packetNumber, front.packetNumber) << "reports come in send order";
    EXPECT_EQ(delivered, peer->read.count(front.token) == 1) << "token " << front.token;
    ++(delivered ? deliveredCount : lostCount);
  }
  int32_t writePacket(BitStream& stream, PacketRecord&, int32_t) override {
    if (!((m_index >> m_id) & 1)) return 0;
    uint32_t before = stream.sizeInBytes();
    uint32_t token = m_index * 8 + uint32_t(m_id);
    uint8_t bytes[4] = {uint8_t(token), uint8_t(token >> 8), uint8_t(token >> 16), uint8_t(token >> 24)};
    stream.writeBits(bytes, 32);
    stream.writeRanged(uint32_t(m_id), 0, 7);
    written.push_back({token, m_owner.packetsSent()});
    return int32_t(stream.sizeInBytes() - before);
  }
  void setConnection(int32_t) override {}
  int32_t getError() const override { return 0; }

  struct Written {
    uint32_t token, packetNumber;
  };
  std::deque<Written> written;
  std::set<uint32_t> read;
  TestManager* peer = nullptr;
  int deliveredCount = 0, lostCount = 0;

 private:
  int32_t m_id = -1;
  const uint32_t& m_index;
  const Connection& m_owner;
};

struct Side {
  explicit Side(const uint32_t& index) : connection(false) {
    for (int i = 0; i < 5; ++i) {
      managers[i] = new TestManager(index, connection);
      connection.addStreamManager(managers[i]);
      managers[i]->release();
    }
  }
  // A received payload, read the way the game session reads it.
  void read(const uint8_t* bytes, uint32_t length) {
    ASSERT_TRUE(connection.readStream().loadForReading(bytes, length));
    ASSERT_TRUE(connection.readHeader());
    EXPECT_NE(connection.receivedMask(), 0u);
    EXPECT_TRUE(connection.readSections());
  }
  Connection connection;
  TestManager* managers[5] = {};
};

class ConnectionTest : public test::NetTest {
 protected:
  void SetUp() override {
    test::NetTest::SetUp();
    previousFactory = io::g_socketFactory;
    io::g_socketFactory = &system;
  }
  void TearDown() override {
    io::g_socketFactory = previousFactory;
    test::NetTest::TearDown();
  }
  io::SocketFactory* previousFactory = nullptr;
};

TEST_F(ConnectionTest, EveryPacketReportedOnceInOrderToItsManagersUnderLoss) {
  std::srand(1234);
  uint32_t index = 0;
  Side serverSide(index), clientSide(index);
  for (int i = 0; i < 5; ++i) {
    serverSide.managers[i]->peer = clientSide.managers[i];
    clientSide.managers[i]->peer = serverSide.managers[i];
  }
  orka::tes2::test::LossyLoopback link;
  ASSERT_TRUE(link.connect(0.3f));
  NetServer* server = link.server;
  NetClient* client = link.client;
  EXPECT_NEAR(server->getPacketLoss(), 0.3f, 1e-5f);
  const uint32_t& connectionId = link.connectionId;
  auto pump = [&] {
    link.pump([&](const uint8_t* bytes, uint32_t length) { serverSide.read(bytes, length); },
              [&](bool delivered) { EXPECT_TRUE(serverSide.connection.packetDelivered(delivered)); },
              [&](const uint8_t* bytes, uint32_t length) { clientSide.read(bytes, length); },
              [&](bool delivered) { EXPECT_TRUE(clientSide.connection.packetDelivered(delivered)); });
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!link.connected && std::chrono::steady_clock::now() < deadline) pump();
  ASSERT_TRUE(link.connected);

  uint32_t emptyPackets = 0;
  for (index = 0; index < 2000; ++index) {
    pump();
    uint32_t before = clientSide.connection.packetsSent();
    ASSERT_TRUE(clientSide.connection.transmit());
    if (clientSide.connection.writeStream().size() == 0) {
      EXPECT_EQ(clientSide.connection.packetsSent(), before) << "an empty packet is not sent";
      ++emptyPackets;
    } else {
      EXPECT_EQ(client->sendStream(clientSide.connection.writeStream(), 0), NsOk);
    }
    client->flush();
    ASSERT_TRUE(serverSide.connection.transmit());
    if (serverSide.connection.writeStream().size() != 0) {
      EXPECT_EQ(server->sendStream(connectionId, serverSide.connection.writeStream(), 0), NsOk);
    }
    server->flush(connectionId);
  }
  EXPECT_EQ(emptyPackets, (2000u + 31) / 32);
  // Trailing losses are learned from the pings' sequence catch-up.
  while ((serverSide.connection.outstandingPackets() || clientSide.connection.outstandingPackets()) &&
         std::chrono::steady_clock::now() < deadline)
    pump();
  EXPECT_EQ(serverSide.connection.outstandingPackets(), 0u);
  EXPECT_EQ(clientSide.connection.outstandingPackets(), 0u);
  for (Side* side : {&serverSide, &clientSide}) {
    for (TestManager* manager : side->managers) {
      EXPECT_TRUE(manager->written.empty());
      EXPECT_GT(manager->lostCount, 0);
      EXPECT_GT(manager->deliveredCount, manager->lostCount);
    }
  }
  EXPECT_FALSE(serverSide.connection.packetDelivered(true)) << "no packet left to report";
}

TEST_F(ConnectionTest, EmptyPacketsAndTheManagerLimit) {
  Connection connection;
  EXPECT_EQ(connection.managerCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(connection.manager(i)->getId(), i);
  ASSERT_TRUE(connection.transmit());
  EXPECT_EQ(connection.writeStream().size(), 0u);
  EXPECT_EQ(connection.packetsSent(), 0u);
  EXPECT_FALSE(connection.packetDelivered(true));

  auto* sixth = new EmptyStreamManager();
  auto* seventh = new EmptyStreamManager();
  connection.addStreamManager(sixth);
  connection.addStreamManager(seventh);
  EXPECT_EQ(sixth->getId(), 5);
  EXPECT_EQ(seventh->getId(), -1);
  EXPECT_EQ(connection.managerCount(), 6);
  ASSERT_FALSE(errorLog().empty());
  EXPECT_EQ(errorLog().back(), "Too many streamManagers");
  sixth->release();
  seventh->release();

  EXPECT_FALSE(connection.setConnectionType(CTNumTypes));
  ASSERT_TRUE(connection.setConnectionType(CTLanT1));
  EXPECT_EQ(connection.rate().serverPacketBytes, 640);
}

// Writes one bit into every packet, so that each transmit queues a record.
class OneBitManager : public StreamManagerBase {
 public:
  bool readPacket(BitStream& stream) override {
    stream.readBool();
    return true;
  }
  void packetDelivered(const PacketRecord&, const bool&) override {}
  int32_t writePacket(BitStream& stream, PacketRecord&, int32_t) override {
    stream.writeBool(true);
    return 1;
  }
};

struct RecordedLatency : IConnectionLatency {
  int32_t actionBufferLength(KsPlayer*) override { return bufferLength; }
  bool autoPingAdjust() override { return true; }
  void setInterpolationTimes(uint32_t interpolationMs, uint32_t extrapolationMs) override {
    times.push_back({interpolationMs, extrapolationMs});
  }
  int32_t bufferLength = 3;
  std::vector<std::pair<uint32_t, uint32_t>> times;
};

// Every 32 delivered packets close one round-trip average and sample the
// action buffer; the eighth average (256 packets) sets both descriptor times
// to the buffered steps at 30 a second plus the time per packet read (none
// read here). Lost packets add no sample; with useAutoPingAdjust off the
// times stay.
TEST(ConnectionLatency, TheEighthRoundTripAverageSetsTheTimesFromTheActionBuffer) {
  for (bool adjust : {true, false}) {
    g_useAutoPingAdjust = adjust;
    Connection connection(false);
    auto* manager = new OneBitManager();
    connection.addStreamManager(manager);
    manager->release();
    RecordedLatency latency;
    connection.setLatency(&latency);
    int player = 0;
    connection.setPlayer(reinterpret_cast<KsPlayer*>(&player));
    connection.setTransportRoundTrip(40);
    const auto send = [&](bool delivered) {
      ASSERT_TRUE(connection.transmit());
      ASSERT_TRUE(connection.packetDelivered(delivered));
    };
    for (int i = 0; i < 255; ++i) send(true);
    for (int i = 0; i < 10; ++i) send(false);
    EXPECT_TRUE(latency.times.empty());
    send(true);
    if (adjust) {
      ASSERT_EQ(latency.times.size(), 1u);
      EXPECT_EQ(latency.times[0], std::make_pair(100u, 100u));
    } else {
      EXPECT_TRUE(latency.times.empty());
    }
    EXPECT_NEAR(connection.smoothedRoundTrip(), 0.04, 0.001);
  }
  g_useAutoPingAdjust = true;
}

}  // namespace
}  // namespace orka::tes2::net
