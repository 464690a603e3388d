// The create-game page: its registered names, the game type and rotation
// lists, the settings round trip, hosting with its checks and the host
// reporting services. Levels come from a small level tree on disk.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "engine/iofile/Win32FileSystem.h"
#include "glyx/StringData.h"
#include "menus/HostPage.h"
#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "menus/LevelList.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/common/TempDir.h"
#include "tests/menus/MenusTestSupport.h"
#include "tests/menus/pages/HostDoubles.h"

namespace orka::menus::testing {
namespace {

using glyx::KsListBoxData;

// Folder name and the files under it.
struct FixtureLevel {
  const char* folder;
  std::vector<const char*> files;
};

// Alpha_Ridge is read first, so the game types come as CTF, Conquest, ObjectiveMode.
const std::vector<FixtureLevel> c_levels = {
    {"Alpha_Ridge", {"GameTypes/CTF.con"}},
    {"Bay", {"GameTypes/Conquest.con", "Menu/thumbnail.tga"}},
    {"Cove", {"GameTypes/Conquest.con", "Menu/Load.tga", "Menu/thumbnail.dds"}},
    {"Dune", {"GameTypes/Conquest.con"}},
    {"Echo", {"GameTypes/ObjectiveMode.con"}},
};

class HostPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().string().empty());
    const std::string levelsPath = folder.path().string() + "/Kestal/Levels/";
    for (const FixtureLevel& level : c_levels) {
      for (const char* file : level.files) {
        const std::filesystem::path path = levelsPath + level.folder + "/" + file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
      }
    }
    disk = new tes2::io::Win32FileSystem();
    levels = std::make_unique<LevelList>(LevelSources{disk, {}, {}});
    levels->scanLevelsFolder(levelsPath);
    ASSERT_EQ(levels->getLevelCount(), c_levels.size());

    system.init();
    page.setLinks({&menu, &application, &join, &options, &info, &reporting});
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }
  void TearDown() override {
    levels.reset();
    disk->release();
  }

  // Runs a registered function as a menu file would.
  bool call(const std::string& path) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(path.c_str()));
    EXPECT_NE(function, nullptr) << path;
    return function ? function->call(system) : false;
  }
  static std::vector<std::string> entries(const KsListBoxData& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.getColumnCount(); ++i) names.push_back(list.getCellText(3, static_cast<unsigned>(i)));
    return names;
  }
  std::string picturePath(const std::string& level, const std::string& file) const {
    return "../../" + folder.path().string() + "/Kestal/Levels/" + level + "/Menu/" + file;
  }
  // The create-game screen opened with the given rotation (display names) chosen in order.
  void chooseRotation(std::initializer_list<const char*> names) {
    page.initCreateGame();
    for (const char* name : names) {
      page.levelsList->setSelected(page.levelsList->findCell(3, name));
      ASSERT_TRUE(call("Host/Create/AddLevel"));
    }
  }
  void typeText(glyx::StringData* data, const char* text) {
    ASSERT_NE(data, nullptr);
    data->setString(system, text);
  }

  test::TempDir folder{"hostpage"};
  tes2::io::Win32FileSystem* disk = nullptr;
  std::unique_ptr<LevelList> levels;
  glyx::testing::SoundSystem system;
  RecordingHostMenu menu;
  FakeApplication application;
  RecordingJoinPage join;
  RecordingOptionsPage options;
  RecordingInfoPage info;
  RecordingReporting reporting;
  HostPage page;
};

