// The one clipboard read that the HUD and the text fields share, against a
// text another program put on the desktop clipboard: the read returns it and
// the other programs still find it there afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "menus/Clipboard.h"
#include "platform/window/Window.h"

namespace orka::menus {
namespace {

constexpr const char* c_paste = "xclip -selection clipboard -o 2>/dev/null";

// What a command wrote to its standard output.
std::string outputOf(const char* command) {
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[256];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, read);
    pclose(pipe);
  }
  return out;
}

TEST(DesktopClipboard, ReadsAnotherProgramsTextAndLeavesIt) {
  // The test takes the clipboard over; a developer's desktop keeps its own.
  if (!std::getenv("ORKA_VIRTUAL_DISPLAY")) GTEST_SKIP() << "runs only on the virtual display (xvfb-run)";
  if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display: " << platform::windowSystemError();
  if (std::system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "xclip is not installed";
  // xclip stays behind to serve the selection; its output must not hold the test's.
  ASSERT_EQ(std::system("printf 'Harbour: pier 2' | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
  // The clipboard is xclip's once its own read shows the text; that may come
  // a moment after the command returned.
  for (int i = 0; i < 100 && outputOf(c_paste) != "Harbour: pier 2"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  EXPECT_EQ(getClipboardText(), "Harbour: pier 2");
  EXPECT_EQ(getClipboardText(), "Harbour: pier 2") << "a second read finds the text again";
  EXPECT_EQ(outputOf(c_paste), "Harbour: pier 2");
}

}  // namespace
}  // namespace orka::menus
