// What a player reads in play (label "run", the program on a virtual display
// joined to a dedicated server with its bots): every text the in-game pages
// draw through a round comes from the lexicon, and the console he opens with
// the grave accent runs what he types there and draws its answer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The console's lines: its font's 16 pixels and one between them.
constexpr int c_consoleLinePitch = 17;

// The console's glyphs are dark over its light backdrop.
bool ink(const Image& image, int x, int y) {
  const size_t at = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
  return image.rgb[at] < 90 && image.rgb[at + 1] < 90 && image.rgb[at + 2] < 90;
}

// Dark pixels in [x0, x1) x [y0, y1).
int inkIn(const Image& image, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = x0; x < std::min(x1, image.width); ++x) count += ink(image, x, y) ? 1 : 0;
  return count;
}

// Pixels of the console's left 300 columns, `height` rows from row ya of a
// and from row yb of b, dark in one and not the other.
int inkMismatch(const Image& a, int ya, const Image& b, int yb, int height) {
  if (a.width != b.width || a.height != b.height || ya < 0 || yb < 0 || ya + height > a.height ||
      yb + height > b.height)
    return -1;
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 300; ++x) count += ink(a, x, ya + y) != ink(b, x, yb + y) ? 1 : 0;
  return count;
}

bool haveDriveTools() {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool", "python3"})
    if (!haveTool(tool)) return false;
  return true;
}

// The sample level with the Quay's control point moved beside the Axis
// spawn points: a soldier who spawns there stands inside its radius and his
// side takes it within its ten seconds.
::testing::AssertionResult quayBesideTheAxisSpawn(test::TempDir& dir) {
  return repackSampleLevel(dir, [](const std::string& name, std::string text) {
    if (name != "StaticObjects.con") return text;
    const std::string from = "Object.create QuayControlPoint\nObject.absolutePosition 512/10/512";
    const size_t at = text.find(from);
    if (at != std::string::npos)
      text.replace(at, from.size(), "Object.create QuayControlPoint\nObject.absolutePosition 444/10/506");
    return text;
  });
}

// The dedicated server of the sample mod (co-operative, its bots on both
// sides) on the port, a second from death to spawn, on the level as edited.
// Without bots: the conquest of the test copies, nobody else in the game.
::testing::AssertionResult startServer(test::TempDir& dir, test::ServerProcess& server, int port, bool bots = true) {
  const std::string settings = "game.serverPort " + std::to_string(port) +
                               "\ngame.serverSpawnTime 1\ngame.serverGameStartDelay 1\n"
                               "game.serverGameRoundStartDelay 5\n";
  const std::string aiScript = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con");
  if (!dir.ok()) return ::testing::AssertionFailure() << "server folder";
  if (bots ? !test::copyCoopModWithAIScript(dir, aiScript, settings) : !copyModWithLevels(dir, ""))
    return ::testing::AssertionFailure() << "server mod copy";
  if (!bots) {
    const std::string file = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(file, test::readWholeFile(dir.at(file)) + "game.serverIP \"127.0.0.1\"\n" + settings);
  }
  dir.write("mods/Kestal/Settings/AdminSettings.con", "");
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "game.setMinNrOfPlayers 1\n");
  if (::testing::AssertionResult edited = quayBesideTheAxisSpawn(dir); !edited) return edited;
  server.pid = test::startDedicatedServer(dir, dir.at("out.txt"));
  if (server.pid <= 0) return ::testing::AssertionFailure() << "the server did not start";
  if (!test::waitForText(dir.at("out.txt"), "Server game on", 300s))
    return ::testing::AssertionFailure() << "the server does not serve\n" << test::readWholeFile(dir.at("out.txt"));
  return ::testing::AssertionSuccess();
}

// The player's folder: the mod with the same level, his tool tips on, the
// shot script.
::testing::AssertionResult makeClient(test::TempDir& dir) {
  if (!dir.ok() || !copyModWithLevels(dir, "")) return ::testing::AssertionFailure() << "client mod copy";
  if (::testing::AssertionResult edited = quayBesideTheAxisSpawn(dir); !edited) return edited;
  const std::string on = "game.setToolTip 1\ngame.setRadioToolTip 0\n";
  for (const char* level : {"Low", "Medium", "High"}) {
    const std::string file = std::string("mods/Kestal/Settings/Default/GeneralOptions") + level + ".con";
    dir.write(file, test::readWholeFile(dir.at(file)) + on);
  }
  writeShotScript(dir);
  return ::testing::AssertionSuccess();
}

