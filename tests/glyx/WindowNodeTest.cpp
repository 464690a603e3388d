// Dragged windows, a focus point for a chain, and culled chains.
#include <gtest/gtest.h>

#include "glyx/NumberData.h"
#include "glyx/System.h"
#include "glyx/WindowNodes.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

// Records the pointer and show progress it is painted with.
class ProbeNode : public Node {
 public:
  void paint(System& system, NodeState&, Area&, const Area*, PaintState& paint) override {
    pointer = system.getPointerPosition();
    progress = paint.showProgress;
    ++paints;
  }
  bool update(System&, NodeState&, Area&, float) override {
    ++updates;
    return true;
  }
  Point pointer{};
  float progress = -1;
  int paints = 0, updates = 0;
};

class WindowNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  RecordingSystem system;
  Area area{0, 0, 800, 600, 0};
  NodeState state;
  PaintState paint;
};

TEST_F(WindowNodeTest, DragWindowFollowsThePointerWhileSelectIsHeld) {
  DragWindowNode window;
  window.x = 100;
  window.y = 50;
  system.setPointerPosition(110, 55);
  EXPECT_FALSE(window.onPointerMove(system, area, state));  // not dragging
  EXPECT_FALSE(window.onButtonPress(system, area, state, Cancel, 0, 0));
  EXPECT_FALSE(window.isDragging());
  system.setPointerPosition(120, 60);
  EXPECT_TRUE(window.onButtonPress(system, area, state, Select, 0, 0));
  system.setPointerPosition(150, 40);
  EXPECT_TRUE(window.onPointerMoveOut(system, area, state));
  EXPECT_EQ(window.x, 130);
  EXPECT_EQ(window.y, 30);
  EXPECT_FALSE(window.onButtonRelease(system, area, state, Cancel, 0));
  EXPECT_TRUE(window.isDragging());
  EXPECT_TRUE(window.onButtonRelease(system, area, state, Select, 0));
  EXPECT_FALSE(window.isDragging());
  // A release outside the window ends the drag too.
  window.onButtonPress(system, area, state, Select, 0, 0);
  window.onButtonReleaseOutside(system, area, state, Select, 0);
  system.setPointerPosition(300, 300);
  EXPECT_FALSE(window.onPointerMove(system, area, state));
  EXPECT_EQ(window.x, 130);
}

TEST_F(WindowNodeTest, FocusNodeMovesThePointerForItsChainOnly) {
  FloatData x;
  x.value = 400;
  FocusNode focus;
  focus.focusX = &x;
  ProbeNode probe;
  focus.setLink(0, &probe);
  system.setPointerPosition(10, 20);
  focus.paintChain(system, state, area, nullptr, paint);
  EXPECT_EQ(probe.pointer.x, 400);
  EXPECT_EQ(probe.pointer.y, 20);
  EXPECT_EQ(system.getPointerPosition().x, 10);
  focus.setLink(0, nullptr);
}

TEST_F(WindowNodeTest, CullNodeFadesItsChainInAndOut) {
  FloatData shown;
  shown.value = 1;
  CullNode cull;
  cull.data = &shown;
  cull.inTime = 0.5f;
  EXPECT_TRUE(cull.updateChain(system, state, area, 0.25f));
  EXPECT_EQ(cull.amount, 0);  // nothing after it: unchanged
  ProbeNode probe;
  cull.setLink(0, &probe);
  cull.paintChain(system, state, area, nullptr, paint);
  EXPECT_EQ(probe.paints, 0);  // starts culled
  cull.updateChain(system, state, area, 0.25f);
  EXPECT_FLOAT_EQ(cull.amount, 0.5f);
  cull.paintChain(system, state, area, nullptr, paint);
  EXPECT_FLOAT_EQ(probe.progress, 0.5f);
  cull.updateChain(system, state, area, 0.25f);
  EXPECT_FLOAT_EQ(cull.amount, 1);
  cull.paintChain(system, state, area, nullptr, paint);
  EXPECT_FLOAT_EQ(probe.progress, 1);

  shown.value = 0;  // no "Out time": gone at the next update, and not updated
  int updates = probe.updates;
  cull.updateChain(system, state, area, 0.01f);
  EXPECT_EQ(cull.amount, 0);
  EXPECT_EQ(probe.updates, updates);

  cull.data = nullptr;  // without data the chain shows
  cull.updateChain(system, state, area, 0.25f);
  EXPECT_FLOAT_EQ(cull.amount, 0.5f);
  cull.setLink(0, &cull);  // linked to itself: ends
  cull.updateChain(system, state, area, 0.25f);
  cull.paintChain(system, state, area, nullptr, paint);
  cull.setLink(0, nullptr);
}

TEST_F(WindowNodeTest, StickyNodeHoldsItsStateWhileTheValuesMatch) {
  FloatData variable, data;
  variable.value = data.value = 3;
  StickyNode sticky;
  sticky.variable = &variable;
  sticky.data = &data;
  NodeState pressed;
  pressed.setTarget(3, true);
  for (int i = 0; i < 20; ++i) sticky.updateChain(system, pressed, area, 0.1f);
  EXPECT_EQ(sticky.ownState().targetValue(), 4);
  EXPECT_EQ(sticky.ownState().currentValue(), 4);
  data.value = 2;
  NodeState over;
  over.setTarget(1, true);
  for (int i = 0; i < 40; ++i) sticky.updateChain(system, over, area, 0.1f);
  EXPECT_GE(sticky.ownState().currentValue(), 1);
  EXPECT_LE(sticky.ownState().currentValue(), 3);
}

}  // namespace
}  // namespace orka::glyx::testing
