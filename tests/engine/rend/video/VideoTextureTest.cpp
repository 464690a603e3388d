// Video textures on the synthetic backend: the frame texture, the copy modes,
// the slow-frame fallback, the controls and the handler.
#include <vector>

#include "TextureTestSupport.h"
#include "VideoTestSupport.h"
#include "engine/core/ClassManager.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend/TextureManager.h"
#include "engine/rend/VideoTextureHandler.h"

namespace orka::tes2::test {

namespace {

using platform::SyntheticVideoRecord;
using platform::VIDEO_COPY_32;
using platform::VIDEO_COPY_565;
using platform::VIDEO_COPY_ALL;

std::vector<uint32_t> copyModes() {
  std::vector<uint32_t> modes;
  for (const SyntheticVideoRecord::Copy& c : platform::syntheticVideoRecord().copies) modes.push_back(c.mode);
  return modes;
}

// Asks for the frame texture the way the renderer does, which advances one frame.
void advance(VideoTexture* texture, int frames = 1) {
  for (int i = 0; i < frames; ++i) ASSERT_NE(texture->getProxiedTexture(), nullptr);
}

}  // namespace

TEST(VideoStreamTest, CopiesAreClippedToTheMemory) {
  platform::setVideoBackend(platform::VideoBackend::Synthetic, {320, 240, 5, 30});
  platform::IVideo* video = platform::openVideo("a.bik");
  ASSERT_NE(video, nullptr);
  std::vector<uint32_t> memory(100 * 50, 0xDEADBEEF);
  EXPECT_FALSE(video->copyFrame(memory.data(), 400, 50, 0, 0, VIDEO_COPY_32)) << "nothing decoded yet";
  ASSERT_TRUE(video->decode());
  EXPECT_FALSE(video->copyFrame(memory.data(), 400, 50, 0, 0, 0x40)) << "unknown mode";
  EXPECT_FALSE(video->copyFrame(memory.data(), 0, 50, 0, 0, VIDEO_COPY_32)) << "no pitch";
  ASSERT_TRUE(video->copyFrame(memory.data(), 400, 50, 90, 45, VIDEO_COPY_32 | VIDEO_COPY_ALL));
  int written = 0;
  for (uint32_t v : memory) written += v != 0xDEADBEEF;
  EXPECT_EQ(written, 10 * 5);
  EXPECT_EQ(memory[49 * 100 + 99] & 0xFFFFFF, platform::syntheticPixel(1, 9, 4));
  platform::closeVideo(video);
  platform::setVideoBackend(platform::VideoBackend::Auto);
}

TEST_F(VideoTest, FrameTextureIsThePowerOfTwoAboveTheVideo) {
  useSynthetic({320, 240, 30, 30});
  VideoTexture* texture = load("movies/intro.bik");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getVideoWidth(), 320u);
  EXPECT_EQ(texture->getVideoHeight(), 240u);
  EXPECT_EQ(texture->getWidth(), 512u);
  EXPECT_EQ(texture->getHeight(), 256u);
  EXPECT_EQ(texture->getFormat(), TF_XRGB_8888);
  EXPECT_EQ(texture->getUsage(), 66u);
  EXPECT_EQ(texture->getLevelCount(), 1u);
  TextureLock lock;
  EXPECT_FALSE(texture->lock(nullptr, TF_XRGB_8888, 0, lock, 0));
  // Opening decoded and copied frame 1 and moved on to frame 2.
  EXPECT_EQ(framePixel(texture, 10, 20), platform::syntheticPixel(1, 10, 20));
  EXPECT_EQ(framePixel(texture, 319, 239), platform::syntheticPixel(1, 319, 239));
  EXPECT_FLOAT_EQ(texture->getProgress(), 2.0f / 30.0f);
  advance(texture);
  EXPECT_EQ(framePixel(texture, 10, 20), platform::syntheticPixel(2, 10, 20));
  // Beyond the video the texture is left alone.
  EXPECT_EQ(framePixel(texture, 400, 20), 0u);
  texture->release();
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 1);
}

TEST_F(VideoTest, DurationIsWholeSecondsOfFrames) {
  struct Case {
    uint32_t frames, rate, ms;
  };
  for (Case c : {Case{30, 30, 1000}, Case{45, 30, 1000}, Case{50, 25, 2000}, Case{10, 30, 0}}) {
    useSynthetic({64, 64, c.frames, c.rate});
    VideoTexture* texture = load("a.bik");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getDurationMs(), c.ms) << c.frames << " frames at " << c.rate;
    texture->release();
  }
}

TEST_F(VideoTest, ProgressReachesOneAtTheLastFrameThenTheVideoStartsAgain) {
  useSynthetic({64, 64, 4, 30});
  VideoTexture* texture = load("a.bik");
  ASSERT_NE(texture, nullptr);
  advance(texture, 2);
  EXPECT_FLOAT_EQ(texture->getProgress(), 1.0f);
  advance(texture);
  EXPECT_FLOAT_EQ(texture->getProgress(), 0.25f);
  texture->release();
}

