#include <utility>
#include <vector>

#include "EventTestSupport.h"
#include "engine/net/GameEventManager.h"
#include "game/events/GameEventQueue.h"
#include "game/events/GameEventServer.h"
#include "game/events/ObjectEvents.h"

namespace orka::ks {
namespace {

using tes2::Vec3;
using tes2::net::BitStream;
using tes2::net::GameEvent;
using tes2::net::PacketRecord;

class RecordingServer : public IGameEventServer {
 public:
  void addObjectToConnection(int32_t connectionId, uint32_t networkId) override {
    added.emplace_back(connectionId, networkId);
  }
  void requestFullUpdate(int32_t connectionId) override { fullUpdates.push_back(connectionId); }
  std::vector<std::pair<int32_t, uint32_t>> added;
  std::vector<int32_t> fullUpdates;
};

class TestPlayer : public IEventPlayer {
 public:
  std::string getName() const override { return std::string(40, 'p'); }
  uint8_t getPlayerId() const override { return 250; }
  uint8_t getTeam() const override { return 2; }
  uint8_t getSpawnGroup() const override { return 3; }
  uint16_t getNetworkId() const override { return 501; }
  uint16_t getDefaultVehicleNetworkId() const override { return 502; }
  uint16_t getSoldierNetworkId() const override { return 503; }
  uint16_t getKitNetworkId() const override { return 0; }
  bool isBot() const override { return true; }
};

class EventQueueTest : public test::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    setGameEventServer(&server);
    sender.setConnection(7);
  }
  void TearDown() override {
    setGameEventServer(nullptr);
    EventTest::TearDown();
  }
  // Packets from the sender to the receiver until the queue is empty; the
  // received events in order.
  std::vector<GameEvent*> carry() {
    for (int packet = 0; packet < 8 && sender.queuedCount() > 0; ++packet) {
      BitStream stream(1024);
      PacketRecord record;
      EXPECT_GT(sender.writePacket(stream, record, 250), 0);
      std::vector<uint8_t> bytes(stream.data(), stream.data() + stream.sizeInBytes());
      stream.loadForReading(bytes.data(), uint32_t(bytes.size()));
      EXPECT_TRUE(receiver.readPacket(stream));
    }
    std::vector<GameEvent*> out;
    while (GameEvent* event = receiver.popReceivedEvent()) out.push_back(event);
    return out;
  }
  static void destroy(const std::vector<GameEvent*>& events) {
    for (GameEvent* event : events) event->destroy();
  }
  RecordingServer server;
  GameEventManager sender, receiver;
};

