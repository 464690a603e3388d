// Controller curves, the inputs they read, and how a patch's effect blocks
// are filed and turned into playing groups.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/sound/Controller.h"
#include "engine/sound/ControllerSet.h"
#include "engine/sound/SoundPatch.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2::sound;

// One block on a fresh sample, built into the group of its destination.
std::unique_ptr<ControllerGroup> oneBlock(SoundPatch& patch, const ControllerInputs& inputs, int32_t envelope,
                                          int32_t source, std::vector<float> params, int32_t destination = CDVolume) {
  patch.addSample("a.wav");
  patch.beginEffect();
  patch.setControlDestination(destination);
  patch.setControlSource(source, "");
  patch.setEnvelope(envelope);
  for (float p : params) patch.addParam(p);
  patch.endEffect();
  return std::unique_ptr<ControllerGroup>(
      patch.getSample(int32_t(patch.sampleCount()) - 1)->controllers->buildGroup(destination, inputs));
}

TEST(ControllerTest, CurvesGiveTheirValuesAcrossTheirInputs) {
  struct Case {
    const char* what;
    int32_t envelope;
    std::vector<float> params;
    float speed;
    float expected;
  };
  const Case cases[] = {
      {"linear 1, 0 at any input", Linear, {1, 0}, 123.0f, 1.0f},
      {"linear 1, 0 at zero", Linear, {1, 0}, 0.0f, 1.0f},
      {"linear 0, 0.01 on speed", Linear, {0, 0.01f}, 50.0f, 0.5f},
      {"linear without parameters", Linear, {}, 50.0f, 0.0f},
      {"ramp below its start", Ramp, {10, 20, 0, 1}, 5.0f, 0.0f},
      {"ramp half way", Ramp, {10, 20, 0, 1}, 15.0f, 0.5f},
      {"ramp past its end", Ramp, {10, 20, 0, 1}, 25.0f, 1.0f},
      {"ramp end below start, under", Ramp, {20, 10, 0, 1}, 19.0f, 0.0f},
      {"ramp end below start, at the step", Ramp, {20, 10, 0, 1}, 20.0f, 1.0f},
      {"ramp end below start, over", Ramp, {20, 10, 0, 1}, 21.0f, 1.0f},
      {"kind 1, exponent 2", Ramp, {0, 1, 0, 1, 1, 2}, 0.5f, 0.75f},
      {"kind 2, exponent 2", Ramp, {0, 1, 0, 1, 2, 2}, 0.5f, 0.25f},
      {"kind 1.9 is kind 1", Ramp, {0, 1, 0, 1, 1.9f, 2}, 0.5f, 0.75f},
      {"unknown kind doubles the base", Ramp, {0, 1, 0.3f, 1, 7, 2}, 0.5f, 0.6f},
      {"huge kind is unknown", Ramp, {0, 1, 0.3f, 1, 3e38f, 2}, 0.5f, 0.6f},
      {"extra parameters are refused", Linear, {1, 0, 5, 5}, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundPatch patch;
    ControllerInputs inputs;
    inputs.speed = c.speed;
    auto group = oneBlock(patch, inputs, c.envelope, CSSpeed, c.params);
    ASSERT_TRUE(group);
    float value = 1.0f;
    group->apply(value);
    EXPECT_NEAR(value, c.expected, 1e-5f);
  }
}

TEST(ControllerTest, RampWithEndBelowStartRaisesItsStoredEnd) {
  SoundPatch patch;
  ControllerInputs inputs;
  auto group = oneBlock(patch, inputs, Ramp, CSSpeed, {20, 10, 0.25f, 1});
  EXPECT_EQ(static_cast<RampController*>(group->at(0))->param(1), 10.0f);
  group->at(0)->evaluate();
  EXPECT_EQ(static_cast<RampController*>(group->at(0))->param(1), 20.0f);
  inputs.speed = 19.99f;
  EXPECT_FLOAT_EQ(group->at(0)->evaluate(), 0.25f);
}

TEST(ControllerTest, InputsReadTheirSourceAndExternsGrowOnDemand) {
  ControllerInputs inputs;
  EXPECT_EQ(inputs.get(CSDefault, 0), 0.0f);
  EXPECT_EQ(inputs.get(CSExtern, 5), 0.0f);
  inputs.setExtern(3, 0.7f);
  ASSERT_EQ(inputs.externs().size(), 4u);
  EXPECT_EQ(inputs.externs(), (std::vector<float>{0, 0, 0, 0.7f}));
  EXPECT_EQ(inputs.get(CSExtern, 3), 0.7f);
  EXPECT_EQ(inputs.get(CSExtern, 4), 0.0f);
  EXPECT_EQ(inputs.get(CSExtern, -1), 0.0f);
  inputs.setExtern(0, 0.2f);
  EXPECT_EQ(inputs.get(CSDefault, 9), 0.2f);
  inputs.speed = 1;
  inputs.acceleration = 2;
  inputs.distance = 3;
  inputs.altitude = 4;
  inputs.time = 5;
  inputs.releaseTime = 6;
  for (int32_t source = CSSpeed; source <= CSTimeRelease; ++source)
    EXPECT_EQ(inputs.get(source, 0), float(source - 1)) << source;
  EXPECT_EQ(inputs.get(8, 0), 0.0f);
  inputs.setExtern(-2, 1.0f);  // ignored
  EXPECT_EQ(inputs.externs().size(), 4u);
}

// Flags of the Volume blocks of one sample, in order.
std::vector<bool> volumeTriggers(SoundPatch& patch) {
  std::vector<bool> flags;
  for (const ControllerDefinition* d : patch.getSample(0)->controllers->list(CDVolume)) flags.push_back(d->trigger);
  return flags;
}

void volumeBlock(SoundPatch& patch) {
  patch.beginEffect();
  patch.setControlDestination(CDVolume);
  patch.setControlSource(CSSpeed, "");
  patch.setEnvelope(Linear);
  patch.endEffect();
}

TEST(ControllerTest, VolumeTriggerFlagsTheLastBlockOrEveryLaterOne) {
  SoundPatch between;
  between.addSample("a.wav");
  volumeBlock(between);
  between.setTrigger(TriggerVolume);
  volumeBlock(between);
  EXPECT_EQ(volumeTriggers(between), (std::vector<bool>{true, false}));
  EXPECT_EQ(between.getSample(0)->trigger, TriggerDefault);

  SoundPatch before;
  before.addSample("a.wav");
  before.setTrigger(TriggerVolume);
  ASSERT_TRUE(before.getSample(0)->controllers);
  volumeBlock(before);
  volumeBlock(before);
  EXPECT_EQ(volumeTriggers(before), (std::vector<bool>{true, true}));

  // A triggered controller whose output is 0 is off.
  ControllerInputs inputs;
  std::unique_ptr<ControllerGroup> group(before.getSample(0)->controllers->buildGroup(CDVolume, inputs));
  ASSERT_TRUE(group);
  EXPECT_FALSE(group->allOn());
  inputs.speed = 1.0f;
  // Linear without parameters stays 0 whatever the speed.
  EXPECT_FALSE(group->allOn());
  ControllerGroup empty;
  EXPECT_TRUE(empty.allOn());
  float value = 0.4f;
  empty.apply(value);
  EXPECT_EQ(value, 0.4f);
}

TEST(ControllerTest, GroupsFollowTheirDefinitions) {
  SoundPatch patch;
  patch.addSample("a.wav");
  patch.beginEffect();
  patch.setControlDestination(CDPitch);
  patch.setControlDestination(CDController);  // leaves Pitch
  patch.setControlSource(CSExtern, "2");
  patch.setEnvelope(Linear);
  patch.addParam(0.0f);
  patch.addParam(2.0f);
  patch.setParamController(7);
  patch.endEffect();
  patch.beginEffect();
  patch.setControlDestination(CDPitch);
  patch.setControlSource(CSTime, "");
  patch.setEnvelope(Ramp);
  patch.addParam(0.0f);
  patch.addParam(1.0f);
  patch.addParam(1.0f);
  patch.addParam(1.0f);
  patch.endEffect();
  ControllerSet& set = *patch.getSample(0)->controllers;
  ASSERT_EQ(set.list(CDPitch).size(), 2u);
  EXPECT_EQ(set.registered(7), set.list(CDPitch)[0]);

  ControllerInputs inputs;
  inputs.setExtern(2, 0.75f);
  inputs.time = 0.5f;
  std::unique_ptr<ControllerGroup> pitch(set.buildGroup(CDPitch, inputs));
  ASSERT_TRUE(pitch);
  EXPECT_TRUE(pitch->hasSource(CSExtern));
  EXPECT_TRUE(pitch->hasSource(CSTime));
  EXPECT_FALSE(pitch->hasSource(CSTimeRelease));
  float value = 1.0f;
  pitch->apply(value);
  EXPECT_FLOAT_EQ(value, 1.5f * 1.5f);
  EXPECT_EQ(set.buildGroup(CDVolume, inputs), nullptr);
  EXPECT_EQ(set.buildGroup(12, inputs), nullptr);
  EXPECT_EQ(set.buildGroup(-1, inputs), nullptr);
}

TEST(ControllerTest, IncompleteBlocksAreNotFiledAndSay) {
  struct Case {
    const char* what;
    bool destination, source, envelope;
  };
  for (Case c : {Case{"no destination", false, true, true}, Case{"no source", true, false, true},
                 Case{"no envelope", true, true, false}}) {
    SCOPED_TRACE(c.what);
    LogRecorder log;
    SoundPatch patch;
    patch.addSample("a.wav");
    patch.beginEffect();
    if (c.destination) patch.setControlDestination(CDVolume);
    if (c.source) patch.setControlSource(CSSpeed, "");
    if (c.envelope) patch.setEnvelope(Ramp);
    patch.setParamController(3);
    patch.endEffect();
    const ControllerSet& set = *patch.getSample(0)->controllers;
    for (int32_t d = 0; d < c_destinationCount; ++d) EXPECT_TRUE(set.list(d).empty());
    EXPECT_EQ(set.registered(3), nullptr);
    EXPECT_TRUE(log.contains("Sound effect block dropped"));
  }
  // An unknown envelope kind is refused the same way; a block left open is dropped by the next.
  LogRecorder log;
  SoundPatch patch;
  patch.addSample("a.wav");
  patch.beginEffect();
  patch.setControlDestination(CDVolume);
  patch.setControlSource(CSSpeed, "");
  patch.setEnvelope(5);
  patch.endEffect();
  patch.beginEffect();
  patch.setControlDestination(CDPitch);
  patch.beginEffect();
  EXPECT_TRUE(patch.getSample(0)->controllers->list(CDVolume).empty());
  EXPECT_TRUE(log.contains("Sound effect block dropped"));
  // Lines without an open block, or before any sample, change nothing.
  patch.endEffect();
  patch.endEffect();
  patch.setEnvelope(Linear);
  SoundPatch empty;
  empty.setVolume(0.5f);
  empty.beginEffect();
  empty.endEffect();
  EXPECT_EQ(empty.getSample(0), nullptr);
}

TEST(ControllerTest, PatchSamplesStartWithTheirDefaultsAndTakeTheLatestSetters) {
  SoundPatch patch;
  patch.addSample("one.wav");
  patch.addSample("two.wav");
  PatchSample& first = *patch.getSample(0);
  EXPECT_EQ(first.mono, 1);
  EXPECT_EQ(first.stopMode, Immediate);
  EXPECT_EQ(first.volume, 1.0f);
  EXPECT_EQ(first.minDistance, 1.0f);
  EXPECT_EQ(first.doppler, 1);
  EXPECT_FALSE(first.controllers);
  patch.setStereo();
  patch.setLooped();
  patch.setStreamed();
  patch.setStopMode(FinishSample);
  patch.setTrigger(TriggerRelease);
  patch.setRandomStartPitch(0.1f, 0.2f);
  patch.setDopplerOff();
  patch.addVolumeGroup("Menu");
  PatchSample& second = *patch.getSample(1);
  EXPECT_EQ(second.mono, 0);
  EXPECT_EQ(second.looped, 1);
  EXPECT_EQ(second.streamed, 1);
  EXPECT_EQ(second.stopMode, FinishSample);
  EXPECT_EQ(second.trigger, TriggerRelease);
  EXPECT_EQ(second.randomPitchUp, 0.2f);
  EXPECT_EQ(second.doppler, 0);
  EXPECT_EQ(second.volumeGroup, "Menu");
  EXPECT_EQ(first.mono, 1);
  EXPECT_EQ(patch.getSample(2), nullptr);
  EXPECT_EQ(patch.getSample(-1), nullptr);
}

}  // namespace
}  // namespace orka::test
