// The server settings commands on the application's record, through the
// main console as the settings file runs them: clamps, the game play mode a
// command line forces, connection types by name, the welcome lines and the
// save of what was just set.
#include <gtest/gtest.h>

#include <string>

#include "app/Setup.h"
#include "engine/io/OldConsole.h"
#include "tests/app/SettingsFiles.h"

namespace orka::ks {
namespace {

class ServerSettingsCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.dir.ok()); }
  // A script line (full access).
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }

  test::SettingsWorld world;
  ks::Setup setup;
  tes2::io::OldConsole console;
};

TEST_F(ServerSettingsCommands, NumbersAreClampedWhereTheRecordSaysSo) {
  const struct {
    const char* line;
    const char* read;
    const char* expected;
  } cases[] = {
      {"game.serverMaxPlayers 100", "game.serverMaxPlayers", "64"},
      {"game.serverMaxPlayers 64", "game.serverMaxPlayers", "64"},
      {"game.serverMaxPlayers -5", "game.serverMaxPlayers", "-5"},
      {"game.serverNumReservedSlots -3", "game.serverNumReservedSlots", "0"},
      {"game.serverNumReservedSlots 4", "game.serverNumReservedSlots", "4"},
      {"game.serverKickBack 0.25", "game.serverKickBack", "0.25"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(run(each.line), "");
    EXPECT_EQ(run(each.read), each.expected) << each.line;
  }
}

TEST_F(ServerSettingsCommands, DedicatedSetsTheApplicationsFlagToo) {
  run("game.serverDedicated 1");
  EXPECT_TRUE(setup.dedicated);
  EXPECT_EQ(run("game.serverDedicated"), "1");
  run("game.serverDedicated 0");
  EXPECT_FALSE(setup.dedicated);
  EXPECT_FALSE(setup.serverSettings.dedicated);
}

TEST_F(ServerSettingsCommands, GamePlayModeGoesToTheRecordAndTheApplication) {
  run("game.serverGamePlayMode GPM_OBJECTIVEMODE");
  EXPECT_EQ(run("game.serverGamePlayMode"), "GPM_CQ");
  EXPECT_EQ(run("game.gamePlayMode"), "GPM_CQ");

  ASSERT_TRUE(setup.applyOptions("+gamePlayMode CTF"));
  for (const char* any : {"GPM_TDM", "GPM_OBJECTIVEMODE", "Nothing"}) {
    run(std::string("game.serverGamePlayMode ") + any);
    EXPECT_EQ(run("game.serverGamePlayMode"), "GPM_CTF") << any;
    EXPECT_EQ(run("game.gamePlayMode"), "GPM_CTF") << any;
  }
}

TEST_F(ServerSettingsCommands, AConnectionTypeThatIsNoneKeepsTheStoredOne) {
  run("game.serverMaxAllowedConnectionType CTModem56Kbps");
  EXPECT_EQ(run("game.serverMaxAllowedConnectionType"), "CTModem56Kbps");
  run("game.serverMaxAllowedConnectionType Modem");
  EXPECT_EQ(run("game.serverMaxAllowedConnectionType"), "CTModem56Kbps");
}

TEST_F(ServerSettingsCommands, WelcomeLinesAreTakenInOrderFromZeroToNine) {
  setup.serverSettings.welcomeLineCount = 0;
  run("game.setServerWelcomeMessage 1 Early");
  EXPECT_EQ(setup.serverSettings.welcomeLineCount, 0);
  run("game.setServerWelcomeMessage 0 Hello_World");
  EXPECT_EQ(setup.serverSettings.welcomeLines[0], "Hello World");
  run("game.setServerWelcomeMessage 0 Again");
  EXPECT_EQ(setup.serverSettings.welcomeLines[0], "Hello World");
  for (int i = 1; i < 10; ++i) run("game.setServerWelcomeMessage " + std::to_string(i) + " line_" + std::to_string(i));
  run("game.setServerWelcomeMessage 10 Eleventh");
  run("game.setServerWelcomeMessage -1 Negative");
  EXPECT_EQ(setup.serverSettings.welcomeLineCount, 10);
  EXPECT_EQ(setup.serverSettings.welcomeLines[9], "line 9");

  // Reading a line back is not possible through the console.
  for (const char* index : {"0", "9", "10", "-1"})
    EXPECT_EQ(run(std::string("game.getServerWelcomeMessage ") + index), "") << index;
  EXPECT_EQ(setup.serverSettings.welcomeLines[0], "Hello World");
  EXPECT_EQ(setup.serverSettings.welcomeLineCount, 10);
}

TEST_F(ServerSettingsCommands, SaveWritesWhatWasJustSet) {
  setup.serverSettings.resetToDefaults();
  setup.serverSettings.welcomeLineCount = 0;
  run("game.serverName \"Harbour Nights\"");
  run("game.serverMaxPlayers 24");
  run("game.setServerWelcomeMessage 0 Be_nice");
  EXPECT_EQ(run("game.saveServerSettings"), "");
  const std::string file = world.read("mods/Kestal/Settings/ServerSettings.con");
  EXPECT_EQ(file.rfind("game.serverName \"Harbour Nights\"\n", 0), 0u) << file;
  EXPECT_NE(file.find("game.serverMaxPlayers 24\n"), std::string::npos) << file;
  EXPECT_NE(file.find("game.setServerWelcomeMessage 0 \"Be nice\"\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("game.setServerWelcomeMessage 1 "), std::string::npos) << file;
}

}  // namespace
}  // namespace orka::ks
