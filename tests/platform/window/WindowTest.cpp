#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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

// What the X server reports of a window by its title: position and size.
struct XWindowInfo {
  int x = -1, y = -1, width = -1, height = -1;
};

XWindowInfo xwininfo(const std::string& title) {
  XWindowInfo info;
  FILE* pipe = popen(("xwininfo -name '" + title + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return info;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::sscanf(line, " Absolute upper-left X: %d", &info.x);
    std::sscanf(line, " Absolute upper-left Y: %d", &info.y);
    std::sscanf(line, " Width: %d", &info.width);
    std::sscanf(line, " Height: %d", &info.height);
  }
  pclose(pipe);
  return info;
}

TEST(WindowResize, AHeadlessWindowKeepsItsSize) {
  WindowDesc desc;
  desc.width = 800;
  desc.height = 600;
  NativeWindow window = createHeadlessWindow(desc, &record);
  EXPECT_FALSE(resizeWindowBy(window, 224, 168));
  int width = 0, height = 0;
  ASSERT_TRUE(getClientSize(window, width, height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  destroyWindow(window);
  EXPECT_FALSE(resizeWindowBy(nullptr, 1, 1));
}

// The display's gamma ramp: refused with the reason for a window of no
// display and for a factor not above 0; a display window takes the ramp or
// says why not (a virtual X server need not offer one).
TEST(WindowGamma, RefusalsSayWhy) {
  WindowDesc desc;
  desc.width = 640;
  desc.height = 480;
  NativeWindow headless = createHeadlessWindow(desc, &record);
  EXPECT_FALSE(setWindowGamma(headless, 1.5f));
  EXPECT_EQ(windowSystemError(), "no display window");
  destroyWindow(headless);
  if (!std::getenv("DISPLAY") || !windowSystemAvailable()) GTEST_SKIP() << "no display: " << windowSystemError();
  desc.title = "orka-gamma-test";
  NativeWindow window = createWindow(desc, &record);
  ASSERT_NE(window, nullptr) << windowSystemError();
  EXPECT_FALSE(setWindowGamma(window, 0.0f));
  EXPECT_EQ(windowSystemError(), "gamma not above 0");
  if (!setWindowGamma(window, 1.5f)) {
    EXPECT_FALSE(windowSystemError().empty());
  }
  destroyWindow(window);
}

TEST(WindowResize, GrowsTheWindowWhereItStands) {
  if (!std::getenv("DISPLAY") || !windowSystemAvailable()) GTEST_SKIP() << "no display: " << windowSystemError();
  if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo";
  WindowDesc desc;
  desc.title = "orka-resize-test";
  desc.x = 40;
  desc.y = 30;
  desc.width = 800;
  desc.height = 600;
  NativeWindow window = createWindow(desc, &record);
  ASSERT_NE(window, nullptr) << windowSystemError();
  showWindow(window, true);
  pumpMessages();
  const XWindowInfo before = xwininfo(desc.title);
  ASSERT_EQ(before.width, 800);
  ASSERT_EQ(before.height, 600);

  ASSERT_TRUE(resizeWindowBy(window, 1024 - 800, 768 - 600));
  pumpMessages();
  const XWindowInfo after = xwininfo(desc.title);
  EXPECT_EQ(after.width, 1024);
  EXPECT_EQ(after.height, 768);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  int width = 0, height = 0;
  ASSERT_TRUE(getClientSize(window, width, height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  destroyWindow(window);
}

std::vector<uintptr_t> g_characters;

intptr_t recordCharacters(NativeWindow, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == WM_CHAR) g_characters.push_back(wParam);
  return 0;
}

void pushKey(SDL_Window* window, SDL_Keycode key, uint16_t mod, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void pushText(SDL_Window* window, const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(window);
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  SDL_PushEvent(&e);
}

// Keys that type a control character SDL reports only as key events: one
// character message a press, none on the release, none for a plain letter key
// (its text event types it), a held Backspace repeating and a held Escape not.
TEST(WindowCharacters, ControlKeysTypeTheirCharacterOncePerPress) {
  if (!std::getenv("DISPLAY") || !windowSystemAvailable()) GTEST_SKIP() << "no display: " << windowSystemError();
  WindowDesc desc;
  desc.title = "orka-characters-test";
  desc.width = 200;
  desc.height = 100;
  NativeWindow window = createWindow(desc, &recordCharacters);
  ASSERT_NE(window, nullptr) << windowSystemError();
  auto* sdl = static_cast<SDL_Window*>(window);
  pumpMessages();
  g_characters.clear();
  const std::pair<SDL_Keycode, uint16_t> presses[] = {
      {SDLK_BACKSPACE, KMOD_NONE}, {SDLK_TAB, KMOD_NONE},   {SDLK_RETURN, KMOD_NONE}, {SDLK_ESCAPE, KMOD_NONE},
      {SDLK_a, KMOD_LCTRL},       {SDLK_v, KMOD_RCTRL},     {SDLK_z, KMOD_LCTRL},     {SDLK_v, KMOD_LCTRL | KMOD_LALT},
      {SDLK_a, KMOD_NONE},        {SDLK_LEFT, KMOD_NONE}};
  for (auto [key, mod] : presses) {
    pushKey(sdl, key, mod, true);
    pushKey(sdl, key, mod, false);
  }
  pushText(sdl, "a");
  pushKey(sdl, SDLK_BACKSPACE, KMOD_NONE, true, true);
  pushKey(sdl, SDLK_ESCAPE, KMOD_NONE, true, true);
  pumpMessages();
  EXPECT_EQ(g_characters, (std::vector<uintptr_t>{8, 9, 13, 27, 1, 22, 26, 'a', 8}));
  destroyWindow(window);
}

}  // namespace
}  // namespace orka::platform
