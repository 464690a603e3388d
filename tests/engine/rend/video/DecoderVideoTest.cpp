// The decoder backend on a clip the ffmpeg command line encodes (MPEG-4 in
// AVI, 2 seconds of 320x240 at 25 frames per second), and on broken copies.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "VideoTestSupport.h"
#include "engine/rend/MusicStream.h"
#include "platform/sound/SoundApi.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::test {

namespace {

// OpenAL reads its driver list at its first use: the null driver, so that no
// sound server is reached (the loopback output needs none).
const bool c_nullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Mean difference per colour channel between the video area of the frame
// texture and a B, G, R, A picture of 320x240.
double meanDifference(const std::vector<uint32_t>& pixels, const std::string& reference) {
  if (pixels.size() * 4 != reference.size()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 3; ++c)
      sum += std::abs(int((pixels[i] >> (8 * c)) & 0xFF) - int(uint8_t(reference[i * 4 + c])));
  }
  return sum / (double(pixels.size()) * 3.0);
}

class DecoderTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    if (!platform::videoDecoderAvailable()) GTEST_SKIP() << "built without the video decoder";
    if (!run("ffmpeg -version")) GTEST_SKIP() << "no ffmpeg command line";
    platform::setVideoBackend(platform::VideoBackend::Decoder);
    clip = (dir.path() / "clip.avi").string();
    ASSERT_TRUE(run("ffmpeg -v error -y -f lavfi -i testsrc=duration=2:size=320x240:rate=25 -c:v mpeg4 -q:v 2 " +
                    clip));
  }
  // Frame n (0-based) as the command line decodes it, B, G, R, A bytes.
  std::string referenceFrame(int n) {
    std::string raw = (dir.path() / "frame.raw").string();
    if (!run("ffmpeg -v error -y -i " + clip + " -vf 'select=eq(n\\," + std::to_string(n) +
             ")' -frames:v 1 -f rawvideo -pix_fmt bgra " + raw))
      return {};
    return orka::test::readWholeFile(raw);
  }
  std::string writeCopy(const std::string& name, size_t bytes) {
    std::string data = orka::test::readWholeFile(clip);
    std::filesystem::path path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << data.substr(0, bytes);
    return path.string();
  }

  // A loopback output of the rate (mono floats) made the videos' sound
  // output, after the first texture of the process has handed over the
  // (here missing) sound device; null when it cannot be made.
  platform::ISoundLoopback* takeLoopbackOutput(uint32_t rate, platform::IDirectSound8*& output) {
    output = nullptr;
    if (platform::createLoopbackSound(platform::LoopbackFormat{rate, 1, true}, &output) != platform::DS_OK)
      return nullptr;
    output->SetCooperativeLevel(nullptr, platform::DSSCL_PRIORITY);
    void* face = nullptr;
    if (output->QueryInterface(platform::SoundIid::Loopback, &face) != platform::DS_OK) return nullptr;
    if (VideoTexture* first = load("music/first.bik")) first->release();
    EXPECT_TRUE(platform::setVideoSoundOutput(output));
    return static_cast<platform::ISoundLoopback*>(face);
  }

  orka::test::TempDir dir{"orka-video"};
  std::string clip;
};

}  // namespace

TEST_F(DecoderTest, ClipPlaysIntoAVideoTexture) {
  VideoTexture* texture = load(clip);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getVideoWidth(), 320u);
  EXPECT_EQ(texture->getVideoHeight(), 240u);
  EXPECT_EQ(texture->getWidth(), 512u);
  EXPECT_EQ(texture->getHeight(), 256u);
  EXPECT_EQ(texture->getDurationMs(), 2000u);
  // 50 frames: opening shows the first, 48 more advances reach the last.
  EXPECT_FLOAT_EQ(texture->getProgress(), 2.0f / 50.0f);

  for (int i = 0; i < 10; ++i) ASSERT_NE(texture->getProxiedTexture(), nullptr);
  // The texture holds frame 10 (0-based): closest to the command line's frame 10, not to its neighbours,
  // whose scrolling gradient and counter differ. The two conversions may round differently.
  double near[3];
  for (int n = 9; n <= 11; ++n) {
    std::string reference = referenceFrame(n);
    ASSERT_EQ(reference.size(), 320u * 240u * 4u);
    near[n - 9] = meanDifference(framePixels(texture, 320, 240), reference);
  }
  EXPECT_LT(near[1], 0.1) << near[0] << " " << near[1] << " " << near[2];
  EXPECT_LT(near[1] * 2, near[0]);
  EXPECT_LT(near[1] * 2, near[2]);
  std::string reference = referenceFrame(10);
  uint32_t got = framePixel(texture, 200, 100);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(int((got >> (8 * c)) & 0xFF), uint8_t(reference[(100 * 320 + 200) * 4 + c]), 4);

  for (int i = 0; i < 38; ++i) texture->getProxiedTexture();
  EXPECT_FLOAT_EQ(texture->getProgress(), 1.0f);
  // After the last frame the clip starts again.
  texture->getProxiedTexture();
  texture->getProxiedTexture();
  EXPECT_FLOAT_EQ(texture->getProgress(), 2.0f / 50.0f);
  texture->release();
}

