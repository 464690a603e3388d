#include "engine/rend/SimpleGraphLines.h"

#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2 {

using namespace orka::d3d8;

SimpleGraphLines::SimpleGraphLines(uint16_t sampleCount) : Graph(sampleCount), m_vertices(sampleCount) {
  if (!gRenderer) return;
  gRenderer->beginBlockCluster("SimpleGraphLines", 0, 0, "");
  m_block = gRenderer->createVertexBlock(BUDynamic, VFTransformed | VFDiffuse, sampleCount + 4u);
  gRenderer->endBlockCluster();
}

SimpleGraphLines::~SimpleGraphLines() {
  if (m_block) m_block->release();
}

void SimpleGraphLines::buildVertex(uint16_t slot) {
  const float value = sampleAt(slot);
  ScreenVertex& v = m_vertices[slot];
  v.x = static_cast<float>(left());
  v.y = yOf(value, scaleMode() == 0);
  v.z = 0.1f;
  v.rhw = 1.0f;
  v.colour = colorOf(value);
}

void SimpleGraphLines::addSample(float value) {
  if (sampleCount() == 0) return;
  const bool wasSeeded = isSeeded();
  Graph::addSample(value);
  if (!wasSeeded && isSeeded()) {
    // The ring was filled with this value: every slot shows it.
    for (uint16_t slot = 0; slot < sampleCount(); ++slot) buildVertex(slot);
    return;
  }
  buildVertex(writeIndex() == 0 ? static_cast<uint16_t>(sampleCount() - 1) : static_cast<uint16_t>(writeIndex() - 1));
}

void SimpleGraphLines::setRange(float minimum, float maximum) {
  Graph::setRange(minimum, maximum);
  for (uint16_t slot = 0; slot < sampleCount(); ++slot) buildVertex(slot);
}

void SimpleGraphLines::render() {
  const uint16_t n = sampleCount();
  if (!m_block || !gRenderer || n < 2) return;
  void* data = nullptr;
  if (!m_block->lock(&data, 0, (n + 4u) * c_screenVertexBytes) || !data) return;
  auto* out = static_cast<uint8_t*>(data);
  const float step = static_cast<float>(right() - left()) / n;
  const float yMax = yOf(largestSeen(), true), yMin = yOf(smallestSeen(), true);
  const auto l = static_cast<float>(left()), r = static_cast<float>(right());
  for (const ScreenVertex& corner : {ScreenVertex{r, yMax, 0.2f, 1.0f, 0}, ScreenVertex{l, yMax, 0.2f, 1.0f, 0},
                                     ScreenVertex{l, yMin, 0.2f, 1.0f, 0}, ScreenVertex{r, yMin, 0.2f, 1.0f, 0}}) {
    putScreenVertex(out, corner);
  }
  for (uint16_t i = 0; i < n; ++i) {
    ScreenVertex v = m_vertices[(writeIndex() + i) % n];
    v.x += static_cast<float>(i) * step;
    putScreenVertex(out, v);
  }
  m_block->unlock(true);

  pushGraphLineStates();
  RenderStateCache::setAlphaTestEnable(true);
  RenderStateCache::setAlphaTestFunc(D3DCMP_GREATEREQUAL);
  RenderStateCache::setAlphaTestRef(255);
  gRenderer->setVertexBlock(m_block, 0);
  // With the bracket the strip runs through all n + 4 vertices, so the newest samples show too.
  if (showsRange()) {
    gRenderer->drawPrimitive(3, 0, n + 3u);
  } else {
    gRenderer->drawPrimitive(3, 4, n - 1u);
  }
  RenderStateCache::popStates();
}

void pushGraphLineStates() {
  RenderStateCache::pushStates();
  RenderStateCache::setAlphaBlendEnable(false);
  RenderStateCache::setDepthFunc(D3DCMP_ALWAYS);
  RenderStateCache::setDepthWriteEnable(false);
  RenderStateCache::setFogEnable(false);
  rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE);
  rend::setTextureStageAlphaOp(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE);
  rend::setTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  rend::setTextureStageAlphaOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
}

Graph* makeSimpleGraphLines(uint16_t sampleCount) { return new SimpleGraphLines(sampleCount); }

}  // namespace orka::tes2
