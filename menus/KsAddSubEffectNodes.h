#pragma once
// Nodes that move a data value to an end value over time in two phases (a
// start phase and an end phase, each with its own rate) once "Go" is set,
// then clear "Go". They paint their chain unchanged.
#include "glyx/EffectNodes.h"

namespace orka::glyx {

class Action;

// What both nodes share; not a class of its own in menu files.
class AddSubRunNode : public EffectNode {
 public:
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;

  Data* value = nullptr;
  Data* endValue = nullptr;
  Data* startTime = nullptr;
  Data* startPercentage = nullptr;
  Data* endTime = nullptr;
  Data* delay = nullptr;
  Data* up = nullptr;
  Data* go = nullptr;

 protected:
  bool describeUpTo(System& system, FieldVisitor& visitor);  // "Value" to "Up"
  virtual void finished(System&, NodeState&, Area&) {}

 private:
  float m_delayLeft = 0;
  float m_elapsed = 0;
  float m_total = 0;
  float m_startChange = 0;
  float m_endChange = 0;
  float m_startRate = 0;
  float m_endRate = 0;
  bool m_firstRun = true;
};

class KsAddSubEffectNode : public AddSubRunNode {
  ORKA_GLYX_CLASS(KsAddSubEffectNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
};

// Runs "Next action" once the value has arrived.
class KsAddSubNextEffectNode : public AddSubRunNode {
  ORKA_GLYX_CLASS(KsAddSubNextEffectNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Action* nextAction = nullptr;

 protected:
  void finished(System& system, NodeState& state, Area& area) override;
};

}  // namespace orka::glyx
