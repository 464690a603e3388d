#include "platform/input/InputHub.h"

#include <algorithm>

#include "platform/input/DeviceHandle.h"
#include "platform/input/VirtualInput.h"

namespace orka::platform {

InputHub::InputHub() {
  m_keyboard.kind = DeviceKind::SysKeyboard;
  m_mouse.kind = DeviceKind::SysMouse;
}

InputHub::~InputHub() {
  for (PhysicalDevice* device : {&m_keyboard, &m_mouse}) {
    for (DeviceHandle* handle : device->handles) handle->onDetached();
  }
}

void InputHub::attach(DeviceHandle* handle, PhysicalDevice& device) {
  device.handles.push_back(handle);
  const bool controller = &device != &m_keyboard && &device != &m_mouse;
  if (controller && std::find(m_controllersInUse.begin(), m_controllersInUse.end(), &device) == m_controllersInUse.end())
    m_controllersInUse.push_back(&device);
}

void InputHub::detach(DeviceHandle* handle, PhysicalDevice& device) {
  auto& list = device.handles;
  list.erase(std::remove(list.begin(), list.end(), handle), list.end());
  if (list.empty()) std::erase(m_controllersInUse, &device);
}

void InputHub::post(PhysicalDevice& device, uint32_t offset, uint32_t data) {
  uint32_t stamp = timeStamp();
  uint32_t sequence = ++m_sequence;
  for (DeviceHandle* handle : device.handles) handle->onEvent(offset, data, stamp, sequence);
}

void InputHub::swallowUntilReleased(int scanCode, bool mouseButton) {
  if (mouseButton) {
    if (scanCode >= 0 && scanCode < 8 && !m_mouse.keys[scanCode]) m_swallowedButtons[scanCode] = true;
  } else if (scanCode > 0 && scanCode <= 255 && !m_keyboard.keys[scanCode]) {
    m_swallowedKeys[scanCode] = true;
  }
}

void InputHub::keyEvent(int scanCode, bool down) {
  if (scanCode <= 0 || scanCode > 255) return;
  bool& swallowed = m_swallowedKeys[scanCode];
  if (swallowed || (m_discarding && down)) {
    swallowed = down;
    return;
  }
  uint8_t& key = m_keyboard.keys[scanCode];
  uint8_t value = down ? 0x80 : 0x00;
  if ((key & 0x80) == value) return;  // no auto-repeat in this model
  key = value;
  if (down) m_keyboard.toggles[scanCode] ^= 1;
  post(m_keyboard, static_cast<uint32_t>(scanCode), value);
}

void InputHub::mouseMotion(int dx, int dy, int dz) {
  for (DeviceHandle* handle : m_mouse.handles) handle->onMotion(dx, dy, dz);
  if (dx) post(m_mouse, DIMOFS_X, static_cast<uint32_t>(dx));
  if (dy) post(m_mouse, DIMOFS_Y, static_cast<uint32_t>(dy));
  if (dz) post(m_mouse, DIMOFS_Z, static_cast<uint32_t>(dz));
}

void InputHub::mouseButton(int button, bool down) {
  if (button < 0 || button > 7) return;
  bool& swallowed = m_swallowedButtons[button];
  if (swallowed || (m_discarding && down)) {
    swallowed = down;
    return;
  }
  m_mouse.keys[button] = down ? 0x80 : 0x00;
  post(m_mouse, DIMOFS_BUTTON0 + static_cast<uint32_t>(button), down ? 0x80 : 0x00);
}

void InputHub::controllerAxis(PhysicalDevice& controller, int slot, int32_t value) {
  if (slot < 0 || slot >= c_controllerAxisSlots || !controller.layout.axisPresent[slot]) return;
  value = std::clamp<int32_t>(value, -32768, 32767);
  if (controller.axes[slot] == value) return;
  controller.axes[slot] = value;
  post(controller, static_cast<uint32_t>(slot) * 4, static_cast<uint32_t>(value));
}

void InputHub::controllerButton(PhysicalDevice& controller, int button, bool down) {
  if (button < 0 || static_cast<uint32_t>(button) >= controller.layout.buttons ||
      button >= c_controllerMaxButtons) {
    return;
  }
  controller.keys[button] = down ? 0x80 : 0x00;
  post(controller, DIJOFS_BUTTON(button), down ? 0x80 : 0x00);
}

void InputHub::controllerPov(PhysicalDevice& controller, int hat, uint32_t value) {
  if (hat < 0 || static_cast<uint32_t>(hat) >= controller.layout.povs || hat >= c_controllerMaxPovs) {
    return;
  }
  controller.povs[hat] = value;
  post(controller, DIJOFS_POV(hat), value);
}

void InputHub::focusChanged(WindowHandle window) {
  for (PhysicalDevice* device : {&m_keyboard, &m_mouse}) {
    for (DeviceHandle* handle : device->handles) handle->onFocus(window);
  }
  // Only the controllers in use, without asking the backend: SDL calls this
  // from its event watch under a lock of its own, and its joystick calls take
  // another one that its joystick events are pushed under.
  for (PhysicalDevice* controller : m_controllersInUse) {
    for (DeviceHandle* handle : controller->handles) handle->onFocus(window);
  }
}

void InputHub::loseDevice(PhysicalDevice& device) {
  for (DeviceHandle* handle : device.handles) handle->onLost();
}

namespace {

class HubInputSystem : public InputSystem {
 public:
  explicit HubInputSystem(InputHub& hub) : m_hub(hub) {}

