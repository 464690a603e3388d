#pragma once
// What the backends share: frame pacing and the pixel packing of the copy modes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/video/VideoApi.h"

namespace orka::platform::video_detail {

// When frame n (1-based) is due: (n - 1) / rate after the start, not counting
// paused time.
class FramePacer {
 public:
  void restart() {
    m_start = Clock::now();
    m_pausedAt.reset();
  }
  bool due(uint32_t frameNumber, uint32_t rateNum, uint32_t rateDen) const;
  void pause(bool paused);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point m_start = Clock::now();
  std::optional<Clock::time_point> m_pausedAt;
};

inline uint16_t pack565(uint32_t rgb) {
  return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// Bytes per pixel of a copy mode, 0 for none.
inline uint32_t copyModeBytes(uint32_t mode) {
  switch (mode & ~VIDEO_COPY_ALL) {
    case VIDEO_COPY_32: return 4;
    case VIDEO_COPY_565: return 2;
    default: return 0;
  }
}

// How much of a width x height picture fits at (x, y) of memory with the
// pitch and height given.
struct CopyArea {
  uint32_t width = 0, height = 0;
};
inline CopyArea copyArea(uint32_t width, uint32_t height, int32_t pitch, uint32_t memoryHeight, uint32_t x,
                         uint32_t y, uint32_t bytes) {
  uint32_t columns = uint32_t(pitch) / bytes;
  return {x < columns ? std::min(width, columns - x) : 0, y < memoryHeight ? std::min(height, memoryHeight - y) : 0};
}

IVideo* openSyntheticVideo(const std::string& path, const SyntheticVideo& shape, std::string* error);
// Null with the reason when the decoder backend is not built in.
IVideo* openDecoderVideo(const std::string& path, IDirectSound8* soundOutput, std::string* error);

}  // namespace orka::platform::video_detail
