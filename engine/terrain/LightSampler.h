#pragma once
// Hands the lightmap ray tracer the sample points of each textured tile of a
// patch terrain and turns the intensities it returns into one 8-bit lightmap
// per tile, saved as "<tile>_lgt.tga" once its last texel is written.
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ILightSampling.h"

namespace orka::tes2 {
class IMemoryTexture2D;
}

namespace orka::tes2::geom {

class PatchTerrainGeometry;

struct LightmapItem {
  BoundingBox box;
  uint32_t width = 1, height = 1;
  int32_t textureX = 0, textureY = 0;
  bool done = false;
};

class LightSampler final : public RefCounted<ILightSampler> {
 public:
  explicit LightSampler(PatchTerrainGeometry* terrain);
  IBase* queryInterface(InterfaceId iid) override;

  int32_t getItemCount() override { return int32_t(m_items.size()); }
  void getItem(LightSampleItem& out, int32_t index) override;
  int32_t getSamples(int32_t index, int32_t count, LightSample* out) override;
  bool putResults() override;

  const std::vector<LightmapItem>& items() const { return m_items; }

 private:
  ~LightSampler() override;
  void finishItem();

  PatchTerrainGeometry* m_terrain;  // counted
  std::vector<LightmapItem> m_items;
  IMemoryTexture2D* m_texture = nullptr;
  int32_t m_currentItem = -1;
  uint32_t m_sampleColumn = 0, m_sampleRow = 0;
  uint32_t m_writeColumn = 0, m_writeRow = 0;
  int32_t m_batchCount = 0;
  LightSample* m_batch = nullptr;
};

// The largest power of two not above value (at least 1).
uint32_t floorPowerOfTwo(float value);

}  // namespace orka::tes2::geom
