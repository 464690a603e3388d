// The sections of the ".sm" format: header, collision lods, lods with lod
// skipping and merged mode, shadow lods and the portal mesh.
#include <algorithm>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ClassManager.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/io/IStream.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"

namespace orka::tes2::geom {

namespace {

bool readU32(io::IBasicStream* stream, uint32_t& value) {
  uint8_t b[4];
  if (stream->read(b, 4) != 4) return false;
  value = getLE32(b);
  return true;
}

bool readFloat(io::IBasicStream* stream, float& value) {
  uint32_t bits;
  if (!readU32(stream, bits)) return false;
  std::memcpy(&value, &bits, 4);
  return true;
}

// A length below 1 reads as empty; a length past the data fails.
bool readText(io::IBasicStream* stream, std::string& out) {
  uint32_t length;
  if (!readU32(stream, length)) return false;
  out.clear();
  if (int32_t(length) < 1) return true;
  if (length > stream->bytesLeft()) return false;
  out.resize(length);
  return stream->read(out.data(), length) == length;
}

// n bytes, refused when the stream holds fewer (a broken count must not allocate).
bool readBytes(io::IBasicStream* stream, std::vector<uint8_t>& out, uint64_t n) {
  if (n > stream->bytesLeft()) return false;
  out.resize(size_t(n));
  return n == 0 || stream->read(out.data(), uint32_t(n)) == n;
}

bool skipBytes(io::IBasicStream* stream, uint64_t n) {
  if (n > stream->bytesLeft()) return false;
  return n == 0 || stream->skip(uint32_t(n));
}

uint64_t vertexBytes(const StandardMeshMaterial& m) { return uint64_t(m.stride) * m.vertexCount; }
uint64_t indexBytes(const StandardMeshMaterial& m) { return uint64_t(m.indexCount) * 2; }

// Copies data into a block, never past the block's end.
template <class Block>
bool copyInto(Block* block, const std::vector<uint8_t>& data) {
  if (!block) return false;
  void* target = nullptr;
  if (!block->lock(&target, 0, 0) || !target) return false;
  const size_t n = std::min<size_t>(data.size(), block->getSize());
  if (n) std::memcpy(target, data.data(), n);
  if constexpr (std::is_same_v<Block, IVertexBlock>)
    block->unlock(false);
  else
    block->unlock();
  return n == data.size();
}

template <class Block>
bool readInto(io::IBasicStream* stream, Block* block, uint64_t n) {
  std::vector<uint8_t> data;
  if (!readBytes(stream, data, n)) return false;
  copyInto(block, data);
  return true;
}

}  // namespace

bool StandardMeshTemplate::readHeader(io::IBasicStream* stream) {
  uint32_t ignored;
  if (!readU32(stream, m_version) || !readU32(stream, ignored)) {
    ORKA_GEOM_ERROR << m_file << ".sm has no header";
    return false;
  }
  if (m_version < 8 || m_version > 10) {
    ORKA_GEOM_ERROR << m_file << ".sm has version " << m_version << ", not 8 to 10";
    return false;
  }
  float v[6];
  for (float& f : v)
    if (!readFloat(stream, f)) return false;
  m_bounds.min = Vec3(v[0], v[1], v[2]);
  m_bounds.max = Vec3(v[3], v[4], v[5]);
  m_bounds.updateRadii();
  m_radius = m_bounds.radius;
  m_hasObjectLightmap = false;
  if (m_version == 10) {
    uint8_t flag = 0;
    if (stream->read(&flag, 1) != 1) return false;
    m_hasObjectLightmap = flag != 0;
  }
  return true;
}

bool StandardMeshTemplate::readCollisionMeshes(io::IBasicStream* stream) {
  releaseCollision();
  uint32_t count;
  if (!readU32(stream, count)) return false;
  // Each entry takes at least its present word.
  if (uint64_t(count) * 4 > stream->bytesLeft()) {
    ORKA_GEOM_ERROR << m_file << ".sm: " << count << " collision lods do not fit the file";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t present, classId;
    if (!readU32(stream, present)) return false;
    if (!present) {
      m_collisionMeshes.push_back({nullptr, nullptr});
      continue;
    }
    if (!readU32(stream, classId)) return false;
    IBase* object = g_classManager ? g_classManager->createInstance(classId, IID_ICollisionGeometry, nullptr) : nullptr;
    auto* geometry = static_cast<ICollisionGeometry*>(object);
    if (!geometry) {
      // The format stores no length, so the rest cannot be read in step.
      ORKA_GEOM_ERROR << m_file << ".sm: collision class " << classId << " cannot be created";
      return false;
    }
    m_collisionMeshes.push_back({geometry, queryAs<ICollisionMesh>(geometry, IID_ICollisionMesh)});
    auto* serializable = queryAs<ISerializable>(geometry, IID_ISerializable);
    if (!serializable || !serializable->read(stream)) return false;
  }
  if (m_currentCollisionLod >= int32_t(m_collisionMeshes.size())) m_currentCollisionLod = 0;
  return true;
}

bool StandardMeshTemplate::readMaterialHeader(io::IBasicStream* stream, StandardMeshMaterial& m) {
  return readText(stream, m.name) && stream->read(m.reserved, 12) == 12 && readU32(stream, m.primitiveType) &&
         readU32(stream, m.vertexFormat) && readU32(stream, m.stride) && readU32(stream, m.vertexCount) &&
         readU32(stream, m.indexCount) && readU32(stream, m.flags);
}

bool StandardMeshTemplate::readLods(io::IBasicStream* stream) {
  uint32_t n;
  if (!readU32(stream, n)) return false;
  if (uint64_t(n) * 4 > stream->bytesLeft()) {
    ORKA_GEOM_ERROR << m_file << ".sm: " << n << " lods do not fit the file";
    return false;
  }
  m_lods.clear();
  m_skipLod = false;
  m_lastVertexCount = 9999999;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // The distance array holds ten: later lods are read past.
    if (!m_skipLod && kept == c_maxLods) {
      ORKA_GEOM_ERROR << m_file << ".sm has " << n << " lods; the ones past " << c_maxLods << " are dropped";
      m_skipLod = true;
    }
    const bool skipped = m_skipLod;
    StandardMeshLod lod;
    if (!readLod(stream, lod, int(i))) {
      ORKA_GEOM_ERROR << m_file << ".sm: lod " << i << " is broken";
      return false;
    }
    if (!skipped) {
      m_lods.push_back(std::move(lod));
      ++kept;
    }
    if (m_hasObjectLightmap)
      m_skipLod = true;
    else if (!isAnimated() && m_lastVertexCount < 100)
      m_skipLod = true;
  }
  if (kept < n && kept != 1 && kept > 0) m_lodDistances[kept - 1] = m_lodDistances[std::min<uint32_t>(n, c_maxLods) - 1];
  if (!isAnimated())
    for (StandardMeshLod& lod : m_lods) fillBlocks(lod);
  return true;
}

