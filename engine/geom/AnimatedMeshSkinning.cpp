// Preparing an animated template's lods for one of the two skinning paths:
// matching mesh vertices to skin vertices, the hardware vertex conversion
// with its bone palettes, and the software remapping onto one shared block.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/geom/AnimatedMeshGeometry.h"
#include "engine/geom/AnimatedMeshTemplate.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/Skin.h"
#include "engine/geom/VertexBytes.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"

namespace orka::tes2::geom {

namespace {

constexpr uint32_t c_bucketMask = 4095;
constexpr float c_matchDistanceSquared = 9.999999e-9f;
constexpr int c_hardwareWeights = 2;

int32_t tenths(float v) {
  const float scaled = v * 10.0f;
  // Out of range converts to nothing sensible; such points share bucket terms.
  if (!(scaled > -2147483520.0f && scaled < 2147483520.0f)) return 0;
  return int32_t(scaled);
}

uint32_t bucketOf(const Vec3& p) {
  return (uint32_t(tenths(p.x)) + uint32_t(tenths(p.y)) + uint32_t(tenths(p.z))) & c_bucketMask;
}

// Skin vertex positions by bucket; a point matches the first vertex nearer
// than 1e-4 in its own bucket, the one before, then the one after.
class SkinVertexHash {
 public:
  explicit SkinVertexHash(const std::vector<SkinVertex>& vertices) : m_vertices(vertices), m_buckets(4096) {
    for (size_t i = 0; i < vertices.size(); ++i) m_buckets[bucketOf(vertices[i].point)].push_back(int32_t(i));
  }
  int32_t find(const Vec3& p) const {
    const uint32_t b = bucketOf(p);
    for (uint32_t probe : {b, (b - 1) & c_bucketMask, (b + 1) & c_bucketMask})
      for (int32_t i : m_buckets[probe])
        if ((m_vertices[size_t(i)].point - p).lengthSquared() < c_matchDistanceSquared) return i;
    return -1;
  }

