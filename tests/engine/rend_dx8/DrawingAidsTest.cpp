// Screen quads, graphs and debug drawers on the headless device.
#include <cmath>
#include <cstring>

#include "RendererFixture.h"
#include "engine/core/Profiler.h"
#include "engine/rend/DebugDrawers.h"
#include "engine/rend/ScreenQuad.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/rend/StackedGraphLines.h"

namespace orka::tes2::test {

namespace {

float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  float f;
  std::memcpy(&f, bytes.data() + offset, 4);
  return f;
}

class DrawingAidsTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_TRUE(start());
    renderer->beginScene();
  }
  void TearDown() override {
    renderer->endScene();
    RendererTest::TearDown();
  }
  // The x and y of each of a quad's six vertices.
  std::vector<std::pair<float, float>> quadCorners(ScreenQuad& quad) {
    const auto bytes = blockBytes(quad.vertexBlock(), 6 * 24);
    std::vector<std::pair<float, float>> out;
    for (size_t v = 0; v < bytes.size() / 24; ++v) out.emplace_back(floatAt(bytes, v * 24), floatAt(bytes, v * 24 + 4));
    return out;
  }
  bool called(size_t mark, const std::string& call) {
    const auto calls = callsSince(mark, {call});
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

using Corners = std::vector<std::pair<float, float>>;

TEST_F(DrawingAidsTest, QuadCoversItsViewportFractionAndFollowsTheViewport) {
  ScreenQuad quad(nullptr, 0.25f, 0.25f, 0.5f, 0.5f, SQBTextureAlpha, 0.5f);
  EXPECT_EQ(quadCorners(quad), (Corners{{200, 150}, {600, 150}, {600, 450}, {600, 450}, {200, 450}, {200, 150}}));
  size_t mark = control->calls.size();
  quad.render();
  // Written again although nothing moved: the dynamic ring may have been discarded.
  EXPECT_EQ(callsSince(mark, {"Lock"}).size(), 1u);
  EXPECT_EQ(callsSince(mark, {"DrawPrimitive"}).size(), 1u);
  EXPECT_NE(callsSince(mark, {"DrawPrimitive"})[0].find(", 2)"), std::string::npos);

  renderer->setViewport(100, 0, 400, 300);
  quad.render();
  EXPECT_EQ(quadCorners(quad), (Corners{{200, 75}, {400, 75}, {400, 225}, {400, 225}, {200, 225}, {200, 75}}));
  quad.setPosition(0.0f, 0.0f);
  quad.setSize(1.0f, 1.0f);
  quad.render();
  EXPECT_EQ(quadCorners(quad), (Corners{{100, 0}, {500, 0}, {500, 300}, {500, 300}, {100, 300}, {100, 0}}));
}

TEST_F(DrawingAidsTest, QuadBlendKinds) {
  struct Case {
    uint32_t kind;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Additive: ONE, ONE and no alpha combine; alpha 0.5 is 127 in the factor's top byte.
      {SQBAdd, {"SetRenderState(20, 2)", "SetTextureStageState(0, 4, 1)", "SetRenderState(60, 2130706432)"}},
      // Faded by alpha: the texture factor's alpha selected.
      {SQBAlpha, {"SetTextureStageState(0, 4, 2)", "SetTextureStageState(0, 5, 3)", "SetRenderState(19, 5)",
                  "SetRenderState(20, 6)"}},
      // Faded by alpha x texture alpha (the blend factors are already on the device).
      {SQBTextureAlpha, {"SetTextureStageState(0, 4, 4)", "SetTextureStageState(0, 5, 2)",
                         "SetTextureStageState(0, 6, 3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScreenQuad quad(nullptr, 0, 0, 1, 1, c.kind, 0.5f);
    const size_t mark = control->calls.size();
    quad.render();
    for (const std::string& call : c.expected) EXPECT_TRUE(called(mark, call)) << call;
  }
}

TEST_F(DrawingAidsTest, SimpleGraphRingScaleAndDraw) {
  SimpleGraphLines graph(100);
  EXPECT_FALSE(graph.setRect(0, 50, 100, 50));
  ASSERT_TRUE(graph.setRect(0, 0, 100, 50));
  graph.setRange(0.0f, 10.0f);
  graph.addSample(5.0f);
  EXPECT_EQ(graph.samples(), std::vector<float>(100, 5.0f));  // the first sample fills the ring
  for (uint16_t slot = 0; slot < 100; ++slot) ASSERT_EQ(graph.slotVertex(slot).y, 25.0f) << slot;
  graph.addSample(20.0f);  // above the range: the top edge
  EXPECT_EQ(graph.slotVertex(1).y, 0.0f);
  graph.addSample(-3.0f);  // below: the bottom edge
  EXPECT_EQ(graph.slotVertex(2).y, 50.0f);
  graph.setColors(0xff00ff00u, 0xff0000ffu, 0xffff0000u);
  ASSERT_TRUE(graph.setThresholds(0.0f, 10.0f));
  graph.setUseThresholdColors(true);
  graph.addSample(11.0f);
  EXPECT_EQ(graph.slotVertex(3).colour, 0xffff0000u);

  size_t mark = control->calls.size();
  graph.render();
  const auto draws = callsSince(mark, {"DrawPrimitive"});
  ASSERT_EQ(draws.size(), 1u);
  const uint32_t first = queryAs<IDeviceVertexBlock>(graph.vertexBlock(), IID_IDeviceVertexBlock)->getFirstVertex();
  EXPECT_EQ(draws[0], "DrawPrimitive(3, " + std::to_string(first + 4) + ", 99)");
  // Samples run from the oldest at the left edge to the newest, one step apart.
  const auto bytes = blockBytes(graph.vertexBlock(), 104 * 20);
  EXPECT_EQ(floatAt(bytes, 4 * 20), 0.0f);
  EXPECT_EQ(floatAt(bytes, 5 * 20), 1.0f);
  EXPECT_EQ(floatAt(bytes, 103 * 20 + 4), 0.0f);  // the newest, 11, at the top

  graph.setShowRange(true);
  mark = control->calls.size();
  graph.render();
  const uint32_t next = queryAs<IDeviceVertexBlock>(graph.vertexBlock(), IID_IDeviceVertexBlock)->getFirstVertex();
  EXPECT_EQ(callsSince(mark, {"DrawPrimitive"}), std::vector<std::string>{"DrawPrimitive(3, " + std::to_string(next) + ", 103)"});
}

TEST_F(DrawingAidsTest, ProfilerGraphDrawsThroughTheRenderer) {
  setGraphFactory(&makeSimpleGraphLines);
  {
    Profiler profiler;
    profiler.enableGraphForTimer(0, 1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_NE(dynamic_cast<SimpleGraphLines*>(profiler.findNode(0)->graph), nullptr);
    const size_t mark = control->calls.size();
    Profiler::updateGraphs();
    const auto draws = callsSince(mark, {"DrawPrimitive"});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find(", 203)"), std::string::npos) << draws[0];  // 200 samples and the bracket
  }
  setGraphFactory(nullptr);
}

TEST_F(DrawingAidsTest, StackedGraphColumnsAndLineCount) {
  StackedGraphLines graph(4, 2);
  ASSERT_TRUE(graph.setRect(0, 0, 40, 100));
  graph.setRange(0.0f, 10.0f);
  const uint32_t colours[2] = {0xffff0000u, 0xff00ff00u};
  graph.setColors(colours);
  const float values[2] = {2.0f, 3.0f};
  graph.addSamples(values);
  EXPECT_EQ(graph.sample(0, 1), 3.0f);
  const size_t mark = control->calls.size();
  graph.render();
  const auto draws = callsSince(mark, {"DrawPrimitive"});
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find("DrawPrimitive(2, "), std::string::npos);
  EXPECT_NE(draws[0].find(", 8)"), std::string::npos) << draws[0];  // 2 series x 4 columns, within the 16 vertices
  // The column just written is the newest: drawn last, three steps right.
  const auto bytes = blockBytes(graph.vertexBlock(), 16 * 20);
  const size_t newest = 12 * 20;
  EXPECT_EQ(floatAt(bytes, newest), 30.0f);
  EXPECT_EQ(floatAt(bytes, newest + 4), 100.0f);        // series 0 from 0 ...
  EXPECT_EQ(floatAt(bytes, newest + 20 + 4), 80.0f);    // ... to 2
  EXPECT_EQ(floatAt(bytes, newest + 60 + 4), 50.0f);    // series 1 ends at 5
  uint32_t colour;
  std::memcpy(&colour, bytes.data() + newest + 40 + 16, 4);
  EXPECT_EQ(colour, 0xff00ff00u);
}

TEST_F(DrawingAidsTest, DebugLinesStayWithinTheirBlock) {
  DebugLineDrawer lines(4, false);
  size_t mark = control->calls.size();
  lines.drawLine(Vec3(0, 0, 0), Vec3(1, 2, 3), Color32{0xffffffffu});
  auto draws = callsSince(mark, {"DrawPrimitive"});
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find(", 1)"), std::string::npos);
  EXPECT_TRUE(called(mark, "SetRenderState(7, 0)"));  // no depth test
  const Vec3 points[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  mark = control->calls.size();
  lines.drawLineStrip(points, 5, Color32{0xff00ff00u});
  draws = callsSince(mark, {"DrawPrimitive"});
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find(", 3)"), std::string::npos) << draws[0];
}

TEST_F(DrawingAidsTest, ThirtyThreeVertexCircleEndsOnItsFirstPoint) {
  DebugCircleDrawer circle(33, false);
  const size_t mark = control->calls.size();
  circle.drawCircle(Vec3(0, 2, 0), Vec3(1, 2, 3), 2.0f, Color32{0xffffffffu});
  const auto draws = callsSince(mark, {"DrawPrimitive"});
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find(", 32)"), std::string::npos) << draws[0];
  const auto bytes = blockBytes(circle.vertexBlock(), 33 * 16);
  ASSERT_EQ(bytes.size(), 33u * 16);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(floatAt(bytes, 32 * 16 + 4 * c), floatAt(bytes, 4 * c), 1e-5f) << c;
  for (size_t v = 0; v < 33; ++v) {
    const Vec3 p(floatAt(bytes, v * 16), floatAt(bytes, v * 16 + 4), floatAt(bytes, v * 16 + 8));
    EXPECT_NEAR((p - Vec3(1, 2, 3)).lengthSquared(), 4.0f, 1e-4f) << v;
    EXPECT_FLOAT_EQ(p.y, 2.0f) << v;  // in the plane across the normal
  }
}

TEST_F(DrawingAidsTest, DrawersWithoutARendererLogAndDoNothing) {
  IRenderer* saved = gRenderer;
  gRenderer = nullptr;
  DebugLineDrawer lines(4, false);
  DebugCircleDrawer circle(8, false);
  SimpleGraphLines graph(10);
  lines.drawLine(Vec3(), Vec3(1, 1, 1), Color32{});
  circle.drawCircle(Vec3(0, 1, 0), Vec3(), 1.0f, Color32{});
  graph.addSample(1.0f);
  graph.render();
  gRenderer = saved;
  EXPECT_EQ(countLog("Renderer not initialized"), 2);
  EXPECT_EQ(lines.vertexBlock(), nullptr);
  EXPECT_EQ(graph.vertexBlock(), nullptr);
}

}  // namespace

}  // namespace orka::tes2::test
