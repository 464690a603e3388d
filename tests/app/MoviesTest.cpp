// Movies from the display's queue on the synthetic video backend and the
// renderer on the headless device, on a controlled clock.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/MenuApplication.h"
#include "app/Setup.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IVideoTexture.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/VideoTextureHandler.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "platform/sys/Path.h"
#include "platform/video/VideoApi.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

using namespace tes2;
using namespace tes2::io;

double g_now = 0.0;
double controlledClock() { return g_now; }

std::vector<std::string> g_errors;
void keepError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
               const std::string&) {
  // The first movie texture of the process reports once that no sound device
  // takes the movie's sound; which test opens it first depends on the order.
  if (message != "couldn't set bink sound") g_errors.push_back(message);
}

// A movie texture of the video texture handler that records its control calls;
// taking its view may cost time, as decoding a frame does.
class RecordingMovie final : public RefCounted<IVideoTexture, ITextureProxy> {
 public:
  explicit RecordingMovie(IVideoTexture* inner, bool hasView) : m_inner(inner), m_hasView(hasView) {}
  ~RecordingMovie() override {
    m_inner->release();
    if (released) *released = true;
  }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_ITextureProxy) return m_hasView ? static_cast<ITextureProxy*>(this) : nullptr;
    if (iid == IID_IBase || iid == IID_ITexture || iid == IID_ITexture2D || iid == IID_IVideoTexture)
      return static_cast<IVideoTexture*>(this);
    return nullptr;
  }
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override { return m_inner->getFormat(); }
  uint32_t getUsage() override { return m_inner->getUsage(); }
  int32_t getPriority() override { return 0; }
  void setPriority(int32_t) override {}
  uint32_t getLevelCount() override { return 1; }
  int32_t updateLevelOfDetail() override { return -1; }
  bool lock(const TextureRect*, TextureFormat, uint32_t, TextureLock&, uint32_t) override { return false; }
  bool unlock(uint32_t) override { return false; }
  uint32_t getWidth() override { return m_inner->getWidth(); }
  uint32_t getHeight() override { return m_inner->getHeight(); }
  uint32_t getBitsPerPixel() override { return m_inner->getBitsPerPixel(); }
  uint32_t getDurationMs() override { return m_inner->getDurationMs(); }
  uint32_t getVideoWidth() override { return m_inner->getVideoWidth(); }
  uint32_t getVideoHeight() override { return m_inner->getVideoHeight(); }
  float getProgress() override { return m_inner->getProgress(); }
  void setSound(bool on) override { m_inner->setSound(on); }
  void control(float value) override {
    controls.push_back(value);
    m_inner->control(value);
  }
  ITexture* getProxiedTexture() override {
    g_now += decodeSeconds;
    return queryAs<ITextureProxy>(m_inner, IID_ITextureProxy)->getProxiedTexture();
  }

  std::vector<float> controls;
  double decodeSeconds = 0.0;
  bool* released = nullptr;

 private:
  IVideoTexture* m_inner;
  bool m_hasView;
};

class Movies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    folder.emplace(dir.str());
    std::filesystem::create_directories("movies");
    for (const char* name : {"movies/a.bik", "movies/b.bik", "movies/c.bik"}) std::ofstream(name) << "movie";
    fileSystem = new Win32FileSystem();
    manager = new FileManager();
    manager->setFileSystem(fileSystem);
    previous = g_fileManager;
    g_fileManager = manager;
    io::setSystemTimeSource(controlledClock);
    g_now += 100.0;
    platform::setVideoBackend(platform::VideoBackend::Synthetic, {320, 240, 300, 30});
    platform::setVideoFreeRunning(true);
    platform::clearSyntheticVideoRecord();
    control = d3d8::installHeadlessDirect3D();
    display.fullScreen = false;
    display.openMovieTexture = [this](const std::string& path) -> ITexture* {
      VideoTextureHandler handler;
      auto* inner = static_cast<IVideoTexture*>(handler.loadFile(path));
      if (!inner) return nullptr;
      movie = new RecordingMovie(inner, withView);
      movie->decodeSeconds = decodeSeconds;
      movie->released = &movieReleased;
      return movie;
    };
  }
  void start(bool windowed = true) {
    renderer = new PCDX8Renderer();
    ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, uint8_t(windowed ? 1 : 0)}, nullptr));
    RenderStateCache::init();
  }
  void TearDown() override {
    while (!display.movieQueue.empty()) {
      if (display.movieQueue.front().texture) display.movieQueue.front().texture->release();
      display.movieQueue.pop_front();
    }
    display.setDisplayLost(true);
    display.releaseResources();
    if (renderer) renderer->release();
    setDebugHandler(DTError, nullptr);
    d3d8::setDirect3DBackend(nullptr);
    platform::setVideoFreeRunning(false);
    platform::setVideoBackend(platform::VideoBackend::Auto);
    io::setSystemTimeSource(nullptr);
    g_fileManager = previous;
    manager->release();
    fileSystem->release();
    folder.reset();
    orka::platform::clearPathCache();
  }

  orka::test::TempDir dir{"movies"};
  std::optional<InFolder> folder;
  Win32FileSystem* fileSystem = nullptr;
  FileManager* manager = nullptr;
  IFileManager* previous = nullptr;
  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer = nullptr;
  ks::Setup setup;
  GameDisplay& display = *setup.display;
  RecordingMovie* movie = nullptr;
  bool movieReleased = false;
  bool withView = true;
  double decodeSeconds = 0.0;
};

