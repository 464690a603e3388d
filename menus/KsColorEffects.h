#pragma once
// Colour effects whose factors come from data values.
#include "glyx/StandardEffects.h"

namespace orka::glyx {

// Every corner becomes the square of the factors (red, green, blue, alpha),
// each 1 without its data.
class KsMultiplyColorEffect : public ColorEffect {
  ORKA_GLYX_CLASS(KsMultiplyColorEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* red = nullptr;
  Data* green = nullptr;
  Data* blue = nullptr;
  Data* alpha = nullptr;

 protected:
  void change(System& system, QuadRecord& record, const PaintState* link) override;
};

// Scales only the corners' alpha, by the last value "Alpha" gave.
class KsMultiplyColorEffect2 : public ColorEffect {
  ORKA_GLYX_CLASS(KsMultiplyColorEffect2)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* alpha = nullptr;

 protected:
  void change(System& system, QuadRecord& record, const PaintState* link) override;
};

}  // namespace orka::glyx
