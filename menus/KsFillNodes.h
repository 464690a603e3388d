#pragma once
// HUD drawing from data: a cross-hair whose gap, thickness and spread follow
// data, bars that cut a fill picture to value / maximum over a background
// picture, and a picture that slides under a window by a value.
#include "glyx/Data.h"
#include "glyx/EffectNodes.h"

namespace orka::glyx {

class KsCrosshairNode : public Node {
  ORKA_GLYX_CLASS(KsCrosshairNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Data* radius = nullptr;
  Data* thickness = nullptr;
  Data* outlineThickness = nullptr;
  Data* deviation = nullptr;
  Data* colour = nullptr;
  Data* outline = nullptr;
};

// What the three fill bars share: the fill rectangle over a full length and
// the two drawings, the fill picture clipped to it.
class KsFillBarNode : public EffectNode {
 public:
  Data* value = nullptr;
  Data* maximum = nullptr;
  bool horizontal = false;
  bool fromBottom = false;

 protected:
  void drawBar(System& system, const Area& area, const Area* clip, PaintState& paint, PictureHandle back,
               PictureHandle fill, const Area& filled);
};

class KsPictureFillNode : public KsFillBarNode {
  ORKA_GLYX_CLASS(KsPictureFillNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  PictureHandle picture = nullptr;
  PictureHandle fillPicture = nullptr;
};

class KsVariablePictureFillNode : public KsFillBarNode {
  ORKA_GLYX_CLASS(KsVariablePictureFillNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  PictureHandle picture = nullptr;
  PictureHandle fillPicture = nullptr;
  int32_t size = 0;
};

// Pictures and full length all come from data; the pictures load afresh on every paint.
class KsVariablePictureFillNode2 : public KsFillBarNode {
  ORKA_GLYX_CLASS(KsVariablePictureFillNode2)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Data* pictureName = nullptr;
  Data* fillPictureName = nullptr;
  Data* size = nullptr;

 private:
  PictureHandle m_picture = nullptr;
  PictureHandle m_fillPicture = nullptr;
};

class KsScrollPictureNode : public EffectNode {
  ORKA_GLYX_CLASS(KsScrollPictureNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  PictureHandle picture = nullptr;
  Data* value = nullptr;
  Data* maximum = nullptr;
  int32_t yOffset = 0;
  int32_t size = 0;
  Data* varSize = nullptr;
  Data* maintain = nullptr;
  bool fromBottom = false;
};

}  // namespace orka::glyx
