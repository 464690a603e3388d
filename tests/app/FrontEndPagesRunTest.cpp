// The sample front end's pages in the running client, driven on a
// virtual X server by keys and clicks through xdotool as a player would.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/FreePort.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;

// The "aspect <a> far <f>" of a local player view report.
bool readView(const std::string& report, float& aspect, float& farPlane) {
  std::istringstream words(report);
  std::string aspectWord, farWord;
  return static_cast<bool>(words >> aspectWord >> aspect >> farWord >> farPlane) && aspectWord == "aspect" &&
         farWord == "far";
}

// The text of the newest file of that name under the test copy's profiles
// (the copy brings profiles of its own).
std::string newestProfileFile(const test::TempDir& dir, const std::string& name) {
  std::filesystem::path newest;
  std::filesystem::file_time_type newestTime{};
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at("mods/Kestal/Settings/Profiles"), error))
    if (entry.path().filename() == name && (newest.empty() || entry.last_write_time() > newestTime)) {
      newest = entry.path();
      newestTime = entry.last_write_time();
    }
  return newest.empty() ? std::string() : test::readWholeFile(newest.string());
}

// From the main page to a skirmish: the sixth entry opens the skirmish
// page, whose Return starts it.
// The main page's shot "main.ppm", the pointer parked in the corner out of
// the shots' text, and its entries' labels as drawn ("labels.txt", one
// "cx cy left top right bottom" a label). Needs "drawn.py" (c_drawnTextScript).
const std::string c_mainPageLabelsLines =
    "point 790 590; sh shot.sh main.ppm\n"
    "python3 drawn.py main.ppm 90 140 600 470 lines >labels.txt\n";

constexpr const char* c_startSkirmish = "for n in 1 2 3 4 5; do key Down; done; key Return; untilPage; key Return\n";

// The program's record of the texts it drew: its lines in the order drawn
// (a wrapped text a line at a time), and whether a text stands there whole.
struct DrawnTexts {
  explicit DrawnTexts(const std::string& drawn) {
    std::istringstream in(drawn);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
      joined += line + " ";
    }
  }
  bool shown(const std::string& text) const { return joined.find(" " + text + " ") != std::string::npos; }
  std::vector<std::string> lines;
  std::string joined = " ";
};

// The text in lower case: the game's folders take any case.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The program's output shows a single-player game on the level of the folder
// (in lower case) and reports every level file read from there; `states` are
// its reports.
void expectSinglePlayerGameFrom(const std::string& out, const std::string& folder,
                                std::map<std::string, std::vector<std::string>>& states) {
  EXPECT_NE(lowerCase(out).find("single-player game on " + folder), std::string::npos) << out;
  states = reportedStates(out);
  ASSERT_FALSE(states["levelFile"].empty()) << out;
  for (const std::string& file : states["levelFile"]) EXPECT_EQ(lowerCase(file).rfind(folder, 0), 0u) << file;
}

// A page test: the tools and the packed menus, a test copy of the mod with
// its level and the shot script.
class FrontEndPages : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    if (!std::filesystem::exists(test::madeModFolder() + "/Archives/menu.tsa"))
      GTEST_SKIP() << "the sample mod's menus are not packed";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    writeShotScript(dir);
  }

  // Runs the drive script on a virtual display; the program's output. The
  // drive and the program must both end well.
  std::string drive(const std::string& script) {
    dir.write("drive.sh", script);
    EXPECT_EQ(runDriveScriptOnXvfb(dir), 0);
    const std::string out = test::readWholeFile(dir.at("out.txt"));
    EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
    return out;
  }

  // Each of the main page's first `pages` entries led back from its page to
  // the main page, as the drive noted in "returns.txt".
  void expectEveryPageLedBack(size_t pages, const std::string& how) const {
    std::string returns;
    for (size_t n = 1; n <= pages; ++n) returns += std::to_string(n) + " main\n";
    EXPECT_EQ(test::readWholeFile(dir.at("returns.txt")), returns) << how;
  }

  // The report the drive's "reach" kept under the name ("<name>.txt").
  std::map<std::string, std::vector<std::string>> stage(const std::string& name) const {
    return reportedStates(test::readWholeFile(dir.at(name + ".txt")));
  }

  test::TempDir dir{"run-front-end-page"};
};

// A profile whose video file asks a display mode the display does not have
// (1000 x 700): the skirmish starts at 800 x 600; when the game shows, the
// video page applies the profile's mode, the renderer refuses it (the log
// says so) and the game's window is back at 800 x 600, the page having
// resized it by the difference first, and stays so with the menu over it.
TEST_F(FrontEndPages, ARefusedDisplayModeLeavesTheWindowAtItsSize) {
  for (const char* profile : {"Default", "Custom"}) {
    const std::string folder = std::string("mods/Kestal/Settings/Profiles/") + profile + "/";
    dir.write(folder + "SinglePlayerSettings.con", "Game.setSavedSkirmishMap Harbour\n");
    dir.write(folder + "Video.con", test::readWholeFile(dir.at("mods/Kestal/Settings/Default/VideoMedium.con")) +
                                        "game.setGameDisplayMode 1000 700 32 0\n");
  }
  const std::string out = drive(
      std::string(c_keyFunction) + c_pointFunction + continueSkirmishLines() +
      "sleep 3; point 400 300; " HOLD_OK "; sleep 3\n"
      // The game's windows by the program's pid, each as width x height.
      "size() { kp=$(head -1 Kestal.pid); for w in $(xdotool search --pid $kp 2>/dev/null); do\n"
      "  xwininfo -id $w | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w \"x\" h}'; done | sort -u | tr '\\n' ' '; }\n"
      "echo \"before $(size)\" >>sizes.txt; key Escape; sleep 3; echo \"after $(size)\" >>sizes.txt\n"
      "key Escape; sleep 1\n" STOP_GAME_LINES);
  const std::string sizes = test::readWholeFile(dir.at("sizes.txt"));
  EXPECT_NE(out.find("Display mode 1000x700x32 could not be set"), std::string::npos) << out;
  EXPECT_NE(sizes.find("before 800x600"), std::string::npos) << sizes << out;
  EXPECT_NE(sizes.find("after 800x600"), std::string::npos) << sizes << out;
  EXPECT_EQ(sizes.find("1000x700"), std::string::npos) << sizes;
}

// The view distance in play, changed on the video page: the game starts at
// the profile's share of the level's view distance; Escape opens the
// menu over the skirmish, the main page's fifth entry the video page, a click
// a quarter along the view distance slider sets it, a click on Save saves it.
// The local player's render view draws to that share of the level's view
// distance from then on, and the profile's video file holds the percentage.
TEST_F(FrontEndPages, AViewDistanceSetOnTheVideoPageReachesThePlayersRenderView) {
  for (const char* profile : {"Default", "Custom"}) {
    const std::string folder = std::string("mods/Kestal/Settings/Profiles/") + profile + "/";
    dir.write(folder + "SinglePlayerSettings.con", "Game.setSavedSkirmishMap Harbour\n");
    // The custom settings too: a new profile fills them from its display's preset.
    for (const char* file : {"Video.con", "VideoCustom.con"})
      dir.write(folder + file, test::readWholeFile(dir.at("mods/Kestal/Settings/Default/VideoHigh.con")) +
                                   "game.setMenuViewdistance 80\n");
  }
  const std::string out = drive(
            std::string(c_keyFunction) + c_pointFunction + c_clickShownFunction + c_reportFunction +
                continueSkirmishLines() +
                // The level's briefing on the loading screen: a click goes on.
                "sleep 3; point 400 300; " HOLD_OK "; sleep 3; report 1\n"
                "key Escape; sleep 2; sh shot.sh menu.ppm\n"
                "key Down; key Down; key Down; key Down; key Return; sleep 2; sh shot.sh video.ppm\n"
                "clickShown 375 108\n"
                "point 110 488; " HOLD_OK "; sleep 1\n"
                "key Escape; sleep 2; report 2\n" STOP_GAME_LINES);
  auto states = reportedStates(out);
  const std::vector<std::string>& views = states["localPlayerView"];
  ASSERT_EQ(views.size(), 2u) << out;
  float aspect = 0, before = 0, after = 0;
  ASSERT_TRUE(readView(views[0], aspect, before)) << views[0];
  ASSERT_TRUE(readView(views[1], aspect, after)) << views[1];
  // The profile's video file the page saved: the percentage the click set.
  const std::string saved = newestProfileFile(dir, "Video.con");
  const size_t generated = saved.find("rem *** Generated ***");
  ASSERT_NE(generated, std::string::npos) << saved << out;
  const std::string written = saved.substr(generated);
  std::smatch percent;
  ASSERT_TRUE(std::regex_search(written, percent, std::regex("game\\.setMenuViewdistance ([0-9]+)"))) << written;
  const int share = std::stoi(percent[1].str());
  EXPECT_GE(share, 15) << saved;
  EXPECT_LE(share, 35) << saved;
  // The level's view distance (500) at the profile's 80 percent, then at the share saved.
  EXPECT_FLOAT_EQ(before, 400.0f) << out;
  EXPECT_FLOAT_EQ(after, 500.0f * static_cast<float>(share) * 0.01f) << out;
  EXPECT_FLOAT_EQ(aspect, 0.75f);
  // The page showed: its shot differs from the main page's.
  const Image menu = readPpm(dir.at("menu.ppm"));
  const Image video = readPpm(dir.at("video.ppm"));
  ASSERT_EQ(video.width, 800) << out;
  EXPECT_GT(differingPixels(menu, video, 0, 0, 800, 600), 200);
}


