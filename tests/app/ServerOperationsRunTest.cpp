// A dedicated server as an operator runs it: rounds that end and the map
// list's next level, the remote administrator's and the players' level
// changes, the pid file and the exit statuses, the remote console's refusals
// and the admin settings a client leaves alone. The real program on a test
// copy of the sample mod; the test clients join from this process.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/ExitStatus.h"
#include "engine/core/ClassManager.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/rend/RendModule.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/common/ChildOfTest.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/RunDrive.h"
#include "tests/app/WireClient.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

constexpr int c_gamePort = 14567;
constexpr int c_consolePort = 4711;

bool exitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The program on the folder, with the options given after "+game Kestal";
// the child's pid. Output goes to "out.txt".
pid_t startProgram(const test::TempDir& dir, const std::vector<std::string>& options, bool withDisplay = false,
                   const std::string& output = "out.txt") {
  const std::string& program = ORKA_KESTAL_PATH;
  const pid_t testPid = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::orka::test::endWithTheTest(testPid);
  if (::chdir(dir.str().c_str()) != 0) ::_exit(126);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("KESTAL_ERROR_REPORTS", "stderr", 1);
  if (!withDisplay) ::unsetenv("DISPLAY");
  std::freopen("/dev/null", "r", stdin);
  std::freopen(output.c_str(), "w", stdout);
  ::dup2(::fileno(stdout), 2);
  std::vector<std::string> args = {program, "+game", "Kestal"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// A client in the folder with no display, which fails its start (the GL
// driver the renderer tried is unloaded with what it kept: not ours to count).
pid_t startClientWithoutDisplay(const test::TempDir& dir, const std::string& output) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string previous = asan ? asan : "";
  ::setenv("ASAN_OPTIONS", (previous.empty() ? "detect_leaks=0" : previous + ":detect_leaks=0").c_str(), 1);
  const pid_t client = startProgram(dir, {}, false, output);
  if (asan) ::setenv("ASAN_OPTIONS", previous.c_str(), 1);
  else ::unsetenv("ASAN_OPTIONS");
  return client;
}

// The server's log file in the folder.
std::string hostLogPath(const test::TempDir& dir) {
  std::string host;
  platform::computerName(host);
  return dir.at("mods/Kestal/Logs/KsLog_" + host + ".log");
}

// The lines of the text that are not empty and do not begin with "YYYY-MM-DD hh:mm:ss ".
std::vector<std::string> linesWithoutTime(const std::string& text) {
  static const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )");
  std::vector<std::string> bad;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && !std::regex_search(line, stamp)) bad.push_back(line);
    start = end + 1;
  }
  return bad;
}

// An operator's login to the remote console on 4711 (see RemoteConsoleClient.h).
int remoteConsoleLogin(const char* from, const std::string& user, const std::string& password,
                       const std::vector<std::string>& request = {}, std::vector<std::string>* answer = nullptr) {
  return test::remoteConsoleSession(from, c_consolePort, user, password, request, answer);
}

// Appends lines to a settings file of the test's mod copy.
void appendSetting(const test::TempDir& dir, const std::string& file, const std::string& lines) {
  const std::string path = "mods/Kestal/Settings/" + file;
  dir.write(path, test::readWholeFile(dir.at(path)) + lines);
}

// The sample level a second time, as "Harbour2": its scripts, terrain and
// textures packed under the second name, beside the first in the test's mod.
::testing::AssertionResult addSecondLevel(const test::TempDir& dir) {
  const std::string level = dir.at("level2");
  if (::testing::AssertionResult copied = test::copySampleLevelFolder(level); !copied) return copied;
  if (!tes2::io::packFolder(level, dir.at("mods/Kestal/Archives/Kestal/Levels/Harbour2.tsa"),
                            "Kestal/Levels/Harbour2/", true))
    return ::testing::AssertionFailure() << "packing Harbour2";
  return ::testing::AssertionSuccess();
}

// The name a GameSpy status query of the LAN query port answers with
// (quakestat's raw answer "GPS;address;name;map;..."), asked again for up to 10 s.
std::string lanQueryName() {
  std::string answer;
  for (int i = 0; i < 40; ++i) {
    answer = commandOutput("quakestat -raw ';' -timeout 1 -gps 127.0.0.1:22000 2>&1");
    if (answer.find(";DOWN") == std::string::npos && answer.find(";TIMEOUT") == std::string::npos) break;
    std::this_thread::sleep_for(250ms);
  }
  const size_t first = answer.find(';');
  const size_t second = first == std::string::npos ? first : answer.find(';', first + 1);
  const size_t third = second == std::string::npos ? second : answer.find(';', second + 1);
  return third == std::string::npos ? answer : answer.substr(second + 1, third - second - 1);
}

