#include "engine/terrain/RoamWater.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/rend/CubeMaps.h"
#include "engine/rend/FrameTime.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/terrain/DeviceValues.h"
#include "engine/terrain/RoamMesh.h"

namespace orka::tes2::geom {

namespace {

constexpr uint32_t c_opModulate2x = 5;
constexpr uint32_t c_blendSourceColour = 3, c_blendInverseSourceColour = 4;
constexpr uint32_t c_triangleList = 4;
constexpr uint32_t c_strideA = 36, c_strideB = 32;
// 16-bit indexes reach 65536 vertices: nine per tile.
constexpr uint32_t c_indexableTiles = 65536 / 9;

template <class T>
void releaseInto(T*& p) {
  if (p) p->release();
  p = nullptr;
}

ITexture* loadTexture(const char* name) {
  return gTextureManager ? gTextureManager->getTexture(name) : nullptr;
}

}  // namespace

RoamWater::RoamWater() { resetScroll(); }

RoamWater::~RoamWater() { destroy(); }

void RoamWater::resetScroll() {
  scroll[0] = RoamWaterScroll{0.0f, 0.0f, 0.1f, 0.01f};
  scroll[1] = RoamWaterScroll{0.0f, 0.0f, 0.15f, 0.01f};
  scroll[2] = RoamWaterScroll{0.0f, 0.0f, 0.08f, -0.05f};
}

void RoamWater::build(int32_t capacity, float level, const RoamParameters* parameters) {
  m_parameters = parameters;
  m_tiles.clear();
  m_capacity = 0;
  m_tileCount = 0;
  try {
    m_tiles.resize(size_t(std::max(capacity, 0)));
  } catch (const std::bad_alloc&) {
    m_tiles.clear();
    return;
  }
  m_capacity = uint32_t(m_tiles.size());
  if (gRenderer) {
    // Blocks of an earlier, smaller build are made again at the new size.
    if (m_blockB && m_blockB->getVertexCount() < 9 * m_capacity) releaseInto(m_blockB);
    if (m_blockA && m_blockA->getVertexCount() < 9 * m_capacity) releaseInto(m_blockA);
    if (m_indexBlock && m_indexBlock->getIndexCount() < 24 * m_capacity) releaseInto(m_indexBlock);
    if (!m_blockB || !m_blockA) {
      gRenderer->beginBlockCluster("Dynamic:2001", 0, 0, "");
      if (!m_blockB) m_blockB = gRenderer->createVertexBlock(BUDynamic, c_roamWaterFormatB, 9 * m_capacity);
      if (!m_blockA) m_blockA = gRenderer->createVertexBlock(BUDynamic, c_roamWaterFormatA, 9 * m_capacity);
      gRenderer->endBlockCluster();
    }
    if (!m_indexBlock) {
      gRenderer->beginBlockCluster("", 0, 0, "");
      m_indexBlock = gRenderer->createIndexBlock(BUDynamic, false, 24 * m_capacity);
      gRenderer->endBlockCluster();
    }
  }
  if (gTextureManager && !m_layer1) {
    const int32_t skip = gTextureManager->getSkipMipmapsOverride();
    gTextureManager->setSkipMipmapsOverride(0);
    m_layer1 = loadTexture("texture/wadif1");
    gTextureManager->setSkipMipmapsOverride(skip);
  }
  if (!m_layer2) m_layer2 = loadTexture("texture/wadif2");
  if (!m_normalMap) m_normalMap = loadTexture("texture/normalMap");
  if (!m_cubeMap) {
    Vec3 light = m_lightDirection;
    m_cubeMap = makeNormalizedHalfVectorCubeMap(64, TF_ARGB_8888, light, false);
  }
  resetScroll();
  m_level = level;
  const float heightScale = parameters ? parameters->heightScale : 1.0f;
  const double samples = std::trunc(double(level) / double(heightScale));
  m_levelSamples = std::isfinite(samples) ? int32_t(std::clamp(samples, -2147483648.0, 2147483647.0)) : 0;
  m_tileCount = 0;
}

void RoamWater::beginFrame() {
  m_tileCount = m_vertexCount = m_indexCount = 0;
  const float step = 0.075f * frameTime();
  for (RoamWaterScroll& s : scroll) {
    s.offsetU += s.speedU * step;
    s.offsetV += s.speedV * step;
  }
}

void RoamWater::addTile(int32_t column, int32_t row) {
  if (m_tileCount >= std::min(m_capacity, c_indexableTiles)) return;
  Tile& t = m_tiles[m_tileCount++];
  t.column = column;
  t.row = row;
  t.firstIndex = 0;
}

bool RoamWater::isTileVisible(int32_t column, int32_t row, const Frustum& frustum) const {
  const float heightToGrid = m_parameters ? m_parameters->heightToGrid : 1.0f;
  const float span = float(c_roamTileSpan);
  const Vec3 centre(span * float(column) + float(c_roamTileSpan / 2), float(m_levelSamples) * heightToGrid,
                    span * float(row) + float(c_roamTileSpan / 2));
  const float radius = span * 0.707f;
  for (int i = 0; i < Frustum::PlaneCount; ++i)
    if (frustum.worldPlane(i).distance(centre) > radius) return false;
  return true;
}

void RoamWater::setLightDirection(const Vec3& direction) {
  if (direction.x == m_lightDirection.x && direction.y == m_lightDirection.y && direction.z == m_lightDirection.z)
    return;
  m_lightDirection = direction;
  if (!m_cubeMap) return;
  // The fill normalises its argument; the kept direction stays as given.
  Vec3 light = m_lightDirection;
  calcCubeMap(m_cubeMap, m_cubeMap->getEdgeLength(), light, false, CMLHalfVector);
  ++m_refills;
}

void RoamWater::draw() {
  if (m_tileCount == 0 || !gRenderer || !m_indexBlock || !m_blockA || !m_blockB) return;
  void* indexData = nullptr;
  void* dataA = nullptr;
  void* dataB = nullptr;
  if (!m_indexBlock->lock(&indexData, 0, 0) || !indexData) return;
  if (!m_blockA->lock(&dataA, 0, m_capacity * 9 * c_strideA) || !dataA) {
    m_indexBlock->unlock();
    return;
  }
  if (!m_blockB->lock(&dataB, 0, m_capacity * 9 * c_strideB) || !dataB) {
    m_blockA->unlock(false);
    m_indexBlock->unlock();
    return;
  }
  const float cell = m_parameters ? m_parameters->cellSize : 1.0f;
  const float half = float(c_roamTileSpan) * cell * 0.5f;
  auto* a = static_cast<float*>(dataA);
  auto* b = static_cast<float*>(dataB);
  auto* indexes = static_cast<uint16_t*>(indexData);
  const uint32_t white = 0xFFFFFFFFu;
  uint32_t base = 0;
  for (uint32_t t = 0; t < m_tileCount; ++t) {
    Tile& tile = m_tiles[t];
    const float x0 = float(c_roamTileSpan) * float(tile.column) * cell;
    const float z0 = float(c_roamTileSpan) * float(tile.row) * cell;
    for (int u = 0; u < 3; ++u) {
      for (int k = 0; k < 3; ++k) {
        const float x = x0 + float(k) * half, y = m_level, z = z0 + float(u) * half;
        float* va = a + size_t(base + 3 * u + k) * 9;
        va[0] = x, va[1] = y, va[2] = z;
        std::memcpy(&va[3], &white, 4);
        va[4] = x * texScale.x + scroll[0].offsetU, va[5] = z * texScale.x + scroll[0].offsetV;
        va[6] = camera.x - x, va[7] = camera.y - y, va[8] = camera.z - z;
        float* vb = b + size_t(base + 3 * u + k) * 8;
        vb[0] = x, vb[1] = y, vb[2] = z;
        std::memcpy(&vb[3], &white, 4);
        vb[4] = x * texScale.y + scroll[1].offsetU, vb[5] = z * texScale.y + scroll[1].offsetV;
        vb[6] = x * texScale.z + scroll[2].offsetU, vb[7] = z * texScale.z + scroll[2].offsetV;
      }
    }
    tile.firstIndex = m_indexCount;
    for (uint32_t v = 0; v < 2; ++v) {
      for (uint32_t k = 0; k < 2; ++k) {
        const uint16_t B = uint16_t(base + 3 * v + k), D = uint16_t(B + 3);
        for (uint16_t i : {D, uint16_t(B + 1), B, uint16_t(D + 1), uint16_t(B + 1), D}) indexes[m_indexCount++] = i;
      }
    }
    base += 9;
  }
  m_vertexCount = base;
  m_blockA->unlock(false);
  m_indexBlock->unlock();
  m_blockB->unlock(false);

  const uint32_t triangles = m_tileCount * 8;
  gRenderer->setVertexBlock(m_blockB, 0);
  gRenderer->setIndexBlock(m_indexBlock, 0);
  RenderStateCache::pushStates();
  RenderStateCache::setLightingEnable(false);
  rend::setTextureStageColorOp(0, c_opSelectArg1, c_argTexture, c_argCurrent);
  RenderStateCache::setTexture(0, m_layer1);
  rend::setTextureStageColorOp(1, c_opModulate2x, c_argTexture, c_argCurrent);
  RenderStateCache::setTexture(1, m_layer2);
  gRenderer->drawIndexedPrimitive(c_triangleList, 0, triangles);
  RenderStateCache::popStates();

  gRenderer->setVertexBlock(m_blockA, 0);
  gRenderer->setIndexBlock(m_indexBlock, 0);
  RenderStateCache::pushStates();
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setBlendFactors(c_blendSourceColour, c_blendInverseSourceColour);
  rend::setTextureStageColorOp(0, c_opSelectArg1, c_argTexture, c_argCurrent);
  RenderStateCache::setTexture(0, m_normalMap);
  RenderStateCache::setTextureTransformFlags(0, c_transformCount2);
  RenderStateCache::setTexture(1, m_cubeMap);
  RenderStateCache::setTextureAddressModes(1, c_addressClamp, c_addressClamp, c_addressClamp);
  rend::setTextureStageColorOp(1, c_opDotProduct3, c_argCurrent, c_argTexture);
  RenderStateCache::setTextureFactor(Color32{0xa0a0a0a0u});
  rend::setTextureStageAlphaOp(1, c_opSelectArg1, c_argTextureFactor, c_argCurrent);
  RenderStateCache::setTextureTransformFlags(1, c_transformCount3);
  gRenderer->drawIndexedPrimitive(c_triangleList, 0, triangles);
  RenderStateCache::popStates();
}

void RoamWater::destroy() {
  m_tiles.clear();
  m_capacity = 0;
  m_tileCount = 0;
  releaseInto(m_blockA);
  releaseInto(m_blockB);
  releaseInto(m_indexBlock);
  releaseInto(m_layer1);
  releaseInto(m_layer2);
  releaseInto(m_normalMap);
  releaseInto(m_cubeMap);
}

}  // namespace orka::tes2::geom
