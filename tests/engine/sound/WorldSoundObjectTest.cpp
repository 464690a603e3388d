// The sound object that world objects and effects own: what reaches the
// player's sets, its patches and tracks, and a script heard on the loopback
// device next to one that loads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/WorldSoundObject.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/engine/sound/PatchGroupSupport.h"
#include "tests/engine/sound/RecordingPatchSet.h"
#include "tests/engine/sound/SoundObjectPool.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using tes2::sound::createWorldSoundObject;
using tes2::world::ISoundObject;
using tes2::world::ISoundPatch;

TEST(WorldSoundObjectTest, WithoutThePoolThereIsNoObject) {
  tes2::IMemoryPool* previous = tes2::sound::soundObjectPool();
  tes2::sound::setSoundObjectPool(nullptr);
  LogRecorder log;
  EXPECT_EQ(createWorldSoundObject(), nullptr);
  EXPECT_TRUE(log.contains("mem err"));
  tes2::sound::setSoundObjectPool(previous);
}

// Each script is one patch of the object; placement given before a script is
// added still reaches its set, and the tracks of a patch are its set's groups.
TEST(WorldSoundObjectTest, OperationsReachTheSetsOfEveryScript) {
  SoundObjectPool pool;
  RecordingPatchSetFactory sets;
  std::unique_ptr<ISoundObject> sound = createWorldSoundObject();
  ASSERT_TRUE(sound);
  // Stand-ins for two world objects: the sets only keep the pointer.
  char objects[2];
  auto* firstOwner = reinterpret_cast<tes2::world::IObject*>(&objects[0]);
  auto* secondOwner = reinterpret_cast<tes2::world::IObject*>(&objects[1]);
  tes2::Mat4 place;
  place.setRow(3, tes2::Vec3(1, 2, 3), 1.0f);
  sound->setOwner(firstOwner);
  sound->setTransform(place);
  sound->setAttachedToListener(true);
  sound->addScript({"newPatch", "load a.wav", "newPatch", "load b.wav"});
  sound->addScriptFrom({"load nothing.wav"}, "Sound/empty.ssc");  // no patch: an empty entry
  sound->addScript({"newPatch", "load c.wav"});
  EXPECT_EQ(sets.log, (std::vector<std::string>{
                          "set0 fill 2", "set0 setOwnerAll object", "set0 setTransformAll matrix",
                          "set0 setAttachedToListenerAll 1", "set1 fill 0", "set1 destroyed", "set2 fill 1",
                          "set2 setOwnerAll object", "set2 setTransformAll matrix", "set2 setAttachedToListenerAll 1"}));
  EXPECT_EQ(sets.placement.owners, (std::map<int, tes2::world::IObject*>{{0, firstOwner}, {2, firstOwner}}));
  sets.log.clear();

  sound->start();
  sound->setParameter(1, 0.75f);
  sound->stop();
  sound->setAttachedToListener(false);
  sound->setOwner(secondOwner);
  place.setRow(3, tes2::Vec3(4, 5, 6), 1.0f);
  sound->setTransform(place);  // the sets already follow the object's copy
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 startAll", "set2 startAll", "set0 setExternAll 1 0.75",
                                                "set2 setExternAll 1 0.75", "set0 stopAll", "set2 stopAll",
                                                "set0 setAttachedToListenerAll 0", "set2 setAttachedToListenerAll 0",
                                                "set0 setOwnerAll object", "set2 setOwnerAll object"}));
  EXPECT_EQ(sets.placement.owners, (std::map<int, tes2::world::IObject*>{{0, secondOwner}, {2, secondOwner}}));
  for (int set : {0, 2}) {
    const tes2::Mat4* followed = sets.placement.matrices[set];
    ASSERT_NE(followed, nullptr) << set;
    EXPECT_EQ(followed->row(3), tes2::Vec3(4, 5, 6)) << set;
  }
  sets.log.clear();

  ISoundPatch* first = sound->getPatch(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(sound->getPatch(0), first);
  first->startTrack(1);
  first->stopTrack(1);
  first->startTrack(-1);
  sound->getPatch(2)->startTrack(0);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 start 1", "set0 stop 1", "set2 start 0"}));
  for (int missing : {1, 3, -1}) EXPECT_EQ(sound->getPatch(missing), nullptr) << missing;

  sets.log.clear();
  sound.reset();
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 destroyed", "set2 destroyed"}));
  EXPECT_EQ(pool.used(), 0u);
}