// The LAN query port's whole answer to a status query (up to its "\\final\\").
std::string lanStatusAnswer() {
  const int browser = test::boundSocket("127.0.0.1", false, 22000);
  if (browser < 0) return {};
  timeval wait{0, 250000};
  ::setsockopt(browser, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string answer;
  char reply[1500];
  for (int i = 0; i < 40 && answer.find("\\final\\") == std::string::npos; ++i) {
    if (answer.empty()) ::send(browser, "\\status\\", 8, 0);
    const ssize_t n = ::recv(browser, reply, sizeof reply, 0);
    if (n > 0) answer.append(reply, static_cast<size_t>(n));
  }
  ::close(browser);
  return answer;
}

// What reaches the front end of a test client: the server's name and why it was left.
class RecordingFrontEnd : public IClientFrontEnd {
 public:
  void setServerInfoText(const std::string& text) override { serverName = text; }
  void showDisconnectReason(int32_t reason) override { reasons.push_back(reason); }
  std::string serverName;
  std::vector<int32_t> reasons;
};

// A server on the test's mod copy (127.0.0.1 only), a map list of the sample
// level under two names, one round of a minute, two seconds to the next
// level; the test client in this process joins through the console.
class ServerOperations : public ks::test::JoinThroughTheConsole {
 protected:
  void SetUp() override {
    if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
    if (udpPortListed(c_gamePort)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    ASSERT_TRUE(addSecondLevel(dir));
    appendSetting(dir, "ServerSettings.con",
                  "game.serverIP \"127.0.0.1\"\ngame.serverName \"Rotation_Test\"\ngame.serverGameTime 1\n"
                  "game.serverNumberOfRounds 1\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n");
    dir.write("mods/Kestal/Settings/maplist.con",
              "game.addLevel Harbour\ngame.addLevel Harbour2\ngame.setCurrentLevel Harbour\n");
    dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 2\n");
    dir.write("mods/Kestal/Settings/AdminSettings.con",
              "admin.enableRemoteConsole u p " + std::to_string(c_consolePort) + "\nadmin.enableRemoteAdmin secret\n");
    here.emplace(dir.str());
    files.emplace();
    ks::test::JoinThroughTheConsole::SetUp();
    static const bool rendRegistered = [] {
      tes2::IModule* rend = tes2::createRendModule();
      tes2::g_classManager->registerModule(rend);
      rend->release();
      return true;
    }();
    (void)rendRegistered;
    setup.modInitFinished = false;
    run("game.addModPath \"mods/Kestal/\"");
    setup.modInitFinished = true;
    previousFrontEnd = g_clientFrontEnd;
    g_clientFrontEnd = &frontEnd;
  }
  void TearDown() override {
    if (!here) {
      // Skipped before the client's set-up: of it, only the player manager was made.
      players->release();
      return;
    }
    g_clientFrontEnd = previousFrontEnd;
    ks::test::JoinThroughTheConsole::TearDown();
    if (server > 0) test::stopDedicatedServer(server);
    files.reset();
    here.reset();
  }

  ::testing::AssertionResult startServer() {
    server = test::startDedicatedServer(dir, dir.at("out.txt"));
    for (int i = 0; i < 300; ++i) {
      if (udpPortListed(c_gamePort)) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(100ms);
    }
    return ::testing::AssertionFailure() << "no UDP port\n" << out();
  }
  std::string out() const { return test::readWholeFile(dir.at("out.txt")); }
  // The first line of the pid file.
  pid_t pidInFile() const { return std::atoi(test::readWholeFile(dir.at("Kestal.pid")).c_str()); }

  // Joins as the name and steps the client until the player is listed as local (10 s at most).
  bool join(const std::string& name) {
    run("game.gameMode GMClient");
    if (run("game.connectToServer 127.0.0.1:14567 " + name) != "1") return false;
    return stepUntil([&] { return run("game.listPlayers").find(" " + name + " is local") != std::string::npos; }, 10s);
  }
  // Steps the client (when there is one) until the condition holds; watches the pid file meanwhile.
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < limit) {
      if (done()) return true;
      if (pidInFile() != server) pidAlwaysServer = false;
      if (client) client->update(0, 1.0f / 30.0f);
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  // Waits for the server's log line of a level's start (the count of such lines reaching n).
  bool levelStarted(const std::string& level, int n, std::chrono::milliseconds limit) {
    return stepUntil([&] { return test::countOf(out(), "Server game on kestal/levels/" + level + "/,") >= n; }, limit);
  }
  // Leaves, then joins again with a fresh client; true when it is on the level.
  bool rejoinOn(const std::string& level, const std::string& name) {
    if (!newClient()) return false;
    if (!join(name)) return false;
    return client->getGameLevelPath() == "kestal/levels/" + level + "/";
  }
  void expectOrderlyStop() {
    const int status = test::stopDedicatedServer(server);
    server = -1;
    EXPECT_TRUE(exitedWith(status, c_exitOrderly)) << status << "\n" << out();
    EXPECT_EQ(test::countOf(out(), "AddressSanitizer"), 0) << out();
  }

  test::TempDir dir{"run-operations"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
  RecordingFrontEnd frontEnd;
  IClientFrontEnd* previousFrontEnd = nullptr;
  pid_t server = -1;
  bool pidAlwaysServer = true;
};

// The round ends after its minute, the map list's second level loads in the
// same process, the client that played the first is dropped and back in on
// the second; the server's name from its settings reaches the client, the
// info reply and the LAN query on both levels, whose answer names the mod.
TEST_F(ServerOperations, TheRoundEndsAndTheNextLevelOfTheMapListLoadsWithThePlayerBack) {
  ASSERT_TRUE(startServer());
  EXPECT_EQ(pidInFile(), server);
  ASSERT_TRUE(join("Tester")) << out();
  EXPECT_EQ(client->getGameLevelPath(), "kestal/levels/Harbour/");
  EXPECT_EQ(frontEnd.serverName, "Rotation Test");
  EXPECT_EQ(test::WireClient(c_gamePort).serverName(), "Rotation Test");

  if (haveTool("quakestat")) {
    EXPECT_EQ(lanQueryName(), "Rotation Test");
  }
  // A browser's row finds the server's mod by the map id it reports.
  EXPECT_NE(lanStatusAnswer().find("\\mapId\\Kestal\\"), std::string::npos);

  ASSERT_TRUE(levelStarted("Harbour2", 1, 120s)) << out();
  ASSERT_TRUE(rejoinOn("Harbour2", "Tester")) << out();
  // The next level reports itself again, under the same name.
  EXPECT_EQ(test::WireClient(c_gamePort).serverName(), "Rotation Test");
  if (haveTool("quakestat")) {
    EXPECT_EQ(lanQueryName(), "Rotation Test");
  }
  EXPECT_TRUE(pidAlwaysServer);
  EXPECT_EQ(test::countOf(out(), "Server game on kestal/levels/Harbour/,"), 1) << out();
  // The next start takes the first level again.
  EXPECT_NE(test::readWholeFile(dir.at("mods/Kestal/Settings/maplist.con")).find("game.setCurrentLevel Harbour\n"),
            std::string::npos);
  expectOrderlyStop();
}

// The remote administrator's admin.runNextLevel, then a map poll of the one
// player (a majority on its own) for the first level of the list.
TEST_F(ServerOperations, TheAdministratorsNextLevelAndAMapPollChangeTheLevel) {
  appendSetting(dir, "ServerSettings.con", "game.serverGameTime 30\ngame.serverNumberOfRounds 5\n");
  appendSetting(dir, "ServerAutoexec.con", "admin.votingTime 2\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(join("Admin")) << out();
  ASSERT_TRUE(client->enableRemoteAdmin("secret"));
  ASSERT_TRUE(client->execRemoteCommand("admin.runNextLevel"));
  ASSERT_TRUE(levelStarted("Harbour2", 1, 30s)) << out();
  ASSERT_TRUE(rejoinOn("Harbour2", "Admin")) << out();

  ASSERT_TRUE(client->voteMap(0));
  ASSERT_TRUE(levelStarted("Harbour", 2, 30s)) << out();
  ASSERT_TRUE(rejoinOn("Harbour", "Admin")) << out();
  EXPECT_TRUE(pidAlwaysServer);
  expectOrderlyStop();
}

// The content check: "+getContentCRC 1" writes the level's line and ends the
// program; a server that checks admits a client with that checksum and
// drops one whose checksum is not in its list (reason 27, which the client's
// menus show as the data differing).
TEST_F(ServerOperations, TheContentCheckAdmitsTheListedChecksumAndRefusesAnother) {
  const pid_t collecting = startProgram(dir, {"+dedicated", "1", "+getContentCRC", "1"});
  EXPECT_TRUE(exitedWith(waitForChild(collecting, 60s), c_exitOrderly)) << out();
  const std::string line = test::readWholeFile(dir.at("mods/Kestal/contentCrc32.con"));
  ASSERT_EQ(line.rfind("game.addContentCrc32 Kestal Harbour CQ ", 0), 0u) << line << out();
  ASSERT_EQ(test::countOf(line, "\n"), 1) << line;
  // The collecting run wrote its next level; these servers start on the first again.
  const std::string mapList = "game.addLevel Harbour\ngame.addLevel Harbour2\ngame.setCurrentLevel Harbour\n";
  dir.write("mods/Kestal/Settings/maplist.con", mapList);
  appendSetting(dir, "ServerSettings.con", "game.serverContentCheck 1\ngame.serverGameTime 30\n");

  dir.write("mods/Kestal/contentCrc32.con", "game.addContentCrc32 Kestal Harbour CQ 12345\n");
  ASSERT_TRUE(startServer());
  // Dropped once it confirms the level's data: the menus show "data differs" (10).
  join("Refused");
  EXPECT_TRUE(stepUntil([&] { return !frontEnd.reasons.empty(); }, 10s)) << out();
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{10});
  // What this client reports for the level (the game keeps it mixed).
  const uint32_t reported = client->getContentChecksum() ^ GameServer::c_contentChecksumMask;
  expectOrderlyStop();

  // Listed, the same checksum is admitted and the player stays.
  dir.write("mods/Kestal/Settings/maplist.con", mapList);
  dir.write("mods/Kestal/contentCrc32.con",
            "game.addContentCrc32 Kestal Harbour CQ " + std::to_string(reported) + "\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(newClient());
  frontEnd.reasons.clear();
  EXPECT_TRUE(join("Checked")) << out();
  EXPECT_FALSE(stepUntil([&] { return !frontEnd.reasons.empty(); }, 5s)) << out();
  expectOrderlyStop();
}

// The remote administrator kicks a player, then bans another: each client
// is dropped and its menus are told why (kicked 4, banned 5), and the banned
// address is refused when it comes back.
TEST_F(ServerOperations, AKickedAndABannedClientAreToldWhy) {
  appendSetting(dir, "ServerSettings.con", "game.serverGameTime 30\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(join("Kicked")) << out();
  ASSERT_TRUE(client->enableRemoteAdmin("secret"));
  ASSERT_TRUE(client->execRemoteCommand("admin.kickPlayer " + std::to_string(client->getLocalPlayer()->getId())));
  EXPECT_TRUE(stepUntil([&] { return !frontEnd.reasons.empty(); }, 10s)) << out();
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{4}) << out();

  ASSERT_TRUE(newClient());
  frontEnd.reasons.clear();
  ASSERT_TRUE(join("Banned")) << out();
  ASSERT_TRUE(client->enableRemoteAdmin("secret"));
  ASSERT_TRUE(client->execRemoteCommand("admin.banPlayer " + std::to_string(client->getLocalPlayer()->getId())));
  EXPECT_TRUE(stepUntil([&] { return !frontEnd.reasons.empty(); }, 10s)) << out();
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{5}) << out();

  // The ban holds for the address: a new join is not let in.
  ASSERT_TRUE(newClient());
  EXPECT_FALSE(join("BannedAgain")) << out();
  expectOrderlyStop();
  // The log's audit trail: who came and went from where, and what the administrator did.
  const std::string log = test::readWholeFile(hostLogPath(dir));
  for (const char* line : {"Join: Kicked from 127.0.0.1:", "Remote command from client ", "run: admin.kickPlayer",
                           "Kick: Kicked from 127.0.0.1:", "Join: Banned from 127.0.0.1:", "run: admin.banPlayer",
                           "Ban list: 127.0.0.1", "Ban: Banned from 127.0.0.1:"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A second server whose remote console wants the first one's port: an error
// line, and it runs on without a console.
TEST_F(ServerOperations, ASecondServerOnTheRemoteConsolePortRunsWithoutAConsole) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([] { return tcpConnects(c_consolePort); }, 10s)) << out();
  test::TempDir second("run-operations-second");
  ASSERT_TRUE(copyModWithLevels(second, ""));
  appendSetting(second, "ServerSettings.con", "game.serverIP \"127.0.0.1\"\ngame.serverPort 14600\n");
  second.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  const pid_t other = startProgram(second, {"+dedicated", "1"});
  ASSERT_GT(other, 0);
  const std::string secondOut = second.at("out.txt");
  // A loaded machine may take a while over the level.
  EXPECT_TRUE(stepUntil(
      [&] { return test::readWholeFile(secondOut).find("Remote console not opened: port 4711") != std::string::npos; },
      120s))
      << test::readWholeFile(secondOut);
  EXPECT_TRUE(udpPortListed(14600)) << test::readWholeFile(secondOut);
  EXPECT_EQ(waitForChild(other, 0ms), -1) << "the second server ended";
  ::kill(other, SIGTERM);
  EXPECT_TRUE(exitedWith(waitForChild(other, 10s), c_exitOrderly)) << test::readWholeFile(secondOut);
  expectOrderlyStop();
}

// A second server on the first one's game port cannot take it over: it ends
// with status 2 and says which port, and the first still answers and admits.
TEST_F(ServerOperations, ASecondServerOnTheGamePortEndsWithTwoAndTheFirstStillAnswers) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([] { return test::WireClient(c_gamePort).serverName() == "Rotation Test"; }, 60s)) << out();
  test::TempDir second("run-operations-same-port");
  ASSERT_TRUE(copyModWithLevels(second, ""));
  appendSetting(second, "ServerSettings.con", "game.serverIP \"127.0.0.1\"\n");
  const pid_t other = startProgram(second, {"+dedicated", "1"});
  ASSERT_GT(other, 0);
  const int status = waitForChild(other, 120s);
  if (status == -1) test::stopDedicatedServer(other);
  const std::string secondOut = test::readWholeFile(second.at("out.txt"));
  EXPECT_TRUE(exitedWith(status, c_exitPortUnavailable)) << status << "\n" << secondOut;
  EXPECT_NE(secondOut.find("port 14567"), std::string::npos) << secondOut;
  EXPECT_EQ(test::WireClient(c_gamePort).serverName(), "Rotation Test") << out();
  EXPECT_TRUE(join("StillHere")) << out();
  expectOrderlyStop();
}

// A client that fails its start in the server's folder appends to the log
// and leaves the server's pid file alone; every line of the log has its time.
// At the orderly end (on a hangup) the pid file goes and the operator's
// comment in the admin settings stays.
TEST_F(ServerOperations, AFailingClientBesideTheServerLeavesItsLogAndPidFile) {
  const std::string admin = "rem the operator's note\r\nadmin.enableRemoteConsole u p 4711\nadmin.enableRemoteAdmin secret\n";
  dir.write("mods/Kestal/Settings/AdminSettings.con", admin);
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  const std::string log = hostLogPath(dir);
  const std::string before = test::readWholeFile(log);
  ASSERT_NE(before.find("==== Log opened by process " + std::to_string(server)), std::string::npos) << before;
  ASSERT_EQ(pidInFile(), server);

  const pid_t client = startClientWithoutDisplay(dir, "client.txt");
  const int status = waitForChild(client, 60s);
  EXPECT_TRUE(exitedWith(status, c_exitStartupFailed)) << status << test::readWholeFile(dir.at("client.txt"));
  EXPECT_NE(test::readWholeFile(dir.at("client.txt")).find("Kestal.pid names the running process " +
                                                            std::to_string(server)),
            std::string::npos)
      << test::readWholeFile(dir.at("client.txt"));
  EXPECT_EQ(pidInFile(), server);
  const std::string after = test::readWholeFile(log);
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_NE(after.find("==== Log opened by process " + std::to_string(client), before.size()), std::string::npos)
      << after;

  // A hangup (the operator's terminal closed) ends the server in order too.
  ASSERT_EQ(::kill(server, SIGHUP), 0);
  const int ended = waitForChild(server, 60s);
  if (ended != -1) server = -1;
  EXPECT_TRUE(exitedWith(ended, c_exitOrderly)) << ended << "\n" << out();
  EXPECT_EQ(test::countOf(out(), "AddressSanitizer"), 0) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.at("Kestal.pid"))) << out();
  const std::string finalLog = test::readWholeFile(log);
  EXPECT_EQ(finalLog.substr(0, before.size()), before);
  EXPECT_EQ(linesWithoutTime(finalLog), std::vector<std::string>{});
  const std::string written = test::readWholeFile(dir.at("mods/Kestal/Settings/AdminSettings.con"));
  EXPECT_EQ(written.rfind("rem the operator's note\r\n", 0), 0u) << written;
  EXPECT_NE(written.find("admin.enableRemoteConsole \"u\" \"p\" 4711\n"), std::string::npos) << written;
}

