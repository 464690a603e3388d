// The starts of a game against a recording game server: what a server and a
// single-player start hand it and in which order, the campaign starts, the
// remote console, the start stage's branches and its one-shot requests, and a
// dedicated start in a temporary copy of the sample mod.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/MenuApplication.h"
#include "app/Setup.h"
#include "app/SinglePlayerHosts.h"
#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/core/ModuleBase.h"
#include "engine/effects/EffectServices.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetStatus.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IWindow.h"
#include "engine/rend/TextureManager.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/log/EventLog.h"
#include "game/log/IEventLog.h"
#include "menus/KsMenu.h"
#include "menus/SinglePlayerPage.h"
#include "tests/app/ModCopy.h"
#include "tests/app/SettingsFiles.h"
#include "tests/common/StubGame.h"

namespace orka::ks {
namespace {

using tes2::world::IGame;
using tes2::world::IGameServer;

// Every call the game object and its server interface get, in order.
std::vector<std::string> s_calls;
bool s_resetAnswer = true;
bool s_startAnswer = true;

std::string num(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
// 20:17 on 5 November 2003.
std::tm testClock() {
  std::tm when{};
  when.tm_year = 2003 - 1900;
  when.tm_mon = 10;
  when.tm_mday = 5;
  when.tm_hour = 20;
  when.tm_min = 17;
  return when;
}

void record(const std::string& call) { s_calls.push_back(call); }

class RecordingServer final : public IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return this; }
  bool applyDamage(tes2::world::IObject*, float, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, bool,
                   bool) override {
    return false;
  }
  void reportObjectDestroyed(tes2::world::IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t,
                             int32_t, int32_t) override {}

  void setRoundSettings(int32_t time, int32_t score, int32_t third, int32_t players) override {
    record("roundSettings " + std::to_string(time) + " " + std::to_string(score) + " " + std::to_string(third) + " " +
           std::to_string(players));
  }
  void setGameLevelPath(const std::string& path) override { record("levelPath " + path); }
  void setMaxNameTagDistance(float a, float b) override { record("nameTags " + num(a) + " " + num(b)); }
  void setNrOfRounds(int32_t n) override { record("rounds " + std::to_string(n)); }
  void setTimeToNextWave(float s) override { record("nextWave " + num(s)); }
  void setSpawnDelay(float s) override { record("spawnDelay " + num(s)); }
  void setSoldierFFRatio(float r) override { record("soldierFF " + num(r)); }
  void setVehicleFFRatio(float r) override { record("vehicleFF " + num(r)); }
  void setSoldierFFRatioOnSplash(float r) override { record("soldierFFSplash " + num(r)); }
  void setVehicleFFRatioOnSplash(float r) override { record("vehicleFFSplash " + num(r)); }
  void setDelayBeforeStartingGame(float s) override { record("startDelay " + num(s)); }
  void setTicketRatio(float r) override { record("ticketRatio " + num(r)); }
  void setObjectiveTicketRatio(float r) override { record("objectiveRatio " + num(r)); }
  void setReconnectSlots(int32_t n) override { record("reconnectSlots " + std::to_string(n)); }
  void setTeamRatio(float a, float b) override { record("teamRatio " + num(a) + " " + num(b)); }
  void setMaxPlayersFactor(float f) override { record("botRatio " + num(f)); }
  void setGameModeScript(const std::string& name) override { record("script " + name); }
  bool startServer(const std::string& address, int32_t port, const std::string& text, int32_t kind) override {
    record("start " + address + " " + std::to_string(port) + " '" + text + "' " + std::to_string(kind));
    return s_startAnswer;
  }
  void stopServer(int32_t) override { record("stopServer"); }
  bool setServerPassword(const std::string& password) override {
    record("password " + password);
    return true;
  }
  bool setReservedSlots(const std::string& password, int32_t count) override {
    record("reserved " + password + " " + std::to_string(count));
    return password.size() <= tes2::net::c_maxPasswordLength;
  }
  std::string getServerAddressText() override { return "127.0.0.1"; }
  void setBandwidthChokeLimit(int32_t n) override { record("choke " + std::to_string(n)); }
  void setMaxAllowedConnectionType(int32_t n) override { record("connectionType " + std::to_string(n)); }
  void setAllowNoseCam(bool on) override { record("noseCam " + std::to_string(on)); }
  void setExternalViews(bool on) override { record("externalViews " + std::to_string(on)); }
  void setAutoBalanceTeam(bool on) override { record("autoBalance " + std::to_string(on)); }
  void setKickBack(float v) override { record("kickBack " + num(v)); }
  void setKickBackOnSplash(float v) override { record("kickBackSplash " + num(v)); }
  void setTKPunishMode(uint8_t mode) override { record("tkPunish " + std::to_string(mode)); }
  void setCrossHairCenterPoint(bool on) override { record("crossHair " + std::to_string(on)); }
  void setServerHitIndication(bool on) override { record("hitIndication " + std::to_string(on)); }
  void setDeathTicketCost(int32_t n) override { record("spawnTicketCost " + std::to_string(n)); }
  void setCampaignId(int32_t n) override { record("campaign " + std::to_string(n)); }
  void setCampaignScore(int32_t n) override { record("campaignScore " + std::to_string(n)); }
  void setCampaignLevel(int32_t n) override { record("mission " + std::to_string(n)); }
};

// The game object of class 121002: its reset reads the admin settings, as the game's own does.
class RecordingGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return ++m_count; }
  uint32_t release() override {
    const uint32_t left = --m_count;
    if (left == 0) delete this;
    return left;
  }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::world::IID_IGameServer) return &server;
    return iid == tes2::world::IID_IGame || iid == tes2::IID_IBase ? this : nullptr;
  }
  bool init() override {
    record("reset");
    if (g_gameSetup) g_gameSetup->loadAdminSettings();
    return s_resetAnswer;
  }
  void setGamePlayMode(int32_t mode) override { record("mode " + std::to_string(mode)); }
  void setReconnectPassword(const std::string& text) override { record("reconnectPassword " + text); }

  RecordingServer server;

 private:
  uint32_t m_count = 1;
};

class RecordingGameModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override {
    list.push_back({tes2::world::CLSID_GameServer, "test.recordingGame", &tes2::createObject<RecordingGame>});
  }
};

class RecordingMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void continueSkirmish() override { calls.push_back("continueSkirmish"); }
  void continueCampaign(const std::string& profile, int32_t id, bool fresh) override {
    calls.push_back("continueCampaign " + profile + " " + std::to_string(id) + " " + std::to_string(fresh));
  }
  void joinServer(const std::string& address, bool internet) override {
    calls.push_back("join " + address + " " + std::to_string(internet));
  }
  void hostServer() override { calls.push_back("host"); }
  void goToInterface(int32_t id) override { calls.push_back("goTo " + std::to_string(id)); }
  void setCurrentInterface(int32_t id) override { calls.push_back("interface " + std::to_string(id)); }
  void setJoinPassword(const std::string& password) override { calls.push_back("joinPassword " + password); }
  void loadSoundPatches() override { calls.push_back("soundPatches"); }
  void completeSetUp() override { calls.push_back("completeSetUp"); }
  std::vector<std::string> calls;
};

std::vector<std::string> s_errors;
std::vector<std::string> s_logLines;
void recordError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  s_errors.push_back(message);
}
void recordLogLine(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                   const std::string&) {
  s_logLines.push_back(message);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& each : list)
    if (each == item) return true;
  return false;
}

class GameStarts : public testing::Test {
 protected:
  GameStarts() : m_savedRegistry(tes2::g_classManager), m_registry(tes2::createClassManager()) {
    tes2::g_classManager = m_registry;
    m_module = new RecordingGameModule();
    m_registry->registerModule(m_module);
  }
  ~GameStarts() override {
    setup.display->updateLoadCounter(false);
    if (IGame* game = tes2::world::g_game) {
      tes2::world::g_game = nullptr;
      game->release();
    }
    tes2::effects::particlesDisabled() = false;
    tes2::world::g_enableFreeCamera = false;
    tes2::g_classManager = m_savedRegistry;
    m_registry->unregisterModule(m_module);
    m_module->release();
    m_registry->release();
  }
  void SetUp() override {
    ASSERT_TRUE(world.dir.ok());
    s_calls.clear();
    s_errors.clear();
    s_logLines.clear();
    s_resetAnswer = s_startAnswer = true;
    tes2::setDebugHandler(tes2::DTError, recordError);
    tes2::setDebugHandler(tes2::DTLog, recordLogLine);
    setup.session.exitProcess = [this](int code) { exitCodes.push_back(code); };
  }
  void TearDown() override {
    tes2::setDebugHandler(tes2::DTError, nullptr);
    tes2::setDebugHandler(tes2::DTLog, nullptr);
  }

  // The calls from the first of that name on.
  std::vector<std::string> callsFrom(const std::string& first) const {
    for (size_t i = 0; i < s_calls.size(); ++i)
      if (s_calls[i].rfind(first, 0) == 0) return {s_calls.begin() + static_cast<long>(i), s_calls.end()};
    return {};
  }
  void startFromRecord(const std::string& password = "pw") {
    const ServerSettings& s = setup.serverSettings;
    setup.startServer(setup.serverSettings, s.maxPlayers, s.scoreLimit, s.gameTime, 20.0f, 10.0f, 0.5f, 0.25f, 0.75f,
                      1.5f, s.numberOfRounds, s.spawnTime, password, true);
  }

