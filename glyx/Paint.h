#pragma once
// Quads on their way to the System: the quad record, the chain of effects in
// force (the paint state) and the helpers effects and styles share.
#include <cstdint>

#include "glyx/FieldVisitor.h"

namespace orka::glyx {

struct Area;
class Effect;

struct Corner {
  float x = 0, y = 0, z = 0;
  float red = 1, green = 1, blue = 1, alpha = 1;
};

struct QuadRecord {
  const Area* clip = nullptr;
  uint8_t blendEnabled = 1;
  int32_t sourceBlend = 7;        // "Source alpha"
  int32_t destinationBlend = 8;   // "One minus source alpha"
  int32_t alphaTestFunction = -1;  // no alpha test
  int32_t depthFunction = -1;      // no depth test
  uint8_t alphaReference = 0;
  Corner corners[4];  // top left, top right, bottom right, bottom left
};

// One link of the chain from the painted node out to the root.
struct PaintState {
  const PaintState* outer = nullptr;
  Effect* effect = nullptr;
  float showDirection = 0;
  float showProgress = 1;
  float stateDirection = 0;
  float stateLevel = 1;
  float effectLevel = 1;
};

struct GlyphMetrics {
  float before = 0, width = 0, after = 0, height = 0, ascent = 0;
};

const char* nameOfBlendFactor(int value);

// Sees each glyph as the System is handed it, after every effect let it
// through: its character, font, place in its text and quad.
class GlyphWatcher {
 public:
  virtual ~GlyphWatcher() = default;
  virtual void glyphDrawn(int character, FontHandle font, int index, const QuadRecord& record) = 0;
};

// The process's one watcher, or none (null); the caller keeps it alive while it is set.
void watchGlyphs(GlyphWatcher* watcher);
GlyphWatcher* glyphWatcher();

// From the starting link outwards, the first effect gets the glyph or picture;
// without one the System draws it.
bool passText(const PaintState* start, System& system, int character, FontHandle font, int index,
              QuadRecord& record);
bool passPicture(const PaintState* start, System& system, PictureHandle picture, QuadRecord& record);
// One quad in one colour with the default states: corners (x0, y0), (x1, y0),
// (x1, y1), (x0, y1) at depth z, in that order.
bool passRectangle(const PaintState* start, System& system, PictureHandle picture, const Area* clip, float x0,
                   float y0, float x1, float y1, float z, const float rgba[4]);

Corner interpolateCorner(const Corner& a, const Corner& b, float t);
void quadCentre(const QuadRecord& record, float out[3]);
void rotateQuad(QuadRecord& record, float px, float py, float angle);

bool describeColor(FieldVisitor& visitor, float rgba[4]);
bool describeArea(FieldVisitor& visitor, float xywh[4]);
bool describePair(FieldVisitor& visitor, float pair[2], const char* caption1, const char* caption2);

}  // namespace orka::glyx
