#include "engine/rend/TranslucencySorter.h"

#include <initializer_list>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

// Created in this order after "Shaders/Sprite"; slots 0, 6 and 7 stay empty.
struct SpriteProgram {
  uint32_t slot;
  const char* name;
};
constexpr SpriteProgram c_variants[] = {
    {3, "Shaders/SpriteLighting"},
    {4, "Shaders/SpriteUVRot"},
    {5, "Shaders/SpriteUVRotLighting"},
    {2, "Shaders/SpriteFog"},
    {8, "Shaders/SpritePointSprite"},
};

void releaseBlock(IBase*& block) {
  if (block) block->release();
  block = nullptr;
}

void setTransposedConstant(IDirect3DDevice8* device, uint32_t reg, const Mat4& matrix) {
  Mat4 transposed;
  transposed.transpose(matrix);
  device->SetVertexShaderConstant(reg, transposed.m, 4);
}

}  // namespace

TranslucencySorter::TranslucencySorter(IRenderer& renderer) : m_renderer(renderer) {
  for (TranslucentItem& slot : m_buckets) slot.flags = 0;
  reset();
  createBlocks();
  createShaders();
}

TranslucencySorter::~TranslucencySorter() {
  for (IShaderProgram*& program : m_spriteShaders) {
    if (program) program->release();
    program = nullptr;
  }
  for (IBase* block : {static_cast<IBase*>(m_spriteVertices), static_cast<IBase*>(m_spriteIndexes),
                       static_cast<IBase*>(m_meshVertices), static_cast<IBase*>(m_meshIndexes)}) {
    releaseBlock(block);
  }
}

void TranslucencySorter::reset() {
  m_buckets[0].next = nullptr;
  for (uint32_t i = 1; i < c_sortBucketCount; ++i) m_buckets[i].next = &m_buckets[i - 1];
  m_buckets[c_sortBucketCount].next = nullptr;
  m_itemCount = 0;
}

void TranslucencySorter::createBlocks() {
  m_renderer.beginBlockCluster("", 0, 0, "");
  m_spriteVertices = m_renderer.createVertexBlock(BUDynamic | BUSoftwareProcessing, c_spriteVertexFormat, 0);
  m_renderer.endBlockCluster();
  m_renderer.beginBlockCluster("", 0, 0, "");
  m_spriteIndexes = m_renderer.createIndexBlock(BUDynamic | BUSoftwareProcessing, false, 0);
  m_renderer.endBlockCluster();
  m_renderer.beginBlockCluster("", 0, 0, "");
  m_meshVertices = m_renderer.createVertexBlock(BUDynamic, c_sorterMeshVertexFormat, 0);
  m_renderer.endBlockCluster();
  m_renderer.beginBlockCluster("", 0, 0, "");
  m_meshIndexes = m_renderer.createIndexBlock(BUDynamic, false, 0);
  m_renderer.endBlockCluster();
}

void TranslucencySorter::createShaders() {
  const std::vector<VertexFormat> streams{c_spriteVertexFormat};
  m_spriteShaders[1] = m_renderer.createVertexShader("Shaders/Sprite", streams);
  if (!m_spriteShaders[1]) {
    ORKA_LOG(DTError) << "warning  :" << "Shaders/Sprite vertex shader" << " not created";
    return;
  }
  for (const SpriteProgram& variant : c_variants) {
    m_spriteShaders[variant.slot] = m_renderer.createVertexShader(variant.name, streams);
  }
}

void TranslucencySorter::add(TranslucentItem* item, float key) {
  if (!item) return;
  const uint32_t bucket = key >= static_cast<float>(c_sortBucketCount) ? c_sortBucketCount - 1
                          : key > 0.0f                                  ? static_cast<uint32_t>(key)
                                                                        : 0;
  TranslucentItem* before = &m_buckets[bucket];
  TranslucentItem* at = before->next;
  while (at && at->isSorted() && at->sortKey > key) {
    before = at;
    at = at->next;
  }
  item->next = at;
  before->next = item;
  ++m_itemCount;
}

