#pragma once
// A centred multi-line text that enters at the bottom of the area, rises by
// the scroll speed and starts again once every line has passed the top.
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

class Data;

class Style;

class KsVerticalScrollNode : public Node {
  ORKA_GLYX_CLASS(KsVerticalScrollNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onPreShow(System& system, Area& area, NodeState& state) override;

  Data* text = nullptr;
  FontHandle font = nullptr;
  float scrollSpeed = 1;
  Data* speedMultiplier = nullptr;
  Data* restartToggle = nullptr;
  float scrollOffset = 0;

 protected:
  void paintWith(System& system, FontHandle shown, Area& area, const Area* clip, PaintState& paint);
};

// The same with the font of a style, and a version stored ahead of its fields.
class KsVerticalScrollExNode : public KsVerticalScrollNode {
  ORKA_GLYX_CLASS(KsVerticalScrollExNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;

  Style* style = nullptr;
};

}  // namespace orka::glyx
