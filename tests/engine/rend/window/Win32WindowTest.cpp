// The render window on a real display (run under a virtual X server).
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/rend/AppServices.h"
#include "engine/rend/Win32Window.h"
#include "platform/input/InputApi.h"
#include "platform/window/Window.h"

namespace orka::tes2 {
namespace {

namespace pw = orka::platform;

std::vector<uint32_t> g_messages;
intptr_t listen(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
  g_messages.push_back(message);
  return 0;
}
int count(uint32_t message) {
  int n = 0;
  for (uint32_t m : g_messages) n += m == message;
  return n;
}

// The system's D-Bus library keeps a buffer that SDL cannot free before exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// SDL's video part is not shut down at the end, as the program never shuts it
// down: closing the display unloads the GL driver, and the driver's one-time
// allocations would then count as leaked.

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pw::windowSystemAvailable()) GTEST_SKIP() << "no display: " << pw::windowSystemError();
    g_messages.clear();
    setup().setQuit(false);
    window = new Win32Window();
    ASSERT_TRUE(window->create("Render window test", 800, 600, false, false, -1));
    for (int i = 0; i < 20; ++i) {
      pw::pumpMessages();
      SDL_Delay(5);
    }
  }
  void TearDown() override {
    if (window) window->release();
    while (!pw::pumpMessages()) {
    }
  }
  void pushWindowEvent(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->getHandle()));
    SDL_PushEvent(&e);
  }

  Win32Window* window = nullptr;
};

TEST_F(WindowTest, WindowedWindowHasItsClientAreaAtFiftyFifty) {
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(pw::getWindowPosition(window->getHandle(), x, y));
  ASSERT_TRUE(pw::getClientSize(window->getHandle(), w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(window->getTitle(), "Render window test");
  EXPECT_TRUE(window->isCreated());
}

TEST_F(WindowTest, ListenersAddedTwiceAreCalledTwice) {
  window->addMessageListener(&listen);
  window->addMessageListener(&listen);
  WindowHandle handle = window->getHandle();
  pw::sendMessage(handle, pw::WM_MOVE, 0, 0);
  EXPECT_EQ(count(pw::WM_MOVE), 2);
  // Hit tests answer client area everywhere and reach no listener.
  EXPECT_EQ(pw::sendMessage(handle, pw::WM_NCHITTEST, 0, 0), pw::HTCLIENT);
  EXPECT_EQ(count(pw::WM_NCHITTEST), 0);
  // F10 and the move, size and maximise commands are swallowed, but listeners still hear them.
  EXPECT_EQ(pw::sendMessage(handle, pw::WM_SYSKEYDOWN, pw::VK_F10, 0), 0);
  EXPECT_EQ(pw::sendMessage(handle, pw::WM_SYSCOMMAND, pw::SC_MAXIMIZE, 0), 0);
  EXPECT_EQ(count(pw::WM_SYSKEYDOWN), 2);
  window->removeMessageListener(&listen);
  pw::sendMessage(handle, pw::WM_MOVE, 0, 0);
  EXPECT_EQ(count(pw::WM_MOVE), 2);
}

TEST_F(WindowTest, CloseRequestSetsTheQuitFlagAndKeepsTheWindow) {
  window->addMessageListener(&listen);
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(pw::pumpMessages());  // the quit message was delivered
  EXPECT_EQ(count(pw::WM_SYSCOMMAND), 1);
  EXPECT_EQ(count(pw::WM_QUIT), 1);
  EXPECT_TRUE(setup().getQuit());
  EXPECT_TRUE(window->isCreated());
}

TEST_F(WindowTest, FocusAndIdCancelFollowTheProcedure) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  pw::pumpMessages();
  EXPECT_TRUE(window->hasFocus());
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pw::pumpMessages();
  EXPECT_FALSE(window->hasFocus());
  pw::sendMessage(window->getHandle(), pw::WM_COMMAND, pw::IDCANCEL, 0);
  EXPECT_FALSE(window->isCreated());
  EXPECT_FALSE(pw::pumpMessages());
}

TEST_F(WindowTest, OneEventPumpServesTheWindowAndTheInputDevices) {
  window->addMessageListener(&listen);
  pw::setInputBackend(pw::InputBackend::Sdl);
  pw::InputSystem* input = nullptr;
  ASSERT_EQ(pw::createInputSystem(pw::c_inputVersion, input), pw::DI_OK);
  pw::InputDevice8* keyboard = nullptr;
  ASSERT_EQ(input->createDevice(pw::GUID_SysKeyboard, keyboard), pw::DI_OK);
  keyboard->setDataFormat(pw::DataFormat::Keyboard);
  keyboard->setCooperativeLevel(window->getHandle(), pw::DISCL_NONEXCLUSIVE | pw::DISCL_BACKGROUND);
  ASSERT_EQ(keyboard->acquire(), pw::DI_OK);

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->getHandle()));
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  uint8_t keys[256] = {};
  ASSERT_EQ(keyboard->getDeviceState(sizeof keys, keys), pw::DI_OK);
  EXPECT_EQ(keys[0x1E], 0x80);  // the device's scan code of A
  // The read pumped the queue: the window heard the key too.
  EXPECT_EQ(count(pw::WM_KEYDOWN), 1);
  keyboard->unacquire();
  delete keyboard;
  delete input;
  pw::setInputBackend(pw::InputBackend::Auto);
}

// Without a display the window is headless: made without the display server,
// it has its size and the focus at once, and still passes messages on.
TEST(HeadlessRenderWindow, NeedsNoDisplayAndHasTheFocus) {
  gNoDisplay = true;
  g_messages.clear();
  {
    Win32Window window;
    ASSERT_TRUE(window.create("server", 320, 200, true, false, 101));
    EXPECT_TRUE(window.isCreated());
    EXPECT_TRUE(window.hasFocus());
    int width = 0, height = 0;
    ASSERT_TRUE(pw::getClientSize(window.getHandle(), width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    window.addMessageListener(&listen);
    pw::sendMessage(window.getHandle(), pw::WM_KEYDOWN, 0x41, 1);
    EXPECT_EQ(count(pw::WM_KEYDOWN), 1);
  }
  EXPECT_EQ(count(pw::WM_DESTROY), 1);
  gNoDisplay = false;
}

}  // namespace
}  // namespace orka::tes2
