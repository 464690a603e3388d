#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "GameEventTestTypes.h"
#include "LossyLoopback.h"
#include "NetTestSupport.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/Connection.h"
#include "engine/net/DataTransferManager.h"
#include "engine/net/EmptyStreamManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"

namespace orka::tes2::net {
namespace {

using test::NumberedEvent;

struct Side {
  Side() {
    actions()->setPlayer(reinterpret_cast<KsPlayer*>(&buffer), &buffer);
  }
  PlayerActionManager* actions() { return static_cast<PlayerActionManager*>(connection.manager(0)); }
  GameEventManager* events() { return static_cast<GameEventManager*>(connection.manager(1)); }
  void read(const uint8_t* bytes, uint32_t length) {
    ASSERT_TRUE(connection.readStream().loadForReading(bytes, length));
    ASSERT_TRUE(connection.readHeader());
    ASSERT_TRUE(connection.readSections());
    while (GameEvent* event = events()->popReceivedEvent()) {
      received.push_back(static_cast<NumberedEvent*>(event)->number);
      event->destroy();
    }
  }
  Connection connection;
  PlayerActionBuffer buffer;
  std::vector<uint16_t> received;
  std::vector<bool> delivered;
};

class StreamsOverLossTest : public orka::tes2::test::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    test::registerTestEvents();
    previousFactory = io::g_socketFactory;
    io::g_socketFactory = &system;
  }
  void TearDown() override {
    io::g_socketFactory = previousFactory;
    NetTest::TearDown();
  }
  io::SocketFactory* previousFactory = nullptr;
};

