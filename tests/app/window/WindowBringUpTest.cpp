// The game window opened by the display under a virtual X server: its size from
// the profile's video script or the desktop, its title, and the screenshot counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameDisplay.h"
#include "app/MenuOptionsHosts.h"
#include "app/Setup.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/menu/FontHandle.h"
#include "engine/menu/Tes2System.h"
#include "glyx/NumberData.h"
#include "glyx/Paint.h"
#include "glyx/StringData.h"
#include "menus/KsMenu.h"
#include "menus/KsTextNode.h"
#include "menus/VideoOptionsPage.h"
#include "platform/d3d8/D3D8.h"
#include "platform/sys/KeyStore.h"
#include "platform/window/Window.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

// xwininfo's report of the game window, empty when it finds none.
std::string windowInfo() {
  std::string command = std::string("xwininfo -name '") + c_buildText + "' 2>&1";
  std::string text;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    ::pclose(out);
  }
  return text;
}

int field(const std::string& info, const std::string& name) {
  size_t at = info.find(name + ": ");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size() + 2);
}

class WindowBringUp : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !platform::windowSystemAvailable())
      GTEST_SKIP() << "no display can be had: " << platform::windowSystemError();
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "xwininfo is not installed";
    ASSERT_TRUE(m_dir.ok());
    m_dir.write("mods/Kestal/init.con", "rem the mod's start script\n");
    // The key that marks the window open goes into the test's own folder.
    ::setenv("XDG_CONFIG_HOME", m_dir.at("config").c_str(), 1);
    m_here = std::make_unique<InFolder>(m_dir.str());
    m_setup = std::make_unique<ks::Setup>();
    // A box would wait for a click: reports go to stderr.
    m_setup->session.errorReportsToStderr = true;
    setDebugHandlerAll();
    ASSERT_TRUE(m_setup->registerModules());
    ASSERT_TRUE(m_setup->openLogFile());
  }
  void TearDown() override {
    if (m_setup) m_setup->shutdown(0);
    m_setup.reset();
    m_here.reset();
  }
  // Opens the window and lets the server show it.
  std::string open() {
    EXPECT_TRUE(m_setup->display->openWindow());
    for (int i = 0; i < 20; ++i) {
      platform::pumpMessages();
      std::string info = windowInfo();
      if (field(info, "Width") > 0 && info.find("IsViewable") != std::string::npos) return info;
    }
    return windowInfo();
  }
  // Lets the server show a window of the width; the report after at most 20 rounds.
  static std::string settle(int width) {
    std::string info;
    for (int i = 0; i < 20; ++i) {
      platform::pumpMessages();
      info = windowInfo();
      if (field(info, "Width") == width) break;
    }
    return info;
  }

  test::TempDir m_dir{"app-window"};
  std::unique_ptr<InFolder> m_here;
  std::unique_ptr<ks::Setup> m_setup;
};

TEST_F(WindowBringUp, ProfileDisplayModeSizesTheWindowAndScreenshotsCountOn) {
  m_dir.write("Settings/Profile.con", "game.setProfile \"Me\"\n");
  m_dir.write("Settings/Profiles/Me/Video.con", "game.setGameDisplayMode 1024 768 32 0\n");
  for (const char* name : {"ScreenShots/ScreenShot0.tga", "ScreenShots/ScreenShot1.tga", "ScreenShots/ScreenShot2.tga"})
    m_dir.write(name, "x");
  m_setup->display->fullScreen = false;
  std::string info = open();
  EXPECT_EQ(field(info, "Width"), 1024) << info;
  EXPECT_EQ(field(info, "Height"), 768) << info;
  EXPECT_NE(info.find(std::string("\"") + c_buildText + "\""), std::string::npos) << info;
  EXPECT_EQ(m_setup->display->screenshotCounter, 3);
  EXPECT_FALSE(m_setup->display->displayLost);
  // The restarter's key now exists.
  EXPECT_FALSE(platform::KeyStore().keyFile(platform::c_initiatedKey).empty());
  EXPECT_TRUE(std::filesystem::exists(platform::KeyStore().keyFile(platform::c_initiatedKey)));
}