class WorldSoundObjectPlaybackTest : public PatchGroupFixture {
 protected:
  static float swing(const std::vector<float>& mix) {
    auto last = mix.end() - static_cast<std::ptrdiff_t>(c_rate / 30);
    auto [low, high] = std::minmax_element(last, mix.end());
    return (*high - *low) / 2.0f;
  }
};

// A script that names a missing file and holds a broken line leaves its patch
// silent beside one that plays.
TEST_F(WorldSoundObjectPlaybackTest, AScriptGivenAsLinesIsHeardAndABrokenOneStaysSilent) {
  addFile("tone.wav", sineWav(440.0f, 0.5f));
  SoundObjectPool pool;
  LogRecorder log;
  std::unique_ptr<ISoundObject> sound = createWorldSoundObject();
  ASSERT_TRUE(sound);
  tes2::sound::forgetPreparedSoundScripts();  // each run of the test preprocesses its scripts
  const tes2::world::ScriptLines tone = {"newPatch", "load tone.wav", "stereo", "loop"};
  sound->addScript({"newPatch", "load missing.wav", "volume half", "#include nowhere.ssc", "trigger Sometimes"});
  sound->addScriptFrom(tone, "Sound/tone.ssc");
  EXPECT_TRUE(log.contains("missing.wav")) << "the missing file is named in the log";
  EXPECT_TRUE(log.contains("#include nowhere.ssc not found"));
  EXPECT_EQ(sound->getPatch(0), nullptr);
  ASSERT_NE(sound->getPatch(1), nullptr);

  sound->start();
  EXPECT_NEAR(swing(passes(4)), 0.5f, 0.02f);
  sound->stop();
  passes(1);
  EXPECT_LT(swing(passes(1)), 0.01f);
  sound->getPatch(1)->startTrack(0);
  EXPECT_NEAR(swing(passes(2)), 0.5f, 0.02f);
  sound->getPatch(1)->stopTrack(0);
  passes(1);
  EXPECT_LT(swing(passes(1)), 0.01f);
  sound.reset();

  // The next object of the script plays from the patches the first one was made from.
  std::unique_ptr<ISoundObject> again = createWorldSoundObject();
  ASSERT_TRUE(again);
  again->addScriptFrom(tone, "Sound/tone.ssc");
  again->start();
  EXPECT_NEAR(swing(passes(4)), 0.5f, 0.02f);
  again.reset();
  vm().shutdownSamplePlayers();
}

