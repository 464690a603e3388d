// The AI's debug views on the recording device: ribbons, their blocks, the
// overlay texts, snapshots, the bot statistics, the attached camera and the
// debug-shape recorder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/debug/AIDebugDraw.h"
#include "ai/bot/debug/AIDebugShapes.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/debug/AIMeshView.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/DebugDrawers.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/world/IDebugTextSink.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/AIMainDoubles.h"

namespace orka::ks::ai {
namespace {

using tes2::Vec3;

struct Printed {
  uint32_t colour;
  float x, y;
  std::string text;
};

class RecordingSink final : public tes2::world::IDebugTextSink {
 public:
  void setColour(uint32_t argb) override { colour = argb; }
  void print(float x, float y, const std::string& text) override { lines.push_back({colour, x, y, text}); }
  uint32_t colour = 0;
  std::vector<Printed> lines;
};

class FixedCamera final : public IAIDebugCamera {
 public:
  bool getPosition(Vec3& p) override {
    p = position;
    return present;
  }
  void setTransform(const tes2::Mat4& t) override {
    transform = t;
    ++moves;
  }
  bool present = true;
  Vec3 position;
  tes2::Mat4 transform;
  int moves = 0;
};

class Soldier final : public test::StandInObject {
 public:
  Vec3 position;
  tes2::Mat4 world;
  float radius = 2.0f;
  Vec3 getPosition() const override { return position; }
  bool getWorldTransform(tes2::Mat4& t, float& r) const override {
    t = world;
    r = radius;
    return true;
  }
};

class StrategySAI final : public SAI {
 public:
  explicit StrategySAI(int side) : SAI(side, 32, 32, 0, 0, 4096, 4096) {}
  bool chosen = false;
  bool getChosenStrategy(std::string& name, float& at, float& first, float& second) const override {
    if (!chosen) return false;
    name = "Rush";
    at = 1.5f;
    first = 3;
    second = 4.5f;
    return true;
  }
};

class CountingBots final : public BotManager {
 public:
  std::vector<std::unique_ptr<Bot>> bots;
  std::vector<BotWorkCounters> counters;
  int resets = 0;
  uint32_t getBotCount() const override { return uint32_t(bots.size()); }
  Bot* getBotAt(uint32_t i) const override { return bots[i].get(); }
  BotWorkCounters getWorkCounters(uint32_t i) const override {
    return i < counters.size() ? counters[i] : BotWorkCounters{};
  }
  void resetWorkCounters() override { ++resets; }
};

class Parts final : public AIMainParts {
 public:
  StrategySAI* sai[2] = {};
  CountingBots* bots = nullptr;
  std::unique_ptr<SAI> makeSAI(int side, int, int, float, float, float, float) override {
    auto p = std::make_unique<StrategySAI>(side);
    sai[side - 1] = p.get();
    return p;
  }
  std::unique_ptr<BotManager> makeBotManager() override {
    auto p = std::make_unique<CountingBots>();
    bots = p.get();
    return p;
  }
};

// A device renderer on the recording device, in a scene, and a started AI.
class AIDebugViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = d3d8::installHeadlessDirect3D();
    tes2::gameDisplay().setDeviceLost(false);
    renderer = new tes2::PCDX8Renderer();
    renderer->setRecoveryPause(std::chrono::milliseconds(0));
    ASSERT_TRUE(renderer->init(tes2::DisplayMode{800, 600, 32, 0, 1}, nullptr));
    tes2::RenderStateCache::init();
    renderer->beginScene();
    settings.setNSides(2);
    makeHandleTable();
    auto p = std::make_unique<Parts>();
    parts = p.get();
    ai = std::make_unique<AIMain>(std::move(p), counter);
    ai->init();
    setAIDebugCamera(&camera);
  }
  void TearDown() override {
    setAIDebugCamera(nullptr);
    ai.reset();
    destroyHandleTable();
    if (renderer) {
      renderer->endScene();
      renderer->release();
    }
    tes2::setGameDisplay(nullptr);
    tes2::setRendererPartFactories({});
    d3d8::setDirect3DBackend(nullptr);
  }

