// What the server does with the game events a client sends: identities come
// from the sending connection, client teams are checked, and remote commands
// need remote admin, the right password and fewer than three wrong ones from
// the sender's address.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "engine/io/OldConsole.h"
#include "engine/net/MessageManager.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/server/GameServer.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

class ClientEventsTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_TRUE(server->open());
    for (int32_t id : {0, 1}) {
      server->newConnection(id);
      players[id] = server->attachPlayer(id, 1);
    }
  }
  template <class T>
  void from(int32_t connectionId, T event) {
    server->handleClientEvent(connectionId, &event);
  }

  KsPlayer* players[2] = {};
};

TEST_F(ClientEventsTest, ForgedIdsActForTheSender) {
  from(1, GEViewObject(0, 77));
  ASSERT_EQ(server->viewed.size(), 1u);
  EXPECT_EQ(server->viewed[0], std::make_pair(77, 1)) << "the sender's camera, not player 0's";

  from(1, GERadioMessage(5, true, 0));
  EXPECT_EQ(server->radios, std::vector<int32_t>{1}) << "relayed for the sender";
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].name, "radioMessage");
  EXPECT_EQ(log.events[0].player, players[1]);
}

// What players say stands in the event log under its sender: to all and to the team.
TEST_F(ClientEventsTest, RelayedChatIsLoggedUnderItsSender) {
  for (bool toAll : {true, false}) {
    tes2::net::MessageEvent line;
    const std::string text = toAll ? "hello all" : "hello team";
    std::memcpy(line.text, text.data(), text.size());
    line.length = int32_t(text.size());
    line.toAll = toAll;
    EXPECT_TRUE(server->relayClientChat(1, line));
  }
  server->serverMessage("from the operator");
  ASSERT_EQ(log.events.size(), 2u) << "a server line has no sender to log";
  for (const LoggedEvent& event : log.events) {
    EXPECT_EQ(event.name, "chat");
    EXPECT_EQ(event.player, players[1]);
  }
  EXPECT_EQ(log.events[0].params, (std::vector<std::string>{"text=hello all", "to_all=1"}));
  EXPECT_EQ(log.events[1].params, (std::vector<std::string>{"text=hello team", "to_all=0"}));
}

TEST_F(ClientEventsTest, OnlyTeamsZeroToTwoAreTakenFromClients) {
  from(0, GESetTeam(0, 7));
  EXPECT_TRUE(server->teamsSet.empty());
  EXPECT_EQ(players[0]->getTeam(), 1);
  EXPECT_TRUE(logged("Team 7 from client 0 ignored"));
  from(1, GESetTeam(0, 2));
  ASSERT_EQ(server->teamsSet.size(), 1u);
  EXPECT_EQ(server->teamsSet[0].first, players[1]) << "the sender's player, whatever id the event names";
  EXPECT_EQ(server->teamsSet[0].second, 2);
}

// Each command defines its own console constant, so the ones that ran can be listed.
std::string ran() { return tes2::io::getMainConsole()->listConstants("c_remoteRun"); }

TEST_F(ClientEventsTest, RemoteCommandsNeedAdminThePasswordAndFewerThanThreeStrikesFromTheAddress) {
  from(0, GERemoteCommand("secret", "const c_remoteRunA = 1"));
  EXPECT_EQ(ran(), "") << "remote admin is off";

  server->enableRemoteAdmin("secret");
  from(0, GERemoteCommand("secret", "const c_remoteRunB = 1"));
  EXPECT_EQ(ran(), "c_remoteRunB 1\n");

  for (int i = 0; i < 3; ++i) from(0, GERemoteCommand("wrong", "const c_remoteRunC = 1"));
  from(0, GERemoteCommand("secret", "const c_remoteRunD = 1"));
  // Both connections come from one address here: a new connection buys no fresh tries.
  from(1, GERemoteCommand("secret", "const c_remoteRunE = 1"));
  EXPECT_EQ(ran(), "c_remoteRunB 1\n") << "wrong passwords run nothing; after three the address is ignored";

  EXPECT_TRUE(logged("Remote command from client 0 ("));
  EXPECT_TRUE(logged("refused: wrong password"));
  EXPECT_TRUE(logged("ignored after 3 wrong passwords from its address"));
  EXPECT_FALSE(logged("secret") || logged("wrong\"") || logged("c_remoteRun"))
      << "neither password nor command is logged";
}

