#include "menus/KsEditNode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "glyx/EditNode.h"
#include "glyx/FieldVisitor.h"
#include "engine/core/StringUtil.h"
#include "glyx/System.h"
#include "menus/Clipboard.h"
#include "menus/KsEditData.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsEditNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsEditNodeInt, KsEditNode)

namespace {

constexpr int c_paste = 22;

bool visitEditData(System& system, FieldVisitor& visitor, KsEditData*& field) {
  Data* data = field;
  const bool ok = visitor.visitData(system, &data, "Editbox data", &KsEditData::staticClassInfo());
  field = static_cast<KsEditData*>(data);
  return ok;
}

}  // namespace

// ---- KsEditNode ----

bool KsEditNode::describe(System& system, FieldVisitor& visitor) {
  bool ok = Node::describe(system, visitor) && visitor.visitFont(system, &font, "Font") &&
            visitor.visitData(system, &text, "String") &&
            visitor.visitInt(&maxCharacters, "Max characters(-1 = no limit)") &&
            visitor.visitAction(system, &selectAction, "Select action") && visitEditData(system, visitor, editData);
  bindEditData();
  ok = ok && visitor.visitBool(&editing, "Focus");
  focusOnShow = editing;
  return ok;
}

bool KsEditNode::onPreShow(System& system, Area& area, NodeState& state) {
  // A field that has the focus whenever its page shows (hiding the page ended
  // its editing) takes the typing after the text it holds.
  if (focusOnShow && text) {
    editing = true;
    cursor = static_cast<int>(readEditText(system, *text).size());
    firstVisible = 0;
  }
  return Node::onPreShow(system, area, state);
}

void KsEditNode::bindEditData() {
  if (editData) editData->bind(this);
}

void KsEditNode::stopEditing(System& system) {
  editing = false;
  if (holdsLock) system.unlockPointer();
  holdsLock = false;
}

void KsEditNode::startEditing(System& system) {
  editing = true;
  if (!holdsLock) system.lockPointer();
  holdsLock = true;
}

void KsEditNode::blink(float timeStep) {
  const float threshold = skipAlternate ? 0.8f : 0.4f;
  blinkTimer += timeStep;
  if (blinkTimer >= threshold) blinkTimer = -threshold;
}

void KsEditNode::deliverPending(System& system, Area& area, NodeState& state) {
  const int kind = pendingKind;
  pendingKind = c_noPending;
  if (kind == c_pendingButton) onButtonPress(system, area, state, pendingButton, 1, 1);
  if (kind == c_pendingCharacter) onUnicodePress(system, area, state, pendingCharacter, 1, 1);
}

void KsEditNode::deliverNow(System& system, int kind, int value) {
  NodeState state;
  Area area = lastArea;
  if (kind == c_pendingButton) onButtonPress(system, area, state, value, 1, 1);
  if (kind == c_pendingCharacter) onUnicodePress(system, area, state, value, 1, 1);
}

bool KsEditNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!Node::update(system, state, area, timeStep)) return false;
  lastArea = area;
  blink(timeStep);
  deliverPending(system, area, state);
  return true;
}

bool KsEditNode::pointerInside(System& system, const Area& area) const {
  const Point at = system.getPointerPosition();
  return area.x < at.x && at.x < area.x + area.width && area.y < at.y && at.y < area.y + area.height;
}

void KsEditNode::clampCursor(int length) {
  if (cursor > length) cursor = length;
  if (cursor < 0) cursor = 0;
  if (firstVisible > cursor) firstVisible = cursor;
}

int cursorAtPointer(System& system, FontHandle font, const Area& area, const std::string& value) {
  const float d = std::abs(system.getPointerPosition().x - area.x);
  float taken = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    taken += glyphAdvance(system, font, static_cast<unsigned char>(value[i]));
    if (area.width - taken <= area.width - d) return static_cast<int>(i);
  }
  return static_cast<int>(value.size());
}

void KsEditNode::runSelectAction(System& system, Area& area, NodeState& state) {
  EventRecord press;
  press.kind = ButtonPress;
  press.value = Select;
  press.repeatCount = 1;
  selectAction->execute(system, area, state, press);
}

void KsEditNode::repostSelect(System& system, int repeatCount) { system.buttonPress(Select, 1, repeatCount); }

