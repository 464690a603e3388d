// Joining a server, the reconnect and the local players, against a game
// client whose connect and player request answer from a script: the address
// split, what the join page is told for each refusal, and the local-player
// list with its view, control map and sampler.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/LoadStat.h"
#include "engine/core/ModuleBase.h"
#include "engine/input/ControlMap.h"
#include "engine/input/ControlMapManager.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/RenderView.h"
#include "engine/world/IGameClient.h"
#include "engine/world/Player.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;

struct ConnectCall {
  std::string host;
  int32_t port = -1;
  std::string password;
  float timeout = 0.0f;
  std::string reconnectPassword;
};

struct PlayerCall {
  std::string name;
  int32_t team = -1;
  float farPlane = 0.0f;
  float viewport[4] = {};
};

// What the scripted client answers and what it was asked. The class registry
// makes the client, so the script lives outside it.
struct ClientScript {
  bool resetOk = true;
  std::deque<int32_t> results;
  std::deque<int32_t> playerIds;
  std::vector<ConnectCall> connects;
  std::vector<PlayerCall> players;
  std::vector<int32_t> unbound;
  int32_t clientsMade = 0;
  world::PlayerManager* manager = nullptr;
  std::vector<KsPlayer*> madePlayers;
};
ClientScript* g_script = nullptr;

// The views it is given stay the application's (released after the game).
class ScriptedClient final : public GameClient {
 public:
  bool init() override { return g_script->resetOk; }
  world::ConnectResult connectToServer(const std::string& host, int32_t port, const std::string& password,
                                       float timeout) override {
    g_script->connects.push_back({host, port, password, timeout, getReconnectPassword()});
    if (g_script->results.empty()) return world::CRFailed;
    const int32_t result = g_script->results.front();
    g_script->results.pop_front();
    return world::ConnectResult(result);
  }
  int32_t createPlayer(const std::string& name, void* record, int32_t team, const tes2::Vec3&, bool) override {
    auto* view = static_cast<tes2::IRenderView*>(record);
    PlayerCall call{name, team, view->getFar(), {}};
    view->getViewport(call.viewport[0], call.viewport[1], call.viewport[2], call.viewport[3]);
    g_script->players.push_back(call);
    const int32_t id = g_script->playerIds.empty() ? -1 : g_script->playerIds.front();
    if (!g_script->playerIds.empty()) g_script->playerIds.pop_front();
    if (id == -1) return -1;
    if (g_script->manager) {
      auto* player = new KsPlayer();
      player->setId(id);
      player->setName(name);
      // As the server's answer makes it: the client's own player, drawn through its view.
      player->setCreationRecord(record);
      m_localPlayer = player;
      g_script->manager->addPlayer(player);
      g_script->madePlayers.push_back(player);
    }
    return id;
  }
  void controlMapNotBound(int32_t playerId) override { g_script->unbound.push_back(playerId); }
};

tes2::IBase* createScriptedClient(tes2::InterfaceId iid, tes2::IBase* outer) {
  if (outer) return nullptr;
  ++g_script->clientsMade;
  auto* client = new ScriptedClient();
  tes2::IBase* answer = client->queryInterface(iid);
  if (!answer) client->release();
  return answer;
}

class JoinModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override {
    list.push_back({world::CLSID_GameClient, "test.ScriptedClient", &createScriptedClient});
    list.push_back({tes2::CLSID_RenderView, "test.RenderView", &tes2::createObject<tes2::RenderView>});
    list.push_back({tes2::io::CLSID_ControlMap, "test.ControlMap", &tes2::createObject<tes2::io::ControlMap>});
  }
};

// The join page's share of the menu, as a list of what it was told.
class JoinMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void setConnectionError(int32_t error) override { told.push_back("connection error " + std::to_string(error)); }
  void setJoinFailure(int32_t failure) override { told.push_back("join failure " + std::to_string(failure)); }
  int32_t getSinglePlayerTeam() override { return side; }

  std::vector<std::string> told;
  int32_t side = 2;
};

