// The game's text fields driven through their edit data, and through the
// System's input queue.
#include <gtest/gtest.h>

#include <string>

#include "glyx/IndexPointer.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "menus/KsEditNodeNew.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

// Glyphs are 10 wide (1 before, 8, 1 after).
class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    edit.text = &text;
    edit.editData = &data;
    data.bind(&edit);
    number.text = &numberText;
    number.number = &value;
  }
  void type(KsEditNode& field, const char* keys) {
    for (; *keys; ++keys) field.onUnicodePress(system, area, state, *keys, 1, 1);
  }
  bool press(Node& field, int button) { return field.onButtonPress(system, area, state, button, 1, 1); }
  std::string textOf(const StringData& d) const { return d.text() ? d.text() : ""; }
  SoundSystem system;
  StringData text, numberText;
  FloatData value;
  KsEditData data;
  KsEditNode edit;
  KsEditNodeInt number;
  Area area{0, 0, 100, 20, 0};
  NodeState state;
};

TEST_F(EditFieldTest, QueuedCharactersAndLimits) {
  data.setEditing(true);
  data.setSkipAlternate(true);
  for (char c : std::string("abcd")) {
    data.queueCharacter(c);
    edit.update(system, state, area, 0.01f);
  }
  EXPECT_EQ(textOf(text), "ac");
  EXPECT_EQ(system.getLockCount(), 0);  // opened without a lock

  data.setSkipAlternate(false);
  edit.maxCharacters = 3;
  type(edit, "xy");
  EXPECT_EQ(textOf(text), "acx");  // full at 3
  edit.maxCharacters = 0;  // no limit
  type(edit, "y");
  EXPECT_EQ(textOf(text), "acxy");
  data.setWidthLimit(true);  // 100 wide: a tenth glyph would leave nothing
  type(edit, "zzzzzzzz");
  EXPECT_EQ(textOf(text), "acxyzzzzz");
  for (int refused : {13, 27, 300}) EXPECT_FALSE(edit.onUnicodePress(system, area, state, refused, 1, 1));

  data.queueButton(Home);
  edit.update(system, state, area, 0.01f);
  EXPECT_EQ(edit.cursor, 0);
  data.clearText(system);
  EXPECT_EQ(textOf(text), "");
  data.stopEditingAll(system);
  EXPECT_FALSE(edit.editing);
  EXPECT_EQ(system.getLockCount(), 0);
}

TEST_F(EditFieldTest, NumberFieldsKeepDigitsLimitsAndText) {
  KsEditData numbers;
  numbers.intNodes = true;
  numbers.bind(&number);
  numbers.setMaxDigits(5);
  system.setCurrentPointerPosition({10, 10});
  ASSERT_TRUE(press(number, Select));
  type(number, "12a3456");
  EXPECT_EQ(textOf(numberText), "12345");  // no letters, no sixth digit
  EXPECT_EQ(value.value, 12345.0f);

  struct Case {
    int minimum, maximum;
    const char* typed;
    const char* text;
    float value;
  } cases[] = {
      {1, -1, "7", "7", 7},
      {1, 5, "7", "5", 5},
  };
  for (const Case& c : cases) {
    number.minValue = c.minimum, number.maxValue = c.maximum;
    numbers.clearFlag(system);
    press(number, Select);
    numberText.setString(system, "");
    number.cursor = 0;
    type(number, c.typed);
    numbers.clearFlag(system);
    number.update(system, state, area, 0.01f);
    EXPECT_EQ(textOf(numberText), c.text) << c.typed;
    EXPECT_EQ(value.value, c.value) << c.typed;
  }
  EXPECT_EQ(system.getLockCount(), 0);

  // Leaving an emptied field by the pointer writes the lower limit, or 0.
  number.minValue = -1, number.maxValue = -1;
  press(number, Select);
  press(number, End);
  press(number, Backspace);
  EXPECT_EQ(textOf(numberText), "");
  system.setCurrentPointerPosition({500, 10});
  EXPECT_FALSE(press(number, Select));
  EXPECT_EQ(textOf(numberText), "0");
}

TEST_F(EditFieldTest, HiddenTextDrawsTheCursorOnly) {
  text.setString(system, "secret");
  data.setEditing(true);
  edit.blinkTimer = 0;
  PaintState link;
  edit.paint(system, state, area, nullptr, link);
  EXPECT_EQ(system.glyphs.size(), 6u);
  system.glyphs.clear();
  system.pictures.clear();
  data.setHideText(true);
  edit.paint(system, state, area, nullptr, link);
  EXPECT_TRUE(system.glyphs.empty());
  EXPECT_EQ(system.pictures.size(), 1u);
}

// A field that has the focus by its menu file edits again each time its page
// shows, typing after the text it holds (a player's name from his options).
TEST_F(EditFieldTest, AFocusedFieldEditsAfterItsTextEachTimeItsPageShows) {
  KsEditNode field;
  field.text = &text;
  field.focusOnShow = true;
  for (const char* name : {"Soldier", "Tam"}) {
    text.setString(system, name);
    field.onPreShow(system, area, state);
    EXPECT_TRUE(field.editing);
    type(field, "X");
    EXPECT_EQ(textOf(text), std::string(name) + "X");
    field.onPostHide(system, area, state);
    EXPECT_FALSE(field.editing);
  }
  // Without the focus a showing changes nothing.
  field.focusOnShow = false;
  field.onPreShow(system, area, state);
  EXPECT_FALSE(field.editing);
  EXPECT_EQ(system.getLockCount(), 0);
}

