// The sound object that world objects and effects own: what reaches the
// player's sets, its patches and tracks, and a script heard on the loopback
// device next to one that loads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/StandardMemoryPool.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/WorldSoundObject.h"
#include "tests/engine/sound/PatchGroupSupport.h"
#include "tests/engine/sound/RecordingPatchSet.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using tes2::sound::createWorldSoundObject;
using tes2::world::ISoundObject;
using tes2::world::ISoundPatch;

// A pool of sound object blocks, installed while it lives.
class ObjectPool {
 public:
  ObjectPool() : m_previous(tes2::sound::soundObjectPool()) {
    const uint32_t block = tes2::sound::soundObjectBlockSize();
    m_pool->init(block, block * 16, false);
    tes2::sound::setSoundObjectPool(m_pool);
  }
  ~ObjectPool() {
    tes2::sound::setSoundObjectPool(m_previous);
    m_pool->release();
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  uint32_t used() const { return m_pool->usedCount(); }

 private:
  tes2::StandardMemoryPool* m_pool = new tes2::StandardMemoryPool();
  tes2::IMemoryPool* m_previous;
};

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
  ObjectPool pool;
  RecordingPatchSetFactory sets;
  std::unique_ptr<ISoundObject> sound = createWorldSoundObject();
  ASSERT_TRUE(sound);
  tes2::Mat4 place;
  place.setRow(3, tes2::Vec3(1, 2, 3), 1.0f);
  sound->setTransform(place);
  sound->setAttachedToListener(true);
  sound->addScript({"newPatch", "load a.wav", "newPatch", "load b.wav"});
  sound->addScriptFrom({"load nothing.wav"}, "Sound/empty.ssc");  // no patch: an empty entry
  sound->addScript({"newPatch", "load c.wav"});
  EXPECT_EQ(sets.log, (std::vector<std::string>{
                          "set0 fill 2", "set0 setTransformAll matrix", "set0 setAttachedToListenerAll 1",
                          "set1 fill 0", "set1 destroyed",
                          "set2 fill 1", "set2 setTransformAll matrix", "set2 setAttachedToListenerAll 1"}));
  sets.log.clear();

  sound->start();
  sound->setParameter(1, 0.75f);
  sound->stop();
  sound->setAttachedToListener(false);
  place.setRow(3, tes2::Vec3(4, 5, 6), 1.0f);
  sound->setTransform(place);  // the sets already follow the object's copy
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 startAll", "set2 startAll", "set0 setExternAll 1 0.75",
                                                "set2 setExternAll 1 0.75", "set0 stopAll", "set2 stopAll",
                                                "set0 setAttachedToListenerAll 0", "set2 setAttachedToListenerAll 0"}));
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
  ObjectPool pool;
  LogRecorder log;
  std::unique_ptr<ISoundObject> sound = createWorldSoundObject();
  ASSERT_TRUE(sound);
  sound->addScript({"newPatch", "load missing.wav", "volume half", "#include nowhere.ssc", "trigger Sometimes"});
  sound->addScript({"newPatch", "load tone.wav", "stereo", "loop"});
  EXPECT_TRUE(log.contains("missing.wav")) << "the missing file is named in the log";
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
  vm().shutdownSamplePlayers();
}

}  // namespace
}  // namespace orka::test
