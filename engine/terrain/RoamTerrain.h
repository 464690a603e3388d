#pragma once
// The "RoamTerrain" geometry template: the settings of a level drawn with the
// ROAM terrain, from which it builds and loads the terrain object. It writes
// itself back as three script lines (name, file, target triangle count).
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/ITerrainTemplate.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_RoamTerrain = 0x8a769efd;

class RoamTerrainGeometry;

class RoamTerrain final : public RefCounted<ITerrainTemplate, IScriptWriter> {
 public:
  RoamTerrain();
  IBase* queryInterface(InterfaceId iid) override;

  ClassId getClassId() override { return CLSID_RoamTerrain; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  // The geometry view of a new, loaded terrain object, or null (with a message) when its load fails.
  IGeometry* createGeometry() override;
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
  // Kept as a whole number: the value is truncated toward zero.
  void setWorldSize(float v) override;
  float getWorldSize() override { return float(worldSize); }
  void setYScale(float v) override { yScale = v; }
  float getYScale() override { return yScale; }
  void setWaterLevel(float v) override { waterLevel = v; }
  float getWaterLevel() override { return waterLevel; }
  void setWaveHeight(float v) override { waveHeight = v; }
  float getWaveHeight() override { return waveHeight; }
  void setWaterTexName(const std::string& v) override { waterTexName = v; }
  const std::string& getWaterTexName() override { return waterTexName; }
  void setWaterTexScale(const Vec3& v) override { waterTexScale = v; }
  const Vec3& getWaterTexScale() override { return waterTexScale; }
  void setSeaFloorLevel(float v) override { seaFloorLevel = v; }
  float getSeaFloorLevel() override { return seaFloorLevel; }
  // The ROAM terrain has no lightmaps.
  void setShadowPrecision(float) override {}
  float getShadowPrecision() override { return 0.0f; }
  void mergeLightmaps(float, float) override {}

  bool writeScript(io::IBasicStream* out) override;
  std::string scriptText();

  const std::vector<RoamTerrainGeometry*>& createdTerrains() const { return m_created; }
  // Called by a terrain object that dies.
  void forgetTerrain(RoamTerrainGeometry* terrain);

  std::string file;
  std::string materialMap = "material.map";
  int32_t materialSize = 256;
  std::string texBaseName = "ks";
  std::string detailTexName = "detailmap.tga";
  float detailTexScale = 0.5f;
  int32_t texOffsetX = 0;
  int32_t texOffsetY = 0;
  int32_t targetTriCount = 5000;
  int32_t worldSize = 4096;
  float yScale = 0.6f;
  float waterLevel = 70.0f;
  float waveHeight = 0.0f;
  std::string waterTexName;
  Vec3 waterTexScale{0.004f, 0.012f, 0.01f};
  float seaFloorLevel = 5.0f;
  // diag(cellSize, heightScale, cellSize, 1), set at each load.
  Mat4 transform;

 private:
  ~RoamTerrain() override = default;

  std::string m_name;
  bool m_used = true;
  std::vector<RoamTerrainGeometry*> m_created;  // not counted
};

}  // namespace orka::tes2::geom
