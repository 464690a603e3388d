// A dedicated server that cannot serve, as an operator meets it: a level
// archive cut short at start and in the map list, a crash, a full log disk;
// and the audit lines of what it refused. The real program on a test copy of
// the sample mod.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "app/ExitStatus.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FreePort.h"
#include "tests/app/ModCopy.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/RunDrive.h"
#include "tests/app/WireClient.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// Keeps the first half of the file, as a copy cut off midway leaves it.
void cutInHalf(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  ASSERT_FALSE(error) << path;
  std::filesystem::resize_file(path, size / 2, error);
  ASSERT_FALSE(error) << path;
}

// The mod copy serves on ports of its own, on the loopback only.
class ServerFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    gamePort = freeGamePort();
    consolePort = test::freePort(SOCK_STREAM);
    ASSERT_NE(gamePort, 0);
    ASSERT_NE(consolePort, 0);
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverPort " +
                            std::to_string(gamePort) + "\n");
    dir.write("mods/Kestal/Settings/AdminSettings.con",
              "admin.enableRemoteConsole u p " + std::to_string(consolePort) + "\n");
  }
  // The stock map list's second level would play where the first fails.
  void playHarbourAlone() const {
    dir.write("mods/Kestal/Settings/maplist.con", "game.addLevel Harbour\ngame.setCurrentLevel Harbour\n");
  }
  std::string levelArchive(const std::string& level) const {
    return dir.at("mods/Kestal/Archives/Kestal/Levels/" + level + ".tsa");
  }
  std::string out() const { return test::readWholeFile(dir.at("out.txt")); }
  // Starts the server with an operator's terminal (without the developer's
  // debugger output) and waits for its end: its status, -1 when it ran on.
  int runToItsEnd() {
    ::unsetenv("KESTAL_DEBUG_OUTPUT");
    server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
    ::setenv("KESTAL_DEBUG_OUTPUT", "1", 1);
    const int status = waitForChild(server.pid, 120s);
    if (status != -1) server.pid = -1;
    return status;
  }

  test::TempDir dir{"run-failures"};
  test::ServerProcess server;
  int gamePort = 0;
  int consolePort = 0;
};

// Half of the only level's archive: the server ends with its status and one
// line that names the level and the archive, never announces itself and
// leaves no pid file. Its terminal, without the developer's debugger output,
// shows the log's lines as the log has them, no source path among them; the
// log's error report of the damaged archive names its module, file and line.
TEST_F(ServerFailures, HalfALevelArchiveEndsTheServerWithOneLineNamingTheLevel) {
  playHarbourAlone();
  cutInHalf(levelArchive("Harbour"));
  const int status = runToItsEnd();
  const std::string text = out();
  EXPECT_TRUE(test::exitedWith(status, c_exitLevelNotLoaded)) << status << "\n" << text;
  const std::string line =
      "Couldn't start the server: level Harbour cannot be loaded: \"kestal/levels/Harbour/Init.con\" is not in its "
      "archive \"mods/Kestal/Archives/Kestal/Levels/Harbour.tsa\" (damaged or cut short)";
  EXPECT_EQ(test::countOf(text, "\n" + line + "\n"), 1) << text;
  EXPECT_EQ(test::countOf(text, ".cpp"), 0) << text;
  const std::string log = test::readWholeFile(test::serverLogPath(dir));
  EXPECT_EQ(test::countOf(log, line), 1) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(Debug assertion failed!\n\n.* Module: iofile\n.* File: )"
                                                R"(engine/iofile/FlatArchive\.cpp\n.* Line: [1-9][0-9]*\n\n.* Text: )"
                                                R"(Flat archive "mods/Kestal/Archives/Kestal/Levels/Harbour\.tsa": damaged)")))
      << log;
  EXPECT_EQ(test::countOf(text, "Server game on"), 0) << text;
  EXPECT_FALSE(std::filesystem::exists(dir.at("Kestal.pid")));
  EXPECT_EQ(test::countOf(text, "Sanitizer"), 0) << text;
}

