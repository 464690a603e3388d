#include "VideoTestSupport.h"

#include <cstring>

#include "engine/rend/VideoTextureHandler.h"

namespace orka::tes2::test {

void VideoTest::SetUp() {
  RendererTest::SetUp();
  ASSERT_TRUE(start());
  platform::setVideoFreeRunning(true);
  platform::clearSyntheticVideoRecord();
}

void VideoTest::TearDown() {
  platform::setVideoBackend(platform::VideoBackend::Auto);
  platform::setVideoFreeRunning(false);
  RendererTest::TearDown();
}

void VideoTest::useSynthetic(const platform::SyntheticVideo& shape) {
  platform::setVideoBackend(platform::VideoBackend::Synthetic, shape);
}

VideoTexture* VideoTest::load(const std::string& name) {
  VideoTextureHandler handler;
  return static_cast<VideoTexture*>(handler.loadFile(name));
}

std::vector<uint32_t> framePixels(VideoTexture* texture, uint32_t width, uint32_t height) {
  // The proxied texture would advance; the frame texture's own view does not.
  ITexture2D* frame = texture->frameTexture();
  TextureLock lock;
  if (!frame || width > frame->getWidth() || height > frame->getHeight() ||
      !frame->lock(nullptr, frame->getFormat(), 0, lock, 1))
    return {};
  bool wide = frame->getBitsPerPixel() == 32;
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row = static_cast<const uint8_t*>(lock.data) + size_t(y) * uint32_t(lock.pitch);
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t value = 0;
      if (wide) {
        std::memcpy(&value, row + x * 4, 4);
        value &= 0xFFFFFF;
      } else {
        value = uint32_t(row[x * 2]) | uint32_t(row[x * 2 + 1]) << 8;
      }
      pixels.push_back(value);
    }
  }
  frame->unlock(0);
  return pixels;
}

uint32_t framePixel(VideoTexture* texture, uint32_t x, uint32_t y) {
  std::vector<uint32_t> pixels = framePixels(texture, x + 1, y + 1);
  return pixels.empty() ? 0xFFFFFFFF : pixels.back();
}

}  // namespace orka::tes2::test
