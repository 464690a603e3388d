#include "menus/KsColorEffects.h"

#include "glyx/FieldVisitor.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsMultiplyColorEffect, ColorEffect)
ORKA_GLYX_DEFINE_CLASS(KsMultiplyColorEffect2, ColorEffect)

namespace {
float valueOr1(System& system, Data* data) { return data ? data->getFloat(system) : 1.0f; }

void multiplyCorners(QuadRecord& record, const float rgba[4]) {
  for (Corner& corner : record.corners) {
    corner.red *= rgba[0];
    corner.green *= rgba[1];
    corner.blue *= rgba[2];
    corner.alpha *= rgba[3];
  }
}
}  // namespace

bool KsMultiplyColorEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitData(system, &red, "Red") &&
         visitor.visitData(system, &green, "Green") && visitor.visitData(system, &blue, "Blue") &&
         visitor.visitData(system, &alpha, "Alpha");
}

void KsMultiplyColorEffect::change(System& system, QuadRecord& record, const PaintState*) {
  const float rgba[4] = {valueOr1(system, red), valueOr1(system, green), valueOr1(system, blue),
                         valueOr1(system, alpha)};
  for (Corner& corner : record.corners) {
    corner.red = rgba[0];
    corner.green = rgba[1];
    corner.blue = rgba[2];
    corner.alpha = rgba[3];
  }
  multiplyCorners(record, rgba);
}

bool KsMultiplyColorEffect2::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitData(system, &alpha, "Alpha");
}

void KsMultiplyColorEffect2::change(System& system, QuadRecord& record, const PaintState*) {
  if (alpha) color[3] = alpha->getFloat(system);
  const float factors[4] = {1, 1, 1, color[3]};
  multiplyCorners(record, factors);
}

}  // namespace orka::glyx
