// The game program end to end: a dedicated server on a pseudo-terminal and a
// client on a virtual X server, each on a test copy of the sample mod, and the
// dedicated server as ./run.sh starts it on the sample mod itself. They skip
// when the tools that give them a terminal or a display are missing.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AppMenu.h"
#include "app/Setup.h"
#include "matchmaking/PluginFolder.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/LanJoinPage.h"
#include "platform/net/SocketApi.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/common/ChildOfTest.h"
#include "tests/app/BlankMenuSystem.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/SampleLevelArchive.h"
#include "engine/world/IGameClient.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "engine/core/StringUtil.h"
#include "engine/net/PlayerActionBuffer.h"
#include "game/players/KsPlayer.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/game/server/LoopbackClient.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/matchmaking/FakeMaster.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

// The shared test helpers, not the game tests' own namespace.
namespace test = orka::test;
using test::objectsOf;
using test::pressed;
using test::ReportedObject;
using namespace std::chrono_literals;

// utime + stime of a process in clock ticks; -1 when it is gone.
// /proc/<pid>/stat, or "" once the process is gone (a stream would throw on
// the read that races with its exit).
std::string procStat(pid_t pid) {
  std::string text;
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY);
  if (fd < 0) return text;
  char buffer[1024];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

long cpuTicks(pid_t pid) {
  const std::string text = procStat(pid);
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

bool running(pid_t pid) {
  const std::string text = procStat(pid);
  size_t close = text.rfind(')');
  return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

// Ends a child the test started that outlived its time: SIGTERM, then SIGKILL.
void stopChild(pid_t child) {
  if (child <= 0) return;
  ::kill(child, SIGTERM);
  if (waitForChild(child, 5s) != -1) return;
  ::kill(child, SIGKILL);
  waitForChild(child, 5s);
}

// The AI's console objects in the running program: the AI module's init has
// handed them to the console before the start script runs. The duplicate
// plug-in's error line shows each create ran; AI.kill takes the registry away
// (that create is unknown and logs nothing) and AI.reset brings an empty one.
// On an AI level an object of a template named for an AI template gets its AI
// object, whose side Object.aiSide sets; the second "sideTwo" logs only then.
// The weapon and kit templates answer their values ("templates"), and the
// AI's object kind makes object templates by its type name ("dummy").
TEST(ProgramRun, TheStartScriptReachesTheAIConsoleObjects) {
  test::TempDir dir("run-ai-console");
  ASSERT_TRUE(dir.ok());
  // The log's error lines (each error also fills an assertion box that repeats its text).
  const std::string duplicate = "Error: world: TemplatePlugIn 'first' already exists";
  const std::string tankAgain = "Error: world: Template 'Tank' already exists";
  ASSERT_TRUE(test::copyModWithScripts(dir,
                                       "AITemplatePlugIn.create Cover first\n"
                                       "AITemplatePlugIn.create Cover first\n"
                                       "AI.kill\n"
                                       "AITemplatePlugIn.create Cover first\n"
                                       "AI.reset\n"
                                       "AITemplatePlugIn.create Cover first\n"
                                       "AITemplatePlugIn.create Cover first\n"
                                       "AI.init 0\n"
                                       "game.isAiLevel 1\n"
                                       "AITemplate.create Tank\n"
                                       "ObjectTemplate.create SimpleObject crate\n"
                                       "ObjectTemplate.aiTemplate Tank\n"
                                       "Object.create crate\n"
                                       "var v_side = 0\n"
                                       "Object.aiSide 2\n"
                                       "Object.aiSide -> v_side\n"
                                       "if v_side == 2\n"
                                       "AITemplatePlugIn.create Cover sideTwo\n"
                                       "AITemplatePlugIn.create Cover sideTwo\n"
                                       "endif\n"
                                       "weaponTemplate.create Rifle\n"
                                       "weaponTemplate.deviationCorrectionTime 4\n"
                                       "var v_time = 0\n"
                                       "weaponTemplate.deviationCorrectionTime -> v_time\n"
                                       "kitTemplate.create k Medic\n"
                                       "var v_kit = 0\n"
                                       "kitTemplate.getType -> v_kit\n"
                                       "if v_time == 4\n"
                                       "if v_kit == KTMedic\n"
                                       "AITemplatePlugIn.create Cover templates\n"
                                       "AITemplatePlugIn.create Cover templates\n"
                                       "endif\n"
                                       "endif\n"
                                       "ObjectTemplate.create DummyObject marker\n"
                                       "var v_marker = 0\n"
                                       "ObjectTemplate.name -> v_marker\n"
                                       "if v_marker == marker\n"
                                       "AITemplatePlugIn.create Cover dummy\n"
                                       "AITemplatePlugIn.create Cover dummy\n"
                                       "endif\n"
                                       "AITemplate.create Tank\n",
                                       ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\n");
  const pid_t pid = test::startDedicatedServer(dir, "out.txt");
  ASSERT_GE(pid, 0);
  std::string out;
  const auto start = std::chrono::steady_clock::now();
  while (test::countOf(out, tankAgain) == 0 && running(pid) &&
         std::chrono::steady_clock::now() - start < 60s) {
    std::this_thread::sleep_for(100ms);
    out = test::readWholeFile(dir.at("out.txt"));
  }
  stopChild(pid);
  out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(test::countOf(out, duplicate), 2) << out;
  EXPECT_EQ(test::countOf(out, tankAgain), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn 'sideTwo' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn 'templates' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn 'dummy' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
}

TEST(ProgramRun, DedicatedServerOnATerminal) {
  if (!haveTool("script")) GTEST_SKIP() << "script (util-linux) is not installed";
  test::TempDir dir("run-dedicated");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyModWithScripts(dir, "console.showFPS 1\n", test::c_markingEndScript));
  // The server starts on a port of the system's choice (another run may hold the usual one), with its
  // event log and the admin settings' remote console.
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) +
                          "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\ngame.serverEventLogging 1\n");
  dir.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole u p 4712\n");
  const bool haveNc = haveTool("nc") && haveTool("xmllint");
  if (haveNc) {
    EXPECT_NE(std::system("nc -z -w 2 127.0.0.1 4712"), 0);
  }

  // -e: script ends with the program's status.
  const pid_t testPid = ::getpid();
  const pid_t terminal = ::fork();
  ASSERT_GE(terminal, 0);
  if (terminal == 0) {
    ::orka::test::endWithTheTest(testPid);
    if (::chdir(dir.str().c_str()) != 0) ::_exit(126);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::unsetenv("DISPLAY");
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    const std::string command = "'" + ORKA_KESTAL_PATH + "' +game Kestal +dedicated 1";
    ::execlp("script", "script", "-qefc", command.c_str(), "out.txt", static_cast<char*>(nullptr));
    ::_exit(127);
  }

  std::string pidText;
  for (int i = 0; i < 200 && pidText.find('\n') == std::string::npos; ++i) {
    std::this_thread::sleep_for(50ms);
    pidText = test::readWholeFile(dir.at("Kestal.pid"));
  }
  const pid_t pid = std::atoi(pidText.c_str());
  ASSERT_GT(pid, 0) << pidText;
  // The main thread's id is the process id.
  EXPECT_EQ(pidText, std::to_string(pid) + "\n" + std::to_string(pid));
  EXPECT_EQ(commandOutput("cat /proc/" + std::to_string(pid) + "/comm"), "Kestal");

  std::this_thread::sleep_for(1500ms);
  const long before = cpuTicks(pid);
  std::this_thread::sleep_for(3s);
  const long after = cpuTicks(pid);
  ASSERT_GE(before, 0) << test::readWholeFile(dir.at("out.txt"));
  ASSERT_GE(after, before) << test::readWholeFile(dir.at("out.txt"));
  const double share = static_cast<double>(after - before) / (3.0 * static_cast<double>(::sysconf(_SC_CLK_TCK)));
  EXPECT_LT(share, 0.35);

  // Started as a game server: the remote console listens once the server start is through.
  if (haveNc) {
    EXPECT_EQ(std::system("nc -z -w 2 127.0.0.1 4712"), 0) << test::readWholeFile(dir.at("out.txt"));
  }

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  const auto sent = std::chrono::steady_clock::now();
  while (running(pid) && std::chrono::steady_clock::now() - sent < 5s) std::this_thread::sleep_for(10ms);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 2s);
  int status = 0;
  ASSERT_EQ(::waitpid(terminal, &status, 0), terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::regex fps("FPS: ([0-9]+\\.[0-9])");
  std::vector<double> figures;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), fps); it != std::sregex_iterator(); ++it)
    figures.push_back(std::atof((*it)[1].str().c_str()));
  ASSERT_GE(figures.size(), 10u) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  // Each figure is one frame's rate: never above the limit, and on a busy
  // machine only a late frame now and then falls below it.
  figures.erase(figures.begin());  // the first frame counts from the program's start
  for (double figure : figures) EXPECT_LE(figure, 60.5);
  std::sort(figures.begin(), figures.end());
  EXPECT_GE(figures[figures.size() / 2], 58.0);
  EXPECT_EQ(test::countOf(out, test::c_endScriptLogLine), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.at("EndRan.con")));

  // The event log was closed whole at the shutdown.
  std::vector<std::string> logs;
  for (const auto& entry : std::filesystem::directory_iterator(dir.at("mods/Kestal/Logs")))
    if (entry.path().filename().string().rfind("ev_0-", 0) == 0) logs.push_back(entry.path().string());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].substr(logs[0].size() - 4), ".xml");
  if (haveNc) {
    EXPECT_EQ(std::system(("xmllint --noout '" + logs[0] + "'").c_str()), 0);
  }
}

