#include "glyx/Style.h"

#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "glyx/Data.h"
#include "glyx/Node.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(Style, Object)
ORKA_GLYX_DEFINE_CLASS(SingleLineStyle, Style)

bool Style::describe(System& system, FieldVisitor& visitor) {
  return Object::describe(system, visitor) && visitor.visitFont(system, &font, "Font handle");
}

GlyphMetrics Style::metricsOf(System& system, int character) {
  GlyphMetrics metrics;
  if (!system.getGlyphMetrics(character, font, metrics)) metrics = GlyphMetrics();
  return metrics;
}

float Style::getCharWidth(System& system, int character) {
  GlyphMetrics m = metricsOf(system, character);
  return m.before + m.width + m.after;
}

float Style::getDataWidth(System& system, Data* data, int element) {
  float width = 0;
  if (!data) return 0;
  for (int position = 0;; ++position) {
    int c = data->getCharAt(system, element, position);
    if (!c) break;
    width += getCharWidth(system, c);
  }
  return width;
}

float Style::getTextWidth(System& system, const char* text) {
  float width = 0;
  for (; text && *text; ++text) width += getCharWidth(system, static_cast<unsigned char>(*text));
  return width;
}

void Style::updateScale(System& system) {
  const char* name = font ? system.getFontName(font) : nullptr;
  setScale(name && std::strstr(name, ".dif") ? system.getFontScale(font) : 1.0f);
}

namespace {
// Positive values round half up, negative ones always down (the remainder keeps the sign).
float snapToPixel(float value, float scale, float inverseScale) {
  float v = value * scale;
  v = std::fmod(v, 1.0f) >= 0.5f ? std::floor(v + 1) : std::floor(v);
  return v * inverseScale;
}
}  // namespace

void setGlyphQuad(QuadRecord& record, const Area* clip, float x0, float y0, const GlyphMetrics& m, float z) {
  record = QuadRecord();
  record.clip = clip;
  const float xs[4] = {x0, x0 + m.width, x0 + m.width, x0};
  const float ys[4] = {y0, y0, y0 + m.height, y0 + m.height};
  for (int i = 0; i < 4; ++i) {
    record.corners[i].x = xs[i];
    record.corners[i].y = ys[i];
    record.corners[i].z = z;
  }
}

void Style::placeGlyph(float out[2], const GlyphMetrics& metrics, float* x, float* y) {
  if (scale == 1) {
    out[0] = *x;
    out[1] = *y - metrics.ascent;
    return;
  }
  *x = snapToPixel(*x, scale, inverseScale);
  out[0] = *x;
  out[1] = snapToPixel(*y, scale, inverseScale) - metrics.ascent;
}

void Style::placeGlyphInt(float out[2], const GlyphMetrics& metrics, int* x, int* y) {
  float fx = static_cast<float>(*x), fy = static_cast<float>(*y);
  placeGlyph(out, metrics, &fx, &fy);
  *x = static_cast<int>(std::lround(fx));
  *y = static_cast<int>(std::lround(fy));
}

bool Style::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                     const PaintState* link) {
  updateScale(system);
  drawLines(system, data, element, area, clip, link, false);
  return false;
}

bool SingleLineStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                               const PaintState* link) {
  ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "QX: Who/Where/Why uses this??";
  drawLines(system, data, element, area, clip, link, true);
  return false;
}

void Style::drawLines(System& system, Data* data, int element, Area& area, const Area* clip, const PaintState* link,
                      bool singleLine) {
  if (!data) return;
  float lineHeight = system.getFontHeight(font);
  float right = area.x + area.width, bottom = area.y + area.height;
  float x = area.x, baseline = area.y + lineHeight;
  for (int position = 0;; ++position) {
    int c = data->getCharAt(system, element, position);
    if (!c) break;
    if (c == 13) {
      if (!singleLine) x = area.x;
      continue;
    }
    if (c == 10) {
      if (singleLine) {
        c = 32;
      } else {
        baseline += lineHeight;
        if (baseline >= bottom) break;
        continue;
      }
    }
    GlyphMetrics m = metricsOf(system, c);
    x += m.before;
    float corner[2] = {x, baseline - m.ascent};
    if (!singleLine) {
      float y = baseline;
      placeGlyph(corner, m, &x, &y);
    }
    QuadRecord record;
    setGlyphQuad(record, clip, corner[0], corner[1], m, area.z);
    if (!passText(link, system, c, font, position, record)) break;
    x += m.width + m.after;
    if (x >= right) {
      x = area.x;
      baseline += lineHeight;
      if (baseline >= bottom) break;
    }
  }
}

bool drawDataText(System& system, Style* style, Area& area, const Area* clip, const PaintState* link, Data* data,
                  int element) {
  if (!data) return false;
  if (!style) style = system.getDefaultStyle();
  return style && style->drawText(system, data, element, area, clip, link);
}

}  // namespace orka::glyx
