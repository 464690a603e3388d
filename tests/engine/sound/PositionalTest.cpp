// Positioned buffers: distance attenuation against the 2D level, and 3D
// changes that wait for the listener's commit.
#include <cmath>
#include <memory>

#include "engine/sound/Sound2DBuffer.h"
#include "engine/sound/Sound3DBuffer.h"
#include "engine/sound/SoundListener.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;
using namespace platform;

class PositionalTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    addFile("level.wav", makeWav(constantSamples(22050, 16384)));
  }
  // The mix a little after a change, the playing buffer's ring kept full.
  float level(SoundBuffer& playing) {
    render(300);
    playing.update();
    return render(100)[50];
  }
};

TEST_F(PositionalTest, MinimumDistancePlaysAtThe2DLevelAndTwiceItAtHalf) {
  std::unique_ptr<Sound2DBuffer> flat(create2DBuffer());
  ASSERT_TRUE(flat->load("level.wav"));
  flat->setVolume(1.0f);
  ASSERT_TRUE(flat->attach(lent(makeVoice(false, 4410), true)));
  float level2D = level(*flat);
  ASSERT_GT(level2D, 0.4f);
  flat->stop();

  std::unique_ptr<Sound3DBuffer> buffer(create3DBuffer());
  ASSERT_TRUE(buffer->load("level.wav"));
  buffer->setVolume(1.0f);
  buffer->setMinDistance(10.0f);
  buffer->setMaxDistance(100.0f);
  buffer->setPosition(Vec3(0, 0, 10));
  ASSERT_TRUE(buffer->attach(lent(makeVoice(true, 4410), true)));
  buffer->applyChanges();
  g_soundListener->commit();
  EXPECT_NEAR(level(*buffer), level2D, level2D * 0.02f);

  buffer->setPosition(Vec3(0, 0, 20));
  buffer->applyChanges();
  EXPECT_NEAR(level(*buffer), level2D, level2D * 0.02f) << "moved before the commit";
  g_soundListener->commit();
  EXPECT_NEAR(level(*buffer), level2D / 2, level2D * 0.02f);

  // A listener frame with no orientation (zero vectors) leaves the mix as it was.
  g_soundListener->setOrientation(Vec3(), Vec3());
  g_soundListener->commit();
  EXPECT_NEAR(level(*buffer), level2D / 2, level2D * 0.02f);

  // The listener's rolloff is deferred too.
  g_soundListener->setRolloffFactor(0.0f);
  EXPECT_NEAR(level(*buffer), level2D / 2, level2D * 0.02f);
  g_soundListener->commit();
  EXPECT_NEAR(level(*buffer), level2D, level2D * 0.02f);
}

TEST_F(PositionalTest, SettersQueueOnlyChangesAndClampTheConeVolume) {
  std::unique_ptr<Sound3DBuffer> buffer(create3DBuffer());
  uint32_t inside = 0, outside = 0;
  EXPECT_FALSE(buffer->getConeAngles(inside, outside));  // no sample yet
  ASSERT_TRUE(buffer->load("level.wav"));
  ASSERT_TRUE(buffer->getConeAngles(inside, outside));
  EXPECT_EQ(inside, 360u);
  EXPECT_EQ(outside, 360u);
  EXPECT_EQ(buffer->getConeOutsideVolume(), 1.0f);
  EXPECT_EQ(buffer->getMaxDistance(), 60.0f);
  EXPECT_EQ(buffer->getMinDistance(), 10.0f);
  EXPECT_TRUE(buffer->getConeOrientation() == Vec3(0.1f, 0, 0));

  buffer->setPosition(Vec3());        // unchanged
  buffer->setMinDistance(10.0f);      // unchanged
  buffer->setConeOutsideVolume(5.0f); // clamped to 1: unchanged
  EXPECT_TRUE(buffer->changes().empty());
  buffer->setPosition(Vec3(1, 2, 3));
  buffer->setVelocity(Vec3(0, 0, 1));
  buffer->setMaxDistance(50.0f);
  buffer->setMinDistance(2.0f);
  buffer->setConeAngles(90, 180);
  buffer->setConeOrientation(Vec3(0, 0, 1));
  buffer->setConeOutsideVolume(-1.0f);
  EXPECT_EQ(buffer->getConeOutsideVolume(), 0.0f);
  std::vector<uint8_t> kinds = {CKPosition,    CKVelocity,        CKMaxDistance,      CKMinDistance,
                                CKConeAngles,  CKConeOrientation, CKConeOutsideVolume};
  EXPECT_EQ(buffer->changes(), kinds);

  // They reach the voice's 3D face, deferred, and leave the queue.
  Voice* voice = makeVoice(true, 4410);
  ASSERT_TRUE(buffer->attach(lent(voice, true)));
  buffer->applyChanges();
  EXPECT_TRUE(buffer->changes().empty());
  void* face = nullptr;
  ASSERT_EQ(voice->buffer->QueryInterface(SoundIid::Buffer3D, &face), DS_OK);
  auto* voice3D = static_cast<IDirectSound3DBuffer*>(face);
  SoundVector position;
  voice3D->GetPosition(&position);
  EXPECT_EQ(position.z, 3.0f);
  int32_t coneVolume = 0;
  voice3D->GetConeOutsideVolume(&coneVolume);
  EXPECT_EQ(coneVolume, -10000);
  voice3D->Release();
}

TEST_F(PositionalTest, TwoChannelFilesAreRefusedForPositionedBuffers) {
  LogRecorder log;
  WavLayout stereo;
  stereo.channels = 2;
  stereo.samples = constantSamples(200, 100);
  addFile("stereo.wav", makeWav(stereo));
  std::unique_ptr<Sound3DBuffer> positioned(create3DBuffer());
  EXPECT_FALSE(positioned->load("stereo.wav"));
  EXPECT_TRUE(log.contains("stereo.wav"));
  std::unique_ptr<Sound2DBuffer> flat(create2DBuffer());
  ASSERT_TRUE(flat->load("stereo.wav"));
  EXPECT_TRUE(flat->isStereo());
  EXPECT_FALSE(positioned->load("stereo.wav"));  // also once it is cached
  EXPECT_EQ(sampleCache().at("stereo.wav").refCount, 1u);
}

}  // namespace
}  // namespace orka::test
