#pragma once
// A texture that plays a video file (or, for names under "music/", a music
// stream without pictures). Main thread only.
#include <cstdint>

#include "engine/rend/ITexture.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IVideoTexture = 500023;

// Codes of IVideoTexture::control; any other value is a volume (0.0 .. 1.0).
constexpr float c_videoSlowFrame = 4711.0f;
constexpr float c_videoPause = 8711.0f;

class IVideoTexture : public ITexture2D {
 public:
  virtual uint32_t getDurationMs() = 0;
  // The video's own size, not the texture's.
  virtual uint32_t getVideoWidth() = 0;
  virtual uint32_t getVideoHeight() = 0;
  // Current frame / frame count: 1.0 or more at the end.
  virtual float getProgress() = 0;
  // A video switches its sound; a music file starts or stops its stream.
  virtual void setSound(bool on) = 0;
  // c_videoSlowFrame reports a slow frame, c_videoPause pauses until the next
  // frame is asked for, any other value sets the volume.
  virtual void control(float value) = 0;
};

}  // namespace orka::tes2
