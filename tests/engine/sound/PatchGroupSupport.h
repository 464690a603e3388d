#pragma once
// Patch sets read from scripts by the script reader, on the loopback device
// with a small voice pool, and sound passes run as the start-up runs them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundPatchGroup.h"
#include "engine/sound/SoundPatchList.h"
#include "engine/sound/SoundPatchSet.h"
#include "tests/engine/sound/VoiceTestSupport.h"

namespace orka::test {

class PatchGroupFixture : public VoiceFixture {
 protected:
  static constexpr uint32_t c_rate = 22050;
  static constexpr float c_pass = 1.0f / 15.0f;
  static constexpr uint32_t c_passFrames = c_rate / 15;

  void SetUp() override {
    VoiceFixture::SetUp();
    tes2::sound::SoundSettings& s = tes2::sound::soundSettings();
    s.outputQuality = 1;
    s.soundBufferCacheSize = 300;
    // Four plain voices for the "stereo" samples, four positioned ones.
    s.reserve2dMonoChans = tes2::Vec3(4, 4, 4);
    vm().setVoiceSetting(8);
    vm().registerSoundGroup("Default");
  }

  // Reads the script into a new set; null when the set takes no patch.
  std::unique_ptr<tes2::sound::SoundPatchSet> load(const std::string& script) {
    addFile("test.ssc", script);
    tes2::sound::ScriptPreprocessor preprocessor;
    std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
    EXPECT_TRUE(preprocessor.process("test.ssc", list.get()));
    std::unique_ptr<tes2::sound::SoundPatchSet> set(tes2::sound::newSoundPatchSet());
    if (!set->fill(list.get())) return nullptr;
    return set;
  }
  static tes2::sound::SoundPatchGroupImpl* group(tes2::sound::SoundPatchSet& set, uint32_t index = 0) {
    return static_cast<tes2::sound::SoundPatchGroupImpl*>(set.getGroup(index));
  }

  // One sound pass, then the stretch of the mix up to the next one.
  std::vector<float> pass() {
    vm().activePatches().updateActivePatches(c_pass);
    vm().mainStep(c_pass);
    std::vector<float> out;
    for (int half = 0; half < 2; ++half) {
      vm().threadStep();
      std::vector<float> part = render(c_passFrames / 2);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  std::vector<float> passes(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
      std::vector<float> part = pass();
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // A second of a sine at the amplitude, whole periods for whole hertz.
  static std::string sineWav(float hz, float amplitude, float seconds = 1.0f) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * c_rate));
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / c_rate)));
    return makeWav(samples);
  }
};

}  // namespace orka::test
