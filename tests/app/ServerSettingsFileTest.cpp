#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/SettingsScript.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/app/SettingsFiles.h"

namespace orka::ks {
namespace {

std::vector<std::string> s_errors;
void recordError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  s_errors.push_back(message);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class ServerSettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.dir.ok());
    s_errors.clear();
    tes2::setDebugHandler(tes2::DTError, recordError);
  }
  void TearDown() override { tes2::setDebugHandler(tes2::DTError, nullptr); }
  std::string file() const { return world.read("mods/Kestal/Settings/ServerSettings.con"); }

  test::SettingsWorld world;
  ks::Setup setup;
};

TEST_F(ServerSettingsFile, WritesEveryLineInOrder) {
  ServerSettings settings;
  settings.resetToDefaults();
  settings.serverName = "Harbour";
  settings.password = "pw";
  settings.gamePlayMode = 7;
  settings.kickBack = 0.5f;
  settings.welcomeLines = {"one", "two", "three", "not counted"};
  settings.welcomeLineCount = 3;
  setup.saveServerSettings(settings);

  const char* expected =
      "game.serverName \"Harbour\"\n"
      "game.serverDedicated 0\n"
      "game.serverGamePlayMode GPM_CQ\n"
      "game.serverGameTime 0\n"
      "game.serverMaxPlayers 32\n"
      "game.serverScoreLimit 0\n"
      "game.serverInternet 1\n"
      "game.serverNumberOfRounds 5\n"
      "game.serverSpawnTime 20\n"
      "game.serverSpawnDelay 3\n"
      "game.serverGameStartDelay 20\n"
      "game.serverGameRoundStartDelay 10\n"
      "game.serverSoldierFriendlyFire 100\n"
      "game.serverVehicleFriendlyFire 100\n"
      "game.serverTicketRatio 100\n"
      "game.serverAlliedTeamRatio 1\n"
      "game.serverAxisTeamRatio 1\n"
      "game.serverCoopAiSkill 75\n"
      "game.serverCoopCpu 20\n"
      "game.serverPassword \"pw\"\n"
      "game.serverReservedPassword \"\" 0\n"
      "game.setServerWelcomeMessage 0 \"one\"\n"
      "game.setServerWelcomeMessage 1 \"two\"\n"
      "game.setServerWelcomeMessage 2 \"three\"\n"
      "game.serverBandwidthChokeLimit 0\n"
      "game.serverMaxAllowedConnectionType CTLanT1\n"
      "game.serverAllowNoseCam 1\n"
      "game.serverFreeCamera 0\n"
      "game.serverExternalViews 1\n"
      "game.serverAutoBalanceTeams 0\n"
      "game.serverNameTagDistance 50\n"
      "game.serverNameTagDistanceScope 300\n"
      "game.serverKickBack 0.500000\n"
      "game.serverKickBackOnSplash 0.000000\n"
      "game.serverSoldierFriendlyFireOnSplash 100\n"
      "game.serverVehicleFriendlyFireOnSplash 100\n"
      "game.serverIP \"\"\n"
      "game.serverPort 14567\n"
      "game.serverHitIndication 1\n"
      "game.serverTKPunishMode 0\n"
      "game.serverCrossHairCenterPoint 1\n"
      "game.serverDeathCameraType 1\n"
      "game.serverContentCheck 0\n"
      "game.serverEventLogging 0\n"
      "game.serverEventLogCompression 0\n"
      "game.objectiveAttackerTicketsMod 100\n";
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(linesOf(file()).size(), 46u);
  ASSERT_FALSE(s_errors.empty());
  EXPECT_EQ(s_errors.front(), "The game type is not defined and is not defult(=GPM_CQ).");
  // The file holds passwords.
  EXPECT_EQ(modeOf(world.dir.at("mods/Kestal/Settings/ServerSettings.con")), 0600);
}