// Forty connect requests from one address that are never confirmed hold eight
// slots at most, and those a few seconds only: a real client joins at once.
TEST_F(ServerOperations, UnconfirmedRequestsFromOneAddressLeaveRoomForARealClient) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  std::vector<std::unique_ptr<test::WireClient>> flood;
  for (int i = 0; i < 40; ++i) {
    flood.push_back(std::make_unique<test::WireClient>(c_gamePort));
    flood.back()->requestOnly(1450);
  }
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(join("RealPlayer")) << out();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(test::countOf(test::readWholeFile(hostLogPath(dir)), "Connect requests: 127.0.0.1 holds 8 unconfirmed"), 1)
      << test::readWholeFile(hostLogPath(dir));
  EXPECT_NE(test::readWholeFile(hostLogPath(dir)).find("Join: RealPlayer from 127.0.0.1:"), std::string::npos);
  expectOrderlyStop();
}

// Connect requests that are never confirmed hold no slot: while 200 ports of
// four other loopback addresses send them every second, a real client joins.
TEST_F(ServerOperations, ForgedConnectRequestsFromFourAddressesRefuseNoRealClient) {
  appendSetting(dir, "ServerSettings.con", "game.serverMaxPlayers 4\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  const char* sources[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  std::vector<std::unique_ptr<test::WireClient>> forged;
  for (int i = 0; i < 200; ++i) forged.push_back(std::make_unique<test::WireClient>(c_gamePort, sources[i % 4]));
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    for (int second = 0; second < 20 && !stop; ++second) {
      for (auto& sender : forged) sender->requestOnly(1450);
      for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(2s);
  const bool joined = join("RealPlayer");
  stop = true;
  flood.join();
  EXPECT_TRUE(joined) << out();
  EXPECT_NE(test::readWholeFile(hostLogPath(dir)).find("Join: RealPlayer from 127.0.0.1:"), std::string::npos);
  expectOrderlyStop();
}

// Forty handshakes from one address that then go silent, no player made:
// the address holds four such connections, each 10 s at most, so a join from
// another address is admitted at once.
TEST_F(ServerOperations, SilentHandshakesFromOneAddressLeaveAnotherAddressIn) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  std::vector<std::unique_ptr<test::WireClient>> silent;
  int accepted = 0, full = 0;
  for (int i = 0; i < 40; ++i) {
    silent.push_back(std::make_unique<test::WireClient>(c_gamePort, "127.0.0.2"));
    const int32_t answer = silent.back()->connect(1450);
    accepted += answer == 0;
    full += answer == 2;
  }
  EXPECT_LE(accepted, 4);
  EXPECT_GE(full, 36);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(join("RealPlayer")) << out();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // After their 10 s the silent four are gone: the address may try again.
  std::this_thread::sleep_for(11s);
  test::WireClient again(c_gamePort, "127.0.0.2");
  EXPECT_EQ(again.connect(1450), 0);
  expectOrderlyStop();
}

// A zero byte in a comment of the server settings spoils that line only: the
// password line after it still holds, an empty password is refused, and the
// log names the file and the line.
TEST_F(ServerOperations, AZeroByteBeforeThePasswordLineLeavesThePasswordInForce) {
  appendSetting(dir, "ServerSettings.con", std::string("rem a broken \0 comment\n", 23) + "game.serverPassword \"right\"\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  EXPECT_EQ(test::WireClient(c_gamePort).connect(1450, ""), 17);
  EXPECT_EQ(test::WireClient(c_gamePort).connect(1450, "right"), 0);
  const std::string log = test::readWholeFile(hostLogPath(dir));
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(ServerSettings\.con \(\d+\): unreadable character, line skipped)")))
      << log;
  EXPECT_NE(log.find("ServerSettings.con read in part: 1 line with unreadable characters skipped"), std::string::npos)
      << log;
  expectOrderlyStop();
}

// A name chosen with ESC and BEL in it joins without them: the players' list
// and the log show the rest of the name, and the query reply carries it so.
TEST_F(ServerOperations, ANameWithControlCharactersIsShownAndAnsweredWithoutThem) {
  if (udpPortListed(22000)) GTEST_SKIP() << "UDP port 22000 is already taken on this machine";
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  run("game.gameMode GMClient");
  ASSERT_EQ(run("game.connectToServer 127.0.0.1:14567 Bad\x1b[2J\x07Name"), "1");
  ASSERT_TRUE(stepUntil([&] { return run("game.listPlayers").find(" Bad[2JName is local") != std::string::npos; }, 10s))
      << run("game.listPlayers");
  EXPECT_EQ(run("game.listPlayers").find_first_of("\x1b\x07"), std::string::npos);
  ASSERT_TRUE(stepUntil([] { return udpPortListed(22000); }, 30s)) << out();
  const int browser = test::boundSocket("127.0.0.2", false, 22000);
  ASSERT_GE(browser, 0);
  std::string replies;
  ASSERT_TRUE(stepUntil([&] {
    ::send(browser, "\\players\\", 9, 0);
    char reply[1500];
    const ssize_t n = ::recv(browser, reply, sizeof reply, MSG_DONTWAIT);
    if (n > 0) replies.append(reply, static_cast<size_t>(n));
    return replies.find("Bad[2JName") != std::string::npos;
  }, 10s)) << replies;
  ::close(browser);
  EXPECT_EQ(replies.find_first_of("\x1b\x07"), std::string::npos) << replies;
  const std::string log = test::readWholeFile(hostLogPath(dir));
  EXPECT_NE(log.find("Join: Bad[2JName from 127.0.0.1:"), std::string::npos) << log;
  EXPECT_EQ(log.find_first_of("\x1b\x07"), std::string::npos);
  expectOrderlyStop();
}

// Forty senders at thirty status queries a second draw under 50 kB/s from the
// query port in all, and a forty-first address is answered meanwhile.
TEST_F(ServerOperations, FortyQuerySendersDrawABoundedWholeAndANewOneIsAnswered) {
  if (udpPortListed(22000)) GTEST_SKIP() << "UDP port 22000 is already taken on this machine";
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  ASSERT_TRUE(stepUntil([] { return udpPortListed(22000); }, 30s)) << out();
  std::vector<int> senders;
  for (int i = 0; i < 40; ++i) {
    senders.push_back(test::boundSocket(("127.0.1." + std::to_string(i + 1)).c_str(), false, 22000));
    ASSERT_GE(senders.back(), 0);
  }
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> received{0};
  std::thread flood([&] {
    while (!stop) {
      for (int sender : senders) ::send(sender, "\\status\\", 8, 0);
      for (int sender : senders) {
        char reply[1500];
        for (ssize_t n; (n = ::recv(sender, reply, sizeof reply, MSG_DONTWAIT)) > 0;) received += uint64_t(n);
      }
      std::this_thread::sleep_for(33ms);
    }
  });
  std::this_thread::sleep_for(2s);
  const uint64_t before = received;
  const auto start = std::chrono::steady_clock::now();
  const int browser = test::boundSocket("127.0.0.42", false, 22000);
  ASSERT_GE(browser, 0);
  std::this_thread::sleep_for(2s);
  ::send(browser, "\\status\\", 8, 0);
  std::string answer;
  char reply[1500];
  for (int i = 0; i < 100 && answer.find("\\final\\") == std::string::npos; ++i) {
    const ssize_t n = ::recv(browser, reply, sizeof reply, MSG_DONTWAIT);
    if (n > 0) answer.append(reply, static_cast<size_t>(n));
    else std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(2s);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perSecond = double(received - before) / seconds;
  stop = true;
  flood.join();
  for (int sender : senders) ::close(sender);
  ::close(browser);
  EXPECT_NE(answer.find("\\final\\"), std::string::npos) << answer;
  EXPECT_LT(perSecond, 50000.0);
  EXPECT_GT(perSecond, 0.0);
  expectOrderlyStop();
}

// A thousand wrong server passwords from one address lock it out with one
// log line: then even the right password from it is refused, while another
// address is let in with it.
TEST_F(ServerOperations, WrongServerPasswordsLockTheAddressOutWithOneLine) {
  appendSetting(dir, "ServerSettings.con", "game.serverPassword \"right\"\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  test::WireClient guesser(c_gamePort);
  for (int i = 0; i < 1000; ++i) {
    guesser.requestOnly(1450, "guess" + std::to_string(i));
    if (i % 50 == 49) std::this_thread::sleep_for(20ms);  // within the socket's buffer
  }
  const std::string log = hostLogPath(dir);
  ASSERT_TRUE(stepUntil([&] { return test::readWholeFile(log).find("Server password: 127.0.0.1 locked out") !=
                                     std::string::npos; },
                        10s))
      << test::readWholeFile(log);
  EXPECT_EQ(test::WireClient(c_gamePort).connect(1450, "right"), 17);  // wrong password
  test::WireClient other(c_gamePort, "127.0.0.2");
  EXPECT_EQ(other.connect(1450, "right"), 0) << out();
  other.disconnect();
  EXPECT_EQ(test::countOf(test::readWholeFile(log), "Server password: 127.0.0.1 locked out"), 1)
      << test::readWholeFile(log);
  expectOrderlyStop();
}

// Four idle connections to the remote console from one address do not keep
// Two other addresses each hold two idle console connections, all four
// pending logins: the operator from a third address still logs in at once,
// the oldest idle one making room.
TEST_F(ServerOperations, IdleRemoteConsoleConnectionsFromTwoAddressesLeaveTheOperatorIn) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([] { return tcpConnects(c_consolePort); }, 60s)) << out();
  int idle[4];
  const char* from[] = {"127.0.0.3", "127.0.0.3", "127.0.0.4", "127.0.0.4"};
  for (int i = 0; i < 4; ++i) {
    idle[i] = test::boundSocket(from[i], true, c_consolePort);
    ASSERT_GE(idle[i], 0);
    std::this_thread::sleep_for(200ms);  // the console takes one connection a frame
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(remoteConsoleLogin("127.0.0.2", "u", "p"), 1) << out();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  for (int fd : idle) ::close(fd);
  const std::string log = test::readWholeFile(hostLogPath(dir));
  EXPECT_NE(log.find("Remote console: the oldest pending login, from 127.0.0.3, closed for a new one"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Remote console login from 127.0.0.2\n"), std::string::npos) << log;
  expectOrderlyStop();
}

// the operator out, who logs in from another; the log names both addresses.
TEST_F(ServerOperations, IdleRemoteConsoleConnectionsFromOneAddressLeaveTheOperatorIn) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([] { return tcpConnects(c_consolePort); }, 60s)) << out();
  int idle[4];
  for (int& fd : idle) {
    fd = test::boundSocket("127.0.0.1", true, c_consolePort);
    ASSERT_GE(fd, 0);
    std::this_thread::sleep_for(200ms);  // the console takes one connection a frame
  }
  EXPECT_EQ(remoteConsoleLogin("127.0.0.2", "u", "p"), 1) << out();
  const std::string log = hostLogPath(dir);
  // An idle login counts as a failure and is logged with its address.
  EXPECT_TRUE(stepUntil([&] { return test::readWholeFile(log).find("Remote console login from 127.0.0.1 timed out") !=
                                     std::string::npos; },
                        20s))
      << test::readWholeFile(log);
  for (int fd : idle) ::close(fd);
  EXPECT_NE(test::readWholeFile(log).find("Remote console login from 127.0.0.2\n"), std::string::npos)
      << test::readWholeFile(log);
  expectOrderlyStop();
}

// A client locked out of remote admin that goes on sending commands for 20 s
// grows the log by little: the ignored commands are logged once.
TEST_F(ServerOperations, ARemoteAdminFloodGrowsTheLogByLittle) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(join("Flooder")) << out();
  ASSERT_TRUE(client->enableRemoteAdmin("wrong"));
  const std::string log = hostLogPath(dir);
  const size_t before = test::readWholeFile(log).size();
  int sent = 0;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 20s) {
    if (client->execRemoteCommand("admin.runNextLevel")) ++sent;
    client->update(0, 1.0f / 30.0f);
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_GT(sent, 300);
  std::this_thread::sleep_for(1s);
  const std::string text = test::readWholeFile(log);
  EXPECT_LT(text.size() - before, 20000u) << text.substr(before);
  EXPECT_EQ(test::countOf(text, "go unlogged for 60 s"), 1) << text.substr(before);
  EXPECT_EQ(test::countOf(text, "refused: wrong password"), 3) << text.substr(before);
  expectOrderlyStop();
}

// A hundred reconnects from one address, each sending one packet with a ghost
// section (which only the server sends), grow the log by under 4 kB: its
// lines are counted per address, not per connection.
TEST_F(ServerOperations, AHundredReconnectsWithARefusedPacketGrowTheLogByLittle) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  const std::string log = hostLogPath(dir);
  const size_t before = test::readWholeFile(log).size();
  int connected = 0;
  for (int i = 0; i < 100; ++i) {
    test::WireClient peer(c_gamePort);
    if (peer.connect(1450) != 0) continue;
    ++connected;
    peer.sendData(4, 4, 1 << 2);  // the stream mask's ghost bit
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_GE(connected, 90);
  std::this_thread::sleep_for(1s);
  const std::string grown = test::readWholeFile(log).substr(before);
  EXPECT_GE(test::countOf(grown, "Packet with a ghost or file section from connection"), 1) << grown;
  EXPECT_LT(grown.size(), 4000u) << grown;
  expectOrderlyStop();
}

// A client that floods the server with malformed and with oversized data
// datagrams for 8 s grows the log by little: a couple of lines from its
// address, whatever it sends; the server still answers.
TEST_F(ServerOperations, AFloodOfMalformedAndOversizedPacketsGrowsTheLogByLittle) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  test::WireClient flooder(c_gamePort);
  ASSERT_EQ(flooder.connect(1450), 0) << out();
  const std::string log = hostLogPath(dir);
  const size_t before = test::readWholeFile(log).size();
  int sent = 0;
  const auto start = std::chrono::steady_clock::now();
  // Within the 10 s a connection may go without a player.
  while (std::chrono::steady_clock::now() - start < 8s) {
    flooder.sendData(1400, 16);    // says 1400 bytes, carries 16
    flooder.sendData(1100, 1100);  // more than a packet the game reads
    sent += 2;
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_GT(sent, 600);
  const std::string malformed = "Malformed data datagram dropped: payload length 1400 in 25 bytes";
  const std::string oversized = "Packet of 1100 bytes refused for connection";
  EXPECT_TRUE(stepUntil([&] {
    const std::string text = test::readWholeFile(log);
    return text.find(malformed) != std::string::npos && text.find(oversized) != std::string::npos;
  }, 10s)) << test::readWholeFile(log).substr(before);
  EXPECT_EQ(test::WireClient(c_gamePort).serverName(), "Rotation Test") << out();
  const std::string grown = test::readWholeFile(log).substr(before);
  EXPECT_LT(grown.size(), 4000u) << grown;
  for (const std::string& line : {malformed, oversized}) {
    EXPECT_GE(test::countOf(grown, line), 1) << line << "\n" << grown;
    EXPECT_LE(test::countOf(grown, line), 2) << line << "\n" << grown;
  }
  expectOrderlyStop();
}

// The operator's commands through the remote console each leave a line with
// the operator's address and the command's name; the arguments (here a
// password) reach the log nowhere.
TEST_F(ServerOperations, EachRemoteConsoleCommandIsLoggedByNameWithTheOperatorsAddress) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([] { return tcpConnects(c_consolePort); }, 60s)) << out();
  std::vector<std::string> answer;
  ASSERT_EQ(remoteConsoleLogin("127.0.0.2", "u", "p",
                               {"ConsoleMessage 0", "game.serverPassword hunter2", "console.showStats 1",
                                "console.showStats"},
                               &answer),
            1)
      << out();
  EXPECT_FALSE(answer.empty()) << "the last line's value is answered";
  const std::string log = hostLogPath(dir);
  const std::string from = "Remote console command from 127.0.0.2: ";
  EXPECT_TRUE(stepUntil([&] { return test::readWholeFile(log).find(from + "console.showStats\n") != std::string::npos; },
                        10s))
      << test::readWholeFile(log);
  const std::string text = test::readWholeFile(log);
  EXPECT_NE(text.find("Remote console login from 127.0.0.2\n"), std::string::npos) << text;
  EXPECT_EQ(test::countOf(text, from + "game.serverPassword\n"), 1) << text;
  EXPECT_EQ(test::countOf(text, from + "console.showStats\n"), 2) << text;
  EXPECT_LT(text.find(from + "game.serverPassword"), text.find(from + "console.showStats")) << text;
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  expectOrderlyStop();
}

