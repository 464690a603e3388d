#pragma once
// Timer nodes whose period comes from data: the first keeps the running time
// itself, the second in a data object that menus can show or reset.
#include "glyx/ActionNodes.h"

namespace orka::glyx {

class KsVariableTimeoutActionNode : public ActionNode {
  ORKA_GLYX_CLASS(KsVariableTimeoutActionNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  // Events run nothing here; only the period does.
  bool handleEvent(System&, Area&, NodeState&, const EventRecord&) override { return false; }
  Data* timeout = nullptr;
  float elapsed = 0;

 protected:
  void fire(System& system, Area& area, NodeState& state);
};

class KsVariableTimeoutActionNode2 : public KsVariableTimeoutActionNode {
  ORKA_GLYX_CLASS(KsVariableTimeoutActionNode2)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* currentTime = nullptr;
};

}  // namespace orka::glyx
