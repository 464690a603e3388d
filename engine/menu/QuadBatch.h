#pragma once
// The process-wide quad batch: quads of equal render state collect in one
// vertex array and go to the renderer in one draw when the state changes or
// the paint ends. Main thread only.
#include <cstdint>

#include "engine/rend/RendTypes.h"

namespace orka::glyx {
struct QuadRecord;
}

namespace orka::tes2::menu {

class Picture;

// 24 bytes: the renderer's vertex format 1089.
struct BatchVertex {
  float x, y, z;
  uint32_t colour;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(BatchVertex) == 24);
constexpr VertexFormat c_batchVertexFormat = VFPosition | VFDiffuse | VFTex0Size2;  // 1089

// GUI blend factors (1..11) and compare functions (1..7) as device values.
uint32_t deviceBlendFactor(int32_t guiFactor);
uint32_t deviceCompareFunction(int32_t guiFunction);
// Channels are clamped to 0..1 (NaN counts as 0), then truncated.
uint32_t packColour(float red, float green, float blue, float alpha);

// A quad clipped against its record's clip area (edges count as inside),
// left, top, right, bottom in turn: the polygon's points, or 0 when fewer
// than 3 remain.
constexpr int c_maxClippedPoints = 8;
int clipQuad(const glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax,
             BatchVertex out[c_maxClippedPoints]);

class QuadBatch {
 public:
  static constexpr int c_quadCapacity = 4096;
  static constexpr int c_vertexCapacity = c_quadCapacity * 6;

  QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void addQuad(Picture* picture, const glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax);
  void flush();
  void applyState();
  void resetForPaint();
  void setDefaultFilter(bool screenIsDesignSize);

  bool capturing = false;
  int32_t vertexCount = 0;
  BatchVertex vertices[c_vertexCapacity];
  Picture* picture = nullptr;
  bool blendEnabled = true;
  int32_t sourceBlend = 7;
  int32_t destinationBlend = 8;
  int32_t alphaTestFunction = -1;
  int32_t depthFunction = -1;
  uint8_t alphaReference = 0;
  int32_t filterMode = 1;  // 1 point, 2 linear
  int32_t defaultFilterMode = 1;
  float texelOffsetU = 0, texelOffsetV = 0;

 private:
  bool sameState(const Picture* picture, const glyx::QuadRecord& record) const;
  void takeState(Picture* picture, const glyx::QuadRecord& record);
  void drawClipped(const glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax);
};

QuadBatch& quadBatch();

// Marks the states GUI drawing changes behind the cache's back, so that the
// next pop of the state block restores them.
void markGuiStatesChanged();

}  // namespace orka::tes2::menu
