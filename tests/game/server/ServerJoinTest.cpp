// A raw client joins an in-process server over 127.0.0.1: the order of what
// it is sent, its own player, and the drop after a wrong content answer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "LoopbackClient.h"
#include "ServerFixture.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"
#include "engine/rend/RenderView.h"
#include "game/root/GameHosts.h"
#include "game/players/KsPlayer.h"

namespace orka::ks::test {
namespace {

class ServerJoinTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    setup.maps = {"Harbour", "Dunmarsh"};
    setup.welcome = {"Welcome", "Play fair"};
    server->setServerMessageText("Kestal server");
    server->setMaxNrOfPlayers(16);
    ASSERT_TRUE(server->open());
    ASSERT_TRUE(client.start(server->port));
    ASSERT_TRUE(until([&] { return client.connectStep() && server->record(0) != nullptr; }));
  }
  // Runs the server's tick (no simulation steps) and the client until done,
  // for at most ten seconds.
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) step();
    return done();
  }
  void step() {
    server->update(0, 1.0f / 30.0f);
    client.connectStep();
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  bool received(uint32_t type) {
    for (uint32_t t : client.types)
      if (t == type) return true;
    return false;
  }
  bool disconnectedWith(int32_t reason) {
    for (int32_t s : client.status)
      if (s == reason) return true;
    return false;
  }

  LoopbackClient client;
};

TEST_F(ServerJoinTest, NewClientGetsTheSetupInOrderThenItsPlayer) {
  ASSERT_TRUE(until([&] { return received(GEGameSettings::c_type); }));
  // No object or player exists yet, so nothing is created between the maps and the database.
  const std::vector<uint32_t> expected = {
      GEServerInfoEvent::c_type, GEServerInfoEvent2::c_type, GESetLevel::c_type,    GEClientName::c_type,
      GEMap::c_type,             GEMap::c_type,              GEDatabaseComplete::c_type, GEGameStatus::c_type,
      GEWelcomeLine::c_type,     GEWelcomeLine::c_type,      GEGameSettings::c_type};
  std::vector<uint32_t> setup(client.types.begin(), client.types.begin() + std::min(client.types.size(), expected.size()));
  EXPECT_EQ(setup, expected);
  ASSERT_NE(client.first<GEClientName>(), nullptr);
  EXPECT_STREQ(client.first<GEClientName>()->name, "Kestal server_ClientID_0");
  ASSERT_NE(client.first<GEMap>(), nullptr);
  EXPECT_EQ(client.first<GEMap>()->text(), "Harbour");
  ASSERT_NE(client.first<GEWelcomeLine>(), nullptr);
  EXPECT_EQ(client.first<GEWelcomeLine>()->line(), "Welcome");

  client.send(GECreatePlayer("Soldier", 1));
  ASSERT_TRUE(until([&] { return server->getPlayer(0) != nullptr || !server->record(0); }));
  ASSERT_NE(server->getPlayer(0), nullptr) << "the player of connection 0 is player 0";
  EXPECT_TRUE(server->getPlayer(0)->isRemote());
  EXPECT_EQ(server->record(0)->player, asKsPlayer(server->getPlayer(0)));
  // The record was active since the join: the client is told its own player, which it waits for.
  ASSERT_TRUE(until([&] { return client.first<GECreatePlayer>() != nullptr; }));
  EXPECT_EQ(client.first<GECreatePlayer>()->remote, 0);
  EXPECT_EQ(client.first<GECreatePlayer>()->playerId, 0);
  EXPECT_EQ(client.first<GECreatePlayer>()->playerName(), "Soldier");
}

