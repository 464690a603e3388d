// A player who joined the dedicated server on the sample level and spawned
// (label "run", the program on a virtual display): he is back in after his
// server restarts, and his rifle's scope narrows the view he is drawn from,
// shows its picture round it, and takes both back again; his HUD shows the
// tool tips of a jeep and of the enemy's flag beside them, and his hit
// indication when his shot hits.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/app/SoundOutput.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The drive's shell functions. "report" has the program write its state (to
// the pid its pid file names: a restarting program leaves "-1" there, which
// kill would read as every process). "spawn <n>" waits for a game to start
// after the line "mark" of the output, clicks the briefing away, picks the
// first spawn point on the spawn screen's map once the screen takes clicks
// (its pointer is shown: a client who joined during a round's pre-game gets
// it when the round starts, and a click before then is lost) and reports until the player
// looks through his soldier's eyes (camera mode 3); the step "spawned<n>" or
// "unspawned<n>". Every wait is bounded. "hold", "unhold" and "focus" do
// nothing here: a drive that shares its display with another program's
// redefines them (a click sequence held against the other's, the key going
// to its own window). "onScreen <n>" runs once the spawn screen is up, before
// the click; a drive that pictures the screen redefines it.
constexpr const char* c_spawnFunctions =
    "start=$(date +%s); step() { echo \"$(( $(date +%s) - start )) $1\" >>steps.txt; }\n"
    "hold() { :; }; unhold() { :; }; focus() { :; }; onScreen() { :; }\n"
    "report() { p=$(head -1 Kestal.pid 2>/dev/null); case $p in ''|*[!0-9]*|0|1) return;; esac\n"
    "  n=$(grep -c '^State end' out.txt); kill -USR1 $p; r=0\n"
    "  while [ $(grep -c '^State end' out.txt) -le $n ] && [ $r -lt 150 ]; do sleep 0.2; r=$((r + 1)); done; }\n"
    "mark=1; since() { tail -n +$mark out.txt; }\n"
    "waitFor() { i=0; until since | grep -q \"$1\" || [ $i -ge $(( $2 * 5 )) ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "spawn() {\n"
    "  waitFor 'Client game on' 300; step joined$1; sleep 1; point 400 300; " HOLD_OK "; unhold; sleep 1\n"
    "  waitFor 'Spawn screen opened' 60; step screen$1; sleep 2; onScreen $1\n"
    "  spawnDot() { since | awk '/^State begin/{d=\"\"; m=0} /^State menuPointer/{m=1}\n"
    "      /^State spawnGroupDot/{if (d == \"\") d = $0} END{if (m) print d}'; }\n"
    "  dot=''; i=0; while [ -z \"$dot\" ] && [ $i -lt 60 ]; do report; dot=$(spawnDot)\n"
    "    [ -z \"$dot\" ] && sleep 1; i=$((i + 1)); done\n"
    // The click waits until the pointer is on the dot and the dot stays where
    // the report before had it: on a loaded machine the map was seen to move
    // its dots after the screen's first frames, and the pointer once not to
    // follow the first move. Each such case is noted in the steps.
    "  x=$(echo $dot | cut -d' ' -f4); y=$(echo $dot | cut -d' ' -f5); i=0\n"
    "  while [ $i -lt 10 ]; do point $x $y; report; dot=$(spawnDot); at=$(since | grep '^State menuPointer' | tail -1)\n"
    "    [ \"$(echo $dot | cut -d' ' -f4,5)\" = \"$x $y\" ] && [ \"$at\" = \"State menuPointer $x $y\" ] && break\n"
    "    step \"pointer$1 $at, $dot\"; [ -n \"$dot\" ] && { x=$(echo $dot | cut -d' ' -f4); y=$(echo $dot | cut -d' ' -f5); }\n"
    "    point $((x + 4)) $y; i=$((i + 1)); done\n"
    "  " HOLD_OK "; sleep 1; focus; " HOLD_DONE "; unhold\n"
    "  i=0; while [ $i -lt 60 ]; do report\n"
    "    since | grep '^State localPlayerCamera' | tail -1 | grep -q 'mode 3 ' && { step spawned$1; return; }\n"
    "    sleep 1; i=$((i + 1)); done\n"
    "  step unspawned$1\n"
    "}\n";

bool haveSpawnTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool", "python3"})
    if (!haveTool(tool)) return false;
  return true;
}

// The dedicated server on a test copy of the sample mod (127.0.0.1, spawns
// a second after death, the operator's remote console on 4711, two seconds
// from a round's end to the next); its pid in `server`.
bool writeServerMod(test::TempDir& dir) {
  if (!dir.ok() || !copyModWithLevels(dir, "")) return false;
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n");
  dir.write("mods/Kestal/Settings/AdminSettings.con", "admin.enableRemoteConsole u p 4711\n");
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 2\n");
  // The next level is the sample level again.
  dir.write("mods/Kestal/Settings/maplist.con", "game.addLevel Harbour\ngame.setCurrentLevel Harbour\n");
  return true;
}

::testing::AssertionResult startServer(test::TempDir& dir, test::ServerProcess& server,
                                       const std::string& moreSettings = "") {
  if (!writeServerMod(dir)) return ::testing::AssertionFailure() << "server mod copy";
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  if (!moreSettings.empty()) dir.write(settings, test::readWholeFile(dir.at(settings)) + moreSettings);
  return server.start(dir);
}

// The program and the restarter beside it in a folder of the client's; the
// program's path, empty on failure.
std::string programWithRestarter(test::TempDir& dir) {
  const std::string program = programInItsOwnFolder(dir);
  std::error_code error;
  if (!program.empty())
    std::filesystem::copy_file(ORKA_BUILD_DIR + "/app/Umbrit", dir.at("game/Umbrit"), error);
  return program.empty() || error ? std::string() : program;
}

// A rejoining client's folder: the sample mod, the program beside the
// restarter, the shot script and the operator's remote console script; the
// program's path, empty on failure.
std::string rejoiningClient(test::TempDir& dir) {
  if (!dir.ok() || !copyModWithLevels(dir, "")) return std::string();
  const std::string program = programWithRestarter(dir);
  writeShotScript(dir);
  dir.write("ask.py", c_remoteConsoleLineScript);
  return program;
}

// The server's next level in the same process: it tells its client that it
// restarts (with the game's reconnect password) and drops him; the client
// keeps no disconnect reason, probes until the server answers and joins the
// address again, as his menus join (a restart of the program through the
// restarter), and spawns on the new round's level.
TEST(Rejoin, APlayerRejoinsTheRestartedServerByHimselfAndSpawnsAgain) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir serverDir("run-rejoin-server");
  test::ServerProcess server;
  ASSERT_TRUE(startServer(serverDir, server));

  test::TempDir clientDir("run-rejoin-client");
  const std::string program = rejoiningClient(clientDir);
  ASSERT_FALSE(program.empty());
  // Joins and spawns; the operator runs the next level (the server's map list
  // holds only the Harbour); spawns again; the last program is waited for.
  clientDir.write("drive.sh", std::string(c_pointFunction) + c_spawnFunctions +
                                  joinCommandLine("Rejoiner", 14567, "", program) +
                                  "spawn 1\n"
                                  "mark=$(( $(wc -l <out.txt) + 1 ))\n"
                                  "python3 ask.py 'admin.runNextLevel' >ask.txt 2>&1; step asked\n"
                                  "spawn 2\n" STOP_GAME_LINES
                                  "i=0; while kill -0 $p 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n");
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server);
  const std::string &steps = run.steps, &clientOut = run.clientOut, &serverOut = run.serverOut, &all = run.all;

  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  EXPECT_EQ(test::readWholeFile(clientDir.at("ask.txt")).rfind("login 1\nsent\n", 0), 0u)
      << test::readWholeFile(clientDir.at("ask.txt"));
  // The server loaded the level again in its own process.
  EXPECT_EQ(test::countOf(serverOut, "Round over: the server loads its next level"), 1) << serverOut;
  EXPECT_EQ(test::countOf(serverOut, "Server game on kestal/levels/Harbour/"), 2) << serverOut;
  // The wait for the server needs no socket layer of the ended session.
  EXPECT_EQ(clientOut.find("Wait for server failed."), std::string::npos) << all;
  // The client joined again by itself, and spawned; both its programs ended in order.
  EXPECT_EQ(test::countOf(clientOut, "Client game on kestal/levels/Harbour/"), 2) << all;
  EXPECT_NE(steps.find(" spawned2\n"), std::string::npos) << all;
  EXPECT_EQ(test::countOf(clientOut, "Shutdown complete"), 2) << all;
}

