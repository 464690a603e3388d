// Makes the sample mod's fonts from the glyph table below, at build time:
//   kestal_make_fonts <folder>
//   kestal_make_fonts --pictures <folder>
// writes Kestal.font with its texture Kestal.tga (one file read both as the
// GUI's text font and as the display's font), its half-width twin
// KestalNarrow.font with KestalNarrow.tga for the server lists' many columns,
// and the list boxes' word fonts Zuzodavi_2.dif and Zuzodavi_2_inv.dif with
// their alpha masks; with --pictures, the campaign screen's button pictures
// (into "Menu/Campaign/" of the folder, made if need be) with their labels in
// these glyphs.
// The output depends on nothing but this file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The glyphs, drawn for this game: square strokes on a 5 x 8 grid whose top
// row stays empty, capitals six rows high and one row below the baseline for
// descenders. Each row is five columns, '#' set; a sixth, empty column spaces
// the glyphs. Lower case letters take the capitals' shapes.
constexpr int c_columns = 5, c_rows = 7;  // the drawn rows, below the empty top row
struct Glyph {
  char code;
  const char* rows[c_rows];
};

constexpr Glyph c_glyphs[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {'#', {".#.#.", "#####", ".#.#.", ".#.#.", "#####", ".#.#.", "....."}},
    {'$', {".####", "#.#..", ".###.", "..#.#", "####.", "..#..", "....."}},
    {'%', {"##...", "##..#", "..##.", ".##..", "#..##", "...##", "....."}},
    {'&', {".##..", "#..#.", ".##..", "#.#.#", "#..#.", ".##.#", "....."}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", "..#..", "..#..", "..#..", "...#.", "....."}},
    {')', {".#...", "..#..", "..#..", "..#..", "..#..", ".#...", "....."}},
    {'*', {".....", "#.#.#", ".###.", ".###.", "#.#.#", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..##.", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", "..##.", "..##.", "....."}},
    {'/', {"....#", "...#.", "..#..", "..#..", ".#...", "#....", "....."}},
    {'0', {"#####", "#..##", "#.#.#", "#.#.#", "##..#", "#####", "....."}},
    {'1', {"###..", "..#..", "..#..", "..#..", "..#..", "#####", "....."}},
    {'2', {"#####", "....#", "#####", "#....", "#....", "#####", "....."}},
    {'3', {"#####", "....#", ".####", "....#", "....#", "#####", "....."}},
    {'4', {"#...#", "#...#", "#####", "....#", "....#", "....#", "....."}},
    {'5', {"#####", "#....", "#####", "....#", "....#", "#####", "....."}},
    {'6', {"#####", "#....", "#####", "#...#", "#...#", "#####", "....."}},
    {'7', {"#####", "....#", "...#.", "..#..", "..#..", "..#..", "....."}},
    {'8', {"#####", "#...#", "#####", "#...#", "#...#", "#####", "....."}},
    {'9', {"#####", "#...#", "#####", "....#", "....#", "#####", "....."}},
    {':', {".....", "..##.", "..##.", ".....", "..##.", "..##.", "....."}},
    {';', {".....", "..##.", "..##.", ".....", "..##.", "..##.", ".##.."}},
    {'<', {"...##", ".##..", "#....", ".##..", "...##", ".....", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>', {"##...", "..##.", "....#", "..##.", "##...", ".....", "....."}},
    {'?', {"#####", "....#", "..###", "..#..", ".....", "..#..", "....."}},
    {'@', {"#####", "#...#", "#.###", "#.#.#", "#.###", "#....", "#####"}},
    {'A', {"#####", "#...#", "#...#", "#####", "#...#", "#...#", "....."}},
    {'B', {"####.", "#..#.", "#####", "#...#", "#...#", "#####", "....."}},
    {'C', {"#####", "#....", "#....", "#....", "#....", "#####", "....."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "####.", "....."}},
    {'E', {"#####", "#....", "####.", "#....", "#....", "#####", "....."}},
    {'F', {"#####", "#....", "####.", "#....", "#....", "#....", "....."}},
    {'G', {"#####", "#....", "#....", "#..##", "#...#", "#####", "....."}},
    {'H', {"#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "#####", "....."}},
    {'J', {"#####", "...#.", "...#.", "...#.", "#..#.", "####.", "....."}},
    {'K', {"#...#", "#..#.", "###..", "#..#.", "#...#", "#...#", "....."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#####", "....."}},
    {'M', {"#####", "#.#.#", "#.#.#", "#.#.#", "#...#", "#...#", "....."}},
    {'N', {"##..#", "#.#.#", "#.#.#", "#.#.#", "#..##", "#...#", "....."}},
    {'O', {"#####", "#...#", "#...#", "#...#", "#...#", "#####", "....."}},
    {'P', {"#####", "#...#", "#...#", "#####", "#....", "#....", "....."}},
    {'Q', {"#####", "#...#", "#...#", "#...#", "#...#", "#####", "...##"}},
    {'R', {"#####", "#...#", "#...#", "#####", "#..#.", "#...#", "....."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "####.", "....."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "....."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#####", "....."}},
    {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "....."}},
    {'W', {"#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", "#####", "....."}},
    {'X', {"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#", "....."}},
    {'Y', {"#...#", "#...#", "#####", "..#..", "..#..", "..#..", "....."}},
    {'Z', {"#####", "...#.", "..#..", ".#...", "#....", "#####", "....."}},
    {'[', {"###..", "#....", "#....", "#....", "#....", "###..", "....."}},
    {'\\', {"#....", ".#...", "..#..", "..#..", "...#.", "....#", "....."}},
    {']', {"..###", "....#", "....#", "....#", "....#", "..###", "....."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'{', {"..##.", "..#..", ".##..", "..#..", "..#..", "..##.", "....."}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}', {".##..", "..#..", "..##.", "..#..", "..#..", ".##..", "....."}},
    {'~', {".....", ".#...", "#.#.#", "...#.", ".....", ".....", "....."}},
};

constexpr bool wellDrawn() {
  for (const Glyph& g : c_glyphs)
    for (const char* row : g.rows) {
      int n = 0;
      for (; row[n]; ++n)
        if (row[n] != '#' && row[n] != '.') return false;
      if (n != c_columns) return false;
    }
  return true;
}
static_assert(wellDrawn(), "every glyph row is five columns of '#' and '.'");

// Layout: 16 x 16 cells, 16 to a row, codes 32 to 127 on a 256 x 128 texture;
// each grid square is 2 x 2 texels, the 6 x 8 grid from the cell's top left.
// The empty top row keeps the filtering from bleeding into the cell above.
constexpr int c_textureWidth = 256, c_textureHeight = 128;
constexpr int c_cell = 16, c_scale = 2, c_inset = 0;
constexpr int c_glyphWidth = 12;  // 5 columns of 2 texels and 2 of spacing
constexpr int c_spaceWidth = 8;
// The narrow twin: the same rows, each column one texel wide.
struct Shape {
  int columnWidth, glyphWidth, spaceWidth;
};
constexpr Shape c_wide{c_scale, c_glyphWidth, c_spaceWidth};
constexpr Shape c_narrow{1, 6, 4};
constexpr int c_height = 16;
constexpr int c_ascent = 14;  // the top row and the capitals

const Glyph* find(int code) {
  int upper = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  for (const Glyph& g : c_glyphs)
    if (g.code == upper) return &g;
  return nullptr;
}

int cellX(int code) { return (code - 32) % 16 * c_cell; }
int cellY(int code) { return (code - 32) / 16 * c_cell; }

// Alpha of every texel, rows from the top.
std::vector<uint8_t> glyphMask(bool inverted, const Shape& shape = c_wide) {
  std::vector<uint8_t> alpha(c_textureWidth * c_textureHeight, 0);
  for (int code = 32; code < 127; ++code) {
    const Glyph* g = find(code);
    if (!g) continue;
    for (int y = 0; y < c_height; ++y)
      for (int x = 0; x < shape.glyphWidth; ++x) {
        const int gx = (x - c_inset) / shape.columnWidth, gy = (y - c_inset) / c_scale - 1;
        bool on = x >= c_inset && y >= c_inset && gx < c_columns && gy >= 0 && gy < c_rows && g->rows[gy][gx] == '#';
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

int widthOf(int code, const Shape& shape = c_wide) { return code == ' ' ? shape.spaceWidth : shape.glyphWidth; }

// The display reads eight header lines, skips the ninth and reads "c x0 y0 x1"
// lines until one does not match: the first "0x.." line ends them. The GUI
// reads the tokens Texture, CharacterHeight, Version and the "0x.." lines and
// passes over the rest.
std::string kestalFont(const Shape& shape = c_wide, const char* texture = "Font/Kestal.tga") {
  std::string text = std::string("Texture = ") + texture + "\n";
  text += "TextureWidth = " + std::to_string(c_textureWidth) + "\n";
  text += "TextureHeight = " + std::to_string(c_textureHeight) + "\n";
  text += "BetweenWidth = 0\n";
  text += "SpaceWidth = " + std::to_string(shape.spaceWidth) + "\n";
  text += "Height = " + std::to_string(c_height) + "\n";
  text += "AlphaTest = 1\n";
  text += "AlphaBlend = 1\n";
  text += "CharacterHeight = " + std::to_string(c_height) + " Version = 1\n";
  // The space is the display's SpaceWidth. The GUI takes the '#' line for a
  // comment and passes over the rest of that line only.
  for (int code = 33; code < 127; ++code) {
    text += static_cast<char>(code);
    text += " " + std::to_string(cellX(code)) + " " + std::to_string(cellY(code)) + " " +
            std::to_string(cellX(code) + widthOf(code, shape) - 1) + "\n";
  }
  char line[64];
  for (int code = 32; code < 127; ++code) {
    std::snprintf(line, sizeof line, "0x%02X %d %d %d\n", code, cellX(code), cellY(code), widthOf(code, shape));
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
    // The texel box starts where the glyph is drawn and spans its whole width.
    const int w = widthOf(code) - 2;
    const int x0 = cellX(code) + c_inset, y0 = cellY(code) + c_inset;
    text += std::to_string(code) + " 0 " + std::to_string(w) + " 2 " + std::to_string(c_ascent) + " " +
            std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x0 + w) + " " +
            std::to_string(y0 + c_height) + "\n";
  }
  text += "kerning\n0\n";
  return text;
}

// A picture of 8-bit RGBA texels, rows from the top.
struct Picture {
  int width, height;
  std::vector<uint32_t> texels;  // 0xAARRGGBB
  Picture(int w, int h, uint32_t fill) : width(w), height(h), texels(static_cast<size_t>(w) * h, fill) {}
  void set(int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) texels[static_cast<size_t>(y) * width + x] = colour;
  }
};

bool writePicture(const std::string& path, const Picture& picture) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(picture.width & 255), bytes[13] = static_cast<char>(picture.width >> 8);
  bytes[14] = static_cast<char>(picture.height & 255), bytes[15] = static_cast<char>(picture.height >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;  // 8 alpha bits, origin at the top left
  for (uint32_t t : picture.texels)
    for (int shift : {0, 8, 16, 24}) bytes += static_cast<char>(t >> shift & 255);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The menu's buttons: the page's dark blue plate with a light edge, the label
// in the font's glyphs centred on it (the narrow ones where the wide do not fit).
constexpr uint32_t c_plate = 0xff1e3a5au, c_edge = 0xff8aa6c8u, c_label = 0xfff4f0e0u;

Picture labelButton(int width, int height, const std::string& label) {
  Picture picture(width, height, c_plate);
  for (int x = 0; x < width; ++x) picture.set(x, 0, c_edge), picture.set(x, height - 1, c_edge);
  for (int y = 0; y < height; ++y) picture.set(0, y, c_edge), picture.set(width - 1, y, c_edge);
  int wide = 0;
  for (char c : label) wide += widthOf(c);
  const Shape& shape = wide <= width - 8 ? c_wide : c_narrow;
  int textWidth = 0;
  for (char c : label) textWidth += widthOf(c, shape);
  int x0 = (width - textWidth) / 2;
  const int y0 = (height - c_height) / 2;
  for (char c : label) {
    if (const Glyph* g = find(c))
      for (int gy = 0; gy < c_rows; ++gy)
        for (int gx = 0; gx < c_columns; ++gx) {
          if (g->rows[gy][gx] != '#') continue;
          for (int dy = 0; dy < c_scale; ++dy)
            for (int dx = 0; dx < shape.columnWidth; ++dx)
              picture.set(x0 + gx * shape.columnWidth + dx, y0 + (gy + 1) * c_scale + dy, c_label);
        }
    x0 += widthOf(c, shape);
  }
  return picture;
}

// A list's scroll button: the plate with a triangle pointing up or down.
Picture scrollButton(bool up) {
  constexpr int c_size = 16;
  Picture picture = labelButton(c_size, c_size, "");
  for (int row = 0; row < 6; ++row) {
    const int y = up ? 5 + row : 10 - row;
    for (int x = 7 - row; x <= 8 + row; ++x) picture.set(x, y, c_label);
  }
  return picture;
}

// The campaign screen's button pictures, under "Menu/Campaign/" of the folder.
bool writeCampaignPictures(const std::string& folder) {
  const std::string at = folder + "Menu/Campaign/";
  std::error_code error;
  std::filesystem::create_directories(at, error);
  return writePicture(at + "new_campaign.tga", labelButton(128, 24, "NEW CAMPAIGN")) &&
         writePicture(at + "continue_campaign.tga", labelButton(128, 24, "CONTINUE CAMPAIGN")) &&
         writePicture(at + "start_campaign.tga", labelButton(128, 24, "START CAMPAIGN")) &&
         writePicture(at + "yes.tga", labelButton(64, 24, "YES")) && writePicture(at + "no.tga", labelButton(64, 24, "NO")) &&
         writePicture(at + "scroll_up.tga", scrollButton(true)) && writePicture(at + "scroll_down.tga", scrollButton(false));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--pictures") {
    if (writeCampaignPictures(std::string(argv[2]) + "/")) return 0;
    std::fprintf(stderr, "cannot write the menu's button pictures into %s\n", argv[2]);
    return 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder> | --pictures <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::vector<uint8_t> plain = glyphMask(false);
  bool ok = writeText(folder + "Kestal.font", kestalFont()) && writeTga(folder + "Kestal.tga", plain) &&
            writeText(folder + "KestalNarrow.font", kestalFont(c_narrow, "Font/KestalNarrow.tga")) &&
            writeTga(folder + "KestalNarrow.tga", glyphMask(false, c_narrow)) &&
            writeText(folder + "Zuzodavi_2.dif", difFont("Zuzodavi 2")) && writeTga(folder + "Zuzodavi_2.tga", plain) &&
            writeText(folder + "Zuzodavi_2_inv.dif", difFont("Zuzodavi 2 inverted")) &&
            writeTga(folder + "Zuzodavi_2_inv.tga", glyphMask(true));
  if (!ok) std::fprintf(stderr, "cannot write the fonts into %s\n", argv[1]);
  return ok ? 0 : 1;
}
