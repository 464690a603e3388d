#pragma once
// A horizontal slider: its cursor node shows and sets a data value between a
// minimum and a maximum, dragged with the pointer or paged by presses beside it.
#include "glyx/Data.h"
#include "glyx/LayoutNodes.h"

namespace orka::glyx {

class SliderNode : public OwnStateNode {
  ORKA_GLYX_CLASS(SliderNode)
 public:
  SliderNode() = default;
  bool describe(System& system, FieldVisitor& visitor) override;
  int getLinkCount() override { return 2; }
  Node** getLink(int index) override { return index == 1 ? &m_cursor : &m_next; }
  void setLink(int index, Node* node) override { *getLink(index) = node; }
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  void stopChain() override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int, int repeat) override;
  bool onButtonRelease(System& system, Area& area, NodeState& state, int button, int) override;
  bool onButtonReleaseOutside(System& system, Area& area, NodeState& state, int button, int) override;

  float cursorWidth(const Area& area) const;
  float travel(const Area& area) const { return area.width - cursorWidth(area); }
  Area cursorArea(const Area& area) const {
    return {area.x + cursorPosition, area.y, cursorWidth(area), area.height, area.z};
  }

  float grabOffset = 0;
  float cursorPosition = 0;
  float minimum = 0, maximum = 1, numberVisible = 1;
  Data* data = nullptr;

 private:
  bool dragging(System& system, const NodeState& state) const;
  void followData(System& system, const Area& area);
  bool endDrag(System& system, Area& area, int button);
  Node* m_cursor = nullptr;
  bool m_holdsLock = false;
};

}  // namespace orka::glyx
