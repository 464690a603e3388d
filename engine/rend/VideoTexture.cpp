#include "engine/rend/VideoTexture.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Debug.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/MusicStream.h"
#include "platform/sys/Time.h"
#include "platform/video/VideoApi.h"

namespace orka::tes2 {

Hook<platform::IDirectSound8* (*)()> g_videoSoundOutput{"g_videoSoundOutput"};

namespace {

constexpr int c_copyAllFrames = 3;
constexpr int c_slowFrameLimit = 15;
constexpr uint32_t c_frameTextureUsage = 66;

std::atomic<TextureFormat> s_latestFrameFormat{TF_XRGB_8888};
bool s_soundOutputUnchosen = true;

uint32_t nextPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

double nowSeconds() { return platform::counterSeconds(); }

// The sound output is handed to the video layer once, by the first texture that opens.
void chooseSoundOutput() {
  if (!s_soundOutputUnchosen) return;
  s_soundOutputUnchosen = false;
  platform::IDirectSound8* output = g_videoSoundOutput ? g_videoSoundOutput() : nullptr;
  // A game without a sound device plays its movies silent, as it does the rest.
  if (!output) {
    ORKA_LOG(DTLog) << "videos play without sound: no sound device";
    return;
  }
  if (!platform::setVideoSoundOutput(output)) ORKA_LOG(DTError) << "couldn't set bink sound";
}

platform::IVideo* openStream(const std::string& name) {
  std::string reason;
  platform::IVideo* video = platform::openVideo(name, &reason);
  // The game goes on without the movie or music: a line in the log, not an error box.
  if (!video) ORKA_LOG(DTLog) << "couldn't open video " << name << ": " << reason;
  return video;
}

}  // namespace

TextureFormat latestVideoFrameFormat() { return s_latestFrameFormat; }

VideoTexture::~VideoTexture() {
  if (music_stream::owner() == this) music_stream::stop();
  closeVideo();
  releaseFrameTexture();
}

bool VideoTexture::open(const std::string& fileName) {
  if (music_stream::owner() == this) music_stream::stop();
  closeVideo();
  releaseFrameTexture();
  m_name = fileName;
  m_musicFailed = false;
  chooseSoundOutput();
  if (fileName.find("music/") != std::string::npos) {
    m_music = true;
    return true;
  }
  if (!(m_video = openStream(fileName))) return false;
  m_slowFrames = c_slowFrameLimit;
  m_lastSlowReport = 0.0;
  m_frameFormat = TF_XRGB_8888;
  m_copyMode = platform::VIDEO_COPY_32;
  m_frameNumber = m_video->frameNumber();
  if (!createFrameTexture()) return false;
  m_copyAllCountdown = c_copyAllFrames;
  advance();
  return true;
}

IBase* VideoTexture::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_ITexture:
    case IID_ITexture2D:
    case IID_IVideoTexture: return static_cast<IVideoTexture*>(this);
    case IID_ITextureProxy: return static_cast<ITextureProxy*>(this);
    default:
      // Any other view is the frame texture's, reached the way the renderer binds it.
      if (!m_frame) return nullptr;
      advance();
      return m_frame ? m_frame->queryInterface(iid) : nullptr;
  }
}

ITexture* VideoTexture::getProxiedTexture() {
  if (!m_frame) return nullptr;
  advance();
  return m_frame;
}

TextureFormat VideoTexture::getFormat() { return m_frame ? m_frame->getFormat() : TF_XRGB_8888; }
uint32_t VideoTexture::getUsage() { return m_frame ? m_frame->getUsage() : 0; }
uint32_t VideoTexture::getWidth() { return m_frame ? m_frame->getWidth() : 0; }
uint32_t VideoTexture::getHeight() { return m_frame ? m_frame->getHeight() : 0; }
uint32_t VideoTexture::getBitsPerPixel() { return m_frame ? m_frame->getBitsPerPixel() : 0; }

uint32_t VideoTexture::getDurationMs() {
  if (!m_video || m_video->frameRateNumerator() == 0) return 0;
  // Whole seconds: the frame count is divided by the rate before scaling.
  uint64_t seconds = uint64_t(m_video->frameCount()) * m_video->frameRateDenominator() / m_video->frameRateNumerator();
  return uint32_t(seconds * 1000);
}

