#include "glyx/CompositeActions.h"

#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(ActionListAction, Action)
ORKA_GLYX_DEFINE_CLASS(SplitAction, Action)
ORKA_GLYX_DEFINE_CLASS(SetFocusAction, Action)
ORKA_GLYX_DEFINE_CLASS(RemoveEventAction, Action)
ORKA_GLYX_DEFINE_CLASS(SoundAction, Action)
ORKA_GLYX_DEFINE_CLASS(VolumedSoundAction, SoundAction)

ActionListAction::ActionListAction() : list(&Action::staticClassInfo()) {}

bool ActionListAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitList(system, &list, "Action list");
}

bool ActionListAction::execute(System& system, Area& area, NodeState& state, const EventRecord& record) {
  for (auto at = list.first(); at; at = ObjectList::next(at)) {
    // setObjectAt does not check the class: skip what is not an action.
    Object* object = ObjectList::objectAt(at);
    if (!object || !isDerivedFrom(object->getClassInfo(), &Action::staticClassInfo())) continue;
    if (static_cast<Action*>(object)->execute(system, area, state, record)) return true;
  }
  return false;
}

bool SplitAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitAction(system, &action1, "Action 1") &&
         visitor.visitAction(system, &action2, "Action 2");
}

bool SplitAction::execute(System& system, Area& area, NodeState& state, const EventRecord& record) {
  bool first = action1 && action1->execute(system, area, state, record);
  bool second = action2 && action2->execute(system, area, state, record);
  return first || second;
}

bool SetFocusAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitData(system, &x, "x") && visitor.visitData(system, &y, "y");
}

bool SetFocusAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  Point at = system.getPointerPosition();
  if (x) at.x = x->getFloat(system);
  if (y) at.y = y->getFloat(system);
  system.setPointerPosition(at.x, at.y);
  return false;
}

bool SoundAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitSound(system, &sound, "Sound");
}

bool SoundAction::execute(System& system, Area&, NodeState&, const EventRecord&) {
  if (sound) system.playSound(sound, volume());
  return false;
}

bool VolumedSoundAction::describe(System& system, FieldVisitor& visitor) {
  return Action::describe(system, visitor) && visitor.visitSound(system, &sound, "Sound") &&
         visitor.visitFloat(&level, "Volume (0-1)");
}

}  // namespace orka::glyx