  AIDebugDrawResources& resources() { return *ai->getDrawResources(); }
  std::vector<std::string> draws(size_t mark) const { return control->callsFrom(mark, "DrawPrimitive("); }
  // "type count" of each draw: a dynamic block's first vertex moves on as it is refilled.
  std::vector<std::string> primitives(size_t mark) const {
    std::vector<std::string> out;
    for (const std::string& d : draws(mark)) {
      const size_t open = d.find('('), first = d.find(", "), last = d.rfind(", ");
      out.push_back(d.substr(open + 1, first - open - 1) + " " + d.substr(last + 2, d.size() - last - 3));
    }
    return out;
  }
  // Positions and colours of a block's first vertices, read back from the device.
  struct Vertex {
    Vec3 p;
    uint32_t colour;
  };
  static std::vector<Vertex> vertices(tes2::IVertexBlock* block, uint32_t count) {
    auto* device = tes2::queryAs<tes2::IDeviceVertexBlock>(block, tes2::IID_IDeviceVertexBlock);
    std::vector<Vertex> out;
    if (!device || !device->getDeviceBuffer()) return out;
    uint8_t* data = nullptr;
    const uint32_t offset = device->getFirstVertex() * device->getDeviceStride();
    if (device->getDeviceBuffer()->Lock(offset, count * 16, &data, 0) != d3d8::D3D_OK) return out;
    for (uint32_t i = 0; i < count; ++i) {
      Vertex v;
      std::memcpy(&v.p, data + i * 16, 12);
      std::memcpy(&v.colour, data + i * 16 + 12, 4);
      out.push_back(v);
    }
    device->getDeviceBuffer()->Unlock();
    return out;
  }
  Bot& addBot(Soldier& soldier) {
    parts->bots->bots.push_back(std::make_unique<Bot>(int32_t(parts->bots->bots.size())));
    Bot& bot = *parts->bots->bots.back();
    bot.setEquipment(soldier.getHandle());
    return bot;
  }
  void frame(float dt, RecordingSink& sink) {
    ai->addTime(dt);
    ai->debugText(&sink, nullptr);
  }

  std::shared_ptr<d3d8::HeadlessControl> control;
  tes2::PCDX8Renderer* renderer = nullptr;
  test::FakeCounter counter;
  AISettings settings;
  FixedCamera camera;
  Parts* parts = nullptr;
  std::unique_ptr<AIMain> ai;
};

TEST_F(AIDebugViewsTest, RibbonIsAFlatRectangleOfTwoTrianglesWithAnIdentityWorld) {
  ASSERT_NE(ai->getDrawResources(), nullptr);
  tes2::Mat4 moved;
  moved.setRow(3, Vec3(5, 6, 7), 1.0f);
  tes2::RenderStateCache::setWorldMatrix(moved);
  const size_t mark = control->calls.size();
  drawDebugPath({{0, 0, 0}, {10, 0, 0}}, argb(255, 255, 0, 0), 0.2f);

  const auto drawn = draws(mark);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rfind("DrawPrimitive(4, ", 0), 0u) << drawn[0];  // a triangle list
  EXPECT_NE(drawn[0].find(", 2)"), std::string::npos) << drawn[0];
  d3d8::D3DMATRIX world{};
  ASSERT_EQ(renderer->getDevice()->GetTransform(d3d8::D3DTS_WORLD, &world), d3d8::D3D_OK);
  EXPECT_EQ(std::memcmp(&world, tes2::Mat4::identity().m, sizeof world), 0);

  // 10 along x, 0.4 across z, nothing up.
  const Vec3 expected[6] = {{0, 0, 0.2f}, {0, 0, -0.2f}, {10, 0, 0.2f}, {0, 0, -0.2f}, {10, 0, -0.2f}, {10, 0, 0.2f}};
  const auto got = vertices(resources().getBlock(0), 6);
  ASSERT_EQ(got.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(got[i].p, expected[i]) << i;
    EXPECT_EQ(got[i].colour, 0xFFFF0000u) << i;
  }
}

TEST_F(AIDebugViewsTest, RibbonSideStaysFlatAndShortSegmentsGiveNoNaN) {
  struct Case {
    Vec3 a, b;
    Vec3 firstCorner;  // a - side
  } cases[] = {
      {{0, 0, 0}, {0, 0, 5}, {-0.5f, 0, 0}},      // along z: across x
      {{0, 0, 0}, {0, 8, 0}, {0, 0, 0}},          // straight up: no side at all
      {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},          // no length
      {{0, 0, 0}, {3, 40, 4}, {-0.4f, 0, 0.3f}},  // climbing: the side ignores the rise
  };
  for (const Case& c : cases) {
    const uint32_t block = resources().getCurrentBlock();
    drawDebugPath({c.a, c.b}, 0xFFFFFFFFu, 0.5f);
    const auto got = vertices(resources().getBlock(block), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].p.x, c.firstCorner.x, 1e-6f);
    EXPECT_EQ(got[0].p.y, c.firstCorner.y);
    EXPECT_NEAR(got[0].p.z, c.firstCorner.z, 1e-6f);
  }
}