  tes2::IClassManager* m_savedRegistry;
  tes2::IClassManager* m_registry;
  RecordingGameModule* m_module = nullptr;
  test::SettingsWorld world;
  ks::Setup setup;
  std::vector<int32_t> exitCodes;
};

TEST_F(GameStarts, ServerStartHandsTheValuesInOrder) {
  ServerSettings& s = setup.serverSettings;
  s.maxPlayers = 24;
  s.scoreLimit = 50;
  s.gameTime = 0;
  s.numberOfRounds = 4;
  s.spawnTime = 15;
  s.spawnDelay = 5;
  s.axisTeamRatio = 2;
  s.alliedTeamRatio = 3;
  s.ip = "127.0.0.1";
  s.serverPort = 16567;
  s.reservedSlots = 0;
  s.reservedPassword = "stored";
  s.nameTagDistance = 60;
  s.soldierFriendlyFireOnSplash = 50;
  setup.gamePlayMode = tes2::world::GPM_CONQUEST;
  setup.reconnectPassword = "again";
  setup.reconnectSlots = 1;
  setup.dedicated = true;
  auto* textures = new tes2::TextureManager();
  tes2::ITextureManager* previousTextures = tes2::gTextureManager;
  tes2::gTextureManager = textures;
  startFromRecord();
  tes2::gTextureManager = previousTextures;
  // A dedicated server loads no textures.
  EXPECT_TRUE(textures->isLoadingDisabled());
  textures->release();

  const std::vector<std::string> expected = {
      "reset",
      "roundSettings 0 50 2 24",
      "levelPath kestal/levels/guadalCanal/",
      "nameTags 75 300",
      "rounds 4",
      "nextWave 15",
      "spawnDelay 5",
      "soldierFF 0.5",
      "vehicleFF 0.25",
      "startDelay 20",
      "ticketRatio 0.75",
      "objectiveRatio 1.5",
      "reconnectPassword again",
      "reconnectSlots 1",
      "teamRatio 2 3",
      "script conquest.con",
      "mode 2",
      // The password goes with the start: the port never opens without it.
      "start 127.0.0.1 16567 'pw' 0",
      // 0 reserved slots: the stored reserved password is never handed on.
      "choke 0",
      "connectionType 5",
      "noseCam 1",
      "externalViews 1",
      "nameTags 60 300",
      "autoBalance 0",
      "kickBack 0",
      "kickBackSplash 0",
      "soldierFFSplash 0.5",
      "vehicleFFSplash 1",
      "tkPunish 0",
      "crossHair 1",
      "hitIndication 1",
  };
  EXPECT_EQ(s_calls, expected);
  // A dedicated server: no local player, no particles, the frame rate shown.
  EXPECT_TRUE(setup.localPlayerIds.empty());
  EXPECT_TRUE(tes2::effects::particlesDisabled());
  EXPECT_TRUE(setup.showFPS);
  EXPECT_TRUE(tes2::world::g_enableFreeCamera);
  EXPECT_TRUE(setup.serverEverStarted);
  EXPECT_FALSE(setup.menuShown);
  EXPECT_TRUE(exitCodes.empty());

  // A running game refuses a second server start.
  s_calls.clear();
  startFromRecord();
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(GameStarts, ReservedSlotsGetTheirPasswordOnlyWhenThereAreSome) {
  setup.serverSettings.reservedSlots = 2;
  setup.serverSettings.reservedPassword = "vip";
  startFromRecord();
  EXPECT_TRUE(contains(s_calls, "reserved vip 2"));
}

TEST_F(GameStarts, GamePlayModeChoosesTheScript) {
  struct Case {
    int32_t mode;
    const char* script;  // "" for none
  };
  for (const Case& c : {Case{1, "ctf.con"}, Case{2, "conquest.con"}, Case{3, "tdm.con"}, Case{4, "coop.con"},
                        Case{5, "ObjectiveMode.con"}, Case{7, ""}, Case{0, ""}}) {
    SCOPED_TRACE(c.mode);
    setup.stopGame();
    s_calls.clear();
    s_errors.clear();
    setup.gamePlayMode = c.mode;
    startFromRecord();
    const std::vector<std::string> tail = callsFrom("teamRatio");
    ASSERT_GE(tail.size(), 2u);
    if (*c.script) {
      EXPECT_EQ(tail[1], std::string("script ") + c.script);
      EXPECT_EQ(tail[2], "mode " + std::to_string(c.mode));
      EXPECT_FALSE(contains(s_errors, "The game type is not defined and is not defult(=GPM_CQ)."));
    } else {
      EXPECT_EQ(tail[1].rfind("start ", 0), 0u) << tail[1];
      EXPECT_TRUE(contains(s_errors, "The game type is not defined and is not defult(=GPM_CQ)."));
    }
  }
}

TEST_F(GameStarts, EventLogNameFollowsPortClockAndCompression) {
  setup.localTimeSource = &testClock;
  std::filesystem::create_directories(world.dir.at("mods/Kestal/Logs"));
  setup.openEventLog();
  EXPECT_EQ(setup.eventLog, nullptr);  // event logging off
  setup.serverSettings.eventLogging = true;
  setup.serverSettings.eventLogCompression = true;
  setup.serverSettings.serverPort = 16567;
  setup.openEventLog();
  ASSERT_NE(setup.eventLog, nullptr);
  EXPECT_EQ(g_eventLog, static_cast<IEventLog*>(setup.eventLog.get()));
  EXPECT_TRUE(std::filesystem::exists(world.dir.at("mods/Kestal/Logs/ev_16567-20031105_2017.zxml")));
}

TEST_F(GameStarts, ServerThatCannotStartEndsTheProcessWithCode2) {
  s_startAnswer = false;
  setup.serverSettings.ip = "10.9.8.7";
  setup.serverSettings.serverPort = 14999;
  startFromRecord();
  ASSERT_EQ(exitCodes, std::vector<int32_t>{c_exitPortUnavailable});
  // A log line, not an error report.
  EXPECT_TRUE(s_errors.empty()) << s_errors.front();
  ASSERT_FALSE(s_logLines.empty());
  EXPECT_EQ(s_logLines.back(), "Couldn't start the server: address \"10.9.8.7\" port 14999");
  EXPECT_FALSE(setup.serverEverStarted);
}

TEST_F(GameStarts, APasswordTheNetworkRefusesEndsTheStartWithCode2) {
  struct Case {
    std::string password, reserved;
    const char* error;
  };
  const std::string longest(31, 'p'), tooLong(32, 'p');
  for (const Case& c : {Case{tooLong, "", "Couldn't start the server: the server password is longer than 31 characters"},
                        Case{longest, tooLong,
                             "Couldn't start the server: the reserved-slot password is longer than 31 characters"},
                        Case{longest, longest, nullptr}}) {
    setup.stopGame();
    exitCodes.clear();
    s_errors.clear();
    s_logLines.clear();
    // The server double refuses a password as the network layer does.
    s_startAnswer = c.password.size() <= tes2::net::c_maxPasswordLength;
    setup.serverSettings.reservedSlots = 2;
    setup.serverSettings.reservedPassword = c.reserved;
    startFromRecord(c.password);
    if (!c.error) {
      EXPECT_TRUE(exitCodes.empty()) << c.password.size() << " characters start";
      continue;
    }
    EXPECT_EQ(exitCodes, std::vector<int32_t>{c_exitServerNotStarted}) << c.error;
    ASSERT_FALSE(s_logLines.empty());
    EXPECT_EQ(s_logLines.back(), c.error);
  }
}

TEST_F(GameStarts, FailedResetStopsTheStartButKeepsTheGameRunning) {
  s_resetAnswer = false;
  startFromRecord();
  EXPECT_EQ(s_calls, std::vector<std::string>{"reset"});
  EXPECT_TRUE(setup.gameRunning);
  setup.stopGame();
  EXPECT_FALSE(setup.startSinglePlayer(0, 2, 1, 1, 1, 0.5f));
}

TEST_F(GameStarts, SinglePlayerSideDecidesTheScriptAndKeepsNoListener) {
  struct Case {
    int32_t team;
    int32_t defaultTeam;
    const char* script;
  };
  for (const Case& c : {Case{0, 1, "SinglePlayerAxis.con"}, Case{1, 2, "SinglePlayerAxis.con"},
                        Case{3, 1, "SinglePlayerAllied.con"}, Case{0, 0, "SinglePlayerAllied.con"}}) {
    SCOPED_TRACE(c.team);
    setup.stopGame();
    s_calls.clear();
    setup.team = c.defaultTeam;
    setup.dedicated = true;
    ASSERT_TRUE(setup.startSinglePlayer(c.team, 2, 3, 4, 5, 0.5f));
    EXPECT_FALSE(setup.dedicated);
    EXPECT_EQ(setup.gameMode, GMSingle);
    const std::vector<std::string> expected = {
        "reset",         "levelPath kestal/levels/guadalCanal/",
        "mode 2",        std::string("script ") + c.script,
        "spawnTicketCost 5", "ticketRatio 1",
        "teamRatio 3 4", "soldierFF 1",
        "vehicleFF 1",   "soldierFFSplash 1",
        "vehicleFFSplash 1", "botRatio 1",
        "start  14567 '' 2", "stopServer",
    };
    EXPECT_EQ(s_calls, expected);
  }
  // A game already running: true at once, nothing begun.
  s_calls.clear();
  EXPECT_TRUE(setup.startSinglePlayer(1, 2, 1, 1, 1, 0.5f));
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(GameStarts, NewCampaignDeletesOnlyItsOwnSave) {
  namespace fs = std::filesystem;
  auto make = [&](const std::string& relative) {
    const fs::path path = fs::path(world.dir.str()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "game.setMissionNr 3\n";
    return path;
  };
  const fs::path own = make("mods/Kestal/save/P/2/campaign.con");
  const fs::path other = make("mods/Kestal/save/P/1/campaign.con");
  setup.startNewCampaign(2, 2, "P", 1, 1, 1, 0.5f);
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(other));
  const std::vector<std::string> tail = callsFrom("campaign ");
  EXPECT_EQ(tail, (std::vector<std::string>{"campaign 2", "campaignScore 2", "mission 1"}));
  EXPECT_TRUE(contains(s_calls, "script SinglePlayerAllied.con"));

  // A profile name that leaves its folder reaches no file.
  const fs::path outside = make("mods/Kestal/save/2/campaign.con");
  setup.stopGame();
  setup.startNewCampaign(1, 2, "P/..", 1, 1, 1, 0.5f);
  EXPECT_TRUE(fs::exists(outside));

  // Continuing hands the values the save script stored.
  setup.stopGame();
  s_calls.clear();
  setup.campaignScores = 7;
  setup.missionNr = 4;
  setup.continueCampaign(1, "P", 1, 1, 1, 0.5f);
  EXPECT_EQ(callsFrom("campaign "), (std::vector<std::string>{"campaign 1", "campaignScore 7", "mission 4"}));
  EXPECT_TRUE(contains(s_calls, "script SinglePlayerAxis.con"));
}

// The menu's campaign start follows what the campaign page's launch left: a
// new campaign begins afresh, any other continues from its save, read again.
TEST_F(GameStarts, TheMenusCampaignStartBeginsOrContinuesAsThePageSays) {
  namespace fs = std::filesystem;
  const fs::path save = fs::path(world.dir.str()) / "mods/Kestal/save/P/2/campaign.con";
  fs::create_directories(save.parent_path());
  std::ofstream(save) << "game.setMissionNr 4\ngame.setCampaignScores 7\n";
  SetupMenuApplication application(setup);
  menus::KsMenuLinks links;
  links.application = &application;
  menus::SinglePlayerPage page;  // outlives the menu host, which reaches it
  menus::KsMenu host(links);
  menus::KsMenuPages pages;
  pages.singlePlayer = &page;
  host.setPages(pages);
  host.playerStats.totBulletsFired["Old"] = 3;

  page.campaign()->launchCampaign("P", 2, false);
  application.startCampaignLevel("Harbour", "Harbour", "P", {3, 4, 5, 50});
  EXPECT_EQ(callsFrom("campaign "), (std::vector<std::string>{"campaign 2", "campaignScore 7", "mission 4"}));
  EXPECT_TRUE(contains(s_calls, "script SinglePlayerAllied.con"));
  EXPECT_TRUE(contains(s_calls, "teamRatio 3 4"));
  EXPECT_TRUE(contains(s_calls, "spawnTicketCost 5"));
  EXPECT_EQ(setup.currentLevelName, "Harbour");
  EXPECT_TRUE(host.playerStats.totBulletsFired.empty());
  EXPECT_TRUE(fs::exists(save));

  setup.stopGame();
  s_calls.clear();
  page.campaign()->launchCampaign("P", 2, true);
  application.startCampaignLevel("Harbour", "Harbour", "P", {3, 4, 5, 50});
  EXPECT_EQ(callsFrom("campaign "), (std::vector<std::string>{"campaign 2", "campaignScore 2", "mission 1"}));
  EXPECT_FALSE(fs::exists(save));
}

// The skirmish page passes start kind 1: the game server then runs the level's skirmish AI script.
TEST_F(GameStarts, TheSkirmishPagesStartsGoThroughAsTheyArePassed) {
  SetupSinglePlayerStarts starts(setup);
  menus::SkirmishServerValues values;
  values.scoreLimit = 77;
  EXPECT_FALSE(starts.getServerValues(values));
  EXPECT_EQ(values.scoreLimit, 77);
  EXPECT_FALSE(starts.restartMap());
  starts.setLevelPath("kestal/levels/Harbour/");
  starts.startSinglePlayer(1, 1, 3, 4, 5, 0.5f);
  EXPECT_TRUE(contains(s_calls, "levelPath kestal/levels/Harbour/"));
  EXPECT_TRUE(contains(s_calls, "teamRatio 3 4"));
  EXPECT_TRUE(contains(s_calls, "start  14567 '' 1"));
  EXPECT_TRUE(starts.getServerValues(values));
  EXPECT_TRUE(starts.restartMap());
}

TEST_F(GameStarts, RemoteConsoleWaitsForTheFirstServerStart) {
  EXPECT_FALSE(setup.enableRemoteConsole("op", "secret", 0));
  EXPECT_TRUE(setup.remoteConsoleConfigured);
  EXPECT_EQ(setup.remoteConsole, nullptr);
  // The game object's reset runs the admin settings: their console line opens the console with the server.
  std::filesystem::create_directories(world.dir.at("mods/Kestal/Settings"));
  std::ofstream(world.dir.at("mods/Kestal/Settings/AdminSettings.con")) << "admin.enableRemoteConsole op secret 0\n";
  setup.serverSettings.ip = "127.0.0.1";
  startFromRecord();
  ASSERT_NE(setup.remoteConsole, nullptr);
  EXPECT_TRUE(setup.remoteConsoleEnabled);
  setup.disableRemoteConsole();

  // Enabled while a server runs: opened at once, on the server's address.
  ASSERT_TRUE(setup.enableRemoteConsole("op", "secret", 0));
  ASSERT_NE(setup.remoteConsole, nullptr);
  EXPECT_TRUE(setup.remoteConsoleEnabled);
  EXPECT_GT(setup.remoteConsole->boundPort(), 0);
  EXPECT_NE(setup.remoteConsole->service("ConsoleRun"), nullptr);
  EXPECT_NE(setup.remoteConsole->service("ConsoleMessage"), nullptr);
  EXPECT_NE(setup.remoteConsole->service("ConsoleInfo"), nullptr);
  EXPECT_NE(setup.remoteConsole->service("LogService"), nullptr);
  EXPECT_TRUE(setup.enableRemoteConsole("op", "secret", 0));  // already running

  setup.disableRemoteConsole();
  EXPECT_EQ(setup.remoteConsole, nullptr);
  EXPECT_FALSE(setup.remoteConsoleEnabled);
  EXPECT_FALSE(setup.remoteConsoleConfigured);
  // A port out of range is refused and not kept for the admin settings: the
  // last good one stays.
  ASSERT_TRUE(setup.enableRemoteConsole("op", "secret", 0));
  setup.disableRemoteConsole();
  for (int32_t port : {70000, -1}) {
    EXPECT_FALSE(setup.enableRemoteConsole("new", "other", port)) << port;
    EXPECT_FALSE(setup.remoteConsoleConfigured) << port;
    EXPECT_EQ(setup.remoteConsolePort, 0) << port;
    EXPECT_EQ(setup.remoteConsoleUser, "op") << port;
    EXPECT_EQ(setup.remoteConsole, nullptr) << port;
  }
}

// The start stage over a recording menu; the font and sound are left out.
class StartStage : public GameStarts {
 protected:
  void SetUp() override {
    GameStarts::SetUp();
    m_savedNoDisplay = tes2::gNoDisplay;
    tes2::gNoDisplay = true;
    setup.sound.started = true;
    menu = new RecordingMenu();
    setup.menu.reset(menu);
  }
  void TearDown() override {
    tes2::gNoDisplay = m_savedNoDisplay;
    GameStarts::TearDown();
  }
  RecordingMenu* menu = nullptr;
  bool m_savedNoDisplay = false;
};

TEST_F(StartStage, MenusOffStartASinglePlayerGameAtOnce) {
  setup.useMenu = false;
  setup.team = 1;
  ASSERT_TRUE(setup.start());
  EXPECT_TRUE(setup.gameRunning);
  EXPECT_FALSE(setup.menuShown);
  EXPECT_TRUE(contains(s_calls, "script SinglePlayerAxis.con"));
  EXPECT_TRUE(contains(s_calls, "start  14567 '' 1"));
  EXPECT_TRUE(contains(menu->calls, "soundPatches"));
  EXPECT_TRUE(contains(menu->calls, "completeSetUp"));

  // Without a menu the same start does nothing.
  setup.stopGame();
  setup.menu.reset();
  s_calls.clear();
  ASSERT_TRUE(setup.start());
  EXPECT_FALSE(setup.gameRunning);
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(StartStage, APagelessMenuStartsTheGameAndShowsNoPages) {
  // Only a graphical client gets one when no menus are installed.
  EXPECT_EQ(createMenu(false), nullptr);
  std::unique_ptr<IKsMenu> pageless(createMenu(true));
  ASSERT_NE(pageless, nullptr);
  EXPECT_FALSE(pageless->hasPages());

  // With the menus on nothing can be shown, so nothing claims to be.
  setup.menu = std::move(pageless);
  ASSERT_TRUE(setup.start());
  EXPECT_FALSE(setup.menuShown);
  EXPECT_FALSE(setup.gameRunning);

  // With the menus off it starts the single-player game as a real menu would.
  setup.useMenu = false;
  setup.team = 2;
  ASSERT_TRUE(setup.start());
  EXPECT_TRUE(setup.gameRunning);
  EXPECT_FALSE(setup.menuShown);
  EXPECT_TRUE(contains(s_calls, "script SinglePlayerAllied.con"));
}

TEST_F(StartStage, OneRequestIsServedEachStart) {
  // Without the restart option the command line's requests are dropped.
  ASSERT_TRUE(setup.readCommandLine("+joinServer h:1 +hostServer 1 +goToInterface 3 +continueSkirmish 1"));
  ASSERT_TRUE(setup.start());
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"soundPatches", "completeSetUp"}));

  // Campaign and join both asked for: the campaign first, the join on the next start.
  menu->calls.clear();
  ASSERT_TRUE(setup.readCommandLine("+restart 1 +continueCampaign 1 +campaignProfile P +campaignId 2 "
                                    "+joinServer h:1 +isInternet 1 +password pw"));
  setup.handleStartupRequests();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"continueCampaign P 2 0"}));
  menu->calls.clear();
  setup.handleStartupRequests();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"joinPassword pw", "interface 6", "join h:1 1"}));
  menu->calls.clear();
  setup.handleStartupRequests();
  EXPECT_TRUE(menu->calls.empty());

  // Interface -1 changes nothing; 3 is used once and reset.
  setup.goToInterface = -1;
  setup.handleStartupRequests();
  EXPECT_TRUE(menu->calls.empty());
  setup.goToInterface = 3;
  setup.handleStartupRequests();
  setup.handleStartupRequests();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"goTo 3"}));
  EXPECT_EQ(setup.goToInterface, -1);

  // Hosting opens the host page, except on a dedicated server.
  menu->calls.clear();
  setup.hostServer = true;
  setup.handleStartupRequests();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"interface 3", "host"}));
}

