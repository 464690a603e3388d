// The cross-hair, the fill bars cut to value / maximum and the scrolling
// picture, checked quad by quad and clip by clip.
#include <gtest/gtest.h>

#include "glyx/StringData.h"
#include "menus/KsColorNodes.h"
#include "menus/KsFillNodes.h"
#include "tests/menus/WidgetTestSupport.h"

namespace orka::glyx::testing {
namespace {

void expectRect(const WidgetSystem::Drawn& drawn, float x0, float y0, float x1, float y1, const char* what) {
  EXPECT_EQ(drawn.x0(), x0) << what;
  EXPECT_EQ(drawn.y0(), y0) << what;
  EXPECT_EQ(drawn.x1(), x1) << what;
  EXPECT_EQ(drawn.y1(), y1) << what;
}

void expectClip(const WidgetSystem::Drawn& drawn, float x, float y, float w, float h) {
  ASSERT_TRUE(drawn.clip.has_value());
  EXPECT_EQ(drawn.clip->x, x);
  EXPECT_EQ(drawn.clip->y, y);
  EXPECT_EQ(drawn.clip->width, w);
  EXPECT_EQ(drawn.clip->height, h);
}

class CrosshairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    thickness.value = 2;
    outlineThickness.value = 1;
    colour.red = colour.drawColour[0] = 0.5f;
    outline.alpha = outline.drawColour[3] = 0.25f;
    node.radius = &radius;
    node.thickness = &thickness;
    node.outlineThickness = &outlineThickness;
    node.deviation = &deviation;
    node.colour = &colour;
    node.outline = &outline;
  }
  WidgetSystem system;
  FloatData radius, thickness, outlineThickness, deviation;
  KsColorData colour, outline;
  KsCrosshairNode node;
};

TEST_F(CrosshairTest, ArmsRunFromTheEdgesToTheCentreWithOutlinesBelowAndRight) {
  const auto& drawn = system.paintNode(node, {0, 0, 40, 40, 0.5f});
  ASSERT_EQ(drawn.size(), 8u);
  const float expected[8][4] = {{0, 20, 20, 22},  {40, 20, 20, 22}, {20, 20, 22, 40}, {20, 20, 22, 0},
                                {0, 22, 20, 23},  {40, 22, 20, 23}, {22, 20, 23, 40}, {22, 20, 23, 0}};
  for (int i = 0; i < 8; ++i) {
    expectRect(drawn[i], expected[i][0], expected[i][1], expected[i][2], expected[i][3], std::to_string(i).c_str());
    EXPECT_EQ(drawn[i].picture, "");
    for (const Corner& c : drawn[i].quad.corners) EXPECT_EQ(c.z, 0) << "depth 0, not the area's";
    EXPECT_EQ(drawn[i].quad.corners[2].red, i < 4 ? 0.5f : 1) << i;
    EXPECT_EQ(drawn[i].quad.corners[2].alpha, i < 4 ? 1 : 0.25f) << i;
  }
}

TEST_F(CrosshairTest, DeviationLengthensTheArmsAndRadiusOpensTheGap) {
  deviation.value = 10;
  radius.value = 5;
  const auto& drawn = system.paintNode(node, {0, 0, 40, 40, 0});
  ASSERT_EQ(drawn.size(), 8u);
  expectRect(drawn[0], -10, 20, 15, 22, "left");
  expectRect(drawn[2], 20, 25, 22, 50, "lower");
  expectRect(drawn[3], 20, 15, 22, -10, "upper");
  expectRect(drawn[5], 50, 22, 25, 23, "right outline");
}

TEST_F(CrosshairTest, AMissingReferenceOrAColourOfAnotherClassDrawsNothing) {
  node.deviation = nullptr;
  EXPECT_TRUE(system.paintNode(node, {0, 0, 40, 40, 0}).empty());
  node.deviation = &deviation;
  node.outline = &radius;
  EXPECT_TRUE(system.paintNode(node, {0, 0, 40, 40, 0}).empty());
}

const Area c_area{10, 20, 100, 50, 0.5f};

class PictureFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node.picture = system.loadPicture("back");
    node.fillPicture = system.loadPicture("fill");
    node.value = &value;
    node.maximum = &maximum;
    maximum.value = 8;
  }
  WidgetSystem system;
  FloatData value, maximum;
  KsPictureFillNode node;
};