// The sound page by keys and clicks: the main page's fifth entry opens it, a
// click a quarter along the volume slider sets the volume, Save saves it in
// the profile's sound file.
TEST_F(FrontEndPages, AVolumeSetOnTheSoundPageIsSaved) {
  const std::string out = drive(frontEndDrive("for n in 1 2 3 4; do key Down; done; key Return; untilPage\n"
                                      "sh shot.sh sound.ppm\n"
                                      "clickShown 375 108\n"
                                      "point 110 488; " HOLD_OK "; sleep 2\n") +
                            STOP_GAME_LINES);
  // The profile's sound file holds the volume the click set (the test copy
  // brings profiles of its own, whose files keep theirs).
  std::vector<int> volumes;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at("mods/Kestal/Settings/Profiles"), error)) {
    if (entry.path().filename() != "Sound.con") continue;
    const std::string text = test::readWholeFile(entry.path().string());
    std::smatch volume;
    if (std::regex_search(text, volume, std::regex("game\\.setMasterVolume ([0-9]+)")))
      volumes.push_back(std::stoi(volume[1].str()));
  }
  EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [](int volume) { return volume >= 15 && volume <= 35; }))
      << ::testing::PrintToString(volumes) << out;
  const Image front = readPpm(dir.at("front.ppm"));
  const Image sound = readPpm(dir.at("sound.ppm"));
  ASSERT_EQ(sound.width, 800) << out;
  EXPECT_GT(differingPixels(front, sound, 0, 0, 800, 600), 200);
}

// A box of drawn text: its centre, then its corners (inclusive).
struct DrawnBox {
  int cx = 0, cy = 0, left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<DrawnBox> readBoxes(const std::string& text) {
  std::vector<DrawnBox> boxes;
  std::istringstream lines(text);
  DrawnBox box;
  while (lines >> box.cx >> box.cy >> box.left >> box.top >> box.right >> box.bottom) boxes.push_back(box);
  return boxes;
}

// The digits drawn beside a page's sliders (from x 610, one row per slider
// from y 300, 30 apart): each slider's value, one glyph.
void expectSliderValues(const std::string& listed, size_t sliders, const std::string& out) {
  const std::vector<DrawnBox> values = readBoxes(listed);
  ASSERT_EQ(values.size(), sliders) << listed << out;
  for (size_t n = 0; n < values.size(); ++n) {
    EXPECT_EQ(values[n].left, 616) << n << "\n" << listed;
    EXPECT_LE(values[n].right - values[n].left, 10) << n << "\n" << listed;
    EXPECT_NEAR(values[n].cy, 310 + 30 * static_cast<int>(n), 3) << n << "\n" << listed;
  }
}

// The skirmish page by keyboard alone: the main page's sixth entry opens
// it with the sample level chosen in its level list and each slider's value
// beside it, Return on its first entry, Start, starts the skirmish on that level.
TEST_F(FrontEndPages, TheSkirmishPageStartsASkirmishOnTheSampleLevel) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string out = drive(frontEndDrive("for n in 1 2 3 4 5; do key Down; done; key Return; untilPage\n"
                                      "sh shot.sh skirmish.ppm; python3 drawn.py skirmish.ppm 606 292 700 412 lines >values.txt\n"
                                      "key Return\n"
                                      "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; "
                                      "i=$((i + 1)); done; sleep 2\n") +
                            STOP_GAME_LINES);
  // The level's folder as the level list names it (the game's folders take any case).
  const std::string lower = lowerCase(out);
  EXPECT_NE(lower.find("single-player game on kestal/levels/harbour/"), std::string::npos) << out;
  const Image front = readPpm(dir.at("front.ppm"));
  const Image skirmish = readPpm(dir.at("skirmish.ppm"));
  ASSERT_EQ(skirmish.width, 800) << out;
  EXPECT_GT(differingPixels(front, skirmish, 0, 0, 800, 600), 200);
  // Bot skill, bots, lives, tickets.
  expectSliderValues(test::readWholeFile(dir.at("values.txt")), 4, out);
}


// The skirmish from its page to a soldier in play: the start shows the
// level's briefing on the loading screen with the game held; a click leaves
// it for the spawn screen with the game running; a click on a spawn group
// and the done key spawn the player. Each stage waits for its report
// ("<stage>.txt" holds the last report's lines).
TEST_F(FrontEndPages, ASkirmishStartedFromItsPageGoesThroughItsBriefingToASpawnedSoldier) {
  const std::string out = drive(frontEndDrive(
      c_reportFunction + c_reachFunction + c_spawnDotFunction + c_startSkirmish +
      c_briefingToSpawnedLines) +
      STOP_GAME_LINES);
  // The briefing on the loading screen, the game held until the player leaves it.
  auto briefing = stage("briefing");
  EXPECT_EQ(briefing["loadState"], std::vector<std::string>{"5"}) << out;
  EXPECT_EQ(briefing["menuMode"], std::vector<std::string>{"3"});
  ASSERT_EQ(briefing["round"].size(), 1u) << out;
  // Before its round begins (3) or paused (4), never playing.
  EXPECT_NE(briefing["round"][0].substr(0, 2), "1 ") << out;
  // The spawn screen over the running game.
  auto screen = stage("screen");
  EXPECT_EQ(screen["loadState"], std::vector<std::string>{"3"}) << out;
  EXPECT_EQ(screen["menuMode"], std::vector<std::string>{"1"});
  ASSERT_EQ(screen["round"].size(), 1u) << out;
  EXPECT_EQ(screen["round"][0].substr(0, 2), "1 ");
  EXPECT_FALSE(screen["spawnGroupDot"].empty());
  // The player's soldier in play on the side the page chose.
  auto spawned = stage("spawned");
  ASSERT_EQ(spawned["spawnChoice"].size(), 1u) << out;
  EXPECT_NE(spawned["spawnChoice"][0].find("alive 1"), std::string::npos) << spawned["spawnChoice"][0] << out;
  EXPECT_FALSE(spawned["ownSoldier"].empty()) << out;
  ASSERT_EQ(spawned["round"].size(), 1u) << out;
  EXPECT_EQ(spawned["round"][0].substr(0, 2), "1 ");
}

// Bright pixels (glyphs) of the image in the rectangle [x0, x1) x [y0, y1).
int brightPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int bright = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      bright += p[0] > 180 && p[1] > 180 && p[2] > 180 ? 1 : 0;
    }
  return bright;
}

// A skirmish's result and its Done: the test's level leaves the Axis no
// tickets, so the round ends in an Allied win as soon as it plays; the
// loading screen shows the result with Done and Replay, and a click on Done
// restarts the program on the front end. A fast build plays the round's first
// steps before the briefing pauses it, and the result comes under the
// briefing: a click then would select its focused row, Done, so the briefing
// is clicked only once it has shown ten seconds without a result.
TEST_F(FrontEndPages, ASkirmishsResultOffersDoneWhichLeadsBackToTheFrontEnd) {
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    const std::string axisTickets = "game.setNumberOfTickets 1 50\n";
    if (name == "SinglePlayerAllied.con" && text.find(axisTickets) != std::string::npos)
      text.replace(text.find(axisTickets), axisTickets.size(), "game.setNumberOfTickets 1 0\n");
    return text;
  }));
  dir.write("drive.sh",
      frontEndDrive(c_reportFunction + c_reachFunction + c_spawnDotFunction +
                    c_startSkirmish +
                    "reach '^State loadState 5' briefing\n"
                    "point 400 300; w=0\n"
                    "until grep -q '^State round 2 winner 2' briefing.txt || [ $w -ge 10 ]; do sleep 1; "
                    "reach '^State loadState' briefing; w=$((w + 1)); done\n"
                    "grep -q '^State round 2 winner 2' briefing.txt || { " HOLD_OK "; }\n"
                    "reach '^State round 2 winner 2' result\n"
                    "reach '^State menuPointer' pointer\n"
                    "sleep 2; sh shot.sh result.ppm\n"
                    // Done, the first of the two rows from y 380.
                    "point 130 390; " HOLD_OK "\n"
                    "i=0; until [ $(grep -c 'Log opened by process' out.txt) -ge 2 ] || [ $i -ge 900 ]; do sleep 0.2; "
                    "i=$((i + 1)); done; sleep 5; reach '^State menuMode 0' back\n") +
      STOP_GAME_LINES "i=0; while kill -0 $p 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
      "if kill -0 $p 2>/dev/null; then kill -KILL $p; fi\n");
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const std::string played = test::readWholeFile(dir.at("out.txt"));
  ASSERT_EQ(driveStatus, 0) << played;
  auto result = stage("result");
  ASSERT_EQ(result["round"].size(), 1u) << played;
  EXPECT_EQ(result["round"][0].substr(0, 10), "2 winner 2") << played;
  EXPECT_EQ(result["menuMode"], std::vector<std::string>{"3"}) << played;
  // The pointer over the result, though the round ended before the game was shown.
  auto pointer = stage("pointer");
  EXPECT_EQ(pointer["menuPointer"].size(), 1u) << played;
  ASSERT_EQ(pointer["round"].size(), 1u) << played;
  EXPECT_EQ(pointer["round"][0].substr(0, 10), "2 winner 2") << played;
  // The result's two rows drawn on the loading screen.
  const Image shot = readPpm(dir.at("result.ppm"));
  ASSERT_EQ(shot.width, 800) << played;
  EXPECT_GT(brightPixels(shot, 100, 380, 200, 420), 20) << played;
  // The restarted program on the front end, no game begun.
  auto back = stage("back");
  EXPECT_EQ(back["menuMode"], std::vector<std::string>{"0"}) << played;
  EXPECT_TRUE(back["round"].empty()) << played;
}

