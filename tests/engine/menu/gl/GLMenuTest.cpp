// The GUI system on the OpenGL device: a frame read back from the back buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/menu/Tes2System.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "glyx/LayoutNodes.h"
#include "glyx/StandardEffects.h"
#include "glyx/EffectNodes.h"
#include "platform/d3d8/GLD3D8.h"
#include "tests/engine/menu/RenderViewClass.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;

class GLMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = installGLDirect3D();
    if (!control) GTEST_SKIP() << "no display with an OpenGL context";
    registerRenderViewClass();
    gameDisplay().setDeviceLost(false);
    renderer = new PCDX8Renderer();
    renderer->setRecoveryPause(std::chrono::milliseconds(0));
    ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
    RenderStateCache::init();
    RenderStateCache::setLightingEnable(false);
  }
  void TearDown() override {
    if (renderer) renderer->release();
    setGameDisplay(nullptr);
    setDirect3DBackend(nullptr);
  }
  // The back buffer as X8R8G8B8 with the alpha forced on, top row first.
  std::vector<uint32_t> backBuffer(uint32_t& width, uint32_t& height) {
    IDirect3DSurface8* back = nullptr;
    if (renderer->getDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return {};
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    width = desc.Width, height = desc.Height;
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    D3DLOCKED_RECT r{};
    if (back->LockRect(&r, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(y) * width,
                    static_cast<const uint8_t*>(r.pBits) + static_cast<size_t>(y) * r.Pitch, width * 4);
      }
      back->UnlockRect();
    }
    back->Release();
    for (uint32_t& p : out) p |= 0xFF000000u;
    return out;
  }

  std::shared_ptr<GLControl> control;
  PCDX8Renderer* renderer = nullptr;
};

TEST_F(GLMenuTest, AColouredPictureNodeFillsItsDesignArea) {
  menu::Tes2System system(800, 600);
  ASSERT_TRUE(system.init());
  auto* effect = new glyx::ColorEffect(0.2f, 0.4f, 0.6f, 1.0f);
  auto* effectNode = new glyx::EffectNode();
  effectNode->effect = effect;
  auto* transform = new glyx::TransformNode();
  transform->x = 100, transform->y = 50, transform->width = 200, transform->height = 100;
  auto* picture = new glyx::PictureNode();
  effectNode->setLink(0, transform);
  transform->setLink(1, picture);
  *system.getRootLink() = effectNode;

  renderer->clear(D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
  renderer->beginScene();
  system.paint();
  renderer->endScene();

  uint32_t width = 0, height = 0;
  const std::vector<uint32_t> pixels = backBuffer(width, height);
  ASSERT_EQ(width, 800u);
  ASSERT_EQ(height, 600u);
  int wrong = 0;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const bool inside = x >= 100 && x <= 299 && y >= 50 && y <= 149;
      wrong += pixels[static_cast<size_t>(y) * width + x] != (inside ? 0xFF336699u : 0xFF102030u);
    }
  }
  EXPECT_EQ(wrong, 0);
  system.shutdown();
}

}  // namespace
}  // namespace orka::tes2::test
