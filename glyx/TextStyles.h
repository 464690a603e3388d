#pragma once
// Style variants: scaled single lines, own row distance, right and centred alignment.
#include "glyx/Style.h"

namespace orka::glyx {

// One line scaled by `size`; the glyph that reaches the right edge is the last.
class SizeStyle : public Style {
  ORKA_GLYX_CLASS(SizeStyle)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                const PaintState* link) override;

  float size = 1;

 protected:
  // Draws the line; when `ellipsis`, a cut-off text ends with three points.
  void drawScaled(System& system, Data* data, int element, Area& area, const Area* clip, const PaintState* link,
                  bool ellipsis);
};

class SingleLineSizeStyle : public SizeStyle {
  ORKA_GLYX_CLASS(SingleLineSizeStyle)
 public:
  bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                const PaintState* link) override;
};

// Several unscaled lines; a line feed moves down by `rowDistance`, wrapping by the line height.
class RowDistanceStyle : public Style {
  ORKA_GLYX_CLASS(RowDistanceStyle)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                const PaintState* link) override;

  float rowDistance = 0;
};

// Laid out backwards from the last character, flush with the right edge.
class RightAlignedStyle : public Style {
  ORKA_GLYX_CLASS(RightAlignedStyle)
 public:
  bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                const PaintState* link) override;
};

// Every line centred on its own width; not limited by the area's bottom.
class CenterAlignedStyle : public Style {
  ORKA_GLYX_CLASS(CenterAlignedStyle)
 public:
  bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,
                const PaintState* link) override;
};

}  // namespace orka::glyx
