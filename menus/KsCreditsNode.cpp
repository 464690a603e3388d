#include "menus/KsCreditsNode.h"

#include <cmath>

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsCreditsNode, Node)

bool KsCreditsNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &value, "Value") &&
         visitor.visitFloat(&endValue, "End value") && visitor.visitFloat(&resetValue, "Reset value") &&
         visitor.visitFloat(&time, "Time") && visitor.visitData(system, &go, "Go");
}

bool KsCreditsNode::update(System& system, NodeState&, Area&, float timeStep) {
  if (!value || !go) return false;
  if (go->getFloat(system) == 0) return true;
  // The rate is taken once in the node's life.
  if (m_firstRun) {
    m_total = endValue - value->getFloat(system);
    m_rate = m_total / time;
    m_firstRun = false;
  }
  m_fraction += timeStep * m_rate;
  const float before = value->getFloat(system);
  // Only whole steps survive an update.
  value->setFloat(system, std::floor(before + m_fraction));
  m_fraction = 0;
  if (before < endValue) value->setFloat(system, std::trunc(resetValue));
  return true;
}

}  // namespace orka::glyx