TEST(ProgramRun, ClientDrawsTheFogColourAndEndsWithTheEndScriptOnce) {
  for (const char* tool : {"xvfb-run", "import", "convert", "identify"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempDir dir("run-client");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyModWithScripts(dir, "renderer.fogColorVec 0.25/0.5/0.75\nrenderer.createBackBufferImage\n",
                                       test::c_markingEndScript));
  // Without its menu files the menus show nothing and the frame is the game's.
  std::filesystem::remove(dir.at("mods/Kestal/Archives/menu.tsa"));
  dir.write("drive.sh",
            "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
            "for i in $(seq 1 300); do [ -s ScreenShots/ScreenShot0.tga ] && break; sleep 0.1; done\n"
            // The first frames can reach the screen late on a busy machine.
            "for i in $(seq 1 40); do import -window root root.png; "
            "[ \"$(convert root.png -alpha off -format '%[pixel:p{400,300}]' info:)\" = 'srgb(63,127,191)' ] && break; "
            "sleep 0.25; done\n"
            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;

  const std::string shot = dir.at("ScreenShots/ScreenShot0.tga");
  EXPECT_EQ(commandOutput("identify -format '%wx%h' '" + shot + "'"), "800x600");
  auto pixel = [](const std::string& file, int x, int y) {
    return commandOutput("convert '" + file + "' -alpha off -format '%[pixel:p{" + std::to_string(x) + "," +
                         std::to_string(y) + "}]' info:");
  };
  EXPECT_EQ(pixel(shot, 400, 300), "srgb(63,127,191)");
  // On the screen: inside the window the same colour, outside it the empty root.
  EXPECT_EQ(pixel(dir.at("root.png"), 400, 300), "srgb(63,127,191)");
  EXPECT_NE(pixel(dir.at("root.png"), 1000, 740), "srgb(63,127,191)");

  EXPECT_EQ(test::countOf(out, test::c_endScriptLogLine), 1) << out;
  EXPECT_TRUE(std::filesystem::exists(dir.at("EndRan.con")));
}

// A copy of the tree's map list in the documents folder, unless the test
// wrote its own: the server writes the level it plays next into the map list
// it reads as it starts one, and the tree's own must stay as it is so that
// each test starts on its first level.
void keepTreeMapList(const std::string& documents) {
  namespace fs = std::filesystem;
  const fs::path list = fs::path(documents) / "Fraymark/mods/Kestal/Settings/maplist.con";
  std::error_code error;
  if (fs::exists(list, error)) return;
  fs::create_directories(list.parent_path(), error);
  fs::copy_file(ORKA_SOURCE_DIR + "/mods/Kestal/Settings/maplist.con", list, error);
}

// A server the test started as its child, its output in a file: the wait
// for its game port, its stop and what it wrote.
class ChildServer {
 public:
  // SIGTERM; the wait status, or -1 when it still ran `patience` later (then killed).
  // A server with its 16 bots may take some seconds to end under the sanitizers.
  int stop(std::chrono::seconds patience = 60s) {
    ::kill(pid, SIGTERM);
    const int status = waitForChild(pid, patience);
    if (status == -1) stopChild(pid);
    pid = -1;
    return status;
  }
  std::string out() const { return test::readWholeFile(m_out); }
  const std::string& outFile() const { return m_out; }

  pid_t pid = -1;

 protected:
  // Whether the usual game port is listed within 30 s, while the child runs.
  bool untilGamePort() const {
    for (int i = 0; i < 300; ++i) {
      if (udpPortListed(14567)) return true;
      if (!running(pid)) break;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  std::string m_out;
};

// ./run.sh as a user starts it, on the sample mod itself with the test
// build; run.sh execs the program, so the child becomes the server. Its
// output goes to "out.txt" of the folder; `documents` (when not empty) is the
// user's documents folder, where an operator's own settings files live.
// The server runs in the source tree and writes its pid file there, so the
// tests that start one take turns (program tests run side by side).
class RunShServer : public ChildServer {
 public:
  RunShServer() : m_turn(::open((ORKA_BUILD_DIR + "/run-sh.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (m_turn >= 0) ::flock(m_turn, LOCK_EX);
  }
  ~RunShServer() {
    stopChild(pid);
    if (m_turn >= 0) ::close(m_turn);
  }
  // Starts it and waits up to 30 s for the game port.
  ::testing::AssertionResult start(const test::TempDir& dir, std::string documents = "") {
    m_out = dir.at("out.txt");
    if (documents.empty()) documents = dir.at("documents");
    keepTreeMapList(documents);
    std::filesystem::remove(pidFile());
    const char* source = ORKA_SOURCE_DIR.c_str();
    const char* build = ORKA_BUILD_DIR.c_str();
    const pid_t testPid = ::getpid();
    pid = ::fork();
    if (pid < 0) return ::testing::AssertionFailure() << "fork";
    if (pid == 0) {
      ::orka::test::endWithTheTest(testPid);
      if (::chdir(source) != 0) ::_exit(126);
      ::setenv("KESTAL_NO_BUILD", "1", 1);
      ::setenv("BUILD_DIR", build, 1);
      // The source mod has no archives: the program reads the build's from beside itself.
      ::unsetenv("KESTAL_CONTENT_FOLDER");
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      if (!documents.empty()) ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
      ::unsetenv("DISPLAY");
      std::freopen("/dev/null", "r", stdin);
      std::freopen(m_out.c_str(), "w", stdout);
      ::dup2(::fileno(stdout), 2);
      ::execl("./run.sh", "./run.sh", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (untilGamePort()) return ::testing::AssertionSuccess();
    stopChild(pid);
    pid = -1;
    return ::testing::AssertionFailure() << "no UDP port 14567\n" << out();
  }

  static std::string pidFile() { return ORKA_SOURCE_DIR + "/Kestal.pid"; }

 private:
  int m_turn;
};

// The sample mod itself, as ./run.sh starts it: the server takes the usual
// port, writes its pid file beside run.sh, loads the sample level without the
// video libraries and ends on SIGTERM with status 0, letting go of the port.
TEST(ProgramRun, DedicatedServerAsRunShStartsItOnTheSampleLevel) {
  if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-sh");
  ASSERT_TRUE(dir.ok());
  RunShServer server;
  ASSERT_TRUE(server.start(dir));
  const pid_t pid = server.pid;
  const std::string pidText = test::readWholeFile(RunShServer::pidFile());
  // The pid file names the process and its main thread (the same id).
  EXPECT_EQ(pidText, std::to_string(pid) + "\n" + std::to_string(pid));
  EXPECT_EQ(commandOutput("cat /proc/" + std::to_string(pid) + "/comm"), "Kestal");
  // The port opens a moment before the log names the level: a loaded machine
  // would otherwise stop the server in between.
  for (int i = 0; i < 300 && test::countOf(server.out(), "Server game on ") == 0; ++i)
    std::this_thread::sleep_for(100ms);
  // It shows no video, so it never loads the video libraries (nor the
  // hundred libraries they need).
  const std::string maps = test::readWholeFile("/proc/" + std::to_string(pid) + "/maps");
  EXPECT_NE(maps.find("/Kestal"), std::string::npos) << maps;
  for (const char* library : {"libavcodec", "libavformat", "libswscale", "libavutil"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;

  const int status = server.stop();
  const std::string out = server.out();
  ASSERT_NE(status, -1) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_FALSE(udpPortListed(14567));
  // The log names the level it loaded.
  EXPECT_EQ(test::countOf(out, "Level init.con file not found"), 0) << out;
  EXPECT_EQ(test::countOf(out, "Server game on kestal/levels/Harbour/, port 14567"), 1) << out;
  // It draws nothing, so it looks for none of the level's water layers.
  EXPECT_EQ(test::countOf(out, "No water texture"), 0) << out;
}

// ./run.sh told to run what an empty build folder holds: no program there, so
// it fails with a line that says how to build it (a service manager must not
// read it as a server that ended well).
TEST(ProgramRun, RunShWithNothingBuiltFailsAndSaysToBuild) {
  test::TempDir dir("run-sh-unbuilt");
  ASSERT_TRUE(dir.ok());
  const std::string command = "cd '" + ORKA_SOURCE_DIR + "' && KESTAL_NO_BUILD=1 BUILD_DIR='" + dir.str() +
                              "' ./run.sh >'" + dir.at("out.txt") + "' 2>&1; echo $?";
  const std::string status = commandOutput(command);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_NE(status, "0") << out;
  EXPECT_EQ(test::countOf(out, dir.str() + "/app/Kestal is not built; build it with ./run.sh"), 1) << out;
}

// A tmux server of its own for one test, on a socket named for this process;
// killed with its panes when the test ends.
class TerminalPane {
 public:
  TerminalPane() : m_socket("kestal-test-" + std::to_string(::getpid())) {}
  ~TerminalPane() { tmux("kill-server"); }
  // A detached session of that size running the shell command.
  bool start(int columns, int rows, const std::string& command) {
    return tmux("-f /dev/null new-session -d -s run -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                " " + quoted(command)) == 0;
  }
  // What the pane shows, one line per row.
  std::string screen() { return commandOutput("tmux -L " + m_socket + " capture-pane -p -t run"); }
  // Types the text as the terminal's keys, then the named keys ("Enter", "BSpace").
  bool type(const std::string& text, const std::string& keys = "") {
    if (!text.empty() && tmux("send-keys -t run -l " + quoted(text)) != 0) return false;
    return keys.empty() || tmux("send-keys -t run " + keys) == 0;
  }

 private:
  static std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
  int tmux(const std::string& arguments) {
    return std::system(("tmux -L " + m_socket + " " + arguments + " >/dev/null 2>&1").c_str());
  }
  std::string m_socket;
};

// The figure after each label on the screen, when the label stands apart
// (at a line's start or after a blank) and its figure ends at a blank or the
// line's end: two texts run together fail the match.
std::map<std::string, std::vector<std::string>> labelledFigures(const std::string& screen,
                                                                const std::vector<std::string>& labels) {
  std::map<std::string, std::vector<std::string>> found;
  for (const std::string& label : labels) {
    const std::regex figure("(^|\\s)" + label + " *(-?[0-9]+(\\.[0-9]+)?(/-?[0-9]+(\\.[0-9]+)?)?)(?=\\s|$)");
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
      for (auto it = std::sregex_iterator(line.begin(), line.end(), figure); it != std::sregex_iterator(); ++it)
        found[label].push_back((*it)[2].str());
  }
  return found;
}

// ./run.sh as an operator starts it at a terminal (a tmux pane of 100 x 30;
// `script` keeps what the program writes to its terminal in "terminal.txt",
// the script's status goes to "status.txt"), with the test's documents
// folder, until its server listens on the game port. The pane's end does not
// reach the program under `script`: a test that stops early ends it here.
// Taken after the RunShServer turn, so ended first: its hangup ends the
// program in order.
class RunShAtTerminal {
 public:
  ~RunShAtTerminal() {
    if (pid <= 0 || !running(pid)) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300 && running(pid); ++i) std::this_thread::sleep_for(100ms);
    if (running(pid)) ::kill(pid, SIGKILL);
  }
  // The operator's copy of the sample server settings in the documents
  // folder, on the game port.
  static ::testing::AssertionResult writePortToDocuments(const test::TempDir& dir, int port) {
    std::string settings = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Settings/ServerSettings.con");
    const size_t at = settings.find("game.serverPort 14567");
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no game.serverPort 14567 in the settings";
    dir.write("documents/Fraymark/mods/Kestal/Settings/ServerSettings.con",
              settings.replace(at, 21, "game.serverPort " + std::to_string(port)));
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult start(const test::TempDir& dir, int port) {
    std::filesystem::remove(RunShServer::pidFile());
    keepTreeMapList(dir.at("documents"));
    const std::string command = "cd '" + ORKA_SOURCE_DIR +
                                "' && env -u DISPLAY -u KESTAL_CONTENT_FOLDER -u KESTAL_DEBUG_OUTPUT KESTAL_NO_BUILD=1 BUILD_DIR='" +
                                ORKA_BUILD_DIR + "' XDG_DOCUMENTS_DIR='" + dir.at("documents") +
                                "' script -qfec ./run.sh '" + dir.at("terminal.txt") + "'; echo $? >'" +
                                dir.at("status.txt") + "'; sleep 600";
    if (!pane.start(100, 30, command)) return ::testing::AssertionFailure() << "no terminal pane";
    started = std::chrono::steady_clock::now();
    for (int i = 0; i < 1200 && !udpPortListed(port); ++i) std::this_thread::sleep_for(100ms);
    if (!udpPortListed(port)) return ::testing::AssertionFailure() << pane.screen();
    pid = std::atoi(test::readWholeFile(RunShServer::pidFile()).c_str());
    if (pid <= 0) return ::testing::AssertionFailure() << pid << "\n" << pane.screen();
    return ::testing::AssertionSuccess();
  }

  TerminalPane pane;
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;  // the pane's start
};

// ./run.sh on a terminal, as an operator starts it (a tmux pane of 100 x 30;
// `script` keeps what the program writes to its terminal): in 60 s it writes
// under 200 KB, and once the operator has turned the statistics on through
// the remote console the screen shows them legibly: every line's figures
// stand apart, the players, the game time and the network lines among them.
// The operator's copy of the sample settings in his documents folder moves
// the game port off the usual one, which a server by hand may hold, and
// opens the remote console.
TEST(ProgramRun, RunShOnATerminalWritesLittleAndShowsTheStatisticsLegibly) {
  for (const char* tool : {"ss", "tmux", "script"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  constexpr int c_port = 24181, c_consolePort = 24182;
  if (udpPortListed(c_port) || tcpConnects(c_consolePort))
    GTEST_SKIP() << "port " << c_port << " or " << c_consolePort << " is already taken on this machine";
  test::TempDir dir("run-sh-terminal");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(RunShAtTerminal::writePortToDocuments(dir, c_port));
  dir.write("documents/Fraymark/mods/Kestal/Settings/AdminSettings.con",
            "admin.enableRemoteConsole op secret " + std::to_string(c_consolePort) + "\n");
  RunShServer turn;  // the source tree's run.sh and pid file are one test's at a time
  RunShAtTerminal runSh;
  ASSERT_TRUE(runSh.start(dir, c_port));
  TerminalPane& pane = runSh.pane;
  const pid_t pid = runSh.pid;
  const auto started = runSh.started;

  for (int i = 0; i < 600 && !tcpConnects(c_consolePort); ++i) std::this_thread::sleep_for(100ms);
  std::vector<std::string> answer;
  ASSERT_EQ(test::remoteConsoleSession("127.0.0.1", c_consolePort, "op", "secret",
                                       {"ConsoleMessage 0", "console.showStats 1", "console.showStats"}, &answer),
            1)
      << pane.screen();
  const std::vector<std::string> labels = {"FPS:", "MSF:", "CollFaces:", "Particles:", "CheckObjects:", "CheckVecs:",
                                           "Allocs:", "Allocs calls:", "NumObjects:", "NumNoCollObjects:",
                                           "NumFileOpens:", "NumFileExists:", "NumBytesRead:", "NumANetw.",
                                           "Time:", "NrOfPlayers:", "ZNQtest1:"};
  std::string screen;
  std::map<std::string, std::vector<std::string>> figures;
  auto legible = [&] {
    screen = pane.screen();
    figures = labelledFigures(screen, labels);
    return std::all_of(labels.begin(), labels.end(), [&](const std::string& l) { return figures[l].size() == 1; });
  };
  bool shown = false;
  while (!(shown = legible()) && std::chrono::steady_clock::now() - started < 55s) std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(shown) << screen;
  for (const std::string& label : labels) EXPECT_EQ(figures[label].size(), 1u) << label << "\n" << screen;
  // No figure of the statistics runs into the next ("60.59.6"), and the players count those in the game.
  std::istringstream rows(screen);
  for (std::string row; std::getline(rows, row);) {
    const bool statistics = std::any_of(labels.begin(), labels.end(),
                                        [&](const std::string& l) { return row.find(l) != std::string::npos; });
    if (statistics) {
      EXPECT_FALSE(std::regex_search(row, std::regex("[0-9]\\.[0-9]+\\.[0-9]"))) << row;
    }
  }
  EXPECT_TRUE(std::regex_search(screen, std::regex("NrOfPlayers: [0-9]+/32(\\s|$)"))) << screen;
  EXPECT_TRUE(std::regex_search(screen, std::regex("Time: +[0-9]+\\.[0-9]{2} / [0-9]+\\.[0-9]{2}(\\s|$)")))
      << screen;

  while (std::chrono::steady_clock::now() - started < 60s) std::this_thread::sleep_for(200ms);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  for (int i = 0; i < 600 && running(pid); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(running(pid));
  for (int i = 0; i < 100 && !std::filesystem::exists(dir.at("status.txt")); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(test::readWholeFile(dir.at("status.txt")), "0\n") << pane.screen();
  const auto written = std::filesystem::file_size(dir.at("terminal.txt"));
  EXPECT_LT(written, 200u * 1024u) << "bytes written to the terminal in 60 s";
  EXPECT_GT(written, 0u);
  const std::string terminal = test::readWholeFile(dir.at("terminal.txt"));
  EXPECT_EQ(test::countOf(terminal, "AddressSanitizer"), 0);
  // The log's lines as the log has them, without the debugger output's source paths.
  EXPECT_EQ(test::countOf(terminal, ".cpp("), 0) << terminal;
  EXPECT_EQ(test::countOf(terminal, ": Log: "), 0) << terminal;
  EXPECT_NE(terminal.find("Server game on kestal/levels/Harbour/, port " + std::to_string(c_port)), std::string::npos)
      << terminal;
}

// The operator types into ./run.sh's console at its terminal: the grave
// accent opens it, a Backspace takes back one character, Return runs the
// line, and `quit` ends the server in order.
TEST(ProgramRun, TheOperatorTypesIntoTheServersConsoleAtItsTerminalAndQuitEndsIt) {
  for (const char* tool : {"ss", "tmux", "script"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  constexpr int c_port = 24183;
  if (udpPortListed(c_port)) GTEST_SKIP() << "port " << c_port << " is already taken on this machine";
  test::TempDir dir("run-sh-console");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(RunShAtTerminal::writePortToDocuments(dir, c_port));
  RunShServer turn;
  RunShAtTerminal runSh;
  ASSERT_TRUE(runSh.start(dir, c_port));
  TerminalPane& pane = runSh.pane;
  const pid_t pid = runSh.pid;

  auto waitFor = [&](const std::regex& shown) {
    for (int i = 0; i < 200; ++i) {
      if (std::regex_search(pane.screen(), shown)) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  ASSERT_TRUE(pane.type("`"));
  // Open: its edit line's prompt stands on the screen.
  ASSERT_TRUE(waitFor(std::regex("(^|\\n) >(\\s|$)"))) << pane.screen();
  ASSERT_TRUE(pane.type("admin.timeBeforeRestartMapX", "BSpace"));
  EXPECT_TRUE(waitFor(std::regex("> admin\\.timeBeforeRestartMap(\\s|$)"))) << pane.screen();
  ASSERT_TRUE(pane.type("", "Enter"));
  // The line ran: its answer, the seconds before the next level, stands on a line of its own.
  EXPECT_TRUE(waitFor(std::regex("(^|\\n)\\s*[0-9]+(\\.[0-9]+)?\\s*(\\n|$)"))) << pane.screen();
  ASSERT_TRUE(pane.type("quit", "Enter"));
  for (int i = 0; i < 300 && running(pid); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(running(pid)) << pane.screen();
  for (int i = 0; i < 100 && !std::filesystem::exists(dir.at("status.txt")); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(test::readWholeFile(dir.at("status.txt")), "0\n") << pane.screen();
  EXPECT_EQ(test::countOf(test::readWholeFile(dir.at("terminal.txt")), "AddressSanitizer"), 0);
}

// quakestat's raw answer to a GameSpy status query of the port on 127.0.0.1:
// "GPS;address;name;map;max players;players;ping;retries", or the address
// followed by DOWN or TIMEOUT. It asks again while the server answers nothing
// yet (the query port opens a moment after the game port), up to 10 s.
std::string gameSpyStatus(int port) {
  const std::string command = "quakestat -raw ';' -timeout 2 -gps 127.0.0.1:" + std::to_string(port) + " 2>&1";
  std::string answer;
  const auto start = std::chrono::steady_clock::now();
  do {
    answer = commandOutput(command);
    if (answer.find(";DOWN") == std::string::npos && answer.find(";TIMEOUT") == std::string::npos) break;
    std::this_thread::sleep_for(250ms);
  } while (std::chrono::steady_clock::now() - start < 10s);
  return answer;
}

// The server as ./run.sh starts it reports itself: on the LAN query port
// with the sample settings, on the internet query port once the operator's
// settings turn internet reporting on. quakestat (Debian's qstat) reads the
// answer as any GameSpy browser would; after SIGTERM both ports are closed.
void expectRunShServerReported(bool internet) {
  for (const char* tool : {"ss", "quakestat"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  for (int port : {14567, 22000, 23000})
    if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
  test::TempDir dir(internet ? "run-sh-internet" : "run-sh-lan");
  ASSERT_TRUE(dir.ok());
  std::string documents;
  if (internet) {
    // The operator's copy of the sample settings in his documents folder, internet reporting on.
    documents = dir.at("documents");
    const std::string settings = "/Fraymark/mods/Kestal/Settings/ServerSettings.con";
    std::string text = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Settings/ServerSettings.con");
    const size_t at = text.find("game.serverInternet 0");
    ASSERT_NE(at, std::string::npos);
    dir.write("documents" + settings, text.replace(at, 21, "game.serverInternet 1"));
  }
  RunShServer server;
  ASSERT_TRUE(server.start(dir, documents));
  const int reported = internet ? 23000 : 22000;
  const int silent = internet ? 22000 : 23000;
  const std::string answer = gameSpyStatus(reported);
  // Name, map, maximum and players; then the ping and the retries, which vary.
  const std::string expected = "GPS;127.0.0.1:" + std::to_string(reported) + ";Kestal Server;Harbour;32;0;";
  EXPECT_EQ(answer.substr(0, expected.size()), expected) << answer << "\n" << server.out();
  EXPECT_FALSE(udpPortListed(silent)) << server.out();

  const int status = server.stop();
  const std::string out = server.out();
  ASSERT_NE(status, -1) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  for (int port : {14567, 22000, 23000}) EXPECT_FALSE(udpPortListed(port)) << port;
  // The host plug-in loaded and started (only the absent second reporter fails to load).
  EXPECT_EQ(test::countOf(out, "Pellorin"), 0) << out;
}

// The operator keeps his map list and server settings in his documents
// folder, where the server reads them: each level's start writes the level to
// run next back into that copy, so the list moves on (written into the game's
// folder, every read found the unchanged copy and the rotation never
// advanced), and the tree's own files stay as they were.
TEST(ProgramRun, TheMapListInTheDocumentsFolderMovesOnAtALevelChange) {
  for (const char* tool : {"ss", "python3"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir dir("run-sh-maplist");
  ASSERT_TRUE(dir.ok());
  const std::string documents = dir.at("documents");
  const std::string settings = "documents/Fraymark/mods/Kestal/Settings/";
  std::map<std::string, std::string> treeFiles;
  for (const char* name : {"maplist.con", "ServerSettings.con"})
    treeFiles[name] = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Settings/" + name);
  dir.write(settings + "ServerSettings.con", treeFiles["ServerSettings.con"]);
  dir.write(settings + "maplist.con",
            "game.addLevel Harbour\ngame.addLevel Harbour_Convoy\ngame.setCurrentLevel Harbour\n");
  auto next = [&] {
    const std::string list = test::readWholeFile(dir.at(settings + "maplist.con"));
    const size_t at = list.find("game.setCurrentLevel ");
    return at == std::string::npos ? std::string() : list.substr(at + 21, list.find('\n', at) - at - 21);
  };
  dir.write(settings + "AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  dir.write("ask.py", c_remoteConsoleLineScript);
  RunShServer server;
  ASSERT_TRUE(server.start(dir, documents));
  auto started = [&](const std::string& level) {
    return test::countOf(server.out(), "Server game on kestal/levels/" + level + "/,");
  };
  auto within = [](std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) std::this_thread::sleep_for(500ms);
    return done();
  };
  ASSERT_TRUE(within(300s, [&] { return started("Harbour") > 0; })) << server.out();
  EXPECT_TRUE(within(10s, [&] { return next() == "Harbour_Convoy"; })) << next();
  std::string answer;
  ASSERT_TRUE(within(60s, [&] {
    answer = commandOutput("python3 '" + dir.at("ask.py") + "' admin.runNextLevel 2>&1");
    return answer.rfind("login 1\nsent", 0) == 0;
  })) << answer << server.out();
  EXPECT_TRUE(within(300s, [&] { return started("Harbour_Convoy") > 0; })) << server.out();
  // The list starts again after its last level.
  EXPECT_TRUE(within(10s, [&] { return next() == "Harbour"; })) << next();
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  for (const auto& [name, text] : treeFiles)
    EXPECT_EQ(test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Settings/" + name), text) << name;
}

TEST(ProgramRun, RunShServerAnswersTheLanQueryPortByDefault) { expectRunShServerReported(false); }

TEST(ProgramRun, RunShServerWithInternetReportingAnswersTheInternetQueryPort) { expectRunShServerReported(true); }

// What the frame shows against the fog colour: the share of pixels more than
// 16 away from it in some channel, and the largest channel difference of the
// mean colours of the top and bottom thirds.
struct FrameFigures {
  double awayFromFog = 0.0;
  double thirdsDiffer = 0.0;
};

FrameFigures figuresOf(const Image& image, const uint8_t fog[3]) {
  FrameFigures figures;
  if (image.rgb.empty()) return figures;
  size_t away = 0;
  double top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
  const int third = image.height / 3;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      bool far = false;
      for (int c = 0; c < 3; ++c) far = far || std::abs(int(p[c]) - int(fog[c])) > 16;
      away += far ? 1 : 0;
      for (int c = 0; c < 3; ++c) {
        if (y < third) top[c] += p[c];
        if (y >= image.height - third) bottom[c] += p[c];
      }
    }
  }
  figures.awayFromFog = double(away) / (double(image.width) * double(image.height));
  const double n = double(third) * double(image.width);
  for (int c = 0; c < 3; ++c) figures.thirdsDiffer = std::max(figures.thirdsDiffer, std::abs(top[c] - bottom[c]) / n);
  return figures;
}

// The single-player game on the sample level draws its sky over its terrain.
::testing::AssertionResult copySinglePlayerMod(test::TempDir& dir, const std::string& startScript,
                                               const std::string& initLines) {
  if (auto copied = copyModWithLevels(dir, startScript); !copied) return copied;
  const std::string init = "mods/Kestal/init.con";
  dir.write(init, test::readWholeFile(dir.at(init)) + "game.useMenu 0\n" + initLines);
  return ::testing::AssertionSuccess();
}

// The sample level in the window: the sky box over the terrain, not only the
// fog colour that each frame is cleared to.
TEST(ProgramRun, SinglePlayerGameDrawsTheSampleLevel) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempDir dir("run-level");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copySinglePlayerMod(dir, "renderer.fogColorVec 0.25/0.5/0.75\n", ""));
  // Screen shots of the window's 800 x 600 rectangle, eight 3 s apart once the
  // game has begun (its AI maps load first: on a loaded machine that took most
  // of a minute, and shots by a fixed time after the start saw no level).
  dir.write("drive.sh",
            "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
            "start=$(date +%s)\n"
            "until grep -q 'Single-player game' out.txt || [ $(( $(date +%s) - start )) -ge 150 ]; do sleep 0.2; done\n"
            "n=0\n"
            "while [ $n -lt 8 ]; do\n"
            "  sleep 3; n=$((n + 1))\n"
            // The window's place on the root: its absolute corner as xwininfo lists it.
            "  at=$(xwininfo -root -tree | grep -o '800x600+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}')\n"
            "  import -window root -crop 800x600${at:-+0+0} +repage -depth 8 shot$n.ppm\n"
            "done\n"
            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(test::countOf(out, "Single-player game on kestal/levels/Harbour/"), 1) << out;

  const uint8_t fog[3] = {63, 127, 191};
  FrameFigures best;
  int shots = 0;
  for (int n = 1; n <= 8; ++n) {
    const Image image = readPpm(dir.at("shot" + std::to_string(n) + ".ppm"));
    if (image.rgb.empty()) continue;
    ++shots;
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    const FrameFigures figures = figuresOf(image, fog);
    if (figures.awayFromFog >= 0.2 && figures.thirdsDiffer > 16.0) {
      best = figures;
      break;
    }
    if (figures.awayFromFog > best.awayFromFog) best = figures;
  }
  ASSERT_GT(shots, 0) << out;
  EXPECT_GE(best.awayFromFog, 0.2) << out;
  EXPECT_GT(best.thirdsDiffer, 16.0) << out;
}

TEST(ProgramRun, ClientWithTheMenusOffStartsASinglePlayerGame) {
  if (!haveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir("run-single");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copySinglePlayerMod(dir, "", "game.setCurrentLevel Harbour\n"));
  dir.write("drive.sh",
            "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
            "for i in $(seq 1 600); do grep -q 'Single-player game' out.txt && break; sleep 0.1; done\n"
            // Stopped at once, before the first frames, while loading work may
            // still run: the game is stopped in order all the same.
            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  // Straight into the game: the server path made the local player (the sample mod has no controls for it yet).
  EXPECT_EQ(test::countOf(out, "Single-player game on kestal/levels/Harbour/"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Level init.con file not found"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

// The front end as the sample mod's main page draws it.
struct Rectangle {
  int x, y, width, height;
};
// The title "KESTAL": six 12 x 16 glyphs from window pixel (100, 50), where its line starts.
constexpr Rectangle c_titleRectangle{100, 50, 72, 16};
// On "Host/Create" the level list starts with its first level (the sample
// level) chosen and the buttons with "Add": Ok adds it, two Downs reach
// "HostLanGame", Ok presses it.
// The game samples the keys' state once a frame: each press is held for a few
// frames as a player's is and let go before the key repeat starts. On a loaded
// machine one frame can outlast two presses, which then read as one, so each
// press waits for the window to change (at most 9 s) before the next.
#define HOLD_DOWN "xdotool keydown Down; sleep 0.15; xdotool keyup Down"
constexpr const char* c_pressFunction =
    "press() {\n"
    "  sh shot.sh before.ppm; eval \"$1\"; i=0\n"
    "  while [ $i -lt 30 ]; do sleep 0.3; sh shot.sh after.ppm; cmp -s before.ppm after.ppm || return 0; i=$((i + 1)); done\n"
    "  return 1\n"
    "}\n";
// The main page's list as the sample front end lays it out, read from the
// menu text itself: where its entries' texts start and the height of a row.
struct MainList {
  int x = 0, y = 0, rowHeight = 0;
  // The window pixel inside entry i's text (1 "Profile", the list's first row).
  std::string at(int i) const {
    return std::to_string(x + 10) + " " + std::to_string(y + (i - 1) * rowHeight + 8);
  }
};

MainList readMainList() {
  const std::string text = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/MenuText/Fraymark.menu");
  auto valueAfter = [&](const std::string& from, const std::string& field) {
    const size_t start = text.find(from);
    if (start == std::string::npos) return -1;
    std::smatch match;
    const std::regex value("\"" + field + "\"(?: FloatData \\{\\s*\"Value <do not edit>\")? ([0-9]+)");
    const std::string rest = text.substr(start);
    return std::regex_search(rest, match, value) ? std::atoi(match[1].str().c_str()) : -1;
  };
  MainList list;
  list.y = valueAfter("name \"Menu/Main\"", "Y");
  list.x = valueAfter("name \"Main/List\"", "X");
  list.rowHeight = valueAfter("name \"Main/List\"", "Item height");
  return list;
}

// The main page's entries below the welcome line (1 to 12) and the pages they open.
constexpr const char* c_frontEndPages[] = {"Profile",   "General options", "Controls",     "Video",
                                           "Sound",     "Skirmish",        "Campaign",     "Custom game",
                                           "Server filter", "Internet games", "LAN games", "Host a game"};
constexpr int c_hostEntry = 12;
// The pages' "Back" entry, at (100, 500) of each page.
constexpr const char* c_backEntry = "110 508";

constexpr const char* c_hostSteps =
    "press '" HOLD_OK "'; press '" HOLD_DOWN "'; press '" HOLD_DOWN "'; press '" HOLD_OK "'\n";

// The front end's shot "front.ppm": the background at the window's corners and
// glyphs inside the title's rectangle.
void expectFrontEnd(test::TempDir& dir, const std::string& out) {
  const Image front = readPpm(dir.at("front.ppm"));
  ASSERT_EQ(front.width, 800) << out;
  auto pixelText = [](const Image& image, int x, int y) {
    const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
    return "srgb(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
  };
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}})
    EXPECT_EQ(pixelText(front, x, y), c_frontEndBackground) << x << "," << y;
  int glyphPixels = 0;
  for (int y = c_titleRectangle.y; y < c_titleRectangle.y + c_titleRectangle.height; ++y)
    for (int x = c_titleRectangle.x; x < c_titleRectangle.x + c_titleRectangle.width; ++x)
      glyphPixels += pixelText(front, x, y) != c_frontEndBackground ? 1 : 0;
  EXPECT_GT(glyphPixels, 20) << out;
}


// The menus on: the front end shows its background and its title's glyphs.
TEST(ProgramRun, ClientWithTheMenusShowsTheFrontEnd) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-front");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh", startAndWaitForTheFrontEnd() +
                            // The text settles a few frames after the background.
                            "sleep 2; sh shot.sh front.ppm\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_LT(std::atoi(commandOutput("cat '" + dir.at("front-seconds.txt") + "'").c_str()), c_frontEndSeconds) << out;
  expectFrontEnd(dir, out);
  // The new profiles' control files end by running the player's own
  // "User.con": the program gave each profile one to find.
  for (const char* profile : {"Default", "Custom"})
    EXPECT_TRUE(std::filesystem::exists(dir.at(std::string("mods/Kestal/Settings/Profiles/") + profile +
                                               "/Controls/User.con")))
        << profile;
}

// A client whose display cannot be opened ends, saying which display, rather
// than drawing into a display of SDL's own that nobody sees (where its GL
// context then failed with a reason that hid the display's).
TEST(ProgramRun, AClientWhoseDisplayCannotBeOpenedSaysSoAndEnds) {
  test::TempDir dir("run-no-display");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  // Above the numbers the program tests' virtual displays take.
  const std::string display = ":9876";
  // Started as a player starts it: its error box, with no display to stand
  // on, is written to the output.
  const std::string out =
      commandOutput("cd '" + dir.str() + "' && env -u ALSOFT_DRIVERS -u KESTAL_ERROR_REPORTS DISPLAY='" + display +
                    "' timeout 120 '" + ORKA_KESTAL_PATH + "' +game Kestal 2>&1; echo status $?");
  EXPECT_NE(out.find("No window: the display \"" + display + "\" could not be opened"), std::string::npos) << out;
  EXPECT_NE(out.find("The program could not start"), std::string::npos) << out;
  EXPECT_EQ(out.find("EGL"), std::string::npos) << out;
  EXPECT_EQ(out.find("status 0"), std::string::npos) << out;
  EXPECT_EQ(out.find("status 124"), std::string::npos) << out;
}

// The textures a drawing run used go into "texturePreCache.dat" when it ends;
// the next start loads them up front from that file, before the menus come.
TEST(ProgramRun, TheTexturePreCacheIsWrittenAtTheEndAndReadAtTheNextStart) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-precache");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  const std::string run = startAndWaitForTheFrontEnd() + STOP_GAME_LINES;
  dir.write("drive.sh", run + "mv out.txt first.txt; mv status.txt first-status.txt\n"
                              "cp texturePreCache.dat first.dat\n" + run);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string first = test::readWholeFile(dir.at("first.txt"));
  const std::string second = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("first-status.txt") + "'"), "0") << first;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << second;
  // Version 1 and the number of keys, then the keys with their flags.
  const std::string file = test::readWholeFile(dir.at("first.dat"));
  ASSERT_GE(file.size(), 8u) << first;
  auto int32At = [&file](size_t at) {
    return int32_t(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8 | uint8_t(file[at + 2]) << 16 |
                   uint32_t(uint8_t(file[at + 3])) << 24);
  };
  EXPECT_EQ(int32At(0), 1);
  const int32_t count = int32At(4);
  EXPECT_GT(count, 0);
  EXPECT_EQ(test::countOf(first, "Texture pre-cache:"), 0) << first;
  // A key whose file is gone would load nothing of its own: each one here does.
  std::smatch loaded;
  ASSERT_TRUE(std::regex_search(second, loaded, std::regex("Texture pre-cache: ([0-9]+) textures loaded"))) << second;
  EXPECT_EQ(std::atoi(loaded[1].str().c_str()), count) << second;
}

// Pixels of the image's rectangle [x0, x1) x [y0, y1) with every channel under 60.
int darkPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int dark = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      dark += p[0] < 60 && p[1] < 60 && p[2] < 60 ? 1 : 0;
    }
  return dark;
}

// The sample mod's in-game menu over a single-player start from the menus:
// the HUD node's minimap in its 175-pixel square at the top right of the
// 800 x 600 GUI space, against a shot of it the program itself made. With
// KESTAL_WRITE_GOLDEN=1 the shot becomes the golden image (look at it before
// keeping it).
const std::string c_minimapGolden = ORKA_SOURCE_DIR + "/tests/app/golden/InGameMinimap.png";
// Pixels of the 175 x 175 square that may differ by more than 5 %.
constexpr int c_minimapDifferingPixels = 300;

TEST(ProgramRun, SinglePlayerStartFromTheMenusShowsTheMinimapAtTheTopRight) {
  for (const char* tool : {"xvfb-run", "import", "convert", "compare", "identify", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  const char* writeGoldenSetting = std::getenv("KESTAL_WRITE_GOLDEN");
  const bool writeGolden = writeGoldenSetting && std::string(writeGoldenSetting) == "1";
  if (!writeGolden && !std::filesystem::exists(c_minimapGolden))
    GTEST_SKIP() << "no golden minimap yet: the HUD draws the minimap once the in-game status step names the "
                    "local player and places it; then run this test with KESTAL_WRITE_GOLDEN=1 to make "
                 << c_minimapGolden;
  if (!writeGolden) {
    ASSERT_EQ(commandOutput(std::string("identify -format '%wx%h' '") + c_minimapGolden + "'"), "175x175");
  }
  test::TempDir dir("run-minimap");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  // As after the skirmish page's restart: the skirmish it continues is the profile's saved one, on
  // the sample level.
  for (const char* profile : {"Default", "Custom"})
    dir.write(std::string("mods/Kestal/Settings/Profiles/") + profile + "/SinglePlayerSettings.con",
              "Game.setSavedSkirmishMap Harbour\n");
  // No bots, not even the level's scripted sentry: their icons would move
  // over the square while it is shot. The level's AI script runs once the
  // game exists, which the switch needs.
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    if (name.rfind("SinglePlayer/", 0) != 0) return text;
    const std::string sentry = "run /kestal/levels/Harbour/AI/BotScripts.con\n";
    if (const size_t at = text.find(sentry); at != std::string::npos) text.erase(at, sentry.size());
    return text + "game.autoSpawnBots 0\n";
  }));
  writeShotScript(dir);
  // Shots every 0.5 s until the square holds still over the level (two crops
  // in a row alike, the sky lit left of it rather than the dark loading
  // screen), at most 30 s; "settled.txt" says whether it did.
  dir.write("drive.sh",
            std::string(c_pointFunction) + c_reportFunction + c_reachFunction + c_spawnDotFunction + "'" + ORKA_KESTAL_PATH +
            "' +game Kestal +restart 1 +continueSkirmish 1 >out.txt 2>&1 &\n"
            "start=$(date +%s)\n"
            "until grep -q 'Single-player game' out.txt || [ $(( $(date +%s) - start )) -ge 90 ]; do sleep 0.2; done\n" +
            // The level's briefing on the loading screen: a click goes on to the
            // spawn screen, whose first group's dot spawns the player.
            c_briefingToSpawnedLines +
            "begun=$(date +%s); echo no >settled.txt\n"
            "while [ $(( $(date +%s) - begun )) -lt 30 ]; do\n"
            "  sh shot.sh level.ppm\n"
            "  convert level.ppm -crop 175x175+620+30 +repage minimap.png\n"
            "  lit=$(convert level.ppm -crop 175x175+440+30 +repage -colorspace gray -threshold 23.5% "
            "-format '%[fx:mean>0.5]' info:)\n"
            "  if [ \"$lit\" = 1 ] && [ -f last.png ] && "
            "[ \"$(compare -metric AE minimap.png last.png null: 2>&1)\" = 0 ]; then echo yes >settled.txt; break; fi\n"
            "  cp minimap.png last.png; sleep 0.5\n"
            "done\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  ASSERT_EQ(test::countOf(out, "Single-player game on Kestal/Levels/Harbour/"), 1) << out;
  ASSERT_NE(test::readWholeFile(dir.at("spawned.txt")).find("alive 1"), std::string::npos) << out;
  ASSERT_EQ(commandOutput("cat '" + dir.at("settled.txt") + "'"), "yes") << out;
  const Image shot = readPpm(dir.at("level.ppm"));
  ASSERT_EQ(shot.width, 800) << out;
  ASSERT_EQ(shot.height, 600) << out;
  // The level, not the loading screen: its sky over its ground, as the
  // hosted-game test picks its shot, and the sky left of the square.
  const uint8_t anyFog[3] = {0, 0, 0};
  EXPECT_GT(figuresOf(shot, anyFog).thirdsDiffer, 16.0) << out;
  const int skyDark = darkPixels(shot, 440, 30, 615, 205);
  ASSERT_LT(skyDark, 175 * 175 / 2) << out;
  // The minimap's dark frame is in the square: neither the sky nor the terrain is that dark.
  const int squareDark = darkPixels(shot, 620, 30, 795, 205);
  ASSERT_GT(squareDark, 1000) << out;
  if (writeGolden) {
    ASSERT_FALSE(::testing::Test::HasFailure()) << "no golden from a shot that fails the checks above";
    std::filesystem::create_directories(std::filesystem::path(c_minimapGolden).parent_path());
    std::filesystem::copy_file(dir.at("minimap.png"), c_minimapGolden,
                               std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << c_minimapGolden;
  }
  // compare prints the count of differing pixels on stderr and exits with 0
  // (alike) or 1 (different); anything else is its own failure.
  const std::string compared = commandOutput("compare -metric AE -fuzz 5% '" + dir.at("minimap.png") + "' '" +
                                             c_minimapGolden + "' null: 2>&1; echo \" exit $?\"");
  ASSERT_TRUE(!compared.empty() && std::isdigit(static_cast<unsigned char>(compared[0]))) << compared;
  const std::string status = compared.substr(compared.rfind(" exit ") + 6);
  ASSERT_TRUE(status == "0" || status == "1") << compared;
  EXPECT_LT(std::atof(compared.c_str()), c_minimapDifferingPixels) << compared << "\n" << out;
}

// The menus on, keys pressed as a player would: the front end shows, the
// create-game screen opens, and the game hosted from it starts in place.
TEST(ProgramRun, ClientWithTheMenusHostsALanGameFromTheFrontEnd) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool", "ss"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-menus");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, "renderer.fogColorVec 0.25/0.5/0.75\n"));
  // The level is shot from the waiting player's camera: this copy's conquest
  // gives no tickets, so closing the spawn screen spawns nobody. (A spawned
  // host's view shows the loading page instead of the level; that is not what
  // this test looks at.)
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    return name == "conquest.con" ? text.substr(0, text.find("rem Each team's tickets")) : text;
  }));
  dir.write("mods/Kestal/Settings/maplist.con", "");
  // The open spawn screen covers the view (the profiles are made from these
  // presets): a level shot shows the level only once the screen is closed.
  const std::string drawBehind = "game.setRenderWhenSpawnMenu 1";
  for (const char* preset : {"VideoHigh.con", "VideoMedium.con"}) {
    const std::string file = std::string("mods/Kestal/Settings/Default/") + preset;
    std::string text = test::readWholeFile(dir.at(file));
    const size_t at = text.find(drawBehind);
    ASSERT_NE(at, std::string::npos) << file;
    dir.write(file, text.replace(at, drawBehind.size(), "game.setRenderWhenSpawnMenu 0"));
  }
  writeShotScript(dir);
  dir.write("drive.sh",
            startAndWaitForTheFrontEnd() + c_pressFunction +
                // "Host a game" clicked where the menu lays it out, once the pointer is drawn
                // there; c_GIOk is the mouse's first button. The front end's first click is now
                // and then lost on a loaded machine: a click that changed nothing is made once more.
                c_pointFunction + c_reportFunction + c_reachFunction + c_pointShownFunction + "pointShown " +
                readMainList().at(c_hostEntry) + " || echo 'the pointer never came to Host a game' >>pointer.txt\n"
                "press '" HOLD_OK "' || press '" HOLD_OK "'\n"
                // Clear of the create-game page's lists and fields: its clicks go to its buttons.
                "point 760 300\n"
                "sh shot.sh create.ppm\n" +
                c_hostSteps +
                // A loaded machine may take minutes to host under the sanitizers.
                "hosted=$(date +%s)\n"
                "while [ $(( $(date +%s) - hosted )) -lt 180 ]; do\n"
                "  if ss -Huln 'sport = :14567' | grep -q 14567; then echo $(( $(date +%s) - hosted )) >port-seconds.txt; break; fi\n"
                "  sleep 0.5\n"
                "done\n"
                // The game's start opens the spawn screen; the player closes it with its done key.
                "i=0; until grep -q 'Spawn screen opened' out.txt || [ $i -ge 450 ]; do sleep 0.2; i=$((i + 1)); done\n"
                "spawnState() { grep -o 'Spawn screen [a-z]*' out.txt | tail -1; }\n"
                "if [ \"$(spawnState)\" = 'Spawn screen opened' ]; then " HOLD_DONE "; sleep 1; fi\n"
                "spawnState >spawn-state.txt\n"
                "for i in 1 2 3 4 5 6; do sleep 2; sh shot.sh level$i.ppm; done\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  // Each report's pointer while the mouse went to "Host a game", the last one there.
  const std::string pointer = test::readWholeFile(dir.at("pointer.txt"));
  EXPECT_NE(pointer.find("State menuPointer " + readMainList().at(c_hostEntry) + "\n"), std::string::npos) << pointer;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_GE(test::countOf(out, "Spawn screen opened"), 1) << out;
  EXPECT_EQ(commandOutput("cat '" + dir.at("spawn-state.txt") + "'"), "Spawn screen closed") << out;

  // The front end within 30 s: the background at the corners, glyphs in the title.
  EXPECT_LT(std::atoi(commandOutput("cat '" + dir.at("front-seconds.txt") + "'").c_str()), c_frontEndSeconds) << out;
  expectFrontEnd(dir, out);

  // Hosted in place: the port opens, the rotation names the sample level.
  const std::string portSeconds = commandOutput("cat '" + dir.at("port-seconds.txt") + "' 2>/dev/null");
  ASSERT_FALSE(portSeconds.empty()) << out;
  // The player's own rotation, in his profile; the server's map list stays as it was.
  std::string rotation;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(dir.at("mods/Kestal/Settings/Profiles"), error))
    if (entry.path().filename() == "maplist.con") rotation += test::readWholeFile(entry.path().string());
  EXPECT_NE(rotation.find("Harbour"), std::string::npos);
  EXPECT_EQ(test::readWholeFile(dir.at("mods/Kestal/Settings/maplist.con")), "");
  EXPECT_EQ(test::countOf(out, "Level init.con file not found"), 0) << out;

  // The level after the loading menu: the sky over the terrain in a later shot.
  // The shot is chosen by its sky-over-ground contrast: the dark loading menu,
  // still up in an early shot on a slow machine, is far from the fog as well.
  const uint8_t fog[3] = {63, 127, 191};
  FrameFigures best;
  for (int i = 1; i <= 6; ++i) {
    const FrameFigures figures = figuresOf(readPpm(dir.at("level" + std::to_string(i) + ".ppm")), fog);
    if (figures.thirdsDiffer > best.thirdsDiffer) best = figures;
  }
  EXPECT_GE(best.awayFromFog, 0.2) << out;
  EXPECT_GT(best.thirdsDiffer, 16.0) << out;
}

// Every page after a press: it differs from the main page and from the page
// before it (a lost press would show one page twice), and the shot after the
// way back is the main page again (its title and its list where they were).
void expectPagesAndWayBack(const test::TempDir& dir, const std::string& out) {
  const Image main = readPpm(dir.at("front.ppm"));
  ASSERT_EQ(main.width, 800) << out;
  Image previous = main;
  for (int i = 1; i <= c_hostEntry; ++i) {
    const std::string name = c_frontEndPages[i - 1];
    const Image page = readPpm(dir.at("page" + std::to_string(i) + ".ppm"));
    const Image back = readPpm(dir.at("back" + std::to_string(i) + ".ppm"));
    ASSERT_EQ(page.width, 800) << name << "\n" << out;
    EXPECT_GT(differingPixels(page, main, 0, 0, 800, 600), 200) << name;
    EXPECT_GT(differingPixels(page, previous, 0, 0, 800, 600), 20) << name << " looks like the page before it";
    // The way back: the title as on the main page (its list shows the focus where the walk left it).
    EXPECT_EQ(differingPixels(back, main, 0, 0, 400, 100), 0) << "back from " << name;
    previous = page;
  }
}

// The front end by keyboard alone: Down to each entry of the main page,
// Return opens its page, Escape leads back to the main page.
TEST(ProgramRun, KeyboardAloneReachesEveryFrontEndPageAndEscapeLeadsBack) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-keys");
  const std::string program = frontEndFolder(dir);
  ASSERT_FALSE(program.empty());
  std::string walk;
  for (int i = 1; i <= c_hostEntry; ++i) {
    const std::string n = std::to_string(i);
    // The focus starts at the first entry: each further one is a Down away.
    walk += std::string(i > 1 ? "key Down; " : "") + "key Return; untilPage; sh shot.sh page" + n +
            ".ppm; key Escape; untilMain; sh shot.sh back" +
            n + ".ppm\n";
  }
  dir.write("drive.sh", startOnTheMainPage(program) + walk +
                            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  expectFrontEnd(dir, out);
  expectPagesAndWayBack(dir, out);
}

// A profile made by typing its name on the profile page, one mistake taken
// back with Backspace; Return makes it.
TEST(ProgramRun, AProfileTypedWithOneBackspaceCorrectionIsMade) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-profile");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh", startOnTheMainPage() +
                            "key Return; untilPage\n"
                            "xdotool type --delay 200 Recrux; sleep 0.5; key BackSpace\n"
                            "xdotool type --delay 200 it; sleep 0.5; sh shot.sh typed.ppm; key Return; sleep 2\n" +
                            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_TRUE(std::filesystem::is_directory(dir.at("mods/Kestal/Settings/Profiles/Recruit"))) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.at("mods/Kestal/Settings/Profiles/Recrux"))) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.at("mods/Kestal/Settings/Profiles/Recruxit"))) << out;
}

// The front end by mouse: the pointer drawn where the mouse is, and a click
// on each entry of the main page, where the menu lays it out, opens its page;
// a click on the page's "Back" entry leads back.
TEST(ProgramRun, ClicksOnTheMainPagesEntriesOpenTheirPagesAndBackLeadsBack) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  const MainList list = readMainList();
  ASSERT_GT(list.y, 0);
  ASSERT_GT(list.x, 0);
  ASSERT_GT(list.rowHeight, 0);
  test::TempDir dir("run-clicks");
  const std::string program = frontEndFolder(dir);
  ASSERT_FALSE(program.empty());
  std::string walk =
      // The pointer over an empty part of the page, twice: the drawn pointer moves with it.
      "at=$(xwininfo -root -tree | grep -o '800x600+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}')\n"
      "ox=$(echo \"$at\" | cut -d+ -f2); oy=$(echo \"$at\" | cut -d+ -f3)\n"
      // A loaded machine can take a second or two for the frame that draws it.
      "xdotool mousemove $((ox + 600)) $((oy + 300)); sleep 3; sh shot.sh pointer1.ppm\n"
      "xdotool mousemove $((ox + 650)) $((oy + 400)); sleep 3; sh shot.sh pointer2.ppm\n";
  for (int i = 1; i <= c_hostEntry; ++i) {
    const std::string n = std::to_string(i);
    // The host page's Back is the last of its own buttons, not at the pages' "Back": Escape leaves it.
    const std::string back =
        i == c_hostEntry ? std::string("xdotool key Escape") : "point " + std::string(c_backEntry) + "; " HOLD_OK;
    // A loaded machine can take the page's first frames before its entries
    // answer: a way back that did not lead back is tried once more, as a
    // player would click again.
    walk += "point " + list.at(i) + "; " HOLD_OK "; untilPage; sh shot.sh page" + n + ".ppm; " + back +
            "; point 600 300; untilMain || { " + back + "; point 600 300; untilMain; }; sh shot.sh back" + n +
            ".ppm\n";
  }
  dir.write("drive.sh", startOnTheMainPage(program) + walk +
                            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  // The pointer's picture at the mouse: the page behind it is a picture, so
  // the two shots tell it apart, each small square from the mouse's place
  // differing from the same square of the other shot, where the pointer is not.
  const Image first = readPpm(dir.at("pointer1.ppm"));
  const Image second = readPpm(dir.at("pointer2.ppm"));
  ASSERT_EQ(first.width, 800) << out;
  ASSERT_EQ(second.width, 800) << out;
  auto differing = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 20; ++y)
      for (int x = x0; x < x0 + 16; ++x) {
        const size_t at = (size_t(y) * size_t(first.width) + size_t(x)) * 3;
        n += std::memcmp(&first.rgb[at], &second.rgb[at], 3) != 0 ? 1 : 0;
      }
    return n;
  };
  EXPECT_GT(differing(600, 300), 20) << out;
  EXPECT_GT(differing(650, 400), 20) << out;
  // Away from both places the two shots are the same page.
  EXPECT_EQ(differing(700, 200), 0) << out;
  expectPagesAndWayBack(dir, out);
}

// The dedicated server on a test copy of the sample mod with its level, on the
// usual port of 127.0.0.1 only; stopped with SIGTERM (then SIGKILL) at the end.
class DedicatedServer : public ChildServer {
 public:
  ~DedicatedServer() { stopChild(pid); }
  // Starts it in the folder, with the options given after "+dedicated 1", and waits up to 30 s for its port.
  ::testing::AssertionResult start(const test::TempDir& dir, const std::vector<std::string>& options = {}) {
    const std::string& program = ORKA_KESTAL_PATH;
    const pid_t testPid = ::getpid();
    pid = ::fork();
    if (pid < 0) return ::testing::AssertionFailure() << "fork";
    if (pid == 0) {
      ::orka::test::endWithTheTest(testPid);
      if (::chdir(dir.str().c_str()) != 0) ::_exit(126);
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      ::unsetenv("DISPLAY");
      std::freopen("/dev/null", "r", stdin);
      std::freopen("out.txt", "w", stdout);
      ::dup2(::fileno(stdout), 2);
      std::vector<std::string> args = {program, "+game", "Kestal", "+dedicated", "1"};
      args.insert(args.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    m_out = dir.at("out.txt");
    if (untilGamePort()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no UDP port 14567\n" << out();
  }
};

// A copy whose server listens on 127.0.0.1 only and whose admin settings open
// the remote console on 4711.
::testing::AssertionResult copyServerMod(test::TempDir& dir) {
  if (auto copied = copyModWithLevels(dir, ""); !copied) return copied;
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\n");
  dir.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  return ::testing::AssertionSuccess();
}

TEST(ProgramRun, RemoteConsoleListensOnlyWhileTheServerRuns) {
  if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir dir("run-remote");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyServerMod(dir));
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  // The admin settings, and the remote console with them, load after the game
  // port is taken: on a busy machine some time after.
  bool listening = false;
  for (int i = 0; i < 300 && !(listening = tcpConnects(4711)); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(listening) << server.out();
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  EXPECT_FALSE(tcpConnects(4711));
  EXPECT_EQ(test::countOf(server.out(), "LeakSanitizer"), 0) << server.out();
}

// Test clients in this process join the real server over loopback through
// the application's console, as a program in client mode does, one after the
// other; each finds the server's level under its own copy of the mod.
class ServerJoin : public ks::test::JoinThroughTheConsole {
 protected:
  void SetUp() override {
    if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
    if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyServerMod(dir));
    here.emplace(dir.str());
    files.emplace();
    ks::test::JoinThroughTheConsole::SetUp();
    startAsTheProgramDoes();
  }
  void TearDown() override {
    if (!here) return;
    ks::test::JoinThroughTheConsole::TearDown();
    files.reset();
    here.reset();
  }
  // The client's player list once it names the local player, stepping the
  // client for up to 10 s; the last list otherwise.
  std::string playersOnceJoined(const std::string& name) {
    std::string listed;
    const auto start = std::chrono::steady_clock::now();
    do {
      listed = run("game.listPlayers");
      if (listed.find(" " + name + " is local") != std::string::npos) break;
      client->update(0, 1.0f / 30.0f);
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() - start < 10s);
    return listed;
  }

  // What the client logged and its own message lines, for a failure's message.
  std::string clientLog() const {
    std::string text;
    for (const std::string& line : logs.texts()) text += line + "\n";
    if (client)
      for (const std::string& line : client->getMessageLog()) text += line.empty() ? "" : line + "\n";
    return text;
  }

  tes2::test::LogCapture logs;
  test::TempDir dir{"run-join"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
};

TEST_F(ServerJoin, TestClientsJoinOneAfterTheOtherAndTheServerRunsOn) {
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));

  run("game.gameMode GMClient");
  EXPECT_EQ(run("game.gameMode"), "GMClient");
  ASSERT_EQ(run("game.connectToServer 127.0.0.1:14567 Tester"), "1") << server.out();
  std::string listed = playersOnceJoined("Tester");
  EXPECT_NE(listed.find(" Tester is local"), std::string::npos) << listed << clientLog() << server.out();
  run("game.disconnect");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(running(server.pid)) << server.out();

  // A second client: the server dropped the first one's player.
  ASSERT_TRUE(newClient());
  ASSERT_EQ(run("game.connectToServer 127.0.0.1:14567 Tester2"), "1") << server.out();
  listed = playersOnceJoined("Tester2");
  EXPECT_NE(listed.find(" Tester2 is local"), std::string::npos) << listed << clientLog() << server.out();
  EXPECT_EQ(listed.find(" Tester is "), std::string::npos) << listed;
  run("game.disconnect");
  EXPECT_TRUE(running(server.pid)) << server.out();

  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  EXPECT_EQ(test::countOf(server.out(), "LeakSanitizer"), 0) << server.out();
}

// Two clients on the server at once: the console's game client and a raw
// test client beside it. Each hears the other's chat through the server, both
// leave, and the server ends on SIGTERM with status 0. scripts/tsan.sh runs
// this with the server and the test under ThreadSanitizer (halting on the
// first report), so both ends' receive threads are checked against their game
// threads through a whole session.
TEST_F(ServerJoin, TwoClientsChatAndLeaveAndTheServerEndsCleanly) {
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  run("game.gameMode GMClient");
  ASSERT_EQ(run("game.connectToServer 127.0.0.1:14567 Tester"), "1") << server.out();
  ASSERT_NE(playersOnceJoined("Tester").find(" Tester is local"), std::string::npos) << clientLog() << server.out();

  std::optional<ks::test::LoopbackClient> raw(std::in_place);
  // Steps both clients until done, for up to 20 s.
  auto until = [&](const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < 20s) {
      client->update(0, 1.0f / 30.0f);
      if (raw) raw->pump();
      std::this_thread::sleep_for(20ms);
    }
    return done();
  };
  ASSERT_TRUE(raw->start(14567));
  ASSERT_TRUE(until([&] { return raw->connectStep(); })) << server.out();
  raw->send(GECreatePlayer("Second", 1));
  ASSERT_TRUE(until([&] { return run("game.listPlayers").find(" Second ") != std::string::npos; }))
      << run("game.listPlayers") << server.out();

  client->sayAll("hello from Tester");
  auto rawHeard = [&](const std::string& text) {
    return std::any_of(raw->chat.begin(), raw->chat.end(),
                       [&](const ks::test::LoopbackClient::ChatLine& line) { return line.text == text; });
  };
  EXPECT_TRUE(until([&] { return rawHeard("hello from Tester"); })) << server.out();
  raw->messages()->queueMessage("hello from Second", true, -1, false, false);
  auto clientHeard = [&](const std::string& text) {
    for (const std::string& line : client->getMessageLog())
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(until([&] { return clientHeard("hello from Second"); })) << clientLog() << server.out();

  run("game.disconnect");
  raw.reset();  // sends its disconnect as it shuts down
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(running(server.pid)) << server.out();
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  EXPECT_EQ(test::countOf(server.out(), "ThreadSanitizer"), 0) << server.out();
  EXPECT_EQ(test::countOf(server.out(), "LeakSanitizer"), 0) << server.out();
}

// Up to the seconds, whether the file holds the text.
bool waitForText(const std::string& file, const std::string& text, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (test::readWholeFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// The events of a server's XML event log, in order: each one's name and its
// parameters by name.
struct LoggedEvent {
  std::string name;
  std::map<std::string, std::string> params;
};

std::vector<LoggedEvent> eventLogEvents(const std::string& text) {
  std::vector<LoggedEvent> events;
  const std::regex start("<ks:event name=\"([^\"]*)\""), param("<ks:param type=\"[a-z0-9]*\" name=\"([^\"]*)\">([^<]*)<");
  std::istringstream lines(text);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, match, start))
      events.push_back({match[1].str(), {}});
    else if (!events.empty() && std::regex_search(line, match, param))
      events.back().params[match[1].str()] = match[2].str();
  }
  return events;
}

// The team the log last gave the named player: its creation's, or a later team change's.
int loggedTeam(const std::vector<LoggedEvent>& events, const std::string& name) {
  std::string id;
  int team = 0;
  for (const LoggedEvent& event : events) {
    auto param = [&](const char* key) {
      auto at = event.params.find(key);
      return at == event.params.end() ? std::string() : at->second;
    };
    if (event.name == "createPlayer" && param("name") == name) {
      id = param("player_id");
      team = std::atoi(param("team").c_str());
    } else if (event.name == "setTeam" && !id.empty() && param("player_id") == id) {
      team = std::atoi(param("team").c_str());
    }
  }
  return team;
}

// The text of the server's event log under its Logs folder (a test copy of the mod holds no other).
std::string eventLogText(const test::TempDir& dir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir.at("mods/Kestal/Logs"), error))
    if (entry.path().filename().string().rfind("ev_14567-", 0) == 0) return test::readWholeFile(entry.path().string());
  return {};
}

// A player in the window chats as players do: T opens the line to everybody,
// Y the one to his team, Return sends what he typed. The server's event log
// records both lines; two test clients in this process, one on each team,
// hear the line to everybody, and only the one on the player's team hears
// the team line.
TEST_F(ServerJoin, ChatTypedInTheWindowReachesTheServersLogAndOnlyTheTeamHearsTeamChat) {
  for (const char* tool : {"xvfb-run", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir& serverDir = dir;
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverEventLogging 1\ngame.serverEventLogCompression 0\ngame.serverGamePlayMode GPM_TDM\n");
  DedicatedServer server;
  ASSERT_TRUE(server.start(serverDir));
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Server game on", 60)) << server.out();

  // The two listeners, Axel on team 1 and Alma on team 2.
  std::optional<ks::test::LoopbackClient> axis(std::in_place), allied(std::in_place);
  auto pumpBoth = [&] {
    axis->pump();
    allied->pump();
  };
  auto until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      pumpBoth();
      std::this_thread::sleep_for(20ms);
    }
    return done();
  };
  ASSERT_TRUE(axis->start(14567));
  ASSERT_TRUE(allied->start(14567));
  ASSERT_TRUE(until([&] { return axis->connectStep() && allied->connectStep(); }, 20s)) << server.out();
  axis->send(GECreatePlayer("Axel", 1));
  allied->send(GECreatePlayer("Alma", 2));
  until([] { return false; }, 3s);

  // The player joins as the README shows, dismisses the briefing and chats
  // during the round's start delay. He has not spawned yet: a client whose actions the server
  // has not acknowledged for 15 s (it does once he controls a soldier) gives
  // up, so both lines go within seconds of the join. Each step's second
  // since the start goes to "steps.txt", for a failure's message. Keys typed
  // before the frame that opens the box are the game's, as for a player, so
  // the typing waits 1.5 s: a sanitized client can take a second a frame.
  test::TempDir clientDir("run-chat-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  clientDir.write("drive.sh",
                  "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +joinServer 127.0.0.1:14567 >out.txt 2>&1 &\n"
                  "start=$(date +%s); step() { echo \"$(( $(date +%s) - start )) $1\" >>steps.txt; }\n"
                  "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
                  "key() { xdotool keydown $1; sleep 0.25; xdotool keyup $1; sleep 0.5; }\n" +
                      std::string(c_pointFunction) +
                      // A click on the loaded level's briefing leaves it for the spawn
                      // screen, whose done key leaves that for the game.
                      "step joined; sleep 1; point 400 300; " HOLD_OK "; sleep 1; " HOLD_DONE "; sleep 1\n"
                  "key t; sleep 1.5; xdotool type --delay 80 'hello everybody'; sleep 0.3; key Return; step all\n"
                  "key y; sleep 1.5; xdotool type --delay 80 'hello team'; sleep 0.3; key Return; step team; sleep 3\n"
                  STOP_GAME_LINES);
  std::atomic<bool> driven{false};
  int driveStatus = -1;
  std::thread drive([&] {
    driveStatus = runDriveScriptOnXvfb(clientDir);
    driven = true;
  });
  until([&] { return driven.load(); }, 600s);
  drive.join();
  until([] { return false; }, 2s);
  const std::string clientOut =
      test::readWholeFile(clientDir.at("steps.txt")) + test::readWholeFile(clientDir.at("out.txt"));
  ASSERT_EQ(driveStatus, 0) << clientOut;
  EXPECT_NE(clientOut.find("Client game on kestal/levels/Harbour/"), std::string::npos) << clientOut << server.out();

  auto heard = [](const ks::test::LoopbackClient& client, const std::string& text) {
    return std::any_of(client.chat.begin(), client.chat.end(),
                       [&](const ks::test::LoopbackClient::ChatLine& line) { return line.text == text; });
  };
  const bool axisHeardAll = heard(*axis, "hello everybody"), alliedHeardAll = heard(*allied, "hello everybody");
  const bool axisHeardTeam = heard(*axis, "hello team"), alliedHeardTeam = heard(*allied, "hello team");
  axis.reset();
  allied.reset();
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();

  const std::vector<LoggedEvent> events = eventLogEvents(eventLogText(serverDir));
  std::string logged;
  for (const LoggedEvent& event : events) {
    logged += event.name;
    for (const auto& [name, value] : event.params) logged += " " + name + "=" + value;
    logged += "\n";
  }
  // The player in the window is the one the test clients are not; he has his profile's name.
  std::string talker;
  for (const LoggedEvent& event : events)
    if (event.name == "createPlayer" && event.params.count("name") && event.params.at("name") != "Axel" &&
        event.params.at("name") != "Alma")
      talker = event.params.at("name");
  std::vector<std::pair<std::string, std::string>> chat;
  for (const LoggedEvent& event : events)
    if (event.name == "chat") chat.emplace_back(event.params.at("text"), event.params.at("to_all"));
  EXPECT_EQ(chat, (std::vector<std::pair<std::string, std::string>>{{"hello everybody", "1"}, {"hello team", "0"}}))
      << logged << clientOut << server.out();
  const int talkerTeam = loggedTeam(events, talker);
  ASSERT_EQ(loggedTeam(events, "Axel"), 1);
  ASSERT_EQ(loggedTeam(events, "Alma"), 2);
  ASSERT_TRUE(talkerTeam == 1 || talkerTeam == 2) << talkerTeam << "\n" << logged;
  EXPECT_TRUE(axisHeardAll) << clientOut;
  EXPECT_TRUE(alliedHeardAll) << clientOut;
  EXPECT_EQ(axisHeardTeam, talkerTeam == 1) << talker << " is on team " << talkerTeam;
  EXPECT_EQ(alliedHeardTeam, talkerTeam == 2) << talker << " is on team " << talkerTeam;
}

// A player kicked by the operator of the dedicated server he joined: his
// menus come back over the game, the kick's reason on them.
TEST(ProgramRun, AKickFromTheServersConsoleBringsTheMenusBackWithTheReason) {
  for (const char* tool : {"ss", "xvfb-run", "import", "convert", "xwininfo", "python3"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir serverDir("run-kick-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyServerMod(serverDir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) + "game.serverGamePlayMode GPM_TDM\n");
  DedicatedServer server;
  ASSERT_TRUE(server.start(serverDir));
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Server game on", 60)) << server.out();

  // The kick comes within seconds of the join: an unspawned client gives up after 15 s by itself.
  test::TempDir clientDir("run-kick-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  writeShotScript(clientDir);
  clientDir.write("kick.py", c_remoteConsoleLineScript);
  clientDir.write("drive.sh",
                  "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +joinServer 127.0.0.1:14567 >out.txt 2>&1 &\n"
                  "start=$(date +%s)\n"
                  "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
                  "sleep 2; sh shot.sh joined.ppm\n"
                  "python3 kick.py 'admin.kickPlayer 0' >kick.txt 2>&1\n"
                  "sleep 4; sh shot.sh kicked.ppm\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(clientDir), 0);
  const std::string clientOut = test::readWholeFile(clientDir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << clientOut;
  ASSERT_NE(clientOut.find("Client game on kestal/levels/Harbour/"), std::string::npos) << clientOut << server.out();
  EXPECT_EQ(test::readWholeFile(clientDir.at("kick.txt")).rfind("login 1\nsent\n", 0), 0u)
      << test::readWholeFile(clientDir.at("kick.txt"));
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();

  // The front end again: its background at the corners, and the reason's
  // line above the page's title, where no page shows anything else.
  const Image joined = readPpm(clientDir.at("joined.ppm"));
  const Image kicked = readPpm(clientDir.at("kicked.ppm"));
  ASSERT_EQ(kicked.width, 800) << clientOut;
  ASSERT_EQ(joined.width, 800) << clientOut;
  auto background = [](const Image& image, int x, int y) {
    const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
    return p[0] == 51 && p[1] == 102 && p[2] == 153;
  };
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}})
    EXPECT_TRUE(background(kicked, x, y)) << x << "," << y << "\n" << clientOut;
  int reasonPixels = 0;
  for (int y = 24; y < 44; ++y)
    for (int x = 100; x < 500; ++x) reasonPixels += background(kicked, x, y) ? 0 : 1;
  EXPECT_GT(reasonPixels, 50) << clientOut;
  EXPECT_GT(differingPixels(joined, kicked, 0, 0, 800, 600), 1000) << clientOut;
}

// A player's join pages on the program's own menu host (in this process,
// drawing nothing) find the dedicated server as the browser plug-ins do. The
// plug-ins come from a game folder of the test's own whose settings keep
// everything on 127.0.0.1: the LAN status broadcast, and the master server.
class ServerBrowsing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
    for (int port : {14567, 22000, 23000})
      if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyServerMod(dir));
    const std::string plugins = dir.at("client/MultiplayerServers/");
    std::filesystem::create_directories(plugins);
    for (const char* file : {"Quorvel.so", "Tivvane.so", "GameSpyKeyMap.ini"})
      std::filesystem::copy_file(c_builtPlugins + file, plugins + file);
    writeClientSettings("");
    matchmaking::setInstallationFolder(dir.at("client"));
    here.emplace(dir.str());
    files.emplace();
  }
  void TearDown() override {
    files.reset();
    here.reset();
    matchmaking::setInstallationFolder("");
  }
  // The shipped settings, the LAN broadcast to 127.0.0.1 and the lines given.
  void writeClientSettings(const std::string& lines) {
    dir.write("client/MultiplayerServers/Matchmaking.ini",
              test::readWholeFile(c_builtPlugins + "Matchmaking.ini") + "lanDiscovery=127.0.0.1\n" + lines);
  }
  // Frames of the menu host until the list has a row, up to 10 s; `frame`
  // is given each frame's length in seconds, as the pages' steps are.
  void browse(AppMenu& menu, matchmaking::IServerList& list, const std::function<void(float)>& frame) {
    const auto opened = std::chrono::steady_clock::now();
    auto last = opened;
    while (list.getRowCount() == 0 && std::chrono::steady_clock::now() - opened < 10s) {
      const auto now = std::chrono::steady_clock::now();
      frame(std::chrono::duration<float>(now - last).count());
      last = now;
      menu.update();
      std::this_thread::sleep_for(1000ms / 30);
    }
  }
  // The cells of the server's row: name, players, game type, map, address.
  void expectServerRow(matchmaking::IServerList& list, const DedicatedServer& server) {
    ASSERT_EQ(list.getRowCount(), 1) << server.out();
    EXPECT_EQ(list.getText(0, 3), "> Kestal Server");
    EXPECT_EQ(list.getText(0, 4), "0/32");
    EXPECT_EQ(list.getText(0, 6), "CONQUEST");
    EXPECT_EQ(list.getText(0, 7), "HARBOUR");
    EXPECT_EQ(list.getText(0, LanJoinPage::c_addressColumn), "127.0.0.1");
    EXPECT_EQ(list.getText(0, LanJoinPage::c_portColumn), "14567");
  }

  const std::string c_builtPlugins = ORKA_BUILD_DIR + "/app/MultiplayerServers/";
  test::TempDir dir{"run-browse"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
};

TEST_F(ServerBrowsing, TheLanJoinPageListsTheDedicatedServerWithinTenSeconds) {
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  ks::Setup setup;
  AppMenu menu(setup, [] { return new BlankMenuSystem(); });
  auto* lan = dynamic_cast<LanJoinPage*>(menu.pages().lanJoin);
  ASSERT_NE(lan, nullptr);
  // The LAN screen is up: its opening loads the browsers, its frames search.
  menu.host().isInMultiplayerMenu = 1;
  lan->open();
  matchmaking::IServerList* list = lan->getServerList();
  ASSERT_NE(list, nullptr);
  browse(menu, *list, [&](float seconds) {
    lan->update(seconds);
    lan->updateLanServers();
  });
  expectServerRow(*list, server);

  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
}

// On a host whose only network is its loopback (a machine offline: no route
// to the shipped settings' broadcast address), the LAN page opened with the
// shipped settings says it is searching, then that there is no server; with
// the host's own dedicated server up, the page opened again lists it within
// 5 s with its whole name, its players (bots are not counted), mode and map.
TEST_F(ServerBrowsing, OnALoopbackOnlyHostTheLanPageListsItsOwnServerWithinFiveSecondsAndSaysWhenThereIsNone) {
  for (const platform::wsa::InterfaceAddress& own : platform::wsa::listInterfaces())
    if (!own.loopback) GTEST_SKIP() << "needs a network of a loopback only (scripts/private-network.sh)";
  dir.write("client/MultiplayerServers/Matchmaking.ini", test::readWholeFile(c_builtPlugins + "Matchmaking.ini"));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  const std::string name = "Kestal Harbour Night Server";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverName \"" + name + "\"\n");

  ks::Setup setup;
  AppMenu menu(setup, [] { return new BlankMenuSystem(); });
  auto* lan = dynamic_cast<LanJoinPage*>(menu.pages().lanJoin);
  ASSERT_NE(lan, nullptr);
  menu.host().isInMultiplayerMenu = 1;
  matchmaking::IServerList* list = lan->getServerList();
  ASSERT_NE(list, nullptr);
  auto frames = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto opened = std::chrono::steady_clock::now();
    auto last = opened;
    while (!done() && std::chrono::steady_clock::now() - opened < limit) {
      const auto now = std::chrono::steady_clock::now();
      lan->update(std::chrono::duration<float>(now - last).count());
      lan->updateLanServers();
      last = now;
      menu.update();
      std::this_thread::sleep_for(1000ms / 30);
    }
    return std::chrono::steady_clock::now() - opened;
  };

  lan->open();
  EXPECT_EQ(lan->statusKey(), LanJoinPage::c_searchingText);
  frames([&] { return lan->statusKey() == LanJoinPage::c_noServersText; }, 20s);
  EXPECT_EQ(lan->statusKey(), LanJoinPage::c_noServersText);
  EXPECT_EQ(list->getRowCount(), 0);

  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  for (int i = 0; i < 100 && !udpPortListed(22000); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(udpPortListed(22000)) << server.out();
  lan->open();
  const auto took = frames([&] { return list->getRowCount() > 0; }, 20s);
  EXPECT_LE(took, 5s) << std::chrono::duration<double>(took).count() << " s";
  ASSERT_EQ(list->getRowCount(), 1) << server.out();
  EXPECT_EQ(list->getText(0, LanJoinPage::c_nameColumn), "> " + name);
  EXPECT_EQ(list->getText(0, LanJoinPage::c_playersColumn), "0/32");
  EXPECT_EQ(list->getText(0, 6), "CONQUEST");
  EXPECT_EQ(list->getText(0, 7), "HARBOUR");
  EXPECT_EQ(list->getText(0, LanJoinPage::c_addressColumn), "127.0.0.1");
  EXPECT_EQ(lan->statusKey(), "");

  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
}

// The internet join page asks the master server (a double on 127.0.0.1 whose
// list names the server's internet query port) and lists the server from its
// own answer.
TEST_F(ServerBrowsing, TheInternetJoinPageListsTheServerTheMasterServerNames) {
  using namespace matchmaking::gamespy::test;
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverInternet 1\n");
  FakeMaster::Script script;
  script.reply = encipherReply("Kq7mT2", textBytes("x7Q!m2pZ9k"), cmpBody({{0x7f000001u, 23000}}));
  FakeMaster master(script);
  writeClientSettings("masterServer=127.0.0.1\nlistPort=" + std::to_string(master.port) + "\n");
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  for (int i = 0; i < 100 && !udpPortListed(23000); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(udpPortListed(23000)) << server.out();

  ks::Setup setup;
  AppMenu menu(setup, [] { return new BlankMenuSystem(); });
  auto* internet = dynamic_cast<InternetJoinPage*>(menu.pages().internetJoin);
  ASSERT_NE(internet, nullptr);
  menu.host().isInMultiplayerMenu = 2;
  internet->open();
  internet->updateInternetServers();
  matchmaking::IServerList* list = internet->getServerList();
  ASSERT_NE(list, nullptr);
  browse(menu, *list, [&](float seconds) { internet->update(seconds); });
  EXPECT_TRUE(master.requestSeen());
  expectServerRow(*list, server);

  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
}

// A 31-character password, the longest a connect request carries, works end
// to end: a client without it is refused, one with it joins.
TEST_F(ServerJoin, TheLongestPasswordAdmitsOnlyClientsThatGiveIt) {
  const std::string password(31, 'k');
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPassword \"" + password + "\"\n");
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));

  run("game.gameMode GMClient");
  EXPECT_EQ(setup.connectToServer("127.0.0.1:14567", "Stranger", 0, ""), tes2::world::CRWrongPassword)
      << server.out();
  EXPECT_EQ(setup.connectToServer("127.0.0.1:14567", "Stranger", 0, password.substr(0, 30)),
            tes2::world::CRWrongPassword)
      << "a shorter form of it is another password";
  ASSERT_TRUE(newClient());
  ASSERT_EQ(setup.connectToServer("127.0.0.1:14567", "Keyholder", 0, password), tes2::world::CRConnected)
      << server.out();
  const std::string listed = playersOnceJoined("Keyholder");
  EXPECT_NE(listed.find(" Keyholder is local"), std::string::npos) << listed << clientLog() << server.out();
  run("game.disconnect");

  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
}

// One character more than the network carries stops the start: a server
// that opened without it would let anyone in.
TEST(ProgramRun, ATooLongPasswordStopsTheServerStartWithStatus2) {
  if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-password");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyServerMod(dir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPassword \"" + std::string(32, 'k') + "\"\n");
  DedicatedServer server;
  EXPECT_FALSE(server.start(dir)) << "the port never opens";
  const int status = waitForChild(server.pid, 30s);
  server.pid = -1;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << "\n" << server.out();
  EXPECT_NE(server.out().find("Couldn't start the server: the server password is longer than 31 characters"),
            std::string::npos)
      << server.out();
}

