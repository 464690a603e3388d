#pragma once
// The patch terrain object: a square, wrapping height map drawn in patches of
// 16 x 16 sample quads with four detail levels from a cell cache, textured by
// a grid of colour tiles, with a material map, per-tile shadow bits and the
// water. It answers every ground query straight from the height map, so the
// drawn mesh and the queried surface are the same triangles. Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ILightSampling.h"
#include "engine/geom/ITerrain.h"
#include "engine/rend/ShadowServices.h"
#include "engine/terrain/PatchCellCache.h"
#include "engine/terrain/ITerrainGeometryView.h"
#include "engine/terrain/PatchRecord.h"
#include "engine/terrain/ShadowBits.h"

namespace orka::tes2 {
class ITexture;
class ITexture2D;
}

namespace orka::tes2::geom {

class IHeightMap;
class PatchCellGeometry;
class PatchTerrain;
class WaterGeometry;

struct TerrainTile {
  int32_t originX = 0, originZ = 0;
  CellSlot* drawList = nullptr;
  bool queued = false;
  TerrainTile* nextQueued = nullptr;
  ITexture* texture = nullptr;  // counted
  ShadowBits shadow;
  // Inside the tile window: its texture column and row.
  bool inWindow = false;
  int32_t textureX = 0, textureY = 0;
};

struct TerrainCells {
  std::vector<CellSlot*> slots;
};

struct TerrainCellRequest {
  Vec3 sourcePosition;
  float radius = 0.0f;
  TerrainCells cells;
};

// The six clip planes and the position of a projected texture.
class ITerrainProjector {
 public:
  virtual const Vec3& getPosition() = 0;
  // Normal out of the volume, n . p + d > radius rejects.
  virtual void getClipPlane(int index, Vec3& normal, float& d) = 0;

