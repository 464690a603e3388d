#include "RendererFixture.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;

TEST_F(RendererTest, LostDeviceAtPresentReleasesTheDeviceResources) {
  ASSERT_TRUE(start());
  renderer->beginScene();
  renderer->endScene();
  control->failNext("Present", D3DERR_DEVICELOST);
  size_t mark = control->calls.size();
  renderer->present();
  EXPECT_TRUE(gameDisplay().isDeviceLost());
  EXPECT_EQ(renderer->getDepthBuffer(), nullptr);
  EXPECT_TRUE(callsSince(mark, {"Reset"}).empty());
  EXPECT_EQ(callsSince(mark, {"SetTexture"}).size(), 8u);
  // A second loss report while the display is lost changes nothing.
  EXPECT_FALSE(renderer->resetDevice());

  mark = control->calls.size();
  EXPECT_TRUE(renderer->reinitDevice(true));
  EXPECT_EQ(callsSince(mark, {"Reset"}), std::vector<std::string>{"Reset(75)"});
  EXPECT_NE(renderer->getDepthBuffer(), nullptr);
  // The state cache starts again: every default reaches the new device.
  EXPECT_EQ(callsSince(mark, {"SetRenderState(27, 0)"}).size(), 1u);
}

TEST_F(RendererTest, ResetRefusedWhileADefaultPoolObjectIsLeft) {
  ASSERT_TRUE(start());
  IDirect3DVertexBuffer8* left = nullptr;
  ASSERT_EQ(renderer->getDevice()->CreateVertexBuffer(96, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT, &left), D3D_OK);
  control->failNext("Present", D3DERR_DEVICELOST);
  renderer->present();
  EXPECT_FALSE(renderer->reinitDevice(true));
  EXPECT_GE(countLog("Direct3D error:0x8876086c"), 1);
  EXPECT_EQ(countLog("can't reinitialize D3D device!"), 1);
  left->Release();
  EXPECT_TRUE(renderer->reinitDevice(true));
}

TEST_F(RendererTest, UnavailableDepthFormatRetriesTheResetWithD16) {
  ASSERT_TRUE(start());
  renderer->reinitDevice(false);
  control->failNext("Reset", D3DERR_NOTAVAILABLE);
  size_t mark = control->calls.size();
  EXPECT_TRUE(renderer->reinitDevice(true));
  EXPECT_EQ(callsSince(mark, {"Reset"}), (std::vector<std::string>{"Reset(75)", "Reset(80)"}));
  EXPECT_EQ(renderer->getPresentParameters().AutoDepthStencilFormat, D3DFMT_D16);
}

// A cluster manager that calls back into the renderer while it releases its buffers.
bool g_nestedAnswer = false;
class ReenteringClusters final : public IBlockClusterManager {
 public:
  void beginBlockCluster(const std::string&, uint32_t, uint32_t, const std::string&) override {}
  void endBlockCluster() override {}
  IVertexBlock* createVertexBlock(BlockUsage, VertexFormat, uint32_t) override { return nullptr; }
  IIndexBlock* createIndexBlock(BlockUsage, bool, uint32_t) override { return nullptr; }
  void cacheBlocks(bool) override { g_nestedAnswer = gRenderer->reinitDevice(true); }
  int getStatistic(int index) override { return index; }
};

TEST_F(RendererTest, NestedReinitAnswersAtOnce) {
  RendererPartFactories parts;
  parts.clusterManager = [](IPCRenderer&) -> std::unique_ptr<IBlockClusterManager> {
    return std::make_unique<ReenteringClusters>();
  };
  setRendererPartFactories(parts);
  ASSERT_TRUE(start());
  size_t mark = control->calls.size();
  g_nestedAnswer = false;
  EXPECT_TRUE(renderer->reinitDevice(false));
  EXPECT_TRUE(g_nestedAnswer);
  EXPECT_TRUE(callsSince(mark, {"Reset"}).empty());
  auto* stats = static_cast<IRenderStatistics*>(renderer->queryInterface(IID_IRenderStatistics));
  EXPECT_EQ(stats->getClusterStatistic(7), 7);
}

}  // namespace
}  // namespace orka::tes2::test
