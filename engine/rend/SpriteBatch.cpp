#include "engine/rend/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/TranslucencySorter.h"
#include "engine/rend/VertexWriter.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

// The dynamic vertex ring the sprite block locks from: a batch is drawn in
// parts that fit it, since a lock larger than the ring fails.
constexpr uint32_t c_spriteRingBytes = 0x80000;
constexpr uint32_t c_spriteQuadBytes = 4 * c_spriteVertexBytes;
constexpr uint32_t c_spriteIndexBytes = 6 * 2;

void putCentre(uint8_t*& out, const SpriteElement& s) {
  putVertexVec3(out, s.position);
  putVertexWord(out, s.colour);
}

float clampedAngle(float angle) { return std::clamp(angle, -1000.0f, 1000.0f); }

}  // namespace

void writeSpriteVertices(const SpriteElement& s, uint32_t variant, uint8_t* out) {
  const float w = s.width, h = s.height;
  const bool standing = isStandingSpriteVariant(variant);
  const float top = standing ? 2.0f * h : h;
  const float bottom = standing ? -0.0001f : -h;
  const float corners[4][2] = {{-w, top}, {w, top}, {w, bottom}, {-w, bottom}};
  const float a = clampedAngle(s.angle);
  const float sine = std::sin(a), cosine = std::cos(a);
  float uv[4][3];
  if (s.cellsPerSide == 0) {
    const float plain[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) uv[c][0] = plain[c][0], uv[c][1] = plain[c][1], uv[c][2] = s.phase;
  } else {
    const uint64_t n = s.cellsPerSide;
    // A phase outside 0..1 (or not a number) must not turn into a huge frame.
    const float cells = static_cast<float>(n) * s.phase;
    const uint64_t step = cells > 0.0f && cells < 1.0e9f ? static_cast<uint64_t>(cells) : 0;
    const uint64_t frame = step % (n * n);
    const float u = static_cast<float>(frame % n) * s.cellSize;
    const float v = static_cast<float>(frame / n) * s.cellSize;
    const float k = s.cellSize;
    const float animated[4][2] = {{u, v}, {u + k, v}, {u + k, v + k}, {u, v + k}};
    for (int c = 0; c < 4; ++c) uv[c][0] = animated[c][0], uv[c][1] = animated[c][1], uv[c][2] = 0.0f;
  }
  for (int c = 0; c < 4; ++c) {
    putCentre(out, s);
    putVertexFloat(out, corners[c][0]);
    putVertexFloat(out, corners[c][1]);
    putVertexFloat(out, sine);
    putVertexFloat(out, cosine);
    for (float t : uv[c]) putVertexFloat(out, t);
  }
}

void writePointSpriteVertex(const SpriteElement& s, uint8_t* out) {
  std::memset(out, 0, c_spriteVertexBytes);
  putCentre(out, s);
  putVertexFloat(out, s.width);
  putVertexFloat(out, s.width);
}

void SpriteElement::flush(TranslucencySorter& sorter) {
  const SpriteMaterial* m = material;
  if (!m) {
    ORKA_LOG(DTError) << "Translucency sorter: sprite batch without material dropped";
    sorter.clearBatch();
    return;
  }
  IRenderer& renderer = sorter.renderer();
  IDirect3DDevice8* device = renderer.getDevice();
  const bool point = m->variant == c_pointSpriteVariant;

  RenderStateCache::setVertexShader(sorter.spriteShader(m->variant));
  sorter.setBlendFactors(m->sourceBlend, m->destBlend);
  if (m->constants && device) {
    float constants[20];
    for (int i = 0; i < 5; ++i) {
      const Vec4& c = m->constants[i];
      constants[4 * i] = c.x, constants[4 * i + 1] = c.y, constants[4 * i + 2] = c.z, constants[4 * i + 3] = c.w;
    }
    device->SetVertexShaderConstant(17, constants, 5);
  }
  if (m->secondLayer) {
    const Vec4& c = m->secondLayer->constant;
    const float constant[4] = {c.x, c.y, c.z, c.w};
    if (device) device->SetVertexShaderConstant(26, constant, 1);
    RenderStateCache::setTextureDirect(1, m->secondLayer->texture);
    rend::changeTextureStageColorOp(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE);
    RenderStateCache::setAlphaStage(1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
  } else {
    rend::changeTextureStageColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    RenderStateCache::setAlphaStage(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
  }
  if (!point) RenderStateCache::setTextureDirect(0, m->texture);

  IVertexBlock* vertices = sorter.spriteVertexBlock();
  IIndexBlock* indexes = sorter.spriteIndexBlock();
  const auto& queue = sorter.queue();
  const auto& indexList = sorter.indexList();
  const uint32_t bytesPerSprite = point ? c_spriteVertexBytes : c_spriteQuadBytes;
  const size_t partLimit = c_spriteRingBytes / bytesPerSprite;
  for (size_t first = 0; first < queue.size() && vertices && (point || indexes);) {
    const size_t count = std::min(partLimit, queue.size() - first);
    if (!point) {
      // Every part starts at vertex 0, so the first part's index values serve each.
      void* data = nullptr;
      if (!indexes->lock(&data, 0, static_cast<uint32_t>(count * c_spriteIndexBytes)) || !data) {
        ORKA_LOG(DTError) << "Translucency sorter failed to lock dynamic index buffer!!";
        break;
      }
      auto* bytes = static_cast<uint8_t*>(data);
      for (size_t i = 0; i < count * 6; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(indexList[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(indexList[i] >> 8);
      }
      if (!indexes->unlock()) ORKA_LOG(DTError) << "Translucency sorter failed to unlock dynamic index buffer!!";
    }
    void* data = nullptr;
    if (!vertices->lock(&data, 0, static_cast<uint32_t>(count * bytesPerSprite)) || !data) {
      ORKA_LOG(DTError) << "Translucency sorter failed to lock dynamic vertex buffer!!";
      break;
    }
    auto* out = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < count; ++i) {
      const auto* sprite = dynamic_cast<const SpriteElement*>(queue[first + i]);
      if (!sprite) {
        std::memset(out + i * bytesPerSprite, 0, bytesPerSprite);  // not a sprite: a degenerate quad
      } else if (point) {
        writePointSpriteVertex(*sprite, out + i * bytesPerSprite);
      } else {
        writeSpriteVertices(*sprite, m->variant, out + i * bytesPerSprite);
      }
    }
    if (!vertices->unlock(true)) ORKA_LOG(DTError) << "Translucency sorter failed to unlock dynamic vertex buffer!!";
    renderer.setVertexBlock(vertices, 0);
    if (point) {
      renderer.drawPrimitive(1, 0, static_cast<uint32_t>(count));
    } else {
      renderer.setIndexBlock(indexes, 0);
      renderer.drawIndexedPrimitive(4, 0, 0);
    }
    first += count;
  }
  sorter.clearBatch();
}

}  // namespace orka::tes2
