// The server tick under a controlled clock: fixed steps after a stall, the
// packet rhythm per line type over a real loopback client, the periodic
// time-limit broadcast, and the chat relay by team.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../../engine/net/NetTestSupport.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/SocketSystem.h"
#include "engine/net/StreamManagerBase.h"
#include "../../engine/world/WorldTestSupport.h"
#include "engine/world/IAIMain.h"
#include "engine/world/Player.h"
#include "engine/world/WorldObject.h"
#include "game/events/GameEventTypes.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/players/KsPlayer.h"
#include "game/server/GameServer.h"
#include "tests/game/module/SetupDouble.h"

namespace orka::ks::test {
namespace {

using namespace tes2;
using tes2::net::Connection;

constexpr float c_step = 1.0f / 30.0f;

double s_now = 0.0;

// The core module stays registered for the run: the event pool it makes lives as long.
void registerTickEventPool() {
  static bool done = [] {
    g_classManager->registerModule(createCoreModule());
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    return true;
  }();
  (void)done;
  if (!net::gameEventPool()) registerAllTypes();
}

double controlledClock() { return s_now; }

// Counts the packets its connection builds; writes nothing.
class BuildCounter final : public net::StreamManagerBase {
 public:
  bool readPacket(net::BitStream&) override { return true; }
  void packetDelivered(const net::PacketRecord&, const bool&) override {}
  int32_t writePacket(net::BitStream&, net::PacketRecord&, int32_t) override {
    ++builds;
    return 0;
  }
  int32_t builds = 0;
};

// The server with a network server of the test's own making.
class TickServer final : public GameServer {
 public:
  void attachNetServer(net::INetServer* server) {
    server->addRef();
    m_netServer = server;
  }
};

class ServerTick : public tes2::test::NetTest {
 protected:
  void SetUp() override {
    tes2::test::NetTest::SetUp();
    previousFactory = io::g_socketFactory;
    io::g_socketFactory = &system;
    registerTickEventPool();
    world::g_playerManager = players;
    registerKsPlayerClass();
    net::g_networkDescriptorManager = &descriptors;
    GameServer::resetTickTimers();
    s_now = 1000.0;
    server = new TickServer();
    server->setClock(&controlledClock);
  }
  void TearDown() override {
    server->release();
    for (KsPlayer* p : made) {
      players->removePlayer(p);
      p->release();
    }
    world::g_playerManager = nullptr;
    players->release();
    net::g_networkDescriptorManager = nullptr;
    io::g_socketFactory = previousFactory;
    tes2::test::NetTest::TearDown();
  }

  // Runs ticks of the given length; the clock moves with them.
  void tick(int count, double seconds = c_step) {
    for (int i = 0; i < count; ++i) {
      s_now += seconds;
      server->update(1, c_step);
    }
  }
  KsPlayer* addPlayer(const std::string& name, int32_t id, int32_t team) {
    auto* p = static_cast<KsPlayer*>(createKsPlayer(world::IID_IPlayer, nullptr));
    p->setId(id);
    p->setName(name);
    p->setTeam(team);
    players->addPlayer(p);
    made.push_back(p);
    return p;
  }
  // A network server on a free port of 127.0.0.1, owned by the game server.
  net::NetServer* openNetServer() {
    auto* net = new net::NetServer();
    net->setVersionKey(1450);
    EXPECT_EQ(net->open("127.0.0.1", 0, true), net::NsOk);
    server->attachNetServer(net);
    net->release();
    return net;
  }

