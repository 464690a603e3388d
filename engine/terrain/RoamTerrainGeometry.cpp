#include "engine/terrain/RoamTerrainGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ClassManager.h"
#include "engine/geom/GeomLog.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"
#include "engine/terrain/RoamTerrain.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_unitEpsilon = 1.1920929e-7f;

// Shared by every ROAM terrain and kept across loads.
int32_t s_maxTextureLevel = -1;

int32_t floorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// trunc(v) for an edit position or extent, kept inside int range.
int32_t truncated(float v) {
  const double t = std::trunc(double(v));
  return t == t ? int32_t(std::clamp(t, -1.0e9, 1.0e9)) : 0;
}

}  // namespace

RoamTerrainGeometry::RoamTerrainGeometry(RoamTerrain* owner) : m_owner(owner) {
  m_owner->addRef();
  m_texOffsetX = owner->texOffsetX;
  m_texOffsetY = owner->texOffsetY;
  m_texBaseName = owner->texBaseName;
  m_waterLevel = owner->waterLevel;
  m_seaFloorLevel = owner->seaFloorLevel;
  loadTerrain();
}

RoamTerrainGeometry::~RoamTerrainGeometry() {
  m_owner->forgetTerrain(this);
  // Another terrain that is current now reads the same height map: it stays.
  const bool otherTerrain = gTerrain && gTerrain->queryInterface(IID_ITerrainGeometryView);
  unloadResources(!otherTerrain);
  m_water.destroy();
  m_owner->release();
}

IBase* RoamTerrainGeometry::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITerrain) return static_cast<ITerrain*>(this);
  if (iid == IID_IGeometry || iid == IID_ITerrainGeometryView) return static_cast<ITerrainGeometryView*>(this);
  if (iid == IID_IHeightMapEditor) return static_cast<IHeightMapEditor*>(this);
  if (iid == IID_ICollisionGeometry) return static_cast<ICollisionGeometry*>(this);
  if (iid == IID_ILightSampling) return static_cast<ILightSampling*>(this);
  if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
  return nullptr;
}

IGeometryTemplate* RoamTerrainGeometry::getTemplate() { return m_owner; }

int32_t RoamTerrainGeometry::maxTextureLevel() { return s_maxTextureLevel; }
void RoamTerrainGeometry::setMaxTextureLevel(int32_t level) { s_maxTextureLevel = level; }

bool RoamTerrainGeometry::loadTerrain() {
  RoamTerrain& t = *m_owner;
  RoamParameters p = m_mesh.parameters();
  p.worldSize = float(t.worldSize);
  p.heightScale = t.yScale * 0.00390625f;
  float fov = 1.0f, aspect = 0.75f, nearDistance = 1.0f, farDistance = 1000.0f;
  if (gRenderView) {
    fov = gRenderView->getFov();
    aspect = gRenderView->getAspect();
    nearDistance = gRenderView->getNear();
    farDistance = gRenderView->getFar();
  }
  if (m_loaded) unload();
  // Outside the data model: sizes that give no cell or no node.
  if (!(p.worldSize > 0.0f)) {
    ORKA_GEOM_ERROR << "RoamTerrain: worldSize " << t.worldSize << " is not a size";
    return false;
  }
  if (t.targetTriCount <= 0 || t.targetTriCount > 50000000) {
    ORKA_GEOM_ERROR << "RoamTerrain: targetTriCount " << t.targetTriCount << " is not a triangle count";
    return false;
  }
  if (!(p.heightScale != 0.0f) || !std::isfinite(p.heightScale)) {
    ORKA_GEOM_ERROR << "RoamTerrain: yScale " << t.yScale << " gives no height scale";
    return false;
  }
  if (!g_heightMap && g_classManager) g_classManager->setSingletonClass("HeightMap", CLSID_HeightMap);
  IHeightMapEditor* editor = mapEditor();
  if (!editor || !editor->load(t.file)) {
    unload();
    return false;
  }
  p.mapSize = g_heightMap->getWidth();
  if (p.mapSize < c_roamTileSpan) {
    ORKA_GEOM_ERROR << "RoamTerrain: a height map of side " << p.mapSize << " holds no tile";
    unload();
    return false;
  }
  p.update();
  if (!m_mesh.allocate(g_heightMap, p, t.targetTriCount)) {
    ORKA_GEOM_ERROR << "RoamTerrain: out of memory for " << t.targetTriCount << " triangles";
    unload();
    return false;
  }
  const int32_t tiles = m_mesh.getTilesPerSide();
  m_water.build(4 * tiles * tiles, m_waterLevel, &m_mesh.parameters());
  m_water.texScale = t.waterTexScale;
  if (!m_mesh.buildTiles(m_waterLevel, m_seaFloorLevel, &RoamTerrainGeometry::loadTileTexture, this)) {
    ORKA_GEOM_ERROR << "RoamTerrain: out of memory for the tiles' variances";
    unload();
    return false;
  }
  loadDetailTexture();
  m_mesh.updateView(fov, aspect, nearDistance, farDistance);
  const RoamParameters& q = m_mesh.parameters();
  m_bounds.min = Vec3(0, 0, 0);
  m_bounds.max = Vec3(q.worldSize, q.heightScale * 65535.0f, q.worldSize);
  m_bounds.updateRadii();
  m_loaded = true;
  // The global takes over a reference of its own.
  addRef();
  setTerrain(this);
  t.transform.setIdentity();
  t.transform.at(0, 0) = q.cellSize;
  t.transform.at(1, 1) = q.heightScale;
  t.transform.at(2, 2) = q.cellSize;
  return true;
}

