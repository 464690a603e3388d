// "game.fontRatio": the menu font ratio of the current screen width, read and
// set through the console (also as getFontRatio and setFontRatio), with the
// fonts rebuilt on a set and widths without a ratio of their own left alone.
#include "tests/menus/video/VideoWorld.h"

namespace orka::menus::test {
namespace {

class FontRatioCommand : public VideoWorld {
 protected:
  void SetUp() override {
    VideoWorld::SetUp();
    host.loadedFonts.insert("Trebuchet MS14.dif");
  }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_fullAccess);
    return result;
  }
};

TEST_F(FontRatioCommand, AWidthWithItsOwnRatioReadsAndStoresIt) {
  page->gameDisplayMode.width = 1024;
  EXPECT_EQ(run("game.fontRatio"), "1.25");
  EXPECT_EQ(run("game.fontRatio 1.1"), "");
  EXPECT_EQ(host.fontNotices, 1);
  ASSERT_FALSE(host.fontCalls.empty());
  EXPECT_TRUE(host.fontCalls.back().force);
  EXPECT_EQ(run("game.getFontRatio"), "1.1");
  EXPECT_EQ(VideoOptionsPage::fontRatioForWidth(1024), 1.1f);
  EXPECT_EQ(run("game.setFontRatio 1.2"), "");
  EXPECT_EQ(run("game.fontRatio"), "1.2");
  EXPECT_EQ(host.fontNotices, 2);
}

TEST_F(FontRatioCommand, WidthsWithoutARatioOfTheirOwnIgnoreASet) {
  page->gameDisplayMode.width = 800;
  EXPECT_EQ(run("game.fontRatio"), "1");
  EXPECT_EQ(run("game.fontRatio 1.2"), "");
  EXPECT_EQ(run("game.fontRatio"), "1");
  page->gameDisplayMode.width = 1920;
  EXPECT_EQ(run("game.fontRatio"), "1.5") << "the 1152 ratio";
  EXPECT_EQ(run("game.fontRatio 1.2"), "");
  EXPECT_EQ(run("game.getFontRatio"), "1.5");
  EXPECT_EQ(host.fontNotices, 0);
  EXPECT_TRUE(host.fontCalls.empty());
  // Without the video page the name is unknown.
  frontEnd.reset();
  EXPECT_EQ(run("game.fontRatio"), "Unknown object or method!");
}

}  // namespace
}  // namespace orka::menus::test