class ClientJoin : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = &script;
    script.manager = &players;
    // The end of a load shows its last frames with pauses between them.
    tes2::LoadStat::setSleepFunction([](uint32_t) {});
    savedRegistry = tes2::g_classManager;
    registry = tes2::createClassManager();
    module = new JoinModule();
    registry->registerModule(module);
    tes2::g_classManager = registry;
    world::g_playerManager = &players;
    maps = new tes2::io::ControlMapManager();
    maps->createControlMap("defaultPlayerInputControlMap");
    tes2::io::g_controlMapManager = maps;
    tes2::io::InputSampler::resetClock();
    setup.inputSampler = std::make_unique<tes2::io::InputSampler>(30.0f, 64);
    menu = new JoinMenu();
    setup.menu.reset(menu);
  }
  void TearDown() override {
    setup.menu.reset();
    setup.inputSampler.reset();
    if (world::g_game) world::g_game->release();
    world::g_game = nullptr;
    players.setLocalPlayer(nullptr);
    for (KsPlayer* player : script.madePlayers) {
      players.removePlayer(player);
      player->release();
    }
    world::g_playerManager = nullptr;
    tes2::io::g_controlMapManager = nullptr;
    maps->release();
    tes2::g_classManager = savedRegistry;
    registry->unregisterModule(module);
    module->release();
    registry->release();
    tes2::LoadStat::setSleepFunction(nullptr);
    g_script = nullptr;
  }
  // A join as the join page starts one; the stand-in game start leaves the
  // game running, which a real stop would end.
  bool join(const std::string& address, const std::string& name = "Ann", int32_t team = 1,
            const std::string& password = "pw") {
    setup.gameRunning = false;
    return setup.startClient(address, name, team, password);
  }

  ClientScript script;
  world::PlayerManager players;
  tes2::IClassManager* savedRegistry = nullptr;
  tes2::IClassManager* registry = nullptr;
  JoinModule* module = nullptr;
  tes2::io::ControlMapManager* maps = nullptr;
  ks::Setup setup;
  JoinMenu* menu = nullptr;
};

TEST_F(ClientJoin, TheAddressGivesHostAndPort) {
  const struct {
    const char* address;
    const char* host;
    int32_t port;
  } cases[] = {
      {"h:16567", "h", 16567},
      {"h", "h", 14567},
      {"h:", "h", 0},
      {"h:80x:9", "h", 80},
      {"10.0.0.1:abc", "10.0.0.1", 0},
      // Too many digits for any port: the number stops growing, nothing overflows.
      {"h:99999999999999999999", "h", 999999999},
  };
  setup.reconnectPassword = "4711";
  for (const auto& c : cases) {
    script.connects.clear();
    script.results = {world::CRFailed};
    EXPECT_FALSE(join(c.address)) << c.address;
    ASSERT_EQ(script.connects.size(), 1u) << c.address;
    EXPECT_EQ(script.connects[0].host, c.host) << c.address;
    EXPECT_EQ(script.connects[0].port, c.port) << c.address;
    EXPECT_EQ(script.connects[0].password, "pw");
    EXPECT_EQ(script.connects[0].timeout, 10.0f);
    EXPECT_EQ(script.connects[0].reconnectPassword, "4711");
    EXPECT_EQ(setup.gameMode, GMClient);
  }
}

TEST_F(ClientJoin, RefusalsGiveTheJoinPageTheirStatesAfterAJoinAndAfterAReconnect) {
  const struct {
    int32_t result;
    const char* afterJoin;
    const char* afterReconnect;
  } cases[] = {
      {world::CRWrongPassword, "connection error 2", "connection error 1"},
      {world::CRReservedOnly, "connection error 3", "join failure 1"},
      {world::CRClientOlder, "join failure 2", "join failure 2"},
      {world::CRServerFull, "join failure 4", "join failure 4"},
      {world::CRFailed, "join failure 1", "join failure 1"},
      {world::CRClientNewer, "join failure 1", "join failure 1"},
  };
  for (const auto& c : cases) {
    menu->told.clear();
    script.results = {c.result, c.result};
    EXPECT_FALSE(join("h:16567")) << c.result;
    EXPECT_FALSE(setup.reconnect("again")) << c.result;
    EXPECT_EQ(menu->told, (std::vector<std::string>{c.afterJoin, c.afterReconnect})) << c.result;
    EXPECT_FALSE(setup.display->isLoadCounterActive());
  }
  // The failed joins still leave the server for the reconnect, which uses the
  // single-player page's side and its own password.
  EXPECT_EQ(setup.reconnectAddress, "h:16567");
  EXPECT_EQ(script.connects.back().host, "h");
  EXPECT_EQ(script.connects.back().password, "again");
  EXPECT_TRUE(script.players.empty());
  EXPECT_TRUE(setup.localPlayerIds.empty());
}

