// Level changes on a dedicated server with the sample's 16 bots, as an
// operator runs one (label "run"): a map list rotating through two-minute
// rounds, the remote console's changeMap and runNextLevel, and an AI.reset
// from the logged-in remote console in the middle of a level. On every level
// the AI fills both teams again and no player of the last level's AI is left;
// a test client in this process joins after each change, spawns and plays on;
// the server ends with 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ExitStatus.h"
#include "game/players/KsPlayer.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"

namespace orka::ks::levelchangebots {
namespace {

namespace test = orka::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ports of this test alone, so that no other program test's server holds them.
constexpr int c_gamePort = 14590;
constexpr int c_consolePort = 4790;
constexpr float c_step = 1.0f / 30.0f;
const std::string c_levelStart = "Server game on kestal/levels/Harbour/,";

// What the server's report says of one moment: the players it lists (humans
// and bots apart) and the teams' tickets.
struct Moment {
  int humans = -1, bots = -1;
  int tickets1 = -1, tickets2 = -1;
  int tickets() const { return tickets1 + tickets2; }
};

Moment momentOf(const std::vector<std::string>& lines) {
  Moment moment;
  for (const std::string& line : lines) {
    std::sscanf(line.c_str(), "State players %d bots %d", &moment.humans, &moment.bots);
    std::sscanf(line.c_str(), "State tickets %d %d", &moment.tickets1, &moment.tickets2);
  }
  return moment;
}

// The client's menus: why it was left, when it was.
class LeaveReasons : public IClientFrontEnd {
 public:
  void showDisconnectReason(int32_t reason) override { reasons.push_back(reason); }
  std::vector<int32_t> reasons;
};

// The sample co-operative server (16 bots) on a test copy of the whole mod as
// the build packed it, on 127.0.0.1, with the operator's remote console; its
// map list names the sample level twice, so each change loads it anew in the
// same process. Spawn waves come every second, the round starts a second
// after the level, a new level two seconds after a round's end.
class LevelChangeBots : public ks::test::JoinThroughTheConsole {
 protected:
  void SetUp() override {
    for (const char* tool : {"ss", "python3"})
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    if (udpPortListed(c_gamePort)) GTEST_SKIP() << "UDP port " << c_gamePort << " is already taken on this machine";
    if (tcpConnects(c_consolePort)) GTEST_SKIP() << "TCP port " << c_consolePort << " is already taken on this machine";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(test::copyWholeMod(dir));
    appendSetting("ServerSettings.con",
                  "game.serverIP \"127.0.0.1\"\ngame.serverPort " + std::to_string(c_gamePort) +
                      "\ngame.serverSpawnTime 1\ngame.serverGameStartDelay 1\n"
                  "game.serverGameRoundStartDelay 1\ngame.serverEventLogging 1\ngame.serverEventLogCompression 0\n");
    dir.write("mods/Kestal/Settings/maplist.con",
              "game.addLevel Harbour\ngame.addLevel Harbour\ngame.setCurrentLevel Harbour\n");
    dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 2\n");
    dir.write("mods/Kestal/Settings/AdminSettings.con",
              "admin.enableRemoteConsole u p " + std::to_string(c_consolePort) + "\n");
    std::string ask = c_remoteConsoleLineScript;
    ask.replace(ask.find("4711"), 4, std::to_string(c_consolePort));
    dir.write("ask.py", ask);
    // The same with a wrong password, and one that sends a file's lines as one request.
    std::string wrong = ask;
    wrong.replace(wrong.find("cred(b\"p\")"), 10, "cred(b\"wrong\")");
    dir.write("askwrong.py", wrong);
    std::string lines = ask;
    lines.replace(lines.find("sys.argv[1].encode()]"), 21, "] + open(sys.argv[1], 'rb').read().splitlines()");
    lines.replace(lines.find("s.settimeout(5)"), 15, "s.settimeout(120)");
    dir.write("asklines.py", lines);
    here.emplace(dir.str());
    files.emplace();
    ks::test::JoinThroughTheConsole::SetUp();
    startAsTheProgramDoes();
    setup.mountArchives("");
    previousFrontEnd = g_clientFrontEnd;
    g_clientFrontEnd = &frontEnd;
  }
  void TearDown() override {
    if (!here) return;
    g_clientFrontEnd = previousFrontEnd;
    ks::test::JoinThroughTheConsole::TearDown();
    if (server > 0) test::stopDedicatedServer(server);
    files.reset();
    here.reset();
  }

