// The start-up request, process-mode, music and mod-description commands on
// the application object, through the main console as scripts run them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"
#include "platform/sys/Path.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

class StartupCommands : public ::testing::Test {
 protected:
  void SetUp() override { tes2::consoleDictionary().registerCommands(gameCommandList()); }
  void TearDown() override { tes2::consoleDictionary().unregisterCommands(gameCommandList()); }
  // A script line (full access).
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }

  ks::Setup setup;
  tes2::io::OldConsole console;
};

TEST_F(StartupCommands, RequestsAndMusicAreStoredAsGiven) {
  run("game.joinServer \"10.0.0.1:14567\" 0");
  EXPECT_TRUE(setup.joinServerPending);
  EXPECT_FALSE(setup.isInternet);
  run("game.joinServer other.host 1");
  EXPECT_EQ(setup.joinServer, "other.host");
  EXPECT_TRUE(setup.isInternet);

  // Not continuing still keeps the profile, save and new flag.
  run("game.continueCampaign 0 Sam 3 1");
  EXPECT_FALSE(setup.continueCampaignPending);
  EXPECT_EQ(setup.campaignProfile, "Sam");
  EXPECT_EQ(setup.campaignId, 3);
  EXPECT_TRUE(setup.newCampaign);
  run("game.continueCampaign 1 Sam");  // three short: refused
  EXPECT_FALSE(setup.continueCampaignPending);

  run("game.continueSkirmish 1");
  run("game.hostServer 1");
  run("game.goToInterface 3");
  EXPECT_TRUE(setup.continueSkirmish);
  EXPECT_TRUE(setup.hostServer);
  EXPECT_EQ(setup.goToInterface, 3);

  run("game.setMenuMusicFilename Music/menu.ogg");
  run("game.setDebriefingMusicFilename \"Music/the end.ogg\"");
  run("game.setRentAServerUrl http://rent.example/");
  EXPECT_EQ(setup.menuMusicFilename, "Music/menu.ogg");
  EXPECT_EQ(setup.debriefingMusicFilename, "Music/the end.ogg");
  EXPECT_EQ(setup.rentAServerUrl, "http://rent.example/");
}

TEST_F(StartupCommands, HostwardenTurnsTheDisplayOffAndFreezesUseMenu) {
  run("game.useMenu 0");
  EXPECT_EQ(run("game.useMenu"), "0");
  run("game.useMenu 1");
  run("game.hostwarden 0");
  EXPECT_FALSE(setup.dedicated);
  EXPECT_FALSE(setup.displayActive);
  run("game.useMenu 0");
  EXPECT_EQ(run("game.useMenu"), "1");
  run("game.hostwarden 1");
  EXPECT_EQ(run("game.hostwarden"), "1");
}

TEST_F(StartupCommands, GameModeReadsAndWritesByName) {
  const std::pair<const char*, const char*> cases[] = {
      {"GMServer", "GMServer"},
      {"GMClientServer", "GMClientServer"},
      {"GMSingle", "GMSingle"},
      {"Server", "GMInvalid"},
      {"7", "GMInvalid"},
  };
  for (const auto& [written, read] : cases) {
    run(std::string("game.gameMode ") + written);
    EXPECT_EQ(run("game.gameMode"), read) << written;
  }
}

TEST_F(StartupCommands, ObjectiveModeIsStoredAsConquest) {
  run("game.serverGamePlayMode GPM_OBJECTIVEMODE");
  EXPECT_EQ(setup.gamePlayMode, 2);
  // The mode the command line forces wins over a script's.
  setup.commandLineGamePlayMode = 2;
  run("game.serverGamePlayMode GPM_TDM");
  EXPECT_EQ(setup.gamePlayMode, 2);
  EXPECT_EQ(setup.serverSettings.gamePlayMode, 2);
}

