// The recorder of drawn texts: the glyphs the menu host hands its system
// become one line a text in the file, each text once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DrawnTexts.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

// One glyph as a style hands it on: its character, its place in its text,
// its top and its alpha; the font by number.
struct Glyph {
  char16_t character;
  int index;
  float top = 100;
  float alpha = 1;
  int font = 1;
};

glyx::QuadRecord quadAt(float top, float alpha) {
  glyx::QuadRecord record;
  const float bottom = top + 16;
  record.corners[0].y = record.corners[1].y = top;
  record.corners[2].y = record.corners[3].y = bottom;
  for (glyx::Corner& corner : record.corners) corner.alpha = alpha;
  return record;
}

// The glyphs of a text drawn once at the top, from index 0.
std::vector<Glyph> text(const std::u16string& characters, float top = 100) {
  std::vector<Glyph> glyphs;
  for (size_t i = 0; i < characters.size(); ++i) glyphs.push_back({characters[i], static_cast<int>(i), top});
  return glyphs;
}

std::vector<Glyph> joined(std::initializer_list<std::vector<Glyph>> parts) {
  std::vector<Glyph> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(DrawnTextRecorder, GlyphsBecomeOneLineATextEachTextOnce) {
  int fonts[3] = {};
  // "Ann" with each glyph drawn three times: twice as its outline, then itself.
  std::vector<Glyph> outlined;
  for (const Glyph& glyph : text(u"Ann"))
    for (int i = 0; i < 3; ++i) outlined.push_back(glyph);
  // "Guest died" as a list draws it: the blank between the words not drawn.
  std::vector<Glyph> gap = text(u"Guest died");
  gap.erase(gap.begin() + 5);
  // A wrapped text: its second line starts a line of its own.
  std::vector<Glyph> wrapped = text(u"Hold on");
  for (size_t i = 5; i < wrapped.size(); ++i) wrapped[i].top = 120;
  std::vector<Glyph> faded = text(u"gone");
  for (Glyph& glyph : faded) glyph.alpha = 0;
  std::vector<Glyph> otherFont = text(u"Ab");
  otherFont[1].font = 2;
  const struct {
    const char* what;
    std::vector<Glyph> glyphs;
    std::string lines;
  } cases[] = {
      {"two texts", joined({text(u"Resume"), text(u"Exit", 140)}), "Resume\nExit\n"},
      {"drawn each frame", joined({text(u"Exit"), text(u"Exit"), text(u"Exit")}), "Exit\n"},
      {"outlined", outlined, "Ann\n"},
      {"a gap", gap, "Guest died\n"},
      {"wrapped", wrapped, "Hold\non\n"},
      {"invisible", joined({faded, text(u"seen")}), "seen\n"},
      {"blanks only", joined({text(u"   "), text(u"  x ")}), "x\n"},
      {"another font", otherFont, "A\nb\n"},
      {"wide characters", text(u"Zo\u00EB \u2192 \u6C34"), "Zo\xC3\xAB \xE2\x86\x92 \xE6\xB0\xB4\n"},
  };
  for (const auto& c : cases) {
    orka::test::TempDir dir("drawn-texts");
    ASSERT_TRUE(dir.ok());
    {
      DrawnTextRecorder recorder(dir.at("texts.txt"));
      ASSERT_TRUE(recorder.ok());
      for (const Glyph& glyph : c.glyphs)
        recorder.glyphDrawn(glyph.character, &fonts[glyph.font], glyph.index, quadAt(glyph.top, glyph.alpha));
    }
    EXPECT_EQ(orka::test::readWholeFile(dir.at("texts.txt")), c.lines) << c.what;
  }
}

// The program's own switch: the variable names the file, or there is none.
TEST(DrawnTextRecorder, TheVariableNamesTheFileOrThereIsNoRecorder) {
  orka::test::TempDir dir("drawn-texts-variable");
  ASSERT_TRUE(dir.ok());
  const struct {
    const char* value;
    bool made;
  } cases[] = {{nullptr, false}, {"", false}, {"/no/such/folder/texts.txt", false}, {"texts.txt", true}};
  for (const auto& c : cases) {
    const std::string value = c.value && std::string(c.value) == "texts.txt" ? dir.at("texts.txt") : "";
    if (!c.value)
      ::unsetenv("KESTAL_DRAWN_TEXTS");
    else
      ::setenv("KESTAL_DRAWN_TEXTS", value.empty() ? c.value : value.c_str(), 1);
    EXPECT_EQ(DrawnTextRecorder::fromEnvironment() != nullptr, c.made) << (c.value ? c.value : "unset");
  }
  ::unsetenv("KESTAL_DRAWN_TEXTS");
}

}  // namespace
}  // namespace orka::ks
