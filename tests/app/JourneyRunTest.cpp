// Two journeys through the programs as their users make them (label "run"),
// each told as a story: the operator who runs ./run.sh's server with its bots
// through his map list, and the player who starts the client, joins a server
// from the front end and plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/ChildOfTest.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/ModCopy.h"
#include "tests/app/RemoteConsoleClient.h"
#include "tests/app/RunDrive.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits until the condition holds, up to the limit; whether it did.
bool within(std::chrono::seconds limit, const std::function<bool()>& done) {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < limit) {
    if (done()) return true;
    std::this_thread::sleep_for(500ms);
  }
  return done();
}

// The lines of the text that match the pattern.
std::string linesMatching(const std::string& text, const std::regex& pattern) {
  std::istringstream lines(text);
  std::string found;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, pattern)) found += line + "\n";
  return found;
}

// The operator's machine: a checkout of his own (run.sh and the sample mod's
// folder as the tree has them) whose build is the test build, so that the
// files he edits and the server writes back are not the source tree's.
class OperatorsCheckout {
 public:
  ::testing::AssertionResult make() {
    if (!dir.ok()) return ::testing::AssertionFailure() << "no folder";
    std::error_code error;
    fs::copy_file(ORKA_SOURCE_DIR + "/run.sh", dir.at("run.sh"), error);
    if (!error) fs::create_directories(dir.at("mods"), error);
    if (!error) fs::copy(ORKA_SOURCE_DIR + "/mods/Kestal", dir.at("mods/Kestal"), fs::copy_options::recursive, error);
    // Another server's logs in the source tree are not this one's.
    if (!error) fs::remove_all(dir.at("mods/Kestal/Logs"), error);
    if (error) return ::testing::AssertionFailure() << error.message();
    return ::testing::AssertionSuccess();
  }
  void appendTo(const std::string& settingsFile, const std::string& lines) const {
    const std::string path = "mods/Kestal/Settings/" + settingsFile;
    dir.write(path, test::readWholeFile(dir.at(path)) + lines);
  }

  // "./run.sh" in the checkout, as he types it: the program is built, so it
  // runs what the build folder holds. Nothing of the tests' environment
  // stands between him and the program: no sound driver or error report
  // override, no display, no content folder. His home is a fresh one, as on a
  // fresh machine: an empty admin settings copy another run had left in the
  // documents folder there was read first, and no remote console opened.
  // The child becomes the server.
  pid_t start() const {
    const pid_t testPid = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::orka::test::endWithTheTest(testPid);
    if (::chdir(dir.str().c_str()) != 0) ::_exit(126);
    ::setenv("KESTAL_NO_BUILD", "1", 1);
    ::setenv("BUILD_DIR", ORKA_BUILD_DIR.c_str(), 1);
    for (const char* name : {"KESTAL_CONTENT_FOLDER", "ALSOFT_DRIVERS", "KESTAL_ERROR_REPORTS", "DISPLAY"})
      ::unsetenv(name);
    std::freopen("/dev/null", "r", stdin);
    std::freopen(dir.at("out.txt").c_str(), "w", stdout);
    ::dup2(::fileno(stdout), 2);
    ::execl("./run.sh", "./run.sh", static_cast<char*>(nullptr));
    ::_exit(127);
  }

  std::string out() const { return test::readWholeFile(dir.at("out.txt")); }
  // The server's log (each start appends to it).
  std::string log() const {
    std::string text;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir.at("mods/Kestal/Logs"), error))
      if (entry.path().filename().string().rfind("KsLog_", 0) == 0) text += test::readWholeFile(entry.path().string());
    return text;
  }

  test::TempDir dir{"run-journey-operator"};
};

// The server stops with the test, however it ends.
struct Child {
  ~Child() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // Ctrl+C at the terminal; the wait status, or -1 when it still ran a minute later.
  int interrupt() {
    ::kill(pid, SIGINT);
    const int status = waitForChild(pid, 60s);
    if (status != -1) pid = -1;
    return status;
  }
  pid_t pid = -1;
};

