#include "engine/menu/QuadBatch.h"

#include "engine/core/Debug.h"
#include "engine/menu/Picture.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "glyx/Node.h"
#include "glyx/Paint.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2::menu {

using namespace orka::d3d8;

uint32_t deviceBlendFactor(int32_t factor) {
  static constexpr uint32_t table[] = {D3DBLEND_ZERO,        D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,
                                       D3DBLEND_INVSRCCOLOR, D3DBLEND_DESTCOLOR,    D3DBLEND_INVDESTCOLOR,
                                       D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,
                                       D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
  return factor >= 1 && factor <= 11 ? table[factor - 1] : D3DBLEND_ONE;
}

uint32_t deviceCompareFunction(int32_t function) {
  // The GUI numbers NOTEQUAL before GREATER, unlike the device.
  static constexpr uint32_t table[] = {D3DCMP_NEVER,    D3DCMP_LESS,    D3DCMP_EQUAL,       D3DCMP_LESSEQUAL,
                                       D3DCMP_NOTEQUAL, D3DCMP_GREATER, D3DCMP_GREATEREQUAL};
  return function >= 1 && function <= 7 ? table[function - 1] : D3DCMP_ALWAYS;
}

namespace {

uint32_t channel(float value) {
  if (!(value > 0.0f)) return 0;
  if (value > 1.0f) value = 1.0f;
  return static_cast<uint32_t>(value * 255.0f);
}

// One point of a polygon being clipped.
struct ClipPoint {
  float x, y, z, red, green, blue, alpha, u, v;
};

ClipPoint lerp(const ClipPoint& a, const ClipPoint& b, float t) {
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  return {mix(a.x, b.x),         mix(a.y, b.y),         mix(a.z, b.z), mix(a.red, b.red), mix(a.green, b.green),
          mix(a.blue, b.blue), mix(a.alpha, b.alpha), mix(a.u, b.u), mix(a.v, b.v)};
}

// One edge of the clip area: keeps points whose coordinate (x or y) lies on
// the inner side of the limit, edges included.
int clipEdge(const ClipPoint* in, int count, ClipPoint* out, bool onY, float limit, bool keepAbove) {
  auto coordinate = [onY](const ClipPoint& p) { return onY ? p.y : p.x; };
  auto inside = [&](const ClipPoint& p) { return keepAbove ? coordinate(p) >= limit : coordinate(p) <= limit; };
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const ClipPoint& current = in[i];
    const ClipPoint& previous = in[(i + count - 1) % count];
    const bool currentIn = inside(current), previousIn = inside(previous);
    if (currentIn != previousIn) {
      const float t = (limit - coordinate(previous)) / (coordinate(current) - coordinate(previous));
      out[n++] = lerp(previous, current, t);
    }
    if (currentIn) out[n++] = current;
  }
  return n;
}

BatchVertex packPoint(const ClipPoint& p) {
  return {p.x, p.y, p.z, packColour(p.red, p.green, p.blue, p.alpha), p.u, p.v};
}

BatchVertex packCorner(const glyx::Corner& c, float u, float v) {
  return {c.x, c.y, c.z, packColour(c.red, c.green, c.blue, c.alpha), u, v};
}

}  // namespace

