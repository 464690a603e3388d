// The voice pool: how many voices of which type, their format, and which
// voice a request gets when none is free.
#include "engine/sound/Voice.h"
#include "platform/sound/SoundApi.h"
#include "tests/engine/sound/VoiceTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;
using namespace platform;

class VoicePoolTest : public VoiceFixture {
 protected:
  void reserves(Vec3 mono, Vec3 stereo, Vec3 relax) {
    SoundSettings& s = soundSettings();
    s.reserve2dMonoChans = mono;
    s.reserve2dStereoChans = stereo;
    s.relaxHwReservations = relax;
  }
  // Type and placement of every voice: the type, with 8 for software.
  std::vector<uint32_t> layout() {
    std::vector<uint32_t> out;
    for (auto& v : vm().pool()) out.push_back(v->type | (v->inHardware ? 0u : 8u));
    return out;
  }
};

TEST_F(VoicePoolTest, ReservesAndRelaxShapeThePool) {
  soundSettings().detailLevel = 2;
  soundSettings().playInHardware = 1;
  reserves({9, 4, 9}, {9, 2, 9}, {9, 0.5f, 9});
  vm().setVoiceSetting(24);
  ASSERT_EQ(vm().getVoiceCount(), 27u);
  std::vector<uint32_t> expected = {2 | 8, 2 | 8, 2, 2, 4 | 8, 4};
  expected.resize(27, 1);
  EXPECT_EQ(layout(), expected);
  EXPECT_EQ(vm().getFreeVoiceCount(), 27u);
  EXPECT_EQ(vm().freeList().size(), 27u);

  // In hardware the device has room for one plain stereo voice only: the
  // pool ends at the voice that does not fit.
  reserves({9, 4, 9}, {9, 2, 9}, {0, 0, 0});
  vm().setVoiceSetting(24);
  EXPECT_EQ(vm().getVoiceCount(), 5u);
  soundSettings().playInHardware = 0;
  vm().setVoiceSetting(24);
  EXPECT_EQ(vm().getVoiceCount(), 24u);
  // Above 33 there is no relax factor; the reserves still come first.
  reserves({9, 4, 9}, {9, 2, 9}, {9, 0.5f, 9});
  vm().setVoiceSetting(40);
  EXPECT_EQ(vm().getVoiceCount(), 40u);
  EXPECT_EQ(vm().pool()[0]->type, uint32_t(VTPlainMono));
  EXPECT_EQ(vm().pool()[4]->type, uint32_t(VTPlainStereo));
  EXPECT_FALSE(vm().pool()[0]->inHardware);
  // Broken reserve values count as none.
  reserves({-3, -3, -3}, {1e30f, 1e30f, 1e30f}, {-1, -1, -1});
  vm().setVoiceSetting(10);
  EXPECT_EQ(vm().getVoiceCount(), 10u);

  vm().setVoiceSetting(0);
  EXPECT_EQ(vm().getVoiceCount(), 0u);
  EXPECT_EQ(vm().getFreeVoiceCount(), 0u);
  EXPECT_TRUE(vm().pool().empty());
}

TEST_F(VoicePoolTest, VoicesHaveTheFormatOfTheOutputQuality) {
  struct Case {
    int32_t quality;
    uint32_t type;
    uint16_t channels;
    uint32_t rate;
    uint32_t bytes;
  };
  for (Case c : {Case{2, VTPlainStereo, 2, 44100, 17640}, Case{0, VTPositioned, 1, 11025, 2206},
                 Case{1, VTPlainMono, 1, 22050, 4410}, Case{7, VTPlainMono, 1, 11025, 2206}}) {
    SCOPED_TRACE(c.quality);
    soundSettings().outputQuality = c.quality;
    soundSettings().soundBufferCacheSize = 100;
    Voice voice(c.type);
    ASSERT_TRUE(voice.buffer);
    EXPECT_EQ(voice.channels, c.channels);
    EXPECT_EQ(voice.rate, c.rate);
    EXPECT_EQ(voice.blockAlign, c.channels * 2);
    EXPECT_EQ(voice.bufferSize, c.bytes);
    WAVEFORMATEX format;
    ASSERT_EQ(voice.buffer->GetFormat(&format, sizeof format, nullptr), DS_OK);
    EXPECT_EQ(format.nChannels, c.channels);
    EXPECT_EQ(format.nSamplesPerSec, c.rate);
    EXPECT_EQ(format.nAvgBytesPerSec, c.rate * c.channels * 2);
    DSBCAPS caps;
    caps.dwSize = c_dsbCapsSize;
    ASSERT_EQ(voice.buffer->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, c.bytes);
  }
  LogRecorder log;
  Voice invalid(16);
  EXPECT_FALSE(invalid.buffer);
  EXPECT_TRUE(log.contains("Invalid voice type!"));
}

class TakeOverTest : public VoicePoolTest {
 protected:
  void SetUp() override {
    VoicePoolTest::SetUp();
    addFile("a.wav", makeWav(constantSamples(22050, 1000)));
    addFile("b.wav", makeWav(constantSamples(22050, 1000)));
    WavLayout stereo;
    stereo.channels = 2;
    stereo.samples = constantSamples(2000, 500);
    addFile("stereo.wav", makeWav(stereo));
  }
};