// The operator's server and, in this process, the test clients that join it
// (a game client made as the program makes it, in a folder of its own with
// the whole sample mod).
class OperatorsJourney : public ks::test::JoinThroughTheConsole {
 protected:
  void SetUp() override {
    ASSERT_TRUE(clientDir.ok());
    ASSERT_TRUE(test::copyWholeMod(clientDir));
    here.emplace(clientDir.str());
    files.emplace();
    ks::test::JoinThroughTheConsole::SetUp();
    startAsTheProgramDoes();
    setup.mountArchives("");
  }
  void TearDown() override {
    if (!here) return;
    ks::test::JoinThroughTheConsole::TearDown();
    files.reset();
    here.reset();
  }
  // Steps the client (when one plays) until the condition holds or the time is up.
  bool stepping(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < limit) {
      if (done()) return true;
      if (client) client->update(0, 1.0f / 30.0f);
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }

  test::TempDir clientDir{"run-journey-operator-client"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
};

// The operator has edited his settings as the README tells: a map list of
// the sample level and the campaign's "Harbour_Convoy", one round of a
// minute a level, two seconds to the next level, and the remote console
// under his name. He starts ./run.sh and lets it run. On each of three levels
// (the first again after the second) the AI fills both teams with 16 bots
// and a test client joins, spawns, plays and leaves: the first level ends by its
// round's clock, the second by his admin.runNextLevel. From the remote
// console a wrong password is refused and his own lets his commands run.
// Ctrl+C ends the server in order: status 0, the pid file gone, no error in
// the server's log or output, the log's audit trail names his failed
// login and each command he ran, and his settings keep the name he spelt.
TEST_F(OperatorsJourney, TheOperatorRunsTheServerWithItsBotsThroughThreeLevelsOfHisMapListAndEndsIt) {
  OperatorsCheckout checkout;
  ASSERT_TRUE(checkout.make());
  const test::TempDir& dir = checkout.dir;
  dir.write("mods/Kestal/Settings/maplist.con",
            "game.addLevel Harbour\ngame.addLevel Harbour_Convoy\ngame.setCurrentLevel Harbour\n");
  checkout.appendTo("ServerSettings.con", "game.serverGameTime 1\ngame.serverNumberOfRounds 1\n"
                                          "game.serverGameStartDelay 5\ngame.serverGameRoundStartDelay 1\n");
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 2\n");
  dir.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole warden keep-out\n");

  Child server;
  int joins = 0;
  server.pid = checkout.start();
  ASSERT_GT(server.pid, 0);
  auto ended = [&] { return waitForChild(server.pid, 0ms) != -1 ? (server.pid = -1, true) : false; };
  auto started = [&](const std::string& level) {
    return test::countOf(checkout.out(), "Server game on kestal/levels/" + level + "/,");
  };
  auto console = [&](const std::vector<std::string>& lines, const std::string& password = "keep-out") {
    std::vector<std::string> request = {"ConsoleMessage 0"};
    request.insert(request.end(), lines.begin(), lines.end());
    std::vector<std::string> answer;
    const int admitted = test::remoteConsoleSession("127.0.0.1", 4711, "warden", password, request, &answer);
    std::string text = "login " + std::to_string(admitted);
    for (const std::string& line : answer) text += "\n" + line;
    return text;
  };
  // On each level: the bots in, then a client who joins, spawns, plays and leaves.
  auto playable = [&](const std::string& level, int times) -> ::testing::AssertionResult {
    if (!within(300s, [&] { return started(level) >= times || ended(); }) || server.pid < 0)
      return ::testing::AssertionFailure() << level << " did not start\n" << checkout.out();
    // Each answer as it changed, with the seconds since the level started.
    std::string bots, answers;
    const auto asked = std::chrono::steady_clock::now();
    if (!within(180s, [&] {
          const std::string answer = console({"AI.getBotCount"});
          if (answer != bots)
            answers += std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::steady_clock::now() - asked)
                                          .count()) +
                       " s: " + answer + "\n";
          bots = answer;
          return bots == "login 1\n16" || ended();
        }))
      return ::testing::AssertionFailure() << "the bots on " << level << ":\n" << answers << checkout.out();
    // The AI's players are the 16 of this level alone: none of the last level's is left.
    std::string players;
    if (!within(60s, [&] { return test::countOf(players = console({"game.listPlayers"}), " is ai") == 16 || ended(); }))
      return ::testing::AssertionFailure() << "the players on " << level << ":\n" << players << checkout.out();
    // A player joins, spawns and plays 10 s beside the bots; the server lists
    // him with them; then he leaves.
    const std::string name = "Tester" + std::to_string(++joins);
    if (!newClient()) return ::testing::AssertionFailure() << "no client";
    auto joined = joinAndSpawn(14567, name, [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
      return stepping(done, limit) && server.pid > 0 && !ended();
    });
    if (!joined) return joined << " on " << level << "\n" << checkout.out();
    stepping([] { return false; }, 10s);
    // Still in the game: a bot's shot may kill him in those 10 s, which is
    // play as well (one beside a whole test run was not alive at their end).
    const bool playing = client->getLocalPlayer() != nullptr;
    players = console({"game.listPlayers"});
    endClient();
    if (!playing)
      return ::testing::AssertionFailure() << name << " was not playing on " << level << "\n" << checkout.out();
    if (players.find(" " + name + " is ") == std::string::npos || test::countOf(players, " is ai") != 16)
      return ::testing::AssertionFailure() << name << " on " << level << ":\n" << players << checkout.out();
    return ::testing::AssertionSuccess();
  };

  // The first level, which its round's minute ends.
  ASSERT_TRUE(playable("Harbour", 1));
  EXPECT_EQ(console({"AI.getBotCount"}, "wrong"), "login 0");
  // The map list's second level.
  ASSERT_TRUE(playable("Harbour_Convoy", 1));
  EXPECT_EQ(started("Harbour"), 1) << checkout.out();
  // The operator moves on at once: the list starts again.
  EXPECT_EQ(console({"admin.runNextLevel"}), "login 1");
  ASSERT_TRUE(playable("Harbour", 2));

  const std::string pidFile = dir.at("Kestal.pid");
  EXPECT_EQ(test::readWholeFile(pidFile).substr(0, std::to_string(server.pid).size() + 1),
            std::to_string(server.pid) + "\n");
  const int status = server.interrupt();
  const std::string out = checkout.out();
  ASSERT_NE(status, -1) << "still running a minute after Ctrl+C\n" << out;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_FALSE(fs::exists(pidFile));
  // Nothing went wrong on the way, in the log or on the terminal.
  // The two failures he caused or knows of: his wrong password, and the
  // second internet reporter's plug-in, which the build does not make.
  const std::regex wrong("[Ee]rror|[Ff]atal|[Ff]ail|[Aa]ssert|[Aa]bort|[Cc]rash|[Ee]xception|Sanitizer");
  const std::regex known("Remote console login failed from 127\\.0\\.0\\.1$|Failed to load .*/Ostrivel\\.so$");
  auto unexpected = [&](const std::string& text) {
    std::string found;
    std::istringstream lines(linesMatching(text, wrong));
    for (std::string line; std::getline(lines, line);)
      if (!std::regex_search(line, known)) found += line + "\n";
    return found;
  };
  const std::string log = checkout.log();
  EXPECT_EQ(test::countOf(log, "==== Log opened by process"), 1) << log;
  // The audit trail: his failed login, and each command he ran by its name.
  EXPECT_EQ(test::countOf(log, "Remote console login failed from 127.0.0.1"), 1) << log;
  for (const char* command : {"AI.getBotCount", "game.listPlayers", "admin.runNextLevel"})
    EXPECT_GT(test::countOf(log, std::string("Remote console command from 127.0.0.1: ") + command), 0)
        << command << "\n" << log;
  EXPECT_EQ(unexpected(log), "") << log;
  EXPECT_EQ(unexpected(out), "") << out;
  // He changed no setting: his server's name stays as he spelt it.
  const std::string settings = test::readWholeFile(dir.at("mods/Kestal/Settings/ServerSettings.con"));
  EXPECT_EQ(settings.rfind("game.serverName \"Kestal_Server\"\n", 0), 0u) << settings;
}

