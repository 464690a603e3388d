// The game text node with a recording glyph capture, the value animators and
// the data-driven colour effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyx/ActionNodes.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsAddSubEffectNodes.h"
#include "menus/KsColorEffects.h"
#include "menus/KsStyles.h"
#include "menus/KsTextNode.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

// Keeps the glyphs drawn between begin and end, as the quad output cache
// takes them out of the batch, and puts them back on draw.
class RecordingCapture : public GlyphCapture {
 public:
  explicit RecordingCapture(RecordingSystem& system) : m_system(system) {}
  void begin(System&) override { m_from = m_system.glyphs.size(); }
  int32_t end(System&) override {
    if (!keeps) return -1;
    kept.assign(m_system.glyphs.begin() + static_cast<std::ptrdiff_t>(m_from), m_system.glyphs.end());
    m_system.glyphs.resize(m_from);
    return 0;
  }
  void clear() override {
    kept.clear();
    ++clears;
  }
  void draw(System&) override { m_system.glyphs.insert(m_system.glyphs.end(), kept.begin(), kept.end()); }

  std::vector<RecordingSystem::DrawnGlyph> kept;
  bool keeps = true;
  int clears = 0;

 private:
  RecordingSystem& m_system;
  size_t m_from = 0;
};

class KsTextNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    style.font = system.loadFont("font");
    node.text = &text;
    node.style = &style;
    node.type = &type;
    auto owned = std::make_unique<RecordingCapture>(system);
    capture = owned.get();
    node.capture = std::move(owned);
  }
  std::string paint() {
    system.glyphs.clear();
    PaintState link;
    NodeState state;
    node.paint(system, state, area, nullptr, link);
    std::string out;
    for (const auto& glyph : system.glyphs) out += static_cast<char>(glyph.character);
    return out;
  }
  void setText(const char* value) { text.setString(system, value); }

  RecordingSystem system;
  KsStyle style;
  StringData text{"ab", "text"};
  FloatData type;
  KsTextNode node;
  RecordingCapture* capture = nullptr;
  Area area{10, 20, 200, 100, 0.25f};
};

TEST_F(KsTextNodeTest, OutlinedTextDrawsOnceInFrontThenEightBlackCopiesAroundIt) {
  system.fontScale = 2;
  style.font = system.loadFont("font.dif");
  setText("a");
  type.value = 2.7f;
  ASSERT_EQ(paint(), "aaaaaaaaa");
  const float l = 0.5f;  // one pixel at scale 2
  const float offsets[8][2] = {{-l, 0}, {l, 0}, {0, -l}, {0, l}, {l, l}, {l, -l}, {-l, l}, {-l, -l}};
  const Corner& front = system.glyphs[0].quad.corners[0];
  EXPECT_FLOAT_EQ(front.x, 11);
  EXPECT_FLOAT_EQ(front.y, 20 + 16 - 10);
  EXPECT_FLOAT_EQ(front.z, -0.33f);
  EXPECT_FLOAT_EQ(front.red, 1);
  for (int i = 0; i < 8; ++i) {
    const Corner& copy = system.glyphs[static_cast<size_t>(i) + 1].quad.corners[0];
    EXPECT_FLOAT_EQ(copy.x, front.x + offsets[i][0]) << i;
    EXPECT_FLOAT_EQ(copy.y, front.y + offsets[i][1]) << i;
    EXPECT_FLOAT_EQ(copy.z, -0.55f);
    EXPECT_FLOAT_EQ(copy.red + copy.green + copy.blue, 0);
    EXPECT_FLOAT_EQ(copy.alpha, 1);
  }
  EXPECT_FLOAT_EQ(area.x, 10);
  EXPECT_FLOAT_EQ(area.y, 20);
  EXPECT_FLOAT_EQ(area.z, 0.25f);
}