TEST_F(AIDebugViewsTest, LongPathsStopAt169Segments) {
  struct Case {
    size_t points;
    const char* count;  // triangles drawn, or null for no draw
  } cases[] = {{0, nullptr}, {1, nullptr}, {2, ", 2)"}, {169, ", 336)"}, {170, ", 338)"}, {200, ", 338)"}};
  for (const Case& c : cases) {
    std::vector<Vec3> path;
    for (size_t i = 0; i < c.points; ++i) path.emplace_back(float(i), 0.0f, 0.0f);
    const uint32_t block = resources().getCurrentBlock();
    const size_t mark = control->calls.size();
    drawDebugPath(path, 0xFFFFFFFFu, 0.2f);
    const auto drawn = draws(mark);
    if (!c.count) {
      EXPECT_TRUE(drawn.empty()) << c.points;
      EXPECT_EQ(resources().getCurrentBlock(), block) << c.points;
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u) << c.points;
    EXPECT_NE(drawn[0].find(c.count), std::string::npos) << c.points << ": " << drawn[0];
  }
}

TEST_F(AIDebugViewsTest, EightBlocksUsedInTurnTheNinthRibbonReusesTheFirst) {
  std::vector<tes2::IVertexBlock*> blocks;
  for (uint32_t i = 0; i < AIDebugDrawResources::c_blockCount; ++i) {
    tes2::IVertexBlock* block = resources().getBlock(i);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getVertexCount(), 1024u);
    EXPECT_EQ(block->getFormat(), 65u);
    for (tes2::IVertexBlock* earlier : blocks) EXPECT_NE(block, earlier);
    blocks.push_back(block);
  }
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(resources().getCurrentBlock(), i % 8);
    drawDebugPath({{0, 0, 0}, {1, 0, 0}}, 0xFF000000u | i, 0.2f);
  }
  EXPECT_EQ(resources().getCurrentBlock(), 1u);
  EXPECT_EQ(vertices(blocks[0], 1).at(0).colour, 0xFF000008u);  // the ninth
  EXPECT_EQ(vertices(blocks[7], 1).at(0).colour, 0xFF000007u);
}

TEST_F(AIDebugViewsTest, ABlockThatCannotBeLockedDrawsNothingAndKeepsItsTurn) {
  control->failNext("Lock", d3d8::D3DERR_INVALIDCALL, 100);
  const size_t mark = control->calls.size();
  drawDebugPath({{0, 0, 0}, {1, 0, 0}}, 0xFFFFFFFFu, 0.2f);
  EXPECT_TRUE(draws(mark).empty());
  EXPECT_EQ(resources().getCurrentBlock(), 0u);
}

TEST_F(AIDebugViewsTest, MapPathsLieOneAboveTheGroundAndCirclesGoToTheCircleDrawer) {
  const MapPos cells[3] = {{4, 0, 7}, {5, 0, 7}, {6, 0, 8}};
  size_t mark = control->calls.size();
  drawMapPath(std::list<MapPos>(cells, cells + 3), argb(255, 0, 255, 0));
  ASSERT_EQ(draws(mark).size(), 1u);
  EXPECT_NE(draws(mark)[0].find(", 4)"), std::string::npos);
  const auto got = vertices(resources().getBlock(0), 1);
  EXPECT_NEAR(got.at(0).p.y, 1.0f, 1e-6f);  // no terrain: 1 above 0
  EXPECT_NEAR(got.at(0).p.x, 4.0f, 1e-6f);

  mark = control->calls.size();
  drawCircle(Vec3(1, 2, 3), Vec3(0, 1, 0), 0.5f, argb(255, 255, 0, 255));
  ASSERT_EQ(draws(mark).size(), 1u);
  EXPECT_EQ(draws(mark)[0].rfind("DrawPrimitive(3, ", 0), 0u);  // the drawer's line strip
  EXPECT_EQ(resources().getCurrentBlock(), 1u);                 // circles leave the ribbon blocks alone
}

