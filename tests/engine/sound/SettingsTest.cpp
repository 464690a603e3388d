// Volume, pitch and frequency: the stored values, the device values, the
// change queue, and how detached changes reach a voice.
#include <cmath>
#include <memory>

#include "engine/sound/Sound2DBuffer.h"
#include "engine/sound/SoundDevice.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2::sound;
using namespace platform;

class SettingsTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    addFile("level.wav", makeWav(constantSamples(22050, 16384)));
    buffer.reset(create2DBuffer());
    ASSERT_TRUE(buffer->load("level.wav"));
  }
  void TearDown() override {
    buffer.reset();
    SoundFixture::TearDown();
  }
  std::unique_ptr<Sound2DBuffer> buffer;
};

TEST_F(SettingsTest, VolumeMapsToHundredthsOfADecibel) {
  struct Case {
    float in, stored;
    int32_t device;
  };
  for (Case c : {Case{1.0f, 1.0f, 0}, Case{0.5f, 0.5f, -599}, Case{0.1f, 0.1f, -1993},
                 Case{0.001f, 0.001f, -5979}, Case{0.0f, 0.0f, -10000}, Case{2.0f, 1.0f, 0},
                 Case{-3.0f, -3.0f, -10000}, Case{NAN, 0, -10000}}) {
    SCOPED_TRACE(c.in);
    size_t queued = buffer->changes().size();
    buffer->setVolume(c.in);
    if (!std::isnan(c.in)) {
      EXPECT_EQ(buffer->getVolume(), c.stored);
    }
    EXPECT_EQ(buffer->getDeviceVolume(), c.device);
    ASSERT_EQ(buffer->changes().size(), queued + 1);
    EXPECT_EQ(buffer->changes().back(), CKVolume);
  }
  EXPECT_EQ(volumeToDevice(1e-30f), -10000);
}

TEST_F(SettingsTest, PitchGivesTheFrequencyWithinTheDeviceRange) {
  buffer->setPitch(2.0f);
  EXPECT_EQ(buffer->getFrequency(), 44100u);
  EXPECT_FLOAT_EQ(buffer->getPitch(), 2.0f);
  EXPECT_FLOAT_EQ(buffer->getRawFrequency(), 1.0f);
  buffer->setPitch(0.0f);  // as 0.001: 22 Hz, raised to the smallest rate
  EXPECT_EQ(buffer->getFrequency(), 100u);
  EXPECT_NEAR(buffer->getPitch(), 0.001f, 1e-6f);
  buffer->setPitch(1000.0f);
  EXPECT_EQ(buffer->getFrequency(), g_soundDevice->getMaxFrequency());
  EXPECT_EQ(buffer->getFrequency(), 100000u);
  // A raw frequency is kept unconverted in the octaves field.
  buffer->setFrequency(3.0f);
  EXPECT_FLOAT_EQ(buffer->getRawFrequency(), 3.0f);
  EXPECT_FLOAT_EQ(buffer->getPitch(), 8.0f);
  std::vector<uint8_t> kinds = {CKFrequency, CKFrequency, CKFrequency, CKRawFrequency};
  EXPECT_EQ(buffer->changes(), kinds);
}

TEST_F(SettingsTest, SettersGivenTheStoredValueQueueNothing) {
  buffer->setVolume(0.5f);
  buffer->setPitch(1.5f);
  buffer->setFrequency(22050.0f);
  size_t queued = buffer->changes().size();
  buffer->setVolume(0.5f);
  buffer->setPitch(1.5f);
  buffer->setFrequency(22050.0f);
  EXPECT_EQ(buffer->changes().size(), queued);
}

TEST_F(SettingsTest, DetachedChangesWaitAndReachTheVoiceThroughSyncAtAttach) {
  buffer->setVolume(0.5f);
  buffer->setPitch(2.0f);
  buffer->applyChanges();  // no voice: the queue stays
  EXPECT_EQ(buffer->changes().size(), 2u);
  Voice* voice = makeVoice(false, 4410);
  ASSERT_TRUE(buffer->attach(lent(voice, true)));
  int32_t volume = 0;
  uint32_t frequency = 0;
  voice->buffer->GetVolume(&volume);
  voice->buffer->GetFrequency(&frequency);
  EXPECT_EQ(volume, -599);
  EXPECT_EQ(frequency, 44100u);
  buffer->applyChanges();
  EXPECT_TRUE(buffer->changes().empty());
  // Stopped, the values stay; the next voice gets them at attach.
  ASSERT_TRUE(buffer->stop());
  voice->buffer->GetVolume(&volume);
  EXPECT_EQ(volume, -10000);
  Voice* next = makeVoice(false, 4410);
  ASSERT_TRUE(buffer->attach(lent(next, true)));
  next->buffer->GetVolume(&volume);
  EXPECT_EQ(volume, -599);
}

TEST_F(SettingsTest, HalfVolumeMixesAtTheDeviceLevel) {
  Voice* voice = makeVoice(false, 4410);
  buffer->setVolume(1.0f);
  ASSERT_TRUE(buffer->attach(lent(voice, true)));
  std::vector<float> full = render(1000);
  buffer->setVolume(0.5f);
  buffer->applyChanges();
  render(200);  // past the mixer's short gain ramp
  std::vector<float> half = render(500);
  EXPECT_NEAR(full[500], 0.5f, 1e-4f);
  EXPECT_NEAR(half[250] / full[500], 0.5017f, 0.5017f * 0.01f);
}

TEST_F(SettingsTest, NotImplementedSlotsSaySo) {
  LogRecorder log;
  EXPECT_FALSE(buffer->notImplementedFlag());
  EXPECT_EQ(buffer->notImplementedValue(), 0u);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"QX: Not implemented", "QX: Not implemented"}));
  EXPECT_FALSE(buffer->reserved());
  EXPECT_EQ(buffer->getPan(), 0.0f);
  EXPECT_FALSE(buffer->isStereo());
}

}  // namespace
}  // namespace orka::test