TEST_F(WindowBringUp, WithoutAProfileTheWindowIs800By600) {
  m_setup->display->fullScreen = false;
  std::string info = open();
  EXPECT_EQ(field(info, "Width"), 800) << info;
  EXPECT_EQ(field(info, "Height"), 600) << info;
  EXPECT_EQ(m_setup->display->screenshotCounter, 0);
}

// Without the cache on the new device every state the drawing code sets is
// lost, and the frames show only the clear colour.
TEST_F(WindowBringUp, TheStateCacheTakesTheNewDeviceWithItsDefaults) {
  m_setup->display->fullScreen = false;
  open();
  ASSERT_TRUE(tes2::gRenderer);
  d3d8::IDirect3DDevice8* device = tes2::gRenderer->getDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(tes2::RenderStateCache::getDirect3DDevice(), device);
  EXPECT_EQ(tes2::RenderStateCache::getDepth(), 1u);
  // Lighting and fog start off; the projection is the cache's default perspective.
  uint32_t lighting = 1, fog = 1;
  device->GetRenderState(d3d8::D3DRS_LIGHTING, &lighting);
  device->GetRenderState(d3d8::D3DRS_FOGENABLE, &fog);
  EXPECT_EQ(lighting, 0u);
  EXPECT_EQ(fog, 0u);
  d3d8::D3DMATRIX projection{};
  device->GetTransform(d3d8::D3DTS_PROJECTION, &projection);
  EXPECT_NEAR(projection.m[1][1], 1.7320508f, 1e-5f);
  EXPECT_FLOAT_EQ(projection.m[2][3], 1.0f);
}

TEST_F(WindowBringUp, FullScreenOpensAtTheDesktopSize) {
  m_dir.write("Settings/Profile.con", "game.setProfile Me\n");
  m_dir.write("Settings/Profiles/Me/Video.con", "game.setGameDisplayMode 800 600 32 0\n");
  m_setup->display->fullScreen = true;
  int width = 0, height = 0;
  ASSERT_TRUE(platform::getDesktopSize(width, height));
  std::string info = open();
  EXPECT_EQ(field(info, "Width"), width) << info;
  EXPECT_EQ(field(info, "Height"), height) << info;
}

// A saved mode the device does not offer does not stop the start: the window
// and the renderer start at 800 x 600 instead.
TEST_F(WindowBringUp, ASavedModeTheDeviceLacksStartsAtTheDefaultSize) {
  m_dir.write("Settings/Profile.con", "game.setProfile Me\n");
  m_dir.write("Settings/Profiles/Me/Video.con", "game.setGameDisplayMode 1000 700 32 0\n");
  m_setup->display->fullScreen = false;
  std::string info;
  ASSERT_TRUE(m_setup->display->openWindow());
  for (int i = 0; i < 20; ++i) {
    platform::pumpMessages();
    info = windowInfo();
    if (field(info, "Width") == 800 && info.find("IsViewable") != std::string::npos) break;
  }
  EXPECT_EQ(field(info, "Width"), 800) << info;
  EXPECT_EQ(field(info, "Height"), 600) << info;
  ASSERT_TRUE(tes2::gRenderer && tes2::gRenderer->getDisplayMode());
  EXPECT_EQ(tes2::gRenderer->getDisplayMode()->width, 800);
  EXPECT_EQ(tes2::gRenderer->getDisplayMode()->height, 600);
}