// A server with a join password, and a player started as a restart to join
// it leaves him ("+password"): he joins at once, the password prompt never
// shows, and he spawns. Then the HUD's stance follows his soldier's: lying,
// standing again, crouching.
TEST(Rejoin, APasswordOnTheCommandLineJoinsAProtectedServerWithoutThePromptAndTheStanceShows) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir serverDir("run-password-server");
  test::ServerProcess server;
  ASSERT_TRUE(startServer(serverDir, server, "game.serverPassword \"s3cret\"\n"));

  test::TempDir clientDir("run-password-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  // "pose <name>" keeps the last report's stance under the name; "waitPose <n>"
  // reports until the stance is n (up to 20 reports). The lie key lays him
  // down and stands him up again; then the crouch key, held, crouches him.
  // (The sample soldier's crouch-to-lie and lie-to-crouch moves end standing.)
  clientDir.write("drive.sh",
                  std::string(c_pointFunction) + c_keyFunction + c_spawnFunctions +
                      joinCommandLine("Guest", 14567, " +isInternet 0 +password s3cret") +
                      "pose() { echo \"$1 $(grep '^State soldierPose' out.txt | tail -1)\" >>poses.txt; }\n"
                      "waitPose() { i=0; while [ $i -lt 20 ]; do report\n"
                      "  grep '^State soldierPose' out.txt | tail -1 | grep -q \"Pose $1\\$\" && return; "
                      "i=$((i + 1)); sleep 0.5; done; }\n"
                      "spawn 1\n"
                      "sleep 1; report; pose standing\n"
                      "key z; waitPose 2; pose lying\n"
                      "key z; waitPose 0; pose up\n"
                      "xdotool keydown x; sleep 1.5; report; pose crouching; xdotool keyup x; step posed\n"
                      STOP_GAME_LINES);
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server, {"poses.txt"});
  const std::string &steps = run.steps, &clientOut = run.clientOut, &all = run.all;
  const std::string poses = test::readWholeFile(clientDir.at("poses.txt"));
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << all;
  // In at once: one join, no prompt in any report.
  EXPECT_EQ(test::countOf(clientOut, "Client game on kestal/levels/Harbour/"), 1) << all;
  EXPECT_EQ(test::countOf(clientOut, "State showPassword 1"), 0) << all;
  EXPECT_NE(clientOut.find("State showPassword 0"), std::string::npos) << all;
  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  EXPECT_NE(poses.find("standing State soldierPose 0\n"), std::string::npos) << poses;
  EXPECT_NE(poses.find("lying State soldierPose 2\n"), std::string::npos) << poses;
  EXPECT_NE(poses.find("up State soldierPose 0\n"), std::string::npos) << poses;
  EXPECT_NE(poses.find("crouching State soldierPose 1\n"), std::string::npos) << poses;
}

// The dedicated server of a HUD test on the sample level as `level` edits
// it, on a game port of the test's own and without the operator's console
// (the rejoin tests keep 14567 and 4711).
::testing::AssertionResult startLevelServer(test::TempDir& dir, test::ServerProcess& server, int port,
                                            const std::function<::testing::AssertionResult(test::TempDir&)>& level) {
  if (!writeServerMod(dir)) return ::testing::AssertionFailure() << "server mod copy";
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverPort " + std::to_string(port) + "\n");
  dir.write("mods/Kestal/Settings/AdminSettings.con", "");
  if (::testing::AssertionResult edited = level(dir); !edited) return edited;
  return server.start(dir);
}

// ---- the in-game pages as a player sees them ----

// Pixels of the region that differ from its mean by more than 60 in some channel.
int standingOut(const Image& image, const ReadRegion& region) {
  double mean[3] = {0, 0, 0};
  const int n = (region.x1 - region.x0) * (region.y1 - region.y0);
  for (int y = region.y0; y < region.y1; ++y)
    for (int x = region.x0; x < region.x1; ++x)
      for (int c = 0; c < 3; ++c) mean[c] += image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3 + c];
  for (double& m : mean) m /= n;
  int count = 0;
  for (int y = region.y0; y < region.y1; ++y)
    for (int x = region.x0; x < region.x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(p[c] - mean[c]) > 60;
      count += differs ? 1 : 0;
    }
  return count;
}

// Pixels of pure white in the part of the shot from (x0, y0) to (x1, y1).
int whitePixels(const Image& image, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      count += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 1 : 0;
    }
  return count;
}

// Every region of the page drawn on the shot, each said by name on failure.
void expectRegionsRead(const Image& shot, const std::vector<ReadRegion>& regions, const std::string& page) {
  ASSERT_EQ(shot.width, 800) << page;
  ASSERT_EQ(shot.height, 600) << page;
  for (const ReadRegion& region : regions)
    EXPECT_GE(standingOut(shot, region), region.least) << page << ": the " << region.name << " is empty";
}

// The player's tool tips switched on in the copy: in the presets a new
// profile starts from and in the profiles a run of the checkout left.
void switchToolTipsOn(test::TempDir& dir) {
  const std::string on = "game.setToolTip 1\ngame.setRadioToolTip 0\n";
  for (const char* level : {"Low", "Medium", "High"}) {
    const std::string file = std::string("mods/Kestal/Settings/Default/GeneralOptions") + level + ".con";
    dir.write(file, test::readWholeFile(dir.at(file)) + on);
  }
  for (const char* profile : {"Default", "Custom"}) {
    const std::string file = std::string("mods/Kestal/Settings/Profiles/") + profile + "/GeneralOptions.con";
    if (std::filesystem::exists(dir.at(file))) dir.write(file, test::readWholeFile(dir.at(file)) + on);
  }
}