// A game port another program holds stops the start with status 2 and one
// plain line naming the address and port, with no error report around it.
TEST(ProgramRun, ABusyGamePortStopsTheServerStartWithOnePlainLine) {
  // The port is this test's own: a UDP socket bound to a free one.
  const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  test::TempDir dir("run-busy-port");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyServerMod(dir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPort " + std::to_string(port) + "\n");
  DedicatedServer server;
  server.start(dir);  // its port is never its own
  const int status = waitForChild(server.pid, 120s);
  server.pid = -1;
  ::close(holder);
  const std::string out = server.out();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << "\n" << out;
  const std::string line = "Couldn't start the server: address \"127.0.0.1\" port " + std::to_string(port);
  EXPECT_EQ(test::countOf(out, line), 1) << out;
  EXPECT_EQ(out.find("Debug assertion failed!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error:"), std::string::npos) << out;
  std::string host;
  platform::computerName(host);
  const std::string log = test::readWholeFile(dir.at("mods/Kestal/Logs/KsLog_" + host + ".log"));
  EXPECT_NE(log.find(line + "\n"), std::string::npos) << log;
}

// The hook list a game program writes on SIGUSR1 (the last one in its output):
// name -> installed.
std::map<std::string, bool> reportedHooks(const std::string& out) {
  std::map<std::string, bool> hooks;
  const size_t begin = out.rfind("Hooks begin\n");
  if (begin == std::string::npos) return hooks;
  std::istringstream lines(out.substr(begin));
  std::string line;
  while (std::getline(lines, line) && line != "Hooks end") {
    std::istringstream words(line);
    std::string hook, name, state;
    if (words >> hook >> name >> state && hook == "Hook") hooks[name] = state == "installed";
  }
  return hooks;
}

// A hook the program leaves unset in one kind of process, with why.
struct UnsetHook {
  const char* name;
  const char* reason;
};

// Unset in every kind of process.
constexpr UnsetHook c_unsetEverywhere[] = {
    {"g_aiMain", "the AI's own issues wire the AI's hooks"},
    {"g_aiProjectileListener", "the AI main object's shot tracker, made only by a level's AI scripts (AI.init)"},
    {"setAICheatHost", "the AI's own issues wire the AI's hooks; its default host answers meanwhile"},
    {"g_objectiveManager", "made only when a level starts in the objective game mode"},
    {"g_matchmakingManager", "made only for an internet game through a matchmaking plug-in"},
    {"g_eventLog", "open only while the server's event logging setting is on, which these copies leave off"},
};
// Unset on a dedicated server: no display, no menus, no object sounds.
constexpr UnsetHook c_unsetOnDedicatedServer[] = {
    {"g_currentRenderView", "no display"},
    {"g_clientHud", "the in-game pages belong to the menus"},
    {"g_controlPointHud", "the in-game pages belong to the menus"},
    {"g_hudMessages", "the in-game pages belong to the menus"},
    {"g_localItemEnabled", "the weapon row belongs to the menus"},
    {"g_createSoundObject", "a dedicated server plays no object sounds"},
    {"g_soundScriptLanguage", "a dedicated server plays no object sounds"},
    {"g_soldierSpeechSound", "a dedicated server plays no object sounds"},
    {"g_weaponSound", "a dedicated server plays no object sounds"},
    {"g_kitPartSound", "a dedicated server plays no object sounds"},
    {"g_soldierSound", "a dedicated server plays no object sounds"},
    {"ks::g_soundListener", "a dedicated server plays no object sounds"},
    {"g_soundDevice", "a dedicated server opens no sound device"},
    {"g_soundListener", "a dedicated server opens no sound device"},
};
// Unset on a client: what only the game server answers.
constexpr UnsetHook c_unsetOnClient[] = {
    {"g_descriptorNotices", "the game server hears of descriptors"},
    {"ks::g_gameEventServer", "the game server acts on delivered events"},
    {"g_playerSignal", "the game server's signal to its players"},
    {"g_spawnGame", "the game server's spawns"},
    {"g_vehicleSession", "the game server's vehicles"},
};
constexpr UnsetHook c_unsetOnListenServer[] = {
    {"g_matchmakingManager", "a LAN game: no matchmaking plug-in"},
};

// Every reported hook is installed unless a list names it; the report is not empty.
void expectHooksInstalled(const std::string& what, const std::string& out,
                          std::initializer_list<std::pair<const UnsetHook*, size_t>> lists) {
  const std::map<std::string, bool> hooks = reportedHooks(out);
  ASSERT_GT(hooks.size(), 50u) << what << " wrote no hook list\n" << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  std::map<std::string, std::string> expectedUnset;
  for (auto [list, count] : lists)
    for (size_t i = 0; i < count; ++i) expectedUnset[list[i].name] = list[i].reason;
  for (const auto& [name, installed] : hooks)
    EXPECT_TRUE(installed || expectedUnset.count(name)) << what << ": the hook " << name << " is not installed";
  // A listed name that went from the code goes from the lists too.
  for (const auto& [name, reason] : expectedUnset)
    EXPECT_TRUE(hooks.count(name)) << what << ": no hook " << name << " (listed: " << reason << ")";
}

template <size_t N>
std::pair<const UnsetHook*, size_t> listOf(const UnsetHook (&list)[N]) {
  return {list, N};
}

// The drive script's lines that ask the game for its hooks once the log names
// the text (within 180 s) and wait for the list (30 s more).
std::string askHooksOnceLogged(const std::string& text) {
  return "start=$(date +%s)\n"
         "until grep -q '" + text + "' out.txt || [ $(( $(date +%s) - start )) -ge 180 ]; do sleep 0.5; done\n"
         "sleep 2; " SIGNAL_REPORT "\n"
         "i=0; until grep -q '^Hooks end' out.txt || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done\n";
}

// The README's command line that joins a server, without its program path:
// the test's client starts as a newcomer following the README would.
std::string readmeJoinArguments() {
  const std::string program = "build/app/Kestal ";
  std::istringstream lines(test::readWholeFile(ORKA_SOURCE_DIR + "/README.md"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(program, 0) == 0 && line.find("+joinServer ") != std::string::npos)
      return line.substr(program.size());
  return {};
}

// The dedicated server on the sample level, a client joining it and a listen
// server each list their hooks once the level is loaded: every hook is
// installed but those the lists above name, and the videos of the two with a
// sound device (the menu music) play on it.
TEST(ProgramRun, EveryHookIsInstalledOnTheServerTheClientAndTheListenServer) {
  for (const char* tool : {"ss", "xvfb-run"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";

  test::TempDir serverDir("run-hooks-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyServerMod(serverDir));
  DedicatedServer server;
  ASSERT_TRUE(server.start(serverDir));
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Server game on", 60)) << server.out();
  ASSERT_EQ(::kill(server.pid, SIGUSR1), 0);
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Hooks end", 30)) << server.out();
  expectHooksInstalled("the dedicated server", server.out(),
                       {listOf(c_unsetEverywhere), listOf(c_unsetOnDedicatedServer)});

  // A client joins it as the command line asks its menus to: the README's line.
  const std::string join = readmeJoinArguments();
  ASSERT_NE(join.find("+joinServer 127.0.0.1:14567"), std::string::npos) << "README.md shows no join line: " << join;
  test::TempDir clientDir("run-hooks-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  clientDir.write("drive.sh", "'" + ORKA_KESTAL_PATH + "' " + join + " >out.txt 2>&1 &\n" +
                                  askHooksOnceLogged("Client game on") + STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(clientDir), 0);
  const std::string clientOut = test::readWholeFile(clientDir.at("out.txt"));
  EXPECT_NE(clientOut.find("Client game on kestal/levels/Harbour/"), std::string::npos) << clientOut << server.out();
  expectHooksInstalled("the client", clientOut, {listOf(c_unsetEverywhere), listOf(c_unsetOnClient)});
  // The menu music's video textures opened on the sound device; one without it says so in the log.
  EXPECT_EQ(clientOut.find("videos play without sound"), std::string::npos) << clientOut;
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << clientOut;
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();

  // A listen server hosted from the menus' create-game settings.
  test::TempDir listenDir("run-hooks-listen");
  ASSERT_TRUE(listenDir.ok());
  ASSERT_TRUE(copyModWithLevels(listenDir, ""));
  listenDir.write("drive.sh", "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +hostServer 1 >out.txt 2>&1 &\n" +
                                  askHooksOnceLogged("Server game on") + STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(listenDir), 0);
  const std::string listenOut = test::readWholeFile(listenDir.at("out.txt"));
  EXPECT_NE(listenOut.find("Server game on kestal/levels/Harbour/"), std::string::npos) << listenOut;
  expectHooksInstalled("the listen server", listenOut, {listOf(c_unsetEverywhere), listOf(c_unsetOnListenServer)});
  EXPECT_EQ(listenOut.find("videos play without sound"), std::string::npos) << listenOut;
  EXPECT_EQ(commandOutput("cat '" + listenDir.at("status.txt") + "'"), "0") << listenOut;
}

// What the program's hooks reach in a running single-player game: the local
// player draws through a view of the window's aspect (800 x 600) whose far
// plane is the view distance the level's init script set last; the main loop's
// frame time scrolls the water's layers (two reports a second apart differ);
// particles drift with the level's wind; the terrain's default texture is
// looked for in the level's folder.
TEST(ProgramRun, ARunningGamesViewWaterAndLevelFilesFollowTheProgramsHooks) {
  if (!haveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir("run-state");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copySinglePlayerMod(dir, "", ""));
  // The level's water south of the quay, its layers scrolling; the mod's
  // smoke on the quay under a wind from the north (towards -z).
  const std::string smoke = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Objects/Effects/Smoke/Smoke.con") +
                            "Object.create SmokeBundle\nObject.absolutePosition 512/10/530\n";
  ASSERT_TRUE(repackSampleLevel(
      dir,
      [](const std::string& name, std::string init) {
        if (name != "Init.con") return init;
        return init + "Water.scrollLayer1 0.5\nWater.scrollLayer2 0.25\nphysics.wind 0/0/-8\ngame.viewDistance 450\n";
      },
      {{"objects/Smoke.con", smoke}}));
  dir.write("drive.sh",
            "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
            "start=$(date +%s)\n"
            "until grep -q 'Single-player game' out.txt || [ $(( $(date +%s) - start )) -ge 120 ]; do sleep 0.2; done\n"
            // The smoke takes seconds of game time to catch the wind; a loaded
            // machine's game runs that slower than the wall clock, so a report
            // a second (at most 30) until its particles drift, then the two read.
            "n=0\n"
            "report() {\n"
            "  n=$((n + 1)); " SIGNAL_REPORT "\n"
            "  i=0; until [ $(grep -c '^State end' out.txt) -ge $n ] || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done\n"
            "}\n"
            "w=0; while [ $w -lt 30 ]; do\n"
            "  report; w=$((w + 1))\n"
            "  grep '^State particles' out.txt | tail -1 | awk '{exit !($3 > 0 && $7 < -0.5)}' && break\n"
            "  sleep 1\n"
            "done\n"
            "for k in 1 2; do report; sleep 1; done\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  // The last two reports are the ones read (a line each of these).
  auto states = reportedStates(out);
  for (const char* name : {"localPlayerView", "waterScroll", "wind", "particles"})
    if (std::vector<std::string>& values = states[name]; values.size() > 2)
      values.erase(values.begin(), values.end() - 2);
  const std::vector<std::string>& view = states["localPlayerView"];
  ASSERT_EQ(view.size(), 2u) << out;
  std::istringstream words(view[0]);
  std::string aspectWord, farWord;
  float aspect = 0.0f, farPlane = 0.0f;
  ASSERT_TRUE(words >> aspectWord >> aspect >> farWord >> farPlane) << view[0];
  EXPECT_FLOAT_EQ(aspect, 0.75f);
  EXPECT_FLOAT_EQ(farPlane, 450.0f);
  // The main loop's frame time moves the water's layers: two reports a second apart differ.
  const std::vector<std::string>& water = states["waterScroll"];
  ASSERT_EQ(water.size(), 2u) << out;
  EXPECT_NE(water[0], water[1]) << out.substr(out.rfind("State begin"));
  // The physics system's wind reaches the particles: the smoke's particles,
  // rising with at most 0.2 m/s sideways speed of their own, drift towards
  // -z (their drag takes them to the wind's 8 m/s within seconds).
  EXPECT_EQ(states["wind"], (std::vector<std::string>{"0 0 -8", "0 0 -8"})) << out;
  const std::vector<std::string>& particles = states["particles"];
  ASSERT_EQ(particles.size(), 2u) << out;
  for (const std::string& values : particles) {
    std::istringstream numbers(values);
    int count = 0;
    std::string word;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ASSERT_TRUE(numbers >> count >> word >> x >> y >> z) << values;
    EXPECT_GT(count, 0) << values;
    EXPECT_LT(z, -0.5f) << values;
    EXPECT_LT(std::fabs(x), 0.3f) << values;
  }
  // The terrain's default texture is looked for in the level's folder.
  const std::vector<std::string>& files = states["levelFile"];
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& path) {
    return path.rfind("kestal/levels/Harbour/Textures/terrainDefault", 0) == 0;
  })) << out.substr(out.rfind("State begin"));
}



// The display mode the player's profile names reaches the renderer when the
// game shows: the window opens at the front end's 800 x 600 and the skirmish
// plays at the virtual screen's 1280 x 1024. The local player draws through a
// view of the renderer's fixed aspect 0.75 whatever the mode.
TEST(ProgramRun, TheVideoSettingsDisplayModeReachesTheRendererWhenTheGameShows) {
  if (!haveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-display-mode");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  // The player's profile plays at 1280 x 1024 with a gamma factor of 1.5: its
  // own video file, which the settings folder's pointer file runs by a name
  // relative to itself ("run Profiles/Custom/Video.con"); the skirmish on the
  // sample level.
  dir.write("mods/Kestal/Settings/Profiles/Custom/Video.con",
            test::readWholeFile(dir.at("mods/Kestal/Settings/Default/VideoMedium.con")) +
                "game.setGameDisplayMode 1280 1024 32 0\nrenderer.gammaFactor 1.5\n");
  for (const char* profile : {"Default", "Custom"})
    dir.write(std::string("mods/Kestal/Settings/Profiles/") + profile + "/SinglePlayerSettings.con",
              "Game.setSavedSkirmishMap Harbour\n");
  // The skirmish the front end would launch, continued from the command line as the restart does.
  dir.write("drive.sh",
            continueSkirmishLines() +
            "sleep 3\n"
            SIGNAL_REPORT "\n"
            "i=0; until grep -q '^State end' out.txt || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir, "1280x1024x24"), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  const size_t opened = out.find("m_d3dpp.BackBufferWidth ");
  ASSERT_NE(opened, std::string::npos) << out;
  EXPECT_EQ(out.substr(opened, out.find('\n', opened) - opened), "m_d3dpp.BackBufferWidth 800");
  auto states = reportedStates(out);
  EXPECT_EQ(states["displayMode"], std::vector<std::string>{"1280 1024"}) << out;
  const std::vector<std::string>& view = states["localPlayerView"];
  ASSERT_EQ(view.size(), 1u) << out;
  std::istringstream words(view[0]);
  std::string word;
  float aspect = 0.0f;
  EXPECT_TRUE(words >> word >> aspect) << view[0];
  EXPECT_FLOAT_EQ(aspect, 0.75f) << view[0];
  // The gamma factor goes to the display's gamma ramp; a display without one
  // (a virtual X server has none) leaves the colours and the log says why.
  EXPECT_TRUE(out.find("Gamma ramp set for the factor 1.5") != std::string::npos ||
              out.find("Gamma ramp for the factor 1.5 not set: ") != std::string::npos)
      << out;
  // The profile's video file has object lightmaps on: the level's load reads
  // their palette and the house's lightmap from the level's folder (names
  // compared without case: the file manager's are not case-sensitive).
  std::vector<std::string> files = states["levelFile"];
  for (std::string& file : files)
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* file : {"kestal/levels/harbour/objectlightmaps/palette.act",
                           "kestal/levels/harbour/objectlightmaps/housemesh_490-10-540.tga"})
    EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file << "\n" << out.substr(out.rfind("State begin"));
}

// The error lines of a program's output (the log's "Error:" lines); the
// absent third-party reporting plug-in is only a log line.
std::vector<std::string> errorLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("Error:") != std::string::npos) lines.push_back(line);
  return lines;
}

// The sample level with its generated content (soldiers on their skeleton
// and animations, the rifle and its kits, vehicles, trees and buildings): the
// dedicated server loads it with no error line, and a test client joins it.
// (SampleLevelScriptsTest checks the scripts line by line.)
TEST_F(ServerJoin, TheSampleLevelLoadsItsContentWithoutErrors) {
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  for (const char* archive : {"objects.tsa", "animations.tsa", "standardMesh.tsa", "treeMesh.tsa", "texture.tsa"})
    EXPECT_TRUE(std::filesystem::exists(dir.at(std::string("mods/Kestal/Archives/") + archive))) << archive;
  run("game.gameMode GMClient");
  ASSERT_EQ(run("game.connectToServer 127.0.0.1:14567 Tester"), "1") << server.out();
  const std::string listed = playersOnceJoined("Tester");
  EXPECT_NE(listed.find(" Tester is local"), std::string::npos) << listed << clientLog() << server.out();
  run("game.disconnect");
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  EXPECT_EQ(errorLines(server.out()), std::vector<std::string>{}) << server.out();
}

// Asks the running server for its report and returns its objects; empty when
// no report came within 20 s.
std::vector<ReportedObject> reportedObjects(DedicatedServer& server) {
  return test::reportedObjects(server.pid, server.outFile());
}

// Players on the sample level: the test copy's spawn waves come every second,
// and the server's state report lists what its world holds.
class SampleLevelPlay : public ServerJoin {
 protected:
  void SetUp() override {
    ServerJoin::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverSpawnTime 1\n");
  }
  // Steps the console's client (without player input) until the check holds, up to the time.
  bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      client->update(0, 1.0f / 30.0f);
      if (raw) raw->pump();
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  std::vector<ReportedObject> walkNorthFrom(const std::string& spawn);
  void expectStoppedBy(const std::string& spawn, float wallZ);
  // Joins as "Tester" on the team and asks to spawn with the kit (by kit type, the first by default).
  ::testing::AssertionResult joinAndSpawn(DedicatedServer& server, int team, int kit = 0) {
    run("game.gameMode GMClient");
    if (run("game.connectToServer 127.0.0.1:14567 Tester") != "1") return ::testing::AssertionFailure() << server.out();
    if (playersOnceJoined("Tester").find(" Tester is local") == std::string::npos)
      return ::testing::AssertionFailure() << clientLog() << server.out();
    KsPlayer* me = client->getLocalPlayer();
    client->setTeam(team);
    client->requestKit(me, kit);
    stepUntil([&] { return me->getTeam() == team; }, 10s);
    // The spawn request carries the kit of the player's choice.
    me->setKit(kit);
    client->setSpawnGroup(me, team);
    if (!stepUntil([&] { return me->isAlive(); }))
      return ::testing::AssertionFailure() << "not spawned, team " << me->getTeam() << "\n" << clientLog() << server.out();
    return ::testing::AssertionSuccess();
  }
  // The Axis team's vehicle of the kind (the one west of the middle) in the
  // objects, else in the server's next report; its kind is empty when there is none.
  static ReportedObject axisVehicleIn(const std::vector<ReportedObject>& objects, const std::string& kind) {
    ReportedObject vehicle;
    for (const ReportedObject& object : objectsOf(objects, kind))
      if (object.x < 512.0f) vehicle = object;
    return vehicle;
  }
  ReportedObject axisVehicle(DedicatedServer& server, const std::string& kind) {
    return axisVehicleIn(reportedObjects(server), kind);
  }
  // Starts the server with both Axis spawn points moved to the place, joins
  // and spawns there, waits for the Axis vehicle of the kind (in "vehicle")
  // and gets in with the use key: the soldier leaves the world's top level for its seat.
  ::testing::AssertionResult startInAxisVehicle(DedicatedServer& server, const std::string& spawnAt,
                                                const std::string& kind, ReportedObject& vehicle) {
    if (!moveSpawnPoints(dir, {{"440/10/512", spawnAt}, {"440/10/500", spawnAt}}))
      return ::testing::AssertionFailure() << "spawn points not moved";
    if (!server.start(dir)) return ::testing::AssertionFailure() << "server not started";
    if (::testing::AssertionResult joined = joinAndSpawn(server, 1); !joined) return joined;
    if (!stepUntil([&] { return (vehicle = axisVehicle(server, kind)).kind == kind; }))
      return ::testing::AssertionFailure() << "no " << kind << "\n" << server.out();
    holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
    holdInput(tes2::io::PlayerInputState{}, 10);
    if (!objectsOf(reportedObjects(server), "GermanSoldier").empty())
      return ::testing::AssertionFailure() << "the soldier is not in the " << kind;
    return ::testing::AssertionSuccess();
  }
  // Steps the console's client with the same player input each step, for the steps.
  void holdInput(const tes2::io::PlayerInputState& input, int steps) {
    const int32_t id = client->getLocalPlayer()->getId();
    for (int i = 0; i < steps; ++i) {
      client->addPlayerInput(id, input);
      client->update(1, 1.0f / 30.0f);
      if (raw) raw->pump();
      std::this_thread::sleep_for(33ms);
    }
  }

  // Starts the server with this client's player (with the kit of the type,
  // on the team, Axis by default) and, 30 units (or as given) before him on
  // his line, a raw client's player of the other team who has loaded the
  // level and spawned (the target).
  ::testing::AssertionResult startFacingATarget(DedicatedServer& server, const std::string& targetAt = "520/10/530",
                                                int kit = 0, int team = 1,
                                                const std::string& shooterAt = "520/10/500") {
    const bool axis = team == 1;
    if (!moveSpawnPoints(dir, {{"440/10/512", axis ? shooterAt : targetAt},
                               {"440/10/500", axis ? shooterAt : targetAt},
                               {"584/10/512", axis ? targetAt : shooterAt},
                               {"584/10/524", axis ? targetAt : shooterAt}}))
      return ::testing::AssertionFailure() << "spawn points not moved";
    // One player opens the round: the second's join would otherwise restart
    // the map under the first, as the minimum-players rule does.
    const std::string autoexec = "mods/Kestal/Settings/ServerAutoexec.con";
    dir.write(autoexec, test::readWholeFile(dir.at(autoexec)) + "game.setMinNrOfPlayers 1\n");
    if (!server.start(dir)) return ::testing::AssertionFailure() << "server not started";
    if (::testing::AssertionResult joined = joinAndSpawn(server, team, kit); !joined) return joined;
    const int targetTeam = axis ? 2 : 1;
    raw.emplace();
    if (!raw->start(14567) || !stepUntil([&] { return raw->connectStep(); }))
      return ::testing::AssertionFailure() << "the raw client did not connect\n" << server.out();
    raw->send(GECreatePlayer("Second", uint8_t(targetTeam)));
    // What a client sends once it has loaded the level: the server then steps its player.
    raw->send(GEAckEvent(0));
    raw->send(GEDatabaseCompleteAck());
    // Each player waits in a free camera of his own until he spawns.
    if (!stepUntil([&] { return objectsOf(reportedObjects(server), "MultiPlayerFreeCamera").size() == 2; }))
      return ::testing::AssertionFailure() << "no second free camera\n" << server.out();
    raw->send(GESpawnRequest(uint8_t(targetTeam), 0));
    const char* targetKind = axis ? "USSoldier" : "GermanSoldier";
    if (!stepUntil([&] { return !objectsOf(reportedObjects(server), targetKind).empty(); }))
      return ::testing::AssertionFailure() << "the target did not spawn\n" << server.out();
    return ::testing::AssertionSuccess();
  }
  // Leaves the game and stops the server, which must end cleanly.
  void leaveAndStop(DedicatedServer& server) {
    run("game.disconnect");
    raw.reset();  // sends its disconnect as it shuts down
    const int status = server.stop();
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  }

  std::optional<ks::test::LoopbackClient> raw;
};

// The server's object list holds what the sample level places: the teams'
// spawn points and vehicle spawners, the vehicles they made, the pines, the
// houses and the walls.
TEST_F(SampleLevelPlay, TheServersObjectListHoldsTheLevelsObjects) {
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  // The spawners make their vehicles once the round runs.
  std::vector<ReportedObject> objects;
  EXPECT_TRUE(stepUntil([&] {
    objects = reportedObjects(server);
    return objectsOf(objects, "Jeep").size() + objectsOf(objects, "Tank").size() == 4;
  }));
  const std::pair<const char*, size_t> expected[] = {
      {"AxisSpawn", 2},         {"AlliedSpawn", 2},      {"AxisJeepSpawner", 1}, {"AxisTankSpawner", 1},
      {"AlliedJeepSpawner", 1}, {"AlliedTankSpawner", 1}, {"Jeep", 2},            {"Tank", 2},
      {"Pine", 8},              {"House", 3},            {"Wall", 4},            {"QuayControlPoint", 1},
      {"Shed", 1}};
  for (const auto& [kind, count] : expected) EXPECT_EQ(objectsOf(objects, kind).size(), count) << kind << "\n" << server.out();
  // Armoured vehicles start whole.
  for (const ReportedObject& jeep : objectsOf(objects, "Jeep")) EXPECT_EQ(jeep.hitPoints, 300.0f);
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  EXPECT_EQ(errorLines(server.out()), std::vector<std::string>{}) << server.out();
}

// A soldier of each team spawns with the rifle of his kit, the allied one 30
// units north of the axis one (both teams' spawn points moved there in the
// test copy). The axis player's fire input goes from the client to the
// server, whose rifle launches bullets that fly from its muzzle towards the
// target.
TEST_F(SampleLevelPlay, TheFireInputOfAJoinedPlayerLaunchesHisRiflesBullet) {
  DedicatedServer server;
  ASSERT_TRUE(startFacingATarget(server));
  const std::vector<ReportedObject> target = objectsOf(reportedObjects(server), "USSoldier");
  ASSERT_EQ(target.size(), 1u);
  EXPECT_EQ(target[0].hitPoints, 100.0f) << server.out();
  std::vector<ReportedObject> objects = reportedObjects(server);
  const std::vector<ReportedObject> shooter = objectsOf(objects, "GermanSoldier");
  ASSERT_EQ(shooter.size(), 1u);
  EXPECT_NEAR(shooter[0].x, target[0].x, 1.0f);
  EXPECT_NEAR(target[0].z - shooter[0].z, 30.0f, 1.0f);
  // Every kit's rifle keeps its bullets ready, nowhere yet.
  for (const ReportedObject& bullet : objectsOf(objects, "Bullet")) EXPECT_EQ(bullet.z, 0.0f);

  holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 10);
  objects = reportedObjects(server);
  const std::vector<ReportedObject> bullets = objectsOf(objects, "Bullet");
  const auto launched = std::find_if(bullets.begin(), bullets.end(), [](const ReportedObject& b) { return b.z != 0.0f; });
  ASSERT_NE(launched, bullets.end()) << server.out();
  // Out of the muzzle on the shooter's line towards the target.
  EXPECT_NEAR(launched->x, shooter[0].x, 0.5f);
  EXPECT_GT(launched->z, shooter[0].z + 1.0f);

  leaveAndStop(server);
}

// The server's drawDebug switched on by its autoexec line: the joined
// player's bullets leave debug lines on the server (its state report counts
// them), a mark and a shot's line for each hit.
TEST_F(SampleLevelPlay, HitsLeaveDebugLinesOnTheServerWhileDrawDebugIsOn) {
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "game.drawDebug 1\n");
  DedicatedServer server;
  ASSERT_TRUE(startFacingATarget(server));
  auto debugLines = [&] {
    reportedObjects(server);
    const std::vector<std::string> counts = reportedStates(server.out())["debugLines"];
    return counts.empty() ? -1 : std::atoi(counts.back().c_str());
  };
  EXPECT_EQ(debugLines(), 0) << server.out();
  holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 10);
  int kept = 0;
  EXPECT_TRUE(stepUntil([&] { return (kept = debugLines()) > 0; }, 15s)) << server.out();
  EXPECT_EQ(kept % 2, 0) << kept;
  leaveAndStop(server);
}