TEST_F(ClientJoin, AConnectedJoinCreatesTheLocalPlayerAndAReconnectReusesTheClient) {
  script.results = {world::CRConnected};
  script.playerIds = {5};
  setup.menuShown = true;
  setup.dedicated = true;
  ASSERT_TRUE(join("h:16567", "Ann", 1));
  EXPECT_FALSE(setup.menuShown);
  EXPECT_FALSE(setup.dedicated);
  EXPECT_FALSE(setup.display->isLoadCounterActive());
  ASSERT_EQ(script.players.size(), 1u);
  EXPECT_EQ(script.players[0].name, "Ann");
  EXPECT_EQ(script.players[0].team, 1);
  EXPECT_EQ(setup.localPlayerIds, std::vector<int32_t>{5});
  EXPECT_EQ(setup.lastLocalPlayerIndex, 0);
  EXPECT_EQ(setup.reconnectPlayerName, "Ann");

  script.results = {world::CRConnected};
  script.playerIds = {6};
  ASSERT_TRUE(setup.reconnect(""));
  EXPECT_EQ(script.clientsMade, 1);
  ASSERT_EQ(script.players.size(), 2u);
  EXPECT_EQ(script.players[1].name, "Ann");
  EXPECT_EQ(script.players[1].team, menu->side);
  EXPECT_TRUE(menu->told.empty());
  // The client keeps its players' views only as records: the application
  // releases them once the game is gone.
  EXPECT_EQ(setup.clientPlayerViews.size(), 2u);
  setup.gameRunning = true;
  EXPECT_TRUE(setup.stopGame());
  EXPECT_TRUE(setup.clientPlayerViews.empty());
}

TEST_F(ClientJoin, AnEmptyPlayerNameTakesTheLocalisedDefaultName) {
  script.results = {world::CRConnected};
  script.playerIds = {2};
  ASSERT_TRUE(join("h", ""));
  ASSERT_EQ(script.players.size(), 1u);
  // No lexicon is loaded, so the key stands for itself.
  EXPECT_EQ(script.players[0].name, "DEFAULT_PLAYER_NAME");
  EXPECT_EQ(setup.reconnectPlayerName, "DEFAULT_PLAYER_NAME");
}

// A name from the command line is the player's for a join from the pages
// too (after a disconnect, say), not the profile's the page passes.
TEST_F(ClientJoin, TheCommandLinesNameGoesBeforeTheProfilesInEveryJoin) {
  script.results = {world::CRConnected};
  script.playerIds = {2};
  setup.playerName = "Charlie";
  ASSERT_TRUE(join("h", "Soldier"));
  ASSERT_EQ(script.players.size(), 1u);
  EXPECT_EQ(script.players[0].name, "Charlie");
}

TEST_F(ClientJoin, StartsThatCannotGoOnLeaveNoConnectBehind) {
  // A game running: refused without touching anything.
  setup.gameRunning = true;
  setup.dedicated = true;
  EXPECT_FALSE(setup.startClient("h", "Ann", 1, ""));
  EXPECT_TRUE(setup.dedicated);
  EXPECT_EQ(script.clientsMade, 0);

  // The client's reset fails: no connect, and no server to reconnect to.
  script.resetOk = false;
  EXPECT_FALSE(join("h"));
  EXPECT_EQ(script.clientsMade, 1);
  EXPECT_TRUE(script.connects.empty());
  EXPECT_EQ(setup.reconnectAddress, "");

  // An empty address goes to the empty fallback host, which cannot connect.
  script.resetOk = true;
  EXPECT_FALSE(join(""));
  ASSERT_EQ(script.connects.size(), 1u);
  EXPECT_EQ(script.connects[0].host, "");
  EXPECT_EQ(menu->told, std::vector<std::string>{"join failure 1"});
}

