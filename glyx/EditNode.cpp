#include "glyx/EditNode.h"

#include <cmath>
#include <cstring>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(EditNode, Node)

namespace {
float snapTo(float value, float scale) { return std::floor(value * scale + 0.5f) / scale; }
}  // namespace

std::string readEditText(System& system, Data& text) {
  std::string value;
  // The whole text: a field writes back what it read, so a cut here would cut the text.
  for (int c; (c = text.getChar(system, static_cast<int>(value.size()))) != 0;)
    value += static_cast<char>(c);
  return value;
}

float glyphAdvance(System& system, FontHandle font, int character) {
  GlyphMetrics m;
  if (!system.getGlyphMetrics(character, font, m)) return 0;
  return m.before + m.width + m.after;
}

void scrollEditView(System& system, FontHandle font, float width, const std::string& value, int cursor,
                    int& firstVisible) {
  if (cursor <= firstVisible) {
    firstVisible = cursor;
    return;
  }
  float room = width;
  for (int i = cursor - 1; i >= firstVisible; --i) {
    room -= glyphAdvance(system, font, static_cast<unsigned char>(value[i]));
    if (room <= 0) {
      firstVisible = i + 1;
      return;
    }
  }
}

void stepEditCharacter(std::string& value, int cursor, bool upwards) {
  if (cursor == static_cast<int>(value.size())) value += upwards ? ' ' : static_cast<char>(64);
  int c = static_cast<unsigned char>(value[cursor]) + (upwards ? -1 : 1);
  if (c < 32) c = 122;
  if (c > 122) c = 32;
  value[cursor] = static_cast<char>(c);
}

bool applyEditKey(std::string& value, int& cursor, int button, unsigned keys, bool& changed) {
  const int length = static_cast<int>(value.size());
  // Stored values can be stale when the data changed under the node.
  if (cursor > length) cursor = length;
  if (cursor < 0) cursor = 0;
  changed = false;
  switch (button) {
    case Leftwards:
      if (cursor > 0) --cursor;
      return true;
    case Rightwards:
      if (cursor < length) ++cursor;
      return true;
    case Delete:
      if (cursor < length) value.erase(cursor, 1), changed = true;
      return true;
    case Backspace:
      if (cursor > 0) value.erase(--cursor, 1), changed = true;
      return true;
    case Home:
    case End:
      if (!(keys & c_homeEndKeys)) return false;
      cursor = button == Home ? 0 : length;
      return true;
    case Upwards:
    case Downwards:
      if (!(keys & c_stepKeys)) return false;
      stepEditCharacter(value, cursor, button == Upwards);
      changed = true;
      return true;
    default:
      return false;
  }
}

void paintEditLine(System& system, PaintState& paint, Area& area, Data& text, FontHandle font, int firstVisible,
                   int cursor, bool showCursor, const EditLineStyle& style) {
  const float lineHeight = system.getFontHeight(font);
  float baseline = area.y + lineHeight;
  float scale = 1;
  if (style.snapToFontScale) {
    const char* name = system.getFontName(font);
    if (name && std::strstr(name, ".dif")) scale = system.getFontScale(font);
    if (scale <= 0) scale = 1;
  }
  auto grid = [&](float value) { return scale != 1 ? snapTo(value, scale) : value; };
  baseline = grid(baseline);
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
    int c = text.getChar(system, position);
    if (!c || (style.stopAtReturn && c == 13)) break;
    if (pen >= area.x + area.width) return;
    GlyphMetrics m;
    if (!system.getGlyphMetrics(c, font, m)) m = GlyphMetrics();
    const float x = grid(pen);
    if (!style.hideGlyphs) {
      QuadRecord quad;
      quad.clip = &area;
      const float xs[4] = {x, x + m.width, x + m.width, x};
      const float top = baseline - m.ascent;
      const float ys[4] = {top, top, top + m.height, top + m.height};
      for (int i = 0; i < 4; ++i) {
        quad.corners[i].x = xs[i];
        quad.corners[i].y = ys[i];
        quad.corners[i].z = area.z;
      }
      if (!passText(&paint, system, c, font, position, quad) && style.stopOnRefusal) return;
    }
    if (position == cursor && showCursor) drawCursor(x);
    pen += m.before + m.width + m.after;
  }
  if (position == cursor && showCursor) drawCursor(grid(pen));
}

bool EditNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitFont(system, &font, "Font") &&
         visitor.visitData(system, &text, "String") && visitor.visitInt(&maxLength, "Max characters(-1 = no limit)");
}

bool EditNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  bool result = Node::update(system, state, area, timeStep);
  blinkTimer += timeStep;
  if (blinkTimer >= 0.4f) blinkTimer = -0.4f;
  return result;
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
  std::string value = readEditText(system, *text);
  bool changed = false;
  applyEditKey(value, cursor, button, c_stepKeys, changed);
  if (firstVisible > cursor) firstVisible = cursor;
  if (changed) text->setString(system, value.c_str());
  scrollEditView(system, font, area.width, value, cursor, firstVisible);
  return true;
}

bool EditNode::onUnicodePress(System& system, Area& area, NodeState&, int character, int, int) {
  if (!editing || !text) return false;
  std::string value = readEditText(system, *text);
  if (cursor > static_cast<int>(value.size()) || cursor < 0) cursor = static_cast<int>(value.size());
  char c = static_cast<char>(character & 0xff);
  // A 0 would end the text where it is inserted.
  if (c == 0) return true;
  value.insert(value.begin() + cursor, c);
  text->setString(system, value.c_str());
  ++cursor;
  scrollEditView(system, font, area.width, value, cursor, firstVisible);
  return true;
}

void EditNode::paint(System& system, NodeState&, Area& area, const Area*, PaintState& paint) {
  if (!text) return;
  paintEditLine(system, paint, area, *text, font, firstVisible, cursor, editing && blinkTimer >= 0);
}

}  // namespace orka::glyx
