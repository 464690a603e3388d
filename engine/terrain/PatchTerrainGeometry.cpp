#include "engine/terrain/PatchTerrainGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/ClassManager.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/IHeightMap.h"
#include "engine/io/FileInfo.h"
#include "engine/io/StreamHolder.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/terrain/LightSampler.h"
#include "engine/terrain/PatchCellGeometry.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/geom/LevelFolders.h"
#include "engine/terrain/WaterGeometry.h"

namespace orka::tes2::geom {

namespace {

bool isPowerOfTwo(int64_t v) { return v > 0 && (v & (v - 1)) == 0; }

int32_t log2Of(int64_t v) {
  int32_t shift = 0;
  while ((int64_t(1) << shift) < v) ++shift;
  return shift;
}

bool endsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = text[text.size() - tail.size() + i], b = tail[i];
    if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return false;
  }
  return true;
}

}  // namespace

PatchTerrainGeometry::PatchTerrainGeometry(PatchTerrain* owner) : m_owner(owner) {
  m_owner->addRef();
  m_water = std::make_unique<WaterGeometry>();
  for (uint16_t code : PatchCellGeometry::allCodes())
    m_cellGeometries[code] = std::make_unique<PatchCellGeometry>(code);
}

PatchTerrainGeometry::~PatchTerrainGeometry() {
  PatchTerrain::forgetPatchTerrain(this);
  // The terrain global lets go of this object before it dies (or never held
  // it), so the global is left alone here.
  clear();
  m_cellGeometries.clear();
  m_water.reset();
  m_owner->release();
}

IBase* PatchTerrainGeometry::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(this);
  if (iid == IID_IGeometry || iid == IID_ITerrainGeometryView) return static_cast<ITerrainGeometryView*>(this);
  if (iid == IID_ICollisionGeometry) return static_cast<ICollisionGeometry*>(this);
  if (iid == IID_ILightSampling) return static_cast<ILightSampling*>(this);
  return nullptr;
}

IGeometryTemplate* PatchTerrainGeometry::getTemplate() { return m_owner; }

const PatchCellGeometry* PatchTerrainGeometry::cellGeometry(uint16_t code) const {
  auto it = m_cellGeometries.find(code);
  return it == m_cellGeometries.end() ? nullptr : it->second.get();
}

int32_t PatchTerrainGeometry::sample(int32_t x, int32_t z) { return m_heightMap->getSample(x, z); }

void PatchTerrainGeometry::clear() {
  for (auto& c : m_caches) c.reset();
  for (TerrainTile& t : m_tiles)
    if (t.texture) t.texture->release();
  m_tiles.clear();
  m_patches.clear();
  m_materialMap.clear();
  m_queuedTiles = nullptr;
  if (m_detailTexture) m_detailTexture->release();
  if (m_defaultTexture) m_defaultTexture->release();
  m_detailTexture = m_defaultTexture = nullptr;
  m_side = 0;
  m_worldSize = 0;
}

bool PatchTerrainGeometry::tileInWindow(int32_t column, int32_t row, int32_t& textureX, int32_t& textureY) {
  const int32_t T = m_tilesPerSide, ox = m_owner->texOffsetX, oy = m_owner->texOffsetY;
  const int64_t limitX = ox >= 0 ? int64_t(T) - ox : int64_t(T) + ox;
  const int64_t limitZ = oy >= 0 ? int64_t(T) - oy : int64_t(T) + oy;
  textureX = ox >= 0 ? column - ox : column;
  textureY = oy >= 0 ? row - oy : row;
  return textureX >= 0 && textureY >= 0 && column < limitX && row < limitZ;
}

std::string PatchTerrainGeometry::tileBaseName(int32_t textureX, int32_t textureY) {
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%02dx%02d", int(textureX), int(textureY));
  return m_owner->texBaseName + numbers;
}

std::string PatchTerrainGeometry::tileFolder() {
  const std::string& base = m_owner->texBaseName;
  size_t slash = base.rfind('/');
  if (slash == std::string::npos) slash = base.rfind('\\');
  return slash == std::string::npos ? std::string() : base.substr(0, slash);
}

