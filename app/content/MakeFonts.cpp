// Makes the sample mod's fonts from the glyph table below, at build time:
//   kestal_make_fonts <folder>
// writes Kestal.font with its texture Kestal.tga (one file read both as the
// GUI's text font and as the display's font), and the list boxes' word fonts
// Zuzodavi_2.dif and Zuzodavi_2_inv.dif with their alpha masks.
// The output depends on nothing but this file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 5 x 7 glyphs, one row per entry, bit 4 the leftmost column. Lower case
// letters take the upper case shapes.
struct Glyph {
  char code;
  uint8_t rows[7];
};

constexpr Glyph c_glyphs[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},
    {'"', {10, 10, 0, 0, 0, 0, 0}},
    {'#', {10, 31, 10, 10, 10, 31, 10}},
    {'$', {4, 15, 20, 14, 5, 30, 4}},
    {'%', {24, 25, 2, 4, 8, 19, 3}},
    {'&', {12, 18, 20, 8, 21, 18, 13}},
    {'\'', {4, 4, 0, 0, 0, 0, 0}},
    {'(', {2, 4, 8, 8, 8, 4, 2}},
    {')', {8, 4, 2, 2, 2, 4, 8}},
    {'*', {0, 4, 21, 14, 21, 4, 0}},
    {'+', {0, 4, 4, 31, 4, 4, 0}},
    {',', {0, 0, 0, 0, 12, 4, 8}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},
    {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},
    {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},
    {':', {0, 12, 12, 0, 12, 12, 0}},
    {';', {0, 12, 12, 0, 12, 4, 8}},
    {'<', {2, 4, 8, 16, 8, 4, 2}},
    {'=', {0, 0, 31, 0, 31, 0, 0}},
    {'>', {8, 4, 2, 1, 2, 4, 8}},
    {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'@', {14, 17, 1, 13, 21, 21, 14}},
    {'A', {14, 17, 17, 31, 17, 17, 17}},
    {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'E', {31, 16, 16, 30, 16, 16, 31}},
    {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}},
    {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}},
    {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}},
    {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}},
    {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},
    {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}},
    {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},
    {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'[', {14, 8, 8, 8, 8, 8, 14}},
    {'\\', {16, 16, 8, 4, 2, 1, 1}},
    {']', {14, 2, 2, 2, 2, 2, 14}},
    {'^', {4, 10, 17, 0, 0, 0, 0}},
    {'_', {0, 0, 0, 0, 0, 0, 31}},
    {'`', {8, 4, 0, 0, 0, 0, 0}},
    {'{', {2, 4, 4, 8, 4, 4, 2}},
    {'|', {4, 4, 4, 4, 4, 4, 4}},
    {'}', {8, 4, 4, 2, 4, 4, 8}},
    {'~', {0, 0, 8, 21, 2, 0, 0}},
};

// Layout: 16 x 16 cells, 16 to a row, codes 32 to 127 on a 256 x 128 texture;
// each glyph pixel is 2 x 2 texels, from (1, 1) inside its cell.
constexpr int c_textureWidth = 256, c_textureHeight = 128;
constexpr int c_cell = 16, c_scale = 2, c_inset = 1;
constexpr int c_glyphWidth = 12;  // 5 columns of 2 texels and 2 of spacing
constexpr int c_spaceWidth = 8;
constexpr int c_height = 16;
constexpr int c_ascent = 14;

const Glyph* find(int code) {
  int upper = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  for (const Glyph& g : c_glyphs)
    if (g.code == upper) return &g;
  return nullptr;
}

int cellX(int code) { return (code - 32) % 16 * c_cell; }
int cellY(int code) { return (code - 32) / 16 * c_cell; }

