#include "glyx/WindowNodes.h"

#include <algorithm>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(WindowNode, TransformNode)
ORKA_GLYX_DEFINE_CLASS(DragWindowNode, WindowNode)
ORKA_GLYX_DEFINE_CLASS(FocusNode, Node)
ORKA_GLYX_DEFINE_CLASS(StickyNode, Node)
ORKA_GLYX_DEFINE_CLASS(CullNode, Node)

bool DragWindowNode::onButtonPress(System& system, Area&, NodeState&, int button, int, int) {
  if (button != Select) return false;
  Point at = system.getPointerPosition();
  m_lastX = at.x;
  m_lastY = at.y;
  m_dragging = true;
  return true;
}

bool DragWindowNode::onButtonRelease(System&, Area&, NodeState&, int button, int) {
  if (button != Select) return false;
  m_dragging = false;
  return true;
}

bool DragWindowNode::onButtonReleaseOutside(System&, Area&, NodeState&, int button, int) {
  // Without this the window would keep following the pointer after the button is up.
  if (button == Select) m_dragging = false;
  return false;
}

bool DragWindowNode::follow(System& system) {
  if (!m_dragging) return false;
  Point at = system.getPointerPosition();
  x -= m_lastX - at.x;
  y -= m_lastY - at.y;
  m_lastX = at.x;
  m_lastY = at.y;
  return true;
}

bool FocusNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &focusX, "Focus X") &&
         visitor.visitData(system, &focusY, "Focus Y");
}

template <class Run>
auto FocusNode::withFocus(System& system, Run run) {
  Point saved = system.getPointerPosition();
  Point focus = saved;
  if (focusX) focus.x = focusX->getFloat(system);
  if (focusY) focus.y = focusY->getFloat(system);
  system.setPointerPosition(focus.x, focus.y);
  auto result = run();
  system.setPointerPosition(saved.x, saved.y);
  return result;
}

intptr_t FocusNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  return withFocus(system, [&] { return Node::forEachLink(system, state, area, walker); });
}

void FocusNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  withFocus(system, [&] {
    Node::paintChain(system, state, area, clip, paint);
    return 0;
  });
}

bool FocusNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  return withFocus(system, [&] { return Node::updateChain(system, state, area, timeStep); });
}

bool StickyNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &variable, "Variable") &&
         visitor.visitData(system, &data, "Data");
}

intptr_t StickyNode::forEachLink(System& system, NodeState&, Area& area, Walker& walker) {
  return walker.visit(system, &m_next, area, m_state);
}

bool StickyNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  bool over = state.isPointerOver(), active = state.targetValue() >= 1;
  bool held = false;
  if (variable && data) {
    float value = variable->getFloat(system);
    held = value == data->getFloat(system);
  }
  if (held) m_state.advanceToTarget(system, &m_next, area, timeStep, over, active, 4);
  else m_state.advance(system, &m_next, area, timeStep, over, active);
  return Node::updateChain(system, m_state, area, timeStep);
}

void StickyNode::paintChain(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!paint.effect) {
    Node::paintChain(system, m_state, area, clip, paint);
    return;
  }
  PaintState link;
  link.outer = &paint;
  link.showDirection = paint.showDirection;
  link.showProgress = paint.showProgress;
  link.stateDirection = static_cast<float>(m_state.getDirection());
  link.stateLevel = m_state.currentValue();
  link.effectLevel = 1;
  Node::paintChain(system, m_state, area, clip, link);
}

bool CullNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &data, "Data") &&
         visitor.visitFloat(&inTime, "In time") && visitor.visitFloat(&outTime, "Out time");
}

bool CullNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  if (!m_next) return true;
  if (shown(system)) {
    if (amount < 1) amount = inTime == 0 ? 1 : std::min(1.0f, amount + timeStep / inTime);
  } else if (amount > 0) {
    amount = outTime == 0 ? 0 : std::max(0.0f, amount - timeStep / outTime);
  }
  if (amount == 0) return true;
  DepthGuard guard(system);  // a chain linked back to itself ends here
  if (!guard) return false;
  return m_next->updateChain(system, state, area, timeStep);
}

void CullNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  if (!m_next || amount <= 0) return;
  DepthGuard guard(system);
  if (!guard) return;
  if (amount >= 1) {
    m_next->paintChain(system, state, area, clip, paint);
    return;
  }
  PaintState fading;
  fading.outer = &paint;
  fading.showDirection = paint.showDirection;
  fading.showProgress = paint.showProgress * amount;
  fading.stateDirection = shown(system) ? 1.0f : -1.0f;
  fading.stateLevel = paint.stateLevel;
  fading.effectLevel = 1;
  m_next->paintChain(system, state, area, clip, fading);
}

intptr_t CullNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  return amount != 0 ? Node::forEachLink(system, state, area, walker) : 0;
}

}  // namespace orka::glyx