  void appendSetting(const std::string& file, const std::string& lines) {
    const std::string path = "mods/Kestal/Settings/" + file;
    dir.write(path, test::readWholeFile(dir.at(path)) + lines);
  }
  std::string out() const { return test::readWholeFile(dir.at("out.txt")); }
  int levelsStarted() const { return test::countOf(out(), c_levelStart); }

  ::testing::AssertionResult startServer() {
    server = test::startDedicatedServer(dir, dir.at("out.txt"));
    if (server <= 0) return ::testing::AssertionFailure() << "fork";
    int ended = -1;
    if (!waitFor([&] { return levelsStarted() == 1 || (ended = waitForChild(server, 0ms)) != -1; }, 180s) ||
        ended != -1) {
      if (ended != -1) server = -1;
      return ::testing::AssertionFailure() << "the level did not start (status " << ended << ")\n" << out();
    }
    return ::testing::AssertionSuccess();
  }
  // Steps the client (when one plays) until the condition holds or the time is up.
  bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < limit) {
      if (done()) return true;
      stepClient(200ms);
    }
    return done();
  }
  void stepClient(std::chrono::milliseconds time) {
    const auto start = std::chrono::steady_clock::now();
    do {
      if (client) client->update(0, c_step);
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() - start < time);
  }
  // A line for the remote console; the lines it answers ("line ...").
  std::string ask(const std::string& line, const char* script = "ask.py") {
    return commandOutput("python3 '" + dir.at(script) + "' '" + line + "' 2>&1");
  }
  // The server's report of this moment.
  Moment report() {
    const int before = test::countOf(out(), "State end");
    ::kill(server, SIGUSR1);
    waitFor([&] { return test::countOf(out(), "State end") > before; }, 20s);
    return momentOf(test::lastReportLines(out()));
  }
  // Waits until the AI counts 16 bots and the server lists them (and the
  // humans given), no more: a bot of the last level's AI left in the lists
  // would be a 17th.
  ::testing::AssertionResult sixteenBotsListed(int humans) {
    std::string count;
    Moment moment;
    const bool full = waitFor([&] {
      count = ask("AI.getBotCount");
      if (count != "login 1\nsent\nline 16") return false;
      moment = report();
      return moment.bots == 16 && moment.humans == humans;
    }, 180s);
    if (full) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bot count: " << count << "; listed " << moment.humans << " humans, "
                                         << moment.bots << " bots\n" << out();
  }
  // A fresh client joins as the name, takes the axis side and spawns, then
  // plays 30 s; the server must not drop it meanwhile.
  ::testing::AssertionResult joinSpawnAndStay(const std::string& name) {
    if (!newClient()) return ::testing::AssertionFailure() << "no client";
    frontEnd.reasons.clear();
    auto joined = joinAndSpawn(c_gamePort, name, [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
      return waitFor(done, limit);
    });
    if (!joined) return joined << "\n" << out();
    stepClient(30s);
    if (!frontEnd.reasons.empty())
      return ::testing::AssertionFailure() << name << " was dropped, reason " << frontEnd.reasons.front() << "\n"
                                           << out();
    if (test::countOf(out(), c_levelStart) != levelAtJoin)
      return ::testing::AssertionFailure() << "the level changed under " << name << "\n" << out();
    return ::testing::AssertionSuccess();
  }
  // The level's event log (the n-th of the run, one a level) counts a kill.
  int killsLogged(size_t level) const {
    std::vector<std::string> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.at("mods/Kestal/Logs")))
      if (entry.path().filename().string().rfind("ev_", 0) == 0) logs.push_back(entry.path().string());
    std::sort(logs.begin(), logs.end());
    if (level == 0 || level > logs.size()) return -1;
    return test::countOf(test::readWholeFile(logs[level - 1]), "name=\"score_type\">Kill<");
  }
  void expectOrderlyStop() {
    endClient();
    const int status = test::stopDedicatedServer(server);
    server = -1;
    const std::string text = out();
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == c_exitOrderly) << status << "\n" << text;
    EXPECT_EQ(test::countOf(text, "Sanitizer"), 0) << text;
    EXPECT_EQ(test::countOf(text, "Fatal signal"), 0) << text;
  }

  test::TempDir dir{"run-level-change-bots"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
  LeaveReasons frontEnd;
  IClientFrontEnd* previousFrontEnd = nullptr;
  pid_t server = -1;
  int levelAtJoin = 0;
};

