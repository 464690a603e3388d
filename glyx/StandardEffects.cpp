#include "glyx/StandardEffects.h"

#include "glyx/FieldVisitor.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(RotateEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(RotateAroundCoordinateEffect, RotateEffect)
ORKA_GLYX_DEFINE_CLASS(ColorEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(MultiplyColorEffect, ColorEffect)
ORKA_GLYX_DEFINE_CLASS(AlphaFadeEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(VertexColorEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(MultiplyVertexColorEffect, VertexColorEffect)

namespace {
float valueOf(System& system, Data* data) { return data ? data->getFloat(system) : 0; }
float levelOf(const PaintState* link) { return link ? link->effectLevel : 1; }

void setColor(Corner& corner, const float rgba[4]) {
  corner.red = rgba[0];
  corner.green = rgba[1];
  corner.blue = rgba[2];
  corner.alpha = rgba[3];
}

void multiplyColor(Corner& corner, const float rgba[4]) {
  corner.red *= rgba[0];
  corner.green *= rgba[1];
  corner.blue *= rgba[2];
  corner.alpha *= rgba[3];
}
}  // namespace

bool RotateEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitData(system, &startAngle, "Start angle") &&
         visitor.visitData(system, &angleMultiplier, "Angle multiplyer");
}

float RotateEffect::angle(System& system, const PaintState* link) {
  return levelOf(link) * valueOf(system, angleMultiplier) + valueOf(system, startAngle);
}

void RotateEffect::change(System& system, QuadRecord& record, const PaintState* link) {
  float centre[3];
  quadCentre(record, centre);
  rotateQuad(record, centre[0], centre[1], angle(system, link));
}

bool RotateAroundCoordinateEffect::describe(System& system, FieldVisitor& visitor) {
  return RotateEffect::describe(system, visitor) && visitor.visitData(system, &centreX, "X") &&
         visitor.visitData(system, &centreY, "Y");
}

void RotateAroundCoordinateEffect::change(System& system, QuadRecord& record, const PaintState* link) {
  rotateQuad(record, valueOf(system, centreX), valueOf(system, centreY), angle(system, link));
}

bool ColorEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitFloat(&color[0], "Red") &&
         visitor.visitFloat(&color[1], "Green") && visitor.visitFloat(&color[2], "Blue") &&
         visitor.visitFloat(&color[3], "Alpha");
}

void ColorEffect::change(System&, QuadRecord& record, const PaintState*) {
  for (Corner& corner : record.corners) setColor(corner, color);
}

void MultiplyColorEffect::change(System&, QuadRecord& record, const PaintState*) {
  for (Corner& corner : record.corners) multiplyColor(corner, color);
}

void AlphaFadeEffect::change(System&, QuadRecord& record, const PaintState* link) {
  for (Corner& corner : record.corners) corner.alpha *= levelOf(link);
}

bool VertexColorEffect::describe(System& system, FieldVisitor& visitor) {
  static const char* const c_captions[4][4] = {
      {"Top left red", "Top left green", "Top left blue", "Top left alpha"},
      {"Top right red", "Top right green", "Top right blue", "Top right alpha"},
      {"Bottom right red", "Bottom right green", "Bottom right blue", "Bottom right alpha"},
      {"Bottom left red", "Bottom left green", "Bottom left blue", "Bottom left alpha"}};
  if (!Effect::describe(system, visitor)) return false;
  for (int corner = 0; corner < 4; ++corner)
    for (int part = 0; part < 4; ++part)
      if (!visitor.visitFloat(&colors[corner][part], c_captions[corner][part])) return false;
  return true;
}

void VertexColorEffect::change(System&, QuadRecord& record, const PaintState*) {
  for (int i = 0; i < 4; ++i) setColor(record.corners[i], colors[i]);
}

void MultiplyVertexColorEffect::change(System&, QuadRecord& record, const PaintState*) {
  for (int i = 0; i < 4; ++i) multiplyColor(record.corners[i], colors[i]);
}

}  // namespace orka::glyx
