#pragma once
// Light sampling: the lightmap ray tracer gets sample points from a terrain or
// an object geometry and hands intensities back.
#include <cstdint>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_ILightSampling = 0xb99f8efc;

// One sample of a batch: ten floats.
struct LightSample {
  Vec3 position;
  Vec3 normal;
  float intensity = 0.0f;  // 0 .. 1, written by the tracer
  float tracer[3] = {0.0f, 0.0f, 0.0f};
};

struct LightSampleItem {
  int32_t texelCount = 0;
  Vec3 boxMin;
  Vec3 boxMax;
};

class ILightSampler : public IBase {
 public:
  virtual int32_t getItemCount() = 0;
  virtual void getItem(LightSampleItem& out, int32_t index) = 0;
  virtual int32_t getSamples(int32_t index, int32_t count, LightSample* out) = 0;
  virtual bool putResults() = 0;
};

class ILightSampling : public IBase {
 public:
  virtual bool supportsLightSampling() = 0;
  // Null when no sampler can be built.
  virtual ILightSampler* createLightSampler() = 0;
  virtual bool releaseLightSampler(ILightSampler* sampler) = 0;
};

}  // namespace orka::tes2::geom
