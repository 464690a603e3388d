// The list box node on the recording System: keys, the wheel, clicks,
// double-clicks, the thumb drag against the virtual mouse, commands and paint.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputDeviceManager.h"
#include "engine/io/IoGlobals.h"
#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "platform/input/InputApi.h"
#include "platform/input/VirtualInput.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

// 30 entries, rows 12 high, 20 lines shown in an area that fits them; the
// node has the focus.
class ListBoxNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    node.listData = &list;
    list.boundList = &node;
    node.stepSound = system.loadSound("step");
    node.selectSound = system.loadSound("select");
    node.failedSelectSound = system.loadSound("failed");
    node.selectAction = &selectAction;
    node.focusAction = &focusAction;
    for (int i = 0; i < 30; ++i) list.addTextCell(0, ("entry " + std::to_string(i)).c_str(), 1, 1, 1, 1);
    state.current = NodeState::encode(1, true);
    update(0.01f);
    paint();
  }
  void TearDown() override {
    tes2::io::g_inputDeviceManager = nullptr;
    if (devices) devices->release();
  }
  void update(float time) { node.update(system, state, area, time); }
  void paint() {
    PaintState link;
    system.pictures.clear();
    system.glyphs.clear();
    node.paint(system, state, area, nullptr, link);
  }
  bool key(int button) { return node.onButtonPress(system, area, state, button, 1, 1); }
  void pointAt(float x, float y) { system.setCurrentPointerPosition({x, y}); }
  // A press and release of Select where the pointer is.
  bool click() {
    const bool pressed = key(Select);
    node.onButtonRelease(system, area, state, Select, 1);
    return pressed;
  }
  // Pointer y inside entry line n (n lines below the first visible one).
  static float lineY(int n) { return 12 + 12.0f * static_cast<float>(n) + 6; }
  void useVirtualMouse() {
    platform::setInputBackend(platform::InputBackend::Virtual);
    platform::virtualInput().reset();
    devices = new tes2::io::InputDeviceManager();
    int flags = 1;
    devices->init(flags);
    devices->acquire(-1);
    tes2::io::g_inputDeviceManager = devices;
  }
  void setMouseButton(bool down) {
    platform::virtualInput().setMouseButton(0, down);
    devices->update(0.01f);
  }
  size_t quadsOfColour(const float rgba[4]) const {
    size_t n = 0;
    for (const auto& drawn : system.pictures)
      if (drawn.quad.corners[0].red == rgba[0] && drawn.quad.corners[0].green == rgba[1] &&
          drawn.quad.corners[0].blue == rgba[2] && drawn.quad.corners[0].alpha == rgba[3])
        ++n;
    return n;
  }

  SoundSystem system;
  KsListBoxData list;
  KsNewListBoxNode node;
  CountingAction selectAction, focusAction;
  NodeState state;
  Area area{0, 0, 300, 276, 0};
  tes2::io::InputDeviceManager* devices = nullptr;
};

TEST_F(ListBoxNodeTest, KeysMoveTheSelectionAndScrollPastTheLastLine) {
  EXPECT_EQ(node.drawnCount, 20);
  list.setSelected(19);
  EXPECT_FALSE(key(Downwards));
  EXPECT_EQ(list.selected, 20);
  EXPECT_EQ(node.top, 1);
  EXPECT_EQ(system.played, (std::vector<std::string>{"step"}));
  EXPECT_FALSE(key(Upwards));
  EXPECT_EQ(list.selected, 19);
  EXPECT_EQ(node.top, 1);
  EXPECT_EQ(system.played.size(), 1u);  // upwards is silent
  list.setSelected(1);
  key(Upwards);
  EXPECT_EQ(node.top, 0);  // above the first line

  // The wheel moves the view, not the selection.
  key(ScrollDown);
  key(ScrollDown);
  key(ScrollUp);
  EXPECT_EQ(node.top, 1);
  EXPECT_EQ(list.selected, 0);
  key(PageDown);
  EXPECT_EQ(node.top, 10);  // no further than a last full page
  key(PageUp);
  EXPECT_EQ(node.top, 0);
}

TEST_F(ListBoxNodeTest, ShortListsKeepTheirTop) {
  list.clear();
  for (int i = 0; i < 5; ++i) list.addTextCell(0, "x", 1, 1, 1, 1);
  update(0.01f);
  paint();
  EXPECT_EQ(node.drawnCount, 5);
  list.scrollDown();
  node.postCommand(c_pageDown);
  update(0.01f);
  EXPECT_EQ(node.top, 0);

  // A click below the last entry selects the last.
  pointAt(50, lineY(15));
  click();
  EXPECT_EQ(list.selected, 4);
}

