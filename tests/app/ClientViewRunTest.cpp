// The client's view in play (label "run"): the program joins the dedicated
// server on the sample level on a virtual display, spawns, and its reports
// show the camera a key switches, the network graphs fed by the connection
// and the latency step's interpolation times.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/iofile/FlatArchiveWriter.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/app/SoundOutput.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

bool portTaken() { return commandOutput("ss -Huln 'sport = :14567'").find(":14567") != std::string::npos; }


// Then it plays six seconds and on until the latency step has acted (it takes
// 256 delivered packets, 10 a second while the connection type is the first
// one), reports, presses the camera key and reports again.
constexpr const char* c_cameraKeyDrive =
    "sleep 6; i=0; while [ $i -lt 45 ]; do report\n"
    "  grep '^State interpolation' out.txt | tail -1 | grep -qv 'interpolation 200 ' && break; sleep 1; i=$((i + 1)); done\n"
    "report; echo before >>steps.txt\n"
    "key c; sleep 2; report; step after\n" STOP_GAME_LINES;

// Then it reports until its own soldier has an item in hand (up to 30 s).
constexpr const char* c_kitDrive =
    "i=0; while [ $i -lt 30 ]; do report\n"
    "  grep '^State ownSoldier' out.txt | tail -1 | grep -qv 'item -1 ' && break; sleep 1; i=$((i + 1)); done\n"
    "step armed\n" STOP_GAME_LINES;

// Then, standing, it reports where his own soldier is and writes the script
// its F4 key (a script key) runs: the soldier moved 3 units along x on this
// machine only. It presses F4 and reports until a report shows the server's
// state moved him more than 2 units (up to 20 reports, pressing F4 again every
// fifth: a loaded machine once lost the press), then once more two seconds on.
constexpr const char* c_divergenceDrive =
    "sleep 2; report; line=$(grep '^State ownSoldier' out.txt | tail -1)\n"
    "field() { echo \"$line\" | awk -v name=$1 '{for (i = 1; i < NF; i++) if ($i == name) print $(i + 1)}'; }\n"
    "at=$(field at); step \"before $(grep -c '^State end' out.txt) $at\"\n"
    "echo \"Object.active id$(field id)\" >tp.con\n"
    "echo \"Object.absolutePosition $(echo $at | awk -F/ '{print ($1 + 3) \"/\" $2 \"/\" $3}')\" >>tp.con\n"
    "key F4; i=0; while [ $i -lt 20 ]; do report\n"
    "  grep '^State controlCorrection' out.txt | tail -1 | awk '{exit !($3 > 2)}' && break; i=$((i + 1))\n"
    "  [ $((i % 5)) -eq 0 ] && key F4; done\n"
    "sleep 2; report; step corrected\n" STOP_GAME_LINES;

// Then it takes the chase view and shoots two pictures half a second apart
// standing still and reports, then five more while it walks forward (the key
// held) and reports again. More than one pair while walking: a loaded machine
// may draw no frame at all between two pictures half a second apart.
constexpr const char* c_walkDrive =
    "key c; sleep 3; sh shot.sh stand1.ppm; sleep 0.5; sh shot.sh stand2.ppm; report; step stood\n"
    "xdotool keydown w; sleep 1.5; for i in 1 2 3 4 5; do sh shot.sh walk$i.ppm; sleep 0.5; done\n"
    "report; xdotool keyup w; step walked\n" STOP_GAME_LINES;

// Then, in his own eyes' view, it presses F4 (a script key whose script keeps
// the muzzle flash's cards alive for seconds, so a picture taken after the
// shot still holds them), shoots a picture, holds the fire button for a
// shot, and shoots another a moment after the HUD counts the round (at most
// 10 s on): on two loaded cores the client drew 3 frames a second, and a
// picture 0.3 s after the trigger came before the shot.
constexpr const char* c_fireDrive =
    "sleep 2; key F4; sleep 1; sh shot.sh before.ppm; report; step before\n"
    "xdotool mousedown 1; sleep 1.2; xdotool mouseup 1\n"
    "i=0; while [ $i -lt 20 ]; do report; grep '^State hudAmmo' out.txt | tail -1 | grep -q '^State hudAmmo [0-4] of' && break\n"
    "  sleep 0.5; i=$((i + 1)); done\n"
    "sleep 0.3; sh shot.sh during.ppm; report; step fired\n"
    "sleep 1; report; step counted\n"
    STOP_GAME_LINES;

// The muzzle flash's cards kept alive for 30 s and left where they appear.
constexpr const char* c_lastingFlash =
    "ObjectTemplate.active MuzzleFlashSprites\nObjectTemplate.timeToLive CRD_NONE/30/0/0\n"
    "ObjectTemplate.active MuzzleFlashEmitter\nObjectTemplate.positionalSpeedInDof CRD_NONE/0/0/0\n";

struct CameraState {
  int mode = -1;
  float x = 0, y = 0, z = 0, fov = 0;
};

bool readCamera(const std::string& line, CameraState& state) {
  return std::sscanf(line.c_str(), "mode %d eye %f/%f/%f fov %f", &state.mode, &state.x, &state.y, &state.z,
                     &state.fov) == 5;
}

// A value of the "State netGraph" line ("receivedSize 1234 ..."); -2 when absent.
float graphValue(const std::string& line, const std::string& name) {
  const size_t at = line.find(name + " ");
  return at == std::string::npos ? -2.0f : std::stof(line.substr(at + name.size() + 1));
}

// The reports' blocks of a program's output, from "State begin" to "State end".
std::vector<std::string> reportsIn(const std::string& out) {
  std::vector<std::string> reports;
  for (size_t at = out.find("State begin"); at != std::string::npos; at = out.find("State begin", at + 1))
    reports.push_back(out.substr(at, out.find("State end", at) - at));
  return reports;
}

struct ServerPlay {
  std::string aiScript;    // in place of the mod's AI script, the co-operative mode (when given)
  std::string settings;    // lines after the test copy's server settings
  std::string autoexec;    // the server's autoexec script, when given
  std::string beforeJoin;  // the drive's lines before the client starts
  std::string onSpawnScreen;  // the drive's lines once the spawn screen is up, before the map is clicked
};

// The dedicated server on the sample level, and the client on a virtual
// display joining it and spawning, then running the rest of its drive; the
// client's init lines are added to its mod's. Returns the client's steps and
// output, its run checked (exit statuses, no sanitizer report).

std::string runJoinedClient(test::TempDir& clientDir, const std::string& initLines, const std::string& drive,
                            const ServerPlay& play = {}) {
  test::TempDir serverDir("run-view-server");
  EXPECT_TRUE(serverDir.ok());
  EXPECT_TRUE(play.aiScript.empty() ? copyModWithLevels(serverDir, "")
                                    : test::copyCoopModWithAIScript(serverDir, play.aiScript));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n" + play.settings);
  if (!play.autoexec.empty()) serverDir.write("mods/Kestal/Settings/ServerAutoexec.con", play.autoexec);
  const pid_t server = test::startDedicatedServer(serverDir, serverDir.at("out.txt"));
  EXPECT_GT(server, 0);
  if (server <= 0) return "";
  for (int i = 0; i < 300 && !portTaken(); ++i) std::this_thread::sleep_for(100ms);
  // A drive may ask the server for its report (". ./server.sh": its pid and output file).
  clientDir.write("server.sh", "serverPid=" + std::to_string(server) + "\nserverOut='" + serverDir.at("out.txt") + "'\n");

  EXPECT_TRUE(copyModWithLevels(clientDir, ""));
  const std::string init = "mods/Kestal/init.con";
  clientDir.write(init, test::readWholeFile(clientDir.at(init)) + initLines);
  writeShotScript(clientDir);
  std::string spawn = joinAndSpawnDrive("Viewer");
  const std::string screenUp = "step screen; sleep 2; ";
  if (!play.onSpawnScreen.empty() && spawn.find(screenUp) != std::string::npos)
    spawn.insert(spawn.find(screenUp) + screenUp.size(), play.onSpawnScreen);
  clientDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction + play.beforeJoin + spawn + drive);
  const int driveStatus = runDriveScriptOnXvfb(clientDir);
  const int status = test::stopDedicatedServer(server);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::string out = test::readWholeFile(clientDir.at("steps.txt")) +
                          test::readWholeFile(clientDir.at("out.txt")) + test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << out;
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  return out;
}

bool haveViewTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool"})
    if (!haveTool(tool)) return false;
  return true;
}

// A player who joined the dedicated server and spawned presses the camera key
// "c": his view leaves his soldier's eyes for the chase view (mode 12) and the
// eye it is drawn from moves back. The latency step has replaced the
// connection type's 200 ms. With the network graphs on, the received and sent
// packets, the stream managers' and the replicated kinds' bars are above zero
// after seconds of play.
TEST(ClientView, TheCameraKeyMovesTheViewAndTheNetworkGraphsAndTheLatencyStepFollowThePlay) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-client");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(clientDir, "console.showNetGraph 1\n", c_cameraKeyDrive);
  auto states = reportedStates(out);

  const std::vector<std::string>& cameras = states["localPlayerCamera"];
  ASSERT_GE(cameras.size(), 2u) << out;
  CameraState before, after;
  ASSERT_TRUE(readCamera(cameras[cameras.size() - 2], before)) << cameras[cameras.size() - 2];
  ASSERT_TRUE(readCamera(cameras.back(), after)) << cameras.back();
  EXPECT_EQ(before.mode, 3) << out;
  EXPECT_EQ(after.mode, 12) << out;
  EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y, after.z - before.z), 0.5f)
      << cameras[cameras.size() - 2] << " -> " << cameras.back();
  EXPECT_NEAR(after.fov, before.fov, 0.001f) << cameras.back();

  // The latency step (every 256 delivered packets) has replaced the
  // connection type's 200 ms with the measured latency, the same for both.
  const std::vector<std::string>& latencies = states["interpolation"];
  ASSERT_FALSE(latencies.empty()) << out;
  unsigned interpolation = 0, extrapolation = 0;
  ASSERT_EQ(std::sscanf(latencies.back().c_str(), "%u extrapolation %u", &interpolation, &extrapolation), 2)
      << latencies.back();
  EXPECT_NE(interpolation, 200u) << latencies.back();
  EXPECT_EQ(interpolation, extrapolation) << latencies.back();

  const std::vector<std::string>& graphs = states["netGraph"];
  ASSERT_GE(graphs.size(), 2u) << out;
  const std::string& played = graphs[graphs.size() - 2];
  // The received and sent sizes start from a seeded 1.
  EXPECT_GT(graphValue(played, "receivedSize"), 1.0f) << played;
  EXPECT_GT(graphValue(played, "sentSize"), 1.0f) << played;
  EXPECT_GT(graphValue(played, "receivedRate"), 0.0f) << played;
  EXPECT_GT(graphValue(played, "receivedDatagrams"), 0.0f) << played;
  EXPECT_GT(graphValue(played, "managers"), 0.0f) << played;
  EXPECT_GT(graphValue(played, "kinds"), 0.0f) << played;
}

// A player who joined and spawned holds his kit's weapons on his own machine
// and has one in hand, named by its template: the server's pick-up of his
// kit reached him. (The kit's firearms make projectile pools larger than one
// creation event can name; the server's event stream once stalled behind
// such a batch, so his soldier stayed empty-handed.)
TEST(ClientView, TheSpawnedPlayersOwnSoldierHoldsHisKitsWeapon) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-client");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(clientDir, "", c_kitDrive);
  auto states = reportedStates(out);
  const std::vector<std::string>& soldiers = states["ownSoldier"];
  ASSERT_FALSE(soldiers.empty()) << out;
  int item = -1, held = 0;
  char weapon[64] = {};
  ASSERT_EQ(std::sscanf(soldiers.back().c_str(), "item %d weapon %63s hp %*f held %d", &item, weapon, &held), 3)
      << soldiers.back();
  EXPECT_GE(item, 0) << soldiers.back() << "\n" << out;
  EXPECT_GT(held, 0) << soldiers.back();
  // The item in hand is the kit's weapon, found among the soldier's items
  // (carried items are not in the object manager's lists).
  EXPECT_STRNE(weapon, "-") << soldiers.back() << "\n" << out;
  EXPECT_EQ(out.find("cannot be written into any packet"), std::string::npos) << out;
}