bool KsEditNode::pressCommon(System& system, Area& area, NodeState& state, int button, int repeatCount,
                             bool& result) {
  if (button == Enter) {
    if (selectAction) {
      runSelectAction(system, area, state);
      stopEditing(system);
      result = false;
      return true;
    }
    return false;  // an editing key that changes nothing
  }
  if (button != Select) return false;
  const bool inside = pointerInside(system, area);
  if (editing && !inside) {
    // Posted again only when the lock kept the press from the other nodes: a
    // field that edits since its page showed holds none, the press reached
    // them already, and a second copy would press what the first one opened
    // (Back, then the main page's current entry).
    const bool kept = holdsLock;
    stopEditing(system);
    onLeaveByPointer(system);
    if (kept) repostSelect(system, repeatCount);
    result = false;
    return true;
  }
  if (!editing) {
    // Outside, the press goes on to the other nodes as it is; posting it
    // again would bring it back here without end.
    if (!inside) {
      result = false;
      return true;
    }
    startEditing(system);
  }
  return false;  // the cursor is placed as an editing key
}

bool KsEditNode::editKey(System& system, const Area& area, int button, bool& changed) {
  std::string value = readEditText(system, *text);
  changed = false;
  if (button == Tab) return true;
  clampCursor(static_cast<int>(value.size()));
  if (button == Select)
    cursor = cursorAtPointer(system, font, area, value);
  else
    applyEditKey(value, cursor, button, c_homeEndKeys, changed);  // any other key changes nothing
  if (changed) text->setString(system, value.c_str());
  scrollEditView(system, font, area.width, value, cursor, firstVisible);
  return true;
}

bool KsEditNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex,
                               int repeatCount) {
  if (inputIndex != 1) return false;
  bool result = false;
  if (pressCommon(system, area, state, button, repeatCount, result)) return result;
  if (!editing || !text) return false;
  bool changed = false;
  const bool handled = editKey(system, area, button, changed);
  if (changed) onKeyEdited(system);
  return handled;
}

bool KsEditNode::onUnicodePress(System& system, Area& area, NodeState& state, int character, int inputIndex,
                                int repeatCount) {
  (void)state, (void)inputIndex, (void)repeatCount;
  if (!editing || !text) return false;
  if (character == 13 || character == 27 || character > 256) return false;
  if (character == c_paste) {
    // The clipboard is read once and typed in one pass: a paste character in
    // it is dropped with the other control characters, so nothing re-enters.
    const bool skipping = skipAlternate;
    skipAlternate = false;
    insertCharacters(system, area, tes2::utf8ToCodePage1252Line(menus::getClipboardText()));
    skipAlternate = skipping;
    return false;
  }
  if (skipAlternate && alternateToggle) {
    alternateToggle = false;
    return false;
  }
  // A 0 would end the text where it is inserted.
  if ((character & 0xff) == 0) return false;
  return insertCharacters(system, area, std::string(1, static_cast<char>(character & 0xff))) > 0;
}

int KsEditNode::insertCharacters(System& system, const Area& area, const std::string& typed) {
  std::string value = readEditText(system, *text);
  const int length = static_cast<int>(value.size());
  clampCursor(length);
  float width = 0;
  if (widthLimit)
    for (char each : value) width += glyphAdvance(system, font, static_cast<unsigned char>(each));
  std::string accepted;
  for (char c : typed) {
    if (c == 0) continue;
    if (maxCharacters >= 1 && length + static_cast<int>(accepted.size()) + 1 > maxCharacters) break;
    if (widthLimit) {
      const float advance = glyphAdvance(system, font, static_cast<unsigned char>(c));
      if (area.width - (width + advance) <= 0) break;
      width += advance;
    }
    accepted += c;
    alternateToggle = !alternateToggle;
  }
  if (accepted.empty()) return 0;
  value.insert(static_cast<size_t>(cursor), accepted);
  text->setString(system, value.c_str());
  const int written = static_cast<int>(readEditText(system, *text).size());
  if (written != length) {
    cursor += std::max(0, std::min(written - length, static_cast<int>(accepted.size())));
    scrollEditView(system, font, area.width, value, cursor, firstVisible);
  }
  return static_cast<int>(accepted.size());
}

