#pragma once
// Reads the texts of a shot back by the mod's own fonts: the glyphs' texels
// as the font file and its texture give them (the fonts the build makes for
// the sample mod), compared with the shot's pixels at the size the game draws
// them. General OCR misreads the blocky glyphs (a slashed zero as an eight,
// "69.8" as "65.48"); these glyphs are known texel for texel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/RunDrive.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {

// A font's glyphs: for each code its advance in texels and its texels
// (advance x height, rows from the top), capitals before their lower-case
// twins so that a shape both share reads as the capital.
struct FontGlyphs {
  struct Glyph {
    char code = 0;
    int width = 0;
    std::vector<uint8_t> on;
    int ink = 0;  // texels set
  };
  int height = 0, spaceWidth = 0;
  std::vector<Glyph> glyphs;
  std::string error;
  bool ok() const { return error.empty(); }
};

// The alpha of an uncompressed 32-bit TGA, rows from the top; empty with the
// reason in `error` when the file is not one.
inline std::vector<uint8_t> readTgaAlpha(const std::string& file, int& width, int& height, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
  if (bytes.size() < 18 || byte(2) != 2 || byte(16) != 32) {
    error = file + " is no uncompressed 32-bit TGA";
    return {};
  }
  width = byte(12) | byte(13) << 8;
  height = byte(14) | byte(15) << 8;
  const size_t first = 18 + byte(0);
  if (bytes.size() < first + size_t(width) * size_t(height) * 4) {
    error = file + " is shorter than its pixels";
    return {};
  }
  const bool fromTop = (byte(17) & 0x20) != 0;
  std::vector<uint8_t> alpha(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int row = fromTop ? y : height - 1 - y;
      alpha[size_t(y) * size_t(width) + size_t(x)] = byte(first + (size_t(row) * size_t(width) + size_t(x)) * 4 + 3);
    }
  return alpha;
}

// Reads a ".font" file (its "Height", "SpaceWidth", "Texture" and the
// "0xCC x y advance" lines) with the texture beside it.
inline FontGlyphs loadFontGlyphs(const std::string& fontFile) {
  FontGlyphs font;
  std::ifstream in(fontFile);
  if (!in) {
    font.error = "cannot open " + fontFile;
    return font;
  }
  struct Cell {
    int code, x, y, width;
  };
  std::vector<Cell> cells;
  std::string texture;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key, equals;
    words >> key;
    if (key == "Height") words >> equals >> font.height;
    if (key == "SpaceWidth") words >> equals >> font.spaceWidth;
    if (key == "Texture") words >> equals >> texture;
    Cell cell{};
    if (key.rfind("0x", 0) == 0 && words >> cell.x >> cell.y >> cell.width) {
      cell.code = static_cast<int>(std::strtol(key.c_str() + 2, nullptr, 16));
      if (cell.code > 32 && cell.code < 127) cells.push_back(cell);
    }
  }
  if (font.height <= 0 || cells.empty() || texture.empty()) {
    font.error = fontFile + " names no height, texture or glyph";
    return font;
  }
  int width = 0, height = 0;
  const std::string picture =
      (std::filesystem::path(fontFile).parent_path() / std::filesystem::path(texture).filename()).string();
  const std::vector<uint8_t> alpha = readTgaAlpha(picture, width, height, font.error);
  if (!font.ok()) return font;
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    const bool lowerA = a.code >= 'a' && a.code <= 'z', lowerB = b.code >= 'a' && b.code <= 'z';
    return lowerA != lowerB ? lowerB : a.code < b.code;
  });
  for (const Cell& cell : cells) {
    FontGlyphs::Glyph glyph;
    glyph.code = static_cast<char>(cell.code);
    glyph.width = cell.width;
    for (int v = 0; v < font.height; ++v)
      for (int u = 0; u < cell.width; ++u) {
        const int x = cell.x + u, y = cell.y + v;
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        glyph.on.push_back(inside && alpha[size_t(y) * size_t(width) + size_t(x)] >= 128 ? 1 : 0);
        glyph.ink += glyph.on.back();
      }
    font.glyphs.push_back(std::move(glyph));
  }
  return font;
}

// One of the sample mod's fonts as the build made it: "Kestal" (the wide one
// the display and the HUD's headings draw with) or "KestalNarrow" (the lists').
inline FontGlyphs madeFont(const std::string& name) {
  return loadFontGlyphs(ORKA_BUILD_DIR + "/generated/Kestal/Font/" + name + ".font");
}

using InkTest = std::function<bool(const uint8_t* rgb)>;