TEST_F(AIDebugViewsTest, StrategiesTextWithAndWithoutAChosenStrategy) {
  settings.setNSides(2);
  ai->createSAI();
  ai->setSAIEnabled(true);
  ai->setShowStrategicAreas(false);
  ai->setShowBotStats(false);
  RecordingSink sink;
  ai->debugText(&sink, nullptr);
  ASSERT_EQ(sink.lines.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(sink.lines[i].text, "*** No choosen strategy ***");
    EXPECT_EQ(sink.lines[i].x, 0.0f);
    EXPECT_EQ(sink.lines[i].y, 10.0f * float(i));
    EXPECT_EQ(sink.lines[i].colour, 0xFF000000u);
  }

  parts->sai[0]->chosen = true;
  ai->addTime(4.0f);
  sink.lines.clear();
  ai->debugText(&sink, nullptr);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].text, "Axis: Rush 2.5 : 3/4.5");
  EXPECT_EQ(sink.lines[1].text, "*** No choosen strategy ***");

  // Without the strategic AI the strategies stay unsaid.
  ai->setSAIEnabled(false);
  sink.lines.clear();
  ai->debugText(&sink, nullptr);
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(AIDebugViewsTest, StrategicAreasOutlinedLinkedCircledAndLabelled) {
  StrategicAreaManager& areas = getStrategicAreaManager();
  areas.createCategory("Town");
  areas.createArea("Bridge", {}, {}, 0, "Town");
  areas.createArea("Hill", {}, {}, 0, "Town");
  StrategicArea* a = areas.getAreaByName("Bridge");
  StrategicArea* b = areas.getAreaByName("Hill");
  LandingZone zone("Beach", 4, tes2::Pos2(-1, 398), tes2::Pos2(1, 402), LZXMin);
  StrategicAreaView& v = a->view();
  v.centreZ = 400;
  v.halfExtentX = 2;
  v.halfExtentZ = 1;  // cross lines at z 399 and 401
  v.showLinks = true;
  v.links = {b};
  v.landingZones = {&zone};
  v.mapPosition = {3, 0, 4};
  v.category = 0;
  v.controlPoint = true;
  v.temperature = {0.5f, 2};
  v.acceptsAll = false;
  v.acceptedTypes = {"Tank", "Jeep"};
  v.counts = {{{1, 2, 3, 4}, {5, 6, 7, 8}}};
  v.strength = {1.5f, 0};
  b->view().mapPosition.x = -1;  // b: a bare rectangle at the origin
  areas.setShowAreaRadius(true);
  ai->setSAIEnabled(true);
  ai->setShowBotStats(false);
  ai->setShowStrategies(false);

  size_t mark = control->calls.size();
  ai->draw(nullptr);
  std::vector<std::string> kinds;
  for (const std::string& d : draws(mark)) kinds.push_back(d.substr(14, 1));
  // a: outline, two cross lines, zone, link, map-position circle, radius circle; b: outline, one line, circle.
  EXPECT_EQ(kinds, (std::vector<std::string>{"4", "4", "4", "4", "4", "3", "3", "4", "4", "3"}));

  tes2::RenderView* view = new tes2::RenderView();
  RecordingSink sink;
  ai->debugText(&sink, view);
  view->release();
  std::vector<std::string> texts;
  for (const Printed& p : sink.lines) texts.push_back(p.text);
  const std::vector<std::string> expected = {"0 Bridge Town [CP]",
                                             "Temp: Axis: 0.5 Allies: 2",
                                             "Accepts: Tank|Jeep|",
                                             "Axis: P: 1 A: 2 D: 3 Ass: 4 St: 1.5",
                                             "Allies: P: 5 A: 6 D: 7 Ass: 8 St: 0",
                                             "4 Beach"};
  EXPECT_EQ(texts, expected);  // b's centre is behind the camera: no label
  ASSERT_EQ(sink.lines.size(), expected.size());
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(sink.lines[i].y, sink.lines[0].y + 10.0f * float(i));
  areas.clearAll();
  areas.setShowAreaRadius(false);
}

TEST_F(AIDebugViewsTest, SnapshotRecordedAgainKeepsItsContentAndLivesTenSecondsFromTheSecond) {
  ai->setShowBotStats(false);
  BotViewSnapshot first, second;
  for (int i = 0; i < 8; ++i) {
    first.corners[size_t(i)] = Vec3(float(i), 0, 0);
    second.corners[size_t(i)] = Vec3(0, 0, float(i));
  }
  ai->recordSnapshot(7, first);
  ai->addTime(5.0f);
  ai->recordSnapshot(7, second);
  ASSERT_NE(ai->findSnapshot(7), nullptr);
  EXPECT_EQ(ai->findSnapshot(7)->corners[3], Vec3(3, 0, 0));
  EXPECT_EQ(ai->getSnapshotTime(7), 5.0f);

  RecordingSink sink;
  ai->addTime(10.0f);  // now 15: 5 + 10 is not older
  size_t mark = control->calls.size();
  ai->debugText(&sink, nullptr);
  ASSERT_EQ(ai->getSnapshotCount(), 1u);
  // Two ribbons of six segments each.
  const auto drawn = draws(mark);
  ASSERT_EQ(drawn.size(), 2u);
  for (const std::string& d : drawn) EXPECT_NE(d.find(", 12)"), std::string::npos) << d;

  ai->addTime(0.01f);
  mark = control->calls.size();
  ai->debugText(&sink, nullptr);
  EXPECT_EQ(ai->getSnapshotCount(), 0u);
  EXPECT_TRUE(draws(mark).empty());
}