// One address asking the query port a hundred times a second is told to wait
// ("\\f\\"); another address is answered every time meanwhile.
TEST_F(ServerOperations, AQueryFloodFromOneAddressLeavesOthersAnswered) {
  // Another server there would take the queries (this one would answer on the next port).
  if (udpPortListed(22000)) GTEST_SKIP() << "UDP port 22000 is already taken on this machine";
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(stepUntil([&] { return out().find("Server game on") != std::string::npos; }, 120s)) << out();
  // The query port opens after the game port: a first ask before it is refused.
  ASSERT_TRUE(stepUntil([] { return udpPortListed(22000); }, 30s)) << out();
  const int flooder = test::boundSocket("127.0.0.1", false, 22000);
  const int browser = test::boundSocket("127.0.0.2", false, 22000);
  ASSERT_GE(flooder, 0);
  ASSERT_GE(browser, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> waits{0};
  std::thread flood([&] {
    const char query[] = "\\basic\\";
    while (!stop) {
      ::send(flooder, query, sizeof query - 1, 0);
      char reply[1500];
      while (true) {
        const ssize_t n = ::recv(flooder, reply, sizeof reply, MSG_DONTWAIT);
        if (n <= 0) break;
        if (std::string(reply, static_cast<size_t>(n)) == "\\f\\") ++waits;
      }
      std::this_thread::sleep_for(10ms);
    }
  });
  int asked = 0, answered = 0;
  std::vector<std::string> odd;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 8s) {
    ::send(browser, "\\basic\\", 7, 0);
    ++asked;
    char reply[1500];
    const ssize_t n = ::recv(browser, reply, sizeof reply, 0);  // 10 s at most
    const int error = errno;
    const std::string text = n > 0 ? std::string(reply, static_cast<size_t>(n)) : std::string();
    if (text.find("\\final\\") != std::string::npos) ++answered;
    else odd.push_back(n > 0 ? text : "ask " + std::to_string(asked) + ": " + std::to_string(n) + " bytes, " +
                                          std::strerror(error));
    std::this_thread::sleep_for(250ms);
  }
  stop = true;
  flood.join();
  ::close(flooder);
  ::close(browser);
  EXPECT_GT(waits.load(), 0) << "the flooding address was never told to wait";
  EXPECT_EQ(answered, asked) << (odd.empty() ? std::string() : odd.front());
  expectOrderlyStop();
}

