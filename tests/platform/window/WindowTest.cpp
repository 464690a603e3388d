#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/window/Window.h"

namespace orka::platform {
namespace {

// The system's D-Bus library keeps a buffer that SDL cannot free before exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

std::vector<uint32_t> g_messages;

intptr_t record(NativeWindow, uint32_t message, uintptr_t, intptr_t) {
  g_messages.push_back(message);
  return 7;
}

TEST(HeadlessWindow, TakesMessagesAndKeepsItsSizeWithoutADisplay) {
  g_messages.clear();
  WindowDesc desc;
  desc.title = "quiet";
  desc.width = 640;
  desc.height = 480;
  NativeWindow window = createHeadlessWindow(desc, &record);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(isWindow(window));
  int width = 0, height = 0;
  ASSERT_TRUE(getClientSize(window, width, height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  // Display calls are harmless on it.
  showWindow(window, true);
  setForegroundWindow(window);
  int x = 0, y = 0;
  EXPECT_FALSE(getWindowPosition(window, x, y));

  EXPECT_EQ(sendMessage(window, WM_KEYDOWN, 0x41, 1), 7);
  // The default close handling destroys it like any other window.
  defWindowProc(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(isWindow(window));
  EXPECT_EQ(g_messages, (std::vector<uint32_t>{WM_KEYDOWN, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(sendMessage(window, WM_KEYDOWN, 0, 0), 0);
}

TEST(DesktopSize, IsTheScreenOfTheDisplay) {
  if (!std::getenv("DISPLAY") || !windowSystemAvailable()) GTEST_SKIP() << "no display: " << windowSystemError();
  int width = 0, height = 0;
  ASSERT_TRUE(getDesktopSize(width, height));
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
}

}  // namespace
}  // namespace orka::platform
