// The device and the listener over the loopback output, and a run without any
// sound device.
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundListener.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;
using namespace platform;

class DeviceTest : public SoundFixture {};

TEST_F(DeviceTest, OutputFormatVoicesAndListenerDefaults) {
  for (auto [mode, rate] : {std::pair{0, 11025u}, std::pair{2, 44100u}, std::pair{1, 22050u}, std::pair{7, 22050u}}) {
    EXPECT_TRUE(g_soundDevice->setOutputFormat(mode));
    EXPECT_EQ(g_soundDevice->getPrimaryFrequency(), rate);
  }
  EXPECT_EQ(g_soundDevice->getMinFrequency(), 100u);
  EXPECT_EQ(g_soundDevice->getMaxFrequency(), 100000u);
  EXPECT_EQ(g_soundDevice->getFloat(), 1.0f);
  EXPECT_EQ(g_soundDevice->getFileReader(), &reader);
  EXPECT_EQ(g_soundDevice->getMaxHardwareVoices(), 32u);  // the application's limit
  setHardwareVoiceLimit(3);
  EXPECT_EQ(g_soundDevice->getMaxHardwareVoices(), 3u);
  setHardwareVoiceLimit(32);

  EXPECT_EQ(g_soundListener->getDistanceFactor(), 1.0f);
  EXPECT_EQ(g_soundListener->getRolloffFactor(), 1.0f);
  EXPECT_EQ(g_soundListener->getDopplerFactor(), 1.0f);
}

TEST_F(DeviceTest, HardwareVoicesAreTheMonoSourcesAndRunOut) {
  LoopbackFormat format;
  format.monoSources = 2;
  openDevice(format);
  EXPECT_EQ(g_soundDevice->getMaxHardwareVoices(), 2u);
  WAVEFORMATEX mono = pcmFormat(1, 22050);
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCHARDWARE;
  desc.dwBufferBytes = 4410;
  desc.lpwfxFormat = &mono;
  IDirectSound8* ds = g_soundDevice->getDirectSound();
  IDirectSoundBuffer* made[3] = {};
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &made[0], nullptr), DS_OK);
  EXPECT_EQ(g_soundDevice->getFreeHardwareVoices(), 1u);
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &made[1], nullptr), DS_OK);
  EXPECT_EQ(g_soundDevice->getFreeHardwareVoices(), 0u);
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &made[2], nullptr), DSERR_ALLOCATED);
  EXPECT_EQ(made[2], nullptr);
  // Software voices are still there; a ring under 4 bytes is not.
  desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &made[2], nullptr), DS_OK);
  IDirectSoundBuffer* tiny = nullptr;
  desc.dwBufferBytes = 2;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &tiny, nullptr), DSERR_INVALIDPARAM);
  made[0]->Release();
  EXPECT_EQ(g_soundDevice->getFreeHardwareVoices(), 1u);
  made[1]->Release();
  made[2]->Release();
}

TEST(SilentDeviceTest, NoDeviceFailsInitAndSaysSoOnce) {
  LogRecorder log;
  setDefaultPlayback(PlaybackChoice::Nothing);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(createSoundDevice());
    EXPECT_FALSE(g_soundDevice->init(nullptr, nullptr));
    EXPECT_EQ(g_soundDevice->getDirectSound(), nullptr);
    EXPECT_EQ(g_soundDevice->getMaxHardwareVoices(), 0u);
    EXPECT_EQ(g_soundDevice->getFreeHardwareVoices(), 0u);
    EXPECT_FALSE(g_soundDevice->setOutputFormat(2));
    EXPECT_FALSE(createAndInitListener());
    EXPECT_EQ(g_soundListener, nullptr);
    destroySoundDevice();
  }
  setDefaultPlayback(PlaybackChoice::Device);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"No sound device could be opened: the game runs without sound"}));
}

}  // namespace
}  // namespace orka::test
