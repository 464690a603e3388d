#include "engine/terrain/PatchCellCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/MemoryAccounting.h"
#include "engine/geom/GeomLog.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/terrain/PatchCellGeometry.h"
#include "engine/terrain/PatchRecord.h"

namespace orka::tes2::geom {

namespace {

int s_blockClusterCounter = 0;

std::string describe(int32_t level) {
  char text[64];
  std::snprintf(text, sizeof text, "Vertices: %i  Indices: %i", int(c_levelMaxVertices[level]),
                int(c_levelMaxIndexes[level]));
  return text;
}

int32_t slotBytes(int32_t level) {
  return int32_t((c_levelMaxIndexes[level] + c_levelMaxVertices[level] * 14) * 2);
}

}  // namespace

PatchCellCache::PatchCellCache(uint32_t /*cellSize*/, uint32_t slotCount, int32_t level)
    : m_level(std::clamp(level, 0, 3)) {
  for (uint32_t i = 0; i < slotCount; ++i) makeSlot();
}

PatchCellCache::~PatchCellCache() {
  for (CellSlot* slot : m_slots) {
    if (slot->patch && slot->patch->slots[m_level] == slot) slot->patch->slots[m_level] = nullptr;
    if (slot->vertexBlock) slot->vertexBlock->release();
    if (slot->indexBlock) slot->indexBlock->release();
    memoryAccounting().remove("PatchTerrain", "PatchCellCache", describe(m_level), slotBytes(m_level));
    delete slot;
  }
}

CellSlot* PatchCellCache::makeSlot() {
  auto* slot = new CellSlot();
  slot->cache = this;
  slot->level = m_level;
  if (gRenderer) {
    char name[32];
    std::snprintf(name, sizeof name, "tb:%d", s_blockClusterCounter++);
    gRenderer->beginBlockCluster(name, 0, 0, "");
    slot->vertexBlock = gRenderer->createVertexBlock(BUManaged, c_cellVertexFormat, c_levelMaxVertices[m_level]);
    slot->indexBlock = gRenderer->createIndexBlock(BUManaged, false, c_levelMaxIndexes[m_level]);
    gRenderer->endBlockCluster();
    // Touched once whole, so the storage exists before the first fill.
    void* data = nullptr;
    if (slot->vertexBlock && slot->vertexBlock->lock(&data, 0, 0)) slot->vertexBlock->unlock(false);
    if (slot->indexBlock && slot->indexBlock->lock(&data, 0, 0)) slot->indexBlock->unlock();
  }
  memoryAccounting().add("PatchTerrain", "PatchCellCache", describe(m_level), slotBytes(m_level));
  m_slots.push_back(slot);
  slot->position = m_lru.insert(m_lru.begin(), slot);
  return slot;
}

void PatchCellCache::markUsed(CellSlot* slot) {
  m_lru.splice(m_lru.end(), m_lru, slot->position);
  slot->lastUsed = m_frame;
}

CellSlot* PatchCellCache::acquire(PatchRecord* patch, int32_t x, int32_t z, int32_t level) {
  patch->currentLevel = level;
  CellSlot* slot = patch->slots[m_level];
  if (slot && slot->x == x && slot->z == z && slot->level == level) {
    markUsed(slot);
    return slot;
  }
  if (slot && slot->lastUsed + c_slotIdleFrames < m_frame) {
    slot->x = x, slot->z = z, slot->level = level, slot->geometry = nullptr;
    markUsed(slot);
    return slot;
  }
  CellSlot* oldest = m_lru.empty() ? nullptr : m_lru.front();
  CellSlot* take = oldest && oldest->lastUsed + c_slotIdleFrames < m_frame ? oldest : makeSlot();
  if (take->patch && take->patch->slots[m_level] == take) take->patch->slots[m_level] = nullptr;
  take->patch = patch;
  patch->slots[m_level] = take;
  take->x = x, take->z = z, take->level = level, take->geometry = nullptr;
  markUsed(take);
  return take;
}

bool PatchCellCache::fill(CellSlot* slot, const PatchCellGeometry* geometry, IHeightSamples& samples,
                          const FillArguments& a) {
  if (!slot->vertexBlock && !slot->indexBlock) return false;
  if (slot->geometry) return true;
  slot->triangleCount = 0;
  slot->geometry = nullptr;
  const int32_t wx = slot->x & a.patchMask, wz = slot->z & a.patchMask;
  const int32_t rx = (slot->x - wx) * 16, rz = (slot->z - wz) * 16;
  if (!slot->vertexBlock) {
    ORKA_GEOM_ERROR << "vertexBlock not created";
    return false;
  }
  const std::vector<uint8_t>& vertices = geometry->getVertices();
  const uint32_t count = geometry->getVertexCount();

  // Detail origin: the detail coordinates stay small whatever the patch.
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (uint32_t i = 0; i < count; ++i) {
    float dX = a.detailScale * float(wx * 16 + vertices[2 * i + 1] + rx);
    float dZ = a.detailScale * float(wz * 16 + vertices[2 * i] + rz);
    if (i == 0 || dX < minX) minX = dX;
    if (i == 0 || dX > maxX) maxX = dX;
    if (i == 0 || dZ < minZ) minZ = dZ;
    if (i == 0 || dZ > maxZ) maxZ = dZ;
  }
  const float originX = minX < 0 ? maxX : minX;
  const float originZ = minZ < 0 ? maxZ : minZ;
  if (maxX * minX < 0) ORKA_GEOM_ERROR << "algorithm error, must fix!";

  void* data = nullptr;
  if (!slot->vertexBlock->lock(&data, slot->vertexBase * c_cellVertexBytes, count * c_cellVertexBytes) || !data)
    return false;
  auto* out = static_cast<float*>(data);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t x = vertices[2 * i + 1], z = vertices[2 * i];
    const int32_t sx = wx * 16 + x, sz = wz * 16 + z;
    const float dX = a.detailScale * float(sx + rx), dZ = a.detailScale * float(sz + rz);
    float* v = out + size_t(i) * 7;
    v[0] = float(sx + rx);
    v[1] = float(samples.sample(sx, sz));
    v[2] = float(sz + rz);
    v[3] = float(sx - a.tileOriginX) * a.inverseSamplesPerTile;
    v[4] = float(sz - a.tileOriginZ) * a.inverseSamplesPerTile;
    v[5] = dX - originX;
    v[6] = dZ - originZ;
    if (std::fabs(v[5]) > 40.0f)
      ORKA_GEOM_ERROR << "f1 value:" << v[5] << " f1Before:" << dX << " xCellWrap:" << wx << " CELL_SIZE:" << 16;
    if (std::fabs(v[6]) > 40.0f) ORKA_GEOM_ERROR << "f2 value:" << v[6];
  }
  slot->vertexBlock->unlock(false);

  if (!slot->indexBlock) {
    ORKA_GEOM_ERROR << "indexBlock not created";
    return false;
  }
  const std::vector<uint16_t>& indexes = geometry->getIndexes();
  if (!slot->indexBlock->lock(&data, slot->indexBase * 2, uint32_t(indexes.size()) * 2) || !data) return false;
  auto* index = static_cast<uint16_t*>(data);
  for (size_t i = 0; i < indexes.size(); ++i) index[i] = uint16_t(indexes[i] + slot->vertexBase);
  slot->indexBlock->unlock();
  slot->triangleCount = uint32_t(indexes.size() / 3);
  slot->geometry = geometry;
  return true;
}

void PatchCellCache::draw(const CellSlot* slot) {
  if (!gRenderer || !slot->vertexBlock || !slot->indexBlock || slot->triangleCount == 0) return;
  gRenderer->setVertexBlock(slot->vertexBlock, 0);
  gRenderer->setIndexBlock(slot->indexBlock, 0);
  gRenderer->drawIndexedPrimitive(4, slot->indexBase, slot->triangleCount);
}

}  // namespace orka::tes2::geom
