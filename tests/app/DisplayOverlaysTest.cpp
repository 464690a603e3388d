// The display's overlays on a recording font, the console background's size
// and the text mode on a recording canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/net/NetConnection.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ScreenQuad.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/Player.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/KsSoldierTemplate.h"
#include "platform/window/TextCanvas.h"
#include "tests/app/RecordingFont.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

using namespace tes2;
using platform::TextCanvasCall;

using test::RecordingFont;
using Drawn = RecordingFont::Drawn;

// The display with a recording font installed; the font goes before the display releases it.
struct OverlayFixture : ::testing::Test {
  OverlayFixture() {
    font = new RecordingFont();
    setup.display->font = font;
  }
  ~OverlayFixture() override { setup.display->font = nullptr, font->release(); }

  ks::Setup setup;
  GameDisplay& display = *setup.display;
  RecordingFont* font;
};

using FpsOverlay = OverlayFixture;

// A font as narrow as the columns were laid out for keeps them: 4, 74 and
// 120 on the lines at 4 and 24.
TEST_F(FpsOverlay, EqualFrameTimesAgreeWithNoVariation) {
  font->charWidth = 4;
  setup.frameTime = 0.02f;
  for (int i = 0; i < 200; ++i) display.drawFpsOverlay();
  EXPECT_EQ(font->at(4, 4), "FPS: 50.0");
  EXPECT_EQ(font->at(74, 4), "50.0");
  EXPECT_EQ(font->at(120, 4), "(50.0, 50.0, 0.0%)");
  EXPECT_EQ(font->at(4, 24), "MSF: 20.0");
  EXPECT_EQ(font->at(74, 24), "20.0");
  EXPECT_EQ(font->at(120, 24), "(20.0, 20.0, 0.0%)");
  // The game-server query shares the ring.
  EXPECT_NEAR(setup.getAverageFps(), 50.0f, 1e-3f);
}

TEST_F(FpsOverlay, TheMinimumStartsAt999) {
  font->charWidth = 4;
  setup.frameTime = 1000.0f;
  for (int i = 0; i < 200; ++i) display.drawFpsOverlay();
  EXPECT_EQ(font->at(120, 24), "(1000000.0, 999000.0, 0.1%)");
}

TEST_F(FpsOverlay, TheFirstFramesAverageInTheRingsZeros) {
  font->charWidth = 4;
  setup.frameTime = 0.02f;
  display.drawFpsOverlay();
  EXPECT_EQ(font->at(74, 24), "0.1");  // 0.02 s over 200 entries
  EXPECT_EQ(font->at(74, 4), "10000.0");
  // The ring's zeros are no frames: the extremes are the one frame's, not infinite.
  EXPECT_EQ(font->at(120, 4), "(50.0, 50.0, 0.0%)");
}

// The game's own font is wider than the columns: each value moves on past
// the one before it, the extremes take a line of their own under it, and no
// text covers another.
TEST_F(FpsOverlay, AWideFontsValuesStandApartOnFourLines) {
  font->charWidth = 12;
  setup.frameTime = 0.02f;
  for (int i = 0; i < 200; ++i) display.drawFpsOverlay();
  const size_t first = font->drawn.size() - 6;
  EXPECT_EQ(font->at(4, 4), "FPS: 50.0");
  EXPECT_EQ(font->at(4, 24), "(50.0, 50.0, 0.0%)");
  EXPECT_EQ(font->at(4, 44), "MSF: 20.0");
  EXPECT_EQ(font->at(4, 64), "(20.0, 20.0, 0.0%)");
  for (size_t a = first; a < font->drawn.size(); ++a)
    for (size_t b = a + 1; b < font->drawn.size(); ++b) {
      const Drawn& p = font->drawn[a];
      const Drawn& q = font->drawn[b];
      const float pEnd = p.x + 12.0f * static_cast<float>(p.text.size());
      const float qEnd = q.x + 12.0f * static_cast<float>(q.text.size());
      EXPECT_FALSE(p.y == q.y && p.x < qEnd && q.x < pEnd) << p.text << " / " << q.text;
    }
}

