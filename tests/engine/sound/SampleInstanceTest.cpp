// Sample copies: volume, random pitch, the pitch change interval and stop
// modes; the master volume, sound groups and the active patch list.
#include <algorithm>
#include <memory>

#include "engine/sound/Controller.h"
#include "engine/sound/SoundBuffer.h"
#include "tests/engine/sound/VoiceTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;

class SampleInstanceTest : public VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    addFile("long.wav", makeWav(constantSamples(22050, 1000)));
    addFile("short.wav", makeWav(constantSamples(3000, 1000)));
  }
  // A loaded copy playing on a voice of its own.
  std::unique_ptr<SampleInstance> playing(const char* file, bool mono, bool looped) {
    auto copy = std::make_unique<SampleInstance>();
    EXPECT_TRUE(copy->load(file, mono, false));
    EXPECT_TRUE(copy->play(lent(makeVoice(mono, 4410), looped)));
    return copy;
  }
};

TEST_F(SampleInstanceTest, VolumeIsKeptWithinZeroAndOne) {
  SampleInstance copy;
  for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}}) {
    copy.setVolume(in);
    EXPECT_EQ(copy.getVolume(), out) << in;
  }
  for (auto [in, out] : {std::pair{1.2f, 1.0f}, {-3.0f, 0.0f}, {0.5f, 0.5f}}) {
    voiceManager().setMasterVolume(in);
    EXPECT_EQ(voiceManager().getMasterVolume(), out) << in;
  }
}

TEST_F(SampleInstanceTest, LoadRefusesWhatItCannotHold) {
  LogRecorder log;
  SampleInstance copy;
  EXPECT_FALSE(copy.load("", true, false));
  EXPECT_FALSE(copy.load("missing.wav", true, false));
  EXPECT_FALSE(copy.hasBuffer());
  EXPECT_FALSE(copy.play(nullptr));
  EXPECT_FALSE(copy.stop());
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.getFrequency(), 0u);
  copy.update(0.1f);  // nothing to update
  ASSERT_TRUE(copy.load("long.wav", true, false));
  EXPECT_TRUE(copy.load("long.wav", true, false));
  EXPECT_FALSE(copy.load("short.wav", true, false));
  EXPECT_EQ(copy.fileName(), "long.wav");
  EXPECT_EQ(copy.getMaxDistance(), 1000000000.0f);
  EXPECT_EQ(copy.getMinDistance(), 1.0f);
  copy.setMinDistance(4.0f);
  EXPECT_EQ(copy.getMinDistance(), 4.0f);

  SampleInstance plain;
  ASSERT_TRUE(plain.load("long.wav", false, false));
  plain.setMinDistance(4.0f);
  EXPECT_EQ(plain.getMinDistance(), 0.0f);
  EXPECT_EQ(plain.getMaxDistance(), 0.0f);
  EXPECT_FALSE(plain.isStereo());
  plain.setPan(0.7f);
  EXPECT_EQ(plain.getPan(), 0.0f);
}

TEST_F(SampleInstanceTest, VoiceModesKeepOnlyTheirBits) {
  SampleInstance positioned, plain;
  ASSERT_TRUE(positioned.load("long.wav", true, false));
  ASSERT_TRUE(plain.load("long.wav", false, false));
  struct Case {
    uint32_t in, positionedA, plainA;
  };
  for (Case c : {Case{0x20, 0x20, 0x20}, Case{0x10 | 0x20 | 1, 0x30, 0x20}, Case{0x18, 0x30, 0x08}}) {
    positioned.setVoiceModeA(c.in);
    plain.setVoiceModeA(c.in);
    EXPECT_EQ(positioned.voiceModeA(), c.positionedA) << c.in;
    EXPECT_EQ(plain.voiceModeA(), c.plainA) << c.in;
  }
  plain.setVoiceModeB(0x02 | 0x40);
  EXPECT_EQ(plain.voiceModeB(), 0x02u);
  plain.setVoiceModeB(0x06);  // both: ignored
  EXPECT_EQ(plain.voiceModeB(), 0x02u);
  plain.setVoiceModeB(0);
  EXPECT_EQ(plain.voiceModeB(), 0u);
}

TEST_F(SampleInstanceTest, RandomOffsetIsDrawnAtEachStartWithinItsRange) {
  SampleInstance still;
  ASSERT_TRUE(still.load("long.wav", true, false));
  still.update(0.1f);
  EXPECT_EQ(still.pitchFactor(), 1.0f);

  SampleInstance copy;
  ASSERT_TRUE(copy.load("long.wav", true, false));
  copy.setRandomPitch(0.1f, 0.1f);
  float low = 1.0f, high = -1.0f;
  for (int i = 0; i < 300; ++i) {
    copy.update(0.1f);  // silent: every update is a fresh start
    EXPECT_GE(copy.randomOffset(), -0.1f - 1e-6f);
    EXPECT_LE(copy.randomOffset(), 0.1f + 1e-6f);
    EXPECT_FLOAT_EQ(copy.pitchFactor(), 1.0f + copy.randomOffset());
    low = std::min(low, copy.randomOffset());
    high = std::max(high, copy.randomOffset());
  }
  EXPECT_LT(low, -0.05f);
  EXPECT_GT(high, 0.05f);
  // While playing, the offset stays.
  auto sounding = playing("long.wav", true, true);
  sounding->setRandomPitch(0.1f, 0.1f);
  sounding->update(0.1f);
  float drawn = sounding->randomOffset();
  for (int i = 0; i < 5; ++i) sounding->update(0.1f);
  EXPECT_EQ(sounding->randomOffset(), drawn);
  EXPECT_FLOAT_EQ(sounding->buffer()->getPitch(), 1.0f + drawn);
}