bool PatchTerrainGeometry::load() {
  setTerrain(nullptr);
  clear();
  PatchTerrain& t = *m_owner;
  // Outside the data model: a zero or negative material side would divide by zero.
  if (t.materialSize <= 0) {
    ORKA_GEOM_ERROR << "PatchTerrain: materialSize " << t.materialSize << " is not a size";
    return false;
  }
  if (!(t.worldSize >= 1.0f && t.worldSize < 4294967296.0f)) {
    ORKA_GEOM_ERROR << "PatchTerrain: worldSize " << t.worldSize << " is not a size";
    return false;
  }
  if (!g_heightMap && g_classManager) g_classManager->setSingletonClass("HeightMap", CLSID_HeightMap);
  auto* editor = g_heightMap ? static_cast<IHeightMapEditor*>(g_heightMap->queryInterface(IID_IHeightMapEditor))
                             : nullptr;
  if (!editor || !editor->load(t.file)) return false;
  m_heightMap = g_heightMap;
  const int32_t side = m_heightMap->getWidth();
  // Smaller maps hold no whole texture tile.
  if (side < 64 || !isPowerOfTwo(side) || !isPowerOfTwo(side / 64)) {
    ORKA_GEOM_ERROR << "PatchTerrain: a height map of side " << side << " cannot be drawn";
    return false;
  }
  m_side = side;
  const int32_t T = side / 64;
  m_heightScale = t.yScale * 0.00390625f;
  m_worldSize = uint32_t(t.worldSize);
  m_inverseWorldSize = 1.0f / float(m_worldSize);
  m_sampleSpacing = float(m_worldSize / uint32_t(side));
  if (m_sampleSpacing <= 0.0f) {
    ORKA_GEOM_ERROR << "PatchTerrain: worldSize " << m_worldSize << " is smaller than the height map";
    return false;
  }
  m_inverseSpacing = 1.0f / m_sampleSpacing;
  m_materialSize = t.materialSize;
  m_materialCellSize = float(m_worldSize / uint32_t(m_materialSize));
  m_inverseMaterialCellSize = m_materialCellSize > 0.0f ? 1.0f / m_materialCellSize : 0.0f;
  m_patchesPerSide = side >> 4;
  m_patchMask = m_patchesPerSide - 1;
  m_patchShift = log2Of(m_patchesPerSide);
  m_tilesPerSide = T;
  m_tileShift = log2Of(T);
  m_samplesPerTile = side >> m_tileShift;
  m_tileWorldSizeX = m_tileWorldSizeZ = int32_t(getWorldSizeX() / float(T));
  m_patchesPerTile = m_samplesPerTile >> 4;
  m_patchesPerTileShift = log2Of(m_patchesPerTile);

  for (int level = 0; level < 4; ++level) m_caches[level] = std::make_unique<PatchCellCache>(16, 64, level);
  m_patches.assign(size_t(m_patchesPerSide) * size_t(m_patchesPerSide), PatchRecord{});
  m_textureLodFactor = 1900.0f;
  m_inverseSamplesPerTile = 1.0f / float(m_samplesPerTile);
  m_bounds.min = Vec3(0, 0, 0);
  m_bounds.max = Vec3(float(m_worldSize), m_heightScale * 65535.0f, float(m_worldSize));
  m_bounds.updateRadii();

  loadDetailTexture();
  computePatches();
  loadTiles();
  if (!loadMaterialMap()) return false;
  if (gTextureManager) m_defaultTexture = gTextureManager->getTexture(getLevelFolder() + "Textures/terrainDefault");
  m_sampleToWorld.setIdentity();
  m_sampleToWorld.at(0, 0) = m_sampleSpacing;
  m_sampleToWorld.at(1, 1) = m_heightScale;
  m_sampleToWorld.at(2, 2) = m_sampleSpacing;
  // The global takes over a reference of its own.
  addRef();
  setTerrain(this);
  m_water->build(m_owner, t.waterLevel, t.waveHeight);
  return true;
}

void PatchTerrainGeometry::loadDetailTexture() {
  if (!gTextureManager) return;
  gTextureManager->setSkipMipmapsOverride(0);
  m_detailTexture = gTextureManager->getTexture(m_owner->detailTexName);
  gTextureManager->setSkipMipmapsOverride(-1);
}

