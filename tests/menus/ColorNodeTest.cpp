// Colour data and the nodes drawn in its colours: the colour fill, the gauge
// and the framed panel that fades with its page.
#include <gtest/gtest.h>

#include "menus/KsColorNodes.h"
#include "tests/menus/WidgetTestSupport.h"

namespace orka::glyx::testing {
namespace {

const Area c_area{10, 20, 100, 50, 0.5f};

void setColour(KsColorData& data, float r, float g, float b, float a) {
  data.red = data.drawColour[0] = r;
  data.green = data.drawColour[1] = g;
  data.blue = data.drawColour[2] = b;
  data.alpha = data.drawColour[3] = a;
}

class ColorFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setColour(colour, 0.2f, 0.2f, 0.2f, 1);
    setColour(fillColour, 1, 0, 0, 0.5f);
    node.picture = system.loadPicture("bar");
    node.value = &value;
    node.maximum = &maximum;
    node.colour = &colour;
    node.fillColour = &fillColour;
    value.value = maximum.value = 10;
  }
  WidgetSystem system;
  FloatData value, maximum;
  KsColorData colour, fillColour;
  KsColorFillNode node;
};

TEST_F(ColorFillTest, TheFilledPartShowsTheSamePictureInTheFillColour) {
  const struct {
    bool horizontal, fromBottom;
    float v;
    Area clip;
  } cases[] = {
      {false, true, 10, {10, 20, 100, 50, 0}},   // v = m: the whole picture
      {true, true, 10, {10, 20, 96, 50, 0}},     // horizontally all but the last 4 units
      {false, true, 5, {10, 45, 100, 25, 0}},    // from the bottom
      {false, false, 5, {10, 20, 100, 25, 0}},   // from the top
  };
  for (const auto& c : cases) {
    node.horizontal = c.horizontal;
    node.fromBottom = c.fromBottom;
    value.value = c.v;
    const auto& drawn = system.paintNode(node, c_area);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].quad.corners[1].red, 0.2f);
    EXPECT_EQ(drawn[1].quad.corners[1].red, 1);
    EXPECT_EQ(drawn[1].alpha(), 0.5f);
    EXPECT_EQ(drawn[1].picture, "bar");
    EXPECT_EQ(drawn[1].x1(), 110);
    ASSERT_TRUE(drawn[1].clip);
    EXPECT_EQ(drawn[1].clip->y, c.clip.y);
    EXPECT_EQ(drawn[1].clip->width, c.clip.width);
    EXPECT_EQ(drawn[1].clip->height, c.clip.height);
    EXPECT_EQ(drawn[1].quad.sourceBlend, 7);
    EXPECT_EQ(drawn[1].quad.alphaTestFunction, -1);
  }
  maximum.value = 0;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
  maximum.value = 10;
  node.fillColour = nullptr;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
}

TEST(KsGaugeNode, BackgroundThenABarThatMayGrowPastIt) {
  WidgetSystem system;
  FloatData value, maximum;
  KsColorData bar, background;
  setColour(bar, 0, 1, 0, 1);
  setColour(background, 0, 0, 0, 0.5f);
  maximum.value = 4;
  KsGaugeNode node;
  node.colour = &bar;
  node.backgroundColour = &background;
  node.value = &value;
  node.maximum = &maximum;
  const struct {
    bool horizontal;
    float v, x0, y0, x1, y1;
  } cases[] = {
      {true, 0, 12, 22, 12, 68},   // nothing filled: only the background shows
      {true, 8, 12, 22, 204, 68},  // above the maximum: past the background
      {false, 2, 12, 45, 108, 68},
  };
  for (const auto& c : cases) {
    node.horizontal = c.horizontal;
    value.value = c.v;
    const auto& drawn = system.paintNode(node, c_area);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x0(), 12);
    EXPECT_EQ(drawn[0].y1(), 68);
    EXPECT_EQ(drawn[0].alpha(), 0.5f);
    EXPECT_EQ(drawn[1].picture, "");
    EXPECT_EQ(drawn[1].quad.corners[0].green, 1);
    EXPECT_EQ(drawn[1].x0(), c.x0);
    EXPECT_EQ(drawn[1].y0(), c.y0);
    EXPECT_EQ(drawn[1].x1(), c.x1);
    EXPECT_EQ(drawn[1].y1(), c.y1);
  }
  node.value = nullptr;
  EXPECT_TRUE(system.paintNode(node, c_area).empty());
}

TEST(KsRectangle, PanelAndFrameFadeWithTheTransition) {
  WidgetSystem system;
  KsRectangle node;
  PaintState fading;
  fading.showDirection = 1;
  fading.showProgress = 0.5f;
  const auto& drawn = system.paintNode(node, c_area, nullptr, fading);
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].quad.corners[0].red, 0);
  EXPECT_FLOAT_EQ(drawn[0].alpha(), 0.2f);
  const float bars[4][4] = {{10, 20, 110, 22}, {108, 22, 110, 70}, {10, 68, 108, 70}, {10, 22, 12, 70}};
  for (int i = 0; i < 4; ++i) {
    const auto& bar = drawn[i + 1];
    EXPECT_EQ(bar.alpha(), 0.5f);
    EXPECT_EQ(bar.quad.corners[0].red, 1);
    EXPECT_EQ(bar.x0(), bars[i][0]);
    EXPECT_EQ(bar.y0(), bars[i][1]);
    EXPECT_EQ(bar.x1(), bars[i][2]);
    EXPECT_EQ(bar.y1(), bars[i][3]);
    EXPECT_EQ(bar.quad.corners[0].z, 0);
  }
  EXPECT_FLOAT_EQ(system.paintNode(node, c_area)[0].alpha(), 0.4f) << "outside a transition";
}

}  // namespace
}  // namespace orka::glyx::testing
