#include "glyx/TextStyles.h"

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(SizeStyle, Style)
ORKA_GLYX_DEFINE_CLASS(SingleLineSizeStyle, SizeStyle)
ORKA_GLYX_DEFINE_CLASS(RowDistanceStyle, Style)
ORKA_GLYX_DEFINE_CLASS(RightAlignedStyle, Style)
ORKA_GLYX_DEFINE_CLASS(CenterAlignedStyle, Style)

namespace {
// A white quad with its top left corner at (left, top).
bool drawGlyph(System& system, const PaintState* link, FontHandle font, int c, int position, const Area* clip,
               float left, float top, float width, float height, float z) {
  QuadRecord record;
  record.clip = clip;
  const float xs[4] = {left, left + width, left + width, left};
  const float ys[4] = {top, top, top + height, top + height};
  for (int i = 0; i < 4; ++i) {
    record.corners[i].x = xs[i];
    record.corners[i].y = ys[i];
    record.corners[i].z = z;
  }
  return passText(link, system, c, font, position, record);
}

int textLength(System& system, Data* data, int element) {
  int n = 0;
  while (data->getCharAt(system, element, n)) ++n;
  return n;
}
}  // namespace

bool SizeStyle::describe(System& system, FieldVisitor& visitor) {
  return Style::describe(system, visitor) && visitor.visitFloat(&size, "Size constant");
}

bool SizeStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                         const PaintState* link) {
  drawScaled(system, data, element, area, clip, link, false);
  return false;
}

bool SingleLineSizeStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                                   const PaintState* link) {
  drawScaled(system, data, element, area, clip, link, true);
  return false;
}

void SizeStyle::drawScaled(System& system, Data* data, int element, Area& area, const Area* clip,
                           const PaintState* link, bool ellipsis) {
  if (!data) return;
  const float s = size;
  const float right = area.x + area.width;
  const float baseline = area.y + system.getFontHeight(font) * s;
  float pen = area.x;
  auto place = [&](int c, int position) {
    GlyphMetrics m = metricsOf(system, c);
    float left = pen + m.before * s;
    float width = m.width * s;
    if (!drawGlyph(system, link, font, c, position, clip, left, baseline - m.ascent * s, width, m.height * s, area.z))
      return false;
    pen = left + width + m.after * s;
    return true;
  };
  for (int position = 0;; ++position) {
    int c = data->getCharAt(system, element, position);
    if (!c || !place(c, position)) return;
    if (pen >= right) {
      if (ellipsis)
        for (int i = 1; i <= 3 && place('.', position + i); ++i) {
        }
      return;
    }
  }
}

bool RowDistanceStyle::describe(System& system, FieldVisitor& visitor) {
  return Style::describe(system, visitor) && visitor.visitFloat(&rowDistance, "Row distance");
}

bool RowDistanceStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                                const PaintState* link) {
  if (!data) return false;
  const float h = system.getFontHeight(font);
  const float right = area.x + area.width, bottom = area.y + area.height;
  float baseline = area.y + h, pen = area.x;
  for (int position = 0;; ++position) {
    int c = data->getCharAt(system, element, position);
    if (!c) break;
    if (c == 13) {
      pen = area.x;
      continue;
    }
    if (c == 10) {
      baseline += rowDistance;
      if (baseline >= bottom) break;
      continue;
    }
    GlyphMetrics m = metricsOf(system, c);
    float left = pen + m.before;
    if (!drawGlyph(system, link, font, c, position, clip, left, baseline - m.ascent, m.width, m.height, area.z)) break;
    pen = left + m.width + m.after;
    if (pen >= right) {
      pen = area.x;
      baseline += h;
      if (baseline >= bottom) break;
    }
  }
  return false;
}

bool RightAlignedStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                                 const PaintState* link) {
  updateScale(system);
  if (!data) return false;
  const float h = system.getFontHeight(font);
  const float right = area.x + area.width, bottom = area.y + area.height;
  float x = right, baseline = area.y + h;
  for (int i = textLength(system, data, element) - 1; i >= 0; --i) {
    int c = data->getCharAt(system, element, i);
    if (c == 13) {
      x = right;
      continue;
    }
    if (c == 10) {
      baseline += h;
      if (baseline >= bottom) break;
      continue;
    }
    GlyphMetrics m = metricsOf(system, c);
    x -= m.width + m.after;
    float corner[2], y = baseline;
    placeGlyph(corner, m, &x, &y);
    if (!drawGlyph(system, link, font, c, i, clip, corner[0], corner[1], m.width, m.height, area.z)) break;
    x -= m.before;
    if (x < area.x) {
      x = right;
      baseline += h;
      if (baseline >= bottom) break;
    }
  }
  return false;
}

bool CenterAlignedStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                                  const PaintState* link) {
  updateScale(system);
  if (!data) return false;
  const float h = system.getFontHeight(font);
  float baseline = area.y + h, lineWidth = 0;
  int lineStart = 0;
  for (int position = 0;; ++position) {
    int c = data->getCharAt(system, element, position);
    if (c == 13) continue;
    if (c && c != 10) {
      lineWidth += getCharWidth(system, c);
      continue;
    }
    float x = area.x + (area.width - lineWidth) * 0.5f;
    for (int i = lineStart; i < position; ++i) {
      int d = data->getCharAt(system, element, i);
      if (d == 13 || d == 10) continue;
      GlyphMetrics m = metricsOf(system, d);
      x += m.before;
      float corner[2], y = baseline;
      placeGlyph(corner, m, &x, &y);
      if (!drawGlyph(system, link, font, d, i, clip, corner[0], corner[1], m.width, m.height, area.z)) return false;
      x += m.width + m.after;
    }
    if (!c) break;
    lineStart = position + 1;
    lineWidth = 0;
    baseline += h;
  }
  return false;
}

}  // namespace orka::glyx