// No archive of the only level at all (nor its init script elsewhere), and
// each of two of the mod's archives cut short (its templates, its game
// scripts): the server ends with the level's status and one line naming the
// level and what failed, never announcing itself.
TEST_F(ServerFailures, AMissingLevelArchiveOrADamagedModArchiveEndsTheServerWithOneLine) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string line;
  };
  const std::string prefix = "Couldn't start the server: level Harbour cannot be loaded: ";
  const Case cases[] = {
      {"missing level archive",
       [&] {
         std::filesystem::remove(levelArchive("Harbour"));
         std::filesystem::remove(dir.at(test::c_standInLevelInit));
       },
       prefix + "the mod has no level archive \"Kestal/Levels/Harbour.tsa\" and no \"kestal/levels/Harbour/Init.con\""},
      {"templates cut short", [&] { cutInHalf(dir.at("mods/Kestal/Archives/objects.tsa")); },
       prefix + "the mod's archive \"mods/Kestal/Archives/objects.tsa\" is damaged or cut short"},
      {"game scripts cut short", [&] { cutInHalf(dir.at("mods/Kestal/Archives/Kestal/game.tsa")); },
       prefix + "the mod's archive \"mods/Kestal/Archives/Kestal/game.tsa\" is damaged or cut short"},
  };
  playHarbourAlone();
  const std::string pristine = dir.str() + "-pristine";
  std::filesystem::copy(dir.str(), pristine, std::filesystem::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.str());
    std::filesystem::copy(pristine, dir.str(), std::filesystem::copy_options::recursive);
    c.damage();
    const int status = runToItsEnd();
    const std::string text = out();
    EXPECT_TRUE(test::exitedWith(status, c_exitLevelNotLoaded)) << status << "\n" << text;
    EXPECT_EQ(test::countOf(text, "\n" + c.line + "\n"), 1) << text;
    EXPECT_EQ(test::countOf(text, "Couldn't start the server"), 1) << text;
    EXPECT_EQ(test::countOf(test::readWholeFile(test::serverLogPath(dir)), c.line), 1);
    EXPECT_EQ(test::countOf(text, "Server game on"), 0) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.at("Kestal.pid")));
    EXPECT_EQ(test::countOf(text, "Sanitizer"), 0) << text;
  }
  std::filesystem::remove_all(pristine);
}

// A map list of two levels, both cut short: each is named as skipped, then
// the server ends with the status, never serving.
TEST_F(ServerFailures, AMapListOfDamagedLevelsOnlyEndsTheServerAfterNamingEach) {
  std::filesystem::copy_file(levelArchive("Harbour"), levelArchive("Harbour2"));
  cutInHalf(levelArchive("Harbour"));
  cutInHalf(levelArchive("Harbour2"));
  dir.write("mods/Kestal/Settings/maplist.con",
            "game.addLevel Harbour\ngame.addLevel Harbour2\ngame.setCurrentLevel Harbour\n");
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
  const int status = waitForChild(server.pid, 120s);
  if (status != -1) server.pid = -1;
  const std::string text = out();
  EXPECT_TRUE(test::exitedWith(status, c_exitLevelNotLoaded)) << status << "\n" << text;
  EXPECT_EQ(test::countOf(text, "Skipped level Harbour of the map list: "), 1) << text;
  EXPECT_EQ(test::countOf(text, "Skipped level Harbour2 of the map list: "), 1) << text;
  EXPECT_EQ(test::countOf(text, "Couldn't start the server: no level of the map list can be loaded"), 1) << text;
  EXPECT_EQ(test::countOf(text, "Server game on"), 0) << text;
}

