// The client as a player runs it (label "run"): started with the README's
// lines on a virtual display, with no sound card, none of the test
// environment's silent sound driver and its error reports on the screen. An
// error box that opens fails the test: the program logs its text before it
// shows it, and the window tree lists it while it is open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SoundOutput.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

bool haveClientTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) return false;
  return true;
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
  if (!haveClientTools()) GTEST_SKIP() << "the X and picture tools are not installed";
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
  if (!haveClientTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-player-server");
  test::TempDir stayerDir("run-player-stayer");
  test::TempDir leaverDir("run-player-leaver");
  ASSERT_TRUE(serverDir.ok() && stayerDir.ok() && leaverDir.ok());
  test::ServerProcess server;
  // It serves, or says why not (another program took the port after the look above).
  const std::string served = serveOnPort(serverDir, server, port, "");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";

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


// The main page's rows over a joined game, from its top at y 110, 28 pixels each:
// the welcome line, Resume, the front end's entries, then Disconnect and Exit.
constexpr int c_mainTop = 110;
constexpr int c_mainRow = 28;
constexpr int c_rowsOverAGame = 16;
constexpr int c_rowsInTheFrontEnd = 14;
// A page's "Back" entry, at (100, 500) of each page.
constexpr const char* c_pageBackEntry = "110 508";
std::string rowPoint(int row) { return "130 " + std::to_string(c_mainTop + row * c_mainRow + 14); }

// A player who joined the dedicated server and spawned presses Escape: the
// main page opens over the game in one list with Resume at its top, focused,
// and Disconnect above Exit. A click on VIDEO opens the video page and nothing
// else (the game goes on behind it); Resume leads back into the game; the
// menu closed by Escape after Down moved the focus opens again on Resume;
// Disconnect leaves the server (which lets him go) for the front end, where
// the two entries are gone; the program runs on and ends in order, with no
// box on the way.
TEST(PlayerClient, EscapeInPlayOpensTheInGameMenuWhoseResumeAndDisconnectWork) {
  if (!haveClientTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-player-menu-server");
  test::TempDir dir("run-player-menu");
  ASSERT_TRUE(serverDir.ok() && dir.ok());
  test::ServerProcess server;
  const std::string served = serveOnPort(serverDir, server, port, "");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";

  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  const std::string serverLog = "'" + serverDir.at("out.txt") + "'";
  dir.write("drive.sh",
            std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction + joinAndSpawnDrive("Player", port) +
                c_menuShownFunctions + c_untilFunctions +
                "sleep 2; sh shot.sh play.ppm\n"
                "key Escape; untilMenuShown 1 && step menu; sleep 1; sh shot.sh menu.ppm; left menu.ppm front-left.ppm\n"
                // VIDEO (the sixth row over a game) opens its page over the game and does nothing else.
                "point " + rowPoint(5) + "; " HOLD_OK "; untilPage; sleep 1; report; sh shot.sh video.ppm\n"
                "[ \"$(menuShown)\" = 1 ] && ! grep -q 'Leave: Player from' " + serverLog + " && step video\n"
                "point " + std::string(c_pageBackEntry) + "; " HOLD_OK "; untilMain; sleep 1\n"
                "point " + rowPoint(1) + "; " HOLD_OK "; point 700 580; untilMenuShown 0 && step resumed\n"
                "sleep 1; sh shot.sh resumed.ppm\n"
                "key Escape; untilMenuShown 1; key Down; key Down; sleep 1; sh shot.sh moved.ppm\n"
                "key Escape; untilMenuShown 0; key Escape; untilMenuShown 1; sleep 1; sh shot.sh menu2.ppm\n"
                "point " + rowPoint(c_rowsOverAGame - 2) + "; " HOLD_OK "; point 700 580\n"
                "i=0; until grep -q 'Leave: Player from' " + serverLog + " || [ $i -ge 60 ] || ! alive; do sleep 1; i=$((i + 1)); done\n"
                "sleep 3; report; sh shot.sh left.ppm; step left\n"
                "alive && step running\n" STOP_GAME_LINES + c_boxWatchEndLines);
  DriveRun run;
  run.unattended = false;
  EXPECT_EQ(runDriveScriptOnXvfb(dir, run), 0);
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const int serverStatus = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string context = "Steps:\n" + steps + "Client:\n" + out + "Server:\n" + serverOut;
  ASSERT_NE(steps.find("spawned"), std::string::npos) << context;
  for (const char* step : {" menu\n", " video\n", " resumed\n", " running\n"})
    EXPECT_NE(steps.find(step), std::string::npos) << step << context;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;

  const Image play = readPpm(dir.at("play.ppm"));
  const Image menu = readPpm(dir.at("menu.ppm"));
  const Image video = readPpm(dir.at("video.ppm"));
  const Image resumed = readPpm(dir.at("resumed.ppm"));
  const Image menu2 = readPpm(dir.at("menu2.ppm"));
  const Image left = readPpm(dir.at("left.ppm"));
  for (const Image* shot : {&play, &menu, &video, &resumed, &menu2, &left}) ASSERT_EQ(shot->width, 800) << context;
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
  // Every row of the list holds an entry's text over the game: two more than in the front end.
  auto rowText = [](const Image& image, int row) {
    return brightPixelsIn(image, 100, c_mainTop + row * c_mainRow + 2, 400, c_mainTop + (row + 1) * c_mainRow - 2);
  };
  for (int row = 0; row < c_rowsOverAGame; ++row) {
    EXPECT_GT(rowText(menu, row), 30) << "row " << row << " over the game\n" << context;
    EXPECT_GT(rowText(menu2, row), 30) << "row " << row << " over the game\n" << context;
  }
  for (int row = 0; row < c_rowsInTheFrontEnd; ++row)
    EXPECT_GT(rowText(left, row), 30) << "row " << row << " in the front end\n" << context;
  EXPECT_EQ(rowText(left, c_rowsInTheFrontEnd), 0) << context;
  // The focus, painted white: on Resume (row 1) whenever the menu opens over
  // the game, on the row two Downs reached meanwhile.
  auto whiteRow = [](const Image& image, int row) {
    int white = 0;
    for (int y = c_mainTop + row * c_mainRow + 2; y < c_mainTop + (row + 1) * c_mainRow - 2; ++y)
      for (int x = 100; x < 400; ++x) {
        const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
        white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
      }
    return white;
  };
  const Image moved = readPpm(dir.at("moved.ppm"));
  ASSERT_EQ(moved.width, 800) << context;
  for (const auto& [shot, name, focused] : {std::tuple{&menu, "menu", 1}, {&moved, "moved", 3}, {&menu2, "menu2", 1}})
    for (int row = 0; row < c_rowsOverAGame; ++row) {
      // A focused row is white through (RESUME some 300 pixels); the one it left may still fade.
      if (row == focused)
        EXPECT_GT(whiteRow(*shot, row), 150) << name << ": row " << row << " is not focused\n" << context;
      else
        EXPECT_LT(whiteRow(*shot, row), 100) << name << ": row " << row << " is painted focused\n" << context;
    }
  // The video page is not the main page.
  EXPECT_NE(video.rgb, menu.rgb) << context;
  EXPECT_NE(serverOut.find("Leave: Player from"), std::string::npos) << context;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << context;
  expectNoErrorBox(dir, context);
}

// Finds the error box ("box": its window, none when closed), the game's
// window ("gamewindow"), clicks a box's Ignore button ("ignore <box>": the
// right-hand button, 51 pixels in from its right edge and 25 up from its foot)
// and counts the boxes the log holds so far ("shown": the next box can take a
// closed one's window); "untilBox <seconds>" waits for a box.
inline constexpr const char* c_boxFunctions =
    "box() { xwininfo -root -tree 2>/dev/null | grep '\"Kestal Error\"' | awk '{print $1}' | head -1; }\n"
    "gamewindow() { xwininfo -root -tree 2>/dev/null | grep ' 800x600+' | awk '{print $1}' | head -1; }\n"
    "ignore() { eval $(xwininfo -id $1 | awk '/Absolute upper-left X/{print \"x=\" $4} /Absolute upper-left Y/{print \"y=\" $4} /Width/{print \"wd=\" $2} /Height/{print \"ht=\" $2}')\n"
    "  xdotool mousemove $((x + wd - 51)) $((y + ht - 25)); sleep 0.3; " HOLD_OK "; }\n"
    "shown() { cat mods/Kestal/Logs/* 2>/dev/null | grep -c 'Debug assertion failed!'; }\n"
    "untilBox() { i=0; w=$(box); while [ -z \"$w\" ] && [ $i -lt $1 ] && kill -0 $game 2>/dev/null; do sleep 1; w=$(box); i=$((i + 1)); done; [ -n \"$w\" ]; }\n";

// A copy of the mod without its levels, which the menus' start looks for.
::testing::AssertionResult copyModWithoutLevels(test::TempDir& dir) {
  if (!test::copyModWithScripts(dir, "", "")) return ::testing::AssertionFailure() << "mod copy";
  std::error_code error;
  std::filesystem::remove_all(dir.at("Kestal"), error);
  if (std::filesystem::exists(dir.at("mods/Kestal/Archives/Kestal/Levels")))
    return ::testing::AssertionFailure() << "the copy has levels";
  return ::testing::AssertionSuccess();
}

// A player starts the client from a copy of the mod that lacks its levels: the
// menus' start says so in an error box, which holds the program until it is
// closed (it then runs on, with no level to offer). His keyboard stays with
// the game's window, where he presses Down and Return and clicks an entry of
// the main page; then he clicks the box's Ignore button, which lies over the
// main page's list; any further box he closes with Escape. Nothing he did
// while the box stood, nor the click that closed it, reaches the program:
// the front end shows its main page and no other.
TEST(PlayerClient, TheKeysAndClicksMadeWhileAnErrorBoxStandsChangeNothingBehindIt) {
  if (!haveClientTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  test::TempDir dir("run-player-box");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithoutLevels(dir));
  writeShotScript(dir);
  dir.write("drive.sh",
            std::string(c_keyFunction) + c_pointFunction + c_reportFunction + c_boxFunctions +
                "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
                "game=$!; n=0\n"
                // The first box within 2 minutes of the start, any further one within 15 s of the last.
                "while [ $n -lt 6 ] && untilBox $([ $n = 0 ] && echo 120 || echo 15); do\n"
                "  n=$((n + 1)); sleep 1; import -window root box$n.ppm\n"
                "  if [ $n = 1 ]; then\n"
                "    g=$(gamewindow); [ -n \"$g\" ] && xdotool windowfocus --sync $g 2>/dev/null && echo \"game window $g\" >>steps.txt\n"
                // The main page's CAMPAIGN entry, left of the box.
                "    sleep 0.5; key Down; key Return; point 130 " + std::to_string(c_mainTop + 7 * c_mainRow + 14) +
                "; " HOLD_OK "; sleep 0.5\n"
                "    ignore $w\n"
                "  else\n"
                "    xdotool windowfocus --sync $w 2>/dev/null; sleep 0.5; key Escape\n"
                "  fi\n"
                "  i=0; while [ -n \"$(box)\" ] && [ $(shown) -le $n ] && [ $i -lt 40 ]; do sleep 0.5; i=$((i + 1)); done\n"
                "  { [ -z \"$(box)\" ] || [ $(shown) -gt $n ]; } && echo \"box $n closed\" >>steps.txt\n"
                "done\n"
                // Long enough for the frames after the boxes to take what reached them.
                "sleep 10; report 1; sh shot.sh after.ppm\n"
                STOP_GAME_LINES);
  DriveRun run;
  run.unattended = false;
  EXPECT_EQ(runDriveScriptOnXvfb(dir, run), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string logs = logsOf(dir);
  const std::string context = "Steps:\n" + steps + "Client:\n" + out + "Logs:\n" + logs;
  EXPECT_NE(logs.find("No directories found!"), std::string::npos) << context;
  EXPECT_NE(steps.find("game window "), std::string::npos) << context;
  EXPECT_NE(steps.find("box 1 closed\n"), std::string::npos) << context;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << context;
  // The main page: its title alone in the title row, an entry in each of its rows.
  const Image after = readPpm(dir.at("after.ppm"));
  ASSERT_EQ(after.width, 800) << context;
  EXPECT_GT(brightPixelsIn(after, 100, 50, 172, 66), 20) << context;
  EXPECT_EQ(brightPixelsIn(after, 180, 45, 700, 75), 0) << context;
  for (int row = 0; row < c_rowsInTheFrontEnd; ++row)
    EXPECT_GT(brightPixelsIn(after, 100, c_mainTop + row * c_mainRow + 2, 400, c_mainTop + (row + 1) * c_mainRow - 2), 30)
        << "row " << row << "\n" << context;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << context;
}

// The same start, ended by the operator's SIGTERM while the box stands: the
// program, held by the box, ends at once by the signal rather than waiting
// for a click.
TEST(PlayerClient, AQuitSignalEndsTheClientWhileAnErrorBoxStands) {
  if (!haveClientTools()) GTEST_SKIP() << "the X and picture tools are not installed";
  test::TempDir dir("run-player-box-term");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithoutLevels(dir));
  dir.write("drive.sh",
            std::string(c_boxFunctions) + "'" + ORKA_KESTAL_PATH + "' +game Kestal >out.txt 2>&1 &\n"
            "game=$!\n"
            "untilBox 120 && echo box >steps.txt\n"
            "kill -TERM $game; i=0; while kill -0 $game 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done\n"
            "kill -0 $game 2>/dev/null && { echo 'still running' >>steps.txt; kill -KILL $game; }\n"
            "wait $game; echo $? >status.txt\n");
  DriveRun run;
  run.unattended = false;
  EXPECT_EQ(runDriveScriptOnXvfb(dir, run), 0);
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string context = "Steps:\n" + steps + "Client:\n" + test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(steps, "box\n") << context;
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), std::to_string(128 + SIGTERM)) << context;
}