TEST_F(HostPageTest, DataListsAndFunctionsAreRegisteredUnderTheirPaths) {
  for (const char* path :
       {"Host/Create/LevelPicture", "Host/Create/ServerName", "Host/Create/NrOfRounds", "Host/Create/Dedicated",
        "Host/Create/Password", "Host/Create/AttackerTicketsModifier", "Host/Create/Coop/CoopAiSkill",
        "Host/Create/Coop/CoopCpu", "Host/Lan/ShowLanHostDisconnectConfirm",
        "Host/Internet/ShowInternetHostDisconnectConfirm", "Host/Internet/HostInternetGame", "Host/Lan/HostLanGame",
        "Host/Create/ScrollDownSelectedLevelsList", "Host/Create/MoveDownLevelsList"})
    EXPECT_NE(system.find(path), nullptr) << path;
  EXPECT_EQ(system.find("Host/Create/LevelsList"), page.levelsList);
  EXPECT_EQ(system.find("Host/Create/GameTypeList"), page.gameTypeList);

  // Bound data writes the page's own variables.
  dynamic_cast<glyx::Data*>(system.find("Host/Create/Coop/CoopCpu"))->setFloat(system, 40);
  EXPECT_EQ(page.coopCpu, 40);

  // Level lists: icon, name at 8, an unfilled row at 200, the hidden key; the game types one row less.
  for (KsListBoxData* list : {page.levelsList, page.selectedLevelsList}) {
    ASSERT_EQ(list->rows.size(), 4u);
    EXPECT_EQ(list->rows[1]->position, 8);
    EXPECT_EQ(list->rows[2]->position, 200);
    EXPECT_FALSE(list->rows[3]->visible);
  }
  ASSERT_EQ(page.gameTypeList->rows.size(), 3u);
  EXPECT_FALSE(page.gameTypeList->rows[2]->visible);
  EXPECT_TRUE(call("Host/Create/ScrollUpLevelsList"));  // no list box bound: still true
}

TEST_F(HostPageTest, OpeningTheScreenListsGameTypesWithConquestSelectedAndItsLevels) {
  application.settingsFile.maxPlayers = 24;
  application.settingsFile.dedicated = true;
  EXPECT_TRUE(call("Host/Create/InitCreateGame"));

  EXPECT_EQ(page.gameTypeList->getColumnCount(), 3);
  EXPECT_EQ(page.gameTypeList->getCellText(2, 0), "CTF");
  EXPECT_EQ(page.gameTypeList->selected, 1);
  EXPECT_EQ(page.gameTypeList->getWideCellText(0, 2), u"ObjectiveMode");
  EXPECT_EQ(entries(*page.levelsList), (std::vector<std::string>{"BAY", "COVE", "DUNE"}));
  EXPECT_EQ(page.levelsList->getWideCellText(1, 0), u"BAY");
  EXPECT_EQ(page.levelsList->selected, 0);
  EXPECT_EQ(page.gameType, 2);
  // The first level's picture shows.
  EXPECT_EQ(page.levelPicture, picturePath("Bay", "thumbnail.tga"));
  EXPECT_STREQ(page.levelPictureData->text(), page.levelPicture.c_str());
  // Settings loaded, but the page never opens as a dedicated host.
  EXPECT_EQ(page.maxPlayers, 24);
  EXPECT_FALSE(page.dedicated);
  EXPECT_TRUE(page.initialised);

  // A second opening only refreshes the remembered selections.
  page.levelsList->setSelected(2);
  application.settingsFile.maxPlayers = 8;
  page.initCreateGame();
  EXPECT_EQ(page.lastLevelsSelection, "DUNE");
  EXPECT_EQ(page.maxPlayers, 24);
}

TEST_F(HostPageTest, ChoosingAnotherGameTypeEmptiesBothListsAndSelectsTheFirstLevel) {
  chooseRotation({"COVE"});
  ASSERT_EQ(entries(*page.selectedLevelsList), std::vector<std::string>{"COVE"});
  page.levelsList->setSelected(1);

  page.gameTypeList->setSelected(0);  // CTF
  EXPECT_TRUE(call("Host/Create/SelectGameType"));
  EXPECT_EQ(entries(*page.levelsList), std::vector<std::string>{"ALPHA RIDGE"});
  EXPECT_EQ(page.selectedLevelsList->getColumnCount(), 0);
  EXPECT_EQ(page.levelsList->selected, 0);
  EXPECT_EQ(page.gameType, 1);

  page.gameTypeList->setSelected(2);
  page.selectGameType();
  EXPECT_EQ(page.gameType, 5);  // the page keeps objective mode
}