TEST_F(ListBoxNodeTest, ClicksSelectAndADoubleClickRunsTheSelectActionOnce) {
  pointAt(50, lineY(3));
  EXPECT_FALSE(click());
  EXPECT_EQ(list.selected, 3);
  EXPECT_EQ(focusAction.runs, 1);
  EXPECT_EQ(system.played.back(), "select");
  update(0.3f);
  click();
  EXPECT_EQ(selectAction.runs, 1);
  update(0.3f);
  click();  // a third click starts over
  EXPECT_EQ(selectAction.runs, 1);

  // A second press without a release is ignored.
  pointAt(50, lineY(5));
  key(Select);
  pointAt(50, lineY(6));
  key(Select);
  EXPECT_EQ(list.selected, 5);
  node.onButtonReleaseOutside(system, area, state, Select, 1);

  // Entry 0 activates the list: the failed sound and a handled press.
  pointAt(50, lineY(0));
  EXPECT_TRUE(click());
  EXPECT_EQ(system.played.back(), "failed");
}

TEST_F(ListBoxNodeTest, TheThumbDragsUntilTheMouseButtonIsFoundUp) {
  useVirtualMouse();
  setMouseButton(true);
  ASSERT_GT(node.thumbHeight, 0);
  pointAt(292, node.thumbY + 5);
  key(Select);
  EXPECT_TRUE(node.dragging);
  const float start = node.thumbY + 5;
  pointAt(292, start + 5);  // less than one step (about 10.8)
  update(0.1f);
  EXPECT_EQ(node.top, 0);
  pointAt(292, start + 25);  // two and a half steps of about 10
  update(0.1f);
  EXPECT_EQ(node.top, 2);
  setMouseButton(false);
  update(0.01f);  // no poll yet
  EXPECT_TRUE(node.dragging);
  update(0.1f);
  EXPECT_FALSE(node.dragging);
}

TEST_F(ListBoxNodeTest, ScrollTargetsApplyAtTheEndOfThePaint) {
  list.setSelectedRow(40);
  update(0.01f);
  EXPECT_EQ(node.top, 0);
  paint();
  EXPECT_EQ(node.top, 10);
  list.setSelectedRow(-3);
  update(0.01f);
  paint();
  EXPECT_EQ(node.top, 0);
}

TEST_F(ListBoxNodeTest, PaintHighlightsOnceAndCutsLongTexts) {
  // A row alone in the list may take the area less 50: 250, 10 per glyph.
  list.clear();
  list.addTextCell(0, std::string(60, 'w').c_str(), 1, 1, 1, 1);
  paint();
  EXPECT_EQ(system.glyphs.size(), 26u);  // the 26th crosses 250

  const float select[4] = {0, 0.1875f, 0.539f, 0.8f};
  list.addRow(100);
  list.addTextCell(1, "second column", 1, 1, 1, 1);
  paint();
  EXPECT_EQ(quadsOfColour(select), 1u);
  node.isSelectable = false;
  paint();
  EXPECT_EQ(quadsOfColour(select), 0u);
}

TEST_F(ListBoxNodeTest, TextModesDrawTheirCopiesOfEachGlyph) {
  node.font = system.loadFont("Text.font");
  node.underlayFont = system.loadFont("Zuzodavi_2.dif");  // as describe loads them
  node.overlayFont = system.loadFont("Zuzodavi_2_inv.dif");
  list.clear();
  list.addTextCell(0, "ab", 1, 0.5f, 0, 0.75f);
  struct Case {
    bool outline, fontPair, glow;
    size_t quadsPerGlyph;
  } cases[] = {
      {false, false, false, 1}, {true, false, false, 8}, {false, true, false, 2},
      {false, false, true, 9},  {true, false, true, 16},
  };
  for (const Case& c : cases) {
    list.outlineText = c.outline, list.fontPairText = c.fontPair, list.glowText = c.glow;
    paint();
    ASSERT_EQ(system.glyphs.size(), 2 * c.quadsPerGlyph) << c.outline << c.fontPair << c.glow;
    const auto& last = system.glyphs.back().quad;
    if (c.glow) {
      EXPECT_FLOAT_EQ(last.corners[0].z, -0.001f);  // the halo lies behind
      EXPECT_EQ(last.corners[0].red, 0);
      EXPECT_EQ(last.corners[0].alpha, 0.75f);
    } else if (c.fontPair) {
      EXPECT_STREQ(system.getFontName(system.glyphs[0].font), "Zuzodavi_2.dif");
      EXPECT_STREQ(system.getFontName(system.glyphs.back().font), "Zuzodavi_2_inv.dif");
    } else {
      EXPECT_EQ(last.corners[0].green, 0.5f);  // the glyph in the cell's colour comes last
    }
  }
}

TEST_F(ListBoxNodeTest, ATooltipShowsTheWholeCutTextAfterTheRest) {
  const float grey[4] = {0.8f, 0.8f, 0.8f, 1};
  list.clear();
  list.addTextCell(0, std::string(40, 'w').c_str(), 1, 1, 1, 1);
  node.showTooltip = true;
  pointAt(50, lineY(0));
  update(0.6f);
  update(0.6f);
  paint();
  EXPECT_EQ(quadsOfColour(grey), 0u);
  update(0.6f);
  paint();
  EXPECT_EQ(quadsOfColour(grey), 1u);
  EXPECT_EQ(system.glyphs.size(), 26u + 40u);
}

}  // namespace
}  // namespace orka::glyx::testing