// A script of the mod copy as an operator sends it: "rem" and empty lines
// dropped, each "run" replaced by the lines of the script it names, and the
// object templates' lines left out (the level's object templates keep the AI
// template names they were given).
void appendScriptLines(const test::TempDir& dir, const std::string& modPath, std::vector<std::string>& out) {
  std::ifstream in(dir.at(modPath));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    line.erase(0, start);
    if (line.rfind("rem", 0) == 0 || line.rfind("ObjectTemplate.", 0) == 0) continue;
    // The level's bot script makes its own player, which only the game's
    // scripts may do: the operator's set-up goes without it.
    if (line == "run /kestal/levels/Harbour/AI/BotScripts.con") continue;
    if (line.rfind("run /kestal/levels/", 0) == 0) {
      appendScriptLines(dir, "mods/Kestal/Levels/" + line.substr(19), out);
      continue;
    }
    out.push_back(line);
  }
}

// The players game.listPlayers names (its "line id:N Name is ..." answers), and of them the AI's.
struct Listed {
  std::vector<std::string> names;
  int ai = 0;
};

Listed listedPlayers(const std::string& answer) {
  Listed listed;
  std::istringstream lines(answer);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("line id:", 0) != 0) continue;
    const size_t nameStart = line.find(' ', 5) + 1;
    const size_t nameEnd = line.find(" is ", nameStart);
    listed.names.push_back(line.substr(nameStart, nameEnd - nameStart));
    if (line.find(" is ai", nameEnd) != std::string::npos) ++listed.ai;
  }
  return listed;
}

// Four two-minute rounds, each ending with the map list's next level in the
// same process (a fifth level starts after the fourth). On each level: the AI
// counts 16 bots and the server lists those 16 and no more, a client joins,
// spawns and plays 30 s, the tickets fall and the level's event log counts a
// kill. The bots meet some 20 s into a round: one-minute rounds logged one to
// four kills, and one in a few runs had a round with none.
TEST_F(LevelChangeBots, FourRoundsOfTheMapListEachFillBothTeamsAndTakeAClient) {
  // The client joins in the 20 s before the round starts and spawns as it does.
  appendSetting("ServerSettings.con",
                "game.serverGameTime 2\ngame.serverNumberOfRounds 1\ngame.serverGameStartDelay 20\n");
  ASSERT_TRUE(startServer());
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(waitFor([&] { return levelsStarted() >= level; }, 240s)) << out();
    levelAtJoin = level;
    ASSERT_TRUE(sixteenBotsListed(0));
    const Moment first = report();
    ASSERT_TRUE(joinSpawnAndStay("Tester" + std::to_string(level)));
    EXPECT_TRUE(sixteenBotsListed(1));
    endClient();
    // The round runs to its end; the tickets fell meanwhile (a report that
    // may already be the next level's is not taken).
    Moment last = first;
    const auto roundStart = std::chrono::steady_clock::now();
    while (levelsStarted() == level && std::chrono::steady_clock::now() - roundStart < 240s) {
      const Moment now = report();
      if (now.tickets1 >= 0 && levelsStarted() == level) last = now;
      stepClient(5s);
    }
    ASSERT_GT(levelsStarted(), level) << "the round did not end\n" << out();
    EXPECT_LT(last.tickets(), first.tickets()) << first.tickets1 << "/" << first.tickets2 << " then " << last.tickets1
                                               << "/" << last.tickets2;
    EXPECT_GT(killsLogged(size_t(level)), 0) << out();
  }
  expectOrderlyStop();
}

