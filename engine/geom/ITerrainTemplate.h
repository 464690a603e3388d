#pragma once
// What both terrain templates answer: the geometry template table, then the
// property accessors the GeometryTemplate console commands drive (each a
// setter and its getter) and the lightmap merge.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"
#include "engine/geom/IGeometryTemplate.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITerrainTemplate = 0x5a64ab1e;

class ITerrainTemplate : public IGeometryTemplate {
 public:
  virtual void setFile(const std::string& file) = 0;
  virtual const std::string& getFile() = 0;
  virtual void setMaterialMap(const std::string& name) = 0;
  virtual const std::string& getMaterialMap() = 0;
  virtual void setMaterialSize(int32_t size) = 0;
  virtual int32_t getMaterialSize() = 0;
  virtual void setTexBaseName(const std::string& name) = 0;
  virtual const std::string& getTexBaseName() = 0;
  virtual void setDetailTexName(const std::string& name) = 0;
  virtual const std::string& getDetailTexName() = 0;
  virtual void setDetailTexScale(float scale) = 0;
  virtual float getDetailTexScale() = 0;
  virtual void setTexOffsetX(int32_t offset) = 0;
  virtual int32_t getTexOffsetX() = 0;
  virtual void setTexOffsetY(int32_t offset) = 0;
  virtual int32_t getTexOffsetY() = 0;
  virtual void setTargetTriCount(int32_t count) = 0;
  virtual int32_t getTargetTriCount() = 0;
  virtual void setWorldSize(float size) = 0;
  virtual float getWorldSize() = 0;
  virtual void setYScale(float scale) = 0;
  virtual float getYScale() = 0;
  virtual void setWaterLevel(float level) = 0;
  virtual float getWaterLevel() = 0;
  virtual void setWaveHeight(float height) = 0;
  virtual float getWaveHeight() = 0;
  virtual void setWaterTexName(const std::string& name) = 0;
  virtual const std::string& getWaterTexName() = 0;
  virtual void setWaterTexScale(const Vec3& scale) = 0;
  virtual const Vec3& getWaterTexScale() = 0;
  virtual void setSeaFloorLevel(float level) = 0;
  virtual float getSeaFloorLevel() = 0;
  virtual void setShadowPrecision(float precision) = 0;
  virtual float getShadowPrecision() = 0;
  virtual void mergeLightmaps(float lightScale, float shadowThreshold) = 0;
};

}  // namespace orka::tes2::geom
