// What a newcomer meets in his first hour of play (label "run", the program
// on a virtual display under real X input, joined to a dedicated server):
// the chat he and the others type, the spawn screen's answers, the console
// over it, the frame statistics.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/GlyphReader.h"
#include "tests/app/RunDrive.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

bool haveFirstHourTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool", "python3"})
    if (!haveTool(tool)) return false;
  return true;
}

// The player's folder: the mod with its levels and the shot script.
::testing::AssertionResult makeNewcomer(test::TempDir& dir) {
  if (!dir.ok() || !copyModWithLevels(dir, "")) return ::testing::AssertionFailure() << "client mod copy";
  writeShotScript(dir);
  return ::testing::AssertionSuccess();
}

// Pixels of the rectangle [x0, x1) x [y0, y1) whose colour the test holds true.
template <typename Test>
int countPixels(const Image& image, int x0, int y0, int x1, int y1, Test test) {
  if (image.rgb.empty()) return -1;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += test(&image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3]) ? 1 : 0;
  return count;
}

// The chat line's team red (the Axis's: both players are on it) as the list
// draws it, full red over the view: the level's roofs and ground hold green
// and blue beside their red.
int chatRedPixels(const Image& image, int x0, int y0, int x1, int y1) {
  return countPixels(image, x0, y0, x1, y1, [](const uint8_t* p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; });
}

// Where the HUD's message lines stand: left of the view's middle, above the health.
constexpr int c_linesX0 = 20, c_linesY0 = 226, c_linesX1 = 520, c_linesY1 = 516;

std::string contextOf(const test::TempDir& dir, const char* who) {
  return std::string(who) + "'s steps:\n" + test::readWholeFile(dir.at("steps.txt")) + who + ":\n" +
         test::readWholeFile(dir.at("out.txt"));
}

// The relative luminance of an sRGB colour, and the contrast of two (1 to 21).
double luminance(double r, double g, double b) {
  auto linear = [](double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double contrastOf(const double* a, const double* b) {
  const double la = luminance(a[0], a[1], a[2]), lb = luminance(b[0], b[1], b[2]);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The scoreboard's rows in the GUI's 800 x 600: each list's first row from
// its top (the Allies' list above the Axis's), 16 high, twelve shown; the
// name from 60 across, the score's column from 205.
constexpr int c_alliedRowsY = 128, c_axisRowsY = 336, c_boardRowHeight = 16, c_boardRows = 12;
constexpr int c_boardNameX0 = 60, c_boardNameX1 = 203;

struct BoardRow {
  std::string name;  // as the glyphs read, capitals
  double contrast;   // of the name's ink on its row's background
};

// The names a list's rows show in a shot whose window draws the GUI at
// `scaleX` x `scaleY`. The text's colour is its cell's most frequent that
// stands out from the row's background (the cell's median colour) by a
// contrast of 2; a pixel is ink where it is at least half the way from the
// background to the text's colour: the glyphs' edges blend, and a contrast
// alone cuts a red name's strokes thinner than a blue one's (a red R read
// as a P).
std::vector<BoardRow> readBoardRows(const Image& shot, int listY, float scaleX, float scaleY, const FontGlyphs& font) {
  std::vector<BoardRow> rows;
  for (int row = 0; row < c_boardRows; ++row) {
    const int x0 = int(float(c_boardNameX0) * scaleX), x1 = int(float(c_boardNameX1) * scaleX);
    const int y0 = int(float(listY + row * c_boardRowHeight) * scaleY);
    const int y1 = int(float(listY + (row + 1) * c_boardRowHeight) * scaleY);
    if (shot.rgb.empty() || x1 > shot.width || y1 > shot.height) break;
    double background[3];
    for (int c = 0; c < 3; ++c) {
      std::vector<uint8_t> values;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) values.push_back(shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3 + size_t(c)]);
      std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
      background[c] = values[values.size() / 2];
    }
    std::map<uint32_t, int> colours;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
        const double colour[3] = {double(p[0]), double(p[1]), double(p[2])};
        if (contrastOf(colour, background) >= 2.0) ++colours[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
      }
    if (colours.empty()) continue;
    const uint32_t text = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
    const double colour[3] = {double(text >> 16), double(text >> 8 & 255), double(text & 255)};
    const double towards[3] = {colour[0] - background[0], colour[1] - background[1], colour[2] - background[2]};
    const double length = towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2];
    const auto ink = [&](const uint8_t* p) {
      double along = 0.0;
      for (int c = 0; c < 3; ++c) along += (double(p[c]) - background[c]) * towards[c];
      return along >= 0.5 * length;
    };
    const std::string name = readGlyphs(shot, x0, y0, x1, y1, font, scaleX, scaleY, ink);
    if (name.empty()) continue;
    rows.push_back({name, contrastOf(colour, background)});
  }
  return rows;
}