// A skirmish played again with its result's Replay: the test's level ends
// each round on a short time limit; a click on Replay, the second row, starts
// a fresh round of the same level in the same program: the spawn screen over
// the game, the round before or in play, each team's tickets as at the first
// round's start.
TEST_F(FrontEndPages, ASkirmishsReplayPlaysTheSameLevelAgainInAFreshRound) {
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    if (name == "SinglePlayerAllied.con") text += "game.timeLimit 20\n";
    return text;
  }));
  const std::string out = drive(frontEndDrive(
      c_reportFunction + c_reachFunction + c_spawnDotFunction +
      c_startSkirmish +
      "reach '^State loadState 5' briefing\n"
      "point 400 300; " HOLD_OK "\n"
      "reach '^State spawnGroupDot' screen\n"
      "reach '^State round 2 ' result\n"
      "reach '^State menuPointer' pointer; sleep 2\n"
      // Replay, the second of the two rows from y 380.
      "point 130 410; " HOLD_OK "\n"
      // The spawn screen's dot may be reported a frame before the menu
      // leaves the result: the replayed round is read once the menu has.
      "reach '^State menuMode 1' replaying; reach '^State spawnGroupDot' replayed\n") +
      STOP_GAME_LINES);
  auto screen = stage("screen");
  ASSERT_EQ(screen["tickets"].size(), 1u) << out;
  auto result = stage("result");
  ASSERT_EQ(result["round"].size(), 1u) << out;
  EXPECT_EQ(result["round"][0].substr(0, 2), "2 ") << out;
  // The same program: one start only, the same level.
  EXPECT_EQ(out.find("Log opened by process"), out.rfind("Log opened by process")) << out;
  auto replayed = stage("replayed");
  EXPECT_EQ(replayed["menuMode"], std::vector<std::string>{"1"}) << out;
  EXPECT_EQ(replayed["loadState"], std::vector<std::string>{"3"}) << out;
  EXPECT_FALSE(replayed["spawnGroupDot"].empty()) << out;
  ASSERT_EQ(replayed["round"].size(), 1u) << out;
  const std::string round = replayed["round"][0].substr(0, 2);
  EXPECT_TRUE(round == "1 " || round == "3 ") << replayed["round"][0] << out;
  EXPECT_EQ(replayed["tickets"], screen["tickets"]) << out;
}

// The campaign page by keyboard alone: the main page's seventh entry opens it
// with its level list, bot sliders and buttons; its second entry, Back,
// leads back to the main page.
TEST_F(FrontEndPages, TheCampaignPageOpensByKeyboardAndBackLeadsBack) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string out = drive(frontEndDrive("for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                                      "sleep 1; sh shot.sh campaign.ppm; python3 drawn.py campaign.ppm 606 292 700 382 lines >values.txt\n"
                                      "key Down; key Return; untilMain; sh shot.sh back.ppm\n") +
                            STOP_GAME_LINES);
  const Image front = readPpm(dir.at("front.ppm"));
  const Image campaign = readPpm(dir.at("campaign.ppm"));
  ASSERT_EQ(campaign.width, 800) << out;
  EXPECT_GT(differingPixels(front, campaign, 0, 0, 800, 600), 200);
  // The level list's frame (300 x 150 at (300, 130)) and the sliders' bars, where the main page has none.
  EXPECT_GT(brightPixels(campaign, 300, 130, 600, 140), 100);
  EXPECT_EQ(brightPixels(front, 300, 130, 600, 140), 0);
  // Bot skill, bots, lives.
  expectSliderValues(test::readWholeFile(dir.at("values.txt")), 3, out);
  // The main page again: its title as before (the list shows the focus where the walk left it).
  EXPECT_EQ(differingPixels(readPpm(dir.at("back.ppm")), front, 0, 0, 400, 100), 0);
}

// The custom game page by keyboard: the main page's eighth entry opens it
// with the installed mod listed (its title in the games list), Escape leads
// back to the main page.
TEST_F(FrontEndPages, TheCustomGamePageListsTheInstalledMod) {
  const std::string out = drive(frontEndDrive("for n in 1 2 3 4 5 6 7; do key Down; done; key Return; untilPage\n"
                                      "sleep 1; sh shot.sh custom.ppm; key Escape; untilMain; sh shot.sh back.ppm\n") +
                            STOP_GAME_LINES);
  const Image front = readPpm(dir.at("front.ppm"));
  const Image custom = readPpm(dir.at("custom.ppm"));
  ASSERT_EQ(custom.width, 800) << out;
  EXPECT_GT(differingPixels(front, custom, 0, 0, 800, 600), 200);
  // The games list (300 x 300 at (300, 116)): the mod's row drawn, where the main page has nothing.
  EXPECT_GT(brightPixels(custom, 300, 116, 600, 150), 30) << out;
  EXPECT_EQ(brightPixels(front, 300, 116, 600, 150), 0);
  // The main page again: its title as before (the list shows the focus where the walk left it).
  EXPECT_EQ(differingPixels(readPpm(dir.at("back.ppm")), front, 0, 0, 400, 100), 0);
}

// A binding changed on the controls page acts in the game: the main page's
// third entry opens the controls page, Return its Common group. The "Map"
// row (the ninth of the group's list, after the column switch) takes K by
// keyboard: Down to it, Return, then K. The "Zoom map" row takes J by mouse:
// a click on its row, then J. A click on Save saves. Escape, then the
// skirmish page's Start begin a game, where M (the old key) leaves the map as
// it is and K shows it over the whole screen.
TEST_F(FrontEndPages, ABindingChangedOnTheControlsPageIsSavedAndActsInTheGame) {
  // The group page's list: rows of 18 pixels from y 80; the column switch,
  // the 24 rows, the left mouse button, Save.
  const std::string out = drive(
            frontEndDrive(c_reportFunction +
                          "key Down; key Down; key Return; untilPage; sh shot.sh controls.ppm\n"
                          "key Return; sleep 2; sh shot.sh common.ppm\n"
                          "for n in 1 2 3 4 5 6 7 8; do key Down; done; key Return; sleep 1; key k; sleep 1\n"
                          // Small last moves: the pointer ends where the desktop's is.
                          "point 110 251; point 112 251; point 110 251; " HOLD_OK "; sleep 1; key j; sleep 1\n"
                          "sh shot.sh bound.ppm; point 110 557; point 112 557; point 110 557; " HOLD_OK "; sleep 2\n"
                          "key Escape; untilMain; key Down; key Down; key Down; key Return; untilPage; key Return\n"
                          "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; "
                          "i=$((i + 1)); done; sleep 5\n"
                          "key m; sleep 1; report 1; key k; sleep 1; report 2\n") +
                STOP_GAME_LINES);
  // The profile's common control file holds the two new keys, M and N no more.
  const std::string common = newestProfileFile(dir, "Common.con");
  EXPECT_NE(common.find("c_PIMap IDFKeyboard IDKey_K "), std::string::npos) << common << out;
  EXPECT_NE(common.find("c_PIZoomMap IDFKeyboard IDKey_J "), std::string::npos) << common;
  EXPECT_EQ(common.find("IDKey_M "), std::string::npos) << common;
  EXPECT_EQ(common.find("IDKey_N "), std::string::npos) << common;
  auto states = reportedStates(out);
  EXPECT_EQ(states["fullscreenMap"], (std::vector<std::string>{"0", "1"})) << out;
  // Each page showed: the controls page and its group differ from the main page and from each other.
  const Image menu = readPpm(dir.at("front.ppm"));
  const Image controls = readPpm(dir.at("controls.ppm"));
  const Image group = readPpm(dir.at("common.ppm"));
  const Image bound = readPpm(dir.at("bound.ppm"));
  ASSERT_EQ(group.width, 800) << out;
  EXPECT_GT(differingPixels(menu, controls, 0, 0, 800, 600), 200);
  EXPECT_GT(differingPixels(controls, group, 0, 0, 800, 600), 200);
  // The two rows' cells show the new keys.
  EXPECT_GT(differingPixels(group, bound, 340, 240, 540, 290), 10);
}

