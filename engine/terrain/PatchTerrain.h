#pragma once
// The "PatchTerrain" geometry template: the level's terrain settings, set by
// script lines, from which it builds and loads the patch terrain object. It
// writes itself back as script lines and starts the lightmap merge.
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/ITerrainTemplate.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_PatchTerrain = 0x3ab14e7e;
constexpr float c_minLodDistance = 335.0f;

class PatchTerrainGeometry;
class IPatchSubShaderBuilder;

class PatchTerrain final : public RefCounted<ITerrainTemplate, IScriptWriter> {
 public:
  PatchTerrain();
  IBase* queryInterface(InterfaceId iid) override;

  ClassId getClassId() override { return CLSID_PatchTerrain; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  // The geometry view of a new, loaded terrain object, or null on failure.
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
  void setWorldSize(float v) override { worldSize = v; }
  float getWorldSize() override { return worldSize; }
  void setYScale(float v) override { yScale = v; }
  float getYScale() override { return yScale; }
  void setWaterLevel(float v) override { waterLevel = v; }
  float getWaterLevel() override { return waterLevel; }
  // The patch terrain's water has no waves: the set is accepted and ignored.
  void setWaveHeight(float) override {}
  float getWaveHeight() override { return waveHeight; }
  void setWaterTexName(const std::string& v) override { waterTexName = v; }
  const std::string& getWaterTexName() override { return waterTexName; }
  void setWaterTexScale(const Vec3& v) override { waterTexScale = v; }
  const Vec3& getWaterTexScale() override { return waterTexScale; }
  void setSeaFloorLevel(float v) override { seaFloorLevel = v; }
  float getSeaFloorLevel() override { return seaFloorLevel; }
  void setShadowPrecision(float v) override { shadowPrecision = v; }
  float getShadowPrecision() override { return shadowPrecision; }
  void mergeLightmaps(float lightScale, float shadowThreshold) override;

  void setCullBackFaces(bool on) { cullBackFaces = on; }
  bool getCullBackFaces() { return cullBackFaces; }

  bool writeScript(io::IBasicStream* out) override;
  // The script lines writeScript writes.
  std::string scriptText();

  // The terrain sub-shader builder found at the last creation, or null (not counted).
  IPatchSubShaderBuilder* getBuilder() { return m_builder; }

  // The terrain object of the last successful creation while it lives (not counted).
  static PatchTerrainGeometry* currentPatchTerrain();
  // Called by a terrain object that dies.
  static void forgetPatchTerrain(PatchTerrainGeometry* terrain);

  std::string file;
  std::string materialMap = "materialmap";
  int32_t materialSize = 256;
  std::string texBaseName = "ks";
  std::string detailTexName = "detailmap.tga";
  float detailTexScale = 0.5f;
  int32_t texOffsetX = 4;
  int32_t texOffsetY = 4;
  int32_t targetTriCount = 5000;
  float worldSize = 4096.0f;
  float yScale = 0.6f;
  float waterLevel = 70.0f;
  float waveHeight = 0.0f;
  std::string waterTexName = "Texture/Water";
  Vec3 waterTexScale{0.004f, 0.012f, 0.01f};
  float seaFloorLevel = 5.0f;
  float shadowPrecision = 4.0f;
  bool cullBackFaces = true;
  float lodDistance = 500.0f;

 private:
  ~PatchTerrain() override;

  std::string m_name;
  bool m_used = true;
  IPatchSubShaderBuilder* m_builder = nullptr;  // counted
};

}  // namespace orka::tes2::geom