TEST_F(ServerSettingsFile, RunIntoAResetRecordGivesEveryFieldBack) {
  ServerSettings saved;
  saved.serverName = "My Server";
  saved.dedicated = true;
  saved.gamePlayMode = 3;
  saved.gameTime = 25;
  saved.maxPlayers = 48;
  saved.scoreLimit = 7;
  saved.internet = false;
  saved.numberOfRounds = 2;
  saved.spawnTime = 11;
  saved.spawnDelay = 4;
  saved.gameStartDelay = 21;
  saved.roundStartDelay = 12;
  saved.soldierFriendlyFire = 40;
  saved.vehicleFriendlyFire = 41;
  saved.ticketRatio = 150;
  saved.alliedTeamRatio = 2;
  saved.axisTeamRatio = 3;
  saved.coopAiSkill = 90;
  saved.coopCpu = 30;
  saved.password = "secret";
  saved.reservedPassword = "vip";
  saved.reservedSlots = 4;
  saved.autoBalanceTeams = true;
  saved.nameTagDistance = 60;
  saved.nameTagDistanceScope = 250;
  saved.bandwidthChokeLimit = 9000;
  saved.maxAllowedConnectionType = 2;
  saved.allowNoseCam = false;
  saved.freeCamera = true;
  saved.externalViews = false;
  saved.kickBack = 0.25f;
  saved.kickBackOnSplash = 1.5f;
  saved.soldierFriendlyFireOnSplash = 60;
  saved.vehicleFriendlyFireOnSplash = 70;
  saved.welcomeLines = {"first line", "second"};
  saved.welcomeLineCount = 2;
  saved.ip = "10.0.0.2";
  saved.serverPort = 14600;
  saved.hitIndication = false;
  saved.tkPunishMode = true;
  saved.crossHairCenterPoint = false;
  saved.deathCameraType = 2;
  saved.contentCheck = 1;
  saved.eventLogging = true;
  saved.eventLogCompression = true;
  saved.objectiveAttackerTicketsMod = 80;
  setup.saveServerSettings(saved);

  setup.serverSettings = ServerSettings();
  setup.dedicated = false;
  ServerSettings loaded = setup.loadServerSettings();
  EXPECT_EQ(loaded.serverName, saved.serverName);
  EXPECT_EQ(loaded.dedicated, saved.dedicated);
  EXPECT_TRUE(setup.dedicated);
  EXPECT_EQ(loaded.gamePlayMode, saved.gamePlayMode);
  EXPECT_EQ(setup.gamePlayMode, saved.gamePlayMode);
  EXPECT_EQ(loaded.gameTime, saved.gameTime);
  EXPECT_EQ(loaded.maxPlayers, saved.maxPlayers);
  EXPECT_EQ(loaded.scoreLimit, saved.scoreLimit);
  EXPECT_EQ(loaded.internet, saved.internet);
  EXPECT_EQ(loaded.numberOfRounds, saved.numberOfRounds);
  EXPECT_EQ(loaded.spawnTime, saved.spawnTime);
  EXPECT_EQ(loaded.spawnDelay, saved.spawnDelay);
  EXPECT_EQ(loaded.gameStartDelay, saved.gameStartDelay);
  EXPECT_EQ(loaded.roundStartDelay, saved.roundStartDelay);
  EXPECT_EQ(loaded.soldierFriendlyFire, saved.soldierFriendlyFire);
  EXPECT_EQ(loaded.vehicleFriendlyFire, saved.vehicleFriendlyFire);
  EXPECT_EQ(loaded.ticketRatio, saved.ticketRatio);
  EXPECT_EQ(loaded.alliedTeamRatio, saved.alliedTeamRatio);
  EXPECT_EQ(loaded.axisTeamRatio, saved.axisTeamRatio);
  EXPECT_EQ(loaded.coopAiSkill, saved.coopAiSkill);
  EXPECT_EQ(loaded.coopCpu, saved.coopCpu);
  EXPECT_EQ(loaded.password, saved.password);
  EXPECT_EQ(loaded.reservedPassword, saved.reservedPassword);
  EXPECT_EQ(loaded.reservedSlots, saved.reservedSlots);
  EXPECT_EQ(loaded.autoBalanceTeams, saved.autoBalanceTeams);
  EXPECT_EQ(loaded.nameTagDistance, saved.nameTagDistance);
  EXPECT_EQ(loaded.nameTagDistanceScope, saved.nameTagDistanceScope);
  EXPECT_EQ(loaded.bandwidthChokeLimit, saved.bandwidthChokeLimit);
  EXPECT_EQ(loaded.maxAllowedConnectionType, saved.maxAllowedConnectionType);
  EXPECT_EQ(loaded.allowNoseCam, saved.allowNoseCam);
  EXPECT_EQ(loaded.freeCamera, saved.freeCamera);
  EXPECT_EQ(loaded.externalViews, saved.externalViews);
  EXPECT_FLOAT_EQ(loaded.kickBack, saved.kickBack);
  EXPECT_FLOAT_EQ(loaded.kickBackOnSplash, saved.kickBackOnSplash);
  EXPECT_EQ(loaded.soldierFriendlyFireOnSplash, saved.soldierFriendlyFireOnSplash);
  EXPECT_EQ(loaded.vehicleFriendlyFireOnSplash, saved.vehicleFriendlyFireOnSplash);
  EXPECT_EQ(loaded.welcomeLineCount, 2);
  EXPECT_EQ(loaded.welcomeLines[0], "first line");
  EXPECT_EQ(loaded.welcomeLines[1], "second");
  EXPECT_EQ(loaded.ip, saved.ip);
  EXPECT_EQ(loaded.serverPort, saved.serverPort);
  EXPECT_EQ(loaded.hitIndication, saved.hitIndication);
  EXPECT_EQ(loaded.tkPunishMode, saved.tkPunishMode);
  EXPECT_EQ(loaded.crossHairCenterPoint, saved.crossHairCenterPoint);
  EXPECT_EQ(loaded.deathCameraType, saved.deathCameraType);
  EXPECT_EQ(loaded.contentCheck, saved.contentCheck);
  EXPECT_EQ(loaded.eventLogging, saved.eventLogging);
  EXPECT_EQ(loaded.eventLogCompression, saved.eventLogCompression);
  EXPECT_EQ(loaded.objectiveAttackerTicketsMod, saved.objectiveAttackerTicketsMod);
}