TEST_F(VideoTest, BindingThroughTheStateCacheAdvancesOnce) {
  useSynthetic({64, 64, 30, 30});
  VideoTexture* texture = load("a.bik");
  ASSERT_NE(texture, nullptr);
  int decoded = platform::syntheticVideoRecord().decoded;
  EXPECT_TRUE(RenderStateCache::setTextureDirect(0, texture));
  EXPECT_EQ(platform::syntheticVideoRecord().decoded, decoded + 1);
  EXPECT_EQ(framePixel(texture, 3, 4), platform::syntheticPixel(2, 3, 4));
  RenderStateCache::setTextureDirect(0, nullptr);
  texture->release();
}

TEST_F(VideoTest, FramesThatAreNotDueAreNotDecoded) {
  useSynthetic({64, 64, 30, 1});
  platform::setVideoFreeRunning(false);
  VideoTexture* texture = load("a.bik");
  ASSERT_NE(texture, nullptr);
  // Frame 1 is due at once, frame 2 only a second later.
  advance(texture, 3);
  EXPECT_EQ(platform::syntheticVideoRecord().decoded, 1);
  EXPECT_FLOAT_EQ(texture->getProgress(), 2.0f / 30.0f);
  texture->release();
}

TEST_F(VideoTest, FifteenSlowFramesSwitchTo565OnceAndCopyThreeFramesWhole) {
  useSynthetic({320, 240, 100, 30});
  VideoTexture* texture = load("a.bik");
  ASSERT_NE(texture, nullptr);
  // Reports while the first frames are still copied whole do not count.
  for (int i = 0; i < 20; ++i) texture->control(c_videoSlowFrame);
  advance(texture, 2);
  EXPECT_EQ(copyModes(), (std::vector<uint32_t>{VIDEO_COPY_32 | VIDEO_COPY_ALL, VIDEO_COPY_32 | VIDEO_COPY_ALL,
                                                VIDEO_COPY_32 | VIDEO_COPY_ALL}));
  EXPECT_EQ(texture->getFormat(), TF_XRGB_8888);

  for (int i = 0; i < 14; ++i) texture->control(c_videoSlowFrame);
  EXPECT_EQ(texture->getFormat(), TF_XRGB_8888);
  texture->control(c_videoSlowFrame);
  EXPECT_EQ(texture->getFormat(), TF_RGB_565);
  EXPECT_EQ(texture->getBitsPerPixel(), 16u);
  EXPECT_EQ(texture->getWidth(), 512u);
  EXPECT_EQ(latestVideoFrameFormat(), TF_XRGB_8888);

  platform::clearSyntheticVideoRecord();
  advance(texture, 4);
  EXPECT_EQ(latestVideoFrameFormat(), TF_RGB_565);
  EXPECT_EQ(copyModes(), (std::vector<uint32_t>{VIDEO_COPY_565 | VIDEO_COPY_ALL, VIDEO_COPY_565 | VIDEO_COPY_ALL,
                                                VIDEO_COPY_565 | VIDEO_COPY_ALL, VIDEO_COPY_565}));
  uint32_t frame = platform::syntheticVideoRecord().copies.back().frame;
  uint32_t rgb = platform::syntheticPixel(frame, 7, 9);
  uint32_t packed = ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x1F);
  EXPECT_EQ(framePixel(texture, 7, 9), packed);

  // Once at 16 bits, further reports change nothing.
  for (int i = 0; i < 30; ++i) texture->control(c_videoSlowFrame);
  EXPECT_EQ(texture->getFormat(), TF_RGB_565);
  texture->release();
}

TEST_F(VideoTest, SwitchSaysWhenTheOldFrameTextureIsStillHeld) {
  useSynthetic({64, 64, 100, 30});
  VideoTexture* texture = load("a.bik");
  ASSERT_NE(texture, nullptr);
  advance(texture, 2);
  ITexture2D* old = texture->frameTexture();
  old->addRef();
  for (int i = 0; i < 15; ++i) texture->control(c_videoSlowFrame);
  EXPECT_EQ(countLog("bink texture refCnt:1"), 1);
  EXPECT_NE(texture->frameTexture(), old);
  old->release();
  texture->release();
}

