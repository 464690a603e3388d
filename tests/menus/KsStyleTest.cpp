// The game's text styles on the recording System: glyphs 1 + 8 + 1 wide
// (ascent 10), lines 16 high.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "glyx/StringData.h"
#include "menus/KsStyles.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx::testing {
namespace {

class KsStyleTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  // Draws text and answers the characters drawn.
  std::string draw(Style& style, const char* text, Area area) {
    system.glyphs.clear();
    style.font = system.loadFont(fontName.c_str());
    StringData data(text, "text");
    style.drawText(system, &data, 0, area, nullptr, nullptr);
    std::string out;
    for (const auto& glyph : system.glyphs) out += static_cast<char>(glyph.character);
    return out;
  }
  float x(size_t glyph) const { return system.glyphs.at(glyph).quad.corners[0].x; }
  float y(size_t glyph) const { return system.glyphs.at(glyph).quad.corners[0].y; }
  RecordingSystem system;
  std::string fontName = "font";
};

TEST_F(KsStyleTest, AWordEndingExactlyAtTheRightEdgeMovesToTheNextLine) {
  KsStyle style;
  // From the pen after "one" (30) the word "two" measures to 60.
  EXPECT_EQ(draw(style, "one two", {0, 0, 60, 100, 0}), "onetwo");
  EXPECT_FLOAT_EQ(x(3), 1);
  EXPECT_FLOAT_EQ(y(3), 16 + 24 - 10);
  EXPECT_EQ(draw(style, "one two", {0, 0, 61, 100, 0}), "one two");
  EXPECT_FLOAT_EQ(y(6), 6);
  // A word longer than the line breaks by characters.
  EXPECT_EQ(draw(style, "abcd", {0, 0, 20, 100, 0}), "abcd");
  EXPECT_FLOAT_EQ(y(2), 30);
  EXPECT_FLOAT_EQ(x(2), 1);
}

TEST_F(KsStyleTest, LineFeedsAdvanceByEachStylesSpacing) {
  KsStyle style;
  KsStyle2 style2;
  KsLeftOutlineStyle outline;
  struct Case {
    Style* style;
    const char* text;
    float secondLineTop;
  } cases[] = {
      {&style, "a\nb", 16 + 24 - 10},      {&style2, "a\nb", 16 + 20 - 10},   {&outline, "a\nb", 16 + 24 - 10},
      {&style, "a\r\nb", 16 + 48 - 10},    {&style2, "a\r\nb", 16 + 40 - 10},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(draw(*c.style, c.text, {0, 0, 100, 200, 0}), "ab") << c.text;
    EXPECT_FLOAT_EQ(y(1), c.secondLineTop) << c.style->getClassInfo()->getShortName() << " " << c.text;
    EXPECT_FLOAT_EQ(x(1), 1);
  }
}

TEST_F(KsStyleTest, LeftStylesStopAtTheBottomAndCentredOnesDoNot) {
  KsStyle left;
  KsCenterStyle centre;
  KsOutlineStyle outline;
  EXPECT_EQ(draw(left, "a\nb\nc", {0, 0, 100, 50, 0}), "ab");
  EXPECT_EQ(draw(centre, "a\nb\nc", {0, 0, 100, 50, 0}), "abc");
  EXPECT_FLOAT_EQ(y(2), 16 + 48 - 10);
  EXPECT_EQ(draw(outline, "a\nb\nc", {0, 0, 100, 50, 0}), "abc");
}

TEST_F(KsStyleTest, CentredLineBreaksBeforeTheWordThatDoesNotFitAndLeadsWithTheSpace) {
  KsCenterStyle style;
  // Both words need 60; the centred start would lie 0.5 right of the edge.
  EXPECT_EQ(draw(style, "aaa bbb", {0, 0, 61, 100, 0}), "aaa bbb");
  const float aStart = x(0);
  EXPECT_FLOAT_EQ(aStart, (61 - 30) * 0.5f + 1);
  EXPECT_FLOAT_EQ(y(3), 16 + 24 - 10);  // the space leads line two
  EXPECT_FLOAT_EQ(x(4), aStart + 10);   // "bbb" one advance right of centre
  EXPECT_FLOAT_EQ(y(4), y(3));
  // Room for both: one centred line.
  EXPECT_EQ(draw(style, "aaa bbb", {0, 0, 80, 100, 0}), "aaa bbb");
  EXPECT_FLOAT_EQ(x(0), (80 - 70) * 0.5f + 1);
  EXPECT_FLOAT_EQ(y(6), 6);
}

TEST_F(KsStyleTest, OutlineStyleOverhangsBothSidesInsteadOfWrapping) {
  KsOutlineStyle style;
  EXPECT_EQ(draw(style, "abcdefghij", {0, 0, 40, 100, 0}), "abcdefghij");
  EXPECT_FLOAT_EQ(x(0), -30 + 1);
  EXPECT_FLOAT_EQ(system.glyphs.back().quad.corners[1].x + 1, 70);
}

TEST_F(KsStyleTest, OutlineGlyphsAreAlphaAndDepthTestedWithoutBlending) {
  KsStyle plain;
  KsOutlineStyle outline;
  KsLeftOutlineStyle leftOutline;
  for (Style* style : {static_cast<Style*>(&outline), static_cast<Style*>(&leftOutline)}) {
    ASSERT_EQ(draw(*style, "a", {0, 0, 100, 100, 0.5f}), "a");
    const QuadRecord& quad = system.glyphs[0].quad;
    EXPECT_EQ(quad.blendEnabled, 0);
    EXPECT_EQ(quad.alphaTestFunction, 6);
    EXPECT_EQ(quad.depthFunction, 2);
    EXPECT_EQ(quad.alphaReference, 0);
    EXPECT_EQ(quad.sourceBlend, 7);
    EXPECT_EQ(quad.destinationBlend, 8);
    EXPECT_FLOAT_EQ(quad.corners[0].z, 0.5f);
  }
  ASSERT_EQ(draw(plain, "a", {0, 0, 100, 100, 0}), "a");
  EXPECT_EQ(system.glyphs[0].quad.blendEnabled, 1);
  EXPECT_EQ(system.glyphs[0].quad.alphaTestFunction, -1);
  EXPECT_EQ(system.glyphs[0].quad.depthFunction, -1);
}

TEST_F(KsStyleTest, EmptyTextDrawsNothing) {
  KsStyle a;
  KsStyle2 b;
  KsLeftOutlineStyle c;
  KsCenterStyle d;
  KsOutlineStyle e;
  for (Style* style : std::initializer_list<Style*>{&a, &b, &c, &d, &e}) EXPECT_EQ(draw(*style, "", {0, 0, 100, 100, 0}), "");
}

TEST_F(KsStyleTest, ScaledDifFontSnapsOnlyInTheSnappingStyles) {
  fontName = "small.dif";
  system.fontScale = 2;
  KsStyle snapped;
  KsStyle2 exact;
  draw(snapped, "a", {0.3f, 0, 100, 100, 0});
  EXPECT_FLOAT_EQ(x(0), 1.5f);  // 1.3 on a half-pixel grid
  draw(exact, "a", {0.3f, 0, 100, 100, 0});
  EXPECT_FLOAT_EQ(x(0), 1.3f);
}

}  // namespace
}  // namespace orka::glyx::testing