TEST_F(AIDebugViewsTest, BotStatisticsRecountOnThe91stFrameOfAThreeSecondWindow) {
  ai->setShowStrategies(false);
  Soldier soldier;
  addBot(soldier);
  parts->bots->counters = {{30, 0.03, 60, 0.06, 90, 0.09, 120}};
  RecordingSink sink;
  for (int i = 1; i <= 90; ++i) frame(1.0f / 30.0f, sink);
  EXPECT_EQ(parts->bots->resets, 0);
  EXPECT_EQ(ai->getStatsFrames(), 90u);
  frame(1.0f / 30.0f, sink);
  EXPECT_EQ(parts->bots->resets, 1);
  EXPECT_EQ(ai->getStatsFrames(), 0u);
  EXPECT_EQ(ai->getStatsTime(), 0.0f);
  ASSERT_EQ(ai->getPlanStats().size(), 1u);
  const float seconds = 91.0f / 30.0f;
  EXPECT_NEAR(ai->getPlanStats()[0].callsPerSecond, 30.0f / seconds, 0.05f);
  EXPECT_NEAR(ai->getPlanStats()[0].microsecondsPerFrame, 0.03 / 91 * 1e6, 0.5);
  EXPECT_NEAR(ai->getDecisionStats()[0].callsPerSecond, 60.0f / seconds, 0.05f);
  EXPECT_NEAR(ai->getSensingStats()[0].microsecondsPerFrame, 0.09 / 91 * 1e6, 0.5);
  EXPECT_FLOAT_EQ(ai->getBehavioursPerDecision()[0], 2.0f);

  // A window without decisions gives no behaviours per decision, not a NaN.
  parts->bots->counters = {{}};
  for (int i = 1; i <= 91; ++i) frame(1.0f / 30.0f, sink);
  EXPECT_EQ(parts->bots->resets, 2);
  EXPECT_EQ(ai->getBehavioursPerDecision()[0], 0.0f);
}

TEST_F(AIDebugViewsTest, WithoutALocalCameraTheBotTextEndsEarly) {
  camera.present = false;
  Soldier soldier;
  addBot(soldier);
  RecordingSink sink;
  AIBreadcrumbs::write("before");
  frame(1.0f / 30.0f, sink);
  EXPECT_EQ(ai->getStatsFrames(), 1u);  // counted before the camera is asked for
  EXPECT_STREQ(AIBreadcrumbs::at(AIBreadcrumbs::index()).label, "AIRend Begin");
  for (const Printed& p : sink.lines) EXPECT_EQ(p.text.find("FTS: "), std::string::npos);

  camera.present = true;
  frame(1.0f / 30.0f, sink);
  EXPECT_STREQ(AIBreadcrumbs::at(AIBreadcrumbs::index()).label, "AIRend End");
}