bool KsEditNode::onPostHide(System& system, Area& area, NodeState& state) {
  stopEditing(system);
  return Node::onPostHide(system, area, state);
}

void KsEditNode::paint(System& system, NodeState&, Area& area, const Area*, PaintState& paint) {
  if (!text) return;
  EditLineStyle style;
  style.snapToFontScale = true;
  style.stopAtReturn = true;
  style.stopOnRefusal = true;
  style.hideGlyphs = editData && editData->hideText;
  paintEditLine(system, paint, area, *text, font, firstVisible, cursor, editing && blinkTimer >= 0, style);
}

// ---- KsEditNodeInt ----

bool KsEditNodeInt::describe(System& system, FieldVisitor& visitor) {
  bool ok = Node::describe(system, visitor) && visitor.visitFont(system, &font, "Font") &&
            visitor.visitData(system, &number, "Int") && visitor.visitData(system, &text, "String") &&
            visitor.visitInt(&minValue, "Min value (-1 = no limit)") &&
            visitor.visitInt(&maxValue, "Max value (-1 = no limit)") &&
            visitor.visitAction(system, &selectAction, "Select action") && visitEditData(system, visitor, editData);
  bindEditData();
  return ok && visitor.visitBool(&editing, "Focus");
}

void KsEditNodeInt::setText(System& system, int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  text->setString(system, buffer);
}

int KsEditNodeInt::textValue(System& system) const {
  const std::string value = readEditText(system, *text);
  if (value.empty()) return minValue == -1 ? 0 : minValue;
  // Digits only reach the text from here; a longer run than an int holds saturates.
  const long parsed = std::strtol(value.c_str(), nullptr, 10);
  return parsed > INT32_MAX ? INT32_MAX : parsed < INT32_MIN ? INT32_MIN : static_cast<int>(parsed);
}

void KsEditNodeInt::numberFromText(System& system) {
  if (!number) return;
  const int value = textValue(system);
  number->setFloat(system, static_cast<float>(value));
  lastValue = number->getFloat(system);
}

bool KsEditNodeInt::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!Node::update(system, state, area, timeStep)) return false;
  blink(timeStep);
  deliverPending(system, area, state);
  if (!number || !text) return true;
  auto current = [&] { return static_cast<int>(number->getFloat(system)); };
  if (needsRefresh) {
    setText(system, current());
    needsRefresh = false;
  }
  if (editing) return true;
  if (number->getFloat(system) != lastValue) setText(system, current());
  lastValue = number->getFloat(system);
  if (minValue == -1 && maxValue == -1) return true;
  int value = current();
  if (minValue != -1 && value < minValue) value = minValue;
  if (maxValue != -1 && value > maxValue) value = maxValue;
  number->setFloat(system, static_cast<float>(value));
  if (maxValue != -1 && textValue(system) > maxValue) setText(system, maxValue);
  return true;
}

void KsEditNodeInt::onLeaveByPointer(System& system) {
  if (text && readEditText(system, *text).empty()) setText(system, minValue == -1 ? 0 : minValue);
}

bool KsEditNodeInt::onUnicodePress(System& system, Area& area, NodeState&, int character, int, int) {
  if (!editing || !text) return false;
  if (character < '0' || character > '9') return false;
  if (skipAlternate && alternateToggle) {
    alternateToggle = false;
    return false;
  }
  std::string value = readEditText(system, *text);
  const int length = static_cast<int>(value.size());
  if (maxDigits >= 1 && length + 1 > maxDigits) return false;
  clampCursor(length);
  value.insert(value.begin() + cursor, static_cast<char>(character));
  alternateToggle = !alternateToggle;
  text->setString(system, value.c_str());
  numberFromText(system);
  if (static_cast<int>(readEditText(system, *text).size()) != length) {
    ++cursor;
    scrollEditView(system, font, area.width, value, cursor, firstVisible);
  }
  return true;
}

void KsEditNodeInt::paint(System& system, NodeState&, Area& area, const Area*, PaintState& paint) {
  if (!text) return;
  paintEditLine(system, paint, area, *text, font, firstVisible, cursor, editing && blinkTimer >= 0);
}

}  // namespace orka::glyx