// The operator's changeMap and runNextLevel over the remote console: each
// loads the level anew in the same process, the AI fills both teams again
// with no player of the last level's AI left, and a client joins, spawns and
// plays while the refilled bots fight.
TEST_F(LevelChangeBots, TheRemoteConsolesChangeMapAndRunNextLevelRefillTheTeamsForAJoiningClient) {
  appendSetting("ServerSettings.con", "game.serverGameTime 30\ngame.serverNumberOfRounds 5\n");
  ASSERT_TRUE(startServer());
  levelAtJoin = 1;
  ASSERT_TRUE(sixteenBotsListed(0));

  ask("admin.changeMap Harbour");
  ASSERT_TRUE(waitFor([&] { return levelsStarted() == 2; }, 180s)) << out();
  levelAtJoin = 2;
  ASSERT_TRUE(sixteenBotsListed(0));
  ASSERT_TRUE(joinSpawnAndStay("Changed"));
  EXPECT_TRUE(sixteenBotsListed(1));

  ask("admin.runNextLevel");
  ASSERT_TRUE(waitFor([&] { return levelsStarted() == 3; }, 180s)) << out();
  levelAtJoin = 3;
  ASSERT_TRUE(sixteenBotsListed(0));
  // The refilled bots play: the tickets fall while the client is in. The
  // round's first deaths come when the sides meet, which beside a whole test
  // run came after the client's half minute in: he stays on until they do.
  const Moment first = report();
  ASSERT_TRUE(joinSpawnAndStay("Next"));
  EXPECT_TRUE(sixteenBotsListed(1));
  Moment later = report();
  const auto stayed = std::chrono::steady_clock::now();
  while (later.tickets() >= first.tickets() && levelsStarted() == 3 &&
         std::chrono::steady_clock::now() - stayed < 180s) {
    stepClient(5s);
    later = report();
  }
  EXPECT_TRUE(frontEnd.reasons.empty()) << "Next was dropped, reason " << frontEnd.reasons.front();
  EXPECT_EQ(levelsStarted(), 3) << "the level changed under Next\n" << out();
  EXPECT_LT(later.tickets(), first.tickets()) << first.tickets1 << "/" << first.tickets2 << " then "
                                              << later.tickets1 << "/" << later.tickets2;
  expectOrderlyStop();
}

