// Frames drawn on the OpenGL device and read back.
#include "platform/d3d8/GLD3D8.h"
#include "tests/common/TempDir.h"
#include "tests/platform/d3d8/gl/GLTestSupport.h"

namespace orka::d3d8::test {
namespace {

using GLFrameTest = GLDeviceTest;

TEST_F(GLFrameTest, PreTransformedQuadCoversItsPixelsExactly) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  quad(64, 32, 192, 96, 0xFF336699u);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  const std::vector<uint32_t> f = frame();
  ASSERT_EQ(f.size(), 256u * 256u);
  int wrong = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool inside = x >= 64 && x <= 191 && y >= 32 && y <= 95;
      const uint32_t want = inside ? 0x336699u : 0u;
      if ((f[static_cast<size_t>(y) * 256 + x] & 0xFFFFFFu) != want) {
        if (++wrong < 5) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << f[y * 256 + x];
      }
    }
  }
  EXPECT_EQ(wrong, 0);

  orka::test::TempDir dir("gl-frame");
  const std::string drawn = dir.at("frame.ppm"), expected = dir.at("expected.png");
  saveFrame(drawn);
  if (run("convert -size 256x256 xc:black -fill '#336699' -draw 'rectangle 64,32 191,95' '" + expected + "'") != 0) {
    GTEST_SKIP() << "ImageMagick is not installed";
  }
  EXPECT_EQ(compareAE(drawn, expected), 0);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

}  // namespace
}  // namespace orka::d3d8::test
