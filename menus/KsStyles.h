#pragma once
// The game's text styles: word-wrapped left-aligned text with wide line
// spacing, centred lines, and outlined variants drawn with alpha and depth
// tests instead of blending.
#include "glyx/Style.h"

namespace orka::glyx {

#define ORKA_KS_STYLE(Name)                                                                 \
  class Name : public Style {                                                               \
    ORKA_GLYX_CLASS(Name)                                                                   \
   public:                                                                                  \
    bool drawText(System& system, Data* data, int element, Area& area, const Area* clip,   \
                  const PaintState* link) override;                                         \
  };

ORKA_KS_STYLE(KsStyle)             // 1.5 line heights, snapped
ORKA_KS_STYLE(KsStyle2)            // 1.25 line heights, exact pen positions
ORKA_KS_STYLE(KsLeftOutlineStyle)  // as KsStyle, outline glyph states
ORKA_KS_STYLE(KsCenterStyle)       // centred lines, word breaks only
ORKA_KS_STYLE(KsOutlineStyle)      // centred lines broken at line feeds only

#undef ORKA_KS_STYLE

}  // namespace orka::glyx