// The shed's doorway is a portal of the co-operative level: a player spawned
// south of it, facing it, walks in, and the server's portal manager follows
// his soldier through it (the report names the cell he walked into); he is
// outside every cell until he does.
TEST_F(SampleLevelPlay, ASoldierWalkingInThroughTheShedsDoorwayIsInsideIt) {
  DedicatedServer server;
  // The whole mod: its AI scripts make the level one the AI runs, where objects take part in the portals.
  ASSERT_TRUE(test::copyWholeMod(dir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n");
  ASSERT_TRUE(moveSpawnPoints(dir, {{"440/10/512", "470/10/533"}, {"440/10/500", "470/10/533"}}));
  ASSERT_TRUE(server.start(dir));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  // The level's bots spawn there too and go their ways: a soldier inside the
  // shed is one who walked in through its doorway.
  auto inside = [&] {
    std::vector<ReportedObject> in;
    for (const ReportedObject& soldier : objectsOf(reportedObjects(server), "GermanSoldier"))
      if (soldier.inside == "Shed") in.push_back(soldier);
    return in;
  };
  EXPECT_TRUE(inside().empty()) << server.out();
  // North at a walk, through the doorway (z 542) into the shed: nine units,
  // 3 s at his walk alone, up to 20 s (on two busy cores he came 8.6 units
  // in eight and stood at 541.6 when it stopped walking him).
  std::vector<ReportedObject> in;
  for (int second = 0; second < 20 && in.empty(); ++second) {
    holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}, {tes2::io::c_PIWalk, 1.0f}}), 30);
    in = inside();
  }
  holdInput(tes2::io::PlayerInputState{}, 10);
  in = inside();
  ASSERT_FALSE(in.empty()) << server.out();
  // Past the doorway, within the shed's walls.
  EXPECT_GT(in[0].z, 542.0f);
  EXPECT_LT(std::fabs(in[0].x - 470.0f), 3.0f);
  leaveAndStop(server);
}

