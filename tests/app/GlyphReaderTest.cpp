// The program tests' glyph reader on a small font of its own: texts drawn
// with its glyphs, texel for texel and scaled as a wide window scales the GUI,
// read back; what it cannot read is marked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/GlyphReader.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

// Three glyphs of 4 x 6 texels (the last column and the top row empty) in
// cells 4 apart on one row of an 16 x 8 texture, a space of 2.
constexpr const char* c_rows[3][6] = {
    {"....", "###.", "#.#.", "###.", "#.#.", "#.#."},  // A
    {"....", "##..", "#.#.", "##..", "#.#.", "##.."},  // B
    {"....", ".#..", "##..", ".#..", ".#..", "###."},  // 1
};
constexpr char c_codes[3] = {'A', 'B', '1'};

FontGlyphs writeTinyFont(const test::TempDir& dir) {
  std::string font = "Texture = Font/Tiny.tga\nHeight = 6\nSpaceWidth = 2\n";
  for (int g = 0; g < 3; ++g) {
    char line[32];
    std::snprintf(line, sizeof line, "0x%02X %d 0 4\n", c_codes[g], g * 4);
    font += line;
  }
  dir.write("Tiny.font", font);
  std::string tga(18, '\0');
  tga[2] = 2, tga[12] = 16, tga[14] = 8, tga[16] = 32, tga[17] = 0x28;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool on = x < 12 && y < 6 && c_rows[x / 4][y][x % 4] == '#';
      tga += std::string(3, '\xff') + (on ? '\xff' : '\0');
    }
  dir.write("Tiny.tga", tga);
  return loadFontGlyphs(dir.at("Tiny.font"));
}

// The text drawn in white on grey at (x, y) at the scale, each pixel showing
// the texel its centre falls in.
Image draw(const std::string& text, float x, float y, float scaleX, float scaleY) {
  Image image;
  image.width = 120, image.height = 30;
  image.rgb.assign(size_t(image.width * image.height * 3), 90);
  float u0 = 0;
  for (char c : text) {
    int g = 0;
    while (g < 3 && c_codes[g] != c) ++g;
    if (g < 3)
      for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
          const int u = int(std::floor((float(px) + 0.5f - x) / scaleX - u0)), v = int(std::floor((float(py) + 0.5f - y) / scaleY));
          if (u >= 0 && u < 4 && v >= 0 && v < 6 && c_rows[g][v][u] == '#')
            for (int k = 0; k < 3; ++k) image.rgb[size_t((py * image.width + px) * 3 + k)] = 255;
        }
    u0 += c == ' ' ? 2 : 4;
  }
  return image;
}

bool white(const uint8_t* p) { return p[0] > 200; }

TEST(GlyphReader, ReadsTextsTexelForTexelAndScaledAndMarksWhatItCannot) {
  test::TempDir dir("glyph-reader");
  const FontGlyphs font = writeTinyFont(dir);
  ASSERT_TRUE(font.ok()) << font.error;
  struct Case {
    std::string text;
    float x, y, scaleX, scaleY;
    std::string read;
  } cases[] = {
      {"AB 1A", 3, 4, 1, 1, "AB 1A"},
      {"AB 1A", 5, 2, 2, 2, "AB 1A"},
      {"1B A", 2.3f, 1.7f, 1.6f, 1.2f, "1B A"},
      {"", 3, 4, 1, 1, ""},
  };
  for (const Case& c : cases) {
    const Image image = draw(c.text, c.x, c.y, c.scaleX, c.scaleY);
    EXPECT_EQ(readGlyphs(image, 0, 0, image.width, image.height, font, c.scaleX, c.scaleY, white), c.read)
        << c.text << " at " << c.scaleX << " x " << c.scaleY;
  }
  // A shape the font does not hold: a full block where the first glyph stands.
  Image blocked = draw("AB", 3, 4, 1, 1);
  for (int y = 5; y < 10; ++y)
    for (int x = 3; x < 6; ++x)
      for (int k = 0; k < 3; ++k) blocked.rgb[size_t((y * blocked.width + x) * 3 + k)] = 255;
  EXPECT_EQ(readGlyphs(blocked, 0, 0, blocked.width, blocked.height, font, 1, 1, white), "?B");
  // A missing font says why.
  EXPECT_NE(loadFontGlyphs(dir.at("None.font")).error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace orka::ks
