#include "glyx/EventFilters.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(TypeEvent, Event)
ORKA_GLYX_DEFINE_CLASS(ButtonEvent, TypeEvent)
ORKA_GLYX_DEFINE_CLASS(ExtendedButtonEvent, TypeEvent)
ORKA_GLYX_DEFINE_CLASS(AnyKeyEvent, Event)
ORKA_GLYX_DEFINE_CLASS(CharacterEvent, Event)
ORKA_GLYX_DEFINE_CLASS(ActionFunction, Function)

namespace {
const char* nameOfButtonEventType(int value) {
  return value >= ButtonPress && value <= ButtonReleaseOutside ? nameOfEventType(value) : nullptr;
}

const char* nameOfKeyPhase(int value) {
  switch (value) {
    case AnyKeyEvent::Pressed: return "pressed";
    case AnyKeyEvent::Released: return "released";
    case AnyKeyEvent::ReleasedOutside: return "released outside";
    default: return nullptr;
  }
}

bool describeButton(System& system, FieldVisitor& visitor, int32_t* kind, int32_t* button) {
  return visitor.visitEnum(kind, nameOfButtonEventType, nameOfButtonEventType, "Event type") &&
         visitor.visitEnum(button, nameOfButton, nameOfButton, "Button type");
}

bool buttonMatches(const EventRecord& event, int32_t kind, int32_t button) {
  return event.kind == kind && event.value == static_cast<float>(button);
}
}  // namespace

bool TypeEvent::describe(System& system, FieldVisitor& visitor) {
  return Event::describe(system, visitor) && visitor.visitEnum(&kind, nameOfEventType, nameOfEventType, "Event type");
}

bool TypeEvent::matches(System& system, const EventRecord& event) {
  return Event::matches(system, event) && event.kind == kind;
}

bool ButtonEvent::describe(System& system, FieldVisitor& visitor) {
  return Event::describe(system, visitor) && describeButton(system, visitor, &kind, &button);
}

bool ButtonEvent::matches(System& system, const EventRecord& event) {
  return Event::matches(system, event) && buttonMatches(event, kind, button);
}

bool ExtendedButtonEvent::describe(System& system, FieldVisitor& visitor) {
  return Event::describe(system, visitor) && describeButton(system, visitor, &kind, &button) &&
         visitor.visitInt(&repeatCount, "Repeat count");
}

bool ExtendedButtonEvent::matches(System& system, const EventRecord& event) {
  return Event::matches(system, event) && buttonMatches(event, kind, button) &&
         event.repeatCount == static_cast<float>(repeatCount);
}

bool AnyKeyEvent::describe(System& system, FieldVisitor& visitor) {
  return Event::describe(system, visitor) && visitor.visitEnum(&phase, nameOfKeyPhase, nameOfKeyPhase, "Event type");
}

bool AnyKeyEvent::matches(System& system, const EventRecord& event) {
  if (!Event::matches(system, event)) return false;
  switch (phase) {
    case Pressed: return event.kind == ButtonPress || event.kind == UnicodePress;
    case Released: return event.kind == ButtonRelease || event.kind == UnicodeRelease;
    case ReleasedOutside: return event.kind == ButtonReleaseOutside || event.kind == UnicodeReleaseOutside;
    default: return false;
  }
}

bool CharacterEvent::describe(System& system, FieldVisitor& visitor) {
  return Event::describe(system, visitor) && visitor.visitInt(&character, "Character");
}

bool CharacterEvent::matches(System& system, const EventRecord& event) {
  return Event::matches(system, event) && event.kind == UnicodePress &&
         event.value == static_cast<float>(character);
}

bool ActionFunction::describe(System& system, FieldVisitor& visitor) {
  return Function::describe(system, visitor) && visitor.visitAction(system, &action, "Action");
}

bool ActionFunction::call(System& system) {
  if (!action) return true;
  EventRecord select;
  select.kind = ButtonPress;
  select.value = Select;
  select.repeatCount = 1;
  action->execute(system, system.getArea(), system.getOwnState(), select);
  return true;
}

}  // namespace orka::glyx