// A medic (his kit: a free slot 1, the rifle in 2, the medical pack in 3)
// turns the mouse wheel: the HUD's weapon row opens at the bottom centre with
// the highlight moved; the right button takes the highlighted item into his
// hands without zooming the rifle, and the row closes. Wheeled back to the
// first item, the left button takes it again without a shot. The row's
// highlight frame is drawn only while it is open.
constexpr const char* c_weaponRowDrive =
    "i=0; while [ $i -lt 30 ]; do report\n"
    "  grep '^State ownSoldier' out.txt | tail -1 | grep -qv 'item -1 ' && break; sleep 1; i=$((i + 1)); done\n"
    "row() { grep '^State weaponRow' out.txt | tail -1; }\n"
    "held() { grep '^State ownSoldier' out.txt | tail -1 | awk '{print $4}'; }\n"
    "field() { row | awk -v name=$1 '{for (i = 1; i < NF; i++) if ($i == name) print $(i + 1)}'; }\n"
    "sleep 3; report; step \"closed $(held) $(row)\"; sh shot.sh closed.ppm\n"
    "first=$(held); other=2; [ \"$first\" = 2 ] && other=3; ammo=$(grep '^State hudAmmo' out.txt | tail -1)\n"
    // Wheel until the other item is highlighted (at most nine notches; "report" keeps its own n), then the
    // picture of the open row. After each notch the reports wait (at most 2 s) for the row to change: on a
    // loaded machine a report can be answered before the notch arrives, and the next one after the notch
    // beyond, so a highlight between the two would never be seen.
    "wheelTo() { w=0; while [ $w -lt 9 ]; do before=\"$(field open) $(field select)\"; xdotool click 5; t=0\n"
    "  while [ $t -lt 10 ]; do sleep 0.2; report; [ \"$(field open) $(field select)\" != \"$before\" ] && break; "
    "t=$((t + 1)); done; step \"notch $(row)\"\n"
    "  [ \"$(field open)\" = 1 ] && [ \"$(field select)\" = $1 ] && return 0; w=$((w + 1)); done; return 1; }\n"
    "wheelTo $other && { sh shot.sh open.ppm; step \"open $(row)\"; }\n"
    "xdotool mousedown 3; sleep 0.25; xdotool mouseup 3\n"
    "i=0; while [ $i -lt 20 ]; do report; [ \"$(held)\" = $other ] && break; sleep 0.5; i=$((i + 1)); done\n"
    "i=0; while [ $i -lt 20 ]; do report; [ \"$(field open)\" = 0 ] && break; sleep 0.5; i=$((i + 1)); done\n"
    "step \"right $(held) $(row) $(grep '^State scope' out.txt | tail -1)\"\n"
    "wheelTo $first && step \"back $(row)\"\n"
    "xdotool mousedown 1; sleep 0.25; xdotool mouseup 1\n"
    "i=0; while [ $i -lt 20 ]; do report; [ \"$(held)\" = $first ] && break; sleep 0.5; i=$((i + 1)); done\n"
    "i=0; while [ $i -lt 20 ]; do report; [ \"$(field open)\" = 0 ] && break; sleep 0.5; i=$((i + 1)); done\n"
    "step \"left $(held) $(row)\"; sh shot.sh after.ppm\n"
    "step \"ammo $ammo | $(grep '^State hudAmmo' out.txt | tail -1)\"\n" STOP_GAME_LINES;

// The spawn screen's click on its medic row.
constexpr const char* c_pickMedic = "point 140 226; " HOLD_OK "; sleep 1; ";

// The pixels of the row's highlight frame (its yellow) in the row's place.
int highlightPixels(const Image& image) {
  int count = 0;
  for (int y = 496; y < 536 && y < image.height; ++y)
    for (int x = 236; x < 564 && x < image.width; ++x) {
      const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
      if (std::abs(p[0] - 0xf0) < 40 && std::abs(p[1] - 0xd0) < 40 && std::abs(p[2] - 0x40) < 50) ++count;
    }
  return count;
}

// The text after the name of the drive's step line "<seconds> <name> ...": for
// "closed" the item held and the row's report line; empty when there is none.
std::string stepLine(const std::string& out, const std::string& name) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    if (space == std::string::npos || line.find_first_not_of("0123456789") != space) continue;
    if (line.compare(space + 1, name.size() + 1, name + " ") == 0) return line.substr(space + name.size() + 2);
  }
  return {};
}

TEST(ClientView, TheMouseWheelBrowsesTheWeaponRowAndEitherButtonTakesTheHighlightedItem) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-weapons");
  ASSERT_TRUE(clientDir.ok());
  ServerPlay play;
  play.onSpawnScreen = c_pickMedic;
  const std::string texts = clientDir.at("texts.txt");
  play.beforeJoin = "export KESTAL_DRAWN_TEXTS='" + texts + "'\n";
  const std::string out = runJoinedClient(clientDir, "", c_weaponRowDrive, play);

  const std::string closed = stepLine(out, "closed");
  ASSERT_NE(closed.find("items 3"), std::string::npos) << closed << "\n" << out;
  EXPECT_NE(closed.find("shown 1 open 0"), std::string::npos) << closed;
  const int first = std::atoi(closed.c_str());
  ASSERT_TRUE(first == 2 || first == 3) << closed;
  const int other = first == 2 ? 3 : 2;

  const std::string open = stepLine(out, "open");
  EXPECT_NE(open.find("open 1 select " + std::to_string(other)), std::string::npos) << open << "\n" << out;
  const std::string right = stepLine(out, "right");
  EXPECT_EQ(std::atoi(right.c_str()), other) << right << "\n" << out;
  EXPECT_NE(right.find("open 0"), std::string::npos) << right;
  EXPECT_NE(right.find("active " + std::to_string(other)), std::string::npos) << right;
  EXPECT_NE(right.find("State scope 0"), std::string::npos) << right;
  EXPECT_NE(stepLine(out, "back").find("open 1 select " + std::to_string(first)), std::string::npos) << out;
  const std::string left = stepLine(out, "left");
  EXPECT_EQ(std::atoi(left.c_str()), first) << left << "\n" << out;
  EXPECT_NE(left.find("open 0"), std::string::npos) << left;
  // The item held at first, taken again by a left press, fired no round.
  const std::string ammo = stepLine(out, "ammo");
  const size_t bar = ammo.find(" | ");
  ASSERT_NE(bar, std::string::npos) << ammo;
  EXPECT_EQ(ammo.substr(0, bar), ammo.substr(bar + 3)) << ammo;
  // The medical pack's uses are unlimited (its rounds read -1): the HUD shows
  // no rounds count for it, while the rifle's count stands beside "Rounds".
  const std::string drawn = test::readWholeFile(texts);
  EXPECT_EQ(("\n" + drawn).find("\n-1\n"), std::string::npos) << drawn;
  EXPECT_NE(("\n" + drawn).find("\nRounds\n"), std::string::npos) << drawn;

  const Image closedShot = readPpm(clientDir.at("closed.ppm")), openShot = readPpm(clientDir.at("open.ppm")),
              afterShot = readPpm(clientDir.at("after.ppm"));
  ASSERT_EQ(openShot.width, 800);
  EXPECT_LT(highlightPixels(closedShot), 20);
  EXPECT_GT(highlightPixels(openShot), 150);
  EXPECT_LT(highlightPixels(afterShot), 20);
}

// A player who joined the server opens his console and types
// game.getServerName: the console prints the name the server's settings
// give it.
TEST(ClientView, TheServersNameTypedForInTheConsoleIsPrintedThere) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-name");
  ASSERT_TRUE(clientDir.ok());
  ServerPlay play;
  play.settings = "game.serverName \"Quayside Nights\"\n";
  const std::string out = runJoinedClient(
      clientDir, "",
      "sleep 2; key grave; sleep 1; xdotool type --delay 100 game.getServerName; sleep 0.3; key Return; sleep 1\n"
      "key grave; sleep 1; report; step asked\n" STOP_GAME_LINES,
      play);
  ASSERT_NE(out.find(" asked\n"), std::string::npos) << out;
  const std::vector<std::string> lines = reportedStates(out)["consoleLine"];
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Quayside Nights"), lines.end()) << out;
}

// A player in play opens the full-screen map; his server stops: his HUD
// closes down to the play view, the map with it, without his doing.
TEST(ClientView, AServerThatGoesAwayClosesThePlayersHudPages) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-gone");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(
      clientDir, "",
      "sleep 2; key m; sleep 1; report; step \"open $(grep '^State fullscreenMap' out.txt | tail -1)\"\n"
      ". ./server.sh; kill $serverPid\n"
      "i=0; while [ $i -lt 120 ] && alive; do report; grep '^State fullscreenMap' out.txt | tail -1 | grep -q ' 0$' && "
      "break; sleep 0.5; i=$((i + 1)); done\n"
      "step \"gone $(grep '^State fullscreenMap' out.txt | tail -1)\"\n" STOP_GAME_LINES);
  EXPECT_NE(out.find(" open State fullscreenMap 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" gone State fullscreenMap 0\n"), std::string::npos) << out;
}

// The round of a one-round map list ends: the server tells its clients it
// restarts and drops them, and a player's client waits for it; the server is
// then stopped under him. His HUD is down and the menus cover the play with
// the line that asks him to wait, as his screen shows, for as long as he waits.
TEST(ClientView, AClientWhoseServerRestartsAndStopsShowsThatItWaitsForIt) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-wait");
  ASSERT_TRUE(clientDir.ok());
  ServerPlay play;
  play.settings = "game.serverGameTime 1\ngame.serverNumberOfRounds 1\ngame.serverGameStartDelay 1\n"
                  "game.serverGameRoundStartDelay 1\n";
  play.autoexec = "admin.timeBeforeRestartMap 2\n";
  const std::string out = runJoinedClient(
      clientDir, "",
      "sleep 2; sh shot.sh play.ppm; report; step played\n"
      "waiting() { grep '^State waitingForServer' out.txt | tail -1 | grep -q ' 1$'; }\n"
      "i=0; while [ $i -lt 300 ] && alive && ! waiting; do report; sleep 0.5; i=$((i + 1)); done\n"
      ". ./server.sh; kill $serverPid\n"
      "sleep 3; sh shot.sh wait.ppm; report\n"
      "step \"waited $(grep '^State waitingForServer' out.txt | tail -1) | $(grep '^State infoText' out.txt | tail -1) | "
      "$(grep '^State menuShown' out.txt | tail -1)\"\n" STOP_GAME_LINES,
      play);
  EXPECT_NE(out.find(" waited State waitingForServer 1 | State infoText 3 Please wait | State menuShown 1\n"),
            std::string::npos)
      << out;
  const Image played = readPpm(clientDir.at("play.ppm")), waited = readPpm(clientDir.at("wait.ppm"));
  ASSERT_FALSE(played.rgb.empty());
  ASSERT_FALSE(waited.rgb.empty());
  // The menus in the place of the play: most of the screen changed.
  EXPECT_GT(differingPixels(played, waited, 0, 0, played.width, played.height, 40), played.width * played.height / 4)
      << out;
  // The line's white letters over the menus' blue, right of the main list.
  int letters = 0;
  for (int y = 110; y < 140; ++y)
    for (int x = 410; x < 600; ++x) {
      const uint8_t* p = &waited.rgb[(size_t(y) * size_t(waited.width) + size_t(x)) * 3];
      letters += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
  EXPECT_GT(letters, 60) << "no line asks him to wait\n" << out;
}

// The player's soldier, standing, is moved 3 units on his own machine only (a
// key runs a script that moves it there): the server's state of his soldier
// puts it back where the server has it, and the client's report shows the
// move of more than 2 units that did so, less than a second after the key's
// script ran. Both times are the program's own clock, so neither the drive's
// reports nor a loaded machine's late key press count against it.
TEST(ClientView, TheServersStateTakesBackTheOwnSoldierMovedOnHisMachineOnly) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-diverge");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(clientDir, "console.bindKeyToConsoleScript 4 /tp.con\n", c_divergenceDrive);
  const size_t before = out.find(" before ");
  ASSERT_NE(before, std::string::npos) << out;
  size_t reportsBefore = 0;
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + before, " before %zu %f/%f/%f", &reportsBefore, &x, &y, &z), 4) << out;
  EXPECT_NE(test::readWholeFile(clientDir.at("tp.con")).find("Object.absolutePosition"), std::string::npos);

  // The first report after the press with a move of more than 2 units: it
  // came within a second of the key's script (the last press, when a loaded
  // machine lost one and the drive pressed again).
  const std::vector<std::string> reports = reportsIn(test::readWholeFile(clientDir.at("out.txt")));
  ASSERT_GT(reports.size(), reportsBefore) << out;
  bool corrected = false;
  for (size_t i = reportsBefore; i < reports.size() && !corrected; ++i) {
    const size_t correctionAt = reports[i].find("State controlCorrection ");
    const size_t keyAt = reports[i].find("State scriptKey ");
    ASSERT_NE(correctionAt, std::string::npos) << reports[i];
    ASSERT_NE(keyAt, std::string::npos) << reports[i];
    float moved = 0;
    double came = 0, ran = 0;
    ASSERT_EQ(std::sscanf(reports[i].c_str() + correctionAt, "State controlCorrection %f at %lf", &moved, &came), 2)
        << reports[i];
    ASSERT_EQ(std::sscanf(reports[i].c_str() + keyAt, "State scriptKey at %lf", &ran), 1) << reports[i];
    if (moved <= 2.0f) continue;
    corrected = true;
    EXPECT_GE(ran, 0.0) << "a correction without the key's script\n" << reports[i];
    EXPECT_GE(came, ran) << reports[i];
    EXPECT_LT(came - ran, 1.0) << "the server's state came " << came - ran << " s after the move\n" << out;
  }
  EXPECT_TRUE(corrected) << "no report after the move shows the server's state moving him back\n" << out;

  auto states = reportedStates(out);
  const std::vector<std::string>& soldiers = states["ownSoldier"];
  ASSERT_FALSE(soldiers.empty()) << out;
  const size_t at = soldiers.back().find(" at ");
  ASSERT_NE(at, std::string::npos) << soldiers.back();
  float endX = 0, endY = 0, endZ = 0;
  ASSERT_EQ(std::sscanf(soldiers.back().c_str() + at, " at %f/%f/%f", &endX, &endY, &endZ), 3) << soldiers.back();
  EXPECT_LT(std::hypot(endX - x, endY - y, endZ - z), 0.5f)
      << "before " << x << "/" << y << "/" << z << ", at the end " << soldiers.back() << "\n" << out;
}

