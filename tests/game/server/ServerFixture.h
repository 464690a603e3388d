#pragma once
// A dedicated game server in the test process: a player manager, the game
// event types, a start-up stand-in with maps and welcome lines, an event log
// that records, and the server opened on a free port of 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/OldConsole.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "engine/world/Player.h"
#include "game/module/GameModule.h"
#include "game/events/GameEventTypes.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "tests/game/server/GameClasses.h"
#include "tests/game/server/ServerWorld.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::ks::test {

struct LoggedEvent {
  std::string name;
  tes2::world::IPlayer* player = nullptr;
  // "name=value" of each parameter, in order.
  std::vector<std::string> params;
};

class RecordingLog final : public IEventLog {
 public:
  void beginEvent(const std::string& name, tes2::world::IPlayer* player) override { events.push_back({name, player, {}}); }
  void addIntParam(const std::string& name, int32_t value) override {
    if (!events.empty()) events.back().params.push_back(name + "=" + std::to_string(value));
  }
  void writeStringParam(const std::string& name, const std::string& value) override {
    if (!events.empty()) events.back().params.push_back(name + "=" + value);
  }
  void endEvent() override {}
  std::vector<LoggedEvent> events;
};

class TestSetup final : public IGameSetup {
 public:
  void loadAdminSettings() override {}
  void setRemoteAdminPassword(const std::string&) override {}
  void setRemoteAdminEnabled(bool) override {}
  const std::vector<std::string>& getMapList() override { return maps; }
  IMenuHost* getMenuHost() override { return menuHost; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return false; }
  const std::vector<std::string>& getWelcomeLines() override { return welcome; }
  int32_t getContentCheckMode() override { return contentMode; }
  const std::vector<uint32_t>& getAcceptedChecksums() override { return accepted; }

  std::vector<std::string> maps;
  std::vector<std::string> welcome;
  int32_t contentMode = 0;
  std::vector<uint32_t> accepted;
  // A listen server's menu; none on a dedicated one.
  IMenuHost* menuHost = nullptr;
};

// The rules that other parts of the server own are recorded here; the
// network server is opened by the test.
class TestServer final : public GameServer {
 public:
  bool open() {
    auto* net = new tes2::net::NetServer();
    if (net->open("127.0.0.1", 0, true) != tes2::net::NsOk) {
      net->release();
      return false;
    }
    port = net->boundPort();
    m_netServer = net;
    // The version key, name and replication services the program's start gives a server.
    setUpNetServer(*net);
    installReplication();
    return true;
  }
  void close() {
    removeReplication();
    m_connections.clear();
    if (m_netServer) {
      m_netServer->close();
      m_netServer->release();
      m_netServer = nullptr;
    }
  }
  // A player of the connection, as if the client had created it.
  KsPlayer* attachPlayer(int32_t connectionId, int32_t team) {
    auto* player = new KsPlayer();
    player->setId(connectionId);
    player->setTeam(team);
    player->setAlive(true);
    player->setRemote(true);
    tes2::world::g_playerManager->addPlayer(player);
    if (ConnectionRecord* record = getClientRecord(connectionId)) {
      record->player = player;
      record->active = true;
    }
    return player;
  }
  void setContentChecksum(uint32_t unmixed) { Game::setContentChecksum(unmixed ^ c_contentChecksumMask); }
  ConnectionRecord* record(int32_t id) { return getClientRecord(id); }

  void setTempCamera(int32_t networkId, int32_t playerId) override { viewed.emplace_back(networkId, playerId); }
  void setTeam(IPlayer* player, int32_t team) override { teamsSet.emplace_back(player, team); }
  void requestKit(IPlayer* player, int32_t kit) override {
    kitsRequested.push_back(kit);
    GameServer::requestKit(player, kit);
  }
  void sendRadioMessage(int32_t senderId, int32_t message, bool broadcast) override {
    radios.push_back(senderId);
    GameServer::sendRadioMessage(senderId, message, broadcast);
  }
  std::vector<std::pair<int32_t, int32_t>> viewed;
  std::vector<std::pair<IPlayer*, int32_t>> teamsSet;
  std::vector<int32_t> radios;
  std::vector<int32_t> kitsRequested;

  uint16_t port = 0;
};

inline void registerEventPool() { registerGameClasses(); }

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEventPool();
    ASSERT_TRUE(sockets.startup());
    m_previousFactory = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::world::g_playerManager = m_players;
    registerKsPlayerClass();
    // The players' free camera is all that player creation needs of the templates.
    m_camera = new MadeTemplate("MultiPlayerFreeCamera");
    m_shelf->templates["MultiPlayerFreeCamera"] = m_camera;
    tes2::world::g_objectTemplateManager = m_shelf;
    g_gameSetup = &setup;
    g_eventLog = &log;
    server = new TestServer();
  }
  void TearDown() override {
    server->close();
    for (tes2::world::IPlayer* player : std::vector<tes2::world::IPlayer*>(m_players->getPlayerList())) {
      m_players->removePlayer(player);
      player->release();
    }
    server->release();
    g_eventLog = nullptr;
    g_gameSetup = nullptr;
    tes2::world::g_playerManager = nullptr;
    m_players->release();
    tes2::world::g_objectTemplateManager = nullptr;
    m_shelf->release();
    m_camera->release();
    tes2::io::g_socketFactory = m_previousFactory;
    sockets.cleanup();
  }

  bool logged(const std::string& part) const {
    for (const std::string& text : m_logs.texts())
      if (text.find(part) != std::string::npos) return true;
    return false;
  }

  tes2::net::SocketSystem sockets;
  TestSetup setup;
  RecordingLog log;
  TestServer* server = nullptr;

 private:
  tes2::world::PlayerManager* m_players = new tes2::world::PlayerManager();
  TemplateShelf* m_shelf = new TemplateShelf();
  MadeTemplate* m_camera = nullptr;
  tes2::test::LogCapture m_logs;
  tes2::io::SocketFactory* m_previousFactory = nullptr;
};

}  // namespace orka::ks::test
