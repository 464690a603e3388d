// A dedicated server's terminal: typed bytes reach the headless windows as
// character messages, the grave accent also holds the console key for a moment,
// and the terminal gets its line editing and echo back afterwards.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/input/VirtualInput.h"
#include "platform/window/Window.h"

namespace orka::platform {
namespace {

std::vector<uintptr_t> g_chars;

intptr_t recordChars(NativeWindow, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == WM_CHAR) g_chars.push_back(wParam);
  return 0;
}

bool consoleKeyDown() { return virtualInput().keyboard().keys[0x29] != 0; }

TEST(TerminalInput, TypedBytesBecomeCharactersAndTheGraveHoldsTheConsoleKey) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int savedStdin = ::dup(STDIN_FILENO);
  ASSERT_EQ(::dup2(slave, STDIN_FILENO), STDIN_FILENO);
  g_chars.clear();
  NativeWindow window = createHeadlessWindow(WindowDesc{"server", 0, 0, 640, 480}, &recordChars);

  setTerminalInput(true);
  termios mode{};
  ASSERT_EQ(::tcgetattr(STDIN_FILENO, &mode), 0);
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO), 0u);
  // No line end: each byte counts as soon as it is typed.
  ASSERT_EQ(::write(master, "a`b", 3), 3);
  for (int i = 0; i < 50 && g_chars.size() < 3; ++i) {
    pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(g_chars, (std::vector<uintptr_t>{'a', '`', 'b'}));
  EXPECT_TRUE(consoleKeyDown());
  std::this_thread::sleep_for(std::chrono::duration<double>(c_consoleKeyHoldSeconds + 0.02));
  pumpMessages();
  EXPECT_FALSE(consoleKeyDown());

  setTerminalInput(false);
  ASSERT_EQ(::tcgetattr(STDIN_FILENO, &mode), 0);
  EXPECT_NE(mode.c_lflag & ECHO, 0u);
  EXPECT_NE(mode.c_lflag & ICANON, 0u);
  // Off: typed bytes stay where they are.
  g_chars.clear();
  ASSERT_EQ(::write(master, "c", 1), 1);
  pumpMessages();
  EXPECT_TRUE(g_chars.empty());

  destroyWindow(window);
  ::dup2(savedStdin, STDIN_FILENO);
  ::close(savedStdin);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace orka::platform