// Then, spawned, it writes the script its F4 key runs, which switches
// sleeping physics on with a distance of 5 units, presses F4 and, five
// seconds on, reports until the report shows ghosts asleep (up to 10 s); at
// once it has the server report too and keeps the server's output.
constexpr const char* c_sleepingDrive =
    "printf 'game.clientsideSleepingPhysics 1\\ngame.clientsideSleepingPhysicsDist 5\\n' >sleep.con\n"
    "sleep 2; key F4; sleep 5; i=0; while [ $i -lt 10 ]; do report\n"
    "  grep '^State sleepingGhosts' out.txt | tail -1 | grep -qv 'sleepingGhosts 0$' && break; sleep 1; i=$((i + 1)); done\n"
    "step slept; . ./server.sh; n=$(grep -c '^State end' \"$serverOut\"); kill -USR1 $serverPid; i=0\n"
    "while [ $(grep -c '^State end' \"$serverOut\") -le $n ] && [ $i -lt 100 ]; do sleep 0.2; i=$((i + 1)); done\n"
    "cp \"$serverOut\" server.txt; step served\n" STOP_GAME_LINES;

// A player who switches sleeping physics on (a distance of 5 units, so every
// vehicle at the bases lies beyond it) has the ghosts of the parked vehicles
// rest on his machine, and his machine still shows each of them where the
// server has it.
TEST(ClientView, WithSleepingPhysicsOnDistantVehiclesRestWhereTheServerHasThem) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-sleeping");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(clientDir, "console.bindKeyToConsoleScript 4 /sleep.con\n", c_sleepingDrive);
  const std::string mine = test::readWholeFile(clientDir.at("out.txt"));
  auto states = reportedStates(mine);
  const std::vector<std::string>& sleeping = states["sleepingGhosts"];
  ASSERT_FALSE(sleeping.empty()) << out;
  EXPECT_GT(std::atoi(sleeping.back().c_str()), 0) << out;

  using test::ReportedObject;
  const std::vector<ReportedObject> shown = test::reportedObjectsIn(mine);
  const std::vector<ReportedObject> served = test::reportedObjectsIn(test::readWholeFile(clientDir.at("server.txt")));
  const auto distance = [](const ReportedObject& a, const ReportedObject& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  };
  int vehicles = 0;
  for (const char* kind : {"Jeep", "Tank"}) {
    const std::vector<ReportedObject> there = test::objectsOf(served, kind);
    for (const ReportedObject& here : test::objectsOf(shown, kind)) {
      ++vehicles;
      float nearest = 1e9f;
      for (const ReportedObject& each : there) nearest = std::min(nearest, distance(here, each));
      EXPECT_LT(nearest, 0.5f) << kind << " shown at " << here.x << "/" << here.y << "/" << here.z << "\n" << out;
    }
  }
  EXPECT_GT(vehicles, 0) << "the player's machine shows no vehicle\n" << out;
}

// Pixels of a region dark in one picture and not in the other: the soldier's
// figure is far darker than the sunlit ground, so this is how much his
// outline changed, whatever the ground behind him did.
int changedOutlinePixels(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return -1;
  const auto dark = [](const Image& image, size_t at) {
    return std::max({image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]}) < 100;
  };
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
      changed += dark(a, at) != dark(b, at) ? 1 : 0;
    }
  return changed;
}

// The soldier walks: while the forward key is held the chase view's eye moves
// on with him, and the pictures of the lower middle of the screen (his legs
// and the ground under them) change far more than two pictures of him
// standing. His own outline there strides: it changes between pictures of
// the walk, and hardly between the two of him standing (a walk clip once
// played while the aiming clip held his legs still). The ground's texture
// changes in steps, and two pictures may catch the stride in one phase: the
// largest change of four pairs counts.
TEST(ClientView, TheChaseViewShowsTheSoldierWalking) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-walk");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(clientDir, "", c_walkDrive);
  // A standing soldier's shading flickers by a level or two between frames.
  constexpr int c_shadeFlicker = 2;
  auto states = reportedStates(out);
  const std::vector<std::string>& cameras = states["localPlayerCamera"];
  ASSERT_GE(cameras.size(), 2u) << out;
  CameraState stood, walked;
  ASSERT_TRUE(readCamera(cameras[cameras.size() - 2], stood)) << cameras[cameras.size() - 2];
  ASSERT_TRUE(readCamera(cameras.back(), walked)) << cameras.back();
  EXPECT_EQ(walked.mode, 12) << cameras.back();
  EXPECT_GT(std::hypot(walked.x - stood.x, walked.z - stood.z), 1.0f)
      << cameras[cameras.size() - 2] << "\n" << cameras.back();

  const Image stand1 = readPpm(clientDir.at("stand1.ppm")), stand2 = readPpm(clientDir.at("stand2.ppm"));
  ASSERT_EQ(stand1.width, 800) << out;
  const int standing = differingPixels(stand1, stand2, 345, 450, 465, 600, c_shadeFlicker);
  const int stoodStill = changedOutlinePixels(stand1, stand2, 345, 450, 465, 600);
  int walking = 0, strides = 0;
  Image previous = readPpm(clientDir.at("walk1.ppm"));
  ASSERT_EQ(previous.width, 800) << out;
  for (int i = 2; i <= 5; ++i) {
    Image next = readPpm(clientDir.at("walk" + std::to_string(i) + ".ppm"));
    walking = std::max(walking, differingPixels(previous, next, 345, 450, 465, 600, c_shadeFlicker));
    strides = std::max(strides, changedOutlinePixels(previous, next, 345, 450, 465, 600));
    previous = std::move(next);
  }
  EXPECT_GT(walking, 3 * standing + 500) << walking << " pixels changed walking, " << standing
                                         << " standing\n" << out;
  EXPECT_GT(strides, 3 * stoodStill + 300) << strides << " outline pixels changed walking, " << stoodStill
                                           << " standing\n" << out;
}

// "turnTo <name> <bearing> <within>": turns the view with the mouse until the
// named player's soldier is seen at the bearing (degrees right of the view's
// middle; 180 behind) within the tolerance, at most 40 reports. The mouse's
// pixels a degree are learnt from each move. Needs c_lastReportFunctions.
constexpr const char* c_turnFunction =
    "seen() { lastReport out.txt | grep \"^State remoteSoldierSeen $1 \" | awk '{print $5}'; }\n"
    "turnTo() { gain=4; t=0; e=''\n"
    "  while [ $t -lt 40 ] && alive; do report; b=$(seen $1); t=$((t + 1))\n"
    "    [ -z \"$b\" ] && { sleep 1; continue; }\n"
    "    now=$(awk -v b=$b -v g=$2 'BEGIN { e = b - g; while (e > 180) e -= 360; while (e < -180) e += 360; print e }')\n"
    "    [ -n \"$e\" ] && gain=$(awk -v a=$e -v n=$now -v d=$dx -v g=$gain 'BEGIN { m = a - n; if (d != 0 && m * d > 0 && (m > 1 || m < -1)) g = d / m; print g }')\n"
    "    e=$now; awk -v e=$e -v w=$3 'BEGIN { exit !(e < w && e > -w) }' && return 0\n"
    "    dx=$(awk -v e=$e -v g=$gain 'BEGIN { d = e * g; if (d > 200) d = 200; if (d < -200) d = -200; printf \"%d\", d }')\n"
    "    [ \"$dx\" = 0 ] && dx=1; xdotool mousemove_relative -- $dx 0; sleep 0.7; done; return 1; }\n";

// The drive after his spawn up to his back turned on the other player: he
// waits for the other's soldier (until `ended` holds of the other's drive)
// and spawns again when the other's join restarted the round.
std::string backTurnedOn(const std::string& other, const std::string& ended) {
  return std::string(c_lastReportFunctions) + c_turnFunction +
         "i=0; until [ -n \"$(seen " + other + ")\" ] || [ $i -ge 300 ] || " + ended + " || ! alive; do report; sleep 1; i=$((i + 1)); done\n"
         // The second player's join restarts the round: he spawns again.
         "report; grep '^State spawnChoice' out.txt | tail -1 | grep -q 'alive 1' || {\n" +
         c_spawnLines + "}\n"
         "turnTo " + other + " 180 10 || step \"turn failed $e\"\n";
}

// The drive after his spawn up to his aim at the other player: once the
// other's steps hold the mark (or his drive ended) he turns to see him a
// little left of his view's middle, clear of the crosshair and the name tags
// over it.
std::string aimedAt(const std::string& other, const std::string& otherDir, const std::string& mark) {
  const std::string o = "'" + otherDir + "/";
  return std::string(c_lastReportFunctions) + c_turnFunction +
         "i=0; until grep -q ' " + mark + "' " + o + "steps.txt' || [ $i -ge 300 ] || [ -s " + o + "status.txt' ] || ! alive; do sleep 1; i=$((i + 1)); done\n"
         "turnTo " + other + " -12 3 && step aimed || step \"not aimed $e\"\n";
}

// The walker's drive after his spawn: he waits for the viewer's soldier,
// spawns again when the viewer's join restarted the round, turns his back
// on him, steps a few metres away and stands until the viewer's "go" file,
// then walks forward (the key held) until its "stop" file, or the viewer's
// drive ended.
std::string walkerDrive(const std::string& viewerDir) {
  const std::string ended = "[ -s '" + viewerDir + "/status.txt' ]";
  return backTurnedOn("Viewer", ended) +
         // He walks a few metres away first: they spawn side by side.
         "xdotool keydown w; sleep 0.5; xdotool keyup w; sleep 1; step turned\n"
         "i=0; until [ -e go ] || [ $i -ge 600 ] || " + ended + " || ! alive; do sleep 0.5; i=$((i + 1)); done\n"
         "xdotool keydown w; step walks\n"
         "i=0; until [ -e stop ] || [ $i -ge 300 ] || " + ended + " || ! alive; do sleep 0.2; i=$((i + 1)); done\n"
         "xdotool keyup w; step stopped\n" STOP_GAME_LINES;
}

// The viewer's drive after his spawn: once the walker has turned, he turns
// to see him a little left of his view's middle (clear of the crosshair
// and the name tags over it), shoots two pictures 0.3 s apart of him standing, tells him to
// walk and, a moment on, shoots six more 0.2 s apart; a report before and
// after each set leaves where the walker was seen in "seen-<n>.txt".
std::string viewerDrive(const std::string& walkerDir) {
  const std::string w = "'" + walkerDir + "/";
  return aimedAt("Walker", walkerDir, "turned") +
         "keep() { report; lastReport out.txt | grep '^State remoteSoldierSeen Walker ' >seen-$1.txt\n"
         // The frames drawn by then: a picture pair within one frame shows no change.
         "  lastReport out.txt | grep '^State frames ' >>seen-$1.txt; }\n"
         "sleep 1; keep 1; sh shot.sh stand1.ppm; sleep 0.3; sh shot.sh stand2.ppm; keep 2; step stood\n"
         "touch " + w + "go'; i=0; until grep -q ' walks' " + w + "steps.txt' || [ $i -ge 100 ]; do sleep 0.2; i=$((i + 1)); done\n"
         "sleep 0.8; keep 3; for i in 1 2 3 4 5 6; do sh shot.sh walk$i.ppm; sleep 0.2; done; keep 4\n"
         "step walked\n"
         "touch " + w + "stop'\n" STOP_GAME_LINES;
}

// Where a report saw a player's soldier on the screen: his position (at his
// hips) and the point a metre under it (about his feet).
struct SeenSoldier {
  float bearing = 0, distance = 0, x = 0, y = 0, belowX = 0, belowY = 0;
  bool onScreen = false;
};

SeenSoldier seenSoldier(const std::string& line) {
  SeenSoldier seen;
  const int read =
      std::sscanf(line.c_str(), "State remoteSoldierSeen %*s bearing %f distance %f at %f/%f metreBelow %f/%f",
                  &seen.bearing, &seen.distance, &seen.x, &seen.y, &seen.belowX, &seen.belowY);
  seen.onScreen = read == 6;
  return seen;
}