bool StandardMeshTemplate::readLod(io::IBasicStream* stream, StandardMeshLod& lod, int) {
  uint32_t m;
  if (!readU32(stream, m)) return false;
  // A material header takes at least 44 bytes.
  if (uint64_t(m) * 44 > stream->bytesLeft()) return false;
  if (m_skipLod) {
    std::vector<StandardMeshMaterial> headers(m);
    for (auto& h : headers)
      if (!readMaterialHeader(stream, h)) return false;
    for (auto& h : headers)
      if (!skipBytes(stream, vertexBytes(h)) || !skipBytes(stream, indexBytes(h))) return false;
    return true;
  }
  const bool merged = g_simplifyMeshes != 0 && !isAnimated();
  IRenderer* renderer = gRenderer;
  if (!merged && renderer) renderer->beginBlockCluster("StandardMesh/" + m_name, 0, 0, "");
  bool ok = true;
  lod.clear();
  for (uint32_t i = 0; i < m && ok; ++i) {
    auto material = std::make_unique<StandardMeshMaterial>();
    ok = readMaterialHeader(stream, *material);
    if (!ok) break;
    m_lastVertexCount = material->vertexCount;
    if (isAnimated()) {
      if (renderer) {
        material->vertexBlock = renderer->createVertexBlock(12, material->vertexFormat, material->vertexCount);
        material->indexBlock = renderer->createIndexBlock(4, false, material->indexCount);
      }
    } else if (merged) {
      if (i > 0 && (material->stride != m_mergedStride || material->vertexFormat != m_mergedFormat))
        ORKA_GEOM_ERROR << material->name << " format diff. " << m_mergedStride << " != " << material->stride
                        << " : " << m_mergedFormat << " !=  " << material->vertexFormat;
      m_mergedStride = material->stride;
      m_mergedFormat = material->vertexFormat;
    } else if (renderer) {
      material->vertexBlock = renderer->createVertexBlock(1, material->vertexFormat, material->vertexCount);
      material->indexBlock = renderer->createIndexBlock(1, false, material->indexCount);
    }
    lod.push_back(std::move(material));
  }
  if (!merged && renderer) renderer->endBlockCluster();
  if (!ok) return false;
  for (auto& material : lod) {
    if (merged) {
      if (!readBytes(stream, material->vertexData, vertexBytes(*material)) ||
          !readBytes(stream, material->indexData, indexBytes(*material)))
        return false;
    } else if (!material->vertexBlock) {
      if (!skipBytes(stream, vertexBytes(*material)) || !skipBytes(stream, indexBytes(*material))) return false;
    } else if (isAnimated()) {
      if (!readInto(stream, material->vertexBlock, vertexBytes(*material)) ||
          !readInto(stream, material->indexBlock, indexBytes(*material)))
        return false;
    } else {
      if (!readBytes(stream, material->vertexData, vertexBytes(*material)) ||
          !readBytes(stream, material->indexData, indexBytes(*material)))
        return false;
    }
  }
  return true;
}

