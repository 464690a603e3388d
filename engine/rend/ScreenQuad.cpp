#include "engine/rend/ScreenQuad.h"

#include "engine/core/Mat4.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/VertexWriter.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

constexpr uint32_t c_quadVertexBytes = 24;  // x, y, z, rhw, u, v

float lerp(float a, float extent, float t) { return a * (1.0f - t) + (a + extent) * t; }

}  // namespace

ScreenQuad::ScreenQuad(ITexture* texture, float x, float y, float width, float height, uint32_t blendKind,
                       float alpha)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_blendKind(blendKind), m_alpha(alpha), m_texture(texture) {
  rebuild();
}

ScreenQuad::~ScreenQuad() {
  if (m_block) m_block->release();
}

void ScreenQuad::setPosition(float x, float y) {
  if (x == m_x && y == m_y) return;
  m_x = x;
  m_y = y;
  m_positionChanged = true;
}

void ScreenQuad::setSize(float width, float height) {
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  m_sizeChanged = true;
}

void ScreenQuad::setBlendKind(uint32_t kind) {
  m_blendKind = kind;
  m_blendChanged = true;
}

void ScreenQuad::setAlpha(float alpha) {
  m_alpha = alpha;
  m_alphaChanged = true;
}

bool ScreenQuad::rebuild() {
  if (!gRenderer) return false;
  if (!m_block) {
    gRenderer->beginBlockCluster("", 0, 0, "");
    m_block = gRenderer->createVertexBlock(BUDynamic, VFTransformed | VFTex0Size2, 6);
    gRenderer->endBlockCluster();
    if (!m_block) return false;
  }
  // Refilled at every draw: the dynamic block's ring is discarded at the
  // frame's first lock, so last frame's vertices are gone.
  uint32_t viewport[4] = {};
  gRenderer->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
  for (int i = 0; i < 4; ++i) m_viewport[i] = viewport[i];
  m_positionChanged = m_sizeChanged = false;
  const auto vx = static_cast<float>(viewport[0]), vy = static_cast<float>(viewport[1]);
  const auto vw = static_cast<float>(viewport[2]), vh = static_cast<float>(viewport[3]);
  const float x0 = lerp(vx, vw, m_x), x1 = lerp(vx, vw, m_x + m_width);
  const float y0 = lerp(vy, vh, m_y), y1 = lerp(vy, vh, m_y + m_height);
  void* data = nullptr;
  if (!m_block->lock(&data, 0, 6 * c_quadVertexBytes) || !data) return false;
  auto* out = static_cast<uint8_t*>(data);
  const float corners[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                               {x1, y1, 1, 1}, {x0, y1, 0, 1}, {x0, y0, 0, 0}};
  for (const auto& c : corners) {
    for (float f : {c[0], c[1], 0.0f, 1.0f, c[2], c[3]}) putVertexFloat(out, f);
  }
  return m_block->unlock(true);
}

void ScreenQuad::render() {
  if (!gRenderer) return;
  RenderStateCache::pushStates();
  RenderStateCache::setFogEnable(false);
  RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setTextureMatrix(0, Mat4::identity());
  RenderStateCache::setTextureFilter(0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT);
  RenderStateCache::setTexture(0, m_texture);
  const float alpha = m_alpha * 255.0f;
  const uint32_t alphaByte = alpha >= 255.0f ? 255u : alpha > 0.0f ? static_cast<uint32_t>(alpha) : 0u;
  RenderStateCache::setTextureFactor(Color32{alphaByte << 24});
  switch (m_blendKind) {
    case SQBAdd:
      rend::setTextureStageAlphaOp(0, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      RenderStateCache::setBlendFactors(D3DBLEND_ONE, D3DBLEND_ONE);
      break;
    case SQBAlpha:
      rend::setTextureStageAlphaOp(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE);
      rend::setTextureStageAlphaOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
      RenderStateCache::setBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    case SQBTextureAlpha:
      rend::setTextureStageAlphaOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
      rend::setTextureStageAlphaOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
      RenderStateCache::setBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      break;
    default:
      break;
  }
  rebuild();
  if (m_block) {
    gRenderer->setVertexBlock(m_block, 0);
    gRenderer->drawPrimitive(4, 0, 0);
  }
  RenderStateCache::popStates();
}

}  // namespace orka::tes2
