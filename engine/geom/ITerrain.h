#pragma once
// The current terrain: every ground query of the system (heights, normals,
// materials, water, collisions, drawing) goes through it. The global is never
// empty once setTerrain has run: the null terrain answers while no level is loaded.
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITerrain = 0x5fc276fe;
constexpr InterfaceId IID_ITerrainGeometryView = 0xadcbf4fc;
constexpr ClassId CLSID_NullTerrain = 0x173be5ff;

class WaterGeometry;
struct TerrainTile;
struct TerrainCellRequest;
struct TerrainCells;
class ITerrainProjector;

class ITerrain : public IBase {
 public:
  virtual float getWorldSizeX() = 0;
  virtual float getWorldSizeZ() = 0;
  virtual void setDebugRLEenabled(bool on) = 0;
  virtual bool getDebugRLEenabled() = 0;
  virtual void setShadowAmbient(const Vec3& ambient) = 0;
  virtual const Vec3& getShadowAmbient() = 0;
  virtual void setShadowBorderFadeTime(float seconds) = 0;
  virtual float getShadowBorderFadeTime() = 0;
  virtual void setShadowSamplingCullY(float y) = 0;
  virtual float getShadowSamplingCullY() = 0;
  virtual WaterGeometry* getWater() = 0;
  virtual void setShadowStaticObjectsCullBox(const Vec3& box) = 0;
  virtual const Vec3& getShadowStaticObjectsCullBox() = 0;
  // Brightness 0 (black) .. 255 (full light) of the lit ground under a point.
  virtual float getLightmapIntensity(const Vec3& position) = 0;
  // The ground height at a map position.
  virtual float getHeight(float x, float z) = 0;
  // position.y minus the ground height below it.
  virtual float getHeightAbove(const Vec3& position) = 0;
  virtual int32_t getMaterialIndex(float x, float z) = 0;
  virtual void getNormal(float x, float z, Vec3& normal) = 0;
  virtual float getHeightAndNormal(float x, float z, Vec3& normal) = 0;
  // Radians; 0 is level ground.
  virtual float getSlope(float x, float z) = 0;
  // The height of the water surface at (x, z).
  virtual float getWaterLevel(float x, float z) = 0;
  virtual void setWaterLevel(float level) = 0;
  virtual bool isWaterDrawn() = 0;
  virtual float getSampleSpacing() = 0;
  virtual void setLightDirection(const Vec3& direction) = 0;
  virtual void collectVisibleTiles(IRenderView* view, bool ignored,
                                   std::vector<TerrainTile*>& out) = 0;
  virtual void collectCellsNear(IRenderView* view, TerrainCellRequest* request) = 0;
  virtual void drawCollectedCells(TerrainCells* cells, ITerrainProjector* projector,
                                  bool ignored) = 0;
  virtual void renderAtLevel(IRenderView* view, bool ignored, int32_t level) = 0;
  virtual void renderWater(IRenderView* view, bool geometryOnly) = 0;
  virtual float getTextureLodFactor() = 0;
  virtual void setTextureLodFactor(float factor) = 0;
};

// The current terrain; null until the first setTerrain.
extern ITerrain* gTerrain;

// Releases the current terrain and installs the given one, taking over the
// caller's reference; null installs a new null terrain (through the class
// registry). Returns the terrain now current.
ITerrain* setTerrain(ITerrain* terrain);

}  // namespace orka::tes2::geom
