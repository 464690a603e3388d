#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/video/VideoInternal.h"

namespace orka::platform {

namespace {

std::mutex s_recordMutex;
SyntheticVideoRecord s_record;

template <class F>
void record(F change) {
  std::lock_guard<std::mutex> lock(s_recordMutex);
  change(s_record);
}

// A pattern stream: every pixel is a function of its place and the frame.
class SyntheticStream final : public IVideo {
 public:
  explicit SyntheticStream(const SyntheticVideo& shape) : m_shape(shape) {
    m_pacer.restart();
    record([](SyntheticVideoRecord& r) { ++r.opened; });
  }
  ~SyntheticStream() override {
    record([](SyntheticVideoRecord& r) { ++r.closed; });
  }

  uint32_t width() const override { return m_shape.width; }
  uint32_t height() const override { return m_shape.height; }
  uint32_t frameCount() const override { return m_shape.frames; }
  uint32_t frameNumber() const override { return m_frame; }
  uint32_t frameRateNumerator() const override { return m_shape.rate; }
  uint32_t frameRateDenominator() const override { return 1; }

  bool wait() override { return !m_pacer.due(m_frame, m_shape.rate, 1); }
  bool decode() override {
    m_decoded = m_frame;
    record([](SyntheticVideoRecord& r) { ++r.decoded; });
    return true;
  }
  void nextFrame() override {
    m_frame = m_frame >= m_shape.frames ? 1 : m_frame + 1;
    if (m_frame == 1) m_pacer.restart();
  }
  bool copyFrame(void* memory, int32_t pitch, uint32_t memoryHeight, uint32_t x, uint32_t y,
                 uint32_t mode) override {
    uint32_t bytes = video_detail::copyModeBytes(mode);
    if (!memory || !bytes || pitch <= 0 || m_decoded == 0) return false;
    auto [w, h] = video_detail::copyArea(m_shape.width, m_shape.height, pitch, memoryHeight, x, y, bytes);
    for (uint32_t row = 0; row < h; ++row) {
      auto* line = static_cast<uint8_t*>(memory) + size_t(y + row) * uint32_t(pitch) + size_t(x) * bytes;
      for (uint32_t col = 0; col < w; ++col) {
        uint32_t rgb = syntheticPixel(m_decoded, col, row);
        if (bytes == 4) {
          uint8_t px[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0xFF};
          std::memcpy(line + col * 4, px, 4);
        } else {
          uint16_t v = video_detail::pack565(rgb);
          uint8_t px[2] = {uint8_t(v), uint8_t(v >> 8)};
          std::memcpy(line + col * 2, px, 2);
        }
      }
    }
    uint32_t frame = m_decoded;
    record([&](SyntheticVideoRecord& r) { r.copies.push_back({frame, mode}); });
    return true;
  }
  void pause(bool paused) override {
    m_pacer.pause(paused);
    record([&](SyntheticVideoRecord& r) { r.paused = paused; });
  }
  void setVolume(int32_t volume) override {
    record([&](SyntheticVideoRecord& r) { r.volume = volume; });
  }
  void setSoundOn(bool on) override {
    record([&](SyntheticVideoRecord& r) { r.soundOn = on; });
  }
  void setVideoOn(bool on) override {
    record([&](SyntheticVideoRecord& r) { r.videoOn = on; });
  }

 private:
  SyntheticVideo m_shape;
  video_detail::FramePacer m_pacer;
  uint32_t m_frame = 1;
  uint32_t m_decoded = 0;
};

}  // namespace

SyntheticVideoRecord syntheticVideoRecord() {
  std::lock_guard<std::mutex> lock(s_recordMutex);
  return s_record;
}

void clearSyntheticVideoRecord() {
  std::lock_guard<std::mutex> lock(s_recordMutex);
  s_record = SyntheticVideoRecord{};
}

uint32_t syntheticPixel(uint32_t frame, uint32_t x, uint32_t y) {
  uint32_t r = (x + frame * 4) & 0xFF, g = y & 0xFF, b = (frame * 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

namespace video_detail {

IVideo* openSyntheticVideo(const std::string& path, const SyntheticVideo& shape, std::string* error) {
  if (path.empty() || shape.width == 0 || shape.height == 0 || shape.frames == 0) {
    if (error) *error = path.empty() ? "no file name" : "empty synthetic video";
    return nullptr;
  }
  return new SyntheticStream(shape);
}

}  // namespace video_detail

}  // namespace orka::platform
