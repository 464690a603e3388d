#pragma once
// The "PatchTerrain" geometry template: the level's terrain settings, set by
// script lines, from which it builds and loads the patch terrain object. It
// writes itself back as script lines and starts the lightmap merge.
#include <string>

#include "engine/terrain/TerrainTemplateBase.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_PatchTerrain = 0x3ab14e7e;
constexpr float c_minLodDistance = 335.0f;

class PatchTerrainGeometry;
class IPatchSubShaderBuilder;

class PatchTerrain final : public TerrainTemplateBase {
 public:
  PatchTerrain();
  IBase* queryInterface(InterfaceId iid) override;

  ClassId getClassId() override { return CLSID_PatchTerrain; }
  // The geometry view of a new, loaded terrain object, or null on failure.
  IGeometry* createGeometry() override;

  void setWorldSize(float v) override { worldSize = v; }
  float getWorldSize() override { return worldSize; }
  // The patch terrain's water has no waves: the set is accepted and ignored.
  void setWaveHeight(float) override {}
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
  // The current terrain's water scrolls by this much time at its next draw;
  // the main loop hands it each frame's time. Nothing without a terrain.
  static void setWaterTimeStep(float seconds);

  float worldSize = 4096.0f;
  float shadowPrecision = 4.0f;
  bool cullBackFaces = true;
  float lodDistance = 500.0f;

 private:
  ~PatchTerrain() override;

  IPatchSubShaderBuilder* m_builder = nullptr;  // counted
};

}  // namespace orka::tes2::geom