// A rectangle of the 800 x 600 picture.
struct Box {
  int x0 = 800, y0 = 600, x1 = 0, y1 = 0;
};

// His legs (from his hips to a little under his feet, half a metre to each
// side) or his upper body (the metre above his hips), over the reports
// before and after a pair of pictures: he walks on between them.
Box figurePart(const SeenSoldier& a, const SeenSoldier& b, bool legs) {
  Box box;
  for (const SeenSoldier* seen : {&a, &b}) {
    const float metre = seen->belowY - seen->y;
    box.x0 = std::min(box.x0, int(seen->x - 0.5f * metre));
    box.x1 = std::max(box.x1, int(seen->x + 0.5f * metre));
    box.y0 = std::min(box.y0, int(legs ? seen->y : seen->y - metre));
    box.y1 = std::max(box.y1, int(legs ? seen->belowY + 0.1f * metre : seen->y));
  }
  box.x0 = std::clamp(box.x0, 0, 800), box.x1 = std::clamp(box.x1, 0, 800);
  box.y0 = std::clamp(box.y0, 0, 600), box.y1 = std::clamp(box.y1, 0, 600);
  return box;
}

// Two players' drives on the server: the first's on a display of its own
// and, once its steps hold the mark (or it ended, or 10 minutes passed), the
// second's on the next display; then the first is told to stop (its "stop"
// file) and the server stops. The drives' and the server's statuses.
struct TwoPlayersRun {
  int first = -1, second = -1, server = -1;
};
TwoPlayersRun runTwoPlayers(const test::TempDir& firstDir, const test::TempDir& secondDir,
                            test::ServerProcess& server, const std::string& mark) {
  TwoPlayersRun run;
  std::thread first([&] { run.first = runDriveScriptOnXvfb(firstDir); });
  const auto begun = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - begun < 600s &&
         test::readWholeFile(firstDir.at("steps.txt")).find(mark) == std::string::npos &&
         test::readWholeFile(firstDir.at("status.txt")).empty())
    std::this_thread::sleep_for(1s);
  DriveRun secondRun;
  secondRun.displayOffset = 1;
  run.second = runDriveScriptOnXvfb(secondDir, secondRun);
  firstDir.write("stop", "");
  first.join();
  run.server = server.stop();
  return run;
}

// The two players' steps and output and the server's, under the players' names.
std::string twoPlayersContext(const std::string& firstName, const test::TempDir& firstDir,
                              const std::string& secondName, const test::TempDir& secondDir,
                              const test::TempDir& serverDir) {
  return firstName + "'s steps:\n" + test::readWholeFile(firstDir.at("steps.txt")) + secondName + "'s steps:\n" +
         test::readWholeFile(secondDir.at("steps.txt")) + firstName + ":\n" +
         test::readWholeFile(firstDir.at("out.txt")) + secondName + ":\n" +
         test::readWholeFile(secondDir.at("out.txt")) + "Server:\n" + test::readWholeFile(serverDir.at("out.txt"));
}

// Both drives and their games ended well, the server too, and no sanitizer spoke.
void expectTwoPlayersEndedWell(const TwoPlayersRun& run, const test::TempDir& firstDir,
                               const test::TempDir& secondDir, const std::string& context) {
  EXPECT_EQ(run.first, 0) << context;
  EXPECT_EQ(run.second, 0) << context;
  EXPECT_TRUE(run.server != -1 && WIFEXITED(run.server) && WEXITSTATUS(run.server) == 0) << run.server;
  EXPECT_EQ(commandOutput("cat '" + firstDir.at("status.txt") + "'"), "0") << context;
  EXPECT_EQ(commandOutput("cat '" + secondDir.at("status.txt") + "'"), "0") << context;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
}

// Two players of one team on the dedicated server (its team ratio puts
// every joiner on the same side, so they spawn at one base): the viewer
// sees the walker a few metres ahead with his back turned. Pictures of the
// viewer's a fraction of a second apart differ over the walker's legs while
// the walker holds his forward key, far more than two of him standing: the
// walk his machine plays reaches the other player's too. (The upper body's
// change is printed beside it: his legs' is the larger when he strides.)
TEST(ClientView, ATeamMatesWalkStridesOnAnotherPlayersScreen) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-view-server");
  test::TempDir walkerDir("run-view-walker");
  test::TempDir viewerDir("run-view-viewer");
  ASSERT_TRUE(serverDir.ok() && walkerDir.ok() && viewerDir.ok());
  test::ServerProcess server;
  // It serves, or says why not (another program took the port after the look above).
  const std::string served = serveOnPort(serverDir, server, port, "game.serverAlliedTeamRatio 0\n");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";

  for (test::TempDir* dir : {&walkerDir, &viewerDir}) {
    ASSERT_TRUE(copyModWithLevels(*dir, ""));
    writeShotScript(*dir);
  }
  walkerDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction + joinAndSpawnDrive("Walker", port) +
                                  walkerDrive(viewerDir.str()));
  viewerDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction + joinAndSpawnDrive("Viewer", port) +
                                  viewerDrive(walkerDir.str()));
  // The viewer comes once the walker is in play (or has given up on it).
  const TwoPlayersRun run = runTwoPlayers(walkerDir, viewerDir, server, "spawned");

  const std::string context = twoPlayersContext("Walker", walkerDir, "Viewer", viewerDir, serverDir);
  expectTwoPlayersEndedWell(run, walkerDir, viewerDir, context);
  const std::string viewerSteps = test::readWholeFile(viewerDir.at("steps.txt"));
  ASSERT_NE(viewerSteps.find(" aimed"), std::string::npos) << context;

  SeenSoldier seen[4];
  std::string seenLines;
  for (int i = 0; i < 4; ++i) {
    const std::string line = test::readWholeFile(viewerDir.at("seen-" + std::to_string(i + 1) + ".txt"));
    seenLines += line;
    seen[i] = seenSoldier(line);
    ASSERT_TRUE(seen[i].onScreen) << "report " << i + 1 << ": " << line << "\n" << context;
  }
  const Box stood = figurePart(seen[0], seen[1], true), walked = figurePart(seen[2], seen[3], true);
  const Box upper = figurePart(seen[2], seen[3], false);
  ASSERT_GT(stood.y1 - stood.y0, 20) << seenLines;
  ASSERT_GT(walked.y1 - walked.y0, 20) << seenLines;
  const Image stand1 = readPpm(viewerDir.at("stand1.ppm")), stand2 = readPpm(viewerDir.at("stand2.ppm"));
  std::vector<Image> walk;
  for (int i = 1; i <= 6; ++i) walk.push_back(readPpm(viewerDir.at("walk" + std::to_string(i) + ".ppm")));
  ASSERT_EQ(stand1.width, 800) << context;
  for (const Image& picture : walk) ASSERT_EQ(picture.width, 800) << context;
  const int standing = changedOutlinePixels(stand1, stand2, stood.x0, stood.y0, stood.x1, stood.y1);
  // Seen from behind, his legs half a stride apart make nearly one outline,
  // and on a loaded machine a frame may stand for half a second: the largest
  // change of any two of the six pictures counts.
  int walking = 0, above = 0;
  std::string pairs;
  for (size_t a = 0; a < walk.size(); ++a)
    for (size_t b = a + 1; b < walk.size(); ++b) {
      const int legs = changedOutlinePixels(walk[a], walk[b], walked.x0, walked.y0, walked.x1, walked.y1);
      walking = std::max(walking, legs);
      above = std::max(above, changedOutlinePixels(walk[a], walk[b], upper.x0, upper.y0, upper.x1, upper.y1));
      pairs += " " + std::to_string(legs);
    }
  std::printf("legs standing %d..%d x %d..%d: %d changed; walking %d..%d x %d..%d, pairs:%s; above %d\n%s", stood.x0,
              stood.x1, stood.y0, stood.y1, standing, walked.x0, walked.x1, walked.y0, walked.y1, pairs.c_str(), above,
              seenLines.c_str());
  // Standing, his outline holds still to the pixel; walking, his stride
  // (and his walking away) changes it over his legs.
  EXPECT_GT(walking, 3 * standing + 50) << walking << " outline pixels changed over his legs walking, " << standing
                                        << " standing\n" << seenLines << context;
}

// Pixels of the rectangle in the flash's hot colours (a white-yellow core,
// orange at its rim): the level's olive ground, blue sky and grey houses
// have none of them.
int flashPixels(const Image& image, int x0, int y0, int x1, int y1) {
  if (image.rgb.empty()) return -1;
  int hot = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      hot += p[0] > 220 && p[1] > 120 && p[2] < 170 && p[0] - p[2] > 90 ? 1 : 0;
    }
  return hot;
}

// Pixels of the rifle: its wood's brown (lit or in shade) or its barrel's
// dark steel. The level's olive ground holds green as high as red and far
// less blue (in shadow too), the HUD's panels and the sky more blue.
struct RiflePixels {
  int count = 0;
  int tipX = -1, tipY = -1;  // the topmost one: the front sight, at the muzzle
};
RiflePixels riflePixels(const Image& image, int x0, int y0, int x1, int y1) {
  RiflePixels found;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      const bool wood = p[0] >= p[1] + 15 && p[1] >= p[2] + 10 && p[0] < 170;
      const bool steel = std::max({p[0], p[1], p[2]}) < 90 && p[2] + 6 >= p[0] && p[2] < p[0] + 25 && p[2] + 6 >= p[1];
      if (!wood && !steel) continue;
      if (found.count++ == 0) found.tipX = x, found.tipY = y;
    }
  return found;
}

// Where the rifle lies in the view: in from the lower right corner, its
// muzzle below and right of the cross-hair, above the HUD's rounds panel.
constexpr ReadRegion c_rifleRegion = {"rifle", 480, 340, 800, 535, 0};

// The player looks through his own eyes: the picture before he fires shows
// his rifle in the lower right of the view, held in both his hands, as its
// golden has it, and the
// picture after the shot shows the muzzle flash at its muzzle, where the
// picture before holds none. The shot sends its start to the flash bundle on
// the rifle, as the sample content has it; only the cards' lifetime is
// stretched, so the picture need not fall within the few frames a flash lasts.
// With KESTAL_WRITE_GOLDEN=1 the picture before becomes the golden (look at it
// before keeping it).
TEST(ClientView, HisRifleInHisOwnEyesViewMatchesItsGoldenAndFiringFlashesAtItsMuzzle) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-flash");
  ASSERT_TRUE(clientDir.ok());
  clientDir.write("flash.con", c_lastingFlash);
  const std::string out = runJoinedClient(clientDir, "console.bindKeyToConsoleScript 4 /flash.con\n", c_fireDrive);
  const Image before = readPpm(clientDir.at("before.ppm")), during = readPpm(clientDir.at("during.ppm"));
  ASSERT_EQ(before.width, 800) << out;
  ASSERT_EQ(during.width, 800) << out;
  const ReadRegion& rifle = c_rifleRegion;
  const RiflePixels held = riflePixels(before, rifle.x0, rifle.y0, rifle.x1, rifle.y1);
  ASSERT_GT(held.count, 5000) << "the rifle's pixels in the lower right: " << held.count << "\n" << out;
  // Its muzzle reaches in towards the cross-hair.
  EXPECT_LT(held.tipX, 560) << held.tipX << "/" << held.tipY;
  EXPECT_LT(held.tipY, 400) << held.tipX << "/" << held.tipY;
  expectPageMatchesGolden(clientDir.at("before.ppm"), "FirstPersonRifle", {rifle}, 0.03f);

  // The flash's cards glow round the muzzle.
  const int x0 = held.tipX - 100, y0 = held.tipY - 70, x1 = held.tipX + 100, y1 = held.tipY + 110;
  const int hotBefore = flashPixels(before, 200, 250, 600, 600), hotDuring = flashPixels(during, x0, y0, x1, y1);
  EXPECT_LT(hotBefore, 20) << out;
  EXPECT_GT(hotDuring, hotBefore + 1000) << hotDuring << " flash pixels round the muzzle at " << held.tipX << "/"
                                         << held.tipY << " after the shot, " << hotBefore << " before\n" << out;
  const int hotAnywhere = flashPixels(during, 0, 0, 800, 600);
  EXPECT_LT(hotAnywhere, hotDuring * 11 / 10) << hotAnywhere << " flash pixels in the whole view, " << hotDuring
                                              << " round the muzzle";
  EXPECT_GT(differingPixels(before, during, x0, y0, x1, y1, 40), 3000) << out;

  // The HUD of the joined player follows his shots. The rifle fires a round
  // a second: the trigger held 1.2 s took one or two rounds of the five, and
  // the magazine is still the first.
  const size_t counted = out.rfind("State hudAmmo ");
  ASSERT_NE(counted, std::string::npos) << out;
  int rounds = -1, size = -1, spare = -1;
  ASSERT_EQ(std::sscanf(out.c_str() + counted, "State hudAmmo %d of %d spare %d", &rounds, &size, &spare), 3) << out;
  EXPECT_EQ(size, 5);
  EXPECT_EQ(spare, 9) << "a magazine was used up by one pull";
  EXPECT_GE(rounds, 3) << rounds << " of " << size << ", spare " << spare;
  EXPECT_LE(rounds, 4) << rounds << " of " << size << ", spare " << spare;
  // And the picture shows it: the rounds figure at the bottom right (the
  // panel at 590/540, the figure 32/28 into it) is drawn anew. A figure of
  // the same length was replayed from the text's cache, and 5 stayed on screen.
  EXPECT_GT(differingPixels(before, during, 620, 566, 672, 586, 40), 15) << "the HUD's rounds figure did not change";
}

