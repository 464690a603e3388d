// Pasting into a text field reads the desktop clipboard and leaves it as it was.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orka::glyx::testing
