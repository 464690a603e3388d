#include "menus/KsButtonNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsButtonNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsSelectButtonNode, KsButtonNode)
ORKA_GLYX_DEFINE_CLASS(KsNavigationButtonNode, KsButtonNode)

namespace {
const float c_white[4] = {1, 1, 1, 1};

bool describeSize(FieldVisitor& visitor, float* width, float* height) {
  return visitor.visitFloat(width, "Width") && visitor.visitFloat(height, "Height");
}
}  // namespace

// ---- plain button ----

bool KsButtonNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture") &&
         visitor.visitPicture(system, &mouseOverPicture, "Mouse over picture") &&
         visitor.visitAction(system, &action, "Action") && describeSize(visitor, &width, &height);
}

bool KsButtonNode::pointerInside(System& system, const Area& area) const {
  Point at = system.getPointerPosition();
  return at.x > area.x && at.x < area.x + width && at.y > area.y && at.y < area.y + height;
}

void KsButtonNode::drawCurrent(System& system, Area& area, const Area* clip, PaintState& paint) {
  if (!m_current) return;
  passRectangle(&paint, system, m_current, clip, area.x, area.y, area.x + area.width, area.y + area.height, area.z,
                c_white);
}

void KsButtonNode::runAction(System& system, Area& area, NodeState& state) {
  if (!action) return;
  EventRecord press;
  press.kind = ButtonPress;
  action->execute(system, area, state, press);
}

bool KsButtonNode::clickedIs(System& system, Data* clicked, int index) {
  return clicked && static_cast<int>(clicked->getFloat(system)) == index;
}

bool KsButtonNode::update(System& system, NodeState&, Area& area, float) {
  m_current = pointerInside(system, area) ? mouseOverPicture : picture;
  return true;
}

void KsButtonNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  drawCurrent(system, area, clip, paint);
}

bool KsButtonNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex,
                                 int repeat) {
  if (!action) return true;
  if (button == Select && pointerInside(system, area)) runAction(system, area, state);
  Node::onButtonPress(system, area, state, button, inputIndex, repeat);
  return true;
}

// ---- one of a group ----

bool KsSelectButtonNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture") &&
         visitor.visitPicture(system, &mouseOverPicture, "Mouse over picture") &&
         visitor.visitPicture(system, &clickedPicture, "Clicked picture") &&
         visitor.visitAction(system, &action, "Action") && visitor.visitInt(&index, "Index") &&
         visitor.visitData(system, &clickedIndex, "Current clicked index") && describeSize(visitor, &width, &height);
}

bool KsSelectButtonNode::update(System& system, NodeState&, Area& area, float) {
  if (!m_current) m_current = picture;
  if (clickedIs(system, clickedIndex, index)) {
    m_current = clickedPicture;
    return true;
  }
  m_hover = pointerInside(system, area);
  m_current = m_hover ? mouseOverPicture : picture;
  return true;
}

bool KsSelectButtonNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int, int) {
  if (button != Select || !pointerInside(system, area)) return true;
  if (clickedIs(system, clickedIndex, index)) return true;
  if (clickedIndex) clickedIndex->setFloat(system, static_cast<float>(index));
  runAction(system, area, state);
  return true;
}

// ---- navigation ----

bool KsNavigationButtonNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture") &&
         visitor.visitPicture(system, &mouseOverPicture, "Mouse over picture") &&
         visitor.visitPicture(system, &clickedPicture, "Clicked picture") &&
         visitor.visitAction(system, &action, "Action") && visitor.visitBool(&mouseOverButton, "MouseOver button") &&
         visitor.visitInt(&index, "Index") && visitor.visitData(system, &mouseOverIndex, "Current mouseover index") &&
         visitor.visitData(system, &clickedIndex, "Current clicked index") &&
         visitor.visitData(system, &mouseOverActive, "MouseOver active") && describeSize(visitor, &width, &height);
}

bool KsNavigationButtonNode::update(System& system, NodeState&, Area& area, float) {
  if (!m_current) m_current = picture;
  if (pointerInside(system, area)) {
    m_inside = true;
    if (mouseOverActive) mouseOverActive->setFloat(system, 1);
    if (mouseOverIndex) mouseOverIndex->setFloat(system, static_cast<float>(index));
    m_hovered = true;
    m_current = mouseOverPicture;
  } else {
    m_inside = false;
    if (mouseOverActive) mouseOverActive->setFloat(system, 0);
    // Only the button that put its index there takes it back.
    if (m_hovered && clickedIs(system, mouseOverIndex, index)) mouseOverIndex->setFloat(system, 0);
    m_hovered = false;
    m_current = picture;
  }
  if (mouseOverIndex && mouseOverActive) {
    if (!clickedIs(system, mouseOverIndex, index)) {
      m_state = 0;
    } else if (mouseOverButton) {
      m_state = 2;
      m_current = mouseOverPicture;
      m_hovered = false;
    } else {
      m_state = 1;
    }
  }
  if (clickedIndex) {
    if (clickedIs(system, clickedIndex, index)) {
      if (mouseOverButton) {
        m_state = 1;
      } else {
        m_state = 3;
        m_current = clickedPicture;
      }
    } else if (m_state != 2) {
      m_state = 0;
    }
  }
  return true;
}

void KsNavigationButtonNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  bool shown = mouseOverButton ? (m_inside || m_state == 2) && m_state != 1 : m_state == 3 || (!m_inside && m_state == 0);
  if (shown) drawCurrent(system, area, clip, paint);
}

bool KsNavigationButtonNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int, int) {
  // Other buttons would reach the plain button's handler, whose own action is unset: nothing runs.
  if (button != Select) return false;
  if (!pointerInside(system, area)) return true;
  if (clickedIs(system, clickedIndex, index)) return true;
  if (clickedIndex) clickedIndex->setFloat(system, static_cast<float>(index));
  runAction(system, area, state);
  return true;
}

}  // namespace orka::glyx