// The host's own resize, before any mode change (the device's reset would size
// the window by itself): the window grows by the difference where it stands;
// a mode the device refuses leaves the window at its old size.
TEST_F(WindowBringUp, TheHostResizesTheWindowByADifferenceAndBackOnARefusedMode) {
  m_setup->display->fullScreen = false;
  const std::string before = open();
  ASSERT_EQ(field(before, "Width"), 800) << before;
  SetupVideoOptionsHost host(*m_setup);
  host.resizeWindow(100, 50);
  std::string grown = settle(900);
  EXPECT_EQ(field(grown, "Width"), 900) << grown;
  EXPECT_EQ(field(grown, "Height"), 650) << grown;
  EXPECT_EQ(field(grown, "Absolute upper-left X"), field(before, "Absolute upper-left X")) << before << grown;
  EXPECT_EQ(field(grown, "Absolute upper-left Y"), field(before, "Absolute upper-left Y")) << before << grown;
  host.resizeWindow(-100, -50);
  EXPECT_EQ(field(settle(800), "Width"), 800);

  // As the page does: the window first, then a mode the device lacks.
  menus::VideoDisplayMode refused;
  refused.width = 1000;
  refused.height = 700;
  refused.depth = 32;
  host.resizeWindow(200, 100);
  ASSERT_EQ(field(settle(1000), "Width"), 1000);
  host.setDisplayMode(refused);
  std::string after = settle(800);
  EXPECT_EQ(field(after, "Width"), 800) << after;
  EXPECT_EQ(field(after, "Height"), 600) << after;
  ASSERT_TRUE(tes2::gRenderer && tes2::gRenderer->getDisplayMode());
  EXPECT_EQ(tes2::gRenderer->getDisplayMode()->width, 800);
}

// The video page's host on the GL device: a larger mode grows the window where
// it stands, and the renderer's current mode follows.
TEST_F(WindowBringUp, TheVideoPageGrowsTheWindowInPlaceAndSetsTheMode) {
  m_setup->display->fullScreen = false;
  const std::string before = open();
  ASSERT_EQ(field(before, "Width"), 800) << before;
  std::unique_ptr<menus::IVideoOptionsPage> made = makeVideoOptionsPage(*m_setup);
  auto* page = dynamic_cast<menus::VideoOptionsPage*>(made.get());
  ASSERT_NE(page, nullptr);
  EXPECT_NE(m_setup->videoOptions, nullptr);
  page->menuDisplayMode.width = 1024;
  page->menuDisplayMode.height = 768;
  page->menuDisplayMode.depth = 32;
  page->menuDisplayMode.refresh = 0;
  page->apply();
  const std::string after = settle(1024);
  EXPECT_EQ(field(after, "Width"), 1024) << after;
  EXPECT_EQ(field(after, "Height"), 768) << after;
  EXPECT_EQ(field(after, "Absolute upper-left X"), field(before, "Absolute upper-left X")) << before << after;
  EXPECT_EQ(field(after, "Absolute upper-left Y"), field(before, "Absolute upper-left Y")) << before << after;
  ASSERT_TRUE(tes2::gRenderer && tes2::gRenderer->getDisplayMode());
  EXPECT_EQ(tes2::gRenderer->getDisplayMode()->width, 1024);
  EXPECT_EQ(tes2::gRenderer->getDisplayMode()->height, 768);
  // A second apply of the same mode changes nothing.
  page->apply();
  EXPECT_EQ(field(windowInfo(), "Width"), 1024);
  made.reset();
  EXPECT_EQ(m_setup->videoOptions, nullptr);
}

// A game mode the display lacks (a profile from another machine), applied as
// the in-game menus do: the device refuses it, and the page falls back to the
// mode still on the screen, its window back at that size.
TEST_F(WindowBringUp, TheVideoPageFallsBackToTheLastGoodModeWhenTheDisplayRefusesOne) {
  m_setup->display->fullScreen = false;
  const std::string before = open();
  ASSERT_EQ(field(before, "Width"), 800) << before;
  std::unique_ptr<menus::IVideoOptionsPage> made = makeVideoOptionsPage(*m_setup);
  auto* page = dynamic_cast<menus::VideoOptionsPage*>(made.get());
  ASSERT_NE(page, nullptr);
  page->setGameDisplayMode(1000, 700, 32, 0);
  page->menuDisplayMode = page->gameDisplayMode;
  page->apply();
  const std::string after = settle(800);
  EXPECT_EQ(field(after, "Width"), 800) << after;
  EXPECT_EQ(field(after, "Height"), 600) << after;
  ASSERT_TRUE(tes2::gRenderer && tes2::gRenderer->getDisplayMode());
  EXPECT_EQ(tes2::gRenderer->getDisplayMode()->width, 800);
  for (const menus::VideoDisplayMode* mode : {&page->menuDisplayMode, &page->gameDisplayMode}) {
    EXPECT_EQ(mode->width, 800);
    EXPECT_EQ(mode->height, 600);
    EXPECT_EQ(mode->depth, 32);
  }
}

