// The Sound and EnvironmentSound console objects run through the main console:
// listener values kept without a listener, the voice pool and play modes, the
// preprocessor's variables, and the environment sound's load and frame step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StandardMemoryPool.h"
#include "engine/io/OldConsole.h"
#include "engine/sound/EnvironmentSound.h"
#include "engine/sound/SampleInstance.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoldierSound.h"
#include "engine/sound/SoundConsole.h"
#include "engine/sound/SoundModule.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "tests/engine/sound/RecordingPatchSet.h"
#include "tests/engine/sound/VoiceTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;

// Counts the listener calls the console makes.
class CountingListener : public SoundListener {
 public:
  void setDopplerFactor(float f) override {
    calls.push_back("doppler " + std::to_string(f));
    SoundListener::setDopplerFactor(f);
  }
  void setRolloffFactor(float f) override {
    calls.push_back("rolloff " + std::to_string(f));
    SoundListener::setRolloffFactor(f);
  }
  void setDistanceFactor(float f) override {
    calls.push_back("distance " + std::to_string(f));
    SoundListener::setDistanceFactor(f);
  }
  std::vector<std::string> calls;
};

// The commands registered by the module's init, with a pool of our own so the
// init makes none.
class SoundConsoleTest : public VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    m_pool = new StandardMemoryPool();
    const uint32_t block = soundObjectBlockSize();
    m_pool->init(block, block * 4, false);
    setSoundObjectPool(m_pool);
    IModule* module = createSoundModule();
    module->init();
    module->release();
    resetConsoleListenerFactors();
  }
  // The device fixture also runs this before SetUp.
  void TearDown() override {
    if (!m_pool) return VoiceFixture::TearDown();
    destroyEnvironmentSound();
    setEnvironmentQuery(nullptr);
    io::getMainConsole()->setWorkingPath("");
    resetConsoleListenerFactors();
    setSoundObjectPool(nullptr);
    m_pool->release();
    m_pool = nullptr;
    VoiceFixture::TearDown();
  }
  // The command's answer; a failing statement fails the test.
  static std::string run(const std::string& line) {
    std::string result;
    const int code = io::getMainConsole()->execute(line, result, c_fullAccess);
    EXPECT_NE(code, io::OldConsole::ResultError) << line << ": " << result;
    return result;
  }

 private:
  StandardMemoryPool* m_pool = nullptr;
};

TEST_F(SoundConsoleTest, ListenerValuesAreKeptWithoutAListenerAndSentOnlyWhenChanged) {
  destroySoundListener();
  run("Sound.dopplerFactor 0.5");
  run("Sound.rolloffFactor 2");
  EXPECT_EQ(run("Sound.dopplerFactor"), "0.5");
  EXPECT_EQ(run("Sound.distanceFactor"), "1");
  // The new listener starts with them (as the sound start-up makes it).
  ASSERT_TRUE(createAndInitListener(consoleListenerFactors()));
  EXPECT_FLOAT_EQ(g_soundListener->getDopplerFactor(), 0.5f);
  EXPECT_FLOAT_EQ(g_soundListener->getRolloffFactor(), 2.0f);
  EXPECT_FLOAT_EQ(g_soundListener->getDistanceFactor(), 1.0f);
  destroySoundListener();

  auto* listener = new CountingListener();
  g_soundListener = listener;
  run("Sound.dopplerFactor 0.5");  // the present value: no call
  run("Sound.distanceFactor 1");
  run("Sound.dopplerFactor 0.25");
  run("Sound.rolloffFactor 3");
  run("Sound.distanceFactor 4");
  EXPECT_EQ(listener->calls,
            (std::vector<std::string>{"doppler 0.250000", "rolloff 3.000000", "distance 4.000000"}));
  destroySoundListener();
  ASSERT_TRUE(createAndInitListener());
}

TEST_F(SoundConsoleTest, VoicePoolPlayModesAndPitchRate) {
  SoundSettings& s = soundSettings();
  s.detailLevel = 2;
  s.reserve2dMonoChans = {9, 4, 9};
  s.reserve2dStereoChans = {9, 2, 9};
  s.relaxHwReservations = {9, 0.5f, 9};
  run("Sound.maxVoices 24");
  EXPECT_EQ(vm().getVoiceSetting(), 24u);
  EXPECT_EQ(run("Sound.maxVoices"), "27") << "the reserves add voices";

  // The first switch releases the playing voices, the second finds the mode on.
  addFile("tone.wav", makeWav(constantSamples(4000, 1000)));
  const uint32_t index = player("tone.wav", true, false);
  SampleInstance* copy = nullptr;
  playNew(index, [&](SampleInstance& c) { copy = &c; });
  step();
  ASSERT_TRUE(copy && copy->isPlaying());
  run("Sound.playInHardware");
  EXPECT_TRUE(vm().isPlayingInHardware());
  EXPECT_FALSE(copy->isPlaying());
  playNew(index, [&](SampleInstance& c) { copy = &c; });
  step();
  ASSERT_TRUE(copy->isPlaying());
  run("Sound.playInHardware");
  EXPECT_TRUE(copy->isPlaying());
  run("Sound.playInSoftware");
  EXPECT_TRUE(vm().isPlayingInSoftware());
  EXPECT_FALSE(vm().isPlayingInHardware());
  run("Sound.playInAvailable");
  EXPECT_FALSE(vm().isPlayingInSoftware());

  for (const char* rate : {"4", "3", "7", "30"}) {
    run(std::string("Sound.pitchChangeRate ") + rate);
    EXPECT_EQ(run("Sound.pitchChangeRate"), rate);
  }
}