TEST_F(TakeOverTest, PositionedVoicesGoByVoicePriorityThenDistance) {
  struct Case {
    int32_t ownerPriority;
    float ownerDistance;
    int32_t newPriority;
    float newDistance;
    bool taken;
  };
  const Case cases[] = {
      {1, 10, 2, 50, true},  {1, 10, 1, 5, true}, {1, 10, 1, 10, false},
      {1, 10, 1, 20, false}, {2, 10, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ownerPriority << "@" << c.ownerDistance << " vs " << c.newPriority << "@"
                                    << c.newDistance);
    vm().shutdownSamplePlayers();
    vm().setVoiceSetting(1);
    uint32_t a = player("a.wav", true, true), b = player("b.wav", true, true);
    SampleInstance *owner = nullptr, *asking = nullptr;
    playNew(a, [&](SampleInstance& s) {
      s.setVoicePriority(c.ownerPriority);
      s.setPosition(Vec3(c.ownerDistance, 0, 0));
      owner = &s;
    });
    step();
    ASSERT_TRUE(owner->isPlaying());
    playNew(b, [&](SampleInstance& s) {
      s.setVoicePriority(c.newPriority);
      s.setPosition(Vec3(c.newDistance, 0, 0));
      asking = &s;
    });
    step();
    EXPECT_EQ(asking->isPlaying(), c.taken);
    EXPECT_EQ(owner->isPlaying(), !c.taken);
    ASSERT_EQ(vm().activeArray().size(), 1u);
    EXPECT_EQ(vm().activeArray()[0]->owner, c.taken ? asking : owner);
  }
}

TEST_F(TakeOverTest, PlainRequestsMatchTheirVoiceType) {
  reserves({2, 2, 2}, {0, 0, 0}, {0, 0, 0});
  vm().setVoiceSetting(4);
  uint32_t stereo = player("stereo.wav", false, false);
  ASSERT_NE(stereo, 0u);
  SampleInstance* copy = nullptr;
  playNew(stereo, [&](SampleInstance& s) { copy = &s; });
  step();
  EXPECT_TRUE(copy->isStereo());
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_TRUE(vm().activeArray().empty());

  // Plain voices are taken without comparison: a third plain mono play takes the first.
  uint32_t a = player("a.wav", false, true), b = player("b.wav", false, true);
  SampleInstance *first = nullptr, *third = nullptr;
  playNew(a, [&](SampleInstance& s) {
    s.setVoicePriority(5);
    first = &s;
  });
  step();  // the first free voice
  playNew(b);
  step();
  playNew(b, [&](SampleInstance& s) { third = &s; });
  step();
  EXPECT_TRUE(third->isPlaying());
  EXPECT_FALSE(first->isPlaying());
}

TEST_F(TakeOverTest, PlayInHardwarePrefersHardwareVoicesForPlainRequests) {
  for (uint8_t hardware : {0, 1}) {
    SCOPED_TRACE(int(hardware));
    vm().shutdownSamplePlayers();
    soundSettings().playInHardware = hardware;
    reserves({4, 4, 4}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    vm().setVoiceSetting(8);
    ASSERT_FALSE(vm().pool()[0]->inHardware);
    ASSERT_EQ(vm().pool()[2]->inHardware, hardware == 1);
    playNew(player("a.wav", false, false));
    step();
    ASSERT_EQ(vm().activeArray().size(), 1u);
    EXPECT_EQ(vm().activeArray()[0]->index, hardware ? 2u : 0u);
  }
  // With no hardware voice of the type, the last software one passed over.
  vm().shutdownSamplePlayers();
  reserves({2, 2, 2}, {0, 0, 0}, {1, 1, 1});
  vm().setVoiceSetting(4);
  playNew(player("b.wav", false, false));
  step();
  ASSERT_EQ(vm().activeArray().size(), 1u);
  EXPECT_EQ(vm().activeArray()[0]->index, 1u);
}

TEST_F(TakeOverTest, NoVoicesMeansSilenceAndReleaseFreesEveryVoice) {
  uint32_t a = player("a.wav", true, true);
  SampleInstance* copy = nullptr;
  playNew(a, [&](SampleInstance& s) { copy = &s; });
  step();
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(vm().getFreeVoiceCount(), 0u);

  vm().setVoiceSetting(3);
  SampleInstance* finishing = nullptr;
  playNew(a, [&](SampleInstance& s) {
    s.setStopMode(FinishSample);
    finishing = &s;
  });
  step();
  ASSERT_TRUE(finishing->isPlaying());
  EXPECT_EQ(vm().getFreeVoiceCount(), 2u);
  // Taking the voices back ends the copy at once, whatever its stop mode,
  // so it never holds a voice that another copy is lent.
  vm().releaseVoices();
  EXPECT_FALSE(finishing->isPlaying());
  EXPECT_EQ(vm().getFreeVoiceCount(), 3u);
  EXPECT_EQ(vm().freeList().size(), 3u);
}

}  // namespace
}  // namespace orka::test
