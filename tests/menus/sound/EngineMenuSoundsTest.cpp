// The menu's sound faces over the engine: sound objects from the sound
// scripts, whose trigger n starts the script's patch n, the script variables,
// the voice manager's volumes and the music streams' texture manager.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/StandardMemoryPool.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/VoiceManager.h"
#include "menus/EngineMenuSounds.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/engine/sound/RecordingPatchSet.h"

namespace orka::menus {
namespace {

class EngineMenuSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pool = new tes2::StandardMemoryPool();
    const uint32_t block = tes2::sound::soundObjectBlockSize();
    m_pool->init(block, block * tes2::sound::c_soundObjectsPerChunk, false);
    tes2::sound::setSoundObjectPool(m_pool);
    files.add("Menu/MenuSound.ssc", "newPatch\nload click.wav\nnewPatch\nload open.wav\n");
  }
  void TearDown() override {
    tes2::sound::setSoundObjectPool(nullptr);
    m_pool->release();
  }

  test::MemoryFileManager files;
  test::RecordingPatchSetFactory sets;
  EngineMenuSoundScripts scripts;
  tes2::StandardMemoryPool* m_pool = nullptr;
};

TEST_F(EngineMenuSounds, ATriggerStartsThatPatchOfTheScriptAtTheListener) {
  auto sound = scripts.createSoundObject("Menu/MenuSound.ssc");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 fill 2", "set0 setAttachedToListenerAll 1"}));
  sets.log.clear();
  sound->fireTrigger(5);
  sound->fireTrigger(1);
  sound->fireTrigger(-1);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 start 5", "set0 start 1"}));
  sets.log.clear();
  sound.reset();
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 stopAll", "set0 destroyed"}));
}

// The ticket page's heartbeat: every patch starts, stops and takes the parameters.
TEST_F(EngineMenuSounds, AllPatchesStartStopAndTakeAParameter) {
  auto sound = scripts.createSoundObject("Menu/MenuSound.ssc");
  ASSERT_NE(sound, nullptr);
  sets.log.clear();
  sound->startAll();
  sound->setParameter(1, 0.5f);
  sound->setParameter(-1, 0.5f);
  sound->stopAll();
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 startAll", "set0 setExternAll 1 0.5", "set0 stopAll"}));
}

TEST_F(EngineMenuSounds, AScriptThatIsMissingGivesASilentObject) {
  auto sound = scripts.createSoundObject("Menu/MenuRadioSound.ssc");
  ASSERT_NE(sound, nullptr);
  sets.log.clear();
  sound->fireTrigger(5);
  EXPECT_TRUE(sets.log.empty());
  sound.reset();
  // Without room in the sound pool there is no object.
  tes2::sound::setSoundObjectPool(nullptr);
  EXPECT_EQ(scripts.createSoundObject("Menu/MenuSound.ssc"), nullptr);
}

// The variables go where the menu's sound objects load their scripts through.
TEST_F(EngineMenuSounds, VariablesReachTheScriptsLoadedAfterwards) {
  tes2::sound::ScriptPreprocessor& preprocessor = tes2::sound::ScriptPreprocessor::instance();
  const std::map<std::string, std::string> saved = preprocessor.getVariables();
  scripts.setVariable("Language", "German");
  scripts.setVariable("RTD", "22kHz");
  files.add("Menu/Voice.ssc", "newPatch\nload Sound/@Language/@RTD/hello.wav\n");
  std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
  ASSERT_TRUE(preprocessor.process("Menu/Voice.ssc", list.get()));
  list->rewind();
  tes2::sound::SoundPatch* patch = list->next();
  ASSERT_NE(patch, nullptr);
  ASSERT_EQ(patch->sampleCount(), 1u);
  EXPECT_EQ(patch->getSample(0)->fileName, "Sound/German/22kHz/hello.wav");
  for (const char* name : {"Language", "RTD"}) {
    auto it = saved.find(std::string("@") + name);
    if (it != saved.end()) preprocessor.setVariable(name, it->second);
    else preprocessor.removeVariable(name);
  }
}

TEST_F(EngineMenuSounds, WithoutATextureManagerThereIsNoMusic) {
  EXPECT_EQ(scripts.createMusicStream("mods/Kestal/Music/Menu.bik"), nullptr);
}

TEST(EngineMenuSound, TheMasterVolumeIsClampedAndTheStreamsStepThroughTheApplication) {
  float stepped = 0.0f;
  EngineMenuSound sound([&stepped](float seconds) { stepped += seconds; });
  tes2::sound::VoiceManager& voices = tes2::sound::voiceManager();
  const float before = voices.getMasterVolume();
  sound.setMasterVolume(1.5f);
  EXPECT_FLOAT_EQ(voices.getMasterVolume(), 1.0f);
  sound.setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(voices.getMasterVolume(), 0.25f);
  voices.setMasterVolume(before);
  EXPECT_FALSE(sound.setSoundGroupVolume("NoSuchGroup", 0.0f));
  sound.updateStreams(0.5f);
  EXPECT_FLOAT_EQ(stepped, 0.5f);
}

}  // namespace
}  // namespace orka::menus