// The sample lexicon's keys with their English texts, as its table holds them.
std::map<std::string, std::string> sampleLexicon() {
  std::map<std::string, std::string> lexicon;
  std::istringstream lines(test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/LexiconAll.txt"));
  bool header = true;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t end = line.find('\t', tab + 1);
    lexicon[line.substr(0, tab)] = line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
  }
  return lexicon;
}

// The drawn texts that show a lexicon key instead of its text: a word in
// capitals joined by underscores ("JOINED_THE", "[DEFAULT_KILL_TEXT]"), or a
// key of the sample lexicon whose text differs and which no text of it is.
std::vector<std::string> unresolvedKeys(const std::vector<std::string>& texts) {
  const std::map<std::string, std::string> lexicon = sampleLexicon();
  std::set<std::string> lexiconTexts;
  for (const auto& [key, text] : lexicon) lexiconTexts.insert(text);
  const std::regex keyLike("[A-Z][A-Z0-9]*_[A-Za-z0-9_]*");
  std::vector<std::string> found;
  for (const std::string& text : texts) {
    if (lexiconTexts.count(text)) continue;
    std::string words = text;
    for (char& c : words)
      if (c == '[' || c == ']' || c == '(' || c == ')' || c == ':' || c == ',') c = ' ';
    std::istringstream split(words);
    for (std::string word; split >> word;) {
      const auto key = lexicon.find(word);
      const bool untranslated = key != lexicon.end() && key->second != word && !lexiconTexts.count(word);
      if (std::regex_match(word, keyLike) || untranslated) {
        found.push_back(text);
        break;
      }
    }
  }
  return found;
}