TEST_F(ServerSettingsFile, LoadingAppliesTheNameAndPasswordRules) {
  std::string host;
  platform::computerName(host);
  struct Case {
    std::string nameLine;
    std::string passwordLine;
    std::string name;
    size_t passwordLength;
  } cases[] = {
      // Passwords stay whole: a cut one would open the server to its shorter form.
      {"game.serverName My_Server", "game.serverPassword " + std::string(31, 'p'), "My Server", 31},
      {"game.serverName " + std::string(40, 'n'), "game.serverPassword " + std::string(32, 'p'), std::string(31, 'n'),
       32},
      {"game.serverName \"\"", "game.serverPassword short", host.empty() ? "Kestal Server" : host, 5},
  };
  for (const Case& c : cases) {
    world.dir.write("mods/Kestal/Settings/ServerSettings.con", c.nameLine + "\n" + c.passwordLine + "\n");
    ServerSettings loaded = setup.loadServerSettings();
    EXPECT_EQ(loaded.serverName, c.name) << c.nameLine;
    EXPECT_EQ(loaded.password.size(), c.passwordLength) << c.passwordLine;
  }
}

TEST_F(ServerSettingsFile, QuotesAndLineFeedsInTextsCannotAddLines) {
  ServerSettings settings;
  settings.resetToDefaults();
  settings.serverName = "Evil\"\ngame.serverPort 1";
  settings.password = "a\"b";
  settings.welcomeLines = {"hi\r\nadmin.x", "b", "c"};
  settings.welcomeLineCount = 3;
  setup.saveServerSettings(settings);
  std::vector<std::string> lines = linesOf(file());
  EXPECT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[0], "game.serverName \"Evil__game.serverPort 1\"");
  EXPECT_EQ(setup.serverSettings.serverName, "Evil  game.serverPort 1");
  EXPECT_EQ(setup.serverSettings.serverPort, 14567);
  EXPECT_EQ(setup.serverSettings.welcomeLines[0], "hi  admin.x");
}