TEST_F(Movies, AMovieQueuedTwiceInARowPlaysOnce) {
  display.playBink("movies/a.bik", 0.0f);
  display.playBink("movies/a.bik", 0.0f);
  display.playBink("movies/missing.bik", 0.0f);
  ASSERT_EQ(display.movieQueue.size(), 1u);
  display.playBink("movies/b.bik", 0.0f);
  display.playBink("movies/a.bik", 0.0f);  // the front one's twin, though not the last queued
  EXPECT_EQ(display.movieQueue.size(), 2u);
  display.movieQueue.pop_front();  // played
  display.playBink("movies/a.bik", 0.0f);
  EXPECT_EQ(display.movieQueue.size(), 2u);
  setup.displayActive = false;
  display.playBink("movies/c.bik", 0.0f);
  EXPECT_EQ(display.movieQueue.size(), 2u);
}

// The menus' "PlayIntro" reaches the display through the application; with
// the display off the movie is not queued.
TEST_F(Movies, TheMenusIntroMovieIsQueuedOnTheDisplay) {
  SetupMenuApplication application(setup);
  application.playMovie("movies/a.bik");
  ASSERT_EQ(display.movieQueue.size(), 1u);
  EXPECT_EQ(display.movieQueue.front().path, "movies/a.bik");
  setup.displayActive = false;
  application.playMovie("movies/b.bik");
  EXPECT_EQ(display.movieQueue.size(), 1u);
}

TEST_F(Movies, TheQuadCoversTheModeWithTheMoviesPartOfTheTexture) {
  start();
  display.playBink("movies/a.bik", 0.0f);
  // The last position is process-wide: a first frame at another movie's last position waits one frame.
  for (int i = 0; i < 2 && !display.movieVertexBlock; ++i) EXPECT_TRUE(display.drawBinkMovie());
  IVertexBlock* block = display.movieVertexBlock;
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->getFormat(), 1092u);
  EXPECT_EQ(block->getStride(), 28u);
  void* data = nullptr;
  ASSERT_TRUE(block->lock(&data, 0, 6 * 28));
  const float wanted[6][4] = {{0, 0, 0, 0},           {800, 0, 0.625f, 0},  {800, 600, 0.625f, 0.9375f},
                              {0, 0, 0, 0},           {800, 600, 0.625f, 0.9375f}, {0, 600, 0, 0.9375f}};
  const auto* bytes = static_cast<const uint8_t*>(data);
  auto field = [&](int vertex, int index) {
    const uint32_t bits = getLE32(bytes + vertex * 28 + index * 4);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(field(i, 0), wanted[i][0]) << i;
    EXPECT_EQ(field(i, 1), wanted[i][1]) << i;
    EXPECT_EQ(field(i, 2), 0.0f) << i;
    EXPECT_EQ(field(i, 3), 1.0f) << i;
    EXPECT_EQ(getLE32(bytes + i * 28 + 16), 0xFFFFFFFFu) << i;
    EXPECT_EQ(field(i, 5), wanted[i][2]) << i;
    EXPECT_EQ(field(i, 6), wanted[i][3]) << i;
  }
  block->unlock(false);
  const std::vector<std::string> calls = control->calls;
  bool drawn = false;
  for (const std::string& c : calls) drawn = drawn || c.rfind("DrawPrimitive(4, 0, 2", 0) == 0;
  EXPECT_TRUE(drawn);
}

