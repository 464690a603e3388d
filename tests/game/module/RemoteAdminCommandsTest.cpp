// Remote administration end to end over 127.0.0.1: a game server and a game
// client in this process, each reached through the admin commands as the game
// root of the moment; the client's lines run on the server with the plain
// line access.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"
#include "game/client/GameClient.h"
#include "game/log/ServerSettings.h"
#include "game/module/GameConsoleObjects.h"
#include "tests/game/server/ServerFixture.h"

namespace orka::ks::test {
namespace {

using namespace tes2;

// The application as both ends see it here: the server settings record and
// the copy of the remote-administration values for the admin settings file.
class AdminSetup final : public IGameSetup {
 public:
  void loadAdminSettings() override {}
  void setRemoteAdminPassword(const std::string& text) override { password = text; }
  void setRemoteAdminEnabled(bool on) override { enabled = on; }
  const std::vector<std::string>& getMapList() override { return maps; }
  IMenuHost* getMenuHost() override { return nullptr; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return false; }
  ServerSettings* getServerSettingsRecord() override { return &record; }

  std::vector<std::string> maps;
  ServerSettings record;
  std::string password;
  bool enabled = false;
};

class RemoteAdmin : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    g_gameSetup = &adminSetup;
    if (!consoleDictionary().findCommand("admin", "execRemoteCommand"))
      consoleDictionary().registerCommands(gameCommandList());
    ASSERT_TRUE(server->open());
    client = new GameClient();
    client->init();
    // The server's receive thread answers the blocking connect.
    ASSERT_EQ(client->connectToServer("127.0.0.1", server->port, "", 5.0f), world::CRConnected);
    ASSERT_TRUE(until([&] { return server->record(0) != nullptr; }));
    player = server->attachPlayer(0, 1);
  }
  void TearDown() override {
    world::g_game = nullptr;
    if (client) {
      client->disconnect(1);
      client->release();
    }
    ServerFixture::TearDown();
  }

  // A line typed on one end: access 1, with that end as the game root.
  std::string onServer(const std::string& line) { return typed(server, line); }
  std::string onClient(const std::string& line) { return typed(client, line); }
  std::string typed(world::IGame* game, const std::string& line) {
    world::g_game = game;
    std::string result;
    console.execute(line, result, 1);
    world::g_game = nullptr;
    return result;
  }

  // The client only sends (what the server sends it stays unread); the
  // server runs the lines it receives as the game root.
  void step() {
    world::g_game = client;
    client->sendPackets(0, 1.0f);
    world::g_game = server;
    server->update(0, 1.0f / 30.0f);
    world::g_game = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) step();
    return done();
  }
  void settle() {
    for (int i = 0; i < 30; ++i) step();
  }

  AdminSetup adminSetup;
  io::OldConsole console;
  GameClient* client = nullptr;
  KsPlayer* player = nullptr;
};

TEST_F(RemoteAdmin, LinesWithTheServersPasswordRunThereWithTheLineAccess) {
  EXPECT_EQ(onServer("admin.execRemoteCommand \"admin.tagPlayerId 0\""), "Unknown object or method!");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId 0\""), "0") << "not enabled on the client";

  EXPECT_EQ(onServer("admin.enableRemoteAdmin secret12"), "");
  EXPECT_EQ(onClient("admin.enableRemoteAdmin secret12"), "");
  EXPECT_EQ(adminSetup.password, "secret12");
  EXPECT_TRUE(adminSetup.enabled);

  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId 0\""), "1");
  ASSERT_TRUE(until([&] { return server->getTagPlayerId() == 0; }));
  EXPECT_TRUE(player->getTagMark());

  // A full-access command is refused on the server; its admin neighbour runs.
  const int32_t maxPlayers = adminSetup.record.maxPlayers;
  EXPECT_EQ(onClient("admin.execRemoteCommand \"game.serverMaxPlayers 10\""), "1");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.bandwidthChokeLimit 5000\""), "1");
  ASSERT_TRUE(until([&] { return server->getBandwidthChokeLimit() == 5000; }));
  EXPECT_EQ(adminSetup.record.maxPlayers, maxPlayers);
  EXPECT_EQ(onServer("game.serverMaxPlayers 10"), "Unauthorised method!");
  // The round rules' twins: the game line is refused there, the admin one sets the limit.
  server->setScoreLimit(0);
  EXPECT_EQ(onClient("admin.execRemoteCommand \"game.scoreLimit 10\""), "1");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId -1\""), "1");
  ASSERT_TRUE(until([&] { return server->getTagPlayerId() == -1; }));
  EXPECT_EQ(server->getScoreLimit(), 0);
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.scoreLimit 10\""), "1");
  ASSERT_TRUE(until([&] { return server->getScoreLimit() == 10; }));

  // 63 characters go, 64 are refused on the client.
  const std::string line63 = "admin.serverMessage " + std::string(63 - 20, 'm');
  ASSERT_EQ(line63.size(), 63u);
  EXPECT_EQ(onClient("admin.execRemoteCommand \"" + line63 + "\""), "1");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"" + line63 + "m\""), "0");
}

TEST_F(RemoteAdmin, AWrongOrTooLongPasswordChangesNothing) {
  EXPECT_EQ(onServer("admin.enableRemoteAdmin secret12"), "");
  EXPECT_EQ(onClient("admin.enableRemoteAdmin wrongpw1"), "");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId 0\""), "1");
  settle();
  EXPECT_EQ(server->getTagPlayerId(), -1);
  EXPECT_FALSE(player->getTagMark());

  // Nine characters are refused on either end: the previous password stays.
  EXPECT_EQ(onClient("admin.enableRemoteAdmin secret12"), "");
  EXPECT_EQ(onClient("admin.enableRemoteAdmin secret123"), "");
  EXPECT_EQ(client->getRemoteAdminPassword(), "secret12");
  EXPECT_EQ(onServer("admin.enableRemoteAdmin secret123"), "");
  EXPECT_EQ(server->getRemoteAdminPassword(), "secret12");
  EXPECT_EQ(adminSetup.password, "secret12");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId 0\""), "1");
  ASSERT_TRUE(until([&] { return server->getTagPlayerId() == 0; }));

  // Disabled on the server, lines are dropped; the command answers nothing although it records bool.
  EXPECT_EQ(onServer("admin.disableRemoteAdmin"), "");
  EXPECT_FALSE(server->isRemoteAdminEnabled());
  EXPECT_FALSE(adminSetup.enabled);
  EXPECT_EQ(server->getRemoteAdminPassword(), "secret12");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId -1\""), "1");
  settle();
  EXPECT_EQ(server->getTagPlayerId(), 0);
  // Disabled on the client, nothing is sent.
  EXPECT_EQ(onClient("admin.disableRemoteAdmin"), "");
  EXPECT_EQ(onClient("admin.execRemoteCommand \"admin.tagPlayerId -1\""), "0");
}

TEST_F(RemoteAdmin, WithoutAGameTheCommandsAreUnknown) {
  for (const char* line : {"admin.enableRemoteAdmin secret12", "admin.disableRemoteAdmin",
                           "admin.execRemoteCommand \"admin.tagPlayerId 0\""}) {
    EXPECT_EQ(typed(nullptr, line), "Unknown object or method!") << line;
  }
}

}  // namespace
}  // namespace orka::ks::test
