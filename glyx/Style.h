#pragma once
// Styles turn the text of a data object into glyph quads.
#include "glyx/Object.h"
#include "glyx/Paint.h"

namespace orka::glyx {

class Data;
struct Area;

class Style : public Object {
  ORKA_GLYX_CLASS(Style)
  ORKA_GLYX_NAMED()
 public:
  Style() = default;
  Style(const char* name, FontHandle font) : font(font) { m_name.set(name); }
  bool describe(System& system, FieldVisitor& visitor) override;

  virtual float getCharWidth(System& system, int character);
  virtual float getDataWidth(System& system, Data* data, int element);
  virtual float getTextWidth(System& system, const char* text);
  // Several lines: carriage return, line feed and wrapping at the right edge;
  // stops at the bottom. Yields false, which callers ignore.
  virtual bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                        const PaintState* link);
  // Scale of a ".dif" font, else 1 (also without a font).
  virtual void updateScale(System& system);
  // Top left corner of a glyph whose baseline starts at (x, y); off scale 1,
  // x and y snap to whole screen pixels and the snapped x is written back.
  virtual void placeGlyph(float out[2], const GlyphMetrics& metrics, float* x, float* y);
  virtual void placeGlyphInt(float out[2], const GlyphMetrics& metrics, int* x, int* y);

  void setScale(float value) {
    scale = value;
    inverseScale = 1 / value;
  }

  FontHandle font = nullptr;
  float scale = 1;
  float inverseScale = 1;

 protected:
  GlyphMetrics metricsOf(System& system, int character);
  // The one drawing loop; a single line draws line feeds as spaces, skips
  // carriage returns and places glyphs without snapping.
  void drawLines(System& system, Data* data, int element, Area& area, const Area* clip, const PaintState* link,
                 bool singleLine);
};

class SingleLineStyle : public Style {
  ORKA_GLYX_CLASS(SingleLineStyle)
 public:
  bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                const PaintState* link) override;
};

// A white glyph quad with its top left corner at (x0, y0), of the glyph's size.
void setGlyphQuad(QuadRecord& record, const Area* clip, float x0, float y0, const GlyphMetrics& metrics, float z);

// A data object's text in a style, the System's default style when none is given.
bool drawDataText(System& system, Style* style, Area& area, const Area* clip, const PaintState* link, Data* data,
                  int element);

}  // namespace orka::glyx