TEST_F(Movies, KeysBeforeTheSkipTimeAreForgottenTheNextEndsTheMovie) {
  start();
  display.playBink("movies/a.bik", 5.0f);
  const double begin = g_now;
  ASSERT_TRUE(display.drawBinkMovie());
  for (double t : {0.5, 2.0, 4.9}) {
    g_now = begin + t;
    GameDisplay::setMovieSkipKeyPressed(true);
    EXPECT_TRUE(display.drawBinkMovie());
    EXPECT_EQ(display.movieQueue.size(), 1u) << t;
  }
  g_now = begin + 5.1;
  EXPECT_TRUE(display.drawBinkMovie());  // the key of 4.9 s was forgotten
  EXPECT_EQ(display.movieQueue.size(), 1u);
  GameDisplay::setMovieSkipKeyPressed(true);
  EXPECT_TRUE(display.drawBinkMovie());
  EXPECT_TRUE(display.movieQueue.empty());
  EXPECT_TRUE(movieReleased);
  EXPECT_FALSE(display.drawBinkMovie());
}

TEST_F(Movies, ASlowFrameIsReportedAndAFastOneIsNot) {
  start();
  decodeSeconds = 0.040;
  display.playBink("movies/a.bik", 0.0f);
  display.drawBinkMovie();
  display.drawBinkMovie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->controls.back(), 4711.0f);
  movie->decodeSeconds = 0.030;
  movie->controls.clear();
  display.drawBinkMovie();
  display.drawBinkMovie();
  for (float c : movie->controls) EXPECT_NE(c, 4711.0f);
}

TEST_F(Movies, TheEndReleasesTheMovieAndTurnsVerticalSyncOff) {
  platform::setVideoBackend(platform::VideoBackend::Synthetic, {320, 240, 3, 30});
  start(false);
  display.fullScreen = true;
  renderer->setVSyncEnabled(false, false);
  ASSERT_FALSE(renderer->getVSyncEnabled());
  display.playBink("movies/a.bik", 100.0f);
  int frames = 0;
  while (!display.movieQueue.empty() && frames < 10) {
    EXPECT_TRUE(display.drawBinkMovie());
    if (!display.movieQueue.empty()) {
      EXPECT_TRUE(renderer->getVSyncEnabled());
    }
    ++frames;
  }
  EXPECT_TRUE(display.movieQueue.empty());
  EXPECT_TRUE(movieReleased);
  EXPECT_EQ(platform::syntheticVideoRecord().closed, 1);
  EXPECT_FALSE(renderer->getVSyncEnabled());
}

TEST_F(Movies, WithoutATextureViewTheMovieEnds) {
  start();
  withView = false;
  setDebugHandler(DTError, keepError);
  g_errors.clear();
  display.playBink("movies/a.bik", 0.0f);
  display.playBink("movies/b.bik", 0.0f);
  EXPECT_TRUE(display.drawBinkMovie());
  ASSERT_EQ(display.movieQueue.size(), 1u);
  EXPECT_EQ(display.movieQueue.front().path, "movies/b.bik");
  EXPECT_EQ(g_errors, std::vector<std::string>{"error texture proxy on bink"});
}

TEST_F(Movies, AFailedQuadLockDropsTheBlockAndTriesAgainNextFrame) {
  start();
  setDebugHandler(DTError, keepError);
  g_errors.clear();
  display.playBink("movies/a.bik", 0.0f);
  control->failNext("Lock", d3d8::D3DERR_INVALIDCALL);
  for (int i = 0; i < 2 && g_errors.empty(); ++i) EXPECT_TRUE(display.drawBinkMovie());
  EXPECT_EQ(g_errors, std::vector<std::string>{"could not lock vb"});
  EXPECT_EQ(display.movieVertexBlock, nullptr);
  const size_t from = control->calls.size();
  EXPECT_TRUE(display.drawBinkMovie());
  EXPECT_NE(display.movieVertexBlock, nullptr);
  EXPECT_FALSE(control->callsFrom(from, "DrawPrimitive(4, 0, 2").empty());
  EXPECT_EQ(display.movieQueue.size(), 1u);
}

TEST_F(Movies, ALostDisplayPausesTheMovie) {
  start();
  display.playBink("movies/a.bik", 0.0f);
  display.drawBinkMovie();
  display.displayLost = true;
  EXPECT_FALSE(display.drawBinkMovie());
  EXPECT_EQ(movie->controls.back(), 8711.0f);
  display.displayLost = false;
}

}  // namespace
}  // namespace orka::ks