// The server filter page by keys and clicks: the main page's ninth entry
// opens it with the server name field taking the keys; a click on the
// players field, then "eight" typed there. "Filter" refuses the players text
// (the reason line tells), a click turns "Without password only" on, and
// "Clear" empties the fields and the switch and writes the profile's filter
// file.
TEST_F(FrontEndPages, TheFilterPagesFieldsAreTypedCheckedAndCleared) {
  // The fields at x 300 from y 90, 30 apart; the list's entries from y 400,
  // 20 apart: the two switches, Filter, Clear, Apply, Back.
  const std::string out = drive(
            frontEndDrive("for n in 1 2 3 4 5 6 7 8; do key Down; done; key Return; untilPage\n"
                          "sh shot.sh filter.ppm\n"
                          "point 312 105; point 310 105; " HOLD_OK "; sleep 1; xdotool type --delay 200 abc; sleep 0.5\n"
                          "point 312 135; point 310 135; " HOLD_OK "; sleep 1; xdotool type --delay 200 eight; sleep 1\n"
                          "sh shot.sh typed.ppm\n"
                          "point 112 449; clickShown 110 449; sh shot.sh refused.ppm\n"
                          "point 112 409; clickShown 110 409; sh shot.sh switched.ppm\n"
                          "point 112 469; clickShown 110 469; sleep 1; sh shot.sh cleared.ppm\n") +
                STOP_GAME_LINES);
  const Image front = readPpm(dir.at("front.ppm"));
  const Image filter = readPpm(dir.at("filter.ppm"));
  const Image typed = readPpm(dir.at("typed.ppm"));
  const Image refused = readPpm(dir.at("refused.ppm"));
  const Image switched = readPpm(dir.at("switched.ppm"));
  const Image cleared = readPpm(dir.at("cleared.ppm"));
  ASSERT_EQ(cleared.width, 800) << out;
  EXPECT_GT(differingPixels(front, filter, 0, 0, 800, 600), 200);
  // The five fields' boxes beside their labels: each one's white top edge.
  for (int top : {86, 116, 146, 176, 206}) EXPECT_GT(brightPixels(filter, 296, top, 604, top + 2), 500) << top;
  // The two fields' texts (a field's cursor may blink beside them), gone once cleared.
  EXPECT_GT(brightPixels(typed, 300, 90, 600, 150), brightPixels(filter, 300, 90, 600, 150) + 60) << out;
  EXPECT_GT(brightPixels(typed, 300, 90, 600, 150), brightPixels(cleared, 300, 90, 600, 150) + 60) << out;
  // The refusal on the reason line above the title, the switch's "On" beside it.
  EXPECT_GT(differingPixels(typed, refused, 0, 20, 800, 45), 30) << out;
  EXPECT_GT(differingPixels(refused, switched, 380, 400, 520, 440), 10);
  EXPECT_GT(differingPixels(switched, cleared, 380, 400, 520, 440), 10);
  EXPECT_EQ(newestProfileFile(dir, "Filter.con"),
            "rem *** Saved Filters ***\n"
            "game.setServerFilter \"\"\n"
            "game.setPlayersFilter \"\"\n"
            "game.setPingFilter \"\"\n"
            "game.setGameTypeFilter \"\"\n"
            "game.setMapFilter \"\"\n"
            "game.setNonPasswordOnlyFilter 0\n"
            "game.setDedicatedOnlyFilter 0\n"
            "game.setCustomGameFilter \"FILTER_ALL\"\n")
      << out;
}

bool inked(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
  const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
  return std::max({std::abs(p[0] - 51), std::abs(p[1] - 102), std::abs(p[2] - 153)}) > 80;
}

// Pixels of the label's box whose ink differs from the other picture's at
// the same place from the other box's top left: 0 when the other text
// begins with the label's glyphs, whatever their colours.
int glyphMismatch(const Image& labelImage, const DrawnBox& label, const Image& otherImage, const DrawnBox& other) {
  int mismatched = 0;
  for (int dy = 0; dy <= label.bottom - label.top; ++dy)
    for (int dx = 0; dx <= label.right - label.left; ++dx)
      mismatched += inked(labelImage, label.left + dx, label.top + dy) !=
                            inked(otherImage, other.left + dx, other.top + dy)
                        ? 1
                        : 0;
  return mismatched;
}

// Every entry of the main page clicked through the X server at the centre of
// its label as drawn (found in the picture, not from the hit areas) opens the
// page whose title begins with the label's glyphs; the lowest word drawn on
// that page, its Back, clicked at its centre, leads back to the main page.
// On the controls page a click at the centre of the drawn "Infantry" opens
// that group (the rows once took the click for the row below).
TEST_F(FrontEndPages, EveryLabelClickedWhereItIsDrawnOpensThePageItNames) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string out = drive(frontEndDrive(
      c_mainPageLabelsLines +
      "n=0\n"
      "while read cx cy rest <&3; do n=$((n + 1))\n"
      "  clickShown $cx $cy; point 790 590; sleep 1; sh shot.sh page$n.ppm\n"
      "  python3 drawn.py page$n.ppm 90 40 700 75 lines >title$n.txt\n"
      "  python3 drawn.py page$n.ppm 90 400 760 598 words | tail -1 >back$n.txt\n"
      "  read bx by rest <back$n.txt; clickShown $bx $by\n"
      "  if untilMain; then echo $n main >>returns.txt; else echo $n other >>returns.txt; key Escape; untilMain; fi\n"
      "done 3<labels.txt\n"
      "set -- $(sed -n 3p labels.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh controls.ppm\n"
      "python3 drawn.py controls.ppm 90 300 600 560 lines >groups.txt\n"
      "set -- $(sed -n 2p groups.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh group.ppm\n"
      "python3 drawn.py group.ppm 90 40 700 75 lines >groupTitle.txt\n") +
                                STOP_GAME_LINES);
  const Image main = readPpm(dir.at("main.ppm"));
  const std::vector<DrawnBox> labels = readBoxes(test::readWholeFile(dir.at("labels.txt")));
  // Profile to Host a game: twelve entries above Exit.
  ASSERT_EQ(labels.size(), 12u) << test::readWholeFile(dir.at("labels.txt")) << out;
  for (size_t n = 1; n <= labels.size(); ++n) {
    const std::string page = "page" + std::to_string(n);
    const std::vector<DrawnBox> title = readBoxes(test::readWholeFile(dir.at("title" + std::to_string(n) + ".txt")));
    ASSERT_EQ(title.size(), 1u) << page << out;
    EXPECT_EQ(glyphMismatch(main, labels[n - 1], readPpm(dir.at(page + ".ppm")), title[0]), 0)
        << page << ": the title does not begin with the clicked label";
  }
  expectEveryPageLedBack(labels.size(), "each page's Back, clicked where drawn");
  // The controls page's groups: Common, Infantry, Land and sea, Air, Save, Defaults, Back.
  const Image controls = readPpm(dir.at("controls.ppm"));
  const std::vector<DrawnBox> groups = readBoxes(test::readWholeFile(dir.at("groups.txt")));
  ASSERT_EQ(groups.size(), 7u) << test::readWholeFile(dir.at("groups.txt")) << out;
  const std::vector<DrawnBox> groupTitle = readBoxes(test::readWholeFile(dir.at("groupTitle.txt")));
  ASSERT_EQ(groupTitle.size(), 1u) << out;
  const Image group = readPpm(dir.at("group.ppm"));
  EXPECT_EQ(glyphMismatch(controls, groups[1], group, groupTitle[0]), 0) << "Infantry's click opened another group";
  EXPECT_GT(glyphMismatch(controls, groups[2], group, groupTitle[0]), 20) << "the comparison tells the groups apart";
}

// Where the menu font ends a text's last lit column, from its pen: glyphs 12
// pixels apart (blank 8), each lit in its first ten columns.
int menuTextEnd(const std::string& text, int pen) {
  int lastLit = pen;
  for (char c : text) {
    if (c != ' ') lastLit = pen + 9;
    pen += c == ' ' ? 8 : 12;
  }
  return lastLit;
}

// Each of the controls page's four groups, opened by clicks on the labels as
// drawn, lists its bindings in the binding column (from x 340, rows of 18
// pixels from y 100), under names a player reads: the Air group's pitch row
// shows "Mouse up and down" and its fire row "Left mouse button", not ids,
// and the rows' own names are each group's words ("Move forward" on foot).
TEST_F(FrontEndPages, EveryControlGroupListsItsBindingsUnderReadableNames) {
  dir.write("drawn.py", c_drawnTextScript);
  // Common, Infantry, Land and sea, Air: the rows of each group's table.
  const int rows[] = {24, 20, 16, 18};
  std::string steps = c_mainPageLabelsLines;
  for (int group = 0; group < 4; ++group) {
    const std::string n = std::to_string(group);
    steps += "set -- $(sed -n 3p labels.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh controls.ppm\n"
             "python3 drawn.py controls.ppm 90 300 600 560 lines >groups.txt\n"
             "set -- $(sed -n " + std::to_string(group + 1) + "p groups.txt); clickShown $1 $2; point 790 590; sleep 1\n"
             "sh shot.sh group" + n + ".ppm; python3 drawn.py group" + n + ".ppm 340 98 760 " +
             std::to_string(100 + rows[group] * 18 - 2) + " lines >bindings" + n + ".txt\n"
             "python3 drawn.py group" + n + ".ppm 90 98 335 " + std::to_string(100 + rows[group] * 18 - 2) +
             " lines >names" + n + ".txt\n"
             "key Escape; untilMain\n";
  }
  const std::string out = drive(frontEndDrive(steps) + STOP_GAME_LINES);
  std::vector<std::vector<DrawnBox>> bindings;
  for (int group = 0; group < 4; ++group) {
    const std::string listed = test::readWholeFile(dir.at("bindings" + std::to_string(group) + ".txt"));
    bindings.push_back(readBoxes(listed));
    // The sample profile leaves at most one row of a group (a spare) unbound.
    EXPECT_GE(static_cast<int>(bindings.back().size()), rows[group] - 1) << "group " << group << "\n" << listed << out;
  }
  // Each row named in its group's words: the infantry's first two rows walk,
  // the air group's first one is the throttle.
  std::vector<std::vector<DrawnBox>> names;
  for (int group = 0; group < 4; ++group) {
    names.push_back(readBoxes(test::readWholeFile(dir.at("names" + std::to_string(group) + ".txt"))));
    EXPECT_EQ(static_cast<int>(names.back().size()), rows[group]) << "group " << group;
  }
  ASSERT_GE(names[1].size(), 2u) << out;
  EXPECT_NEAR(names[1][0].right, menuTextEnd("Move forward", 100), 2);
  EXPECT_NEAR(names[1][1].right, menuTextEnd("Move back", 100), 2);
  ASSERT_GE(names[3].size(), 1u) << out;
  EXPECT_NEAR(names[3][0].right, menuTextEnd("Throttle up", 100), 2);
  ASSERT_GE(bindings[3].size(), 14u) << out;
  // Air's fifth row (Pitch +) and, past the unbound spare, its fourteenth (Fire).
  EXPECT_NEAR(bindings[3][4].right, menuTextEnd("Mouse up and down", 350), 2);
  EXPECT_NEAR(bindings[3][12].right, menuTextEnd("Left mouse button", 350), 2);
}

