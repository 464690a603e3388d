// Loading the plug-ins from a temporary game folder, through the manager and
// through the matchmaking objects themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "matchmaking/MatchmakingManager.h"
#include "matchmaking/PluginFolder.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/matchmaking/RecordingMenu.h"
#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::test {
namespace {

namespace fs = std::filesystem;

int countLines(const std::string& text, const std::string& line) {
  int count = 0;
  size_t at = 0;
  std::string wanted = line + "\n";
  while ((at = text.find(wanted, at)) != std::string::npos) {
    if (at == 0 || text[at - 1] == '\n') ++count;
    at += wanted.size();
  }
  return count;
}

int failedLoads(const tes2::test::LogCapture& capture) {
  int count = 0;
  for (const auto& m : capture.messages())
    if (m.level == tes2::DTError && m.message.rfind("Failed to load ", 0) == 0) ++count;
  return count;
}

// A game folder with its "MultiplayerServers/" and a log the test plug-ins write to.
struct GameFolder : ::testing::Test {
  GameFolder() {
    fs::create_directories(plugins());
    setInstallationFolder(folder.str());
    ::setenv("ORKA_TEST_PLUGIN_LOG", logPath().c_str(), 1);
  }
  ~GameFolder() override {
    setInstallationFolder("");
    ::unsetenv("ORKA_TEST_PLUGIN_LOG");
  }
  std::string plugins() const { return folder.str() + "/MultiplayerServers/"; }
  std::string logPath() const { return folder.str() + "/plugin.log"; }
  std::string log() const { return orka::test::readWholeFile(logPath()); }
  void install(const std::string& plugin, const std::string& as) const {
    fs::copy_file(plugin, plugins() + as, fs::copy_options::overwrite_existing);
  }

  orka::test::TempDir folder{"orka-mm"};
  RecordingMenu menu;
  FakeSetup setup;
};

TEST_F(GameFolder, BrowserPluginsLoadOnceEachAlthoughTheBrowserOpensTwice) {
  install(ORKA_TEST_JOIN_PLUGIN, "Quorvel.so");
  install(ORKA_TEST_JOIN_PLUGIN, "Tivvane.so");
  tes2::test::LogCapture capture;
  {
    MatchmakingManager manager(&menu, &setup);
    EXPECT_EQ(g_matchmakingManager, &manager);
    manager.openServerBrowser();
    manager.openServerBrowser();
    JoinMatchmaking* join = manager.getJoinMatchmaking();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->serviceCount, 2u);
    EXPECT_EQ(join->maxConcurrentQueries, 10);  // the LAN connection type, like a 56K modem
    EXPECT_EQ(join->gameName, "kestalgame2");
    EXPECT_EQ(join->ownGameName, "kestalgame2");
    EXPECT_EQ(failedLoads(capture), 0);

    // Each loaded browser reports one server per update, first loaded first.
    manager.update();
    EXPECT_EQ(join->serverCount, 2u);
    EXPECT_EQ(join->serversFirst->service, "lan");
    EXPECT_EQ(join->serversFirst->next->service, "gamespy");
    EXPECT_TRUE(join->isUpdating("lan"));
    EXPECT_FALSE(join->isUpdating("ase"));

    // A full update of one service empties the servers of every service.
    join->serverListFullUpdate("lan");
    EXPECT_EQ(join->serverCount, 0u);
    join->sortServers("gamespy", true, "ping", CMNumber);
    join->serverListAuxUpdate("lan", "10.0.3.1", 14567, QTAux);
    join->addServer("ase", "10.1.1.1", 1, 2, "ignored");
  }
  EXPECT_EQ(g_matchmakingManager, nullptr);
  std::string lines = log();
  EXPECT_EQ(countLines(lines, "join create gamespy kestalgame2"), 1);
  EXPECT_EQ(countLines(lines, "join create lan kestalgame2"), 1);
  EXPECT_EQ(countLines(lines, "join full lan"), 1);
  EXPECT_EQ(lines.find("join full gamespy"), std::string::npos);
  EXPECT_EQ(lines.find("join clear"), std::string::npos);
  EXPECT_EQ(countLines(lines, "join sort gamespy up ping 0"), 1);
  EXPECT_EQ(countLines(lines, "join aux lan 10.0.3.1 14567 5"), 1);
  EXPECT_EQ(lines.find("join add"), std::string::npos);
  EXPECT_EQ(countLines(lines, "join release gamespy"), 1);
  EXPECT_EQ(countLines(lines, "join release lan"), 1);
}