// A soldier spawned at the place walks north for six seconds; the server's
// positions of him, a report a second. His first report is a second in.
std::vector<ReportedObject> SampleLevelPlay::walkNorthFrom(const std::string& spawn) {
  std::vector<ReportedObject> seen;
  if (const auto moved = moveSpawnPoints(dir, {{"440/10/512", spawn}, {"440/10/500", spawn}}); !moved) {
    ADD_FAILURE() << moved.message();
    return seen;
  }
  DedicatedServer server;
  if (const auto started = server.start(dir); !started) {
    ADD_FAILURE() << started.message();
    return seen;
  }
  if (const auto joined = joinAndSpawn(server, 1); !joined) {
    ADD_FAILURE() << joined.message();
    return seen;
  }
  for (int second = 0; second < 6; ++second) {
    holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}, {tes2::io::c_PIWalk, 1.0f}}), 30);
    for (const ReportedObject& soldier : objectsOf(reportedObjects(server), "GermanSoldier")) seen.push_back(soldier);
  }
  holdInput(tes2::io::PlayerInputState{}, 10);
  leaveAndStop(server);
  return seen;
}

// Walls stop a walking soldier: he stays on his side of a wall, and of the
// shed's front wall beside its doorway, and within the shed's back wall once
// inside (the server's collision pass used to pass every static object by).
// wallZ is the wall's near face north of the spawn.
void SampleLevelPlay::expectStoppedBy(const std::string& spawn, float wallZ) {
  const std::vector<ReportedObject> seen = walkNorthFrom(spawn);
  ASSERT_GE(seen.size(), 2u);
  std::string path;
  for (const ReportedObject& soldier : seen) path += " " + std::to_string(soldier.x) + "/" + std::to_string(soldier.z);
  // He walked up to the wall: a second's walk from it at most.
  EXPECT_GT(seen.back().z, wallZ - 2.0f) << path;
  for (const ReportedObject& soldier : seen) EXPECT_LT(soldier.z, wallZ) << path;
}