TEST_F(AIDebugViewsTest, AttachedBotBlockIsAColumnUpwardsFromTheFixedAnchor) {
  ai->setShowStrategies(false);
  Soldier soldier;
  soldier.position = Vec3(10, 0, 20);
  Bot& bot = addBot(soldier);
  BotDebugView& v = bot.debugView();
  v.drivesVehicle = true;  // no speed line at the fixed anchor
  v.searchRunning = true;
  v.searchStalls = true;
  v.searchMicroseconds = 12.5;
  v.pathKind = BPKShortTermObstacle;
  v.stuckCount = 2;
  // The running plan: a Serial at its first child.
  StatementList children{
      new BAPATrigger(tes2::io::c_PIFire, std::make_unique<BAPConTrue>(), std::make_unique<BAPConFalse>(), 0, 0, 0),
      new BAPFlowCSerial(0)};
  auto* plan = new BAPFlowCSerial(children, 0);
  plan->take(&bot);
  bot.setBotScript(plan);
  ai->setAttachCamera(true);
  RecordingSink sink;
  frame(0.5f, sink);
  ASSERT_EQ(sink.lines.size(), 14u);
  EXPECT_EQ(sink.lines[0].text, "FTS: 0.5");
  EXPECT_EQ(sink.lines[0].y, 400.0f);
  EXPECT_EQ(sink.lines[1].text, "Pathf: Yes Stall 12.5000us STO ----- 2");
  EXPECT_EQ(sink.lines[1].y, 390.0f);
  EXPECT_EQ(sink.lines[5].text, "Behaviour: None");
  EXPECT_EQ(sink.lines[7].text, "LodLevel: Full   / Physics N/A");
  EXPECT_EQ(sink.lines[9].text, "Pos: (10, 0, 20) Sector: 0");
  EXPECT_EQ(sink.lines[11].text, "- (BAPSTSerial) *");
  EXPECT_EQ(sink.lines[11].x, 0.0f);
  EXPECT_EQ(sink.lines[12].text, "- (BAPSTTrigger NoTr StrtT ) *") << "the child that runs";
  EXPECT_EQ(sink.lines[12].x, 8.0f);
  EXPECT_EQ(sink.lines[13].text, "- (BAPSTSerial)");
  EXPECT_EQ(sink.lines[13].y, 400.0f - 130.0f);
  // Without a plan the block says so.
  bot.setBotScript(nullptr);
  BotScript::destroy(&bot, plan);
  sink.lines.clear();
  frame(0.5f, sink);
  ASSERT_EQ(sink.lines.size(), 12u);
  EXPECT_EQ(sink.lines[11].text, "***NO PLAN***");
  sink.lines.clear();

  // The soldier gone: nothing of the bot.
  bot.setEquipment(c_noAIObjectHandle);
  sink.lines.clear();
  frame(0.5f, sink);
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(AIDebugViewsTest, BotBlocksOnlyOverBotsWithinTheViewDistanceAndOnScreen) {
  ai->setShowStrategies(false);
  ai->setShowBotSpawnCoord(true);
  settings.setStatsViewDistance(100.0f);
  Soldier near, far, behind;
  near.position = Vec3(0, 0, 50);
  far.position = Vec3(0, 0, 150);
  behind.position = Vec3(0, 0, -50);
  for (Soldier* s : {&near, &far, &behind}) {
    Bot& bot = addBot(*s);
    bot.debugView().drivesVehicle = true;
    bot.debugView().vehicleSpeed = 7;
    bot.debugView().vehicleTopSpeed = 20;
  }
  tes2::RenderView* view = new tes2::RenderView();
  RecordingSink sink;
  const size_t mark = control->calls.size();
  ai->addTime(1.0f);
  ai->debugText(&sink, view);
  view->release();
  // Only the near bot: its speed line first, on screen above the soldier.
  ASSERT_FALSE(sink.lines.empty());
  EXPECT_EQ(sink.lines[0].text, "Sp: 7 20");
  EXPECT_EQ(sink.lines[0].x, 400.0f);
  EXPECT_LT(sink.lines[0].y, 300.0f);
  EXPECT_EQ(sink.lines[1].y, sink.lines[0].y - 10.0f);
  size_t blocks = 0;
  for (const Printed& p : sink.lines) blocks += p.text.rfind("FTS: ", 0) == 0;
  EXPECT_EQ(blocks, 1u);
  // Spawn ribbons of the two within reach: the one behind draws its ribbon before it finds no place on screen.
  EXPECT_EQ(draws(mark).size(), 2u);
}

TEST_F(AIDebugViewsTest, AttachedCameraSitsBehindTheBotByItsRadius) {
  Soldier soldier;
  soldier.world.setRow(2, Vec3(0, 0, 1), 0.0f);
  soldier.world.setRow(3, Vec3(5, 1, 9), 1.0f);
  soldier.radius = 3.0f;
  addBot(soldier);
  ai->update();
  EXPECT_EQ(camera.moves, 0);  // not attached
  ai->setAttachCamera(true);
  ai->update();
  ASSERT_EQ(camera.moves, 1);
  EXPECT_EQ(camera.transform.row(3), Vec3(5, 1, 6));
  EXPECT_EQ(camera.transform.row(2), Vec3(0, 0, 1));
}

TEST_F(AIDebugViewsTest, MeshViewIsBuiltOnceLitAndReleased) {
  class MeshPathfinding final : public PathfindingMapManager {
   public:
    void collectAIMeshes(std::vector<AIMeshObject>& out) override {
      ++calls;
      AIMeshObject mesh;
      mesh.world.setRow(3, Vec3(100, 0, 0), 1.0f);
      mesh.corners = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};  // one triangle and a stray corner
      out.push_back(mesh);
    }
    int calls = 0;
  } pathfinding;
  AIMeshView view;
  view.build(&pathfinding);
  view.build(&pathfinding);
  EXPECT_EQ(pathfinding.calls, 1);
  ASSERT_EQ(view.getVertexCount(), 3u);
  auto* device = tes2::queryAs<tes2::IDeviceVertexBlock>(view.getBlock(), tes2::IID_IDeviceVertexBlock);
  ASSERT_NE(device, nullptr);
  uint8_t* data = nullptr;
  ASSERT_EQ(device->getDeviceBuffer()->Lock(device->getFirstVertex() * 24, 24, &data, 0), d3d8::D3D_OK);
  float first[6];
  std::memcpy(first, data, sizeof first);
  device->getDeviceBuffer()->Unlock();
  EXPECT_EQ(first[0], 100.0f);  // placed by the object's transform
  EXPECT_EQ(first[4], 1.0f);    // the face looks up: (0,0,1) x (1,0,0)

  const size_t mark = control->calls.size();
  view.draw();
  ASSERT_EQ(draws(mark).size(), 1u);
  EXPECT_NE(draws(mark)[0].find(", 1)"), std::string::npos);
  view.destroy();
  EXPECT_EQ(view.getBlock(), nullptr);
  view.draw();
  EXPECT_EQ(draws(mark).size(), 1u);
}

