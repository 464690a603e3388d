// The client commands through a console: the chat settings and their
// refusals, the appearance values and blend names, the campaign statistics
// record filled from save files, the application's operations through a
// recording host, and the active player's commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/world/IGame.h"
#include "engine/world/Player.h"
#include "game/module/CampaignStatistics.h"
#include "game/module/ChatHudAppearance.h"
#include "game/module/ClientCommandHost.h"
#include "game/module/GameConsoleObjects.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "menus/ChatSettings.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/game/module/SetupDouble.h"
#include "tests/game/module/StubGame.h"

namespace orka::ks {
namespace {

using menus::ChatSettings;
using menus::IChatMessageList;
using menus::IChatSettingsHost;
using menus::IGeneralOptionsWriter;
using tes2::Vec3;

// What the application hands the menu host: the main console, the player manager and the game object.
class GameChatHost : public IChatSettingsHost {
 public:
  void print(const std::string& text) override { tes2::io::getMainConsole()->print(text); }
  bool findPlayer(int32_t playerId, std::string& name) override {
    tes2::world::IPlayer* player =
        tes2::world::g_playerManager ? tes2::world::g_playerManager->getPlayerById(playerId) : nullptr;
    if (player) name = player->getName();
    return player != nullptr;
  }
  bool gameExists() override { return tes2::world::g_game != nullptr; }
};

class RecordingList : public IChatMessageList {
 public:
  void clearLines() override { calls.push_back("clear"); }
  void setRenderCacheLines(int32_t lines) override { calls.push_back("cache " + std::to_string(lines)); }
  void layOut(int32_t chat, int32_t gameInfo, int32_t kill) override {
    calls.push_back("layout " + std::to_string(chat) + " " + std::to_string(gameInfo) + " " + std::to_string(kill));
  }
  std::vector<std::string> calls;
};

class CountingWriter : public IGeneralOptionsWriter {
 public:
  void save() override { ++saves; }
  int saves = 0;
};

class FakeMenu : public IMenuHost {
 public:
  std::string getActiveModName() override { return {}; }
  std::string getModNameOfLevel(const std::string&) override { return {}; }
  void levelLoaded() override {}
  void localPlayerObjectAdded(tes2::world::IObject*) override {}
  // Opaque to the game layer: any address stands for the list.
  KsListBoxData* getChatList() override { return hasList ? reinterpret_cast<KsListBoxData*>(&list) : nullptr; }
  ChatSettings* getChatSettings() override { return &chat; }
  CampaignStatistics* getCampaignStatistics() override { return &stats; }
  ChatHudAppearance* getAppearance() override { return &look; }
  void sayAll(const std::string& text) override { calls.push_back("sayAll " + text); }
  void showDebugMessage(const std::string& text, int32_t kind) override {
    calls.push_back("debug " + text + " " + std::to_string(kind));
  }
  void refreshTeamDisplay() override { calls.push_back("team display"); }

  GameChatHost chatHost;
  RecordingList list;
  CountingWriter writer;
  ChatSettings chat{&chatHost, &list, &writer};
  CampaignStatistics stats;
  ChatHudAppearance look;
  bool hasList = true;
  std::vector<std::string> calls;
};

// Keeps values as the application does and writes each operation into a log.
class RecordingHost : public IClientCommandHost {
 public:
  bool& clientSwitch(ClientSwitch which) override { return switches[which]; }
  std::string& menuName(MenuName which) override { return names[which]; }
  float& intensityScale() override { return intensity; }
  int32_t& gamePlayMode() override { return mode; }
  bool hasLocalPlayers() override { return localPlayers; }
  float getViewDistance() override { return viewDistance; }
  void setViewDistance(float distance) override { viewDistance = distance; }
  void setWorldBorderFog(bool on) override { log("worldBorderFog", on); }
  bool getWorldBorderFog() override { return false; }
  void createBillboards() override { log("createBillboards"); }
  void addLanguageRunTimeDirectory(const std::string& folder) override { log("language " + folder); }
  void setNameTagDistance(float distance, float scope) override {
    log("nameTags " + std::to_string(static_cast<int>(distance)) + " " + std::to_string(static_cast<int>(scope)));
  }
  void setBeforeSpawnCameraPosition(int32_t team, const Vec3& at) override {
    spawnCameraTeams.push_back(team);
    spawnCamera = at;
  }
  void debugShowFullSoldier(bool show) override { log("fullSoldier", show); }
  void debugAddWeaponToSoldier(const std::string& name) override { log("weapon " + name); }
  void debugShowAllVehicleNameTags(bool show) override { log("vehicleNameTags", show); }
  void setRemoteConsoleCurrentLine(const std::string& text) override { log("remoteLine [" + text + "]"); }
  void setToolActive(const std::string& name, bool on) override { log("tool " + name, on); }
  void unactivateAllTools() override { log("no tools"); }