TEST_F(SampleLevelPlay, AWallStopsASoldierWalkingIntoIt) { expectStoppedBy("500/10/491", 495.7f); }
TEST_F(SampleLevelPlay, TheShedsFrontWallStopsASoldierBesideItsDoorway) { expectStoppedBy("472/10/536", 541.7f); }
TEST_F(SampleLevelPlay, TheShedsBackWallStopsASoldierInside) { expectStoppedBy("470/10/545", 547.7f); }

// A player spawned beside his team's jeep enters it with the use key (his
// soldier leaves the world's top level for the seat) and leaves it again,
// standing beside it (positions from the server).
TEST_F(SampleLevelPlay, APlayerEntersTheJeepWithTheUseKeyAndLeavesIt) {
  ASSERT_TRUE(moveSpawnPoints(dir, {{"440/10/512", "452/10/530"}, {"440/10/500", "452/10/530"}}));
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  ReportedObject jeep;
  for (const ReportedObject& object : objectsOf(reportedObjects(server), "Jeep"))
    if (object.x < 512.0f) jeep = object;
  ASSERT_EQ(jeep.kind, "Jeep") << server.out();
  ASSERT_EQ(objectsOf(reportedObjects(server), "GermanSoldier").size(), 1u);

  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  EXPECT_TRUE(objectsOf(reportedObjects(server), "GermanSoldier").empty()) << "the soldier is in the jeep";

  // A second use, seconds later (uses within a second count once), gets him out.
  holdInput(tes2::io::PlayerInputState{}, 90);
  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  const std::vector<ReportedObject> soldier = objectsOf(reportedObjects(server), "GermanSoldier");
  ASSERT_EQ(soldier.size(), 1u) << "the soldier is out of the jeep again";
  EXPECT_LT(std::hypot(soldier[0].x - jeep.x, soldier[0].z - jeep.z), 5.0f);

  leaveAndStop(server);
}

// The axis jeep stands between two walls of the test copy, each close beside
// a door: its driver's exit on his side and the other one both blocked, the
// use key leaves him in his seat.
TEST_F(SampleLevelPlay, TheJeepsRestrictedExitKeepsTheDriverInWhileBothSidesAreWalled) {
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    if (name != "StaticObjects.con") return text;
    // The axis spawn within reach of the driver's door, behind the jeep.
    text.replace(text.find("440/10/512"), 10, "449.2/10/527.7");
    text.replace(text.find("440/10/500"), 10, "449.2/10/527.7");
    // Turned, the walls run north-south, from the jeep's tail 10 units on.
    for (const char* x : {"448.85", "451.15"})
      text += std::string("Object.create Wall\nObject.absolutePosition ") + x + "/10/533\nObject.rotation 90/0/0\n";
    return text;
  }));
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  ASSERT_TRUE(stepUntil([&] {
    for (const ReportedObject& object : objectsOf(reportedObjects(server), "Jeep"))
      if (object.x < 512.0f) return true;
    return false;
  })) << server.out();
  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  ASSERT_TRUE(objectsOf(reportedObjects(server), "GermanSoldier").empty()) << "the soldier is in the jeep\n"
                                                                            << server.out();
  // Uses seconds apart: each is refused.
  for (int use = 0; use < 2; ++use) {
    holdInput(tes2::io::PlayerInputState{}, 60);
    holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
    holdInput(tes2::io::PlayerInputState{}, 20);
    EXPECT_TRUE(objectsOf(reportedObjects(server), "GermanSoldier").empty()) << "out through a wall, use " << use << "\n" << server.out();
  }
  leaveAndStop(server);
}

// The axis player is an engineer: he takes his land mine (the sixth item)
// in hand, looks down and fires it onto the ground before him. The allied
// player, spawned 8 units further on and facing the same way, walks
// backwards into it: it goes off under his foot, and he loses hit points.
TEST_F(SampleLevelPlay, AMineLaidOnTheGroundGoesOffUnderTheEnemyWhoWalksIntoIt) {
  DedicatedServer server;
  ASSERT_TRUE(startFacingATarget(server, "520.1/10/508", 4));
  std::vector<ReportedObject> target = objectsOf(reportedObjects(server), "USSoldier");
  ASSERT_EQ(target.size(), 1u);
  ASSERT_EQ(target[0].hitPoints, 100.0f) << server.out();
  const float groundY = target[0].y - 1.0f;
  auto liveMines = [&](const std::vector<ReportedObject>& objects) {
    std::vector<ReportedObject> live;
    for (const ReportedObject& mine : objectsOf(objects, "LandmineProjectile"))
      if (!mine.off) live.push_back(mine);
    return live;
  };
  ASSERT_TRUE(liveMines(reportedObjects(server)).empty()) << server.out();

  holdInput(pressed({{tes2::io::c_PIMenuSelect5, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  holdInput(pressed({{tes2::io::c_PIMouseLookY, 1.0f}}), 15);
  holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  std::vector<ReportedObject> mines = liveMines(reportedObjects(server));
  ASSERT_EQ(mines.size(), 1u) << server.out();
  // On the ground between the two, on the axis player's line.
  EXPECT_NEAR(mines[0].x, 520.0f, 0.05f);
  EXPECT_GT(mines[0].z, 501.0f);
  EXPECT_LT(mines[0].z, 507.0f);
  EXPECT_NEAR(mines[0].y, groundY, 0.3f);

  // Backwards at a walk (one foot passes over the mine), a step at a time,
  // until the mine is gone (at most 10 s).
  for (int i = 0; i < 300 && !liveMines(reportedObjects(server)).empty(); i += 10) {
    for (int k = 0; k < 10; ++k) {
      raw->queueInput(pressed({{tes2::io::c_PIThrottle, -1.0f}, {tes2::io::c_PIWalk, 1.0f}}));
      holdInput(tes2::io::PlayerInputState{}, 1);
    }
  }
  holdInput(tes2::io::PlayerInputState{}, 10);
  const std::vector<ReportedObject> objects = reportedObjects(server);
  EXPECT_TRUE(liveMines(objects).empty()) << server.out();
  target = objectsOf(objects, "USSoldier");
  ASSERT_EQ(target.size(), 1u) << server.out();
  EXPECT_LT(target[0].hitPoints, 100.0f) << server.out();
  EXPECT_LT(target[0].z, 508.0f) << "he walked backwards";
  leaveAndStop(server);
}

// The axis engineer, spawned facing the jeep's tail, looks steeply down and
// lays his land mine on the ground just short of the tail, gets in and backs
// the jeep over it: the blast wrecks it (its hit points made few in the test
// copy). The wreck's driver's seat is
// empty: its occupant is put out and his soldier destroyed with the seat, and
// the player waits in a free camera to spawn again.
TEST_F(SampleLevelPlay, AJeepWreckedUnderItsDriverLeavesTheDriversSeatEmpty) {
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    if (name == "StaticObjects.con") {
      text.replace(text.find("440/10/512"), 10, "449.2/10/527.7");
      text.replace(text.find("440/10/500"), 10, "449.2/10/527.7");
    }
    if (name == "objects/Vehicles.con") text.replace(text.find("hitPoints 300"), 13, "hitPoints 5");
    return text;
  }));
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  ASSERT_TRUE(joinAndSpawn(server, 1, 4));
  auto axisJeep = [&](const std::vector<ReportedObject>& objects) {
    for (const ReportedObject& object : objectsOf(objects, "Jeep"))
      if (object.x < 512.0f) return std::optional<ReportedObject>(object);
    return std::optional<ReportedObject>();
  };
  ASSERT_TRUE(stepUntil([&] { return axisJeep(reportedObjects(server)).has_value(); })) << server.out();
  ASSERT_EQ(axisJeep(reportedObjects(server))->hitPoints, 5.0f) << server.out();

  holdInput(pressed({{tes2::io::c_PIMenuSelect5, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  holdInput(pressed({{tes2::io::c_PIMouseLookY, 1.0f}}), 30);
  // A press as a player's lasts, a third of a second: the mine is laid once.
  // Each step of a held trigger used to lay it again and set off the one
  // before at his feet, wrecking the jeep before he got in.
  holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 10);
  holdInput(tes2::io::PlayerInputState{}, 10);
  std::vector<ReportedObject> mines;
  for (const ReportedObject& mine : objectsOf(reportedObjects(server), "LandmineProjectile"))
    if (!mine.off) mines.push_back(mine);
  ASSERT_EQ(mines.size(), 1u) << server.out();
  EXPECT_LT(mines[0].y, 10.5f) << "on the ground";

  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  ASSERT_TRUE(axisJeep(reportedObjects(server))->driven) << "the engineer is in the jeep\n" << server.out();

  // Backwards over the mine, until the jeep is wrecked (at most 10 s).
  for (int i = 0; i < 300; i += 10) {
    const std::optional<ReportedObject> jeep = axisJeep(reportedObjects(server));
    if (!jeep || jeep->hitPoints <= 0.0f) break;
    holdInput(pressed({{tes2::io::c_PIThrottle, -1.0f}}), 10);
  }
  holdInput(tes2::io::PlayerInputState{}, 10);
  const std::vector<ReportedObject> objects = reportedObjects(server);
  const std::optional<ReportedObject> jeep = axisJeep(objects);
  ASSERT_TRUE(jeep) << server.out();
  EXPECT_LE(jeep->hitPoints, 0.0f) << server.out();
  EXPECT_FALSE(jeep->driven) << server.out();
  EXPECT_TRUE(objectsOf(objects, "GermanSoldier").empty()) << server.out();
  EXPECT_EQ(objectsOf(objects, "MultiPlayerFreeCamera").size(), 1u) << server.out();
  leaveAndStop(server);
}

// ---- joining from the LAN page ----

// The loading page's bar (600 x 16 at (100, 470) of the window) and its fill colour.
constexpr int c_loadingBarWidth = 600;
constexpr uint8_t c_loadingFill[3] = {200, 176, 64};

// Columns of the shot's loading bar (a crop of the bar alone) that show the fill.
int loadingFillWidth(const Image& bar) {
  int filled = 0;
  for (int x = 0; x < bar.width; ++x) {
    const uint8_t* p = &bar.rgb[(size_t(bar.height / 2) * size_t(bar.width) + size_t(x)) * 3];
    bool close = true;
    for (int c = 0; c < 3; ++c) close = close && std::abs(int(p[c]) - int(c_loadingFill[c])) < 24;
    filled += close ? 1 : 0;
  }
  return filled;
}

// A player on the front end opens the LAN page by keyboard: it lists the
// dedicated server on this machine; Return on the page's Join entry joins
// it, the loading page's bar fills as the level loads, and the player is in
// the server's game.
TEST(ProgramRun, TheLanPageListsTheDedicatedServerAndJoiningItLoadsTheLevelWithProgress) {
  for (const char* tool : {"ss", "xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  for (int port : {14567, 22000})
    if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir serverDir("run-lan-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyServerMod(serverDir));
  DedicatedServer server;
  ASSERT_TRUE(server.start(serverDir));
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Server game on", 60)) << server.out();

  test::TempDir dir("run-lan-client");
  const std::string program = frontEndFolder(dir);
  ASSERT_FALSE(program.empty());
  std::string downs;
  for (int i = 0; i < 10; ++i) downs += "key Down; ";
  dir.write("drive.sh",
            startOnTheMainPage(program) + downs +
                "key Return; untilPage\n"
                // The list's first row once it shows something (the browser asks every few seconds).
                "row() { sh shot.sh lan.ppm; convert lan.ppm -crop 560x24+180+110 +repage row.ppm; }\n"
                "row; cp row.ppm empty-row.ppm; i=0\n"
                "while [ $i -lt 60 ]; do sleep 0.5; row; cmp -s row.ppm empty-row.ppm || break; i=$((i + 1)); done\n"
                "sleep 1; sh shot.sh listed.ppm\n"
                "key Return; start=$(date +%s); n=0\n"
                // The bar while the level loads, until the game is on.
                "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do\n"
                "  sh shot.sh now.ppm; convert now.ppm -crop 600x16+100+470 +repage bar$n.ppm; n=$((n + 1))\n"
                "done\n"
                "echo $n >bars.txt; sleep 3; sh shot.sh game.ppm\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_NE(out.find("Client game on kestal/levels/Harbour/"), std::string::npos) << out << server.out();
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();

  // The server's row: bright glyphs inside the list where the empty page had none.
  const Image listed = readPpm(dir.at("listed.ppm"));
  ASSERT_EQ(listed.width, 800) << out;
  int glyphPixels = 0;
  for (int y = 110; y < 134; ++y)
    for (int x = 180; x < 740; ++x) {
      const uint8_t* p = &listed.rgb[(size_t(y) * 800 + size_t(x)) * 3];
      glyphPixels += p[0] > 180 && p[1] > 180 && p[2] > 180 ? 1 : 0;
    }
  EXPECT_GT(glyphPixels, 30) << out;
  EXPECT_EQ(readPpm(dir.at("empty-row.ppm")).width, 560);

  // The bar in the shots that show it while the level loaded: part filled in
  // one, never shrinking after it (a fast machine may load within a shot or two).
  const int bars = std::atoi(commandOutput("cat '" + dir.at("bars.txt") + "'").c_str());
  std::vector<int> widths;
  for (int n = 0; n < bars; ++n)
    if (const Image bar = readPpm(dir.at("bar" + std::to_string(n) + ".ppm")); bar.width == c_loadingBarWidth)
      if (const int width = loadingFillWidth(bar); width > 0) widths.push_back(width);
  std::string seen;
  for (int w : widths) seen += std::to_string(w) + " ";
  // A level that loads within one shot leaves nothing to compare; the shots
  // that did catch the bar must never see it shrink.
  if (widths.empty()) std::cout << "The level loaded before the first shot of the bar (" << bars << " shots)\n";
  EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end())) << seen;
}

// The rightmost pixel of bright text in the box; -1 when none.
int rightmostBrightPixel(const Image& image, int x0, int x1, int y0, int y1) {
  int found = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      if (p[0] > 150 && p[1] > 150 && p[2] > 120 && x > found) found = x;
    }
  return found;
}

// Where the lists' narrow font ends a text's last lit column, from its pen:
// glyphs 6 pixels apart (blank 4), each lit in its first five columns.
int narrowTextEnd(const std::string& text, int pen) {
  int lastLit = pen;
  for (char c : text) {
    if (c != ' ') lastLit = pen + 4;
    pen += c == ' ' ? 4 : 6;
  }
  return lastLit;
}

// As a player sees it on a host whose only network is its loopback, with the
// shipped browser settings: the LAN page opened by keys says that no server
// answered; with the host's dedicated server up, it draws the server's whole
// name under its heading, its players, mode and map.
TEST(ProgramRun, OnALoopbackOnlyHostTheLanPageDrawsNoServersThenItsOwnServersWholeName) {
  for (const char* tool : {"ss", "xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  for (const platform::wsa::InterfaceAddress& own : platform::wsa::listInterfaces())
    if (!own.loopback) GTEST_SKIP() << "needs a network of a loopback only (scripts/private-network.sh)";
  for (int port : {14567, 22000})
    if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir serverDir("run-lan-own-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyServerMod(serverDir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  // 23 characters with the list's "> ": the wide menu font cut such a name at
  // 11; the narrow one holds up to 24 in the name column.
  const std::string name = "Kestal Harbour Server";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) + "game.serverName \"" + name + "\"\n");

  test::TempDir dir("run-lan-own-client");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  const std::string program = programInItsOwnFolder(dir);
  ASSERT_FALSE(program.empty());
  // The shipped settings: the status broadcast to 255.255.255.255.
  dir.write("game/MultiplayerServers/Matchmaking.ini",
            test::readWholeFile(ORKA_BUILD_DIR + "/app/MultiplayerServers/Matchmaking.ini") + "masterServer=127.0.0.1\n");
  writeShotScript(dir);
  std::string downs;
  for (int i = 0; i < 10; ++i) downs += "key Down; ";
  std::string stop = STOP_GAME_LINES;
  stop.replace(0, std::strlen("game=$!\n"), "game=$client\n");
  dir.write("drive.sh",
            startAndWaitForTheFrontEnd(program) + "client=$!\n" + c_untilFunctions +
                "sleep 4; sh shot.sh front.ppm; left front.ppm front-left.ppm\n" + c_keyFunction + downs +
                "key Return; untilPage\n"
                // Past the first scan's 3 s of listening.
                "sleep 8; sh shot.sh empty.ppm\n"
                "(cd '" + serverDir.str() + "' && exec env -u DISPLAY '" + ORKA_KESTAL_PATH +
                "' +game Kestal +dedicated 1 >out.txt 2>&1 </dev/null) & server=$!\n"
                "i=0; until grep -q 'Server game on' '" + serverDir.at("out.txt") + "' || [ $i -ge 600 ]; do sleep 0.2; i=$((i + 1)); done\n"
                "row() { sh shot.sh lan.ppm; convert lan.ppm -crop 560x16+180+110 +repage row.ppm; }\n"
                "row; cp row.ppm empty-row.ppm; i=0\n"
                "while [ $i -lt 80 ]; do sleep 0.5; row; cmp -s row.ppm empty-row.ppm || break; i=$((i + 1)); done\n"
                "sleep 2; sh shot.sh listed.ppm\n"
                "kill -TERM $server; wait $server; echo $? >server-status.txt\n" + stop);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(commandOutput("cat '" + dir.at("server-status.txt") + "'"), "0") << serverOut;

  // The list at 80, 90: its text rows from 110, each column's text at 10
  // past its position; the status line at 120, 113.
  const Image empty = readPpm(dir.at("empty.ppm"));
  ASSERT_EQ(empty.width, 800) << out;
  const int statusEnd = rightmostBrightPixel(empty, 120, 700, 113, 129);
  EXPECT_NEAR(statusEnd, narrowTextEnd("No servers found on the local network", 120), 2) << out;

  const Image listed = readPpm(dir.at("listed.ppm"));
  ASSERT_EQ(listed.width, 800) << out;
  EXPECT_NEAR(rightmostBrightPixel(listed, 120, 285, 110, 126), narrowTextEnd("> " + name, 120), 2)
      << "the whole name\n" << out << serverOut;
  EXPECT_NEAR(rightmostBrightPixel(listed, 285, 353, 110, 126), narrowTextEnd("0/32", 285), 2);
  EXPECT_NEAR(rightmostBrightPixel(listed, 405, 515, 110, 126), narrowTextEnd("CONQUEST", 405), 2);
  EXPECT_NEAR(rightmostBrightPixel(listed, 515, 700, 110, 126), narrowTextEnd("HARBOUR", 515), 2);
  // The headings over the columns.
  EXPECT_NEAR(rightmostBrightPixel(listed, 120, 285, 92, 108), narrowTextEnd("SERVER", 120), 2);
  EXPECT_NEAR(rightmostBrightPixel(listed, 515, 700, 92, 108), narrowTextEnd("MAP", 515), 2);
}

// The internet page opened by keys with no master server listening where the
// settings name it (127.0.0.1) says so over its empty list, under the
// headings, instead of staying blank.
TEST(ProgramRun, TheInternetPageDrawsThatTheMasterServerCannotBeReached) {
  for (const char* tool : {"ss", "xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (tcpConnects(28900)) GTEST_SKIP() << "something listens on TCP port 28900 here";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-internet-unreachable");
  const std::string program = frontEndFolder(dir);
  ASSERT_FALSE(program.empty());
  std::string downs;
  for (int i = 0; i < 9; ++i) downs += "key Down; ";
  dir.write("drive.sh", startOnTheMainPage(program) + downs +
                            "key Return; untilPage\n"
                            // A refused connection ends the listing at once; a silent master within 5 s.
                            "sleep 8; sh shot.sh internet.ppm\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  const Image shown = readPpm(dir.at("internet.ppm"));
  ASSERT_EQ(shown.width, 800) << out;
  EXPECT_NEAR(rightmostBrightPixel(shown, 120, 700, 113, 129),
              narrowTextEnd("The master server cannot be reached", 120), 2)
      << out;
  EXPECT_NEAR(rightmostBrightPixel(shown, 515, 700, 92, 108), narrowTextEnd("MAP", 515), 2) << out;
}

// The name given with "+playerName" is the one a "+joinServer" start joins
// under (a restart from the menus' join passes both), not the profile's.
TEST(ProgramRun, AJoinServerStartJoinsUnderThePlayerNameGiven) {
  for (const char* tool : {"ss", "xvfb-run"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir serverDir("run-name-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyServerMod(serverDir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverEventLogging 1\ngame.serverEventLogCompression 0\n");
  DedicatedServer server;
  ASSERT_TRUE(server.start(serverDir));
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Server game on", 60)) << server.out();

  test::TempDir dir("run-name-client");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  dir.write("drive.sh", "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +playerName Zedrik +joinServer 127.0.0.1:14567 "
                        ">out.txt 2>&1 &\n"
                        "start=$(date +%s)\n"
                        "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
                        "sleep 2\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  ASSERT_NE(out.find("Client game on kestal/levels/Harbour/"), std::string::npos) << out << server.out();
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
  std::vector<std::string> names;
  for (const LoggedEvent& event : eventLogEvents(eventLogText(serverDir)))
    if (event.name == "createPlayer" && event.params.count("name")) names.push_back(event.params.at("name"));
  EXPECT_EQ(names, std::vector<std::string>{"Zedrik"}) << out;
}

// The general options page by keyboard: its player name field takes the
// typing (Backspace clears the old name), Return saves, and the profile's
// options file holds the new name.
TEST(ProgramRun, ThePlayerNameTypedOnTheGeneralOptionsPageIsSaved) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-general");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  std::string clear;
  for (int i = 0; i < 24; ++i) clear += "xdotool key BackSpace; sleep 0.1; ";
  dir.write("drive.sh", startOnTheMainPage() +
                            "key Down; key Return; untilPage\n" + clear +
                            "\nxdotool type --delay 200 Tamsin; sleep 0.5; sh shot.sh typed.ppm; key Return; sleep 2\n" +
                            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  std::string saved;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at("mods/Kestal/Settings/Profiles"), error))
    if (entry.path().filename() == "GeneralOptions.con") saved += test::readWholeFile(entry.path().string());
  EXPECT_NE(saved.find("\"Tamsin\""), std::string::npos) << saved << out;
}

// --- Hits on the sample level ---

// A joined player's bullets hit the soldier of a second player of the other
// team standing in line 20 units away, for a shooter of either team: the
// target's hit points drop with the first hits, and at 0 he dies. The
// server's event log records the kill with the rifle and the death.
class SampleLevelHits : public SampleLevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(SampleLevelHits, ABulletHitsTheSoldierInLineAndHisHitPointsDropUntilHeDies) {
  const int team = GetParam();
  const char* const targetKind = team == 1 ? "USSoldier" : "GermanSoldier";
  const char* const shooterKind = team == 1 ? "GermanSoldier" : "USSoldier";
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) +
                          "game.serverEventLogging 1\ngame.serverEventLogCompression 0\n");
  DedicatedServer server;
  ASSERT_TRUE(startFacingATarget(server, "520/10/520", 0, team));
  std::vector<ReportedObject> target = objectsOf(reportedObjects(server), targetKind);
  ASSERT_EQ(target.size(), 1u);
  ASSERT_EQ(target[0].hitPoints, 100.0f) << server.out();
  const std::vector<ReportedObject> shooter = objectsOf(reportedObjects(server), shooterKind);
  ASSERT_EQ(shooter.size(), 1u);
  EXPECT_NEAR(target[0].z - shooter[0].z, 20.0f, 1.0f);

  // Each bullet (material 20) takes 25 hit points from flesh (material 12).
  holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 30);
  holdInput(tes2::io::PlayerInputState{}, 5);
  target = objectsOf(reportedObjects(server), targetKind);
  ASSERT_EQ(target.size(), 1u) << server.out();
  EXPECT_LT(target[0].hitPoints, 100.0f) << server.out();
  EXPECT_EQ(std::fmod(100.0f - target[0].hitPoints, 25.0f), 0.0f) << target[0].hitPoints;

  // More shots, a second apart, until he has none left.
  for (int volley = 0; volley < 12 && !target.empty() && target[0].hitPoints > 0.0f; ++volley) {
    holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 30);
    target = objectsOf(reportedObjects(server), targetKind);
  }
  ASSERT_EQ(target.size(), 1u) << "the body stays where he fell";
  EXPECT_EQ(target[0].hitPoints, 0.0f) << server.out();
  // The shooter's scoreboard line counts the kill.
  KsPlayer* me = client->getLocalPlayer();
  EXPECT_TRUE(stepUntil([&] { return me->getKills() == 1; }, 10s)) << me->getKills();
  // His own bullets left the shooter, who fired from inside his body, whole.
  const std::vector<ReportedObject> whole = objectsOf(reportedObjects(server), shooterKind);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].hitPoints, 100.0f);
  // Both stood on the ground all along (soldiers have mobile physics).
  EXPECT_NEAR(whole[0].y, shooter[0].y, 0.5f);
  EXPECT_NEAR(shooter[0].y, target[0].y, 0.5f);

  leaveAndStop(server);
  const std::vector<LoggedEvent> events = eventLogEvents(eventLogText(dir));
  std::string logged;
  std::map<std::string, std::string> ids;  // player name -> id
  for (const LoggedEvent& event : events) {
    logged += event.name;
    for (const auto& [name, value] : event.params) logged += " " + name + "=" + value;
    logged += "\n";
    if (event.name == "createPlayer") ids[event.params.at("name")] = event.params.at("player_id");
  }
  ASSERT_EQ(ids.size(), 2u) << logged;
  // Until the players leave: one kill by the shooter's rifle, of the target,
  // who died without a death message of his own.
  std::vector<std::string> scores;
  for (const LoggedEvent& event : events) {
    if (event.name == "disconnectPlayer") break;
    if (event.name == "scoreEvent" && event.params.at("score_type") != "Spawned") {
      const auto victim = event.params.find("victim_id");
      scores.push_back(event.params.at("player_id") + " " + event.params.at("score_type") + " " +
                       (victim == event.params.end() ? "-" : victim->second) + " " + event.params.at("weapon"));
    }
  }
  EXPECT_EQ(scores, (std::vector<std::string>{ids["Tester"] + " Kill " + ids["Second"] + " Rifle",
                                              ids["Second"] + " DeathNoMsg - (none)"}))
      << logged;
}

INSTANTIATE_TEST_SUITE_P(BothTeams, SampleLevelHits, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& team) { return team.param == 1 ? "Axis" : "Allied"; });

// A player spawned at the jeep's driver side gets into the driver's seat
// with the use key and holds the throttle: the jeep drives off forward, more
// than 20 units, and he leaves it up the road (positions from the server).
TEST_F(SampleLevelPlay, APlayerInTheJeepDrivesItForwardWithTheThrottle) {
  DedicatedServer server;
  ReportedObject before;
  ASSERT_TRUE(startInAxisVehicle(server, "448/10/530", "Jeep", before));

  // Three seconds of throttle; the jeep faces north (+z).
  holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}}), 90);
  holdInput(tes2::io::PlayerInputState{}, 60);
  const ReportedObject after = axisVehicle(server, "Jeep");
  EXPECT_GT(after.z - before.z, 20.0f) << before.z << " -> " << after.z;
  EXPECT_LT(std::fabs(after.x - before.x), 2.0f) << before.x << " -> " << after.x;

  // He gets out up the road, beside the jeep, which may still roll on: both
  // are taken from the report that first shows him out.
  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  std::vector<ReportedObject> objects, soldier;
  ASSERT_TRUE(stepUntil([&] {
    objects = reportedObjects(server);
    return !(soldier = objectsOf(objects, "GermanSoldier")).empty();
  }, 10s)) << "the soldier is out of the jeep again";
  const ReportedObject rolled = axisVehicleIn(objects, "Jeep");
  EXPECT_GT(soldier[0].z - before.z, 20.0f);
  EXPECT_LT(std::hypot(soldier[0].x - rolled.x, soldier[0].z - rolled.z), 8.0f) << soldier[0].z << " " << rolled.z;

  leaveAndStop(server);
}

