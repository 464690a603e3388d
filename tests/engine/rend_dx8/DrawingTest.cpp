#include "RendererFixture.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;

TEST_F(RendererTest, DrawCountsComeFromTheBoundBlock) {
  ASSERT_TRUE(start());
  IDeviceVertexBlock* block = makeVertexBlock(renderer->getDevice(), 9);
  renderer->setVertexBlock(block, 0);
  size_t mark = control->calls.size();
  EXPECT_EQ(renderer->drawPrimitive(4, 0, 0), 0);  // outside a scene: nothing
  EXPECT_TRUE(callsSince(mark, {"Draw"}).empty());

  renderer->beginScene();
  mark = control->calls.size();
  for (PrimitiveType type : {4u, 5u, 2u}) renderer->drawPrimitive(type, 0, 0);
  EXPECT_EQ(callsSince(mark, {"Draw"}), (std::vector<std::string>{"DrawPrimitive(4, 0, 3)", "DrawPrimitive(5, 0, 7)",
                                                                   "DrawPrimitive(2, 0, 4)"}));
  // The block's format is bound once.
  EXPECT_EQ(callsSince(mark, {"SetVertexShader"}), std::vector<std::string>{"SetVertexShader(0x2)"});
  auto* stats = static_cast<IRenderStatistics*>(renderer->queryInterface(IID_IRenderStatistics));
  EXPECT_EQ(stats->getDrawCalls(), 3);
  EXPECT_EQ(stats->getTriangles(), 10);
  mark = control->calls.size();
  renderer->drawIndexedPrimitive(1, 0, 0);  // point lists are not derived
  EXPECT_EQ(callsSince(mark, {"Draw"}), std::vector<std::string>{"DrawIndexedPrimitive(1, 0, 9, 0, 0)"});

  mark = control->calls.size();
  renderer->clear(0xff, 0x11223344u, 1.0f, 0);
  EXPECT_EQ(callsSince(mark, {"Clear"}), std::vector<std::string>{"Clear(0, 7, 0x11223344, 1, 0)"});
  EXPECT_EQ(renderer->drawPrimitive(9, 0, 0), 0);
  EXPECT_EQ(countLog("Invalid primitive type 9"), 1);
  // 7 and 8 are triangle lists too.
  const float corners[9] = {};
  mark = control->calls.size();
  for (PrimitiveType type : {7u, 8u}) renderer->drawPrimitiveUP(type, 1, VFPosition, corners);
  EXPECT_EQ(callsSince(mark, {"Draw"}),
            (std::vector<std::string>{"DrawPrimitiveUP(4, 1, 12)", "DrawPrimitiveUP(4, 1, 12)"}));
  renderer->endScene();
  renderer->present();
  EXPECT_EQ(stats->getDrawCalls(), 0);
  EXPECT_EQ(stats->getTriangles(), 0);
  EXPECT_EQ(stats->getFrameBufferBytes(), 2 * 800 * 600 * 4);
  renderer->setVertexBlock(nullptr, 0);
  block->release();
}

TEST_F(RendererTest, SceneNestingCountsFramesAtTheOutermostEnd) {
  ASSERT_TRUE(start());
  EXPECT_EQ(renderer->endScene(), 0);
  EXPECT_EQ(renderer->getFrameCount(), 0);
  EXPECT_EQ(renderer->beginScene(), D3D_OK);
  EXPECT_EQ(renderer->beginScene(), 2);
  EXPECT_TRUE(gRendererInScene);
  renderer->endScene();
  EXPECT_EQ(renderer->getFrameCount(), 0);
  EXPECT_TRUE(renderer->isInScene());
  renderer->endScene();
  EXPECT_EQ(renderer->getFrameCount(), 1);
  EXPECT_FALSE(gRendererInScene);
  EXPECT_EQ(control->callsFrom(0, "BeginScene").size(), 1u);
}

TEST_F(RendererTest, SettingsKeepWhatTheyAreGiven) {
  ASSERT_TRUE(start());
  renderer->setDepthRange(0.1f, 0.9f);
  float a = 0, b = 0;
  renderer->getDepthRange(&a, &b);
  EXPECT_FLOAT_EQ(a, 0.9f);
  EXPECT_FLOAT_EQ(b, 0.1f);
  EXPECT_EQ(control->calls.back(), "SetViewport(0, 0, 800, 600, 0.1, 0.9)");

  renderer->setGlobalLodPercent(0.5f);
  renderer->setGlobalLodPercent(1.5f);
  EXPECT_FLOAT_EQ(renderer->getGlobalLodPercent(), 0.5f);
  EXPECT_EQ(countLog("Cannot set lod percent above 1 or below 0"), 1);
  renderer->setGlobalLodPercent(0.0f);
  EXPECT_FLOAT_EQ(renderer->getGlobalLodPercent(), 0.0f);

  EXPECT_EQ(renderer->getVertexShaderVersion(), 0x01010000u);
  renderer->setHWProgramableTransformEnabled(false);
  EXPECT_EQ(renderer->getVertexShaderVersion(), 0u);
  EXPECT_EQ(renderer->toDevicePrimitiveType(7), 1u);
  EXPECT_EQ(renderer->toDevicePrimitiveType(5), 5u);
  EXPECT_NE(renderer->queryInterface(IID_DeviceRendererMarker), nullptr);
  EXPECT_EQ(renderer->queryInterface(IID_NullRendererMarker), nullptr);
}

TEST_F(RendererTest, WorldToScreenUsesTheCurrentDisplayMode) {
  ASSERT_TRUE(start());
  resetReferenceFov();
  RenderView view;
  Mat4 camera;
  camera.setRow(3, Vec3(10, 2, -5), 1.0f);
  view.setCameraMatrix(camera);
  Vec3 screen;
  ASSERT_TRUE(RenderView::worldToScreen(Vec3(10, 2, 20), screen, &view));
  EXPECT_FLOAT_EQ(screen.x, 400.0f);
  EXPECT_FLOAT_EQ(screen.y, 300.0f);
  EXPECT_FALSE(RenderView::worldToScreen(Vec3(10, 2, -6), screen, &view));
  ASSERT_TRUE(RenderView::worldToScreen(Vec3(11, 3, -4), screen, &view));
  EXPECT_GT(screen.x, 400.0f);
  EXPECT_LT(screen.y, 300.0f);
}

}  // namespace
}  // namespace orka::tes2::test
