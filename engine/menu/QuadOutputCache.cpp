#include "engine/menu/QuadOutputCache.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2::menu {

using namespace orka::d3d8;

namespace {

IIndexBlock* g_sharedIndices = nullptr;
int g_cacheCount = 0;

constexpr BlockUsage c_cacheVertexUsage = BUManaged;  // usage 4
constexpr BlockUsage c_indexUsage = BUStatic;         // usage 1

void fillQuadPattern(IIndexBlock* block) {
  void* data = nullptr;
  if (!block->lock(&data, 0, 0) || !data) return;
  auto* indices = static_cast<uint16_t*>(data);
  std::memset(indices, 0, QuadOutputCache::c_patternIndices * sizeof(uint16_t));
  for (uint16_t q = 0; q < QuadOutputCache::c_patternQuads; ++q) {
    const uint16_t base = static_cast<uint16_t>(4 * q);
    uint16_t* out = indices + 6 * q;
    out[0] = base, out[1] = base + 1, out[2] = base + 2, out[3] = base + 2, out[4] = base + 3, out[5] = base;
  }
  block->unlock();
}

}  // namespace

QuadOutputCache::QuadOutputCache(int32_t bufferVertexCount, int32_t bufferCount)
    : m_bufferVertexCount(bufferVertexCount) {
  ++g_cacheCount;
  // Without the device renderer there is nothing to record into.
  if (!gRenderer || !gRenderer->queryInterface(IID_DeviceRendererMarker) || bufferVertexCount <= 0) return;
  gRenderer->beginBlockCluster("QuadOutputCache", 0, 0, "");
  for (int32_t b = 0; b < bufferCount; ++b) {
    IVertexBlock* block =
        gRenderer->createVertexBlock(c_cacheVertexUsage, c_batchVertexFormat, static_cast<uint32_t>(bufferVertexCount));
    if (!block) break;
    m_freeBuffers.push_back(b);
    m_vertexBlocks.push_back(block);
    m_pictures.push_back(nullptr);
  }
  bool newIndices = false;
  if (!g_sharedIndices) {
    g_sharedIndices = gRenderer->createIndexBlock(c_indexUsage, false, c_patternIndices);
    newIndices = g_sharedIndices != nullptr;
  }
  gRenderer->endBlockCluster();
  for (IVertexBlock* block : m_vertexBlocks) {
    void* data = nullptr;
    if (block->lock(&data, 0, 0)) block->unlock(false);
  }
  if (newIndices) fillQuadPattern(g_sharedIndices);
}

QuadOutputCache::~QuadOutputCache() {
  for (IVertexBlock* block : m_vertexBlocks) block->release();
  if (--g_cacheCount == 0 && g_sharedIndices) {
    g_sharedIndices->release();
    g_sharedIndices = nullptr;
  }
}

void QuadOutputCache::beginCapture() {
  QuadBatch& batch = quadBatch();
  if (batch.capturing) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "beginCapture called twice";
  batch.flush();
  batch.capturing = true;
}

int32_t QuadOutputCache::endCapture() {
  QuadBatch& batch = quadBatch();
  if (!batch.capturing) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "endCapture";
  batch.capturing = false;
  const int32_t quads = batch.vertexCount / 6;
  if (batch.vertexCount <= 0 || !batch.picture || m_freeBuffers.empty() || quads > m_bufferVertexCount / 4 ||
      quads > c_patternQuads) {
    return -1;
  }
  const int32_t b = m_freeBuffers.back();
  void* data = nullptr;
  IVertexBlock* block = m_vertexBlocks[static_cast<size_t>(b)];
  if (!block->lock(&data, 0, 0) || !data) return -1;
  auto* out = static_cast<BatchVertex*>(data);
  for (int32_t q = 0; q < quads; ++q) {
    const BatchVertex* group = batch.vertices + 6 * q;
    out[4 * q + 0] = group[0];
    out[4 * q + 1] = group[1];
    out[4 * q + 2] = group[2];
    out[4 * q + 3] = group[4];
  }
  block->unlock(false);
  m_freeBuffers.pop_back();
  m_pictures[static_cast<size_t>(b)] = batch.picture;
  m_captures[b] = batch.vertexCount;
  batch.vertexCount = 0;
  return b;
}

void QuadOutputCache::release(int32_t handle) {
  auto it = m_captures.find(handle);
  if (it == m_captures.end()) return;
  m_freeBuffers.push_back(handle);
  m_captures.erase(it);
}

void QuadOutputCache::releaseAll() {
  for (const auto& entry : m_captures) m_freeBuffers.push_back(entry.first);
  m_captures.clear();
}

void QuadOutputCache::draw() {
  // Quads still waiting in the batch were painted first (a page's background,
  // say): they reach the screen before the replay, not over it at the paint's end.
  if (!quadBatch().capturing) quadBatch().flush();
  RenderStateCache::setTextureFilterDirect(0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE);
  RenderStateCache::setTextureFactorDirect(Color32{0xFFFFFFFFu});
  rend::changeTextureStageColorOp(0, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_TFACTOR);
  rend::changeTextureStageColorOp(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_DIFFUSE);
  // Alpha test and depth writes instead of blending: replayed text needs no sorting.
  RenderStateCache::setAlphaBlendEnableDirect(false);
  RenderStateCache::setAlphaTestEnableDirect(true);
  RenderStateCache::setAlphaTestFuncDirect(D3DCMP_GREATER);
  RenderStateCache::setAlphaRef(0);
  RenderStateCache::setZWrite(true);
  RenderStateCache::setDepthBufferModeDirect(D3DZB_TRUE);
  RenderStateCache::setDepthFuncDirect(D3DCMP_LESS);
  for (const auto& [b, vertexCount] : m_captures) {
    if (!gRenderer) break;
    gRenderer->setVertexBlock(m_vertexBlocks[static_cast<size_t>(b)], 0);
    gRenderer->setIndexBlock(g_sharedIndices, 0);
    Picture* picture = m_pictures[static_cast<size_t>(b)];
    if (picture && !picture->texture) picture->reload();
    RenderStateCache::setTextureDirect(0, picture ? picture->texture : nullptr);
    gRenderer->drawIndexedPrimitive(4, 0, static_cast<uint32_t>(vertexCount / 3));
  }
  markGuiStatesChanged();
}

int32_t QuadOutputCache::getCaptureVertexCount(int32_t handle) const {
  auto it = m_captures.find(handle);
  return it == m_captures.end() ? -1 : it->second;
}

IVertexBlock* QuadOutputCache::getVertexBlock(int32_t buffer) const {
  return buffer >= 0 && static_cast<size_t>(buffer) < m_vertexBlocks.size() ? m_vertexBlocks[static_cast<size_t>(buffer)]
                                                                              : nullptr;
}

}  // namespace orka::tes2::menu
