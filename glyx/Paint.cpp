#include "glyx/Paint.h"

#include <cmath>

#include "glyx/Effect.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(Effect, Object)

const char* nameOfBlendFactor(int value) {
  static const char* const names[] = {"ERROR",
                                      "Zero",
                                      "One",
                                      "Source color",
                                      "One minus source color",
                                      "Dest color",
                                      "One minus dest color",
                                      "Source alpha",
                                      "One minus source alpha",
                                      "Dest alpha",
                                      "One minus dest alpha",
                                      "Source alpha saturate"};
  return value >= 0 && value <= 11 ? names[value] : nullptr;
}

namespace {
GlyphWatcher* s_glyphWatcher = nullptr;

const PaintState* firstEffect(const PaintState* link) {
  while (link && !link->effect) link = link->outer;
  return link;
}
}  // namespace

bool passText(const PaintState* start, System& system, int character, FontHandle font, int index,
              QuadRecord& record) {
  if (const PaintState* link = firstEffect(start))
    return link->effect->drawText(system, character, font, index, record, link);
  if (s_glyphWatcher) s_glyphWatcher->glyphDrawn(character, font, index, record);
  return system.drawGlyph(character, font, record);
}

void watchGlyphs(GlyphWatcher* watcher) { s_glyphWatcher = watcher; }
GlyphWatcher* glyphWatcher() { return s_glyphWatcher; }

bool passPicture(const PaintState* start, System& system, PictureHandle picture, QuadRecord& record) {
  if (const PaintState* link = firstEffect(start)) return link->effect->drawPicture(system, picture, record, link);
  return system.drawPicture(picture, record);
}

bool passRectangle(const PaintState* start, System& system, PictureHandle picture, const Area* clip, float x0,
                   float y0, float x1, float y1, float z, const float rgba[4]) {
  QuadRecord record;
  record.clip = clip;
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    Corner& c = record.corners[i];
    c.x = xs[i], c.y = ys[i], c.z = z;
    c.red = rgba[0], c.green = rgba[1], c.blue = rgba[2], c.alpha = rgba[3];
  }
  return passPicture(start, system, picture, record);
}

bool Effect::drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                      const PaintState* link) {
  return passText(link ? link->outer : nullptr, system, character, font, index, record);
}

bool Effect::drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) {
  return passPicture(link ? link->outer : nullptr, system, picture, record);
}

Corner interpolateCorner(const Corner& a, const Corner& b, float t) {
  auto mix = [t](float from, float to) { return from + t * (to - from); };
  return {mix(a.x, b.x),     mix(a.y, b.y),         mix(a.z, b.z),        mix(a.red, b.red),
          mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
}

void quadCentre(const QuadRecord& record, float out[3]) {
  out[0] = out[1] = out[2] = 0;
  for (const Corner& corner : record.corners) {
    out[0] += corner.x;
    out[1] += corner.y;
    out[2] += corner.z;
  }
  for (int i = 0; i < 3; ++i) out[i] /= 4;
}

void rotateQuad(QuadRecord& record, float px, float py, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  for (Corner& corner : record.corners) {
    float dx = corner.x - px, dy = corner.y - py;
    corner.x = px + c * dx + s * dy;
    corner.y = py + c * dy - s * dx;
  }
}

bool describeColor(FieldVisitor& visitor, float rgba[4]) {
  return visitor.visitFloat(&rgba[0], "Red") && visitor.visitFloat(&rgba[1], "Green") &&
         visitor.visitFloat(&rgba[2], "Blue") && visitor.visitFloat(&rgba[3], "Alpha");
}

bool describeArea(FieldVisitor& visitor, float xywh[4]) {
  return visitor.visitFloat(&xywh[0], "X") && visitor.visitFloat(&xywh[1], "Y") &&
         visitor.visitFloat(&xywh[2], "Width") && visitor.visitFloat(&xywh[3], "Height");
}

bool describePair(FieldVisitor& visitor, float pair[2], const char* caption1, const char* caption2) {
  return visitor.visitFloat(&pair[0], caption1) && visitor.visitFloat(&pair[1], caption2);
}

}  // namespace orka::glyx
