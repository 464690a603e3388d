#pragma once
// Nodes whose picture, placement or size comes from data: a picture reloaded
// by name on request, transform nodes placed or sized by data, a numbered
// series of frame pictures loaded one per update, and a movie picture that
// cross-fades with a background picture.
#include "glyx/Data.h"
#include "glyx/LayoutNodes.h"

namespace orka::glyx {

class KsVariablePictureNode : public Node {
  ORKA_GLYX_CLASS(KsVariablePictureNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Data* pictureName = nullptr;
  Data* redraw = nullptr;
  PictureHandle picture = nullptr;
};

// A transform node whose x, y, width and height follow the data that are set.
class KsDataTransformNode : public TransformNode {
 public:
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* xData = nullptr;
  Data* yData = nullptr;
  Data* widthData = nullptr;
  Data* heightData = nullptr;

 protected:
  void refresh(System& system);
};

// Data-driven X and Y at a fixed size.
class KsTransformNode : public KsDataTransformNode {
  ORKA_GLYX_CLASS(KsTransformNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
};

// Data-driven width and height at a fixed offset.
class KsTransformNodeSize : public KsDataTransformNode {
  ORKA_GLYX_CLASS(KsTransformNodeSize)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
};

class KsAnimationNode : public Node {
  ORKA_GLYX_CLASS(KsAnimationNode)
 public:
  static constexpr int c_handles = 20;
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* name = nullptr;
  int32_t frames = 0;
  bool start = false;
  bool looping = false;
  int frameCounter() const { return m_counter; }
  PictureHandle frame(int i) const { return i >= 0 && i < c_handles ? m_frames[i] : nullptr; }

 private:
  int m_counter = 0;
  PictureHandle m_frames[c_handles] = {};
};

class KsBinkNode : public Node {
  ORKA_GLYX_CLASS(KsBinkNode)
 public:
  static constexpr int c_nameSize = 128;
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Data* movie = nullptr;
  Data* background = nullptr;
  float fadeTime = 0;
  Data* play = nullptr;
  float fade() const { return m_fade; }

 private:
  PictureHandle m_current = nullptr;
  PictureHandle m_previous = nullptr;
  char m_lastName[c_nameSize] = {};
  float m_fade = 0;
  bool m_adjustPath = true;
};

}  // namespace orka::glyx
