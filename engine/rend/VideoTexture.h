#pragma once
// A video file played into an ordinary 2D frame texture: each time the
// renderer reaches the texture through its proxy view, the next due frame is
// decoded and copied in. Music files ("music/" in the name) have no frame
// texture; their stream is decoded by the music thread (MusicStream.h).
// Owned and called by the main thread; the music thread reads only the open
// stream and the volume.
#include <atomic>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/RefCounted.h"
#include "engine/rend/IVideoTexture.h"

namespace orka::platform {
class IDirectSound8;
class IVideo;
}

namespace orka::tes2 {

// The sound output the videos play through, asked once, when the first video
// texture opens. The program installs it beside its sound device, which sits
// above the renderer; unset or answering null, the videos play silent.
extern Hook<platform::IDirectSound8* (*)()> g_videoSoundOutput;

class VideoTexture final : public RefCounted<IVideoTexture, ITextureProxy> {
 public:
  VideoTexture() = default;
  ~VideoTexture() override;

  // Opens the file: a music name only marks the texture. False when the file
  // does not open or no frame texture can be made.
  bool open(const std::string& fileName);

  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override;
  uint32_t getUsage() override;
  int32_t getPriority() override { return 0; }
  void setPriority(int32_t) override {}
  uint32_t getLevelCount() override { return 1; }
  int32_t updateLevelOfDetail() override { return -1; }
  bool lock(const TextureRect*, TextureFormat, uint32_t, TextureLock&, uint32_t) override { return false; }
  bool unlock(uint32_t) override { return false; }
  uint32_t getWidth() override;
  uint32_t getHeight() override;
  uint32_t getBitsPerPixel() override;

  uint32_t getDurationMs() override;
  uint32_t getVideoWidth() override;
  uint32_t getVideoHeight() override;
  float getProgress() override;
  void setSound(bool on) override;
  void control(float value) override;

  // Advances the video, then answers the frame texture (not counted).
  ITexture* getProxiedTexture() override;

  bool isMusic() const { return m_music; }
  // The frame texture itself, without advancing (not counted; null for music).
  ITexture2D* frameTexture() const { return m_frame; }
  TextureFormat getFrameFormat() const { return m_frameFormat; }

  // What the music thread runs for its owner: when the next frame is due,
  // decode it and step on.
  void pumpMusic();

 private:
  void advance();
  void reportSlowFrame();
  bool createFrameTexture();
  // Answers the references others still hold.
  uint32_t releaseFrameTexture();
  void closeVideo();
  void startMusic();

  std::string m_name;
  platform::IVideo* m_video = nullptr;
  ITexture2D* m_frame = nullptr;
  TextureFormat m_frameFormat = TF_XRGB_8888;
  uint32_t m_copyMode = 0;
  int m_copyAllCountdown = 3;
  std::atomic<int32_t> m_volume{0};
  // Stepped by whichever thread decodes; read by getProgress.
  std::atomic<uint32_t> m_frameNumber{0};
  bool m_paused = false;
  int m_slowFrames = 15;
  double m_lastSlowReport = 0.0;
  bool m_music = false;
  // A music file that did not open is not tried again (each frame) until the texture opens anew.
  bool m_musicFailed = false;
};

// The frame format of the video texture advanced last (TF_XRGB_8888 at start).
TextureFormat latestVideoFrameFormat();

}  // namespace orka::tes2
