#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/Localization.h"
#include "engine/core/RefCounted.h"
#include "engine/io/InputState.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEvent.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetStatus.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/StreamManagerBase.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/BlockPool.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"
#include "game/client/GameClient.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/events/ScoreEvents.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

namespace net = tes2::net;

// What the fake network client saw and is to hand out; it outlives the client.
struct NetScript {
  std::deque<std::vector<uint8_t>> incoming;  // packets, then status 8
  std::deque<int32_t> statuses;               // handed out before the packets
  int32_t sends = 0;
  int32_t disconnectCode = -1;
};

class FakeNetClient final : public tes2::RefCounted<net::INetClient> {
 public:
  explicit FakeNetClient(NetScript& script) : m_script(script) {}
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  int32_t init(bool) override { return net::NsOk; }
  int32_t connect(const std::string&, int32_t, bool, const std::string&, uint32_t, const std::string&) override {
    return net::NsOk;
  }
  void shutdown() override {}
  int32_t sendDisconnect(int32_t reason) override {
    m_script.disconnectCode = reason;
    return net::NsOk;
  }
  int32_t sendStream(const net::BitStream&, int32_t) override {
    ++m_script.sends;
    return net::NsOk;
  }
  int32_t send(const void*, uint32_t, int32_t) override { return net::NsOk; }
  int32_t flush() override { return net::NsOk; }
  bool canSend() override { return true; }
  bool popDeliveryNotification(uint8_t&) override { return false; }
  int32_t receiveStream(net::BitStream& stream) override {
    if (!m_script.statuses.empty()) {
      const int32_t status = m_script.statuses.front();
      m_script.statuses.pop_front();
      return status;
    }
    if (m_script.incoming.empty()) return net::NsNothingToReceive;
    const std::vector<uint8_t> packet = std::move(m_script.incoming.front());
    m_script.incoming.pop_front();
    stream.loadForReading(packet.data(), uint32_t(packet.size()));
    return net::NsOk;
  }
  int32_t receive(void*, uint32_t, uint32_t&) override { return net::NsNothingToReceive; }
  int32_t update() override { return net::NsOk; }
  void setTimeout(uint32_t) override {}
  uint32_t getTimeout() const override { return 0; }
  void setVersionKey(uint32_t) override {}
  uint32_t getVersionKey() const override { return 0; }
  uint32_t getTime() const override { return 0; }
  uint32_t getPacketSizeLimit() const override { return 1472; }
  float getPacketLoss() const override { return 0.0f; }
  void setPacketLoss(float) override {}
  void setStatisticsEnabled(bool) override {}
  bool getStatisticsEnabled() const override { return false; }
  bool isConnected() const override { return true; }
  bool getRoundTripTime(uint32_t&) override { return false; }
  bool getStatistics(net::ConnectionStatistics&) override { return false; }

 private:
  NetScript& m_script;
};

// A stream that writes one byte when asked to and counts what it reads.
class ByteStream final : public net::StreamManagerBase {
 public:
  explicit ByteStream(bool writes) : m_writes(writes) {}
  bool readPacket(net::BitStream& stream) override {
    ++reads;
    stream.readUInt(8);
    return !stream.hasError();
  }
  void packetDelivered(const net::PacketRecord&, const bool&) override {}
  int32_t writePacket(net::BitStream& stream, net::PacketRecord&, int32_t) override {
    if (!m_writes) return 0;
    stream.writeUInt(0x5a, 8);
    return 1;
  }
  int32_t reads = 0;

 private:
  bool m_writes;
};

std::unique_ptr<net::Connection> byteConnection(std::vector<ByteStream*>& streams, int writer) {
  auto connection = std::make_unique<net::Connection>(false);
  for (int id = 0; id < 5; ++id) {
    auto* stream = new ByteStream(id == writer || writer < 0);
    connection->addStreamManager(stream);
    stream->release();
    streams.push_back(stream);
  }
  return connection;
}