// The actions a client sends after its player exists reach that player's
// action buffer, where the server's steps take them from.
// A joining client's player gets a view of his own, with the server's view
// distance as its far plane: it scopes what the server sends him.
TEST_F(ServerJoinTest, AClientsPlayerGetsAViewOfHisOwn) {
  class Views final : public ILevelDisplay {
   public:
    void resetTextureChecksum() override {}
    void setTextureChecksumming(bool) override {}
    void setTextureLoading(bool) override {}
    void releaseTexture(const std::string&) override {}
    void addLevelDirectory(const std::string&) override {}
    void prepareSky() override {}
    tes2::IRenderView* createPlayerView(float farPlane) override {
      auto* view = new tes2::RenderView();
      view->setFar(farPlane > 0.0f ? farPlane : 1000.0f);
      ++made;
      return view;
    }
    int made = 0;
  } views;
  ILevelDisplay* const saved = g_levelDisplay;
  g_levelDisplay = &views;
  client.send(GECreatePlayer("Soldier", 1));
  const bool created = until([&] { return server->getPlayer(0) != nullptr || !server->record(0); });
  g_levelDisplay = saved;
  ASSERT_TRUE(created);
  KsPlayer* player = asKsPlayer(server->getPlayer(0));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(views.made, 1);
  ASSERT_NE(server->playerView(player), nullptr);
  EXPECT_FLOAT_EQ(server->playerView(player)->getFar(), 1000.0f);
}

TEST_F(ServerJoinTest, TheClientsActionsReachItsPlayersActionBuffer) {
  client.send(GECreatePlayer("Soldier", 1));
  ASSERT_TRUE(until([&] { return server->getPlayer(0) != nullptr || !server->record(0); }));
  KsPlayer* player = asKsPlayer(server->getPlayer(0));
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->getActionBuffer(), nullptr);
  auto* actions = static_cast<tes2::net::PlayerActionManager*>(client.connection.manager(0));
  // The raw client's own player is opaque to the stream; any non-null one lets it write.
  actions->setPlayer(reinterpret_cast<tes2::KsPlayer*>(player), nullptr);
  tes2::net::PlayerAction fire;
  fire.sequence = 1;
  fire.buttons = 1;
  actions->queueAction(fire);
  ASSERT_TRUE(until([&] { return !player->getActionBuffer()->empty(); }));
  EXPECT_EQ(player->getActionBuffer()->oldest().buttons, 1u);
}

TEST_F(ServerJoinTest, WrongContentAnswerDropsOnlyAfterTheDatabaseAck) {
  setup.contentMode = 2;
  server->setContentChecksum(0x1234u);
  ASSERT_TRUE(until([&] { return received(GEGameSettings::c_type); }));
  // The answer is masked with the connection id (0 here); this one hides another checksum.
  client.send(GEAckEvent(0x9999u ^ 0u));
  for (int i = 0; i < 100; ++i) step();
  ASSERT_NE(server->record(0), nullptr) << "still connected before the ack";
  EXPECT_EQ(server->record(0)->contentVerdict, 0);
  EXPECT_FALSE(disconnectedWith(GameServer::c_dropContent));

  client.send(GEDatabaseCompleteAck());
  ASSERT_TRUE(until([&] { return disconnectedWith(GameServer::c_dropContent); }));
  EXPECT_EQ(server->record(0), nullptr);
}

TEST_F(ServerJoinTest, RightContentAnswerStaysAndGetsTheSimulationTime) {
  setup.contentMode = 2;
  server->setContentChecksum(0x1234u);
  ASSERT_TRUE(until([&] { return received(GEGameSettings::c_type); }));
  client.send(GEAckEvent(0x1234u ^ 0u));
  client.send(GEDatabaseCompleteAck());
  ASSERT_TRUE(until([&] { return received(GESimulation::c_type); }));
  for (int i = 0; i < 50; ++i) step();
  ASSERT_NE(server->record(0), nullptr);
  EXPECT_EQ(server->record(0)->contentVerdict, 1);
  EXPECT_FALSE(disconnectedWith(GameServer::c_dropContent));
}

// A player who ends his connection is logged as leaving with the reason in
// words, not the bare number the network and the no-player time-out share.
TEST_F(ServerJoinTest, APlayersOwnLeaveIsLoggedInWords) {
  client.send(GECreatePlayer("Soldier", 1));
  ASSERT_TRUE(until([&] { return server->getPlayer(0) != nullptr; }));
  client.client->shutdown();
  ASSERT_TRUE(until([&] { return server->getPlayer(0) == nullptr; }));
  EXPECT_TRUE(logged("Leave: Soldier from 127.0.0.1:"));
  EXPECT_TRUE(logged("slot 0 (disconnected, reason 13)"));
  EXPECT_EQ(GameServer::dropReasonText(99), nullptr);
}

}  // namespace
}  // namespace orka::ks::test