// The input: a window whose focus the test holds and a device manager that grants what it is told.
class FocusWindow final : public tes2::IWindow {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return this; }
  bool create(const std::string&, int, int, bool, bool, int) override { return true; }
  bool isCreated() override { return true; }
  bool hasFocus() override { return focus; }
  const std::string& getTitle() override { return title; }
  int32_t getReservedA() override { return 0; }
  int32_t getReservedB() override { return 0; }
  bool isValid() override { return true; }
  void destroy() override {}
  void show(bool) override {}
  bool isShown() override { return true; }
  void setHideCursor(bool) override {}
  bool getHideCursor() override { return false; }
  tes2::WindowHandle getHandle() override { return nullptr; }
  void addMessageListener(tes2::WindowMessageListener) override {}
  void removeMessageListener(tes2::WindowMessageListener) override {}
  bool focus = false;
  std::string title;
};

class GrantingDevices final : public tes2::io::IInputDeviceManager {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return this; }
  bool init(int& flags) override {
    asked.push_back(flags);
    flags &= granted;
    return flags == asked.back();
  }
  tes2::io::IInputDevice* getDevice(int) override { return nullptr; }
  int getDeviceMask() override { return granted; }
  bool acquire(int) override { return true; }
  bool unacquire(int) override { return true; }
  void update(float) override {}
  int getCreatedMask() override { return granted; }
  int granted = 63;
  std::vector<int> asked;
};

