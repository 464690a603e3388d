// The statistics and debug switches of the game object: on a game server with
// a real connection over 127.0.0.1, on a game client with and without its
// network client, and the script-cache flag with no game at all.
#include <gtest/gtest.h>

#include "engine/net/NetClient.h"
#include "game/client/GameClient.h"
#include "tests/game/module/AdminServerFixture.h"

namespace orka::ks::test {
namespace {

using DebugStatsSwitchCommands = AdminServerFixture;

TEST_F(DebugStatsSwitchCommands, ServerGathersStatisticsPerConnection) {
  ASSERT_TRUE(server->open());
  auto* client = new tes2::net::NetClient();
  client->setVersionKey(GameServer::c_networkVersionKey);
  ASSERT_EQ(client->init(false), tes2::net::NsOk);
  ASSERT_EQ(client->connect("127.0.0.1", server->port, true, "", 3000, ""), tes2::net::NsOk);
  const uint32_t id = client->serverConnectionId();
  const std::string set = "game.setStatsGatheringEnabled " + std::to_string(id);
  const std::string get = "game.getStatsGatheringEnabled " + std::to_string(id);

  EXPECT_EQ(scripted(set + " 0"), "");
  EXPECT_EQ(scripted(get), "0");
  EXPECT_FALSE(server->net()->getStatisticsEnabled(id));
  EXPECT_EQ(scripted(set + " 1"), "");
  EXPECT_EQ(scripted(get), "1");
  EXPECT_TRUE(server->net()->getStatisticsEnabled(id));
  EXPECT_EQ(scripted("game.getStatsGatheringEnabled 99"), "0") << "no connection has that id";
  EXPECT_EQ(scripted("game.setStatsGatheringEnabled 99 1"), "");
  EXPECT_EQ(typed(get), "Unauthorised method!") << "a typed line may not";
  client->shutdown();
  client->release();
}

TEST_F(DebugStatsSwitchCommands, ServerDebugFlagsAndLines) {
  for (const char* flag : {"game.debugDamage", "game.drawDebug"}) {
    EXPECT_EQ(scripted(flag), "0") << flag;
    scripted(std::string(flag) + " 1");
    EXPECT_EQ(scripted(flag), "1") << flag;
  }
  EXPECT_TRUE(server->getDebugDamage());
  EXPECT_TRUE(server->getDrawDebug());
  EXPECT_EQ(scripted("game.clearDebugLines"), "");
  EXPECT_EQ(scripted("game.networkStatsGatheringEnabled"), "Unknown object or method!") << "a client command";
  EXPECT_EQ(scripted("game.getStatsGatheringEnabled 0"), "0") << "no network server";
}

TEST_F(DebugStatsSwitchCommands, ClientSwitchReadsOneOrZero) {
  // The client's own server: a bare network server on 127.0.0.1.
  auto* net = new tes2::net::NetServer();
  net->setVersionKey(GameServer::c_networkVersionKey);
  ASSERT_EQ(net->open("127.0.0.1", 0, true), tes2::net::NsOk);
  auto* gameClient = new GameClient();
  gameClient->init();
  tes2::world::g_game = static_cast<Game*>(gameClient);

  EXPECT_EQ(scripted("game.networkStatsGatheringEnabled 0.5"), "");
  EXPECT_EQ(scripted("game.networkStatsGatheringEnabled"), "0") << "no network client";
  EXPECT_EQ(scripted("game.debugDamage"), "Unknown object or method!") << "a server command";

  ASSERT_EQ(gameClient->connectToServer("127.0.0.1", net->boundPort(), "", 3.0f), tes2::world::CRConnected);
  EXPECT_EQ(scripted("game.setNetworkStatsGatheringEnabled 0"), "");
  EXPECT_EQ(scripted("game.getNetworkStatsGatheringEnabled"), "0");
  EXPECT_EQ(scripted("game.networkStatsGatheringEnabled 0.5"), "");
  EXPECT_EQ(scripted("game.networkStatsGatheringEnabled"), "1");

  tes2::world::g_game = nullptr;
  gameClient->release();
  net->close();
  net->release();
}

TEST_F(DebugStatsSwitchCommands, ScriptCacheFlagNeedsNoGame) {
  tes2::world::g_game = nullptr;
  EXPECT_EQ(scripted("game.enableConFileCache"), "1");
  scripted("game.enableConFileCache 0");
  EXPECT_EQ(scripted("game.enableConFileCache"), "0");
  scripted("game.enableConFileCache 1");
  EXPECT_EQ(scripted("game.drawDebug"), "Unknown object or method!");
  tes2::ConsoleCommand* command = tes2::consoleDictionary().findCommand("game", "enableConFileCache");
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(command->isDynamic());
  EXPECT_STREQ(command->getObjectName(), "Game");
}

}  // namespace
}  // namespace orka::ks::test
