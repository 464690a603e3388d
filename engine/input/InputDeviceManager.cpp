#include "engine/input/InputDeviceManager.h"

#include "engine/input/GameControllerDevice.h"
#include "engine/input/KeyboardDevice.h"
#include "engine/input/MouseDevice.h"
#include "platform/input/KeyboardText.h"

namespace orka::tes2::io {

InputDeviceManager::~InputDeviceManager() {
  for (auto& [bit, device] : m_devices) device->release();
}

IBase* InputDeviceManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IInputDeviceManager) return this;
  return nullptr;
}

bool InputDeviceManager::init(int& flags) {
  int created = 0;
  auto enter = [&](int bit, IInputDevice* device, bool ok) {
    if (!ok) {
      device->release();
      return;
    }
    auto found = m_devices.find(bit);
    if (found != m_devices.end()) found->second->release();  // a repeated init replaces it
    m_devices[bit] = device;
    created |= bit;
  };
  if (flags & 1) {
    auto* mouse = new MouseDevice();
    enter(1, mouse, mouse->init());
  }
  if (flags & 2) {
    auto* keyboard = new KeyboardDevice();
    enter(2, keyboard, keyboard->init());
  }
  if (flags & 4) {
    auto* controller = new GameControllerDevice();
    enter(4, controller, controller->init(0));
  }
  if (flags & 8) {
    auto* controller = new GameControllerDevice();
    enter(8, controller, controller->init(1));
  }
  m_createdMask = created;
  if (created == flags) return true;
  flags = created;
  return false;
}

IInputDevice* InputDeviceManager::getDevice(int deviceBit) {
  auto found = m_devices.find(deviceBit);
  return found == m_devices.end() ? nullptr : found->second;
}

int InputDeviceManager::getDeviceMask() {
  int mask = 0;
  for (auto& [bit, device] : m_devices) mask |= bit;
  return mask;
}

bool InputDeviceManager::acquire(int mask) {
  for (auto& [bit, device] : m_devices) {
    if (bit & mask) device->acquire();
  }
  return true;
}

bool InputDeviceManager::unacquire(int mask) {
  for (auto& [bit, device] : m_devices) {
    if (bit & mask) device->unacquire();
  }
  return true;
}

void InputDeviceManager::update(float elapsedSeconds) {
  for (auto& [bit, device] : m_devices) device->update(elapsedSeconds);
}

IBase* NullInputDeviceManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IInputDeviceManager) return this;
  return nullptr;
}

int scanCodeToCharacter(int scanCode, char out[2]) {
  static const platform::KeyboardLayout* layout = platform::getKeyboardLayout();
  uint8_t state[256];
  if (!platform::getKeyboardState(state)) return 0;
  return platform::translateScanCode(layout, scanCode, state, out);
}

}  // namespace orka::tes2::io
