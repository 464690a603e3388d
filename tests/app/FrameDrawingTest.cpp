// One frame on the headless device's call record: the scene around the views,
// the change-team page, the console hiding the overlays, screenshots and the
// frame-rate limit following vertical sync.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IoClock.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayer.h"
#include "engine/world/Player.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"

namespace orka::ks {
namespace {

using namespace orka::tes2;

d3d8::HeadlessControl* g_control = nullptr;
void mark(const std::string& what) {
  if (g_control) g_control->record("#" + what);
}

class FramePlayer final : public RefCounted<world::IPlayer> {
 public:
  explicit FramePlayer(int32_t id) : m_id(id) {}
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  ClassId getClassId() override { return world::CLSID_Player; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  void setAttributes(world::PlayerAttributes) override {}
  bool testAttributes(world::PlayerAttributes) override { return false; }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return 0; }
  void setIndex(int32_t) override {}
  void handleInput(const io::InputState*, float) override {}
  world::ICamera* getCamera() override { return nullptr; }
  world::IObject* getVehicle() override { return nullptr; }
  bool setVehicle(world::IObject*, int32_t) override { return false; }
  int32_t getInputId() override { return 0; }
  int32_t getId() override { return m_id; }
  void setId(int32_t) override {}
  void setRemote(bool) override {}
  bool isRemote() override { return false; }
  void setBot(bool) override {}
  bool isBot() override { return false; }

 private:
  int32_t m_id;
  std::string m_name = "player";
};

class FrameGame final : public RefCounted<world::IGame> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  std::string getSavePath() override { return {}; }
  bool isAiLevel() override { return false; }
  void removeObject(world::IObject*) override {}
  void handleProjectileCollision(world::IObject*, world::IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                                 int32_t) override {}
  void handleObjectCollision(world::IObject*, world::IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                             int32_t) override {}
  void createExplosion(const Vec3&, float, int32_t, float, int32_t, int32_t, int32_t, int32_t, float, world::IObject*,
                       float, bool, int32_t) override {}
  world::IPlayer* getPlayer(int32_t id) override {
    for (FramePlayer* p : players)
      if (p->getId() == id) return p;
    return nullptr;
  }
  int32_t getGameStatus() override { return 0; }
  std::vector<FramePlayer*> players;
};

class FrameMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void paintPages(fx::IFont*) override {
    uint32_t x = 0, y = 0, w = 0, h = 0;
    gRenderer->getViewport(&x, &y, &w, &h);
    mark("paint " + std::to_string(x) + " " + std::to_string(w));
  }
  void drawHud(float, float, world::IPlayer*, const Vec3&) override { mark("hud"); }
  bool isChangeTeamPageOpen() override { return pageOpen; }
  void applyControlsMouseSettings() override { mark("mouse"); }
  bool pageOpen = false;
};

class NullFont final : public RefCounted<fx::IFont> {
 public:
  IBase* queryInterface(InterfaceId) override { return nullptr; }
  bool load(const std::string&) override { return true; }
  void drawText(float, float, const char* text) override { mark(std::string("text ") + text); }
  int getHeight() override { return 12; }
  int getCharWidth(int) override { return 8; }
  int getTextWidth(const char* text) override { return 8 * static_cast<int>(std::string(text).size()); }
  void setScale(float, float) override {}
  void getScale(float& x, float& y) override { x = y = 1; }
  void setColour(uint32_t) override {}
  uint32_t getColour() override { return 0; }
};

class TestEditor final : public ITerrainEditorView {
 public:
  bool isActive() override { return active; }
  Mat4 getCameraMatrix() override { return {}; }
  bool showFirstText() override { return false; }
  std::string getFirstText() override { return {}; }
  std::string getSecondText() override { return "editor"; }
  std::string getThirdText() override { return "third"; }
  bool active = true;
};

using Lines = std::vector<std::string>;

class FrameDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    control = d3d8::installHeadlessDirect3D();
    g_control = control.get();
    gameDisplay().setDeviceLost(false);
    renderer = new PCDX8Renderer();
    ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, 0}, nullptr));
    RenderStateCache::init();
    view = new RenderView();
    view->setFar(1000.0f);
    g_currentRenderView = view;

    font = new NullFont();
    display.font = font;
    display.fogColorVec = 0x336699;
    display.fullScreen = true;
    display.terrainEditor = &editor;
    display.playerRenderView = [this](world::IPlayer* p) -> IRenderView* {
      mark("view " + std::to_string(p->getId()));
      return view;
    };
    display.frameServices.pumpMessages = [] { mark("messages"); };

    players.reset(new world::PlayerManager());
    world::g_playerManager = players.get();
    for (int32_t id : {1, 2}) {
      auto* p = new FramePlayer(id);
      game.players.push_back(p);
    }
    players->setLocalPlayer(game.players[0]);
    world::g_game = &game;
    application.localPlayerIds = {1};
    menu = new FrameMenu();
    application.menu.reset(menu);
  }
  void TearDown() override {
    application.menu.reset();
    world::g_game = nullptr;
    world::g_playerManager = nullptr;
    players->setLocalPlayer(nullptr);
    players.release()->release();
    for (FramePlayer* p : game.players) p->release();
    display.font = nullptr;
    font->release();
    g_currentRenderView = nullptr;
    view->release();
    renderer->release();
    setGameDisplay(nullptr);
    setRendererPartFactories({});
    d3d8::setDirect3DBackend(nullptr);
    g_control = nullptr;
  }
  // The frame's calls of interest, in order.
  Lines frame(bool* result = nullptr) {
    const size_t from = control->calls.size();
    const bool drawn = display.drawFrame();
    if (result) *result = drawn;
    Lines out;
    for (const std::string& line : control->callsFrom(from)) {
      if (line[0] == '#' || line.rfind("Clear", 0) == 0 || line == "BeginScene" || line == "EndScene" ||
          line == "Present")
        out.push_back(line);
    }
    return out;
  }
  static bool has(const Lines& lines, const std::string& prefix) {
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }

  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer = nullptr;
  RenderView* view = nullptr;
  NullFont* font = nullptr;
  TestEditor editor;
  FrameGame game;
  std::unique_ptr<world::PlayerManager> players;
  FrameMenu* menu = nullptr;
  ks::Setup application;
  GameDisplay& display = *application.display;
};

TEST_F(FrameDrawing, TheSceneIsClearedToTheFogColourAndPresentedAroundTheViews) {
  bool drawn = false;
  const Lines lines = frame(&drawn);
  EXPECT_TRUE(drawn);
  // The view clears its own depth.
  const Lines expected = {"Clear(0, 3, 0x336699, 1, 0)", "BeginScene", "#view 1", "Clear(0, 2, 0x0, 1, 0)", "#hud",
                          "#paint 0 800",
                          "#text editor", "#text third", "EndScene", "#messages", "Present"};
  EXPECT_EQ(lines, expected);
}

TEST_F(FrameDrawing, TheWalkOverLocalPlayersStopsAtTheFirstIdWithoutAPlayer) {
  editor.active = false;
  application.localPlayerIds = {1, 7, 2};
  const Lines lines = frame();
  EXPECT_TRUE(has(lines, "#view 1"));
  EXPECT_FALSE(has(lines, "#view 2"));
  application.localPlayerIds = {1, 2};
  EXPECT_TRUE(has(frame(), "#view 2"));
  // The terrain editor shows only the first player's view.
  editor.active = true;
  const Lines editing = frame();
  EXPECT_TRUE(has(editing, "#view 1"));
  EXPECT_FALSE(has(editing, "#view 2"));
}

TEST_F(FrameDrawing, TheChangeTeamPageClearsBlackDrawsNoViewAndStillTheHud) {
  menu->pageOpen = true;
  const Lines expected = {"Clear(0, 3, 0x0, 1, 0)", "BeginScene", "#paint 0 800", "#hud", "#mouse",
                          "EndScene",     "#messages",  "Present"};
  EXPECT_EQ(frame(), expected);
  // The Escape menu over the screen: the pages are painted, the HUD step waits.
  application.menuShown = true;
  const Lines underMenu = {"Clear(0, 3, 0x0, 1, 0)", "BeginScene", "#paint 0 800", "EndScene", "#messages", "Present"};
  EXPECT_EQ(frame(), underMenu);
}

