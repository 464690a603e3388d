// The game sliders (range, steps, a lost release), the credits counter and
// the scrolling text on the recording System.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsCreditsNode.h"
#include "menus/KsSliderNodes.h"
#include "menus/KsVerticalScrollNodes.h"
#include "menus/MouseButtons.h"
#include "tests/menus/MenusTestSupport.h"
#include "tests/menus/VirtualMouse.h"

namespace orka::glyx::testing {
namespace {

// 100 wide, the cursor a fifth of it: 80 units of travel for the range 0..1.
class KsSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    for (KsSliderNode* node : {&slider, static_cast<KsSliderNode*>(&fixed)}) {
      node->data = &data;
      node->numberVisible = 0.2f;
    }
    fixed.interval = 0.25f;
  }
  bool update(KsSliderNode& node, float t = 0.01f) { return node.update(system, state, area, t); }
  // The node holds the focus and the pointer lock, grabbed at its left edge.
  void startDrag(KsSliderNode& node, float x) {
    state.current = NodeState::encode(1, true);
    system.lockPointer();
    node.grabOffset = 0;
    system.setCurrentPointerPosition({x, 5});
  }
  RecordingSystem system;
  KsSliderNode slider;
  KsFixedSliderNode fixed;
  FloatData data;
  NodeState state;
  Area area{0, 0, 100, 10, 0};
};

TEST_F(KsSliderTest, DataSetOutsideTheRangeReturnsIntoIt) {
  for (KsSliderNode* node : {&slider, static_cast<KsSliderNode*>(&fixed)}) {
    data.value = 5;
    EXPECT_TRUE(update(*node));
    EXPECT_EQ(data.value, 1);
    data.value = -3;
    update(*node);
    EXPECT_EQ(data.value, 0);
  }
  slider.data = nullptr;
  EXPECT_TRUE(update(slider));
}

TEST_F(KsSliderTest, FixedSliderRaisesADraggedValueToWholeIntervals) {
  struct Case {
    float pointerX, stored;
  } cases[] = {{24, 0.5f}, {40, 0.5f}, {0, 0}, {8, 0.25f}, {100, 1}};
  for (const Case& c : cases) {
    startDrag(fixed, c.pointerX);
    update(fixed);
    EXPECT_FLOAT_EQ(data.value, c.stored) << c.pointerX;
    system.unlockPointer();
  }
  // The plain slider keeps the value as the pointer set it.
  startDrag(slider, 24);
  update(slider);
  EXPECT_FLOAT_EQ(data.value, 0.3f);
  // A step of 0 or below would never end: the pointer's value stays.
  for (float interval : {0.0f, -1.0f}) {
    fixed.interval = interval;
    update(fixed);
    EXPECT_FLOAT_EQ(data.value, 0.3f) << interval;
  }
  EXPECT_FLOAT_EQ(KsFixedSliderNode::raiseToInterval(1e9f, 1e-9f), 1e9f);
}

TEST_F(KsSliderTest, ADragWhoseReleaseGotLostEndsWithinAQuarter) {
  VirtualMouse mouse;
  system.setCurrentPointerPosition({10, 5});
  ASSERT_TRUE(slider.onButtonPress(system, area, state, Select, 1, 1));
  ASSERT_EQ(system.getLockCount(), 1);
  state.current = NodeState::encode(1, true);
  // The button is held: the drag goes on.
  mouse.setButton(true);
  ASSERT_EQ(primaryMouseButton(), MouseButtonState::Down);
  for (int i = 0; i < 5; ++i) update(slider, 0.1f);
  EXPECT_EQ(system.getLockCount(), 1);
  // Let go outside the window: no release reaches the GUI.
  mouse.setButton(false);
  int updates = 0;
  while (system.getLockCount() > 0 && updates < 10) {
    update(slider, 0.1f);
    ++updates;
  }
  EXPECT_EQ(system.getLockCount(), 0);
  EXPECT_LE(updates, 3);  // the next check after 0.25
  // Without a mouse device nothing is assumed.
  tes2::io::g_inputDeviceManager = nullptr;
  slider.onButtonPress(system, area, state, Select, 1, 1);
  for (int i = 0; i < 5; ++i) update(slider, 0.1f);
  EXPECT_EQ(system.getLockCount(), 1);
}

