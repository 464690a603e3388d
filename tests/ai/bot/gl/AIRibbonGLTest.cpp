// A ribbon of the AI's debug views drawn by the renderer on the OpenGL device
// and read back from the frame with ImageMagick.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/bot/debug/AIDebugDraw.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/GLD3D8.h"
#include "tests/common/TempDir.h"

namespace orka::ks::ai {
namespace {

using namespace orka::d3d8;
using tes2::Vec3;

constexpr uint32_t c_width = 640, c_height = 480;

std::string runAndRead(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  char text[256] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, p);
  pclose(p);
  return std::string(text, n);
}

class AIRibbonGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = installGLDirect3D();
    if (!control) GTEST_SKIP() << "no display with an OpenGL context";
    tes2::gameDisplay().setDeviceLost(false);
    renderer = new tes2::PCDX8Renderer();
    renderer->setRecoveryPause(std::chrono::milliseconds(0));
    ASSERT_TRUE(renderer->init(tes2::DisplayMode{c_width, c_height, 32, 0, 1}, nullptr));
    tes2::RenderStateCache::init();
  }
  void TearDown() override {
    if (renderer) renderer->release();
    tes2::setGameDisplay(nullptr);
    setDirect3DBackend(nullptr);
  }
  // The back buffer as a binary PPM file.
  bool saveFrame(const std::string& path) {
    IDirect3DSurface8* back = nullptr;
    if (renderer->getDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return false;
    D3DLOCKED_RECT r{};
    const bool locked = back->LockRect(&r, nullptr, D3DLOCK_READONLY) == D3D_OK;
    FILE* f = locked ? std::fopen(path.c_str(), "wb") : nullptr;
    if (f) {
      std::fprintf(f, "P6\n%u %u\n255\n", c_width, c_height);
      for (uint32_t y = 0; y < c_height; ++y) {
        for (uint32_t x = 0; x < c_width; ++x) {
          uint32_t p;
          std::memcpy(&p, static_cast<const uint8_t*>(r.pBits) + y * r.Pitch + x * 4, 4);
          const uint8_t rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
          std::fwrite(rgb, 1, 3, f);
        }
      }
      std::fclose(f);
    }
    if (locked) back->UnlockRect();
    back->Release();
    return f != nullptr;
  }

  std::shared_ptr<GLControl> control;
  tes2::PCDX8Renderer* renderer = nullptr;
};

TEST_F(AIRibbonGLTest, RibbonAcrossTheViewReadsBackRed) {
  // Looking straight down: world x to the right, world z up the screen.
  tes2::Mat4 view;
  view.setRow(0, Vec3(1, 0, 0), 0.0f);
  view.setRow(1, Vec3(0, 0, 1), 0.0f);
  view.setRow(2, Vec3(0, 1, 0), 0.0f);
  view.setRow(3, Vec3(0, 0, 0.5f), 1.0f);
  tes2::RenderStateCache::setViewMatrix(view);
  tes2::RenderStateCache::setProjectionMatrix(tes2::Mat4::identity());
  AIDebugDrawResources resources;

  renderer->clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  renderer->beginScene();
  resources.drawDebugPath({{-0.8f, 0, 0}, {0.8f, 0, 0}}, argb(255, 255, 0, 0), 0.2f);
  renderer->endScene();

  orka::test::TempDir dir("ai-ribbon");
  const std::string frame = dir.at("frame.ppm");
  ASSERT_TRUE(saveFrame(frame));
  const std::string centre = runAndRead("convert '" + frame + "' -format '%[hex:p{320,240}]' info: 2>/dev/null");
  if (centre.empty()) GTEST_SKIP() << "ImageMagick is not installed";
  EXPECT_EQ(centre.substr(0, 6), "FF0000");
  EXPECT_EQ(runAndRead("convert '" + frame + "' -format '%[hex:p{320,100}]' info:").substr(0, 6), "000000");
  // 80% of the width by 20% of the height.
  const std::string red = runAndRead("convert '" + frame + "' -fill black +opaque red -fill white -opaque red " +
                                     "-format '%[fx:mean*w*h]' info:");
  EXPECT_NEAR(std::stod(red), 512.0 * 96.0, 512.0 * 96.0 * 0.02) << red;
}

}  // namespace
}  // namespace orka::ks::ai
