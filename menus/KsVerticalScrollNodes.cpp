#include "menus/KsVerticalScrollNodes.h"

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Paint.h"
#include "glyx/Style.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsVerticalScrollNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsVerticalScrollExNode, KsVerticalScrollNode)

namespace {
// Texts are read no further than this; none comes near it.
constexpr int c_maxLength = 1 << 20;

GlyphMetrics metricsOf(System& system, int c, FontHandle font) {
  GlyphMetrics m;
  if (!system.getGlyphMetrics(c, font, m)) m = GlyphMetrics();
  return m;
}
}  // namespace

bool KsVerticalScrollNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &text, "Text") &&
         visitor.visitFont(system, &font, "Font") && visitor.visitFloat(&scrollSpeed, "Scroll speed") &&
         visitor.visitData(system, &speedMultiplier, "Scroll speed multiplier") &&
         visitor.visitData(system, &restartToggle, "Restart toggle");
}

bool KsVerticalScrollNode::update(System& system, NodeState&, Area&, float timeStep) {
  scrollOffset -= scrollSpeed * timeStep * (speedMultiplier ? speedMultiplier->getFloat(system) : 1.0f);
  return true;
}

bool KsVerticalScrollNode::onPreShow(System&, Area&, NodeState&) {
  scrollOffset = 0;
  return false;
}

void KsVerticalScrollNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!text || !font) return;
  paintWith(system, font, area, clip, paint);
}

void KsVerticalScrollNode::paintWith(System& system, FontHandle shown, Area& area, const Area* clip,
                                     PaintState& paint) {
  const float lineHeight = system.getFontHeight(shown);
  const float bottom = area.y + area.height;
  float y = bottom + scrollOffset + lineHeight;
  int lineStart = 0;
  float width = 0;
  bool drawn = false;
  for (int i = 0; i < c_maxLength; ++i) {
    const int c = text->getChar(system, i);
    if (c == 13) continue;
    if (c != 10 && c != 0) {
      const GlyphMetrics m = metricsOf(system, c, shown);
      width += m.before + m.width + m.after;
      continue;
    }
    // Only lines whose pen line is below the area's top are drawn.
    if (y > area.y) {
      drawn = true;
      float x = (area.width - width) * 0.5f + area.x;
      for (int at = lineStart; at < i; ++at) {
        const int d = text->getChar(system, at);
        if (d == 13 || d == 10) continue;
        const GlyphMetrics m = metricsOf(system, d, shown);
        x += m.before;
        QuadRecord record;
        setGlyphQuad(record, clip, x, y - m.ascent, m, area.z);
        if (!passText(&paint, system, d, shown, at, record)) return;
        x += m.width + m.after;
      }
    }
    if (c == 0) break;
    lineStart = i + 1;
    width = 0;
    if (y > bottom) break;
    y += lineHeight;
  }
  if (drawn) return;
  // Every line has passed the top: start over and tell whoever watches.
  scrollOffset = 0;
  if (restartToggle) restartToggle->setFloat(system, restartToggle->getFloat(system) == 0 ? 1.0f : 0.0f);
}

bool KsVerticalScrollExNode::describe(System& system, FieldVisitor& visitor) {
  int32_t version = 1;
  if (!Node::describe(system, visitor) || !visitor.visitInt(&version, "Version <do not edit>")) return false;
  if (version != 1) {
    system.log("KsVerticalScrollExNode: unknown version %d", static_cast<int>(version));
    return false;
  }
  return visitor.visitData(system, &text, "Text") && visitor.visitStyle(system, &style, "Style") &&
         visitor.visitFloat(&scrollSpeed, "Scroll speed") &&
         visitor.visitData(system, &speedMultiplier, "Scroll speed multiplier") &&
         visitor.visitData(system, &restartToggle, "Restart toggle");
}

void KsVerticalScrollExNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!text || !style) return;
  paintWith(system, style->font, area, clip, paint);
}

}  // namespace orka::glyx