// The sample level with each side's two spawn points four units either side
// of its jeep's spawner (450/530 and 574/530), and a capture-the-flag flag of
// the other side 13 units ahead of the jeep (its base hands it out only
// within a unit of itself; the flag's reach is 6).
::testing::AssertionResult spawnBesideTheJeeps(test::TempDir& dir) {
  return repackSampleLevel(dir, [](const std::string& name, std::string text) {
    if (name != "StaticObjects.con") return text;
    for (const auto& [from, to] : {std::pair{"440/10/512", "446/10/530"}, std::pair{"440/10/500", "454/10/530"},
                                   std::pair{"584/10/512", "570/10/530"}, std::pair{"584/10/524", "578/10/530"}}) {
      const size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, std::string(from).size(), to);
    }
    for (const auto& [side, team, x] : {std::tuple{"Allied", 2, 450}, std::tuple{"Axis", 1, 574}}) {
      const std::string flag = std::string("Test") + side + "Flag";
      text += "ObjectTemplate.create Flag " + flag + "\nObjectTemplate.networkableInfo KitInfo\n"
              "ObjectTemplate.teamChange 1\nObjectTemplate.radius 6\n"
              "ObjectTemplate.create FlagBase " + flag + "Base\nObjectTemplate.team " + std::to_string(team) +
              "\nObjectTemplate.flagTemplate " + flag + "\nObjectTemplate.radius 1\n"
              "Object.create " + flag + "Base\nObject.absolutePosition " + std::to_string(x) + "/10/543\n";
    }
    return text;
  });
}

// A player with tool tips on spawns four units beside his side's jeep, under
// the game's entry tip, which the HUD's tips give way to. He closes the
// game's tips with the tool-tip key and steps forward, away from the jeep, up
// to the other side's flag: the HUD shows him tool tip 24, the enemy flag's.
// He steps back beside the jeep: it shows him tool tip 23, the one of a
// vehicle he can get into.
TEST(HudToolTips, APlayerIsShownTheEnemyFlagsToolTipAtTheFlagAndTheVehicleToolTipAtAJeep) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14588)) GTEST_SKIP() << "UDP port 14588 is already taken on this machine";
  test::TempDir serverDir("run-tooltip-server");
  test::ServerProcess server;
  ASSERT_TRUE(startLevelServer(serverDir, server, 14588, spawnBesideTheJeeps));

  test::TempDir clientDir("run-tooltip-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  ASSERT_TRUE(spawnBesideTheJeeps(clientDir));
  switchToolTipsOn(clientDir);
  writeShotScript(clientDir);
  // "seen <label>" keeps the last report's tool tip and soldier lines under
  // the label; "walk <key>" holds the key for two seconds.
  clientDir.write("drive.sh",
                  std::string(c_pointFunction) + c_keyFunction + c_spawnFunctions +
                      joinCommandLine("Guest", 14588, " +isInternet 0") +
                      "seen() { echo \"$1 $(since | grep '^State toolTip' | tail -1) "
                      "$(since | grep '^State ownSoldier' | tail -1 | sed 's/.* at /at /')\" >>seen.txt; }\n"
                      "walk() { xdotool keydown $1; sleep 2; xdotool keyup $1; sleep 0.5; }\n"
                      "spawn 1\n"
                      "sleep 1; report; seen spawned\n"
                      "n=0; while [ $n -lt 4 ] && since | grep '^State toolTip' | tail -1 | grep -q 'showing 1'; do\n"
                      "  key h; report; n=$((n + 1)); done\n"
                      "seen closed\n"
                      "walk w\n"
                      "i=0; while [ $i -lt 10 ]; do report\n"
                      "  since | grep '^State toolTip' | tail -1 | grep -q '^State toolTip 24 showing 1' && break\n"
                      "  sleep 0.5; i=$((i + 1)); done\n"
                      "seen flag; sh shot.sh flag.ppm\n"
                      "walk s\n"
                      "i=0; while [ $i -lt 20 ]; do report\n"
                      "  since | grep '^State toolTip' | tail -1 | grep -q '^State toolTip 23 showing 1' && break\n"
                      "  sleep 0.5; i=$((i + 1)); done\n"
                      "seen back\n"
                      STOP_GAME_LINES);
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server);
  const std::string &steps = run.steps, &all = run.all;
  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  const std::string seen = test::readWholeFile(clientDir.at("seen.txt"));
  // Under the game's tips, then none, then the enemy flag's, then the vehicle's.
  EXPECT_NE(seen.find("spawned State toolTip 0 showing 1"), std::string::npos) << seen << all;
  EXPECT_NE(seen.find("closed State toolTip"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("closed State toolTip 23"), std::string::npos) << seen;
  EXPECT_NE(seen.find(" showing 0 ", seen.find("closed ")), std::string::npos) << seen;
  EXPECT_NE(seen.find("flag State toolTip 24 showing 1"), std::string::npos) << seen << all;
  EXPECT_NE(seen.find("back State toolTip 23 showing 1"), std::string::npos) << seen << all;
  // The flag's tip is drawn on its panel under the tickets.
  expectRegionsRead(readPpm(clientDir.at("flag.ppm")), {{"tool tip", 200, 40, 600, 116, 150}}, "the HUD at the flag");
}

// The sample level with each side's spawn points eight units behind its
// jeep, which its spawner gives to the side.
::testing::AssertionResult spawnBehindTheSidesJeeps(test::TempDir& dir) {
  return repackSampleLevel(dir, [](const std::string& name, std::string text) {
    const auto replace = [&text](const std::string& from, const std::string& to) {
      const size_t at = text.find(from);
      if (at != std::string::npos) text.replace(at, from.size(), to);
    };
    if (name == "StaticObjects.con") {
      replace("440/10/512", "450/10/522");
      replace("440/10/500", "450/10/522");
      replace("584/10/512", "574/10/522");
      replace("584/10/524", "574/10/522");
    } else if (name == "objects/Vehicles.con") {
      for (const char* team : {"1", "2"}) {
        const std::string line = std::string("ObjectTemplate.setObjectTemplate ") + team + " Jeep\n";
        replace(line, line + "ObjectTemplate.teamOnVehicle 1\n");
      }
    }
    return text;
  });
}

// A player lies down eight units behind his side's jeep and fires his rifle
// into it: the server tells him of his hit and his HUD shows the hit
// indication, which it did not before the shot; the jeep lost hit points.
TEST(HitIndication, APlayersShotIntoHisSidesJeepShowsHimHisHitIndication) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14589)) GTEST_SKIP() << "UDP port 14589 is already taken on this machine";
  test::TempDir serverDir("run-hit-server");
  test::ServerProcess server;
  ASSERT_TRUE(startLevelServer(serverDir, server, 14589, spawnBehindTheSidesJeeps));

  test::TempDir clientDir("run-hit-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  ASSERT_TRUE(spawnBehindTheSidesJeeps(clientDir));
  // "seen <label>" keeps the last report's hit indication and the jeeps'
  // lines; each shot is one press of a fifth of a second, reported at once.
  clientDir.write("drive.sh",
                  std::string(c_pointFunction) + c_keyFunction + c_spawnFunctions +
                      joinCommandLine("Guest", 14589, " +isInternet 0") +
                      "seen() { echo \"$1 $(since | grep '^State hitIndication' | tail -1)\" >>seen.txt; "
                      "since | awk '/^State begin/{j=\"\"} /^State object Jeep/{j=j $0 \"; \"} "
                      "END{print \"jeeps \" j}' "
                      ">>seen.txt; }\n"
                      "spawn 1\n"
                      "key z; i=0; while [ $i -lt 20 ]; do report\n"
                      "  since | grep '^State soldierPose' | tail -1 | grep -q 'Pose 2$' && break; "
                      "sleep 0.5; i=$((i + 1)); done\n"
                      "sleep 1; report; seen lying\n"
                      "n=0; while [ $n -lt 8 ]; do\n"
                      "  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.1; report; seen shot$n\n"
                      "  since | grep '^State hitIndication' | tail -1 | grep -qv 'Indication 0$' && break\n"
                      "  sleep 1.5; n=$((n + 1)); done\n"
                      STOP_GAME_LINES);
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server);
  const std::string &steps = run.steps, &all = run.all;
  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  const std::string seen = test::readWholeFile(clientDir.at("seen.txt"));
  EXPECT_NE(seen.find("lying State hitIndication 0\n"), std::string::npos) << seen << all;
  // A shot showed the indication (its seconds left, above 0), and a jeep took the hit.
  std::istringstream lines(seen);
  std::string line;
  float shown = 0.0f;
  while (std::getline(lines, line)) {
    const size_t at = line.find("State hitIndication ");
    if (line.rfind("shot", 0) == 0 && at != std::string::npos)
      shown = std::max(shown, std::stof(line.substr(at + 20)));
  }
  EXPECT_GT(shown, 0.0f) << seen;
  const size_t last = seen.rfind("jeeps ");
  ASSERT_NE(last, std::string::npos) << seen;
  float lowest = 1.0e9f;
  for (size_t at = seen.find(" hp ", last); at != std::string::npos; at = seen.find(" hp ", at + 4))
    lowest = std::min(lowest, std::stof(seen.substr(at + 4)));
  EXPECT_LT(lowest, 300.0f) << seen;
}

