// The restart with stub programs in place of Kestal and Umbrit: each notes
// its arguments and environment beside itself. The restart's waits and its
// end are recorded by the test, except where the process really ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppHosts.h"
#include "app/CommandLine.h"
#include "app/GameDisplay.h"
#include "app/SavedDisplayMode.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/AppServices.h"
#include "game/module/GameConsoleObjects.h"
#include "platform/sys/KeyStore.h"
#include "platform/sys/Process.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/DisplayModesDouble.h"
#include "tests/app/InFolder.h"
#include "tests/app/RecordingWindow.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

// The key store of every test in this program lives in a folder of its own, never the user's.
const bool s_keyStoreIsolated = [] {
  static test::TempDir keys{"keys"};
  ::setenv("XDG_CONFIG_HOME", keys.str().c_str(), 1);
  return true;
}();

const char* const c_stub =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\"); name=$(basename \"$0\")\n"
    "env > \"$here/$name.env\"\n"
    "printf '%s\\0' \"$@\" > \"$here/$name.tmp\" && mv \"$here/$name.tmp\" \"$here/$name.argv\"\n";


class Restart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_keyStoreIsolated);
    ASSERT_TRUE(dir.ok());
    // Other tests of this program switch the renderer off.
    tes2::gNoDisplay = false;
    std::filesystem::create_directories("bin");
    std::filesystem::create_directories("mods/Kestal");
    for (const char* name : {"bin/Kestal", "bin/Umbrit"}) {
      std::ofstream(name) << c_stub;
      std::filesystem::permissions(name, std::filesystem::perms::owner_all);
    }
    setup.session.programFolder = dir.at("bin/");
    setup.session.displayModes = &modes;
    setup.session.createWindow = [this] { return new RecordingWindow(journal); };
    setup.session.sleep = [this](int32_t ms) { journal.push_back("sleep " + std::to_string(ms)); };
    setup.session.exitProcess = [this](int code) { journal.push_back("exit " + std::to_string(code)); };
    // The test goes on where the program would have become the restarter: the stub runs beside it.
    setup.session.replaceProgram = [this](const std::vector<std::string>& argv, const std::vector<std::string>& env) {
      journal.push_back("replace " + std::filesystem::path(argv[0]).filename().string());
      return platform::startProcess(argv, env);
    };
    tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void TearDown() override { tes2::consoleDictionary().unregisterCommands(gameCommandList()); }

  void run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
  }
  // The arguments the stub got (after its own path), once it has run.
  std::vector<std::string> ranWith(const std::string& name) {
    const std::string path = dir.at("bin/" + name + ".argv");
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> args;
    std::string all = test::readWholeFile(path), arg;
    std::istringstream in(all);
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    std::filesystem::remove(path);
    return args;
  }
  std::string environmentOf(const std::string& name) { return test::readWholeFile(dir.at("bin/" + name + ".env")); }

  test::TempDir dir{"restart"};
  InFolder here{dir.str()};
  FolderFileManager files;
  DisplayModesDouble modes;
  std::vector<std::string> journal;
  tes2::io::OldConsole console;
  ks::Setup setup;
};

