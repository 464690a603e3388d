#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "GameEventTestTypes.h"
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
  auto* server = new NetServer();
  server->setVersionKey(1450);
  ASSERT_EQ(server->open("127.0.0.1", 0, false), NsOk);
  auto* client = new NetClient();
  client->setVersionKey(1450);
  ASSERT_EQ(client->init(false), NsOk);
  int32_t connectResult = NsConnectPending;
  uint32_t ignored = 0;
  for (int step = 0; step < 3000 && connectResult == NsConnectPending; ++step) {
    connectResult = client->connect("127.0.0.1", server->boundPort(), false, "", 3000, "");
    server->update(ignored);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(connectResult, NsOk);
  server->setPacketLoss(0.3f);
  client->setPacketLoss(0.3f);

  uint8_t payload[c_maxPayload];
  uint32_t id = 0, length = 0, connectionId = 0;
  bool connected = false;
  auto pump = [&] {
    server->update(id);
    for (int32_t s; (s = server->receive(id, payload, sizeof payload, length)) != NsNothingToReceive;) {
      if (s == NsNewConnection) {
        connected = true;
        connectionId = id;
      } else if (s == NsOk) {
        serverSide.read(payload, length);
      }
    }
    for (uint8_t n; server->popDeliveryNotification(connectionId, n);)
      EXPECT_TRUE(serverSide.connection.packetDelivered(n != 0));
    while (client->update() != NsNothingToReceive) {
    }
    for (int32_t s; (s = client->receive(payload, sizeof payload, length)) != NsNothingToReceive;) {
      if (s == NsOk) clientSide.read(payload, length);
    }
    for (uint8_t n; client->popDeliveryNotification(n);) {
      clientSide.delivered.push_back(n != 0);
      EXPECT_TRUE(clientSide.connection.packetDelivered(n != 0));
    }
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!connected && std::chrono::steady_clock::now() < deadline) pump();
  ASSERT_TRUE(connected);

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
  client->shutdown();
  client->release();
  server->close();
  server->release();
}

}  // namespace
}  // namespace orka::tes2::net
