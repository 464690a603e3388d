#pragma once
// Windows that can be dragged, a moved pointer for a chain, and fading a chain in and out.
#include "glyx/Data.h"
#include "glyx/LayoutNodes.h"

namespace orka::glyx {

// A transformed group that counts as a window.
class WindowNode : public TransformNode {
  ORKA_GLYX_CLASS(WindowNode)
};

// Follows the pointer while Select is held; a release anywhere ends the drag.
class DragWindowNode : public WindowNode {
  ORKA_GLYX_CLASS(DragWindowNode)
 public:
  bool onButtonPress(System& system, Area&, NodeState&, int button, int, int) override;
  bool onButtonRelease(System&, Area&, NodeState&, int button, int) override;
  bool onButtonReleaseOutside(System&, Area&, NodeState&, int button, int) override;
  bool onPointerMove(System& system, Area&, NodeState&) override { return follow(system); }
  bool onPointerMoveOut(System& system, Area&, NodeState&) override { return follow(system); }
  bool isDragging() const { return m_dragging; }

 private:
  bool follow(System& system);
  float m_lastX = 0, m_lastY = 0;
  bool m_dragging = false;
};

// The nodes after it see the pointer at the focus point.
class FocusNode : public Node {
  ORKA_GLYX_CLASS(FocusNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* focusX = nullptr;
  Data* focusY = nullptr;

 private:
  template <class Run>
  auto withFocus(System& system, Run run);
};

// The nodes after it work with its own node state, held at step 4 while
// "Variable" equals "Data".
class StickyNode : public OwnStateNode {
  ORKA_GLYX_CLASS(StickyNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* variable = nullptr;
  Data* data = nullptr;
  const NodeState& ownState() const { return m_state; }
};

// Fades the nodes after it in while its data is not 0 and out while it is.
class CullNode : public Node {
  ORKA_GLYX_CLASS(CullNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* data = nullptr;
  float inTime = 0, outTime = 0;
  float amount = 0;
  bool shown(System& system) { return !data || data->getFloat(system) != 0; }
};

}  // namespace orka::glyx