// A player spawned beside his team's tank gets into its seat with the use
// key. The throttle alone drives it straight ahead (north, +z); the throttle
// with the steering held to the right speeds up the left track and slows the
// right one, so the tank turns right (towards +x) as it goes (positions from
// the server).
TEST_F(SampleLevelPlay, APlayerInTheTankDrivesItWithTheThrottleAndSteersItByItsTracks) {
  DedicatedServer server;
  ReportedObject start;
  ASSERT_TRUE(startInAxisVehicle(server, "447/10/490", "Tank", start));
  holdInput(tes2::io::PlayerInputState{}, 20);
  // It stands on its road wheels where it was made.
  const ReportedObject standing = axisVehicle(server, "Tank");
  EXPECT_LT(std::hypot(standing.x - start.x, standing.z - start.z), 1.0f) << standing.x << "/" << standing.z;

  holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}}), 120);
  holdInput(tes2::io::PlayerInputState{}, 60);
  const ReportedObject ahead = axisVehicle(server, "Tank");
  EXPECT_GT(ahead.z - standing.z, 8.0f) << standing.z << " -> " << ahead.z;
  EXPECT_LT(std::fabs(ahead.x - standing.x), 1.5f) << standing.x << " -> " << ahead.x;

  // Steered to the right for a second and a half, then straight on: it leaves
  // in a new direction, to the right of north.
  holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}, {tes2::io::c_PIYaw, 1.0f}}), 45);
  const ReportedObject steered = axisVehicle(server, "Tank");
  holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}}), 90);
  holdInput(tes2::io::PlayerInputState{}, 60);
  const ReportedObject turned = axisVehicle(server, "Tank");
  const float heading = std::atan2(turned.x - steered.x, turned.z - steered.z) * 57.29578f;
  const std::string path = std::to_string(steered.x) + "/" + std::to_string(steered.z) + " -> " +
                           std::to_string(turned.x) + "/" + std::to_string(turned.z);
  EXPECT_GT(std::hypot(turned.x - steered.x, turned.z - steered.z), 8.0f) << path;
  EXPECT_GT(heading, 30.0f) << path;

  leaveAndStop(server);
}

// A player drives his team's jeep forward, then steers it to the right: the
// front wheels turn on their axle and the jeep curves off towards +x.
TEST_F(SampleLevelPlay, APlayerSteersTheJeepWithTheYawInput) {
  DedicatedServer server;
  ReportedObject start;
  ASSERT_TRUE(startInAxisVehicle(server, "448/10/530", "Jeep", start));

  holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}}), 30);
  const ReportedObject rolling = axisVehicle(server, "Jeep");
  EXPECT_LT(std::fabs(rolling.x - start.x), 0.5f) << start.x << " -> " << rolling.x;
  holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}, {tes2::io::c_PIYaw, 1.0f}}), 60);
  const ReportedObject steered = axisVehicle(server, "Jeep");
  EXPECT_GT(steered.x - rolling.x, 5.0f) << rolling.x << "/" << rolling.z << " -> " << steered.x << "/" << steered.z;
  EXPECT_GT(steered.z - rolling.z, 5.0f) << rolling.z << " -> " << steered.z;

  leaveAndStop(server);
}

// How many objects of the kind the server's last report counts, carried and
// hidden ones included.
int reportedKindCount(const std::string& out, const std::string& kind) {
  for (const std::string& line : test::lastReportLines(out)) {
    char name[128] = {};
    int live = 0, dead = 0;
    if (std::sscanf(line.c_str(), "State objectKind %127s %d dead %d", name, &live, &dead) == 3 && kind == name)
      return live;
  }
  return 0;
}

// The test copy's jeep has neither its driver's seat nor its passenger's
// place: the player who gets in hangs hidden under it. He dies in it (his
// suicide) and is thrown out, and his body leaves the world at once, where it
// stayed hidden under the jeep for good; the server runs on and the jeep is
// free for the next.
TEST_F(SampleLevelPlay, ABodyLeftInAJeepWithoutSeatsLeavesTheWorld) {
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    const auto drop = [&text](const std::string& lines) {
      const size_t jeep = text.find("ObjectTemplate.create PlayerControlObject Jeep\n");
      const size_t at = jeep == std::string::npos ? jeep : text.find(lines, jeep);
      if (at != std::string::npos) text.erase(at, lines.size());
    };
    if (name == "StaticObjects.con") {
      for (const char* spawn : {"440/10/512", "440/10/500"})
        if (const size_t at = text.find(spawn); at != std::string::npos) text.replace(at, 10, "448/10/530");
    } else if (name == "objects/Vehicles.con") {
      drop("ObjectTemplate.addTemplate JeepDriverSeat\n");
      drop("ObjectTemplate.addTemplate JeepPassenger\nObjectTemplate.setPosition 0.4/1.0/-0.3\n");
    }
    return text;
  }));
  DedicatedServer server;
  ASSERT_TRUE(server.start(dir));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  ReportedObject jeep;
  ASSERT_TRUE(stepUntil([&] { return (jeep = axisVehicle(server, "Jeep")).kind == "Jeep"; })) << server.out();
  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  std::vector<ReportedObject> objects = reportedObjects(server);
  ASSERT_TRUE(axisVehicleIn(objects, "Jeep").driven) << "not in the jeep\n" << server.out();
  ASSERT_TRUE(objectsOf(objects, "GermanSoldier").empty()) << server.out();
  ASSERT_EQ(reportedKindCount(server.out(), "GermanSoldier"), 1) << "hidden under the jeep\n" << server.out();

  client->suicide(-1);
  const bool gone = stepUntil([&] {
    reportedObjects(server);
    return reportedKindCount(server.out(), "GermanSoldier") == 0;
  });
  EXPECT_TRUE(gone) << server.out();
  objects = reportedObjects(server);
  EXPECT_FALSE(axisVehicleIn(objects, "Jeep").driven) << server.out();
  EXPECT_EQ(test::countOf(server.out(), "Sanitizer"), 0) << server.out();

  leaveAndStop(server);
}

// A soldier standing in the path of a driven jeep is run over: the player
// spawned at the Axis jeep's driver side gets in and holds the throttle, the
// jeep drives north (+z) into the Allied player who spawned 30 units ahead on
// its line, and its impact hurts him (or kills him) on the server, which
// tells his client of the hit.
TEST_F(SampleLevelPlay, ASoldierInTheDrivenJeepsPathIsRunOverByIt) {
  DedicatedServer server;
  ASSERT_TRUE(startFacingATarget(server, "450/10/560", 0, 1, "448/10/530"));
  std::vector<ReportedObject> objects = reportedObjects(server);
  const std::vector<ReportedObject> target = objectsOf(objects, "USSoldier");
  ASSERT_EQ(target.size(), 1u) << server.out();
  EXPECT_EQ(target[0].hitPoints, 100.0f) << server.out();
  const ReportedObject before = axisVehicleIn(objects, "Jeep");
  holdInput(pressed({{tes2::io::c_PIUse, 1.0f}}), 1);
  holdInput(tes2::io::PlayerInputState{}, 10);
  ASSERT_TRUE(objectsOf(reportedObjects(server), "GermanSoldier").empty()) << "not in the jeep\n" << server.out();

  // Five seconds of throttle at most, until the jeep has passed his place.
  ReportedObject jeep = before;
  for (int second = 0; second < 5 && jeep.z < target[0].z + 3.0f; ++second) {
    holdInput(pressed({{tes2::io::c_PIThrottle, 1.0f}}), 30);
    jeep = axisVehicle(server, "Jeep");
  }
  holdInput(tes2::io::PlayerInputState{}, 30);
  objects = reportedObjects(server);
  jeep = axisVehicleIn(objects, "Jeep");
  const std::vector<ReportedObject> hit = objectsOf(objects, "USSoldier");
  ASSERT_EQ(hit.size(), 1u) << server.out();
  const std::string path = std::to_string(before.x) + "/" + std::to_string(before.z) + " -> " +
                           std::to_string(jeep.x) + "/" + std::to_string(jeep.z) + ", soldier at " +
                           std::to_string(hit[0].x) + "/" + std::to_string(hit[0].z);
  EXPECT_GT(jeep.z - before.z, 10.0f) << path;
  EXPECT_LT(hit[0].hitPoints, 100.0f) << path << "\n" << server.out();
  // His client was told of the hit (the HUD's hit direction), with its strength.
  int strongest = 0;
  for (tes2::net::GameEvent* event : raw->events)
    if (auto* told = dynamic_cast<GEHitFromPos*>(event)) strongest = std::max(strongest, int(told->intensity));
  EXPECT_GT(strongest, 0) << path;

  leaveAndStop(server);
}

// --- A hosted round on the sample level ---

