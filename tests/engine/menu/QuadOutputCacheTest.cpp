// The quad output cache: captures into vertex blocks and indexed replays.
#include <cstring>

#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "engine/menu/QuadOutputCache.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "glyx/Paint.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace orka::tes2::test {
namespace {

using menu::QuadOutputCache;
using menu::quadBatch;

class QuadOutputCacheTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    textures->add("glyphs.tga", 64, 64, 64, 64);
    picture = menu::createPicture("glyphs.tga", "", false);
    ASSERT_NE(picture, nullptr);
  }
  void TearDown() override {
    delete picture;
    MenuTest::TearDown();
  }
  void glyphs(int count) {
    for (int i = 0; i < count; ++i) {
      glyx::QuadRecord q;
      q.corners[0].x = q.corners[3].x = static_cast<float>(10 * i);
      q.corners[1].x = q.corners[2].x = static_cast<float>(10 * i + 8);
      q.corners[2].y = q.corners[3].y = 12;
      picture->drawRegion(q, 0, 0, 0.5f, 0.5f);
    }
  }
  int32_t capture(QuadOutputCache& cache, int count) {
    cache.beginCapture();
    glyphs(count);
    return cache.endCapture();
  }
  menu::Picture* picture = nullptr;
};

TEST_F(QuadOutputCacheTest, HandlesComeFromTheTopOfTheFreeStack) {
  QuadOutputCache cache(400, 2);
  ASSERT_EQ(cache.getBufferCount(), 2u);
  EXPECT_EQ(capture(cache, 1), 1);
  EXPECT_EQ(capture(cache, 1), 0);
  cache.release(1);
  cache.release(7);  // never issued: nothing happens
  EXPECT_EQ(capture(cache, 1), 1);

  // A third live capture has no buffer: -1, and its quads draw at the next flush.
  startLogCapture();
  EXPECT_EQ(capture(cache, 3), -1);
  EXPECT_EQ(quadBatch().vertexCount, 18);
  EXPECT_FALSE(quadBatch().capturing);
  const size_t mark = control->calls.size();
  quadBatch().flush();
  EXPECT_EQ(calls(mark, "DrawPrimitiveUP"), (std::vector<std::string>{"DrawPrimitiveUP(4, 6, 24)"}));
  EXPECT_EQ(countLog("try to flush between begin/end capture"), 0);

  cache.releaseAll();
  EXPECT_EQ(capture(cache, 1), 1);
}

TEST_F(QuadOutputCacheTest, TenGlyphsReplayAsOneIndexedDraw) {
  QuadOutputCache cache(400, 2);
  const int32_t handle = capture(cache, 10);
  ASSERT_EQ(handle, 1);
  EXPECT_EQ(cache.getCaptureVertexCount(handle), 60);
  EXPECT_EQ(quadBatch().vertexCount, 0);
  // Four vertices a quad: bottom left, top left, top right, bottom right.
  std::vector<uint8_t> bytes = blockBytes(cache.getVertexBlock(handle), 40 * 24);
  ASSERT_EQ(bytes.size(), 40u * 24);
  menu::BatchVertex v[4];
  std::memcpy(v, bytes.data() + 9 * 4 * 24, sizeof v);
  EXPECT_EQ(v[0].x, 90);
  EXPECT_EQ(v[0].y, 12);
  EXPECT_EQ(v[1].y, 0);
  EXPECT_EQ(v[2].x, 98);
  EXPECT_EQ(v[3].y, 12);
  EXPECT_EQ(v[3].x, 98);

  // Blending on and depth writes off, as the batch leaves them: the replay switches both.
  RenderStateCache::setAlphaBlendEnableDirect(true);
  RenderStateCache::setZWrite(false);
  const size_t mark = control->calls.size();
  cache.draw();
  auto draws = calls(mark, "DrawIndexedPrimitive");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 400, 0, 20)");
  auto states = calls(mark, "SetRenderState(");
  for (const char* expected : {"SetRenderState(27, 0)", "SetRenderState(15, 1)", "SetRenderState(25, 5)",
                               "SetRenderState(14, 1)", "SetRenderState(23, 2)"}) {
    EXPECT_NE(std::find(states.begin(), states.end(), expected), states.end()) << expected;
  }
}

// A page's background is batched before its text replays: it must reach the
// device first, or the end of the paint draws it over the text.
TEST_F(QuadOutputCacheTest, QuadsWaitingInTheBatchDrawBeforeTheReplay) {
  QuadOutputCache cache(400, 2);
  ASSERT_EQ(capture(cache, 2), 1);
  glyx::QuadRecord background;
  menu::drawPicture(nullptr, background);
  ASSERT_EQ(quadBatch().vertexCount, 6);
  const size_t mark = control->calls.size();
  cache.draw();
  std::vector<std::string> draws;
  for (size_t i = mark; i < control->calls.size(); ++i)
    if (control->calls[i].rfind("Draw", 0) == 0) draws.push_back(control->calls[i]);
  EXPECT_EQ(draws, (std::vector<std::string>{"DrawPrimitiveUP(4, 2, 24)", "DrawIndexedPrimitive(4, 0, 400, 0, 4)"}));
  EXPECT_EQ(quadBatch().vertexCount, 0);
}

TEST_F(QuadOutputCacheTest, MismatchedCallsAreReportedAndTolerated) {
  QuadOutputCache cache(400, 2);
  startLogCapture();
  EXPECT_EQ(cache.endCapture(), -1);
  EXPECT_EQ(countLog("endCapture"), 1);
  cache.beginCapture();
  EXPECT_EQ(cache.endCapture(), -1);  // nothing captured
  cache.beginCapture();
  glyphs(2);
  cache.beginCapture();  // the first capture's quads are flushed and lost to it
  EXPECT_EQ(countLog("beginCapture called twice"), 1);
  EXPECT_EQ(countLog("try to flush between begin/end capture"), 1);
  glyphs(1);
  EXPECT_EQ(cache.endCapture(), 1);
  EXPECT_EQ(cache.getCaptureVertexCount(1), 6);

  // Untextured quads give no handle; more quads than a buffer holds neither.
  cache.beginCapture();
  glyx::QuadRecord plain;
  menu::drawPicture(nullptr, plain);
  EXPECT_EQ(cache.endCapture(), -1);
  quadBatch().vertexCount = 0;
  EXPECT_EQ(capture(cache, 101), -1);
  EXPECT_EQ(quadBatch().vertexCount, 606);
  quadBatch().vertexCount = 0;
}

TEST_F(QuadOutputCacheTest, WithoutTheDeviceRendererThereAreNoBuffers) {
  IRenderer* saved = gRenderer;
  gRenderer = nullptr;
  {
    QuadOutputCache cache(400, 2);
    EXPECT_EQ(cache.getBufferCount(), 0u);
    EXPECT_EQ(capture(cache, 1), -1);
    quadBatch().vertexCount = 0;
  }
  gRenderer = saved;
}

}  // namespace
}  // namespace orka::tes2::test