TEST_F(Restart, ExitAtRestartLeavesOnlyTheRestartMark) {
  GTEST_FLAG_SET(death_test_style, "fast");
  setup.session.exitProcess = nullptr;
  EXPECT_EXIT(
      {
        run("game.exitAtRestart 1");
        run("game.restartKestalexe");
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(test::readWholeFile("Kestal.pid"), "-1");
  EXPECT_FALSE(std::filesystem::exists("bin/Kestal.env"));
  EXPECT_FALSE(std::filesystem::exists("bin/Umbrit.env"));
}

TEST_F(Restart, DedicatedServerStartsItselfAfterTwoSeconds) {
  setup.dedicated = true;
  setup.displayActive = false;
  setup.restartKestalexe("", "");
  EXPECT_EQ(ranWith("Kestal"), std::vector<std::string>{"+game Kestal +restart 1 +dedicated 1 "});
  EXPECT_EQ(journal, (std::vector<std::string>{"sleep 2000", "sleep 1000", "exit 0"}));
  EXPECT_EQ(test::readWholeFile("Kestal.pid"), "-1");
  EXPECT_FALSE(std::filesystem::exists(c_displayModeFile));
  EXPECT_TRUE(modes.stored.empty());
}

TEST_F(Restart, HostingAsDedicatedFromTheMenuAlsoRestartsItself) {
  struct HostingMenu final : IKsMenu {
    bool getFullscreenMap() override { return false; }
    void toggleFullscreenMap() override {}
    void toggleDebugMap() override {}
    bool isHosting() override { return true; }
  };
  setup.menu = std::make_unique<HostingMenu>();
  setup.hostAsDedicated = true;
  setup.restartKestalexe("+hostServer 1", "");
  EXPECT_EQ(ranWith("Kestal"), std::vector<std::string>{"+game Kestal +restart 1 +dedicated 1 +hostServer 1"});
  EXPECT_FALSE(std::filesystem::exists(c_displayModeFile));
  EXPECT_FALSE(std::filesystem::exists("bin/Umbrit.env"));
}

TEST_F(Restart, WindowedClientHandsOverToTheRestarterInTheGamesMode) {
  platform::KeyStore keys;
  ASSERT_TRUE(keys.setValue(platform::c_initiatedKey, "open", "1"));
  setup.restartKestalexe("", "");

  EXPECT_EQ(ranWith("Umbrit"), (std::vector<std::string>{std::to_string(::getpid()), "+game Kestal +restart 1 "}));
  const std::string record = test::readWholeFile(c_displayModeFile);
  ASSERT_EQ(record.size(), platform::c_displayModeRecordSize);
  EXPECT_EQ(record.substr(108, 8), std::string("\x00\x04\x00\x00\x00\x03\x00\x00", 8));
  EXPECT_EQ(modes.stored, std::vector<std::string>{"800x600"});
  // The restarter takes this process's place, its own window over the screen.
  EXPECT_EQ(journal, (std::vector<std::string>{"create ksblack 800x600 popup=1 cursor=0", "destroy", "replace Umbrit",
                                               "exit 0"}));
  std::string value;
  EXPECT_FALSE(keys.getValue(platform::c_initiatedKey, "open", value));
  EXPECT_FALSE(std::filesystem::exists("bin/Kestal.env"));
}

// A player who started the program with his name keeps it through a
// restart into a join (the next process would take the profile's), quoted
// when it holds a blank; one the caller passes itself stays as it is.
TEST_F(Restart, ANameFromTheCommandLineGoesOnToTheNextProcess) {
  setup.dedicated = true;
  setup.displayActive = false;
  const struct {
    const char* name;
    const char* options;
    const char* expected;
  } cases[] = {
      {"Charlie", "+joinServer 1.2.3.4:14567 +isInternet 0",
       "+game Kestal +restart 1 +dedicated 1 +joinServer 1.2.3.4:14567 +isInternet 0 +playerName Charlie"},
      {"Big Al", "", "+game Kestal +restart 1 +dedicated 1 +playerName \"Big Al\""},
      {"Charlie", "+playerName Other", "+game Kestal +restart 1 +dedicated 1 +playerName Other"},
      {"", "+goToInterface 8", "+game Kestal +restart 1 +dedicated 1 +goToInterface 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setup.playerName = c.name;
    setup.restartKestalexe(c.options, "");
    EXPECT_EQ(ranWith("Kestal"), std::vector<std::string>{c.expected});
  }
}

TEST_F(Restart, CarriesOnlyWhatCallersMayPassAndKeepsPasswordsOffTheCommandLine) {
  setup.dedicated = true;
  setup.displayActive = false;
  struct Case {
    const char* options;
    const char* mod;
    const char* expected;
  };
  std::filesystem::create_directories("mods/Kestal+makeArchive");
  std::filesystem::create_directories("mods/a\"b");
  const Case cases[] = {
      {"", "Kestal +makeArchive 1", "+game Kestal +restart 1 +dedicated 1 "},
      {"", "../x", "+game Kestal +restart 1 +dedicated 1 "},
      // Installed folders whose names would read as an option or a quote.
      {"", "Kestal+makeArchive", "+game Kestal +restart 1 +dedicated 1 "},
      {"", "a\"b", "+game Kestal +restart 1 +dedicated 1 "},
      {"+joinServer 1.2.3.4 +level x", "", "+game Kestal +restart 1 +dedicated 1 +joinServer 1.2.3.4"},
      // A host's own settings file, under "Settings/" only.
      {"+hostServer 1 +config Profiles/Custom/ServerSettings.con", "",
       "+game Kestal +restart 1 +dedicated 1 +hostServer 1 +config Profiles/Custom/ServerSettings.con"},
      {"+config ../ServerSettings.con", "", "+game Kestal +restart 1 +dedicated 1 "},
      {"+config /etc/x.con", "", "+game Kestal +restart 1 +dedicated 1 "},
      {"+campaignProfile \"a b\" +password p", "",
       "+game Kestal +restart 1 +dedicated 1 +campaignProfile \"a b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + std::string(" / ") + c.mod);
    setup.restartKestalexe(c.options, c.mod);
    EXPECT_EQ(ranWith("Kestal"), std::vector<std::string>{c.expected});
  }
  // The last run's environment holds the password; the helper gives it back.
  std::istringstream environment(environmentOf("Kestal"));
  std::string line;
  std::vector<std::string> secrets;
  while (std::getline(environment, line))
    if (line.rfind("KESTAL_OPTION_", 0) == 0) secrets.push_back(line);
  ASSERT_EQ(secrets, std::vector<std::string>{"KESTAL_OPTION_password=p"});
  ::setenv("KESTAL_OPTION_password", "p", 1);
  CommandLine options;
  options.addOption(9, "password");
  CommandLine::Pairs pairs;
  options.addEnvironmentOptions(pairs);
  EXPECT_EQ(pairs, (CommandLine::Pairs{{9, "p"}}));
  EXPECT_EQ(std::getenv("KESTAL_OPTION_password"), nullptr);
}

TEST(RestartOptions, KeepsTheCallersOptionsAndDropsValuesThatWouldReadAsOptions) {
  struct Case {
    const char* options;
    const char* text;
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"+hostServer 1 +reconnectPassword s3 +reconnectSlots 4", "+hostServer 1 +reconnectSlots 4",
       {"KESTAL_OPTION_reconnectPassword=s3"}},
      {"+joinServer 10.0.0.1:14567 +isInternet 1 +makeArchive 1", "+joinServer 10.0.0.1:14567 +isInternet 1", {}},
      // The join page's line: both passwords move to the environment.
      {"+joinServer 10.0.0.5:14567 +isInternet 0 +password \"p w\" +reconnectPassword \"1234\"",
       "+joinServer 10.0.0.5:14567 +isInternet 0",
       {"KESTAL_OPTION_password=p w", "KESTAL_OPTION_reconnectPassword=1234"}},
      {"+continueCampaign 1 +campaignProfile \"a +config y.con\" +campaignId 2 +newCampaign 1",
       "+continueCampaign 1 +campaignId 2 +newCampaign 1", {}},
      {"+campaignProfile \"tab\there\" +goToInterface 8", "+goToInterface 8", {}},
      {"+campaignProfile \"\"", "+campaignProfile \"\"", {}},
      {"no options at all", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const RestartOptions carried = restartOptions(c.options);
    EXPECT_EQ(carried.text, c.text);
    EXPECT_EQ(carried.environment, c.environment);
  }
}

TEST(RestartOptions, ModNamesArePlainFolderNames) {
  for (const char* good : {"Kestal", "my_mod-2"}) EXPECT_TRUE(isPlainModName(good)) << good;
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "Kestal +makeArchive 1", "x\n", "a+b", "a\"b"})
    EXPECT_FALSE(isPlainModName(bad)) << bad;
}

TEST(CommandLineArguments, AnOptionTextStaysWholeAndAValueWithBlanksIsQuoted) {
  EXPECT_EQ(CommandLine::joinArguments({"+game Kestal +restart 1 +campaignProfile \"a b\""}),
            "+game Kestal +restart 1 +campaignProfile \"a b\"");
  EXPECT_EQ(CommandLine::joinArguments({"+campaignProfile", "a b", "+game", "Kestal"}),
            "+campaignProfile \"a b\" +game Kestal");
  EXPECT_EQ(CommandLine::joinArguments({}), "");
}

}  // namespace
}  // namespace orka::ks
