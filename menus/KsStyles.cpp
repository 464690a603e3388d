#include "menus/KsStyles.h"

#include "glyx/Data.h"
#include "glyx/Node.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsStyle, Style)
ORKA_GLYX_DEFINE_CLASS(KsStyle2, Style)
ORKA_GLYX_DEFINE_CLASS(KsLeftOutlineStyle, Style)
ORKA_GLYX_DEFINE_CLASS(KsCenterStyle, Style)
ORKA_GLYX_DEFINE_CLASS(KsOutlineStyle, Style)

namespace {

constexpr int c_lineFeed = 10, c_carriageReturn = 13, c_space = 32;

// One drawing pass of a style over one text element.
class GlyphPen {
 public:
  GlyphPen(Style& style, System& system, Data* data, int element, const Area& area, const Area* clip,
           const PaintState* link, bool snap, bool outline)
      : m_style(style), m_system(system), m_data(data), m_element(element), m_area(area), m_clip(clip),
        m_link(link), m_snap(snap), m_outline(outline) {
    lineHeight = system.getFontHeight(style.font);
    x = area.x;
    y = area.y + lineHeight;
  }

  int at(int position) { return m_data->getCharAt(m_system, m_element, position); }
  float advance(int c) { return m_style.getCharWidth(m_system, c); }

  // False when the effect chain refuses the glyph; the text then ends.
  bool draw(int c, int position) {
    GlyphMetrics m;
    if (!m_system.getGlyphMetrics(c, m_style.font, m)) m = GlyphMetrics();
    x += m.before;
    float corner[2] = {x, y - m.ascent};
    if (m_snap) {
      float baseline = y;
      m_style.placeGlyph(corner, m, &x, &baseline);
    }
    QuadRecord record;
    setGlyphQuad(record, m_clip, corner[0], corner[1], m, m_area.z);
    if (m_outline) {
      // Opaque texels only, depth tested and written: no sorting needed.
      record.blendEnabled = 0;
      record.alphaTestFunction = 6;
      record.depthFunction = 2;
    }
    if (!passText(m_link, m_system, c, m_style.font, position, record)) return false;
    x += m.width + m.after;
    return true;
  }

  float lineHeight = 0;
  float x = 0, y = 0;

 private:
  Style& m_style;
  System& m_system;
  Data* m_data;
  int m_element;
  const Area& m_area;
  const Area* m_clip;
  const PaintState* m_link;
  bool m_snap, m_outline;
};

// Left-aligned: a word that would reach the right edge moves to the next
// line, a glyph that reaches it ends its line; the bottom edge ends the text.
void drawLeftAligned(GlyphPen& pen, const Area& area, float lineFactor) {
  const float right = area.x + area.width, bottom = area.y + area.height;
  auto newLine = [&] {
    pen.x = area.x;
    pen.y += lineFactor * pen.lineHeight;
    return pen.y < bottom;
  };
  for (int position = 0;; ++position) {
    const int c = pen.at(position);
    if (!c) return;
    if (c == c_carriageReturn || c == c_lineFeed) {
      if (!newLine()) return;
      continue;
    }
    if (c == c_space) {
      bool fits = true;
      float sum = pen.x;
      for (int next = position + 1;; ++next) {
        const int d = pen.at(next);
        if (!d) break;
        sum += pen.advance(d);
        if (sum >= right) {
          fits = false;
          break;
        }
        if (d == c_space || d == c_carriageReturn || d == c_lineFeed) break;
      }
      if (!fits) {
        if (!newLine()) return;
        continue;
      }
    }
    if (!pen.draw(c, position)) return;
    if (pen.x >= right && !newLine()) return;
  }
}

// Centred lines, 1.5 line heights apart, never limited by the bottom edge.
// With word breaks a line ends at the space before the word that would push
// its centred start left of the area; that space leads the next line, drawn
// but not counted in its width.
void drawCentred(GlyphPen& pen, const Area& area, bool breakWords) {
  int lineStart = 0, measureFrom = 0;
  for (;;) {
    float width = 0;
    int end = measureFrom;
    bool atEnd = false;
    for (;; ++end) {
      const int c = pen.at(end);
      if (!c) {
        atEnd = true;
        break;
      }
      if (c == c_carriageReturn) continue;
      if (c == c_lineFeed) break;
      if (c != c_space || !breakWords) {
        width += pen.advance(c);
        continue;
      }
      float withWord = width;
      for (int next = end + 1;; ++next) {
        const int d = pen.at(next);
        if (!d || d == c_space || d == c_lineFeed) break;
        withWord += pen.advance(d);
      }
      if ((area.width - withWord) * 0.5f + area.x < area.x + 1) break;
      width += pen.advance(c);
    }
    pen.x = (area.width - width) * 0.5f + area.x;
    for (int position = lineStart; position < end; ++position) {
      const int c = pen.at(position);
      if (c == c_carriageReturn || c == c_lineFeed) continue;
      if (!pen.draw(c, position)) return;
    }
    if (atEnd) return;
    pen.y += 1.5f * pen.lineHeight;
    lineStart = end;
    measureFrom = end + 1;
  }
}

}  // namespace

bool KsStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                       const PaintState* link) {
  if (!data) return false;
  updateScale(system);
  GlyphPen pen(*this, system, data, element, area, clip, link, true, false);
  drawLeftAligned(pen, area, 1.5f);
  return true;
}

bool KsStyle2::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                        const PaintState* link) {
  if (!data) return false;
  GlyphPen pen(*this, system, data, element, area, clip, link, false, false);
  drawLeftAligned(pen, area, 1.25f);
  return true;
}

bool KsLeftOutlineStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                                  const PaintState* link) {
  if (!data) return false;
  updateScale(system);
  GlyphPen pen(*this, system, data, element, area, clip, link, true, true);
  drawLeftAligned(pen, area, 1.5f);
  return true;
}

bool KsCenterStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                             const PaintState* link) {
  if (!data) return false;
  updateScale(system);
  GlyphPen pen(*this, system, data, element, area, clip, link, true, false);
  drawCentred(pen, area, true);
  return true;
}

bool KsOutlineStyle::drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                              const PaintState* link) {
  if (!data) return false;
  updateScale(system);
  GlyphPen pen(*this, system, data, element, area, clip, link, true, true);
  drawCentred(pen, area, false);
  return true;
}

}  // namespace orka::glyx