// The pixel's colour as "r,g,b".
std::string colourAt(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// The largest difference of a colour component between the two pixels.
int colourDistance(const Image& a, int ax, int ay, const Image& b, int bx, int by) {
  const uint8_t* p = &a.rgb[(size_t(ay) * size_t(a.width) + size_t(ax)) * 3];
  const uint8_t* q = &b.rgb[(size_t(by) * size_t(b.width) + size_t(bx)) * 3];
  return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
}

// A display mode picked by a click on its row as drawn is the one highlighted,
// saved and used after a restart. The video page opens by a click on its
// label; its list starts with the virtual screen's own mode, 1024 x 768 x 32,
// and highlights the running 800 x 600 x 32 (its fifth row) behind that row's
// text. A click at the centre of the first row's text moves the highlight
// there, Save writes it into the profile's video file, and the program started
// again into a skirmish plays it in a window of 1024 x 768.
TEST_F(FrontEndPages, ADisplayModeClickedWhereItIsDrawnIsSavedAndUsedAfterARestart) {
  dir.write("drawn.py", c_drawnTextScript);
  // The second start continues a skirmish, which plays in the game's display mode.
  for (const char* profile : {"Default", "Custom"})
    dir.write(std::string("mods/Kestal/Settings/Profiles/") + profile + "/SinglePlayerSettings.con",
              "Game.setSavedSkirmishMap Harbour\n");
  const std::string out = drive(
      frontEndDrive(c_mainPageLabelsLines +
                    "set -- $(sed -n 4p labels.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh video.ppm\n"
                    // Inside the list's frame: its rows' texts.
                    "python3 drawn.py video.ppm 306 268 590 396 lines >rows.txt\n"
                    "set -- $(sed -n 1p rows.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh picked.ppm\n"
                    "python3 drawn.py picked.ppm 90 400 700 598 words >buttons.txt\n"
                    "xwininfo -root -tree >windows1.txt\n"
                    "set -- $(sed -n 1p buttons.txt); clickShown $1 $2\n") +
      STOP_GAME_LINES "mv status.txt status1.txt\n" + continueSkirmishLines("out2.txt") +
      "i=0; until xwininfo -root -tree | grep -q ' 1024x768+' || [ $i -ge 300 ]; do sleep 0.3; i=$((i + 1)); done\n"
      "sleep 2; xwininfo -root -tree >windows2.txt\n" STOP_GAME_LINES);
  EXPECT_EQ(commandOutput("cat '" + dir.at("status1.txt") + "'"), "0") << out;
  const std::vector<DrawnBox> rows = readBoxes(test::readWholeFile(dir.at("rows.txt")));
  ASSERT_GE(rows.size(), 5u) << test::readWholeFile(dir.at("rows.txt")) << out;
  // The highlight sits behind the running mode's row, then behind the row clicked.
  const Image video = readPpm(dir.at("video.ppm"));
  const Image picked = readPpm(dir.at("picked.ppm"));
  ASSERT_EQ(picked.width, 800) << out;
  // The page's picture shades a little from row to row behind the highlight.
  const int right = rows[0].right + 40;  // right of the texts, inside the highlight
  const auto highlighted = [&](const Image& image, int row) {
    return colourDistance(image, right, rows[size_t(row)].cy, video, right, rows[4].cy) <= 8;
  };
  EXPECT_FALSE(highlighted(video, 0)) << colourAt(video, right, rows[0].cy) << " " << colourAt(video, right, rows[4].cy);
  EXPECT_TRUE(highlighted(picked, 0)) << colourAt(picked, right, rows[0].cy) << " " << colourAt(video, right, rows[4].cy);
  EXPECT_FALSE(highlighted(picked, 4)) << colourAt(picked, right, rows[4].cy) << " " << colourAt(video, right, rows[4].cy);
  // Saved, and the window of the next start.
  EXPECT_NE(newestProfileFile(dir, "Video.con").find("game.setGameDisplayMode 1024 768 32 "), std::string::npos)
      << newestProfileFile(dir, "Video.con") << out;
  EXPECT_EQ(test::readWholeFile(dir.at("windows1.txt")).find(" 1024x768+"), std::string::npos);
  EXPECT_NE(test::readWholeFile(dir.at("windows2.txt")).find(" 1024x768+"), std::string::npos)
      << test::readWholeFile(dir.at("windows2.txt")) << test::readWholeFile(dir.at("out2.txt"));
}

// The player name field edited by keys as a player edits text, then saved by
// a click on Save without Return: the general options page (opened by a click
// on its drawn label) gives its name field the typing, after the profile's
// name "Soldier". Home, "A", End, "Z", Left twice and Delete make "ASoldieZ",
// which the profile's general options file keeps.
TEST_F(FrontEndPages, ANameEditedWithHomeEndAndDeleteAndSavedWithoutReturnIsKept) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string out = drive(
      frontEndDrive(c_mainPageLabelsLines +
                    "set -- $(sed -n 2p labels.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh general.ppm\n"
                    "key Home; xdotool type --delay 200 A; sleep 0.5; key End; xdotool type --delay 200 Z; sleep 0.5\n"
                    "key Left; key Left; key Delete; sleep 1; sh shot.sh edited.ppm\n"
                    "python3 drawn.py edited.ppm 90 400 700 598 words >buttons.txt\n"
                    "set -- $(sed -n 1p buttons.txt); clickShown $1 $2; sleep 1\n") +
      STOP_GAME_LINES);
  const std::string saved = newestProfileFile(dir, "GeneralOptions.con");
  EXPECT_NE(saved.find("game.setPlayerName \"ASoldieZ\""), std::string::npos) << saved << out;
}

// The texture detail set to its maximum is kept after a restart: the video
// page (opened by a click on its drawn label) takes a click at the right end
// of the texture detail slider (the second, beside its label at y 130), Save
// writes 5 into the profile's video file, and the program started again shows
// the slider's thumb at that end (and nowhere else on its bar).
TEST_F(FrontEndPages, TheTextureDetailSetToItsMaximumIsKeptAfterARestart) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string openVideo =
      c_mainPageLabelsLines +
      "set -- $(sed -n 4p labels.txt); clickShown $1 $2; point 790 590; sleep 1\n";
  const std::string out = drive(
      frontEndDrive(openVideo + "sh shot.sh before.ppm; clickShown 597 138; point 790 590; sleep 1\n"
                                "python3 drawn.py before.ppm 90 400 700 598 words >buttons.txt\n"
                                "set -- $(sed -n 1p buttons.txt); clickShown $1 $2\n") +
      STOP_GAME_LINES "mv status.txt status1.txt\n" +
      frontEndDrive(openVideo + "sh shot.sh after.ppm\n") + STOP_GAME_LINES);
  EXPECT_EQ(commandOutput("cat '" + dir.at("status1.txt") + "'"), "0") << out;
  EXPECT_NE(newestProfileFile(dir, "Video.con").find("game.setDetailTexture 5\n"), std::string::npos)
      << newestProfileFile(dir, "Video.con") << out;
  // The slider's yellow thumb: short of its right end before, there after the restart.
  const Image before = readPpm(dir.at("before.ppm"));
  const Image after = readPpm(dir.at("after.ppm"));
  ASSERT_EQ(after.width, 800) << out;
  auto thumbAt = [](const Image& image, int x0, int x1) {
    int yellow = 0;
    for (int y = 132; y < 144; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
        yellow += p[0] > 200 && p[1] > 150 && p[2] < 100 ? 1 : 0;
      }
    return yellow;
  };
  EXPECT_EQ(thumbAt(before, 570, 600), 0);
  EXPECT_EQ(thumbAt(after, 300, 570), 0);
  EXPECT_GT(thumbAt(after, 570, 600), 20);
}

// Ink whiter than the entries' yellow (blue high) inside the box: what the
// focused main-page entry is painted in.
int whiteInk(const Image& image, const DrawnBox& box) {
  int white = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
      white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
  return white;
}

// Entry n (from 1) alone of the main page's labels is painted white: the one
// shown as focused.
void expectOnlyEntryPainted(const Image& image, const std::vector<DrawnBox>& labels, size_t n, const char* why) {
  for (size_t k = 1; k <= labels.size(); ++k) {
    if (k == n)
      EXPECT_GT(whiteInk(image, labels[k - 1]), 20) << "entry " << n << " " << why << " but is not painted";
    else
      EXPECT_EQ(whiteInk(image, labels[k - 1]), 0) << "entry " << k << " painted while " << n << " " << why;
  }
}

