// The slider: geometry, paging presses, drags and the focus lock.
#include <gtest/gtest.h>

#include "glyx/NumberData.h"
#include "glyx/SliderNode.h"
#include "glyx/System.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class SliderNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    slider.minimum = 0;
    slider.maximum = 10;
    slider.numberVisible = 1;
    slider.data = &value;
    focused.current = NodeState::encode(2, true);
  }
  bool press(float x, int repeat = 1) {
    system.setPointerPosition(x, 5);
    return slider.onButtonPress(system, area, focused, Select, 1, repeat);
  }
  RecordingSystem system;
  FloatData value;
  SliderNode slider;
  Area area{0, 0, 110, 10, 0};
  NodeState plain, focused;
};

TEST_F(SliderNodeTest, CursorFollowsTheData) {
  EXPECT_FLOAT_EQ(slider.cursorWidth(area), 11);
  EXPECT_FLOAT_EQ(slider.travel(area), 99);
  value.value = 5;
  slider.update(system, plain, area, 0);
  EXPECT_FLOAT_EQ(slider.cursorPosition, 49.5f);
  slider.maximum = slider.minimum;  // an empty range neither divides by zero nor moves
  slider.update(system, plain, area, 0);
  EXPECT_FLOAT_EQ(slider.cursorPosition, 49.5f);
}

TEST_F(SliderNodeTest, PressesPageByWholeCursorWidthsAndTheDataFollows) {
  slider.update(system, plain, area, 0);
  ASSERT_TRUE(press(60));
  EXPECT_FLOAT_EQ(slider.cursorPosition, 55);
  EXPECT_FLOAT_EQ(slider.grabOffset, 5);
  EXPECT_NEAR(value.value, 55 / 9.9f, 1e-4);
  EXPECT_FALSE(press(80));  // a drag is on
  slider.onButtonRelease(system, area, focused, Select, 1);
  EXPECT_EQ(system.getLockCount(), 0);

  // Pointers beyond either end stop the cursor at that end.
  ASSERT_TRUE(press(500));
  EXPECT_FLOAT_EQ(slider.cursorPosition, 99);
  slider.onButtonReleaseOutside(system, area, focused, Select, 1);
  ASSERT_TRUE(press(-50));
  EXPECT_FLOAT_EQ(slider.cursorPosition, 0);
  EXPECT_EQ(value.value, 0);
  slider.onButtonRelease(system, area, focused, Select, 1);
}

TEST_F(SliderNodeTest, LockCountStaysBalanced) {
  EXPECT_FALSE(press(60, 2));  // a repeated press
  EXPECT_EQ(system.getLockCount(), 0);
  EXPECT_FALSE(slider.onButtonPress(system, area, focused, Cancel, 1, 1));
  EXPECT_FALSE(slider.onButtonRelease(system, area, focused, Select, 1));  // a lone release
  EXPECT_EQ(system.getLockCount(), 0);
  press(60);
  EXPECT_EQ(system.getLockCount(), 1);
  EXPECT_FALSE(slider.onButtonRelease(system, area, focused, Cancel, 1));
  EXPECT_EQ(system.getLockCount(), 1);
  slider.onButtonRelease(system, area, focused, Select, 1);
  slider.onButtonRelease(system, area, focused, Select, 1);
  EXPECT_EQ(system.getLockCount(), 0);
}

}  // namespace
}  // namespace orka::glyx::testing
