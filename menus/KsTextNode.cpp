#include "menus/KsTextNode.h"

#include <cmath>
#include <cstring>

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Paint.h"
#include "glyx/Style.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsTextNode, Node)

namespace {

// Texts longer than this are not counted further; none comes near it.
constexpr int c_maxLength = 1 << 20;

// The text's characters, up to its first 0.
void readText(System& system, Data* data, std::vector<int>& out) {
  out.clear();
  for (int n = 0; n < c_maxLength; ++n) {
    const int c = data->getChar(system, n);
    if (!c) break;
    out.push_back(c);
  }
}

// The scale a style takes for its font: that of a ".dif" font, else 1.
float fontScale(System& system, Style& style) {
  const char* name = style.font ? system.getFontName(style.font) : nullptr;
  float scale = name && std::strstr(name, ".dif") ? system.getFontScale(style.font) : 1.0f;
  return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

int truncatedType(float value) {
  if (!std::isfinite(value)) return 0;
  return value >= 1 || value <= -1 ? 1 : 0;
}

}  // namespace

KsTextNode::KsTextNode() : capture(makeQuadOutputCapture(5400, 1)) {}

void KsTextNode::invalidate() {
  if (m_dirty) return;
  if (capture) capture->clear();
  m_dirty = true;
}

bool KsTextNode::describe(System& system, FieldVisitor& visitor) {
  bool ok = Node::describe(system, visitor) && visitor.visitData(system, &text, "String") &&
            visitor.visitStyle(system, &style, "Style") && visitor.visitData(system, &type, "Type");
  invalidate();
  return ok;
}

void KsTextNode::stop() { invalidate(); }

void KsTextNode::onFontsChanged(System&) { invalidate(); }

void KsTextNode::drawOutlined(System& system, Style* shown, Area& area, const Area* clip, PaintState& paint) {
  // Without a style of its own the node outlines with the default style's font.
  if (!shown) shown = system.getDefaultStyle();
  if (!shown) return;
  const Area saved = area;
  area.z = -0.33f;
  shown->drawText(system, text, 0, area, clip, &paint);
  const float l = 1 / fontScale(system, *shown);
  PaintState black;
  black.effect = &m_black;
  black.effectLevel = 1;
  const float offsets[8][2] = {{-l, 0}, {l, 0}, {0, -l}, {0, l}, {l, l}, {l, -l}, {-l, l}, {-l, -l}};
  area.z = -0.55f;
  for (const auto& offset : offsets) {
    area.x = saved.x + offset[0];
    area.y = saved.y + offset[1];
    shown->drawText(system, text, 0, area, clip, &black);
  }
  area.x = saved.x;
  area.y = saved.y;
  area.z = saved.z;
}

void KsTextNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!text || !type) return;
  readText(system, text, m_shown);
  if (m_shown.empty()) {
    m_lastText.clear();
    return;
  }
  // Any change of the text redraws it, of the same length as well.
  if (m_shown != m_lastText) invalidate();
  // Any value of magnitude 1 or more truncates to a non-zero type.
  const bool outlined = truncatedType(type->getFloat(system)) != 0;
  if (m_dirty) {
    m_lastText.swap(m_shown);
    if (capture) capture->begin(system);
    if (outlined) {
      drawOutlined(system, style, area, clip, paint);
    } else {
      Area moved = area;
      moved.y += 1;
      drawDataText(system, style, moved, clip, &paint, text, 0);
    }
    if (capture && capture->end(system) != -1) m_dirty = false;
  }
  if (capture) capture->draw(system);
}

}  // namespace orka::glyx