// The spawn screen map's green (its ground's texture) in a rectangle: none
// of the HUD's panels, texts or team colours is green.
int mapGreenPixels(const Image& image, int x0, int y0, int x1, int y1) {
  return countPixels(image, x0, y0, x1, y1, [](const uint8_t* p) { return p[1] > 70 && p[1] > p[0] + 15 && p[1] > p[2] + 15; });
}

std::string describe(const std::vector<BoardRow>& rows) {
  std::string text;
  for (const BoardRow& row : rows) text += "\"" + row.name + "\" at " + std::to_string(row.contrast) + "\n";
  return text;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// Two players of one team: Charlie types a line (T, the text, Return). It
// stands on the other's HUD a second later, and on his own as his echo, in
// his team's colour, and is gone once its time has run out. When Charlie
// leaves the server the other's HUD says he left, not that he died.
TEST(PlayerChat, ALineOneClientSendsIsDrawnOnTheOthersScreenForItsTime) {
  if (!haveFirstHourTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-chat-server");
  test::TempDir senderDir("run-chat-sender");
  test::TempDir readerDir("run-chat-reader");
  ASSERT_TRUE(serverDir.ok());
  test::ServerProcess server;
  const std::string served = serveOnPort(serverDir, server, port, "game.serverAlliedTeamRatio 0\n");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";
  ASSERT_TRUE(makeNewcomer(senderDir));
  ASSERT_TRUE(makeNewcomer(readerDir));
  const std::string r = "'" + readerDir.str() + "/";
  const std::string s = "'" + senderDir.str() + "/";
  // The sender waits for the reader's "ready", types the line and notes "sent".
  senderDir.write("drive.sh", std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction +
                                  joinAndSpawnDrive("Charlie", port) +
                                  "i=0; until [ -e " + r + "ready' ] || [ $i -ge 600 ] || ! alive; do sleep 0.5; i=$((i + 1)); done\n"
                                  "sh shot.sh before.ppm; key t; sleep 0.5; xdotool type --delay 120 'charlie here'; sleep 0.3\n"
                                  "sh shot.sh typing.ppm; key Return; touch sent; step sent; sleep 1; sh shot.sh own.ppm\n"
                                  "i=0; until [ -e " + r + "done' ] || [ $i -ge 120 ] || ! alive; do sleep 0.5; i=$((i + 1)); done\n"
                                  STOP_GAME_LINES + c_boxWatchEndLines);
  // The reader's in-game texts go to a file as they are drawn; he stays until
  // the sender has left the server.
  const std::string serverLog = "'" + serverDir.at("out.txt") + "'";
  readerDir.write("drive.sh", std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction +
                                  "export KESTAL_DRAWN_TEXTS='" + readerDir.at("texts.txt") + "'\n" +
                                  joinAndSpawnDrive("Viewer", port) +
                                  "sleep 3; sh shot.sh before.ppm; touch ready\n"
                                  "i=0; until [ -e " + s + "sent' ] || [ $i -ge 600 ] || ! alive; do sleep 0.1; i=$((i + 1)); done\n"
                                  "sleep 1; sh shot.sh second.ppm; step second; sleep 9; sh shot.sh gone.ppm; step gone; touch done\n"
                                  "i=0; until grep -q 'Leave: Charlie' " + serverLog + " || [ $i -ge 60 ] || ! alive; do sleep 1; i=$((i + 1)); done\n"
                                  "sleep 3; step left\n" STOP_GAME_LINES + c_boxWatchEndLines);
  int senderStatus = -1;
  std::thread sender([&] { senderStatus = runDriveScriptOnXvfb(senderDir); });
  DriveRun readerRun;
  readerRun.displayOffset = 1;
  const int readerStatus = runDriveScriptOnXvfb(readerDir, readerRun);
  sender.join();
  const int serverStatus = server.stop();
  const std::string context = contextOf(senderDir, "Sender") + contextOf(readerDir, "Reader") + "Server:\n" +
                              test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(senderStatus, 0) << context;
  EXPECT_EQ(readerStatus, 0) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  ASSERT_NE(test::readWholeFile(readerDir.at("steps.txt")).find(" gone"), std::string::npos) << context;
  const Image before = readPpm(readerDir.at("before.ppm")), second = readPpm(readerDir.at("second.ppm"));
  const Image gone = readPpm(readerDir.at("gone.ppm")), own = readPpm(senderDir.at("own.ppm"));
  const int x0 = c_linesX0, y0 = c_linesY0, x1 = c_linesX1, y1 = c_linesY1;
  // "CHARLIE: CHARLIE HERE" in red on the reader's screen a second after Return,
  // and on the sender's own as his echo; none before, none once its time ran out.
  EXPECT_EQ(chatRedPixels(before, x0, y0, x1, y1), 0) << context;
  EXPECT_GT(chatRedPixels(second, x0, y0, x1, y1), 300) << context;
  EXPECT_GT(chatRedPixels(own, x0, y0, x1, y1), 300) << context;
  EXPECT_EQ(chatRedPixels(gone, x0, y0, x1, y1), 0) << context;
  // The line as the reader's HUD drew it; and Charlie, who left, did not die there.
  const std::string drawn = test::readWholeFile(readerDir.at("texts.txt"));
  ASSERT_NE(test::readWholeFile(readerDir.at("steps.txt")).find(" left"), std::string::npos) << context;
  EXPECT_NE(drawn.find("Charlie: charlie here"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("Charlie died"), std::string::npos) << drawn;
  // The server's log says why he went, in words.
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const size_t leave = serverOut.find("Leave: Charlie from");
  ASSERT_NE(leave, std::string::npos) << serverOut;
  EXPECT_NE(serverOut.substr(leave, serverOut.find('\n', leave) - leave).find("(disconnected, reason 13)"),
            std::string::npos)
      << serverOut.substr(leave, 200);
}

// The spawn screen's map steadies (it grows from the minimap's corner): "dot"
// holds the first group's "State spawnGroupDot" line once two reports a
// second apart agree. Needs c_stepAndReportFunctions.
constexpr const char* c_steadyDotFunction =
    "steadyDot() { dot=''; n=0; while [ $n -lt 30 ] && alive; do report; now=$(lastDot)\n"
    "  [ -n \"$now\" ] && [ \"$now\" = \"$dot\" ] && return 0; dot=$now; sleep 1; n=$((n + 1)); done; return 1; }\n";

// A newcomer on the spawn screen, where a legend names the map's dot as a
// spawn point: a click on the level's flag beside that dot chooses it and the
// status says so before he presses P; the console he
// opens with the grave accent there is drawn over the screen, and once it is
// closed P spawns him; between P and his spawn a countdown says when it
// comes. In play, the frame statistics he switches on read as numbers.
TEST(SpawnScreen, AClickChoosesTheSpawnPointTheConsoleShowsAndACountdownRunsToTheSpawn) {
  if (!haveFirstHourTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-spawn-server");
  test::TempDir dir("run-spawn-client");
  ASSERT_TRUE(serverDir.ok());
  test::ServerProcess server;
  const std::string served = serveOnPort(serverDir, server, port, "game.serverSpawnTime 30\n");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";
  ASSERT_TRUE(makeNewcomer(dir));
  dir.write("drive.sh",
            std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction + c_stepAndReportFunctions +
                c_lastReportFunctions + c_steadyDotFunction + joinServerLines("Guest", port) +
                CLICK_BRIEFING_UNTIL_SPAWN_SCREEN
                "step screen; steadyDot || step 'no steady dot'\n"
                "sh shot.sh screen.ppm; lastReport out.txt | grep '^State spawnChoice' >before.txt\n"
                // On the flag in the middle of the map, between the two teams' dots: the
                // nearest group of his team within reach takes the click.
                "point 538 286; point 536 286; " HOLD_OK "; sleep 1.5\n"
                "point 700 560; sleep 0.5; sh shot.sh clicked.ppm; report\n"
                "lastReport out.txt | grep '^State spawnChoice' >clicked.txt; step clicked\n"
                "xdotool keydown Tab; sleep 1.5; sh shot.sh spawnboard.ppm; xdotool keyup Tab; sleep 1\n"
                "key grave; sleep 1.5; sh shot.sh console.ppm; key p; sleep 0.5; sh shot.sh typedP.ppm; key BackSpace\n"
                "sleep 0.5; key grave; sleep 1.5\n"
                "sh shot.sh closed.ppm; report; lastReport out.txt | grep '^State spawnChoice' >consoled.txt; step consoled\n"
                HOLD_DONE "; sleep 2; sh shot.sh countdown.ppm; sleep 2; sh shot.sh countdown2.ppm; step done\n"
                "i=0; while [ $i -lt 90 ] && alive; do report\n"
                "  lastReport out.txt | grep '^State localPlayerCamera' | grep -q 'mode 3 ' && break; sleep 1; i=$((i + 1)); done\n"
                "alive && step spawned; sleep 3; sh shot.sh play.ppm\n"
                "xdotool keydown Tab; sleep 1.5; sh shot.sh scoreboard.ppm; xdotool keyup Tab; sleep 1\n"
                "key grave; sleep 2; xdotool type --delay 120 'console.showFPS 1'; sleep 0.5; key Return; sleep 1\n"
                "sh shot.sh typed.ppm; key grave; sleep 2; sh shot.sh fps.ppm; step fps\n" STOP_GAME_LINES + c_boxWatchEndLines);
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const int serverStatus = server.stop();
  const std::string context = contextOf(dir, "Player") + "Server:\n" + test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  for (const char* step : {" clicked", " consoled", " done", " spawned", " fps"})
    ASSERT_NE(steps.find(step), std::string::npos) << step << "\n" << context;
  // The click on the flag beside his group's dot chose the group, and the
  // status under the kits said so at once.
  EXPECT_NE(test::readWholeFile(dir.at("before.txt")).find("chosen 0 "), std::string::npos) << context;
  EXPECT_EQ(test::readWholeFile(dir.at("clicked.txt")).find("chosen 0 "), std::string::npos) << context;
  const Image screen = readPpm(dir.at("screen.ppm")), clicked = readPpm(dir.at("clicked.ppm"));
  EXPECT_GT(differingPixels(screen, clicked, 20, 328, 260, 348, 40), 60) << context;
  // Under the status, the map's dot named as a spawn point.
  const auto lit = [](const Image& image, int x0, int y0, int x1, int y1) {
    return countPixels(image, x0, y0, x1, y1, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
  };
  EXPECT_GT(lit(screen, 20, 380, 36, 396), 60) << "no dot in the legend\n" << context;
  EXPECT_GT(lit(screen, 44, 380, 260, 396), 60) << "no words beside the legend's dot\n" << context;
  // The chosen one's ring around its dot.
  int dotX = 0, dotY = 0;
  const std::string dotLine = commandOutput("grep '^State spawnGroupDot' '" + dir.at("out.txt") + "' | tail -1");
  ASSERT_EQ(std::sscanf(dotLine.c_str(), "State spawnGroupDot %*d %d %d", &dotX, &dotY), 2) << dotLine;
  EXPECT_GT(differingPixels(screen, clicked, dotX - 16, dotY - 16, dotX + 16, dotY + 16, 40), 20) << context;
  // The scoreboard held on the spawn screen takes the kit panel's place
  // rather than lying over its rows, and in play it lists him in his team's
  // colour, legible on its panel.
  const Image spawnboard = readPpm(dir.at("spawnboard.ppm")), board = readPpm(dir.at("scoreboard.ppm"));
  const auto teamText = [](const Image& image, int x0, int y0, int x1, int y1) {
    return countPixels(image, x0, y0, x1, y1, [](const uint8_t* p) {
      return (p[2] > 180 && p[1] > 140 && p[0] < 130) || (p[0] > 180 && p[1] < 120 && p[2] < 120);
    });
  };
  ASSERT_EQ(spawnboard.width, 800) << context;
  EXPECT_GT(differingPixels(clicked, spawnboard, 20, 128, 260, 284, 40), 3000) << context;
  // The medic's red cross in the kit list: gone under the table.
  EXPECT_GT(teamText(clicked, 20, 208, 60, 244), 20) << context;
  EXPECT_EQ(teamText(spawnboard, 20, 208, 60, 244), 0) << "kit panel left over\n" << context;
  // His name's row heads the Allies' list (above) or the Axis's (below).
  EXPECT_GT(teamText(board, 50, 126, 200, 148) + teamText(board, 50, 334, 200, 356), 30) << context;
  // Both lists' rows read back by their own font: his name, alone, at a
  // contrast that reads on the panel, waiting on the spawn screen and alive in play.
  const FontGlyphs narrow = madeFont("KestalNarrow");
  ASSERT_TRUE(narrow.ok()) << narrow.error;
  for (const Image* shot : {&spawnboard, &board}) {
    std::vector<BoardRow> rows = readBoardRows(*shot, c_alliedRowsY, 1.0f, 1.0f, narrow);
    const std::vector<BoardRow> axis = readBoardRows(*shot, c_axisRowsY, 1.0f, 1.0f, narrow);
    rows.insert(rows.end(), axis.begin(), axis.end());
    ASSERT_EQ(rows.size(), 1u) << describe(rows) << context;
    EXPECT_EQ(rows[0].name, "GUEST") << describe(rows);
    EXPECT_GE(rows[0].contrast, 3.0) << describe(rows);
  }
  // On the spawn screen the map gives way to the table: none of its green
  // where the table reaches into its place.
  EXPECT_GT(mapGreenPixels(clicked, 290, 112, 600, 520), 2000) << context;
  EXPECT_EQ(mapGreenPixels(spawnboard, 290, 112, 600, 520), 0) << context;
  // The console over the top of the spawn screen; the P typed there went into
  // it: he was still waiting once it closed, and P then spawned him.
  const Image console = readPpm(dir.at("console.ppm")), closed = readPpm(dir.at("closed.ppm"));
  EXPECT_GT(differingPixels(clicked, console, 0, 0, 800, 150, 16), 4000) << context;
  const Image typedP = readPpm(dir.at("typedP.ppm"));
  EXPECT_GT(differingPixels(console, typedP, 0, 300, 300, 345, 40), 10) << context;
  EXPECT_LT(differingPixels(clicked, closed, 0, 0, 800, 150, 16), 1000) << context;
  EXPECT_NE(test::readWholeFile(dir.at("consoled.txt")).find("alive 0"), std::string::npos) << context;
  // Between P and the spawn the countdown's panel stands over the level's
  // camera, its number running down.
  const Image countdown = readPpm(dir.at("countdown.ppm")), countdown2 = readPpm(dir.at("countdown2.ppm"));
  const Image play = readPpm(dir.at("play.ppm"));
  EXPECT_GT(differingPixels(countdown, play, 270, 120, 530, 148, 40), 3000) << context;
  EXPECT_GT(differingPixels(countdown, countdown2, 470, 124, 530, 144, 40), 0) << context;
  // The frame statistics: two dark lines at the top left, clear of the
  // tickets' panel (from x 290).
  const Image fps = readPpm(dir.at("fps.ppm"));
  const auto dark = [](const Image& image, int x0, int y0, int x1, int y1) {
    return countPixels(image, x0, y0, x1, y1, [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; });
  };
  ASSERT_EQ(fps.width, 800) << context;
  EXPECT_GT(dark(fps, 0, 0, 290, 22), dark(play, 0, 0, 290, 22) + 100) << context;
  EXPECT_GT(dark(fps, 0, 22, 290, 44), dark(play, 0, 22, 290, 44) + 100) << context;
  // Its four lines read back by the display's font as numbers.
  const FontGlyphs wide = madeFont("Kestal");
  ASSERT_TRUE(wide.ok()) << wide.error;
  const auto darkInk = [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
  const std::string number = "[0-9]+\\.[0-9]";
  const std::string shares = "\\(" + number + ", " + number + ", " + number + "%\\)";
  const std::pair<const char*, std::string> lines[] = {
      {"frames", "FPS: " + number + " " + number}, {"their variation", shares},
      {"milliseconds", "MSF: " + number + " " + number}, {"theirs", shares}};
  for (int line = 0; line < 4; ++line) {
    const std::string read = readGlyphs(fps, 0, 2 + 20 * line, 290, 22 + 20 * line, wide, 1.0f, 1.0f, darkInk);
    EXPECT_TRUE(std::regex_match(read, std::regex(lines[line].second))) << lines[line].first << ": \"" << read << "\"";
  }
}


// "shot.sh <file>" and "point <x> <y>" for a window at 1280 x 720, the
// points given in the GUI's 800 x 600 as the drives and reports give them;
// before the game shows its window is still 800 x 600. The window keeps the
// place it opened at, partly off a screen of its own size: the shot moves it
// into the screen first.
void writeWideShotScript(const test::TempDir& dir) {
  dir.write("shot.sh",
            "w=$(xwininfo -root -tree | grep ' 1280x720+' | head -1 | awk '{print $1}')\n"
            "[ -n \"$w\" ] || exit 1\n"
            "xdotool windowmove $w 0 0; sleep 0.5\n"
            "at=$(xwininfo -root -tree | grep -o '1280x720+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}')\n"
            "import -window root -crop 1280x720$at +repage -depth 8 \"$1\"\n");
}
constexpr const char* c_widePointFunction =
    "point() {\n"
    "  at=$(xwininfo -root -tree | grep -o '1280x720+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}'); sx=16; sy=12\n"
    "  [ -z \"$at\" ] && { at=$(xwininfo -root -tree | grep -o '800x600+[-0-9]*+[-0-9]*  *+[-0-9]*+[-0-9]*' | head -1 | awk '{print $2}'); sx=10; sy=10; }\n"
    "  ox=$(echo \"$at\" | cut -d+ -f2); oy=$(echo \"$at\" | cut -d+ -f3)\n"
    "  xdotool mousemove $((ox + $1 * sx / 10)) $((oy + $2 * sy / 10)); sleep 0.5\n"
    "}\n";

// The names of the players a client's last report lists: his own and the
// others' ("State remotePlayer <id> <name> ...").
std::vector<std::string> reportedNames(const std::string& out, const std::string& own) {
  std::vector<std::string> names{upper(own)};
  const size_t begin = out.rfind("State begin");
  std::istringstream lines(begin == std::string::npos ? "" : out.substr(begin));
  for (std::string line; std::getline(lines, line);) {
    char name[64];
    if (std::sscanf(line.c_str(), "State remotePlayer %*d %63s", name) == 1) names.push_back(upper(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A newcomer on a co-operative server with its bots on both sides, playing
// at 1280 x 720: the scoreboard he holds on the spawn screen stands clear of
// the map, and there and in play every player's row reads back by the lists'
// font with his name, living or dead, at a contrast that reads on its panel.
TEST(Scoreboard, EveryPlayersRowReadsBackOnTheSpawnScreenAndInPlayAt1280x720) {
  if (!haveFirstHourTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  const int port = freeGamePort();
  ASSERT_NE(port, 0) << "no free UDP port";
  test::TempDir serverDir("run-board-server");
  test::TempDir dir("run-board-client");
  ASSERT_TRUE(serverDir.ok() && dir.ok());
  const std::string aiScript = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con");
  ASSERT_TRUE(test::copyCoopModWithAIScript(serverDir, aiScript,
                                            "game.serverPort " + std::to_string(port) +
                                                "\ngame.serverSpawnTime 1\ngame.serverGameStartDelay 1\n"));
  serverDir.write("mods/Kestal/Settings/ServerAutoexec.con", "game.setMinNrOfPlayers 1\n");
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(serverDir, serverDir.at("out.txt"));
  ASSERT_GT(server.pid, 0) << "the server did not start";
  const bool serving = test::waitForText(serverDir.at("out.txt"), "Server game on", 300s);
  if (!serving && test::readWholeFile(serverDir.at("out.txt")).find("Couldn't start the server") != std::string::npos)
    GTEST_SKIP() << "the UDP port was taken";
  ASSERT_TRUE(serving) << test::readWholeFile(serverDir.at("out.txt"));
  ASSERT_TRUE(makeNewcomer(dir));
  for (const char* profile : {"Default", "Custom"}) {
    const std::string video = std::string("mods/Kestal/Settings/Profiles/") + profile + "/Video.con";
    dir.write(video, test::readWholeFile(dir.at(video)) + "game.setGameDisplayMode 1280 720 32 0\n");
  }
  writeWideShotScript(dir);
  dir.write("drive.sh", std::string(c_boxWatchLines) + c_keyFunction + c_widePointFunction + c_stepAndReportFunctions +
                            joinServerLines("Guest", port) + CLICK_BRIEFING_UNTIL_SPAWN_SCREEN
                            "sleep 3; sh shot.sh screen.ppm; xdotool keydown Tab; sleep 1.5; sh shot.sh spawnboard.ppm; report\n"
                            "xdotool keyup Tab; step spawnboard; cp out.txt spawnboard.txt; sleep 1\n" +
                            c_spawnLines +
                            "sleep 3; xdotool keydown Tab; sleep 1.5; sh shot.sh board.ppm; report\n"
                            "xdotool keyup Tab; step board; cp out.txt board.txt; sleep 1\n" STOP_GAME_LINES +
                            c_boxWatchEndLines);
  DriveRun run;
  // The display's one mode is the screen's size: the profile's mode is it.
  run.screen = "1280x720x24";
  const int driveStatus = runDriveScriptOnXvfb(dir, run);
  const int serverStatus = server.stop();
  const std::string context = contextOf(dir, "Player") + "Server:\n" + test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  for (const char* step : {" spawnboard", " spawned", " board"})
    ASSERT_NE(steps.find(step), std::string::npos) << step << "\n" << context;
  const FontGlyphs narrow = madeFont("KestalNarrow");
  ASSERT_TRUE(narrow.ok()) << narrow.error;
  for (const char* shotName : {"spawnboard", "board"}) {
    const Image shot = readPpm(dir.at(std::string(shotName) + ".ppm"));
    ASSERT_EQ(shot.width, 1280) << shotName << "\n" << context;
    ASSERT_EQ(shot.height, 720) << shotName << "\n" << context;
    std::vector<BoardRow> rows = readBoardRows(shot, c_alliedRowsY, 1.6f, 1.2f, narrow);
    const std::vector<BoardRow> axis = readBoardRows(shot, c_axisRowsY, 1.6f, 1.2f, narrow);
    rows.insert(rows.end(), axis.begin(), axis.end());
    std::vector<std::string> read;
    for (const BoardRow& row : rows) {
      read.push_back(row.name);
      EXPECT_GE(row.contrast, 3.0) << shotName << ": " << describe(rows);
    }
    std::sort(read.begin(), read.end());
    const std::vector<std::string> names =
        reportedNames(test::readWholeFile(dir.at(std::string(shotName) + ".txt")), "Guest");
    EXPECT_GT(names.size(), 2u) << shotName << "\n" << context;
    EXPECT_EQ(read, names) << shotName << ": " << describe(rows);
  }
  // The map gives way while the table is held: none of its green where the
  // table reaches into its place.
  const Image screen = readPpm(dir.at("screen.ppm")), spawnboard = readPpm(dir.at("spawnboard.ppm"));
  EXPECT_GT(mapGreenPixels(screen, 464, 134, 960, 624), 2000) << context;
  EXPECT_EQ(mapGreenPixels(spawnboard, 464, 134, 960, 624), 0) << context;
}

// A player started the program from a terminal with his name and joined;
// he leaves with DISCONNECT from the in-game menu and joins again from the
// LAN page. The join restarts the program: the new one joins under his name
// (not the profile's), the program the terminal started stays the one its
// shell waits for (no kill, nothing left running on its own), and when the
// game ends in order its status there is 0.
TEST(LanRejoin, DisconnectThenLanJoinKeepsThePlayersNameAndTheTerminalsProgram) {
  if (!haveFirstHourTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  test::TempDir serverDir("run-lanrejoin-server");
  test::TempDir dir("run-lanrejoin-player");
  ASSERT_TRUE(serverDir.ok() && dir.ok());
  // The LAN page lists the servers on the usual port.
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::ServerProcess server;
  const std::string served = serveOnPort(serverDir, server, 14567, "game.serverName \"Quay Side Harbour\"\n");
  if (served == "taken") GTEST_SKIP() << "the UDP port was taken";
  ASSERT_EQ(served, "") << "the server does not serve";
  ASSERT_TRUE(makeNewcomer(dir));
  const std::string program = programInItsOwnFolder(dir);
  ASSERT_FALSE(program.empty());
  std::error_code error;
  std::filesystem::copy_file(ORKA_BUILD_DIR + "/app/Umbrit", dir.at("game/Umbrit"), error);
  ASSERT_FALSE(error) << error.message();
  dir.write("drawn.py", c_drawnTextScript);
  const std::string serverLog = "'" + serverDir.at("out.txt") + "'";
  dir.write("drive.sh",
            std::string(c_boxWatchLines) + c_keyFunction + c_pointFunction + c_clickShownFunction +
                c_stepAndReportFunctions + c_menuShownFunctions + joinServerLines("Charlie", 14567, program) +
                "key Escape; untilMenuShown 1 && step menu; sleep 1; sh shot.sh menu.ppm\n"
                // DISCONNECT, the second row from the list's end over a game.
                "point 130 556; " HOLD_OK "; point 790 590\n"
                "i=0; until grep -q 'Leave: Charlie from' " + serverLog + " || [ $i -ge 60 ] || ! alive; do sleep 1; i=$((i + 1)); done\n"
                // Before his spawn no Disconnect row is drawn, and the click
                // presses the focused first entry, Profile, whose page he
                // leaves with Escape for the main page.
                "sleep 3; key Escape; sleep 2; sh shot.sh main.ppm; step left\n"
                "python3 drawn.py main.ppm 90 140 600 470 lines >labels.txt\n"
                "set -- $(sed -n 11p labels.txt); clickShown $1 $2; point 790 590; step lan\n"
                "row=''; i=0; while [ -z \"$row\" ] && [ $i -lt 120 ] && alive; do sleep 0.5; sh shot.sh lan.ppm\n"
                "  python3 drawn.py lan.ppm 90 112 700 365 lines >rows.txt; row=$(awk '$5 > 500 {print; exit}' rows.txt); i=$((i + 1)); done\n"
                "[ -n \"$row\" ] && step listed\n"
                "sleep 3; sh shot.sh lan.ppm; python3 drawn.py lan.ppm 90 112 700 365 lines | awk '$5 > 500' >rows.txt\n"
                // Other servers of this machine are listed too: his is the row
                // whose name reaches furthest right in the name column.
                "best=0; while read cx cy l top r bottom; do\n"
                "  e=$(python3 drawn.py lan.ppm 120 $top 282 $((bottom + 1)) lines | awk '{print $5}' | head -1)\n"
                "  [ -n \"$e\" ] && [ $e -gt $best ] && { best=$e; row=\"$cx $cy\"; }; done <rows.txt\n"
                "marks=$(grep -c 'Client game on' out.txt)\n"
                "set -- $row; clickShown $1 $2; point 790 590; sleep 1; sh shot.sh selected.ppm\n"
                "python3 drawn.py selected.ppm 90 470 400 598 words >buttons.txt\n"
                "set -- $(sed -n 1p buttons.txt); clickShown $1 $2; step join\n"
                "i=0; until [ $(grep -c 'Client game on' out.txt) -gt $marks ] || [ $i -ge 1500 ] || ! kill -0 $game 2>/dev/null; do\n"
                "  sleep 0.2; i=$((i + 1)); done\n"
                "kill -0 $game 2>/dev/null && step rejoined\n"
                "i=0; until [ $(grep -c 'Join: Charlie from' " + serverLog + ") -ge 2 ] || [ $i -ge 60 ]; do sleep 1; i=$((i + 1)); done\n"
                "sleep 2\n" STOP_GAME_LINES + c_boxWatchEndLines);
  DriveRun run;
  run.unattended = false;
  const int driveStatus = runDriveScriptOnXvfb(dir, run);
  const std::string serverOut = test::readWholeFile(serverDir.at("out.txt"));
  const int serverStatus = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string context = "Steps:\n" + steps + "Player:\n" + out + "Server:\n" + serverOut;
  EXPECT_EQ(driveStatus, 0) << context;
  for (const char* step : {" joined", " menu", " left", " listed", " join", " rejoined"})
    ASSERT_NE(steps.find(step), std::string::npos) << step << "\n" << context;
  // Both programs joined as Charlie.
  EXPECT_EQ(test::countOf(out, "Client game on"), 2) << context;
  EXPECT_EQ(test::countOf(serverOut, "Join: Charlie from"), 2) << context;
  EXPECT_EQ(out.find("Umbrit: "), std::string::npos) << context;
  // The program the shell started ended in order with the game it handed over to.
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << context;
  expectNoErrorBox(dir, context);
}

}  // namespace
}  // namespace orka::ks
