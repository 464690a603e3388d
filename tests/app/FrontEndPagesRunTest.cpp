// The sample front end's option pages in the running client, driven on a
// virtual X server by keys and clicks through xdotool as a player would.
#include <gtest/gtest.h>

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
            std::string(c_keyFunction) + c_pointFunction +
                "report() { kill -USR1 $(head -1 Kestal.pid)\n"
                "  i=0; until [ $(grep -c '^State end' out.txt) -ge $1 ] || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done; }\n"
                "'" ORKA_KESTAL_PATH "' +game Kestal +restart 1 +continueSkirmish 1 >out.txt 2>&1 &\n"
                "i=0; until grep -q 'Single-player game' out.txt || [ $i -ge 900 ]; do sleep 0.2; i=$((i + 1)); done\n"
                "sleep 3; report 1\n"
                "key Escape; sleep 2; sh shot.sh menu.ppm\n"
                "key Down; key Down; key Down; key Down; key Return; sleep 2; sh shot.sh video.ppm\n"
                "point 375 110; " HOLD_OK "; sleep 1; sh shot.sh slider.ppm\n"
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
  std::string saved;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.at("mods/Kestal/Settings/Profiles"), error))
    if (entry.path().filename() == "Video.con") saved += test::readWholeFile(entry.path().string());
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

}  // namespace
}  // namespace orka::ks