// The main page walked by keyboard with the focus drawn: the first entry has
// it at the start (the welcome line above takes none), each Down moves it to
// the next entry, which alone among the twelve is painted white (the others
// keep their yellow); Return opens the page whose title begins with the
// entry's glyphs, and Escape leads back with the focus where it was.
TEST_F(FrontEndPages, TheKeyboardWalkPaintsTheFocusedEntryAndReturnOpensThePageItNames) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string out = drive(frontEndDrive(
      c_mainPageLabelsLines +
      "for n in 1 2 3 4 5 6 7 8 9 10 11 12; do\n"
      "  [ $n -gt 1 ] && key Down; sleep 1; sh shot.sh focus$n.ppm; key Return\n"
      "  if untilPage; then sleep 1; sh shot.sh page$n.ppm; else cp now.ppm page$n.ppm; fi\n"
      "  python3 drawn.py page$n.ppm 90 40 700 75 lines >title$n.txt\n"
      "  key Escape; if untilMain; then echo $n main >>returns.txt; else echo $n other >>returns.txt; fi\n"
      "done\n") +
                                STOP_GAME_LINES);
  const Image main = readPpm(dir.at("main.ppm"));
  const std::vector<DrawnBox> labels = readBoxes(test::readWholeFile(dir.at("labels.txt")));
  ASSERT_EQ(labels.size(), 12u) << test::readWholeFile(dir.at("labels.txt")) << out;
  // Before the first Down the first entry has the focus.
  expectOnlyEntryPainted(main, labels, 1, "has the focus at the start");
  for (size_t n = 1; n <= labels.size(); ++n) {
    const std::string page = "page" + std::to_string(n);
    const Image focus = readPpm(dir.at("focus" + std::to_string(n) + ".ppm"));
    ASSERT_EQ(focus.width, 800) << out;
    expectOnlyEntryPainted(focus, labels, n, "has the focus");
    const std::vector<DrawnBox> title = readBoxes(test::readWholeFile(dir.at("title" + std::to_string(n) + ".txt")));
    ASSERT_EQ(title.size(), 1u) << page << out;
    EXPECT_EQ(glyphMismatch(main, labels[n - 1], readPpm(dir.at(page + ".ppm")), title[0]), 0)
        << page << ": Return opened a page whose title does not begin with the focused entry";
  }
  expectEveryPageLedBack(labels.size(), "Escape from each page");
}

// The main page over its background picture: the art shows beside the
// entries (the page is no flat colour there, and matches its golden), and the
// entry under the pointer is painted as the focused one, it alone, wherever
// the pointer goes next.
TEST_F(FrontEndPages, TheMainPageShowsItsBackgroundAndPaintsTheEntryUnderThePointer) {
  dir.write("drawn.py", c_drawnTextScript);
  const std::string out = drive(frontEndDrive(
      c_mainPageLabelsLines +
      "for n in 3 7; do set -- $(sed -n ${n}p labels.txt); point $1 $2; sleep 1; sh shot.sh over$n.ppm; done\n") +
                                STOP_GAME_LINES);
  const Image main = readPpm(dir.at("main.ppm"));
  ASSERT_EQ(main.width, 800) << out;
  const std::vector<DrawnBox> labels = readBoxes(test::readWholeFile(dir.at("labels.txt")));
  ASSERT_EQ(labels.size(), 12u) << test::readWholeFile(dir.at("labels.txt")) << out;
  for (const size_t n : {3u, 7u}) {
    const Image over = readPpm(dir.at("over" + std::to_string(n) + ".ppm"));
    ASSERT_EQ(over.width, 800) << out;
    expectOnlyEntryPainted(over, labels, n, "is under the pointer");
  }
  // Right of the entries the page shows its picture: many shades, none far
  // from the page's blue (the texts stay readable on it).
  std::set<int> shades;
  int far = 0;
  for (int y = 100; y < 540; ++y)
    for (int x = 620; x < 790; ++x) {
      const uint8_t* p = &main.rgb[(size_t(y) * size_t(main.width) + size_t(x)) * 3];
      shades.insert((p[0] << 16) | (p[1] << 8) | p[2]);
      far += inked(main, x, y) ? 1 : 0;
    }
  EXPECT_GT(shades.size(), 50u) << "a flat page behind the entries";
  EXPECT_EQ(far, 0);
  expectPageMatchesGolden(dir.at("main.ppm"), "FrontEndMain",
                          {{"title", 90, 40, 600, 75, 60}, {"entries", 90, 140, 600, 470, 150},
                           {"picture", 620, 100, 790, 540, 0}});
}

// The host page opened by a click on its drawn label, its fields clicked
// and typed, a level added, then HOST LAN clicked: the drawn buttons, read
// from the page's picture (ADD, REMOVE, HOST LAN, HOST INTERNET, BACK).
std::string hostPageDrive(const std::string& fieldSteps) {
  return c_mainPageLabelsLines +
         "set -- $(sed -n 12p labels.txt); clickShown $1 $2; point 790 590; sleep 1; sh shot.sh host.ppm\n"
         "python3 drawn.py host.ppm 90 495 300 598 lines >buttons.txt\n" +
         fieldSteps +
         "set -- $(sed -n 1p buttons.txt); clickShown $1 $2; point 790 590; sleep 1\n"
         "set -- $(sed -n 3p buttons.txt); clickShown $1 $2; point 790 590; sleep 2; sh shot.sh hosted.ppm\n";
}

// The player's host settings in both profiles of the copy: the game port
// only, so that the hosted server takes a port nobody else uses.
void writeHostPort(test::TempDir& dir, int port) {
  for (const char* profile : {"Default", "Custom"})
    dir.write(std::string("mods/Kestal/Settings/Profiles/") + profile + "/ServerSettings.con",
              "game.serverPort " + std::to_string(port) + "\n");
}

// Hosting from the menus: the host page's three fields show as boxes and take
// clicks and typing (the name and password replaced, the player count set to
// 12); ADD and HOST LAN start a listen server on the level. The player's own
// host settings and map list (his profile's) keep what he chose; the
// dedicated server's "Settings/ServerSettings.con" and "Settings/maplist.con"
// stay byte for byte as they were.
TEST_F(FrontEndPages, HostingFromTheMenusKeepsThePlayersSettingsAndLeavesTheServersFileAsItWas) {
  dir.write("drawn.py", c_drawnTextScript);
  const int port = test::freePort(SOCK_DGRAM);
  ASSERT_GT(port, 0);
  writeHostPort(dir, port);
  const std::string serverFile = test::readWholeFile(dir.at("mods/Kestal/Settings/ServerSettings.con"));
  const std::string mapListFile = test::readWholeFile(dir.at("mods/Kestal/Settings/maplist.con"));
  ASSERT_FALSE(serverFile.empty());
  // The name holds the computer's name (16 characters at most), the count "32".
  auto clear = [](int keys) {
    return "key End; for n in $(seq " + std::to_string(keys) + "); do key BackSpace; done\n";
  };
  const std::string out = drive(
      frontEndDrive(hostPageDrive(
                        "point 452 108; clickShown 450 108; " + clear(16) +
                        "xdotool type --delay 200 'Harbour Host'; sleep 0.5\n"
                        "point 452 138; clickShown 450 138; xdotool type --delay 200 pw; sleep 0.5\n"
                        "point 352 168; clickShown 350 168; " + clear(3) + "xdotool type --delay 200 12; sleep 0.5\n"
                        "sh shot.sh typed.ppm\n") +
                    "i=0; until grep -q 'Server game on' out.txt || [ $i -ge 900 ]; do sleep 0.2; i=$((i + 1)); done\n"
                    "sleep 2\n") +
      STOP_GAME_LINES);
  EXPECT_NE(out.find("Server game on kestal/levels/Harbour/, port " + std::to_string(port)), std::string::npos)
      << out;
  EXPECT_EQ(test::readWholeFile(dir.at("mods/Kestal/Settings/ServerSettings.con")), serverFile);
  EXPECT_EQ(test::readWholeFile(dir.at("mods/Kestal/Settings/maplist.con")), mapListFile);
  // The rotation starts with Harbour; ADD put the sample's other level after
  // it, and the file names the level after the one hosted for the next start.
  EXPECT_EQ(newestProfileFile(dir, "maplist.con"),
            "game.addLevel Harbour\ngame.addLevel Harbour_Convoy\ngame.setCurrentLevel Harbour_Convoy\n");
  const std::string hosted = newestProfileFile(dir, "ServerSettings.con");
  for (const std::string& line : {std::string("game.serverName \"Harbour Host\"\n"),
                                  std::string("game.serverPassword \"pw\"\n"), std::string("game.serverMaxPlayers 12\n"),
                                  std::string("game.serverDedicated 0\n"),
                                  "game.serverPort " + std::to_string(port) + "\n"})
    EXPECT_NE(hosted.find(line), std::string::npos) << line << hosted << out;
  // The fields' frames (white, 2 pixels) beside their labels, and the typed texts in them.
  const Image host = readPpm(dir.at("host.ppm"));
  const Image typed = readPpm(dir.at("typed.ppm"));
  ASSERT_EQ(typed.width, 800) << out;
  EXPECT_GT(brightPixels(host, 296, 96, 604, 98), 500);
  EXPECT_GT(brightPixels(host, 296, 126, 604, 128), 500);
  EXPECT_GT(brightPixels(host, 296, 156, 404, 158), 150);
  EXPECT_GT(differingPixels(host, typed, 300, 100, 600, 116), 40) << "the name typed";
  EXPECT_GT(differingPixels(host, typed, 300, 160, 400, 176), 10) << "the player count typed";
}

