#include "glyx/ActionNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(ActionNode, Node)
ORKA_GLYX_DEFINE_CLASS(IfElseEventActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(TimeoutActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(CullActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(CullEventActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(CullVariableActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(CullVariableAndEventActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(CullEventTimeoutActionNode, CullEventActionNode)

namespace {
bool isZero(System& system, Data* variable) { return variable && variable->getFloat(system) == 0; }
bool matches(System& system, Event* filter, const EventRecord& event) {
  return filter && filter->matches(system, event);
}
}  // namespace

bool ActionNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitAction(system, &action, "Action");
}

bool ActionNode::run(System& system, Area& area, NodeState& state, const EventRecord& event) {
  return action && action->execute(system, area, state, event);
}

bool ActionNode::sendUpdate(System& system, NodeState& state, Area& area, float timeStep) {
  Node::update(system, state, area, timeStep);
  EventRecord tick;
  tick.kind = Update;
  tick.value = timeStep;
  handleEvent(system, area, state, tick);
  return true;
}

bool ActionNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  return sendUpdate(system, state, area, timeStep);
}

bool ActionNode::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) {
  return run(system, area, state, event);
}

bool IfElseEventActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitAction(system, &elseAction, "Else Action") && visitor.visitEvent(system, &event, "Event");
}

bool IfElseEventActionNode::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& record) {
  if (!matches(system, event, record)) return false;
  if (isZero(system, variable)) return elseAction && elseAction->execute(system, area, state, record);
  return run(system, area, state, record);
}

bool TimeoutActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitFloat(&timeout, "Timeout time");
}

bool TimeoutActionNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  Node::update(system, state, area, timeStep);
  elapsed += timeStep;
  if (elapsed >= timeout) {
    elapsed = 0;
    run(system, area, state, EventRecord{});
  }
  return true;
}

bool CullActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) &&
         visitor.visitUbyte(&eventKind, "Event type (OBS; DO NOT USE!, OLD CLASS)") &&
         visitor.visitInt(&eventValue, "Event data(OBS; DO NOT USE!, OLD CLASS)");
}

bool CullActionNode::read(System& system, IStream& in) {
  system.log("Glyx: DEPRECATED: CullActionNode");
  return ActionNode::read(system, in);
}

bool CullActionNode::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) {
  // The value compares as an int; values beyond int range never match.
  bool valueMatches = event.value > -2147483648.0f && event.value < 2147483648.0f &&
                      static_cast<int32_t>(event.value) == eventValue;
  if (event.kind != eventKind || !valueMatches) return false;
  return run(system, area, state, event);
}

bool CullEventActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitEvent(system, &event, "Event");
}

bool CullEventActionNode::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& record) {
  return matches(system, event, record) && run(system, area, state, record);
}

bool CullVariableActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitData(system, &variable, "Variable");
}

bool CullVariableActionNode::handleEvent(System& system, Area& area, NodeState& state, const EventRecord& record) {
  return !isZero(system, variable) && run(system, area, state, record);
}

bool CullVariableAndEventActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitEvent(system, &event, "Event");
}

bool CullVariableAndEventActionNode::handleEvent(System& system, Area& area, NodeState& state,
                                                 const EventRecord& record) {
  return action && !isZero(system, variable) && matches(system, event, record) && run(system, area, state, record);
}

bool CullEventTimeoutActionNode::describe(System& system, FieldVisitor& visitor) {
  return CullEventActionNode::describe(system, visitor) && visitor.visitFloat(&timeout, "Timeout time");
}

bool CullEventTimeoutActionNode::handleEvent(System& system, Area&, NodeState&, const EventRecord& record) {
  if (matches(system, event, record)) elapsed = 0;
  return false;
}

bool CullEventTimeoutActionNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  sendUpdate(system, state, area, timeStep);
  elapsed += timeStep;
  if (elapsed >= timeout) {
    elapsed = 0;
    run(system, area, state, EventRecord{});
  }
  return true;
}

}  // namespace orka::glyx
