#pragma once
// The base effect: changes quads passing through it and hands them outwards.
#include "glyx/Object.h"
#include "glyx/Paint.h"

namespace orka::glyx {

class Effect : public Object {
  ORKA_GLYX_CLASS(Effect)
 public:
  virtual bool update(System&, float) { return true; }
  // `link` is the one that holds this effect.
  virtual bool drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                        const PaintState* link);
  virtual bool drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link);
};

}  // namespace orka::glyx