TEST_F(StartupCommands, LevelsAndLevelFolder) {
  run("game.addLevel Dune");
  run("game.addLevel Dune");
  EXPECT_EQ(setup.mapList, (std::vector<std::string>{"Dune", "Dune"}));
  EXPECT_EQ(run("game.gameLevelPath"), "kestal/levels/guadalCanal/");
  run("game.gameLevelPath \"anything/at all\"");
  EXPECT_EQ(setup.gameLevelPath, "anything/at all");
}

// Records what the start stage asked of it.
class RequestMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void continueSkirmish() override { asked.push_back("skirmish"); }
  void continueCampaign(const std::string& profile, int32_t id, bool fresh) override {
    asked.push_back("campaign " + profile + " " + std::to_string(id) + (fresh ? " new" : ""));
  }
  void joinServer(const std::string& address, bool internet) override {
    asked.push_back("join " + address + (internet ? " internet" : " lan"));
  }
  void hostServer() override { asked.push_back("host"); }
  void goToInterface(int32_t id) override { asked.push_back("interface " + std::to_string(id)); }

  std::vector<std::string> asked;
};

TEST_F(StartupCommands, TheStartStageTakesTheFirstPendingRequestOnly) {
  auto* menu = new RequestMenu;
  setup.menu.reset(menu);
  run("game.goToInterface 3");
  run("game.continueSkirmish 1");
  run("game.joinServer \"a b\" 1");
  setup.handleStartupRequests();
  EXPECT_EQ(menu->asked, (std::vector<std::string>{"skirmish"}));
  EXPECT_EQ(setup.goToInterface, 3);
  setup.handleStartupRequests();
  setup.handleStartupRequests();
  EXPECT_EQ(menu->asked, (std::vector<std::string>{"skirmish", "join a b internet", "interface 3"}));
  EXPECT_EQ(setup.goToInterface, -1);

  // Without the menus in use, or on a dedicated server without a game, nothing is taken.
  run("game.continueCampaign 1 Sam 2 0");
  run("game.useMenu 0");
  setup.handleStartupRequests();
  run("game.useMenu 1");
  run("game.hostwarden 1");
  setup.handleStartupRequests();
  EXPECT_EQ(menu->asked.size(), 3u);
  EXPECT_TRUE(setup.continueCampaignPending);
}

// A mod tree: the scan runs each mod's "init.con" into that mod's record.
class StartupModCommands : public StartupCommands {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    folder.emplace(dir.str());
    files.emplace();
    StartupCommands::SetUp();
  }
  void TearDown() override {
    StartupCommands::TearDown();
    files.reset();
    folder.reset();
    orka::platform::clearPathCache();
  }

  orka::test::TempDir dir{"orka-startup-commands"};
  std::optional<InFolder> folder;
  std::optional<FolderFileManager> files;
};

TEST_F(StartupModCommands, TheScanFilesEachModsTextsAndKeepsTheSettingsFolder) {
  dir.write("Mods/A/init.con",
            "game.customGameName Alpha\n"
            "game.customGameVersion 1.2\n"
            "game.customGameUrl http://alpha.example/\n"
            "game.customGameInfo \"A mod\"\n"
            "game.settingsPath Mods/A/Settings/\n"
            "game.addModServerInfoIcon alpha Menu/alpha.tga\n");
  run("game.customGameName Active");
  ASSERT_TRUE(setup.loadModList());
  ASSERT_EQ(setup.modList.size(), 1u);
  const ModInfo& a = setup.modList[0];
  EXPECT_EQ(a.customGameName, "Alpha");
  EXPECT_EQ(a.customGameVersion, "1.2");
  EXPECT_EQ(a.customGameUrl, "http://alpha.example/");
  EXPECT_EQ(a.customGameInfo, "A mod");
  EXPECT_EQ(run("game.customGameName"), "Active");
  EXPECT_EQ(run("game.settingsPath"), "mods/Kestal/");
  EXPECT_EQ(setup.getServerInfoPicture("ALPHA"), "Menu/alpha.tga");

  // Outside the scan the settings folder follows the command.
  run("game.settingsPath mods/Other/");
  EXPECT_EQ(run("game.settingsPath"), "mods/Other/");
}

}  // namespace
}  // namespace orka::ks