 private:
  const std::vector<SkinVertex>& m_vertices;
  std::vector<std::vector<int32_t>> m_buckets;
};

// The exporter's axes to the engine's: mirror x and z, then a quarter turn about x.
const Mat4& fixedConversion() {
  static const Mat4 matrix = [] {
    Mat4 flip;
    flip.at(0, 0) = -1.0f;
    flip.at(2, 2) = -1.0f;
    const float a = float(-std::numbers::pi / 2);
    Mat4 turn;
    turn.at(1, 1) = std::cos(a);
    turn.at(1, 2) = -std::sin(a);
    turn.at(2, 1) = std::sin(a);
    turn.at(2, 2) = std::cos(a);
    Mat4 product;
    product.multiply(flip, turn);
    return product;
  }();
  return matrix;
}

Vec3 convert(const Vec3& v) { return fixedConversion().rotateVector(v); }

void grow(BoundingBox& box, const Vec3& p) {
  box.min = Vec3(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
  box.max = Vec3(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
  box.dirty = 1;
}

// The material's 32-byte source vertices, locked; null when they cannot be read whole.
const uint8_t* lockSource(StandardMeshMaterial& material) {
  IVertexBlock* block = material.vertexBlock;
  const uint64_t bytes = uint64_t(material.vertexCount) * 32;
  void* data = nullptr;
  if (!block || bytes == 0 || bytes > block->getSize() || !block->lock(&data, 0, uint32_t(bytes))) return nullptr;
  if (!data) block->unlock(false);
  return static_cast<const uint8_t*>(data);
}

}  // namespace

void AnimatedMeshTemplate::prepareSkinning(const Skeleton* skeleton, AnimatedMeshGeometry* geometry) {
  if (m_lods.empty() || m_skinningPrepared || !skeleton || !geometry || !m_skin || m_lods[0].empty() ||
      !m_lods[0][0]->vertexBlock)
    return;
  m_boundBoneCount = skeleton->getBoneCount();
  bool software = g_forceSwSkinning || !gRenderer || gRenderer->getVertexShaderVersion() == 0;
  // A lod whose palette passes the constants the shader holds cannot skin in hardware.
  if (!software && !collectPalettes(m_skin->bind(*skeleton))) software = true;
  if (software)
    prepareSoftware();
  else
    prepareHardware(*skeleton, *geometry);
  m_skinningPrepared = true;
}

bool AnimatedMeshTemplate::collectPalettes(const std::vector<SkinVertex>& skinVertices) {
  const SkinVertexHash hash(skinVertices);
  bool fits = true;
  for (size_t level = 0; level < m_lods.size() && level < size_t(c_maxLods); ++level) {
    std::vector<uint16_t>& palette = m_bonePalettes[level];
    palette.clear();
    for (auto& material : m_lods[level]) {
      const uint8_t* source = lockSource(*material);
      if (!source) continue;
      for (uint32_t i = 0; i < material->vertexCount; ++i) {
        const int32_t match = hash.find(readVec3At(source + size_t(i) * 32));
        if (match < 0) continue;
        const auto& weights = skinVertices[size_t(match)].weights;
        for (size_t k = 0; k < weights.size() && k < size_t(c_hardwareWeights); ++k)
          if (std::find(palette.begin(), palette.end(), weights[k].bone) == palette.end())
            palette.push_back(weights[k].bone);
      }
      material->vertexBlock->unlock(false);
    }
    if (palette.size() > size_t(c_maxPaletteBones)) {
      ORKA_GEOM_ERROR << "lod = " << level << " :" << palette.size() << " is not supported in vertex shader! max is = "
                      << c_maxPaletteBones;
      fits = false;
    }
  }
  if (!fits)
    for (auto& palette : m_bonePalettes) palette.clear();
  return fits;
}

void AnimatedMeshTemplate::prepareHardware(const Skeleton& skeleton, AnimatedMeshGeometry& geometry) {
  IRenderer* renderer = gRenderer;
  if (m_shadowVertexShader) m_shadowVertexShader->release();
  m_shadowVertexShader = renderer->createVertexShader("Shaders/SkinningShadowGen", {c_skinningVertexFormat});
  if (!m_shadowVertexShader) ORKA_GEOM_ERROR << "Shaders/SkinningShadowGen vertex shader not created";

  renderer->beginBlockCluster("AnimatedMeshHwShader/" + m_name, 0, 0, "");
  std::vector<std::vector<IVertexBlock*>> converted(m_lods.size());
  for (size_t level = 0; level < m_lods.size(); ++level)
    for (auto& material : m_lods[level])
      converted[level].push_back(
          material->vertexBlock ? renderer->createVertexBlock(17, c_skinningVertexFormat, material->vertexCount)
                                : nullptr);
  renderer->endBlockCluster();

  BoundingBox box;
  box.min = Vec3(999999.0f, 999999.0f, 999999.0f);
  box.max = Vec3(-999999.0f, -999999.0f, -999999.0f);
  const std::vector<SkinVertex>& skinVertices = m_skin->bind(skeleton);
  const SkinVertexHash hash(skinVertices);
  const bool singleBone = m_skin->isSingleBoneKind();
  int matched = 0;
  for (size_t level = 0; level < m_lods.size(); ++level) {
    const std::vector<uint16_t>& palette = m_bonePalettes[std::min(level, size_t(c_maxLods - 1))];
    for (size_t i = 0; i < m_lods[level].size(); ++i) {
      StandardMeshMaterial& material = *m_lods[level][i];
      IVertexBlock* target = converted[level][i];
      if (!target) continue;
      void* out = nullptr;
      const uint8_t* source = lockSource(material);
      if (!source || !target->lock(&out, 0, 0) || !out) {
        if (source) material.vertexBlock->unlock(false);
        target->release();
        continue;
      }
      auto* dst = static_cast<uint8_t*>(out);
      const uint32_t count = std::min(material.vertexCount, target->getSize() / c_skinningVertexStride);
      for (uint32_t v = 0; v < count; ++v, dst += c_skinningVertexStride) {
        const uint8_t* src = source + size_t(v) * 32;
        const Vec3 position = readVec3At(src);
        const Vec3 normal = readVec3At(src + 12);
        std::fill(dst, dst + c_skinningVertexStride, uint8_t(0));
        writeFloatAt(dst, readFloatAt(src + 24));
        writeFloatAt(dst + 4, readFloatAt(src + 28));
        const int32_t match = hash.find(position);
        if (match < 0) {
          writeVec3At(dst + 12, Vec3(1.0f, 0.0f, 0.0f));
          writeVec3At(dst + 24, convert(normal));
          writeVec3At(dst + 40, position);
          grow(box, convert(position));
          continue;
        }
        ++matched;
        const auto& weights = skinVertices[size_t(match)].weights;
        Vec3 skinned(0, 0, 0);
        for (size_t k = 0; k < weights.size() && k < size_t(c_hardwareWeights); ++k) {
          const SkinWeight& w = weights[k];
          writeVec3At(dst + 40 + 12 * k, w.offset);
          writeFloatAt(dst + 12 + 4 * k, w.weight);
          const auto at = std::find(palette.begin(), palette.end(), w.bone);
          dst[36 + k] = uint8_t(3 + 3 * (at - palette.begin()));
        }
        if (singleBone) {
          for (const SkinWeight& w : weights)
            skinned = skinned + skeleton.bone(w.bone).worldMatrix.transformPoint(w.offset) * w.weight;
          writeVec3At(dst + 24, convert(normal));
          grow(box, skinned);
        } else {
          writeVec3At(dst + 24, normal);
          grow(box, position);
        }
      }
      target->unlock(false);
      material.vertexBlock->unlock(false);
      material.vertexBlock->release();
      material.vertexBlock = target;
    }
  }
  if (matched == 0) {
    grow(box, Vec3(0, 0, 0));
    ORKA_GEOM_ERROR << m_name << " no vertices skinned.";
  }
  box.min = box.min - Vec3(0.2f, 0.2f, 0.2f);
  box.max = box.max + Vec3(0.2f, 0.2f, 0.2f);
  box.updateRadii();
  geometry.setSkinnedBounds(box);
  m_hardwareReady = true;
}

void AnimatedMeshTemplate::prepareSoftware() {
  int matched = 0;
  for (size_t level = 0; level < m_lods.size(); ++level) {
    if (level >= size_t(c_maxLods)) {
      ORKA_GEOM_ERROR << "SUPPORT MAX 10 lods";
      continue;
    }
    remapLevel(int(level));
    for (auto& material : m_lods[level])
      matched += int(std::count_if(material->skinSlots.begin(), material->skinSlots.end(),
                                   [](int32_t s) { return s >= 0; }));
  }
  if (matched == 0) ORKA_GEOM_ERROR << m_name << " no vertices skinned.";

  const uint32_t format = m_lods[0][0]->vertexFormat;
  for (StandardMeshLod& lod : m_lods)
    for (auto& material : lod) {
      if (material->vertexBlock) material->vertexBlock->release();
      material->vertexBlock = nullptr;
    }
  IRenderer* renderer = gRenderer;
  const char* clusters[2] = {"Dynamic:256", "Dynamic:257"};
  for (int pass = 0; pass < 2; ++pass) {
    if (m_dynamicBlocks[size_t(pass)]) m_dynamicBlocks[size_t(pass)]->release();
    m_dynamicBlocks[size_t(pass)] = nullptr;
    if (!renderer) continue;
    renderer->beginBlockCluster(clusters[pass], 0, 0, "");
    m_dynamicBlocks[size_t(pass)] = renderer->createVertexBlock(2, format, 0);
    renderer->endBlockCluster();
  }
  for (StandardMeshLod& lod : m_lods)
    for (auto& material : lod) {
      material->vertexBlock = m_dynamicBlocks[0];
      if (material->vertexBlock) material->vertexBlock->addRef();
    }
}

void AnimatedMeshTemplate::remapLevel(int level) {
  StandardMeshLod& lod = m_lods[size_t(level)];
  const std::vector<SkinVertex>& skinVertices = m_skin->getVertices();
  std::vector<int32_t>& used = m_usedSkinVertices[size_t(level)];
  m_skinnedBytes[size_t(level)] = 0;
  used.clear();
  used.reserve(skinVertices.size());
  const SkinVertexHash hash(skinVertices);

  for (auto& material : lod) {
    material->skinSlots.clear();
    material->positions.clear();
    material->normals.clear();
    material->uvs.clear();
    int matched = 0;
    if (const uint8_t* source = lockSource(*material)) {
      for (uint32_t i = 0; i < material->vertexCount; ++i) {
        const uint8_t* src = source + size_t(i) * 32;
        material->positions.push_back(readVec3At(src));
        material->normals.push_back(convert(readVec3At(src + 12)));
        material->uvs.emplace_back(readFloatAt(src + 24), readFloatAt(src + 28));
        const int32_t match = hash.find(material->positions.back());
        material->skinSlots.push_back(match);
        if (match >= 0) ++matched;
      }
      m_skinnedBytes[size_t(level)] += material->vertexCount * 32;
      material->vertexBlock->unlock(false);
    }
    if (material->positions.size() != material->vertexCount || (level == 0 && matched == 0))
      ORKA_GEOM_ERROR << "no vertices from skin matched against the geometry. " << m_skinFile;
  }

  // Skin vertices in order of first use by the lod's triangles.
  std::vector<int32_t> slotOf(skinVertices.size(), -1);
  std::vector<std::vector<uint16_t>> indexes(lod.size());
  for (size_t m = 0; m < lod.size(); ++m) {
    StandardMeshMaterial& material = *lod[m];
    IIndexBlock* block = material.indexBlock;
    void* data = nullptr;
    if (!block || uint64_t(material.indexCount) * 2 > block->getSize() || !block->lock(&data, 0, 0) || !data) {
      ORKA_GEOM_ERROR << "fail to lock ib";
    } else {
      const auto* bytes = static_cast<const uint8_t*>(data);
      for (uint32_t i = 0; i < material.indexCount; ++i) {
        const uint16_t index = getLE16(bytes + size_t(i) * 2);
        indexes[m].push_back(index);
        if (index >= material.skinSlots.size()) continue;
        const int32_t skinVertex = material.skinSlots[index];
        if (skinVertex >= 0 && slotOf[size_t(skinVertex)] < 0) {
          slotOf[size_t(skinVertex)] = int32_t(used.size());
          used.push_back(skinVertex);
        }
      }
      block->unlock();
    }
    material.flags = 0;
  }
  for (auto& material : lod)
    for (int32_t& slot : material->skinSlots) {
      if (slot < 0) continue;
      if (slotOf[size_t(slot)] < 0) ORKA_GEOM_ERROR << "Skin remap error";
      slot = slotOf[size_t(slot)];
    }

  // Every material of the lod addresses the one shared vertex array.
  IRenderer* renderer = gRenderer;
  if (!renderer) return;
  renderer->beginBlockCluster("AnimatedMesh/" + m_name, 0, 0, "");
  std::vector<std::pair<IIndexBlock*, IIndexBlock*>> blocks;
  for (auto& material : lod)
    blocks.emplace_back(renderer->createIndexBlock(1, false, material->indexCount),
                        renderer->createIndexBlock(4, false, material->indexCount));
  renderer->endBlockCluster();
  uint32_t base = 0;
  for (size_t m = 0; m < lod.size(); ++m) {
    StandardMeshMaterial& material = *lod[m];
    std::vector<uint8_t> shifted(size_t(material.indexCount) * 2, 0);
    for (size_t i = 0; i < indexes[m].size() && i < material.indexCount; ++i) {
      const uint16_t value = uint16_t(indexes[m][i] + base);
      shifted[i * 2] = uint8_t(value);
      shifted[i * 2 + 1] = uint8_t(value >> 8);
    }
    auto [drawn, shadow] = blocks[m];
    if (!drawn || (!shifted.empty() && !drawn->write(shifted.data(), 0, uint32_t(shifted.size()))))
      ORKA_GEOM_ERROR << "fail to lock ib";
    if (!shadow || (!shifted.empty() && !shadow->write(shifted.data(), 0, uint32_t(shifted.size()))))
      ORKA_GEOM_ERROR << "fail to lock shadowIb";
    if (material.indexBlock) material.indexBlock->release();
    if (material.shadowIndexBlock) material.shadowIndexBlock->release();
    material.indexBlock = drawn;
    material.shadowIndexBlock = shadow;
    base += material.vertexCount;
  }
}

}  // namespace orka::tes2::geom
