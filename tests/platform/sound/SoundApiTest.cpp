// The sound layer on OpenAL Soft, driven through a loopback output so that the
// cursors move exactly and the mix can be read back.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sound/SoundApi.h"

namespace orka::platform {
namespace {

// OpenAL reads its driver list once, at its first use: the playback device of
// these tests is the null driver unless the environment names another.
const bool c_nullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

class LoopbackTest : public ::testing::Test {
 protected:
  void open(const LoopbackFormat& format) {
    if (ds) close();
    ASSERT_EQ(createLoopbackSound(format, &ds), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
    void* face = nullptr;
    ASSERT_EQ(ds->QueryInterface(SoundIid::Loopback, &face), DS_OK);
    loopback = static_cast<ISoundLoopback*>(face);
    channels = format.channels;
  }
  void SetUp() override { open(LoopbackFormat{}); }
  void close() {
    for (IDirectSoundBuffer* b : buffers) b->Release();
    buffers.clear();
    if (loopback) loopback->Release();
    if (ds) ds->Release();
    loopback = nullptr;
    ds = nullptr;
  }
  void TearDown() override { close(); }

  // A 16-bit buffer whose ring holds the value at every frame (both channels).
  IDirectSoundBuffer* make(uint32_t flags, uint32_t bytes, int16_t value, uint16_t bufferChannels = 1,
                           uint32_t rate = 22050) {
    WAVEFORMATEX format = pcmFormat(bufferChannels, rate);
    DSBUFFERDESC desc;
    desc.dwSize = c_dsBufferDescSize;
    desc.dwFlags = flags | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) return nullptr;
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, bytes);
    EXPECT_EQ(n2, 0u);
    for (uint32_t i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = value;
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    buffers.push_back(buffer);
    return buffer;
  }
  std::vector<float> render(uint32_t frames) {
    std::vector<float> out(frames * channels);
    EXPECT_EQ(loopback->Render(out.data(), frames), DS_OK);
    return out;
  }
  void cursors(IDirectSoundBuffer* b, uint32_t& play, uint32_t& write) {
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  }