  void log(const std::string& what, bool on) { calls.push_back(what + (on ? " 1" : " 0")); }
  void log(const std::string& what) { calls.push_back(what); }

  std::map<ClientSwitch, bool> switches;
  std::map<MenuName, std::string> names;
  float intensity = 1.0f;
  int32_t mode = 1;
  bool localPlayers = false;
  float viewDistance = 0.0f;
  std::vector<int32_t> spawnCameraTeams;
  Vec3 spawnCamera;
  std::vector<std::string> calls;
};

class AnsweringGame : public test::StubGame {
 public:
  explicit AnsweringGame(tes2::InterfaceId extra = tes2::world::IID_IGame) : m_extra(extra) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame || iid == m_extra ? this : nullptr;
  }

 private:
  tes2::InterfaceId m_extra;
};

class ClientCommandsTest : public tes2::io::test::FileManagerFolderTest {
 protected:
  static void SetUpTestSuite() {
    // Other suites of this program may have registered the list already.
    if (!tes2::consoleDictionary().findCommand("chat", "chatInfo"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    tes2::world::g_playerManager = new tes2::world::PlayerManager();
    setup.menu = &menu;
    g_gameSetup = &setup;
    g_clientCommandHost = &host;
    m_printedFrom = mainConsole().getOutputLines().size();
  }
  void TearDown() override {
    for (KsPlayer* p : m_players) {
      tes2::world::g_playerManager->removePlayer(p);
      p->release();
    }
    tes2::world::g_playerManager->release();
    tes2::world::g_playerManager = nullptr;
    tes2::world::g_game = nullptr;
    g_gameSetup = nullptr;
    g_clientCommandHost = nullptr;
    tes2::io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }

  static tes2::io::OldConsole& mainConsole() { return *tes2::io::getMainConsole(); }
  std::string typed(const std::string& line, tes2::ConsoleAccess access = tes2::c_totalAccess) {
    std::string result;
    console.execute(line, result, access);
    return result;
  }
  // The main console's lines since the last call.
  std::vector<std::string> printed() {
    const auto& lines = mainConsole().getOutputLines();
    std::vector<std::string> out(lines.begin() + static_cast<long>(std::min(m_printedFrom, lines.size())), lines.end());
    m_printedFrom = lines.size();
    return out;
  }
  KsPlayer* addPlayer(int32_t id, const std::string& name, int32_t team) {
    auto* p = new KsPlayer();
    p->setId(id);
    p->setName(name);
    p->setTeam(team);
    tes2::world::g_playerManager->addPlayer(p);
    m_players.push_back(p);
    return p;
  }

  FakeMenu menu;
  SetupDouble setup;
  RecordingHost host;
  tes2::io::OldConsole console;
  std::vector<KsPlayer*> m_players;
  size_t m_printedFrom = 0;
};

using Lines = std::vector<std::string>;

TEST_F(ClientCommandsTest, ChatSizesAreCheckedTogetherAndRefusalsArePrinted) {
  const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12";
  EXPECT_EQ(typed("chat.setChatHistory 4 4 4", 1), "");
  EXPECT_EQ(printed(), Lines{});
  EXPECT_EQ(typed("chat.chatInfo"), "number of lines used: 12\nchat message history size: 4\n"
                                    "gameInfo message history size: 4\nkill message history size: 4\n");
  // Forced: each size clears, lays out and saves even though the values were stored first.
  EXPECT_EQ(menu.list.calls, (Lines{"cache 12", "clear", "layout 4 4 4", "cache 12", "clear", "layout 4 4 4",
                                    "cache 12", "clear", "layout 4 4 4", "cache 12"}));
  EXPECT_EQ(menu.writer.saves, 0) << "without a game nothing is written";

  const struct {
    const char* line;
    std::string printed;
  } refused[] = {
      {"chat.setChatHistory 5 4 4", tooHigh},
      {"chat.setChatHistory 0 6 6", "Error: Each value must be at least 1!"},
      {"chat.setChatHistory 2147483647 2147483647 3", tooHigh},
      {"chat.killMessageSize 0", "Error: Value must be at least 1!"},
      {"chat.setKillMessageSize 5", tooHigh},
      {"chat.oldChatListHistory 12", "Error: You are using the new chat list style! Please swicth first!"},
      {"chat.oldChatListHistory 13", tooHigh},
      {"chat.oldChatListHistory 0", "Error: Value has to be at least 1!"},
  };
  for (const auto& c : refused) {
    menu.list.calls.clear();
    EXPECT_EQ(typed(c.line), "") << c.line;
    EXPECT_EQ(printed(), Lines{c.printed}) << c.line;
    EXPECT_EQ(menu.list.calls, Lines{}) << c.line;
  }
  EXPECT_EQ(typed("chat.killMessageSize"), "4");
  // The current length again prints nothing in either style.
  EXPECT_EQ(typed("chat.oldChatListHistory 8"), "");
  EXPECT_EQ(printed(), Lines{});

  // From 4/2/3 one size at a time cannot reach 8/2/2; all at once can.
  typed("chat.setChatHistory 4 2 3");
  typed("chat.chatMessageSize 8");
  EXPECT_EQ(printed(), Lines{tooHigh});
  EXPECT_EQ(typed("chat.chatMessageSize"), "4");
  typed("chat.setChatHistory 8 2 2");
  EXPECT_EQ(typed("chat.chatMessageSize"), "8");
}

TEST_F(ClientCommandsTest, ChatStyleTimeRadioAndSaving) {
  AnsweringGame game;
  tes2::world::g_game = &game;
  menu.list.calls.clear();
  typed("chat.oldChatListStyle 1");
  typed("chat.oldChatListStyle 1");
  EXPECT_EQ(printed(), Lines{"Switching to old chatlist style!"});
  EXPECT_EQ(menu.list.calls, (Lines{"cache 8", "clear"})) << "the second switch clears nothing";
  EXPECT_EQ(menu.writer.saves, 2) << "the style is saved each time";

  typed("chat.chatMessageSize 3");
  EXPECT_EQ(printed(), Lines{"Error: You are using the old chat list style!"});
  EXPECT_EQ(typed("chat.chatMessageSize"), "4");
  typed("chat.setChatHistory 3 3 3");
  EXPECT_EQ(printed(), Lines{"Error: You are using the old chat list style!"});
  typed("chat.oldChatListHistory 12");
  EXPECT_EQ(typed("chat.oldChatListHistory"), "12");
  EXPECT_EQ(typed("chat.setOldChatListStyle 0"), "");
  EXPECT_EQ(printed(), Lines{"Switching to new chatlist style!"});

  const struct {
    const char* value;
    const char* stored;
  } times[] = {{"30", "10"}, {"0.5", "1"}, {"-4", "1"}, {"nan", "1"}, {"7.5", "7.5"}};
  for (const auto& t : times) {
    typed(std::string("chat.timeUntilMessageRemoved ") + t.value);
    EXPECT_EQ(typed("chat.timeUntilMessageRemoved"), t.stored) << t.value;
  }

  typed("chat.setIgnoreRadioAudioAndText 1");
  EXPECT_EQ(typed("chat.getIgnoreRadioAudioAndText"), "ignore radio text: 1\nignore radio audio: 1\n");
  typed("chat.setIgnoreRadioText 0");  // the options file's form
  EXPECT_EQ(typed("chat.ignoreRadioText"), "0");
  EXPECT_EQ(typed("chat.ignoreRadioAudio"), "1");

  tes2::world::g_game = nullptr;
  const int saves = menu.writer.saves;
  typed("chat.ignoreRadioAudio 0");
  EXPECT_EQ(menu.writer.saves, saves) << "without a game nothing is written";
}

TEST_F(ClientCommandsTest, IgnoreListTakesKnownPlayersOnceAndForgetsDepartedOnes) {
  addPlayer(3, "Able", 1);
  KsPlayer* baker = addPlayer(5, "Baker Two", 2);
  typed("chat.addToIgnoreList 3", 1);
  typed("chat.addToIgnoreList 5");
  typed("chat.addToIgnoreList 3");
  typed("chat.addToIgnoreList 42");
  EXPECT_EQ(printed(), (Lines{"Error: Player is already ignored!", "Error: Could not locate player: 42"}));
  EXPECT_EQ(typed("chat.ignoreList"), "id: 3 name: Able\nid: 5 name: Baker Two\n");

  tes2::world::g_playerManager->removePlayer(baker);
  EXPECT_EQ(typed("chat.ignoreList"), "id: 3 name: Able\n");
  EXPECT_EQ(menu.chat.ignoreList(), std::vector<int32_t>{3});
  typed("chat.removeFromIgnoreList 9");
  typed("chat.removeFromIgnoreList 3");
  EXPECT_EQ(printed(), Lines{});
  EXPECT_EQ(typed("chat.ignoreList"), "");
}

TEST_F(ClientCommandsTest, ChatNeedsTheMenu) {
  setup.menu = nullptr;
  EXPECT_EQ(typed("chat.chatInfo"), "Unknown object or method!");
  g_gameSetup = nullptr;
  EXPECT_EQ(typed("chat.setChatHistory 4 4 4"), "Unknown object or method!");
}

TEST_F(ClientCommandsTest, BlendNamesReadAndWrite) {
  const struct {
    const char* set;
    int32_t stored;
    const char* read;
  } cases[] = {
      {"src_alpha", 7, "SRC_ALPHA"},    {"DSTALPHA", 9, "DST_ALPHA"},  {"DST_ALPHA", 0, ""},
      {"One_Minus_Dst_Color", 6, "ONE_MINUS_DST_COLOR"},             {"ZERO", 1, "ZERO"},
      {"SRC_ALPHA_SATURATE", 11, "SRC_ALPHA_SATURATE"},              {"purple", 0, ""},
  };
  for (const auto& c : cases) {
    typed(std::string("game.chatSrcBlendFunc ") + c.set);
    EXPECT_EQ(menu.look.srcBlend, c.stored) << c.set;
    EXPECT_EQ(typed("game.chatSrcBlendFunc"), c.read) << c.set;
  }
  typed("game.chatDstBlendFunc DSTALPHA");
  EXPECT_EQ(typed("game.chatDstBlendFunc"), "DST_ALPHA");
  typed("game.chatDstBlendFunc DST_ALPHA");
  EXPECT_EQ(typed("game.chatDstBlendFunc"), "");
  for (int32_t value : {-1, 12}) EXPECT_EQ(blendFuncName(value), "") << value;
  EXPECT_EQ(typed("game.chatSrcBlendFunc", 1), "Unauthorised method!");
}

TEST_F(ClientCommandsTest, AppearanceValuesAndTheirConditions) {
  EXPECT_EQ(typed("game.axisChatColor"), "0.644531/0.101563/0.101563");
  EXPECT_EQ(typed("game.alliedChatColor"), "0/0.292969/0.59375");
  typed("game.normalChatColor 2/-1/0.5");  // not clamped
  EXPECT_EQ(typed("game.normalChatColor"), "2/-1/0.5");
  typed("game.setCameraBlink 0.25 -1");
  typed("game.setSonarRotationSpeed 3.1415927");
  typed("game.setKoreanYTextOffset -2");
  EXPECT_EQ(menu.look.cameraBlink[0], 0.25f);
  EXPECT_EQ(menu.look.cameraBlink[1], -1.0f);
  EXPECT_NEAR(menu.look.sonarRotationSpeedByPi, 1.0f, 1e-6f);
  EXPECT_EQ(menu.look.koreanYTextOffset, -2.0f);
  EXPECT_EQ(typed("game.setPlayerBlink 1"), "Too few arguments, the min no of arguments is 2!");

  typed("game.chatOutline 1");
  EXPECT_EQ(typed("game.chatOutline"), "1");
  menu.hasList = false;
  EXPECT_EQ(typed("game.chatOutline"), "Unknown object or method!") << "the menu exists, its list not yet";
  typed("game.chatSrcBlendFunc ONE");
  EXPECT_EQ(menu.look.srcBlend, 2) << "kept by the menu for its list to come";
  setup.menu = nullptr;
  EXPECT_EQ(typed("game.axisChatColor"), "Unknown object or method!");
}

// The campaign file as the save writes it: places and totals, then the total maps.
std::string campaignFile() {
  return "playerStats.setFirstPlace 2\nplayerStats.setSecondPlace 1\nplayerStats.setThirdPlace 0\n"
         "playerStats.setTotDeaths 7\nplayerStats.setTotKills 12\nplayerStats.setTotCaptures 3\n"
         "playerStats.setTotDefences 4\nplayerStats.setTotAttacks 5\nplayerStats.setTotTKs 1\n"
         "playerStats.setTotScore 40\nplayerStats.setTotVehicleDestroyed Tank 2\n"
         "playerStats.setTotVehicleDestroyed Tank 9\nplayerStats.setTotBulletsFired \"Long Rifle\" 120\n"
         "playerStats.setTotBulletsGivingDamage \"Long Rifle\" 31\n";
}

TEST_F(ClientCommandsTest, CampaignFileRestoresPlacesAndTotals) {
  writeDiskFile("save/Profile/1/campaign.con", campaignFile());
  std::string output;
  ASSERT_TRUE(console.run(path("save/Profile/1/campaign"), {}, output));
  EXPECT_EQ(console.getOutputLines().size(), 0u) << output;
  const CampaignStatistics& s = menu.stats;
  EXPECT_EQ((std::vector<int32_t>{s.firstPlace, s.secondPlace, s.thirdPlace, s.totDeaths, s.totKills, s.totCaptures,
                                  s.totDefences, s.totAttacks, s.totTKs, s.totScore}),
            (std::vector<int32_t>{2, 1, 0, 7, 12, 3, 4, 5, 1, 40}));
  EXPECT_EQ(s.totVehicleDestroyed, (std::map<std::string, int32_t>{{"Tank", 2}})) << "the first count stays";
  EXPECT_EQ(s.totBulletsFired, (std::map<std::string, int32_t>{{"Long Rifle", 120}}));
  EXPECT_EQ(s.totBulletsGivingDamage, (std::map<std::string, int32_t>{{"Long Rifle", 31}}));

  EXPECT_EQ(typed("playerStats.setKills 1 2"), "Too many arguments, the max no of arguments is 1!");
  EXPECT_EQ(menu.stats.kills, 0);
  EXPECT_EQ(typed("playerStats.setKills 1", 1), "Unauthorised method!");
  setup.menu = nullptr;
  EXPECT_EQ(typed("playerStats.setKills 1"), "Unknown object or method!");
}

TEST_F(ClientCommandsTest, RoundFileOfThePlayerRunsWithoutErrors) {
  AnsweringGame server(tes2::world::IID_IGameServer);
  tes2::world::g_game = &server;
  KsPlayer* player = addPlayer(1, "Able", 1);
  player->roundStats().kills = 6;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(m_root.c_str()), 0);
  const bool saved = player->saveLevelStats("Profile", 2, "Harbour");
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_TRUE(saved);
  const std::string text = readDiskFile("save/Profile/2/Harbour.con");
  ASSERT_NE(text.find("playerStats.setObjectiveTKs"), std::string::npos) << text;
  // The campaign's score and level number follow the level, before the round's result.
  EXPECT_EQ(text.rfind("playerStats.setCurrentLevel Harbour\nplayerStats.setCampaignScores 0\n"
                       "playerStats.setMissionNr -1\nplayerStats.setVictoryType ", 0), 0u) << text;

  std::string output;
  ASSERT_TRUE(console.run(path("save/Profile/2/Harbour"), {}, output));
  EXPECT_EQ(console.getOutputLines().size(), 0u) << output;
  EXPECT_EQ(menu.stats.currentLevel, "Harbour");
  EXPECT_EQ(menu.stats.kills, 6);
}

TEST_F(ClientCommandsTest, ApplicationOperationsGoThroughTheHost) {
  // The application picks the entry; the command hands the team on as given.
  for (int team : {0, 1, 5}) typed("game.setBeforeSpawnCameraPosition " + std::to_string(team) + " 1/2/3");
  EXPECT_EQ(host.spawnCameraTeams, (std::vector<int32_t>{0, 1, 5}));
  EXPECT_EQ(host.spawnCamera, (Vec3{1, 2, 3}));

  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"game.showVersion", ""},
      {"game.menuMain Main.con", ""},
      {"game.menuMain", "Main.con"},
      {"game.gamePlayMode GPM_TDM", ""},
      {"game.gamePlayMode", "GPM_TDM"},
      {"game.gamePlayMode nonsense", ""},
      {"game.gamePlayMode", "GPM_CQ"},
      {"game.intensityScale 0.3", ""},
      {"game.intensityScale", "0.3"},
      {"game.mouseLook 0", ""},
      {"game.mouseLook", "0"},
      {"game.getNameTagDistance", ""},
      {"game.setNameTagDistance 80 400", ""},
      {"game.worldBorderFog 0", ""},
      {"game.addLanguageRunTimeDirectory German", ""},
      {"game.debugShowFullSoldier 1", ""},
      {"game.debugAddWeaponToSoldier Colt", ""},
      {"game.debugShowAllVehicleNameTags 1", ""},
      {"game.createBillboards", ""},
      {"toolHandler.setToolActive Ruler 1", ""},
      {"toolHandler.unactivateAllTools", ""},
      {"debug.doNotDisplayErrorWindow", "0"},
      {"debug.doNotDisplayErrorWindow 1", ""},
      {"debug.doNotDisplayErrorWindow", "1"},
      {"game.useHud 0", ""},
      {"game.debugCallbackDisabled 1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
  EXPECT_EQ(host.calls, (Lines{"nameTags 80 400", "worldBorderFog 0", "language German", "fullSoldier 1",
                               "weapon Colt", "vehicleNameTags 1", "createBillboards", "tool Ruler 1", "no tools"}));
  EXPECT_FALSE(host.switches[ClientSwitch::UseHud]);
  EXPECT_TRUE(host.switches[ClientSwitch::DebugCallbackDisabled]);

  g_clientCommandHost = nullptr;
  EXPECT_EQ(typed("game.menuMain"), "Unknown object or method!");
  EXPECT_EQ(typed("game.showVersion"), "") << "always there";
}

TEST_F(ClientCommandsTest, ViewDistanceRunsOnlyFromArchivedScripts) {
  ASSERT_TRUE(tes2::io::writeFlatArchive(path("Archives/scripts.tsa"), {{"scripts/view.con", "game.viewDistance 900\n"}},
                                        true));
  ASSERT_TRUE(m_manager->mountArchive(path("Archives"), "scripts.tsa"));
  writeDiskFile("loose/view.con", "game.viewDistance 300\n");
  std::string output;
  ASSERT_TRUE(console.run(path("loose/view"), {}, output));
  EXPECT_EQ(host.viewDistance, 0.0f);
  EXPECT_EQ(typed("game.viewDistance 300"), "Unauthorised method!");
  ASSERT_TRUE(console.run("scripts/view", {}, output));
  EXPECT_EQ(host.viewDistance, 900.0f);
}

TEST_F(ClientCommandsTest, ClientCommandsReachTheMenuAndTheRemoteConsoleLine) {
  EXPECT_EQ(typed("GAME.SAYALL hi", 1), "");
  EXPECT_EQ(typed("debug.debugOutputMessage text 5", 1), "");
  EXPECT_EQ(typed("debug.outputServerMessage a b", 1), "Too many arguments, the max no of arguments is 1!");
  EXPECT_EQ(menu.calls, (Lines{"sayAll hi", "debug text 5"}));
  EXPECT_EQ(typed("game.setRemoteConsoleCurrentLine", 1), "");
  EXPECT_EQ(typed("game.setRemoteConsoleCurrentLine \"say hello\"", 1), "");
  EXPECT_EQ(host.calls, (Lines{"remoteLine []", "remoteLine [say hello]"}));

  // Without a network game the votes are not there; the lists need a game.
  EXPECT_EQ(typed("game.voteMap 1", 1), "Unknown object or method!");
  EXPECT_EQ(typed("game.listPlayers", 1), "Unknown object or method!");
  AnsweringGame game;
  tes2::world::g_game = &game;
  EXPECT_EQ(typed("game.listPlayers 1", 1), "Too many arguments, the max no of arguments is 0!");
  EXPECT_EQ(typed("game.buddyList", 1), "Unknown object or method!") << "no HUD in this menu";
  EXPECT_EQ(typed("debug.debriefing 1", 1), "Unknown object or method!");
}

TEST_F(ClientCommandsTest, SpeakWithoutLocalPlayersDoesNothing) {
  AnsweringGame game;
  tes2::world::g_game = &game;
  EXPECT_EQ(typed("debug.speak 2 abc greeting"), "");
  EXPECT_EQ(typed("debug.speak 2 abc"), "Too few arguments, the min no of arguments is 3!");
  EXPECT_EQ(typed("debug.setDebugFreeCameraEnter 1"), "");
  tes2::world::g_game = nullptr;
  EXPECT_EQ(typed("debug.setDebugFreeCameraEnter 1"), "Unknown object or method!");
}

TEST_F(ClientCommandsTest, ActivePlayerCommands) {
  EXPECT_EQ(typed("player.team"), "Unknown object or method!") << "no active player yet";
  KsPlayer* local = addPlayer(1, "Able", 1);
  tes2::world::g_playerManager->setLocalPlayer(local);
  local->setSpawnGroup(3);
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"player.team 1", ""},       {"player.spawnGroup", "3"}, {"player.team 2", ""},
      {"player.spawnGroup", "0"},  {"player.team", "2"},       {"player.kit 99", ""},
      {"player.kit", "99"},        {"player.isAlive 0", ""},   {"player.isAlive", "0"},
      {"player.vehicleHp", "-1"},  {"player.vehicleHp 50", ""}, {"player.vehicleHp", "-1"},
      {"player.debugStats", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
  EXPECT_EQ(menu.calls, (Lines{"team display", "team display"}));

  // The manager may keep a removed player chosen: the commands must not reach it.
  tes2::world::g_playerManager->removePlayer(local);
  tes2::world::g_playerManager->setActivePlayer(local);
  EXPECT_EQ(typed("player.team"), "Unknown object or method!");
}

}  // namespace
}  // namespace orka::ks