// Both ends lose 30 % of their datagrams: the events of both directions
// arrive once and in order, and the server gets every action at most once,
// in rising order, missing only those whose three packets were all lost.
TEST_F(StreamsOverLossTest, EventsArriveOnceInOrderAndActionsSurviveShortLossRuns) {
  std::srand(4321);
  Side serverSide, clientSide;
  orka::tes2::test::LossyLoopback link;
  ASSERT_TRUE(link.connect(0.3f));
  NetServer* server = link.server;
  NetClient* client = link.client;
  const uint32_t& connectionId = link.connectionId;
  auto pump = [&] {
    link.pump([&](const uint8_t* bytes, uint32_t length) { serverSide.read(bytes, length); },
              [&](bool delivered) { EXPECT_TRUE(serverSide.connection.packetDelivered(delivered)); },
              [&](const uint8_t* bytes, uint32_t length) { clientSide.read(bytes, length); },
              [&](bool delivered) { 
                clientSide.delivered.push_back(delivered);
                EXPECT_TRUE(clientSide.connection.packetDelivered(delivered));
               });
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!link.connected && std::chrono::steady_clock::now() < deadline) pump();
  ASSERT_TRUE(link.connected);

  const uint16_t total = 10000;
  for (uint16_t n = 0; n < total; ++n) {
    ASSERT_TRUE(clientSide.events()->sendEvent(NumberedEvent(n)));
    ASSERT_TRUE(serverSide.events()->sendEvent(NumberedEvent(n)));
  }
  int32_t steps = 0;
  while ((serverSide.received.size() < total || clientSide.received.size() < total) &&
         std::chrono::steady_clock::now() < deadline) {
    pump();
    // Paced like the game: no more packets in flight than the transport window holds.
    if (clientSide.connection.outstandingPackets() < 16) {
      PlayerAction action;
      action.sequence = steps++;
      action.buttons = uint32_t(action.sequence) & 0xffff;
      clientSide.actions()->queueAction(action);
      ASSERT_TRUE(clientSide.connection.transmit());
      ASSERT_EQ(client->sendStream(clientSide.connection.writeStream(), 0), NsOk);
    }
    client->flush();
    if (serverSide.connection.outstandingPackets() < 16) {
      ASSERT_TRUE(serverSide.connection.transmit());
      if (serverSide.connection.writeStream().size() != 0) {
        ASSERT_EQ(server->sendStream(connectionId, serverSide.connection.writeStream(), 0), NsOk);
      }
    }
    server->flush(connectionId);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  while (clientSide.connection.outstandingPackets() && std::chrono::steady_clock::now() < deadline) pump();

  for (Side* side : {&serverSide, &clientSide}) {
    ASSERT_EQ(side->received.size(), total);
    for (uint16_t n = 0; n < total; ++n) ASSERT_EQ(side->received[n], n);
    EXPECT_EQ(side->events()->getError(), 0);
  }
  // Client packet i carries actions i-2..i.
  const std::vector<bool>& ok = clientSide.delivered;
  ASSERT_EQ(ok.size(), size_t(steps));
  std::vector<int32_t> pushed;
  for (const PlayerAction& a : serverSide.buffer.actions()) pushed.push_back(a.sequence);
  for (size_t i = 1; i < pushed.size(); ++i) ASSERT_LT(pushed[i - 1], pushed[i]);
  size_t next = 0;
  for (int32_t s = 0; s < steps; ++s) {
    const bool carried = ok[s] || (s + 1 < steps && ok[s + 1]) || (s + 2 < steps && ok[s + 2]);
    const bool arrived = next < pushed.size() && pushed[next] == s;
    EXPECT_EQ(arrived, carried) << "action " << s;
    if (arrived) ++next;
  }
}

// Remembers the header of every event section it reads.
class HeaderSpy : public GameEventManager {
 public:
  bool readPacket(BitStream& stream) override {
    const uint32_t at = stream.readPosition();
    headers.push_back(stream.readUInt(c_headerBits));
    stream.setReadPosition(at);
    return GameEventManager::readPacket(stream);
  }
  uint32_t lastGroup() const { return (headers.back() >> 8) & 0x1f; }
  bool lastResent() const { return (headers.back() >> 13) & 1; }
  std::vector<uint32_t> headers;
};

// Server packet 4 is lost on the wire and packet 5 arrives: the receiver
// holds group 5 and the sender releases nothing past 3 until group 4, sent
// again with the resend flag, is reported delivered; then 4 and 5 go in order.
TEST_F(StreamsOverLossTest, LostGroupHoldsBackTheNextUntilItsResendIsDelivered) {
  NumberedEvent::delivered.clear();
  Side serverSide;
  Connection clientConnection(false);
  HeaderSpy* spy = new HeaderSpy();
  IStreamManager* clientManagers[] = {new PlayerActionManager(), spy, new EmptyStreamManager(),
                                      new MessageManager(), new DataTransferManager()};
  for (IStreamManager* manager : clientManagers) {
    clientConnection.addStreamManager(manager);
    manager->release();
  }
  std::vector<uint16_t> received;
  orka::tes2::test::LossyLoopback link;
  ASSERT_TRUE(link.connect(0.0f));
  std::vector<bool> outcomes;
  auto pump = [&] {
    link.pump([&](const uint8_t* bytes, uint32_t length) { serverSide.read(bytes, length); },
              [&](bool delivered) {
                outcomes.push_back(delivered);
                EXPECT_TRUE(serverSide.connection.packetDelivered(delivered));
              },
              [&](const uint8_t* bytes, uint32_t length) {
                ASSERT_TRUE(clientConnection.readStream().loadForReading(bytes, length));
                ASSERT_TRUE(clientConnection.readHeader());
                ASSERT_TRUE(clientConnection.readSections());
                while (GameEvent* event = spy->popReceivedEvent()) {
                  received.push_back(static_cast<NumberedEvent*>(event)->number);
                  event->destroy();
                }
              },
              [&](bool delivered) { clientConnection.packetDelivered(delivered); });
    // The client answers every round, so the server learns the fate of its packets.
    ASSERT_TRUE(clientConnection.transmit());
    ASSERT_EQ(link.client->sendStream(clientConnection.writeStream(), 0), NsOk);
    link.client->flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto pumpUntil = [&](const std::function<bool()>& done) {
    while (!done() && std::chrono::steady_clock::now() < deadline) pump();
    return done();
  };
  ASSERT_TRUE(pumpUntil([&] { return link.connected; }));
  const uint32_t connectionId = link.connectionId;
  auto sendPacket = [&](bool lose) {
    ASSERT_TRUE(serverSide.connection.transmit());
    if (lose) {
      // A pass percentage of 0 still lets a draw of 0 through: start where the next draw is not 0.
      uint32_t seed = 1;
      for (;; ++seed) {
        std::srand(seed);
        if (std::rand() % 100 != 0) break;
      }
      std::srand(seed);
      link.server->setPacketLoss(1.0f);
    }
    ASSERT_EQ(link.server->sendStream(connectionId, serverSide.connection.writeStream(), 0), NsOk);
    link.server->flush(connectionId);
    link.server->setPacketLoss(0.0f);
  };

  for (uint16_t g = 0; g < 6; ++g) {
    ASSERT_TRUE(serverSide.events()->sendEvent(NumberedEvent(g)));
    sendPacket(g == 4);
  }
  ASSERT_TRUE(pumpUntil([&] { return outcomes.size() >= 6; }));
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true, true, false, true}));
  EXPECT_EQ(NumberedEvent::delivered, (std::vector<uint16_t>{0, 1, 2, 3})) << "5 waits for 4";
  EXPECT_EQ(received, (std::vector<uint16_t>{0, 1, 2, 3})) << "the receiver holds 5";
  ASSERT_EQ(spy->headers.size(), 5u);
  EXPECT_EQ(spy->lastGroup(), 5u);
  EXPECT_FALSE(spy->lastResent());

  sendPacket(false);
  ASSERT_TRUE(pumpUntil([&] { return outcomes.size() >= 7; }));
  ASSERT_EQ(spy->headers.size(), 6u);
  EXPECT_EQ(spy->lastGroup(), 4u);
  EXPECT_TRUE(spy->lastResent());
  EXPECT_EQ(received, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(outcomes.back());
  EXPECT_EQ(NumberedEvent::delivered, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(serverSide.events()->getError(), 0);
  EXPECT_EQ(spy->getError(), 0);
}

}  // namespace
}  // namespace orka::tes2::net
