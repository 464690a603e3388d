#include "glyx/Event.h"

#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"
#include "glyx/Paint.h"
#include "glyx/Release.h"
#include "glyx/System.h"

namespace orka::glyx {

namespace {
const char* const g_eventTypeNames[] = {
    "No event",     "ButtonPress", "ButtonRelease", "ButtonReleaseOutside", "UnicodePress",
    "UnicodeRelease", "UnicodeReleaseOutside", "GainFocus", "LostFocus", "PointerIn",
    "PointerOut",   "PointerMove", "PointerMoveOut", "PreShow", "PostShow",
    "PreHide",      "PostHide",    "PreWaitShow",   "PreWaitHide", "Quit",
    "Disable",      "Enable",      "Update"};
const char* const g_buttonNames[] = {
    "No button", "Select", "Cancel",   "Back",   "Edit",      "Leftwards", "Upwards",
    "Rightwards", "Downwards", "Home", "End",    "PageUp",    "PageDown",  "Insert",
    "Delete",    "Backspace", "Tab",   "Start",  "Enter",     "Scroll up", "Scroll down"};

template <size_t N>
const char* nameIn(const char* const (&table)[N], int value) {
  return value >= 0 && static_cast<size_t>(value) < N ? table[value] : nullptr;
}
}  // namespace

const char* nameOfEventType(int value) { return nameIn(g_eventTypeNames, value); }
const char* nameOfButton(int value) { return nameIn(g_buttonNames, value); }

ORKA_GLYX_DEFINE_CLASS(Event, Object)
ORKA_GLYX_DEFINE_CLASS(Pointer, Object)

bool Event::describe(System& system, FieldVisitor& visitor) {
  return Object::describe(system, visitor) && visitor.visitUbyte(&inputIndex, "Input index (0 == all indexes)");
}

bool Event::matches(System&, const EventRecord& event) {
  return inputIndex == 0 || inputIndex == event.inputIndex;
}

Pointer::~Pointer() = default;

bool Pointer::visitOwned(System& system, FieldVisitor& visitor) {
  return Object::visitOwned(system, visitor) && visitor.visitNode(system, &m_cursor, "Cursor node");
}

void Pointer::setCursorNode(System& system, Node* node) {
  Object* old = m_cursor;
  m_cursor = nullptr;
  releaseReference(system, &old);
  m_cursor = node;
}

namespace {
Area cursorArea(System& system, const Pointer& pointer) {
  Point at = system.getPointerPosition();
  return {at.x, at.y, pointer.cursorWidth, pointer.cursorHeight, 0};
}
}  // namespace

bool Pointer::paint(System& system) {
  if (!m_cursor) return true;
  NodeState state;
  Area area = cursorArea(system, *this);
  PaintState paint;
  m_cursor->paintChain(system, state, area, nullptr, paint);
  return true;
}

bool Pointer::update(System& system, float timeStep) {
  system.setPreviousPointerPosition(system.getPointerPosition());
  if (!m_cursor) return true;
  NodeState state;
  Area area = cursorArea(system, *this);
  return m_cursor->updateChain(system, state, area, timeStep);
}

bool Pointer::setPosition(System& system, float x, float y) {
  system.clampPointer(&x, &y);
  system.setCurrentPointerPosition({x, y});
  return true;
}

bool Pointer::buttonPress(System& system, int button, int inputIndex, int repeatCount) {
  system.queueInput(ButtonPress, inputIndex, static_cast<float>(button), static_cast<float>(repeatCount), 0);
  return true;
}

bool Pointer::buttonRelease(System& system, int button, int inputIndex) {
  system.queueInput(ButtonRelease, inputIndex, static_cast<float>(button), 0, 0);
  return true;
}

bool Pointer::unicodePress(System& system, int character, int inputIndex, int repeatCount) {
  system.queueInput(UnicodePress, inputIndex, static_cast<float>(character), static_cast<float>(repeatCount), 0);
  return true;
}

bool Pointer::unicodeRelease(System& system, int character, int inputIndex) {
  system.queueInput(UnicodeRelease, inputIndex, static_cast<float>(character), 0, 0);
  return true;
}

}  // namespace orka::glyx
