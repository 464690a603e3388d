// Full-screen movies, played one after another from the display's queue: each
// new movie frame is drawn as a screen quad over the whole display mode, and a
// key press ends a movie once its skip time has passed.
#include <string>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/IVideoTexture.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/VertexWriter.h"
#include "platform/d3d8/D3D8Types.h"
#include "platform/sys/Thread.h"

namespace orka::ks {

using namespace tes2;
using namespace orka::d3d8;

namespace {

constexpr float c_noMovieFrameYet = 4711.0f;
constexpr float c_slowMovieFrame = 0.035f;
constexpr VertexFormat c_movieVertexFormat = VFTransformed | VFDiffuse | VFTex0Size2;  // 1092
constexpr uint32_t c_movieVertexBytes = 28;
constexpr PrimitiveType c_triangleList = 4;

float s_lastMoviePosition = c_noMovieFrameYet;
bool s_movieSkipKeyPressed = false;

float now() { return static_cast<float>(io::getSystemTime()); }

void setVSync(bool on) {
  if (gRenderer) gRenderer->setVSyncEnabled(on, false);
}

IVideoTexture* videoOf(const MovieEntry& entry) { return queryAs<IVideoTexture>(entry.texture, IID_IVideoTexture); }

}  // namespace

void GameDisplay::setMovieSkipKeyPressed(bool pressed) { s_movieSkipKeyPressed = pressed; }
bool GameDisplay::isMovieSkipKeyPressed() { return s_movieSkipKeyPressed; }

void GameDisplay::playBink(const std::string& path, float skipTime) {
  Setup* setup = app();
  if (setup && !setup->displayActive) return;
  if (!movieQueue.empty() && movieQueue.front().path == path) return;
  if (!io::g_fileManager || !io::g_fileManager->exists(path)) return;
  movieQueue.push_back({path, nullptr, skipTime});
}

// Releases and unloads the front movie; the last one turns vertical sync off again.
static void endFrontMovie(std::list<MovieEntry>& queue) {
  MovieEntry& entry = queue.front();
  if (entry.texture) {
    entry.texture->release();
    if (gTextureManager) gTextureManager->unload(entry.path);
  }
  queue.pop_front();
  if (queue.empty()) setVSync(false);
}

bool GameDisplay::drawBinkMovie() {
  float frameStart = now();
  Setup* setup = app();
  if (movieQueue.empty() || (setup && !setup->displayActive) || !gRenderer) return false;
  MovieEntry& entry = movieQueue.front();
  if (displayLost) {
    if (IVideoTexture* video = videoOf(entry)) video->control(c_videoPause);
    return false;
  }
  if (fullScreen && !gRenderer->getVSyncEnabled()) {
    setVSync(true);
    platform::sleepMs(500);
    frameStart = now();
  }

  if (!entry.texture) {
    s_movieSkipKeyPressed = false;
    entry.texture = openMovieTexture ? openMovieTexture(entry.path)
                    : gTextureManager ? gTextureManager->getTexture(entry.path)
                                      : nullptr;
    if (!videoOf(entry)) {
      if (entry.texture) entry.texture->release();
      entry.texture = nullptr;
      movieQueue.pop_front();
      if (movieQueue.empty()) setVSync(false);
      return true;
    }
    entry.skipTime += now();
  }
  IVideoTexture* video = videoOf(entry);
  IKsMenu* menu = loadingMenu ? loadingMenu : setup ? setup->menu.get() : nullptr;
  if (menu) video->control(menu->getVolumePercent() * 0.01f);

  // Taking the view advances the movie to its due frame.
  auto* proxy = queryAs<ITextureProxy>(entry.texture, IID_ITextureProxy);
  ITexture* frame = proxy ? proxy->getProxiedTexture() : nullptr;
  if (!frame) {
    // Nothing can be drawn of this movie.
    ORKA_LOG(DTError) << "error texture proxy on bink";
    endFrontMovie(movieQueue);
    return true;
  }

  const float position = video->getProgress();
  if (position == s_lastMoviePosition) return true;
  s_lastMoviePosition = position;
  if (position >= 1.0f) {
    endFrontMovie(movieQueue);
    return true;
  }

  const DisplayMode* mode = gRenderer->getDisplayMode();
  const uint32_t width = mode ? mode->width : 800, height = mode ? mode->height : 600;
  if (!movieVertexBlock) {
    gRenderer->beginBlockCluster("binkVertexBlock", 0, 0, "");
    movieVertexBlock = gRenderer->createVertexBlock(BUDynamic, c_movieVertexFormat, 6);
    gRenderer->endBlockCluster();
    if (!movieVertexBlock) return true;
    void* data = nullptr;
    if (!movieVertexBlock->lock(&data, 0, 6 * c_movieVertexBytes) || !data) {
      // Try again with a new block at the next frame.
      ORKA_LOG(DTError) << "could not lock vb";
      releaseMovieVertexBlock();
      s_lastMoviePosition = c_noMovieFrameYet;
      return true;
    }
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const uint32_t textureWidth = video->getWidth(), textureHeight = video->getHeight();
    const float u = textureWidth ? static_cast<float>(video->getVideoWidth()) / static_cast<float>(textureWidth) : 1.0f;
    const float v =
        textureHeight ? static_cast<float>(video->getVideoHeight()) / static_cast<float>(textureHeight) : 1.0f;
    const float corners[6][4] = {{0, 0, 0, 0}, {w, 0, u, 0}, {w, h, u, v}, {0, 0, 0, 0}, {w, h, u, v}, {0, h, 0, v}};
    auto* out = static_cast<uint8_t*>(data);
    for (const auto& c : corners) {
      putVertexFloat(out, c[0]);
      putVertexFloat(out, c[1]);
      putVertexFloat(out, 0.0f);
      putVertexFloat(out, 1.0f);
      putVertexWord(out, 0xFFFFFFFFu);
      putVertexFloat(out, c[2]);
      putVertexFloat(out, c[3]);
    }
    movieVertexBlock->unlock(true);
  }

  gRenderer->setViewport(0, 0, width, height);
  gRenderer->clear(CFTarget | CFDepth, fogColorVec, 1.0f, 0);
  gRenderer->beginScene();
  if (displayLost) return true;
  RenderStateCache::pushStates();
  RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  rend::setTextureStageColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  RenderStateCache::setAlphaBlendEnable(false);
  RenderStateCache::setAlphaTestEnable(false);
  rend::setTextureStageAlphaOp(0, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  RenderStateCache::setTexture(0, frame);
  gRenderer->setVertexBlock(movieVertexBlock, 0);
  gRenderer->drawPrimitive(c_triangleList, 0, 2);
  RenderStateCache::popStates();
  gRenderer->endScene();
  gRenderer->present();

  if (entry.skipTime <= now() && s_movieSkipKeyPressed) {
    endFrontMovie(movieQueue);
    return true;
  }
  s_movieSkipKeyPressed = false;
  if (now() - frameStart > c_slowMovieFrame) video->control(c_videoSlowFrame);
  return true;
}

}  // namespace orka::ks