TEST_F(KsTextNodeTest, PlainTextIsDrawnOneUnitLower) {
  setText("a");
  type.value = 0.9f;
  ASSERT_EQ(paint(), "a");
  EXPECT_FLOAT_EQ(system.glyphs[0].quad.corners[0].y, 20 + 1 + 16 - 10);
  EXPECT_FLOAT_EQ(system.glyphs[0].quad.corners[0].z, 0.25f);
}

TEST_F(KsTextNodeTest, OutlineWithoutStyleUsesTheDefaultStyle) {
  node.style = nullptr;
  setText("a");
  type.value = 1;
  EXPECT_EQ(paint(), system.getDefaultStyle() ? "aaaaaaaaa" : "");
}

// An unchanged text is replayed from the cache; any change redraws it, one
// of the same length as well (the HUD's rounds going from 5 to 3 showed 5).
TEST_F(KsTextNodeTest, AChangedTextRedrawsAndAnUnchangedOneIsReplayed) {
  EXPECT_EQ(paint(), "ab");
  EXPECT_FALSE(node.isDirty());
  const int clears = capture->clears;
  EXPECT_EQ(paint(), "ab");
  EXPECT_EQ(capture->clears, clears) << "an unchanged text is replayed";
  setText("cd");
  EXPECT_EQ(paint(), "cd");
  EXPECT_FALSE(node.isDirty());
  node.stop();
  EXPECT_EQ(paint(), "cd");
  setText("abc");
  EXPECT_EQ(paint(), "abc");
  // A capture that keeps nothing leaves the node drawing afresh every time.
  capture->keeps = false;
  node.stop();
  EXPECT_EQ(paint(), "abc");
  setText("xyz");
  EXPECT_EQ(paint(), "xyz");
  EXPECT_TRUE(node.isDirty());
}

// The font notice reaches the text behind an action node without running the action.
TEST_F(KsTextNodeTest, AFontChangeRedrawsTheTextAndRunsNoAction) {
  EXPECT_EQ(paint(), "ab");
  const int clears = capture->clears;
  CountingAction action;
  ActionNode before;
  before.action = &action;
  before.setLink(0, &node);
  Node* link = &before;
  NodeState state;
  sendFontsChanged(system, &link, area, state);
  EXPECT_EQ(capture->clears, clears + 1) << "the cached glyphs were dropped";
  EXPECT_TRUE(node.isDirty());
  EXPECT_EQ(paint(), "ab");
  EXPECT_FALSE(node.isDirty());
  EXPECT_EQ(action.runs, 0);
  before.setLink(0, nullptr);
}

TEST_F(KsTextNodeTest, EmptyTextDrawsNothingAndTheNextTextIsCapturedAnew) {
  EXPECT_EQ(paint(), "ab");
  setText("");
  EXPECT_EQ(paint(), "");
  setText("cd");
  EXPECT_EQ(paint(), "cd");
  node.text = nullptr;
  EXPECT_EQ(paint(), "");
}

// Value 0 to 100: half in the first time unit, the rest over four more.
class AddSubTest : public ::testing::Test {
 protected:
  template <class NodeClass>
  void bind(NodeClass& node) {
    node.value = &value;
    node.endValue = &endValue;
    node.startTime = &startTime;
    node.startPercentage = &startPercentage;
    node.endTime = &endTime;
    node.delay = &delay;
    node.up = &up;
    node.go = &go;
    endValue.value = 100;
    startTime.value = 1;
    startPercentage.value = 0.5f;
    endTime.value = 4;
    go.value = 1;
  }
  bool update(Node& node, float t = 0.1f) { return node.update(system, state, area, t); }
  RecordingSystem system;
  NodeState state;
  Area area;
  FloatData value, endValue, startTime, startPercentage, endTime, delay, up, go;
};

