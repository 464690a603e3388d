// The display object's settings and its file-driven choices, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/rend/MemoryBlocks.h"
#include "tests/app/InFolder.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

using tes2::Vec3;

std::vector<std::string> g_errors;
void keepError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
               const std::string&) {
  g_errors.push_back(message);
}

TEST(GameDisplayFog, ViewDistanceSetsTheFogRange) {
  struct Case {
    float distance, start, end;
  };
  // A quarter of the distance up to 50 stays as it is; beyond, both ends move in by 50.
  for (Case c : {Case{200, 50, 200}, Case{1000, 200, 950}, Case{100, 25, 100}, Case{204, 1, 154}}) {
    GameDisplay display;
    display.setViewDistance(c.distance);
    EXPECT_FLOAT_EQ(display.getViewDistance(), c.distance);
    EXPECT_FLOAT_EQ(display.getFogStart(), c.start) << c.distance;
    EXPECT_FLOAT_EQ(display.getFogEnd(), c.end) << c.distance;
  }
}

TEST(GameDisplayFog, ValuesNotBelowTheLimitsChangeNothing) {
  GameDisplay display;
  display.setViewDistance(1000);  // fog 200 .. 950
  float aiDistance = -1;
  display.services.isAiLevel = [] { return true; };
  display.services.setAiViewDistance = [&](float d) { aiDistance = d; };

  display.setFogStart(950);   // not below the fog end
  display.setFogStart(1000);  // not below the view distance
  display.setFogEnd(1000);
  EXPECT_FLOAT_EQ(display.getFogStart(), 200);
  EXPECT_FLOAT_EQ(display.getFogEnd(), 950);
  EXPECT_FLOAT_EQ(aiDistance, -1);

  display.setFogStart(300);
  EXPECT_FLOAT_EQ(display.getFogStart(), 300);
  // max(500, 1000 - (1000 - 300) * 0.33)
  EXPECT_FLOAT_EQ(aiDistance, 769);
  display.setFogEnd(400);
  EXPECT_FLOAT_EQ(display.getFogEnd(), 400);
  // The fog start may now lie past the end: it is kept, as set.
  EXPECT_FLOAT_EQ(display.getFogStart(), 300);
  display.setFogStart(0);
  EXPECT_FLOAT_EQ(aiDistance, 670);
  // Heavy fog never takes the AI below half the view distance.
  display.setViewDistance(100);
  display.setFogStart(0);
  EXPECT_FLOAT_EQ(aiDistance, 67);
  display.services.isAiLevel = [] { return false; };
  display.setFogStart(10);
  EXPECT_FLOAT_EQ(aiDistance, 67);
}

// The game asks the application for the view distance of new player views.
TEST(GameDisplayFog, GameReadsTheDisplaysViewDistanceAndFogChecks) {
  ks::Setup setup;
  setup.display->setViewDistance(300);
  IGameSetup& game = setup;
  EXPECT_FLOAT_EQ(game.getViewDistance(), 300);
  setup.setFogStart(400);
  EXPECT_FLOAT_EQ(setup.getFogStart(), 25);
}

TEST(GameDisplayColour, PacksToChannelsAndReadsBack) {
  GameDisplay display;
  EXPECT_EQ(display.fogColorVec, 0xFFFFFFFFu);
  EXPECT_EQ(display.globalAmbientColor, 0xFFFFFFFFu);
  display.setFogColorVec({0.5f, 0.25f, 1.0f});
  EXPECT_EQ(display.fogColorVec, 0x007F3FFFu);
  Vec3 back = display.getFogColorVec();
  EXPECT_FLOAT_EQ(back.x, 127.0f / 255.0f);
  EXPECT_FLOAT_EQ(back.y, 63.0f / 255.0f);
  EXPECT_FLOAT_EQ(back.z, 1.0f);
  // Only the low eight bits of each channel are kept.
  display.setGlobalAmbientColor({0.0f, 2.0f, 0.5f});
  EXPECT_EQ(display.globalAmbientColor, 0x0000FE7Fu);
}

TEST(QualityClass, FollowsClockRateAndMemory) {
  constexpr uint64_t GiB = 1ull << 30, MiB = 1ull << 20;
  struct Case {
    bool known;
    uint64_t memory;
    uint32_t mhz;
    int32_t quality;
  };
  for (Case c : {Case{true, GiB, 1000, 2}, Case{true, GiB, 1500, 3}, Case{true, 200 * MiB, 1500, 1},
                 Case{true, 200 * MiB, 500, 1}, Case{true, GiB, 780, 1}, Case{true, GiB, 781, 2},
                 Case{true, GiB, 1380, 2}, Case{true, 250 * MiB, 1381, 3}, Case{false, GiB, 2000, 1}}) {
    EXPECT_EQ(chooseQualityClass(c.known, c.memory, c.mhz), c.quality) << c.memory / MiB << " MiB " << c.mhz;
  }
}

