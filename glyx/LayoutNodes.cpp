#include "glyx/LayoutNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(ClipNode, Node)
ORKA_GLYX_DEFINE_CLASS(ZoomNode, Node)
ORKA_GLYX_DEFINE_CLASS(DisableNode, Node)
ORKA_GLYX_DEFINE_CLASS(TransformNode, Node)
ORKA_GLYX_DEFINE_CLASS(TranslateNode, Node)
ORKA_GLYX_DEFINE_CLASS(SplitNode, Node)
ORKA_GLYX_DEFINE_CLASS(TextNode, Node)
ORKA_GLYX_DEFINE_CLASS(PictureNode, Node)

bool pointInArea(float px, float py, const Area& area) {
  return px >= area.x && px <= area.x + area.width && py >= area.y && py <= area.y + area.height;
}

namespace {
float valueOf(System& system, Data* data) { return data ? data->getFloat(system) : 0; }

bool pointerIn(System& system, const Area& area) {
  Point at = system.getPointerPosition();
  return pointInArea(at.x, at.y, area);
}

// The first walk result that is not 0 ends the walk.
intptr_t visitBoth(System& system, Walker& walker, Node** first, Area& firstArea, NodeState& firstState,
                   Node** second, Area& secondArea, NodeState& secondState) {
  if (intptr_t found = walker.visit(system, first, firstArea, firstState)) return found;
  return walker.visit(system, second, secondArea, secondState);
}
}  // namespace

// ---- clip, zoom ----

void ClipNode::paintChain(System& system, NodeState& state, Area& area, const Area*, PaintState& paint) {
  Node::paintChain(system, state, area, &area, paint);
}

bool ZoomNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &depth, "Z");
}

Area ZoomNode::zoomed(System& system, const Area& area) {
  Area out = area;
  out.z += valueOf(system, depth);
  return out;
}

intptr_t ZoomNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  Area next = zoomed(system, area);
  return walker.visit(system, &m_next, next, state);
}

void ZoomNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  DepthGuard guard(system);
  if (!guard || !m_next) return;
  Area next = zoomed(system, area);
  m_next->paintChain(system, state, next, clip, paint);
}

bool ZoomNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  DepthGuard guard(system);
  if (!guard) return false;
  if (!m_next) return true;
  Area next = zoomed(system, area);
  return m_next->updateChain(system, state, next, timeStep);
}

// ---- own state ----

PaintState OwnStateNode::stateLink(PaintState& paint) const {
  PaintState link = paint;
  if (paint.effect) {
    link.outer = &paint;
    link.effect = nullptr;
    link.stateDirection = static_cast<float>(m_state.getDirection());
    link.stateLevel = m_state.currentValue();
  }
  return link;
}

void OwnStateNode::advanceOwn(System& system, Area& area, float timeStep, bool pointerOver, bool active) {
  Node* self = this;
  m_state.advance(system, &self, area, timeStep, pointerOver, active);
}

bool DisableNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &disableData, "Disable data");
}

bool DisableNode::read(System& system, IStream& in) {
  bool ok = Node::read(system, in);
  enabled = !disableData || disableData->getFloat(system) != 0;
  return ok;
}

intptr_t DisableNode::forEachLink(System& system, NodeState&, Area& area, Walker& walker) {
  // A walker looking for something finds nothing behind a disabled node.
  if (!enabled && walker.object != 0) return walker.object;
  return walker.visit(system, &m_next, area, m_state);
}

void DisableNode::paintChain(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  PaintState link = stateLink(paint);
  Node::paintChain(system, m_state, area, clip, link);
}

bool DisableNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  if (!disableData) enabled = true;
  else if (enabled && disableData->getFloat(system) == 0) enabled = false;
  else if (!enabled && disableData->getFloat(system) != 0) enabled = true;
  advanceOwn(system, area, timeStep, state.isPointerOver(), enabled && state.targetValue() >= 1);
  return Node::updateChain(system, m_state, area, timeStep);
}