class RecordingHud : public IClientHud {
 public:
  void setCentreMessage(const std::u16string& text) override { centre = text; }
  void clearCentreMessage() override { centre.clear(); }
  void addMessage(const std::u16string& text, int32_t, int32_t) override { lines.push_back(text); }
  void enterVehicle(tes2::world::IObject* vehicle, bool local) override { note("enter", vehicle, local); }
  void exitVehicle(tes2::world::IObject* vehicle, bool local) override { note("exit", vehicle, local); }
  void clearArtilleryView() override { vehicleCalls.push_back("clear view"); }
  // "?" marks a call about another object than `seen`.
  void note(const char* what, tes2::world::IObject* vehicle, bool local) {
    vehicleCalls.push_back(std::string(what) + (local ? " local" : " other") + (vehicle == seen ? "" : " ?"));
  }
  std::u16string centre;
  std::vector<std::u16string> lines;
  tes2::world::IObject* seen = nullptr;
  std::vector<std::string> vehicleCalls;
};

class RecordingFrontEnd : public IClientFrontEnd {
 public:
  void showDisconnectReason(int32_t reason) override { reasons.push_back(reason); }
  std::vector<int32_t> reasons;
};

class TestClient : public GameClient {
 public:
  void install(net::INetClient* client, std::unique_ptr<net::Connection> connection) {
    m_netClient = client;
    m_connection = std::move(connection);
  }
  void setSimulation(bool on) { m_simulationRunning = on; }
  void setLocalPlayer(KsPlayer* player) { m_localPlayer = player; }
  void setStoredConnectionType(int32_t type) { m_connectionType = type; }
  void addRemotePlayer(KsPlayer* player) { m_remotePlayers[uint8_t(player->getId())] = player; }
  void clearRemotePlayers() { m_remotePlayers.clear(); }
  void setGameClock(double seconds) { m_gameClock = seconds; }
};

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class ClientFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event pool that queued chat lines and game events live in.
    static const bool poolReady = [] {
      tes2::g_classManager->registerModule(tes2::createCoreModule());
      tes2::g_classManager->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
      return net::createGameEventPool() != nullptr;
    }();
    ASSERT_TRUE(poolReady);
    g_clientHud = &hud;
    g_clientFrontEnd = &frontEnd;
    client = std::make_unique<TestClient>();
    client->setClock([this] { return clock; });
  }
  void TearDown() override {
    client->setLocalPlayer(nullptr);
    client.reset();
    if (player) player->release();
    g_clientHud = nullptr;
    g_clientFrontEnd = nullptr;
  }
  void connect(std::unique_ptr<net::Connection> connection) {
    client->install(new FakeNetClient(script), std::move(connection));
  }
  KsPlayer* localPlayerWithBacklog(int actions) {
    if (!player) player = new KsPlayer();
    net::PlayerActionBuffer* buffer = player->getActionBuffer();
    buffer->reset(0);
    for (int i = 0; i < actions; ++i) buffer->addLocal(net::PlayerAction());
    client->setLocalPlayer(player);
    return player;
  }
  // One frame of the given length.
  void frame(int32_t steps, double seconds) {
    clock += seconds;
    client->update(steps, 1.0f / 30.0f);
  }

  NetScript script;
  RecordingHud hud;
  RecordingFrontEnd frontEnd;
  std::unique_ptr<TestClient> client;
  KsPlayer* player = nullptr;
  double clock = 10.0;
};

TEST_F(ClientFrame, ALongStallRunsOneStepAndDropsTheQueuedInputs) {
  std::vector<ByteStream*> streams;
  connect(byteConnection(streams, -1));
  client->setSimulation(true);
  client->playerInputs()[200].resize(3);
  frame(12, 0.4);
  EXPECT_EQ(client->getClientStepCount(), 1);
  EXPECT_TRUE(client->playerInputs()[200].empty());

  frame(10, 0.33);  // ten is still caught up on
  EXPECT_EQ(client->getClientStepCount(), 11);
}

