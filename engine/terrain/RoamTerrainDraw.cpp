// Drawing the ROAM terrain: the frame's tessellation, then each visible
// tile's two roots through one dynamic vertex and index block, then the water.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/terrain/DeviceValues.h"
#include "engine/terrain/RoamTerrain.h"
#include "engine/terrain/RoamTerrainGeometry.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom {

namespace {

constexpr uint32_t c_triangleList = 4;
constexpr uint32_t c_filterLinear = 2;
constexpr uint32_t c_terrainFormat = 0x2441;

// Copies each batch into the blocks and draws it with the tile's texture.
class BlockSink final : public IRoamBatchSink {
 public:
  BlockSink(IVertexBlock* vertices, IIndexBlock* indexes, ITexture* texture)
      : m_vertices(vertices), m_indexes(indexes), m_texture(texture) {}

  bool batch(const RoamVertex* vertices, uint32_t vertexCount, const uint16_t* indexes,
             uint32_t indexCount) override {
    void* indexData = nullptr;
    if (!m_indexes->lock(&indexData, 0, 0) || !indexData) {
      indexLockFailed = true;
      return false;
    }
    void* vertexData = nullptr;
    if (!m_vertices->lock(&vertexData, 0, c_roamBatchVertices * sizeof(RoamVertex)) || !vertexData) {
      m_indexes->unlock();
      return true;
    }
    std::memcpy(indexData, indexes, indexCount * sizeof(uint16_t));
    std::memcpy(vertexData, vertices, vertexCount * sizeof(RoamVertex));
    m_vertices->unlock(false);
    m_indexes->unlock();
    gRenderer->setVertexBlock(m_vertices, 0);
    gRenderer->setIndexBlock(m_indexes, 0);
    RenderStateCache::pushStates();
    RenderStateCache::setTexture(0, m_texture);
    gRenderer->drawIndexedPrimitive(c_triangleList, 0, indexCount / 3);
    RenderStateCache::popStates();
    return true;
  }

  bool indexLockFailed = false;

 private:
  IVertexBlock* m_vertices;
  IIndexBlock* m_indexes;
  ITexture* m_texture;
};

}  // namespace

void RoamTerrainGeometry::setTileTextureLevel(RoamTileInstance& tile, RoamTexturing& texturing) {
  auto* texture = tile.texture ? static_cast<ITexture2D*>(tile.texture->queryInterface(IID_ITexture2D)) : nullptr;
  if (!texture || texture->getWidth() < 2) return;
  // The tile's 64 cells map onto the texture inside its one-texel border.
  const float W = float(texture->getWidth());
  texturing.texScale = (W - 2.0f) / (W * float(c_roamTileSpan));
  texturing.texOffset = 1.0f / W;
  if (maxTextureLevel() == -1) setMaxTextureLevel(int32_t(texture->getLevelCount()) - 2);
  const int32_t maxLevel = maxTextureLevel();
  if (maxLevel < 0) return;
  float level = std::clamp(tile.distance / m_textureLodDistance * float(maxLevel), 0.0f, float(maxLevel));
  if (!(level >= 0.0f)) level = 0.0f;
  auto* device = static_cast<IDeviceTexture*>(tile.texture->queryInterface(IID_IDeviceTexture));
  d3d8::IDirect3DBaseTexture8** slot = device ? device->getNativeTextureSlot() : nullptr;
  if (slot && *slot) (*slot)->SetLOD(uint32_t(level));
}

void RoamTerrainGeometry::render(IRenderView* view, bool) {
  if (!view || !m_loaded) return;
  RoamTerrain& t = *m_owner;
  RenderStateCache::pushStates();
  RenderStateCache::setWorldMatrix(t.transform);
  m_water.texScale = t.waterTexScale;
  m_mesh.updateView(view->getFov(), view->getAspect(), view->getNear(), view->getFar());
  const Mat4& camera = view->getCameraMatrix();
  m_mesh.updateCamera(camera);
  m_water.camera = camera.row(3);
  m_mesh.tessellate(&m_water);

  if (gRenderer && !m_vertexBlock) {
    gRenderer->beginBlockCluster("Dynamic:256", 0, 0, "");
    m_vertexBlock = gRenderer->createVertexBlock(BUDynamic, c_terrainFormat, c_roamBatchVertices);
    gRenderer->endBlockCluster();
  }
  if (gRenderer && !m_indexBlock) {
    gRenderer->beginBlockCluster("", 0, 0, "");
    m_indexBlock = gRenderer->createIndexBlock(BUDynamic, false, c_roamBatchIndexes);
    gRenderer->endBlockCluster();
  }
  if (!m_vertexBlock || !m_indexBlock) {
    RenderStateCache::popStates();
    return;
  }

  RoamTexturing texturing;
  texturing.detailTexScale = t.detailTexScale;
  RenderStateCache::pushStates();
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setTextureAddressModes(0, c_addressClamp, c_addressClamp, c_addressClamp);
  if (m_detailTexture) {
    rend::setTextureStageColorOp(1, c_opAddSigned, c_argTexture, c_argCurrent);
    RenderStateCache::setTextureFilter(1, c_filterLinear, c_filterLinear, c_filterLinear);
    RenderStateCache::setTextureCoordIndex(1, 1);
    RenderStateCache::setTextureAddressModes(1, c_addressWrap, c_addressWrap, c_addressClamp);
    RenderStateCache::setTexture(1, m_detailTexture);
  }
  bool drawn = true;
  for (RoamTileInstance* tile : m_mesh.visibleTiles()) {
    setTileTextureLevel(*tile, texturing);
    BlockSink sink(m_vertexBlock, m_indexBlock, tile->texture);
    m_mesh.emit(*tile, false, texturing, sink);
    if (!sink.indexLockFailed) m_mesh.emit(*tile, true, texturing, sink);
    // Without the index block nothing more can be drawn this frame, water included.
    if (sink.indexLockFailed) {
      drawn = false;
      break;
    }
  }
  RenderStateCache::popStates();
  RenderStateCache::popStates();
  if (drawn && m_waterLevel > 0.0f) m_water.draw();
}

}  // namespace orka::tes2::geom
