#pragma once
// The answers of a terrain with no level loaded: flat ground at height 10 with
// water at 70. TerrainDefaults gives them to any ITerrain that overrides only
// part of the interface (test doubles); NullTerrain adds the reference count
// and the collision view.
#include "engine/geom/ICollision.h"
#include "engine/geom/IHeightMap.h"
#include "engine/geom/ITerrain.h"

namespace orka::tes2::geom {

constexpr float c_nullTerrainHeight = 10.0f;

class TerrainDefaults : public ITerrain {
 public:
  float getWorldSizeX() override { return -1.0f; }
  float getWorldSizeZ() override { return -1.0f; }
  void setDebugRLEenabled(bool) override {}
  bool getDebugRLEenabled() override { return false; }
  void setShadowAmbient(const Vec3&) override {}
  const Vec3& getShadowAmbient() override { return s_zero; }
  void setShadowBorderFadeTime(float) override {}
  float getShadowBorderFadeTime() override { return 0.0f; }
  void setShadowSamplingCullY(float) override {}
  float getShadowSamplingCullY() override { return 0.0f; }
  WaterGeometry* getWater() override { return nullptr; }
  void setShadowStaticObjectsCullBox(const Vec3&) override {}
  const Vec3& getShadowStaticObjectsCullBox() override { return s_zero; }
  float getLightmapIntensity(const Vec3&) override { return 0.0f; }
  float getHeight(float, float) override { return c_nullTerrainHeight; }
  float getHeightAbove(const Vec3& position) override {
    return position.y - getHeight(position.x, position.z);
  }
  int32_t getMaterialIndex(float, float) override { return 0; }
  void getNormal(float, float, Vec3& normal) override { normal = Vec3(0.0f, 1.0f, 0.0f); }
  float getHeightAndNormal(float x, float z, Vec3& normal) override {
    getNormal(x, z, normal);
    return getHeight(x, z);
  }
  float getSlope(float, float) override { return 0.0f; }
  float getWaterLevel(float, float) override { return m_waterLevel; }
  void setWaterLevel(float level) override { m_waterLevel = level; }
  bool isWaterDrawn() override { return false; }
  float getSampleSpacing() override { return 0.0f; }
  void setLightDirection(const Vec3&) override {}
  void collectVisibleTiles(IRenderView*, bool, std::vector<TerrainTile*>&) override {}
  void collectCellsNear(IRenderView*, TerrainCellRequest*) override {}
  void drawCollectedCells(TerrainCells*, ITerrainProjector*, bool) override {}
  void renderAtLevel(IRenderView*, bool, int32_t) override {}
  void renderWater(IRenderView*, bool) override {}
  float getTextureLodFactor() override { return 0.0f; }
  void setTextureLodFactor(float) override {}

 private:
  static inline const Vec3 s_zero{};
  float m_waterLevel = 70.0f;
};

class NullTerrain final : public TerrainDefaults, public ICollisionGeometry {
 public:
  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  // A flat floor at y = 10: a start on or below it moving down collides.
  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start,
                     const Vec3& displacement, Vec3& outNormal, Vec3& outPoint, float& outSlope,
                     float& outDepth, float& outDistance, int32_t* material) override;

 private:
  uint32_t m_refCount = 1;
};

// Stands for the height map while no real one is bound: sizes and samples -1.
class NullHeightMap final : public IHeightMap {
 public:
  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IHeightMap ? this : nullptr;
  }
  void clear() override {}
  bool intersectRay(const Vec3&, const Vec3&, const Vec3&, Vec3&) override { return false; }
  int32_t getWidth() override { return -1; }
  int32_t getHeight() override { return -1; }
  int32_t getLog2Size() override { return -1; }
  int32_t getSample(int32_t, int32_t) override { return -1; }
  const uint16_t* getSamples() override { return nullptr; }

 private:
  uint32_t m_refCount = 1;
};

}  // namespace orka::tes2::geom
