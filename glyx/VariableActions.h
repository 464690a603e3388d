#pragma once
// Actions that call a host function or change a data object's value: set,
// copy a text, toggle, step towards a limit, or approach a target over time.
#include "glyx/Data.h"

namespace orka::glyx {

class CallFunctionAction : public Action {
  ORKA_GLYX_CLASS(CallFunctionAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Function* function = nullptr;
};

class CallFunctionVariableAction : public CallFunctionAction {
  ORKA_GLYX_CLASS(CallFunctionVariableAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* result = nullptr;
};

class SetVariableAction : public Action {
  ORKA_GLYX_CLASS(SetVariableAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* variable = nullptr;
  Data* data = nullptr;
};

class SetStringAction : public Action {
  ORKA_GLYX_CLASS(SetStringAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* variable = nullptr;
  Data* data = nullptr;
  static constexpr int c_maxText = 1023;
};

class ToggleVariableAction : public Action {
  ORKA_GLYX_CLASS(ToggleVariableAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* variable = nullptr;
};

class ModifyVariableAction : public Action {
  ORKA_GLYX_CLASS(ModifyVariableAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* variable = nullptr;
  float modifyValue = 0;
  float limitValue = 0;
};

// Moves the variable towards the data's value on Update events, whose value
// is the time step.
class SetVariableSoftAction : public SetVariableAction {
  ORKA_GLYX_CLASS(SetVariableSoftAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord& event) override;
  float speed = 100;

 protected:
  virtual float stepFor(float distance, float timeStep) { return timeStep * speed; }
};

// Slows down within the braking distance along a quarter cosine.
class SetVariableSineAction : public SetVariableSoftAction {
  ORKA_GLYX_CLASS(SetVariableSineAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float brakingDistance = 0;

 protected:
  float stepFor(float distance, float timeStep) override;
};

class SetVariableSinusAction : public SetVariableSineAction {
  ORKA_GLYX_CLASS(SetVariableSinusAction)
 public:
  bool onCreate(System& system) override;
  bool read(System& system, IStream& in) override;
};

class SetVariableArrayAction : public SetVariableAction {
  ORKA_GLYX_CLASS(SetVariableArrayAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* index = nullptr;
};

}  // namespace orka::glyx
