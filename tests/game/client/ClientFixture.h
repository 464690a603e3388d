#pragma once
// A game client in the test process with a player manager, the game event
// types, a recording front end and a start-up stand-in with mod folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/GameEvent.h"
#include "engine/world/Player.h"
#include "game/client/GameClient.h"
#include "game/events/GameEventTypes.h"
#include "game/players/KsPlayer.h"
#include "game/module/GameModule.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/client/ClientDoubles.h"
#include "tests/game/server/GameClasses.h"

namespace orka::ks::test {

class ClientSetup final : public IGameSetup {
 public:
  void loadAdminSettings() override {}
  void setRemoteAdminPassword(const std::string&) override {}
  void setRemoteAdminEnabled(bool) override {}
  const std::vector<std::string>& getMapList() override { return maps; }
  IMenuHost* getMenuHost() override { return nullptr; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return false; }
  const std::vector<std::string>& getModDirectories() override { return modDirectories; }
  bool isDedicatedServer() override { return dedicated; }
  std::vector<std::string> maps;
  // As the interface answers without a program: a test of the drawn side clears it.
  bool dedicated = true;
  std::vector<std::string> modDirectories;
};

inline void registerClientClasses() { registerGameClasses(); }

class ClientFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    registerClientClasses();
    tes2::world::g_playerManager = m_players;
    registerKsPlayerClass();
    g_gameSetup = &setup;
    g_clientFrontEnd = &frontEnd;
    client = new GameClient();
    client->init();
  }
  void TearDown() override {
    client->release();
    for (tes2::world::IPlayer* player : std::vector<tes2::world::IPlayer*>(m_players->getPlayerList())) {
      m_players->removePlayer(player);
      player->release();
    }
    g_clientFrontEnd = nullptr;
    g_gameSetup = nullptr;
    tes2::world::g_playerManager = nullptr;
    m_players->release();
  }

  // Connects through a fake network client that accepts.
  FakeNetClient* connectFake(int32_t code = tes2::net::NsOk) {
    FakeNetClient* fake = nullptr;
    client->setNetClientFactory([&fake, code, this] {
      fake = new FakeNetClient();
      fake->connectCode = code;
      fake->disconnects = &disconnectCodes;
      return static_cast<tes2::net::INetClient*>(fake);
    });
    lastResult = client->connectToServer("127.0.0.1", 14567, "", 5.0f);
    return fake;
  }

  bool logged(const std::string& part) const {
    for (const std::string& text : logs.texts())
      if (text.find(part) != std::string::npos) return true;
    return false;
  }

  ClientSetup setup;
  RecordingFrontEnd frontEnd;
  GameClient* client = nullptr;
  tes2::world::ConnectResult lastResult = tes2::world::CRFailed;
  std::vector<int32_t> disconnectCodes;
  tes2::test::LogCapture logs;

 private:
  tes2::world::PlayerManager* m_players = new tes2::world::PlayerManager();
};

}  // namespace orka::ks::test
