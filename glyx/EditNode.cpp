#include "glyx/EditNode.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(EditNode, Node)

namespace {
// Texts longer than this are not edited further; it bounds the text read back.
constexpr int c_maxEditText = 4096;
}  // namespace

bool EditNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitFont(system, &font, "Font") &&
         visitor.visitData(system, &text, "String") && visitor.visitInt(&maxLength, "Max characters(-1 = no limit)");
}

std::string EditNode::currentText(System& system) const {
  std::string value;
  for (int c; value.size() < c_maxEditText && (c = text->getChar(system, static_cast<int>(value.size()))) != 0;)
    value += static_cast<char>(c);
  return value;
}

float EditNode::charWidth(System& system, int character) const {
  GlyphMetrics m;
  if (!system.getGlyphMetrics(character, font, m)) return 0;
  return m.before + m.width + m.after;
}

bool EditNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  bool result = Node::update(system, state, area, timeStep);
  blinkTimer += timeStep;
  if (blinkTimer >= 0.4f) blinkTimer = -0.4f;
  return result;
}

void EditNode::scrollToCursor(System& system, const Area& area, const std::string& value) {
  if (cursor <= firstVisible) {
    firstVisible = cursor;
    return;
  }
  float room = area.width;
  for (int i = cursor - 1; i >= firstVisible; --i) {
    room -= charWidth(system, static_cast<unsigned char>(value[i]));
    if (room <= 0) {
      firstVisible = i + 1;
      return;
    }
  }
}

bool EditNode::onButtonPress(System& system, Area& area, NodeState&, int button, int inputIndex, int) {
  if (inputIndex != 1) return false;
  if (button == Select) {
    if (editing) {
      editing = false;
      system.unlockPointer();
      return false;
    }
    editing = true;
    system.lockPointer();
  }
  if (!editing || !text) return false;
  std::string value = currentText(system);
  const int length = static_cast<int>(value.size());
  // Stored values can be stale when the data changed under the node.
  if (cursor > length) cursor = length;
  if (cursor < 0) cursor = 0;
  if (firstVisible > cursor) firstVisible = cursor;
  bool changed = false;
  switch (button) {
    case Leftwards:
      if (cursor > 0) --cursor;
      break;
    case Rightwards:
      if (cursor < length) ++cursor;
      break;
    case Upwards:
    case Downwards: {
      if (cursor == length) value += button == Upwards ? ' ' : static_cast<char>(64);
      int c = static_cast<unsigned char>(value[cursor]) + (button == Upwards ? -1 : 1);
      if (c < 32) c = 122;
      if (c > 122) c = 32;
      value[cursor] = static_cast<char>(c);
      changed = true;
      break;
    }
    case Delete:
      if (cursor < length) {
        value.erase(cursor, 1);
        changed = true;
      }
      break;
    case Backspace:
      if (cursor > 0) {
        value.erase(--cursor, 1);
        changed = true;
      }
      break;
    default:
      break;
  }
  if (changed) text->setString(system, value.c_str());
  scrollToCursor(system, area, value);
  return true;
}

bool EditNode::onUnicodePress(System& system, Area& area, NodeState&, int character, int, int) {
  if (!editing || !text) return false;
  std::string value = currentText(system);
  if (cursor > static_cast<int>(value.size()) || cursor < 0) cursor = static_cast<int>(value.size());
  char c = static_cast<char>(character & 0xff);
  // A 0 would end the text where it is inserted.
  if (c == 0) return true;
  value.insert(value.begin() + cursor, c);
  text->setString(system, value.c_str());
  ++cursor;
  scrollToCursor(system, area, value);
  return true;
}

void EditNode::paint(System& system, NodeState&, Area& area, const Area*, PaintState& paint) {
  if (!text) return;
  const float lineHeight = system.getFontHeight(font);
  const float baseline = area.y + lineHeight;
  const bool showCursor = editing && blinkTimer >= 0;
  auto drawCursor = [&](float x) {
    QuadRecord quad;
    const float xs[4] = {x, x + 2, x + 2, x};
    const float ys[4] = {baseline - lineHeight, baseline - lineHeight, baseline, baseline};
    for (int i = 0; i < 4; ++i) {
      quad.corners[i].x = xs[i];
      quad.corners[i].y = ys[i];
      quad.corners[i].z = area.z;
    }
    system.drawPicture(nullptr, quad);
  };
  float pen = area.x;
  int position = firstVisible < 0 ? 0 : firstVisible;
  for (;; ++position) {
    int c = text->getChar(system, position);
    if (!c) break;
    if (pen >= area.x + area.width) return;
    GlyphMetrics m;
    if (!system.getGlyphMetrics(c, font, m)) m = GlyphMetrics();
    QuadRecord quad;
    quad.clip = &area;
    const float xs[4] = {pen, pen + m.width, pen + m.width, pen};
    const float top = baseline - m.ascent;
    const float ys[4] = {top, top, top + m.height, top + m.height};
    for (int i = 0; i < 4; ++i) {
      quad.corners[i].x = xs[i];
      quad.corners[i].y = ys[i];
      quad.corners[i].z = area.z;
    }
    passText(&paint, system, c, font, position, quad);
    if (position == cursor && showCursor) drawCursor(pen);
    pen += m.before + m.width + m.after;
  }
  if (position == cursor && showCursor) drawCursor(pen);
}

}  // namespace orka::glyx