TEST_F(ClientJoin, ReconnectBeforeAnyJoinAnswersFalse) {
  setup.dedicated = true;
  setup.display->updateLoadCounter(true);
  EXPECT_FALSE(setup.reconnect(""));
  EXPECT_FALSE(setup.display->isLoadCounterActive());
  EXPECT_TRUE(setup.dedicated);
  EXPECT_EQ(script.clientsMade, 0);
  EXPECT_TRUE(script.connects.empty());
  EXPECT_TRUE(menu->told.empty());
}

TEST_F(ClientJoin, NoConnectIsTriedWithoutAClientGame) {
  script.results = {world::CRConnected};
  // A single-player game: the game mode is not the client's.
  EXPECT_EQ(setup.connectToServer("h", "Ann", 1, ""), world::CRFailed);
  setup.gameMode = GMClient;
  EXPECT_EQ(setup.connectToServer("h", "Ann", 1, ""), world::CRFailed);
  EXPECT_TRUE(script.connects.empty());
}

class LocalPlayers : public ClientJoin {
 protected:
  void SetUp() override {
    ClientJoin::SetUp();
    world::g_game = static_cast<world::IGame*>(createScriptedClient(world::IID_IGame, nullptr));
    setup.display->setViewDistance(800.0f);
  }
};

TEST_F(LocalPlayers, ASecondLocalPlayerMakesTheIndexOneAndIsTheJoinedLocalPlayer) {
  script.playerIds = {3, 7};
  ASSERT_TRUE(setup.createLocalPlayer("Ann", 1, "defaultPlayerInputControlMap"));
  ASSERT_TRUE(setup.createLocalPlayer("Bob", 2, "defaultPlayerInputControlMap"));
  EXPECT_EQ(setup.localPlayerIds, (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(setup.lastLocalPlayerIndex, 1);
  KsPlayer* local = asKsPlayer(players.getLocalPlayer());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->getId(), 7);
  EXPECT_TRUE(local->isReady());
  // The view: the display's view distance as far plane, the whole screen.
  ASSERT_EQ(script.players.size(), 2u);
  EXPECT_EQ(script.players[1].farPlane, 800.0f);
  EXPECT_EQ(std::vector<float>(script.players[1].viewport, script.players[1].viewport + 4),
            (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
}

// The renderer and the display reach the local player's view through the
// hook the application installs: a view distance sets its far plane.
TEST_F(LocalPlayers, AViewDistanceReachesTheLocalPlayersView) {
  script.playerIds = {3};
  ASSERT_TRUE(setup.createLocalPlayer("Ann", 1, "defaultPlayerInputControlMap"));
  tes2::IRenderView* view = tes2::getLocalPlayerRenderView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getFar(), 800.0f);
  setup.display->setViewDistance(450.0f);
  EXPECT_EQ(view->getFar(), 450.0f);
}

TEST_F(LocalPlayers, AnUnknownControlMapOrARefusedPlayerAnswersFalse) {
  script.playerIds = {3, -1};
  EXPECT_FALSE(setup.createLocalPlayer("Ann", 1, "noSuchMap"));
  // The player stays in the game, without input and off the local list.
  EXPECT_EQ(script.unbound, std::vector<int32_t>{3});
  EXPECT_TRUE(setup.localPlayerIds.empty());
  EXPECT_EQ(setup.lastLocalPlayerIndex, -1);

  // The game makes no player: its view is given back (the leak check sees it).
  EXPECT_FALSE(setup.createLocalPlayer("Bob", 1, "defaultPlayerInputControlMap"));
  EXPECT_TRUE(setup.localPlayerIds.empty());
}

TEST_F(LocalPlayers, NewLocalPlayersAndTheJoinPagesDropPendingSamples) {
  tes2::io::InputSampler& sampler = *setup.inputSampler;
  sampler.update();
  ASSERT_GT(sampler.getWriteCount(), sampler.getReadCount());
  setup.resetInputSampler();
  EXPECT_EQ(sampler.getWriteCount(), sampler.getReadCount());

  tes2::io::InputSampler::resetClock();
  sampler.update();
  ASSERT_GT(sampler.getWriteCount(), sampler.getReadCount());
  script.playerIds = {4};
  ASSERT_TRUE(setup.createLocalPlayer("Ann", 1, "defaultPlayerInputControlMap"));
  EXPECT_EQ(sampler.getWriteCount(), sampler.getReadCount());
}

}  // namespace
}  // namespace orka::ks
