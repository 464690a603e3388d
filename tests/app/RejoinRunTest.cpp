// A player back in after his server restarted (label "run"): the program
// joins the dedicated server on the sample level on a virtual display and
// spawns; the operator has the server load its next level; the client waits
// for the server to answer again, joins it by itself and spawns once more.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/RunDrive.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// "spawn <n>": waits for a game to start after the line "mark" of the
// output, clicks the briefing away, picks the first spawn point on the spawn
// screen's map and reports until the player looks through his soldier's eyes
// (camera mode 3); the step "spawned<n>" or "unspawned<n>". Every wait is
// bounded.
constexpr const char* c_spawnFunction =
    "start=$(date +%s); step() { echo \"$(( $(date +%s) - start )) $1\" >>steps.txt; }\n"
    "report() { n=$(grep -c '^State end' out.txt); kill -USR1 $(head -1 Kestal.pid); r=0\n"
    "  while [ $(grep -c '^State end' out.txt) -le $n ] && [ $r -lt 150 ]; do sleep 0.2; r=$((r + 1)); done; }\n"
    "mark=1; since() { tail -n +$mark out.txt; }\n"
    "waitFor() { i=0; until since | grep -q \"$1\" || [ $i -ge $(( $2 * 5 )) ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "spawn() {\n"
    "  waitFor 'Client game on' 300; step joined$1; sleep 1; point 400 300; " HOLD_OK "; sleep 1\n"
    "  waitFor 'Spawn screen opened' 60; step screen$1; sleep 2\n"
    "  dot=''; i=0; while [ -z \"$dot\" ] && [ $i -lt 20 ]; do report\n"
    "    dot=$(since | awk '/^State begin/{d=\"\"} /^State spawnGroupDot/{if (d == \"\") d = $0} END{print d}')\n"
    "    [ -z \"$dot\" ] && sleep 1; i=$((i + 1)); done\n"
    "  point $(echo $dot | cut -d' ' -f4) $(echo $dot | cut -d' ' -f5); " HOLD_OK "; sleep 1; " HOLD_DONE "\n"
    "  i=0; while [ $i -lt 60 ]; do report\n"
    "    since | grep '^State localPlayerCamera' | tail -1 | grep -q 'mode 3 ' && { step spawned$1; return; }\n"
    "    sleep 1; i=$((i + 1)); done\n"
    "  step unspawned$1\n"
    "}\n";

// Joins and spawns, has the operator's remote console run the next level
// (the sample's map list holds only the Harbour), and spawns again.
constexpr const char* c_rejoinDrive =
    "'" ORKA_KESTAL_PATH "' +game Kestal +restart 1 +playerName Rejoiner +joinServer 127.0.0.1:14567 >out.txt 2>&1 &\n"
    "spawn 1\n"
    "mark=$(( $(wc -l <out.txt) + 1 ))\n"
    "python3 ask.py 'admin.runNextLevel' >ask.txt 2>&1; step asked\n"
    "spawn 2\n" STOP_GAME_LINES;

bool haveRejoinTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool", "python3"})
    if (!haveTool(tool)) return false;
  return true;
}

// The server's next level in the same process: it tells its client that it
// restarts (with the game's reconnect password) and drops him; the client
// keeps no disconnect reason, probes until the server answers, joins the
// address again and spawns on the new round's level.
TEST(Rejoin, APlayerRejoinsTheRestartedServerByHimselfAndSpawnsAgain) {
  if (!haveRejoinTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir serverDir("run-rejoin-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyModWithLevels(serverDir, ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n");
  serverDir.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  serverDir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 2\n");
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(serverDir, serverDir.at("out.txt"));
  ASSERT_GT(server.pid, 0);
  ASSERT_TRUE(test::waitForText(serverDir.at("out.txt"), "Server game on", 120s))
      << test::readWholeFile(serverDir.at("out.txt"));

  test::TempDir clientDir("run-rejoin-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  writeShotScript(clientDir);
  clientDir.write("ask.py", c_remoteConsoleLineScript);
  clientDir.write("drive.sh", std::string(c_pointFunction) + c_spawnFunction + c_rejoinDrive);
  const int driveStatus = runDriveScriptOnXvfb(clientDir);
  const int status = server.stop();

  const std::string steps = test::readWholeFile(clientDir.at("steps.txt"));
  const std::string clientOut = test::readWholeFile(clientDir.at("out.txt"));
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const std::string all = steps + clientOut + serverOut;
  EXPECT_EQ(driveStatus, 0) << all;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << all;
  EXPECT_EQ(test::countOf(all, "Sanitizer"), 0) << all;

  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  EXPECT_EQ(test::readWholeFile(clientDir.at("ask.txt")).rfind("login 1\nsent\n", 0), 0u)
      << test::readWholeFile(clientDir.at("ask.txt"));
  // The server loaded the level again in its own process.
  EXPECT_EQ(test::countOf(serverOut, "Round over: the server loads its next level"), 1) << serverOut;
  EXPECT_EQ(test::countOf(serverOut, "Server game on kestal/levels/Harbour/"), 2) << serverOut;
  // The same program joined twice, by itself the second time, and spawned again.
  EXPECT_EQ(test::countOf(clientOut, "Client game on kestal/levels/Harbour/"), 2) << all;
  EXPECT_NE(steps.find(" spawned2\n"), std::string::npos) << all;
}

}  // namespace
}  // namespace orka::ks
