#pragma once
// The light sampler of one object with an object lightmap: the texels of the
// mesh's ".samples" file go to the lightmap tracer in batches, the traced
// intensities come back as bytes, and the last release dilates the result
// into empty texels and saves it as an 8-bit palettized lightmap.
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/ILightSampling.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_IObjectLightSampler = 0xb19ec2fc;

class ObjectLightSampler final : public RefCounted<ILightSampler> {
 public:
  // Null when the sample file is missing or broken.
  static ObjectLightSampler* create(const std::string& outputName, const std::string& sampleFile);

  IBase* queryInterface(InterfaceId iid) override;
  int32_t getItemCount() override { return 1; }
  void getItem(LightSampleItem& out, int32_t index) override;
  int32_t getSamples(int32_t index, int32_t count, LightSample* out) override;
  bool putResults() override;

  const std::vector<uint8_t>& result() const { return m_result; }
  // One pass of filling empty inner texels with the mean of their set neighbours.
  static void dilate(std::vector<uint8_t>& texels, uint32_t width, uint32_t height);

 private:
  ObjectLightSampler() = default;
  ~ObjectLightSampler() override;
  void save();

  struct Texel {
    Vec3 position;
    Vec3 normal;
  };
  std::vector<Texel> m_texels;
  uint32_t m_width = 0, m_height = 0;
  int32_t m_used = 0;
  std::vector<uint8_t> m_result;
  std::string m_outputName;
  size_t m_next = 0;                 // texel after the previous batch
  std::vector<size_t> m_batchTexels; // texel of each record of the last batch
  LightSample* m_batch = nullptr;
};

}  // namespace orka::tes2::geom
