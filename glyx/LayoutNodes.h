#pragma once
// Nodes that change the area, clip area or node state the rest of their chain
// receives, nodes that open a second chain, and the picture and text nodes.
#include "glyx/Data.h"
#include "glyx/Node.h"
#include "glyx/Style.h"

namespace orka::glyx {

class ClipNode : public Node {
  ORKA_GLYX_CLASS(ClipNode)
 public:
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
};

// Raises the depth of everything after it by a data value.
class ZoomNode : public Node {
  ORKA_GLYX_CLASS(ZoomNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* depth = nullptr;

 private:
  Area zoomed(System& system, const Area& area);
};

// A node that gives the rest of its chain a node state of its own.
class OwnStateNode : public Node {
 public:
  NodeState* getOwnState() override { return &m_state; }

 protected:
  // The received paint state, or a link carrying the own state's direction
  // and level when an effect may read them.
  PaintState stateLink(PaintState& paint) const;
  // Moves the own state and delivers its events from this node on.
  void advanceOwn(System& system, Area& area, float timeStep, bool pointerOver, bool active);
  NodeState m_state;
};

class DisableNode : public OwnStateNode {
  ORKA_GLYX_CLASS(DisableNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool read(System& system, IStream& in) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* disableData = nullptr;
  bool enabled = true;
};

class TransformNode : public OwnStateNode {
  ORKA_GLYX_CLASS(TransformNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  int getLinkCount() override { return 2; }
  Node** getLink(int index) override { return index == 1 ? &m_child : &m_next; }
  void setLink(int index, Node* node) override { *getLink(index) = node; }
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  void stopChain() override;
  Area childArea(const Area& area) const { return {area.x + x, area.y + y, width, height, area.z}; }
  float x = 0, y = 0, width = 20, height = 20;

 protected:
  Node* m_child = nullptr;
};

class TranslateNode : public OwnStateNode {
  ORKA_GLYX_CLASS(TranslateNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* offsetX = nullptr;
  Data* offsetY = nullptr;

 private:
  Area moved(System& system, const Area& area);
};

class SplitNode : public Node {
  ORKA_GLYX_CLASS(SplitNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  int getLinkCount() override { return 2; }
  Node** getLink(int index) override { return index == 1 ? &m_child : &m_next; }
  void setLink(int index, Node* node) override { *getLink(index) = node; }
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  void stopChain() override;

 private:
  Node* m_child = nullptr;
};

class TextNode : public Node {
  ORKA_GLYX_CLASS(TextNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Style* style = nullptr;
  Data* text = nullptr;
};

class PictureNode : public Node {
  ORKA_GLYX_CLASS(PictureNode)
 public:
  PictureNode() = default;
  explicit PictureNode(PictureHandle picture) : picture(picture) {}
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  PictureHandle picture = nullptr;
};

// Edges count as inside.
bool pointInArea(float px, float py, const Area& area);

}  // namespace orka::glyx