// The player's day, after he has started the client as the README says (its
// own folder, the LAN browser on this machine). The front end comes up; he
// clicks LAN GAMES where the main page draws it, waits for the server's row,
// clicks the row and then JOIN where the page draws them. In the game he
// clicks the briefing away, picks his spawn point on the map and spawns,
// walks forward, fires, and says hello to everybody ("chatted": the test
// sends the second player then). The other's join starts the round again,
// so once his program shows the other he spawns again and plays on
// ("respawned"); once the other has gone, his program must have let him go.
// Last he opens the console with the grave accent and types quit.
std::string playersDrive() {
  return std::string(c_boxWatchLines) + c_stepAndReportFunctions + c_lastReportFunctions + c_keyFunction +
         c_pointFunction + c_clickShownFunction + "step started\n" + startAndWaitForTheFrontEnd("game/Kestal") +
         "game=$!\n"
         "sleep 4; point 790 590; sh shot.sh main.ppm; step front\n"
         "python3 drawn.py main.ppm 90 140 600 470 lines >labels.txt\n"
         "set -- $(sed -n 11p labels.txt); clickShown $1 $2; point 790 590; step lan\n"
         // The server's row reaches to the map column; a status line over an empty list does not.
         "row=''; i=0; while [ -z \"$row\" ] && [ $i -lt 120 ] && alive; do sleep 0.5; sh shot.sh lan.ppm\n"
         "  python3 drawn.py lan.ppm 90 112 700 365 lines >rows.txt; row=$(awk '$5 > 500 {print; exit}' rows.txt); i=$((i + 1)); done\n"
         "[ -n \"$row\" ] && step listed\n"
         "set -- $row; clickShown $1 $2; point 790 590; sleep 1; sh shot.sh selected.ppm\n"
         "python3 drawn.py selected.ppm 90 470 400 598 words >buttons.txt\n"
         "set -- $(sed -n 1p buttons.txt); clickShown $1 $2; step join\n"
         "joinedAt=$(date +%s)\n"
         "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - joinedAt )) -ge 300 ] || ! alive; do sleep 0.2; done\n"
         "alive && step joined || step ended\n" +
         c_spawnLines +
         "point 400 300; report; lastOwn >moves.txt\n"
         "xdotool keydown w; sleep 3; xdotool keyup w; sleep 1; report; lastOwn >>moves.txt; step walked\n"
         "report; lastReport out.txt >fire-before.txt\n"
         "xdotool mousedown 1; sleep 2; xdotool mouseup 1; sleep 0.5; report; lastReport out.txt >fire-after.txt; step fired\n"
         "key t; sleep 1.5; xdotool type --delay 80 'hello harbour'; sleep 0.3; key Return; sleep 2; step chatted\n"
         "i=0; until lastReport out.txt | grep -q '^State remotePlayer [0-9]* Visitor ' || [ $i -ge 300 ] || ! alive; do\n"
         "  report; sleep 2; i=$((i + 1)); done\n"
         "step 'visitor in'\n"
         // The second player's join starts the round again: he spawns again.
         "i=0; until lastReport out.txt | grep -q '^State spawnChoice .* alive 0' || [ $i -ge 30 ] || ! alive; do\n"
         "  report; sleep 1; i=$((i + 1)); done\n"
         "lastReport out.txt | grep -q '^State spawnChoice .* alive 0' && { step restarted\n" +
         c_spawnLines + "}\n"
         "touch respawned\n"
         "i=0; until [ -e visitor.end ] || [ $i -ge 600 ] || ! alive; do report; sleep 2; i=$((i + 1)); done\n"
         "step 'visitor done'\n"
         "i=0; while [ $i -lt 30 ] && alive; do report\n"
         "  lastReport out.txt | grep -q '^State remotePlayer [0-9]* Visitor ' || { step 'visitor gone'; break; }; sleep 1; i=$((i + 1)); done\n"
         "point 400 300; sh shot.sh play.ppm; key grave; sleep 2; sh shot.sh console.ppm; step console\n"
         "xdotool type --delay 150 quit; sleep 0.5; key Return\n"
         "i=0; while kill -0 $game 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
         "kill -0 $game 2>/dev/null && { step 'still running'; kill -KILL $game; }\n"
         "wait $game; echo $? >status.txt\n" +
         c_boxWatchEndLines;
}

