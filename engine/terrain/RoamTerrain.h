#pragma once
// The "RoamTerrain" geometry template: the settings of a level drawn with the
// ROAM terrain, from which it builds and loads the terrain object. It writes
// itself back as three script lines (name, file, target triangle count).
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/terrain/TerrainTemplateBase.h"

namespace orka::tes2::geom {

constexpr ClassId CLSID_RoamTerrain = 0x8a769efd;

class RoamTerrainGeometry;

class RoamTerrain final : public TerrainTemplateBase {
 public:
  RoamTerrain();
  IBase* queryInterface(InterfaceId iid) override;

  ClassId getClassId() override { return CLSID_RoamTerrain; }
  // The geometry view of a new, loaded terrain object, or null (with a message) when its load fails.
  IGeometry* createGeometry() override;

  // Kept as a whole number: the value is truncated toward zero.
  void setWorldSize(float v) override;
  float getWorldSize() override { return float(worldSize); }
  void setWaveHeight(float v) override { waveHeight = v; }
  // The ROAM terrain has no lightmaps.
  void setShadowPrecision(float) override {}
  float getShadowPrecision() override { return 0.0f; }
  void mergeLightmaps(float, float) override {}

  bool writeScript(io::IBasicStream* out) override;
  std::string scriptText();

  const std::vector<RoamTerrainGeometry*>& createdTerrains() const { return m_created; }
  // Called by a terrain object that dies.
  void forgetTerrain(RoamTerrainGeometry* terrain);

  int32_t worldSize = 4096;
  // diag(cellSize, heightScale, cellSize, 1), set at each load.
  Mat4 transform;

 private:
  ~RoamTerrain() override = default;

  std::vector<RoamTerrainGeometry*> m_created;  // not counted
};

}  // namespace orka::tes2::geom