// The one line of text in the rectangle [x0, x1) x [y0, y1) of the image,
// its glyphs drawn at `scaleX` x `scaleY` pixels a texel, where `ink` tells
// a text pixel: the glyphs read, a space where the font's space stands, '?'
// for a glyph no glyph of the font matches; "" without ink. The line's
// start is looked for around its first ink, to a fifth of a pixel where the
// glyphs are scaled. Texel for texel at whole scales; at others the filtered
// strokes thin and blur, so a glyph's texel counts as drawn where any pixel
// it covers is ink, as empty where its centre pixel is not, and the glyph
// that differs least is read while under two fifths of its ink differ.
inline std::string readGlyphs(const Image& image, int x0, int y0, int x1, int y1, const FontGlyphs& font,
                              float scaleX, float scaleY, const InkTest& ink) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width), y1 = std::min(y1, image.height);
  if (!font.ok() || font.glyphs.empty() || x1 <= x0 || y1 <= y0 || scaleX <= 0 || scaleY <= 0) return "";
  const int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> grid(size_t(w) * size_t(h));
  int left = w, right = -1, top = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (ink(&image.rgb[(size_t(y0 + y) * size_t(image.width) + size_t(x0 + x)) * 3])) {
        grid[size_t(y) * size_t(w) + size_t(x)] = 1;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
      }
  if (right < 0) return "";
  const int typicalWidth = font.glyphs.front().width;
  const bool scaled = scaleX != std::floor(scaleX) || scaleY != std::floor(scaleY);
  // The share of a glyph's ink texels that may differ, in per cent.
  const int tolerance = scaled ? 40 : 0;

  // A reading with the line's first texel at (ox, oy); `cost` counts the
  // texels that differ from the glyphs read, and a glyph not read as many.
  auto readFrom = [&](float ox, float oy, int& cost) {
    auto centre = [&](int u, int v) {
      const int x = static_cast<int>(std::floor(ox + (float(u) + 0.5f) * scaleX));
      const int y = static_cast<int>(std::floor(oy + (float(v) + 0.5f) * scaleY));
      return x >= 0 && y >= 0 && x < w && y < h && grid[size_t(y) * size_t(w) + size_t(x)] != 0;
    };
    // Any pixel inked whose centre the texel covers: a scaled, filtered
    // stroke of one texel thins to part of its pixels.
    auto at = [&](int u, int v) {
      const int xa = static_cast<int>(std::ceil(ox + float(u) * scaleX - 0.5f));
      const int xb = static_cast<int>(std::ceil(ox + float(u + 1) * scaleX - 0.5f));
      const int ya = static_cast<int>(std::ceil(oy + float(v) * scaleY - 0.5f));
      const int yb = static_cast<int>(std::ceil(oy + float(v + 1) * scaleY - 0.5f));
      for (int y = std::max(ya, 0); y < std::min(yb, h); ++y)
        for (int x = std::max(xa, 0); x < std::min(xb, w); ++x)
          if (grid[size_t(y) * size_t(w) + size_t(x)] != 0) return true;
      return false;
    };
    auto emptyColumns = [&](int u, int count) {
      for (int i = 0; i < count; ++i)
        for (int v = 0; v < font.height; ++v)
          if (centre(u + i, v)) return false;
      return true;
    };
    std::string text;
    cost = 0;
    const int end = static_cast<int>(std::ceil((float(right) + 1.0f - ox) / scaleX));
    for (int u = 0; u < end;) {
      const FontGlyphs::Glyph* match = nullptr;
      int fewest = std::numeric_limits<int>::max();
      for (const FontGlyphs::Glyph& glyph : font.glyphs) {
        if (glyph.ink == 0) continue;
        int differing = 0;
        for (int v = 0; v < font.height && differing < fewest; ++v)
          for (int i = 0; i < glyph.width && differing < fewest; ++i)
            differing += glyph.on[size_t(v) * size_t(glyph.width) + size_t(i)] != 0 ? !at(u + i, v) : centre(u + i, v);
        if (differing < fewest) match = &glyph, fewest = differing;
        if (fewest == 0) break;
      }
      if (match && fewest > match->ink * tolerance / 100) match = nullptr;
      if (match && !(fewest > 0 && font.spaceWidth > 0 && emptyColumns(u, font.spaceWidth))) {
        text += match->code;
        cost += fewest;
        u += match->width;
      } else if (font.spaceWidth > 0 && emptyColumns(u, font.spaceWidth)) {
        text += ' ';
        u += font.spaceWidth;
      } else {
        text += '?';
        cost += font.height * typicalWidth;
        u += typicalWidth;
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };

  // The first ink pixel's centre lies in the first inked texel, whose column
  // (and row: the capitals' and digits' top is the glyphs' third) is tried.
  std::vector<float> fractions{0.5f};
  if (scaled) fractions = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  // The nearest first texel whose best reading reads every glyph ends the search.
  std::string best;
  int lowest = -1;
  for (int row : {2, 3, 4, 1, 0})
    for (int column = 0; column < 8; ++column) {
      for (float fy : fractions)
        for (float fx : fractions) {
          int cost = 0;
          const float ox = float(left) + 0.5f - (float(column) + fx) * scaleX;
          const float oy = float(top) + 0.5f - (float(row) + fy) * scaleY;
          std::string text = readFrom(ox, oy, cost);
          if (lowest < 0 || cost < lowest) best = text, lowest = cost;
          if (lowest == 0) return best;
        }
      if (best.find('?') == std::string::npos) return best;
    }
  return best;
}

}  // namespace orka::ks