// A drive whose program shares the display with another program's: "point"
// finds the window of the program its pid file names, moves it to its own
// place on the screen (left edge "slot") and gives it the keyboard (a window
// shown later takes it, one that goes leaves it to none), all under the
// display's lock ("LOCK"), which "unhold" lets go; "focus" gives the keyboard
// back to the drive's window before a key. A point it cannot place (no window,
// no spot) is skipped: the shell would end on its arithmetic.
constexpr const char* c_sharedDisplayFunctions =
    "hold() { [ -n \"$held\" ] && return; exec 9>>\"$LOCK\"; flock -w 120 9; held=1; }\n"
    "unhold() { [ -z \"$held\" ] && return; flock -u 9; held=''; }\n"
    "window() { p=$(head -1 Kestal.pid 2>/dev/null); case $p in ''|*[!0-9]*|0|1) return;; esac\n"
    "  for w in $(xdotool search --onlyvisible --pid $p 2>/dev/null); do\n"
    "    xwininfo -id $w | grep -q 'Width: 800' && { echo $w; return; }; done; }\n"
    "focus() { w=$(window); [ -n \"$w\" ] && xdotool windowfocus $w 2>/dev/null; sleep 0.2; }\n"
    "point() { hold; w=$(window); [ -z \"$w\" ] || [ -z \"$2\" ] && return\n"
    "  xdotool windowmove $w $slot 0 2>/dev/null; focus\n"
    "  ox=$(xwininfo -id $w | awk '/Absolute upper-left X/{print $4}')\n"
    "  oy=$(xwininfo -id $w | awk '/Absolute upper-left Y/{print $4}')\n"
    "  [ -z \"$ox\" ] || [ -z \"$oy\" ] && return\n"
    "  xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 0.5; }\n"
    // Each program of the drive's (a restart makes a new one) waits for the
    // keyboard before it runs on, right after its renderer's set-up lines; a
    // focus given as its window came up has been lost to the other program's.
    // "keeper <file>" gives the window the keyboard while the program waits
    // there, until the file exists.
    "keeper() { until [ -e \"$1\" ]; do\n"
    "  tail -1 out.txt 2>/dev/null | grep -q 'FullScreen_PresentationInterval' && w=$(window) && [ -n \"$w\" ] &&\n"
    "    { hold; xdotool windowmove $w $slot 0 2>/dev/null; focus; unhold; sleep 1; }\n"
    "  sleep 0.5; done; }\n"
    // "launch <line> <program and arguments>" starts the program into out.txt
    // and waits (5 minutes at most) for the line or the program's end. A
    // program whose renderer could not start (a loaded machine's virtual
    // display has refused its window a GL context, EGL_BAD_MATCH, on the
    // display's first window too) is started again, twice at most, its output
    // kept in "refused<n>.txt": the test is of the session, not the display.
    "launch() { ready=$1; shift; n=0; while :; do \"$@\" >out.txt 2>&1 & game=$!\n"
    "  i=0; until grep -q \"$ready\" out.txt || ! kill -0 $game 2>/dev/null || [ $i -ge 1500 ]; do\n"
    "    sleep 0.2; i=$((i + 1)); done\n"
    "  kill -0 $game 2>/dev/null || ! grep -q 'The program could not start' out.txt || [ $n -ge 2 ] && return\n"
    "  wait $game; n=$((n + 1)); mv out.txt refused$n.txt; done; }\n";

