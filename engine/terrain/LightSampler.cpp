#include "engine/terrain/LightSampler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/geom/GeomLog.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "engine/geom/LevelFolders.h"

namespace orka::tes2::geom {

uint32_t floorPowerOfTwo(float value) {
  uint32_t p = 1;
  while (p <= 0x40000000u && float(p) * 2.0f <= value) p <<= 1;
  return p;
}

namespace {

// A tile is traced when it has a colour texture: loaded, or (the null
// renderer of the tool modes loads none) its file is there.
bool hasColourTexture(PatchTerrainGeometry& terrain, int32_t column, int32_t row, int32_t textureX, int32_t textureY) {
  if (terrain.tile(column, row).texture) return true;
  io::IFileManager* files = io::g_fileManager;
  const std::string base = terrain.tileBaseName(textureX, textureY);
  return files && (files->exists(base + ".tga") || files->exists(base + ".dds"));
}

}  // namespace

LightSampler::LightSampler(PatchTerrainGeometry* terrain) : m_terrain(terrain) {
  m_terrain->addRef();
  const int32_t T = m_terrain->getTilesPerSide();
  // The optional list of tiles to trace: (X, Y) byte pairs.
  std::vector<std::pair<int32_t, int32_t>> listed;
  const std::string folder = m_terrain->tileFolder();
  io::StreamHolder list;
  if (list.open(workingFolder() + (folder.empty() ? "" : folder + "\\") + "lmList.dat", io::FCOpenExisting,
                io::FARead, 0)) {
    uint8_t pair[2];
    while (list.read(pair, 2) == 2) listed.emplace_back(pair[0], pair[1]);
  }
  const BoundingBox& bounds = m_terrain->getBoundingBox();
  const Vec3 extent((bounds.max.x - bounds.min.x) / float(T), (bounds.max.y - bounds.min.y) / float(T),
                    (bounds.max.z - bounds.min.z) / float(T));
  const float precision = m_terrain->getOwner()->shadowPrecision;
  for (int32_t c = 0; c < T; ++c) {
    for (int32_t r = 0; r < T; ++r) {
      int32_t X = 0, Y = 0;
      if (!m_terrain->tileInWindow(c, r, X, Y) || !hasColourTexture(*m_terrain, c, r, X, Y)) continue;
      if (!listed.empty() && std::find(listed.begin(), listed.end(), std::make_pair(X, Y)) == listed.end()) continue;
      LightmapItem item;
      item.box.min = Vec3(float(c) * extent.x, 0.0f, float(r) * extent.z);
      item.box.max = item.box.min + extent;
      item.box.updateRadii();
      item.width = floorPowerOfTwo(std::trunc(precision * extent.x));
      item.height = floorPowerOfTwo(std::trunc(precision * extent.z));
      item.textureX = X;
      item.textureY = Y;
      m_items.push_back(item);
    }
  }
}

LightSampler::~LightSampler() {
  if (m_texture) m_texture->release();
  m_terrain->release();
}

IBase* LightSampler::queryInterface(InterfaceId iid) { return iid == IID_IBase ? this : nullptr; }

void LightSampler::getItem(LightSampleItem& out, int32_t index) {
  if (index < 0 || index >= getItemCount()) return;
  const LightmapItem& item = m_items[size_t(index)];
  out.texelCount = int32_t(item.width * item.height);
  out.boxMin = item.box.min;
  out.boxMax = item.box.max;
}

int32_t LightSampler::getSamples(int32_t index, int32_t count, LightSample* out) {
  if (index < 0 || index >= getItemCount() || !out) return 0;
  const LightmapItem& item = m_items[size_t(index)];
  if (index != m_currentItem) {
    finishItem();
    m_currentItem = index;
    m_sampleColumn = m_sampleRow = 0;
    if (m_texture) m_texture->release();
    m_texture = new MemoryTexture2D();
    if (!m_texture->create(item.width, item.height, 1, TF_P_8)) {
      ORKA_GEOM_ERROR << "Error creating lightmap texture";
      m_texture->release();
      m_texture = nullptr;
    }
  }
  m_writeColumn = m_sampleColumn;
  m_writeRow = m_sampleRow;
  m_batch = out;
  m_terrain->setSmoothNormals(true);
  const float extentX = item.box.max.x - item.box.min.x, extentZ = item.box.max.z - item.box.min.z;
  int32_t written = 0;
  while (written < count && m_sampleRow < item.height) {
    LightSample& s = out[written++];
    s.position.x = item.box.min.x + float(m_sampleColumn) / float(item.width) * extentX + 0.5f / float(item.width);
    s.position.z = item.box.min.z + float(m_sampleRow) / float(item.height) * extentZ + 0.5f / float(item.height);
    s.position.y = m_terrain->getHeightAndNormal(s.position.x, s.position.z, s.normal);
    if (++m_sampleColumn >= item.width) m_sampleColumn = 0, ++m_sampleRow;
  }
  m_terrain->setSmoothNormals(false);
  m_batchCount = written;
  return written;
}

bool LightSampler::putResults() {
  if (m_currentItem < 0) return true;
  const LightmapItem& item = m_items[size_t(m_currentItem)];
  uint8_t* data = m_texture ? m_texture->getData() : nullptr;
  for (int32_t i = 0; i < m_batchCount && m_writeRow < item.height; ++i) {
    const float intensity = std::fmin(std::fmax(m_batch[i].intensity, 0.0f), 1.0f);
    if (data) data[size_t(m_writeRow) * item.width + m_writeColumn] = uint8_t(intensity * 255.0f);
    if (++m_writeColumn >= item.width) m_writeColumn = 0, ++m_writeRow;
  }
  m_batchCount = 0;
  if (m_sampleRow >= item.height) finishItem();
  return true;
}

void LightSampler::finishItem() {
  if (m_currentItem < 0) return;
  LightmapItem& item = m_items[size_t(m_currentItem)];
  item.done = true;
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%02dx%02d_lgt.tga", int(item.textureX), int(item.textureY));
  const std::string name = workingFolder() + m_terrain->getOwner()->texBaseName + numbers;
  if (!m_texture || !gTextureManager || !gTextureManager->saveTexture(name, m_texture))
    ORKA_GEOM_ERROR << "Error saving lightmap: " << name;
  m_currentItem = -1;
}

}  // namespace orka::tes2::geom