bool StandardMeshTemplate::readShadowLods(io::IBasicStream* stream) {
  uint32_t n;
  if (!readU32(stream, n)) return false;
  if (uint64_t(n) * 4 > stream->bytesLeft()) return false;
  m_shadowLods.clear();
  m_shadowLods.resize(n);
  for (uint32_t i = 0; i < n; ++i)
    if (!readShadowLod(stream, m_shadowLods[n - 1 - i])) return false;
  return true;
}

bool StandardMeshTemplate::readShadowLod(io::IBasicStream* stream, StandardMeshLod& lod) {
  uint32_t m;
  if (!readU32(stream, m)) return false;
  if (uint64_t(m) * 44 > stream->bytesLeft()) return false;
  IRenderer* renderer = gRenderer;
  if (renderer)
    renderer->beginBlockCluster(m_shadowClusterName.empty() ? "ShadowStandardMesh/" + m_name : m_shadowClusterName,
                                0, 0, "");
  bool ok = true;
  lod.clear();
  for (uint32_t i = 0; i < m && ok; ++i) {
    auto material = std::make_unique<StandardMeshMaterial>();
    ok = readMaterialHeader(stream, *material);
    if (ok && renderer) {
      material->vertexBlock = renderer->createVertexBlock(1, material->vertexFormat, material->vertexCount);
      material->indexBlock = renderer->createIndexBlock(4, false, material->indexCount);
    }
    lod.push_back(std::move(material));
  }
  if (renderer) renderer->endBlockCluster();
  if (!ok) return false;
  for (auto& material : lod) {
    if (!material->vertexBlock) {
      if (!skipBytes(stream, vertexBytes(*material)) || !skipBytes(stream, indexBytes(*material))) return false;
    } else if (!readInto(stream, material->vertexBlock, vertexBytes(*material)) ||
               !readInto(stream, material->indexBlock, indexBytes(*material))) {
      return false;
    }
  }
  return true;
}

bool StandardMeshTemplate::readPortalMesh(io::IBasicStream* stream) {
  if (m_portalMesh) m_portalMesh->release();
  m_portalMesh = nullptr;
  m_portalIntersection = nullptr;
  uint32_t present, classId;
  if (!readU32(stream, present)) return false;
  if (!present) return true;
  if (!readU32(stream, classId)) return false;
  IBase* object = g_classManager ? g_classManager->createInstance(classId, IID_IPortalMesh, nullptr) : nullptr;
  if (!object) {
    // Nothing follows the portal mesh, so the load can go on without it.
    ORKA_GEOM_ERROR << m_file << ".sm: portal class " << classId << " cannot be created";
    return true;
  }
  m_portalMesh = static_cast<IPortalMesh*>(object);
  m_portalIntersection = queryAs<IPortalIntersection>(object, IID_IPortalIntersection);
  auto* serializable = queryAs<ISerializable>(object, IID_ISerializable);
  return serializable && serializable->read(stream);
}

