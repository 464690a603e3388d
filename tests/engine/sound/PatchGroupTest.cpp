// Patch groups and sets made from read scripts: which samples a start plays,
// what loading refuses, volumes, placement and controller inputs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Mat4.h"
#include "engine/sound/SampleInstance.h"
#include "engine/sound/SamplePlayer.h"
#include "engine/sound/SoundListener.h"
#include "tests/engine/sound/PatchGroupSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;

class PatchGroupTest : public PatchGroupFixture {
 protected:
  void SetUp() override {
    PatchGroupFixture::SetUp();
    addFile("a.wav", makeWav(constantSamples(22050, 4000)));
    addFile("b.wav", makeWav(constantSamples(22050, 4000)));
    addFile("loop.wav", makeWav(constantSamples(2205, 4000)));
  }
  // The instance a sample's voice plays, or null.
  static SampleInstance* instanceOf(SoundPatchGroupImpl* g, uint32_t sample) {
    SoundHandle handle = *g->voice(sample);
    return handle.acquire() ? voiceManager().getCachedInstance(handle) : nullptr;
  }
};

TEST_F(PatchGroupTest, RandomPlayInTheLastBlockChoosesOneSamplePerStart) {
  auto set = load("newPatch\nload a.wav\nstereo\nload b.wav\nstereo\nrandomPlay 1\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  ASSERT_EQ(g->getRandomPlay(), 1u);
  // Playing copies draw on rand() too: seed before each start.
  int chose[2] = {0, 0};
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::srand(seed);
    uint32_t chosen = static_cast<uint32_t>(std::rand()) % 2;
    ++chose[chosen];
    std::srand(seed);
    g->start();
    pass();
    EXPECT_TRUE(g->isPlaying(chosen)) << seed;
    EXPECT_FALSE(g->isPlaying(1 - chosen)) << seed;
  }
  EXPECT_TRUE(chose[0] && chose[1]) << "both choices should come up";

  // In the first block the value is overwritten by the second's 0: both play.
  auto both = load("newPatch\nload a.wav\nstereo\nrandomPlay 1\nload b.wav\nstereo\n");
  ASSERT_TRUE(both);
  EXPECT_EQ(group(*both)->getRandomPlay(), 0u);
  group(*both)->start();
  pass();
  EXPECT_TRUE(group(*both)->isPlaying(0) && group(*both)->isPlaying(1));
  EXPECT_NE(instanceOf(group(*both), 0), nullptr);
  EXPECT_NE(instanceOf(group(*both), 1), nullptr);
}

