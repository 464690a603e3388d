#pragma once
// A loopback device with the voice manager's mutex, settings the tests set
// directly, and helpers to play through handles.
#include "engine/sound/SampleInstance.h"
#include "engine/sound/SamplePlayer.h"
#include "engine/sound/SoundSettings.h"
#include "engine/sound/VoiceManager.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {

class VoiceFixture : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    tes2::sound::soundSettings() = {};
    tes2::sound::soundSettings().soundBufferCacheSize = 200;
    vm().createVoiceMutex();
  }
  void TearDown() override {
    vm().shutdownSamplePlayers();
    vm().setVoiceSetting(0);
    vm().playInAvailable();
    vm().setMasterVolume(1.0f);
    vm().releaseSoundGroups();
    vm().activePatches().clear();
    vm().destroyVoiceMutex();
    tes2::sound::soundSettings() = {};
    tes2::sound::resetPitchChangeInterval();
    SoundFixture::TearDown();
  }
  static tes2::sound::VoiceManager& vm() { return tes2::sound::voiceManager(); }

  uint32_t player(const std::string& file, bool mono, bool looped) {
    return vm().findOrLoadSamplePlayer(tes2::sound::SampleKey{file, uint8_t(mono), uint8_t(looped), 0});
  }
  // Starts a play through a new handle; the copy is prepared by the callback.
  template <typename Prepare>
  tes2::sound::SoundHandle playNew(uint32_t index, Prepare prepare) {
    tes2::sound::SoundHandle h = vm().makeSoundHandle(index);
    EXPECT_TRUE(h.acquire());
    if (tes2::sound::SampleInstance* copy = vm().getCachedInstance(h)) prepare(*copy);
    h.start();
    return h;
  }
  tes2::sound::SoundHandle playNew(uint32_t index) {
    return playNew(index, [](tes2::sound::SampleInstance&) {});
  }
  void step() { vm().mainStep(1.0f / 15.0f); }
};

}  // namespace orka::test