// ---- transform ----

bool TransformNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitFloat(&x, "X") && visitor.visitFloat(&y, "Y") &&
         visitor.visitFloat(&width, "Width") && visitor.visitFloat(&height, "Height") &&
         visitor.visitChildNode(system, &m_child, "Transformed node");
}

intptr_t TransformNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  Area child = childArea(area);
  return visitBoth(system, walker, &m_child, child, m_state, &m_next, area, state);
}

void TransformNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  DepthGuard guard(system);
  if (!guard) return;
  Area child = childArea(area);
  this->paint(system, m_state, child, clip, paint);
  if (m_child) {
    PaintState link = stateLink(paint);
    m_child->paintChain(system, m_state, child, clip, link);
  }
  if (m_next) m_next->paintChain(system, state, area, clip, paint);
}

bool TransformNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  DepthGuard guard(system);
  if (!guard) return false;
  Area child = childArea(area);
  advanceOwn(system, child, timeStep, state.isPointerOver() && pointerIn(system, child), state.targetValue() >= 1);
  if (m_child && !m_child->updateChain(system, m_state, child, timeStep)) return false;
  return Node::updateChain(system, state, area, timeStep);
}

void TransformNode::stopChain() {
  if (m_child) m_child->stopChain();
  Node::stopChain();
}

// ---- translate ----

bool TranslateNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &offsetX, "X") &&
         visitor.visitData(system, &offsetY, "Y");
}

Area TranslateNode::moved(System& system, const Area& area) {
  Area out = area;
  out.x += valueOf(system, offsetX);
  out.y += valueOf(system, offsetY);
  return out;
}

intptr_t TranslateNode::forEachLink(System& system, NodeState&, Area& area, Walker& walker) {
  Area next = moved(system, area);
  return walker.visit(system, &m_next, next, m_state);
}

void TranslateNode::paintChain(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  Area next = moved(system, area);
  PaintState link = stateLink(paint);
  Node::paintChain(system, m_state, next, clip, link);
}

bool TranslateNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  // Focus follows the pointer over the area before the move.
  bool pointerOver = state.isPointerOver() && pointerIn(system, area);
  Area next = moved(system, area);
  advanceOwn(system, next, timeStep, pointerOver, state.targetValue() >= 1);
  return Node::updateChain(system, m_state, next, timeStep);
}

// ---- split ----

bool SplitNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitChildNode(system, &m_child, "Split node");
}

intptr_t SplitNode::forEachLink(System& system, NodeState& state, Area& area, Walker& walker) {
  return visitBoth(system, walker, &m_child, area, state, &m_next, area, state);
}

void SplitNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  DepthGuard guard(system);
  if (!guard) return;
  if (m_child) m_child->paintChain(system, state, area, clip, paint);
  Node::paintChain(system, state, area, clip, paint);
}

bool SplitNode::updateChain(System& system, NodeState& state, Area& area, float timeStep) {
  DepthGuard guard(system);
  if (!guard) return false;
  if (m_child && !m_child->updateChain(system, state, area, timeStep)) return false;
  return Node::updateChain(system, state, area, timeStep);
}

void SplitNode::stopChain() {
  if (m_child) m_child->stopChain();
  Node::stopChain();
}

// ---- drawing ----

bool TextNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &text, "String") &&
         visitor.visitStyle(system, &style, "Style");
}

void TextNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  Style* drawing = style ? style : system.getDefaultStyle();
  if (text && drawing) drawing->drawText(system, text, 0, area, clip, &paint);
}

bool PictureNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitPicture(system, &picture, "Picture");
}

void PictureNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  static const float white[4] = {1, 1, 1, 1};
  passRectangle(&paint, system, picture, clip, area.x, area.y, area.x + area.width, area.y + area.height, area.z,
                white);
}

}  // namespace orka::glyx