TEST_F(FpsOverlay, GraphIsMadeOnceAndNeverOnADedicatedServer) {
  setup.frameTime = 0.04f;
  setup.lockFps = 60.0f;
  setup.dedicated = true;
  display.drawFpsGraph = true;
  display.drawFpsOverlay();
  EXPECT_EQ(display.fpsGraph, nullptr);
  setup.dedicated = false;
  display.drawFpsOverlay();
  ASSERT_NE(display.fpsGraph, nullptr);
  const SimpleGraphLines* graph = display.fpsGraph.get();
  display.drawFpsOverlay();
  EXPECT_EQ(display.fpsGraph.get(), graph);
  // Without a renderer the mode is the start-up's 800 x 600.
  EXPECT_EQ(graph->left(), 0);
  EXPECT_EQ(graph->top(), 100);
  EXPECT_EQ(graph->right(), 800);
  EXPECT_EQ(graph->bottom(), 500);
  EXPECT_EQ(graph->highColor(), 0xFFFF0000u);
  EXPECT_FLOAT_EQ(graph->rangeMaximum(), 600.0f);
  EXPECT_FLOAT_EQ(graph->highThreshold(), 120.0f);
  EXPECT_FLOAT_EQ(graph->samples().back(), 25.0f);
}

TEST(AverageFps, AnEmptyRingHasNoRate) {
  ks::Setup setup;
  setup.frameTime = 0.0f;
  EXPECT_EQ(setup.getAverageFps(), 0.0f);
  setup.frameTime = 0.05f;
  EXPECT_NEAR(setup.getAverageFps(), 4000.0f, 0.1f);  // one entry of 0.05 among 200
}

// A server whose every connection has statistics.
class StatsServer final : public world::IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return this; }
  bool applyDamage(world::IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) override {
    return false;
  }
  void reportObjectDestroyed(world::IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  float getCountdownTime() override { return countdown; }
  bool getConnectionStats(int32_t id, net::ConnectionStatistics& out) override {
    if (id == withoutStatistics) return false;
    out = net::ConnectionStatistics{};
    out.bytesSentPerSecond = 2000.0f;
    out.bytesReceivedPerSecond = 1000.0f;
    out.datagramsSentPerSecond = 20.0f;
    out.datagramsReceivedPerSecond = 10.0f;
    out.undeliveredPerSecond = 1.5f;
    out.receivedLostPerSecond = 0.5f;
    out.averageRoundTrip = 7;
    return true;
  }
  int32_t withoutStatistics = -1;
  float countdown = 0.0f;
};

class StatsClient final : public world::IGameClient {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return this; }
  uint32_t getNetworkTime() override { return 65432; }
  bool getNetworkStatistics(net::ConnectionStatistics& out) override {
    out.bytesSentPerSecond = 1500.0f;
    out.bytesReceivedPerSecond = 2500.0f;
    out.datagramsSentPerSecond = 30.0f;
    out.datagramsReceivedPerSecond = 20.0f;
    out.averageRoundTrip = 85;
    return true;
  }
};

// A game root that answers as a server, or as a client once isClient is set.
class TestGame final : public orka::tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == world::IID_INetworkGame) return isClient ? static_cast<IBase*>(&client) : &server;
    if (iid == world::IID_IGameServer && !isClient) return &server;
    if (iid == world::IID_IGameClient && isClient) return &client;
    return nullptr;
  }
  double getGameTime() override { return 12.5; }
  int32_t getTimeLimit() override { return 600; }
  int32_t getMaxNrOfPlayers() override { return 32; }

  StatsServer server;
  StatsClient client;
  bool isClient = false;
};

struct ServerOverlay : OverlayFixture {
  void addPlayers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* player = new world::Player();
      player->setId(i + 1);
      player->setName("P" + std::to_string(i + 1));
      manager.addPlayer(player);
      players.push_back(player);
    }
  }
  void SetUp() override {
    world::g_game = &game;
    world::g_playerManager = &manager;
    setup.showStats = true;
  }
  void TearDown() override {
    world::g_game = nullptr;
    world::g_playerManager = nullptr;
    for (world::Player* player : players) player->release();
  }

  TestGame game;
  std::vector<world::Player*> players;
  world::PlayerManager manager;
};