void TranslucencySorter::setPassStates(IRenderView* view) {
  RenderStateCache::setCullModeDirect(D3DCULL_NONE);
  RenderStateCache::setAlphaBlendEnableDirect(true);
  RenderStateCache::setZWrite(false);
  RenderStateCache::setAlphaTestFuncDirect(D3DCMP_GREATER);
  RenderStateCache::setAlphaRef(0);
  RenderStateCache::setAlphaTestEnableDirect(true);
  rend::changeTextureStageColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  RenderStateCache::setAlphaStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  IDirect3DDevice8* device = m_renderer.getDevice();
  if (!device || !view) return;
  setTransposedConstant(device, 0, view->getViewMatrix());
  setTransposedConstant(device, 4, view->getProjectionMatrix());
  const float up[4] = {0.0f, 1.0f, 0.0f, 0.5f};
  device->SetVertexShaderConstant(8, up, 1);
  const Vec3 camera = view->getCameraMatrix().row(3);
  const float position[4] = {camera.x, camera.y, camera.z, 0.0f};
  device->SetVertexShaderConstant(9, position, 1);
  if (RenderStateCache::getFogEnableMirror()) {
    const float start = RenderStateCache::getFogStartMirror(), end = RenderStateCache::getFogEndMirror();
    const float fog[4] = {start, end, 1.0f / (end - start), 255.0f};
    device->SetVertexShaderConstant(10, fog, 1);
  }
}

void TranslucencySorter::draw(IRenderView* view) {
  if (m_itemCount == 0) return;
  RenderStateCache::lockStates();
  m_lastSourceBlend = m_lastDestBlend = 0;  // no blend factor is 0: the first batch always sets them
  setPassStates(view);
  m_view = view;
  walk();
  m_view = nullptr;
  reset();
  RenderStateCache::unlockStates();
  for (uint32_t state : std::initializer_list<uint32_t>{SCullMode, SDepthWriteEnable, SAlphaBlendEnable, SAlphaTestEnable, SAlphaTestFunc,
                         SAlphaTestRef, STexture0, STexture0 + 1, STextureTransform0, SVertexShader, SBlendMode}) {
    DirtyIndexList::add(state);
  }
  for (uint32_t stage : {0u, 1u, 3u}) {
    for (uint32_t group : std::initializer_list<uint32_t>{SColorCombine0, SAlphaCombine0, STextureAddressMode0, STextureFilter0}) {
      DirtyIndexList::add(group + stage);
    }
  }
}

void TranslucencySorter::queueElement(TranslucentItem* element) {
  const auto n = static_cast<uint16_t>(4 * m_pending);
  for (uint16_t offset : {0, 1, 2, 0, 2, 3}) m_indexList.push_back(static_cast<uint16_t>(n + offset));
  m_queue.push_back(element);
  ++m_pending;
}

void TranslucencySorter::clearBatch() {
  m_pending = 0;
  m_queue.clear();
  m_indexList.clear();
}

void TranslucencySorter::setBlendFactors(uint32_t source, uint32_t destination) {
  if (source == m_lastSourceBlend && destination == m_lastDestBlend) return;
  m_lastSourceBlend = source;
  m_lastDestBlend = destination;
  rend::setBlendMode(source, destination);
}

void TranslucencySorter::walk() {
  TranslucentItem* owner = nullptr;
  const void* key = nullptr;
  bool haveKey = false;
  m_pending = 0;
  m_extra = 0;
  clearBatch();
  auto ownerIs = [&](uint32_t kind) { return owner && owner->kind() == kind; };
  for (TranslucentItem* item = m_buckets[c_sortBucketCount - 1].next; item;) {
    // The item's flush may requeue it elsewhere; read the link first.
    TranslucentItem* following = item->next;
    if (item->isSorted()) {
      switch (item->kind()) {
        case TKSpriteElement:
          if (ownerIs(TKBatchHead) || (ownerIs(TKSelfDrawing) && m_extra != 0)) owner->flush(*this);
          if (!haveKey || item->batchKey() != key) {
            if (m_pending != 0 && ownerIs(TKSpriteElement)) owner->flush(*this);
            owner = item;
            key = item->batchKey();
            haveKey = true;
          }
          queueElement(item);
          break;
        case TKSelfDrawing:
          if (m_pending != 0 && ownerIs(TKSpriteElement)) owner->flush(*this);
          if (m_pending == 0 && ownerIs(TKBatchHead)) owner->flush(*this);
          item->draw(*this);
          haveKey = false;
          break;
        case TKBatchHead:
          if (m_pending != 0 && ownerIs(TKSpriteElement)) owner->flush(*this);
          if (m_pending == 0 && m_extra != 0 && ownerIs(TKSelfDrawing)) owner->flush(*this);
          item->flush(*this);
          haveKey = false;
          owner = item;
          break;
        default:
          break;  // no such kind
      }
    }
    item = following;
  }
  if ((m_pending != 0 || m_extra != 0) && owner) owner->flush(*this);
  if (ownerIs(TKBatchHead)) owner->flush(*this);
  clearBatch();
}

std::unique_ptr<ITranslucencySorter> makeTranslucencySorter(IRenderer& renderer) {
  return std::make_unique<TranslucencySorter>(renderer);
}

}  // namespace orka::tes2