// The operator's AI commands over the remote console: refused without a
// login; logged in, the AI answers its queries, an AI.reset in the middle of
// the level takes its bots' players out of the game (none listed after it),
// the operator sets the AI up again with the lines of the level start's AI
// scripts, the bots refill both teams, and a client joins, spawns and plays;
// an AI.kill then takes the bots out again while the client plays on.
TEST_F(LevelChangeBots, AnAIResetFromTheLoggedInRemoteConsoleTakesItsBotsOutAndTheSetUpRefillsThem) {
  appendSetting("ServerSettings.con", "game.serverGameTime 30\ngame.serverNumberOfRounds 5\n");
  std::vector<std::string> setUp;
  for (const char* script : {"mods/Kestal/Game/AIDefault.con", "mods/Kestal/Game/AIBehaviours.con",
                             "mods/Kestal/Levels/Harbour/objects/ai/Templates.con",
                             "mods/Kestal/Levels/Harbour/objects/ai/Planes.con",
                             "mods/Kestal/Levels/Harbour/SinglePlayer/Skirmish.con"})
    appendScriptLines(dir, script, setUp);
  ASSERT_GT(setUp.size(), 400u) << "the mod copy's AI scripts";
  std::string setUpText;
  for (const std::string& line : setUp) setUpText += line + "\n";
  dir.write("setup.txt", setUpText);
  ASSERT_TRUE(startServer());
  levelAtJoin = 1;
  ASSERT_TRUE(sixteenBotsListed(0));

  // Without a login nothing runs: the wrong password is answered 0 and the
  // connection closed, and the AI.kill it sent left the bots alone.
  const std::string refused = ask("AI.kill", "askwrong.py");
  EXPECT_NE(refused.find("login 0"), std::string::npos) << refused;
  EXPECT_EQ(refused.find("line"), std::string::npos) << refused;
  EXPECT_EQ(ask("AI.getBotCount"), "login 1\nsent\nline 16");

  const std::string refusedQuery = ask("aiSettings.showAISettings", "askwrong.py");
  EXPECT_NE(refusedQuery.find("login 0"), std::string::npos) << refusedQuery;
  EXPECT_EQ(refusedQuery.find("line"), std::string::npos) << refusedQuery;

  // Logged in, the operator's AI queries answer: the mod's behaviours come
  // with their generators, and a fighting bot scores its behaviours.
  const std::string settings = ask("aiSettings.showAISettings");
  EXPECT_NE(settings.find("Fire, HasGenerator=TRUE"), std::string::npos) << settings;
  std::string scores;
  const bool scored = waitFor([&] {
    scores.clear();
    for (int id = 0; id < 10; ++id) {
      const std::string info = ask("AI.getBehaviourInfo " + std::to_string(id) + " 0");
      scores += info + "\n";
      const size_t at = info.find("\nline ");
      if (at != std::string::npos && std::strtof(info.c_str() + at + 6, nullptr) > 0.0f) return true;
    }
    return false;
  }, 60s);
  EXPECT_TRUE(scored) << "no behaviour of bot 0 scored above 0:\n" << scores;
  const std::string bots = ask("AI.getAllBots");
  EXPECT_EQ(test::countOf(bots, "\nline "), 16) << bots;
  const std::string strategies = ask("aiStrategy.listStrategies");
  EXPECT_NE(strategies.find("Attack"), std::string::npos) << strategies;
  EXPECT_NE(strategies.find("Defend"), std::string::npos) << strategies;
  for (const std::string* answer : {&settings, &bots, &strategies})
    EXPECT_EQ(answer->find("Unauthorised"), std::string::npos) << *answer;
  // What stays with the server's scripts: running a file, writing the level's maps.
  EXPECT_EQ(ask("AI.createAllMaps"), "login 1\nsent\nline Unauthorised method!");

  // The reset, while the bots fight: their players leave the game with them.
  EXPECT_EQ(ask("AI.reset"), "login 1\nsent\nline AI reseted.");
  // No AI is left to count bots (AI.init must run again).
  EXPECT_EQ(ask("AI.getBotCount"), "login 1\nsent\nline Unknown object or method!");
  Listed listed;
  std::string answer;
  ASSERT_TRUE(waitFor([&] { return (listed = listedPlayers(answer = ask("game.listPlayers"))).ai == 0; }, 60s))
      << "AI players left after the reset:\n" << answer << out();
  EXPECT_EQ(report().bots, 0) << out();
  // The level plays on without its AI for a while: the frames after the
  // reset move the objects the old AI knew.
  stepClient(10s);

  // The operator sets the AI up again as the level's start does.
  const std::string setUpAnswer =
      commandOutput("python3 '" + dir.at("asklines.py") + "' '" + dir.at("setup.txt") + "' 2>&1");
  EXPECT_EQ(setUpAnswer.find("Unauthorised"), std::string::npos) << setUpAnswer;
  EXPECT_NE(setUpAnswer.find("login 1"), std::string::npos) << setUpAnswer;
  ASSERT_TRUE(sixteenBotsListed(0));
  listed = listedPlayers(answer = ask("game.listPlayers"));
  EXPECT_EQ(listed.ai, 16) << answer;
  EXPECT_LE(listed.names.size(), 16u) << answer;
  EXPECT_EQ(std::set<std::string>(listed.names.begin(), listed.names.end()).size(), listed.names.size())
      << "a name listed twice\n" << answer;

  ASSERT_TRUE(joinSpawnAndStay("AfterReset"));
  EXPECT_TRUE(sixteenBotsListed(1));
  listed = listedPlayers(answer = ask("game.listPlayers"));
  EXPECT_EQ(listed.ai, 16) << answer;
  EXPECT_LE(listed.names.size(), 17u) << answer;
  EXPECT_EQ(std::set<std::string>(listed.names.begin(), listed.names.end()).size(), listed.names.size()) << answer;

  // AI.kill with the client in: the bots' players go, the client plays on.
  EXPECT_EQ(ask("AI.kill"), "login 1\nsent\nline AI shut down.");
  ASSERT_TRUE(waitFor([&] { return (listed = listedPlayers(answer = ask("game.listPlayers"))).ai == 0; }, 60s))
      << "AI players left after the kill:\n" << answer << out();
  EXPECT_EQ(listed.names.size(), 1u) << answer;
  stepClient(10s);
  EXPECT_TRUE(frontEnd.reasons.empty()) << "the client was dropped\n" << out();
  const Moment afterKill = report();
  EXPECT_EQ(afterKill.humans, 1);
  EXPECT_EQ(afterKill.bots, 0);
  expectOrderlyStop();
}

}  // namespace
}  // namespace orka::ks::levelchangebots
