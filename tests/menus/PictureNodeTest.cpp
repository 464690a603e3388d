// Pictures chosen by data: reloading by name, data-placed transforms, the
// frame series and the movie node's cross-fade.
#include <gtest/gtest.h>

#include "glyx/StringData.h"
#include "menus/KsPictureNodes.h"
#include "menus/ModFolder.h"
#include "tests/menus/WidgetTestSupport.h"

namespace orka::glyx::testing {
namespace {

const Area c_area{10, 20, 100, 50, 0.25f};

TEST(KsVariablePictureNode, LoadsItsPictureOnlyWhenToldTo) {
  WidgetSystem system;
  StringData name("Menu/Flag.tga", nullptr);
  FloatData redraw;
  KsVariablePictureNode node;
  node.pictureName = &name;
  EXPECT_FALSE(system.updateNode(node, c_area)) << "without redraw the chain stops here";

  node.redraw = &redraw;
  EXPECT_TRUE(system.updateNode(node, c_area));
  EXPECT_TRUE(system.loaded.empty());
  auto drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].picture, "") << "an untextured white quad";
  EXPECT_EQ(drawn[0].alpha(), 1);

  redraw.value = 1;
  EXPECT_TRUE(system.updateNode(node, c_area));
  EXPECT_EQ(redraw.value, 0);
  EXPECT_EQ(system.loaded, std::vector<std::string>{"Menu/Flag.tga"});
  EXPECT_EQ(system.paintNode(node, c_area)[0].picture, "Menu/Flag.tga");
  system.updateNode(node, c_area);
  EXPECT_EQ(system.loaded.size(), 1u);
}

TEST(KsTransformNode, DataMoveAndSizeTheChild) {
  WidgetSystem system;
  FloatData x, height;
  PictureNode child;
  KsTransformNode moved;
  moved.xData = &x;
  moved.setLink(1, &child);
  KsTransformNodeSize sized;
  sized.x = 5;
  sized.heightData = &height;
  sized.setLink(1, &child);

  Area area = c_area;
  moved.updateChain(system, system.state, area, 0.1f);
  EXPECT_EQ(system.paintNodeChain(moved, c_area).at(0).x0(), 10);
  x.value = 50;
  moved.updateChain(system, system.state, area, 0.1f);
  auto drawn = system.paintNodeChain(moved, c_area);
  EXPECT_EQ(drawn.at(0).x0(), 60);
  EXPECT_EQ(drawn.at(0).x1(), 80) << "fixed width 20";

  height.value = 7;
  sized.updateChain(system, system.state, area, 0.1f);
  drawn = system.paintNodeChain(sized, c_area);
  EXPECT_EQ(drawn.at(0).x0(), 15);
  EXPECT_EQ(drawn.at(0).y1() - drawn.at(0).y0(), 7);
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node.name = &name;
    node.start = true;
  }
  std::vector<std::string> frameNames(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back("Menu/Intro_" + std::to_string(i) + ".tga");
    return names;
  }
  WidgetSystem system;
  StringData name{"Menu/Intro", nullptr};
  KsAnimationNode node;
};

TEST_F(AnimationTest, LoadsFramesZeroToFramesThenStops) {
  node.frames = 3;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(system.updateNode(node, c_area)) << i;
  EXPECT_EQ(system.loaded, frameNames(0, 3));
  EXPECT_FALSE(system.updateNode(node, c_area));
  EXPECT_FALSE(node.start);
  EXPECT_TRUE(system.updateNode(node, c_area)) << "stopped: nothing more";
  EXPECT_EQ(system.loaded.size(), 4u);
}

TEST_F(AnimationTest, ALongSeriesLoadsOnlyAsManyFramesAsItHasHandles) {
  node.frames = 25;
  int updates = 1;
  while (system.updateNode(node, c_area)) ++updates;
  EXPECT_EQ(system.loaded, frameNames(0, 19));
  EXPECT_EQ(updates, 27) << "the series keeps its length";
}

TEST_F(AnimationTest, LoopingStartsAgainFromZero) {
  node.frames = 1;
  node.looping = true;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(system.updateNode(node, c_area));
  EXPECT_EQ(system.loaded, (std::vector<std::string>{"Menu/Intro_0.tga", "Menu/Intro_1.tga", "Menu/Intro_0.tga",
                                                    "Menu/Intro_1.tga"}));
  EXPECT_TRUE(node.start);
}

TEST(KsBinkNode, FadesToTheMovieAndBackToTheBackgroundAtOnce) {
  WidgetSystem system;
  StringData movie("../../mods/Kestal/Movies/intro", nullptr), background("Menu/back.tga", nullptr);
  FloatData play;
  KsBinkNode node;
  node.movie = &movie;
  node.background = &background;
  node.play = &play;
  node.fadeTime = 1;
  EXPECT_TRUE(system.updateNode(node, c_area));
  auto drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].picture, "Menu/back.tga");

  play.value = 1;
  system.updateNode(node, c_area, 0.25f);
  drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].picture, "Menu/back.tga");
  EXPECT_FLOAT_EQ(drawn[0].alpha(), 0.75f);
  EXPECT_EQ(drawn[1].picture, "../../mods/Kestal/Movies/intro.tga");
  EXPECT_FLOAT_EQ(drawn[1].alpha(), 0.25f);
  for (int i = 0; i < 4; ++i) system.updateNode(node, c_area, 0.25f);
  EXPECT_EQ(node.fade(), 1);
  drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].alpha(), 1);
  EXPECT_EQ(system.loaded.size(), 2u) << "the same movie name loads once";

  play.value = 0;
  system.updateNode(node, c_area, 0.01f);
  drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].picture, "Menu/back.tga");
  EXPECT_EQ(drawn[0].alpha(), 1);

  node.play = nullptr;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
}

TEST(KsBinkNode, NoFadeTimeShowsTheMovieAtOnce) {
  WidgetSystem system;
  StringData movie("intro", nullptr);
  FloatData play;
  play.value = 1;
  KsBinkNode node;
  node.movie = &movie;
  node.play = &play;
  system.updateNode(node, c_area, 0);
  EXPECT_EQ(node.fade(), 1);
  auto drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].picture, "intro.tga");
}

}  // namespace
}  // namespace orka::glyx::testing
