#pragma once
// Invisible nodes in a chain that run an action when an event reaches them,
// when a time has passed, or when a filter, a data value or both allow it.
#include "glyx/Data.h"
#include "glyx/Event.h"
#include "glyx/Node.h"

namespace orka::glyx {

// Runs its action for every event, and gives it an Update event per update.
class ActionNode : public Node {
  ORKA_GLYX_CLASS(ActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  Action* action = nullptr;

 protected:
  bool run(System& system, Area& area, NodeState& state, const EventRecord& event);
  bool sendUpdate(System& system, NodeState& state, Area& area, float timeStep);
};

class IfElseEventActionNode : public ActionNode {
  ORKA_GLYX_CLASS(IfElseEventActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  Data* variable = nullptr;
  Action* elseAction = nullptr;
  Event* event = nullptr;
};

// Runs its action once every timeout while it is updated.
class TimeoutActionNode : public ActionNode {
  ORKA_GLYX_CLASS(TimeoutActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  bool handleEvent(System&, Area&, NodeState&, const EventRecord&) override { return false; }
  float elapsed = 0;
  float timeout = 30;
};

// The old filter by kind and value, kept for old menu files.
class CullActionNode : public ActionNode {
  ORKA_GLYX_CLASS(CullActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool read(System& system, IStream& in) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  uint8_t eventKind = 1;
  int32_t eventValue = 1;
};

class CullEventActionNode : public ActionNode {
  ORKA_GLYX_CLASS(CullEventActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  Event* event = nullptr;
};

class CullVariableActionNode : public ActionNode {
  ORKA_GLYX_CLASS(CullVariableActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  Data* variable = nullptr;
};

class CullVariableAndEventActionNode : public ActionNode {
  ORKA_GLYX_CLASS(CullVariableAndEventActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  Data* variable = nullptr;
  Event* event = nullptr;
};

// Runs its action after a timeout without a matching event, and again every
// timeout while none arrives.
class CullEventTimeoutActionNode : public CullEventActionNode {
  ORKA_GLYX_CLASS(CullEventTimeoutActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override;
  float elapsed = 0;
  float timeout = 30;
};

}  // namespace orka::glyx