void StandardMeshTemplate::fillBlocks(StandardMeshLod& lod) {
  if (lod.empty()) return;
  bool merge = g_simplifyMeshes != 0 && !isAnimated();
  if (merge) {
    uint64_t vertices = 0;
    for (size_t i = 0; i < lod.size(); ++i) {
      const StandardMeshMaterial& m = *lod[i];
      if (i > 0 && (m.stride != lod[0]->stride || m.vertexFormat != lod[0]->vertexFormat)) merge = false;
      if (!(m.flags & c_fadeInMaterial)) vertices += m.vertexCount;
    }
    // 16-bit indexes cannot reach past 65,535 vertices.
    if (vertices > 65535) {
      ORKA_GEOM_ERROR << "createGeom:" << m_name << " " << vertices << " vertices do not merge; kept per material";
      merge = false;
    } else if (!merge) {
      ORKA_GEOM_ERROR << "createGeom:" << m_name << " materials differ in layout; kept per material";
    }
  }
  if (merge) {
    fillMergedBlocks(lod);
    return;
  }
  IRenderer* renderer = gRenderer;
  const bool needBlocks = std::any_of(lod.begin(), lod.end(), [](const auto& m) { return !m->vertexBlock; });
  if (needBlocks && renderer) renderer->beginBlockCluster("StandardMesh/" + m_name, 0, 0, "");
  for (auto& m : lod) {
    if (!m->vertexBlock && renderer) {
      m->vertexBlock = renderer->createVertexBlock(1, m->vertexFormat, m->vertexCount);
      m->indexBlock = renderer->createIndexBlock(1, false, m->indexCount);
    }
  }
  if (needBlocks && renderer) renderer->endBlockCluster();
  for (auto& m : lod) {
    if (m->vertexBlock && !m->vertexData.empty()) copyInto(m->vertexBlock, m->vertexData);
    if (m->indexBlock && !m->indexData.empty()) copyInto(m->indexBlock, m->indexData);
    std::vector<uint8_t>().swap(m->vertexData);
    std::vector<uint8_t>().swap(m->indexData);
  }
}

void StandardMeshTemplate::fillMergedBlocks(StandardMeshLod& lod) {
  const uint32_t stride = lod[0]->stride;
  const uint32_t format = lod[0]->vertexFormat;
  auto counted = [](const StandardMeshMaterial& m) { return !m.vertexData.empty() && !(m.flags & c_fadeInMaterial); };
  uint32_t totalVertices = 0, totalIndexes = 0;
  for (auto& m : lod) {
    if (!counted(*m)) continue;
    totalVertices += stride ? uint32_t(m->vertexData.size() / stride) : 0;
    totalIndexes += uint32_t(m->indexData.size() / 2);
  }
  IRenderer* renderer = gRenderer;
  IVertexBlock* vertexBlock = nullptr;
  IIndexBlock* indexBlock = nullptr;
  if (renderer) {
    renderer->beginBlockCluster("StandardMesh/" + m_name, 0, 0, "");
    vertexBlock = renderer->createVertexBlock(1, format, totalVertices);
    indexBlock = renderer->createIndexBlock(1, false, totalIndexes);
    renderer->endBlockCluster();
  }
  uint32_t verticesWritten = 0, indexesWritten = 0;
  std::vector<uint8_t> vertices, indexes;
  vertices.reserve(size_t(totalVertices) * stride);
  indexes.reserve(size_t(totalIndexes) * 2);
  size_t largest = lod.size();
  uint16_t base = 0;
  for (size_t i = 0; i < lod.size(); ++i) {
    StandardMeshMaterial& m = *lod[i];
    if (counted(m)) {
      vertices.insert(vertices.end(), m.vertexData.begin(), m.vertexData.end());
      const uint32_t count = stride ? uint32_t(m.vertexData.size() / stride) : 0;
      verticesWritten += count;
      for (size_t k = 0; k + 1 < m.indexData.size(); k += 2) {
        const uint16_t index = uint16_t(getLE16(&m.indexData[k]) + base);
        indexes.push_back(uint8_t(index));
        indexes.push_back(uint8_t(index >> 8));
        ++indexesWritten;
      }
      base = uint16_t(base + count);
      if (largest == lod.size() || m.vertexData.size() > lod[largest]->vertexData.size()) largest = i;
    }
  }
  if (verticesWritten != totalVertices || indexesWritten != totalIndexes)
    ORKA_GEOM_ERROR << "createGeom:" << m_name << " vertexCount:" << totalVertices << " written:" << verticesWritten
                    << " indexCount:" << totalIndexes << " written:" << indexesWritten;
  if (vertexBlock) copyInto(vertexBlock, vertices);
  if (indexBlock) copyInto(indexBlock, indexes);

  std::string name;
  if (lod.size() > 4)
    name = "/StandardMesh/SimplifiedMesh/SimplifiedMesh_Material0";
  else if (largest < lod.size())
    name = lod[largest]->name;
  else
    name = lod[0]->name;  // nothing counted: the first material names it
  StandardMeshMaterial& first = *lod[0];
  if (first.vertexBlock) first.vertexBlock->release();
  if (first.indexBlock) first.indexBlock->release();
  first.vertexBlock = vertexBlock;
  first.indexBlock = indexBlock;
  first.name = name;
  first.flags = 0;
  first.stride = stride;
  first.vertexFormat = format;
  first.vertexCount = totalVertices;
  first.indexCount = totalIndexes;
  lod.resize(1);
  std::vector<uint8_t>().swap(first.vertexData);
  std::vector<uint8_t>().swap(first.indexData);
}

}  // namespace orka::tes2::geom
