// The menu's music stream over a music texture of the synthetic backend: the
// menu's play starts and stops the texture's stream, its volume reaches the
// stream, and a texture that is no video gives no stream.
#include <chrono>
#include <thread>

#include "VideoTestSupport.h"
#include "engine/rend/MusicStream.h"
#include "menus/VideoMusicStream.h"

namespace orka::tes2::test {

namespace {

bool waitForVolume(int32_t volume) {
  for (int i = 0; i < 200 && platform::syntheticVideoRecord().volume != volume; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return platform::syntheticVideoRecord().volume == volume;
}

}  // namespace

TEST_F(VideoTest, MenuMusicPlaysAtTheMenusVolume) {
  useSynthetic({64, 64, 100000, 30});
  VideoTexture* music = load("music/menu.bik");
  ASSERT_NE(music, nullptr);
  {
    menus::VideoMusicStream stream(music);  // takes the reference
    stream.setVolume(0.5f);
    stream.play(true);
    EXPECT_EQ(music_stream::owner(), music);
    EXPECT_TRUE(waitForVolume(32767));
    stream.setVolume(0.01f);
    EXPECT_TRUE(waitForVolume(655));
    stream.play(false);
    EXPECT_EQ(music_stream::owner(), nullptr);
    stream.play(true);
    EXPECT_EQ(music_stream::owner(), music);
  }
  // Gone with the menu: the stream stops.
  EXPECT_EQ(music_stream::owner(), nullptr);
}

}  // namespace orka::tes2::test