TEST_F(FrameDrawing, TheConsoleHidesTheOverlaysButNotTheEditorTexts) {
  application.showFPS = true;
  application.showStats = true;
  display.showClientPredictionStatus = true;
  display.consoleVisible = true;
  const Lines lines = frame();
  EXPECT_FALSE(has(lines, "#text FPS")) << "no frame-rate overlay";
  EXPECT_FALSE(has(lines, "#text Triangles"));
  EXPECT_TRUE(has(lines, "#text editor"));
  // The application's own switch can keep the console hidden: the overlays come back.
  display.frameServices.consoleShown = [] { return false; };
  const Lines shown = frame();
  EXPECT_TRUE(has(shown, "#text FPS"));
  EXPECT_TRUE(has(shown, "#text editor"));
}

TEST_F(FrameDrawing, TripleScreenPaintsTheMiddleThird) {
  display.tripleScreen = true;
  EXPECT_TRUE(has(frame(), "#paint 266 266"));
}

TEST_F(FrameDrawing, EarlyExitsDrawNothingAndCountAsDone) {
  display.displayLost = true;
  bool drawn = false;
  EXPECT_TRUE(frame(&drawn).empty());
  EXPECT_TRUE(drawn);
  display.displayLost = false;
  application.dedicated = true;
  EXPECT_TRUE(frame(&drawn).empty());
  EXPECT_TRUE(drawn);
}

// A full-screen device lost at a frame's present leaves the display lost and
// drawing nothing; the window's activation has the program's message pump
// restore the device (a reset with the depth buffer back), and frames are drawn
// and presented again.
TEST_F(FrameDrawing, ALostDeviceIsRestoredWhenTheWindowIsActivatedAgain) {
  ASSERT_TRUE(application.displayActive);
  frame();
  control->failNext("Present", d3d8::D3DERR_DEVICELOST);
  EXPECT_TRUE(has(frame(), "Present"));
  EXPECT_TRUE(display.displayLost);
  EXPECT_EQ(renderer->getDepthBuffer(), nullptr);
  EXPECT_TRUE(frame().empty());

  // A pump without a restoring message leaves it lost.
  application.pumpMessages();
  EXPECT_TRUE(display.displayLost);
  const size_t from = control->calls.size();
  applicationWindowMessage(nullptr, platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
  application.pumpMessages();
  EXPECT_FALSE(display.displayLost);
  int resets = 0;
  for (const std::string& line : control->callsFrom(from)) resets += line.rfind("Reset(", 0) == 0;
  EXPECT_EQ(resets, 1);
  EXPECT_NE(renderer->getDepthBuffer(), nullptr);
  EXPECT_TRUE(has(frame(), "Present"));
}

TEST_F(FrameDrawing, VerticalSyncSetsTheFrameLimitOnlyInFullScreenAfterTheFirstFrame) {
  application.lockFps = 42.0f;
  renderer->setVSyncEnabled(true, false);
  frame();
  EXPECT_EQ(application.lockFps, 42.0f) << "the first frame only reads the state";
  renderer->setVSyncEnabled(false, false);
  frame();
  EXPECT_EQ(application.lockFps, 100.0f);
  renderer->setVSyncEnabled(true, false);
  frame();
  EXPECT_EQ(application.lockFps, 60.0f);
  renderer->setVSyncEnabled(false, false);
  frame();
  EXPECT_EQ(application.lockFps, 100.0f);

  display.fullScreen = false;
  application.lockFps = 42.0f;
  renderer->setVSyncEnabled(true, false);
  frame();
  EXPECT_EQ(application.lockFps, 42.0f) << "a window never changes the limit";
}

TEST_F(FrameDrawing, TwoScreenshotRequestsInOneFrameWriteOneFile) {
  tes2::test::DiskFiles files;
  std::filesystem::create_directories("ScreenShots");
  auto* textures = new TextureManager();
  auto* targa = new TargaHandler();
  textures->addHandler(targa);
  targa->release();

  display.createBackBufferImage();
  display.createBackBufferImage();
  display.screenshotCounter = 0;
  frame();
  EXPECT_FALSE(display.screenshotRequested);
  EXPECT_EQ(display.screenshotCounter, 1);
  EXPECT_TRUE(std::filesystem::exists("ScreenShots/ScreenShot0.tga"));
  EXPECT_FALSE(std::filesystem::exists("ScreenShots/ScreenShot1.tga"));
  if (std::system("command -v identify >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system("test \"$(identify -format %wx%h ScreenShots/ScreenShot0.tga)\" = 800x600"), 0);
  }
  frame();
  EXPECT_EQ(display.screenshotCounter, 1) << "no request, no file";
  textures->release();
}

}  // namespace
}  // namespace orka::ks