TEST_F(ServerOverlay, SeventeenLinesFillAColumnAndTheTotalsFollowOnce) {
  addPlayers(19);
  game.server.withoutStatistics = 3;  // skipped: 18 lines
  display.drawNetworkStats();
  const std::string line1 = "C:1 P:007 ms S:(20.0 p/s|2.0 kB/s|1.5) R:(10.0 p/s|1.0 kB/s|0.5)";
  EXPECT_EQ(font->at(204, 200), line1);
  EXPECT_EQ(font->at(204, 200 + 12 * 16).substr(0, 5), "C:18 ");  // the 17th line
  EXPECT_EQ(font->at(404, 200).substr(0, 5), "C:19 ");             // the 18th starts a column
  EXPECT_EQ(font->at(4, 200 + 12 * 17), "NumANetw. 0");
  EXPECT_EQ(font->at(4, 212 + 12 * 17), "Server Totals Send:(360.0 p/s|36.0 kB/s) Recv:(180.0 p/s|18.0 kB/s)");
  int totals = 0;
  for (const Drawn& d : font->drawn) totals += d.text.rfind("Server Totals", 0) == 0;
  EXPECT_EQ(totals, 1);
}

TEST_F(ServerOverlay, NoConnectionsDrawNoTotalsAndTheSwitchHidesAll) {
  addPlayers(2);
  game.server.withoutStatistics = 1;
  setup.showStats = false;
  display.drawNetworkStats();
  EXPECT_TRUE(font->drawn.empty());
  setup.showStats = true;
  game.server.withoutStatistics = -1;
  manager.removePlayer(players[0]);
  manager.removePlayer(players[1]);
  display.drawNetworkStats();
  ASSERT_EQ(font->drawn.size(), 1u);
  EXPECT_EQ(font->at(4, 200), "NumANetw. 0");
}

using ClientOverlay = OverlayFixture;

TEST_F(ClientOverlay, ClientLinesAndThePredictionMark) {
  TestGame game;
  game.isClient = true;
  world::g_game = &game;
  net::NetworkDescriptorManager descriptors;
  net::NetworkDescriptorManager* kept = net::g_networkDescriptorManager;
  net::g_networkDescriptorManager = &descriptors;
  display.drawNetworkStats();  // statistics off: only what the switch does not guard
  EXPECT_TRUE(font->drawn.empty());
  setup.showStats = true;
  descriptors.setStateFlag(1);
  display.drawNetworkStats();
  net::g_networkDescriptorManager = kept;
  world::g_game = nullptr;
  EXPECT_EQ(font->at(4, 390), "Time: 65.43 Sent: 1.5 kB/s Rcvd: 2.5 kB/s");
  EXPECT_EQ(font->at(4, 400), "Sent: 30.0 p/s Rcvd: 20.0 p/s Ping   85 ms");
  EXPECT_EQ(font->at(4, 420), "** SpecialPredictActive **");
  EXPECT_EQ(font->at(4, 200), "");  // no server part on a client
}

// A player of the game whose vehicle and life the test sets.
class Walker final : public world::Player, public world::IGamePlayerValues {
 public:
  world::IObject* getVehicle() override { return vehicle; }
  int32_t getTeam() override { return 1; }
  int32_t getScore() override { return 0; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return 0.0; }
  bool isAlive() override { return alive; }
  world::IObject* vehicle = nullptr;
  bool alive = true;
};

