// Pasting into a text field reads the desktop clipboard and leaves it as it was.
#include <gtest/gtest.h>

#include <string>

#include "glyx/StringData.h"
#include "menus/Clipboard.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "platform/window/Window.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx::testing {
namespace {

TEST(Paste, InsertsEveryCharacterAndKeepsTheClipboard) {
  if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display: " << platform::windowSystemError();
  ASSERT_TRUE(platform::setClipboardText("xyz"));
  RecordingSystem system;
  system.init();
  StringData text;
  KsEditData data;
  KsEditNode field;
  field.text = &text;
  field.editData = &data;
  data.bind(&field);
  data.setEditing(true);
  data.setSkipAlternate(true);
  Area area{0, 0, 200, 20, 0};
  NodeState state;
  EXPECT_FALSE(field.onUnicodePress(system, area, state, 22, 1, 1));
  EXPECT_STREQ(text.text(), "xyz");
  EXPECT_EQ(field.cursor, 3);
  EXPECT_TRUE(field.skipAlternate);  // back on after the paste
  EXPECT_EQ(menus::getClipboardText(), "xyz");

  // An empty clipboard pastes nothing.
  ASSERT_TRUE(platform::setClipboardText(""));
  field.onUnicodePress(system, area, state, 22, 1, 1);
  EXPECT_STREQ(text.text(), "xyz");
}

// What the clipboard holds against what the empty field holds after one
// paste: read once, UTF-8 as code page 1252, line breaks as blanks, other
// control characters (the paste character too) dropped, long texts whole.
TEST(Paste, ClipboardTextsBecomeTheFieldsText) {
  if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display: " << platform::windowSystemError();
  const std::string longText(5000, 'k');
  const struct {
    std::string clipboard, field;
  } cases[] = {
      {"a\x16" "b", "ab"},
      {"\xc3\xa9", "\xe9"},
      {"\xe2\x82\xac 5", "\x80 5"},
      {"one\ntwo\r\nthree\tfour", "one two three four"},
      {"bell\x07 and \xe4\xb8\xad", "bell and "},
      {longText, longText},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::setClipboardText(c.clipboard));
    RecordingSystem system;
    system.init();
    StringData text;
    KsEditNode field;
    field.text = &text;
    field.editing = true;
    Area area{0, 0, 200, 20, 0};
    NodeState state;
    field.onUnicodePress(system, area, state, 22, 1, 1);
    EXPECT_EQ(std::string(text.text() ? text.text() : ""), c.field) << c.clipboard.substr(0, 40);
    EXPECT_EQ(field.cursor, static_cast<int>(c.field.size()));
    // Typing on after a long paste keeps the whole text.
    field.onUnicodePress(system, area, state, 'z', 1, 1);
    EXPECT_EQ(std::string(text.text()).size(), c.field.size() + 1);
  }
}

}  // namespace
}  // namespace orka::glyx::testing
