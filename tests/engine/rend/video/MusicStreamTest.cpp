// The music stream: one thread at a time, decoding its owner's file while the
// main thread goes on.
#include <chrono>
#include <thread>

#include "VideoTestSupport.h"
#include "engine/rend/MusicStream.h"

namespace orka::tes2::test {

namespace {

// Waits up to two seconds for the texture's stream to move on.
bool progresses(VideoTexture* texture) {
  float start = texture->getProgress();
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (texture->getProgress() != start) return true;
  }
  return false;
}

}  // namespace

TEST_F(VideoTest, MusicPlaysOnItsThreadWithoutPictures) {
  useSynthetic({64, 64, 100000, 30});
  VideoTexture* music = load("music/menu.bik");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(platform::syntheticVideoRecord().opened, 0);
  music->control(0.25f);
  music->setSound(true);
  EXPECT_EQ(music_stream::owner(), music);
  EXPECT_TRUE(progresses(music));
  platform::SyntheticVideoRecord record = platform::syntheticVideoRecord();
  EXPECT_FALSE(record.videoOn);
  EXPECT_EQ(record.volume, 16383);
  EXPECT_TRUE(record.copies.empty());
  EXPECT_EQ(music->getProxiedTexture(), nullptr);
  // Volume changes reach the stream through the thread.
  music->control(1.0f);
  for (int i = 0; i < 200 && platform::syntheticVideoRecord().volume != 65535; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(platform::syntheticVideoRecord().volume, 65535);

  music->setSound(false);
  EXPECT_EQ(music_stream::owner(), nullptr);
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 1);
  music->release();
}

TEST_F(VideoTest, SecondMusicTextureStopsTheFirstThread) {
  useSynthetic({64, 64, 100000, 30});
  VideoTexture* first = load("music/a.bik");
  VideoTexture* second = load("music/b.bik");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->setSound(true);
  ASSERT_TRUE(progresses(first));
  second->setSound(true);
  EXPECT_EQ(music_stream::owner(), second);
  float stopped = first->getProgress();
  EXPECT_TRUE(progresses(second));
  EXPECT_EQ(first->getProgress(), stopped);
  // The first one's file stays open until it goes.
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 0);
  // Starting the owner again changes nothing; stopping a texture that does not own the stream neither.
  second->setSound(true);
  first->setSound(false);
  EXPECT_EQ(music_stream::owner(), second);
  EXPECT_EQ(platform::syntheticVideoRecord().opened, 2);
  first->release();
  // Releasing the owner ends the stream.
  second->release();
  EXPECT_EQ(music_stream::owner(), nullptr);
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 2);
}

TEST_F(VideoTest, StartAndStopInQuickSuccession) {
  useSynthetic({64, 64, 100000, 30});
  VideoTexture* music = load("music/a.bik");
  ASSERT_NE(music, nullptr);
  // A stop wakes the thread at once instead of waiting out its period; a hang fails by the test's time limit.
  for (int round = 0; round < 5; ++round) {
    music->setSound(true);
    music->control(0.1f * float(round));
    music->setSound(false);
  }
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 5);
  music->release();
}

}  // namespace orka::tes2::test