// The contact line names the template of what the living local player's
// soldier stands on, while the world holds it; nothing for a dead player, a
// soldier whose contact is himself (thrown) or a contact the world let go.
TEST_F(ClientOverlay, TheContactLineNamesWhatTheLocalSoldierStandsOn) {
  world::test::WorldEnvironment environment;
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
  ASSERT_NE(soldier, nullptr);
  auto* bargeTemplate = new world::SimpleObjectTemplate();
  bargeTemplate->setName("Barge");
  world::IObject* barge = bargeTemplate->createObject();
  ASSERT_NE(barge, nullptr);
  barge->setFlags(world::OFRoot | world::OFCollision, 0);
  barge->setFlags(world::OFInGrid, 0);
  world::PlayerManager players;
  auto* walker = new Walker();
  walker->setId(2);
  walker->vehicle = soldier;
  players.addPlayer(walker);
  players.setLocalPlayer(walker);
  world::IPlayerManager* const previousPlayers = world::g_playerManager;
  world::g_playerManager = &players;
  TestGame game;
  game.isClient = true;
  world::g_game = &game;

  auto contactLine = [&] {
    font->drawn.clear();
    display.drawNetworkStats();
    return font->at(4, 410);
  };
  soldier->support = barge;
  EXPECT_EQ(contactLine(), "ContactObject: Barge");
  walker->alive = false;
  EXPECT_EQ(contactLine(), "");
  walker->alive = true;
  soldier->support = soldier;
  EXPECT_EQ(contactLine(), "");
  soldier->support = barge;
  barge->setFlags(0, world::OFInGrid);
  EXPECT_EQ(contactLine(), "") << "out of the world, the contact is not followed";

  world::g_game = nullptr;
  world::g_playerManager = previousPlayers;
  soldier->support = nullptr;
  players.removePlayer(walker);
  walker->release();
  barge->release();
  bargeTemplate->release();
  soldier->destroy();
  soldierTemplate->release();
  soldierPool().release();
}

class EditorTexts final : public ITerrainEditorView {
 public:
  bool isActive() override { return active; }
  Mat4 getCameraMatrix() override { return Mat4::identity(); }
  bool showFirstText() override { return showFirst; }
  std::string getFirstText() override { return "first"; }
  std::string getSecondText() override { return second; }
  std::string getThirdText() override { return "third"; }

  bool active = true, showFirst = true;
  std::string second = "second";
};

TEST_F(ClientOverlay, TerrainEditorTextsSitAboveTheBottomEdge) {
  EditorTexts editor;
  display.terrainEditor = &editor;
  display.drawTerrainEditorTexts();
  EXPECT_EQ(font->at(0, 580), "first");
  EXPECT_EQ(font->at(680, 560), "second");
  EXPECT_EQ(font->at(680, 580), "third");
  font->drawn.clear();
  editor.showFirst = false;
  editor.second.clear();
  display.drawTerrainEditorTexts();
  ASSERT_EQ(font->drawn.size(), 1u);
  EXPECT_EQ(font->drawn[0].text, "third");
  font->drawn.clear();
  editor.active = false;
  display.drawTerrainEditorTexts();
  EXPECT_TRUE(font->drawn.empty());
  display.terrainEditor = nullptr;
}

class FixedStatistics final : public RefCounted<IRenderStatistics> {
 public:
  IBase* queryInterface(InterfaceId) override { return this; }
  void setEnabled(bool) override {}
  bool isEnabled() override { return true; }
  int getDrawCalls() override { return drawCalls; }
  int getTriangles() override { return triangles; }
  int getCounter3() override { return 0; }
  int getBoundTextureBytes() override { return 4096; }
  int getTextureCount() override { return 3; }
  int getTextureBytes() override { return 2047; }
  int getTextureSwitches() override { return 5; }
  int getClusterStatistic(int index) override { return 1000 + index; }
  int getFrameBufferBytes() override { return 0; }
  int getAvailableTextureMemory() override { return 1023; }
  int getReservedStatisticA() override { return 0; }
  int getReservedStatisticB() override { return 0; }

  int drawCalls = 9, triangles = 999;
};

using RendererStats = OverlayFixture;