TEST_F(HostPageTest, MovingLevelsKeepsASelectionByTheListsRules) {
  page.initCreateGame();
  glyx::KsNewListBoxNode box;
  page.levelsList->boundList = &box;

  // The last entry: the new last is selected and the list scrolls up.
  page.levelsList->setSelected(2);
  box.commands.clear();
  page.addLevel();
  EXPECT_EQ(entries(*page.levelsList), (std::vector<std::string>{"BAY", "COVE"}));
  EXPECT_EQ(page.levelsList->selected, 1);
  EXPECT_EQ(std::vector<int>(box.commands.begin(), box.commands.end()),
            (std::vector<int>{glyx::c_selectionChanged, glyx::c_scrollUp}));
  EXPECT_EQ(entries(*page.selectedLevelsList), std::vector<std::string>{"DUNE"});
  EXPECT_EQ(page.selectedLevelsList->selected, 0);
  EXPECT_EQ(page.selectedLevelsList->getWideCellText(1, 0), u"DUNE");
  EXPECT_TRUE(page.selectedListActive);
  EXPECT_EQ(menu.sounds.back(), "ok");

  // Entry 0 of a longer list: no selection is left.
  page.levelsList->setSelected(0);
  page.addLevel();
  EXPECT_EQ(page.levelsList->selected, -1);
  EXPECT_EQ(entries(*page.selectedLevelsList), (std::vector<std::string>{"DUNE", "BAY"}));
  EXPECT_EQ(page.selectedLevelsList->selected, 1);

  // Nothing selected: nothing moves.
  const size_t sounds = menu.sounds.size();
  page.addLevel();
  EXPECT_EQ(page.levelsList->getColumnCount(), 1);
  EXPECT_EQ(menu.sounds.size(), sounds);

  // Removing the last rotation entry selects the new last one there.
  page.removeLevel();
  EXPECT_EQ(entries(*page.selectedLevelsList), std::vector<std::string>{"DUNE"});
  EXPECT_EQ(page.selectedLevelsList->selected, 0);
  EXPECT_EQ(entries(*page.levelsList), (std::vector<std::string>{"COVE", "BAY"}));
  EXPECT_EQ(page.levelsList->selected, 1);
  EXPECT_FALSE(page.selectedListActive);
  page.levelsList->boundList = nullptr;
}

TEST_F(HostPageTest, MovingRotationEntriesUpAndDown) {
  chooseRotation({"BAY", "COVE", "DUNE"});
  KsListBoxData& rotation = *page.selectedLevelsList;
  const std::vector<std::string> start{"BAY", "COVE", "DUNE"};

  rotation.setSelected(0);
  EXPECT_TRUE(call("Host/Create/MoveUpLevelsList"));
  rotation.setSelected(2);
  EXPECT_TRUE(call("Host/Create/MoveDownLevelsList"));
  EXPECT_EQ(entries(rotation), start);
  EXPECT_EQ(rotation.selected, 2);

  rotation.setSelected(1);
  page.moveUpLevelsList();
  EXPECT_EQ(entries(rotation), (std::vector<std::string>{"COVE", "BAY", "DUNE"}));
  EXPECT_EQ(rotation.selected, 0);
  EXPECT_EQ(rotation.getWideCellText(1, 0), u"COVE");
  page.moveDownLevelsList();  // into the middle: inserted
  page.moveDownLevelsList();  // onto the end: appended
  EXPECT_EQ(entries(rotation), (std::vector<std::string>{"BAY", "DUNE", "COVE"}));
  EXPECT_EQ(rotation.getWideCellText(1, 2), u"COVE");
  EXPECT_EQ(rotation.selected, 2);
}

TEST_F(HostPageTest, SelectingInEitherListShowsThatLevelsPictureAndDeselectsTheOther) {
  chooseRotation({"COVE"});
  page.levelsList->setSelected(0);  // BAY
  page.selectedListActive = false;
  page.lastLevelsSelection.clear();
  page.selectLevel();
  EXPECT_EQ(page.levelPicture, picturePath("Bay", "thumbnail.tga"));
  EXPECT_EQ(page.selectedLevelsList->selected, 1);  // past its one entry

  page.selectedLevelsList->setSelected(0);
  page.refreshLevelPicture();  // the levels list still has a selection: it is asked, and ignores it once
  EXPECT_FALSE(page.selectedListActive);
  page.levelsList->setSelected(-1);
  page.selectedListActive = true;
  page.refreshLevelPicture();
  EXPECT_EQ(page.levelPicture, picturePath("Cove", "thumbnail.dds"));
  EXPECT_EQ(page.levelsList->selected, 2);
}

