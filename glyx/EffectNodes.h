#pragma once
// Nodes that put an effect in force for the rest of their chain, at a level
// taken from a data value, a show or hide transition, or the node's state.
#include "glyx/Data.h"
#include "glyx/Effect.h"
#include "glyx/Node.h"

namespace orka::glyx {

class EffectNode : public Node {
  ORKA_GLYX_CLASS(EffectNode)
 public:
  EffectNode() = default;
  explicit EffectNode(Effect* effect) : effect(effect) {}
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Effect* effect = nullptr;

 protected:
  // False when the effect is not in force; else the level it acts at.
  virtual bool levelFor(System&, const NodeState&, const PaintState&, float& level) {
    level = 1;
    return true;
  }
};

class VariableEffectNode : public EffectNode {
  ORKA_GLYX_CLASS(VariableEffectNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* level = nullptr;

 protected:
  bool levelFor(System& system, const NodeState&, const PaintState&, float& out) override;
};

// In force during a transition of the given direction (0: either); level
// the progress.
bool transitionLevel(const PaintState& paint, float direction, float& level);

#define ORKA_GLYX_TRANSITION_NODE(Name, direction)                                                  \
  class Name : public EffectNode {                                                                  \
    ORKA_GLYX_CLASS(Name)                                                                           \
   protected:                                                                                       \
    bool levelFor(System&, const NodeState&, const PaintState& paint, float& level) override {     \
      return transitionLevel(paint, direction, level);                                              \
    }                                                                                               \
                                                                                                    \
   public:
ORKA_GLYX_TRANSITION_NODE(TransitionalEffectNode, 0)
};
ORKA_GLYX_TRANSITION_NODE(TransitionalShowEffectNode, 1)
};
ORKA_GLYX_TRANSITION_NODE(TransitionalHideEffectNode, -1)
};
// The old name of TransitionalEffectNode.
ORKA_GLYX_TRANSITION_NODE(ShowEffectNode, 0)
  bool onCreate(System& system) override;
  bool read(System& system, IStream& in) override;
};
#undef ORKA_GLYX_TRANSITION_NODE

// In force while the state's magnitude m is in [from, from + 1); level m - from.
class NormalToFocusEffectNode : public EffectNode {
  ORKA_GLYX_CLASS(NormalToFocusEffectNode)
 protected:
  bool levelFor(System&, const NodeState& state, const PaintState&, float& level) override;
};

class ExtendedNormalToFocusEffectNode : public NormalToFocusEffectNode {
  ORKA_GLYX_CLASS(ExtendedNormalToFocusEffectNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float minValue = 0;
  float maxValue = 1;

 protected:
  bool levelFor(System& system, const NodeState& state, const PaintState& paint, float& level) override;
};

class FocusToPressedEffectNode : public EffectNode {
  ORKA_GLYX_CLASS(FocusToPressedEffectNode)
 protected:
  bool levelFor(System&, const NodeState& state, const PaintState&, float& level) override;
};

class ExtendedFocusToPressedEffectNode : public FocusToPressedEffectNode {
  ORKA_GLYX_CLASS(ExtendedFocusToPressedEffectNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float minValue = 0;
  float maxValue = 1;

 protected:
  bool levelFor(System& system, const NodeState& state, const PaintState& paint, float& level) override;
};

class FocusEffectNode : public EffectNode {
  ORKA_GLYX_CLASS(FocusEffectNode)
 protected:
  bool levelFor(System&, const NodeState& state, const PaintState&, float& level) override {
    level = 1;
    return state.hasFocus();
  }
};

class NotFocusEffectNode : public EffectNode {
  ORKA_GLYX_CLASS(NotFocusEffectNode)
 protected:
  bool levelFor(System&, const NodeState& state, const PaintState&, float& level) override {
    level = 1;
    return !state.hasFocus();
  }
};

}  // namespace orka::glyx