TEST_F(KsSliderTest, AReleaseWithoutALockChangesNothing) {
  data.value = 0.5f;
  EXPECT_FALSE(slider.onButtonRelease(system, area, state, Select, 1));
  EXPECT_FALSE(slider.onButtonReleaseOutside(system, area, state, Select, 1));
  EXPECT_EQ(system.getLockCount(), 0);
  // Another holder's lock is not given back by the slider.
  system.lockPointer();
  EXPECT_FALSE(slider.onButtonRelease(system, area, state, Select, 1));
  EXPECT_EQ(system.getLockCount(), 1);
}

class KsCreditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node.value = &value;
    node.go = &go;
    node.endValue = 0;
    node.time = 10;
    node.resetValue = 120.7f;
    value.value = 100;
    go.value = 1;
  }
  bool update() { return node.update(system, state, area, 0.1f); }
  RecordingSystem system;
  NodeState state;
  Area area;
  KsCreditsNode node;
  FloatData value, go;
};

TEST_F(KsCreditsTest, StepsDownByWholeUnitsAndStartsOverPastTheEnd) {
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(update());
    seen.push_back(value.value);
  }
  EXPECT_EQ(seen, (std::vector<float>{99, 98, 97, 96, 95}));
  while (value.value >= 0) update();
  EXPECT_EQ(value.value, -1);
  update();  // the value before this step is below the end
  EXPECT_EQ(value.value, 120);
}

TEST_F(KsCreditsTest, IdleWithoutGoAndFalseWithoutItsData) {
  go.value = 0;
  EXPECT_TRUE(update());
  EXPECT_EQ(value.value, 100);
  node.go = nullptr;
  EXPECT_FALSE(update());
  node.go = &go;
  node.value = nullptr;
  EXPECT_FALSE(update());
}

// Area 100 wide from y 100 to 150; lines 16 apart; glyphs advance 10.
class KsScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    node.text = &text;
    node.font = system.loadFont("font");
    node.restartToggle = &toggle;
    node.scrollSpeed = 10;
  }
  std::string paint(KsVerticalScrollNode& shown) {
    system.glyphs.clear();
    PaintState link;
    shown.paint(system, state, area, nullptr, link);
    std::string out;
    for (const auto& glyph : system.glyphs) out += static_cast<char>(glyph.character);
    return out;
  }
  float top(size_t glyph) const { return system.glyphs.at(glyph).quad.corners[0].y; }
  RecordingSystem system;
  KsVerticalScrollNode node;
  StringData text{"ab\r\ncd", "credits"};
  FloatData toggle;
  NodeState state;
  Area area{0, 100, 100, 50, 0};
};

TEST_F(KsScrollTest, TextRisesFromTheBottomCentredLineByLine) {
  EXPECT_EQ(paint(node), "ab");  // one line below the bottom edge
  EXPECT_FLOAT_EQ(top(0), 150 + 16 - 10);
  EXPECT_FLOAT_EQ(system.glyphs[0].quad.corners[0].x, 40 + 1);
  FloatData multiplier;
  multiplier.value = 2;
  node.speedMultiplier = &multiplier;
  node.update(system, state, area, 2);
  EXPECT_FLOAT_EQ(node.scrollOffset, -40);
  EXPECT_EQ(paint(node), "abcd");
  EXPECT_FLOAT_EQ(top(2), top(0) + 16);
  // Shown again: from the bottom.
  node.onPreShow(system, area, state);
  EXPECT_EQ(node.scrollOffset, 0);
}

TEST_F(KsScrollTest, OnceEveryLineHasPassedTheTopItStartsOverAndFlipsTheToggle) {
  node.scrollOffset = -200;
  EXPECT_EQ(paint(node), "");
  EXPECT_EQ(node.scrollOffset, 0);
  EXPECT_EQ(toggle.value, 1);
  node.scrollOffset = -200;
  paint(node);
  EXPECT_EQ(toggle.value, 0);
  // An empty text: its one empty line still has to pass the top.
  text.setString(system, "");
  node.scrollOffset = -60;
  EXPECT_EQ(paint(node), "");
  EXPECT_EQ(node.scrollOffset, -60);
  node.scrollOffset = -70;
  paint(node);
  EXPECT_EQ(node.scrollOffset, 0);
  EXPECT_EQ(toggle.value, 1);
}

TEST_F(KsScrollTest, ExVariantDrawsWithItsStylesFont) {
  KsVerticalScrollExNode ex;
  ex.text = &text;
  EXPECT_EQ(paint(ex), "");
  Style style;
  style.font = system.loadFont("font");
  ex.style = &style;
  EXPECT_EQ(paint(ex), "ab");
  EXPECT_EQ(system.glyphs[0].font, style.font);
}

}  // namespace
}  // namespace orka::glyx::testing