TEST_F(HostPageTest, SettingsAreSavedWithTheirConversionsAndTheWelcomeLines) {
  application.settingsFile.serverPort = 15000;  // not on the page: kept
  application.settingsFile.welcomeLineCount = 2;
  application.settingsFile.welcomeLines[0] = "hello";
  application.settingsFile.welcomeLines[1] = "rules";
  application.settingsFile.gamePlayMode = 5;
  page.loadSettings();
  EXPECT_EQ(page.gameType, 5);
  EXPECT_EQ(info.count, 2);
  EXPECT_EQ(info.lines[1], "rules");

  typeText(page.serverNameData, "typed");
  application.settingsFile.serverName = "From file";
  page.loadSettings();
  EXPECT_EQ(page.serverName, "From file");
  EXPECT_STREQ(page.serverNameData->text(), "typed");

  page.numberOfRounds = 0;
  page.friendlyFire = 30;
  info.count = 3;
  info.lines[2] = "third";
  page.saveSettings();
  const ks::ServerSettings& saved = application.settingsFile;
  EXPECT_EQ(saved.gamePlayMode, 2);
  EXPECT_EQ(saved.numberOfRounds, -1);
  EXPECT_EQ(saved.soldierFriendlyFire, 30);
  EXPECT_EQ(saved.vehicleFriendlyFire, 30);
  EXPECT_EQ(saved.serverPort, 15000);
  EXPECT_EQ(saved.welcomeLineCount, 3);
  EXPECT_EQ(saved.welcomeLines[2], "third");
  for (int mode : {1, 3, 4}) {
    page.gameType = mode;
    page.saveSettings();
    EXPECT_EQ(application.settingsFile.gamePlayMode, mode);
  }
}

TEST_F(HostPageTest, HostingOverLanWithNoGameRunningStartsTheServerInPlace) {
  ks::ServerSettings& file = application.settingsFile;
  file.maxPlayers = 32;
  file.scoreLimit = 10;
  file.gameTime = 0;
  file.gameStartDelay = 20;
  file.soldierFriendlyFire = 50;
  file.ticketRatio = 100;
  file.objectiveAttackerTicketsMod = 100;
  file.numberOfRounds = 5;
  file.spawnTime = 20;
  chooseRotation({"COVE", "BAY", "DUNE"});
  typeText(page.serverNameData, "My server");
  typeText(page.passwordData, "secret");

  EXPECT_TRUE(call("Host/Lan/HostLanGame"));

  EXPECT_EQ(application.mapListText,
            "game.addLevel Cove\ngame.addLevel Bay\ngame.addLevel Dune\ngame.setCurrentLevel Bay\n");
  EXPECT_EQ(application.currentLevel, "Cove");
  EXPECT_EQ(application.scripts, std::vector<std::string>{"settings/Settings/maplist.con"});
  EXPECT_EQ(application.settingsFile.soldierFriendlyFire, 50);
  EXPECT_EQ(application.settingsFile.vehicleFriendlyFire, 50);
  EXPECT_EQ(application.settingsFile.serverName, "My server");
  EXPECT_EQ(application.settingsFile.password, "secret");
  EXPECT_FALSE(application.settingsFile.internet);
  EXPECT_EQ(application.playMode, 2);
  EXPECT_TRUE(application.restarts.empty());

  ASSERT_EQ(application.starts.size(), 1u);
  const ServerStart& start = application.starts[0];
  EXPECT_EQ(start.maxPlayers, 32);
  EXPECT_EQ(start.scoreLimit, 10);
  EXPECT_EQ(start.gameTime, 0);
  EXPECT_FLOAT_EQ(start.gameStartDelay, 20);
  EXPECT_FLOAT_EQ(start.roundStartDelay, 20);
  EXPECT_FLOAT_EQ(start.soldierFriendlyFire, 0.5f);
  EXPECT_FLOAT_EQ(start.vehicleFriendlyFire, 0.5f);
  EXPECT_FLOAT_EQ(start.ticketRatio, 1.0f);
  EXPECT_FLOAT_EQ(start.attackerTicketRatio, 1.0f);
  EXPECT_EQ(start.numberOfRounds, 5);
  EXPECT_EQ(start.spawnTime, 20);
  EXPECT_EQ(start.password, "secret");
  EXPECT_FALSE(start.freeCamera);
  EXPECT_FALSE(application.menuActive);
  EXPECT_EQ(info.briefings, 1);

  // The loading screen of the first level.
  EXPECT_EQ(menu.sessionKind, 3);
  EXPECT_EQ(menu.requestedMode, 3);
  EXPECT_EQ(menu.loadingTextKey, "Cove");
  EXPECT_EQ(join.errorText, u"BRIEFING_LOADING Cove");
  EXPECT_EQ(join.infoText, u"LOADING_PRESS_ESCAPE_TO_CANCEL");
  EXPECT_EQ(join.loadPicture, "../../" + folder.path().string() + "/Kestal/Levels/Cove/Menu/Load.tga");
  EXPECT_EQ(join.loadState, 1);
  EXPECT_EQ(join.transitionEffect, 2);
  ASSERT_NE(levels->getCurrent(), nullptr);
  EXPECT_EQ(levels->getCurrent()->folderName, "Cove");
  EXPECT_EQ(options.calls, (std::vector<std::string>{"save", "loadOptions"}));
  EXPECT_TRUE(menu.errors.empty());
}

