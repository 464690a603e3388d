#include "platform/input/VirtualInput.h"

#include <cstring>

namespace orka::platform {

namespace {
int g_windowTag = 0;  // its address is the virtual window
}

VirtualInput::VirtualInput() = default;

VirtualInput& virtualInput() {
  static VirtualInput* instance = new VirtualInput();  // lives for the whole run
  return *instance;
}

void VirtualInput::reset() {
  for (int scan = 1; scan < 256; ++scan) keyEvent(scan, false);
  std::memset(keyboard().toggles, 0, sizeof(keyboard().toggles));
  for (int b = 0; b < 8; ++b) mouseButton(b, false);
  mouse().mouseAxes = 3;
  mouse().mouseButtons = 5;
  for (PhysicalDevice* c : m_attached) {
    c->attached = false;
    loseDevice(*c);
  }
  m_attached.clear();
  m_focused = true;
  m_createResult = DI_OK;
  m_refuseBufferSize = false;
}

WindowHandle VirtualInput::window() const { return &g_windowTag; }

void VirtualInput::setFocus(bool focused) {
  m_focused = focused;
  focusChanged(focusWindow());
}

WindowHandle VirtualInput::focusWindow() { return m_focused ? window() : nullptr; }

void VirtualInput::setMouseCaps(uint32_t axes, uint32_t buttons) {
  mouse().mouseAxes = axes > 3 ? 3 : axes;
  mouse().mouseButtons = buttons > 8 ? 8 : buttons;
}

int VirtualInput::addController(const ControllerLayout& layout) {
  auto device = std::make_unique<PhysicalDevice>();
  device->kind = DeviceKind::GameController;
  device->instance = static_cast<uint32_t>(m_controllers.size()) + 1;
  device->layout = layout;
  if (device->layout.buttons > c_controllerMaxButtons) device->layout.buttons = c_controllerMaxButtons;
  if (device->layout.povs > c_controllerMaxPovs) device->layout.povs = c_controllerMaxPovs;
  m_attached.push_back(device.get());
  m_controllers.push_back(std::move(device));
  return static_cast<int>(m_attached.size()) - 1;
}

PhysicalDevice* VirtualInput::controllerAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_attached.size()) return nullptr;
  return m_attached[static_cast<size_t>(index)];
}

void VirtualInput::unplugController(int index) {
  PhysicalDevice* c = controllerAt(index);
  if (!c) return;
  c->attached = false;
  loseDevice(*c);
  m_attached.erase(m_attached.begin() + index);
}

void VirtualInput::setControllerAxis(int index, int slot, int32_t value) {
  if (PhysicalDevice* c = controllerAt(index)) controllerAxis(*c, slot, value);
}

void VirtualInput::setControllerButton(int index, int button, bool down) {
  if (PhysicalDevice* c = controllerAt(index)) controllerButton(*c, button, down);
}

void VirtualInput::setControllerPov(int index, int hat, uint32_t value) {
  if (PhysicalDevice* c = controllerAt(index)) controllerPov(*c, hat, value);
}

void VirtualInput::loseAll() {
  loseDevice(keyboard());
  loseDevice(mouse());
  for (PhysicalDevice* c : m_attached) loseDevice(*c);
}

std::vector<uint32_t> VirtualInput::attachedControllers() {
  std::vector<uint32_t> out;
  for (PhysicalDevice* c : m_attached) out.push_back(c->instance);
  return out;
}

PhysicalDevice* VirtualInput::openController(uint32_t instance) {
  for (PhysicalDevice* c : m_attached) {
    if (c->instance == instance) return c;
  }
  return nullptr;
}

}  // namespace orka::platform