TEST_F(VideoTest, ControlSetsTheVolumeWithinItsRangeAndPausesOnce) {
  useSynthetic({64, 64, 100, 30});
  VideoTexture* texture = load("a.bik");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(platform::syntheticVideoRecord().volume, 0);
  struct Case {
    float value;
    int32_t volume;
  };
  for (Case c : {Case{0.0f, 100}, Case{2.0f, 65535}, Case{0.5f, 32767}, Case{-3.0f, 100}, Case{1.0f, 65535}}) {
    texture->control(c.value);
    advance(texture);
    EXPECT_EQ(platform::syntheticVideoRecord().volume, c.volume) << c.value;
  }
  texture->control(c_videoPause);
  EXPECT_TRUE(platform::syntheticVideoRecord().paused);
  advance(texture);
  EXPECT_FALSE(platform::syntheticVideoRecord().paused);
  texture->setSound(false);
  EXPECT_FALSE(platform::syntheticVideoRecord().soundOn);
  texture->release();
}

TEST_F(VideoTest, FilesThatDoNotOpenGiveNoTexture) {
  platform::setVideoBackend(platform::VideoBackend::Nothing);
  EXPECT_EQ(load("movies/intro.bik"), nullptr);
  EXPECT_EQ(countLog("couldn't open video movies/intro.bik: no video decoder"), 1);
  // A music name opens nothing until its stream starts.
  VideoTexture* music = load("data/music/menu.bik");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isMusic());
  EXPECT_EQ(music->getProxiedTexture(), nullptr);
  EXPECT_EQ(music->getFormat(), TF_XRGB_8888);
  EXPECT_EQ(music->getWidth(), 0u);
  // Its stream does not open either: said once, not again at each later frame's start.
  for (int frame = 0; frame < 3; ++frame) music->setSound(true);
  EXPECT_EQ(countLog("couldn't open video data/music/menu.bik: no video decoder"), 1);
  music->release();
}

TEST_F(VideoTest, WithoutARendererTheVideoFailsToLoad) {
  useSynthetic({64, 64, 10, 30});
  renderer->release();
  renderer = new PCDX8Renderer();  // not started: creates no textures
  EXPECT_EQ(load("a.bik"), nullptr);
  EXPECT_EQ(platform::syntheticVideoRecord().closed, platform::syntheticVideoRecord().opened);
}

TEST_F(VideoTest, HandlerIsRegisteredByItsModuleAndDescribesFiles) {
  IClassManager* registry = createClassManager();
  IModule* module = createBinkTextureModule();
  registry->registerModule(module);
  module->release();
  auto* handler = static_cast<ITextureHandler*>(registry->createInstance(510008, IID_ITextureHandler, nullptr));
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->getExtension(), "BIK");
  EXPECT_TRUE(handler->canLoad());
  EXPECT_FALSE(handler->canSave());
  auto* loader = queryAs<ITextureFileLoader>(handler, IID_ITextureFileLoader);
  ASSERT_NE(loader, nullptr);

  useSynthetic({320, 240, 10, 30});
  ITextureDescription* description = loader->describeFile("a.bik");
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->getType(), IID_ITexture2D);
  EXPECT_EQ(description->getWidth(), 320u);
  EXPECT_EQ(description->getHeight(), 240u);
  EXPECT_EQ(description->getLevelCount(), 1u);
  description->release();
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 1);

  ITexture* texture = loader->loadFile("a.bik");
  ASSERT_NE(texture, nullptr);
  EXPECT_NE(queryAs<IVideoTexture>(texture, IID_IVideoTexture), nullptr);
  EXPECT_NE(queryAs<ITextureProxy>(texture, IID_ITextureProxy), nullptr);
  texture->release();
  handler->release();
  registry->release();
}

TEST_F(VideoTest, TextureManagerPlaysVideosOrFallsBackToItsDefault) {
  DiskFiles files;
  files.mkdir("movies");
  files.mkdir("texture");
  files.write("movies/intro.bik", "frames");
  files.write("texture/defaultTexture.dds", ddsHeader(4, 4, 1, nullptr, 32) + std::string(64, '\x7f'));
  auto* manager = new TextureManager();
  for (ITextureHandler* handler : {static_cast<ITextureHandler*>(new VideoTextureHandler()),
                                   static_cast<ITextureHandler*>(new DdsHandler())}) {
    manager->addHandler(handler);
    handler->release();
  }

  useSynthetic({320, 240, 10, 30});
  ITexture* video = manager->getTexture("movies/intro.bik");
  ASSERT_NE(video, nullptr);
  EXPECT_NE(queryAs<IVideoTexture>(video, IID_IVideoTexture), nullptr);
  video->release();

  manager->unloadAll();
  platform::setVideoBackend(platform::VideoBackend::Nothing);
  ITexture* fallback = manager->getTexture("movies/intro.bik");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(queryAs<IVideoTexture>(fallback, IID_IVideoTexture), nullptr);
  EXPECT_EQ(queryAs<ITexture2D>(fallback, IID_ITexture2D)->getWidth(), 4u);
  // The manager names the file with its handler's extension.
  EXPECT_EQ(countLog("couldn't open video movies/intro.BIK: no video decoder"), 1);
  fallback->release();
  manager->release();
}

}  // namespace orka::tes2::test
