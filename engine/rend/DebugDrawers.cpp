#include "engine/rend/DebugDrawers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/VertexWriter.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

constexpr uint32_t c_debugVertexBytes = 16;  // position, colour

IVertexBlock* createDebugBlock(uint32_t vertexCount) {
  if (!gRenderer) {
    ORKA_LOG(DTError) << "Renderer not initialized";
    return nullptr;
  }
  gRenderer->beginBlockCluster("", 0, 0, "");
  IVertexBlock* block = gRenderer->createVertexBlock(BUDynamic, VFPosition | VFDiffuse, vertexCount);
  gRenderer->endBlockCluster();
  return block;
}

// Writes the vertices; a block that cannot be locked keeps what it holds.
template <class PointAt>
void fill(IVertexBlock* block, uint32_t count, Color32 colour, PointAt pointAt) {
  void* data = nullptr;
  if (!block->lock(&data, 0, count * c_debugVertexBytes) || !data) return;
  auto* out = static_cast<uint8_t*>(data);
  for (uint32_t i = 0; i < count; ++i) {
    putVertexVec3(out, pointAt(i));
    putVertexWord(out, colour.argb);
  }
  block->unlock(true);
}

void setDrawerStates(bool depthTest) {
  RenderStateCache::pushStates();
  RenderStateCache::setWorldMatrix(Mat4::identity());
  rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE);
  rend::setTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setDepthBufferMode(depthTest ? D3DZB_TRUE : D3DZB_FALSE);
}

}  // namespace

DebugLineDrawer::DebugLineDrawer(uint32_t vertexCount, bool depthTest)
    : m_vertexCount(vertexCount), m_depthTest(depthTest), m_block(createDebugBlock(vertexCount)) {}

DebugLineDrawer::~DebugLineDrawer() {
  if (m_block) m_block->release();
}

void DebugLineDrawer::drawLine(const Vec3& from, const Vec3& to, Color32 colour) {
  const Vec3 ends[2] = {from, to};
  drawLineStrip(ends, 2, colour);
}

void DebugLineDrawer::drawLineStrip(const Vec3* points, uint32_t count, Color32 colour) {
  // The strip stays within the block: never more points than it holds.
  const uint32_t drawn = std::min(count, m_vertexCount);
  if (!m_block || !gRenderer || !points || drawn < 2) return;
  fill(m_block, drawn, colour, [&](uint32_t i) { return points[i]; });
  setDrawerStates(m_depthTest);
  gRenderer->setVertexBlock(m_block, 0);
  gRenderer->drawPrimitive(3, 0, drawn - 1);
  RenderStateCache::popStates();
}

Vec3 debugCirclePoint(const Vec3& normal, const Vec3& centre, float radius, uint32_t i, uint32_t count) {
  Vec3 n = normal;
  n.normalize();
  Vec3 u = cross(n, Vec3(-n.y, -n.z, -n.x));
  u.normalize();
  Vec3 w = cross(n, u);
  w.normalize();
  const float angle = std::clamp(static_cast<float>(i) * 6.283184f / static_cast<float>(count - 1), -1000.0f, 1000.0f);
  return centre + u * (radius * std::cos(angle)) + w * (radius * std::sin(angle));
}

DebugCircleDrawer::DebugCircleDrawer(uint32_t vertexCount, bool depthTest)
    : m_vertexCount(std::max(vertexCount, 2u)), m_depthTest(depthTest), m_block(createDebugBlock(m_vertexCount)) {}

DebugCircleDrawer::~DebugCircleDrawer() {
  if (m_block) m_block->release();
}

void DebugCircleDrawer::drawCircle(const Vec3& normal, const Vec3& centre, float radius, Color32 colour) {
  if (!m_block || !gRenderer) return;
  fill(m_block, m_vertexCount, colour,
       [&](uint32_t i) { return debugCirclePoint(normal, centre, radius, i, m_vertexCount); });
  setDrawerStates(m_depthTest);
  RenderStateCache::setDepthFunc(D3DCMP_ALWAYS);
  gRenderer->setVertexBlock(m_block, 0);
  gRenderer->drawPrimitive(3, 0, 0);
  RenderStateCache::popStates();
}

}  // namespace orka::tes2
