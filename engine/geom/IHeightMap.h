#pragma once
// The grid of terrain heights: a square, wrapping map of 16-bit samples, read
// through IHeightMap and edited (loaded, saved, painted) through IHeightMapEditor.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_IHeightMap = 0x6fb4f5fd;
constexpr InterfaceId IID_IHeightMapEditor = 0x6c5fc3fd;
constexpr ClassId CLSID_HeightMap = 0x8b039bfd;
constexpr ClassId CLSID_NullHeightMap = 0x5e5beefe;

class IHeightMap : public IBase {
 public:
  virtual void clear() = 0;
  // In sample space (x, z in samples, y in raw units); direction = end - start.
  virtual bool intersectRay(const Vec3& start, const Vec3& end, const Vec3& direction,
                            Vec3& hit) = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  virtual int32_t getLog2Size() = 0;
  // 0 .. 65535, both coordinates wrapped.
  virtual int32_t getSample(int32_t x, int32_t z) = 0;
  // Row-major, width x height; null when empty.
  virtual const uint16_t* getSamples() = 0;
};

class IHeightMapEditor : public IBase {
 public:
  virtual bool load(const std::string& name) = 0;
  virtual bool save(const std::string& name, bool eightBit, bool withDetail) = 0;
  virtual void addBrushScaled(float x, float z, IHeightMap* brush, float scale) = 0;
  virtual void addBrush(float x, float z, IHeightMap* brush) = 0;
  virtual void subtractBrushScaled(float x, float z, IHeightMap* brush, float scale) = 0;
  virtual void subtractBrush(float x, float z, IHeightMap* brush) = 0;
  virtual void blendBrush(float x, float z, IHeightMap* brush, float target) = 0;
  virtual void fillRect(float x, float z, float width, float height, float value) = 0;
  virtual void smoothBrush(float x, float z, IHeightMap* brush, float strength) = 0;
};

// The "HeightMap" singleton.
extern Hook<IHeightMap*> g_heightMap;

}  // namespace orka::tes2::geom
