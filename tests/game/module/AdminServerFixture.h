#pragma once
// A game server as the game root of a console, with its network server on a
// free port of 127.0.0.1: the admin and server commands run against it. The
// start-up stand-in counts ban list writes and records the levels run; the
// server records its server messages before sending them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "engine/world/IGame.h"
#include "engine/world/Player.h"
#include "game/module/GameConsoleObjects.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "tests/game/module/SetupDouble.h"
#include "tests/game/server/GameClasses.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {

class AdminSetup final : public SetupDouble {
 public:
  void saveBanList() override { ++banListWrites; }
  bool runLevel(const std::string& name) override {
    levelsRun.push_back(name);
    return true;
  }

  std::vector<std::string> levelsRun;
  int banListWrites = 0;
};

class AdminServer final : public GameServer {
 public:
  bool open() {
    auto* net = new tes2::net::NetServer();
    if (net->open("127.0.0.1", 0, true) != tes2::net::NsOk) {
      net->release();
      return false;
    }
    port = net->boundPort();
    m_netServer = net;
    setUpNetServer(*net);
    return true;
  }
  void close() {
    m_connections.clear();
    if (m_netServer) {
      m_netServer->close();
      m_netServer->release();
      m_netServer = nullptr;
    }
  }
  tes2::net::NetServer* net() { return static_cast<tes2::net::NetServer*>(m_netServer); }
  // A player of the connection, as if its client had created him.
  KsPlayer* attachPlayer(int32_t connectionId, const std::string& name) {
    auto* player = new KsPlayer();
    player->setId(connectionId);
    player->setName(name);
    player->setTeam(1);
    player->setRemote(true);
    tes2::world::g_playerManager->addPlayer(player);
    if (ConnectionRecord* record = getClientRecord(connectionId)) {
      record->player = player;
      record->active = true;
    }
    return player;
  }
  bool sendServerMessage(int32_t playerId, const std::string& text, int32_t flag, int32_t value) override {
    messages.emplace_back(playerId, text);
    return GameServer::sendServerMessage(playerId, text, flag, value);
  }

  std::vector<std::pair<int32_t, std::string>> messages;
  uint16_t port = 0;
};

class AdminServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameClasses();
    // Registering the game module may have entered the commands already.
    if (!tes2::consoleDictionary().findCommand("admin", "kickPlayer"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
    ASSERT_TRUE(sockets.startup());
    m_previousFactory = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::world::g_playerManager = m_players;
    registerKsPlayerClass();
    m_camera = new MadeTemplate("MultiPlayerFreeCamera");
    m_shelf->templates["MultiPlayerFreeCamera"] = m_camera;
    tes2::world::g_objectTemplateManager = m_shelf;
    g_gameSetup = &setup;
    ASSERT_NE(createScoreManager(), nullptr);
    server = new AdminServer();
    server->init();
    tes2::world::g_game = static_cast<Game*>(server);
  }
  void TearDown() override {
    tes2::world::g_game = nullptr;
    server->close();
    for (tes2::world::IPlayer* player : std::vector<tes2::world::IPlayer*>(m_players->getPlayerList())) {
      m_players->removePlayer(player);
      player->release();
    }
    server->release();
    releaseScoreManager();
    g_gameSetup = nullptr;
    tes2::world::g_playerManager = nullptr;
    m_players->release();
    tes2::world::g_objectTemplateManager = nullptr;
    m_shelf->release();
    m_camera->release();
    tes2::io::g_socketFactory = m_previousFactory;
    sockets.cleanup();
  }

  // A line typed into the console (access 1) and one from a script file.
  std::string typed(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_endUserAccess);
    return result;
  }
  std::string scripted(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }
  // A player in the player manager only, as the polls count them.
  KsPlayer* addPlayer(int32_t id) {
    auto* player = new KsPlayer();
    player->setId(id);
    player->setTeam(1);
    m_players->addPlayer(player);
    return player;
  }

  tes2::net::SocketSystem sockets;
  AdminSetup setup;
  AdminServer* server = nullptr;
  tes2::io::OldConsole console;

 private:
  tes2::world::PlayerManager* m_players = new tes2::world::PlayerManager();
  TemplateShelf* m_shelf = new TemplateShelf();
  MadeTemplate* m_camera = nullptr;
  tes2::io::SocketFactory* m_previousFactory = nullptr;
};

}  // namespace orka::ks::test