TEST_F(EditFieldTest, TabCyclesTheGroupsCurrentIndex) {
  FloatData current;
  KsEditNodeNew field;
  field.text = &text;
  field.index = 1;
  field.maxIndex = 3;
  field.currentIndex = &current;
  current.value = 1;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(press(field, Tab));
    seen.push_back(current.value);
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 3, 1, 2}));
}

// A node standing for a button: it takes a Select press while the pointer is
// free and over it, as the GUI's buttons do.
class ButtonProbe : public Node {
 public:
  bool onButtonPress(System& system, Area&, NodeState&, int button, int, int) override {
    const Point at = system.getPointerPosition();
    if (button != Select || system.getLockCount() != 0 || at.x < 200) return false;
    ++presses;
    return true;
  }
  int presses = 0;
};

// Counts every Select press that reaches it, and lets it go on.
class PressCounter : public Node {
 public:
  bool onButtonPress(System&, Area&, NodeState&, int button, int, int) override {
    if (button == Select) ++presses;
    return false;
  }
  void link(Node* next) { m_next = next; }
  int presses = 0;
};

// The fields get the System's whole area, centred on the screen.
class EditFieldSystemTest : public EditFieldTest {
 protected:
  void TearDown() override { *system.getRootLink() = nullptr; }
};

TEST_F(EditFieldSystemTest, APressOutsideAFieldNotEditingIsDeliveredOnce) {
  PressCounter counter;
  counter.link(&edit);
  *system.getRootLink() = &counter;
  system.update(0);
  system.setCurrentPointerPosition({500, 0});
  system.buttonPress(Select, 1, 1);
  system.update(0.01f);
  EXPECT_EQ(counter.presses, 1);
  system.update(0.01f);
  system.update(0.01f);
  EXPECT_EQ(counter.presses, 1);  // nothing was posted again
}

TEST_F(EditFieldSystemTest, AClickOutsideAnEditingFieldEndsItAndReachesTheButtonOnce) {
  ButtonProbe button;
  KsEditNode field;
  field.text = &text;
  field.setLink(0, &button);
  *system.getRootLink() = &field;
  system.update(0);
  system.setCurrentPointerPosition({0, 0});
  system.buttonPress(Select, 1, 1);
  system.update(0.01f);
  ASSERT_TRUE(field.editing);
  EXPECT_EQ(system.getLockCount(), 1);

  system.setCurrentPointerPosition({500, 0});  // outside the field's area
  system.buttonPress(Select, 1, 1);
  system.update(0.01f);
  EXPECT_FALSE(field.editing);
  EXPECT_EQ(system.getLockCount(), 0);
  system.update(0.01f);
  system.update(0.01f);
  EXPECT_EQ(button.presses, 1);
}

// A field editing since its page showed holds no lock: a click outside ends
// the editing and reaches the button under the pointer once, not again.
TEST_F(EditFieldSystemTest, AClickOutsideAFieldEditingSinceItsPageShowedReachesTheButtonOnce) {
  PressCounter counter;
  KsEditNode field;
  field.text = &text;
  field.editing = true;  // as its menu file's "Focus" and its page's show leave it
  counter.link(&field);
  *system.getRootLink() = &counter;
  system.update(0);
  ASSERT_EQ(system.getLockCount(), 0);
  system.setCurrentPointerPosition({500, 0});
  system.buttonPress(Select, 1, 1);
  system.update(0.01f);
  EXPECT_FALSE(field.editing);
  system.update(0.01f);
  system.update(0.01f);
  EXPECT_EQ(counter.presses, 1);
}

// A System whose pointer numbers devices as the game's does.
class IndexPointerSystem : public SoundSystem {
 public:
  ClassInfo* getPointerClass() const override { return &DynamicIndexPointer::staticClassInfo(); }
};

TEST(EditFieldGroupTest, TheFieldTheGroupNamesOpensItselfAtTheEnd) {
  IndexPointerSystem system;
  system.init();
  StringData text("abc", nullptr);
  FloatData current;
  KsEditNodeNew field;
  field.text = &text;
  field.index = 2;
  field.maxIndex = 2;
  field.currentIndex = &current;
  *system.getRootLink() = &field;
  system.setCurrentPointerPosition({-350, -250});
  system.update(0.01f);
  EXPECT_FALSE(field.editing);
  current.value = 2;
  system.update(0.01f);
  EXPECT_TRUE(field.editing);
  EXPECT_EQ(field.cursor, 3);
  EXPECT_EQ(system.getLockCount(), 1);
  system.update(0.01f);  // the pointer goes back where it was
  EXPECT_EQ(system.getPointerPosition().x, -350);
  current.value = 1;  // another field's turn
  system.update(0.01f);
  EXPECT_FALSE(field.editing);
  EXPECT_EQ(system.getLockCount(), 0);
  *system.getRootLink() = nullptr;
}

}  // namespace
}  // namespace orka::glyx::testing