TEST(ConcurrentQueries, FollowTheConnectionType) {
  const std::pair<int32_t, int32_t> cases[] = {{CTModem28Kbps, 5}, {CTModem56Kbps, 10}, {CTCable128Kbps, 15},
                                               {CTCable256Kbps, 25}, {CTLanT1, 10},     {0, 10}, {-3, 10}};
  for (auto [type, queries] : cases) EXPECT_EQ(MatchmakingManager::concurrentQueriesFor(type), queries) << type;
}

TEST_F(GameFolder, HostPluginServesTwoServicesAndAMissingReporterLogsOnce) {
  install(ORKA_TEST_HOST_PLUGIN, "Pellorin.dll.so");  // not one of the names the manager loads
  install(ORKA_TEST_HOST_PLUGIN, "Pellorin.so");
  tes2::test::LogCapture capture;
  {
    MatchmakingManager manager(&menu, &setup);
    manager.startHosting("192.0.2.7");
    manager.startHosting("192.0.2.7");
    HostMatchmaking* host = manager.getHostMatchmaking();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind, Matchmaking::c_host);
    EXPECT_EQ(host->serviceCount, 2u);
    // The absent third-party reporter is a log line, not an error report.
    EXPECT_EQ(failedLoads(capture), 0);
    int logged = 0;
    for (const auto& m : capture.messages())
      if (m.message.rfind("Failed to load ", 0) == 0) {
        EXPECT_EQ(m.level, tes2::DTLog);
        EXPECT_EQ(m.message, "Failed to load " + plugins() + "Ostrivel.so");
        ++logged;
      }
    EXPECT_EQ(logged, 1);

    // An internet server: "gamespy" and "ase" start, "lan" stops; "ase" is not loaded.
    host->start("gamespy");
    host->start("ase");
    host->stop("lan");
    host->stop("");
    host->start("");
  }
  std::string lines = log();
  EXPECT_EQ(countLines(lines, "host create gamespy 192.0.2.7 23000"), 1);
  EXPECT_EQ(countLines(lines, "host create lan 192.0.2.7 22000"), 1);
  EXPECT_EQ(countLines(lines, "host start gamespy"), 2);
  EXPECT_EQ(countLines(lines, "host start lan"), 1);
  EXPECT_EQ(countLines(lines, "host stop lan"), 2);
  EXPECT_EQ(countLines(lines, "host stop gamespy"), 1);
  EXPECT_EQ(countLines(lines, "host release gamespy"), 1);
  EXPECT_EQ(countLines(lines, "host release lan"), 1);
}

// A reporter library that is there but does not load is an error like any other.
TEST_F(GameFolder, AReporterThatIsPresentButDoesNotLoadIsAnError) {
  install(ORKA_TEST_HOST_PLUGIN, "Pellorin.so");
  install(ORKA_TEST_JOIN_PLUGIN, "Ostrivel.so");  // no host factory
  tes2::test::LogCapture capture;
  MatchmakingManager manager(&menu, &setup);
  manager.startHosting("192.0.2.7");
  ASSERT_NE(manager.getHostMatchmaking(), nullptr);
  EXPECT_EQ(manager.getHostMatchmaking()->serviceCount, 2u);
  EXPECT_EQ(failedLoads(capture), 1);
}