// Pixels of the rectangle in the impact test's magenta, a colour nothing on
// the level has.
int magentaPixels(const Image& image, int x0, int y0, int x1, int y1) {
  if (image.rgb.empty()) return -1;
  int found = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      found += p[0] > 150 && p[2] > 150 && p[1] + 80 < std::min(p[0], p[2]) ? 1 : 0;
    }
  return found;
}

// The impact test's script key: the ground's dust cards last 30 s, so a
// picture taken after the shot still holds them, in a magenta nothing else
// on the level has; the bundle, its emitter and the cards' size and motion
// stay the sample content's.
constexpr const char* c_lastingDust =
    "ObjectTemplate.active HitDustSprites\nObjectTemplate.timeToLive CRD_NONE/30/0/0\n"
    "ObjectTemplate.colorRGBAOverTime 0/255/0/255/255|100/255/0/255/255\n";

// Runs a host test's drive and reads its pictures before and after the
// shot; the drive's end, the program's orderly exit, its sanitizer's silence
// and the host's living soldier are checked here.
void runHostDrive(test::TempDir& dir, std::string& out, Image& before, Image& during) {
  out = runCheckedDrive(dir);
  ASSERT_NE(out.find(" alive\n"), std::string::npos) << out;
  before = readPpm(dir.at("before.ppm"));
  during = readPpm(dir.at("during.ppm"));
  ASSERT_EQ(before.width, 800) << out;
  ASSERT_EQ(during.width, 800) << out;
}

// A player hosts the sample level (a listen server: his bullets strike on his
// own machine, which makes the impacts), spawns, looks down at the ground a
// few metres ahead (the mouse moved down) and fires his rifle in his own
// eyes' view: the picture after the shot shows the dust the material table
// names for a bullet on the ground, the picture before shows none. A client
// joined to a dedicated server makes no impacts of his own: a bullet's flight
// ends within a snapshot or two of the server's.
TEST(ClientView, ABulletStrikingTheGroundShowsItsDustToTheHost) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-view-impact");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  hostOnLoopback(dir);
  bindF4ToScript(dir, "impact.con", c_lastingDust);
  writeShotScript(dir);
  dir.write("drive.sh",
            hostAndSpawnLines() +
                "sleep 2; key F4; for i in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 40; sleep 0.3; done\n"
                "sleep 1; sh shot.sh before.ppm; report; step before\n"
                "xdotool mousedown 1; sleep 1.2; xdotool mouseup 1; sleep 1; sh shot.sh during.ppm; report; step fired\n"
                STOP_GAME_LINES);
  std::string out;
  Image before, during;
  ASSERT_NO_FATAL_FAILURE(runHostDrive(dir, out, before, during));
  const int dustBefore = magentaPixels(before, 0, 0, 800, 600), dustDuring = magentaPixels(during, 0, 0, 800, 600);
  EXPECT_EQ(dustBefore, 0) << out;
  EXPECT_GT(dustDuring, 100) << dustDuring << " dust pixels after the shot\n" << out;
}

// A player hosts a co-operative game, where the bots' AI runs in his own
// program, and switches the AI's view on with a key he bound to a script
// (the view's distance widened, the bots' script debugger on): over the
// bots' heads the view prints each bot's block: his behaviour, his position
// and his running plan with the branches in force marked, the statements the
// debugger holds as running, and the inputs he hands his soldier.
TEST(ClientView, TheHostsAIViewShowsEachBotsRunningPlanAndItsTrace) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-view-ai");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con")));
  hostOnLoopback(dir);
  bindF4ToScript(dir, "aiview.con",
                 "aiSettings.setStatsViewDistance 2000\n"
                 "AIBotManager.enableBotScriptDebugger 1\n"
                 "game.showAIStats 1\n");
  writeShotScript(dir);
  dir.write("drive.sh", hostAndSpawnLines() + c_lastReportFunctions +
                            "sleep 2; key F4; sleep 3\n"
                            "i=0; until [ $i -ge 30 ] || ! alive; do report\n"
                            "  lastReport out.txt | grep -q '^State aiDebugLine .* <$' &&\n"
                            "    lastReport out.txt | grep -q '^State aiDebugLine Ctrl: .*=' && break; sleep 1; i=$((i + 1)); done\n"
                            "sh shot.sh shown.ppm; step shown\n" STOP_GAME_LINES);
  const std::string out = runCheckedDrive(dir);

  // What the view printed, as the last report lists it.
  const std::string printed = "State aiDebugLine ";
  std::vector<std::string> lines;
  for (const std::string& line : test::lastReportLines(out))
    if (line.rfind(printed, 0) == 0) lines.push_back(line.substr(printed.size()));
  int positions = 0, planLines = 0, running = 0, traced = 0, inputs = 0, chosen = 0;
  for (const std::string& line : lines) {
    chosen += line.rfind("Behaviour: ", 0) == 0 && line != "Behaviour: None" ? 1 : 0;
    positions += line.rfind("Pos: (", 0) == 0 ? 1 : 0;
    inputs += line.rfind("Ctrl: ", 0) == 0 && line.find('=') != std::string::npos ? 1 : 0;
    planLines += line.rfind("- (", 0) == 0 ? 1 : 0;
    running += line.size() > 2 && line.compare(line.size() - 2, 2, " <") == 0 ? 1 : 0;
    int held = 0;
    if (std::sscanf(line.c_str(), "Trace: %d running", &held) == 1 && held > 0) ++traced;
  }
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  EXPECT_GT(positions, 0) << shown << out;
  EXPECT_GT(planLines, 0) << shown;
  EXPECT_GT(traced, 0) << shown;
  EXPECT_GT(running, 0) << shown;
  EXPECT_GT(inputs, 0) << shown;
  EXPECT_GT(chosen, 0) << shown;
}

// The host's drive for the sound of his shot: he looks down at the ground a
// few metres ahead and stands still some seconds, then fires one shot; the
// size of the sound output at the trigger's press and a second and a half
// on mark where the shot falls in it. The output ends as 16-bit mono samples.
constexpr const char* c_heardShotDrive =
    "sleep 2; for i in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 40; sleep 0.3; done\n"
    "sleep 4; report; stat -c %s output.wav >before-bytes.txt\n"
    "step \"before, looking $(grep '^State localPlayerCamera' out.txt | tail -1 | sed 's/.* look //')\"\n"
    "xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 1.2\n"
    "stat -c %s output.wav >after-bytes.txt; report; step fired\n"
    STOP_GAME_LINES
    "sox -V1 output.wav -t raw -r 22050 -c 1 -b 16 -e signed-integer output.raw\n";

// The pitches each sample sound rings at (mods/Kestal/Sound/Weapons/make-sounds.sh).
constexpr double c_rifleRing = 2480, c_groundTick = 3130;

// The host's drive with his sound going to the sound library's file writer:
// its steps and the program's output, once it ran to its end with a sound
// device and without a sanitizer report.
std::string runHostSoundDrive(test::TempDir& dir, const std::string& drive) {
  writeShotScript(dir);
  dir.write("drive.sh", hostAndSpawnLines(writeWaveOutputProgram(dir)) + drive);
  const std::string out = runCheckedDrive(dir);
  EXPECT_EQ(out.find("No sound device could be opened"), std::string::npos) << out;
  return out;
}

// A shot as a player's sound output holds it (16-bit mono samples at
// 22050 Hz): the drive's marks ("before-bytes.txt" at the press, or the go,
// and "after-bytes.txt" after the shot) as sample numbers, the 3 s before
// the first, and the stretch between them, which must last more than
// `least` samples.
struct HeardShot {
  size_t pressed = 0, after = 0;
  std::vector<int16_t> before, shot;
};

void readHeardShot(const test::TempDir& dir, const std::string& out, size_t least, HeardShot& heard) {
  const WaveLayout layout = waveLayout(test::readWholeFile(dir.at("output.wav")).substr(0, 4096));
  ASSERT_GT(layout.frameBytes, 0u) << "the sound output is no wave file\n" << out;
  auto sampleAt = [&](const std::string& file) {
    return sampleAtSize(layout, std::atof(test::readWholeFile(dir.at(file)).c_str()), 22050);
  };
  const size_t pressed = sampleAt("before-bytes.txt"), after = sampleAt("after-bytes.txt");
  const std::vector<int16_t> all = samplesOf(test::readWholeFile(dir.at("output.raw")));
  ASSERT_GT(pressed, size_t(3 * 22050)) << "less than 3 s of output before the shot\n" << out;
  ASSERT_GE(all.size(), after) << all.size() << " samples, the shot's end at " << after << "\n" << out;
  ASSERT_GT(after, pressed + least) << out;
  heard.pressed = pressed;
  heard.after = after;
  heard.before.assign(all.begin() + long(pressed - 3 * 22050), all.begin() + long(pressed));
  heard.shot.assign(all.begin() + long(pressed), all.begin() + long(after));
}

// A player hosts the sample level with his sound going to the sound
// library's file writer, spawns, looks down at the ground ahead and fires
// his rifle once: the output after the press holds the rifle shot's ring
// (2480 Hz, which no other sound of the level has) well above its
// neighbours and far above the seconds before it, in which he only stood;
// and the tick of the bullet striking the ground (3130 Hz) comes after the
// press and not before it.
TEST(ClientView, HisRifleShotAndItsStrikeOnTheGroundReachHisSoundOutput) {
  if (!haveViewTools() || !haveTool("sox")) GTEST_SKIP() << "the X, picture and sound tools are not installed";
  const int port = freeGamePort();
  if (port == 0) GTEST_SKIP() << "no free game port on this machine";
  test::TempDir dir("run-view-shot-sound");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  hostOnLoopback(dir, port);
  const std::string out = runHostSoundDrive(dir, c_heardShotDrive);
  ASSERT_NE(out.find(" alive\n"), std::string::npos) << out;
  ASSERT_NE(out.find(" fired\n"), std::string::npos) << out;
  std::printf("%s", test::readWholeFile(dir.at("steps.txt")).c_str());

  // The two marks as sample numbers of the converted output.
  HeardShot heard;
  ASSERT_NO_FATAL_FAILURE(readHeardShot(dir, out, 22050, heard));
  const auto& [pressed, after, before, shot] = heard;

  // Each mark stands out of its neighbours after the press (the shot's crack
  // of noise lies under both) and is far below there before it, each read in
  // its loudest quarter second. The strike's tick lasts a third of the ring
  // and lies under the crack's tail: in runs here it stood 730 to 760 times
  // above its neighbours, the ring 870 to 1250 times. While the sound layer's
  // queues ran dry once a round of each voice's ring, a gap of up to 9 ms in
  // the tick split it into two parts whose tones partly cancelled: it stood
  // as little as 22 times above them.
  const struct {
    const char* name;
    double hertz, overNeighbours;
  } marks[] = {{"the shot's ring", c_rifleRing, 30}, {"the strike's tick", c_groundTick, 30}};
  for (const auto& [name, hertz, overNeighbours] : marks) {
    const double heardBefore = peakPowerAt(before, 22050, hertz), heardAfter = peakPowerAt(shot, 22050, hertz);
    const double beside = std::max(peakPowerAt(shot, 22050, hertz * 0.9), peakPowerAt(shot, 22050, hertz * 1.1));
    std::ostringstream measured;
    measured << name << " at " << hertz << " Hz, at its loudest: " << heardBefore << " in the 3 s before the press, "
             << heardAfter << " in the " << double(after - pressed) / 22050 << " s after it, " << beside
             << " a tenth below or above it then";
    std::printf("%s\n", measured.str().c_str());
    EXPECT_GT(heardAfter, overNeighbours * beside) << measured.str() << "\n" << out;
    EXPECT_GT(heardAfter, 100 * heardBefore + 1e-4) << measured.str() << "\n" << out;
  }
}

// The host's drive in the tank: he gets in (the use key tapped at its door),
// lowers the gun and sits some seconds with the engine idling, then fires
// one shell, which bursts on the ground ahead.
constexpr const char* c_heardCannonDrive =
    "sleep 2; xdotool keydown e; sleep 0.25; xdotool keyup e; sleep 2\n"
    "for i in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 40; sleep 0.3; done\n"
    "sleep 4; report; stat -c %s output.wav >before-bytes.txt; step before\n"
    "xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 2.5\n"
    "stat -c %s output.wav >after-bytes.txt; report; step fired\n"
    STOP_GAME_LINES
    "sox -V1 output.wav -t raw -r 22050 -c 1 -b 16 -e signed-integer output.raw\n";