// A map list whose second level is cut short: the operator's next level
// skips it by name and the first is played again; the server ends in order.
TEST_F(ServerFailures, ADamagedSecondLevelOfTheMapListIsSkippedAndTheFirstPlaysAgain) {
  std::filesystem::copy_file(levelArchive("Harbour"), levelArchive("Harbour2"));
  cutInHalf(levelArchive("Harbour2"));
  dir.write("mods/Kestal/Settings/maplist.con",
            "game.addLevel Harbour\ngame.addLevel Harbour2\ngame.setCurrentLevel Harbour\n");
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 1\n");
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on kestal/levels/Harbour/,", 120s)) << out();
  int login = -1;
  for (int i = 0; i < 50 && login != 1; ++i) {
    login = test::remoteConsoleSession("127.0.0.1", consolePort, "u", "p", {"ConsoleMessage 0", "admin.runNextLevel"});
    if (login != 1) std::this_thread::sleep_for(200ms);
  }
  ASSERT_EQ(login, 1) << out();
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Skipped level Harbour2 of the map list: ", 60s)) << out();
  const auto start = std::chrono::steady_clock::now();
  while (test::countOf(out(), "Server game on kestal/levels/Harbour/,") < 2 &&
         std::chrono::steady_clock::now() - start < 120s)
    std::this_thread::sleep_for(200ms);
  const std::string text = out();
  EXPECT_EQ(test::countOf(text, "Server game on kestal/levels/Harbour/,"), 2) << text;
  EXPECT_EQ(test::countOf(text, "Skipped level Harbour2 of the map list: \"kestal/levels/Harbour2/Init.con\" is not in "
                                "its archive \"mods/Kestal/Archives/Kestal/Levels/Harbour2.tsa\""),
            1)
      << text;
  EXPECT_EQ(test::countOf(text, "Server game on kestal/levels/Harbour2/"), 0) << text;
  EXPECT_TRUE(test::exitedWith(server.stop(), c_exitOrderly)) << out();
  EXPECT_EQ(test::countOf(out(), "Sanitizer"), 0) << out();
}

