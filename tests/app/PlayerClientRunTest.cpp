// The client as a player runs it (label "run"): started with the README's
// lines on a virtual display, with no sound card, none of the test
// environment's silent sound driver and its error reports on the screen. An
// error box that opens fails the test: the program logs its text before it
// shows it, and the window tree lists it while it is open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/RunDrive.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

bool haveTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) return false;
  return true;
}

// A game port of this test's own: the usual one is often another program's
// on a machine that runs tests side by side.
int freeGamePort() {
  for (int port = 14600 + ::getpid() % 200; port < 15000; ++port)
    if (!udpPortListed(port) && !udpPortListed(port + 1)) return port;
  return 0;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) brighter than the loading
// screen's dark ground in every channel: its texts and its bar.
int brightPixelsIn(const Image& image, int x0, int y0, int x1, int y1) {
  int bright = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      bright += p[0] > 150 && p[1] > 150 ? 1 : 0;
    }
  return bright;
}

// A player starts the client to its front end and quits it: no error box on
// the way, though the machine has no sound card and the program plays
// silent, and an orderly end.
TEST(PlayerClient, StartsToTheFrontEndWithoutASoundCardAndQuitsWithoutAnErrorBox) {
  if (!haveTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  test::TempDir dir("run-player-front-end");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh", std::string(c_boxWatchLines) + startAndWaitForTheFrontEnd() +
                            "sleep 5; sh shot.sh front.ppm\n" STOP_GAME_LINES + c_boxWatchEndLines);
  DriveRun run;
  run.unattended = false;
  EXPECT_EQ(runDriveScriptOnXvfb(dir, run), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_LT(std::stoi("0" + commandOutput("cat '" + dir.at("front-seconds.txt") + "'")), c_frontEndSeconds) << out;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  expectNoErrorBox(dir, out);
}

// "Stayer" joins the dedicated server and spawns, then plays on, reporting
// until the other drive is done. "Leaver" joins four times, spawning the
// first time; each time he waits until his program shows Stayer in control
// of his soldier (or, killed by the bots meanwhile, of his camera) and
// Stayer's program shows him, quits, and waits until Stayer's program has
// let him go. Every wait ends when a program it waits on has ended, so a
// program that could not start or went down fails the test at once; an
// error box (which stops its program until clicked) ends the drives too.
std::string stayerDrive(const std::string& leaverDir, int port) {
  // Once the level is ready the loading screen says how to go on: a shot of it then.
  const std::string readyShot =
      "i=0; until grep -q '^State loadState 5' out.txt || [ $i -ge 60 ] || ! alive; do report; sleep 1; i=$((i + 1)); done\n"
      "sh shot.sh ready.ppm; step ready\n";
  return std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction + c_stepAndReportFunctions +
         joinServerLines("Stayer", port) + readyShot + c_spawnLines +
         "until [ -e '" + leaverDir + "/leaver.end' ] || ! alive || [ -s boxes.txt ]; do report; sleep 2; done\n"
         "report; step done\n" STOP_GAME_LINES + c_boxWatchEndLines;
}

std::string leaverDrive(const std::string& stayerDir, int port) {
  const std::string stayerOut = "'" + stayerDir + "/out.txt'";
  const std::string askStayer =
      "kp=$(head -1 '" + stayerDir + "/Kestal.pid' 2>/dev/null); case $kp in ''|*[!0-9]*|0|1) ;; *) kill -USR1 $kp;; esac; sleep 1";
  // The last complete report of Stayer's program.
  const std::string stayerLast =
      "awk '/^State begin/{r=\"\"} {r = r $0 \"\\n\"} /^State end/{last=r} END{printf \"%s\", last}' " + stayerOut;
  // Stayer's drive has ended (its status is written), or a box stands in a program's way.
  const std::string stop = "[ -s '" + stayerDir + "/status.txt' ] || [ -s '" + stayerDir + "/boxes.txt' ] || [ -s boxes.txt ]";
  return std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction + c_stepAndReportFunctions +
         "stop() { " + stop + "; }\n"
         "for round in 1 2 3 4; do\n"
         "  stop && break\n" + joinServerLines("Leaver", port) +
         "  [ $round = 1 ] && {\n" + c_spawnLines +
         "  }\n"
         "  ok=0; i=0; while [ $i -lt 60 ] && alive && ! stop; do report\n"
         "    awk '/^State begin/{s=0} /^State remotePlayer [0-9]+ Stayer controls [^-]/{s=1} /^State end/{last=s} END{exit !last}' out.txt && { ok=1; break; }\n"
         "    sleep 1; i=$((i + 1)); done\n"
         "  [ $ok = 1 ] && step \"$round sees Stayer\"\n"
         "  ok=0; i=0; while [ $i -lt 60 ] && alive && ! stop; do " + askStayer + "\n"
         "    " + stayerLast + " | grep -q '^State remotePlayer [0-9]* Leaver ' && { ok=1; break; }; i=$((i + 1)); done\n"
         "  [ $ok = 1 ] && step \"$round seen by Stayer\"\n"
         "  " STOP_GAME_LINES
         "  mv status.txt status-$round.txt; mv out.txt out-$round.txt\n"
         "  ok=0; i=0; while [ $i -lt 60 ] && ! stop; do " + askStayer + "\n"
         "    " + stayerLast + " | grep -q '^State end' && ! " + stayerLast +
         " | grep -q '^State remotePlayer [0-9]* Leaver ' && { ok=1; break; }; i=$((i + 1)); done\n"
         "  [ $ok = 1 ] && step \"$round gone from Stayer\"\n"
         "done\n"
         "touch leaver.end\n" + c_boxWatchEndLines;
}

// Two players on the dedicated server, one of whom leaves and comes back
// three times while the other plays on: neither program crashes or opens an
// error box, and after each join each program has the other player again,
// the departed one gone from the other's.
TEST(PlayerClient, OneOfTwoPlayersLeavesAndRejoinsThriceWhileTheOtherPlaysOn) {
  if (!haveTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-player-server");
  test::TempDir stayerDir("run-player-stayer");
  test::TempDir leaverDir("run-player-leaver");
  ASSERT_TRUE(serverDir.ok() && stayerDir.ok() && leaverDir.ok());
  ASSERT_TRUE(copyModWithLevels(serverDir, ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverPort " + std::to_string(port) +
                                "\ngame.serverSpawnTime 1\n");
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(serverDir, serverDir.at("out.txt"));
  ASSERT_GT(server.pid, 0);
  // It serves, or says why not (another program took the port after the look above).
  std::string serverOut;
  for (int i = 0; i < 900; ++i) {
    serverOut = test::readWholeFile(serverDir.at("out.txt"));
    if (serverOut.find("Server game on") != std::string::npos) break;
    if (serverOut.find("Couldn't start the server") != std::string::npos) GTEST_SKIP() << "the UDP port was taken";
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_NE(serverOut.find("Server game on"), std::string::npos) << "the server does not serve\n" << serverOut;

  for (test::TempDir* dir : {&stayerDir, &leaverDir}) {
    ASSERT_TRUE(copyModWithLevels(*dir, ""));
    writeShotScript(*dir);
  }
  stayerDir.write("drive.sh", stayerDrive(leaverDir.str(), port));
  leaverDir.write("drive.sh", leaverDrive(stayerDir.str(), port));

  DriveRun stayerRun;
  stayerRun.unattended = false;
  int stayerStatus = -1;
  std::thread stayer([&] { stayerStatus = runDriveScriptOnXvfb(stayerDir, stayerRun); });
  // Leaver comes once Stayer is in play (or has given up on it).
  const auto begun = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - begun < 600s &&
         test::readWholeFile(stayerDir.at("steps.txt")).find("spawned") == std::string::npos &&
         test::readWholeFile(stayerDir.at("status.txt")).empty())
    std::this_thread::sleep_for(1s);
  DriveRun leaverRun;
  leaverRun.unattended = false;
  leaverRun.displayOffset = 1;
  const int leaverStatus = runDriveScriptOnXvfb(leaverDir, leaverRun);
  // Stayer ends by himself once Leaver is done; a Leaver that never ran ends him too.
  leaverDir.write("leaver.end", "");
  stayer.join();
  const int serverStatus = server.stop();

  std::string leaverOut;
  for (int round = 1; round <= 4; ++round)
    leaverOut += test::readWholeFile(leaverDir.at("out-" + std::to_string(round) + ".txt"));
  const std::string stayerSteps = test::readWholeFile(stayerDir.at("steps.txt"));
  const std::string leaverSteps = test::readWholeFile(leaverDir.at("steps.txt"));
  const std::string context = "Stayer's steps:\n" + stayerSteps + "Leaver's steps:\n" + leaverSteps +
                              "Stayer:\n" + test::readWholeFile(stayerDir.at("out.txt")) + "Leaver:\n" + leaverOut +
                              "Server:\n" + test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(stayerStatus, 0) << context;
  EXPECT_EQ(leaverStatus, 0) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_NE(stayerSteps.find("spawned"), std::string::npos) << context;
  EXPECT_NE(leaverSteps.find("spawned"), std::string::npos) << context;
  for (int round = 1; round <= 4; ++round) {
    const std::string r = std::to_string(round);
    EXPECT_NE(leaverSteps.find(" " + r + " sees Stayer"), std::string::npos) << "round " << r << "\n" << context;
    EXPECT_NE(leaverSteps.find(" " + r + " seen by Stayer"), std::string::npos) << "round " << r << "\n" << context;
    EXPECT_NE(leaverSteps.find(" " + r + " gone from Stayer"), std::string::npos) << "round " << r << "\n" << context;
    EXPECT_EQ(commandOutput("cat '" + leaverDir.at("status-" + r + ".txt") + "'"), "0") << "round " << r << "\n"
                                                                                      << context;
  }
  EXPECT_EQ(commandOutput("cat '" + stayerDir.at("status.txt") + "'"), "0") << context;
  // The loading screen of a ready level: its bar full, and under the loading
  // texts the line that says a click goes on.
  const Image ready = readPpm(stayerDir.at("ready.ppm"));
  ASSERT_EQ(ready.width, 800) << context;
  EXPECT_GT(brightPixelsIn(ready, 100, 556, 400, 580), 50) << context;
  EXPECT_GT(brightPixelsIn(ready, 100, 472, 696, 484), 5000) << context;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  EXPECT_EQ(test::countOf(context, "Failed to create remote player"), 0) << context;
  expectNoErrorBox(stayerDir, context);
  expectNoErrorBox(leaverDir, context);
}

// A player who joined the dedicated server and spawned presses Escape: the
// menus open over the game with its Resume and Disconnect entries beside the
// main page's. Resume leads back into the game; Disconnect leaves the server
// (which lets him go) for the front end, where the two entries are gone; the
// program runs on and ends in order, with no box on the way.
// Off while the two entries are off the main page: as a list of their own
// beside the main list, each Select press (Return, or a click on any main
// entry) also pressed the focused one of them, so opening VIDEO over a game
// resumed it or left the server.
TEST(PlayerClient, DISABLED_EscapeInPlayOpensTheInGameMenuWhoseResumeAndDisconnectWork) {
  if (!haveTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-player-menu-server");
  test::TempDir dir("run-player-menu");
  ASSERT_TRUE(serverDir.ok() && dir.ok());
  ASSERT_TRUE(copyModWithLevels(serverDir, ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverPort " + std::to_string(port) +
                                "\ngame.serverSpawnTime 1\n");
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(serverDir, serverDir.at("out.txt"));
  ASSERT_GT(server.pid, 0);
  std::string serverOut;
  for (int i = 0; i < 900; ++i) {
    serverOut = test::readWholeFile(serverDir.at("out.txt"));
    if (serverOut.find("Server game on") != std::string::npos) break;
    if (serverOut.find("Couldn't start the server") != std::string::npos) GTEST_SKIP() << "the UDP port was taken";
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_NE(serverOut.find("Server game on"), std::string::npos) << "the server does not serve\n" << serverOut;

  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  // The entries stand at (450, 110) and (450, 138) of the window, one 28-pixel row each.
  dir.write("drive.sh", std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction +
                            joinAndSpawnDrive("Player", port) +
                            "sleep 2; sh shot.sh play.ppm; key Escape; sleep 2; sh shot.sh menu.ppm; step menu\n"
                            "point 480 118; " HOLD_OK "; point 700 500; sleep 2; report; sh shot.sh resumed.ppm; step resumed\n"
                            "key Escape; sleep 2; sh shot.sh menu2.ppm\n"
                            "point 480 146; " HOLD_OK "; point 700 500; sleep 3; report; sh shot.sh left.ppm; step left\n"
                            "alive && step running\n" STOP_GAME_LINES + c_boxWatchEndLines);
  DriveRun run;
  run.unattended = false;
  EXPECT_EQ(runDriveScriptOnXvfb(dir, run), 0);
  serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const int serverStatus = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string context = "Steps:\n" + steps + "Client:\n" + out + "Server:\n" + serverOut;
  ASSERT_NE(steps.find("spawned"), std::string::npos) << context;
  EXPECT_NE(steps.find("running"), std::string::npos) << context;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;

  const Image play = readPpm(dir.at("play.ppm"));
  const Image menu = readPpm(dir.at("menu.ppm"));
  const Image resumed = readPpm(dir.at("resumed.ppm"));
  const Image menu2 = readPpm(dir.at("menu2.ppm"));
  const Image left = readPpm(dir.at("left.ppm"));
  for (const Image* shot : {&play, &menu, &resumed, &menu2, &left}) ASSERT_EQ(shot->width, 800) << context;
  // The front end's ground in the corners: the menus are shown.
  auto menusShown = [](const Image& image) {
    const uint8_t* corner = &image.rgb[(size_t(598) * 800 + 798) * 3];
    return corner[0] == 51 && corner[1] == 102 && corner[2] == 153;
  };
  EXPECT_FALSE(menusShown(play)) << context;
  EXPECT_TRUE(menusShown(menu)) << context;
  EXPECT_FALSE(menusShown(resumed)) << context;
  EXPECT_TRUE(menusShown(menu2)) << context;
  EXPECT_TRUE(menusShown(left)) << context;
  // Resume and Disconnect while in the game; neither once he has left it.
  EXPECT_GT(brightPixelsIn(menu, 450, 110, 560, 128), 50) << context;
  EXPECT_GT(brightPixelsIn(menu, 450, 138, 600, 156), 50) << context;
  EXPECT_EQ(brightPixelsIn(left, 450, 110, 600, 156), 0) << context;
  EXPECT_NE(serverOut.find("Leave: Player from"), std::string::npos) << context;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << context;
  expectNoErrorBox(dir, context);
}

}  // namespace
}  // namespace orka::ks