  IDirectSound8* ds = nullptr;
  ISoundLoopback* loopback = nullptr;
  uint32_t channels = 1;
  std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(LoopbackTest, PlayCursorFollowsTheRenderedFramesAtTheBuffersFrequency) {
  IDirectSoundBuffer* b = make(0, 4410, 1000);
  uint32_t play = 1, write = 1;
  cursors(b, play, write);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(write, 0u) << "not playing: the cursors meet";
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  render(1000);
  cursors(b, play, write);
  EXPECT_EQ(play, 2000u);
  EXPECT_GT(write, play);
  EXPECT_LE(write - play, 4410u / 4) << "the write cursor leads by a few short segments";
  render(2000);  // round the ring
  cursors(b, play, write);
  EXPECT_EQ(play, 6000u % 4410u);
  ASSERT_EQ(b->SetFrequency(44100), DS_OK);
  render(500);
  cursors(b, play, write);
  EXPECT_EQ(play, (6000u + 2000u) % 4410u);
  uint32_t status = 0;
  ASSERT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // Stopped, the cursor stays; SetCurrentPosition moves it.
  ASSERT_EQ(b->Stop(), DS_OK);
  render(300);
  cursors(b, play, write);
  EXPECT_EQ(play, 8000u % 4410u);
  ASSERT_EQ(b->SetCurrentPosition(101), DS_OK);
  cursors(b, play, write);
  EXPECT_EQ(play, 100u) << "whole frames";
}

TEST_F(LoopbackTest, OnceThroughStopsAtTheRingsEnd) {
  IDirectSoundBuffer* b = make(0, 882, 8000);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  std::vector<float> mix = render(1000);
  EXPECT_NEAR(mix[0], 8000 / 32768.0f, 1e-5f);
  EXPECT_NEAR(mix[440], 8000 / 32768.0f, 1e-5f);
  EXPECT_EQ(mix[441], 0.0f);
  uint32_t status = 1;
  b->GetStatus(&status);
  EXPECT_EQ(status, 0u);
}

TEST_F(LoopbackTest, LockGivesTwoRegionsAcrossTheRingsEndAndFromTheWriteCursor) {
  IDirectSoundBuffer* b = make(0, 4000, 0);
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_EQ(b->Lock(3000, 1500, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(n2, 500u);
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 3000);
  b->Unlock(p1, n1, p2, n2);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  render(100);
  uint32_t play = 0, write = 0;
  cursors(b, play, write);
  ASSERT_EQ(b->Lock(0, 10, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR), DS_OK);
  ASSERT_EQ(b->Lock(write, 10, &p2, &n2, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(p1, p2);
  b->Unlock(p1, n1, nullptr, 0);
  b->Unlock(p2, n2, nullptr, 0);
  for (auto [offset, bytes] : {std::pair{4000u, 10u}, std::pair{0u, 4001u}, std::pair{0u, 0u}})
    EXPECT_EQ(b->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM) << offset << " " << bytes;
  EXPECT_EQ(b->Unlock(nullptr, 0, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(LoopbackTest, VolumeIsAGainOfTenToTheVOver2000) {
  IDirectSoundBuffer* b = make(0, 4410, 16384);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  float full = render(100)[50];
  EXPECT_NEAR(full, 0.5f, 1e-5f);
  for (int32_t volume : {-600, -2000, -6000}) {
    ASSERT_EQ(b->SetVolume(volume), DS_OK);
    render(200);
    EXPECT_NEAR(render(10)[5], full * std::pow(10.0f, volume / 2000.0f), full * 1e-3f) << volume;
  }
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  int32_t volume = 0;
  b->GetVolume(&volume);
  EXPECT_EQ(volume, -6000);
}

TEST_F(LoopbackTest, PanMovesAMonoBufferToOneSide) {
  LoopbackFormat stereo;
  stereo.channels = 2;
  open(stereo);
  IDirectSoundBuffer* b = make(DSBCAPS_CTRLPAN, 4410, 16384);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::vector<float> centre = render(100);
  EXPECT_NEAR(centre[100], centre[101], 1e-5f);
  ASSERT_EQ(b->SetPan(DSBPAN_LEFT), DS_OK);
  render(200);
  std::vector<float> left = render(100);
  EXPECT_GT(left[100], 0.2f);
  EXPECT_LT(std::fabs(left[101]), left[100] * 0.1f);
  EXPECT_EQ(b->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
}

TEST_F(LoopbackTest, CreateRefusesWhatNoBufferCanBe) {
  WAVEFORMATEX mono = pcmFormat(1, 22050), stereo = pcmFormat(2, 22050), wide = pcmFormat(1, 22050, 24);
  WAVEFORMATEX slow = pcmFormat(1, 99), fast = pcmFormat(1, 100001), odd = mono;
  odd.nBlockAlign = 3;
  struct Case {
    uint32_t size, flags, bytes;
    const WAVEFORMATEX* format;
    SoundResult result;
  };
  for (Case c : {Case{40, 0, 4410, &mono, DSERR_INVALIDPARAM}, Case{36, 0, 4410, nullptr, DSERR_INVALIDPARAM},
                 Case{36, 0, 2, &mono, DSERR_INVALIDPARAM}, Case{36, 0, 4410, &wide, DSERR_BADFORMAT},
                 Case{36, 0, 4410, &slow, DSERR_BADFORMAT}, Case{36, 0, 4410, &fast, DSERR_BADFORMAT},
                 Case{36, 0, 4410, &odd, DSERR_BADFORMAT}, Case{36, DSBCAPS_CTRL3D, 4410, &stereo, DSERR_INVALIDPARAM},
                 Case{36, DSBCAPS_CTRL3D | DSBCAPS_CTRLPAN, 4410, &mono, DSERR_INVALIDPARAM},
                 Case{36, DSBCAPS_LOCHARDWARE | DSBCAPS_LOCSOFTWARE, 4410, &mono, DSERR_INVALIDPARAM},
                 Case{36, DSBCAPS_PRIMARYBUFFER, 4410, nullptr, DSERR_INVALIDPARAM},
                 Case{36, 0, 4, &stereo, DS_OK}, Case{36, 0, 7, &stereo, DS_OK}}) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.bytes);
    DSBUFFERDESC desc;
    desc.dwSize = c.size;
    desc.dwFlags = c.flags;
    desc.dwBufferBytes = c.bytes;
    desc.lpwfxFormat = c.format;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), c.result);
    if (!buffer) continue;
    DSBCAPS caps;
    caps.dwSize = c_dsbCapsSize;
    ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 4u) << "whole frames";
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_MAX), DSERR_CONTROLUNAVAIL);
    buffer->Release();
  }
  IDirectSoundBuffer* b = make(0, 4410, 0);
  EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100000), DS_OK);
  EXPECT_EQ(b->SetPan(0), DSERR_CONTROLUNAVAIL);
  void* face = nullptr;
  EXPECT_EQ(b->QueryInterface(SoundIid::Buffer3D, &face), DSERR_NOINTERFACE);
  DSCAPS caps;
  caps.dwSize = 95;
  EXPECT_EQ(ds->GetCaps(&caps), DSERR_INVALIDPARAM);
  caps.dwSize = c_dsCapsSize;
  ASSERT_EQ(ds->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwMinSecondarySampleRate, 100u);
  EXPECT_EQ(caps.dwMaxSecondarySampleRate, 100000u);
}

TEST_F(LoopbackTest, DeferredSettingsWaitForTheListenersCommit) {
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  buffers.push_back(primary);
  void* face = nullptr;
  ASSERT_EQ(primary->QueryInterface(SoundIid::Listener3D, &face), DS_OK);
  auto* listener = static_cast<IDirectSound3DListener*>(face);

  IDirectSoundBuffer* b = make(DSBCAPS_CTRL3D, 4410, 16384);
  ASSERT_EQ(b->QueryInterface(SoundIid::Buffer3D, &face), DS_OK);
  auto* b3 = static_cast<IDirectSound3DBuffer*>(face);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto level = [&] {
    render(200);
    return render(10)[5];
  };
  float near = level();
  EXPECT_NEAR(near, 0.5f, 1e-3f);
  ASSERT_EQ(b3->SetPosition(0, 0, 4, DS3D_DEFERRED), DS_OK);
  EXPECT_NEAR(level(), near, 1e-3f);
  ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
  EXPECT_NEAR(level(), near / 4, 1e-3f);
  // The listener follows: its own position and rolloff are deferred too.
  ASSERT_EQ(listener->SetPosition(0, 0, 2, DS3D_DEFERRED), DS_OK);
  ASSERT_EQ(listener->SetRolloffFactor(2.0f, DS3D_DEFERRED), DS_OK);
  EXPECT_NEAR(level(), near / 4, 1e-3f);
  ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
  EXPECT_NEAR(level(), near / 3, 1e-3f);  // 1 / (1 + 2 * (2 - 1))
  // Immediate settings need no commit; past the maximum distance a muting buffer is silent.
  ASSERT_EQ(b3->SetMaxDistance(1.5f, DS3D_IMMEDIATE), DS_OK);
  EXPECT_NEAR(level(), near / 2, 1e-3f);  // clamped at 1.5: 1 / (1 + 2 * 0.5)
  b3->Release();
  listener->Release();

  IDirectSoundBuffer* muting = make(DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE, 4410, 16384);
  ASSERT_EQ(muting->QueryInterface(SoundIid::Buffer3D, &face), DS_OK);
  b3 = static_cast<IDirectSound3DBuffer*>(face);
  b->Stop();
  ASSERT_EQ(muting->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(b3->SetMaxDistance(1.5f, DS3D_IMMEDIATE), DS_OK);
  EXPECT_EQ(level(), 0.0f);
  ASSERT_EQ(b3->SetPosition(0, 0, 3, DS3D_IMMEDIATE), DS_OK);
  EXPECT_NEAR(level(), 0.5f, 1e-3f);
  b3->Release();
}

TEST(PlaybackDeviceTest, DefaultDeviceRunsOnTheNullDriverAndOtherIdsNameNone) {
  ASSERT_TRUE(c_nullDriver);
  IDirectSound8* ds = nullptr;
  SoundGuid other = DSDEVID_DefaultPlayback;
  other.data1 ^= 1;
  EXPECT_EQ(DirectSoundCreate8(&other, &ds, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(ds, nullptr);
  setDefaultPlayback(PlaybackChoice::Nothing);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
  setDefaultPlayback(PlaybackChoice::Device);
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  void* face = nullptr;
  EXPECT_EQ(ds->QueryInterface(SoundIid::Loopback, &face), DSERR_NOINTERFACE);
  WAVEFORMATEX format = pcmFormat(1, 22050);
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwBufferBytes = 4410;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* b = nullptr;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The device plays in real time: the cursor moves by itself.
  uint32_t play = 0, write = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (play == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    b->GetCurrentPosition(&play, &write);
  }
  EXPECT_GT(play, 0u);
  b->Release();
  ds->Release();
}

// The playback device's mixer takes a whole period from every queue at once
// (OpenAL Soft 1.19 mixes 1024 frames whatever refresh is asked for): a
// queue that leads its source by less runs dry, and a gap falls into the
// sound. Three segments of a voice's ring did not always cover one: the
// ring's last, short segment among them left 300 frames ahead of a period of
// 512, and a gap of up to 9 ms fell into every round of the ring. A voice's
// ring of 0.2 s at 22050 Hz, played for half a second, is ahead of its source
// by more than the period at every look.
TEST(PlaybackDeviceTest, EachQueueLeadsItsSourceByMoreThanTheMixerTakesAtATime) {
  ASSERT_TRUE(c_nullDriver);
  // The period the library keeps on a device opened as the layer opens its own.
  ALCdevice* probe = alcOpenDevice(nullptr);
  ASSERT_NE(probe, nullptr);
  const ALCint attrs[] = {ALC_REFRESH, 100, 0};
  ALCcontext* context = alcCreateContext(probe, attrs);
  ALCint refresh = 0;
  alcGetIntegerv(probe, ALC_REFRESH, 1, &refresh);
  if (context) alcDestroyContext(context);
  alcCloseDevice(probe);
  ASSERT_GT(refresh, 0);
  // One period of the buffer's sound, in bytes of 16-bit mono at 22050 Hz.
  const uint32_t periodBytes = 2 * ((22050 + uint32_t(refresh) - 1) / uint32_t(refresh));

  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
  WAVEFORMATEX format = pcmFormat(1, 22050);
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;
  desc.dwBufferBytes = 8820;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  uint32_t least = desc.dwBufferBytes, looks = 0, travelled = 0, last = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) {
    uint32_t play = 0, write = 0;
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    least = std::min(least, (write + desc.dwBufferBytes - play) % desc.dwBufferBytes);
    travelled += (play + desc.dwBufferBytes - last) % desc.dwBufferBytes;
    last = play;
    ++looks;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_GT(travelled, desc.dwBufferBytes) << "the ring went round at least once";
  EXPECT_GT(least, periodBytes) << "in " << looks << " looks, the period " << periodBytes << " bytes";
  b->Release();
  ds->Release();
}

}  // namespace
}  // namespace orka::platform
