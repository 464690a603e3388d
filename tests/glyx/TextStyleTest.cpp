// Style variants: where glyphs land, which are drawn and in what order.
#include <gtest/gtest.h>

#include <memory>

#include "glyx/TextStyles.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

using Corners = std::vector<std::pair<float, float>>;

// Glyphs of the recording system: 1 before, 8 wide, 1 after, 12 high, ascent 10; lines 16 high.
class TextStyleTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  Corners draw(Style& style, const char* text, Area area) {
    system.glyphs.clear();
    TextData data;
    data.value = copyText(text);
    style.drawText(system, &data, 0, area, nullptr, nullptr);
    Corners out;
    for (const auto& glyph : system.glyphs) out.emplace_back(glyph.quad.corners[0].x, glyph.quad.corners[0].y);
    return out;
  }
  std::string characters() const {
    std::string out;
    for (const auto& glyph : system.glyphs) out += static_cast<char>(glyph.character);
    return out;
  }
  RecordingSystem system;
};

TEST_F(TextStyleTest, SizeStyleScalesGlyphsAndBaseline) {
  SizeStyle style;
  style.size = 2;
  EXPECT_EQ(draw(style, "ab", {0, 0, 100, 100, 0}), (Corners{{2, 12}, {22, 12}}));
  const QuadRecord& quad = system.glyphs[0].quad;
  EXPECT_FLOAT_EQ(quad.corners[2].x - quad.corners[0].x, 16);
  EXPECT_FLOAT_EQ(quad.corners[2].y - quad.corners[0].y, 24);
  // Line feeds are glyphs; the glyph reaching the edge is the last.
  style.size = 1;
  EXPECT_EQ(draw(style, "a\nbcd", {0, 0, 25, 100, 0}), (Corners{{1, 6}, {11, 6}, {21, 6}}));
  EXPECT_EQ(characters(), "a\nb");
}

TEST_F(TextStyleTest, SingleLineSizeStyleEndsACutOffTextWithThreePoints) {
  SingleLineSizeStyle style;
  EXPECT_TRUE(draw(style, "ab", {0, 0, 100, 100, 0}).size() == 2);
  EXPECT_EQ(characters(), "ab");
  EXPECT_EQ(draw(style, "abcd", {0, 0, 15, 100, 0}), (Corners{{1, 6}, {11, 6}, {21, 6}, {31, 6}, {41, 6}}));
  EXPECT_EQ(characters(), "ab...");
}

TEST_F(TextStyleTest, RowDistanceStyleLines) {
  RowDistanceStyle style;
  struct Case {
    float rowDistance;
    const char* text;
    Area area;
    Corners corners;
  };
  const std::vector<Case> cases = {
      {0, "ab\ncd", {0, 0, 100, 100, 0}, {{1, 6}, {11, 6}, {21, 6}, {31, 6}}},  // on top of the first line
      {20, "a\r\nb", {0, 0, 100, 100, 0}, {{1, 6}, {1, 26}}},
      {20, "abcd", {0, 0, 15, 100, 0}, {{1, 6}, {11, 6}, {1, 22}, {11, 22}}},  // wraps by the line height
      {20, "ab\nc", {0, 0, 100, 5, 0}, {{1, 6}, {11, 6}}},  // first line below the area is still drawn
  };
  for (const Case& c : cases) {
    style.rowDistance = c.rowDistance;
    EXPECT_EQ(draw(style, c.text, c.area), c.corners) << c.text;
  }
}

TEST_F(TextStyleTest, RightAlignedStyleWalksBackwardsFromTheRightEdge) {
  RightAlignedStyle style;
  EXPECT_EQ(draw(style, "ab", {100, 0, 200, 100, 0}), (Corners{{291, 6}, {281, 6}}));
  EXPECT_EQ(characters(), "ba");
  // Too wide: the beginning of the text goes one line lower; the bottom ends it.
  EXPECT_EQ(draw(style, "abc", {0, 0, 15, 100, 0}), (Corners{{6, 6}, {-4, 6}, {6, 22}}));
  EXPECT_EQ(draw(style, "abc", {0, 0, 15, 30, 0}), (Corners{{6, 6}, {-4, 6}}));
  // The last line comes out on top; only a carriage return goes back to the right edge.
  EXPECT_EQ(draw(style, "a\r\nb", {0, 0, 100, 100, 0}), (Corners{{91, 6}, {91, 22}}));
  EXPECT_EQ(characters(), "ba");
}

TEST_F(TextStyleTest, CenterAlignedStyleCentresEveryLine) {
  CenterAlignedStyle style;
  const Corners expected{{41, 6}, {51, 6}, {36, 22}, {46, 22}, {56, 22}};
  EXPECT_EQ(draw(style, "ab\ncde", {0, 0, 100, 100, 0}), expected);
  EXPECT_EQ(draw(style, "a\rb\r\ncde", {0, 0, 100, 100, 0}), expected);
  EXPECT_EQ(draw(style, "ab\ncd", {0, 0, 100, 10, 0}).size(), 4u);  // not limited by the bottom
}

TEST_F(TextStyleTest, EmptyTextsDrawNothingAndClassesAreRegistered) {
  std::vector<std::unique_ptr<Style>> styles;
  for (const char* name : {"SizeStyle", "SingleLineSizeStyle", "RowDistanceStyle", "RightAlignedStyle",
                           "CenterAlignedStyle"}) {
    Style* style = static_cast<Style*>(createByClassName((std::string("orka::glyx::") + name).c_str()));
    ASSERT_NE(style, nullptr) << name;
    styles.emplace_back(style);
    EXPECT_TRUE(draw(*style, "", {0, 0, 100, 100, 0}).empty()) << name;
    Area area{0, 0, 100, 100, 0};
    EXPECT_FALSE(style->drawText(system, nullptr, 0, area, nullptr, nullptr)) << name;
    EXPECT_EQ(style->font, nullptr);
  }
}

}  // namespace
}  // namespace orka::glyx::testing
