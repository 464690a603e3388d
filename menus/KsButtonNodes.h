#pragma once
// Picture buttons of pointer-driven menus: a plain one, one of a group that
// marks the clicked member, and one that also tracks which member the pointer
// is over through data shared by the group.
#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

class KsButtonNode : public Node {
  ORKA_GLYX_CLASS(KsButtonNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex, int repeat) override;

  PictureHandle picture = nullptr;
  PictureHandle mouseOverPicture = nullptr;
  Action* action = nullptr;
  float width = 20, height = 20;
  PictureHandle currentPicture() const { return m_current; }

 protected:
  // Strictly inside (x, y) .. (x + Width, y + Height); the area's own size does not count.
  bool pointerInside(System& system, const Area& area) const;
  void drawCurrent(System& system, Area& area, const Area* clip, PaintState& paint);
  void runAction(System& system, Area& area, NodeState& state);
  // The clicked index of a group, truncated toward zero; false when there is none.
  static bool clickedIs(System& system, Data* clicked, int index);

  PictureHandle m_current = nullptr;
};

class KsSelectButtonNode : public KsButtonNode {
  ORKA_GLYX_CLASS(KsSelectButtonNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex, int repeat) override;

  PictureHandle clickedPicture = nullptr;
  int32_t index = 0;
  Data* clickedIndex = nullptr;
  bool isHovered() const { return m_hover; }

 private:
  bool m_hover = false;
};

class KsNavigationButtonNode : public KsButtonNode {
  ORKA_GLYX_CLASS(KsNavigationButtonNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex, int repeat) override;

  PictureHandle clickedPicture = nullptr;
  bool mouseOverButton = false;
  int32_t index = 0;
  Data* mouseOverIndex = nullptr;
  Data* clickedIndex = nullptr;
  Data* mouseOverActive = nullptr;
  // 0 normal, 1 hidden while another is hovered, 2 hovered, 3 clicked.
  int buttonState() const { return m_state; }

 private:
  bool m_hovered = false;
  bool m_inside = false;
  int m_state = 0;
};

}  // namespace orka::glyx
