#include <algorithm>

#include "RendererFixture.h"
#include "engine/core/Debug.h"
#include "engine/rend/RenderView.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;

bool listed(PCDX8Renderer* r, int w, int h, int bits, int hz) {
  const DisplayMode* modes = r->getDisplayModes();
  for (int i = 0; i < r->getDisplayModeCount(); ++i) {
    const DisplayMode& m = modes[i];
    if (m.width == w && m.height == h && m.bitsPerPixel == bits && m.refreshRate == hz) return true;
  }
  return false;
}

TEST_F(RendererTest, WindowedModeTakesTheDesktopFormatAndTheFirstAcceptedDepthFormat) {
  ASSERT_TRUE(start(DisplayMode{800, 600, 32, 0, 1}));
  const D3DPRESENT_PARAMETERS& p = renderer->getPresentParameters();
  EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);  // D32 is refused by the adapter
  EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(p.Windowed, 1);
  EXPECT_EQ(countLog("Windowed Mode"), 1);
  EXPECT_EQ(countLog("24:8 bit depth buffer"), 1);
  EXPECT_EQ(countLogPrefix("m_d3dpp."), 12);
  EXPECT_EQ(countLog("m_d3dpp.AutoDepthStencilFormat 75"), 1);
  EXPECT_EQ(countLog("Number of adapters:1"), 1);
  EXPECT_EQ(control->callsFrom(0, "CreateDevice"), std::vector<std::string>{"CreateDevice(0x50)"});
  EXPECT_EQ(renderer->getDeviceBehaviour(), DBMPureDevice);
  ASSERT_NE(renderer->getDisplayMode(), nullptr);
  EXPECT_EQ(renderer->getDisplayMode()->width, 800);
  uint32_t x, y, w, h;
  renderer->getViewport(&x, &y, &w, &h);
  EXPECT_EQ(w, 800u);
  EXPECT_EQ(h, 600u);
  EXPECT_NE(renderer->getDepthBuffer(), nullptr);
}

TEST_F(RendererTest, OnlySixtyHertzModesAreListedWhileRefreshRatesAreFiltered) {
  ASSERT_TRUE(start());
  EXPECT_TRUE(listed(renderer, 640, 480, 32, 60));
  EXPECT_TRUE(listed(renderer, 800, 600, 16, 60));
  EXPECT_TRUE(listed(renderer, 1024, 768, 32, 60));  // through the system's list
  // The system's settings offer 75 Hz, but the filter keeps only 60 Hz settings.
  EXPECT_FALSE(listed(renderer, 1024, 768, 32, 75));
  EXPECT_FALSE(listed(renderer, 800, 600, 32, 75));
  EXPECT_EQ(renderer->getDisplayModeCount(), 6);
}