// Every spawn 2.5 units from its side's tank, by the door (the tank's entry
// on its left).
::testing::AssertionResult spawnAtTheTanksDoors(test::TempDir& dir) {
  return moveSpawnPoints(dir, {{"440/10/512", "447.5/10/490"},
                               {"440/10/500", "447.5/10/490"},
                               {"584/10/512", "571.5/10/490"},
                               {"584/10/524", "571.5/10/490"}});
}

// The host gets into his side's tank, aims down and fires its cannon once:
// after the press his sound output holds the cannon's boom (its 95 Hz), well
// above the seconds before, in which the engine idled, and above its
// neighbours. The shell's burst (185 Hz) is printed but not asked for: where
// the shell strikes varies, and in two runs of four on a busy machine it
// burst too far off to stand above the engine.
TEST(ClientView, HisTanksCannonShotReachesHisSoundOutput) {
  if (!haveViewTools() || !haveTool("sox")) GTEST_SKIP() << "the X, picture and sound tools are not installed";
  const int port = freeGamePort();
  if (port == 0) GTEST_SKIP() << "no free game port on this machine";
  test::TempDir dir("run-view-cannon-sound");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  ASSERT_TRUE(spawnAtTheTanksDoors(dir));
  hostOnLoopback(dir, port);
  const std::string out = runHostSoundDrive(dir, c_heardCannonDrive);
  ASSERT_NE(out.find(" alive\n"), std::string::npos) << out;
  ASSERT_NE(out.find(" fired\n"), std::string::npos) << out;
  std::string tanks, line;
  std::istringstream lines(out);
  while (std::getline(lines, line))
    if (line.rfind("State object Tank", 0) == 0 || line.rfind("State ownSoldier", 0) == 0) tanks += line + "\n";
  ASSERT_NE(tanks.find(" driven\n"), std::string::npos) << "he drives no tank\n" << tanks;

  HeardShot heard;
  ASSERT_NO_FATAL_FAILURE(readHeardShot(dir, out, 2 * 22050, heard));
  const auto& [pressed, after, before, shot] = heard;
  // The neighbours lie between the idling engine's tones (multiples of 17.5 Hz).
  const struct {
    const char* name;
    double hertz, below, above;
    bool asked;
  } marks[] = {{"the cannon's boom", 95, 80, 112, true}, {"the shell's burst", 185, 170, 200, false}};
  for (const auto& [name, hertz, below, above, asked] : marks) {
    const double heardBefore = powerAt(before, 22050, hertz), heardAfter = powerAt(shot, 22050, hertz);
    const double beside = std::max(powerAt(shot, 22050, below), powerAt(shot, 22050, above));
    std::ostringstream measured;
    measured << name << " at " << hertz << " Hz: " << heardBefore << " in the 3 s before the press, " << heardAfter
             << " in the " << double(after - pressed) / 22050 << " s after it, " << beside << " at " << below
             << " or " << above << " Hz then";
    std::printf("%s\n", measured.str().c_str());
    if (!asked) continue;
    // The boom's own brown noise and the engine, revving as the tank moves,
    // lift its neighbours: it stood three to five times above them.
    EXPECT_GT(heardAfter, 2 * beside) << measured.str() << "\n" << tanks;
    // The engine's tones leak a little into the marks before the press too.
    EXPECT_GT(heardAfter, 10 * heardBefore + 1e-4) << measured.str() << "\n" << tanks;
  }
}

// By a script key (F4): the shell's fuse cut to half a second, so that it
// bursts in the air some 125 units ahead, and its burst made lasting and
// magenta (the level's ground, sky, houses and tanks have no such colour).
constexpr const char* c_lastingBurst =
    "ObjectTemplate.active Shell\nObjectTemplate.timeToLive CRD_NONE/0.5/0/0\n"
    "ObjectTemplate.active ShellBurstSprites\nObjectTemplate.timeToLive CRD_NONE/30/0/0\n"
    "ObjectTemplate.size CRD_NONE/6/0/0\nObjectTemplate.sizeOverTime 0/1|100/1\n"
    "ObjectTemplate.colorRGBAOverTime 0/255/0/255/255|100/255/0/255/255\n";

// The host gets into his side's tank and fires its cannon once: where the
// shell's flight ends its burst shows on his screen (the shell's end effect,
// made by his game when the fuse ends the flight), and nowhere before the shot.
TEST(ClientView, HisTanksShellBurstsWhereItEndsOnHisScreen) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  if (port == 0) GTEST_SKIP() << "no free game port on this machine";
  test::TempDir dir("run-view-shell-burst");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  ASSERT_TRUE(spawnAtTheTanksDoors(dir));
  hostOnLoopback(dir, port);
  bindF4ToScript(dir, "burst.con", c_lastingBurst);
  writeShotScript(dir);
  dir.write("drive.sh", hostAndSpawnLines() +
                            // F4 on foot: in a vehicle the function keys take its seats.
                            "sleep 2; key F4; sleep 1; xdotool keydown e; sleep 0.25; xdotool keyup e; sleep 4\n"
                            "sh shot.sh before.ppm; report; step before\n"
                            "xdotool mousedown 1; sleep 0.3; xdotool mouseup 1\n"
                            "for i in 1 2 3 4 5 6; do sleep 0.5; sh shot.sh burst$i.ppm; done; cp burst6.ppm during.ppm\n"
                            "report; step fired\n" STOP_GAME_LINES);
  std::string out;
  Image before, during;
  ASSERT_NO_FATAL_FAILURE(runHostDrive(dir, out, before, during));
  std::string tanks, line;
  std::istringstream lines(out);
  while (std::getline(lines, line))
    if (line.rfind("State object Tank", 0) == 0) tanks += line + "\n";
  ASSERT_NE(tanks.find(" driven\n"), std::string::npos) << "he drives no tank\n" << out;
  // The pictures after the fuse's end hold the lasting burst, about the
  // cross-hair in the view's middle, where the shell flew.
  int burstDuring = 0;
  for (int i = 1; i <= 6; ++i)
    burstDuring = std::max(burstDuring, magentaPixels(readPpm(dir.at("burst" + std::to_string(i) + ".ppm")), 300, 200, 500, 360));
  std::string shells;
  for (std::istringstream again(out); std::getline(again, line);)
    if (line.rfind("State object Shell", 0) == 0 && line.find(" 0/0/0 ") == std::string::npos) shells += line + "\n";
  EXPECT_EQ(magentaPixels(before, 0, 0, 800, 600), 0) << out;
  EXPECT_GT(burstDuring, 100) << burstDuring << " burst pixels after the shot; the shells:\n" << shells;
}

// Two players of one team on the dedicated server, whose round one player
// starts: the first joins and spawns with his kit and stands; the second
// joins once he is in play, and his join restarts nothing. The second's
// machine knows the first's soldier by the kit his creation named: it holds
// the kit's rifle, and the second, turned to see him (the first turned side
// on to him), sees its brown wood at his figure.
TEST(ClientView, APlayerWhoJoinsLaterSeesTheKitOfOneAlreadyInPlay) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-view-server");
  test::TempDir firstDir("run-view-first");
  test::TempDir laterDir("run-view-later");
  ASSERT_TRUE(serverDir.ok() && firstDir.ok() && laterDir.ok());
  test::ServerProcess server;
  const std::string served =
      serveOnPort(serverDir, server, port, "game.serverAlliedTeamRatio 0\n", "game.setMinNrOfPlayers 1\n");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";

  for (test::TempDir* dir : {&firstDir, &laterDir}) {
    ASSERT_TRUE(copyModWithLevels(*dir, ""));
    writeShotScript(*dir);
  }
  const std::string later = "'" + laterDir.str() + "/", ended = "[ -s '" + laterDir.str() + "/status.txt' ]";
  const std::string firstSteps = "'" + firstDir.str() + "/steps.txt'";
  // Once the later player's soldier is there, the first turns his side to
  // him, so that the rifle in his hands is not behind his back.
  firstDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction + joinAndSpawnDrive("First", port) +
                                 c_lastReportFunctions + c_turnFunction + "step standing\n"
                                 "i=0; until [ -n \"$(seen Later)\" ] || [ $i -ge 300 ] || " + ended + " || ! alive; do\n"
                                 "  report; sleep 1; i=$((i + 1)); done\n"
                                 "turnTo Later 90 10 || step \"turn failed $e\"\n"
                                 "step ready\n"
                                 "i=0; until [ -e stop ] || [ $i -ge 1500 ] || " + ended + " || ! alive; do\n"
                                 "  sleep 0.2; i=$((i + 1)); done\n"
                                 "report; step stopped\n" STOP_GAME_LINES);
  laterDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction + joinAndSpawnDrive("Later", port) +
                                 c_lastReportFunctions + c_turnFunction +
                                 "i=0; until grep -q ' ready' " + firstSteps + " || [ $i -ge 300 ] || ! alive; do\n"
                                 "  sleep 1; i=$((i + 1)); done\n"
                                 // A little left of the view's middle, clear of the cross-hair.
                                 "turnTo First -12 3 && step aimed || step \"not aimed $e\"\n"
                                 "sleep 1; report; sh shot.sh seen.ppm; report\n"
                                 "lastReport out.txt | grep '^State remoteSoldierSeen First ' >seen.txt\n"
                                 "lastReport out.txt | grep '^State remotePlayer [0-9]* First ' >first.txt\n"
                                 "step seen\n" STOP_GAME_LINES);
  // The later player comes once the first is in play (or has given up on it).
  const auto [firstStatus, laterStatus, serverStatus] = runTwoPlayers(firstDir, laterDir, server, " standing");

  const std::string firstStepsText = test::readWholeFile(firstDir.at("steps.txt"));
  const std::string context = "First's steps:\n" + firstStepsText + "Later's steps:\n" +
                              test::readWholeFile(laterDir.at("steps.txt")) + "Later:\n" +
                              test::readWholeFile(laterDir.at("out.txt")) + "Server:\n" +
                              test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(firstStatus, 0) << context;
  EXPECT_EQ(laterStatus, 0) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context + test::readWholeFile(firstDir.at("out.txt")), "Sanitizer"), 0) << context;
  // The first spawned once, before the later player came: no round restart spawned him anew.
  EXPECT_EQ(test::countOf(firstStepsText, " spawned\n"), 1) << context;
  ASSERT_NE(test::readWholeFile(laterDir.at("steps.txt")).find(" aimed"), std::string::npos) << context;

  const std::string firstLine = test::readWholeFile(laterDir.at("first.txt"));
  EXPECT_NE(firstLine.find(" holds Rifle\n"), std::string::npos) << firstLine << context;
  EXPECT_EQ(firstLine.find(" soldier - "), std::string::npos) << firstLine;
  const SeenSoldier seen = seenSoldier(test::readWholeFile(laterDir.at("seen.txt")));
  ASSERT_TRUE(seen.onScreen) << test::readWholeFile(laterDir.at("seen.txt"));
  const Image picture = readPpm(laterDir.at("seen.ppm"));
  ASSERT_EQ(picture.width, 800) << context;
  // His figure: from a metre over his hips to his feet, a metre to each side (the rifle in his hands).
  const float metre = seen.belowY - seen.y;
  const int x0 = std::clamp(int(seen.x - metre), 0, 800), x1 = std::clamp(int(seen.x + metre), 0, 800);
  const int y0 = std::clamp(int(seen.y - metre), 0, 600), y1 = std::clamp(int(seen.belowY), 0, 600);
  const int wood = riflePixels(picture, x0, y0, x1, y1).count;
  std::printf("rifle pixels at the first player's figure (%d..%d, %d..%d): %d\n", x0, x1, y0, y1, wood);
  EXPECT_GT(wood, 15) << "no rifle at his figure " << x0 << ".." << x1 << ", " << y0 << ".." << y1 << "\n"
                      << firstLine;
}

// The shooter's drive after his spawn: he waits for the listener's soldier,
// spawns again when the listener's join restarted the round, steps a few
// metres away from him and turns him to his right, so that the listener sees
// his rifle from the side; once the listener's "go" file is there he fires
// one shot ahead, then stands until its "stop" file, or the listener's drive
// ended.
std::string shooterDrive(const std::string& listenerDir) {
  const std::string ended = "[ -s '" + listenerDir + "/status.txt' ]";
  return backTurnedOn("Listener", ended) +
         "xdotool keydown w; sleep 0.7; xdotool keyup w; sleep 1\n"
         // On a busy machine he once stood 1.2 from the listener after it, his
         // rifle below the edge of the listener's view: on until some 4.
         "k=0; until [ $k -ge 8 ] || ! alive; do report; d=$(lastReport out.txt | grep '^State remoteSoldierSeen Listener ' | awk '{print $7}')\n"
         "  k=$((k + 1)); [ -z \"$d\" ] && { sleep 1; continue; }; awk -v d=$d 'BEGIN { exit !(d >= 4) }' && break\n"
         "  xdotool keydown w; sleep 0.3; xdotool keyup w; sleep 0.7; done\n"
         "turnTo Listener 90 10 || step \"turn failed $e\"\n"
         "step ready\n"
         "i=0; until [ -e go ] || [ $i -ge 600 ] || " + ended + " || ! alive; do sleep 0.2; i=$((i + 1)); done\n"
         "xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; step fired\n"
         "i=0; until [ -e stop ] || [ $i -ge 300 ] || " + ended + " || ! alive; do sleep 0.2; i=$((i + 1)); done\n"
         "step stopped\n" STOP_GAME_LINES;
}

