// GUI fonts: ".font" token files, ".dif" word files with their textures, and
// the resolution classes of ".dif" metrics.
#include <cstring>

#include "engine/menu/FontHandle.h"
#include "engine/menu/LanguageName.h"
#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "glyx/Paint.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace orka::tes2::test {
namespace {

using menu::DifFontData;
using menu::FontHandle;

class FontTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    files->mkdir("font");
    textures->add("fonttex.tga", 256, 256, 128, 64);  // a texel of the image is 1/256 both ways
  }
  void TearDown() override {
    menu::setLanguageNameHook(nullptr);
    MenuTest::TearDown();
  }
  std::unique_ptr<FontHandle> load(const std::string& name) { return std::unique_ptr<FontHandle>(menu::loadFontFile(name)); }
};

constexpr const char* c_header = "# comment line\nVersion = 1\nTexture = fonttex.tga\n";

TEST_F(FontTest, TextFontCellsAreTextureRegions) {
  files->write("font/Kestal.font", std::string(c_header) +
                                       "CharacterHeight = 16\n0x41 10 20 8 the rest is ignored\n0x141 1 1 1\n");
  auto font = load("Kestal.font");  // "Font/" finds the folder "font"
  ASSERT_NE(font, nullptr);
  auto* text = static_cast<menu::TextFont*>(font.get());
  EXPECT_FLOAT_EQ(text->glyphs['A'].u, 10.0f / 256);
  EXPECT_FLOAT_EQ(text->glyphs['A'].v, 20.0f / 256);
  EXPECT_FLOAT_EQ(text->glyphs['A'].w, 8.0f / 256);
  EXPECT_FLOAT_EQ(text->glyphs['A'].h, 16.0f / 256);
  EXPECT_EQ(text->glyphs[1].w, 0);
  glyx::GlyphMetrics metrics;
  ASSERT_TRUE(font->getGlyphMetrics('A', metrics));
  EXPECT_FLOAT_EQ(metrics.width, 8);
  EXPECT_FLOAT_EQ(metrics.height, 16);
  // The cell's top is the line's top: drawn at baseline - ascent, a line
  // fills its area from the area's top.
  EXPECT_FLOAT_EQ(metrics.ascent, 16);
  EXPECT_FLOAT_EQ(font->getHeight(), 16);

  glyx::QuadRecord record;
  EXPECT_TRUE(font->drawGlyph('A', record));
  const menu::BatchVertex& topLeft = menu::quadBatch().vertices[1];
  EXPECT_FLOAT_EQ(topLeft.u, 10.0f / 256 + 0.25f / 256);
  menu::quadBatch().vertexCount = 0;
}

TEST_F(FontTest, TextFontFilesThatYieldNoFont) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"version 2 after good glyphs", std::string(c_header) + "CharacterHeight = 16\n0x41 1 1 1\nVersion = 2\n"},
      {"glyph before the texture", "CharacterHeight = 16\n0x41 1 1 1\nTexture = fonttex.tga\n"},
      {"texture that does not load", "Texture = nothing.tga\n0x41 1 1 1\n"},
  };
  for (const Case& c : cases) {
    files->write("font/Bad.font", c.text);
    EXPECT_EQ(load("Bad.font"), nullptr) << c.name;
  }
  EXPECT_EQ(load("Missing.font"), nullptr);
  files->write("font/Other.txt", c_header);
  EXPECT_EQ(load("Other.txt"), nullptr);
}

TEST_F(FontTest, CharacterHeightAfterTheGlyphsLeavesEmptyCells) {
  files->write("font/Late.font", std::string(c_header) + "0x41 10 20 8\nCharacterHeight = 16\n");
  auto font = load("Late.font");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(static_cast<menu::TextFont*>(font.get())->glyphs['A'].h, 0);
  EXPECT_FLOAT_EQ(font->getHeight(), 16);
}