  InputResult createDevice(const DeviceInstance& instance, InputDevice8*& device) override {
    device = nullptr;
    PhysicalDevice* physical = nullptr;
    switch (instance.kind) {
      case DeviceKind::SysKeyboard: physical = &m_hub.keyboard(); break;
      case DeviceKind::SysMouse: physical = &m_hub.mouse(); break;
      case DeviceKind::GameController: physical = m_hub.openController(instance.instance); break;
    }
    if (!physical) return DIERR_DEVICENOTREG;
    device = new DeviceHandle(m_hub, *physical);
    return DI_OK;
  }

  InputResult enumGameControllers(
      const std::function<bool(const DeviceInstance&)>& callback) override {
    if (!callback) return E_INVALIDARG;
    m_hub.pump();
    for (uint32_t instance : m_hub.attachedControllers()) {
      if (!callback({DeviceKind::GameController, instance})) break;
    }
    return DI_OK;
  }

 private:
  InputHub& m_hub;
};

InputBackend g_requested = InputBackend::Auto;
InputHub* g_active = nullptr;
InputHub* g_sdlHub = nullptr;  // kept for the whole run once made

}  // namespace

void setInputBackend(InputBackend backend) {
  g_requested = backend;
  g_active = nullptr;
}

InputHub& activeInputHub() {
  if (g_active) return *g_active;
  bool wantSdl = g_requested == InputBackend::Sdl ||
                 (g_requested == InputBackend::Auto && sdlVideoRunning());
  if (wantSdl && !g_sdlHub) g_sdlHub = createSdlInputHub().release();
  g_active = wantSdl && g_sdlHub ? g_sdlHub : &virtualInput();
  return *g_active;
}

InputBackend getActiveInputBackend() {
  return &activeInputHub() == g_sdlHub ? InputBackend::Sdl : InputBackend::Virtual;
}

InputResult createInputSystem(uint32_t version, InputSystem*& system) {
  system = nullptr;
  InputHub& hub = activeInputHub();
  InputResult r = hub.createResult();
  if (inputFailed(r)) return r;
  if (version > c_inputVersion) return DIERR_OLDDIRECTINPUTVERSION;
  if (version < c_inputVersion) return DIERR_BETADIRECTINPUTVERSION;
  system = new HubInputSystem(hub);
  return DI_OK;
}

WindowHandle getFocusWindow() { return activeInputHub().focusWindow(); }

}  // namespace orka::platform