// A server that restarts its program for the next level: the listen server
// (hosted as the create-game page hosts) hands over to the restarter, which
// ends its process and starts the program again with the game's reconnect
// password. Its client, who spawned, is told of the restart and dropped,
// keeps no disconnect reason, probes until the new process answers, joins it
// by himself, is given his player there and spawns again. Both programs run
// on one virtual display, their windows side by side.
TEST(Rejoin, APlayerRejoinsAServerWhoseProgramTheRestarterStartedAgain) {
  if (!haveSpawnTools() || !haveTool("flock")) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir serverDir("run-rejoin-restarted-server");
  ASSERT_TRUE(writeServerMod(serverDir));
  const std::string serverProgram = programWithRestarter(serverDir);
  ASSERT_FALSE(serverProgram.empty());
  test::TempDir clientDir("run-rejoin-restarted-client");
  const std::string program = rejoiningClient(clientDir);
  ASSERT_FALSE(program.empty());
  const std::string shared = std::string(c_pointFunction) + c_spawnFunctions + c_sharedDisplayFunctions +
                             "LOCK='" + clientDir.at("display.lock") + "'\n";

  // The restarter's start signal in a folder of the server's own: the client's
  // restart never takes or deletes the server's. The host spawns in each of
  // his programs. The server runs until the client's drive leaves "stop" (10
  // minutes at most); "pids.txt" gets the first program's id and the one that
  // serves at the end.
  std::string hostSpawn = shared;
  hostSpawn.replace(hostSpawn.find("Client game on"), 14, "Server game on");
  serverDir.write("drive.sh", hostSpawn + "slot=0\n"
                              "export XDG_CONFIG_HOME=\"$PWD/config\"; mkdir -p config\n"
                              "keeper kept &\n"
                              "launch 'Server game on' '" + serverProgram + "' +game Kestal +restart 1 +hostServer 1\n"
                              "echo $! >pids.txt\n"
                              "spawn 1\n"
                              "mark=$(( $(wc -l <out.txt) + 1 ))\n"
                              "spawn 2\n"
                              "i=0; until [ -e stop ] || [ $i -ge 3000 ]; do sleep 0.2; i=$((i + 1)); done\n"
                              "p=$(head -1 Kestal.pid 2>/dev/null); case $p in ''|*[!0-9]*|0|1) p='';; esac\n"
                              "echo $p >>pids.txt\n"
                              "[ -n \"$p\" ] && kill -TERM $p\n"
                              "i=0; while [ -n \"$p\" ] && kill -0 $p 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
                              "[ -n \"$p\" ] && kill -0 $p 2>/dev/null && { kill -KILL $p; echo killed >>pids.txt; }\n"
                              ": >kept; wait\n");
  // The client's drive runs the server's beside it and joins once it serves;
  // it spawns, the operator runs the next level, he spawns again.
  clientDir.write("drive.sh", shared + "slot=820\n"
                              "(cd '" + serverDir.str() + "' && sh drive.sh >/dev/null 2>&1) &\n"
                              "host=$!\n"
                              "i=0; until grep -q 'Server game on' '" + serverDir.at("out.txt") +
                              "' 2>/dev/null || [ $i -ge 1500 ]; do sleep 0.2; i=$((i + 1)); done\n"
                              "keeper kept &\n"
                              "launch 'Client game on' '" + program +
                              "' +game Kestal +restart 1 +playerName Rejoiner +joinServer 127.0.0.1:14567\n"
                              "spawn 1\n"
                              "mark=$(( $(wc -l <out.txt) + 1 ))\n"
                              "python3 ask.py 'admin.runNextLevel' >ask.txt 2>&1; step asked\n"
                              "spawn 2\n" STOP_GAME_LINES
                              "i=0; while kill -0 $p 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
                              ": >kept; : >'" + serverDir.at("stop") + "'\n"
                              "wait $host\n");
  const int driveStatus = runDriveScriptOnXvfb(clientDir, "1700x700x24");

  const std::string steps = test::readWholeFile(clientDir.at("steps.txt"));
  const std::string hostSteps = test::readWholeFile(serverDir.at("steps.txt"));
  const std::string clientOut = test::readWholeFile(clientDir.at("out.txt"));
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const std::string all = steps + clientOut + "---- server\n" + hostSteps + serverOut;
  EXPECT_EQ(driveStatus, 0) << all;
  EXPECT_EQ(test::countOf(all, "Sanitizer"), 0) << all;

  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  EXPECT_NE(hostSteps.find(" spawned1\n"), std::string::npos) << all;
  EXPECT_EQ(test::readWholeFile(clientDir.at("ask.txt")).rfind("login 1\nsent\n", 0), 0u)
      << test::readWholeFile(clientDir.at("ask.txt"));
  // A new process served the level: the restarter met no fault, the first
  // program is gone, and both programs ended in order.
  std::istringstream pids(test::readWholeFile(serverDir.at("pids.txt")));
  std::string first, last, killed;
  pids >> first >> last >> killed;
  EXPECT_FALSE(first.empty() || last.empty() || first == last) << test::readWholeFile(serverDir.at("pids.txt"));
  EXPECT_EQ(killed, "") << serverOut;
  EXPECT_EQ(serverOut.find("Round over: the server loads its next level"), std::string::npos) << serverOut;
  EXPECT_EQ(serverOut.find("Umbrit: "), std::string::npos) << serverOut;
  EXPECT_EQ(test::countOf(serverOut, "Server game on kestal/levels/Harbour/"), 2) << serverOut;
  EXPECT_EQ(test::countOf(serverOut, "Shutdown complete"), 2) << serverOut;
  // The client waited without a reason shown, joined the new program by
  // itself, was given his player there and spawned again.
  EXPECT_EQ(clientOut.find("Wait for server failed."), std::string::npos) << all;
  EXPECT_EQ(test::countOf(clientOut, "Client game on kestal/levels/Harbour/"), 2) << all;
  EXPECT_NE(steps.find(" spawned2\n"), std::string::npos) << all;
  EXPECT_EQ(test::countOf(clientOut, "Shutdown complete"), 2) << all;
}

// The field of view and the HUD's scope of a "views.txt" entry ("<label>
// <camera line> | <scope line>"); -1 when absent.
struct View {
  float fov = -1.0f;
  int scope = -1;
};

View viewOf(const std::string& views, const std::string& label) {
  View view;
  const size_t at = views.find(label + " State localPlayerCamera ");
  if (at == std::string::npos) return view;
  const std::string line = views.substr(at, views.find('\n', at) - at);
  const size_t fov = line.find(" fov ");
  if (fov != std::string::npos) view.fov = std::stof(line.substr(fov + 5));
  const size_t scope = line.find("State scope ");
  if (scope != std::string::npos) view.scope = std::stoi(line.substr(scope + 12));
  return view;
}

// The share of the shot's pixels between `from` and `to` pixels from its
// centre that are black or nearly so; 1 for a shot with none there.
double darkShare(const Image& shot, double from, double to) {
  int all = 0, dark = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const double distance = std::hypot(x + 0.5 - shot.width / 2.0, y + 0.5 - shot.height / 2.0);
      if (distance < from || distance >= to) continue;
      const uint8_t* pixel = &shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
      ++all;
      dark += std::max({pixel[0], pixel[1], pixel[2]}) <= 24 ? 1 : 0;
    }
  return all ? double(dark) / all : 1.0;
}

// The spawned player's rifle (its alternate fire zooms to 0.35 through the
// scope): a right-click narrows the view he is drawn from to the rifle's
// field of view and the HUD shows the scope; a second one takes both back.
// Each click is one press of a quarter second, made once: a press that
// zoomed and unzoomed again, or did nothing, fails the test.
TEST(WeaponView, TheRiflesScopeNarrowsThePlayersViewToItsFieldOfViewAndASecondClickWidensIt) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  if (tcpConnects(4711)) GTEST_SKIP() << "TCP port 4711 is already taken on this machine";
  test::TempDir serverDir("run-scope-server");
  test::ServerProcess server;
  ASSERT_TRUE(startServer(serverDir, server));

  test::TempDir clientDir("run-scope-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  writeShotScript(clientDir);
  // "settle" reports until two reports in a row give the same field of view
  // and scope (at most 20); "scoped <n>" reports until the HUD shows scope <n>
  // (at most 30 reports: a loaded machine is slow to follow).
  clientDir.write(
      "drive.sh",
      std::string(c_pointFunction) + c_spawnFunctions + joinCommandLine("Sniper", 14567) +
          "spawn 1\n"
          "i=0; while [ $i -lt 30 ]; do report\n"
          "  grep '^State ownSoldier' out.txt | tail -1 | grep -qv 'item -1 ' && break; sleep 1; i=$((i + 1)); done\n"
          "view() { echo \"$(grep '^State localPlayerCamera' out.txt | tail -1) | $(grep '^State scope' out.txt | "
          "tail -1)\"; }\n"
          "settle() { last=''; i=0; while [ $i -lt 20 ]; do report; v=$(view); [ \"$v\" = \"$last\" ] && break\n"
          "  last=$v; sleep 0.5; i=$((i + 1)); done; }\n"
          "look() { echo \"$1 $(view)\" >>views.txt; }\n"
          "scoped() { i=0; while [ $i -lt 30 ]; do report; grep '^State scope' out.txt | tail -1 | grep -q \"scope $1\" "
          "&& return 0; sleep 0.5; i=$((i + 1)); done; return 1; }\n"
          "alt() { xdotool mousedown 3; sleep 0.25; xdotool mouseup 3; }\n"
          "settle; look before\n"
          "alt; scoped 1; step zoomed; settle; look zoomed; sh shot.sh zoomed.ppm\n"
          "alt; scoped 0; step unzoomed; settle; look unzoomed; sh shot.sh unzoomed.ppm\n"
          STOP_GAME_LINES);
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server, {"views.txt"});
  const std::string &steps = run.steps, &all = run.all;
  const std::string views = test::readWholeFile(clientDir.at("views.txt"));
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << all;
  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;

  const View before = viewOf(views, "before"), zoomed = viewOf(views, "zoomed"), unzoomed = viewOf(views, "unzoomed");
  EXPECT_GT(before.fov, 0.5f) << views;
  EXPECT_EQ(before.scope, 0) << views;
  EXPECT_NEAR(zoomed.fov, 0.35f, 0.001f) << views;
  EXPECT_EQ(zoomed.scope, 1) << views;
  EXPECT_NEAR(unzoomed.fov, before.fov, 0.001f) << views;
  EXPECT_EQ(unzoomed.scope, 0) << views;

  // The scope's picture while zoomed: black all round its window (a circle of
  // 281 pixels about the window's centre; the minimap and the HUD's texts
  // stay over it), the scene inside it; unzoomed the scene is seen out to the
  // edges.
  const Image zoomedShot = readPpm(clientDir.at("zoomed.ppm")), unzoomedShot = readPpm(clientDir.at("unzoomed.ppm"));
  ASSERT_EQ(zoomedShot.width, 800);
  ASSERT_EQ(unzoomedShot.width, 800);
  const double zoomedOutside = darkShare(zoomedShot, 300, 1000), unzoomedOutside = darkShare(unzoomedShot, 300, 1000);
  const double zoomedInside = darkShare(zoomedShot, 0, 260);
  EXPECT_GT(zoomedOutside, 0.75) << zoomedOutside;
  EXPECT_LT(zoomedInside, 0.25) << zoomedInside;
  EXPECT_LT(unzoomedOutside, 0.25) << unzoomedOutside;
}