TEST_F(SampleInstanceTest, PitchGroupIsReadAtTheChangeRate) {
  // A Pitch group of Linear 0, 1 on extern 0: its output is the extern value.
  ControllerInputs inputs;
  ControllerGroup group;
  auto* linear = new LinearController(inputs);
  linear->setSource(CSExtern, 0);
  linear->setParam(1, 1.0f);
  group.add(linear);

  struct Case {
    const char* what;
    int rate;  // -1: the start value
    std::vector<float> expected;  // pitch after each of six updates of 0.04 s
  };
  const Case cases[] = {
      {"every update", -1, {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f}},
      {"at most every 0.1 s", 10, {1.1f, 1.1f, 1.1f, 1.4f, 1.4f, 1.4f}},
      {"never while playing", 0, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rate < 0)
      resetPitchChangeInterval();
    else
      setPitchChangeRate(uint32_t(c.rate));
    auto copy = playing("long.wav", true, true);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      inputs.setExtern(0, 1.1f + 0.1f * float(i));
      copy->setPitchGroup(&group);
      copy->update(0.04f);
      EXPECT_NEAR(copy->pitchFactor(), c.expected[i], 1e-5f) << i;
    }
    // Without a group handed in again, the pitch stays.
    inputs.setExtern(0, 3.0f);
    copy->update(1.0f);
    EXPECT_NEAR(copy->pitchFactor(), c.expected.back(), 1e-5f);
  }
  setPitchChangeRate(10);
  EXPECT_FLOAT_EQ(getPitchChangeRate(), 10.0f);
  resetPitchChangeInterval();
  EXPECT_EQ(getPitchChangeRate(), 0.0f);
}

TEST_F(SampleInstanceTest, StopModesEndOrLetPlay) {
  struct Case {
    const char* what;
    int32_t mode;
    bool looped;
    bool playingAfterStop;
  };
  for (Case c : {Case{"immediate", Immediate, false, false}, Case{"reset", ImmediateReset, true, false},
                 Case{"finish a one-shot", FinishSample, false, true},
                 Case{"finish a loop", FinishSample, true, true}}) {
    SCOPED_TRACE(c.what);
    auto copy = playing("short.wav", false, c.looped);
    copy->setStopMode(c.mode);
    render(500);
    copy->buffer()->update();
    EXPECT_TRUE(copy->stop());
    EXPECT_EQ(copy->isPlaying(), c.playingAfterStop);
    // A finishing copy ends at the end of its pass.
    for (int i = 0; i < 20 && copy->isPlaying(); ++i) {
      render(1000);
      copy->buffer()->update();
    }
    EXPECT_FALSE(copy->isPlaying());
  }
}

struct Recorder : ActivePatch {
  std::vector<std::string>* log = nullptr;
  std::string name;
  ActivePatchList* list = nullptr;
  ActivePatchList::Handle self = nullptr;
  bool leave = false;
  void update(float) override {
    log->push_back(name);
    if (leave) list->unregisterActivePatchLater(self);
  }
};

TEST_F(SampleInstanceTest, ActivePatchesLeaveAfterThePassThatAsks) {
  ActivePatchList& list = voiceManager().activePatches();
  std::vector<std::string> log;
  Recorder a, b;
  a.log = b.log = &log;
  a.name = "a";
  b.name = "b";
  a.list = b.list = &list;
  a.self = list.registerActivePatch(&a);
  b.self = list.registerActivePatch(&b);
  EXPECT_EQ(list.countActivePatches(), 2u);
  a.leave = true;
  list.updateActivePatches(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));  // front first: the newest
  EXPECT_EQ(list.countActivePatches(), 1u);
  list.updateActivePatches(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b"}));
  // Asked for later, then removed now: freed once.
  list.unregisterActivePatchLater(b.self);
  list.unregisterActivePatchNow(b.self);
  list.unregisterActivePatchNow(nullptr);
  list.updateActivePatches(0.1f);
  EXPECT_EQ(list.countActivePatches(), 0u);
}

TEST_F(SampleInstanceTest, SoundGroupsHoldTheirVolumeCells) {
  VoiceManager& vm = voiceManager();
  EXPECT_FALSE(vm.setSoundGroupVolume("Default", 0.5f));
  EXPECT_EQ(vm.getSoundGroupVolume("Default"), nullptr);
  vm.registerSoundGroup("Default");
  vm.registerSoundGroup("Menu");
  float* cell = vm.getSoundGroupVolume("Default");
  ASSERT_TRUE(cell);
  EXPECT_EQ(*cell, 1.0f);
  EXPECT_TRUE(vm.setSoundGroupVolume("Default", 1.7f));  // not clamped
  vm.registerSoundGroup("Default");                       // present: kept
  EXPECT_EQ(vm.getSoundGroupVolume("Default"), cell);
  EXPECT_EQ(*cell, 1.7f);
  vm.releaseSoundGroups();
  EXPECT_EQ(vm.getSoundGroupVolume("Menu"), nullptr);
}

}  // namespace
}  // namespace orka::test