// Another program holds the game port of the player's host settings:
// HOST LAN says so on the page's reason line and starts nothing; the program
// stays in the front end and ends in order.
TEST_F(FrontEndPages, HostingOnAGamePortAnotherProgramHoldsSaysSoAndStartsNothing) {
  dir.write("drawn.py", c_drawnTextScript);
  const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  socklen_t size = sizeof any;
  ASSERT_EQ(::bind(holder, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0);
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&any), &size), 0);
  const int port = ntohs(any.sin_port);
  writeHostPort(dir, port);
  const std::string out = drive(frontEndDrive(hostPageDrive("") +
                                              "python3 drawn.py hosted.ppm 90 15 798 48 lines >reason.txt\n"
                                              "python3 drawn.py hosted.ppm 90 495 798 598 lines >column.txt\n"
                                              "sleep 3; sh shot.sh later.ppm\n") +
                                STOP_GAME_LINES);
  ::close(holder);
  EXPECT_NE(out.find("Hosting refused: ERROR_PORT_IN_USE"), std::string::npos) << out;
  EXPECT_NE(out.find("The game port " + std::to_string(port) + " is held by another program"), std::string::npos);
  EXPECT_EQ(out.find("Server game on"), std::string::npos) << out;
  // The message on the reason line above the page's title, whole, the page still shown.
  const Image host = readPpm(dir.at("host.ppm"));
  const Image hosted = readPpm(dir.at("hosted.ppm"));
  ASSERT_EQ(hosted.width, 800) << out;
  EXPECT_GT(differingPixels(host, hosted, 0, 20, 800, 45), 30) << out;
  const std::vector<DrawnBox> reason = readBoxes(test::readWholeFile(dir.at("reason.txt")));
  ASSERT_EQ(reason.size(), 1u) << test::readWholeFile(dir.at("reason.txt")) << out;
  EXPECT_EQ(reason[0].left, 100);
  EXPECT_NEAR(reason[0].right, menuTextEnd("The game port is taken by another server", 100), 2);
  // The button column keeps its five rows, none crossed by the message.
  EXPECT_EQ(readBoxes(test::readWholeFile(dir.at("column.txt"))).size(), 5u)
      << test::readWholeFile(dir.at("column.txt"));
  EXPECT_EQ(readBoxes(test::readWholeFile(dir.at("buttons.txt"))).size(), 5u);
  EXPECT_GT(brightPixels(readPpm(dir.at("later.ppm")), 296, 96, 604, 98), 500) << "the host page left";
}

// Start on the campaign page by keyboard: the main page's seventh entry opens
// it with the campaign's first level (the sample mod's map list names
// Harbour) chosen, Return on its first entry, Start, loads that level: the
// program reports the single-player game on its folder, reads the level's
// own files and waits on the loading page for the player's start.
TEST_F(FrontEndPages, StartOnTheCampaignPageStartsTheCampaignsFirstLevel) {
  const std::string out = drive(
            frontEndDrive("for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                          "sleep 1; key Return\n"
                          "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; "
                          "i=$((i + 1)); done; sleep 5\n"
                          SIGNAL_REPORT "\n"
                          "i=0; until grep -q '^State end' out.txt || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done\n") +
                STOP_GAME_LINES);
  std::map<std::string, std::vector<std::string>> states;
  ASSERT_NO_FATAL_FAILURE(expectSinglePlayerGameFrom(out, "kestal/levels/harbour/", states));
  // Loaded and paused on the loading page (menu mode 3, load state 2), which
  // waits for the player's start as after any single-player load.
  EXPECT_EQ(states["menuMode"], std::vector<std::string>{"3"}) << out;
  EXPECT_EQ(states["loadState"], std::vector<std::string>{"2"}) << out;
}

// The quoted text of a "game.<command> "..."" line of the level's menu script.
std::string levelMenuText(const std::string& script, const std::string& command) {
  std::smatch match;
  const std::regex line("(^|\n)game\\." + command + " \"([^\"\n]*)\"");
  return std::regex_search(script, match, line) ? match[2].str() : std::string();
}

