// The SDL backend under SDL's dummy video driver: events pushed into SDL's
// queue arrive as the devices' buffered data.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/input/InputApi.h"
#include "platform/input/KeyboardText.h"

namespace orka::platform {
namespace {

class SdlDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    window = SDL_CreateWindow("input test", 0, 0, 64, 64, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    setInputBackend(InputBackend::Auto);
    ASSERT_EQ(getActiveInputBackend(), InputBackend::Sdl);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&focus);
    ASSERT_EQ(getFocusWindow(), window);
    InputSystem* raw = nullptr;
    ASSERT_EQ(createInputSystem(c_inputVersion, raw), DI_OK);
    system.reset(raw);
  }

  std::unique_ptr<InputDevice8> open(const DeviceInstance& instance, DataFormat format,
                                     uint32_t flags) {
    InputDevice8* device = nullptr;
    EXPECT_EQ(system->createDevice(instance, device), DI_OK);
    EXPECT_EQ(device->setDataFormat(format), DI_OK);
    EXPECT_EQ(device->setBufferSize(10), DI_OK);
    EXPECT_EQ(device->setCooperativeLevel(getFocusWindow(), flags), DI_OK);
    EXPECT_EQ(device->acquire(), DI_OK);
    return std::unique_ptr<InputDevice8>(device);
  }

  static std::vector<DeviceEvent> drain(InputDevice8& device) {
    DeviceEvent events[10];
    uint32_t count = 10;
    EXPECT_FALSE(inputFailed(device.getDeviceData(c_deviceEventSize, events, count)));
    return std::vector<DeviceEvent>(events, events + count);
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<InputSystem> system;
};

TEST_F(SdlDevices, PushedEventsArriveAsBufferedData) {
  auto kb = open(GUID_SysKeyboard, DataFormat::Keyboard,
                 DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY);
  auto mouse = open(GUID_SysMouse, DataFormat::Mouse2, DISCL_EXCLUSIVE | DISCL_FOREGROUND);

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&e);
  e.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&e);
  e.type = SDL_KEYDOWN;
  e.key.repeat = 1;  // repeats are not key changes
  e.key.keysym.scancode = SDL_SCANCODE_A;
  SDL_PushEvent(&e);

  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 5;
  e.motion.yrel = -3;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  SDL_PushEvent(&e);

  std::vector<DeviceEvent> keys = drain(*kb);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].offset, 57u);
  EXPECT_EQ(keys[0].data, 0x80u);
  EXPECT_EQ(keys[1].offset, 156u);
  EXPECT_EQ(keys[2].offset, 57u);
  EXPECT_EQ(keys[2].data, 0u);
  uint8_t state[256];
  ASSERT_EQ(kb->getDeviceState(256, state), DI_OK);
  EXPECT_EQ(state[156], 0x80);
  EXPECT_EQ(state[30], 0);
  uint8_t textState[256];
  ASSERT_TRUE(getKeyboardState(textState));
  EXPECT_EQ(textState[156] & 0x80, 0x80);

  std::vector<DeviceEvent> moves = drain(*mouse);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[0].offset, DIMOFS_X);
  EXPECT_EQ(moves[0].data, 5u);
  EXPECT_EQ(moves[1].offset, DIMOFS_Y);
  EXPECT_EQ(static_cast<int32_t>(moves[1].data), -3);
  EXPECT_EQ(moves[2].offset, DIMOFS_BUTTON0 + 1);
  EXPECT_EQ(moves[2].data, 0x80u);
  EXPECT_EQ(moves[3].offset, DIMOFS_Z);
  EXPECT_EQ(moves[3].data, 120u);
  MouseState2 m;
  ASSERT_EQ(mouse->getDeviceState(sizeof(m), &m), DI_OK);
  EXPECT_EQ(m.x, 5);
  EXPECT_EQ(m.y, -3);
  EXPECT_EQ(m.z, 120);
  EXPECT_EQ(m.buttons[1], 0x80);
}

TEST_F(SdlDevices, JoystickEventsArriveAsBufferedData) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 12, 1);
  if (index < 0) GTEST_SKIP() << "no virtual joystick support: " << SDL_GetError();
  std::vector<DeviceInstance> found;
  system->enumGameControllers([&](const DeviceInstance& d) {
    found.push_back(d);
    return true;
  });
  ASSERT_EQ(found.size(), 1u);
  auto pad = open(found[0], DataFormat::Joystick2, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  // Ranges are set before acquiring in real use; a new handle shows the rule.
  pad->unacquire();
  pad->enumAxes([&](const DeviceObject& o) { return pad->setRange(o.id, -1000, 1000) == DI_OK; });
  ASSERT_EQ(pad->acquire(), DI_OK);
  DeviceCaps caps;
  pad->getCapabilities(caps);
  EXPECT_EQ(caps.axes, 3u);
  EXPECT_EQ(caps.buttons, 12u);
  EXPECT_EQ(caps.povs, 1u);

  SDL_JoystickID id = static_cast<SDL_JoystickID>(found[0].instance);
  SDL_Event e{};
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.which = id;
  e.jbutton.button = 2;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_JOYHATMOTION;
  e.jhat.which = id;
  e.jhat.value = SDL_HAT_RIGHT;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = id;
  e.jaxis.axis = 2;
  e.jaxis.value = 32767;
  SDL_PushEvent(&e);

  std::vector<DeviceEvent> events = drain(*pad);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].offset, DIJOFS_BUTTON(2));
  EXPECT_EQ(events[0].data, 0x80u);
  EXPECT_EQ(events[1].offset, DIJOFS_POV(0));
  EXPECT_EQ(events[1].data, 9000u);
  EXPECT_EQ(events[2].offset, DIJOFS_Z);
  EXPECT_EQ(events[2].data, 1000u);
  JoystickState2 state;
  ASSERT_EQ(pad->getDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.z, 1000);
  EXPECT_EQ(state.buttons[2], 0x80);
  EXPECT_EQ(state.povs[0], 9000u);
}

}  // namespace
}  // namespace orka::platform
