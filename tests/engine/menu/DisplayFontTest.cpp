// The display font: its description, its vertices in the shared block, its
// states and its class.
#include <cstring>

#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/IBlocks.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace orka::tes2::test {
namespace {

using fx::Font;

std::string description(int alphaTest, int alphaBlend) {
  return "Texture = fxfont.tga\nTextureWidth = 256\nTextureHeight = 128\nBetweenWidth = 1\nSpaceWidth = 5\n"
         "Height = 12\nAlphaTest = " +
         std::to_string(alphaTest) + "\nAlphaBlend = " + std::to_string(alphaBlend) +
         "\nglyphs follow\na 10 20 17\nb 20 20 25\n";
}

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

class DisplayFontTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    textures->add("fxfont.tga", 256, 128, 256, 128);
    files->write("font.txt", description(1, 0));
    font = new Font();
  }
  void TearDown() override {
    if (font) font->release();
    MenuTest::TearDown();
  }
  std::vector<std::string> draws(size_t mark) const {
    std::vector<std::string> out;
    for (const std::string& call : calls(mark, "DrawPrimitive(")) out.push_back(call.substr(call.rfind(',') + 2));
    return out;
  }
  Font* font = nullptr;
};

TEST_F(DisplayFontTest, DescriptionGivesTheGlyphTable) {
  ASSERT_TRUE(font->load("font.txt"));
  EXPECT_EQ(font->getHeight(), 12);
  EXPECT_FLOAT_EQ(font->glyphs['a'].width, 8);
  EXPECT_FLOAT_EQ(font->glyphs['a'].u, 10.5f / 256);
  EXPECT_FLOAT_EQ(font->glyphs['a'].v, 20.5f / 128);
  EXPECT_EQ(font->getCharWidth(' '), 5);
  EXPECT_EQ(font->getTextWidth("ab"), 8 + 1 + 6 + 1);
  font->setScale(2, 3);
  EXPECT_EQ(font->getTextWidth("ab"), 16);  // the scale is not applied
  EXPECT_TRUE(font->alphaTest);
  EXPECT_FALSE(font->alphaBlend);

  Font* other = new Font();
  EXPECT_FALSE(other->load("absent.txt"));
  files->write("lost.txt", "Texture = nothing.tga\n");
  EXPECT_FALSE(other->load("lost.txt"));
  // A line that does not match leaves its value at zero.
  files->write("odd.txt", "Texture = fxfont.tga\nTextureWidth: 256\n");
  EXPECT_TRUE(other->load("odd.txt"));
  EXPECT_EQ(other->textureWidth, 0);
  other->release();
}

TEST_F(DisplayFontTest, ASpacedTextIsTwelveVerticesAndFourTriangles) {
  ASSERT_TRUE(font->load("font.txt"));
  font->setColour(0xFF00FF00u);
  const size_t mark = control->calls.size();
  font->drawText(5, 7, "a b");
  EXPECT_EQ(draws(mark), (std::vector<std::string>{"4)"}));
  std::vector<uint8_t> bytes = blockBytes(fx::sharedFontVertexBlock(), 12 * 28);
  ASSERT_EQ(bytes.size(), 12u * 28);
  ScreenVertex v[12];
  std::memcpy(v, bytes.data(), sizeof v);
  EXPECT_FLOAT_EQ(v[0].x, 5);
  EXPECT_FLOAT_EQ(v[1].x, 13);
  EXPECT_FLOAT_EQ(v[2].y, 19);
  EXPECT_FLOAT_EQ(v[6].x, 5 + 9 + 5);  // past the glyph, its gap and the space
  EXPECT_FLOAT_EQ(v[7].u, 20.5f / 256 + 6.0f / 256);
  EXPECT_EQ(v[11].colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(v[11].rhw, 1);

  // Alpha test GREATER against 127, no blending.
  auto states = calls(mark, "SetRenderState(");
  for (const char* expected : {"SetRenderState(15, 1)", "SetRenderState(25, 5)", "SetRenderState(24, 127)"}) {
    EXPECT_NE(std::find(states.begin(), states.end(), expected), states.end()) << expected;
  }
  EXPECT_EQ(std::find(states.begin(), states.end(), "SetRenderState(27, 1)"), states.end());
}

TEST_F(DisplayFontTest, BlendingAndLongOrEmptyTexts) {
  files->write("blend.txt", description(0, 1));
  ASSERT_TRUE(font->load("blend.txt"));
  size_t mark = control->calls.size();
  font->drawText(0, 0, "ab");
  auto states = calls(mark, "SetRenderState(");
  for (const char* expected : {"SetRenderState(27, 1)", "SetRenderState(19, 5)", "SetRenderState(20, 6)"}) {
    EXPECT_NE(std::find(states.begin(), states.end(), expected), states.end()) << expected;
  }
  mark = control->calls.size();
  font->drawText(0, 0, std::string(1100, 'a').c_str());
  font->drawText(0, 0, "   ");  // nothing to draw: no draw at all
  font->drawText(0, 0, "");
  EXPECT_EQ(draws(mark), (std::vector<std::string>{"2048)"}));
}

TEST_F(DisplayFontTest, TheClassListEntryMakesFonts) {
  std::vector<ClassEntry> list;
  fx::addFontClass(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].classId, 81003u);
  EXPECT_STREQ(list[0].classIdString, "orka.tes2.fx.Font.NewRend");
  IBase* made = list[0].factory(fx::IID_IFont, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->queryInterface(IID_IBase), made);
  EXPECT_EQ(made->queryInterface(12345), nullptr);
  EXPECT_EQ(static_cast<fx::IFont*>(made)->getColour(), 0xFF000000u);
  made->release();
  EXPECT_EQ(list[0].factory(12345, nullptr), nullptr);
}

}  // namespace
}  // namespace orka::tes2::test
