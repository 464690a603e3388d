#pragma once
// The live devices behind the input systems of one backend: the keyboard, the
// mouse and the attached game controllers with their immediate state. A backend
// feeds events in; every acquired device handle of that physical device sees
// them in its own event buffer. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/InputApi.h"

namespace orka::platform {

class DeviceHandle;

// Controller axis slots in data-format order.
constexpr int c_controllerAxisSlots = 8;  // X, Y, Z, Rx, Ry, Rz, slider 0, slider 1
constexpr int c_controllerMaxButtons = 128;
constexpr int c_controllerMaxPovs = 4;

struct ControllerLayout {
  // Which of the eight slots the controller has (slot order as above).
  bool axisPresent[c_controllerAxisSlots] = {true, true, false, false, false, false, false, false};
  uint32_t buttons = 8;
  uint32_t povs = 0;
};

struct PhysicalDevice {
  DeviceKind kind = DeviceKind::SysKeyboard;
  uint32_t instance = 0;
  bool attached = true;
  // Keyboard: 256 key bytes. Mouse: 8 button bytes. Controller: 128 button bytes.
  uint8_t keys[256] = {};
  // Keyboard: the toggle of each key, flipped at every press (lock keys).
  uint8_t toggles[256] = {};
  // Mouse caps.
  uint32_t mouseAxes = 3;
  uint32_t mouseButtons = 5;
  // Controller: layout and raw axis positions (-32768..32767) and hats.
  ControllerLayout layout;
  int32_t axes[c_controllerAxisSlots] = {};
  uint32_t povs[c_controllerMaxPovs] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::vector<DeviceHandle*> handles;
};

// While free, an exclusively acquired mouse leaves the desktop pointer
// uncaptured (hidden over the window): the menus draw their pointer where it is.
void setDesktopPointerFree(bool free);

class InputHub {
 public:
  InputHub();
  virtual ~InputHub();

  // Lets the backend collect pending platform events before a device read.
  virtual void pump() {}
  virtual WindowHandle focusWindow() = 0;
  // Attached controllers in enumeration order (instance numbers).
  virtual std::vector<uint32_t> attachedControllers() = 0;
  // Opens a controller for use; null when it is not attached.
  virtual PhysicalDevice* openController(uint32_t instance) = 0;
  virtual uint32_t timeStamp() = 0;
  // A backend may refuse to create input systems (fault injection).
  virtual InputResult createResult() { return DI_OK; }
  // A backend may refuse to set buffer sizes (fault injection).
  virtual bool bufferSizeRefused() { return false; }
  // An exclusively acquired mouse reads relative motion only (the pointer is captured).
  virtual void exclusiveMouse(bool captured) {}

  PhysicalDevice& keyboard() { return m_keyboard; }
  PhysicalDevice& mouse() { return m_mouse; }

  // A modal box had the screen: the presses fed while `discarding` and those
  // of the keys and buttons given as still held (from the backend's own
  // state afterwards) reach no handle, nor do their releases. A release of
  // what was down before the box still counts, so nothing stays held.
  void setDiscarding(bool on) { m_discarding = on; }
  void swallowUntilReleased(int scanCode, bool mouseButton);

  // Feeding, used by the backends.
  void keyEvent(int scanCode, bool down);
  void mouseMotion(int dx, int dy, int dz);
  void mouseButton(int button, bool down);
  void controllerAxis(PhysicalDevice& controller, int slot, int32_t value);
  void controllerButton(PhysicalDevice& controller, int button, bool down);
  void controllerPov(PhysicalDevice& controller, int hat, uint32_t value);
  // Foreground devices of other windows lose their acquisition.
  void focusChanged(WindowHandle window);
  // Every acquired handle of the device loses it (as when another program took it).
  void loseDevice(PhysicalDevice& device);

  void attach(DeviceHandle* handle, PhysicalDevice& device);
  void detach(DeviceHandle* handle, PhysicalDevice& device);

 private:
  void post(PhysicalDevice& device, uint32_t offset, uint32_t data);

  PhysicalDevice m_keyboard;
  PhysicalDevice m_mouse;
  bool m_discarding = false;
  bool m_swallowedKeys[256] = {};
  bool m_swallowedButtons[8] = {};
  // The controllers with at least one handle attached.
  std::vector<PhysicalDevice*> m_controllersInUse;
  uint32_t m_sequence = 0;
};

// The hub of the active backend.
InputHub& activeInputHub();

// The pump the SDL hub runs before a device read; a window layer installs its
// own so that one pump serves the windows and the devices (null: SDL's own).
using EventPump = void (*)();
void setSdlEventPump(EventPump pump);

// Whether SDL's video part runs (a window layer started it).
bool sdlVideoRunning();

// The SDL hub, or null when SDL's video part cannot run.
std::unique_ptr<InputHub> createSdlInputHub();

// After a modal box: the input queued while it was open goes nowhere, and a
// key or button still held from it is dropped up to its release.
void discardInputAfterModalBox();

// Scan code of the device key set for an SDL scancode (0 when none).
int sdlScancodeToScanCode(int sdlScancode);

}  // namespace orka::platform