TEST_F(PatchGroupTest, ChosenSilencePlaysNothingAndTheGroupGoesIdle) {
  auto set = load("newPatch\nload a.wav\nstereo\nload fx/silence.wav\nrandomPlay 1\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  ASSERT_EQ(g->sampleCount(), 2u);
  EXPECT_EQ(g->settings(1), nullptr);
  unsigned seed = 1;
  for (;; ++seed) {
    std::srand(seed);
    if (std::rand() % 2 == 1) break;
  }
  std::srand(seed);
  g->start();
  EXPECT_TRUE(g->isRegistered());
  pass();
  EXPECT_FALSE(g->isPlaying(0));
  EXPECT_EQ(vm().activePlayerCount(), 0u);
  pass();
  EXPECT_FALSE(g->isRegistered());
  EXPECT_EQ(vm().activePatches().countActivePatches(), 0u);
}

TEST_F(PatchGroupTest, UnloadableSampleDropsItsPatchOnly) {
  // One missing file fails the whole patch, wherever it stands.
  EXPECT_EQ(load("newPatch\nload a.wav\nload missing.wav\n"), nullptr);
  EXPECT_EQ(load("newPatch\nload missing.wav\nload a.wav\n"), nullptr);
  EXPECT_EQ(load(""), nullptr);
  std::unique_ptr<SoundPatchSet> empty(newSoundPatchSet());
  EXPECT_FALSE(empty->fill(nullptr));
  std::unique_ptr<SoundPatchGroup> bare(newSoundPatchGroup());
  EXPECT_FALSE(bare->init(nullptr));

  auto set = load("newPatch\nload a.wav\nnewPatch\nload missing.wav\nnewPatch\nload a.wav\nload b.wav\n");
  ASSERT_TRUE(set);
  ASSERT_NE(set->getGroup(1), nullptr);
  EXPECT_EQ(set->getGroup(1)->setExtern(0, 0.0f), 2u);  // the third patch's two samples
  EXPECT_EQ(set->getGroup(2), nullptr);
  EXPECT_EQ(set->getGroup(5), nullptr);
  set->start(5);
  set->setExtern(5, 0, 1.0f);
  EXPECT_EQ(vm().activePatches().countActivePatches(), 0u);
  EXPECT_FALSE(set->anyActive());
  set->start(1);
  EXPECT_TRUE(set->anyActive());
  EXPECT_EQ(vm().activePatches().countActivePatches(), 1u);
}

TEST_F(PatchGroupTest, MasterVolumeZeroCutsLoopsButLeavesOneShots) {
  auto set = load("newPatch\nload loop.wav\nstereo\nloop\nload a.wav\nstereo\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  g->start();
  passes(2);
  ASSERT_NE(instanceOf(g, 0), nullptr);
  ASSERT_NE(instanceOf(g, 1), nullptr);
  SampleInstance* oneShot = instanceOf(g, 1);
  vm().setMasterVolume(0.0f);
  pass();
  EXPECT_FALSE(g->isPlaying(0));
  EXPECT_EQ(g->voice(0)->index, 0u);
  EXPECT_EQ(instanceOf(g, 1), oneShot);
  EXPECT_TRUE(oneShot->isPlaying());
  EXPECT_FLOAT_EQ(oneShot->getVolume(), 1.0f);

  // The loop comes back with the volume.
  vm().setMasterVolume(1.0f);
  pass();
  EXPECT_TRUE(g->isPlaying(0));
  EXPECT_NE(instanceOf(g, 0), nullptr);
}

TEST_F(PatchGroupTest, GainAndVolumeGroups) {
  auto set = load(
      "newPatch\nload a.wav\nstereo\nvolume 1.5\n"
      "newPatch\nload b.wav\nstereo\nvolume 0.8\naddGroup Volume Nowhere\n"
      "newPatch\nload loop.wav\nstereo\nloop\nvolume 0\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* loud = group(*set, 0);
  SoundPatchGroupImpl* unknown = group(*set, 1);
  SoundPatchGroupImpl* mute = group(*set, 2);
  EXPECT_EQ(unknown->settings(0)->getVolumeGroup(), vm().getSoundGroupVolume("Default"));
  vm().setSoundGroupVolume("Default", 0.5f);
  set->startAll();
  pass();
  EXPECT_FLOAT_EQ(loud->settings(0)->getGain(), 1.0f);
  ASSERT_NE(instanceOf(loud, 0), nullptr);
  EXPECT_FLOAT_EQ(instanceOf(loud, 0)->getVolume(), 0.5f);
  ASSERT_NE(instanceOf(unknown, 0), nullptr);
  EXPECT_FLOAT_EQ(instanceOf(unknown, 0)->getVolume(), 0.4f);
  // A later change of "Default" is followed.
  vm().setSoundGroupVolume("Default", 1.0f);
  pass();
  EXPECT_FLOAT_EQ(instanceOf(unknown, 0)->getVolume(), 0.8f);
  // A gain of 0 keeps a loop silent.
  EXPECT_FALSE(mute->isPlaying(0));
  EXPECT_EQ(mute->voice(0)->index, 0u);
}

TEST_F(PatchGroupTest, OneShotSilentOnItsFirstPassSkipsTheRun) {
  // Volume follows external value 0 (0 + 1 * x).
  auto set = load(
      "newPatch\nload a.wav\nstereo\nbeginEffect\ncontrolDestination Volume\ncontrolSource Extern 0\n"
      "envelope Linear\nparam 0\nparam 1\nendEffect\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  set->setExternAll(0, 0.0f);
  g->start();
  pass();
  set->setExternAll(0, 1.0f);
  passes(2);
  EXPECT_EQ(g->voice(0)->index, 0u);
  EXPECT_EQ(vm().activePlayerCount(), 0u);
  // The next run plays it.
  g->start();
  pass();
  EXPECT_NE(instanceOf(g, 0), nullptr);
}

TEST_F(PatchGroupTest, PlacementAndControllerInputs) {
  auto set = load(
      "newPatch\nload a.wav\nrelativePosition 1/0/0\nload b.wav\nload fx/silence.wav\n");
  ASSERT_TRUE(set);
  SoundPatchGroupImpl* g = group(*set);
  ASSERT_TRUE(g->settings(0)->hasOffset());
  ASSERT_FALSE(g->settings(1)->hasOffset());
  Vec3 at;
  // Neither transform nor owner: the fixed position, offset or not.
  g->setPosition(Vec3(7, 8, 9));
  for (uint32_t i : {0u, 1u}) {
    ASSERT_TRUE(g->getSoundPosition(i, at));
    EXPECT_EQ(at, Vec3(7, 8, 9));
  }
  Mat4 m;
  m.setRow(0, Vec3(0, 0, -1), 0);
  m.setRow(3, Vec3(10, 0, 5), 1);
  set->setTransformAll(&m);
  ASSERT_TRUE(g->getSoundPosition(0, at));
  EXPECT_EQ(at, Vec3(10, 0, 4));
  ASSERT_TRUE(g->getSoundPosition(1, at));
  EXPECT_EQ(at, Vec3(10, 0, 5));
  EXPECT_FALSE(g->getSoundPosition(2, at));  // the placeholder
  EXPECT_FALSE(g->getSoundPosition(3, at));

  EXPECT_EQ(g->setExtern(3, 0.5f), 3u);
  for (uint32_t i : {0u, 1u}) EXPECT_EQ(g->sources(i)->externs(), (std::vector<float>{0, 0, 0, 0.5f}));

  // The pass writes the inputs and places the copies; no owner, no speed.
  g_soundListener->setPosition(Vec3(10, 3, 4));
  g->setVelocity(Vec3(1, 2, 2));
  g->start();
  pass();
  EXPECT_EQ(g->getVelocity(), Vec3());
  EXPECT_FLOAT_EQ(g->sources(0)->speed, 0.0f);
  EXPECT_FLOAT_EQ(g->sources(0)->distance, 3.0f);
  EXPECT_FLOAT_EQ(g->sources(1)->distance, std::sqrt(10.0f));
  EXPECT_FLOAT_EQ(g->sources(0)->releaseTime, -1.0f);
  ASSERT_NE(instanceOf(g, 0), nullptr);
  EXPECT_EQ(instanceOf(g, 0)->getPosition(), Vec3(10, 0, 4));
  // Attached to the listener, a copy sits where the listener is.
  set->setAttachedToListenerAll(true);
  pass();
  EXPECT_EQ(instanceOf(g, 1)->getPosition(), Vec3(10, 3, 4));
}

}  // namespace
}  // namespace orka::test
