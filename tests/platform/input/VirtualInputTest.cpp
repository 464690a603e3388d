#include "platform/input/VirtualInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace orka::platform {
namespace {

class VirtualDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    setInputBackend(InputBackend::Virtual);
    input.reset();
    ASSERT_EQ(createInputSystem(c_inputVersion, raw), DI_OK);
    system.reset(raw);
  }

  std::unique_ptr<InputDevice8> create(const DeviceInstance& instance, DataFormat format,
                                       uint32_t flags, uint32_t bufferSize = 10) {
    InputDevice8* device = nullptr;
    EXPECT_EQ(system->createDevice(instance, device), DI_OK);
    EXPECT_EQ(device->setDataFormat(format), DI_OK);
    EXPECT_EQ(device->setBufferSize(bufferSize), DI_OK);
    EXPECT_EQ(device->setCooperativeLevel(getFocusWindow(), flags), DI_OK);
    return std::unique_ptr<InputDevice8>(device);
  }

  VirtualInput& input = virtualInput();
  InputSystem* raw = nullptr;
  std::unique_ptr<InputSystem> system;
};

TEST_F(VirtualDevices, AutoWithoutAWindowIsTheVirtualSet) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "an earlier test of this process started SDL";
  setInputBackend(InputBackend::Auto);
  EXPECT_EQ(getActiveInputBackend(), InputBackend::Virtual);
  InputSystem* other = nullptr;
  EXPECT_EQ(createInputSystem(0x0700, other), DIERR_BETADIRECTINPUTVERSION);
  EXPECT_EQ(createInputSystem(0x0900, other), DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(other, nullptr);
}

TEST_F(VirtualDevices, SdlThatCannotStartFallsBackToTheVirtualSet) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "an earlier test of this process started SDL";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  setInputBackend(InputBackend::Sdl);
  EXPECT_EQ(getActiveInputBackend(), InputBackend::Virtual);
  InputSystem* other = nullptr;
  ASSERT_EQ(createInputSystem(c_inputVersion, other), DI_OK);
  InputDevice8* kb = nullptr;
  EXPECT_EQ(other->createDevice(GUID_SysKeyboard, kb), DI_OK);
  delete kb;
  delete other;
  unsetenv("SDL_VIDEODRIVER");
}

