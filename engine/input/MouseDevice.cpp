#include "engine/input/MouseDevice.h"

namespace orka::tes2::io {

using namespace orka::platform;

IBase* MouseDevice::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IInputDevice || iid == IID_IAxisDevice) return this;
  return nullptr;
}

bool MouseDevice::init() {
  if (!createInputSystem()) return false;
  if (inputFailed(m_system->createDevice(GUID_SysMouse, m_device))) {
    m_device = nullptr;
    return false;
  }
  DeviceCaps caps;
  if (!inputFailed(m_device->getCapabilities(caps))) {
    m_numAxes = caps.axes;
    m_numButtons = caps.buttons;
  }
  if (inputFailed(m_device->setDataFormat(DataFormat::Mouse2))) return false;
  setBufferSize(c_bufferSize);
  return setCooperativeLevel(false);
}

void MouseDevice::update(float elapsed) {
  if (!m_device) return;
  MouseState2 state;
  InputResult r = m_device->getDeviceState(sizeof(state), &state);
  while (r == DIERR_INPUTLOST) {
    InputResult a = m_device->acquire();
    m_acquired = !inputFailed(a);
    if (inputFailed(a)) return;
    r = m_device->getDeviceState(sizeof(state), &state);
  }
  if (inputFailed(r)) return;

  if (elapsed > 0.0f) {
    const int32_t motion[3] = {state.x, state.y, state.z};
    float perSecond = 1.0f / elapsed;
    for (int axis = 0; axis < 3; ++axis) {
      float scaled = static_cast<float>(motion[axis]) * m_scales[axis];
      m_raw[axis] = scaled;
      m_rates[axis] = scaled * 0.001f * perSecond;
    }
  }

  m_previousButtons = m_buttons;
  m_buttons = 0;
  uint32_t readable = m_numButtons < 8 ? m_numButtons : 8;
  for (uint32_t i = 0; i < readable; ++i) {
    if (state.buttons[i] & 0x80) m_buttons |= 1u << i;
  }

  DeviceEvent events[c_bufferSize];
  uint32_t count = c_bufferSize;
  if (!readEvents(events, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = events[i].offset;
    if (offset >= DIMOFS_BUTTON0 && offset < DIMOFS_BUTTON0 + 8 && (events[i].data & 0x80)) {
      m_buttons |= 1u << (offset - DIMOFS_BUTTON0);
    }
  }
}

float MouseDevice::getAxis(int axis, bool asRate) {
  if (axis < 0 || axis >= c_axisSlots) return 0.0f;
  float value = asRate ? m_rates[axis] : m_raw[axis];
  return m_inverted[axis] ? -value : value;
}

}  // namespace orka::tes2::io
