#include "glyx/MoreEffects.h"

#include <cmath>

#include "glyx/FieldVisitor.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(ClipEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(MoveClipEffect, ClipEffect)
ORKA_GLYX_DEFINE_CLASS(BlendFuncEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(SplitEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(MoveEffect, Effect)
ORKA_GLYX_DEFINE_CLASS(SinMoveEffect, MoveEffect)

bool WrappingEffect::drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                              const PaintState* link) {
  return wrap(system, record, link, [&](const PaintState* start) {
    return passText(start, system, character, font, index, record);
  });
}

bool WrappingEffect::drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) {
  return wrap(system, record, link,
              [&](const PaintState* start) { return passPicture(start, system, picture, record); });
}

bool WrappingEffect::passClipped(QuadRecord& record, const Area& clip, const PaintState* link, const Pass& pass) {
  const Area* previous = record.clip;
  record.clip = &clip;
  bool result = pass(outerOf(link));
  record.clip = previous;
  return result;
}

bool ClipEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitFloat(&area.x, "X") && visitor.visitFloat(&area.y, "Y") &&
         visitor.visitFloat(&area.width, "Width") && visitor.visitFloat(&area.height, "Height");
}

bool ClipEffect::wrap(System&, QuadRecord& record, const PaintState* link, const Pass& pass) {
  return passClipped(record, area, link, pass);
}

bool MoveClipEffect::describe(System& system, FieldVisitor& visitor) {
  return ClipEffect::describe(system, visitor) && visitor.visitFloat(&moveLength, "Move length") &&
         visitor.visitFloat(&moveDirection, "Move direction");
}

bool MoveClipEffect::wrap(System&, QuadRecord& record, const PaintState* link, const Pass& pass) {
  float f = (1 - levelOf(link)) * moveLength;
  Area moved = area;
  moved.x -= f * std::cos(moveDirection);
  moved.y += f * std::sin(moveDirection);
  return passClipped(record, moved, link, pass);
}

bool BlendFuncEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) &&
         visitor.visitEnum(&sourceBlend, nameOfBlendFactor, nameOfBlendFactor, "Source blend func") &&
         visitor.visitEnum(&destinationBlend, nameOfBlendFactor, nameOfBlendFactor, "Destination blend func");
}

bool BlendFuncEffect::wrap(System&, QuadRecord& record, const PaintState* link, const Pass& pass) {
  record.sourceBlend = sourceBlend;
  record.destinationBlend = destinationBlend;
  return pass(outerOf(link));
}

bool SplitEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitEffect(system, &effect1, "Effect 1") &&
         visitor.visitEffect(system, &effect2, "Effect 2");
}

bool SplitEffect::update(System& system, float time) {
  return (!effect1 || effect1->update(system, time)) && (!effect2 || effect2->update(system, time));
}

bool SplitEffect::wrap(System&, QuadRecord&, const PaintState* link, const Pass& pass) {
  PaintState copy = link ? *link : PaintState();
  copy.outer = outerOf(link);
  PaintState first = copy, second = copy;
  const PaintState* start = copy.outer;
  if (effect1) {
    first.effect = effect1;
    start = &first;
  }
  if (effect2) {
    second.effect = effect2;
    second.outer = start;
    start = &second;
  }
  return pass(start);
}

bool MoveEffect::describe(System& system, FieldVisitor& visitor) {
  return Effect::describe(system, visitor) && visitor.visitData(system, &moveLength, "Move length") &&
         visitor.visitData(system, &moveDirection, "Move direction");
}

bool MoveEffect::wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) {
  float angle = moveDirection ? moveDirection->getFloat(system) : 0;
  float length = moveLength ? moveLength->getFloat(system) : 0;
  float f = length * (1 - easedLevel(levelOf(link)));
  float dx = static_cast<float>(-f * std::cos(angle));
  float dy = f * std::sin(angle);
  for (Corner& corner : record.corners) {
    corner.x += dx;
    corner.y += dy;
  }
  if (!record.clip) return pass(outerOf(link));
  Area moved = *record.clip;
  moved.x += dx;
  moved.y += dy;
  return passClipped(record, moved, link, pass);
}

float SinMoveEffect::easedLevel(float level) const { return std::sin(level * 1.57075f); }

}  // namespace orka::glyx