TEST_F(VirtualDevices, AcquireAnswersAndForegroundRules) {
  auto kb = create(GUID_SysKeyboard, DataFormat::Keyboard,
                   DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY);
  uint8_t keys[256];
  EXPECT_EQ(kb->getDeviceState(256, keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(kb->acquire(), DI_OK);
  EXPECT_EQ(kb->acquire(), DI_NOEFFECT);
  EXPECT_EQ(kb->setDataFormat(DataFormat::Keyboard), DIERR_ACQUIRED);
  EXPECT_EQ(kb->getDeviceState(255, keys), E_INVALIDARG);
  input.setFocus(false);
  EXPECT_EQ(kb->getDeviceState(256, keys), DIERR_INPUTLOST);
  EXPECT_EQ(kb->acquire(), DIERR_OTHERAPPHASPRIO);
  input.setFocus(true);
  EXPECT_EQ(kb->acquire(), DI_OK);
  EXPECT_EQ(kb->unacquire(), DI_OK);
  EXPECT_EQ(kb->unacquire(), DI_NOEFFECT);

  InputDevice8* mouse = nullptr;
  ASSERT_EQ(system->createDevice(GUID_SysMouse, mouse), DI_OK);
  std::unique_ptr<InputDevice8> owned(mouse);
  EXPECT_EQ(mouse->acquire(), E_INVALIDARG);  // no data format yet
  EXPECT_EQ(mouse->setDataFormat(DataFormat::Keyboard), E_INVALIDARG);
  EXPECT_EQ(mouse->setCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND), E_INVALIDARG);
  EXPECT_EQ(mouse->setCooperativeLevel(getFocusWindow(), DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE |
                                                             DISCL_FOREGROUND),
            E_INVALIDARG);
  EXPECT_EQ(mouse->setCooperativeLevel(getFocusWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND |
                                                             DISCL_NOWINKEY),
            E_INVALIDARG);
}

TEST_F(VirtualDevices, KeyboardEventsAreBufferedWhileAcquiredUpToTheBufferSize) {
  auto kb = create(GUID_SysKeyboard, DataFormat::Keyboard,
                   DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, 3);
  input.pressKey(30);  // not acquired: not buffered
  ASSERT_EQ(kb->acquire(), DI_OK);
  input.releaseKey(30);
  input.pressKey(57);
  input.pressKey(57);  // no change, no event
  input.releaseKey(57);
  input.pressKey(28);  // past the buffer size
  DeviceEvent events[10];
  uint32_t count = 10;
  EXPECT_EQ(kb->getDeviceData(c_deviceEventSize, events, count), DI_BUFFEROVERFLOW);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(events[0].offset, 30u);
  EXPECT_EQ(events[0].data, 0u);
  EXPECT_EQ(events[1].offset, 57u);
  EXPECT_EQ(events[1].data, 0x80u);
  EXPECT_EQ(events[2].data, 0u);
  EXPECT_LT(events[1].sequence, events[2].sequence);
  count = 10;
  EXPECT_EQ(kb->getDeviceData(c_deviceEventSize, events, count), DI_OK);
  EXPECT_EQ(count, 0u);
  uint8_t keys[256];
  ASSERT_EQ(kb->getDeviceState(256, keys), DI_OK);
  EXPECT_EQ(keys[28], 0x80);
  EXPECT_EQ(keys[57], 0x80);  // tapped since the last read
  EXPECT_EQ(keys[30], 0);     // released only
  ASSERT_EQ(kb->getDeviceState(256, keys), DI_OK);
  EXPECT_EQ(keys[28], 0x80);
  EXPECT_EQ(keys[57], 0);
}

// A modal box had the screen: the press that closed it (fed while the hub
// discards) and a key or button still held after it reach no reader, nor do
// their releases; a key held from before the box is still let go, and the
// next press of a swallowed key counts again.
TEST_F(VirtualDevices, InputOfAModalBoxReachesNoReaderAndNothingStaysHeld) {
  auto kb = create(GUID_SysKeyboard, DataFormat::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 20);
  auto mouse = create(GUID_SysMouse, DataFormat::Mouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 20);
  ASSERT_EQ(kb->acquire(), DI_OK);
  ASSERT_EQ(mouse->acquire(), DI_OK);
  input.pressKey(17);  // W, held into the box
  DeviceEvent events[20];
  uint32_t count = 20;
  ASSERT_EQ(kb->getDeviceData(c_deviceEventSize, events, count), DI_OK);
  ASSERT_EQ(count, 1u);

  input.setDiscarding(true);
  input.pressKey(1);  // Escape on the box
  input.releaseKey(17);
  input.setMouseButton(0, true);  // the click on its button
  input.setDiscarding(false);
  input.swallowUntilReleased(44, false);  // Z still held after the box
  input.pressKey(44);
  input.releaseKey(1);
  input.setMouseButton(0, false);
  input.releaseKey(44);
  input.pressKey(1);  // a later Escape is the player's again
  count = 20;
  ASSERT_EQ(kb->getDeviceData(c_deviceEventSize, events, count), DI_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(events[0].offset, 17u);
  EXPECT_EQ(events[0].data, 0u);
  EXPECT_EQ(events[1].offset, 1u);
  EXPECT_EQ(events[1].data, 0x80u);
  count = 20;
  ASSERT_EQ(mouse->getDeviceData(c_deviceEventSize, events, count), DI_OK);
  EXPECT_EQ(count, 0u);
  input.releaseKey(1);
}

// A frame that reads the state less often than a quick tap lasts still sees
// the tap once, unbuffered too; presses before the acquisition do not count.
TEST_F(VirtualDevices, ATapBetweenTwoStateReadsReadsAsDownOnce) {
  input.setMouseCaps(3, 8);
  auto kb = create(GUID_SysKeyboard, DataFormat::Keyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 0);
  auto mouse = create(GUID_SysMouse, DataFormat::Mouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, 0);
  input.pressKey(208);
  input.releaseKey(208);
  ASSERT_EQ(kb->acquire(), DI_OK);
  ASSERT_EQ(mouse->acquire(), DI_OK);
  uint8_t keys[256];
  ASSERT_EQ(kb->getDeviceState(256, keys), DI_OK);
  EXPECT_EQ(keys[208], 0);
  input.pressKey(208);
  input.releaseKey(208);
  input.setMouseButton(0, true);
  input.setMouseButton(0, false);
  MouseState2 state;
  ASSERT_EQ(kb->getDeviceState(256, keys), DI_OK);
  ASSERT_EQ(mouse->getDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(keys[208], 0x80);
  EXPECT_EQ(state.buttons[0], 0x80);
  ASSERT_EQ(kb->getDeviceState(256, keys), DI_OK);
  ASSERT_EQ(mouse->getDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(keys[208], 0);
  EXPECT_EQ(state.buttons[0], 0);
}

TEST_F(VirtualDevices, MouseStateIsMotionSinceTheLastRead) {
  input.setMouseCaps(3, 8);
  auto mouse = create(GUID_SysMouse, DataFormat::Mouse2, DISCL_EXCLUSIVE | DISCL_FOREGROUND, 100);
  ASSERT_EQ(mouse->acquire(), DI_OK);
  DeviceCaps caps;
  ASSERT_EQ(mouse->getCapabilities(caps), DI_OK);
  EXPECT_EQ(caps.axes, 3u);
  EXPECT_EQ(caps.buttons, 8u);
  input.moveMouse(3, 4, 0);
  input.moveMouse(-1, 0, -120);
  input.setMouseButton(7, true);
  MouseState2 state;
  ASSERT_EQ(mouse->getDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.x, 2);
  EXPECT_EQ(state.y, 4);
  EXPECT_EQ(state.z, -120);
  EXPECT_EQ(state.buttons[7], 0x80);
  ASSERT_EQ(mouse->getDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.x, 0);
  DeviceEvent events[100];
  uint32_t count = 100;
  ASSERT_EQ(mouse->getDeviceData(c_deviceEventSize, events, count), DI_OK);
  ASSERT_EQ(count, 5u);
  EXPECT_EQ(events[0].offset, DIMOFS_X);
  EXPECT_EQ(static_cast<int32_t>(events[2].data), -1);
  EXPECT_EQ(events[3].offset, DIMOFS_Z);
  EXPECT_EQ(events[4].offset, DIMOFS_BUTTON0 + 7);
}

TEST_F(VirtualDevices, ControllersEnumerateAndReportInTheirRanges) {
  ControllerLayout layout;
  layout.axisPresent[6] = true;  // X, Y and a slider
  layout.buttons = 12;
  layout.povs = 1;
  input.addController(ControllerLayout{});
  int second = input.addController(layout);
  std::vector<DeviceInstance> found;
  system->enumGameControllers([&](const DeviceInstance& d) {
    found.push_back(d);
    return true;
  });
  ASSERT_EQ(found.size(), 2u);
  auto pad = create(found[1], DataFormat::Joystick2, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  std::vector<AxisType> types;
  pad->enumAxes([&](const DeviceObject& o) {
    types.push_back(o.type);
    return pad->setRange(o.id, -1000, 1000) == DI_OK;
  });
  EXPECT_EQ(types, (std::vector<AxisType>{AxisType::X, AxisType::Y, AxisType::Slider}));
  DeviceCaps caps;
  pad->getCapabilities(caps);
  EXPECT_EQ(caps.axes, 3u);
  EXPECT_EQ(caps.buttons, 12u);
  EXPECT_EQ(caps.povs, 1u);
  ASSERT_EQ(pad->acquire(), DI_OK);
  EXPECT_EQ(pad->poll(), DI_OK);
  input.setControllerAxis(second, 0, 32767);
  input.setControllerAxis(second, 6, -32768);
  input.setControllerButton(second, 11, true);
  input.setControllerPov(second, 0, 27000);
  JoystickState2 state;
  ASSERT_EQ(pad->getDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.x, 1000);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(state.sliders[0], -1000);
  EXPECT_EQ(state.buttons[11], 0x80);
  EXPECT_EQ(state.povs[0], 27000u);
  EXPECT_EQ(state.povs[1], 0xFFFFFFFFu);
  DeviceEvent events[10];
  uint32_t count = 10;
  ASSERT_EQ(pad->getDeviceData(c_deviceEventSize, events, count), DI_OK);
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(events[0].offset, DIJOFS_X);
  EXPECT_EQ(events[0].data, 1000u);
  EXPECT_EQ(events[1].offset, DIJOFS_SLIDER(0));
  EXPECT_EQ(static_cast<int32_t>(events[1].data), -1000);
  EXPECT_EQ(events[2].offset, DIJOFS_BUTTON(11));
  EXPECT_EQ(events[3].offset, DIJOFS_POV(0));
  EXPECT_EQ(events[3].data, 27000u);

  // A foreground controller in use loses its acquisition with the focus.
  input.setFocus(false);
  EXPECT_EQ(pad->poll(), DIERR_INPUTLOST);
  input.setFocus(true);
  ASSERT_EQ(pad->acquire(), DI_OK);

  input.unplugController(second);
  EXPECT_EQ(pad->poll(), DIERR_INPUTLOST);
  EXPECT_EQ(pad->acquire(), DIERR_INPUTLOST);
  InputDevice8* gone = nullptr;
  EXPECT_EQ(system->createDevice(found[1], gone), DIERR_DEVICENOTREG);
}

TEST_F(VirtualDevices, FaultsCanBeInjected) {
  input.failCreate(E_OUTOFMEMORY);
  InputSystem* other = nullptr;
  EXPECT_EQ(createInputSystem(c_inputVersion, other), E_OUTOFMEMORY);
  input.failCreate(DI_OK);
  input.refuseBufferSize(true);
  InputDevice8* kb = nullptr;
  ASSERT_EQ(system->createDevice(GUID_SysKeyboard, kb), DI_OK);
  std::unique_ptr<InputDevice8> owned(kb);
  EXPECT_EQ(kb->setBufferSize(10), E_FAIL);
  kb->setDataFormat(DataFormat::Keyboard);
  kb->acquire();
  uint32_t count = 10;
  DeviceEvent events[10];
  EXPECT_EQ(kb->getDeviceData(c_deviceEventSize, events, count), DIERR_NOTBUFFERED);
}

}  // namespace
}  // namespace orka::platform