// Empty credentials open no console at all.
TEST(ServerOperationsRun, EmptyRemoteConsoleCredentialsAreRefused) {
  if (udpPortListed(c_gamePort) || tcpConnects(c_consolePort)) GTEST_SKIP() << "the ports are taken on this machine";
  test::TempDir dir("run-operations-empty");
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  appendSetting(dir, "ServerSettings.con", "game.serverIP \"127.0.0.1\"\n");
  dir.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole \"\" \"\" 4711\n");
  const pid_t server = startProgram(dir, {"+dedicated", "1"});
  for (int i = 0; i < 300 && !udpPortListed(c_gamePort); ++i) std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(1s);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_FALSE(tcpConnects(c_consolePort)) << out;
  EXPECT_NE(out.find("Remote console refused: its user name and password must not be empty"), std::string::npos)
      << out;
  EXPECT_TRUE(exitedWith(test::stopDedicatedServer(server), c_exitOrderly)) << out;
}

// A client that shows its front end and quits, never having played: the
// server operator's admin settings in the shared mod folder stay as they were.
TEST(ServerOperationsRun, AClientThatPlayedNoGameLeavesTheAdminSettingsAsTheyWere) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempDir dir("run-admin-kept");
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  const std::string admin = "rem the operator's\r\nadmin.enableRemoteConsole op \"pass word\" 4799\nadmin.enableRemoteAdmin x\n";
  dir.write("mods/Kestal/Settings/AdminSettings.con", admin);
  writeShotScript(dir);
  dir.write("drive.sh", startAndWaitForTheFrontEnd() + "sleep 1\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(test::readWholeFile(dir.at("mods/Kestal/Settings/AdminSettings.con")), admin) << out;
}