TEST_F(HostPageTest, ObjectiveModeIsHostedAsConquest) {
  page.initCreateGame();
  page.gameTypeList->setSelected(2);
  page.selectGameType();
  page.levelsList->setSelected(0);
  page.addLevel();
  EXPECT_TRUE(page.hostInternetGame());
  EXPECT_EQ(application.playMode, 2);
  EXPECT_EQ(page.gameType, 2);
  EXPECT_EQ(application.settingsFile.gamePlayMode, 2);
  EXPECT_TRUE(application.settingsFile.internet);
}

TEST_F(HostPageTest, ADedicatedHostOrARunningGameRestartsTheProgram) {
  for (bool dedicated : {true, false}) {
    SCOPED_TRACE(dedicated);
    application.restarts.clear();
    application.gameRunning = !dedicated;
    page.initialised = false;
    chooseRotation({"BAY"});
    page.dedicated = dedicated;
    EXPECT_TRUE(page.hostLanGame());
    EXPECT_EQ(application.restarts, std::vector<std::string>{"+hostServer 1 +config Profiles/Custom/ServerSettings.con|"});
    EXPECT_TRUE(application.starts.empty());
    EXPECT_EQ(application.dedicated, dedicated);
    EXPECT_EQ(application.settingsFile.dedicated, dedicated);
    EXPECT_EQ(menu.sessionKind, 3);
    EXPECT_EQ(application.mapListText, "game.addLevel Bay\ngame.setCurrentLevel Bay\n");
  }
}