// The second player joins by the README's line and spawns; once the first
// player's program shows him and the first player is in play again (the
// join started the round anew), he quits.
std::string visitorsDrive(const std::string& playerDir) {
  return std::string(c_boxWatchLines) + c_lastReportFunctions + c_keyFunction + c_pointFunction +
         joinAndSpawnDrive("Visitor") +
         "i=0; while [ $i -lt 120 ] && alive; do\n"
         "  lastReport '" + playerDir + "/out.txt' | grep -q '^State remotePlayer [0-9]* Visitor ' && { step seen; break; }\n"
         "  sleep 1; i=$((i + 1)); done\n"
         // He stays until the first player is back in play.
         "i=0; until [ -e '" + playerDir + "/respawned' ] || [ $i -ge 300 ] || ! alive; do sleep 1; i=$((i + 1)); done\n"
         "sleep 5\n" STOP_GAME_LINES + c_boxWatchEndLines;
}

// The soldier's place in an "ownSoldier" line (at x/y/z); false when none.
bool soldierAt(const std::string& line, float& x, float& z) {
  const size_t at = line.find(" at ");
  float y = 0;
  return at != std::string::npos && std::sscanf(line.c_str() + at, " at %f/%f/%f", &x, &y, &z) == 3;
}

// The player's journey (see playersDrive), on a dedicated server of the
// sample level with its own name on this machine, from the front end to his
// quit: every step is taken, the other player comes and goes, neither
// program opens an error box, and each ends in order.
TEST(PlayersJourney, ThePlayerJoinsFromTheFrontEndPlaysMeetsASecondPlayerAndQuitsFromTheConsole) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool", "python3"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempDir serverDir("run-journey-server");
  test::TempDir dir("run-journey-player");
  test::TempDir visitorDir("run-journey-visitor");
  ASSERT_TRUE(serverDir.ok() && dir.ok() && visitorDir.ok());
  ASSERT_TRUE(copyModWithLevels(serverDir, ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverName \"Quay Side\"\ngame.serverSpawnTime 1\n"
                                "game.serverGameStartDelay 1\ngame.serverEventLogging 1\ngame.serverEventLogCompression 0\n");
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(serverDir, serverDir.at("out.txt"));
  ASSERT_GT(server.pid, 0);
  ASSERT_TRUE(test::waitForText(serverDir.at("out.txt"), "Server game on", 300s))
      << test::readWholeFile(serverDir.at("out.txt"));

  for (test::TempDir* folder : {&dir, &visitorDir}) {
    ASSERT_TRUE(copyModWithLevels(*folder, ""));
    writeShotScript(*folder);
  }
  ASSERT_FALSE(programInItsOwnFolder(dir).empty());
  dir.write("drawn.py", c_drawnTextScript);
  dir.write("drive.sh", playersDrive());
  visitorDir.write("drive.sh", visitorsDrive(dir.str()));

  DriveRun run;
  run.unattended = false;
  int status = -1;
  std::thread player([&] { status = runDriveScriptOnXvfb(dir, run); });
  // The second player comes once the first has chatted (or given up).
  auto steps = [&] { return test::readWholeFile(dir.at("steps.txt")); };
  within(1200s, [&] {
    return steps().find(" chatted") != std::string::npos || !test::readWholeFile(dir.at("status.txt")).empty();
  });
  DriveRun visitorRun = run;
  visitorRun.displayOffset = 1;
  const int visitorStatus = runDriveScriptOnXvfb(visitorDir, visitorRun);
  dir.write("visitor.end", "");
  player.join();
  const int serverStatus = server.stop();

  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::string visitorOut = test::readWholeFile(visitorDir.at("out.txt"));
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const std::string context = "Steps:\n" + steps() + "Visitor's steps:\n" +
                              test::readWholeFile(visitorDir.at("steps.txt")) + "Player:\n" + out + "Visitor:\n" +
                              visitorOut + "Server:\n" + serverOut;
  EXPECT_EQ(status, 0) << context;
  EXPECT_EQ(visitorStatus, 0) << context;
  for (const char* step : {" front", " listed", " joined", " spawned", " walked", " fired", " chatted", " visitor in",
                           " visitor gone", " console"})
    EXPECT_NE(steps().find(step), std::string::npos) << step << "\n" << context;
  // Back in play after the round's new start, when it started anew.
  if (steps().find(" restarted") != std::string::npos) {
    EXPECT_EQ(test::countOf(steps(), " spawned"), 2) << context;
  }
  // He fired: his soldier's rifle counts the rounds.
  const std::string firedBefore = test::readWholeFile(dir.at("fire-before.txt"));
  const std::string firedAfter = test::readWholeFile(dir.at("fire-after.txt"));
  EXPECT_EQ(test::countOf(firedBefore, " fired "), 0) << firedBefore;
  EXPECT_TRUE(std::regex_search(firedAfter, std::regex("State object \\w+Soldier .* fired [1-9]"))) << firedAfter;
  EXPECT_NE(out.find("Client game on kestal/levels/Harbour/"), std::string::npos) << context;
  // He walked: more than a unit on the map plane.
  std::istringstream moves(test::readWholeFile(dir.at("moves.txt")));
  std::string before, after;
  std::getline(moves, before);
  std::getline(moves, after);
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  ASSERT_TRUE(soldierAt(before, x0, z0) && soldierAt(after, x1, z1)) << before << "\n" << after << "\n" << context;
  EXPECT_GT(std::hypot(x1 - x0, z1 - z0), 1.0f) << before << "\n" << after;
  // The server heard him.
  std::string events;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(serverDir.at("mods/Kestal/Logs"), error))
    if (entry.path().filename().string().rfind("ev_", 0) == 0) events += test::readWholeFile(entry.path().string());
  EXPECT_NE(events.find("hello harbour"), std::string::npos) << events;
  // The other player came into his game and went from it; he quit through his console.
  EXPECT_NE(out.find(" Visitor controls"), std::string::npos) << context;
  EXPECT_NE(test::readWholeFile(visitorDir.at("steps.txt")).find(" seen"), std::string::npos) << context;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << context;
  EXPECT_EQ(commandOutput("cat '" + visitorDir.at("status.txt") + "'"), "0") << context;
  // The console drawn over the top of the game.
  const Image play = readPpm(dir.at("play.ppm"));
  const Image console = readPpm(dir.at("console.ppm"));
  EXPECT_GT(differingPixels(play, console, 0, 0, 800, 150, 16), 4000) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  expectNoErrorBox(dir, context);
  expectNoErrorBox(visitorDir, context);
}

}  // namespace
}  // namespace orka::ks