// The drawn texts that are raw values of the menus' registry rather than
// words for a player: switches, unformatted floats, file and template names.
std::vector<std::string> rawValues(const std::vector<std::string>& texts) {
  const std::regex raw(
      "(^|[^A-Za-z0-9_])"
      "(TRUE|FALSE|true|false|-?[0-9]+\\.[0-9]{4,}|[A-Za-z0-9_/]+\\.[A-Za-z][A-Za-z0-9]{0,3}"
      "|[a-z][a-z0-9]*_[A-Za-z0-9_]*)"
      "($|[^A-Za-z0-9_])");
  std::vector<std::string> found;
  for (const std::string& text : texts)
    if (std::regex_search(text, raw)) found.push_back(text);
  return found;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

// The test's own checks of the two rules above, on texts of each kind.
TEST(InPlayTextChecks, KeysAndRawValuesAreToldFromTheTextsOfPlay) {
  const struct {
    std::string text;
    bool key, raw;
  } cases[] = {
      {"Guest [Rifle] Bot12", false, false},
      {"PLAYER13 [DEFAULT_KILL_TEXT] PLAYER12", true, false},
      {"Guest JOINED_THE AXIS_TEAM", true, false},
      {"[Quay] AXIS_CAPTURED", true, false},
      {"Guest joined the Axis", false, false},
      {"MENU_RESUME", true, false},
      {"RESPAWN_", true, false},
      {"scout_ri", false, true},
      {"Harbour", false, false},
      {"Time to spawn 12", false, false},
      {"FALSE", false, true},
      {"0.000000", false, true},
      {"100.0000", false, true},
      {"Kestal v1.45", false, false},
      {"HK.TGA", false, true},
      {"SNIPER.T", false, true},
      {"Menu/texture/kits/icon.tga", false, true},
      {"Turn back: you are leaving the battle area.", false, false},
      {"100", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!unresolvedKeys({c.text}).empty(), c.key) << c.text;
    EXPECT_EQ(!rawValues({c.text}).empty(), c.raw) << c.text;
  }
}

// A round as a player plays it beside the bots, every text the in-game pages
// draw written by the program to the file its variable names: he joins,
// meets the briefing and the spawn screen, spawns, fires, looks at the
// scoreboard and the in-game menu, sees the Axis take the Quay's point (moved
// beside their spawn), dies by the console's suicide and spawns again. The
// capture and death lines read as the lexicon words them; no text
// drawn is a lexicon key, none a raw registry value.
TEST(InPlayTexts, EveryTextTheInGamePagesDrawThroughARoundComesFromTheLexicon) {
  if (!haveDriveTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  constexpr int port = 14602;
  if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
  test::TempDir serverDir("run-texts-server");
  test::ServerProcess server;
  ASSERT_TRUE(startServer(serverDir, server, port));
  test::TempDir dir("run-texts-client");
  ASSERT_TRUE(makeClient(dir));
  const std::string texts = dir.at("texts.txt");
  dir.write("drive.sh",
            std::string(c_boxWatchLines) + c_stepAndReportFunctions + c_lastReportFunctions + c_pointFunction +
                c_keyFunction + "export KESTAL_DRAWN_TEXTS='" + texts + "'\n" + joinServerLines("Guest", port) +
                c_spawnLines +
                "point 400 300; xdotool mousedown 1; sleep 2; xdotool mouseup 1; sleep 1; step fired\n"
                "xdotool keydown Tab; sleep 2; xdotool keyup Tab; sleep 0.5; step scoreboard\n"
                "key Escape; sleep 2; key Escape; sleep 1; step menu\n"
                "i=0; until grep -q 'captured it' '" + texts + "' || [ $i -ge 480 ] || ! alive; do\n"
                "  sleep 0.5; i=$((i + 1)); done\n"
                "grep -q 'captured it' '" + texts + "' && step captured\n"
                "key grave; sleep 1; xdotool type --delay 100 game.suicide; sleep 0.3; key Return; sleep 1; key grave\n"
                "i=0; until lastReport out.txt | grep -q '^State spawnChoice .* alive 0' || [ $i -ge 60 ] || ! alive\n"
                "do\n"
                "  report; sleep 1; i=$((i + 1)); done\n"
                "lastReport out.txt | grep -q '^State spawnChoice .* alive 0' && step died\n" +
                c_spawnLines + "sleep 3\n" STOP_GAME_LINES + c_boxWatchEndLines);
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const int serverStatus = server.stop();

  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string drawn = test::readWholeFile(texts);
  const std::string context = "Steps:\n" + steps + "Drawn:\n" + drawn + "Player:\n" +
                              test::readWholeFile(dir.at("out.txt")) + "Server:\n" +
                              test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << context;
  for (const char* step : {" joined", " spawned", " fired", " captured", " died"})
    EXPECT_NE(steps.find(step), std::string::npos) << step << "\n" << context;
  EXPECT_EQ(test::countOf(steps, " spawned"), 2) << context;
  // The lines of the round as the lexicon words them. (The co-operative round
  // gives him his side, so no line says he joined it: the join line's words
  // are the lines-of-play unit test's.)
  EXPECT_NE(drawn.find("[Quay] The Axis captured it"), std::string::npos) << context;
  // His death: by his own hand, or by a bot's round before the suicide came.
  EXPECT_TRUE(drawn.find("Guest died\n") != std::string::npos ||
              std::regex_search(drawn, std::regex("\\w \\[[^\\]\n]+\\] Guest\n")))
      << context;
  const std::vector<std::string> lines = linesOf(drawn);
  // The scoreboard names the server's level, not the last of the client's list.
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return lower(l) == "harbour"; }),
            lines.end())
      << context;
  EXPECT_EQ(lower(drawn).find("convoy"), std::string::npos) << context;
  EXPECT_EQ(joined(unresolvedKeys(lines)), "") << context;
  EXPECT_EQ(joined(rawValues(lines)), "") << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  expectNoErrorBox(dir, context);
}

