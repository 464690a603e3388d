// The Direct3D renderer on the OpenGL device: cube maps, render targets,
// copies of the back buffer and a forced loss, read back from real frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/rend/AppServices.h"
#include "engine/rend/CubeMaps.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/SpriteBatch.h"
#include "engine/rend/TranslucencySorter.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/GLD3D8.h"
#include "tests/engine/rend_dx8/SampleShaderFolder.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr VertexFormat c_screenFormat = VFTransformed | VFDiffuse | VFTex0Size2;

class GLRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = installGLDirect3D();
    if (!control) GTEST_SKIP() << "no display with an OpenGL context";
    gameDisplay().setDeviceLost(false);
    renderer = new PCDX8Renderer();
    renderer->setRecoveryPause(std::chrono::milliseconds(0));
    ASSERT_TRUE(renderer->init(DisplayMode{640, 480, 32, 0, 1}, nullptr));
    RenderStateCache::init();
    RenderStateCache::setLightingEnable(false);
    RenderStateCache::setCullMode(D3DCULL_NONE);
    RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  }
  void TearDown() override {
    if (renderer) renderer->release();
    setGameDisplay(nullptr);
    setDirect3DBackend(nullptr);
  }
  void quad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1) {
    x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
    const ScreenVertex v[4] = {{x0, y0, 0.5f, 1, colour, u0, v0},
                               {x1, y0, 0.5f, 1, colour, u1, v0},
                               {x0, y1, 0.5f, 1, colour, u0, v1},
                               {x1, y1, 0.5f, 1, colour, u1, v1}};
    renderer->drawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, c_screenFormat, v);
  }
  // Pixels of a surface as A8R8G8B8, top row first.
  static std::vector<uint32_t> pixels(IDirect3DSurface8* surface) {
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    std::vector<uint32_t> out(static_cast<size_t>(desc.Width) * desc.Height);
    D3DLOCKED_RECT r{};
    if (surface->LockRect(&r, nullptr, D3DLOCK_READONLY) != D3D_OK) return {};
    for (uint32_t y = 0; y < desc.Height; ++y) {
      std::memcpy(out.data() + static_cast<size_t>(y) * desc.Width,
                  static_cast<const uint8_t*>(r.pBits) + static_cast<size_t>(y) * r.Pitch, desc.Width * 4);
    }
    surface->UnlockRect();
    return out;
  }
  std::vector<uint32_t> backBuffer() {
    IDirect3DSurface8* back = nullptr;
    if (renderer->getDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return {};
    std::vector<uint32_t> out = pixels(back);
    back->Release();
    for (uint32_t& p : out) p |= 0xFF000000u;  // the back buffer has no alpha of its own
    return out;
  }
  // A scene with a gradient of quads, the same each time.
  void scene() {
    renderer->clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    renderer->beginScene();
    rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    for (int i = 0; i < 8; ++i) {
      quad(20.0f + 60 * i, 40, 70.0f + 60 * i, 400, 0xFF000000u | (i * 32u) << 16 | (255 - i * 32u) << 8 | 0x40);
    }
    renderer->endScene();
  }

  std::shared_ptr<GLControl> control;
  PCDX8Renderer* renderer = nullptr;
};

TEST_F(GLRendererTest, CalcCubeMapNormalisationSamplesAsItsDirections) {
  ITexture* texture = renderer->createCubeTexture(1, 1, TF_ARGB_8888, 0, "");
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  ASSERT_NE(cube, nullptr);
  Vec3 light(0, 0, 1);
  ASSERT_TRUE(calcCubeMap(cube, 1, light, false, CMLNormalization));

  struct Probe {
    float x, y, z;
    uint32_t expected;
  } probes[] = {{1, 0, 0, 0xFFFF8080u}, {0, 0, 1, 0xFF8080FFu}, {0, -1, 0, 0xFF800180u}};
  struct V {
    float x, y, z, rhw;
    float u, v, w;
  };
  renderer->clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
  renderer->beginScene();
  RenderStateCache::setTexture(0, texture);
  rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
  RenderStateCache::setAlphaStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
  RenderStateCache::applyStates();
  for (size_t i = 0; i < std::size(probes); ++i) {
    const Probe& p = probes[i];
    const float x0 = 10.0f * i, x1 = x0 + 4;
    const V v[4] = {{x0, 0, 0.5f, 1, p.x, p.y, p.z},
                    {x1, 0, 0.5f, 1, p.x, p.y, p.z},
                    {x0, 4, 0.5f, 1, p.x, p.y, p.z},
                    {x1, 4, 0.5f, 1, p.x, p.y, p.z}};
    renderer->drawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, VFTransformed | VFTex0Size3, v);
  }
  renderer->endScene();
  RenderStateCache::setTexture(0, nullptr);
  RenderStateCache::applyStates();
  const std::vector<uint32_t> frame = backBuffer();
  for (size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_EQ(frame[2 * 640 + 10 * i + 2], probes[i].expected) << "direction " << i;
  }
  texture->release();
}