TEST(AIDebugDrawWithoutRenderer, MissingBlocksDrawNothing) {
  ASSERT_EQ(tes2::gRenderer, nullptr);
  AIDebugDrawResources resources;
  EXPECT_EQ(resources.getBlock(0), nullptr);
  resources.drawDebugPath({{0, 0, 0}, {1, 0, 0}}, 0xFFFFFFFFu, 0.2f);
  resources.drawCircle(Vec3(), Vec3(0, 1, 0), 1.0f, 0xFFFFFFFFu);
  EXPECT_EQ(resources.getCurrentBlock(), 0u);
}

// --- The debug-shape recorder ---

TEST_F(AIDebugViewsTest, ShapesLiveForTheirLifetimeInAITime) {
  AIDebugShapes& shapes = *ai->getDebugShapes();
  EXPECT_EQ(IAIDebugShapes::instance(), &shapes);
  ai->addTime(10.0f);
  shapes.setEnabled(false);
  shapes.addLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFFu, 5.0f);
  EXPECT_EQ(shapes.lineCount(), 0u);  // not kept while disabled

  shapes.setEnabled(true);
  shapes.addPoint({0, 0, 5}, 0xFF00FF00u, 0.5f, 2.0f);
  shapes.addPolyline({{0, 0, 0}, {4, 0, 0}}, 0xFF0000FFu, 0.4f, 0.0f);
  shapes.addText({0, 0, 5}, "short", 0xFFFFFFFFu, 1.0f);
  ai->addTime(2.0f);  // AI time 12
  shapes.expire();
  EXPECT_EQ(shapes.pointCount(), 1u);
  EXPECT_EQ(shapes.textCount(), 0u);
  size_t mark = control->calls.size();
  shapes.drawShapes();
  // The polyline as a ribbon of two triangles, the point as two arms.
  EXPECT_EQ(primitives(mark), (std::vector<std::string>{"4 2", "2 2"}));

  ai->addTime(0.01f);
  shapes.expire();
  EXPECT_EQ(shapes.pointCount(), 0u);
  ai->addTime(1000.0f);
  shapes.expire();
  EXPECT_EQ(shapes.polylineCount(), 1u);  // lifetime 0: until cleared
  shapes.clear();
  EXPECT_EQ(shapes.polylineCount(), 0u);
  mark = control->calls.size();
  shapes.drawShapes();
  EXPECT_TRUE(draws(mark).empty());
}

TEST_F(AIDebugViewsTest, SwitchingTheRecorderOffForgetsEverything) {
  AIDebugShapes& shapes = *ai->getDebugShapes();
  shapes.addLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFFu, 5.0f);
  shapes.addPoint({0, 0, 0}, 0xFFFFFFFFu, 1.0f, 5.0f);
  shapes.addPolyline({{0, 0, 0}, {1, 0, 0}}, 0xFFFFFFFFu, 1.0f, 0.0f);
  shapes.addText({0, 0, 0}, "t", 0xFFFFFFFFu, 5.0f);
  shapes.setEnabled(false);
  EXPECT_EQ(shapes.lineCount() + shapes.pointCount() + shapes.polylineCount() + shapes.textCount(), 0u);
  const size_t mark = control->calls.size();
  shapes.drawShapes();
  EXPECT_TRUE(draws(mark).empty());
}

