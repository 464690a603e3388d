#include "menus/KsAddSubEffectNodes.h"

#include "glyx/FieldVisitor.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsAddSubEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(KsAddSubNextEffectNode, EffectNode)

bool AddSubRunNode::describeUpTo(System& system, FieldVisitor& visitor) {
  // The effect of EffectNode is never stored: the chain is painted unchanged.
  return Node::describe(system, visitor) && visitor.visitData(system, &value, "Value") &&
         visitor.visitData(system, &endValue, "End value") && visitor.visitData(system, &startTime, "Start time") &&
         visitor.visitData(system, &startPercentage, "Start percentage") &&
         visitor.visitData(system, &endTime, "End time") && visitor.visitData(system, &delay, "Delay") &&
         visitor.visitData(system, &up, "Up");
}

bool AddSubRunNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!value || !endValue || !startTime || !startPercentage || !endTime || !delay || !up || !go) return false;
  // The direction comes from the sign of the change; "Up" is read and left aside.
  (void)up->getFloat(system);
  if (go->getFloat(system) == 0) {
    go->setFloat(system, 0);
    m_elapsed = m_total = m_startChange = m_endChange = 0;
    m_firstRun = true;
    return true;
  }
  if (m_firstRun) {
    m_total = endValue->getFloat(system) - value->getFloat(system);
    m_startChange = startPercentage->getFloat(system) * m_total;
    m_endChange = m_total - m_startChange;
    m_startRate = m_startChange / startTime->getFloat(system);
    m_endRate = m_endChange / endTime->getFloat(system);
    m_delayLeft = delay->getFloat(system);
    m_firstRun = false;
  }
  if (m_delayLeft > 0.01f) {
    m_delayLeft -= timeStep;
    return true;
  }
  m_elapsed += timeStep;
  const float start = startTime->getFloat(system);
  float step;
  if (start > m_elapsed) {
    step = timeStep * m_startRate;
  } else if (start + endTime->getFloat(system) > m_elapsed) {
    step = timeStep * m_endRate;
  } else {
    value->setFloat(system, endValue->getFloat(system));
    go->setFloat(system, 0);
    finished(system, state, area);
    return true;
  }
  value->setFloat(system, value->getFloat(system) + step);
  return true;
}

bool KsAddSubEffectNode::describe(System& system, FieldVisitor& visitor) {
  return describeUpTo(system, visitor) && visitor.visitData(system, &go, "Go");
}

bool KsAddSubNextEffectNode::describe(System& system, FieldVisitor& visitor) {
  return describeUpTo(system, visitor) && visitor.visitAction(system, &nextAction, "Next action") &&
         visitor.visitData(system, &go, "Go");
}

void KsAddSubNextEffectNode::finished(System& system, NodeState& state, Area& area) {
  if (!nextAction) return;
  EventRecord press;
  press.kind = ButtonPress;
  nextAction->execute(system, area, state, press);
}

}  // namespace orka::glyx