// A server killed by a fault (SIGSEGV sent from outside stands for one):
// its log ends with the crash line and the crashing thread's backtrace, the
// program's frames named, the status is the crash's and the pid file is gone.
TEST_F(ServerFailures, ACrashLeavesItsLineAndABacktraceInTheLogAndNoPidFile) {
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << out();
  ASSERT_TRUE(std::filesystem::exists(dir.at("Kestal.pid")));
  ::kill(server.pid, SIGSEGV);
  const int status = waitForChild(server.pid, 60s);
  if (status != -1) server.pid = -1;
  EXPECT_TRUE(test::exitedWith(status, c_exitCrash)) << status << "\n" << out();
  EXPECT_EQ(test::countOf(out(), "Fatal signal 11, build "), 1) << out();
  const std::string log = test::readWholeFile(test::serverLogPath(dir));
  // Stamped like every log line, with the program's build id; then at least
  // the handler's frames and the interrupted one.
  std::smatch crash;
  ASSERT_TRUE(std::regex_search(log, crash, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d Fatal signal 11, build [0-9a-f]{40}\n)")))
      << log;
  const std::string after = crash.suffix().str();
  EXPECT_TRUE(std::regex_search(after, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d   #0 \S)")));
  EXPECT_NE(after.find("   #2 "), std::string::npos) << after;
  // The program's own frames by name (its symbols are in its dynamic table):
  // the main function at least, below whatever the signal interrupted.
  EXPECT_TRUE(std::regex_search(after, std::regex(R"(   #\d+ \S*Kestal\(main\+0x[0-9a-f]+\)\[0x[0-9a-f]+\]\n)")))
      << after;
  EXPECT_FALSE(std::filesystem::exists(dir.at("Kestal.pid")));
}

// A log file that cannot take a byte (on a full disk, here the system's
// always-full device): stderr says so once, with the reason, and the server
// serves on and ends in order.
TEST_F(ServerFailures, AFullLogDiskIsToldOnceAndTheServerGoesOn) {
  std::error_code error;
  std::filesystem::create_directories(dir.at("mods/Kestal/Logs"), error);
  std::filesystem::create_symlink("/dev/full", test::serverLogPath(dir), error);
  ASSERT_FALSE(error) << error.message();
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << out();
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(test::countOf(out(), "cannot be written (No space left on device): the program goes on without it\n"), 1)
      << out();
  EXPECT_TRUE(test::exitedWith(server.stop(), c_exitOrderly)) << out();
  EXPECT_EQ(test::countOf(out(), "cannot be written"), 1) << out();
  EXPECT_EQ(test::countOf(out(), "Sanitizer"), 0) << out();
}

// A log folder the server's user cannot write into: stderr says once why the
// log cannot be made, and the server serves on and ends in order. The server
// runs without privileges (root writes into any folder), the owner of its
// game folder but of a log folder without the owner's write right.
TEST_F(ServerFailures, AReadOnlyLogFolderIsToldOnceAndTheServerGoesOn) {
  if (std::system("unshare -U true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no user namespaces on this machine";
  const std::string logs = dir.at("mods/Kestal/Logs");
  std::error_code error;
  std::filesystem::create_directories(logs, error);
  ASSERT_FALSE(error) << error.message();
  ASSERT_EQ(::chmod(logs.c_str(), 0555), 0) << std::strerror(errno);
  // The operator's terminal, without the developer's debugger output.
  ::unsetenv("KESTAL_DEBUG_OUTPUT");
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"), true);
  ::setenv("KESTAL_DEBUG_OUTPUT", "1", 1);
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << out();
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(test::countOf(out(), "Unable to create the log file "), 1) << out();
  EXPECT_EQ(test::countOf(out(), ": Permission denied\n"), 1) << out();
  EXPECT_EQ(test::countOf(out(), "Debug assertion failed"), 0) << out();
  EXPECT_TRUE(test::exitedWith(server.stop(), c_exitOrderly)) << out();
  EXPECT_FALSE(std::filesystem::exists(test::serverLogPath(dir)));
  EXPECT_EQ(test::countOf(out(), "Sanitizer"), 0) << out();
  ::chmod(logs.c_str(), 0755);
}

// The audit trail: the ports the server took, a join refused for a ban and
// one for a wrong password, each with its address and reason, a connection
// that never makes a player timing out, and a ban-list removal by address.
TEST_F(ServerFailures, RefusedJoinsATimeOutWithoutAPlayerAndABanRemovalLeaveTheirLines) {
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPassword \"secret\"\n");
  dir.write("mods/Kestal/Settings/banlist.con", "admin.addAddressToBanList 127.0.0.2\n");
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << out();
  const uint16_t port = static_cast<uint16_t>(gamePort);
  EXPECT_EQ(test::WireClient(port, "127.0.0.2").connect(1450, "secret"), 22);
  EXPECT_EQ(test::WireClient(port).connect(1450, "wrong"), 17);
  test::WireClient silent(port);
  ASSERT_EQ(silent.connect(1450, "secret"), 0) << out();
  int login = -1;
  for (int i = 0; i < 50 && login != 1; ++i) {
    login = test::remoteConsoleSession("127.0.0.1", consolePort, "u", "p",
                                       {"ConsoleMessage 0", "admin.removeAddressFromBanList 127.0.0.2"});
    if (login != 1) std::this_thread::sleep_for(200ms);
  }
  ASSERT_EQ(login, 1) << out();
  // The silent connection answers no ping: the server's 30 s time-out ends it.
  const std::string logPath = test::serverLogPath(dir);
  const auto start = std::chrono::steady_clock::now();
  while (test::countOf(test::readWholeFile(logPath), " made no player") == 0 &&
         std::chrono::steady_clock::now() - start < 90s)
    std::this_thread::sleep_for(500ms);
  const std::string log = test::readWholeFile(logPath);
  for (const std::string& line :
       {"Server game on kestal/levels/Harbour/, port " + std::to_string(gamePort) + "\n",
        std::string("Query port 22000 (lan) on 127.0.0.1\n"),
        "Remote console on port " + std::to_string(consolePort) + "\n",
        std::string("Join refused: 127.0.0.2 (banned, reason 22)\n"),
        std::string("Join refused: 127.0.0.1 (wrong password, reason 17)\n"),
        std::string("Ban list: 127.0.0.2 removed\n")})
    EXPECT_EQ(test::countOf(log, line), 1) << line << "\n" << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(Time-out: the connection from 127\.0\.0\.1:[0-9]+ slot [0-9]+ made no player\n)")))
      << log;
  EXPECT_TRUE(test::exitedWith(server.stop(), c_exitOrderly)) << out();
}

}  // namespace
}  // namespace orka::ks