uint32_t packColour(float red, float green, float blue, float alpha) {
  return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

QuadBatch::QuadBatch() {
  for (BatchVertex& v : vertices) v = {0, 0, 0, 0xFFFFFFFFu, 0, 0};
}

QuadBatch& quadBatch() {
  static QuadBatch* batch = new QuadBatch();  // lives for the whole process
  return *batch;
}

bool QuadBatch::sameState(const Picture* p, const glyx::QuadRecord& r) const {
  return p == picture && (r.blendEnabled != 0) == blendEnabled && r.sourceBlend == sourceBlend &&
         r.destinationBlend == destinationBlend && r.alphaTestFunction == alphaTestFunction &&
         r.depthFunction == depthFunction && r.alphaReference == alphaReference;
}

void QuadBatch::takeState(Picture* p, const glyx::QuadRecord& r) {
  picture = p;
  blendEnabled = r.blendEnabled != 0;
  sourceBlend = r.sourceBlend;
  destinationBlend = r.destinationBlend;
  alphaTestFunction = r.alphaTestFunction;
  depthFunction = r.depthFunction;
  alphaReference = r.alphaReference;
  texelOffsetU = texelOffsetV = 0;
  if (!p) {
    filterMode = 1;
    return;
  }
  filterMode = p->forceLinear ? 2 : defaultFilterMode;
  // Texel centres on pixel centres; a texture of unknown size gets no offset.
  const float fraction = filterMode == 2 ? 0.5f : 0.25f;
  if (p->textureWidth > 0) texelOffsetU = fraction / static_cast<float>(p->textureWidth);
  if (p->textureHeight > 0) texelOffsetV = fraction / static_cast<float>(p->textureHeight);
}

void QuadBatch::addQuad(Picture* p, const glyx::QuadRecord& record, float uMin, float vMin, float uMax,
                        float vMax) {
  if (capturing) {
    takeState(p, record);
  } else if (!sameState(p, record)) {
    flush();
    takeState(p, record);
  }
  uMin += texelOffsetU, uMax += texelOffsetU;
  vMin += texelOffsetV, vMax += texelOffsetV;
  if (record.clip) {
    flush();
    drawClipped(record, uMin, vMin, uMax, vMax);
    return;
  }
  if (vertexCount + 6 > c_vertexCapacity) flush();
  const glyx::Corner* c = record.corners;  // top left, top right, bottom right, bottom left
  BatchVertex* out = vertices + vertexCount;
  out[0] = packCorner(c[3], uMin, vMax);
  out[1] = packCorner(c[0], uMin, vMin);
  out[2] = packCorner(c[1], uMax, vMin);
  out[3] = out[2];
  out[4] = packCorner(c[2], uMax, vMax);
  out[5] = out[0];
  vertexCount += 6;
}

int clipQuad(const glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax,
             BatchVertex out[c_maxClippedPoints]) {
  if (!record.clip) return 0;
  const glyx::Corner* c = record.corners;
  const float us[4] = {uMin, uMax, uMax, uMin}, vs[4] = {vMin, vMin, vMax, vMax};
  ClipPoint a[c_maxClippedPoints + 1], b[c_maxClippedPoints + 1];
  for (int i = 0; i < 4; ++i) a[i] = {c[i].x, c[i].y, c[i].z, c[i].red, c[i].green, c[i].blue, c[i].alpha, us[i], vs[i]};
  const glyx::Area& clip = *record.clip;
  int n = clipEdge(a, 4, b, false, clip.x, true);
  n = clipEdge(b, n, a, true, clip.y, true);
  n = clipEdge(a, n, b, false, clip.x + clip.width, false);
  n = clipEdge(b, n, a, true, clip.y + clip.height, false);
  if (n < 3) return 0;
  for (int i = 0; i < n; ++i) out[i] = packPoint(a[i]);
  return n;
}

void QuadBatch::drawClipped(const glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax) {
  BatchVertex fan[c_maxClippedPoints];
  const int n = clipQuad(record, uMin, vMin, uMax, vMax, fan);
  if (n < 3) return;
  applyState();
  if (gRenderer) gRenderer->drawPrimitiveUP(6, static_cast<uint32_t>(n - 2), c_batchVertexFormat, fan);
}

void QuadBatch::flush() {
  if (capturing) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "try to flush between begin/end capture";
  if (vertexCount <= 0) return;
  applyState();
  if (gRenderer) gRenderer->drawPrimitiveUP(4, static_cast<uint32_t>(vertexCount / 3), c_batchVertexFormat, vertices);
  vertexCount = 0;
}

void QuadBatch::applyState() {
  if (picture) {
    const uint32_t filter = filterMode == 2 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    RenderStateCache::setTextureFilterDirect(0, filter, filter, D3DTEXF_NONE);
    if (!picture->texture) picture->reload();
    RenderStateCache::setTextureDirect(0, picture->texture);
    if (picture->alphaMask) {
      // White from the texture stage, so only the texture's alpha shapes the glyph.
      RenderStateCache::setTextureFactorDirect(Color32{0xFFFFFFFFu});
      rend::changeTextureStageColorOp(0, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_TFACTOR);
      rend::changeTextureStageColorOp(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_DIFFUSE);
    } else {
      rend::changeTextureStageColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      rend::changeTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    }
  } else {
    RenderStateCache::setTextureDirect(0, nullptr);
    rend::changeTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    rend::changeTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
  }
  RenderStateCache::setAlphaBlendEnableDirect(blendEnabled);
  if (blendEnabled) rend::setBlendMode(deviceBlendFactor(sourceBlend), deviceBlendFactor(destinationBlend));
  if (alphaTestFunction == -1) {
    RenderStateCache::setAlphaTestEnableDirect(false);
  } else {
    RenderStateCache::setAlphaTestEnableDirect(true);
    RenderStateCache::setAlphaTestFuncDirect(deviceCompareFunction(alphaTestFunction));
    RenderStateCache::setAlphaRef(alphaReference);
  }
  if (depthFunction == -1) {
    RenderStateCache::setZWrite(false);
    RenderStateCache::setDepthFuncDirect(D3DCMP_ALWAYS);
  } else {
    RenderStateCache::setZWrite(true);
    RenderStateCache::setDepthBufferModeDirect(D3DZB_TRUE);
    RenderStateCache::setDepthFuncDirect(deviceCompareFunction(depthFunction));
  }
}

void QuadBatch::resetForPaint() {
  picture = nullptr;
  sourceBlend = 7;
  destinationBlend = 8;
  alphaTestFunction = -1;
  alphaReference = 0;
  vertexCount = 0;
  texelOffsetU = texelOffsetV = 0;
  filterMode = 1;
}

void markGuiStatesChanged() {
  static constexpr uint32_t states[] = {STexture0,        SBlendMode,        STextureFilter0,   SColorCombine0,
                                        SColorCombine0 + 1, STextureFactor,   SAlphaTestEnable,  SAlphaTestFunc,
                                        SAlphaTestRef,     SAlphaBlendEnable, SDepthWriteEnable, SDepthBufferMode,
                                        SDepthFunc};
  for (uint32_t state : states) {
    rend::markStateDirty(state);
  }
}

void QuadBatch::setDefaultFilter(bool screenIsDesignSize) { defaultFilterMode = screenIsDesignSize ? 1 : 2; }

}  // namespace orka::tes2::menu