// The player in play opens the console with the grave accent through the X
// server, types a question of the console's (the frame statistics' switch,
// which answers 0) and Return: the command's line and its answer are drawn
// below what the console showed. He switches the frame statistics on with
// the same command and closes the console: their lines are drawn at the top
// left of the view, where they were not before.
TEST(InPlayConsole, ATypedCommandsAnswerIsDrawnAndTheFrameStatisticsShowOverThePlay) {
  if (!haveDriveTools()) GTEST_SKIP() << "the X and picture tools or python3 are not installed";
  constexpr int port = 14603;
  if (udpPortListed(port)) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
  test::TempDir serverDir("run-console-server");
  test::ServerProcess server;
  ASSERT_TRUE(startServer(serverDir, server, port, false));
  test::TempDir dir("run-console-client");
  ASSERT_TRUE(makeClient(dir));
  dir.write("drive.sh",
            std::string(c_boxWatchLines) + c_stepAndReportFunctions + c_lastReportFunctions + c_pointFunction +
                c_keyFunction + joinServerLines("Guest", port) + c_spawnLines +
                "point 400 300; sleep 2; sh shot.sh play.ppm\n"
                "key grave; sleep 2; sh shot.sh open.ppm\n"
                "xdotool type --delay 120 console.showFPS; sleep 1; sh shot.sh typed.ppm\n"
                "key Return; sleep 2; sh shot.sh answered.ppm; step answered\n"
                "xdotool type --delay 120 'console.showFPS 1'; sleep 0.5; key Return; sleep 1\n"
                "key grave; sleep 2; sh shot.sh statistics.ppm; step statistics\n" STOP_GAME_LINES +
                c_boxWatchEndLines);
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const int serverStatus = server.stop();

  const std::string steps = test::readWholeFile(dir.at("steps.txt"));
  const std::string context = "Steps:\n" + steps + "Player:\n" + test::readWholeFile(dir.at("out.txt")) +
                              "Server:\n" + test::readWholeFile(serverDir.at("out.txt"));
  EXPECT_EQ(driveStatus, 0) << context;
  ASSERT_NE(steps.find(" spawned"), std::string::npos) << context;
  ASSERT_NE(steps.find(" statistics"), std::string::npos) << context;
  const Image play = readPpm(dir.at("play.ppm")), open = readPpm(dir.at("open.ppm"));
  const Image typed = readPpm(dir.at("typed.ppm")), answered = readPpm(dir.at("answered.ppm"));
  const Image statistics = readPpm(dir.at("statistics.ppm"));
  // The console over the top of the view.
  EXPECT_GT(differingPixels(play, open, 0, 0, 800, 150, 16), 4000) << context;
  // The typed line: the rows where typing put the console's dark glyphs
  // after its prompt. The console is full (its lines scroll up), so the
  // prompt's line is its last.
  int top = -1, bottom = -1;
  for (int y = 0; y < 500; ++y)
    if (inkIn(typed, 14, y, 300, y + 1) > inkIn(open, 14, y, 300, y + 1)) {
      if (top < 0) top = y;
      bottom = y;
    }
  ASSERT_GE(top, 0) << "the typed command was not drawn\n" << context;
  ASSERT_LT(bottom - top, c_consoleLinePitch) << context;
  const int height = bottom + 1 - top;
  // Return ran it: the line moved up two lines as the command's echo, the
  // answer took the line below it, and the prompt's line holds the prompt alone.
  const int echo = inkMismatch(typed, top, answered, top - 2 * c_consoleLinePitch, height);
  EXPECT_TRUE(echo >= 0 && echo <= 6) << echo << "\n" << context;
  EXPECT_GT(inkIn(answered, 0, top - c_consoleLinePitch, 300, bottom + 1 - c_consoleLinePitch), 0) << context;
  EXPECT_GT(inkMismatch(typed, top, answered, top - c_consoleLinePitch, height), 6) << context;
  EXPECT_EQ(inkIn(answered, 14, top, 300, bottom + 1), 0) << context;
  // The frame statistics' two dark lines at the top left, the console closed again.
  EXPECT_GT(inkIn(statistics, 0, 0, 260, 40), inkIn(play, 0, 0, 260, 40) + 150) << context;
  EXPECT_TRUE(serverStatus != -1 && WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << serverStatus;
  EXPECT_EQ(test::countOf(context, "Sanitizer"), 0) << context;
  expectNoErrorBox(dir, context);
}

}  // namespace
}  // namespace orka::ks
