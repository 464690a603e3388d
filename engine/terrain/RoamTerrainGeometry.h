#pragma once
// The ROAM terrain object: the current terrain once loaded, drawn every frame
// from its ROAM mesh with per-tile colour textures, a detail texture and its
// own water; a collision geometry; an editor view of the height map that
// keeps the mesh's error trees up to date after each edit. It refuses the
// lightmap tracer. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IHeightMap.h"
#include "engine/geom/ILightSampling.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/NullTerrain.h"
#include "engine/terrain/ITerrainGeometryView.h"
#include "engine/terrain/RoamMesh.h"
#include "engine/terrain/RoamWater.h"
#include "engine/terrain/TerrainSurface.h"

namespace orka::tes2 {
class IIndexBlock;
class IVertexBlock;
}

namespace orka::tes2::geom {

class RoamTerrain;

class RoamTerrainGeometry final : public RefCounted<TerrainDefaults, ITerrainGeometryView, ICollisionGeometry,
                                                    ILightSampling, IHeightMapEditor, IScriptWriter> {
 public:
  // Reads the template's settings and loads.
  explicit RoamTerrainGeometry(RoamTerrain* owner);

  IBase* queryInterface(InterfaceId iid) override;

  // Loads the height map and builds the mesh; true makes this the current terrain.
  bool loadTerrain();
  void unload();
  bool isLoaded() const { return m_loaded; }

  // ITerrain: what the defaults do not answer.
  float getWorldSizeX() override { return m_mesh.parameters().worldSize; }
  float getWorldSizeZ() override { return m_mesh.parameters().worldSize; }
  float getHeight(float x, float z) override;
  void getNormal(float x, float z, Vec3& normal) override;
  float getHeightAndNormal(float x, float z, Vec3& normal) override;
  float getSlope(float x, float z) override;
  float getWaterLevel(float, float) override { return m_waterLevel; }
  // The water keeps the level it was built with.
  void setWaterLevel(float level) override { m_waterLevel = level; }
  float getSampleSpacing() override { return m_mesh.parameters().cellSize; }
  void setLightDirection(const Vec3& direction) override { m_water.setLightDirection(direction); }
  float getSeaFloorLevel() const { return m_seaFloorLevel; }
  // Tiles keep the classification of their load.
  void setSeaFloorLevel(float level) { m_seaFloorLevel = level; }

  // Geometry view
  IGeometryTemplate* getTemplate() override;
  void render(IRenderView* view, bool geometryOnly) override;
  int32_t getLodCount() override { return 1; }
  float negate(float value) override { return -value; }
  const BoundingBox& getBoundingBox() const override { return m_bounds; }
  float getRadius() const override { return m_mesh.parameters().worldSize * 0.5f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  void setUserData(void*, void*) override {}

  // Collision view
  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;

  // Light sampling: refused with a message.
  bool supportsLightSampling() override { return true; }
  ILightSampler* createLightSampler() override;
  bool releaseLightSampler(ILightSampler* sampler) override;

  // Height map editor view, in world units.
  bool load(const std::string& name) override;
  bool save(const std::string& name, bool eightBit, bool withDetail) override;
  void addBrushScaled(float x, float z, IHeightMap* brush, float scale) override;
  void addBrush(float x, float z, IHeightMap* brush) override;
  void subtractBrushScaled(float x, float z, IHeightMap* brush, float scale) override;
  void subtractBrush(float x, float z, IHeightMap* brush) override;
  void blendBrush(float x, float z, IHeightMap* brush, float target) override;
  void fillRect(float x, float z, float width, float height, float value) override;
  void smoothBrush(float x, float z, IHeightMap* brush, float strength) override;

  // The object writes no script of its own.
  bool writeScript(io::IBasicStream*) override { return false; }

  // The tiles (column, row) whose variances an edit at sample (x, z) of the
  // given extent in samples touches.
  std::vector<std::pair<int32_t, int32_t>> tilesForEdit(int32_t x, int32_t z, int32_t width, int32_t height);
  // "%s%0.2dx%0.2d" of texBaseName and the tile's numbers.
  std::string tileTextureName(int32_t column, int32_t row) const;

  RoamMesh& mesh() { return m_mesh; }
  RoamWater& water() { return m_water; }
  RoamTerrain* getOwner() { return m_owner; }
  ITexture* getDetailTexture() { return m_detailTexture; }
  IVertexBlock* getVertexBlock() { return m_vertexBlock; }
  // The tile texture level count less two, taken from the first tile drawn; -1 before.
  static int32_t maxTextureLevel();
  static void setMaxTextureLevel(int32_t level);

 private:
  ~RoamTerrainGeometry() override;

  IHeightMapEditor* mapEditor();
  TerrainSurfacePoint surfaceAt(float x, float z);
  Vec3 normalFrom(const TerrainSurfacePoint& s);
  void afterEdit(float x, float z, int32_t width, int32_t height);
  void afterBrush(float x, float z, IHeightMap* brush);
  // Runs the edit on the height map's editor view in samples, then rebuilds the touched tiles.
  template <class Edit>
  void brushEdit(float x, float z, IHeightMap* brush, Edit edit);
  void loadDetailTexture();
  void unloadResources(bool clearMap);
  static ITexture* loadTileTexture(void* self, int32_t column, int32_t row);
  void setTileTextureLevel(RoamTileInstance& tile, RoamTexturing& texturing);

  RoamTerrain* m_owner;  // counted
  RoamMesh m_mesh;
  RoamWater m_water;
  bool m_loaded = false;
  BoundingBox m_bounds;
  float m_waterLevel = 0.0f, m_seaFloorLevel = 0.0f;
  std::string m_texBaseName = "ks";
  int32_t m_texOffsetX = 0, m_texOffsetY = 0;
  ITexture* m_detailTexture = nullptr;  // counted
  IVertexBlock* m_vertexBlock = nullptr;
  IIndexBlock* m_indexBlock = nullptr;
  float m_textureLodDistance = 2000.0f;
};

}  // namespace orka::tes2::geom