constexpr const char* c_dif =
    "header 1\nMy Font\n 7 20\n"
    "glyphs 2\n65 1 7 2 5 0 0 7 1\n32 0 4 0 0 0 0 0 0\n"
    "kerning 2\n65 86 -1.5\n65 86 3\n";

DifFontData parsed(const std::string& text) {
  DifFontData data;
  data.parse(text.data(), text.size());
  data.setResolution(800, true);
  return data;
}

TEST_F(FontTest, DifHeaderGlyphsAndKerning) {
  DifFontData data = parsed(c_dif);
  EXPECT_EQ(data.version, 1u);
  EXPECT_EQ(data.displayName, "My Font");
  EXPECT_EQ(data.headerValueA, 7u);
  EXPECT_EQ(data.headerValueB, 7u);  // version 1 has no second value
  EXPECT_FLOAT_EQ(data.height, 20);
  ASSERT_EQ(data.activeGlyphs.size(), 2u);
  EXPECT_FLOAT_EQ(data.activeGlyphs[65].height, 1);
  EXPECT_FLOAT_EQ((data.kerning[{65, 86}]), -1.5f);  // the first entry for a pair wins
  EXPECT_EQ(data.resolutionClass, 2);

  DifFontData two = parsed("header 2\nName\n1 2 30\n");
  EXPECT_EQ(two.headerValueA, 1u);
  EXPECT_EQ(two.headerValueB, 2u);
  EXPECT_FLOAT_EQ(two.height, 30);
}

TEST_F(FontTest, DifResolutionClassesRescaleTheMetrics) {
  struct Case {
    int width;
    uint8_t resolutionClass;
    float scale, glyphWidth, glyphHeight;
  } cases[] = {
      {1024, 3, 1.28f, 7.03125f, 0.78125f},       // R(8.75) x 0.78125, R(1.25) x 0.78125
      {1600, 6, 2.0f, 7, 1},                      // kept as read
      {1920, 7, 2.4f, 11 * 0.6944444f, 0.6944444f * 2},  // the 1152 multiplier: R(10.5), R(1.5)
      {1000, 2, 1.0f, 7, 1},                      // any other width is 800
      {640, 1, 0.8f, 7 * 1.25f, 1.25f},           // R(6.65), R(0.95)
  };
  DifFontData data = parsed(c_dif);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    data.setResolution(c.width, true);
    EXPECT_EQ(data.resolutionClass, c.resolutionClass);
    EXPECT_FLOAT_EQ(data.scale, c.scale);
    EXPECT_FLOAT_EQ(data.activeGlyphs[65].width, c.glyphWidth);
    EXPECT_FLOAT_EQ(data.activeGlyphs[65].height, c.glyphHeight);
    EXPECT_FLOAT_EQ(data.sourceGlyphs[65].width, 7);
  }
  // Without force only a change of class rescales.
  menu::fontMetricScale1024 = 0.3f;
  data.setResolution(1024, true);
  EXPECT_FLOAT_EQ(data.activeGlyphs[65].height, 1);  // R(0.3) is 0: the box height stays
  menu::fontMetricScale1024 = 1.25f;
  data.setResolution(1024, false);
  EXPECT_FLOAT_EQ(data.activeGlyphs[65].width, 0.78125f * 2);  // still the 0.3 metrics: R(2.1) = 2
  EXPECT_FLOAT_EQ(menu::roundMetric(-0.3f), -1);
  EXPECT_FLOAT_EQ(menu::roundMetric(2.5f), 3);
}

