// The application's window listener and the system keys on a real game
// window under a virtual X server: SDL events pushed here reach the listener
// as the platform's window messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/Win32Window.h"
#include "platform/window/Window.h"

namespace orka::ks {
namespace {

std::vector<std::pair<uint32_t, uintptr_t>> g_sizeMessages;

intptr_t recordSize(void*, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == platform::WM_SIZE) g_sizeMessages.emplace_back(message, wParam);
  return 0;
}

class ConsoleWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !platform::windowSystemAvailable())
      GTEST_SKIP() << "no display can be had: " << platform::windowSystemError();
    window = new tes2::Win32Window();
    ASSERT_TRUE(window->create("console window", 320, 240, false, false, 0));
    window->addMessageListener(&applicationWindowMessage);
    window->addMessageListener(&recordSize);
    setup.window = window;
    // What the window system sends of its own on opening is not the test's.
    for (int i = 0; i < 5; ++i) platform::pumpMessages();
    setup.windowRestored = 0;
    g_sizeMessages.clear();
    GameDisplay::setMovieSkipKeyPressed(false);
    while (!setup.keyCharacterQueue.empty()) {
      uint8_t c = 0;
      setup.keyCharacterQueue.take(c);
    }
  }
  void TearDown() override {
    setup.window = nullptr;
    if (window) {
      window->removeMessageListener(&applicationWindowMessage);
      window->removeMessageListener(&recordSize);
      window->destroy();
      window->release();
    }
    GameDisplay::setMovieSkipKeyPressed(false);
  }
  uint32_t windowId() { return SDL_GetWindowID(static_cast<SDL_Window*>(window->getHandle())); }
  void push(uint8_t windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId();
    event.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    platform::pumpMessages();
  }

  ks::Setup setup;
  tes2::Win32Window* window = nullptr;
};

TEST_F(ConsoleWindow, RestoreAndFocusSetTheRestoredFlagMinimisingDoesNot) {
  const struct {
    uint8_t event;
    bool restored;
  } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, false},
               {SDL_WINDOWEVENT_RESTORED, true},
               {SDL_WINDOWEVENT_FOCUS_GAINED, true},
               {SDL_WINDOWEVENT_FOCUS_LOST, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.event));
    setup.windowRestored = 0;
    push(c.event);
    EXPECT_EQ(setup.windowRestored & 1, c.restored ? 1 : 0);
  }
  // Minimising and restoring came as size messages with their size types.
  EXPECT_EQ(g_sizeMessages, (std::vector<std::pair<uint32_t, uintptr_t>>{{platform::WM_SIZE, platform::SIZE_MINIMIZED},
                                                                        {platform::WM_SIZE, platform::SIZE_RESTORED}}));
  // The message pump takes the flag.
  setup.pumpMessages();
  EXPECT_EQ(setup.windowRestored & 1, 0);
}

TEST_F(ConsoleWindow, AKeySetsTheKeyPressedFlag) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = windowId();
  event.key.keysym.sym = SDLK_a;
  event.key.keysym.scancode = SDL_SCANCODE_A;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  platform::pumpMessages();
  EXPECT_TRUE(GameDisplay::isMovieSkipKeyPressed());
}

TEST_F(ConsoleWindow, TypedCharactersKeepTheNewest256InOrder) {
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += char('!' + i % 90);
  for (size_t at = 0; at < typed.size(); at += 30) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId();
    const std::string piece = typed.substr(at, 30);
    std::memcpy(event.text.text, piece.data(), piece.size());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  platform::pumpMessages();
  std::string read;
  uint8_t c = 0;
  while (setup.keyCharacterQueue.take(c)) read += char(c);
  EXPECT_EQ(read, typed.substr(300 - 256));
  EXPECT_TRUE(setup.keyCharacterQueue.empty());
  EXPECT_FALSE(setup.keyCharacterQueue.take(c));
}

TEST_F(ConsoleWindow, SystemKeysGrabTheKeyboardOnlyWhileFullScreen) {
  void* handle = window->getHandle();
  setup.display->fullScreen = false;
  EXPECT_FALSE(setup.setSystemKeysEnabled(false));
  EXPECT_FALSE(platform::hasKeyboardGrab(handle));

  setup.display->fullScreen = true;
  EXPECT_TRUE(setup.setSystemKeysEnabled(false));
  EXPECT_TRUE(platform::hasKeyboardGrab(handle));
  EXPECT_FALSE(setup.systemKeysEnabled);
  // Letting go works after the switch to a window as well.
  setup.display->fullScreen = false;
  EXPECT_TRUE(setup.setSystemKeysEnabled(true));
  EXPECT_FALSE(platform::hasKeyboardGrab(handle));
  EXPECT_TRUE(setup.systemKeysEnabled);
}

TEST(ConsoleWindowHeadless, SystemKeysNeedAShownWindow) {
  ks::Setup setup;
  setup.display->fullScreen = true;
  EXPECT_FALSE(setup.setSystemKeysEnabled(false));  // no window
  const bool previous = tes2::gNoDisplay;
  tes2::gNoDisplay = true;
  auto* window = new tes2::Win32Window();
  ASSERT_TRUE(window->create("headless", 320, 240, true, false, 0));
  tes2::gNoDisplay = previous;
  setup.window = window;
  EXPECT_FALSE(setup.setSystemKeysEnabled(false));
  EXPECT_FALSE(platform::hasKeyboardGrab(window->getHandle()));
  EXPECT_TRUE(setup.systemKeysEnabled);
  setup.window = nullptr;
  window->destroy();
  window->release();
}

}  // namespace
}  // namespace orka::ks