// The front end plays the menu music on the sound output: a player's start
// whose sound device is the sound library's file writer (a real output that
// mixes in real time as a card does) writes the front end's seconds into a
// wave file, which holds the menu music's two notes (220 and 330 Hz), well
// above the notes of the other music files, and is not near silence.
TEST(PlayerClient, TheFrontEndsMusicReachesTheSoundOutput) {
  if (!haveClientTools() || !haveTool("sox")) GTEST_SKIP() << "the X, picture and sound tools are not installed";
  test::TempDir dir("run-player-music");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  const std::string program = writeWaveOutputProgram(dir);
  dir.write("drive.sh", std::string(c_boxWatchLines) + startAndWaitForTheFrontEnd(program) +
                            "sleep 8\n" STOP_GAME_LINES + c_boxWatchEndLines +
                            // The output as 16-bit mono samples at the music's own rate.
                            "sox -V1 output.wav -t raw -r 11025 -c 1 -b 16 -e signed-integer output.raw\n");
  DriveRun run;
  run.unattended = false;
  EXPECT_EQ(runDriveScriptOnXvfb(dir, run), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  EXPECT_EQ(out.find("No sound device could be opened"), std::string::npos) << out;
  const std::string raw = test::readWholeFile(dir.at("output.raw"));
  ASSERT_GT(raw.size(), size_t(2 * 11025 * 4)) << "less than 4 s of output\n" << out;
  const std::vector<int16_t> samples = samplesOf(raw);
  double squares = 0;
  for (int16_t sample : samples) squares += (sample / 32768.0) * (sample / 32768.0);
  EXPECT_GT(std::sqrt(squares / double(samples.size())), 0.005) << "the output is near silence\n" << out;
  const double low = powerAt(samples, 11025, 220), high = powerAt(samples, 11025, 330);
  double others = 0;
  for (double note : {196.0, 294.0, 262.0, 392.0, 147.0, 175.0, 131.0, 156.0})
    others = std::max(others, powerAt(samples, 11025, note));
  EXPECT_GT(low, 20 * others) << low << " at 220 Hz, at most " << others << " at the other notes\n" << out;
  EXPECT_GT(high, 20 * others) << high << " at 330 Hz, at most " << others << " at the other notes\n" << out;
  expectNoErrorBox(dir, out);
}

}  // namespace
}  // namespace orka::ks
