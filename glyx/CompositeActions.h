#pragma once
// Actions that run other actions, move the pointer, swallow the event, or play a sound.
#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/ObjectList.h"

namespace orka::glyx {

// Runs its actions in order until one deals with the event.
class ActionListAction : public Action {
  ORKA_GLYX_CLASS(ActionListAction)
 public:
  ActionListAction();
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area& area, NodeState& state, const EventRecord& record) override;
  ObjectList list;
};

// Runs both actions; true when either dealt with the event.
class SplitAction : public Action {
  ORKA_GLYX_CLASS(SplitAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area& area, NodeState& state, const EventRecord& record) override;
  Action* action1 = nullptr;
  Action* action2 = nullptr;
};

// Moves the pointer; the focus follows it. A missing coordinate stays.
class SetFocusAction : public Action {
  ORKA_GLYX_CLASS(SetFocusAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* x = nullptr;
  Data* y = nullptr;
};

class RemoveEventAction : public Action {
  ORKA_GLYX_CLASS(RemoveEventAction)
 public:
  bool execute(System&, Area&, NodeState&, const EventRecord&) override { return true; }
};

class SoundAction : public Action {
  ORKA_GLYX_CLASS(SoundAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  SoundHandle sound = nullptr;

 protected:
  virtual float volume() const { return 1.0f; }
};

class VolumedSoundAction : public SoundAction {
  ORKA_GLYX_CLASS(VolumedSoundAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float level = 1.0f;

 protected:
  float volume() const override { return level; }
};

}  // namespace orka::glyx