TEST_F(AddSubTest, RunsTwoPhasesAndEndsExactlyAtTheEndValue) {
  KsAddSubEffectNode node;
  bind(node);
  // Within one step of 50 after one time unit (the summed steps may land either side).
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(update(node, 0.01f));
  EXPECT_NEAR(value.value, 50, 0.5f);
  int updates = 100;
  while (go.value != 0 && updates < 1000) {
    EXPECT_LT(value.value, 100);
    update(node, 0.01f);
    ++updates;
  }
  EXPECT_EQ(value.value, 100.0f);
  EXPECT_GE(updates, 500);
  EXPECT_LE(updates, 502);
  // Idle once "Go" is clear.
  EXPECT_TRUE(update(node));
  EXPECT_EQ(value.value, 100.0f);
  node.go = nullptr;
  EXPECT_FALSE(update(node));
}

TEST_F(AddSubTest, DelayDirectionAndRestart) {
  KsAddSubEffectNode node;
  bind(node);
  delay.value = 0.005f;  // not above 0.01: no wait
  update(node);
  EXPECT_NEAR(value.value, 5, 0.001f);

  KsAddSubEffectNode waiting;
  bind(waiting);
  value.value = 0;
  delay.value = 0.15f;
  update(waiting);
  update(waiting);
  EXPECT_EQ(value.value, 0);
  update(waiting);
  EXPECT_GT(value.value, 0);

  // Downwards whatever "Up" says; a cleared and set "Go" starts anew from there.
  KsAddSubEffectNode down;
  bind(down);
  value.value = 100;
  endValue.value = 0;
  delay.value = 0;
  up.value = 1;
  update(down);
  EXPECT_NEAR(value.value, 95, 0.001f);
  go.value = 0;
  update(down);
  go.value = 1;
  endValue.value = 95 + 10;
  update(down);
  EXPECT_NEAR(value.value, 95 + 0.5f, 0.001f);
}

TEST_F(AddSubTest, NextVariantRunsItsActionOnArrival) {
  KsAddSubNextEffectNode node;
  bind(node);
  CountingAction next;
  node.nextAction = &next;
  endTime.value = 0;
  startTime.value = 0.1f;
  for (int i = 0; i < 5 && go.value != 0; ++i) update(node);
  EXPECT_EQ(value.value, 100.0f);
  ASSERT_EQ(next.runs, 1);
  EXPECT_EQ(next.kinds[0], ButtonPress);
}

TEST(KsColorEffectTest, FactorsFromDataSquareTheCorners) {
  RecordingSystem system;
  system.init();
  auto drawThrough = [&](Effect& effect, float r, float g, float b, float a) {
    system.glyphs.clear();
    QuadRecord record;
    for (Corner& corner : record.corners) corner = Corner{0, 0, 0, r, g, b, a};
    PaintState link;
    link.effect = &effect;
    effect.drawText(system, 'a', nullptr, 0, record, &link);
    return system.glyphs.at(0).quad.corners[2];
  };
  KsMultiplyColorEffect square;
  Corner c = drawThrough(square, 0.2f, 0.3f, 0.4f, 0.5f);
  EXPECT_EQ((std::vector<float>{c.red, c.green, c.blue, c.alpha}), (std::vector<float>{1, 1, 1, 1}));
  FloatData half;
  half.value = 0.5f;
  square.alpha = &half;
  square.red = &half;
  c = drawThrough(square, 0.2f, 0.3f, 0.4f, 0.9f);
  EXPECT_FLOAT_EQ(c.alpha, 0.25f);
  EXPECT_FLOAT_EQ(c.red, 0.25f);
  EXPECT_FLOAT_EQ(c.green, 1);

  KsMultiplyColorEffect2 fade;
  fade.alpha = &half;
  c = drawThrough(fade, 0.2f, 0.3f, 0.4f, 0.8f);
  EXPECT_FLOAT_EQ(c.alpha, 0.4f);
  EXPECT_FLOAT_EQ(c.red, 0.2f);
  EXPECT_FLOAT_EQ(c.blue, 0.4f);
  // The last value stays once the data is gone.
  fade.alpha = nullptr;
  c = drawThrough(fade, 1, 1, 1, 1);
  EXPECT_FLOAT_EQ(c.alpha, 0.5f);
}

}  // namespace
}  // namespace orka::glyx::testing