void RoamTerrainGeometry::unloadResources(bool clearMap) {
  if (clearMap && g_heightMap) g_heightMap->clear();
  m_mesh.freeTiles();
  if (m_vertexBlock) m_vertexBlock->release();
  if (m_indexBlock) m_indexBlock->release();
  if (m_detailTexture) m_detailTexture->release();
  m_vertexBlock = nullptr;
  m_indexBlock = nullptr;
  m_detailTexture = nullptr;
  m_loaded = false;
}

void RoamTerrainGeometry::unload() { unloadResources(true); }

void RoamTerrainGeometry::loadDetailTexture() {
  if (!gTextureManager) return;
  const int32_t skip = gTextureManager->getSkipMipmapsOverride();
  gTextureManager->setSkipMipmapsOverride(0);
  m_detailTexture = gTextureManager->getTexture(m_owner->detailTexName);
  gTextureManager->setSkipMipmapsOverride(skip);
}

std::string RoamTerrainGeometry::tileTextureName(int32_t column, int32_t row) const {
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%.2dx%.2d", int(column - std::max(m_texOffsetX, 0)),
                int(row - std::max(m_texOffsetY, 0)));
  return m_texBaseName + numbers;
}

ITexture* RoamTerrainGeometry::loadTileTexture(void* self, int32_t column, int32_t row) {
  if (!gTextureManager) return nullptr;
  const std::string name = static_cast<RoamTerrainGeometry*>(self)->tileTextureName(column, row);
  ITexture* texture = gTextureManager->getTexture(name);
  if (!texture) texture = gTextureManager->getTexture(name + ".tga");
  return texture;
}

// Queries, straight from the height map global in this terrain's spacing.

TerrainSurfacePoint RoamTerrainGeometry::surfaceAt(float x, float z) {
  const float inv = m_mesh.parameters().invCellSize;
  return terrainSurfaceAt(g_heightMap, x * inv, z * inv);
}

Vec3 RoamTerrainGeometry::normalFrom(const TerrainSurfacePoint& s) {
  const float cell = m_mesh.parameters().cellSize, scale = m_mesh.parameters().heightScale;
  // Edges of one cell along x and z: (cell, dx, 0) and (0, dz, cell).
  Vec3 n(-s.dx * scale * cell, cell * cell, -s.dz * scale * cell);
  const float l2 = n.lengthSquared();
  if (std::fabs(l2 - 1.0f) <= c_unitEpsilon) return n;
  if (l2 < c_unitEpsilon) return Vec3(0, 0, 0);
  return n * (1.0f / std::sqrt(l2));
}

float RoamTerrainGeometry::getHeight(float x, float z) {
  if (!g_heightMap) return 0.0f;
  return surfaceAt(x, z).height * m_mesh.parameters().heightScale;
}

void RoamTerrainGeometry::getNormal(float x, float z, Vec3& normal) {
  normal = g_heightMap ? normalFrom(surfaceAt(x, z)) : Vec3(0, 1, 0);
}

float RoamTerrainGeometry::getHeightAndNormal(float x, float z, Vec3& normal) {
  if (!g_heightMap) {
    normal = Vec3(0, 1, 0);
    return 0.0f;
  }
  const TerrainSurfacePoint s = surfaceAt(x, z);
  normal = normalFrom(s);
  return s.height * m_mesh.parameters().heightScale;
}

float RoamTerrainGeometry::getSlope(float x, float z) {
  Vec3 n;
  getNormal(x, z, n);
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, n.y)));
}

bool RoamTerrainGeometry::intersectLine(bool, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                                        Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth,
                                        float& outDistance, int32_t*) {
  const RoamParameters& p = m_mesh.parameters();
  return intersectTerrainLine(*this, g_heightMap, p.cellSize, p.heightScale, transform, start, displacement,
                              outNormal, outPoint, outSlope, outDepth, outDistance);
}

ILightSampler* RoamTerrainGeometry::createLightSampler() {
  ORKA_GEOM_ERROR << "LightSampling not supported on RoamTerrain, change to PatchTerrain in Terrain.con";
  return nullptr;
}