TEST_F(PictureFillTest, FillPictureIsClippedToTheFilledPart) {
  node.horizontal = true;
  const struct {
    float v, clipWidth;
  } horizontal[] = {{8, 96}, {16, 192}, {0, 0}, {4, 48}};
  for (const auto& c : horizontal) {
    value.value = c.v;
    Area clip{0, 0, 800, 600, 0};
    const auto& drawn = system.paintNode(node, c_area, &clip);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].picture, "back");
    expectClip(drawn[0], 0, 0, 800, 600);
    EXPECT_EQ(drawn[1].picture, "fill");
    expectRect(drawn[1], 10, 20, 110, 70, "not stretched");
    expectClip(drawn[1], 10, 20, c.clipWidth, 50);
  }
  node.horizontal = false;
  value.value = 4;
  expectClip(system.paintNode(node, c_area)[1], 10, 20, 100, 25);
  node.fromBottom = true;
  expectClip(system.paintNode(node, c_area)[1], 10, 45, 100, 25);
}

TEST_F(PictureFillTest, NothingWithoutMaximumOrPicturesAndAMissingValueReadsZero) {
  maximum.value = 0;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
  maximum.value = -1;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
  maximum.value = 8;
  node.value = nullptr;
  node.horizontal = true;
  expectClip(system.paintNode(node, c_area).at(1), 10, 20, 0, 50);
  node.fillPicture = nullptr;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
}

TEST(KsVariablePictureFillNode, TheFullLengthIsSize) {
  WidgetSystem system;
  FloatData value, maximum;
  value.value = 4;
  maximum.value = 8;
  KsVariablePictureFillNode node;
  node.picture = system.loadPicture("back");
  node.fillPicture = system.loadPicture("fill");
  node.value = &value;
  node.maximum = &maximum;
  EXPECT_TRUE(system.paintNode(node, c_area).empty()) << "Size 0";
  node.size = 40;
  const struct {
    bool horizontal, fromBottom;
    float x, y, w, h;
  } cases[] = {
      {true, false, 10, 20, 20, 50},
      {false, true, 10, 40, 100, 20},   // a bar at the area's top, filled upward
      {false, false, 10, 30, 100, 20},  // a bar at the area's bottom, filled downward
  };
  for (const auto& c : cases) {
    node.horizontal = c.horizontal;
    node.fromBottom = c.fromBottom;
    expectClip(system.paintNode(node, c_area).at(1), c.x, c.y, c.w, c.h);
  }
}

TEST(KsVariablePictureFillNode2, LoadsBothPicturesOnEveryPaint) {
  WidgetSystem system;
  StringData back("hud/back.tga", nullptr), fill("hud/fill.tga", nullptr);
  FloatData value, maximum, size;
  value.value = 1, maximum.value = 2, size.value = 30;
  KsVariablePictureFillNode2 node;
  node.pictureName = &back;
  node.fillPictureName = &fill;
  node.value = &value;
  node.maximum = &maximum;
  node.horizontal = true;
  EXPECT_TRUE(system.paintNode(node, c_area).empty()) << "no Size data";
  node.size = &size;
  system.paintNode(node, c_area);
  const auto& drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].picture, "hud/fill.tga");
  expectClip(drawn[1], 10, 20, 15, 50);
  EXPECT_EQ(system.loaded,
            (std::vector<std::string>{"hud/back.tga", "hud/fill.tga", "hud/back.tga", "hud/fill.tga"}));
}

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node.picture = system.loadPicture("tape");
    node.value = &value;
    node.maximum = &maximum;
    node.varSize = &varSize;
    node.maintain = &maintain;
    node.yOffset = 4;
    node.size = 30;
    maximum.value = 10;
  }
  WidgetSystem system;
  FloatData value, maximum, varSize, maintain;
  KsScrollPictureNode node;
};

TEST_F(ScrollTest, ThePictureSlidesUnderAWindow) {
  auto drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  expectRect(drawn[0], 10, 20, 110, 70, "at the area at value 0");
  expectClip(drawn[0], 10, 24, 100, 26);

  value.value = 5;
  drawn = system.paintNode(node, c_area);
  expectRect(drawn.at(0), 10, 20 - 25 - 1, 110, 70 - 25 - 1, "moved up by v h / m + 0.2 v");

  maintain.value = 10;
  value.value = 0;
  drawn = system.paintNode(node, c_area);
  EXPECT_FLOAT_EQ(varSize.value, 60);
  EXPECT_FLOAT_EQ(drawn.at(0).clip->height, 56);
}

TEST_F(ScrollTest, FromBottomTheWindowStartsBelowTheKeptSize) {
  node.fromBottom = true;
  maintain.value = 1;
  value.value = 50;  // (1 - 50) * 2.8 + 32 is below 0
  const auto& drawn = system.paintNode(node, c_area);
  EXPECT_EQ(varSize.value, 0);
  expectClip(drawn.at(0), 10, 24, 100, 26);
  node.size = 0;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
}

}  // namespace
}  // namespace orka::glyx::testing