TEST_F(ClientFrame, ActionBacklogWarnsThenGivesUp) {
  std::vector<ByteStream*> streams;
  connect(byteConnection(streams, -1));
  client->setSimulation(true);
  hud.centre = u"vote line";

  localPlayerWithBacklog(45);
  frame(1, 1.0 / 30);
  EXPECT_FALSE(client->hasConnectionProblem());
  EXPECT_EQ(hud.centre, u"vote line");  // a centre line of someone else stays

  localPlayerWithBacklog(46);
  frame(1, 1.0 / 30);
  EXPECT_TRUE(client->hasConnectionProblem());
  EXPECT_EQ(hud.centre, wide("GAME_MESSAGE_CONNECTION_PROBLEM"));

  localPlayerWithBacklog(45);
  frame(1, 1.0 / 30);
  EXPECT_FALSE(client->hasConnectionProblem());
  EXPECT_TRUE(hud.centre.empty());

  const int32_t stepsBefore = client->getClientStepCount();
  localPlayerWithBacklog(451);
  frame(1, 1.0 / 30);
  EXPECT_EQ(client->getClientStepCount(), stepsBefore);  // no step that frame
  EXPECT_EQ(client->getNetClient(), nullptr);
  EXPECT_EQ(frontEnd.reasons, (std::vector<int32_t>{1}));
  EXPECT_EQ(hud.centre, wide("GAME_MESSAGE_DISCONNECTED"));
  ASSERT_FALSE(hud.lines.empty());
  EXPECT_EQ(hud.lines.back(), wide("DISCONNECTED_FROM_SERVER"));
}