TEST_F(AIDebugViewsTest, LinesAndPointsReachTheDeviceWithTheirColours) {
  AIDebugShapes& shapes = *ai->getDebugShapes();
  shapes.addLine({1, 2, 3}, {4, 5, 6}, 0xFFFF0000u, 5.0f);
  shapes.addPoint({10, 0, 20}, 0xFF00FF00u, 0.5f, 5.0f);
  const size_t mark = control->calls.size();
  shapes.drawShapes();
  EXPECT_EQ(primitives(mark), (std::vector<std::string>{"3 1", "2 2"}));  // a strip of one line, a list of two

  ASSERT_NE(shapes.getLineDrawer(), nullptr);
  const auto line = vertices(shapes.getLineDrawer()->vertexBlock(), 2);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].p, Vec3(1, 2, 3));
  EXPECT_EQ(line[1].p, Vec3(4, 5, 6));
  EXPECT_EQ(line[0].colour, 0xFFFF0000u);

  // No local player: the cross lies flat, arms along x and z.
  ASSERT_NE(shapes.getPointBatch(), nullptr);
  const auto cross = vertices(shapes.getPointBatch()->vertexBlock(), 4);
  ASSERT_EQ(cross.size(), 4u);
  const Vec3 arms[4] = {{9.5f, 0, 20}, {10.5f, 0, 20}, {10, 0, 19.5f}, {10, 0, 20.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cross[size_t(i)].p, arms[i]) << i;
    EXPECT_EQ(cross[size_t(i)].colour, 0xFF00FF00u) << i;
  }
}

TEST_F(AIDebugViewsTest, SeventeenPointsTakeTwoBatches) {
  AIDebugShapes& shapes = *ai->getDebugShapes();
  for (int i = 0; i < 17; ++i) shapes.addPoint({float(i), 0, 0}, 0xFFFFFFFFu, 1.0f, 5.0f);
  const size_t mark = control->calls.size();
  shapes.drawShapes();
  EXPECT_EQ(primitives(mark), (std::vector<std::string>{"2 32", "2 2"}));
}

TEST_F(AIDebugViewsTest, TextsAreWrittenInTheirColourWhereTheViewSeesThem) {
  AIDebugShapes& shapes = *ai->getDebugShapes();
  shapes.addText({0, 0, 50}, "ahead", 0xFF112233u, 5.0f);
  shapes.addText({0, 0, -50}, "behind", 0xFFFFFFFFu, 5.0f);
  shapes.addText({5000, 0, 50}, "aside", 0xFFFFFFFFu, 5.0f);
  tes2::RenderView* view = new tes2::RenderView();
  RecordingSink sink;
  shapes.drawTexts(&sink, view);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].text, "ahead");
  EXPECT_EQ(sink.lines[0].colour, 0xFF112233u);
  EXPECT_FLOAT_EQ(sink.lines[0].x, 400.0f);
  EXPECT_FLOAT_EQ(sink.lines[0].y, 300.0f);

  shapes.setEnabled(false);
  shapes.setEnabled(true);
  sink.lines.clear();
  shapes.drawTexts(&sink, view);
  EXPECT_TRUE(sink.lines.empty());
  view->release();
}

TEST_F(AIDebugViewsTest, UpdateSwitchesTheRecorderWithTheDebugTextAndExpiresIt) {
  AIDebugShapes& shapes = *ai->getDebugShapes();
  shapes.addLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFFu, 1.0f);
  ai->update();  // no debug text shown lately: off, and forgotten
  EXPECT_FALSE(shapes.isEnabled());
  EXPECT_EQ(shapes.lineCount(), 0u);

  RecordingSink sink;
  ai->debugText(&sink, nullptr);
  ai->update();
  EXPECT_TRUE(shapes.isEnabled());
  shapes.addLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFFu, 1.0f);
  shapes.addLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFFu, 5.0f);
  frame(0.5f, sink);
  ai->update();
  EXPECT_EQ(shapes.lineCount(), 2u);
  frame(0.6f, sink);
  ai->update();
  EXPECT_EQ(shapes.lineCount(), 1u);  // the one-second line is gone
}

}  // namespace
}  // namespace orka::ks::ai