// The game server saves before it restarts the program for another level.
TEST_F(ServerSettingsFile, TheGameServersSaveWritesTheApplicationsRecord) {
  setup.serverSettings.resetToDefaults();
  setup.serverSettings.serverName = "Harbour";
  IGameSetup& asked = setup;
  asked.saveServerSettings();
  EXPECT_EQ(file().rfind("game.serverName \"Harbour\"\n", 0), 0u) << file();
}

// A player's host settings in his profile keep their map list beside them;
// the dedicated server's (any other name) keep "Settings/maplist.con".
TEST_F(ServerSettingsFile, TheMapListLiesBesideAProfilesHostSettings) {
  const std::pair<const char*, const char*> cases[] = {
      {"ServerSettings.con", "Settings/maplist.con"},
      {"Operator.con", "Settings/maplist.con"},
      {"Servers/Harbour.con", "Settings/maplist.con"},
      {"Profiles/Custom/ServerSettings.con", "Settings/Profiles/Custom/maplist.con"},
  };
  for (const auto& [settingsFile, mapList] : cases) {
    setup.serverSettingsFile = settingsFile;
    EXPECT_EQ(setup.mapListFile(), mapList) << settingsFile;
  }
  setup.serverSettingsFile = "Profiles/Custom/ServerSettings.con";
  setup.mapList = {"Harbour"};
  setup.saveMapList("Harbour");
  EXPECT_EQ(world.read("mods/Kestal/Settings/Profiles/Custom/maplist.con"),
            "game.addLevel Harbour\ngame.setCurrentLevel Harbour\n");
}

TEST_F(ServerSettingsFile, AFileThatCannotBeWrittenLeavesTheRecord) {
  test::SettingsWorld readOnly(true);
  ::setenv("HOME", "", 1);  // no documents folder to fall back to
  setup.serverSettings.serverName = "kept";
  ServerSettings other;
  other.serverName = "new";
  setup.saveServerSettings(other);
  EXPECT_EQ(setup.serverSettings.serverName, "kept");
}

TEST_F(ServerSettingsFile, AdminSettingsHoldWhatIsEnabledForTheOwnerOnly) {
  setup.remoteAdminEnabled = true;
  setup.remoteAdminPassword = "admin pw";
  setup.remoteConsoleConfigured = true;
  setup.remoteConsoleUser = "op";
  setup.remoteConsolePassword = "x\"y";
  setup.remoteConsolePort = 4711;
  setup.adminSettingsTouched = true;
  setup.saveAdminSettings();
  EXPECT_EQ(world.read("mods/Kestal/Settings/AdminSettings.con"),
            "admin.enableRemoteAdmin \"admin pw\"\nadmin.enableRemoteConsole \"op\" \"x_y\" 4711\n");
  EXPECT_EQ(modeOf(world.dir.at("mods/Kestal/Settings/AdminSettings.con")), 0600);

  // Each load starts from nothing enabled; the file enables again what it holds.
  world.dir.write("mods/Kestal/Settings/AdminSettings.con", "");
  setup.loadAdminSettings();
  EXPECT_FALSE(setup.remoteAdminEnabled);
  EXPECT_FALSE(setup.remoteConsoleConfigured);
  setup.saveAdminSettings();
  EXPECT_EQ(world.read("mods/Kestal/Settings/AdminSettings.con"), "");
}

// A process that neither read nor changed them (a client that played no
// game) leaves the operator's file alone, byte for byte.
TEST_F(ServerSettingsFile, AdminSettingsNeverReadOrChangedAreNotWritten) {
  const std::string kept = "admin.enableRemoteConsole op secret 4711\r\nrem kept\n";
  world.dir.write("mods/Kestal/Settings/AdminSettings.con", kept);
  setup.saveAdminSettings();
  EXPECT_EQ(world.read("mods/Kestal/Settings/AdminSettings.con"), kept);
  setup.setRemoteAdminEnabled(false);
  setup.saveAdminSettings();
  // The console was never enabled in this process: its line goes, the comment stays.
  EXPECT_EQ(world.read("mods/Kestal/Settings/AdminSettings.con"), "rem kept\n");
}

