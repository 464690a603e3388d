// The sample front end's option pages in the running client, driven on a
// virtual X server by keys and clicks through xdotool as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/RunDrive.h"
#include "tests/common/TempDir.h"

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

// "clickShown <x> <y>": a click at the window's pixel, then a wait (at most
// 9 s) for the window to change: a loaded machine can take a second a frame,
// and the next click must not come before this one's release.
constexpr const char* c_clickShownFunction =
    "clickShown() {\n"
    "  point $1 $2; sh shot.sh before.ppm; " HOLD_OK "; i=0\n"
    "  while [ $i -lt 30 ]; do sleep 0.3; sh shot.sh after.ppm; cmp -s before.ppm after.ppm && i=$((i + 1)) || break; done\n"
    "  sleep 0.5\n"
    "}\n";

// The front end's drive: the program up on its main page, whose title row
// "front-left.ppm" holds for "untilPage" and "untilMain", then the steps.
std::string frontEndDrive(const std::string& steps) {
  return startAndWaitForTheFrontEnd() + c_untilFunctions + c_keyFunction + c_pointFunction + c_clickShownFunction +
         "sleep 4; sh shot.sh front.ppm; left front.ppm front-left.ppm\n" + steps;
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

// The view distance in play, changed on the video page: the game starts at
// the profile's share of the level's view distance; Escape opens the
// menu over the skirmish, the main page's fifth entry the video page, a click
// a quarter along the view distance slider sets it, a click on Save saves it.
// The local player's render view draws to that share of the level's view
// distance from then on, and the profile's video file holds the percentage.
TEST(FrontEndPages, AViewDistanceSetOnTheVideoPageReachesThePlayersRenderView) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(ORKA_SOURCE_DIR "/mods/Kestal/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-video-page");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  for (const char* profile : {"Default", "Custom"}) {
    const std::string folder = std::string("mods/Kestal/Settings/Profiles/") + profile + "/";
    dir.write(folder + "SinglePlayerSettings.con", "Game.setSavedSkirmishMap Harbour\n");
    dir.write(folder + "Video.con", test::readWholeFile(dir.at("mods/Kestal/Settings/Default/VideoHigh.con")) +
                                        "game.setMenuViewdistance 80\n");
  }
  writeShotScript(dir);
  dir.write("drive.sh",
            std::string(c_keyFunction) + c_pointFunction + c_clickShownFunction +
                "report() { kill -USR1 $(head -1 Kestal.pid)\n"
                "  i=0; until [ $(grep -c '^State end' out.txt) -ge $1 ] || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done; }\n"
                "'" ORKA_KESTAL_PATH "' +game Kestal +restart 1 +continueSkirmish 1 >out.txt 2>&1 &\n"
                "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; i=$((i + 1)); done\n"
                "sleep 3; report 1\n"
                "key Escape; sleep 2; sh shot.sh menu.ppm\n"
                "key Down; key Down; key Down; key Down; key Return; sleep 2; sh shot.sh video.ppm\n"
                "clickShown 375 126\n"
                "point 110 488; " HOLD_OK "; sleep 1\n"
                "key Escape; sleep 2; report 2\n" STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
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


// The sound page by keys and clicks: the main page's sixth entry opens it, a
// click a quarter along the volume slider sets the volume, Save saves it in
// the profile's sound file.
TEST(FrontEndPages, AVolumeSetOnTheSoundPageIsSaved) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(ORKA_SOURCE_DIR "/mods/Kestal/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-sound-page");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh", frontEndDrive("for n in 1 2 3 4 5; do key Down; done; key Return; untilPage\n"
                                      "sh shot.sh sound.ppm\n"
                                      "clickShown 375 126\n"
                                      "point 110 488; " HOLD_OK "; sleep 2\n") +
                            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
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

// The skirmish page by keyboard alone: the main page's seventh entry opens
// it with the sample level chosen in its level list, Return on its first
// entry, Start, starts the skirmish on that level.
TEST(FrontEndPages, TheSkirmishPageStartsASkirmishOnTheSampleLevel) {
  for (const char* tool : {"xvfb-run", "import", "convert", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (!std::filesystem::exists(ORKA_SOURCE_DIR "/mods/Kestal/Archives/menu.tsa"))
    GTEST_SKIP() << "the sample mod's menus are not packed";
  test::TempDir dir("run-skirmish-page");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyModWithLevels(dir, ""));
  writeShotScript(dir);
  dir.write("drive.sh", frontEndDrive("for n in 1 2 3 4 5 6; do key Down; done; key Return; untilPage\n"
                                      "sh shot.sh skirmish.ppm; key Return\n"
                                      "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; "
                                      "i=$((i + 1)); done; sleep 2\n") +
                            STOP_GAME_LINES);
  ASSERT_EQ(runDriveScriptOnXvfb(dir), 0);
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_EQ(commandOutput("cat '" + dir.at("status.txt") + "'"), "0") << out;
  // The level's folder as the level list names it (the game's folders take any case).
  std::string lower = out;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  EXPECT_NE(lower.find("single-player game on kestal/levels/harbour/"), std::string::npos) << out;
  const Image front = readPpm(dir.at("front.ppm"));
  const Image skirmish = readPpm(dir.at("skirmish.ppm"));
  ASSERT_EQ(skirmish.width, 800) << out;
  EXPECT_GT(differingPixels(front, skirmish, 0, 0, 800, 600), 200);
}

}  // namespace
}  // namespace orka::ks
