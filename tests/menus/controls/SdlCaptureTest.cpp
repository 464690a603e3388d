// A key event pushed into SDL's queue under its dummy video driver reaches the
// capture through the platform device manager.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/InputDeviceIds.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/io/IoGlobals.h"
#include "menus/ControlsOptionsPage.h"
#include "platform/input/InputApi.h"
#include "tests/engine/input/InputFixture.h"

namespace orka::menus {
namespace {

class SdlCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    tes2::io::test::ensureIoClasses();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("capture test", 0, 0, 64, 64, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    platform::setInputBackend(platform::InputBackend::Auto);
    ASSERT_EQ(platform::getActiveInputBackend(), platform::InputBackend::Sdl);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&focus);
    devices = new tes2::io::InputDeviceManager();
    tes2::io::g_inputDeviceManager = devices;
    int flags = tes2::io::IDFKeyboard;
    ASSERT_TRUE(devices->init(flags));
    devices->acquire(-1);
  }

  void TearDown() override {
    tes2::io::g_inputDeviceManager = nullptr;
    if (devices) devices->release();
    platform::setInputBackend(platform::InputBackend::Virtual);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  SDL_Window* window = nullptr;
  tes2::io::IInputDeviceManager* devices = nullptr;
};

TEST_F(SdlCapture, PushedKeyIsCapturedByItsName) {
  ControlsOptionsPage page;
  page.setActiveRow(13);
  page.setWaitForKey(true);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&key);
  devices->update(1.0f / 30.0f);
  ASSERT_TRUE(page.captureInput());
  EXPECT_EQ(page.getControlRow(13).primary.binding, "IDKey_A");
  EXPECT_FALSE(page.isCapturingKey());
}

}  // namespace
}  // namespace orka::menus
