// Styles, effects and data texts: where glyphs land and what reaches the System.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "glyx/Effect.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  // Top left corners of the glyphs drawn.
  std::vector<std::pair<float, float>> corners() const {
    std::vector<std::pair<float, float>> out;
    for (const auto& glyph : system.glyphs) out.emplace_back(glyph.quad.corners[0].x, glyph.quad.corners[0].y);
    return out;
  }
  void draw(Style& style, const char* text, Area area) {
    TextData data;
    data.value = copyText(text);
    style.drawText(system, &data, 0, area, nullptr, nullptr);
  }
  RecordingSystem system;
};

TEST_F(StyleTest, PlaceGlyphSnapsToScreenPixelsOffScaleOne) {
  Style style;
  style.setScale(1.25f);
  GlyphMetrics metrics{0, 8, 0, 12, 10};
  const std::vector<std::pair<float, float>> cases = {{10.3f, 10.4f}, {-10.3f, -10.4f}, {-0.1f, -0.8f}, {0.4f, 0.8f}};
  for (auto [x, expected] : cases) {
    float out[2], y = 20;
    style.placeGlyph(out, metrics, &x, &y);
    EXPECT_NEAR(x, expected, 1e-5) << expected;
    EXPECT_NEAR(out[0], expected, 1e-5);
    EXPECT_NEAR(out[1], 20 - 10, 1e-5);
  }
  style.setScale(1);
  float x = 10.3f, y = 20, out[2];
  style.placeGlyph(out, metrics, &x, &y);
  EXPECT_FLOAT_EQ(out[0], 10.3f);
}

TEST_F(StyleTest, LinesFollowLineFeedsCarriageReturnsAndTheRightEdge) {
  Style style;  // glyphs: 1 before, 8 wide, 1 after, ascent 10; lines 16 high
  struct Case {
    const char* text;
    Area area;
    std::vector<std::pair<float, float>> corners;
  };
  const std::vector<Case> cases = {
      {"ab\ncd", {0, 0, 100, 100, 0}, {{1, 6}, {11, 6}, {21, 22}, {31, 22}}},
      {"ab\r\ncd", {0, 0, 100, 100, 0}, {{1, 6}, {11, 6}, {1, 22}, {11, 22}}},
      {"abcd", {0, 0, 15, 100, 0}, {{1, 6}, {11, 6}, {1, 22}, {11, 22}}},  // b crosses the edge, c wraps
      {"abcd", {0, 0, 15, 30, 0}, {{1, 6}, {11, 6}}},                      // the next line reaches the bottom
  };
  for (const Case& c : cases) {
    system.glyphs.clear();
    draw(style, c.text, c.area);
    EXPECT_EQ(corners(), c.corners) << c.text;
  }
  ASSERT_FALSE(system.glyphs.empty());
  const QuadRecord& quad = system.glyphs.back().quad;
  EXPECT_EQ(quad.sourceBlend, 7);
  EXPECT_EQ(quad.destinationBlend, 8);
  EXPECT_FLOAT_EQ(quad.corners[2].x - quad.corners[0].x, 8);
  EXPECT_FLOAT_EQ(quad.corners[2].y - quad.corners[0].y, 12);
}

int g_debugErrors = 0;
void countErrors(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  if (message == "QX: Who/Where/Why uses this??") ++g_debugErrors;
}

TEST_F(StyleTest, SingleLineStyleDrawsLineFeedsAsSpacesAndSaysSo) {
  tes2::setDebugHandler(tes2::DTError, countErrors);
  SingleLineStyle style;
  draw(style, "a\r\nb", {0, 0, 100, 100, 0});
  tes2::setDebugHandler(tes2::DTError, nullptr);
  EXPECT_EQ(g_debugErrors, 1);
  ASSERT_EQ(system.glyphs.size(), 3u);
  EXPECT_EQ(system.glyphs[1].character, 32);
  EXPECT_EQ(corners(), (std::vector<std::pair<float, float>>{{1, 6}, {11, 6}, {21, 6}}));
}

// Moves every glyph 100 to the right, then hands it on.
class ShiftEffect : public Effect {
 public:
  bool drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                const PaintState* link) override {
    for (Corner& corner : record.corners) corner.x += 100;
    return Effect::drawText(system, character, font, index, record, link);
  }
};

TEST_F(StyleTest, DataTextPassesThroughTheEffectsInForceInDefaultStyle) {
  ShiftEffect shift;
  PaintState root;
  PaintState effectLink{&root, &shift};
  PaintState inner{&effectLink};  // a link without an effect is passed over
  TextData data;
  data.value = copyText("a");
  Area area{0, 0, 100, 100, 5};
  drawDataText(system, nullptr, area, nullptr, &inner, &data, 0);
  ASSERT_EQ(system.glyphs.size(), 1u);
  EXPECT_FLOAT_EQ(system.glyphs[0].quad.corners[0].x, 101);
  EXPECT_FLOAT_EQ(system.glyphs[0].quad.corners[0].z, 5);
  EXPECT_FALSE(drawDataText(system, nullptr, area, nullptr, &inner, nullptr, 0));
  EXPECT_EQ(system.glyphs.size(), 1u);
  EXPECT_FLOAT_EQ(system.getDefaultStyle()->getDataWidth(system, &data, 0), 10);
}

TEST_F(StyleTest, NamesAndQuadHelpers) {
  EXPECT_STREQ(nameOfBlendFactor(7), "Source alpha");
  EXPECT_EQ(nameOfBlendFactor(12), nullptr);
  QuadRecord quad;
  quad.corners[0].x = 1;
  rotateQuad(quad, 0, 0, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(quad.corners[0].x, 0, 1e-6);
  EXPECT_NEAR(quad.corners[0].y, -1, 1e-6);
}

TEST_F(StyleTest, DataTextsAndWideStrings) {
  TextData data;
  std::u16string exact(511, u'x'), tooLong(512, u'y');
  data.setWstring(system, exact.c_str());
  EXPECT_EQ(data.received.size(), 511u);
  EXPECT_TRUE(system.logText().empty());
  data.setWstring(system, tooLong.c_str());
  EXPECT_EQ(data.received, std::string(511, 'y'));
  EXPECT_EQ(system.logLines(), (std::vector<std::string>{"Glyx: Warning: Data::set, string is longer than buffer"}));

  char buffer[4];
  data.setString(system, "abcdef");
  EXPECT_EQ(data.getText(system, buffer, 4), 4);
  EXPECT_STREQ(buffer, "abc");
  data.setString(system, "ab");
  EXPECT_EQ(data.getText(system, buffer, 4), 2);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(data.getElement(1), nullptr);
  EXPECT_EQ(data.getElementCount(system), 1);

  system.clearLog();
  Function unnamed, named("Quit");
  EXPECT_TRUE(unnamed.call(system));
  EXPECT_TRUE(named.call(system));
  EXPECT_EQ(system.logLines(), (std::vector<std::string>{"Glyx: FunctionCall: Quit"}));
}

}  // namespace
}  // namespace orka::glyx::testing