TEST_F(DecoderTest, BrokenFilesFailOrPlayWithoutACrash) {
  std::string header = writeCopy("header.avi", 300);
  EXPECT_EQ(load(header), nullptr);
  EXPECT_EQ(countLogPrefix("couldn't open video " + header + ": "), 1);

  std::string garbage = (dir.path() / "garbage.bik").string();
  std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x5a');
  EXPECT_EQ(load(garbage), nullptr);
  EXPECT_EQ(load((dir.path() / "missing.bik").string()), nullptr);

  // Cut in the middle the header still opens; the frames that are gone keep the last picture.
  std::string half = writeCopy("half.avi", orka::test::readWholeFile(clip).size() / 2);
  if (VideoTexture* texture = load(half)) {
    for (int i = 0; i < 120; ++i) texture->getProxiedTexture();
    texture->release();
  }
}

TEST_F(DecoderTest, SoundPlaysThroughTheSoundOutputAtTheVolumeSet) {
  std::string movie = (dir.path() / "sound.avi").string();
  ASSERT_TRUE(run("ffmpeg -v error -y -f lavfi -i testsrc=duration=2:size=160x120:rate=25 -f lavfi "
                  "-i sine=frequency=440:sample_rate=22050:duration=2 -c:v mpeg4 -c:a pcm_s16le -shortest " +
                  movie));
  platform::IDirectSound8* output = nullptr;
  platform::ISoundLoopback* loopback = takeLoopbackOutput(22050, output);
  ASSERT_NE(loopback, nullptr);
  auto peak = [&] {
    std::vector<float> mix(4410);
    EXPECT_EQ(loopback->Render(mix.data(), uint32_t(mix.size())), platform::DS_OK);
    float top = 0;
    for (float v : mix) top = std::max(top, std::abs(v));
    return top;
  };

  VideoTexture* texture = load(movie);
  ASSERT_NE(texture, nullptr);
  texture->control(1.0f);
  for (int i = 0; i < 12; ++i) texture->getProxiedTexture();
  // The sine is made at an eighth of full scale.
  EXPECT_NEAR(peak(), 0.125f, 0.02f);
  texture->control(0.0f);
  for (int i = 0; i < 10; ++i) texture->getProxiedTexture();
  peak();  // the mixer fades to the new gain
  EXPECT_LT(peak(), 0.002f);
  texture->setSound(false);
  peak();
  EXPECT_EQ(peak(), 0.0f);
  texture->release();

  platform::setVideoSoundOutput(nullptr);
  loopback->Release();
  output->Release();
}

TEST_F(DecoderTest, MusicStreamReadsTheFileWithoutPictures) {
  std::filesystem::create_directories(dir.path() / "music");
  std::string music = (dir.path() / "music" / "clip.avi").string();
  std::filesystem::copy_file(clip, music);
  platform::setVideoFreeRunning(false);
  VideoTexture* texture = load(music);
  ASSERT_NE(texture, nullptr);
  texture->setSound(true);
  ASSERT_EQ(music_stream::owner(), texture);
  EXPECT_EQ(texture->getVideoWidth(), 320u);
  // At 25 frames per second the stream moves on within a few of its periods.
  float start = texture->getProgress();
  for (int i = 0; i < 200 && texture->getProgress() == start; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(texture->getProgress(), start);
  texture->release();
  EXPECT_EQ(music_stream::owner(), nullptr);
}

// The sample mod's music files are sound alone (a wave file under the
// ".bik" name): the music stream plays them through the sound output, the
// file's samples at the volume set, and moves on at the sound's pace.
TEST_F(DecoderTest, MusicOfSoundAlonePlaysThroughTheSoundOutput) {
  std::filesystem::create_directories(dir.path() / "music");
  const std::string music = (dir.path() / "music" / "Menu.bik").string();
  ASSERT_TRUE(run("ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=11025:duration=2 -c:a pcm_s16le "
                  "-f wav " + music));
  platform::IDirectSound8* output = nullptr;
  platform::ISoundLoopback* loopback = takeLoopbackOutput(11025, output);
  ASSERT_NE(loopback, nullptr);
  platform::setVideoFreeRunning(false);

  VideoTexture* texture = load(music);
  ASSERT_NE(texture, nullptr);
  texture->control(1.0f);
  texture->setSound(true);
  ASSERT_EQ(music_stream::owner(), texture);
  EXPECT_EQ(texture->getDurationMs(), 2000u);
  // The stream's thread reads the sound as it is due; the mix takes it.
  float top = 0;
  std::vector<float> mix(1102);
  for (int i = 0; i < 100 && top < 0.1f; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(loopback->Render(mix.data(), uint32_t(mix.size())), platform::DS_OK);
    for (float v : mix) top = std::max(top, std::abs(v));
  }
  // The sine is made at an eighth of full scale.
  EXPECT_NEAR(top, 0.125f, 0.02f);
  EXPECT_GT(texture->getProgress(), 0.0f);
  EXPECT_LT(texture->getProgress(), 1.0f);
  texture->release();
  EXPECT_EQ(music_stream::owner(), nullptr);

  platform::setVideoSoundOutput(nullptr);
  loopback->Release();
  output->Release();
}

}  // namespace orka::tes2::test