void PatchTerrainGeometry::computePatches() {
  for (int32_t pz = 0; pz < m_patchesPerSide; ++pz) {
    for (int32_t px = 0; px < m_patchesPerSide; ++px) {
      PatchRecord& p = patch(px, pz);
      Vec3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(0, 0, 0);
      Vec3 points[17 * 17];
      int n = 0;
      for (int32_t z = 16 * pz; z <= 16 * pz + 16; ++z) {
        for (int32_t x = 16 * px; x <= 16 * px + 16; ++x) {
          Vec3 q(float(x) * m_sampleSpacing, float(sample(x & (m_side - 1), z & (m_side - 1))) * m_heightScale,
                 float(z) * m_sampleSpacing);
          points[n++] = q;
          lo = Vec3(std::fmin(lo.x, q.x), std::fmin(lo.y, q.y), std::fmin(lo.z, q.z));
          hi = Vec3(std::fmax(hi.x, q.x), std::fmax(hi.y, q.y), std::fmax(hi.z, q.z));
        }
      }
      p.box.min = lo;
      p.box.max = hi;
      p.box.updateRadii();
      p.maxY = hi.y;
      p.minY = lo.y;
      p.centre = (lo + hi) * 0.5f;
      float r2 = 0.0f;
      for (const Vec3& q : points) r2 = std::fmax(r2, (q - p.centre).lengthSquared());
      p.radius = std::sqrt(r2);
    }
  }
}

ITexture* PatchTerrainGeometry::loadTileTexture(const std::string& name) {
  if (!gTextureManager) return nullptr;
  ITexture* texture = gTextureManager->getTexture(name);
  if (!texture) return nullptr;
  std::string resolved;
  if (gTextureManager->getTextureName(texture, resolved) && endsWithNoCase(resolved, "defaultTexture")) {
    texture->release();
    return nullptr;
  }
  if (gRenderer) gRenderer->preloadTexture(texture);
  return texture;
}

void PatchTerrainGeometry::loadTiles() {
  const int32_t T = m_tilesPerSide;
  m_tiles.assign(size_t(T) * size_t(T), TerrainTile{});
  const std::string folder = tileFolder();
  io::StreamHolder bits;
  bits.open((folder.empty() ? "" : folder + "\\") + "LightmapShadowBits.lsb", io::FCOpenExisting, io::FARead, 0);
  bool bitsReadable = bits.isValid();
  for (int32_t i = 0; i < T; ++i) {
    for (int32_t j = 0; j < T; ++j) {
      TerrainTile& tile = this->tile(j, i);
      tile.originX = j * m_samplesPerTile;
      tile.originZ = i * m_samplesPerTile;
      tile.inWindow = tileInWindow(j, i, tile.textureX, tile.textureY);
      if (!tile.inWindow) continue;
      tile.texture = loadTileTexture(tileBaseName(tile.textureX, tile.textureY));
      // A broken record loses the alignment of all that follow it.
      if (bitsReadable && !tile.shadow.read(bits.get())) bitsReadable = false;
    }
  }
}

bool PatchTerrainGeometry::loadMaterialMap() {
  io::StreamHolder file;
  if (!file.open(m_owner->materialMap + ".raw", io::FCOpenExisting, io::FARead, 0)) return true;
  const int64_t L = m_materialSize;
  if (L % 2 != 0 || int64_t(file.getSize()) != L * L) {
    ORKA_GEOM_ERROR << "PatchTerrain: the material map " << m_owner->materialMap << ".raw does not hold "
                    << L << " x " << L << " cells of an even side";
    return false;
  }
  m_materialMap.assign(size_t(L * L / 2), 0);
  std::vector<uint8_t> row(static_cast<size_t>(L));
  for (int64_t z = 0; z < L; ++z) {
    if (file.read(row.data(), uint32_t(L)) != uint32_t(L)) break;
    for (int64_t i = 0; i < L / 2; ++i)
      m_materialMap[size_t(z * (L / 2) + i)] = uint8_t((row[size_t(2 * i)] << 4) | (row[size_t(2 * i + 1)] & 0x0F));
  }
  return true;
}

float PatchTerrainGeometry::getWaterLevel(float, float) { return m_water->waterLevel; }
void PatchTerrainGeometry::setWaterLevel(float level) { m_water->waterLevel = level; }
void PatchTerrainGeometry::setLightDirection(const Vec3& direction) { m_water->setLightDirection(direction); }

ILightSampler* PatchTerrainGeometry::createLightSampler() {
  if (m_tiles.empty()) return nullptr;
  return new LightSampler(this);
}

bool PatchTerrainGeometry::releaseLightSampler(ILightSampler* sampler) {
  if (!sampler) return false;
  sampler->release();
  return true;
}

}  // namespace orka::tes2::geom
