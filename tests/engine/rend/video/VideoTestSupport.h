#pragma once
// A renderer on the headless device with video textures on a chosen backend,
// and readers of the frame texture's pixels.
#include <string>
#include <vector>

#include "RendererFixture.h"
#include "engine/rend/VideoTexture.h"
#include "platform/video/VideoApi.h"

namespace orka::tes2::test {

class VideoTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Frames are due at once, the synthetic streams have the given shape.
  void useSynthetic(const platform::SyntheticVideo& shape);
  // A texture through the handler, or null.
  VideoTexture* load(const std::string& name);
};

// The top left width x height pixels of the texture's frame texture, row by
// row, read without advancing the video: 0x00RRGGBB for 32-bit frames, the raw
// value for 16-bit ones. Empty when it cannot be read.
std::vector<uint32_t> framePixels(VideoTexture* texture, uint32_t width, uint32_t height);
// One of them; 0xFFFFFFFF when it cannot be read.
uint32_t framePixel(VideoTexture* texture, uint32_t x, uint32_t y);

}  // namespace orka::tes2::test