// The campaign's first level's briefing: Start on the campaign page shows,
// on the loading screen that waits for the player's start, the campaign,
// objectives and hints texts of the side played (Allied) as the level's own
// menu script gives them, each under its heading, and how to go on; the other
// side's texts are not drawn. The texts come from the program's own record of
// what it drew.
TEST_F(FrontEndPages, TheCampaignsLoadingScreenShowsTheLevelsBriefingObjectivesAndHints) {
  const std::string script =
      test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/Menu/init.con");
  const std::string texts = dir.at("texts.txt");
  const std::string out = drive(
      "export KESTAL_DRAWN_TEXTS='" + texts + "'\n" +
      frontEndDrive(c_reportFunction + c_reachFunction +
                    "for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                    "sleep 1; key Return\n"
                    "reach '^State loadState 2' briefing\n"
                    "sleep 2; sh shot.sh briefing.ppm\n") +
      STOP_GAME_LINES);
  EXPECT_EQ(stage("briefing")["loadState"], std::vector<std::string>{"2"}) << out;
  const std::string drawn = test::readWholeFile(texts);
  const DrawnTexts record(drawn);
  const std::vector<std::string>& lines = record.lines;
  auto shown = [&](const std::string& text) { return record.shown(text); };
  // The headings, and how to go on: a click starts the level.
  for (const char* heading : {"Briefing", "Objectives", "Hints", "Click to go on"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading << "\n" << drawn;
  for (const char* command : {"setAlliedCampaign", "setAlliedObjectives", "setAlliedHints"}) {
    const std::string text = levelMenuText(script, command);
    ASSERT_FALSE(text.empty()) << command;
    EXPECT_TRUE(shown(text)) << command << ": " << text << "\nDrawn:\n" << drawn << out;
  }
  for (const char* command : {"setAxisCampaign", "setAxisObjectives", "setAxisHints", "setAlliedSkirmish"}) {
    const std::string text = levelMenuText(script, command);
    ASSERT_FALSE(text.empty()) << command;
    EXPECT_FALSE(shown(text)) << command << ": " << text << "\nDrawn:\n" << drawn;
  }
  // Drawn where the menu file puts them, between the top and the loading bar.
  const Image briefing = readPpm(dir.at("briefing.ppm"));
  ASSERT_EQ(briefing.width, 800) << out;
  EXPECT_GT(brightPixels(briefing, 100, 86, 700, 110), 100);
  EXPECT_GT(brightPixels(briefing, 100, 176, 700, 200), 100);
  EXPECT_GT(brightPixels(briefing, 100, 376, 700, 400), 100);
}

// A skirmish's briefing on the loading screen: the level's name, the game
// type with the level's map type, and under its heading the level's
// objectives, as the level's menu script gives them; no campaign texts.
TEST_F(FrontEndPages, TheSkirmishsBriefingShowsTheLevelsNameGameTypeAndObjectives) {
  const std::string script =
      test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/Menu/init.con");
  const std::string texts = dir.at("texts.txt");
  const std::string out = drive(
      "export KESTAL_DRAWN_TEXTS='" + texts + "'\n" +
      frontEndDrive(c_reportFunction + c_reachFunction +
                    c_startSkirmish +
                    "reach '^State loadState 5' briefing\n"
                    "sleep 2; sh shot.sh briefing.ppm\n") +
      STOP_GAME_LINES);
  EXPECT_EQ(stage("briefing")["loadState"], std::vector<std::string>{"5"}) << out;
  const std::string drawn = test::readWholeFile(texts);
  const DrawnTexts record(drawn);
  auto shown = [&](const std::string& text) { return record.shown(text); };
  for (const char* line : {"Objectives", "Click to go on"}) EXPECT_TRUE(shown(line)) << line << "\n" << drawn << out;
  // The skirmish plays conquest.
  const std::string objectives = levelMenuText(script, "setMultiplayerBriefingObjectives");
  const std::string mapType = levelMenuText(script, "setMultiplayerBriefingMapType");
  ASSERT_FALSE(objectives.empty() || mapType.empty()) << script;
  EXPECT_TRUE(shown("Conquest - " + mapType)) << mapType << "\nDrawn:\n" << drawn;
  EXPECT_TRUE(shown(objectives)) << objectives << "\nDrawn:\n" << drawn;
  for (const char* command : {"setAlliedCampaign", "setAxisCampaign", "setAlliedHints", "setAxisHints"}) {
    const std::string text = levelMenuText(script, command);
    EXPECT_FALSE(shown(text)) << command << ": " << text << "\nDrawn:\n" << drawn;
  }
  // The level's name (drawn on the skirmish page before) heads the briefing.
  const Image briefing = readPpm(dir.at("briefing.ppm"));
  ASSERT_EQ(briefing.width, 800) << out;
  EXPECT_GT(brightPixels(briefing, 100, 60, 700, 84), 50);
  EXPECT_GT(brightPixels(briefing, 100, 176, 700, 200), 100);
}

// The sample campaign after its first level was won, as the program starts
// again: the copy's current profile (Custom) holds in its slot of the side
// played (team 2) the campaign file and the level's statistics in the lines
// the game writes at a level's end. The campaign page, opened by keyboard, lists Harbour as played and
// the campaign's second level, Harbour_Convoy, open to play next.
void writeFirstLevelWon(const test::TempDir& dir) {
  const std::string slot = "mods/Kestal/save/Custom/2/";
  dir.write(slot + "campaign.con",
            "game.setCurrentLevel \"Harbour_Convoy\"\ngame.setCampaignScores 3\ngame.setCampaignAiSkill 2\n"
            "game.setCampaignBotRatio 2\ngame.setCampaignNrOfLives 1\ngame.setCampaignDifficulty 1\n"
            "game.setCampaignPercentageOfBots 100\ngame.setCampaignPercentageOfCpu 100\ngame.setMissionNr 2\n"
            "playerStats.setFirstPlace 1\nplayerStats.setSecondPlace 0\nplayerStats.setThirdPlace 0\n"
            "playerStats.setTotAttacks 0\nplayerStats.setTotCaptures 1\nplayerStats.setTotDeaths 2\n"
            "playerStats.setTotDefences 0\nplayerStats.setTotKills 3\nplayerStats.setTotScore 5\nplayerStats.setTotTKs 0\n");
  dir.write(slot + "Harbour.con",
            "playerStats.setCurrentLevel Harbour\nplayerStats.setCampaignScores 3\nplayerStats.setMissionNr 1\n"
            "playerStats.setVictoryType 2\nplayerStats.setWinner 2\nplayerStats.setDeaths 2\nplayerStats.setKills 3\n"
            "playerStats.setCaptures 1\nplayerStats.setDefences 0\nplayerStats.setObjectives 0\n"
            "playerStats.setObjectiveTKs 0\nplayerStats.setAttacks 0\nplayerStats.setTKs 0\nplayerStats.setScore 5\n");
}

TEST_F(FrontEndPages, AfterARestartTheCampaignPageShowsTheLevelAfterTheOneWonOpen) {
  writeFirstLevelWon(dir);
  const std::string out = drive(frontEndDrive(c_reportFunction +
                                              "for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                                              "sleep 1; report 1\n") +
                                STOP_GAME_LINES);
  auto states = reportedStates(out);
  // The second level's row keeps its name, which the lexicon gives its title.
  EXPECT_EQ(states["campaignLevel"],
            (std::vector<std::string>{"Harbour alpha 0.5 title Harbour", "HARBOUR CONVOY alpha 1 title Harbour convoy"}))
      << out;
  EXPECT_EQ(states["campaign"], std::vector<std::string>{"new 0 finished 0"}) << out;
}

// The campaign continued as the debriefing's Next restarts the program
// ("+continueCampaign" with the profile, the slot and no new campaign) after
// the first level was won: the program loads the campaign's second level,
// Harbour_Convoy, from its own folder, and waits on the loading page.
TEST_F(FrontEndPages, TheCampaignContinuedAfterItsFirstLevelLoadsTheSecond) {
  writeFirstLevelWon(dir);
  const std::string out = drive(
      std::string(c_reportFunction) + "'" + ORKA_KESTAL_PATH +
      "' +game Kestal +restart 1 +continueCampaign 1 +campaignProfile Custom +campaignId 2 +newCampaign 0 "
      ">out.txt 2>&1 &\n"
      "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; i=$((i + 1)); done\n"
      "sleep 3; report 1\n" STOP_GAME_LINES);
  std::map<std::string, std::vector<std::string>> states;
  ASSERT_NO_FATAL_FAILURE(expectSinglePlayerGameFrom(out, "kestal/levels/harbour_convoy/", states));
  // Its own pathfinding maps, not the first level's.
  EXPECT_NE(std::find(states["levelFile"].begin(), states["levelFile"].end(),
                      "kestal/levels/Harbour_Convoy/Pathfinding/Soldier.raw"),
            states["levelFile"].end())
      << out;
  EXPECT_EQ(states["menuMode"], std::vector<std::string>{"3"}) << out;
  EXPECT_EQ(states["loadState"], std::vector<std::string>{"2"}) << out;
}

// A campaign level played to its end and won in the running program: Start
// on the campaign page loads the first level, a click on the loading screen
// starts it, and the round ends at once in an Allied win (the test's level
// leaves the Axis no tickets). The loading screen then shows the result with
// Next, Replay and Done; a click on Next writes the profile's campaign file
// and the level's statistics in the side's slot and restarts the program on
// the campaign's second level. Started again, the campaign page shows that
// level open after the one won.
TEST_F(FrontEndPages, ACampaignLevelWonAndLeftWithNextIsSavedAndOpensTheNextLevel) {
  ASSERT_TRUE(repackSampleLevel(dir, [](const std::string& name, std::string text) {
    const std::string axisTickets = "game.setNumberOfTickets 1 50\n";
    if (name == "SinglePlayerAllied.con" && text.find(axisTickets) != std::string::npos)
      text.replace(text.find(axisTickets), axisTickets.size(), "game.setNumberOfTickets 1 0\n");
    return text;
  }));
  // "reportUntil <text>": reports (at most 40) until a new one holds the line.
  const std::string reportUntil =
      "reportUntil() { k=0; while [ $k -lt 40 ]; do n=$(grep -c '^State end' out.txt); report $((n + 1))\n"
      "  [ $(grep -c '^State end' out.txt) -gt $n ] && awk '/^State begin/{r=\"\"} {r = r $0 \"\\n\"} "
      "END{printf \"%s\", r}' out.txt | grep -qx \"$1\" && return 0\n"
      "  sleep 1; k=$((k + 1)); done; return 1; }\n";
  // The restarter ends the first program itself (the drive's own status says
  // so); the restarted one must end on the drive's stop.
  dir.write("drive.sh",
      frontEndDrive(c_reportFunction + reportUntil +
                    "for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                    "sleep 1; key Return\n"
                    "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; "
                    "i=$((i + 1)); done\n"
                    "reportUntil 'State loadState 2'\n"
                    // A click while the level still loads is lost: again until the game runs.
                    "c=0; until grep -q 'Spawn screen opened' out.txt || [ $c -ge 12 ]; do\n"
                    "  point 400 300; " HOLD_OK "; c=$((c + 1)); sleep 2; done\n"
                    "reportUntil 'State round 2 winner 2 victory 3'\n"
                    "sleep 2; sh shot.sh debriefing.ppm\n"
                    // Next, the first of the three rows from y 380.
                    "point 130 390; " HOLD_OK "\n"
                    "i=0; until grep -qi 'Single-player game on kestal/levels/harbour_convoy/' out.txt || "
                    "[ $i -ge 900 ]; do sleep 0.2; i=$((i + 1)); done\n"
                    // Stopped once the second level has loaded and waits for its start.
                    "sleep 3; reportUntil 'State loadState 2'\n") +
      STOP_GAME_LINES "i=0; while kill -0 $p 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
      "if kill -0 $p 2>/dev/null; then kill -KILL $p; echo killed >restarted.txt; fi\n");
  const int driveStatus = runDriveScriptOnXvfb(dir);
  const std::string played = test::readWholeFile(dir.at("out.txt"));
  ASSERT_EQ(driveStatus, 0) << played;
  EXPECT_FALSE(std::filesystem::exists(dir.at("restarted.txt"))) << played;
  const std::string lower = lowerCase(played);
  ASSERT_NE(lower.find("single-player game on kestal/levels/harbour_convoy/"), std::string::npos) << played;
  auto states = reportedStates(played);
  EXPECT_NE(std::find(states["round"].begin(), states["round"].end(), "2 winner 2 victory 3"), states["round"].end())
      << played;
  // The debriefing is on the loading screen, its rows drawn.
  const Image debriefing = readPpm(dir.at("debriefing.ppm"));
  ASSERT_EQ(debriefing.width, 800) << played;
  EXPECT_GT(brightPixels(debriefing, 100, 380, 200, 440), 20) << played;

  // The Allied slot of the current profile: the campaign on at the second
  // level with the won level's score, and the level's statistics.
  const std::string slot = "mods/Kestal/save/Custom/2/";
  const std::string campaign = test::readWholeFile(dir.at(slot + "campaign.con"));
  EXPECT_NE(campaign.find("game.setCurrentLevel \"Harbour_Convoy\"\n"), std::string::npos) << campaign << played;
  EXPECT_NE(campaign.find("game.setMissionNr 2\n"), std::string::npos) << campaign;
  // A new campaign starts at 2; the total victory adds 3.
  EXPECT_NE(campaign.find("game.setCampaignScores 5\n"), std::string::npos) << campaign << played;
  const std::string level = test::readWholeFile(dir.at(slot + "Harbour.con"));
  for (const char* line : {"playerStats.setCurrentLevel Harbour\n", "playerStats.setWinner 2\n",
                           "playerStats.setVictoryType 3\n", "playerStats.setMissionNr 1\n"})
    EXPECT_NE(level.find(line), std::string::npos) << line << level << played;

  const std::string out = drive(frontEndDrive(c_reportFunction +
                                              "for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                                              "sleep 1; report 1\n") +
                                STOP_GAME_LINES);
  states = reportedStates(out);
  EXPECT_EQ(states["campaignLevel"],
            (std::vector<std::string>{"Harbour alpha 0.5 title Harbour", "HARBOUR CONVOY alpha 1 title Harbour convoy"}))
      << out;
}
}  // namespace
}  // namespace orka::ks