TEST_F(HostPageTest, RefusedSettingsShowTheirErrorAndHostNothing) {
  struct Case {
    const char* serverName;
    const char* password;
    int maxPlayers;
    bool withRotation;
    const char* error;  // none: hosted
  };
  const Case cases[] = {
      {"Srv", "a b", 32, true, "ERROR_PASSWORD"},
      {"Srv", "ab ", 32, true, "ERROR_PASSWORD"},
      {"Srv", " ab", 32, true, nullptr},
      {"Srv", "ab", 0, true, "ERROR_MAX_PLAYERS"},
      {"Srv", "ab", 32, false, "ERROR_SERVER_LIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.password) + " " + std::to_string(c.maxPlayers));
    application = FakeApplication();
    menu = RecordingHostMenu();
    page.initialised = false;
    if (c.withRotation)
      chooseRotation({"DUNE"});
    else
      page.initCreateGame();
    application.mapList = {"Stale"};
    page.maxPlayers = c.maxPlayers;
    typeText(page.serverNameData, c.serverName);
    typeText(page.passwordData, c.password);

    const bool lan = call("Host/Lan/HostLanGame");
    EXPECT_EQ(page.password, c.password);
    if (!c.error) {
      EXPECT_TRUE(lan);
      EXPECT_EQ(application.starts.size(), 1u);
      continue;
    }
    EXPECT_FALSE(lan);
    EXPECT_EQ(menu.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(menu.sounds.back(), "invalid");
    EXPECT_EQ(menu.sessionKind, -1);
    EXPECT_TRUE(application.starts.empty());
    EXPECT_TRUE(application.mapListText.empty());
    EXPECT_EQ(application.saves, 0);
    EXPECT_EQ(application.mapList.empty(), std::string(c.error) == "ERROR_SERVER_LIST");
    EXPECT_TRUE(call("Host/Internet/HostInternetGame"));  // the internet button answers true regardless
  }
}

// The page keeps the player's own settings in his profile; the program's
// "ServerSettings.con" is the dedicated server's and is never named.
TEST_F(HostPageTest, HostingReadsAndWritesTheProfilesOwnSettingsFile) {
  chooseRotation({"BAY"});
  ASSERT_TRUE(page.hostLanGame());
  ASSERT_FALSE(application.files.empty());
  for (const std::string& file : application.files)
    EXPECT_TRUE(file == "read Profiles/Custom/ServerSettings.con" || file == "save Profiles/Custom/ServerSettings.con")
        << file;
  EXPECT_NE(std::find(application.files.begin(), application.files.end(), "save Profiles/Custom/ServerSettings.con"),
            application.files.end());
}

// Another program on the settings' game port: hosting stops with a message
// before anything is written or started. A running game may hold the port
// itself, and the restart frees it, so that case is not asked.
TEST_F(HostPageTest, AHeldGamePortRefusesHostingWithAMessage) {
  application.settingsFile.ip = "127.0.0.1";
  application.settingsFile.serverPort = 15123;
  chooseRotation({"BAY"});
  application.portFree = false;
  EXPECT_FALSE(page.hostLanGame());
  EXPECT_EQ(application.portsAsked, std::vector<std::string>{"127.0.0.1:15123"});
  EXPECT_EQ(menu.errors, std::vector<std::string>{"ERROR_PORT_IN_USE"});
  EXPECT_EQ(menu.sounds.back(), "invalid");
  EXPECT_EQ(application.saves, 0);
  EXPECT_TRUE(application.starts.empty());
  EXPECT_TRUE(application.restarts.empty());
  EXPECT_TRUE(application.mapListText.empty());

  application.portsAsked.clear();
  application.gameRunning = true;
  EXPECT_TRUE(page.hostLanGame());
  EXPECT_TRUE(application.portsAsked.empty());
  EXPECT_EQ(application.restarts.size(), 1u);
}

TEST_F(HostPageTest, AnEmptyServerNameBecomesTheComputerNameBeforeThePasswordCheck) {
  std::string computer;
  if (!platform::computerName(computer)) GTEST_SKIP() << "no computer name here";
  chooseRotation({"BAY"});
  typeText(page.serverNameData, "");
  typeText(page.passwordData, "a b");
  EXPECT_FALSE(page.hostLanGame());
  EXPECT_EQ(page.serverName, computer);
  EXPECT_EQ(menu.errors, std::vector<std::string>{"ERROR_PASSWORD"});
}

TEST_F(HostPageTest, WhileAGameLoadsTheHostButtonsAskForConfirmationFirst) {
  chooseRotation({"BAY"});
  menu.sessionKind = 2;
  join.loadState = 1;

  EXPECT_TRUE(page.hostLanGame());
  EXPECT_EQ(page.lanDisconnectConfirm, 1);
  EXPECT_EQ(menu.sounds.back(), "cancel");
  EXPECT_EQ(application.saves, 0);

  // Asked once: the next press hosts and the state stays.
  EXPECT_TRUE(page.hostLanGame());
  EXPECT_EQ(page.lanDisconnectConfirm, 1);
  EXPECT_EQ(application.restarts.size(), 0u);
  EXPECT_EQ(application.starts.size(), 1u);

  // Confirmed through the menu files' data: reset, then hosted.
  join.loadState = 1;
  menu.sessionKind = 2;
  dynamic_cast<glyx::Data*>(system.find("Host/Internet/ShowInternetHostDisconnectConfirm"))->setFloat(system, 2);
  EXPECT_TRUE(call("Host/Internet/HostInternetGame"));
  EXPECT_EQ(page.internetDisconnectConfirm, 0);
  EXPECT_EQ(application.starts.size(), 2u);
  EXPECT_TRUE(page.hostInternet);
}

TEST_F(HostPageTest, ReportingSwitchesTheServicesOfTheChosenNetwork) {
  page.stopReporting();
  EXPECT_TRUE(reporting.calls.empty());

  EXPECT_TRUE(page.startReporting("10.0.0.2", 14567, false));
  EXPECT_EQ(reporting.calls,
            (std::vector<std::string>{"host 10.0.0.2", "port 14567", "start lan", "stop gamespy", "stop ase"}));
  reporting.calls.clear();
  EXPECT_TRUE(page.startReporting("10.0.0.2", 14568, true));
  EXPECT_EQ(reporting.calls,
            (std::vector<std::string>{"host 10.0.0.2", "port 14568", "start gamespy", "start ase", "stop lan"}));
  reporting.calls.clear();
  page.stopReporting();
  EXPECT_EQ(reporting.calls, (std::vector<std::string>{"stop gamespy", "stop ase", "stop lan"}));
}

}  // namespace
}  // namespace orka::menus::testing