// Alpha of every texel, rows from the top.
std::vector<uint8_t> glyphMask(bool inverted) {
  std::vector<uint8_t> alpha(c_textureWidth * c_textureHeight, 0);
  for (int code = 32; code < 127; ++code) {
    const Glyph* g = find(code);
    if (!g) continue;
    for (int y = 0; y < c_height; ++y)
      for (int x = 0; x < c_glyphWidth; ++x) {
        int gx = (x - c_inset) / c_scale, gy = (y - c_inset) / c_scale;
        bool on = x >= c_inset && y >= c_inset && gx < 5 && gy < 7 && (g->rows[gy] >> (4 - gx) & 1);
        if (inverted && code != ' ') on = !on;
        alpha[(cellY(code) + y) * c_textureWidth + cellX(code) + x] = on ? 255 : 0;
      }
  }
  return alpha;
}

// An uncompressed 32-bit image, top row first; white where the mask is set.
bool writeTga(const std::string& path, const std::vector<uint8_t>& alpha) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(c_textureWidth & 255), bytes[13] = static_cast<char>(c_textureWidth >> 8);
  bytes[14] = static_cast<char>(c_textureHeight & 255), bytes[15] = static_cast<char>(c_textureHeight >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;  // 8 alpha bits, origin at the top left
  for (uint8_t a : alpha) {
    const char grey = static_cast<char>(255);
    bytes += grey, bytes += grey, bytes += grey, bytes += static_cast<char>(a);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

int widthOf(int code) { return code == ' ' ? c_spaceWidth : c_glyphWidth; }

// The display reads eight header lines, skips the ninth and reads "c x0 y0 x1"
// lines until one does not match: the first "0x.." line ends them. The GUI
// reads the tokens Texture, CharacterHeight, Version and the "0x.." lines and
// passes over the rest.
std::string kestalFont() {
  std::string text = "Texture = Font/Kestal.tga\n";
  text += "TextureWidth = " + std::to_string(c_textureWidth) + "\n";
  text += "TextureHeight = " + std::to_string(c_textureHeight) + "\n";
  text += "BetweenWidth = 0\n";
  text += "SpaceWidth = " + std::to_string(c_spaceWidth) + "\n";
  text += "Height = " + std::to_string(c_height) + "\n";
  text += "AlphaTest = 1\n";
  text += "AlphaBlend = 1\n";
  text += "CharacterHeight = " + std::to_string(c_height) + " Version = 1\n";
  // '#' would start a comment for the GUI and the space is the display's
  // SpaceWidth: neither has a display line.
  for (int code = 33; code < 127; ++code) {
    if (code == '#') continue;
    text += static_cast<char>(code);
    text += " " + std::to_string(cellX(code)) + " " + std::to_string(cellY(code)) + " " +
            std::to_string(cellX(code) + widthOf(code) - 1) + "\n";
  }
  char line[64];
  for (int code = 32; code < 127; ++code) {
    std::snprintf(line, sizeof line, "0x%02X %d %d %d\n", code, cellX(code), cellY(code), widthOf(code));
    text += line;
  }
  return text;
}

std::string difFont(const char* displayName) {
  std::string text = "header\n1\n";
  text += std::string(displayName) + "\n";
  text += "0\n" + std::to_string(c_height) + "\n";
  text += "glyphs\n" + std::to_string(127 - 32) + "\n";
  for (int code = 32; code < 127; ++code) {
    const int w = widthOf(code) - 2;
    text += std::to_string(code) + " 0 " + std::to_string(w) + " 2 " + std::to_string(c_ascent) + " " +
            std::to_string(cellX(code)) + " " + std::to_string(cellY(code)) + " " + std::to_string(cellX(code) + w) +
            " " + std::to_string(cellY(code) + c_height) + "\n";
  }
  text += "kerning\n0\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::vector<uint8_t> plain = glyphMask(false);
  bool ok = writeText(folder + "Kestal.font", kestalFont()) && writeTga(folder + "Kestal.tga", plain) &&
            writeText(folder + "Zuzodavi_2.dif", difFont("Zuzodavi 2")) && writeTga(folder + "Zuzodavi_2.tga", plain) &&
            writeText(folder + "Zuzodavi_2_inv.dif", difFont("Zuzodavi 2 inverted")) &&
            writeTga(folder + "Zuzodavi_2_inv.tga", glyphMask(true));
  if (!ok) std::fprintf(stderr, "cannot write the fonts into %s\n", argv[1]);
  return ok ? 0 : 1;
}