TEST_F(RendererTest, FullScreenRequestAtRefreshZeroTakesTheFirstMatchingMode) {
  ASSERT_TRUE(start(DisplayMode{1024, 768, 32, 0, 0}));
  const D3DPRESENT_PARAMETERS& p = renderer->getPresentParameters();
  EXPECT_EQ(p.FullScreen_RefreshRateInHz, 60u);
  EXPECT_EQ(p.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
  EXPECT_EQ(countLog("FullScreen Mode"), 1);
  EXPECT_FALSE(renderer->getVSyncEnabled());
}

TEST_F(RendererTest, SoftwareBehaviourOnAPureDeviceRetriesWithMixedProcessing) {
  renderer->setDeviceBehaviour(DBMSoftwareVertexProcessing);
  ASSERT_TRUE(start());
  EXPECT_EQ(control->callsFrom(0, "CreateDevice"),
            (std::vector<std::string>{"CreateDevice(0x60)", "CreateDevice(0x80)"}));
  EXPECT_EQ(countLog("Could not create a pure device retry with mixed"), 1);
  EXPECT_EQ(renderer->getDeviceBehaviour(), DBMMixedVertexProcessing);
}

TEST_F(RendererTest, BringUpFailuresAreReportedAndLeaveNoDevice) {
  EXPECT_FALSE(renderer->init(DisplayMode{1280, 1024, 32, 0, 1}, nullptr));
  EXPECT_EQ(countLog("Invalid videomode specified"), 1);
  EXPECT_EQ(countLog("Failed to create 3d device."), 1);
  EXPECT_EQ(renderer->getDevice(), nullptr);
  EXPECT_EQ(control->liveDevices, 0);

  control->refuseCreate = true;
  EXPECT_FALSE(renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
  EXPECT_EQ(countLog("Failed to init Direct3D.\n"), 1);
}

TEST_F(RendererTest, FailedCreationRetriesFullScreenAtTheDefaultRate) {
  HeadlessAdapter adapter = defaultHeadlessAdapter();
  adapter.caps.DevCaps &= ~D3DDEVCAPS_PUREDEVICE;
  control->adapter = adapter;
  control->failNext("CreateDevice", D3DERR_NOTAVAILABLE);
  ASSERT_TRUE(start(DisplayMode{800, 600, 32, 60, 0}));
  EXPECT_EQ(countLog("doesn't supports pure d3d device."), 1);
  EXPECT_EQ(control->callsFrom(0, "CreateDevice"),
            (std::vector<std::string>{"CreateDevice(0x80)", "CreateDevice(0x80)"}));
  EXPECT_EQ(renderer->getPresentParameters().FullScreen_RefreshRateInHz, 0u);
}

TEST_F(RendererTest, PresentationSettingsResetOnlyAfterInit) {
  ASSERT_TRUE(start(DisplayMode{800, 600, 32, 0, 1}));
  size_t mark = control->calls.size();
  renderer->setVSyncEnabled(true, false);  // windowed: nothing
  EXPECT_TRUE(callsSince(mark, {"Reset"}).empty());
  renderer->setNumBackbuffers(2);
  EXPECT_EQ(callsSince(mark, {"Reset"}).size(), 1u);
  EXPECT_EQ(renderer->getNumBackbuffers(), 2u);
  EXPECT_FALSE(gameDisplay().isDeviceLost());
}

// A display that remembers what the renderer told it.
class RecordingDisplay final : public IGameDisplay {
 public:
  uint32_t getMipFilter() override { return 1; }
  bool isAspectFourToThree(int width, int height) override { return width * 3 == height * 4; }
  void setFourToThree(bool value) override { fourToThree.push_back(value); }
  void setDeviceLost(bool value) override {
    lost = value;
    lostChanges.push_back(value);
  }
  bool isDeviceLost() override { return lost; }
  bool lost = false;
  std::vector<bool> fourToThree;
  std::vector<bool> lostChanges;
};

RenderView* g_playerView = nullptr;

TEST_F(RendererTest, DisplayModeChangeResetsAndSetsTheAspect) {
  RecordingDisplay display;
  setGameDisplay(&display);
  RenderView playerView;
  g_playerView = &playerView;
  setLocalPlayerViewHook([]() -> IRenderView* { return g_playerView; });
  ASSERT_TRUE(start(DisplayMode{800, 600, 32, 0, 1}));
  size_t mark = control->calls.size();
  EXPECT_FALSE(renderer->setDisplayMode(DisplayMode{1280, 1024, 32, 0, 1}));
  EXPECT_TRUE(callsSince(mark, {"Reset"}).empty());
  EXPECT_TRUE(renderer->setDisplayMode(DisplayMode{640, 480, 16, 0, 0}));
  EXPECT_EQ(callsSince(mark, {"Reset"}), std::vector<std::string>{"Reset(75)"});
  EXPECT_EQ(renderer->getDisplayMode()->width, 640);
  EXPECT_EQ(renderer->getPresentParameters().BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(display.fourToThree, std::vector<bool>{true});
  EXPECT_FALSE(display.lost);  // released and made again at once
  EXPECT_EQ(display.lostChanges, (std::vector<bool>{true, true, false}));
  EXPECT_FLOAT_EQ(playerView.getAspect(), 0.75f);
  setLocalPlayerViewHook(nullptr);
  setGameDisplay(nullptr);
}

TEST_F(RendererTest, CardTestsReadTheAdapterIdentifier) {
  D3DADAPTER_IDENTIFIER8 id{};
  const struct {
    uint32_t vendor, device;
    bool nvidia;
    int chip;
  } cases[] = {{0x10DE, 0x20, true, 2},    {0x10DE, 0x171, true, 8}, {0x10DE, 0x175, true, 9},
               {0x10DE, 0x300, true, 0},   {0x12D2, 0x18, true, 1},  {0x12D2, 0x20, false, 0},
               {0x1002, 0x5159, false, 0}};
  for (const auto& c : cases) {
    id.VendorId = c.vendor;
    id.DeviceId = c.device;
    EXPECT_EQ(isNVidiaCard(id), c.nvidia) << c.device;
    EXPECT_EQ(getNVidiaChipClass(id), c.chip) << c.device;
  }
  EXPECT_EQ(getDirectXVersion(), 0x801u);
}

}  // namespace
}  // namespace orka::tes2::test