TEST(TripleScreen, WidthFourTimesTheHeight) {
  EXPECT_TRUE(GameDisplay::isTripleScreenMode(3072, 768));
  EXPECT_FALSE(GameDisplay::isTripleScreenMode(3840, 1024));
  EXPECT_FALSE(GameDisplay::isTripleScreenMode(1024, 768));
}

TEST(GameDisplayLoss, SecondLossReleasesNothingMore) {
  g_errors.clear();
  tes2::setDebugHandler(tes2::DTError, keepError);
  GameDisplay display;
  auto* block = new tes2::MemoryVertexBlock();
  block->addRef();  // someone else still holds it
  display.movieVertexBlock = block;
  display.setDisplayLost(true);
  display.setDisplayLost(true);
  EXPECT_TRUE(display.displayLost);
  EXPECT_EQ(display.movieVertexBlock, nullptr);
  EXPECT_EQ(g_errors, std::vector<std::string>{"could not release bink vertexBlock, refCnt=1"});
  EXPECT_EQ(block->release(), 0u);
  display.setDisplayLost(false);
  EXPECT_FALSE(display.displayLost);
  EXPECT_NE(display.shadowTextures, nullptr);
  tes2::setDebugHandler(tes2::DTError, nullptr);
}

TEST(GameDisplayConsole, StaysHiddenWithoutTheWhiteTexture) {
  GameDisplay display;
  display.setConsoleVisible(true);
  EXPECT_FALSE(display.consoleVisible);
  EXPECT_EQ(display.consoleBackground, nullptr);
}

TEST(ProfileVideoSettings, ReadsTheFirstProfileAndItsDisplayMode) {
  struct Case {
    const char* profile;
    const char* videoPath;  // null: no video script
    const char* video;
    bool found;
    uint32_t width, height, bits;
  };
  const Case cases[] = {
      {"game.setProfile \"Me\"\n", "Settings/Profiles/Me/Video.con", "game.setGameDisplayMode 1024 768 32 0\n", true,
       1024, 768, 32},
      // A name with a space is cut at the space; the first mode line counts.
      {"rem first\ngame.setProfile Big Man\n", "Settings/Profiles/Big/Video.con",
       "renderer.x 1\ngame.setGameDisplayMode 640 480 16 85\ngame.setGameDisplayMode 800 600 32 0", true, 640, 480,
       16},
      // Only the first profile line counts, even when its script is missing.
      {"game.setProfile Gone\ngame.setProfile Me\n", "Settings/Profiles/Me/Video.con",
       "game.setGameDisplayMode 1024 768 32 0\n", false, 0, 0, 0},
      {"game.setProfile Me\n", "Settings/Profiles/Me/Video.con", "game.setGameDisplayMode 1024 x 32 0\n", false, 0, 0,
       0},
      // The three-number line the page never writes is no mode.
      {"game.setProfile Me\n", "Settings/Profiles/Me/Video.con", "game.setDisplayMode 1024 768 32\n", false, 0, 0, 0},
      {"game.setProfile Me\n", "Settings/Profiles/Me/Video.con", "game.setGameDisplayMode 1024 768 32\n", false, 0, 0,
       0},
      {"game.setProfile Me\n", "Settings/Profiles/Me/Video.con", "game.setGameDisplayMode -1024 768 32 0\n", false, 0,
       0, 0},
      {"rem nothing\n", nullptr, nullptr, false, 0, 0, 0},
      // A name may not lead out of the profiles folder.
      {"game.setProfile \"../../Secret\"\n", "Settings/Profiles/../../Secret/Video.con",
       "game.setGameDisplayMode 1024 768 32 0\n", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    test::MemoryFileManager files;
    files.add("Settings/Profile.con", c.profile);
    if (c.videoPath) files.add(c.videoPath, c.video);
    GameDisplay display;
    display.fullScreen = true;
    DisplayModeRecord mode;
    mode.width = 0;
    EXPECT_EQ(display.applyProfileVideoSettings(mode), c.found) << c.profile;
    if (!c.found) continue;
    EXPECT_EQ(mode.width, c.width);
    EXPECT_EQ(mode.height, c.height);
    EXPECT_EQ(mode.bitsPerPixel, c.bits);
    EXPECT_EQ(mode.refreshRate, 0u);
    EXPECT_FALSE(mode.windowed);
  }
  test::MemoryFileManager none;
  DisplayModeRecord mode;
  EXPECT_FALSE(GameDisplay().applyProfileVideoSettings(mode));
}

TEST(Screenshots, NumberingGoesOnAfterTheLastFile) {
  test::TempDir dir("app-shots");
  ASSERT_TRUE(dir.ok());
  InFolder here(dir.str());
  EXPECT_EQ(nextFreeScreenshotNumber(0), 0);
  for (const char* name : {"ScreenShots/ScreenShot0.tga", "ScreenShots/ScreenShot1.tga", "ScreenShots/ScreenShot2.tga",
                           "ScreenShots/ScreenShot4.tga"})
    dir.write(name, "x");
  EXPECT_EQ(nextFreeScreenshotNumber(0), 3);
  EXPECT_EQ(nextFreeScreenshotNumber(4), 5);
}

}  // namespace
}  // namespace orka::ks