TEST_F(FontTest, DifReadingStopsAtTheFirstFailedValue) {
  struct Case {
    const char* name;
    std::string text;
    size_t glyphs;
    const char* displayName;
  } cases[] = {
      {"bad number", "glyphs 3\n65 1 7 2 5 0 0 7 1\n66 x 7 2 5 0 0 7 1\nglyphs 1 67 1 7 2 5 0 0 7 1\n", 1, ""},
      {"count beyond the file", "glyphs 4000000000\n65 1 7 2 5 0 0 7 1\n", 1, ""},
      {"code above 16 bits", "glyphs 1\n70000 1 7 2 5 0 0 7 1\n", 0, ""},
      {"long display name", "header 1\n" + std::string(40, 'n') + "\n1 2\nglyphs 1 65 1 7 2 5 0 0 7 1\n", 0,
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
      {"words between sections", "junk words glyphs 1 65 1 7 2 5 0 0 7 1 more", 1, ""},
      {"truncated", "header 1\nName\n", 0, "Name"},
  };
  for (const Case& c : cases) {
    DifFontData data = parsed(c.text);
    EXPECT_EQ(data.sourceGlyphs.size(), c.glyphs) << c.name;
    EXPECT_EQ(data.displayName, c.displayName) << c.name;
  }
}

TEST_F(FontTest, DifFontsDrawThroughAnAlphaMaskPicture) {
  files->write("font/Title.dif", c_dif);
  textures->add("font/Title.tga", 256, 128, 256, 128);
  auto font = load("Title.dif");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->picture, nullptr);
  EXPECT_TRUE(font->picture->alphaMask);
  EXPECT_FLOAT_EQ(font->getHeight(), 20);
  EXPECT_FLOAT_EQ(font->getKerning(65, 86), -1.5f);
  EXPECT_FLOAT_EQ(font->getKerning(65 + 0x10000, 86), -1.5f);  // codes are taken as 16 bits
  EXPECT_FLOAT_EQ(font->getKerning(86, 65), 0);

  glyx::QuadRecord record;
  menu::quadBatch().vertexCount = 0;
  EXPECT_TRUE(font->drawGlyph(32, record));
  EXPECT_EQ(menu::quadBatch().vertexCount, 0);  // a space draws nothing
  EXPECT_FALSE(font->drawGlyph(66, record));
  EXPECT_TRUE(font->drawGlyph(65, record));
  EXPECT_EQ(menu::quadBatch().vertexCount, 6);
  EXPECT_FLOAT_EQ(menu::quadBatch().vertices[2].u, 7.0f / 256 + 0.25f / 256);
  EXPECT_FLOAT_EQ(menu::quadBatch().vertices[0].v, 1.0f / 128 + 0.25f / 128);
  EXPECT_TRUE(font->drawGlyph(65 - 256, record));  // negative codes keep their low byte
  menu::quadBatch().vertexCount = 0;
  glyx::GlyphMetrics metrics;
  EXPECT_FALSE(font->getGlyphMetrics(65 - 256, metrics));
  ASSERT_TRUE(font->getGlyphMetrics(65, metrics));
  EXPECT_FLOAT_EQ(metrics.ascent, 5);

  // Without a ".dif" file the font has no glyphs; without its texture there is no font.
  files->write("font/Empty.dif", "");
  textures->add("font/Empty.tga", 64, 64, 64, 64);
  auto empty = load("Empty.dif");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->drawGlyph(65, record));
  files->write("font/Lost.dif", c_dif);
  EXPECT_EQ(load("Lost.dif"), nullptr);
}

TEST_F(FontTest, TheLanguageFolderComesFirst) {
  menu::setLanguageNameHook([] { return std::string("Korean"); });
  EXPECT_EQ(menu::getLanguageName(), "Korean");
  files->mkdir("font/korean");
  files->write("font/korean/Title.dif", "header 1\nKorean title\n1 33\n");
  files->write("font/Title.dif", c_dif);
  textures->add("font/Korean/Title.tga", 64, 64, 64, 64);
  auto font = load("Title.dif");
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->getHeight(), 33);
  EXPECT_EQ(font->picture->path, "font/Korean/Title.tga");
  menu::setLanguageNameHook(nullptr);
  EXPECT_EQ(menu::getLanguageName(), "English");
}

}  // namespace
}  // namespace orka::tes2::test
