#pragma once
// The settings both terrain templates keep alike, with the terrain template
// accessors over them. Each template sets its own defaults and answers the
// settings it treats differently (world size, waves, shadow precision).
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/ITerrainTemplate.h"

namespace orka::tes2::geom {

class TerrainTemplateBase : public RefCounted<ITerrainTemplate, IScriptWriter> {
 public:
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }

  void setFile(const std::string& v) override { file = v; }
  const std::string& getFile() override { return file; }
  void setMaterialMap(const std::string& v) override { materialMap = v; }
  const std::string& getMaterialMap() override { return materialMap; }
  void setMaterialSize(int32_t v) override { materialSize = v; }
  int32_t getMaterialSize() override { return materialSize; }
  void setTexBaseName(const std::string& v) override { texBaseName = v; }
  const std::string& getTexBaseName() override { return texBaseName; }
  void setDetailTexName(const std::string& v) override { detailTexName = v; }
  const std::string& getDetailTexName() override { return detailTexName; }
  void setDetailTexScale(float v) override { detailTexScale = v; }
  float getDetailTexScale() override { return detailTexScale; }
  void setTexOffsetX(int32_t v) override { texOffsetX = v; }
  int32_t getTexOffsetX() override { return texOffsetX; }
  void setTexOffsetY(int32_t v) override { texOffsetY = v; }
  int32_t getTexOffsetY() override { return texOffsetY; }
  void setTargetTriCount(int32_t v) override { targetTriCount = v; }
  int32_t getTargetTriCount() override { return targetTriCount; }
  void setYScale(float v) override { yScale = v; }
  float getYScale() override { return yScale; }
  void setWaterLevel(float v) override { waterLevel = v; }
  float getWaterLevel() override { return waterLevel; }
  float getWaveHeight() override { return waveHeight; }
  void setWaterTexName(const std::string& v) override { waterTexName = v; }
  const std::string& getWaterTexName() override { return waterTexName; }
  void setWaterTexScale(const Vec3& v) override { waterTexScale = v; }
  const Vec3& getWaterTexScale() override { return waterTexScale; }
  void setSeaFloorLevel(float v) override { seaFloorLevel = v; }
  float getSeaFloorLevel() override { return seaFloorLevel; }

  std::string file;
  std::string materialMap;
  int32_t materialSize = 256;
  std::string texBaseName = "ks";
  std::string detailTexName = "detailmap.tga";
  float detailTexScale = 0.5f;
  int32_t texOffsetX = 0;
  int32_t texOffsetY = 0;
  int32_t targetTriCount = 5000;
  float yScale = 0.6f;
  float waterLevel = 70.0f;
  float waveHeight = 0.0f;
  std::string waterTexName;
  Vec3 waterTexScale{0.004f, 0.012f, 0.01f};
  float seaFloorLevel = 5.0f;

 protected:
  TerrainTemplateBase() = default;
  ~TerrainTemplateBase() override = default;

  std::string m_name;

 private:
  bool m_used = true;
};

}  // namespace orka::tes2::geom
