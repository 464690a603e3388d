#pragma once
// Event filters that add the event kind, the button and the repeat count to
// the input-index test of Event, and a named function that runs an action.
#include "glyx/Data.h"
#include "glyx/Event.h"

namespace orka::glyx {

class TypeEvent : public Event {
  ORKA_GLYX_CLASS(TypeEvent)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool matches(System& system, const EventRecord& event) override;
  int32_t kind = ButtonPress;
};

class ButtonEvent : public TypeEvent {
  ORKA_GLYX_CLASS(ButtonEvent)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool matches(System& system, const EventRecord& event) override;
  int32_t button = Select;
};

class ExtendedButtonEvent : public TypeEvent {
  ORKA_GLYX_CLASS(ExtendedButtonEvent)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool matches(System& system, const EventRecord& event) override;
  int32_t button = Select;
  int32_t repeatCount = 1;
};

class AnyKeyEvent : public Event {
  ORKA_GLYX_CLASS(AnyKeyEvent)
 public:
  enum Phase : int32_t { Pressed = 1, Released = 2, ReleasedOutside = 3 };
  bool describe(System& system, FieldVisitor& visitor) override;
  bool matches(System& system, const EventRecord& event) override;
  int32_t phase = Pressed;
};

// A typed character's press: the menus' keyboard way back listens for Escape
// (27), which no button stands for alone.
class CharacterEvent : public Event {
  ORKA_GLYX_CLASS(CharacterEvent)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool matches(System& system, const EventRecord& event) override;
  int32_t character = 27;
};

class ActionFunction : public Function {
  ORKA_GLYX_CLASS(ActionFunction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  // Runs the action as a Select press on the System's own area and state.
  bool call(System& system) override;
  Action* action = nullptr;
};

}  // namespace orka::glyx
