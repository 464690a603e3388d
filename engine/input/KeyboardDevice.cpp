#include "engine/input/KeyboardDevice.h"

#include <cstring>

namespace orka::tes2::io {

using namespace orka::platform;

IBase* KeyboardDevice::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IInputDevice || iid == IID_IKeyboardDevice) return this;
  return nullptr;
}

bool KeyboardDevice::setCooperativeLevel(bool nonExclusive) {
  return setLevel(nonExclusive, DISCL_NOWINKEY);
}

bool KeyboardDevice::init() {
  if (!createInputSystem()) return false;
  if (inputFailed(m_system->createDevice(GUID_SysKeyboard, m_device))) {
    m_device = nullptr;
    return false;
  }
  if (inputFailed(m_device->setDataFormat(DataFormat::Keyboard))) return false;
  setBufferSize(c_bufferSize);
  if (!setCooperativeLevel(true)) return false;
  std::memset(m_current, 0, sizeof(m_current));
  return true;
}

void KeyboardDevice::update(float) {
  if (!m_device) return;
  DeviceEvent events[c_bufferSize];
  uint32_t count = c_bufferSize;
  if (!readEvents(events, count)) return;
  std::memcpy(m_previous, m_current, sizeof(m_current));
  if (inputFailed(m_device->getDeviceState(sizeof(m_current), m_current))) return;
  for (uint32_t i = 0; i < count; ++i) {
    m_current[events[i].offset & 0xff] |= static_cast<uint8_t>(events[i].data & 0x80);
  }
}

bool KeyboardDevice::isKeyDown(int key) { return (m_current[key & 0xff] & 0x80) != 0; }

bool KeyboardDevice::wasKeyPressed(int key) {
  return isKeyDown(key) && (m_previous[key & 0xff] & 0x80) == 0;
}

bool KeyboardDevice::wasKeyReleased(int key) {
  return (m_previous[key & 0xff] & 0x80) != 0 && !isKeyDown(key);
}

}  // namespace orka::tes2::io
