#include "menus/KsEditNodeNew.h"

#include <string>

#include "glyx/EditNode.h"
#include "glyx/FieldVisitor.h"
#include "glyx/System.h"
#include "menus/KsEditNode.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsEditNodeNew, Node)

bool KsEditNodeNew::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitFont(system, &font, "Font") &&
         visitor.visitData(system, &text, "String") &&
         visitor.visitInt(&maxCharacters, "Max characters(-1 = no limit)") && visitor.visitInt(&index, "Index") &&
         visitor.visitInt(&maxIndex, "Max index") && visitor.visitData(system, &currentIndex, "Current index");
}

int KsEditNodeNew::current(System& system) const {
  return currentIndex ? static_cast<int>(currentIndex->getFloat(system)) : 0;
}

void KsEditNodeNew::stopEditing(System& system) {
  if (!editing) return;
  editing = false;
  system.unlockPointer();
}

bool KsEditNodeNew::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!Node::update(system, state, area, timeStep)) return false;
  blinkTimer += timeStep;
  if (blinkTimer >= 0.4f) blinkTimer = -0.4f;
  if (resetPending) {
    if (currentIndex) currentIndex->setFloat(system, 0);
    resetPending = false;
  }
  const int active = current(system);
  if (index != 0 && active != 0) {
    if (active == index && !editing) {
      const Point at = system.getPointerPosition();
      savedPointerX = at.x, savedPointerY = at.y;
      float x = area.x + area.width / 2, y = area.y + area.height / 2;
      system.clampPointer(&x, &y);
      system.setPointerPosition(x, y);
      autoActivated = true;
      system.buttonPress(Select, 0, 1);
    } else if (active != index && editing) {
      stopEditing(system);
    }
  }
  if (restorePointer) {
    float x = savedPointerX, y = savedPointerY;
    system.clampPointer(&x, &y);
    system.setPointerPosition(x, y);
    restorePointer = false;
  }
  return true;
}

bool KsEditNodeNew::onButtonPress(System& system, Area& area, NodeState&, int button, int inputIndex,
                                  int repeatCount) {
  if (inputIndex != 1) return false;
  if (button == Select) {
    if (editing) {
      stopEditing(system);
      system.buttonPress(Select, 1, repeatCount);
      if (index != 0 && currentIndex) currentIndex->setFloat(system, 0);
      return false;
    }
    const Point at = system.getPointerPosition();
    if (!(area.x < at.x && at.x < area.x + area.width && area.y < at.y && at.y < area.y + area.height)) return false;
    editing = true;
    system.lockPointer();
    if (index != 0 && currentIndex) currentIndex->setFloat(system, static_cast<float>(index));
    if (!text) return true;
    const std::string value = readEditText(system, *text);
    if (autoActivated) {
      cursor = static_cast<int>(value.size());
      restorePointer = true;
      autoActivated = false;
    } else {
      cursor = cursorAtPointer(system, font, area, value);
    }
    scrollEditView(system, font, area.width, value, cursor, firstVisible);
    return true;
  }
  if (button == Tab) {
    if (index == 0 || !currentIndex || maxIndex == 0) return false;
    int next = current(system) + 1;
    if (next > maxIndex) next = 1;
    currentIndex->setFloat(system, static_cast<float>(next));
    return true;
  }
  if (!editing || !text) return false;
  std::string value = readEditText(system, *text);
  bool changed = false;
  if (!applyEditKey(value, cursor, button, c_homeEndKeys | c_stepKeys, changed)) return false;
  if (firstVisible > cursor) firstVisible = cursor;
  if (changed) text->setString(system, value.c_str());
  scrollEditView(system, font, area.width, value, cursor, firstVisible);
  return true;
}

bool KsEditNodeNew::onUnicodePress(System& system, Area& area, NodeState&, int character, int, int) {
  if (!editing || !text || character == 13) return false;
  std::string value = readEditText(system, *text);
  const int length = static_cast<int>(value.size());
  if (maxCharacters >= 1 && length + 1 > maxCharacters) return false;
  const char c = static_cast<char>(character & 0xff);
  // A 0 would end the text where it is inserted.
  if (c == 0) return false;
  if (cursor > length || cursor < 0) cursor = length;
  value.insert(value.begin() + cursor, c);
  text->setString(system, value.c_str());
  ++cursor;
  scrollEditView(system, font, area.width, value, cursor, firstVisible);
  return true;
}

void KsEditNodeNew::paint(System& system, NodeState&, Area& area, const Area*, PaintState& paint) {
  if (!text) return;
  paintEditLine(system, paint, area, *text, font, firstVisible, cursor, editing && blinkTimer >= 0);
}

}  // namespace orka::glyx