  io::SocketFactory* previousFactory = nullptr;
  world::PlayerManager* players = new world::PlayerManager();
  std::vector<KsPlayer*> made;
  net::NetworkDescriptorManager descriptors;
  TickServer* server = nullptr;
};

TEST_F(ServerTick, AStallRunsOneStepAndShortFramesRunEveryStep) {
  struct Case {
    int32_t steps;
    int32_t simulated;
  };
  for (Case c : {Case{10, 1}, Case{9, 9}, Case{40, 1}, Case{1, 1}, Case{0, 0}}) {
    const int32_t before = server->getStepNumber();
    s_now += c.steps * double(c_step);
    server->update(c.steps, c_step);
    EXPECT_EQ(server->getStepNumber() - before, c.simulated) << c.steps << " steps";
  }
}

TEST_F(ServerTick, SendTimerKeepsItsPhaseAfterAnOvershoot) {
  struct Case {
    float timer;
    int32_t rate;
    float next;
  };
  for (Case c : {Case{-0.01f, 20, 0.04f}, Case{0.0f, 20, 0.05f}, Case{-0.06f, 20, 0.04f}, Case{-0.3f, 4, 0.2f},
                 Case{-0.01f, 0, 0.0f}})
    EXPECT_NEAR(GameServer::nextSendTimer(c.timer, c.rate), c.next, 1e-5f) << c.timer << " at " << c.rate;
}

TEST_F(ServerTick, PacketsFollowTheLineTypeTheClientReports) {
  net::NetServer* net = openNetServer();
  auto* client = new net::NetClient();
  client->setVersionKey(1450);
  ASSERT_EQ(client->init(true), net::NsOk);
  int32_t result = net::NsConnectPending;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (result == net::NsConnectPending && std::chrono::steady_clock::now() < deadline) {
    result = client->connect("127.0.0.1", net->boundPort(), false, "", 3000, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(result, net::NsOk);
  // The clock stands still while the server learns of the client.
  while (server->connections().empty() && std::chrono::steady_clock::now() < deadline) {
    server->update(0, c_step);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(server->connections().size(), 1u);
  const int32_t id = server->connections().begin()->first;
  Connection& connection = *server->connections().begin()->second.connection;
  auto* counter = new BuildCounter();
  connection.addStreamManager(counter);
  counter->release();

  EXPECT_EQ(connection.packetsPerSecond, 4);
  // A phase between the ticks, so no packet falls on a window's edge.
  connection.sendTimer = 0.01f;
  counter->builds = 0;
  tick(90);
  EXPECT_EQ(counter->builds, 12) << "4 a second while connecting";

  Connection reporter;
  auto* events = dynamic_cast<net::GameEventManager*>(reporter.manager(1));
  ASSERT_NE(events, nullptr);
  events->sendEvent(GEConnectionType(net::CTLanT1));
  ASSERT_TRUE(reporter.transmit());
  ASSERT_EQ(client->sendStream(reporter.writeStream(), 0), net::NsOk);
  client->flush();
  while (connection.packetsPerSecond != 20 && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(2)) {
    server->update(0, c_step);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(connection.packetsPerSecond, 20);
  connection.sendTimer = 0.01f;
  counter->builds = 0;
  tick(90);
  EXPECT_EQ(counter->builds, 60) << "20 a second on a LAN line";

  // A packet due 0.01 s ago: the next one keeps the 0.05 s rhythm.
  connection.sendTimer = 0.0f;
  tick(1, 0.01);
  EXPECT_NEAR(connection.sendTimer, 0.04f, 1e-4f);
  EXPECT_NE(server->getClientRecord(id), nullptr);

  client->shutdown();
  client->release();
}

// Reads what a connection sends as its client would, when it sent something new.
class LocalReader {
 public:
  explicit LocalReader(Connection& source) : m_source(source) {}
  std::vector<uint32_t> poll() {
    std::vector<uint32_t> types;
    if (m_source.packetsSent() == m_seen) return types;
    m_seen = m_source.packetsSent();
    net::BitStream& out = m_source.writeStream();
    EXPECT_TRUE(m_reader.readStream().loadForReading(out.data(), out.sizeInBytes()));
    EXPECT_TRUE(m_reader.readHeader());
    EXPECT_TRUE(m_reader.readSections());
    auto* events = dynamic_cast<net::GameEventManager*>(m_reader.manager(1));
    while (net::GameEvent* event = events->popReceivedEvent()) {
      types.push_back(event->getType());
      if (auto* limit = dynamic_cast<GETimeLimit*>(event)) limits.push_back(*limit);
      event->destroy();
    }
    return types;
  }
  std::vector<GETimeLimit> limits;

 private:
  Connection& m_source;
  Connection m_reader;
  uint32_t m_seen = 0;
};

TEST_F(ServerTick, TimeLimitGoesOutOnTheFirstTickThenEveryTenSeconds) {
  openNetServer();
  server->setTimeLimit(1800);
  // The listen server's own client: its packets count as delivered at once.
  server->newConnection(7);
  ConnectionRecord* record = server->getClientRecord(7);
  ASSERT_NE(record, nullptr);
  record->connection->local = true;
  ASSERT_TRUE(record->active);
  LocalReader reader(*record->connection);
  std::vector<double> sentAt;
  const double start = s_now;
  // 0.03 s frames: no broadcast falls on a frame's edge.
  for (int i = 0; i < 834; ++i) {
    tick(1, 0.03);
    for (uint32_t type : reader.poll())
      if (type == GETimeLimit::c_type) sentAt.push_back(s_now - start);
  }
  ASSERT_EQ(sentAt.size(), 3u);
  EXPECT_LT(sentAt[0], 0.3);
  EXPECT_NEAR(sentAt[1] - sentAt[0], 10.0, 0.3);
  EXPECT_NEAR(sentAt[2] - sentAt[1], 10.0, 0.3);
  EXPECT_EQ(reader.limits[0].timeLimit, 1800u);
}

TEST_F(ServerTick, ChatIsCutTo63AndTeamLinesStayInTheTeamAwayFromTheSender) {
  for (int32_t id : {1, 2, 3, 4}) server->newConnection(id);
  const int32_t teams[] = {1, 1, 2, 1};
  for (int32_t id : {1, 2, 3, 4}) {
    ConnectionRecord* record = server->getClientRecord(id);
    ASSERT_NE(record, nullptr);
    record->player = addPlayer("P" + std::to_string(id), id, teams[id - 1]);
    record->active = id != 4;  // 4 has not finished joining
  }

  // The line as the server reads it from the sender's packet.
  const std::string typed(70, 'x');
  auto received = [&](bool toAll) {
    Connection sender;
    auto* out = dynamic_cast<net::MessageManager*>(sender.manager(3));
    EXPECT_TRUE(out->queueMessage(typed, toAll, 1, false, false));
    EXPECT_TRUE(sender.transmit());
    Connection serverSide;
    serverSide.readStream().loadForReading(sender.writeStream().data(), sender.writeStream().sizeInBytes());
    EXPECT_TRUE(serverSide.readHeader());
    EXPECT_TRUE(serverSide.readSections());
    return dynamic_cast<net::MessageManager*>(serverSide.manager(3))->popReceivedMessage();
  };
  // What each client finds in the packets its connection builds now.
  auto delivered = [&](int32_t id) {
    std::vector<std::string> lines;
    Connection& connection = *server->getClientRecord(id)->connection;
    Connection client;
    for (int packet = 0; packet < 20; ++packet) {
      if (!connection.transmit() || connection.writeStream().size() == 0) break;
      connection.packetDelivered(true);
      client.readStream().loadForReading(connection.writeStream().data(), connection.writeStream().sizeInBytes());
      EXPECT_TRUE(client.readHeader());
      EXPECT_TRUE(client.readSections());
      auto* in = dynamic_cast<net::MessageManager*>(client.manager(3));
      while (net::MessageEvent* line = in->popReceivedMessage()) {
        lines.emplace_back(line->text, size_t(line->length));
        EXPECT_EQ(line->value, 1) << "the sender's id travels with the line";
        line->destroy();
      }
    }
    return lines;
  };

  struct Case {
    bool toAll;
    std::vector<size_t> counts;  // lines reaching clients 1..4
  };
  for (const Case& c : {Case{false, {0, 1, 0, 0}}, Case{true, {0, 1, 1, 0}}}) {
    net::MessageEvent* line = received(c.toAll);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(server->relayChat(1, *line));
    line->destroy();
    for (int32_t id : {1, 2, 3, 4}) {
      std::vector<std::string> lines = delivered(id);
      ASSERT_EQ(lines.size(), c.counts[size_t(id - 1)]) << "client " << id << (c.toAll ? ", line to all" : ", team line");
      for (const std::string& text : lines) EXPECT_EQ(text, typed.substr(0, 63));
    }
  }
}

// The menu host of a listen server: the chat lines it shows, the players it forgets.
class ChatMenuHost final : public IMenuHost {
 public:
  std::string getActiveModName() override { return {}; }
  std::string getModNameOfLevel(const std::string&) override { return {}; }
  void levelLoaded() override {}
  void localPlayerObjectAdded(world::IObject*) override {}
  void addChatMessage(const std::string& text, int32_t team) override {
    shown.push_back(text + " /" + std::to_string(team));
  }
  void forgetPlayer(int32_t playerId) override { forgotten.push_back(playerId); }
  std::vector<std::string> shown;
  std::vector<int32_t> forgotten;
};

TEST_F(ServerTick, AListenServerShowsTheChatItRelaysAndForgetsPlayersWhoLeave) {
  ChatMenuHost menu;
  SetupDouble setup;
  setup.menu = &menu;
  g_gameSetup = &setup;
  server->newConnection(1);
  server->getClientRecord(1)->player = addPlayer("Ann", 1, 1);
  server->getClientRecord(1)->active = true;
  addPlayer("Bob", 2, 2);
  players->setLocalPlayer(addPlayer("Host", 9, 1));

  server->broadcastChat(9, "hi all", false);
  server->broadcastChat(9, "hi team", true);
  auto relayed = [&](int32_t sender, const std::string& text, bool toAll) {
    net::MessageEvent line;
    std::memcpy(line.text, text.data(), text.size());
    line.length = int32_t(text.size());
    line.toAll = toAll;
    line.value = sender;
    return server->relayChat(sender, line);
  };
  EXPECT_TRUE(relayed(1, "from Ann", false));
  EXPECT_TRUE(relayed(2, "from Bob", false)) << "another team's line is not shown here";
  EXPECT_EQ(menu.shown, (std::vector<std::string>{"Host: hi all /1", "Host [TEAM_CHAT_AXIS]: hi team /1",
                                                  "Ann [TEAM_CHAT_AXIS]: from Ann /1"}));

  KsPlayer* bob = players->getPlayerById(2) ? static_cast<KsPlayer*>(players->getPlayerById(2)) : nullptr;
  ASSERT_NE(bob, nullptr);
  made.erase(std::find(made.begin(), made.end(), bob));
  EXPECT_TRUE(server->destroyPlayer(bob));
  EXPECT_EQ(menu.forgotten, (std::vector<int32_t>{2}));
  players->setLocalPlayer(nullptr);
  g_gameSetup = nullptr;
}

// A player the server destroys is announced gone to the other active
// clients, so that none keeps him under an id and name the next may take.
TEST_F(ServerTick, ADestroyedPlayerIsAnnouncedGoneToTheOtherActiveClients) {
  for (int32_t id : {1, 2, 3}) server->newConnection(id);
  server->getClientRecord(1)->player = addPlayer("Ann", 1, 1);
  server->getClientRecord(2)->player = addPlayer("Bob", 2, 2);
  server->getClientRecord(1)->active = true;
  server->getClientRecord(2)->active = true;
  server->getClientRecord(3)->active = false;
  auto queued = [&](int32_t id) {
    return static_cast<net::GameEventManager*>(server->getClientRecord(id)->connection->manager(1))->queuedCount();
  };
  const uint32_t ann = queued(1), bob = queued(2), waiting = queued(3);
  KsPlayer* leaving = static_cast<KsPlayer*>(players->getPlayerById(2));
  made.erase(std::find(made.begin(), made.end(), leaving));
  EXPECT_TRUE(server->destroyPlayer(leaving));
  EXPECT_EQ(queued(1), ann + 1);
  EXPECT_EQ(queued(2), bob) << "his own client is dropped, not told";
  EXPECT_EQ(queued(3), waiting) << "a client not yet in the game is announced the players as they are";
  EXPECT_EQ(server->getClientRecord(2)->player, nullptr);
}

TEST_F(ServerTick, LocalInputBecomesActionsAndBuffersAreTrimmed) {
  KsPlayer* local = addPlayer("Local", 3, 1);
  io::PlayerInputState sample;
  sample.setHasInput(0, true);
  sample.setInput(0, 1.0f);
  server->playerInputs()[3] = {sample};
  server->playerInputs()[9] = {sample};  // no such player
  const int32_t step = server->getStepNumber();
  server->update(2, c_step);
  // Both steps' actions carry the tick's step number; the samples go, the entry stays.
  EXPECT_EQ(server->getCurrentActionNumber(), step);
  EXPECT_TRUE(server->playerInputs()[3].empty());
  EXPECT_EQ(server->playerInputs().count(9), 0u);

  // Nothing queued: the last action again, numbered one on.
  ASSERT_TRUE(local->getActionBuffer()->empty());
  EXPECT_TRUE(server->applyPlayerAction(local, c_step));
  EXPECT_EQ(server->getCurrentActionNumber(), step + 1);

  // A client that sent too much keeps its four newest actions.
  server->newConnection(5);
  KsPlayer* remote = addPlayer("Remote", 5, 2);
  server->getClientRecord(5)->player = remote;
  for (int32_t n = 1; n <= 7; ++n) {
    net::PlayerAction action;
    action.sequence = 100 + n;
    remote->getActionBuffer()->push(action);
  }
  server->update(0, c_step);
  ASSERT_EQ(remote->getActionBuffer()->count(), 4u);
  EXPECT_EQ(remote->getActionBuffer()->oldest().sequence, 104);
  EXPECT_EQ(remote->getActionBuffer()->currentSequence(), 103);
}

TEST_F(ServerTick, ANewClientLearnsThePlayersThenTheDatabaseIsComplete) {
  KsPlayer* own = addPlayer("Own", 5, 1);
  KsPlayer* waiting = addPlayer("Waiting", 6, 2);
  waiting->setRemote(true);
  KsPlayer* bot = addPlayer("Bot", 7, 2);
  bot->setBot(true);
  server->newConnection(6);
  server->getClientRecord(6)->active = false;  // still joining
  server->newConnection(5);
  ConnectionRecord* record = server->getClientRecord(5);
  ASSERT_NE(record, nullptr);
  record->player = own;
  record->active = false;

  // The client reads every packet, so that event groups stay in order.
  Connection& connection = *record->connection;
  Connection client;
  auto receive = [&] {
    std::vector<net::GameEvent*> events;
    for (int packet = 0; packet < 40; ++packet) {
      if (!connection.transmit() || connection.writeStream().size() == 0) break;
      connection.packetDelivered(true);
      client.readStream().loadForReading(connection.writeStream().data(), connection.writeStream().sizeInBytes());
      EXPECT_TRUE(client.readHeader());
      EXPECT_TRUE(client.readSections());
      auto* in = dynamic_cast<net::GameEventManager*>(client.manager(1));
      while (net::GameEvent* event = in->popReceivedEvent()) events.push_back(event);
    }
    return events;
  };
  for (net::GameEvent* event : receive()) event->destroy();

  ASSERT_TRUE(server->activateConnection(5));
  EXPECT_TRUE(record->active);
  std::vector<net::GameEvent*> events = receive();
  std::vector<uint32_t> types;
  for (net::GameEvent* event : events) types.push_back(event->getType());
  EXPECT_EQ(types, (std::vector<uint32_t>{GECreatePlayer::c_type, GECreatePlayer::c_type, GEScoreMsg::c_type,
                                          GESetTeam::c_type, GEDatabaseComplete::c_type, GEGameStatus::c_type}));
  if (types.size() >= 2) {
    auto* first = static_cast<GECreatePlayer*>(events[0]);
    auto* second = static_cast<GECreatePlayer*>(events[1]);
    EXPECT_EQ(first->playerId, 5);
    EXPECT_EQ(first->remote, 0) << "the client's own player";
    EXPECT_EQ(second->playerId, 7) << "the waiting player is not announced yet";
    EXPECT_EQ(second->remote, 1);
    EXPECT_EQ(second->bot, 1);
  }
  for (net::GameEvent* event : events) event->destroy();
}

// A camera object that counts the input steps it is handed.
class CountingCamera final : public world::PlayerObject {
 public:
  void handleInput(const io::InputState*, float, float) override { ++inputs; }
  int32_t inputs = 0;
};

TEST_F(ServerTick, AWaitingRemotePlayersCameraTakesEachStepsInputOnce) {
  world::test::WorldEnvironment environment;
  KsPlayer* remote = addPlayer("Remote", 5, 1);
  remote->setRemote(true);
  auto* camera = new CountingCamera();
  remote->setCameraObject(camera);
  struct Case {
    int32_t status;
    int32_t inputs;
  };
  // Before the round its free camera moves; in play the input goes to the player.
  for (Case c : {Case{world::GSPreGame, 1}, Case{world::GSPlaying, 1}}) {
    server->setGameStatus(c.status);
    camera->inputs = 0;
    EXPECT_TRUE(server->applyPlayerAction(remote, c_step));
    EXPECT_EQ(camera->inputs, c.inputs) << "status " << c.status;
  }
  remote->setCameraObject(nullptr);
  camera->release();
}

// A camera object that keeps the input of its last step.
class RecordingCamera final : public world::PlayerObject {
 public:
  void handleInput(const io::InputState* state, float, float) override {
    if (state) last = *reinterpret_cast<const io::PlayerInputState*>(state);
  }
  io::PlayerInputState last;
};

// A client whose frames take several steps sends its actions in bursts. On a
// step without a fresh action the player moves on as his last action moved
// him (the movement axes) for a second of steps, with his looking at rest and
// his buttons held for two; then he stops and lets go. With everything at
// rest at once, a running soldier slowed between the bursts and flipped
// between running and standing.
TEST_F(ServerTick, StepsWithoutAFreshActionKeepTheLastMovementForASecond) {
  world::test::WorldEnvironment environment;
  KsPlayer* remote = addPlayer("Remote", 5, 1);
  remote->setRemote(true);
  auto* camera = new RecordingCamera();
  remote->setCameraObject(camera);
  // The waiting player's camera takes the input, as his soldier would in play.
  server->setGameStatus(world::GSPreGame);
  io::PlayerInputState running;
  for (int index : {io::c_PIThrottle, io::c_PIYaw, io::c_PIMouseLookX, io::c_PIWalk, io::c_PIFire, io::c_PIUse}) {
    running.setHasInput(index, true);
    running.setInput(index, 1.0f);
  }
  net::PlayerAction action;
  action.fromInput(running);
  action.sequence = 1;
  remote->getActionBuffer()->push(action);
  const auto stepValue = [&](int index) {
    EXPECT_TRUE(server->applyPlayerAction(remote, c_step));
    return camera->last.values[index];
  };
  EXPECT_NEAR(stepValue(io::c_PIThrottle), 1.0f, 0.01f) << "the fresh action";
  for (int step = 1; step <= net::PlayerActionBuffer::c_heldRestSteps; ++step) {
    const float throttle = stepValue(io::c_PIThrottle);
    if (step <= net::PlayerActionBuffer::c_movementRestSteps) {
      ASSERT_NEAR(throttle, 1.0f, 0.01f) << "held step " << step;
      EXPECT_NEAR(camera->last.values[io::c_PIYaw], 1.0f, 0.01f) << step;
    } else {
      ASSERT_EQ(throttle, 0.0f) << "silent for longer: he stops, step " << step;
    }
    EXPECT_EQ(camera->last.values[io::c_PIMouseLookX], 0.0f) << step;
    for (int index : {io::c_PIWalk, io::c_PIFire, io::c_PIUse}) EXPECT_EQ(camera->last.values[index], 1.0f) << index;
  }
  stepValue(io::c_PIThrottle);
  for (int index : {io::c_PIWalk, io::c_PIFire, io::c_PIUse})
    EXPECT_EQ(camera->last.values[index], 0.0f) << "silent for two seconds: he lets go " << index;
  // The next action starts the count again.
  action.sequence = 2;
  remote->getActionBuffer()->push(action);
  stepValue(io::c_PIThrottle);
  EXPECT_NEAR(stepValue(io::c_PIThrottle), 1.0f, 0.01f);
  remote->setCameraObject(nullptr);
  camera->release();
}

}  // namespace
}  // namespace orka::ks::test
