#pragma once
// Moves a data value in whole steps towards an end value while "Go" is set,
// and starts it over from the reset value once it has passed the end.
#include "glyx/Node.h"

namespace orka::glyx {

class Data;

class KsCreditsNode : public Node {
  ORKA_GLYX_CLASS(KsCreditsNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;

  Data* value = nullptr;
  float endValue = 0;
  float resetValue = 0;
  float time = 0;
  Data* go = nullptr;

 private:
  float m_total = 0;
  float m_rate = 0;
  float m_fraction = 0;
  bool m_firstRun = true;
};

}  // namespace orka::glyx