// A weapon's player 0: a trigger is heard and reads back until its track or
// the player stops, or the players are reset; numbers without a patch or a
// track play nothing and leave the trigger as it was.
TEST_F(WorldSoundObjectPlaybackTest, ATriggerPlaysItsTrackUntilItOrThePlayerStops) {
  addFile("quiet.wav", sineWav(440.0f, 0.25f));
  addFile("loud.wav", sineWav(660.0f, 0.5f));
  SoundObjectPool pool;
  std::unique_ptr<ISoundObject> made = createWorldSoundObject();
  auto* sound = dynamic_cast<tes2::sound::WorldSoundObject*>(made.get());
  ASSERT_NE(sound, nullptr);
  tes2::sound::forgetPreparedSoundScripts();
  sound->addScript({"newPatch", "load quiet.wav", "stereo", "loop", "newPatch", "load loud.wav", "stereo", "loop"});
  auto silenced = [&] {
    passes(1);  // the release
    return swing(passes(1)) < 0.01f;
  };
  EXPECT_LT(swing(passes(1)), 0.01f) << "nothing plays before a trigger";
  EXPECT_EQ(sound->getTrigger(0), -1);

  sound->trigger(0, 1);
  EXPECT_NEAR(swing(passes(2)), 0.5f, 0.02f);
  EXPECT_EQ(sound->getTrigger(0), 1);
  for (int track : {2, -1}) {
    sound->trigger(0, track);
    sound->stopTrigger(0, track);
  }
  for (int player : {1, -1}) {
    sound->trigger(player, 0);
    sound->stopTrigger(player, 0);
    sound->stopPlayer(player);
    sound->playPlayer(player);
  }
  EXPECT_EQ(sound->getTrigger(0), 1) << "bad numbers change nothing";
  EXPECT_NEAR(swing(passes(1)), 0.5f, 0.02f);
  EXPECT_EQ(sound->getTrigger(1), -1);
  sound->stopTrigger(0, 0);
  EXPECT_EQ(sound->getTrigger(0), 1) << "another track stopped";
  sound->stopTrigger(0, 1);
  EXPECT_EQ(sound->getTrigger(0), -1);
  EXPECT_TRUE(silenced());

  sound->trigger(0, 0);
  sound->trigger(0, 1);
  EXPECT_GT(swing(passes(2)), 0.6f) << "both tracks";
  EXPECT_EQ(sound->getTrigger(0), 1) << "the last one given";
  sound->resetPlayers();
  EXPECT_EQ(sound->getTrigger(0), -1);
  EXPECT_TRUE(silenced());

  sound->playPlayer(0);
  EXPECT_GT(swing(passes(2)), 0.6f) << "the player plays every track";
  sound->trigger(0, 0);
  sound->stopPlayer(0);
  EXPECT_EQ(sound->getTrigger(0), -1);
  EXPECT_TRUE(silenced());
  made.reset();
  vm().shutdownSamplePlayers();
}

// An impact's or a muzzle's script is preprocessed once for all the objects
// made from it, its include opened once; a changed variable, template level
// or script makes it run again.
TEST(WorldSoundObjectTest, AScriptIsPreprocessedOnceUntilItsSettingsChange) {
  tes2::sound::forgetPreparedSoundScripts();
  SoundObjectPool pool;
  RecordingPatchSetFactory sets;
  MemoryFileManager files;
  files.add("Sound/common.ssc", "newPatch\nload @CacheTest/hit.wav\n");
  tes2::sound::ScriptPreprocessor& preprocessor = tes2::sound::ScriptPreprocessor::instance();
  const std::string level = preprocessor.getTemplateLevel();
  tes2::world::ScriptLines script = {"#include common.ssc", "newPatch", "load b.wav"};
  const struct {
    const char* what;
    std::function<void()> change;
    int opens;  // of the include, in all so far
  } steps[] = {
      {"first object", [] {}, 1},
      {"second object", [] {}, 1},
      {"variable set", [&] { preprocessor.setVariable("CacheTest", "English"); }, 2},
      {"unchanged since", [] {}, 2},
      {"template level", [&] { preprocessor.setTemplateLevel(level + "other"); }, 3},
      {"variable removed", [&] { preprocessor.removeVariable("CacheTest"); }, 4},
      {"script reloaded with other lines", [&] { script.push_back("loop"); }, 5},
      {"sound stopped", [] { tes2::sound::forgetPreparedSoundScripts(); }, 6},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    sets.log.clear();
    std::unique_ptr<ISoundObject> sound = createWorldSoundObject();
    ASSERT_TRUE(sound);
    sound->addScriptFrom(script, "Sound/impact.ssc");
    EXPECT_EQ(files.opens, step.opens);
    ASSERT_FALSE(sets.log.empty());
    EXPECT_EQ(sets.log.front().substr(sets.log.front().find(' ')), " fill 2") << "every set gets both patches";
  }
  preprocessor.setTemplateLevel(level);
}

}  // namespace
}  // namespace orka::test