TEST_F(GameFolder, LibrariesOutsideTheGameFolderAreNeverLoaded) {
  // The current directory holds the plug-ins; the game folder does not.
  orka::test::TempDir elsewhere{"orka-mm-cwd"};
  fs::create_directories(elsewhere.str() + "/MultiplayerServers");
  fs::copy_file(ORKA_TEST_JOIN_PLUGIN, elsewhere.str() + "/MultiplayerServers/Quorvel.so");
  fs::copy_file(ORKA_TEST_JOIN_PLUGIN, elsewhere.str() + "/MultiplayerServers/Tivvane.so");
  std::string before = platform::getCurrentFolder();
  ASSERT_TRUE(platform::setCurrentFolder(elsewhere.str()));
  tes2::test::LogCapture capture;
  {
    MatchmakingManager manager(&menu, &setup);
    manager.openServerBrowser();
    EXPECT_EQ(manager.getJoinMatchmaking()->serviceCount, 0u);
    EXPECT_EQ(failedLoads(capture), 2);

    install(ORKA_TEST_JOIN_PLUGIN, "Quorvel.so");
    JoinMatchmaking* join = manager.getJoinMatchmaking();
    for (std::string path : {std::string("MultiplayerServers/Quorvel.so"),
                             elsewhere.str() + "/MultiplayerServers/Quorvel.so",
                             plugins() + "../../" + elsewhere.path().filename().string() +
                                 "/MultiplayerServers/Quorvel.so"}) {
      capture.clear();
      EXPECT_FALSE(join->addJoinService("gamespy", path)) << path;
      ASSERT_EQ(capture.messages().size(), 1u) << path;
      EXPECT_NE(capture.messages()[0].message.find("Refused matchmaking library outside"), std::string::npos);
    }
    // A link inside the folder that leads out of it is refused the same way.
    fs::create_symlink(elsewhere.str() + "/MultiplayerServers/Tivvane.so", plugins() + "Linked.so");
    EXPECT_FALSE(join->addJoinService("lan", plugins() + "Linked.so"));
    EXPECT_TRUE(join->addJoinService("gamespy", plugins() + "Quorvel.so"));
    EXPECT_EQ(join->serviceCount, 1u);
  }
  platform::setCurrentFolder(before);
  EXPECT_EQ(countLines(log(), "join create gamespy kestalgame2"), 1);
}

TEST_F(GameFolder, AFolderPathLoadsEachLibraryAndNeedsAtLeastOne) {
  JoinMatchmaking join(nullptr, nullptr, nullptr, 10, "kestalgame2", "kestalgame2");
  fs::create_directories(plugins() + "empty");
  EXPECT_FALSE(join.addJoinService("lan", plugins() + "empty"));
  EXPECT_FALSE(join.addJoinService("lan", plugins() + "missing"));
  EXPECT_EQ(join.serviceCount, 0u);

  fs::create_directories(plugins() + "browsers");
  fs::copy_file(ORKA_TEST_JOIN_PLUGIN, plugins() + "browsers/A.so");
  fs::copy_file(ORKA_TEST_JOIN_PLUGIN, plugins() + "browsers/B.so");
  folder.write("MultiplayerServers/browsers/notes.txt", "not a library");
  EXPECT_TRUE(join.addJoinService("lan", plugins() + "browsers"));
  EXPECT_EQ(join.serviceCount, 2u);

  // A broken library and one without the join factory: the others still load.
  folder.write("MultiplayerServers/browsers/Broken.so", "\x7f" "ELF truncated");
  fs::copy_file(ORKA_TEST_HOST_PLUGIN, plugins() + "browsers/Host.so");
  JoinMatchmaking second(nullptr, nullptr, nullptr, 10, "kestalgame2", "kestalgame2");
  EXPECT_FALSE(second.addJoinService("lan", plugins() + "browsers/"));
  EXPECT_EQ(second.serviceCount, 2u);
  // The host library was loaded and freed without its release export.
  EXPECT_EQ(log().find("host"), std::string::npos);
}

}  // namespace
}  // namespace orka::matchmaking::test