TEST_F(ClientFrame, SendPacing) {
  std::vector<ByteStream*> streams;
  auto connection = byteConnection(streams, -1);
  connection->packetsPerSecond = 10;  // the connecting type's command rate
  connect(std::move(connection));
  client->setStoredConnectionType(0);

  std::vector<int32_t> sent;
  for (int i = 0; i < 6; ++i) {
    const int32_t before = script.sends;
    frame(0, 0.05);
    sent.push_back(script.sends - before);
  }
  EXPECT_EQ(sent, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));

  // While connecting, steps alone do not send.
  client->setSimulation(true);
  sent.clear();
  for (int i = 0; i < 4; ++i) {
    const int32_t before = script.sends;
    frame(1, 0.05);
    sent.push_back(script.sends - before);
  }
  EXPECT_EQ(sent, (std::vector<int32_t>{1, 0, 1, 0}));

  // On a LAN every frame with a step sends, whatever the timer.
  client->getConnection()->packetsPerSecond = 1;
  client->setStoredConnectionType(5);
  sent.clear();
  for (int i = 0; i < 4; ++i) {
    const int32_t before = script.sends;
    frame(1, 0.05);
    sent.push_back(script.sends - before);
  }
  EXPECT_EQ(sent, (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(ClientFrame, APacketReadsOnlyTheStreamsItsMaskNames) {
  // The server side writes the ghost stream alone.
  std::vector<ByteStream*> sender;
  auto server = byteConnection(sender, 2);
  ASSERT_TRUE(server->transmit());
  const net::BitStream& written = server->writeStream();
  const uint8_t* bytes = written.data();
  script.incoming.emplace_back(bytes, bytes + (written.getPosition() + 7) / 8);

  std::vector<ByteStream*> receiver;
  connect(byteConnection(receiver, 99));
  frame(0, 0.01);
  for (int id = 0; id < 5; ++id) EXPECT_EQ(receiver[id]->reads, id == 2 ? 1 : 0) << "stream " << id;
  EXPECT_EQ(client->streamBits()[2], 8u);
  EXPECT_EQ(client->streamBits()[1], 0u);
}

TEST_F(ClientFrame, LostConnectionsEndWithTheirReason) {
  const std::pair<int32_t, int32_t> cases[] = {{10, 1}, {13, 1}, {21, 4}, {22, 5}, {26, 9}, {27, 10}};
  for (auto [status, reason] : cases) {
    std::vector<ByteStream*> streams;
    connect(byteConnection(streams, 99));
    frontEnd.reasons.clear();
    script.statuses = {status};
    frame(0, 0.01);
    EXPECT_EQ(client->getNetClient(), nullptr) << status;
    EXPECT_EQ(frontEnd.reasons, (std::vector<int32_t>{reason})) << status;
  }

  // A restarting server: wait for it, and the menus hear nothing.
  std::vector<ByteStream*> streams;
  connect(byteConnection(streams, 99));
  frontEnd.reasons.clear();
  script.statuses = {25};
  frame(0, 0.01);
  EXPECT_EQ(client->getNetClient(), nullptr);
  EXPECT_TRUE(client->isWaitingForServer());
  EXPECT_TRUE(frontEnd.reasons.empty());
}

TEST_F(ClientFrame, MalformedPacketsAreDropped) {
  // An empty packet has no header; one with a stream bit but no section fails that stream.
  script.incoming.push_back({});
  script.incoming.push_back({0x04});
  std::vector<ByteStream*> streams;
  connect(byteConnection(streams, 99));
  frame(0, 0.01);
  EXPECT_NE(client->getNetClient(), nullptr);
}

KsPlayer* makePlayer(const std::string& name, int32_t id, int32_t team) {
  auto* player = new KsPlayer();
  player->setName(name);
  player->setId(id);
  player->setTeam(team);
  return player;
}

TEST_F(ClientFrame, SayAllEchoesAndSendsToEveryone) {
  connect(std::make_unique<net::Connection>());
  player = makePlayer("Ann", 3, 1);
  client->setLocalPlayer(player);
  client->sayAll("hi");
  EXPECT_EQ(client->getMessageLog().back(), "Ann: hi");
  client->sayTeam("go");
  EXPECT_EQ(client->getMessageLog().back(), "Ann [axis]: go");

  // What the message stream puts on the wire, read back as the server would.
  auto* messages = dynamic_cast<net::MessageManager*>(client->getConnection()->manager(3));
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(messages->queuedCount(), 2u);
  net::BitStream wire(1024);
  wire.reset();
  net::PacketRecord record;
  ASSERT_GT(messages->writePacket(wire, record, 0), 0);
  std::vector<uint8_t> bytes(wire.data(), wire.data() + wire.sizeInBytes());
  net::BitStream in(1024);
  ASSERT_TRUE(in.loadForReading(bytes.data(), uint32_t(bytes.size())));
  net::MessageManager server;
  ASSERT_TRUE(server.readPacket(in));
  net::MessageEvent* first = server.popReceivedMessage();
  net::MessageEvent* second = server.popReceivedMessage();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(std::string(first->text, size_t(first->length)), "hi");
  EXPECT_EQ(first->toAll, 1);
  EXPECT_EQ(second->toAll, 0);
  first->destroy();
  second->destroy();
}

TEST_F(ClientFrame, ChatWithoutAConnectionDoesNothing) {
  player = makePlayer("Ann", 3, 1);
  client->setLocalPlayer(player);
  client->sayAll("hi");
  client->sendRadioMessage(4);
  EXPECT_EQ(client->getMessageLog().back(), "");
}

TEST_F(ClientFrame, ReceivedTeamLineShowsTheSendersSide) {
  KsPlayer* bob = makePlayer("Bob", 9, 2);
  client->addRemotePlayer(bob);
  net::MessageEvent message;
  std::snprintf(message.text, sizeof message.text, "%s", "go");
  message.length = 2;
  message.toAll = 0;
  message.value = 9;
  client->showChatMessage(message);
  const std::string expected = "Bob [" + tes2::localization().lookup("TEAM_CHAT_ALLIES") + "]: go";
  EXPECT_EQ(client->getMessageLog().back(), expected);
  ASSERT_FALSE(hud.lines.empty());
  EXPECT_EQ(hud.lines.back(), wide(expected));

  // A server line goes to the centre and nowhere else; a length beyond the text is cut.
  message.flagB = 1;
  message.length = 5000;
  client->showChatMessage(message);
  EXPECT_EQ(hud.centre, u"go");
  EXPECT_EQ(client->getMessageLog().back(), expected);
  client->clearRemotePlayers();
  bob->release();
}

TEST_F(ClientFrame, VoteAnnouncements) {
  client->kickPlayerVotes()[9] = 2;
  client->showVoteMessage(GEVote(7, 0x83, 5, 1));
  EXPECT_EQ(client->kickPlayerVotes()[9], 0);
  EXPECT_EQ(client->kickPlayerVotes()[7], 3);
  EXPECT_EQ(hud.centre, u"New Kick Player-vote Issued. Vote Cast On Player 7. (3 cast of 5 needed)");

  hud.centre.clear();
  client->showVoteMessage(GEVote(7, 0x00, 5, 1));
  EXPECT_EQ(client->kickPlayerVotes()[7], 0);
  EXPECT_TRUE(hud.centre.empty());
}

TEST_F(ClientFrame, ReplayWithoutPredictionOnlyTrims) {
  localPlayerWithBacklog(10);  // sequences 0 to 9
  client->setClientsidePrediction(false);
  EXPECT_TRUE(client->replayPendingActions(0, 600, 6, 1234, 1.0f / 30.0f));
  net::PlayerActionBuffer* buffer = player->getActionBuffer();
  ASSERT_EQ(buffer->count(), 4u);
  EXPECT_EQ(buffer->oldest().sequence, 6);
  EXPECT_EQ(buffer->currentSequence(), 0);  // the last-action slot is untouched
  EXPECT_EQ(client->getLastAckSequence(), 6);
  EXPECT_EQ(client->getTickCounter(), 0);  // the clock follows only a replay

  // With prediction on but no such object, likewise.
  client->setClientsidePrediction(true);
  EXPECT_TRUE(client->replayPendingActions(0, 600, 8, 1234, 1.0f / 30.0f));
  EXPECT_EQ(buffer->count(), 2u);
  EXPECT_EQ(client->getTickCounter(), 0);
  // An id beyond the registry's range or no local player at all is harmless.
  EXPECT_TRUE(client->replayPendingActions(0, -5, 9, 0, 1.0f / 30.0f));
  client->setLocalPlayer(nullptr);
  EXPECT_TRUE(client->replayPendingActions(0, 70000, 9, 0, 1.0f / 30.0f));
}

// A replicated body whose fixed step is keyed on the action the client is
// replaying (the game's current action number): deterministic on both sides.
struct Body {
  float position = 0, speed = 0;
  void step(int32_t sequence) {
    const float push = float((sequence * 37) % 11) - 5.0f;
    speed += (push - speed * 0.2f) / 30.0f;
    position += speed / 30.0f;
  }
  bool operator==(const Body&) const = default;
};

class StubNetworkable final : public net::Networkable {
 public:
  void capture(uint32_t&) override {}
  bool write(net::BitStream&, net::BaselineBuffer*, uint32_t, int32_t) override { return true; }
  void read(net::BitStream&, float, bool, net::BaselineBuffer*) override {}
  uint32_t getMinimumBits() override { return 0; }
};

class ReplayedBody final : public tes2::world::PlayerObject {
 public:
  void update(float, uint32_t) override {
    body.step(tes2::world::g_game ? tes2::world::g_game->getCurrentActionNumber() : -1);
  }
  Body body;
};

TEST_F(ClientFrame, ReplayBringsThePredictedBodyToTheServersState) {
  tes2::world::test::WorldEnvironment world;
  net::NetworkDescriptorManager registry;
  net::NetworkDescriptorManager* previousRegistry = net::g_networkDescriptorManager;
  tes2::world::IGame* previousGame = tes2::world::g_game;
  net::g_networkDescriptorManager = &registry;
  tes2::world::g_game = client.get();

  auto* object = new ReplayedBody();
  object->setFlags(tes2::world::OFHasUpdate, 0);
  auto* networkable =
      static_cast<StubNetworkable*>(net::createNetworkable<StubNetworkable>(tes2::world::CINetworkable, nullptr));
  ASSERT_NE(networkable, nullptr);
  networkable->attach(object);
  object->setComponent(tes2::world::CINetworkable, networkable);
  networkable->release();
  ASSERT_EQ(registry.registerObject(object, 700), 700);

  constexpr int total = 40;
  for (int held : {0, 5, 30}) {
    SCOPED_TRACE(held);
    localPlayerWithBacklog(total);  // sequences 0 to 39, each already predicted once
    Body server;
    const int32_t ack = total - held - 1;
    for (int s = 0; s <= ack; ++s) server.step(s);
    Body expected = server;
    for (int s = ack + 1; s < total; ++s) expected.step(s);

    object->body = server;  // the ghost stream's read of the server's state
    EXPECT_TRUE(client->replayPendingActions(0, 700, ack, 500, 1.0f / 30.0f));
    EXPECT_EQ(object->body, expected);
    EXPECT_EQ(player->getActionBuffer()->currentSequence(), ack);
    EXPECT_EQ(int(player->getActionBuffer()->count()), held);
    EXPECT_EQ(client->getLastAckSequence(), ack);
  }

  // One action left: it fills the last-action slot and nothing is stepped.
  localPlayerWithBacklog(3);
  object->body = Body{1.5f, 2.0f};
  EXPECT_TRUE(client->replayPendingActions(0, 700, 2, 500, 1.0f / 30.0f));
  EXPECT_EQ(object->body, (Body{1.5f, 2.0f}));
  EXPECT_EQ(player->getActionBuffer()->currentSequence(), 2);
  EXPECT_EQ(player->getActionBuffer()->count(), 0u);

  registry.reset();
  object->destroy();
  net::g_networkDescriptorManager = previousRegistry;
  tes2::world::g_game = previousGame;
}

// A soldier or vehicle whose control part puts a leaving player back into
// his own soldier, as the game's vehicles do.
class Crewed final : public tes2::world::PlayerObject {
 public:
  class Control final : public tes2::world::PlayerControlObjectPart {
   public:
    explicit Control(tes2::IBase* owner) : PlayerControlObjectPart(owner) {}
    void removePlayer(bool) override {
      if (auto* ks = dynamic_cast<KsPlayer*>(m_player)) ks->setVehicle(ks->getDefaultVehicle(), 0);
      m_player = nullptr;
    }
  };
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IPlayerControlObject ? &control : tes2::world::PlayerObject::queryInterface(iid);
  }
  Control control{static_cast<tes2::world::IObject*>(this)};
};

// The local player's HUD hears of him getting in and out, and of others in
// his vehicle, with the vehicle left on the way out; a player elsewhere
// tells it nothing.
TEST_F(ClientFrame, TheLocalHudFollowsVehicles) {
  tes2::world::test::WorldEnvironment world;
  std::vector<Crewed*> objects;
  auto crewed = [&] { return objects.emplace_back(new Crewed()); };
  std::vector<KsPlayer*> players;
  auto human = [&](int32_t id) {
    auto* made = players.emplace_back(new KsPlayer());
    made->setId(id);
    made->setRemote(true);
    Crewed* soldier = crewed();
    made->setDefaultVehicle(soldier);
    made->setVehicle(soldier, 0);
    return made;
  };
  KsPlayer* me = human(1);
  KsPlayer* mate = human(2);
  KsPlayer* stranger = human(3);
  Crewed* vehicle = crewed();
  Crewed* elsewhere = crewed();
  hud.seen = vehicle;

  // Without a local player nothing is told.
  client->enterVehicle(me, vehicle, 1, false);
  client->exitVehicle(me, false, 0);
  EXPECT_TRUE(hud.vehicleCalls.empty());

  client->setLocalPlayer(me);
  client->enterVehicle(me, vehicle, 1, false);
  client->enterVehicle(mate, vehicle, 1, false);
  client->enterVehicle(stranger, elsewhere, 1, false);
  client->exitVehicle(stranger, false, 0);
  client->exitVehicle(mate, false, 0);
  ASSERT_EQ(mate->getVehicle(), mate->getDefaultVehicle());
  client->exitVehicle(me, false, 0);
  // The HUD's own exit step switches the vehicle view off: nothing else is asked.
  EXPECT_EQ(hud.vehicleCalls, (std::vector<std::string>{"enter local", "enter other", "exit other", "exit local"}));

  client->setLocalPlayer(nullptr);
  for (KsPlayer* made : players) made->release();
  for (Crewed* made : objects) made->destroy();
}

// Out of a vehicle, the object the player now controls has no drawn place
// to come from: its previous position's height is the unset mark, the rest
// of the matrix as it was. Getting in leaves it alone.
TEST_F(ClientFrame, LeavingAVehicleMarksThePreviousPositionUnset) {
  tes2::world::test::WorldEnvironment world;
  auto* soldier = new Crewed();
  auto* vehicle = new Crewed();
  auto* me = new KsPlayer();
  me->setId(1);
  me->setDefaultVehicle(soldier);
  me->setVehicle(soldier, 0);
  tes2::Mat4 drawn;
  drawn.at(3, 0) = 4.0f;
  drawn.at(3, 1) = 2.5f;
  drawn.at(3, 2) = -7.0f;
  soldier->setPreviousTransform(drawn);
  ASSERT_TRUE(client->enterVehicle(me, vehicle, 1, false));
  EXPECT_FLOAT_EQ(soldier->getPreviousTransform().at(3, 1), 2.5f);
  ASSERT_TRUE(client->exitVehicle(me, true, 0));
  ASSERT_EQ(me->getVehicle(), soldier);
  const tes2::Mat4& after = soldier->getPreviousTransform();
  EXPECT_FLOAT_EQ(after.at(3, 1), tes2::world::c_noPreviousTransformY);
  EXPECT_FLOAT_EQ(after.at(3, 0), 4.0f);
  EXPECT_FLOAT_EQ(after.at(3, 2), -7.0f);
  me->release();
  soldier->destroy();
  vehicle->destroy();
}

// A ghost that counts its predictions; a read moves its history on as the
// kinds' reads do.
class CountingNetworkable final : public net::Networkable {
 public:
  void capture(uint32_t&) override {}
  bool write(net::BitStream&, net::BaselineBuffer*, uint32_t, int32_t) override { return true; }
  void read(net::BitStream& stream, float, bool reset, net::BaselineBuffer*) override {
    int32_t previous = -1;
    beginRead(stream, reset, false, previous);
  }
  uint32_t getMinimumBits() override { return 0; }
  void predict(float) override { ++predictions; }
  int predictions = 0;
};

// With sleeping physics on, a ghost farther than the sleeping distance from
// the local player's controlled object is neither predicted nor stepped (its
// node suspended) once its last update has settled (the interpolation delay
// and the extrapolation limit after it); an update, coming near, sleeping
// physics off or the local player taking it over wakes it. Near ghosts, and
// everything with the switch off, are predicted every step.
TEST_F(ClientFrame, SleepingPhysicsRestsDistantGhostsUntilNearOrUpdated) {
  tes2::world::test::WorldEnvironment world;
  ASSERT_TRUE(tes2::world::createPhysicsPools());
  net::NetworkDescriptorManager registry;
  net::NetworkDescriptorManager* previousRegistry = net::g_networkDescriptorManager;
  net::g_networkDescriptorManager = &registry;
  registry.setInterpolationTime(100);
  registry.setExtrapolationTime(200);

  struct Ghost {
    Crewed* object;
    CountingNetworkable* networkable;
    tes2::world::IPhysicsNode* node;
  };
  std::vector<Ghost> ghosts;
  auto ghost = [&](const tes2::Vec3& at) {
    auto* object = new Crewed();
    object->setPosition(at);
    auto* node = tes2::world::PhysicsNode::make<tes2::world::PhysicsNode>();
    node->setOwner(object);
    object->setComponent(tes2::world::CIPhysicsNode, node);
    node->release();
    auto* networkable = static_cast<CountingNetworkable*>(
        net::createNetworkable<CountingNetworkable>(tes2::world::CINetworkable, nullptr));
    networkable->attach(object);
    object->setComponent(tes2::world::CINetworkable, networkable);
    networkable->release();
    EXPECT_NE(registry.registerObject(object, 0), 0);
    return ghosts.emplace_back(Ghost{object, networkable, node});
  };
  Ghost own = ghost({0.0f, 0.0f, 0.0f});
  Ghost near = ghost({30.0f, 0.0f, 0.0f});
  Ghost far = ghost({0.0f, 0.0f, 80.0f});
  auto* me = new KsPlayer();
  me->setAlive(true);  // a living local soldier is predicted as the player's own
  me->setDefaultVehicle(own.object);
  me->setVehicle(own.object, 0);
  client->setLocalPlayer(me);
  client->setClientsideSleepingPhysicsDist(50.0f);

  double clock = 100.0;
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock += 1.0 / 30.0;
      client->setGameClock(clock);
      client->advanceNetworkables(1.0f / 30.0f);
    }
  };
  auto predictions = [&] {
    std::vector<int> counts;
    for (Ghost& g : ghosts) counts.push_back(std::exchange(g.networkable->predictions, 0));
    return counts;
  };

  // Off: every ghost but the local player's own is predicted.
  steps(3);
  EXPECT_EQ(predictions(), (std::vector<int>{0, 3, 3}));
  EXPECT_FALSE(far.node->isSuspended());

  // On: the far ghost is placed until 300 ms after it was first met (three
  // steps before), then sleeps.
  client->setClientsideSleepingPhysics(true);
  steps(15);
  EXPECT_EQ(predictions(), (std::vector<int>{0, 15, 6}));
  EXPECT_TRUE(far.node->isSuspended());
  EXPECT_FALSE(near.node->isSuspended());
  EXPECT_EQ(client->getSleepingGhostCount(), 1);
  steps(3);
  EXPECT_EQ(predictions(), (std::vector<int>{0, 3, 0}));

  // An update wakes it for 300 ms again, then it sleeps again.
  net::BitStream stream(16);
  far.networkable->read(stream, 0.0f, false, nullptr);
  steps(1);
  EXPECT_FALSE(far.node->isSuspended());
  steps(14);
  EXPECT_EQ(predictions(), (std::vector<int>{0, 15, 9}));
  EXPECT_TRUE(far.node->isSuspended());

  // Within the distance it wakes.
  far.object->setPosition({0.0f, 0.0f, 40.0f});
  steps(2);
  EXPECT_EQ(predictions(), (std::vector<int>{0, 2, 2}));
  EXPECT_FALSE(far.node->isSuspended());
  far.object->setPosition({0.0f, 0.0f, 80.0f});
  steps(1);
  EXPECT_TRUE(far.node->isSuspended());

  // The local player takes the sleeping ghost over: it wakes.
  me->setVehicle(far.object, 0);
  steps(1);
  EXPECT_FALSE(far.node->isSuspended());
  me->setVehicle(own.object, 0);
  steps(1);
  EXPECT_TRUE(far.node->isSuspended());

  // Off again: everything wakes and is predicted.
  client->setClientsideSleepingPhysics(false);
  predictions();
  steps(2);
  EXPECT_EQ(predictions(), (std::vector<int>{0, 2, 2}));
  EXPECT_FALSE(far.node->isSuspended());
  EXPECT_EQ(client->getSleepingGhostCount(), 0);

  client->setLocalPlayer(nullptr);
  me->release();
  registry.reset();
  for (Ghost& g : ghosts) g.object->destroy();
  net::g_networkDescriptorManager = previousRegistry;
  tes2::world::releasePhysicsPools();
}

