#include "menus/KsTimeoutNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsVariableTimeoutActionNode, ActionNode)
ORKA_GLYX_DEFINE_CLASS(KsVariableTimeoutActionNode2, KsVariableTimeoutActionNode)

bool KsVariableTimeoutActionNode::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitData(system, &timeout, "Timeout time");
}

void KsVariableTimeoutActionNode::fire(System& system, Area& area, NodeState& state) {
  run(system, area, state, EventRecord{});
}

bool KsVariableTimeoutActionNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!timeout) return false;
  elapsed += timeStep;
  // Compared with the period's value of this update, so a change counts at once.
  if (timeout->getFloat(system) <= elapsed) {
    elapsed = 0;
    fire(system, area, state);
  }
  return true;
}

// The second node's "Timeout time" is its own field; it shares the member
// with the first, whose field it never visits.
bool KsVariableTimeoutActionNode2::describe(System& system, FieldVisitor& visitor) {
  return ActionNode::describe(system, visitor) && visitor.visitData(system, &currentTime, "Current time") &&
         visitor.visitData(system, &timeout, "Timeout time");
}

bool KsVariableTimeoutActionNode2::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!timeout || !currentTime) return false;
  const float now = currentTime->getFloat(system) + timeStep;
  currentTime->setFloat(system, now);
  if (now >= timeout->getFloat(system)) {
    currentTime->setFloat(system, 0);
    fire(system, area, state);
  }
  return true;
}

}  // namespace orka::glyx
