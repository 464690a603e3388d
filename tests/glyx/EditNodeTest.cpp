// The text field: keys, typed characters, scrolling and the cursor.
#include <gtest/gtest.h>

#include "glyx/EditNode.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

// Glyphs are 10 wide in all (1 before, 8, 1 after).
class EditNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    edit.text = &data;
  }
  bool press(int button, int inputIndex = 1) { return edit.onButtonPress(system, area, state, button, inputIndex, 1); }
  void type(const char* keys) {
    for (; *keys; ++keys) edit.onUnicodePress(system, area, state, *keys, 1, 1);
  }
  std::string value() const { return data.text() ? data.text() : ""; }
  RecordingSystem system;
  StringData data;
  EditNode edit;
  Area area{0, 0, 100, 20, 0};
  NodeState state;
};

TEST_F(EditNodeTest, KeysEditTheTextAtTheCursor) {
  EXPECT_FALSE(press(Select, 2));  // other input indexes are not served
  EXPECT_FALSE(edit.editing);
  EXPECT_TRUE(press(Select));
  EXPECT_EQ(system.getLockCount(), 1);
  type("abc");
  EXPECT_EQ(value(), "abc");
  EXPECT_EQ(edit.cursor, 3);
  EXPECT_FALSE(press(Backspace, 2));
  EXPECT_TRUE(press(Backspace));
  EXPECT_EQ(value(), "ab");
  press(Leftwards);
  press(Leftwards);
  press(Leftwards);  // stays at 0
  press(Delete);
  EXPECT_EQ(value(), "b");
  EXPECT_EQ(edit.cursor, 0);
  EXPECT_FALSE(press(Select));
  EXPECT_EQ(system.getLockCount(), 0);
  EXPECT_FALSE(press(Delete));  // not editing
  EXPECT_EQ(value(), "b");
}

TEST_F(EditNodeTest, UpAndDownStepTheCharacterUnderTheCursor) {
  press(Select);
  type("z ");
  struct Case {
    int cursor;  // -1: the end
    int button;
    const char* expected;
  } cases[] = {
      {0, Downwards, "  "},    // 'z' wraps to a blank
      {1, Upwards, " z"},      // a blank wraps to 'z'
      {-1, Downwards, " zA"},  // at the end 'A' is appended
      {-1, Upwards, " zAz"},   // and 'z' upwards
  };
  for (const Case& c : cases) {
    edit.cursor = c.cursor >= 0 ? c.cursor : static_cast<int>(value().size());
    press(c.button);
    EXPECT_EQ(value(), c.expected);
  }
}

TEST_F(EditNodeTest, TypingPastTheRightEdgeScrollsJustEnough) {
  area.width = 25;
  press(Select);
  type("ab");
  EXPECT_EQ(edit.firstVisible, 0);
  type("c");
  EXPECT_EQ(edit.firstVisible, 1);  // "bc" is 20 wide and fits
  type("d");
  EXPECT_EQ(edit.firstVisible, 2);
  press(Leftwards);
  press(Leftwards);
  press(Leftwards);
  EXPECT_EQ(edit.firstVisible, 1);  // the cursor left the view on the left

  // Painted from the first visible character, the cursor beside its glyph once it shows.
  edit.blinkTimer = 0;
  PaintState paint;
  edit.paint(system, state, area, nullptr, paint);
  ASSERT_GE(system.glyphs.size(), 2u);
  EXPECT_EQ(system.glyphs[0].character, 'b');
  ASSERT_EQ(system.pictures.size(), 1u);
  EXPECT_FLOAT_EQ(system.pictures[0].quad.corners[0].x, 0);
  EXPECT_FLOAT_EQ(system.pictures[0].quad.corners[1].x, 2);
  press(Select);
}

TEST_F(EditNodeTest, BlinkTimerAlternates) {
  edit.update(system, state, area, 0.4f);
  EXPECT_FLOAT_EQ(edit.blinkTimer, 0);
  edit.update(system, state, area, 0.4f);
  EXPECT_FLOAT_EQ(edit.blinkTimer, -0.4f);
}

}  // namespace
}  // namespace orka::glyx::testing
