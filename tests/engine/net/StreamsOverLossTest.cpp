#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "GameEventTestTypes.h"
#include "LossyLoopback.h"
#include "NetTestSupport.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/Connection.h"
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

}  // namespace
}  // namespace orka::tes2::net