TEST_F(GLRendererTest, RenderTargetDrawnOntoTheBackBufferAndTheBackBufferCopy) {
  ITexture* target = renderer->createTexture(128, 128, 1, TF_ARGB_8888, TURenderTarget, "", nullptr);
  ASSERT_NE(target, nullptr);
  ITexture* backColour = nullptr;
  ITexture* backDepth = nullptr;
  renderer->getRenderTarget(&backColour, &backDepth);
  // Into the target: the top rows red, a green square lower down.
  renderer->setRenderTarget(target, nullptr);
  renderer->clear(D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  renderer->beginScene();
  rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
  quad(0, 0, 128, 16, 0xFFFF0000u);
  quad(32, 64, 64, 96, 0xFF00FF00u);
  renderer->endScene();
  renderer->setRenderTarget(backColour, backDepth);  // the renderer's pointers are not counted

  renderer->clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  renderer->beginScene();
  RenderStateCache::setTexture(0, target);
  rend::setTextureStageColorOp(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
  quad(100, 50, 228, 178, 0xFFFFFFFFu);
  renderer->endScene();
  RenderStateCache::setTexture(0, nullptr);
  RenderStateCache::applyStates();
  const std::vector<uint32_t> frame = backBuffer();
  auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * 640 + x]; };
  EXPECT_EQ(at(100, 50), 0xFFFF0000u);  // the target's top row, on top
  EXPECT_EQ(at(227, 65), 0xFFFF0000u);
  EXPECT_EQ(at(150, 66), 0xFF0000FFu);
  EXPECT_EQ(at(132, 114), 0xFF00FF00u);
  EXPECT_EQ(at(163, 145), 0xFF00FF00u);
  EXPECT_EQ(at(164, 146), 0xFF0000FFu);
  EXPECT_EQ(at(99, 50), 0xFF000000u);

  ITexture* copy = renderer->copyBackBufferToTexture(640, 480, 0, 0);
  ASSERT_NE(copy, nullptr);
  auto* copy2D = queryAs<ITexture2D>(copy, IID_ITexture2D);
  ASSERT_NE(copy2D, nullptr);
  TextureLock lock;
  ASSERT_TRUE(copy2D->lock(nullptr, copy2D->getFormat(), 0, lock, 1));
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint32_t v;
      std::memcpy(&v, static_cast<const uint8_t*>(lock.data) + y * lock.pitch + x * 4, 4);
      differing += (v | 0xFF000000u) != at(x, y);
    }
  }
  copy2D->unlock(0);
  EXPECT_EQ(differing, 0);
  copy->release();
  target->release();
}

TEST_F(GLRendererTest, SceneAfterAForcedLossAndReinitReadsBackTheSame) {
  scene();
  const std::vector<uint32_t> before = backBuffer();
  ASSERT_FALSE(before.empty());
  control->loseDevices();
  renderer->present();
  EXPECT_TRUE(gameDisplay().isDeviceLost());
  control->returnDevices();
  EXPECT_EQ(renderer->getDevice()->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  ASSERT_TRUE(renderer->reinitDevice(true));
  gameDisplay().setDeviceLost(false);
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setCullMode(D3DCULL_NONE);
  RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  scene();
  EXPECT_EQ(backBuffer(), before);
}

// The sorter's sprites through the sample mod's "Shaders/Sprite" program,
// assembled in process by the program cache.
class GLSpriteTest : public GLRendererTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(m_shaders.enter("orka-gl-sprites"));
    GLRendererTest::SetUp();
  }
  void TearDown() override {
    GLRendererTest::TearDown();
    m_shaders.leave();
  }
  SampleShaderFolder m_shaders;
};

TEST_F(GLSpriteTest, SortedSpriteDrawsThroughTheSpriteProgram) {
  auto* sorter = dynamic_cast<TranslucencySorter*>(renderer->getTranslucencySorter());
  ASSERT_NE(sorter, nullptr);
  ASSERT_NE(sorter->spriteShader(1), nullptr);  // the device took the translated program
  renderer->clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  renderer->beginScene();
  SpriteMaterial material;
  SpriteElement sprite;
  sprite.material = &material;
  sprite.position = Vec3(0, 0, 10);
  sprite.width = sprite.height = 1.0f;
  sprite.colour = 0xFF20C040u;
  sprite.sortKey = 10.0f;
  renderer->addTranslucent(&sprite, 100.0f, -1.0f);
  RenderView view;
  renderer->drawTranslucent(&view);
  renderer->endScene();
  const std::vector<uint32_t> frame = backBuffer();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame[240 * 640 + 320], 0xFF20C040u);
  EXPECT_EQ(frame[10 * 640 + 10], 0xFF000000u);
}

}  // namespace
}  // namespace orka::tes2::test