// The listener's drive after his spawn (his sound going to the file
// writer): once the shooter stands ready he turns to see him a little left
// of his view's middle, presses F4 (the muzzle flash's cards kept alive, as
// in the first-person test), stands some seconds, shoots a picture and marks
// the output's size, tells the shooter to fire and, a moment after the
// shot, shoots another picture and marks the size again; then five more
// pictures half a second apart: on two loaded cores his client drew the
// flash later than the first one (the cards live 30 s, so a later picture
// still shows this shot's flash).
std::string listenerDrive(const std::string& shooterDir) {
  const std::string s = "'" + shooterDir + "/";
  return aimedAt("Shooter", shooterDir, "ready") +
         "key F4; sleep 4; report; lastReport out.txt | grep '^State remoteSoldierSeen Shooter ' >seen.txt\n"
         "sh shot.sh before.ppm; stat -c %s output.wav >before-bytes.txt; step before\n"
         "touch " + s + "go'; i=0; until grep -q ' fired' " + s + "steps.txt' || [ $i -ge 100 ]; do sleep 0.2; i=$((i + 1)); done\n"
         "sleep 0.8; sh shot.sh during.ppm; sleep 0.7; stat -c %s output.wav >after-bytes.txt\n"
         "for i in 2 3 4 5 6; do sleep 0.5; sh shot.sh during$i.ppm; done; report; step heard\n"
         "touch " + s + "stop'\n" STOP_GAME_LINES
         "sox -V1 output.wav -t raw -r 22050 -c 1 -b 16 -e signed-integer output.raw\n";
}

// Two players of one team on the dedicated server: the shooter stands a few
// metres from the listener, side on to him, and fires his rifle once. The
// listener's machine makes the shot from the fire the shooter's player
// state carries: his sound output after the shot holds the rifle's ring
// well above its neighbours and far above the seconds before, and his
// picture after it holds the muzzle flash where the one before holds none.
TEST(ClientView, AnotherPlayersRifleShotFlashesAndRingsOnTheListenersMachine) {
  if (!haveViewTools() || !haveTool("sox")) GTEST_SKIP() << "the X, picture and sound tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-view-server");
  test::TempDir shooterDir("run-view-shooter");
  test::TempDir listenerDir("run-view-listener");
  ASSERT_TRUE(serverDir.ok() && shooterDir.ok() && listenerDir.ok());
  test::ServerProcess server;
  const std::string served = serveOnPort(serverDir, server, port, "game.serverAlliedTeamRatio 0\n");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";

  for (test::TempDir* dir : {&shooterDir, &listenerDir}) {
    ASSERT_TRUE(copyModWithLevels(*dir, ""));
    writeShotScript(*dir);
  }
  bindF4ToScript(listenerDir, "flash.con", c_lastingFlash);
  shooterDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction + joinAndSpawnDrive("Shooter", port) +
                                   shooterDrive(listenerDir.str()));
  listenerDir.write("drive.sh", std::string(c_keyFunction) + c_pointFunction +
                                    joinAndSpawnDrive("Listener", port, writeWaveOutputProgram(listenerDir)) +
                                    listenerDrive(shooterDir.str()));
  const TwoPlayersRun run = runTwoPlayers(shooterDir, listenerDir, server, "spawned");

  const std::string context = twoPlayersContext("Shooter", shooterDir, "Listener", listenerDir, serverDir);
  expectTwoPlayersEndedWell(run, shooterDir, listenerDir, context);
  EXPECT_EQ(context.find("No sound device could be opened"), std::string::npos) << context;
  ASSERT_NE(test::readWholeFile(shooterDir.at("steps.txt")).find(" fired"), std::string::npos) << context;
  ASSERT_NE(test::readWholeFile(listenerDir.at("steps.txt")).find(" heard"), std::string::npos) << context;
  const std::string seenLine = test::readWholeFile(listenerDir.at("seen.txt"));
  const SeenSoldier seen = seenSoldier(seenLine);
  std::printf("%s", seenLine.c_str());

  // The ring, over the output's stretch from the mark before the go to the mark after the shot.
  HeardShot heard;
  ASSERT_NO_FATAL_FAILURE(readHeardShot(listenerDir, context, 22050, heard));
  const auto& [pressed, after, before, shot] = heard;
  const double heardBefore = powerAt(before, 22050, c_rifleRing), heardAfter = powerAt(shot, 22050, c_rifleRing);
  const double beside = std::max(powerAt(shot, 22050, c_rifleRing * 0.9), powerAt(shot, 22050, c_rifleRing * 1.1));
  std::ostringstream measured;
  measured << "the shot's ring: " << heardBefore << " in the 3 s before the go, " << heardAfter << " in the "
           << double(after - pressed) / 22050 << " s after it, " << beside << " a tenth below or above it then";
  std::printf("%s\n", measured.str().c_str());
  EXPECT_GT(heardAfter, 10 * beside) << measured.str() << "\n" << context;
  EXPECT_GT(heardAfter, 100 * heardBefore + 1e-4) << measured.str() << "\n" << context;

  // The flash, seen in the listener's view (nothing else there has its colours).
  const Image pictureBefore = readPpm(listenerDir.at("before.ppm"));
  ASSERT_EQ(pictureBefore.width, 800) << context;
  const int hotBefore = flashPixels(pictureBefore, 0, 0, 800, 600);
  int hotDuring = 0;
  for (const char* name : {"during.ppm", "during2.ppm", "during3.ppm", "during4.ppm", "during5.ppm", "during6.ppm"}) {
    const Image pictureDuring = readPpm(listenerDir.at(name));
    ASSERT_EQ(pictureDuring.width, 800) << name << "\n" << context;
    hotDuring = std::max(hotDuring, flashPixels(pictureDuring, 0, 0, 800, 600));
  }
  std::printf("flash pixels: %d before the shot, %d after it (the most of six pictures); the shooter %s\n", hotBefore, hotDuring,
              seen.onScreen ? "on screen" : "not on screen");
  EXPECT_LT(hotBefore, 20) << context;
  EXPECT_GT(hotDuring, hotBefore + 30) << hotDuring << " flash pixels after the shot, " << hotBefore << " before\n"
                                       << seenLine;
}

// The sample level packed anew into the test's mod, its arms' script with
// the test's lines after the sample's.
::testing::AssertionResult packArmsWith(const test::TempDir& dir, const std::string& lines) {
  const std::string level = dir.at("level");
  if (::testing::AssertionResult copied = test::copySampleLevelFolder(level); !copied) return copied;
  dir.write("level/objects/Arms.con", test::readWholeFile(level + "/objects/Arms.con") + lines);
  if (!tes2::io::packFolder(level, dir.at("mods/Kestal/Archives/Kestal/Levels/Harbour.tsa"), "Kestal/Levels/Harbour/",
                            true))
    return ::testing::AssertionFailure() << "packing the level";
  return ::testing::AssertionSuccess();
}

// Pixels of the rectangle in the dark red of a soldier's hit: red well over
// green and blue (the HUD's red marks lie outside the rectangles tested).
int bloodPixels(const Image& image, int x0, int y0, int x1, int y1) {
  if (image.rgb.empty()) return -1;
  int found = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      found += p[0] > 60 && p[0] > 2 * p[1] + 20 && p[0] > 2 * p[2] + 20 ? 1 : 0;
    }
  return found;
}

// The hit test's arms: the soldier's hit cards last 30 s and stay where
// they appear, so a picture taken after the shot still holds them; their
// colour and size stay the sample content's. Their bundle lasts as long, so
// the report after the shot lists where it was made.
constexpr const char* c_lastingBlood =
    "ObjectTemplate.active e_hitBlood\nObjectTemplate.timeToLive CRD_NONE/30/0/0\n"
    "ObjectTemplate.active HitBloodSprites\nObjectTemplate.timeToLive CRD_NONE/30/0/0\n"
    "ObjectTemplate.gravityModifier CRD_NONE/0/0/0\n"
    "ObjectTemplate.colorRGBAOverTime 0/120/10/10/240|100/120/10/10/240\n"
    "ObjectTemplate.active HitBloodEmitter\nObjectTemplate.positionalSpeedInDof CRD_NONE/0/0/0\n"
    "ObjectTemplate.positionalSpeedInUp CRD_NONE/0/0/0\nObjectTemplate.positionalSpeedInRight CRD_NONE/0/0/0\n";

// The host of a listen server has a soldier of each team placed ahead of him
// (a script key he presses, written with the position his report gives) and
// fires at the first: the picture after the shot shows the dark-red puff the
// material table names for a bullet striking a soldier, the picture before
// shows none. The puff stands where the bullet struck, at his chest: above
// his hips (0.04 over his origin), in front of him.
TEST(ClientView, ABulletStrikingASoldierShowsADarkRedPuff) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-view-hit");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  ASSERT_TRUE(packArmsWith(dir, c_lastingBlood));
  hostOnLoopback(dir);
  const std::string init = "mods/Kestal/init.con";
  dir.write(init, test::readWholeFile(dir.at(init)) + "console.bindKeyToConsoleScript 4 /place.con\n");
  writeShotScript(dir);
  dir.write("drive.sh",
            hostAndSpawnLines() +
                // He looks along +z as he spawns: the soldiers stand ahead of him, one behind the other.
                "sleep 2; report; at=$(grep '^State ownSoldier' out.txt | tail -1 | awk '{print $NF}')\n"
                "x=$(echo $at | cut -d/ -f1); y=$(echo $at | cut -d/ -f2); z=$(echo $at | cut -d/ -f3)\n"
                "printf 'Object.create GermanSoldier\\nObject.absolutePosition %s/%s/%s\\n"
                "Object.create USSoldier\\nObject.absolutePosition %s/%s/%s\\n' "
                "$x $y $(echo \"$z + 4\" | bc) $x $y $(echo \"$z + 5\" | bc) >place.con\n"
                // Aimed a little lower, at the first one's chest.
                "step \"placed ahead of $at\"; key F4; sleep 1; xdotool mousemove_relative -- 0 30; sleep 1\n"
                "sh shot.sh before.ppm; report; step before\n"
                "xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 1; sh shot.sh during.ppm; report; step fired\n"
                STOP_GAME_LINES);
  std::string out;
  Image before, during;
  ASSERT_NO_FATAL_FAILURE(runHostDrive(dir, out, before, during));
  // The middle of the view, where he aims: the HUD's red marks lie outside it.
  const int redBefore = bloodPixels(before, 200, 100, 600, 450), redDuring = bloodPixels(during, 200, 100, 600, 450);
  std::printf("dark-red pixels before the shot %d, after it %d\n", redBefore, redDuring);
  EXPECT_EQ(redBefore, 0) << out;
  EXPECT_GT(redDuring, 15) << redDuring << " dark-red pixels after the shot\n" << out;
  const std::vector<test::ReportedObject> objects = test::reportedObjectsIn(out);
  const auto kind = [&](const char* name) {
    return std::find_if(objects.begin(), objects.end(), [&](const test::ReportedObject& o) { return o.kind == name; });
  };
  const auto puff = kind("e_hitBlood"), struck = kind("GermanSoldier");
  ASSERT_NE(puff, objects.end()) << out;
  ASSERT_NE(struck, objects.end()) << out;
  std::printf("puff at %g/%g/%g, the struck soldier at %g/%g/%g\n", puff->x, puff->y, puff->z, struck->x, struck->y,
              struck->z);
  EXPECT_GT(puff->y, struck->y + 0.2f) << out;
  EXPECT_LT(puff->y, struck->y + 0.9f) << out;
  EXPECT_LT(std::hypot(puff->x - struck->x, puff->z - struck->z), 0.6f) << out;
  EXPECT_LT(puff->z, struck->z) << "the puff stands on his side facing the shooter\n" << out;
}

// Pixels of the rectangle in the tracer's near-white yellow: the level's
// olive ground, blue sky and grey houses have none of it.
int tracerPixels(const Image& image, int x0, int y0, int x1, int y1) {
  if (image.rgb.empty()) return -1;
  int found = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      found += p[0] > 200 && p[1] > 180 && p[2] < 185 && p[0] - p[2] > 50 ? 1 : 0;
    }
  return found;
}