class ThreadedInput : public testing::Test {
 protected:
  void SetUp() override {
    m_saved = tes2::io::g_inputDeviceManager;
    tes2::io::g_inputDeviceManager = &devices;
  }
  void TearDown() override {
    setup.window = nullptr;
    tes2::io::g_inputDeviceManager = m_saved;
  }
  GrantingDevices devices;
  FocusWindow window;
  ks::Setup setup;
  tes2::io::IInputDeviceManager* m_saved = nullptr;
};

TEST_F(ThreadedInput, DedicatedServerTakesTheKeyboardWithoutWaitingForAFocus) {
  setup.dedicated = true;
  setup.displayActive = false;
  setup.window = &window;  // a window without a display never gets the focus
  setup.stepLength = 1.0f;
  ASSERT_TRUE(setup.createThreadedInput());
  EXPECT_EQ(devices.asked, std::vector<int>{2});
  EXPECT_NE(setup.inputSampler, nullptr);
  EXPECT_FLOAT_EQ(setup.stepLength, 1.0f / 30.0f);
}

TEST_F(ThreadedInput, WindowWithoutFocusWaitsUntilTheQuit) {
  setup.window = &window;
  setup.quitRequested = true;
  EXPECT_FALSE(setup.createThreadedInput());
  EXPECT_TRUE(devices.asked.empty());
  EXPECT_EQ(setup.inputSampler, nullptr);
}