// A player joins the dedicated server: the spawn screen shows him his team,
// the kits by name, the spawn points on the map with the hint how to spawn,
// and the time to the next spawn; spawned, his HUD shows the rifle's
// cross-hair at the centre, his health, his rounds and magazines and both
// teams' tickets at the top; held, the scoreboard key shows both
// teams on a panel under column headers; Escape opens the in-game menu with
// Resume at its top and Disconnect above Exit. Each page against a golden
// shot the program made, over the parts a player reads.
TEST(InGamePages, TheSpawnScreenTheHudAndTheScoreboardShowWhatAPlayerReads) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14683)) GTEST_SKIP() << "UDP port 14683 is already taken on this machine";
  test::TempDir serverDir("run-pages-server");
  test::ServerProcess server;
  ASSERT_TRUE(startLevelServer(serverDir, server, 14683,
                               [](test::TempDir&) { return ::testing::AssertionSuccess(); }));
  test::TempDir clientDir("run-pages-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  writeShotScript(clientDir);
  // The spawn screen's shot before the click, the HUD's once the soldier
  // holds his rifle, the scoreboard's while its key is held, the in-game
  // menu's after Escape.
  clientDir.write(
      "drive.sh",
      std::string(c_pointFunction) + c_spawnFunctions + joinCommandLine("Reader", 14683, " +isInternet 0") +
          "onScreen() { point 276 545; sleep 1; sh shot.sh spawn.ppm; step spawnShot; }\n"
          "spawn 1\n"
          "i=0; while [ $i -lt 30 ]; do report\n"
          "  since | grep '^State ownSoldier' | tail -1 | grep -qv 'item -1 ' && break; sleep 1; i=$((i + 1)); done\n"
          "point 276 545; sleep 2; sh shot.sh hud.ppm; step hudShot\n"
          "xdotool keydown Tab; sleep 2; sh shot.sh score.ppm; xdotool keyup Tab; step scoreShot\n"
          "sleep 1; xdotool keydown Escape; sleep 0.25; xdotool keyup Escape; sleep 2; sh shot.sh menu.ppm; step menuShot\n"
          STOP_GAME_LINES);
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server);
  const std::string &steps = run.steps, &all = run.all;
  ASSERT_NE(steps.find(" spawnShot\n"), std::string::npos) << all;
  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  ASSERT_NE(steps.find(" scoreShot\n"), std::string::npos) << all;

  // The team the server gives the player varies, and with it which team
  // button is framed and which list holds his row: those parts are read,
  // not compared.
  const std::vector<ReadRegion> spawnGolden = {{"team heading", 16, 38, 264, 58, 40},
                                               {"kit list", 16, 126, 264, 286, 400},
                                               {"respawn time", 16, 298, 264, 320, 40},
                                               {"spawn hint", 284, 552, 788, 588, 150}};
  std::vector<ReadRegion> spawnRegions = spawnGolden;
  spawnRegions.push_back({"team buttons", 16, 60, 264, 92, 150});
  const std::vector<ReadRegion> hudRegions = {{"cross-hair", 384, 284, 416, 316, 20},
                                              {"health", 10, 540, 210, 590, 150},
                                              {"ammunition", 590, 540, 790, 590, 100},
                                              {"tickets", 290, 4, 510, 32, 100}};
  const std::vector<ReadRegion> scoreGolden = {{"title", 30, 56, 600, 80, 60},
                                               {"column headers", 30, 86, 600, 108, 150}};
  std::vector<ReadRegion> scoreRegions = scoreGolden;
  scoreRegions.push_back({"players", 30, 112, 600, 520, 60});
  const std::vector<ReadRegion> menuRegions = {{"title and resume", 96, 48, 300, 130, 150},
                                               {"disconnect and exit", 96, 500, 300, 550, 150}};
  const Image spawnShot = readPpm(clientDir.at("spawn.ppm")), hudShot = readPpm(clientDir.at("hud.ppm")),
              scoreShot = readPpm(clientDir.at("score.ppm"));
  expectRegionsRead(spawnShot, spawnRegions, "the spawn screen");
  expectRegionsRead(hudShot, hudRegions, "the HUD");
  expectRegionsRead(scoreShot, scoreRegions, "the scoreboard");
  // The message lines above the bottom are read, not scrolled: no thumb
  // stands at their right edge (it stood there as a white bar over the view).
  EXPECT_EQ(whitePixels(hudShot, 506, 420, 522, 460), 0) << "a bar at the message lines' right edge";
  ASSERT_NE(steps.find(" menuShot\n"), std::string::npos) << all;
  expectRegionsRead(readPpm(clientDir.at("menu.ppm")), menuRegions, "the in-game menu");
  expectPageMatchesGolden(clientDir.at("spawn.ppm"), "InGameSpawnScreen", spawnGolden);
  expectPageMatchesGolden(clientDir.at("hud.ppm"), "InGameHud", hudRegions);
  expectPageMatchesGolden(clientDir.at("score.ppm"), "InGameScoreboard", scoreGolden);
  expectPageMatchesGolden(clientDir.at("menu.ppm"), "InGameMenu", menuRegions);
}

// The sample level with both of each side's spawn points a unit and a half
// from its jeep's driver's entry (the jeeps stand at 450/530 and 574/530,
// turned apart: the Allies' driver gets in at the west side, the Axis' at the
// east), well within the entry's reach of 3.
::testing::AssertionResult spawnAtTheJeepsDoors(test::TempDir& dir) {
  return moveSpawnPoints(dir, {{"440/10/512", "447.5/10/530"},
                               {"440/10/500", "447.5/10/530"},
                               {"584/10/512", "576.5/10/530"},
                               {"584/10/524", "576.5/10/530"}});
}

