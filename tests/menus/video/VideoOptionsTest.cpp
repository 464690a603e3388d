// The video options page: its display mode list, its file, the commands that
// read the file back, the presets, the pending texture and lightmap changes,
// the window and the menu fonts.
#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/menus/video/VideoWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::test {
namespace {

VideoDisplayMode mode(int32_t width, int32_t height, int32_t depth, int32_t refresh) {
  VideoDisplayMode m;
  m.width = width;
  m.height = height;
  m.depth = depth;
  m.refresh = refresh;
  return m;
}

class VideoOptions : public VideoWorld {
 protected:
  void SetUp() override {
    VideoWorld::SetUp();
    host.modes = {mode(1024, 768, 32, 60), mode(1024, 768, 32, 85), mode(1280, 1024, 32, 60),
                  mode(720, 480, 32, 60),  mode(512, 384, 32, 60),  mode(640, 480, 32, 60)};
  }
  // A profile's values as the screen shows them.
  void setScreen() {
    page->detailTexture = 3;
    page->shadows = true;
    page->environmentMapping = false;
    page->graphicsQuality = 2;
    page->lightmaps = true;
    page->renderWhenSpawnMenu = true;
    page->viewDistance = 80;
    page->effectsQuality = 3;
    page->performance = 0;
  }
  void selectEntry(const std::string& text) {
    glyx::KsListBoxData* list = page->getDisplayModeList();
    list->setSelected(list->findCell(0, text.c_str()));
  }
};

// Every shape of mode the display lists (a wide screen's own among them), none under 640 x 480.
TEST_F(VideoOptions, ListsTheDisplaysModesFromSixForty) {
  page->loadVideoOptions();
  EXPECT_EQ(entries(), (std::vector<std::string>{"1024x768x32", "1280x1024x32", "720x480x32", "640x480x32"}));

  host.allowAll = true;
  page->loadVideoOptions();
  EXPECT_EQ(entries(), (std::vector<std::string>{"1024x768x32 @ 60", "1024x768x32 @ 85", "1280x1024x32 @ 60",
                                                 "720x480x32 @ 60", "640x480x32 @ 60"}));
}

TEST_F(VideoOptions, TheGameModeIsTheSelectedEntry) {
  page->setGameDisplayMode(1024, 768, 32, 85);
  host.allowAll = true;
  page->setGameDisplayMode(1024, 768, 32, 85);
  page->loadVideoOptions();
  EXPECT_EQ(page->getDisplayModeList()->getKeyText(0), "1024x768x32 @ 85");
}

TEST_F(VideoOptions, ASaveWritesTheProfileFileAndReportsSaved) {
  page->loadVideoOptions();
  setScreen();
  selectEntry("1024x768x32");
  application.scriptOutput.clear();
  page->saveOptions();
  EXPECT_EQ(profileFile("Video.con"),
            "rem *** Generated ***\n"
            "\n"
            "game.setGameDisplayMode 1024 768 32 0\n"
            "game.setDetailTexture 3\n"
            "game.setShadows 1\n"
            "game.setEnvironmentMapping 0\n"
            "game.setGraphicsQuality 2\n"
            "game.setLightmaps 1\n"
            "game.setRenderWhenSpawnMenu 1\n"
            "game.setMenuViewdistance 80\n"
            "game.setEffectsQuality 3\n"
            "game.setPerformance 0\n");
  EXPECT_EQ(readDiskFile("Settings/Video.con"), SettingsFiles::pointerText(SettingsKind::Video, "Custom"));
  EXPECT_EQ(profiles.confirmation, c_confirmSaved);
  EXPECT_EQ(page->gameDisplayMode.width, 1024);
  // Read back through the pointer file: the values survive their own load.
  EXPECT_EQ(page->detailTexture, 3);
  EXPECT_EQ(page->viewDistance, 80);
  // Only the optional defaults file is missing.
  EXPECT_EQ(application.scriptOutput, "Could not open file: Settings/VideoDefault.con!");
}

TEST_F(VideoOptions, TheDisplayModeCommandAdjustsTheRefreshRate) {
  runLines("game.setGameDisplayMode 1024 768 32 75\n");
  EXPECT_EQ(page->gameDisplayMode.width, 1024);
  EXPECT_EQ(page->gameDisplayMode.height, 768);
  EXPECT_EQ(page->gameDisplayMode.refresh, 0);
  host.allowAll = true;
  runLines("game.setGameDisplayMode 800 600 16 0\n");
  EXPECT_EQ(page->gameDisplayMode.depth, 16);
  EXPECT_EQ(page->gameDisplayMode.refresh, 60);
  // The three-number form is refused: the mode stays.
  const std::string answer = runLines("game.setGameDisplayMode 640 480 32\n");
  EXPECT_NE(answer.find("Too few arguments"), std::string::npos) << answer;
  EXPECT_EQ(page->gameDisplayMode.width, 800);
}

TEST_F(VideoOptions, TheViewDistanceIsLimitedOnlyOutsideThePresetLoad) {
  runLines("game.setMenuViewdistance 250\n");
  EXPECT_EQ(page->viewDistance, 100);
  writeDiskFile("Settings/Default/VideoMedium.con", "game.setMenuViewdistance 250\ngame.setShadows 0\n");
  page->checkPresets();
  EXPECT_EQ(page->mediumPreset.viewDistance, 250);
  EXPECT_FALSE(page->mediumPreset.shadows);
  EXPECT_EQ(page->viewDistance, 100);
  EXPECT_TRUE(page->shadows);
  EXPECT_FALSE(page->readingPresets);
}

TEST_F(VideoOptions, ACommandIsUnknownWithoutThePage) {
  frontEnd.reset();
  const std::string answer = runLines("game.setShadows 0\n");
  EXPECT_NE(answer.find("Unknown object or method"), std::string::npos) << answer;
}

TEST_F(VideoOptions, AHigherDetailTextureIsBuiltAtTheNextUpdateBehindTheWaitText) {
  page->loadVideoOptions();
  runLines("game.setDetailTexture 3\n");
  setScreen();
  page->detailTexture = 5;
  selectEntry("1024x768x32");
  page->saveOptions();
  EXPECT_EQ(host.waitMessage, VideoOptionsPage::c_waitKey);
  EXPECT_TRUE(host.reductionLevels.empty());
  page->update(0);
  EXPECT_EQ(host.reductionLevels, std::vector<int32_t>{0});
  EXPECT_EQ(host.biases, std::vector<float>{-1.5f});
  EXPECT_EQ(host.waitMessage, "");
  EXPECT_EQ(page->pendingChanges, 0);
  page->update(0);
  EXPECT_EQ(host.reductionLevels.size(), 1u);
}

TEST_F(VideoOptions, DetailTexturesMapToLevelsAndBiases) {
  struct Case {
    int32_t detail;
    std::vector<int32_t> levels;
    std::vector<float> biases;
  };
  const Case cases[] = {{1, {3}, {0.0f}}, {2, {2}, {0.0f}}, {3, {1}, {0.0f}}, {4, {0}, {0.0f}},
                        {5, {0}, {-1.5f}}, {0, {}, {}},     {6, {}, {}}};
  for (const Case& c : cases) {
    host.reductionLevels.clear();
    host.biases.clear();
    page->detailTexture = c.detail;
    page->pendingChanges = VideoOptionsPage::c_detailTextureChanged;
    page->update(0);
    EXPECT_EQ(host.reductionLevels, c.levels) << c.detail;
    EXPECT_EQ(host.biases, c.biases) << c.detail;
    EXPECT_EQ(page->appliedDetailTexture, c.detail);
  }
}

TEST_F(VideoOptions, ALightmapChangeSwitchesTheObjectLightmapsAtTheNextUpdate) {
  page->loadVideoOptions();
  setScreen();
  page->appliedDetailTexture = 3;
  page->saveOptions();
  EXPECT_EQ(page->pendingChanges, VideoOptionsPage::c_lightmapsChanged);
  page->update(0);
  EXPECT_EQ(host.objectLightmaps, std::vector<bool>{true});
  EXPECT_TRUE(host.reductionLevels.empty());
  EXPECT_TRUE(page->appliedLightmaps);
}

TEST_F(VideoOptions, APresetLevelHoldsUntilAValueDiffers) {
  writeDiskFile("Settings/Default/VideoMedium.con",
                "game.setDetailTexture 3\ngame.setShadows 1\ngame.setEnvironmentMapping 0\n"
                "game.setGraphicsQuality 2\ngame.setLightmaps 1\ngame.setMenuViewdistance 80\n"
                "game.setEffectsQuality 3\ngame.setRenderWhenSpawnMenu 1\n");
  setScreen();
  page->performance = 2;
  page->checkPresets();
  EXPECT_EQ(page->performance, 2);
  runLines("game.setShadows 0\n");
  page->checkPresets();
  EXPECT_EQ(page->performance, 0);
}

TEST_F(VideoOptions, TheCustomFileReadsBackWithoutAnError) {
  page->loadVideoOptions();
  setScreen();
  page->performance = 1;
  selectEntry("640x480x32");
  page->saveOptions();
  const std::string custom = profileFile("VideoCustom.con");
  EXPECT_EQ(custom,
            "rem *** Video Performance Custom ***\n"
            "\n"
            "game.setGameDisplayMode 640 480 32 0\n"
            "game.setDetailTexture 3\n"
            "game.setShadows 1\n"
            "game.setEnvironmentMapping 0\n"
            "game.setGraphicsQuality 2\n"
            "game.setLightmaps 1\n"
            "game.setMenuViewdistance 80\n"
            "game.setEffectsQuality 3\n");
  page->gameDisplayMode = mode(800, 600, 32, 0);
  page->shadows = false;
  application.scriptOutput.clear();
  EXPECT_TRUE(application.runScript(SettingsFiles::profilePath("Custom", "VideoCustom.con")));
  EXPECT_EQ(application.scriptOutput, "");
  EXPECT_EQ(page->gameDisplayMode.width, 640);
  EXPECT_TRUE(page->shadows);
}

TEST_F(VideoOptions, ApplyingALargerModeGrowsTheWindowAndSetsTheMode) {
  host.current = mode(800, 600, 32, 60);
  page->menuDisplayMode = mode(1024, 768, 32, 0);
  page->graphicsQuality = 3;
  page->effectsQuality = 1;
  page->apply();
  ASSERT_EQ(host.resizes.size(), 1u);
  EXPECT_EQ(host.resizes[0], (std::array<int32_t, 2>{224, 168}));
  EXPECT_EQ(host.current.width, 1024);
  EXPECT_EQ(host.messageListWidth, 1024);
  EXPECT_FLOAT_EQ(host.treeFactor, 2.0f);
  EXPECT_FLOAT_EQ(host.lodFactor, 1.0f);
  EXPECT_FLOAT_EQ(host.terrainDetail, 0.3f);
  page->apply();
  EXPECT_EQ(host.resizes.size(), 1u);
  EXPECT_EQ(host.modeChanges, 1);
}

TEST_F(VideoOptions, WithoutADisplayNothingLoadsOrApplies) {
  host.display = false;
  writeDiskFile("Settings/Video.con", "game.setShadows 0\n");
  page->loadVideoOptions();
  page->menuDisplayMode = mode(1024, 768, 32, 0);
  page->apply();
  EXPECT_TRUE(page->shadows);
  EXPECT_EQ(page->getDisplayModeList()->getColumnCount(), 0);
  EXPECT_TRUE(host.resizes.empty());
}

TEST_F(VideoOptions, AFontRatioAtItsWidthResizesEachLoadedMenuFontOnce) {
  host.loadedFonts = {"standard6.dif", "Trebuchet MS14.dif"};
  page->setGameDisplayMode(1024, 768, 32, 0);
  page->menuDisplayMode = page->gameDisplayMode;
  page->setFontRatio(1.1f);
  EXPECT_FLOAT_EQ(page->getFontRatio(), 1.1f);
  ASSERT_EQ(host.fontCalls.size(), 2u);
  for (const auto& call : host.fontCalls) EXPECT_EQ(call.width, 1024) << call.font;
  EXPECT_EQ(host.fontNotices, 1);

  host.fontCalls.clear();
  page->setGameDisplayMode(800, 600, 32, 0);
  page->setFontRatio(1.3f);
  EXPECT_FLOAT_EQ(page->getFontRatio(), 1.0f);
  EXPECT_TRUE(host.fontCalls.empty());
  EXPECT_EQ(host.fontNotices, 1);
  EXPECT_FLOAT_EQ(VideoOptionsPage::fontRatioForWidth(1024), 1.1f);
}

TEST_F(VideoOptions, WideModesReadTheRatioOfElevenFiftyTwo) {
  EXPECT_FLOAT_EQ(VideoOptionsPage::fontRatioForWidth(640), 0.95f);
  EXPECT_FLOAT_EQ(VideoOptionsPage::fontRatioForWidth(1280), 1.5f);
  page->setGameDisplayMode(1152, 864, 32, 0);
  page->setFontRatio(1.75f);
  page->setGameDisplayMode(1920, 1440, 32, 0);
  EXPECT_FLOAT_EQ(page->getFontRatio(), 1.75f);
  page->setFontRatio(2.0f);  // stores nothing for 1920
  EXPECT_FLOAT_EQ(page->getFontRatio(), 1.75f);
}

TEST_F(VideoOptions, ThePerformanceChangeWritesTheCustomFileUntilALevelIsStored) {
  writeDiskFile("Settings/Default/VideoLow.con", "game.setDetailTexture 1\ngame.setShadows 0\n");
  setScreen();
  page->appliedDetailTexture = 4;
  page->performance = 1;
  page->changePerformance();
  EXPECT_NE(profileFile("VideoCustom.con").find("game.setRenderWhenSpawnMenu 1\n"), std::string::npos);
  EXPECT_EQ(page->detailTexture, 1);
  EXPECT_FALSE(page->shadows);
  EXPECT_EQ(page->appliedDetailTexture, 4);
  // Back to custom: the file gives the values again and is not rewritten.
  page->performance = 0;
  page->changePerformance();
  EXPECT_EQ(page->detailTexture, 3);
  EXPECT_TRUE(page->shadows);
}

TEST_F(VideoOptions, TheModsPresetsReadAsPresetsAndAsAProfileFile) {
  for (const char* name : {"VideoLow.con", "VideoMedium.con", "VideoHigh.con"})
    writeDiskFile(std::string("Settings/Default/") + name,
                  orka::test::readWholeFile(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Settings/Default/" + name));
  page->performance = 3;
  page->gameDisplayMode = mode(1024, 768, 32, 0);
  page->checkPresets();
  EXPECT_EQ(application.scriptOutput, "");
  // Reading them leaves the level and the display mode alone.
  EXPECT_EQ(page->gameDisplayMode.width, 1024);
  EXPECT_EQ(page->lowPreset.detailTexture, 1);
  EXPECT_EQ(page->mediumPreset.graphicsQuality, 2);
  EXPECT_EQ(page->highPreset.viewDistance, 100);
  EXPECT_EQ(page->performance, 0);  // the screen's values are none of the three

  // A new profile starts from one of them: as its own file it gives that level's values.
  writeDiskFile("Settings/Video.con", SettingsFiles::pointerText(SettingsKind::Video, "Custom"));
  writeDiskFile("Settings/Profiles/Custom/Video.con", readDiskFile("Settings/Default/VideoHigh.con"));
  page->loadVideoOptions();
  page->performance = 3;
  page->checkPresets();
  EXPECT_EQ(page->performance, 3);
  EXPECT_EQ(page->currentQuality(), page->highPreset);
}

}  // namespace
}  // namespace orka::menus::test
