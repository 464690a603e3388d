#include "glyx/SliderNode.h"

#include <algorithm>
#include <cmath>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(SliderNode, Node)

bool SliderNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitChildNode(system, &m_cursor, "Cursor node") &&
         visitor.visitData(system, &data, "Data") && visitor.visitFloat(&minimum, "Minimum value") &&
         visitor.visitFloat(&maximum, "Maximum value") && visitor.visitFloat(&numberVisible, "Number visible");
}

float SliderNode::cursorWidth(const Area& area) const {
  float range = std::fabs(maximum - minimum);
  // An empty range has nothing to slide: the cursor fills the slider.
  return range > 0 ? area.width * numberVisible / range : area.width;
}

bool SliderNode::dragging(System& system, const NodeState& state) const {
  return state.hasFocus() && system.getLockCount() > 0;
}

void SliderNode::followData(System& system, const Area& area) {
  if (!data || maximum == minimum) return;
  cursorPosition = (data->getFloat(system) - minimum) * travel(area) / (maximum - minimum);
}

intptr_t SliderNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  Area cursor = cursorArea(area);
  if (intptr_t found = walker.visit(system, &m_cursor, cursor, m_state)) return found;
  return walker.visit(system, &m_next, area, state);
}

void SliderNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  DepthGuard guard(system);
  if (!guard) return;
  if (m_cursor) {
    Area cursor = cursorArea(area);
    PaintState link = stateLink(paint);
    m_cursor->paintChain(system, m_state, cursor, clip, link);
  }
  Node::paintChain(system, state, area, clip, paint);
}

bool SliderNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  DepthGuard guard(system);
  if (!guard) return false;
  Area cursor = cursorArea(area);
  Point at = system.getPointerPosition();
  bool over = state.isPointerOver() && at.x >= cursor.x && at.x <= cursor.x + cursor.width && at.y >= cursor.y &&
              at.y <= cursor.y + cursor.height;
  Node* link = m_cursor;
  m_state.advance(system, &link, cursor, timeStep, over, state.targetValue() >= 1);
  if (m_cursor && !m_cursor->updateChain(system, m_state, cursor, timeStep)) return false;
  return Node::updateChain(system, state, area, timeStep);
}

void SliderNode::stopChain() {
  if (m_cursor) m_cursor->stopChain();
  Node::stopChain();
}

bool SliderNode::update(System& system, NodeState& state, Area& area, float) {
  if (!data) return true;
  if (!dragging(system, state)) {
    followData(system, area);
    return true;
  }
  float x = std::clamp(system.getPointerPosition().x, area.x, area.x + area.width);
  cursorPosition = std::clamp(x - area.x - grabOffset, 0.0f, std::max(0.0f, travel(area)));
  float free = travel(area);
  if (free != 0 && maximum != minimum) data->setFloat(system, minimum + cursorPosition / (free / (maximum - minimum)));
  return true;
}

bool SliderNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int, int repeat) {
  if (dragging(system, state) || button != Select || repeat != 1) return false;
  system.lockPointer();
  m_holdsLock = true;
  // Clamped as a drag clamps it, so a press beyond an end leaves the cursor at that end.
  const float pointer = std::clamp(system.getPointerPosition().x - area.x, 0.0f, std::max(0.0f, area.width));
  const float w = cursorWidth(area);
  float& c = cursorPosition;
  float& g = grabOffset;
  g = pointer - c;
  // Each loop ends once the cursor reaches an end, even with the pointer beyond it.
  if (w > 0) {
    while (g < 0) {
      c -= w;
      if (c < 0) {
        c = 0;
        g = pointer;
        break;
      }
      g += w;
    }
    while (g > w) {
      c += w;
      g -= w;
      if (c + w >= area.width) {
        c = area.width - w;
        g = pointer - c;
        break;
      }
    }
  }
  update(system, state, area, 0);
  return true;
}

bool SliderNode::endDrag(System& system, Area& area, int button) {
  if (button != Select) return false;
  // Only a lock this slider took is given back.
  if (m_holdsLock) {
    system.unlockPointer();
    m_holdsLock = false;
  }
  followData(system, area);
  return false;
}

bool SliderNode::onButtonRelease(System& system, Area& area, NodeState&, int button, int) {
  return endDrag(system, area, button);
}

bool SliderNode::onButtonReleaseOutside(System& system, Area& area, NodeState&, int button, int) {
  return endDrag(system, area, button);
}

}  // namespace orka::glyx