// Written back, a file keeps every line the program does not own where it was;
// an owned command's lines become the generated ones at its first place.
TEST(SettingsMerge, OnlyTheOwnedCommandsLinesChange) {
  const std::vector<std::string> owned = {"a.one", "a.two", "a.gone"};
  struct Case {
    const char* old;
    const char* generated;
    const char* merged;
  } cases[] = {
      {"", "a.one 1\na.two 2\n", "a.one 1\na.two 2\n"},
      {"rem top\r\na.two 9\n\nrem mid\nA.ONE 8\nother.cmd x\n", "a.one 1\na.two 2\n",
       "rem top\r\na.two 2\n\nrem mid\na.one 1\nother.cmd x\n"},
      // A repeated command keeps its first place only; an owned one no longer written goes.
      {"a.one 7\nrem between\na.one 8\na.gone 1\n", "a.one 1\n", "a.one 1\nrem between\n"},
      // Several generated lines of one command stay together; a last line without its end gets one.
      {"  a.two 5\nrem end", "a.two 1\na.two 2\n", "a.two 1\na.two 2\nrem end\n"},
      // Only the command word counts: a comment that names a command stays.
      {"rem a.one 3\n", "a.one 1\n", "rem a.one 3\na.one 1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(mergeSettingsText(c.old, c.generated, owned), c.merged) << c.old;
}

// The server settings written back keep the operator's comments and own lines,
// and the owned values change in place.
TEST_F(ServerSettingsFile, TheOperatorsCommentsSurviveTheWriteBack) {
  world.dir.write("mods/Kestal/Settings/ServerSettings.con",
                  "rem my server, do not touch\ngame.serverName \"Old\"\nrem ports below\ngame.serverPort 14600\n");
  ServerSettings settings;
  settings.resetToDefaults();
  settings.serverName = "New";
  settings.serverPort = 14601;
  setup.saveServerSettings(settings);
  const std::vector<std::string> lines = linesOf(file());
  ASSERT_GE(lines.size(), 4u) << file();
  EXPECT_EQ(lines[0], "rem my server, do not touch");
  EXPECT_EQ(lines[1], "game.serverName \"New\"");
  EXPECT_EQ(lines[2], "rem ports below");
  EXPECT_EQ(lines[3], "game.serverPort 14601");
  EXPECT_EQ(setup.serverSettings.serverPort, 14601);
}

// A server that changed nothing writes the operator's name back as he spelt it:
// "_" for a blank, or none for the computer's name.
TEST_F(ServerSettingsFile, ANameTheServerKeptIsWrittenBackAsTheFileSpeltIt) {
  struct Case {
    const char* line;
    const char* renamed;  // the name the server goes by after the load, or null
    const char* written;
  } cases[] = {
      {"game.serverName \"Kestal_Server\"", nullptr, "game.serverName \"Kestal_Server\""},
      {"game.serverName \"\"", nullptr, "game.serverName \"\""},
      {"game.serverName \"Two Words\"", nullptr, "game.serverName \"Two Words\""},
      {"game.serverName \"Kestal_Server\"", "Harbour Nights", "game.serverName \"Harbour Nights\""},
      {"game.serverName \"\"", "Harbour", "game.serverName \"Harbour\""},
  };
  for (const Case& c : cases) {
    world.dir.write("mods/Kestal/Settings/ServerSettings.con", std::string(c.line) + "\ngame.serverPort 14600\n");
    ServerSettings settings = setup.loadServerSettings();
    if (c.renamed) settings.serverName = c.renamed;
    settings.serverPort = 14601;
    setup.saveServerSettings(settings);
    const std::vector<std::string> lines = linesOf(file());
    ASSERT_GE(lines.size(), 2u) << file();
    EXPECT_EQ(lines[0], c.written) << c.line;
    EXPECT_EQ(setup.serverSettings.serverName, c.renamed ? std::string(c.renamed) : settings.serverName) << c.line;
  }
}

}  // namespace
}  // namespace orka::ks