uint32_t VideoTexture::getVideoWidth() { return m_video ? m_video->width() : 0; }
uint32_t VideoTexture::getVideoHeight() { return m_video ? m_video->height() : 0; }

float VideoTexture::getProgress() {
  if (!m_video || m_video->frameCount() == 0) return 0.0f;
  return float(m_frameNumber.load()) / float(m_video->frameCount());
}

void VideoTexture::setSound(bool on) {
  if (!m_music) {
    if (m_video) m_video->setSoundOn(on);
    return;
  }
  if (on) {
    startMusic();
  } else if (music_stream::owner() == this) {
    music_stream::stop();
    closeVideo();
  }
}

void VideoTexture::control(float value) {
  if (value == c_videoSlowFrame) {
    reportSlowFrame();
  } else if (value == c_videoPause) {
    // A music stream belongs to its thread; only videos pause.
    if (m_video && !m_music) {
      m_video->pause(true);
      m_paused = true;
    }
  } else {
    float scaled = std::clamp(value * 65535.0f, 100.0f, 65535.0f);
    m_volume = scaled == scaled ? int32_t(scaled) : 100;
  }
}

void VideoTexture::advance() {
  s_latestFrameFormat = m_frameFormat;
  if (!m_video) return;
  if (m_paused) {
    m_video->pause(false);
    m_paused = false;
  }
  m_video->setVolume(m_volume);
  if (m_video->wait()) return;
  m_video->decode();
  if (!m_music) {
    TextureLock lock;
    if (!m_frame || !m_frame->lock(nullptr, m_frameFormat, 0, lock, 0)) return;
    uint32_t mode = m_copyMode;
    if (m_copyAllCountdown > 0) {
      mode |= platform::VIDEO_COPY_ALL;
      --m_copyAllCountdown;
    }
    m_video->copyFrame(lock.data, lock.pitch, m_frame->getHeight(), 0, 0, mode);
    m_frame->unlock(0);
  }
  m_video->nextFrame();
  m_frameNumber = m_video->frameNumber();
}

void VideoTexture::pumpMusic() {
  if (!m_video) return;
  m_video->setVolume(m_volume);
  if (m_video->wait()) return;
  m_video->decode();
  m_video->nextFrame();
  m_frameNumber = m_video->frameNumber();
}

void VideoTexture::reportSlowFrame() {
  if (m_frameFormat != TF_XRGB_8888 || m_copyAllCountdown > 0 || !m_video) return;
  double now = nowSeconds();
  if (now - m_lastSlowReport > 1.0) m_slowFrames = c_slowFrameLimit;
  m_lastSlowReport = now;
  if (--m_slowFrames > 0) return;
  // Too slow at 32 bits: the frames go to a 16-bit texture from now on.
  if (uint32_t left = releaseFrameTexture()) ORKA_LOG(DTError) << "bink texture refCnt:" << left;
  m_frameFormat = TF_RGB_565;
  m_copyMode = platform::VIDEO_COPY_565;
  createFrameTexture();
  m_copyAllCountdown = c_copyAllFrames;
}

bool VideoTexture::createFrameTexture() {
  if (!gRenderer || !m_video) return false;
  ITexture* texture = gRenderer->createTexture(nextPowerOfTwo(m_video->width()), nextPowerOfTwo(m_video->height()),
                                               1, m_frameFormat, c_frameTextureUsage, "", nullptr);
  if (!texture) return false;
  m_frame = queryAs<ITexture2D>(texture, IID_ITexture2D);
  if (!m_frame) {
    texture->release();
    return false;
  }
  return true;
}

uint32_t VideoTexture::releaseFrameTexture() {
  if (!m_frame) return 0;
  uint32_t left = m_frame->release();
  m_frame = nullptr;
  return left;
}

void VideoTexture::closeVideo() {
  if (!m_video) return;
  platform::closeVideo(m_video);
  m_video = nullptr;
}

void VideoTexture::startMusic() {
  if (music_stream::owner() == this || m_musicFailed) return;
  music_stream::stop();
  closeVideo();
  if (!(m_video = openStream(m_name))) {
    m_musicFailed = true;
    return;
  }
  m_video->setVideoOn(false);
  m_video->setVolume(m_volume);
  m_frameNumber = m_video->frameNumber();
  if (!music_stream::start(this)) ORKA_LOG(DTError) << "couldn't start the music stream for " << m_name;
}

}  // namespace orka::tes2
