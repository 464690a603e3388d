#pragma once
// A named colour that drawing nodes reference, and the simple drawing nodes
// of menus and the HUD: a picture filled up in a second colour, a gauge bar
// and a framed translucent panel.
#include "glyx/Data.h"
#include "glyx/EffectNodes.h"

namespace orka::glyx {

class KsColorData : public Data {
  ORKA_GLYX_CLASS(KsColorData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float red = 1, green = 1, blue = 1, alpha = 1;
  // The colour drawn with, refreshed at the end of every visit of the fields.
  float drawColour[4] = {1, 1, 1, 1};
};

// The draw colour of a colour data; false when data is none or not a colour.
bool colourOf(Data* data, float rgba[4]);

// The fill and scroll nodes are effect nodes without an effect of their own:
// they persist none and paint their chain as a plain node.
class KsColorFillNode : public EffectNode {
  ORKA_GLYX_CLASS(KsColorFillNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  PictureHandle picture = nullptr;
  Data* value = nullptr;
  Data* maximum = nullptr;
  bool horizontal = true;
  bool fromBottom = true;
  Data* colour = nullptr;
  Data* fillColour = nullptr;
};

class KsGaugeNode : public Node {
  ORKA_GLYX_CLASS(KsGaugeNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System&, NodeState&, Area&, float) override { return true; }
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Data* colour = nullptr;
  Data* backgroundColour = nullptr;
  Data* value = nullptr;
  Data* maximum = nullptr;
  bool horizontal = true;
};

class KsRectangle : public Node {
  ORKA_GLYX_CLASS(KsRectangle)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  float thickness = 1;  // stored only: the frame is always 2 units wide
};

}  // namespace orka::glyx
