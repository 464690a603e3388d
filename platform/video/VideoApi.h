#pragma once
// Our stand-in for the video library the renderer's video textures drive: a
// stream is opened by file name, the caller asks whether the next frame is due
// (wait), decodes it, copies it into locked texture memory at 32 or 16 bits
// and steps on. Music files run the same calls with video decoding off.
// Backends: the decoder (FFmpeg, when the build found it), a synthetic one for
// tests (pattern frames of a set size, count and rate) and one that opens
// nothing (no display, no decoder). A stream is used by one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::platform {

class IDirectSound8;

// Copy modes of copyFrame: the pixel layout, and the flag that asks for every
// pixel rather than only those that changed since the last copy.
constexpr uint32_t VIDEO_COPY_32 = 0x1;   // B, G, R, X bytes (TF_XRGB_8888)
constexpr uint32_t VIDEO_COPY_565 = 0x2;  // 16-bit 5-6-5, little-endian
constexpr uint32_t VIDEO_COPY_ALL = 0x100;

// Volume of a stream: 0 silent .. 65535 full.
constexpr int32_t VIDEO_VOLUME_MAX = 65535;

class IVideo {
 public:
  virtual ~IVideo() = default;
  virtual uint32_t width() const = 0;
  virtual uint32_t height() const = 0;
  virtual uint32_t frameCount() const = 0;
  // 1-based number of the frame that decode makes next.
  virtual uint32_t frameNumber() const = 0;
  // Frames per second as a fraction.
  virtual uint32_t frameRateNumerator() const = 0;
  virtual uint32_t frameRateDenominator() const = 0;

  // True while the current frame is not yet due.
  virtual bool wait() = 0;
  // Decodes the current frame; false when it could not be read (the previous
  // picture stays).
  virtual bool decode() = 0;
  // Steps to the next frame; after the last one the stream starts again at 1.
  virtual void nextFrame() = 0;
  // Copies the decoded picture to (x, y) of the memory; what does not fit the
  // pitch and height is clipped. False for an unknown mode or no memory.
  virtual bool copyFrame(void* memory, int32_t pitch, uint32_t memoryHeight, uint32_t x, uint32_t y,
                         uint32_t mode) = 0;
  virtual void pause(bool paused) = 0;
  virtual void setVolume(int32_t volume) = 0;
  virtual void setSoundOn(bool on) = 0;
  virtual void setVideoOn(bool on) = 0;
};

enum class VideoBackend { Auto, Decoder, Synthetic, Nothing };

struct SyntheticVideo {
  uint32_t width = 320, height = 240;
  uint32_t frames = 30;
  uint32_t rate = 30;
};

// Auto is the decoder when the build has it, else Nothing. The synthetic
// backend opens every non-empty name as a video of the given shape.
void setVideoBackend(VideoBackend backend, const SyntheticVideo& synthetic = {});
VideoBackend getVideoBackend();
// Whether the decoder backend was built in.
bool videoDecoderAvailable();

// Opens a stream, or answers null with the reason in error.
IVideo* openVideo(const std::string& path, std::string* error = nullptr);
void closeVideo(IVideo* video);

// Where streams opened from now on play their sound; the layer keeps a
// reference to it. Null plays them silently and answers false.
bool setVideoSoundOutput(IDirectSound8* output);

// When set, every frame is due at once instead of at its time (tests, tools).
void setVideoFreeRunning(bool on);
bool videoFreeRunning();

// What the synthetic streams were asked to do, for tests.
struct SyntheticVideoRecord {
  struct Copy {
    uint32_t frame;
    uint32_t mode;
  };
  std::vector<Copy> copies;
  int32_t volume = -1;
  int opened = 0, closed = 0, decoded = 0;
  bool soundOn = true, videoOn = true, paused = false;
};
SyntheticVideoRecord syntheticVideoRecord();
void clearSyntheticVideoRecord();
// The pattern pixel of a synthetic frame, as 0x00RRGGBB.
uint32_t syntheticPixel(uint32_t frame, uint32_t x, uint32_t y);

}  // namespace orka::platform
