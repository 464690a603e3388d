#pragma once
// GUI fonts: a handle with a name and four operations, made from a ".font"
// token file (TextFont) or a ".dif" word file with its ".tga" (DifFont).
// Glyphs are regions of the font's picture, drawn through the quad batch.
#include <cstdint>
#include <string>

#include "engine/menu/DifFontData.h"

namespace orka::glyx {
struct QuadRecord;
struct GlyphMetrics;
}  // namespace orka::glyx

namespace orka::tes2::menu {

class Picture;

class FontHandle {
 public:
  FontHandle(std::string name, Picture* picture);
  FontHandle(const FontHandle&) = delete;
  FontHandle& operator=(const FontHandle&) = delete;
  virtual ~FontHandle();  // destroys the picture

  virtual bool drawGlyph(int code, glyx::QuadRecord& record);
  virtual float getHeight();
  virtual bool getGlyphMetrics(int code, glyx::GlyphMetrics& metrics);
  virtual float getKerning(int first, int second);
  // Screen width / 800 for fonts that follow the resolution, else 1.
  virtual float getScale() { return 1; }

  std::string name;
  int32_t count = 0;  // references held by the font caches
  Picture* picture;
};

class TextFont final : public FontHandle {
 public:
  struct Cell {
    float u = 0, v = 0, w = 0, h = 0;
  };
  TextFont(std::string name, Picture* picture) : FontHandle(std::move(name), picture) {}

  bool drawGlyph(int code, glyx::QuadRecord& record) override;
  float getHeight() override { return characterHeight; }
  bool getGlyphMetrics(int code, glyx::GlyphMetrics& metrics) override;
  float getKerning(int, int) override { return 0; }

  float characterHeight = 0;
  Cell glyphs[256];
  float uPerPixel = 0, vPerPixel = 0;
};

class DifFont final : public FontHandle {
 public:
  DifFont(std::string name, Picture* picture, DifFontData data)
      : FontHandle(std::move(name), picture), data(std::move(data)) {}

  bool drawGlyph(int code, glyx::QuadRecord& record) override;
  float getHeight() override { return data.height; }
  bool getGlyphMetrics(int code, glyx::GlyphMetrics& metrics) override;
  float getKerning(int first, int second) override;
  float getScale() override { return data.scale; }

  DifFontData data;
};

// Finds and reads a GUI font by name ("Kestal.font", "Title.dif"): under
// "Font/<language>/" first, then "Font/". None when missing or unreadable.
FontHandle* loadFontFile(const std::string& name);

// Parses a ".font" file; the texture is looked up by the name the file gives
// (through `makePicture`, none: a picture loaded at once). None for a
// "Version" other than 1 or a glyph line before a loaded texture.
using PictureMaker = Picture* (*)(const std::string& name);
TextFont* parseTextFont(const std::string& name, const uint8_t* bytes, size_t size, PictureMaker makePicture = nullptr);

}  // namespace orka::tes2::menu
