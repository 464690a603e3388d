#pragma once
// Effects that rotate quads or set, multiply or fade their corner colours.
#include "glyx/Data.h"
#include "glyx/Effect.h"

namespace orka::glyx {

// Both drawing operations change the quad, then hand it outwards.
#define ORKA_GLYX_QUAD_EFFECT()                                                                    \
 public:                                                                                           \
  bool drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,    \
                const PaintState* link) override {                                                 \
    change(system, record, link);                                                                  \
    return Effect::drawText(system, character, font, index, record, link);                         \
  }                                                                                                \
  bool drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) \
      override {                                                                                   \
    change(system, record, link);                                                                  \
    return Effect::drawPicture(system, picture, record, link);                                     \
  }                                                                                                \
                                                                                                   \
 protected:                                                                                        \
  virtual void change(System& system, QuadRecord& record, const PaintState* link);                \
                                                                                                   \
 public:

class RotateEffect : public Effect {
  ORKA_GLYX_CLASS(RotateEffect)
  ORKA_GLYX_QUAD_EFFECT()
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* startAngle = nullptr;
  Data* angleMultiplier = nullptr;

 protected:
  float angle(System& system, const PaintState* link);
};

class RotateAroundCoordinateEffect : public RotateEffect {
  ORKA_GLYX_CLASS(RotateAroundCoordinateEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* centreX = nullptr;
  Data* centreY = nullptr;

 protected:
  void change(System& system, QuadRecord& record, const PaintState* link) override;
};

class ColorEffect : public Effect {
  ORKA_GLYX_CLASS(ColorEffect)
  ORKA_GLYX_QUAD_EFFECT()
  ColorEffect() = default;
  ColorEffect(float red, float green, float blue, float alpha) : color{red, green, blue, alpha} {}
  bool describe(System& system, FieldVisitor& visitor) override;
  float color[4] = {1, 1, 1, 1};
};

class MultiplyColorEffect : public ColorEffect {
  ORKA_GLYX_CLASS(MultiplyColorEffect)
 protected:
  void change(System& system, QuadRecord& record, const PaintState* link) override;
};

class AlphaFadeEffect : public Effect {
  ORKA_GLYX_CLASS(AlphaFadeEffect)
  ORKA_GLYX_QUAD_EFFECT()
};

class VertexColorEffect : public Effect {
  ORKA_GLYX_CLASS(VertexColorEffect)
  ORKA_GLYX_QUAD_EFFECT()
  bool describe(System& system, FieldVisitor& visitor) override;
  float colors[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
};

class MultiplyVertexColorEffect : public VertexColorEffect {
  ORKA_GLYX_CLASS(MultiplyVertexColorEffect)
 protected:
  void change(System& system, QuadRecord& record, const PaintState* link) override;
};

#undef ORKA_GLYX_QUAD_EFFECT

}  // namespace orka::glyx