TEST_F(RendererStats, RendererLinesAndTheGameLines) {
  FixedStatistics statistics;
  display.renderStatistics = &statistics;
  setup.frameTime = 0.5f;
  TestGame game;
  world::g_game = &game;
  display.drawRendererStats();
  world::g_game = nullptr;

  EXPECT_EQ(font->at(260, 100), "Num drawCalls: 9");
  EXPECT_EQ(font->at(260, 110), "Num tris/drawCalls: 100");
  EXPECT_EQ(font->at(400, 4), "Tris: 999");
  EXPECT_EQ(font->at(500, 4), "Tris/s: 2k");  // 1000 / 0.5 s
  EXPECT_EQ(font->at(500, 30), "Total Size of textures loaded: 2k");
  EXPECT_EQ(font->at(500, 40), "Available texture memory: 1k");
  EXPECT_EQ(font->at(500, 60), "Size of textures loaded: 4k");
  EXPECT_EQ(font->at(4, 350), "Time:  12.50 / 600.00");
  EXPECT_EQ(font->at(4, 360), "NrOfPlayers: 0/32");

  // Before the round plays the server's countdown takes the time's place;
  // a client shows the game time alone.
  game.server.countdown = 3.25f;
  world::g_game = &game;
  display.drawRendererStats();
  EXPECT_EQ(font->at(4, 350), "Time: -3.25");
  game.isClient = true;
  display.drawRendererStats();
  EXPECT_EQ(font->at(4, 350), "Time:  12.50");
  world::g_game = nullptr;

  // A draw-call count of -1 does not divide by zero.
  statistics.drawCalls = -1;
  display.drawRendererStats();
  EXPECT_EQ(font->at(260, 110), "Num tris/drawCalls: 0");
}

TEST_F(RendererStats, AllocationCallsWindowRestartsAfterAHundredCalls) {
  // Max and min start at -1 and 999999 and come back to them after the window ends.
  for (int i = 0; i < 101; ++i) display.drawRendererStats();
  EXPECT_EQ(display.statisticsMemory.allocationWindow, 100);
  // Only the newest frame's count is left in the window.
  EXPECT_EQ(display.statisticsMemory.maximumCallsPerFrame, display.statisticsMemory.minimumCallsPerFrame);
}

TEST(ProcessStatus, ReadsTheKbLines) {
  ProcessMemory memory;
  parseProcessStatus("Name:\tx\nVmPeak:\t  200 kB\nVmSize:\t  150 kB\nVmHWM:\t 90 kB\nVmRSS:\t 80 kB\nVmSwap: x\n",
                     memory);
  EXPECT_EQ(memory.workingSetKb, 80u);
  EXPECT_EQ(memory.peakWorkingSetKb, 90u);
  EXPECT_EQ(memory.pageFileKb, 150u);
  EXPECT_EQ(memory.peakPageFileKb, 200u);
  ProcessMemory none;
  parseProcessStatus("garbage\nVmRSS:\n", none);
  EXPECT_EQ(none.workingSetKb, 0u);
}

std::vector<std::string> g_errors;
void keepError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
               const std::string&) {
  g_errors.push_back(message);
}

using ConsoleOverlay = OverlayFixture;

TEST_F(ConsoleOverlay, BackgroundCoversTheLinesShown) {
  g_errors.clear();
  setDebugHandler(DTError, keepError);
  display.drawConsole();  // no renderer yet
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].rfind("io::mainConsole ", 0), 0u);
  setDebugHandler(DTError, nullptr);
  EXPECT_TRUE(font->drawn.empty());

  auto* renderer = new NullDeviceRenderer();
  ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
  for (int i = 0; i < 30; ++i) io::getMainConsole()->print("line " + std::to_string(i));
  display.consoleBackground = std::make_unique<ScreenQuad>(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, SQBAlpha, 0.5f);
  display.drawConsole();
  // 20 lines of 12 + 1 pixels and 4 more, of the 600-pixel viewport.
  EXPECT_FLOAT_EQ(display.consoleBackground->height() * 600.0f, 264.0f);
  EXPECT_EQ(font->drawn.size(), 20u);
  EXPECT_EQ(font->at(2, 2), "line 11");
  EXPECT_EQ(font->at(2, 19 * 13 + 2), "> ");
  display.consoleBackground.reset();
  renderer->release();
}