// The server's soldier notice (team-kill code 0) plays the notify player (26)
// of the local player's own soldier; code 1 is the hit notification instead.
class TriggerRecorder final : public ISoldierSound {
 public:
  void playTrigger(tes2::world::IObject* soldier, int32_t trigger) override { played.emplace_back(soldier, trigger); }
  std::vector<std::pair<tes2::world::IObject*, int32_t>> played;
};

TEST_F(ClientFrame, ASoldierNoticePlaysOnTheLocalPlayersSoldier) {
  tes2::world::test::WorldEnvironment world;
  ASSERT_TRUE(soldierPool().create());
  auto* soldierTemplate = new KsSoldierTemplate();
  tes2::world::IObject* body = soldierTemplate->createObject();
  ASSERT_NE(soldierObjectOf(body), nullptr);
  TriggerRecorder sound;
  ISoldierSound* const saved = g_soldierSound.get();
  g_soldierSound = &sound;
  auto* me = new KsPlayer();
  me->setDefaultVehicle(body);

  GETeamKill notice(0);
  client->handleServerEvent(&notice);
  EXPECT_TRUE(sound.played.empty()) << "no local player, no notice";
  client->setLocalPlayer(me);
  GETeamKill hit(1);
  client->handleServerEvent(&hit);
  EXPECT_TRUE(sound.played.empty());
  EXPECT_FLOAT_EQ(me->getNotificationTimer(), 1.0f);
  client->handleServerEvent(&notice);
  EXPECT_EQ(sound.played, (std::vector<std::pair<tes2::world::IObject*, int32_t>>{{body, 26}}));

  client->setLocalPlayer(nullptr);
  me->release();
  g_soldierSound = saved;
  body->destroy();
  soldierTemplate->release();
  soldierPool().release();
}

TEST_F(ClientFrame, TheLogKeepsFiveLines) {
  for (int i = 1; i <= 7; ++i) client->addMessage("line " + std::to_string(i));
  const auto& log = client->getMessageLog();
  EXPECT_EQ(log.front(), "line 3");
  EXPECT_EQ(log.back(), "line 7");
}

}  // namespace
}  // namespace orka::ks