TEST_F(EventQueueTest, TypedQueueingBuildsTheEventsInOrderWithRunningIds) {
  ASSERT_TRUE(queueDestroyObject(sender, 40));
  LevelSettings settings{4, 1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(queueSetLevel(sender, std::string(70, 'l'), "conquest.con", settings, std::string(80, 'c')));
  ASSERT_TRUE(queueRemoteCommand(sender, "secret99x", std::string(63, 'k')));
  EXPECT_FALSE(queueRemoteCommand(sender, "secret", std::string(64, 'k'))) << "refused, not cut";
  ASSERT_TRUE(queueCreatePlayer(sender, std::string(35, 'n'), 1));
  ASSERT_TRUE(queueCreatePlayerFrom(sender, TestPlayer(), true));
  ASSERT_TRUE(queueDestroyPlayer(sender, 9));
  EXPECT_EQ(sender.queuedCount(), 7u);

  const std::vector<GameEvent*> got = carry();
  ASSERT_EQ(got.size(), 7u);
  const uint32_t types[] = {6, 54, 55, 61, 8, 8, 12};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i]->getType(), types[i]) << i;
    EXPECT_EQ(got[i]->id, i) << "the receive number";
  }
  EXPECT_EQ(static_cast<GEDestroyObject*>(got[0])->networkId, 40);
  const auto* level = static_cast<GESetLevel*>(got[1]);
  EXPECT_EQ(std::string(level->levelPath), std::string(63, 'l'));
  EXPECT_EQ(level->settings.gamePlayMode, 4u);
  EXPECT_EQ(level->settings.timeLimit, 8u);
  EXPECT_EQ(std::string(static_cast<GEClientName*>(got[2])->name), std::string(63, 'c'));
  const auto* command = static_cast<GERemoteCommand*>(got[3]);
  EXPECT_EQ(command->password(), "secret99");
  EXPECT_EQ(command->command(), std::string(63, 'k'));
  const auto* request = static_cast<GECreatePlayer*>(got[4]);
  EXPECT_EQ(request->playerName(), std::string(31, 'n'));
  EXPECT_EQ(request->team, 1);
  EXPECT_EQ(request->playerId, 0);
  EXPECT_EQ(request->playerNetworkId, 0);
  const auto* announced = static_cast<GECreatePlayer*>(got[5]);
  EXPECT_EQ(announced->playerName(), std::string(31, 'p'));
  EXPECT_EQ(announced->playerId, 250);
  EXPECT_EQ(announced->team, 2);
  EXPECT_EQ(announced->spawnGroup, 3);
  EXPECT_EQ(announced->remote, 1);
  EXPECT_EQ(announced->playerNetworkId, 501);
  EXPECT_EQ(announced->defaultVehicleNetworkId, 502);
  EXPECT_EQ(announced->soldierNetworkId, 503);
  EXPECT_EQ(announced->bot, 1);
  EXPECT_EQ(static_cast<GEDestroyPlayer*>(got[6])->playerId, 9);
  destroy(got);
}

TEST_F(EventQueueTest, WithoutAPoolNothingIsQueued) {
  tes2::IMemoryPool* pool = tes2::net::gameEventPool();
  tes2::net::setGameEventPool(nullptr);
  const bool results[] = {
      queueDestroyObject(sender, 1),
      queueCreateObject(sender, 1, 2, false, Vec3(), Vec3()),
      queueCreateMultipleObjects(sender, 1, 2, 3),
      queueSetLevel(sender, "a", "b", LevelSettings{}, "c"),
      queueRemoteCommand(sender, "p", "c"),
      queueCreatePlayer(sender, "n", 1),
      queueCreatePlayerFrom(sender, TestPlayer(), false),
      queueDestroyPlayer(sender, 1),
  };
  tes2::net::setGameEventPool(pool);
  for (bool result : results) EXPECT_FALSE(result);
  EXPECT_EQ(sender.queuedCount(), 0u);
  EXPECT_EQ(errorLog().size(), 8u);
  for (const std::string& line : errorLog()) EXPECT_EQ(line, "mem err");
}

// The object events tell the game server, on delivery of their packet, to
// ghost the objects to that connection; the regression status asks for a
// full update.
TEST_F(EventQueueTest, DeliveryCallsTheGameServerWithTheConnectionId) {
  ASSERT_TRUE(queueCreateMultipleObjects(sender, 11, 100, 3));
  ASSERT_TRUE(queueCreateObject(sender, 12, 200, true, Vec3(1, 2, 3), Vec3()));
  ASSERT_TRUE(sender.sendEvent(GERegressionStatus(5)));
  destroy(carry());
  EXPECT_TRUE(server.added.empty()) << "nothing before the delivery report";
  sender.packetDelivered(PacketRecord(), true);
  EXPECT_EQ(server.added,
            (std::vector<std::pair<int32_t, uint32_t>>{{7, 100}, {7, 101}, {7, 102}, {7, 200}}));
  EXPECT_EQ(server.fullUpdates, std::vector<int32_t>{7});

  // Without a running server (a client) delivery does nothing.
  setGameEventServer(nullptr);
  GECreateObject(1, 2, false, Vec3(), Vec3()).onDelivered(3);
  EXPECT_EQ(server.added.size(), 4u);
}

}  // namespace
}  // namespace orka::ks