// The text mode with a recording canvas of the 80 x 25 cells a terminal has.
struct TextMode : ::testing::Test {
  TextMode() {
    setup.displayActive = false;
    setup.display->openTextCanvas = [this](platform::NativeWindow) -> std::unique_ptr<platform::TextCanvas> {
      ++opened;
      if (!available) return nullptr;
      return std::make_unique<platform::RecordingTextCanvas>(log, platform::TextRect{0, 0, 640, 350});
    };
  }
  std::vector<TextCanvasCall> texts() const {
    std::vector<TextCanvasCall> out;
    for (const TextCanvasCall& c : *log)
      if (c.kind == TextCanvasCall::Text) out.push_back(c);
    return out;
  }

  ks::Setup setup;
  GameDisplay& display = *setup.display;
  std::shared_ptr<platform::RecordingTextCanvas::Log> log = std::make_shared<platform::RecordingTextCanvas::Log>();
  bool available = true;
  int opened = 0;
};

TEST_F(TextMode, StatisticsAreWrittenOffsetByThirteenAndThirty) {
  setup.showFPS = true;
  setup.frameTime = 0.02f;
  display.drawTextStats();
  ASSERT_GE(log->size(), 4u);
  EXPECT_EQ((*log)[0].kind, TextCanvasCall::Font);
  EXPECT_EQ((*log)[0].text, "courier new");
  EXPECT_EQ((*log)[0].first, 12u);
  EXPECT_EQ((*log)[0].second, 700u);
  EXPECT_EQ((*log)[1].kind, TextCanvasCall::Colours);
  EXPECT_EQ((*log)[1].first, 0xFFFFFFu);
  EXPECT_EQ((*log)[1].second, 0u);
  EXPECT_EQ((*log)[2].kind, TextCanvasCall::Fill);
  EXPECT_EQ((*log)[2].rect.left, 8);
  EXPECT_EQ((*log)[2].rect.top, 30);
  EXPECT_EQ((*log)[2].rect.right, 640);
  EXPECT_EQ((*log)[2].rect.bottom, 350);
  const std::vector<TextCanvasCall> written = texts();
  // One line each for the rates and the times, so no figure runs into the next in the cells.
  ASSERT_EQ(written.size(), 2u);
  const int positions[2][2] = {{4, 4}, {4, 24}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(written[i].x, positions[i][0] + 13) << i;
    EXPECT_EQ(written[i].y, positions[i][1] + 30) << i;
  }
  EXPECT_EQ(written[0].text.rfind("FPS: 50.0 avg ", 0), 0u) << written[0].text;
  EXPECT_EQ(written[1].text.rfind("MSF: 20.0 avg ", 0), 0u) << written[1].text;
  // The canvas is given back after the call.
  EXPECT_EQ(log->back().kind, TextCanvasCall::Closed);
  EXPECT_FALSE(display.textDcValid);
  EXPECT_EQ(display.textDc, nullptr);
}

TEST_F(TextMode, ConsoleLinesGoFourteenPixelsApart) {
  for (int i = 0; i < 30; ++i) io::getMainConsole()->print("text " + std::to_string(i));
  display.drawTextConsole();
  const std::vector<TextCanvasCall> written = texts();
  ASSERT_EQ(written.size(), 20u);
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].x, 8);
    EXPECT_EQ(written[i].y, 30 + 14 * static_cast<int32_t>(i));
  }
  EXPECT_EQ(written.back().text, "> ");
}

TEST_F(TextMode, NoCanvasDrawsNothingAndARefusedFontIsLogged) {
  available = false;
  setup.showStats = true;
  display.drawTextStats();
  display.drawTextConsole();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(display.textDcValid);
  // Texts outside a drawing call go nowhere.
  display.drawText(4, 4, "lost");
  EXPECT_TRUE(log->empty());

  available = true;
  display.openTextCanvas = [this](platform::NativeWindow) -> std::unique_ptr<platform::TextCanvas> {
    return std::make_unique<platform::RecordingTextCanvas>(log, platform::TextRect{0, 0, 640, 350}, false);
  };
  g_errors.clear();
  setDebugHandler(DTError, keepError);
  display.drawTextConsole();
  setDebugHandler(DTError, nullptr);
  EXPECT_EQ(g_errors, std::vector<std::string>{"Failed to selectobject"});
  EXPECT_FALSE(texts().empty());
}

}  // namespace
}  // namespace orka::ks