bool RoamTerrainGeometry::releaseLightSampler(ILightSampler* sampler) {
  if (sampler) sampler->release();
  return true;
}

// The editor view: world units to samples, then the error trees of the touched tiles.

IHeightMapEditor* RoamTerrainGeometry::mapEditor() {
  return g_heightMap ? static_cast<IHeightMapEditor*>(g_heightMap->queryInterface(IID_IHeightMapEditor)) : nullptr;
}

std::vector<std::pair<int32_t, int32_t>> RoamTerrainGeometry::tilesForEdit(int32_t x, int32_t z, int32_t width,
                                                                         int32_t height) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const int32_t tiles = m_mesh.getTilesPerSide();
  if (tiles <= 0) return out;
  const int32_t c = floorDiv(x, c_roamTileSpan), r = floorDiv(z, c_roamTileSpan);
  const int32_t ox = x - c * c_roamTileSpan, oz = z - r * c_roamTileSpan;
  const bool right = int64_t(ox) + width >= c_roamTileSize, below = int64_t(oz) + height >= c_roamTileSize;
  auto add = [&](int32_t column, int32_t row) {
    const std::pair<int32_t, int32_t> at{((column % tiles) + tiles) % tiles, ((row % tiles) + tiles) % tiles};
    if (std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
  };
  add(c, r);
  if (right) add(c + 1, r);
  if (below) add(c, r + 1);
  if (right && below) add(c + 1, r + 1);
  return out;
}

void RoamTerrainGeometry::afterEdit(float x, float z, int32_t width, int32_t height) {
  const float inv = m_mesh.parameters().invCellSize;
  for (auto [column, row] : tilesForEdit(truncated(x * inv), truncated(z * inv), width, height)) {
    RoamTile& tile = m_mesh.tile(column, row);
    if (tile.status != RTEmpty) m_mesh.computeVariances(tile);
  }
}

void RoamTerrainGeometry::afterBrush(float x, float z, IHeightMap* brush) {
  if (brush) afterEdit(x, z, brush->getWidth(), brush->getHeight());
}

bool RoamTerrainGeometry::load(const std::string& name) {
  IHeightMapEditor* editor = mapEditor();
  return editor && editor->load(name);
}

bool RoamTerrainGeometry::save(const std::string& name, bool eightBit, bool withDetail) {
  IHeightMapEditor* editor = mapEditor();
  return editor && editor->save(name, eightBit, withDetail);
}

template <class Edit>
void RoamTerrainGeometry::brushEdit(float x, float z, IHeightMap* brush, Edit edit) {
  IHeightMapEditor* editor = mapEditor();
  if (!editor) return;
  const float inv = m_mesh.parameters().invCellSize;
  edit(*editor, x * inv, z * inv);
  afterBrush(x, z, brush);
}

void RoamTerrainGeometry::addBrushScaled(float x, float z, IHeightMap* brush, float scale) {
  brushEdit(x, z, brush, [&](IHeightMapEditor& e, float sx, float sz) { e.addBrushScaled(sx, sz, brush, scale); });
}

void RoamTerrainGeometry::addBrush(float x, float z, IHeightMap* brush) {
  brushEdit(x, z, brush, [&](IHeightMapEditor& e, float sx, float sz) { e.addBrush(sx, sz, brush); });
}

void RoamTerrainGeometry::subtractBrushScaled(float x, float z, IHeightMap* brush, float scale) {
  brushEdit(x, z, brush, [&](IHeightMapEditor& e, float sx, float sz) { e.subtractBrushScaled(sx, sz, brush, scale); });
}

void RoamTerrainGeometry::subtractBrush(float x, float z, IHeightMap* brush) {
  brushEdit(x, z, brush, [&](IHeightMapEditor& e, float sx, float sz) { e.subtractBrush(sx, sz, brush); });
}

void RoamTerrainGeometry::smoothBrush(float x, float z, IHeightMap* brush, float strength) {
  brushEdit(x, z, brush, [&](IHeightMapEditor& e, float sx, float sz) { e.smoothBrush(sx, sz, brush, strength); });
}

void RoamTerrainGeometry::blendBrush(float x, float z, IHeightMap* brush, float target) {
  const float raw = target / m_mesh.parameters().heightScale;
  brushEdit(x, z, brush, [&](IHeightMapEditor& e, float sx, float sz) { e.blendBrush(sx, sz, brush, raw); });
}

void RoamTerrainGeometry::fillRect(float x, float z, float width, float height, float value) {
  IHeightMapEditor* editor = mapEditor();
  if (!editor) return;
  const float inv = m_mesh.parameters().invCellSize;
  editor->fillRect(x * inv, z * inv, width * inv, height * inv, value / m_mesh.parameters().heightScale);
  afterEdit(x, z, truncated(width * inv), truncated(height * inv));
}

}  // namespace orka::tes2::geom