 protected:
  ~ITerrainProjector() = default;
};

// Attempts of a lock that may fail for a while before the query gives up.
constexpr int c_lockAttempts = 64;

class PatchTerrainGeometry final
    : public RefCounted<ITerrain, ITerrainGeometryView, ICollisionGeometry, ILightSampling>,
      public IShadowTerrain,
      private IHeightSamples {
 public:
  explicit PatchTerrainGeometry(PatchTerrain* owner);

  IBase* queryInterface(InterfaceId iid) override;

  // Loads the level's terrain files; false leaves the null terrain current.
  bool load();
  // Releases everything a load made.
  void clear();

  // ITerrain
  float getWorldSizeX() override { return float(m_worldSize); }
  float getWorldSizeZ() override { return float(m_worldSize); }
  void setDebugRLEenabled(bool on) override { m_debugRLEenabled = on; }
  bool getDebugRLEenabled() override { return m_debugRLEenabled; }
  void setShadowAmbient(const Vec3& v) override { m_shadowAmbient = v; }
  const Vec3& getShadowAmbient() override { return m_shadowAmbient; }
  void setShadowBorderFadeTime(float v) override { m_shadowBorderFadeTime = v; }
  float getShadowBorderFadeTime() override { return m_shadowBorderFadeTime; }
  void setShadowSamplingCullY(float v) override { m_shadowSamplingCullY = v; }
  float getShadowSamplingCullY() override { return m_shadowSamplingCullY; }
  WaterGeometry* getWater() override { return m_water.get(); }
  void setShadowStaticObjectsCullBox(const Vec3& v) override { m_shadowStaticObjectsCullBox = v; }
  const Vec3& getShadowStaticObjectsCullBox() override { return m_shadowStaticObjectsCullBox; }
  float getLightmapIntensity(const Vec3& position) override;
  float getHeight(float x, float z) override;
  float getHeightAbove(const Vec3& position) override { return position.y - getHeight(position.x, position.z); }
  int32_t getMaterialIndex(float x, float z) override;
  void getNormal(float x, float z, Vec3& normal) override;
  float getHeightAndNormal(float x, float z, Vec3& normal) override;
  float getSlope(float x, float z) override;
  float getWaterLevel(float x, float z) override;
  void setWaterLevel(float level) override;
  bool isWaterDrawn() override { return m_waterDrawn; }
  float getSampleSpacing() override { return m_sampleSpacing; }
  void setLightDirection(const Vec3& direction) override;
  void collectVisibleTiles(IRenderView* view, bool ignored, std::vector<TerrainTile*>& out) override;
  void collectCellsNear(IRenderView* view, TerrainCellRequest* request) override;
  void drawCollectedCells(TerrainCells* cells, ITerrainProjector* projector, bool ignored) override;
  void renderAtLevel(IRenderView* view, bool ignored, int32_t level) override;
  void renderWater(IRenderView* view, bool geometryOnly) override;
  float getTextureLodFactor() override { return m_textureLodFactor; }
  void setTextureLodFactor(float v) override { m_textureLodFactor = v; }

  // Shadow view: the patches under a caster's shadow, as wrapped patch
  // numbers (row << 16 | column), drawn from the cells this frame's terrain
  // pass drew, so the shadow lies on exactly the drawn ground.
  void collectShadowPatches(IRenderView* view, ShadowTextureEntry& entry) override;
  void drawShadowPatches(const std::vector<uint32_t>& patches, IRenderView* view, int flags) override;

  // Geometry view
  IGeometryTemplate* getTemplate() override;
  void render(IRenderView* view, bool geometryOnly) override;
  int32_t getLodCount() override { return 1; }
  float negate(float value) override { return -value; }
  const BoundingBox& getBoundingBox() const override { return m_bounds; }
  float getRadius() const override { return float(m_worldSize) * 0.5f; }
  // The terrain is never moved and is lit by its own lightmaps.
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  void setUserData(void*, void*) override {}

  // Collision view
  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;

  // Light sampling
  bool supportsLightSampling() override { return true; }
  ILightSampler* createLightSampler() override;
  bool releaseLightSampler(ILightSampler* sampler) override;

  // Sizes and parts the sampler, the merge and the tests read.
  PatchTerrain* getOwner() { return m_owner; }
  int32_t getTilesPerSide() const { return m_tilesPerSide; }
  int32_t getTileShift() const { return m_tileShift; }
  int32_t getPatchesPerSide() const { return m_patchesPerSide; }
  int32_t getSamplesPerTile() const { return m_samplesPerTile; }
  int32_t getTileWorldSize() const { return m_tileWorldSizeX; }
  float getHeightScale() const { return m_heightScale; }
  TerrainTile& tile(int32_t column, int32_t row) { return m_tiles[size_t((row << m_tileShift) + column)]; }
  PatchRecord& patch(int32_t column, int32_t row) { return m_patches[size_t((row << m_patchShift) + column)]; }
  PatchCellCache* cache(int level) { return m_caches[level].get(); }
  const PatchCellGeometry* cellGeometry(uint16_t code) const;
  void setSmoothNormals(bool on) { m_smoothNormals = on; }
  const uint8_t* materialMap() const { return m_materialMap.empty() ? nullptr : m_materialMap.data(); }

  // The tile window: whether tile (column, row) has a texture, and its numbers.
  bool tileInWindow(int32_t column, int32_t row, int32_t& textureX, int32_t& textureY);
  // "%s%0.2dx%0.2d" of texBaseName and the texture numbers.
  std::string tileBaseName(int32_t textureX, int32_t textureY);
  // texBaseName up to its last "/" (or backslash), without it.
  std::string tileFolder();

 private:
  ~PatchTerrainGeometry() override;

  int32_t sample(int32_t x, int32_t z) override;
  // Triangle height and its slopes per sample step at (x, z) in samples.
  struct SurfacePoint {
    float height;
    float dx, dz;  // raw height change per sample step
  };
  SurfacePoint surface(float x, float z);
  Vec3 flatNormal(float dx, float dz);
  Vec3 smoothNormalAt(float fx, float fz);
  void computePatches();
  void loadTiles();
  bool loadMaterialMap();
  void loadDetailTexture();
  ITexture* loadTileTexture(const std::string& name);
  // Patches in reach of the view: slots acquired, tiles queued.
  struct ViewRange {
    Vec3 camera;
    float fov = 0.0f;
    float reach = 0.0f;
    float lodDistanceSquared = 1.0f;
  };
  ViewRange viewRange(IRenderView* view);
  void gatherCells(IRenderView* view, const ViewRange& range, float reach, const Vec3& around, bool nearTest,
                   float nearRadius, TerrainCells* out, int32_t forcedLevel);
  void stitchAndFill();
  void setTerrainPassStates();
  float fadeFor(const Vec3& eye, const PatchRecord& record);

  PatchTerrain* m_owner;  // counted
  std::unique_ptr<WaterGeometry> m_water;
  IHeightMap* m_heightMap = nullptr;  // not counted: the singleton
  int32_t m_side = 0;
  int32_t m_patchesPerSide = 0, m_patchMask = 0, m_patchShift = 0;
  int32_t m_tilesPerSide = 0, m_tileShift = 0, m_samplesPerTile = 0;
  int32_t m_tileWorldSizeX = 0, m_tileWorldSizeZ = 0;
  int32_t m_patchesPerTile = 0, m_patchesPerTileShift = 0;
  uint32_t m_worldSize = 0;
  float m_inverseWorldSize = 0.0f;
  float m_heightScale = 0.0f;
  float m_sampleSpacing = 0.0f, m_inverseSpacing = 0.0f;
  float m_inverseSamplesPerTile = 0.0f;
  float m_textureLodFactor = 1900.0f;
  bool m_debugRLEenabled = false;
  Vec3 m_shadowAmbient{10.0f, 10.0f, 10.0f};
  Vec3 m_shadowStaticObjectsCullBox{5.0f, 5.0f, 5.0f};
  float m_shadowBorderFadeTime = 0.5f;
  float m_shadowSamplingCullY = 15.0f;
  bool m_smoothNormals = false;
  std::unique_ptr<PatchCellCache> m_caches[4];
  std::map<uint16_t, std::unique_ptr<PatchCellGeometry>> m_cellGeometries;
  std::vector<PatchRecord> m_patches;
  std::vector<TerrainTile> m_tiles;
  BoundingBox m_bounds;
  std::vector<uint8_t> m_materialMap;
  int32_t m_materialSize = 0;
  float m_materialCellSize = 0.0f, m_inverseMaterialCellSize = 0.0f;
  ITexture* m_detailTexture = nullptr;
  ITexture* m_defaultTexture = nullptr;
  Mat4 m_sampleToWorld;
  bool m_waterDrawn = false;
  TerrainTile* m_queuedTiles = nullptr;
};

}  // namespace orka::tes2::geom