// A player hosts the sample level's conquest, whose teams have tickets, from
// his create-game settings (the mod's server settings say "dedicated", which
// a process with a window does not become): once the level has loaded the
// briefing shows, a click leaves it for the spawn screen's map, and the
// screen's done key closes it; the program's state report gives both teams
// their tickets.
TEST(ProgramRun, AHostedConquestShowsTheBriefingThenTheSpawnScreenWhoseDoneKeyClosesIt) {
  for (const char* tool : {"ss", "xvfb-run", "xdotool", "import", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-hosted-round");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh",
            "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +hostServer 1 >out.txt 2>&1 &\n"
            "start=$(date +%s)\n"
            "until grep -q 'Server game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.5; done\n"
            "i=0; until grep -q 'Spawn screen opened' out.txt || [ $i -ge 600 ]; do sleep 0.2; i=$((i + 1)); done\n"
            "sleep 2; " SIGNAL_REPORT "\n"
            "i=0; until grep -q '^State end' out.txt || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done\n"
            // A click leaves the briefing for the spawn screen's map.
            "sh shot.sh briefing.ppm; " + std::string(c_pointFunction) + "point 400 300; " HOLD_OK "; sleep 3\n"
            "sh shot.sh map.ppm\n" HOLD_DONE "; sleep 3\n"
            "grep -o 'Spawn screen [a-z]*' out.txt | tail -1 >spawn-state.txt\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  ASSERT_NE(out.find("Server game on kestal/levels/Harbour/"), std::string::npos) << out;
  EXPECT_EQ(commandOutput("cat '" + dir.at("spawn-state.txt") + "'"), "Spawn screen closed") << out;
  // The loading page's bar is full over the briefing, and gone once the click left it.
  auto barFilled = [](const Image& image) {
    if (image.width != 800) return false;
    const uint8_t* p = &image.rgb[(size_t(478) * 800 + 400) * 3];
    bool close = true;
    for (int c = 0; c < 3; ++c) close = close && std::abs(int(p[c]) - int(c_loadingFill[c])) < 24;
    return close;
  };
  EXPECT_TRUE(barFilled(readPpm(dir.at("briefing.ppm")))) << out;
  const Image map = readPpm(dir.at("map.ppm"));
  ASSERT_EQ(map.width, 800) << out;
  EXPECT_FALSE(barFilled(map)) << out;
  // Tickets for both teams while the host waits to spawn.
  const std::vector<std::string> tickets = reportedStates(out)["tickets"];
  ASSERT_EQ(tickets.size(), 1u) << out;
  int axis = 0, allied = 0;
  ASSERT_EQ(std::sscanf(tickets[0].c_str(), "%d %d", &axis, &allied), 2) << tickets[0];
  EXPECT_GT(axis, 0);
  EXPECT_EQ(axis, allied);
  // A music file that does not play (where the video layer's decoder takes
  // only files with pictures) is said once, not at every frame.
  for (const char* music : {"Menu", "Load", "Win", "Lose", "Debriefing"})
    EXPECT_LE(test::countOf(out, std::string("Text: couldn't open video mods/Kestal/music/") + music + "."), 1) << music;
}

// A "+joinServer" start as the LAN page's restart makes it: once the level
// has loaded the loading screen holds the filled briefing, which a click
// dismisses for the spawn screen (the briefing dismissed, the menu in game).
TEST(ProgramRun, AJoinServerStartFillsTheBriefingWhichAClickDismisses) {
  for (const char* tool : {"ss", "xvfb-run", "xdotool", "xwininfo"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir serverDir("run-briefing-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyServerMod(serverDir));
  DedicatedServer server;
  ASSERT_TRUE(server.start(serverDir));
  ASSERT_TRUE(waitForText(serverDir.at("out.txt"), "Server game on", 60)) << server.out();

  test::TempDir dir("run-briefing-client");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  dir.write("drive.sh", std::string(c_pointFunction) + c_reportFunction + "'" + ORKA_KESTAL_PATH +
                            "' +game Kestal +restart 1 +joinServer 127.0.0.1:14567 >out.txt 2>&1 &\n"
                            "start=$(date +%s)\n"
                            "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
                            "sleep 4; report 1\n"
                            "point 400 300; " HOLD_OK "; sleep 2; report 2\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  ASSERT_NE(out.find("Client game on kestal/levels/Harbour/"), std::string::npos) << out << server.out();
  auto states = reportedStates(out);
  EXPECT_EQ(states["loadState"], (std::vector<std::string>{"5", "3"})) << out.substr(out.rfind("Hooks end"));
  EXPECT_EQ(states["menuMode"], (std::vector<std::string>{"3", "1"})) << out.substr(out.rfind("Hooks end"));
  const int status = server.stop();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << server.out();
}

// --- The objective mode on the sample level ---

// The sample level in its objective mode: the axis attack two supply huts at
// the quay's east end, each an objective of its own under a third that needs
// both. The test copy puts the axis spawn points before the west hut (south
// of the allied jeep); the server is started in the mode from the command
// line (its settings take the objective mode as conquest).
class ObjectivePlay : public SampleLevelPlay {
 protected:
  ::testing::AssertionResult startServer(DedicatedServer& server) {
    return server.start(dir, {"+gamePlayMode", "ObjectiveMode"});
  }
  void SetUp() override {
    SampleLevelPlay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverGameStartDelay 1\n");
    dir.write("mods/Kestal/Settings/ServerAutoexec.con", "game.setMinNrOfPlayers 1\n");
    ASSERT_TRUE(moveSpawnPoints(dir, {{"440/10/512", "562/10/520"}, {"440/10/500", "562/10/520"}}));
  }
  // The value of the state in the server's next report.
  std::string reportedState(DedicatedServer& server, const std::string& name) {
    reportedObjects(server);
    const std::vector<std::string> values = reportedStates(server.out())[name];
    return values.empty() ? std::string() : values.back();
  }
};

// Started in the objective mode, the level has its objective manager (the
// mode script's objectiveManager lines need it) and the objectives' spawners
// make the objectives: a hut's own two and the one over both.
TEST_F(ObjectivePlay, TheObjectiveModeHasItsManagerAndItsObjectives) {
  DedicatedServer server;
  ASSERT_TRUE(startServer(server));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  ASSERT_TRUE(stepUntil([&] { return reportedState(server, "round").rfind("1 ", 0) == 0; })) << server.out();
  const std::string out = server.out();
  EXPECT_NE(out.find("Hook g_objectiveManager installed"), std::string::npos) << out;
  EXPECT_NE(out.find("State levelFile kestal/levels/Harbour/ObjectiveMode.con"), std::string::npos) << out;
  const std::vector<ReportedObject> objects = reportedObjects(server);
  for (const char* objective : {"DestroyWestHut", "DestroyEastHut", "DestroyBothHuts"})
    EXPECT_FALSE(objectsOf(objects, objective).empty()) << objective << "\n" << server.out();
  EXPECT_FALSE(objectsOf(objects, "SupplyHut").empty()) << server.out();
  leaveAndStop(server);
}

// The axis attack: their tickets are 100, the allies' shrink with the progress
// of the axis objective. The player shoots the west hut down (half the allied
// tickets go with it), steps sideways before the east hut and shoots it down
// too: the objective over both ends the round for the axis.
TEST_F(ObjectivePlay, DestroyingBothHutsWinsTheRoundForTheAttackers) {
  DedicatedServer server;
  ASSERT_TRUE(startServer(server));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  ASSERT_TRUE(stepUntil([&] { return reportedState(server, "round").rfind("1 ", 0) == 0; })) << server.out();
  auto tickets = [&] {
    std::pair<int, int> both{-1, -1};
    std::sscanf(reportedState(server, "tickets").c_str(), "%d %d", &both.first, &both.second);
    return both;
  };
  const auto [axis, allied] = tickets();
  EXPECT_EQ(axis, 100) << server.out();
  ASSERT_GT(allied, 1) << server.out();
  // A hut is standing while the report lists it near x with hit points left.
  auto standing = [&](float x) {
    for (const ReportedObject& hut : objectsOf(reportedObjects(server), "SupplyHut"))
      if (std::fabs(hut.x - x) < 2.0f && hut.hitPoints > 0.0f) return true;
    return false;
  };
  // Fire (the rifle reloads by itself) until the hut falls, at most a minute
  // and only while the server runs (a report from a dead one takes 20 s).
  auto shootDown = [&](float x) {
    for (int burst = 0; burst < 30 && running(server.pid) && standing(x); ++burst)
      holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 60);
    return running(server.pid) && !standing(x);
  };
  ASSERT_TRUE(standing(562.0f) && standing(574.0f)) << server.out();
  ASSERT_TRUE(shootDown(562.0f)) << server.out();
  EXPECT_TRUE(standing(574.0f));
  holdInput(tes2::io::PlayerInputState{}, 10);
  EXPECT_LE(tickets().second, allied / 2 + 1) << server.out();
  EXPECT_EQ(reportedState(server, "round").rfind("1 ", 0), 0u) << "one hut does not end the round";

  // Sideways (right or left, whichever way the strafe goes) till before the east hut.
  auto soldierX = [&] {
    const std::vector<ReportedObject> soldier = objectsOf(reportedObjects(server), "GermanSoldier");
    return soldier.empty() ? 0.0f : soldier[0].x;
  };
  const float from = soldierX();
  holdInput(pressed({{tes2::io::c_PIYaw, 1.0f}}), 10);
  const float way = soldierX() > from ? 1.0f : -1.0f;
  // Each step ends with no input: the server keeps a client's last input
  // while the report is read, so a held strafe would carry him on meanwhile.
  // Near the hut the steps are a frame long, back as well as on: on a loaded
  // machine a step of three frames carried him 2 units past it.
  for (int i = 0; i < 160 && running(server.pid); ++i) {
    const float off = soldierX() - 574.0f;
    if (std::fabs(off) <= 1.0f) break;
    holdInput(pressed({{tes2::io::c_PIYaw, off < 0.0f ? way : -way}}), std::fabs(off) > 3.0f ? 3 : 1);
    holdInput(tes2::io::PlayerInputState{}, 1);
  }
  holdInput(tes2::io::PlayerInputState{}, 10);
  ASSERT_NEAR(soldierX(), 574.0f, 1.5f) << server.out();
  // The round ends as the second hut falls (and starts again a few seconds on).
  std::string round;
  for (int burst = 0; burst < 30 && running(server.pid); ++burst) {
    holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 30);
    if ((round = reportedState(server, "round")).rfind("2 ", 0) == 0) break;
  }
  EXPECT_EQ(round, "2 winner 1 victory 3") << server.out();
  EXPECT_EQ(tickets().second, 0) << server.out();
  EXPECT_FALSE(standing(574.0f)) << "a fallen hut is not built again in the round";
  leaveAndStop(server);
}

// The administrator restarts the map mid-round: the objectives of the round
// are made anew (a destroyed hut's objective with them), no bullet is left
// in flight, and the round starts again.
TEST_F(ObjectivePlay, RestartMapMidRoundLeavesNoObjectiveOrProjectileFromBefore) {
  const std::string admin = "mods/Kestal/Settings/AdminSettings.con";
  dir.write(admin, test::readWholeFile(dir.at(admin)) + "admin.enableRemoteAdmin secret\n");
  DedicatedServer server;
  ASSERT_TRUE(startServer(server));
  ASSERT_TRUE(joinAndSpawn(server, 1));
  ASSERT_TRUE(stepUntil([&] { return reportedState(server, "round").rfind("1 ", 0) == 0; })) << server.out();
  auto bulletsInFlight = [](const std::vector<ReportedObject>& listed) {
    size_t flying = 0;
    for (const ReportedObject& bullet : objectsOf(listed, "Bullet")) flying += !bullet.off && bullet.z != 0.0f ? 1 : 0;
    return flying;
  };
  const char* const objectives[] = {"DestroyWestHut", "DestroyEastHut", "DestroyBothHuts"};
  std::map<std::string, size_t> before;
  for (const ReportedObject& object : reportedObjects(server)) ++before[object.kind];
  // Bullets in the air as the restart comes.
  ASSERT_TRUE(client->enableRemoteAdmin("secret"));
  holdInput(pressed({{tes2::io::c_PIFire, 1.0f}}), 6);
  ASSERT_TRUE(client->execRemoteCommand("admin.restartMap"));
  // A moment later, well within a bullet's time to live.
  holdInput(tes2::io::PlayerInputState{}, 10);
  std::vector<ReportedObject> objects = reportedObjects(server);
  EXPECT_EQ(bulletsInFlight(objects), 0u) << server.out();
  // The objectives come back from their spawners as many as before: those
  // of the round before are gone, not kept beside the new ones.
  ASSERT_TRUE(stepUntil([&] { return reportedState(server, "round").rfind("1 ", 0) == 0; }, 30s)) << server.out();
  holdInput(tes2::io::PlayerInputState{}, 60);
  objects = reportedObjects(server);
  for (const char* objective : objectives)
    EXPECT_EQ(objectsOf(objects, objective).size(), before[objective]) << objective << "\n" << server.out();
  // One object per spawner, before and after: a spawner's reset at the round
  // start and at the restart keeps what it made rather than making another
  // beside it (one objective each, two huts, a jeep and a tank a team).
  const std::map<std::string, size_t> perSpawner{
      {"DestroyWestHut", 1}, {"DestroyEastHut", 1}, {"DestroyBothHuts", 1}, {"SupplyHut", 2}, {"Jeep", 2}, {"Tank", 2}};
  for (const auto& [kind, count] : perSpawner) {
    EXPECT_EQ(before[kind], count) << kind << " before the restart\n" << server.out();
    EXPECT_EQ(objectsOf(objects, kind).size(), count) << kind << " after the restart\n" << server.out();
  }
  leaveAndStop(server);
}


// xmllint's answer to an XPath expression on the file (the log's elements
// are named by local name: the ks prefix is a namespace).
std::string xpathOf(const std::string& file, const std::string& expression) {
  return commandOutput("xmllint --xpath \"" + expression + "\" '" + file + "' 2>&1");
}

// The texts that follow each mark in the answer, up to a quote or a tag.
std::vector<std::string> lineWords(const std::string& answer, const std::string& mark) {
  std::vector<std::string> words;
  for (size_t at = answer.find(mark); at != std::string::npos; at = answer.find(mark, at)) {
    at += mark.size();
    words.push_back(answer.substr(at, answer.find_first_of("\"<", at) - at));
  }
  return words;
}

// A location as the event log writes it, "x/y/z"; none for "(unknown)".
std::optional<tes2::Vec3> loggedLocation(const std::string& shown) {
  tes2::Vec3 at;
  if (std::sscanf(shown.c_str(), "%f/%f/%f", &at.x, &at.y, &at.z) != 3) return std::nullopt;
  return at;
}

// The event logs of port 14567 in the sample mod's Logs folder, by name.
std::vector<std::string> sampleModEventLogs() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ORKA_SOURCE_DIR + "/mods/Kestal/Logs", error))
    if (entry.path().filename().string().rfind("ev_14567-", 0) == 0) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The teams whose bots have killed one of the other team so far, by the
// event log as it is written: the spawn events give each player's team.
std::set<int> teamsThatKilledAcross(const std::string& log) {
  std::map<std::string, int> teams;
  std::set<int> killed;
  for (const LoggedEvent& event : eventLogEvents(log)) {
    const auto param = [&](const char* key) {
      const auto at = event.params.find(key);
      return at == event.params.end() ? std::string() : at->second;
    };
    if (event.name == "spawnEvent") {
      teams[param("player_id")] = std::atoi(param("team").c_str());
    } else if (param("score_type") == "Kill") {
      const auto killer = teams.find(param("player_id")), victim = teams.find(param("victim_id"));
      if (killer != teams.end() && victim != teams.end() && killer->second != victim->second)
        killed.insert(killer->second);
    }
  }
  return killed;
}

// What a server report shows at the Quay: its control point's owner, state
// and taking team, and each bot within 30 units of the point with its
// behaviour, distance and where its order leads.
std::string quayInReport(const std::string& report) {
  std::string shown;
  float pointX = 512.0f, pointZ = 512.0f;
  std::istringstream lines(report);
  std::map<unsigned, std::string> goals;
  std::string near;
  for (std::string line; std::getline(lines, line);) {
    int owner = 0, state = 0, taking = 0;
    float y = 0, radius = 0;
    unsigned index = 0;
    char behaviour[64] = {}, goal[64] = {};
    float x = 0, z = 0;
    if (std::sscanf(line.c_str(), "State controlPoint %*s owner %d state %d taking %d at %f/%f/%f radius %f", &owner,
                    &state, &taking, &pointX, &y, &pointZ, &radius) == 7) {
      shown += tes2::formatString("owner %d state %d taking %d;", owner, state, taking);
    } else if (std::sscanf(line.c_str(), "State botGoal %u %63s", &index, goal) == 2) {
      goals[index] = goal;
    } else if (std::sscanf(line.c_str(), "State botMind %u lod %*d behaviour %63s at %f/%f/%f", &index, behaviour, &x,
                           &y, &z) == 5) {
      const float distance = std::hypot(x - pointX, z - pointZ);
      if (distance < 30.0f)
        near += tes2::formatString(" bot %u %s at %.0f (goal %s)", index, behaviour, distance, goals[index].c_str());
    }
  }
  return shown + (near.empty() ? " no bot within 30" : near);
}

// ./run.sh's server in the co-operative mode of the sample settings, with the
// operator's settings (his documents folder) logging events in plain XML and
// playing one round after 5 s: it runs at least 4 minutes and on until the
// bots have taken the Quay, which in about one run of ten they had not in 4,
// and the bots of each team have killed one of the other (a team's kills are
// few and by a few bots: 4 minutes left a team without one in about one run
// of ten, and once 19 against none); then the operator's remote console ends it. Its
// own limit is 10 minutes. The AI fills both teams with 8 bots each, the remote console counts 16, the
// LAN query port still counts no players, and every bot spawns with a kit.
// The bots fight (kills across the teams, by bots of both; bots hear where
// the other team's shots strike) and move away from where they first spawned.
// The round's statistics close the log.
TEST(ProgramRun, RunShCooperativeServerFillsBothTeamsWithBotsThatSpawn) {
  for (const char* tool : {"ss", "quakestat", "xmllint", "python3"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  for (int port : {14567, 22000})
    if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir dir("run-sh-bots");
  ASSERT_TRUE(dir.ok());
  const std::string documents = dir.at("documents");
  const std::string settings = "/Fraymark/mods/Kestal/Settings/";
  dir.write("documents" + settings + "ServerSettings.con",
            test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Settings/ServerSettings.con") +
                "game.serverEventLogging 1\ngame.serverEventLogCompression 0\n"
                "game.serverGameTime 10\ngame.serverGameStartDelay 5\n");
  dir.write("documents" + settings + "AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  dir.write("ask.py", c_remoteConsoleLineScript);
  const std::vector<std::string> earlierLogs = sampleModEventLogs();

  RunShServer server;
  ASSERT_TRUE(server.start(dir, documents));
  // The AI makes its bots once the level runs: up to a minute under the sanitizers.
  std::string count;
  for (int i = 0; i < 120 && count.find("line 16") == std::string::npos; ++i) {
    count = commandOutput("python3 '" + dir.at("ask.py") + "' AI.getBotCount 2>&1");
    if (count.find("line 16") == std::string::npos) std::this_thread::sleep_for(500ms);
  }
  EXPECT_EQ(count, "login 1\nsent\nline 16") << server.out();
  const std::string query = commandOutput("quakestat -gps 127.0.0.1:22000 -R -xml 2>&1");
  // The settings' "Kestal_Server" is reported with a space, as every query answer shows it.
  for (const char* shown : {"<name>Kestal Server</name>", "<map>Harbour</map>", "<gametype>coop</gametype>",
                            "<numplayers>0</numplayers>", "<maxplayers>32</maxplayers>"})
    EXPECT_NE(query.find(shown), std::string::npos) << shown << "\n" << query;

  // The round: 5 s, then 4 minutes at least and on until a bot has taken the
  // Quay (its Attack score in the log as it is written), 10 at most; at most
  // 12 minutes in all with the bots' spawns. Every 15 s the server reports
  // what stands at the Quay, shown if no bot took it.
  std::string log;
  bool ended = false;
  const auto start = std::chrono::steady_clock::now();
  std::vector<int> reportTimes;
  auto nextReport = start;
  while (std::chrono::steady_clock::now() - start < 720s) {
    if (std::chrono::steady_clock::now() >= nextReport) {
      ::kill(server.pid, SIGUSR1);
      reportTimes.push_back(
          int(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count()));
      nextReport += 15s;
    }
    for (const std::string& name : sampleModEventLogs())
      if (std::find(earlierLogs.begin(), earlierLogs.end(), name) == earlierLogs.end()) log = name;
    const std::string written = log.empty() ? std::string() : test::readWholeFile(log);
    if (written.find("</ks:roundstats>") != std::string::npos) break;
    if (!ended && std::chrono::steady_clock::now() - start > 245s &&
        written.find("name=\"score_type\">Attack<") != std::string::npos &&
        teamsThatKilledAcross(written).size() == 2) {
      commandOutput("python3 '" + dir.at("ask.py") + "' 'admin.timeLimit 1' 2>&1");
      std::printf("the Quay taken and both teams' bots killed: the round ended after %d s\n",
                  int(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count()));
      ended = true;
    }
    std::this_thread::sleep_for(1s);
  }
  // The round's shot impacts, the projectiles' and those the AI decided, as
  // the notes the bots beside the line of fire were given: the server's report.
  const int reports = test::countOf(server.out(), "State end");
  ::kill(server.pid, SIGUSR1);
  for (int i = 0; i < 200 && test::countOf(server.out(), "State end") <= reports; ++i)
    std::this_thread::sleep_for(100ms);
  const std::string report = server.out();
  unsigned impactNotes = 0;
  if (const size_t at = report.rfind("State impactNotes "); at != std::string::npos)
    std::sscanf(report.c_str() + at, "State impactNotes %u", &impactNotes);
  std::printf("impact notes given to bots: %u\n", impactNotes);
  // A server with 16 bots may take longer to end than an empty one; a minute at most.
  const int status = server.stop(60s);
  const std::string out = server.out();
  EXPECT_GT(impactNotes, 0u) << out;
  ASSERT_FALSE(log.empty()) << out;
  const std::string text = test::readWholeFile(log);
  std::filesystem::remove(log);
  ASSERT_NE(text.find("</ks:roundstats>"), std::string::npos) << text.substr(0, 4000) << out;
  ASSERT_NE(status, -1) << "still running 60 s after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;

  dir.write("ev.xml", text);
  const std::string file = dir.at("ev.xml");
  const std::string bot = "//*[local-name()='playerstat'][*[@name='is_ai']='1']";
  EXPECT_EQ(xpathOf(file, "count(" + bot + ")"), "16") << text;
  EXPECT_EQ(xpathOf(file, "count(" + bot + "[*[@name='team']='1'])"), "8") << text;
  EXPECT_EQ(xpathOf(file, "count(" + bot + "[*[@name='team']='2'])"), "8") << text;
  // Each bot of the statistics has spawned, and with a kit: the kit table answers
  // the kit types the bots of both teams ask for.
  const std::string spawned = "//*[local-name()='event'][@name='spawnEvent']/*[@name='player_id']";
  EXPECT_EQ(xpathOf(file, "count(" + bot + "[not(@playerid = " + spawned + ")])"), "0") << text;
  const std::string armed = "//*[local-name()='event'][@name='pickupKit']/*[@name='player_id']";
  EXPECT_EQ(xpathOf(file, "count(" + bot + "[not(@playerid = " + armed + ")])"), "0") << text;
  EXPECT_EQ(test::countOf(out, "spawned without one"), 0) << out;

  // Fighting: a bot kills a bot of the other team, and bots of both teams kill.
  const auto botsOf = [&](int team) { return bot + "[*[@name='team']='" + std::to_string(team) + "']"; };
  const std::string kill = "//*[local-name()='event'][@name='scoreEvent'][*[@name='score_type']='Kill']";
  const std::string acrossTeams =
      kill + "[*[@name='player_id'] = " + botsOf(1) + "/@playerid][*[@name='victim_id'] = " + botsOf(2) +
      "/@playerid] | " + kill + "[*[@name='player_id'] = " + botsOf(2) + "/@playerid][*[@name='victim_id'] = " +
      botsOf(1) + "/@playerid]";
  EXPECT_NE(xpathOf(file, "count(" + acrossTeams + ")"), "0") << text;
  for (int team : {1, 2}) {
    const std::string killers = xpathOf(file, "count(" + botsOf(team) + "[*[@name='kills'] > 0])");
    std::printf("kills by team %d's bots: %s, bots that killed: %s\n", team,
                xpathOf(file, "sum(" + botsOf(team) + "/*[@name='kills'])").c_str(), killers.c_str());
    EXPECT_NE(killers, "0") << "team " << team << "\n" << text;
  }
  // Taking: a bot takes the Quay (the control point's Attack score event).
  const std::string taken =
      xpathOf(file, "count(//*[local-name()='event'][@name='scoreEvent'][*[@name='score_type']='Attack']"
                    "[*[@name='player_id'] = " + bot + "/@playerid])");
  std::printf("the Quay taken by bots: %s times\n", taken.c_str());
  std::string atTheQuay, held;
  size_t from = 0;
  for (int seconds : reportTimes) {
    const size_t begin = out.find("State begin", from);
    const size_t end = begin == std::string::npos ? begin : out.find("State end", begin);
    if (end == std::string::npos) break;
    const std::string shown = quayInReport(out.substr(begin, end - begin));
    if (int owner = 0; held.empty() && std::sscanf(shown.c_str(), "owner %d", &owner) == 1 && owner != 0)
      held = tes2::formatString("the Quay first seen held by team %d at %d s\n", owner, seconds);
    atTheQuay += tes2::formatString("%4d s: ", seconds) + shown + "\n";
    from = end;
  }
  std::printf("%s", held.empty() ? "the Quay not seen held in the server's reports\n" : held.c_str());
  EXPECT_NE(taken, "0") << text << "\nat the Quay, by the server's reports:\n" << atTheQuay;
  // Moving: a later event of the bot lies more than 20 units on the map plane
  // from where it first spawned.
  int moved = 0;
  std::string movedBots;
  for (const std::string& id : lineWords(xpathOf(file, bot + "/@playerid"), "playerid=\"")) {
    const std::string spawn = "(//*[local-name()='event'][@name='spawnEvent'][*[@name='player_id']=" + id + "])[1]";
    const std::optional<tes2::Vec3> first =
        loggedLocation(xpathOf(file, "string(" + spawn + "/*[@name='player_location'])"));
    if (!first) continue;
    const std::string later = xpathOf(file, spawn + "/following::*[local-name()='event'][*[@name='player_id']=" +
                                                id + "]/*[@name='player_location']");
    for (const std::string& shown : lineWords(later, "\">")) {
      const std::optional<tes2::Vec3> at = loggedLocation(shown);
      if (at && std::hypot(at->x - first->x, at->z - first->z) > 20.0f) {
        ++moved;
        movedBots += " " + id;
        break;
      }
    }
  }
  EXPECT_GE(moved, 8) << movedBots << "\n" << text;
}
}  // namespace
}  // namespace orka::ks
