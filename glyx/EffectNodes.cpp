#include "glyx/EffectNodes.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(EffectNode, Node)
ORKA_GLYX_DEFINE_CLASS(VariableEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(TransitionalEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(TransitionalShowEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(TransitionalHideEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(ShowEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(NormalToFocusEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(ExtendedNormalToFocusEffectNode, NormalToFocusEffectNode)
ORKA_GLYX_DEFINE_CLASS(FocusToPressedEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(ExtendedFocusToPressedEffectNode, FocusToPressedEffectNode)
ORKA_GLYX_DEFINE_CLASS(FocusEffectNode, EffectNode)
ORKA_GLYX_DEFINE_CLASS(NotFocusEffectNode, EffectNode)

namespace {
// The state's way from step `from` to the next one.
bool stepLevel(const NodeState& state, float from, float& level) {
  float m = state.currentValue();
  level = m - from;
  return m >= from && m < from + 1;
}

bool describeRange(FieldVisitor& visitor, float* minValue, float* maxValue) {
  return visitor.visitFloat(minValue, "Min value") && visitor.visitFloat(maxValue, "Max value");
}
}  // namespace

bool EffectNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitEffect(system, &effect, "Effect");
}

bool EffectNode::update(System& system, NodeState&, Area&, float timeStep) {
  return effect ? effect->update(system, timeStep) : true;
}

void EffectNode::paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) {
  float level = 1;
  if (!effect || !levelFor(system, state, paint, level)) {
    Node::paintChain(system, state, area, clip, paint);
    return;
  }
  PaintState inner = paint;
  inner.outer = &paint;
  inner.effect = effect;
  inner.effectLevel = level;
  Node::paintChain(system, state, area, clip, inner);
}

bool VariableEffectNode::describe(System& system, FieldVisitor& visitor) {
  return EffectNode::describe(system, visitor) && visitor.visitData(system, &level, "Effect level");
}

bool VariableEffectNode::levelFor(System& system, const NodeState&, const PaintState&, float& out) {
  out = level ? level->getFloat(system) : 1;
  return true;
}

bool transitionLevel(const PaintState& paint, float direction, float& level) {
  level = paint.showProgress;
  return paint.showProgress != 1 && (direction == 0 || paint.showDirection == direction);
}

namespace {
void logShowDeprecated(System& system) {
  system.log("Glyx: Warning: ShowEffectNode is deprecated and will be removed, use TransitionalEffectNode instead!");
}
}  // namespace

bool ShowEffectNode::onCreate(System& system) {
  if (!EffectNode::onCreate(system)) return false;
  logShowDeprecated(system);
  return true;
}

bool ShowEffectNode::read(System& system, IStream& in) {
  logShowDeprecated(system);
  return EffectNode::read(system, in);
}

bool NormalToFocusEffectNode::levelFor(System&, const NodeState& state, const PaintState&, float& level) {
  return stepLevel(state, 1, level);
}

bool ExtendedNormalToFocusEffectNode::describe(System& system, FieldVisitor& visitor) {
  return NormalToFocusEffectNode::describe(system, visitor) && describeRange(visitor, &minValue, &maxValue);
}

bool ExtendedNormalToFocusEffectNode::levelFor(System&, const NodeState& state, const PaintState&, float& level) {
  if (!stepLevel(state, 1, level)) return false;
  level = minValue + level * (maxValue - minValue);
  return true;
}

bool FocusToPressedEffectNode::levelFor(System&, const NodeState& state, const PaintState&, float& level) {
  return stepLevel(state, 2, level);
}

bool ExtendedFocusToPressedEffectNode::describe(System& system, FieldVisitor& visitor) {
  return FocusToPressedEffectNode::describe(system, visitor) && describeRange(visitor, &minValue, &maxValue);
}

bool ExtendedFocusToPressedEffectNode::levelFor(System&, const NodeState& state, const PaintState&, float& level) {
  if (!stepLevel(state, 2, level)) return false;
  level = minValue + level * (maxValue - minValue);
  return true;
}

}  // namespace orka::glyx