TEST_F(SoundConsoleTest, PreprocessorLevelAndRunTimeDirectory) {
  ScriptPreprocessor& pre = ScriptPreprocessor::instance();
  const std::string previousLevel = pre.getTemplateLevel();
  run("Sound.setTemplateLevel HIGH");
  EXPECT_EQ(pre.getTemplateLevel(), "HIGH");

  // "@ROOT/" in a later script becomes the folder (the slash is part of the name).
  MemoryFileManager memory;
  memory.add("sounds/a.wav", makeWav(constantSamples(64, 100)));
  memory.add("env.ssc", "newPatch\nload @ROOT/a.wav\n");
  run("Sound.addRunTimeDirectory ROOT/ sounds/");
  EXPECT_EQ(pre.getVariables().at("@ROOT/"), "sounds/");
  std::unique_ptr<SoundPatchList> list(newScriptLineList());
  ASSERT_TRUE(pre.process("env.ssc", list.get()));
  list->rewind();
  SoundPatch* patch = list->next();
  ASSERT_NE(patch, nullptr);
  ASSERT_EQ(patch->sampleCount(), 1u);
  EXPECT_EQ(patch->getSample(0)->fileName, "sounds/a.wav");

  // Wrong argument counts are refused.
  std::string result;
  EXPECT_EQ(io::getMainConsole()->execute("Sound.addRunTimeDirectory ROOT/", result, c_fullAccess),
            io::OldConsole::ResultError);
  pre.setVariable("ROOT/", "");
  pre.setTemplateLevel(previousLevel);
}

TEST_F(SoundConsoleTest, SoldierSoundIntervalsAndMaterials) {
  soldierSoundIntervals() = {};
  struct Case {
    const char* name;
    const char* start;
  } cases[] = {{"standFrequency", "1.5"},       {"runFrequency", "0.37"},          {"randomRunFrequency", "0.025"},
               {"walkFrequency", "0.66"},       {"randomWalkFrequency", "0.04"},   {"swimFrequency", "0.66"},
               {"randomSwimFrequency", "0.025"}, {"crouchFrequency", "0.66"},      {"randomCrouchFrequency", "0.025"},
               {"crawlFrequency", "0.66"},      {"randomCrawlFrequency", "0.025"}, {"ladderFrequency", "0.66"},
               {"randomLadderFrequency", "0.025"}, {"hitDamageFrequency", "0"},    {"randomHitDamageFrequency", "0"}};
  for (const Case& c : cases) EXPECT_EQ(run(std::string("SoldierSound.") + c.name), c.start) << c.name;
  run("SoldierSound.randomLadderFrequency 0.5");
  EXPECT_EQ(soldierSoundIntervals().randomLadder, 0.5f);
  soldierSoundIntervals() = {};

  clearMaterialSoundTable();
  run("SoldierSound.addMaterialToSound 12 MetalSand");
  run("SoldierSound.addMaterialToSound 13 Stone");
  uint32_t soundClass = 99;
  EXPECT_TRUE(findMaterialSoundClass(12, soundClass));
  EXPECT_EQ(soundClass, uint32_t(MSCSand));
  EXPECT_TRUE(findMaterialSoundClass(13, soundClass));
  EXPECT_EQ(soundClass, uint32_t(MSCOther));
  clearMaterialSoundTable();
}

// The environment sound with recording patch sets and a query double.
EnvironmentAnswer g_answer = EnvironmentAnswer::Unknown;
int g_asked = 0;
EnvironmentAnswer answer() {
  ++g_asked;
  return g_answer;
}

TEST_F(SoundConsoleTest, EnvironmentSoundLoadsFromTheWorkingPathAndFollowsTheAnswer) {
  MemoryFileManager memory;
  memory.add("levels/one/env.ssc", "newPatch\nload wind.wav\nnewPatch\nload birds.wav\n");
  RecordingPatchSetFactory sets;
  io::getMainConsole()->setWorkingPath("levels/one/");
  run("EnvironmentSound.load env.ssc");
  ASSERT_NE(environmentSound(), nullptr);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 fill 2", "set0 setAttachedToListenerAll 1"}));

  // Asked every frame; nothing without a query or with an unknown answer.
  sets.log.clear();
  updateEnvironmentSound();
  setEnvironmentQuery(&answer);
  g_asked = 0;
  g_answer = EnvironmentAnswer::Unknown;
  updateEnvironmentSound();
  g_answer = EnvironmentAnswer::Hears;
  updateEnvironmentSound();
  updateEnvironmentSound();
  g_answer = EnvironmentAnswer::Deaf;
  updateEnvironmentSound();
  EXPECT_EQ(g_asked, 4);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 startAll", "set0 startAll", "set0 stopAll"}));

  // A second load replaces the first; a missing file leaves an object with an empty entry.
  sets.log.clear();
  run("EnvironmentSound.load missing.ssc");
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 destroyed", "set1 fill 0", "set1 destroyed"}));
  ASSERT_NE(environmentSound(), nullptr);
  EXPECT_EQ(environmentSound()->getPatchSet(0), nullptr);
  sets.log.clear();
  g_answer = EnvironmentAnswer::Hears;
  updateEnvironmentSound();
  EXPECT_TRUE(sets.log.empty());

  // An empty path makes none.
  io::getMainConsole()->setWorkingPath("");
  loadEnvironmentSound("");
  EXPECT_EQ(environmentSound(), nullptr);
  updateEnvironmentSound();
}

}  // namespace
}  // namespace orka::test
