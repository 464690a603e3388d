#include "engine/input/GameControllerDevice.h"

namespace orka::tes2::io {

using namespace orka::platform;

IBase* GameControllerDevice::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IInputDevice || iid == IID_IAxisDevice) return this;
  return nullptr;
}

bool GameControllerDevice::init(int controllerIndex) {
  if (!createInputSystem()) return false;
  int position = 0;
  InputResult created = DIERR_DEVICENOTREG;
  InputResult r = m_system->enumGameControllers([&](const DeviceInstance& instance) {
    if (position++ != controllerIndex) return true;
    created = m_system->createDevice(instance, m_device);
    return false;
  });
  if (inputFailed(r) || inputFailed(created) || !m_device) {
    m_device = nullptr;
    return false;
  }
  if (inputFailed(m_device->setDataFormat(DataFormat::Joystick2))) return false;
  setBufferSize(c_bufferSize);
  if (!setCooperativeLevel(false)) return false;
  DeviceCaps caps;
  if (inputFailed(m_device->getCapabilities(caps))) return false;
  m_numAxes = caps.axes;
  m_numButtons = caps.buttons;
  m_numPovs = caps.povs;

  uint32_t present = 0;
  uint32_t sliders = 0;
  r = m_device->enumAxes([&](const DeviceObject& object) {
    if (inputFailed(m_device->setRange(object.id, -1000, 1000))) return false;
    switch (object.type) {
      case AxisType::X: present |= 1; break;
      case AxisType::Y: present |= 2; break;
      case AxisType::Z: present |= 4; break;
      case AxisType::Rx: present |= 8; break;
      case AxisType::Ry: present |= 16; break;
      case AxisType::Rz: present |= 32; break;
      case AxisType::Slider:
        present |= 64;
        ++sliders;
        break;
    }
    return true;
  });
  if (inputFailed(r)) return false;
  m_presentAxes = present;
  m_sliders = sliders;
  return true;
}

void GameControllerDevice::update(float) {
  if (!m_device) return;
  if (inputFailed(m_device->poll())) {
    // Bounded: an unplugged controller answers input lost for ever.
    InputResult a = m_device->acquire();
    for (int tries = 1; a == DIERR_INPUTLOST && tries < c_acquireTries; ++tries) {
      a = m_device->acquire();
    }
    m_acquired = !inputFailed(a);
    return;
  }
  JoystickState2 state;
  if (inputFailed(m_device->getDeviceState(sizeof(state), &state))) return;

  const int32_t readings[c_axisSlots] = {state.x,  state.y,  state.z,          state.rx,
                                         state.ry, state.rz, state.sliders[0], state.sliders[1]};
  int k = 0;
  for (int slot = 0; slot < c_axisSlots; ++slot) {
    bool present = slot < 6 ? (m_presentAxes & (1u << slot)) != 0
                            : static_cast<uint32_t>(slot - 6) < m_sliders;
    if (!present) continue;
    m_axes[k] = static_cast<float>(readings[slot]) * 0.001f * m_scales[k];
    ++k;
  }

  uint32_t hats = m_numPovs < c_povSlots ? m_numPovs : c_povSlots;
  for (uint32_t h = 0; h < hats; ++h) {
    m_povs[h] = (state.povs[h] & 0xFFFF) == 0xFFFF ? -1 : static_cast<int32_t>(state.povs[h]);
  }

  m_previousButtons = m_buttons;
  m_buttons = 0;
  uint32_t readable = m_numButtons < 128 ? m_numButtons : 128;
  for (uint32_t j = 0; j < readable; ++j) {
    if (state.buttons[j] & 0x80) m_buttons |= 1u << (j % 32);
  }
  for (uint32_t h = 0; h < hats; ++h) applyHat(h, static_cast<uint32_t>(m_povs[h]));

  DeviceEvent events[c_bufferSize];
  uint32_t count = c_bufferSize;
  if (!readEvents(events, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = events[i].offset;
    if (offset >= DIJOFS_BUTTON(0) && offset < DIJOFS_BUTTON(0) + m_numButtons) {
      if (events[i].data & 0x80) m_buttons |= 1u << ((offset - DIJOFS_BUTTON(0)) % 32);
    } else if (offset >= DIJOFS_POV(0) && offset < DIJOFS_POV(c_povSlots) && (offset % 4) == 0) {
      uint32_t hat = (offset - DIJOFS_POV(0)) / 4;
      if (hat < hats) applyHat(hat, events[i].data);
    }
  }
}

void GameControllerDevice::applyHat(uint32_t hat, uint32_t reading) {
  uint32_t base = m_numButtons + 4 * hat;
  int direction = -1;
  switch (reading) {
    case 0: direction = 0; break;
    case 9000: direction = 1; break;
    case 18000: direction = 2; break;
    case 27000: direction = 3; break;
    default: break;
  }
  if (direction >= 0) m_buttons |= 1u << ((base + static_cast<uint32_t>(direction)) % 32);
}

float GameControllerDevice::getAxis(int axis, bool) {
  if (axis < 0 || axis >= c_axisSlots) return 0.0f;
  return m_inverted[axis] ? m_offsets[axis] - m_axes[axis] : m_offsets[axis] + m_axes[axis];
}

void GameControllerDevice::setAxisOffset(int axis, float offset) {
  if (validAxis(axis)) m_offsets[axis] = offset;
}
float GameControllerDevice::getAxisOffset(int axis) {
  return validAxis(axis) ? m_offsets[axis] : 0.0f;
}

int GameControllerDevice::getPov(int hat) {
  if (hat < 0 || hat >= static_cast<int>(m_numPovs) || hat >= c_povSlots) return -1;
  return m_povs[hat];
}

}  // namespace orka::tes2::io
