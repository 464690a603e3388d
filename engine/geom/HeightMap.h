#pragma once
// The height map: a square grid of 16-bit samples that wraps like a torus,
// read by the terrains, painted by the terrain editor's brushes, and loaded
// from and saved to headerless ".raw" files (with an optional "_d.raw" low byte).
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/IHeightMap.h"

namespace orka::tes2::geom {

class HeightMap final : public RefCounted<IHeightMap, IHeightMapEditor> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  void clear() override;
  bool intersectRay(const Vec3& start, const Vec3& end, const Vec3& direction,
                    Vec3& hit) override;
  int32_t getWidth() override { return m_width; }
  int32_t getHeight() override { return m_height; }
  int32_t getLog2Size() override { return m_log2Side; }
  int32_t getSample(int32_t x, int32_t z) override;
  const uint16_t* getSamples() override { return m_samples.empty() ? nullptr : m_samples.data(); }

  bool load(const std::string& name) override;
  bool save(const std::string& name, bool eightBit, bool withDetail) override;
  void addBrushScaled(float x, float z, IHeightMap* brush, float scale) override;
  void addBrush(float x, float z, IHeightMap* brush) override;
  void subtractBrushScaled(float x, float z, IHeightMap* brush, float scale) override;
  void subtractBrush(float x, float z, IHeightMap* brush) override;
  void blendBrush(float x, float z, IHeightMap* brush, float target) override;
  void fillRect(float x, float z, float width, float height, float value) override;
  void smoothBrush(float x, float z, IHeightMap* brush, float strength) override;

  // Makes an empty map of side x side samples (side a power of two), all 0.
  void resize(int32_t side);
  void setSample(int32_t x, int32_t z, uint16_t value);

 private:
  ~HeightMap() override = default;

  template <class Apply>
  void forEachBrushCell(float x, float z, IHeightMap* brush, Apply apply);
  bool testCell(int32_t cx, int32_t cz, const Vec3& start, const Vec3& direction, Vec3& hit);
  size_t indexOf(int32_t x, int32_t z) const {
    return (static_cast<size_t>(z & m_mask) << m_log2Side) + static_cast<size_t>(x & m_mask);
  }

  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_log2Side = 0;
  int32_t m_mask = 0;
  std::vector<uint16_t> m_samples;
};

}  // namespace orka::tes2::geom