// The tracer test's rifle: each round is the machine guns' tracer, flying
// at 5 m/s without falling and for 30 s, so the picture after the shot
// still holds its streak, let grow to the sample's 8 m at this speed; the
// round and its mesh stay the sample content's.
constexpr const char* c_slowTracers =
    "ObjectTemplate.active Rifle\nObjectTemplate.setTracerTemplate BulletTracer CRD_NONE/0/0/0\n"
    "ObjectTemplate.velocity 5\n"
    "ObjectTemplate.active BulletTracer\nObjectTemplate.timeToLive CRD_NONE/30/0/0\n"
    "ObjectTemplate.gravityModifier 0\nObjectTemplate.tracerScaler 0.00625\n";

// The host of a listen server fires a tracer round straight ahead and steps
// to his right: the picture shows the round's bright streak along his line
// of fire (from where he fired it runs through his eyes and shows as a
// point), where the picture before the shot, taken from there too, shows
// none. The sample level's arms are packed anew with the test's rifle.
TEST(ClientView, ATracerRoundShowsItsBrightStreakInFlight) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-view-tracer");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  ASSERT_TRUE(packArmsWith(dir, c_slowTracers));
  hostOnLoopback(dir);
  writeShotScript(dir);
  dir.write("drive.sh",
            hostAndSpawnLines() +
                "side() { xdotool keydown $1; sleep 2; xdotool keyup $1; sleep 0.5; }\n"
                "sleep 2; side d; sh shot.sh before.ppm; report; step before\n"
                "side a; xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; side d\n"
                "sh shot.sh during.ppm; report; step fired\n"
                STOP_GAME_LINES);
  std::string out;
  Image before, during;
  ASSERT_NO_FATAL_FAILURE(runHostDrive(dir, out, before, during));
  const int streakBefore = tracerPixels(before, 0, 0, 800, 600), streakDuring = tracerPixels(during, 0, 0, 800, 600);
  std::printf("tracer pixels before the shot %d, after it %d\n", streakBefore, streakDuring);
  EXPECT_EQ(streakBefore, 0) << out;
  EXPECT_GT(streakDuring, 40) << streakDuring << " tracer pixels after the shot\n" << out;
}

// The co-operative mode: the sample level's bots, each side's strategic AI
// sending some of its bots from its base to the Quay. The player's join
// restarts the round (one player is enough), so the bots spawn again while
// he looks; the round waits 10 s before they and he spawn.
ServerPlay cooperativePlay() {
  return {
    test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con"),
    "game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 10\n",
    "game.setMinNrOfPlayers 1\n",
    // The server's report, and the bots' first report with every bot's
    // soldier in the world, while no player is in the game.
    ". ./server.sh\n"
    "serverReport() { n=$(grep -c '^State end' \"$serverOut\"); kill -USR1 $serverPid; r=0\n"
    "  while [ $(grep -c '^State end' \"$serverOut\") -le $n ] && [ $r -lt 150 ]; do sleep 0.2; r=$((r + 1)); done; }\n"
    "placed() { awk '/^State begin/ { n = 0; z = 0 } /^State botMind/ { n++; if ($NF == \"0/0/0\") z++ }\n"
    "  END { exit !(n >= 8 && z == 0) }' \"$serverOut\"; }\n"
    "s=0; until placed || [ $s -ge 120 ]; do sleep 1; serverReport; s=$((s + 1)); done\n"
    "sleep 3; serverReport; cp \"$serverOut\" alone.txt\n",
    ""};
}

// The Quay, the strategic area between the two bases (x and z 497 to 527).
constexpr float c_quayX = 512.0f, c_quayZ = 512.0f;
// The bases' spawn points lie 72 units from the Quay's centre: a soldier
// within 57 came 15 units nearer.
constexpr float c_nearTheQuay = 57.0f;

// Then it reports every two seconds, the server too, until a report shows
// three more soldiers within 57 units of the Quay's centre (15 nearer than
// the bases) than an earlier report did and the server's reports show a bot
// in "Move" (at most 150 reports); it reports once more and has the server report.
// A player killed meanwhile spawns again, as a player would: the bots at full
// detail are those near a living player.
std::string watchBotsDrive() {
  return std::string(c_lastReportFunctions) +
    "walkedNearer() { awk 'function end() { if (r > 1 && n < least) least = n; if (r > 1 && n >= least + 3) more = 1 }\n"
    "  BEGIN { least = 1000 } /^State begin/ { end(); r++; n = 0 }\n"
    "  /^State object (German|US)Soldier / { split($4, p, \"/\"); if ((p[1] - 512)^2 + (p[3] - 512)^2 < 57^2) n++ }\n"
    "  END { end(); exit !more }' out.txt; }\n"
    "movedOn() { grep -q '^State botMind .* behaviour Move ' \"$serverOut\"; }\n"
    // A bot at full detail in two reports running that came more than 2
    // units nearer the Quay: bots that meet at once fight where they stand.
    "fullWalked() { awk '/^State botMind/ { k = $3; split($NF, p, \"/\"); d = sqrt((p[1] - 512)^2 + (p[3] - 512)^2)\n"
    "  if ((k in l) && l[k] == 0 && $5 == 0 && (p[1] - x[k])^2 + (p[3] - z[k])^2 < 900 && q[k] - d > 2) w = 1\n"
    "  l[k] = $5; x[k] = p[1]; z[k] = p[3]; q[k] = d } END { exit !w }' \"$serverOut\"; }\n"
    // Its own counter: the spawn lines count with i.
    "w=0; until (walkedNearer && movedOn && fullWalked) || [ $w -ge 150 ]; do sleep 2; report; serverReport; w=$((w + 1))\n"
    "  lastReport out.txt | grep -q '^State spawnChoice .* alive 0' && { step died; " + c_spawnLines + "}\n"
    "done\n"
    "step \"watched for $w reports\"; report; serverReport; cp \"$serverOut\" joined.txt\n" STOP_GAME_LINES;
}

float quayDistance(const test::ReportedObject& at) { return std::hypot(at.x - c_quayX, at.z - c_quayZ); }

// For each of the client's reports, the soldiers it lists within the distance of the Quay's centre.
std::vector<int> soldiersNearTheQuay(const std::string& out, float within) {
  std::vector<int> counts;
  for (const std::string& report : reportsIn(out)) {
    int near = 0;
    for (const test::ReportedObject& object : test::reportedObjectsFrom(report, 0))
      if ((object.kind == "GermanSoldier" || object.kind == "USSoldier") && quayDistance(object) < within) ++near;
    counts.push_back(near);
  }
  return counts;
}

// A bot as the server's report shows it.
struct BotMind {
  int lod = -1;
  std::string behaviour;
  float x = 0, y = 0, z = 0;
};

std::vector<BotMind> botMinds(const std::string& report) {
  std::vector<BotMind> bots;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    BotMind bot;
    char behaviour[64] = {};
    if (std::sscanf(line.c_str(), "State botMind %*u lod %d behaviour %63s at %f/%f/%f", &bot.lod, behaviour, &bot.x,
                    &bot.y, &bot.z) != 5)
      continue;
    bot.behaviour = behaviour;
    bots.push_back(bot);
  }
  return bots;
}

// A player joins the sample server in its co-operative mode and spawns: his
// machine shows his team mates (the map shows them however far) and the
// enemies in sight. The bots the strategic AI sends walk from their bases
// towards the Quay as he watches: a later report of his machine shows three
// more soldiers within 57 units of the Quay (15 nearer than the bases) than
// an earlier one. On the server, every bot ran at light detail while no
// player was in the game; with him in it, the bots at his base run at full
// detail and those at the other base lighter, and a bot at full detail walks
// towards the Quay (at full detail a soldier once chose Move and stood). The
// bots choose their behaviours: some walk by the Move behaviour, the rest
// stay Idle. His machine makes every object the server announced at his
// join, the bots' projectile pools among them.
TEST(ClientView, TheCooperativeServersBotsWalkFromTheirBasesTowardsTheQuay) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-bots");
  ASSERT_TRUE(clientDir.ok());
  const std::string out = runJoinedClient(clientDir, "", watchBotsDrive(), cooperativePlay());

  // The most soldiers a report shows near the Quay beyond the fewest an earlier one showed.
  const std::vector<int> near = soldiersNearTheQuay(test::readWholeFile(clientDir.at("out.txt")), c_nearTheQuay);
  int fewest = 1000, gained = 0;
  std::string counts;
  for (int count : near) {
    gained = std::max(gained, count - fewest);
    fewest = std::min(fewest, count);
    counts += std::to_string(count) + " ";
  }
  EXPECT_GE(near.size(), 3u) << out;
  EXPECT_GE(gained, 3) << "soldiers near the Quay by report: " << counts << "\n" << out;

  const std::vector<std::string> alone = reportsIn(test::readWholeFile(clientDir.at("alone.txt")));
  ASSERT_FALSE(alone.empty()) << out;
  const std::vector<BotMind> before = botMinds(alone.back());
  ASSERT_EQ(before.size(), 16u) << alone.back();
  for (const BotMind& bot : before) EXPECT_EQ(bot.lod, 2) << alone.back();

  const std::vector<std::string> joined = reportsIn(test::readWholeFile(clientDir.at("joined.txt")));
  ASSERT_GT(joined.size(), alone.size()) << out;
  // Behaviours the server's reports show chosen, and how often.
  std::map<std::string, int> chosen;
  for (const std::string& report : joined)
    for (const BotMind& bot : botMinds(report)) ++chosen[bot.behaviour];
  std::string shown;
  for (const auto& [name, count] : chosen) shown += name + " " + std::to_string(count) + "\n";
  EXPECT_GT(chosen["Move"], 0) << shown;
  EXPECT_GT(chosen["Idle"], 0) << shown;

  // While the player is in the game: the bots near him at full detail and
  // those far off lighter, in one report; and a bot at full detail in two
  // reports running that came more than 2 units nearer the Quay (less than
  // 30: a bot killed and spawned again jumps).
  std::vector<std::vector<BotMind>> minds;
  std::string levels;
  for (size_t i = alone.size(); i < joined.size(); ++i) {
    minds.push_back(botMinds(joined[i]));
    for (const BotMind& bot : minds.back()) {
      char line[96];
      std::snprintf(line, sizeof line, "%d %s %.0f/%.0f  ", bot.lod, bot.behaviour.c_str(), bot.x, bot.z);
      levels += line;
    }
    levels += "\n";
  }
  bool nearAndFar = false;
  float fullWalk = 0.0f;
  for (size_t r = 0; r < minds.size(); ++r) {
    bool full = false, lighter = false;
    for (const BotMind& bot : minds[r]) (bot.lod == 0 ? full : lighter) = true;
    nearAndFar = nearAndFar || (full && lighter);
    if (r + 1 == minds.size() || minds[r + 1].size() != minds[r].size()) continue;
    for (size_t b = 0; b < minds[r].size(); ++b) {
      const BotMind& from = minds[r][b];
      const BotMind& to = minds[r + 1][b];
      if (from.lod != 0 || to.lod != 0 || std::hypot(to.x - from.x, to.z - from.z) >= 30.0f) continue;
      fullWalk = std::max(fullWalk, std::hypot(from.x - c_quayX, from.z - c_quayZ) -
                                        std::hypot(to.x - c_quayX, to.z - c_quayZ));
    }
  }
  EXPECT_TRUE(nearAndFar) << "levels of detail by report:\n" << levels;
  EXPECT_GT(fullWalk, 2.0f) << "levels of detail by report:\n"
                            << levels << "the drive's steps:\n"
                            << test::readWholeFile(clientDir.at("steps.txt"));

  // The bots' soldiers held their weapons' projectile pools when he joined:
  // his machine made every object the server announced (the pools in runs).
  EXPECT_EQ(test::countOf(out, "Failed to create requested"), 0) << out;
}

// A medic (his kit chosen on the spawn screen) among his side's bots on the
// co-operative server: the name tag over a team mate he looks at gives the
// mate's health after his name, "[name] (nn%)". He turns on the spot until
// one is in view: a minute, as the bots that spawned with him may all have
// gone for the Quay, and those killed there spawn again beside him.
TEST(ClientView, AMedicsNameTagsGiveHisTeamMatesHealth) {
  if (!haveViewTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir clientDir("run-view-medic");
  ASSERT_TRUE(clientDir.ok());
  ServerPlay play = cooperativePlay();
  play.onSpawnScreen = c_pickMedic;
  const std::string out = runJoinedClient(
      clientDir, "",
      "i=0; while [ $i -lt 60 ] && alive; do report; lastTags=$(grep '^State nameTag' out.txt | tail -3)\n"
      "  echo \"$lastTags\" | grep -q '(' && break; xdotool mousemove_relative -- 40 0; sleep 0.5; i=$((i + 1)); done\n"
      "step \"tagged $(grep '^State nameTag .*(' out.txt | tail -1)\"\n" STOP_GAME_LINES,
      play);
  const std::regex health(R"(tagged State nameTag \[[^\]\n]+\] \((\d+)%\)\n)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(out, match, health)) << out;
  const int percent = std::stoi(match[1]);
  EXPECT_GT(percent, 0);
  EXPECT_LE(percent, 100);
}

}  // namespace
}  // namespace orka::ks