// The chat lines of the player's general options reach the chat settings at
// start: the options page, saved without a change, writes back the values the
// profile's file gave (not the defaults), and nothing was refused.
TEST(ServerOperationsRun, TheGeneralOptionsChatLinesAreTakenAtStart) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-chat-options");
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  // 5 + 2 + 4 lines: within the twelve the three chat lists may hold together.
  const std::string written = "rem as the test wrote it\nchat.setChatMessageSize 5\nchat.setKillMessageSize 4\n"
                              "chat.setTimeUntilMessageRemoved 9.500000\n";
  const std::vector<std::string> files = {"mods/Kestal/Settings/Profiles/Custom/GeneralOptions.con",
                                          "mods/Kestal/Settings/Profiles/Default/GeneralOptions.con"};
  for (const std::string& file : files) dir.write(file, written);
  writeShotScript(dir);
  dir.write("drive.sh", startOnTheMainPage() +
                            "key Down; key Return; untilPage\nkey Return; sleep 2\n" + STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  int saved = 0;
  for (const std::string& file : files) {
    const std::string text = test::readWholeFile(dir.at(file));
    if (text == written) continue;
    ++saved;
    for (const char* line : {"chat.setChatMessageSize 5\n", "chat.setKillMessageSize 4\n",
                             "chat.setTimeUntilMessageRemoved 9.500000\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  EXPECT_EQ(saved, 1) << out;
  EXPECT_EQ(out.find("chat.set"), std::string::npos) << out;
}

// The window taken away under the running front end (its X window destroyed):
// the program ends, and its sound objects go in an order that touches
// nothing already freed.
TEST(ServerOperationsRun, AFrontEndWhoseWindowIsDestroyedEndsWithoutTouchingFreedSoundObjects) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempDir dir("run-window-gone");
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh", startAndWaitForTheFrontEnd() +
                            "sleep 1\n"
                            "game=$!\n"
                            "xdotool windowclose $(xwininfo -root -tree | grep 800x600 | head -1 | awk '{print $1}')\n"
                            "i=0; while kill -0 $game 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
                            "kill -0 $game 2>/dev/null && kill -KILL $game\n"
                            "wait $game\n"
                            "echo $? >status.txt\n");
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_NE(out.find("Log: app: Version"), std::string::npos) << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  // Killed means it never ended by itself.
  EXPECT_NE(commandOutput("cat '" + dir.at("status.txt") + "'"), "137") << out;
}

// A skirmish started from the menus with the profile's share of bots at 25 %:
// of the sixteen players a single-player game holds, a quarter are in it, the
// player and three bots, though the AI would take eight.
TEST(ServerOperationsRun, TheSkirmishFillsItsShareOfBots) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-bot-share");
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  // The game archive again, with AI defaults that make the AI for two sides
  // and eight bots on an AI level.
  std::vector<tes2::io::FlatArchiveEntry> entries = {
      {"Kestal/Game/Startup.con", ""},
      {"Kestal/Game/End.con", ""},
      {"Kestal/Game/AIDefault.con",
       "AI.init 0\naiSettings.setNSides 2\naiSettings.setMaxNBots 8\naiSettings.setWorldMapSize 1024 1024\n"
       "game.isAiLevel 1\n"}};
  for (const char* name : {"Init.con", "AIBehaviours.con", "MaterialManagerSettings.con", "CampaignMapList.con"})
    entries.push_back({std::string("Kestal/Game/") + name,
                       test::readWholeFile(dir.at(std::string("mods/Kestal/Game/") + name))});
  ASSERT_TRUE(tes2::io::writeFlatArchive(dir.at("mods/Kestal/Archives/Kestal/game.tsa"), entries, true));
  for (const char* profile : {"Default", "Custom"}) {
    const std::string folder = std::string("mods/Kestal/Settings/Profiles/") + profile + "/";
    dir.write(folder + "SinglePlayerSettings.con", "Game.setSavedSkirmishMap Harbour\n");
    dir.write(folder + "GeneralOptions.con", "game.setSkirmishPercentageOfBots 25\ngame.setCampaignPercentageOfBots 100\n");
  }
  writeShotScript(dir);
  dir.write("drive.sh", "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +continueSkirmish 1 >out.txt 2>&1 &\n"
                        "start=$(date +%s)\n"
                        "until grep -q 'Single-player game' out.txt || [ $(( $(date +%s) - start )) -ge 90 ]; do sleep 0.2; done\n"
                        "for i in 1 2 3 4 5 6; do sleep 1.5; kill -USR1 $!; done; sleep 1\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  ASSERT_EQ(test::countOf(out, "Single-player game on"), 1) << out;
  const std::vector<std::string> players = reportedStates(out)["players"];
  ASSERT_FALSE(players.empty()) << out;
  EXPECT_EQ(players.back(), "1 bots 3") << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
}

// The exit-status table, each by starting the program: a port already taken,
// a mod without "init.con", a client without a display (a failed start-up).
TEST(ServerOperationsRun, TheExitStatusesTellWhatEndedTheProgram) {
  if (udpPortListed(c_gamePort)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  {
    test::TempDir dir("run-status-port");
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    appendSetting(dir, "ServerSettings.con", "game.serverIP \"127.0.0.1\"\n");
    const int held = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(c_gamePort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const int status = waitForChild(startProgram(dir, {"+dedicated", "1"}), 60s);
    ::close(held);
    EXPECT_TRUE(exitedWith(status, c_exitPortUnavailable)) << status << test::readWholeFile(dir.at("out.txt"));
  }
  {
    test::TempDir dir("run-status-init");
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    std::filesystem::remove(dir.at("mods/Kestal/init.con"));
    const int status = waitForChild(startProgram(dir, {"+dedicated", "1"}), 60s);
    EXPECT_TRUE(exitedWith(status, c_exitNoModInit)) << status << test::readWholeFile(dir.at("out.txt"));
  }
  {
    test::TempDir dir("run-status-display");
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    const pid_t client = startClientWithoutDisplay(dir, "out.txt");
    const int status = waitForChild(client, 60s);
    EXPECT_TRUE(exitedWith(status, c_exitStartupFailed)) << status << test::readWholeFile(dir.at("out.txt"));
  }
  EXPECT_NE(c_exitNoModInit, c_exitCrash);
  EXPECT_NE(c_exitStartupFailed, c_exitCrash);
  EXPECT_NE(c_exitStartupFailed, c_exitNoModInit);
}

}  // namespace
}  // namespace orka::ks