TEST_F(ClientEventsTest, CreatePlayerWithAnUnknownTeamLetsTheServerChoose) {
  server->setMaxNrOfPlayers(8);
  server->newConnection(2);
  from(2, GECreatePlayer("Gunner", 9));
  auto* created = asKsPlayer(server->getPlayer(2));
  ASSERT_NE(created, nullptr) << "the player id is the connection id";
  EXPECT_EQ(server->record(2)->player, created);
  EXPECT_TRUE(created->isRemote());
  EXPECT_TRUE(created->getTeam() == 1 || created->getTeam() == 2) << created->getTeam();
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.back().name, "createPlayer");
}

TEST_F(ClientEventsTest, EventsOfUnknownConnectionsOrWithoutPlayerChangeNothing) {
  from(9, GESetTeam(9, 2));
  from(9, GERadioMessage(5, true, 9));
  from(9, GEDatabaseCompleteAck());
  from(9, GEAckEvent(1));
  EXPECT_TRUE(server->teamsSet.empty());
  EXPECT_TRUE(server->radios.empty());
  EXPECT_TRUE(log.events.empty());
}

// What a listen server's own player is shown of the radio.
struct RadioMenu final : IMenuHost {
  std::string getActiveModName() override { return {}; }
  std::string getModNameOfLevel(const std::string&) override { return {}; }
  void levelLoaded() override {}
  void localPlayerObjectAdded(tes2::world::IObject*) override {}
  void showRadioMessage(int32_t playerId, int32_t message, bool radio) override {
    shown.push_back({playerId, message, radio ? 1 : 0});
  }
  std::vector<std::array<int32_t, 3>> shown;
};

TEST_F(ClientEventsTest, AListenServersOwnPlayerHearsHisTeamsRadioAsAClientWould) {
  RadioMenu menu;
  setup.menuHost = &menu;
  auto* local = new KsPlayer();
  local->setId(5);
  local->setTeam(1);
  local->setAlive(true);
  tes2::world::g_playerManager->addPlayer(local);
  tes2::world::g_playerManager->setLocalPlayer(local);
  players[1]->setTeam(2);

  from(0, GERadioMessage(15, true, 0));
  from(1, GERadioMessage(16, true, 1));
  // A local message needs the sender within range; an unplaced one reaches nobody.
  from(0, GERadioMessage(31, false, 0));
  // The local player's own message is shown where he sends it.
  server->sendRadioMessage(5, 1, true);
  EXPECT_EQ(menu.shown, (std::vector<std::array<int32_t, 3>>{{0, 15, 1}}));
  setup.menuHost = nullptr;
}

// A listen server whose own player and the senders stand in soldiers.
class ListenServerRadio : public DepotWorld {
 protected:
  void SetUp() override {
    DepotWorld::SetUp();
    registerEventPool();
    registerKsPlayerClass();
    setup.menuHost = &menu;
    g_gameSetup = &setup;
    server = new GameServer();
    local = human(5, 1, Vec3());
    g_playerManager->setLocalPlayer(local);
  }
  void TearDown() override {
    g_playerManager->setLocalPlayer(nullptr);
    for (KsPlayer* p : m_humans) {
      p->setVehicle(nullptr, -1);
      g_playerManager->removePlayer(p);
      p->release();
    }
    server->release();
    g_gameSetup = nullptr;
    DepotWorld::TearDown();
  }
  KsPlayer* human(int32_t id, int32_t team, const Vec3& at) {
    auto* p = new KsPlayer();
    p->setId(id);
    p->setTeam(team);
    p->setAlive(true);
    UnitImpl* body = soldier(at, team);
    body->control.setPlayer(p, true);
    p->setDefaultVehicle(body);
    p->setVehicle(body, -1);
    g_playerManager->addPlayer(p);
    m_humans.push_back(p);
    return p;
  }

  RadioMenu menu;
  TestSetup setup;
  GameServer* server = nullptr;
  KsPlayer* local = nullptr;
  std::vector<KsPlayer*> m_humans;
};

TEST_F(ListenServerRadio, HisOwnPlayerHearsALocalMessageWithinItsRangeOfAnyTeam) {
  struct Case {
    Vec3 at;
    int32_t team;
    bool heard;
  };
  int32_t id = 10;
  for (const Case& c : {Case{{30.0f, 0.0f, 0.0f}, 1, true}, Case{{0.0f, 0.0f, 69.0f}, 2, true},
                        Case{{0.0f, 0.0f, 71.0f}, 1, false}, Case{{60.0f, 0.0f, 60.0f}, 1, false}}) {
    menu.shown.clear();
    server->sendRadioMessage(human(++id, c.team, c.at)->getId(), 31, false);
    using Shown = std::vector<std::array<int32_t, 3>>;
    EXPECT_EQ(menu.shown, (c.heard ? Shown{{id, 31, 0}} : Shown{})) << c.at.x << "," << c.at.z;
  }
}

}  // namespace
}  // namespace orka::ks::test