// A player spawned at his side's jeep's door gets in with a tap of the use
// key (held for a second, the key would take him out again): his HUD shows
// the vehicle's panel (its name, its health bar and who sits in it) above his
// own health, with his rounds and the tickets; against a golden shot over the
// vehicle's panel.
TEST(InGamePages, InAVehicleTheHudShowsTheVehiclesHealthAndSeats) {
  if (!haveSpawnTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  if (udpPortListed(14684)) GTEST_SKIP() << "UDP port 14684 is already taken on this machine";
  test::TempDir serverDir("run-vehicle-hud-server");
  test::ServerProcess server;
  ASSERT_TRUE(startLevelServer(serverDir, server, 14684, spawnAtTheJeepsDoors));
  test::TempDir clientDir("run-vehicle-hud-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  ASSERT_TRUE(spawnAtTheJeepsDoors(clientDir));
  writeShotScript(clientDir);
  // The use key tapped beside the jeep; the shot once the view has settled on
  // the seat.
  clientDir.write(
      "drive.sh",
      std::string(c_pointFunction) + c_spawnFunctions + joinCommandLine("Driver", 14684, " +isInternet 0") +
          "spawn 1\n"
          "point 276 545; sleep 2; report; xdotool keydown e; sleep 0.25; xdotool keyup e; sleep 4\n"
          "sh shot.sh vehicle.ppm; step vehicleShot; report\n"
          STOP_GAME_LINES);
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server);
  const std::string &steps = run.steps, &clientOut = run.clientOut, &all = run.all;
  ASSERT_NE(steps.find(" spawned1\n"), std::string::npos) << all;
  ASSERT_NE(steps.find(" vehicleShot\n"), std::string::npos) << all;
  // Where he and the jeeps stood before and after the use key, for a failure.
  std::string placed, line;
  std::istringstream lines(clientOut);
  while (std::getline(lines, line))
    if (line.rfind("State ownSoldier", 0) == 0 || line.rfind("State object Jeep", 0) == 0) placed += line + "\n";
  SCOPED_TRACE(placed);
  const std::vector<ReadRegion> vehicleGolden = {{"vehicle's name and health", 10, 440, 210, 482, 120}};
  std::vector<ReadRegion> vehicleRegions = vehicleGolden;
  vehicleRegions.push_back({"vehicle's seats", 10, 484, 210, 536, 30});
  vehicleRegions.push_back({"health", 10, 540, 210, 590, 150});
  vehicleRegions.push_back({"tickets", 290, 4, 510, 32, 100});
  expectRegionsRead(readPpm(clientDir.at("vehicle.ppm")), vehicleRegions, "the HUD in the jeep");
  expectPageMatchesGolden(clientDir.at("vehicle.ppm"), "InGameHudInAVehicle", vehicleGolden);
}

// Every spawn of both sides 2.5 units from its jeep on the driver's side,
// as the sample level turns them (both alike), within reach of the driver's
// entry alone.
::testing::AssertionResult spawnAtTheJeepsDriversDoors(test::TempDir& dir) {
  return moveSpawnPoints(dir, {{"440/10/512", "447.5/10/530"},
                               {"440/10/500", "447.5/10/530"},
                               {"584/10/512", "571.5/10/530"},
                               {"584/10/524", "571.5/10/530"}});
}

// What a jeep sound drive left: its steps, the client's output, everything
// the programs wrote (for the messages), the soldier's and the jeeps' report
// lines, and the sound output as 16-bit mono samples at 11025 Hz.
struct HeardDrive {
  std::string steps, clientOut, all, placed;
  WaveLayout layout;
  std::vector<int16_t> samples;
};

// A player joined to the dedicated server on the port, both on the level as
// `level` edits it, his sound going to the sound library's file writer,
// spawns and drives the lines, which end in the jeep with the step "heard":
// the drive and the server ended well, the last report has him drive the
// jeep, and his output is read.
void driveIntoTheJeep(test::TempDir& serverDir, test::TempDir& clientDir, int port,
                      const std::function<::testing::AssertionResult(test::TempDir&)>& level,
                      const std::string& name, const std::string& lines, HeardDrive& heard) {
  test::ServerProcess server;
  ASSERT_TRUE(startLevelServer(serverDir, server, port, level));
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  ASSERT_TRUE(level(clientDir));
  writeShotScript(clientDir);
  clientDir.write("drive.sh", std::string(c_pointFunction) + c_spawnFunctions +
                                  joinCommandLine(name, port, " +isInternet 0", writeWaveOutputProgram(clientDir)) +
                                  "spawn 1\n" + lines + STOP_GAME_LINES
                                  "sox -V1 output.wav -t raw -r 11025 -c 1 -b 16 -e signed-integer output.raw\n");
  const JoinedDrive run = runJoinedDrive(clientDir, serverDir, server);
  heard.steps = run.steps;
  heard.clientOut = run.clientOut;
  heard.all = run.all;
  ASSERT_NE(heard.steps.find(" spawned1\n"), std::string::npos) << heard.all;
  ASSERT_NE(heard.steps.find(" heard\n"), std::string::npos) << heard.all;
  std::string line;
  std::istringstream out(heard.clientOut);
  while (std::getline(out, line))
    if (line.rfind("State ownSoldier", 0) == 0 || line.rfind("State object Jeep", 0) == 0) heard.placed += line + "\n";
  const size_t lastReport = heard.clientOut.rfind("State begin");
  ASSERT_NE(lastReport, std::string::npos) << heard.all;
  ASSERT_NE(heard.clientOut.find(" driven\n", lastReport), std::string::npos) << "he drives no jeep\n" << heard.placed;
  heard.layout = waveLayout(test::readWholeFile(clientDir.at("output.wav")).substr(0, 4096));
  ASSERT_GT(heard.layout.frameBytes, 0u) << "the sound output is no wave file\n" << heard.all;
  heard.samples = samplesOf(test::readWholeFile(clientDir.at("output.raw")));
}

// The sample of the heard output that the output's size noted in the file marks.
size_t sampleNoted(const HeardDrive& heard, const test::TempDir& dir, const std::string& file) {
  return sampleAtSize(heard.layout, std::atof(test::readWholeFile(dir.at(file)).c_str()), 11025);
}

std::vector<int16_t> samplesFrom(const HeardDrive& heard, size_t from, size_t to) {
  return std::vector<int16_t>(heard.samples.begin() + long(from), heard.samples.begin() + long(to));
}

// A player joined to the dedicated server, his sound going to the sound
// library's file writer, spawns at his side's jeep's door, stands there some
// seconds and gets in: from a moment after the use key on, his output holds
// the jeep's idling engine (its loop at 40 and 80 Hz, played at 0.7 of its
// pitch while the engine turns slowly: 28 and 56 Hz), which the seconds
// before, on foot beside the jeep, do not.
TEST(VehicleSound, TheJeepsEngineIsHeardOnceHeGetsIn) {
  if (!haveSpawnTools() || !haveTool("sox")) GTEST_SKIP() << "the X, picture or sound tools are not installed";
  if (udpPortListed(14685)) GTEST_SKIP() << "UDP port 14685 is already taken on this machine";
  test::TempDir serverDir("run-engine-sound-server");
  test::TempDir clientDir("run-engine-sound-client");
  HeardDrive heard;
  driveIntoTheJeep(serverDir, clientDir, 14685, spawnAtTheJeepsDriversDoors, "Driver",
                   "point 276 545; sleep 4; stat -c %s output.wav >before-bytes.txt; step before\n"
                   "xdotool keydown e; sleep 0.25; xdotool keyup e; sleep 1.5; stat -c %s output.wav >in-bytes.txt\n"
                   "sleep 3; stat -c %s output.wav >after-bytes.txt; report; step heard\n",
                   heard);
  if (HasFatalFailure()) return;

  const size_t standing = sampleNoted(heard, clientDir, "before-bytes.txt");
  const size_t in = sampleNoted(heard, clientDir, "in-bytes.txt"), after = sampleNoted(heard, clientDir, "after-bytes.txt");
  ASSERT_GT(standing, size_t(3 * 11025)) << "less than 3 s of output before the use key\n" << heard.all;
  ASSERT_GT(after, in + 11025) << heard.all;
  ASSERT_GE(heard.samples.size(), after) << heard.samples.size() << " samples, the drive's end at " << after << "\n"
                                         << heard.all;
  const std::vector<int16_t> before = samplesFrom(heard, standing - 3 * 11025, standing);
  const std::vector<int16_t> inside = samplesFrom(heard, in, after);
  for (double hertz : {28.0, 56.0}) {
    const double heardBefore = powerAt(before, 11025, hertz), heardInside = powerAt(inside, 11025, hertz);
    const double beside = std::max(powerAt(inside, 11025, hertz * 1.25), powerAt(inside, 11025, hertz * 0.8));
    const std::string measured = "at " + std::to_string(hertz) + " Hz " + std::to_string(heardBefore) +
                                 " on foot, " + std::to_string(heardInside) + " in the jeep (" +
                                 std::to_string(beside) + " a third lower or a quarter higher)";
    std::printf("%s\n", measured.c_str());
    EXPECT_GT(heardInside, 1e-5) << measured << "\n" << heard.placed << heard.all;
    EXPECT_GT(heardInside, 100 * heardBefore) << measured << "\n" << heard.placed;
    EXPECT_GT(heardInside, 10 * beside) << measured << "\n" << heard.placed;
  }
}

// Each side's jeep turned a quarter round, its driver's side to the south,
// and every spawn of both sides six units south of it, facing it: running
// ahead he comes up against the jeep's side at its driver's entry, well
// nearer that than the passenger's on the far side.
::testing::AssertionResult spawnFacingTheJeepsDriversSides(test::TempDir& dir) {
  std::string unturned;
  ::testing::AssertionResult moved = moveSpawnPoints(
      dir, {{"440/10/512", "450/10/524"}, {"440/10/500", "450/10/524"}, {"584/10/512", "574/10/524"},
            {"584/10/524", "574/10/524"}},
      [&unturned](const std::string& name, std::string text) {
        if (name != "objects/Vehicles.con") return text;
        for (const char* side : {"Axis", "Allied"}) {
          const std::string spawner = std::string("Object.create ") + side + "JeepSpawner\n";
          const size_t at = text.find(spawner);
          const size_t line = at == std::string::npos ? at : text.find('\n', at + spawner.size());
          if (line == std::string::npos)
            unturned += std::string(" ") + side + "JeepSpawner";
          else
            text.insert(line + 1, "Object.rotation 270/0/0\n");
        }
        return text;
      });
  if (!moved) return moved;
  if (!unturned.empty()) return ::testing::AssertionFailure() << "the level has no" << unturned;
  return ::testing::AssertionSuccess();
}

// A player joined to the dedicated server, his sound going to the sound
// library's file writer, spawns facing his side's jeep, stands, runs up to
// it and, still running, gets in. His soldier's run loops its steps (their
// ring at 1450 Hz): heard while he runs and not while he stood; once he sits
// in the jeep its idling engine (28 and 56 Hz) is heard and his steps are
// not, though nothing of his body's sound would have stopped them but his
// taking the seat.
TEST(VehicleSound, ASoldierWhoGetsIntoTheJeepRunningPlaysNoStaleSteps) {
  if (!haveSpawnTools() || !haveTool("sox")) GTEST_SKIP() << "the X, picture or sound tools are not installed";
  if (udpPortListed(14686)) GTEST_SKIP() << "UDP port 14686 is already taken on this machine";
  test::TempDir serverDir("run-steps-sound-server");
  test::TempDir clientDir("run-steps-sound-client");
  HeardDrive heard;
  driveIntoTheJeep(serverDir, clientDir, 14686, spawnFacingTheJeepsDriversSides, "Runner",
                   "point 276 545; sleep 4; stat -c %s output.wav >stood-bytes.txt; step stood\n"
                   "xdotool keydown w; sleep 1; stat -c %s output.wav >running-bytes.txt; sleep 1.5\n"
                   "stat -c %s output.wav >ran-bytes.txt; report\n"
                   // The use key goes down while he runs, the forward key up only
                   // after it: he takes the seat running, and drives no further.
                   "xdotool keydown e; sleep 0.1; xdotool keyup w; sleep 0.15; xdotool keyup e\n"
                   "sleep 1.5; stat -c %s output.wav >in-bytes.txt\n"
                   "sleep 3; stat -c %s output.wav >after-bytes.txt; report; step heard\n",
                   heard);
  if (HasFatalFailure()) return;

  const size_t stood = sampleNoted(heard, clientDir, "stood-bytes.txt");
  const size_t running = sampleNoted(heard, clientDir, "running-bytes.txt");
  const size_t ran = sampleNoted(heard, clientDir, "ran-bytes.txt"), in = sampleNoted(heard, clientDir, "in-bytes.txt");
  const size_t after = sampleNoted(heard, clientDir, "after-bytes.txt");
  ASSERT_GT(stood, size_t(3 * 11025)) << "less than 3 s of output before he ran\n" << heard.all;
  ASSERT_GT(ran, running + 11025) << heard.all;
  ASSERT_GT(after, in + 2 * 11025) << heard.all;
  ASSERT_GE(heard.samples.size(), after) << heard.samples.size() << " samples, the drive's end at " << after << "\n"
                                         << heard.all;
  const std::vector<int16_t> standing = samplesFrom(heard, stood - 3 * 11025, stood);
  const std::vector<int16_t> run = samplesFrom(heard, running, ran), inside = samplesFrom(heard, in, after);

  // His steps ring at 1450 Hz; the mix was heard to move them by up to 2 Hz.
  auto ringOf = [](const std::vector<int16_t>& part) { return bandPowerAt(part, 11025, 1440, 1460); };
  const double stepsStanding = ringOf(standing), stepsRunning = ringOf(run), stepsInside = ringOf(inside);
  const std::string stepsHeard = "steps at 1440 to 1460 Hz: " + std::to_string(stepsStanding) + " standing, " +
                                 std::to_string(stepsRunning) + " running, " + std::to_string(stepsInside) +
                                 " in the jeep";
  std::printf("%s\n", stepsHeard.c_str());
  EXPECT_GT(stepsRunning, 1e-5) << stepsHeard << "\n" << heard.placed << heard.all;
  EXPECT_GT(stepsRunning, 100 * stepsStanding) << stepsHeard << "\n" << heard.placed;
  EXPECT_GT(stepsRunning, 100 * stepsInside) << stepsHeard << "\n" << heard.placed;
  for (double hertz : {28.0, 56.0}) {
    const double engineStanding = powerAt(standing, 11025, hertz), engineInside = powerAt(inside, 11025, hertz);
    const std::string engineHeard = "engine at " + std::to_string(hertz) + " Hz: " + std::to_string(engineStanding) +
                                    " on foot, " + std::to_string(engineInside) + " in the jeep";
    std::printf("%s\n", engineHeard.c_str());
    EXPECT_GT(engineInside, 1e-5) << engineHeard << "\n" << heard.placed;
    EXPECT_GT(engineInside, 100 * engineStanding) << engineHeard << "\n" << heard.placed;
  }
}

}  // namespace
}  // namespace orka::ks