// A capture that keeps nothing and counts its clears.
class CountingCapture : public glyx::GlyphCapture {
 public:
  void begin(glyx::System&) override {}
  int32_t end(glyx::System&) override { return 0; }
  void clear() override { ++clears; }
  void draw(glyx::System&) override {}
  int clears = 0;
};

// Takes the test's font out of the process-wide cache if the menu has not.
struct GlobalFontGuard {
  explicit GlobalFontGuard(std::string name) : name(std::move(name)) {}
  ~GlobalFontGuard() {
    auto& cache = tes2::menu::globalFontCache();
    auto it = cache.find(name);
    if (it == cache.end()) return;
    delete it->second;
    cache.erase(it);
  }
  std::string name;
};

// The font ratio of the game mode's width through the program's host: each
// menu font the menu's GUI has loaded takes that width again, forced, and a
// text in the GUI tree lays itself out anew; at a width without a ratio
// nothing changes.
TEST_F(WindowBringUp, TheFontRatioResizesTheMenusLoadedFontsAtItsWidth) {
  m_setup->display->fullScreen = false;
  open();
  GlobalFontGuard guard("standard6.dif");
  menus::KsMenu menu;
  tes2::menu::Tes2System* system = menu.getSystem();
  ASSERT_NE(system, nullptr);
  tes2::menu::DifFontData data;
  const std::string text = "glyphs 1\n65 1 7 2 5 0 0 7 1\n";
  data.parse(text.c_str(), text.size());
  data.setResolution(800, true);
  auto* font = new tes2::menu::DifFont("standard6.dif", nullptr, data);
  font->count = 1;  // the process-wide cache's reference
  tes2::menu::globalFontCache()["standard6.dif"] = font;
  ASSERT_EQ(system->loadFont("standard6.dif"), font);

  // A laid-out text at the root of the menu's tree.
  glyx::StringData string{"A", "text"};
  glyx::FloatData type;
  glyx::KsTextNode node;
  node.text = &string;
  node.type = &type;
  auto owned = std::make_unique<CountingCapture>();
  CountingCapture* capture = owned.get();
  node.capture = std::move(owned);
  glyx::Node* const oldRoot = *system->getRootLink();
  *system->getRootLink() = &node;
  glyx::NodeState state;
  glyx::PaintState paint;
  node.paint(*system, state, system->getArea(), nullptr, paint);
  ASSERT_FALSE(node.isDirty());

  std::unique_ptr<menus::IVideoOptionsPage> made = makeVideoOptionsPage(*m_setup);
  auto* page = dynamic_cast<menus::VideoOptionsPage*>(made.get());
  ASSERT_NE(page, nullptr);
  page->setGameDisplayMode(1024, 768, 32, 0);
  page->menuDisplayMode = page->gameDisplayMode;
  page->apply();
  EXPECT_EQ(font->data.resolutionClass, 3);
  EXPECT_FLOAT_EQ(font->data.activeGlyphs[65].width, 7.03125f);  // R(7 x 1.25) x 800 / 1024
  node.paint(*system, state, system->getArea(), nullptr, paint);
  ASSERT_FALSE(node.isDirty());
  const int clears = capture->clears;

  page->setFontRatio(1.1f);
  EXPECT_FLOAT_EQ(page->getFontRatio(), 1.1f);
  EXPECT_FLOAT_EQ(font->data.activeGlyphs[65].width, 6.25f);  // R(7 x 1.1) x 800 / 1024
  EXPECT_TRUE(node.isDirty());
  EXPECT_EQ(capture->clears, clears + 1);
  node.paint(*system, state, system->getArea(), nullptr, paint);
  EXPECT_FALSE(node.isDirty());

  page->setGameDisplayMode(800, 600, 32, 0);
  page->setFontRatio(1.3f);
  EXPECT_FLOAT_EQ(page->getFontRatio(), 1.0f);
  EXPECT_FLOAT_EQ(font->data.activeGlyphs[65].width, 6.25f);
  EXPECT_FALSE(node.isDirty());
  *system->getRootLink() = oldRoot;
  menus::VideoOptionsPage::resetFontRatios();
}

}  // namespace
}  // namespace orka::ks
