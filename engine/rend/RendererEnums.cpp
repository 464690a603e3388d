#include "engine/rend/RendererEnums.h"

namespace orka::tes2 {

namespace {

const char* const c_behaviourNames[] = {"DBMHardwareVertexProcessing", "DBMMixedVertexProcessing", "DBMPureDevice",
                                        "DBMSoftwareVertexProcessing"};

// One bit per mode, bit i named by entry i. "XRBG" is the name as scripts write it.
const char* const c_multiSampleNames[] = {
    "MSMNone",
    "MSM2SamplesMultiSampleLinear",
    "MSM2SamplesMultiSampleLinearQuinCunx",
    "MSM2SamplesSuperSampleHorizontalLinear",
    "MSM2SamplesSuperSampleVerticalLinear",
    "MSM4SamplesMultiSampleLinear",
    "MSM4SamplesMultiSampleGaussian",
    "MSM4SamplesSuperSampleLinear",
    "MSM4SamplesSuperSampleGaussian",
    "MSM9SamplesMultiSampleGaussian",
    "MSM9SamplesSuperSampleGaussian",
    "MSMPrefilterDefault",
    "MSMPrefilter_XRGB_1555",
    "MSMPrefilter_RGB_565",
    "MSMPrefilter_XRBG_8888",
    "MSMPrefilter_ARGB_8888",
};
constexpr int c_multiSampleCount = sizeof(c_multiSampleNames) / sizeof(c_multiSampleNames[0]);

}  // namespace

const char* deviceBehaviourName(int32_t mode) {
  return mode >= 1 && mode <= 4 ? c_behaviourNames[mode - 1] : "";
}

const char* multiSampleModeName(int32_t mode) {
  for (int bit = 0; bit < c_multiSampleCount; ++bit)
    if (mode == (1 << bit)) return c_multiSampleNames[bit];
  return "";
}

bool readDeviceBehaviour(const std::string& word, DeviceBehaviourMode& mode) {
  for (int i = 0; i < 4; ++i) {
    if (word == c_behaviourNames[i]) {
      mode = static_cast<DeviceBehaviourMode>(i + 1);
      return true;
    }
  }
  return false;
}

MultiSampleMode readMultiSampleMode(const std::string& word) {
  for (int bit = 0; bit < c_multiSampleCount; ++bit)
    if (word == c_multiSampleNames[bit]) return static_cast<MultiSampleMode>(1 << bit);
  return static_cast<MultiSampleMode>(c_unknownMultiSampleMode);
}

}  // namespace orka::tes2