TEST_F(ThreadedInput, NoDeviceAfterSixAttemptsFails) {
  window.focus = true;
  setup.window = &window;
  devices.granted = 0;
  EXPECT_FALSE(setup.createThreadedInput());
  EXPECT_EQ(devices.asked, std::vector<int>(6, 63));
  EXPECT_EQ(setup.inputSampler, nullptr);

  // Part of the mask is enough.
  devices.asked.clear();
  devices.granted = 2;
  EXPECT_TRUE(setup.createThreadedInput());
  EXPECT_EQ(devices.asked, std::vector<int>{63});
}

// The dedicated start over a temporary copy of the sample mod: the map list,
// the event log, the server's switches and the remote console of the admin settings.
TEST(GameStartDedicated, StartsTheServerOfTheSampleMod) {
  if (std::system("command -v xmllint >/dev/null 2>&1 && command -v nc >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint or nc is not installed";
  test::SettingsWorld world;
  ASSERT_TRUE(orka::test::copyModWithScripts(world.dir, "", ""));
  auto write = [&](const std::string& relative, const std::string& text) {
    std::ofstream(world.dir.at(relative), std::ios::trunc) << text;
  };
  write("mods/Kestal/Settings/maplist.con",
        "game.addLevel A\ngame.addLevel B\ngame.addLevel C\ngame.setCurrentLevel C\n");
  // A dedicated server plays only a level whose init script it finds.
  for (const char* level : {"A", "B", "C"}) world.dir.write(std::string("Kestal/Levels/") + level + "/Init.con", "");
  write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  {
    std::ofstream settings(world.dir.at("mods/Kestal/Settings/ServerSettings.con"), std::ios::app);
    settings << "game.serverEventLogging 1\ngame.serverIP \"127.0.0.1\"\ngame.serverPort 14567\n";
  }

  tes2::IClassManager* saved = tes2::g_classManager;
  tes2::IClassManager* registry = tes2::createClassManager();
  tes2::g_classManager = registry;
  auto* module = new RecordingGameModule();
  registry->registerModule(module);
  const bool savedNoDisplay = tes2::gNoDisplay;
  tes2::gNoDisplay = true;
  s_calls.clear();
  s_startAnswer = s_resetAnswer = true;
  {
    ks::Setup setup;
    setup.dedicated = true;
    setup.displayActive = false;
    setup.useMenu = false;
    setup.sound.started = true;
    setup.localTimeSource = &testClock;
    EXPECT_NE(std::system("nc -z -w 2 127.0.0.1 4711"), 0);
    ASSERT_TRUE(setup.start());
    EXPECT_EQ(std::system("nc -z -w 2 127.0.0.1 4711"), 0);

    const std::string mapList = world.read("mods/Kestal/Settings/maplist.con");
    EXPECT_EQ(mapList.substr(mapList.rfind("game.setCurrentLevel")), "game.setCurrentLevel A\n") << mapList;
    EXPECT_TRUE(contains(s_calls, "start 127.0.0.1 14567 '' 0"));
    EXPECT_TRUE(contains(s_calls, "levelPath kestal/levels/C/"));
    EXPECT_TRUE(setup.localPlayerIds.empty());
    EXPECT_TRUE(tes2::effects::particlesDisabled());
    EXPECT_TRUE(setup.showFPS);
    EXPECT_TRUE(setup.gameRunning);
    ASSERT_NE(setup.eventLog, nullptr);
    EXPECT_EQ(g_eventLog, static_cast<IEventLog*>(setup.eventLog.get()));

    // The shutdown closes the log.
    setup.display->updateLoadCounter(false);
    setup.disableRemoteConsole();
    if (IGame* game = tes2::world::g_game) {
      tes2::world::g_game = nullptr;
      game->release();
    }
  }
  EXPECT_EQ(g_eventLog, nullptr);
  const std::string log = world.dir.at("mods/Kestal/Logs/ev_14567-20031105_2017.xml");
  ASSERT_TRUE(std::filesystem::exists(log));
  EXPECT_EQ(std::system(("xmllint --noout '" + log + "'").c_str()), 0);

  tes2::effects::particlesDisabled() = false;
  tes2::gNoDisplay = savedNoDisplay;
  tes2::g_classManager = saved;
  registry->unregisterModule(module);
  module->release();
  registry->release();
}

}  // namespace
}  // namespace orka::ks
