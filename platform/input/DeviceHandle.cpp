#include "platform/input/DeviceHandle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orka::platform {

namespace {

const AxisType c_slotTypes[c_controllerAxisSlots] = {AxisType::X,  AxisType::Y,  AxisType::Z,
                                                     AxisType::Rx, AxisType::Ry, AxisType::Rz,
                                                     AxisType::Slider, AxisType::Slider};

DataFormat formatOf(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::SysKeyboard: return DataFormat::Keyboard;
    case DeviceKind::SysMouse: return DataFormat::Mouse2;
    case DeviceKind::GameController: return DataFormat::Joystick2;
  }
  return DataFormat::Keyboard;
}

uint32_t sizeOf(DataFormat format) {
  switch (format) {
    case DataFormat::Keyboard: return c_keyboardStateSize;
    case DataFormat::Mouse2: return sizeof(MouseState2);
    case DataFormat::Joystick2: return sizeof(JoystickState2);
  }
  return 0;
}

}  // namespace

DeviceHandle::DeviceHandle(InputHub& hub, PhysicalDevice& device) : m_hub(hub), m_device(device) {
  m_hub.attach(this, m_device);
}

DeviceHandle::~DeviceHandle() {
  if (!m_hubGone) {
    unacquire();
    m_hub.detach(this, m_device);
  }
}

InputResult DeviceHandle::setDataFormat(DataFormat format) {
  if (m_acquired) return DIERR_ACQUIRED;
  if (format != formatOf(m_device.kind)) return E_INVALIDARG;
  m_format = format;
  m_formatSet = true;
  return DI_OK;
}

InputResult DeviceHandle::setBufferSize(uint32_t events) {
  if (m_acquired) return DIERR_ACQUIRED;
  if (m_hub.bufferSizeRefused()) return E_FAIL;
  m_bufferSize = events;
  while (m_events.size() > m_bufferSize) m_events.pop_back();
  return DI_OK;
}

InputResult DeviceHandle::setRange(uint32_t objectId, int32_t minimum, int32_t maximum) {
  if (m_device.kind != DeviceKind::GameController) return DIERR_UNSUPPORTED;
  if (objectId >= c_controllerAxisSlots || !m_device.layout.axisPresent[objectId]) {
    return E_INVALIDARG;
  }
  if (minimum >= maximum) return E_INVALIDARG;
  m_rangeMin[objectId] = minimum;
  m_rangeMax[objectId] = maximum;
  return DI_OK;
}

InputResult DeviceHandle::setCooperativeLevel(WindowHandle window, uint32_t flags) {
  bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
  bool nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
  bool foreground = (flags & DISCL_FOREGROUND) != 0;
  bool background = (flags & DISCL_BACKGROUND) != 0;
  if (exclusive == nonExclusive || foreground == background) return E_INVALIDARG;
  // Exclusive and foreground use need a window; the keyboard takes no
  // exclusive background use.
  if ((exclusive || foreground) && !window) return E_INVALIDARG;
  if (exclusive && background && m_device.kind != DeviceKind::GameController) return E_INVALIDARG;
  if ((flags & DISCL_NOWINKEY) && m_device.kind != DeviceKind::SysKeyboard) return E_INVALIDARG;
  m_window = window;
  m_cooperation = flags;
  return DI_OK;
}

InputResult DeviceHandle::getCapabilities(DeviceCaps& caps) {
  caps = {};
  switch (m_device.kind) {
    case DeviceKind::SysKeyboard:
      caps.buttons = 128;
      break;
    case DeviceKind::SysMouse:
      caps.axes = m_device.mouseAxes;
      caps.buttons = m_device.mouseButtons;
      break;
    case DeviceKind::GameController:
      for (bool present : m_device.layout.axisPresent) caps.axes += present ? 1 : 0;
      caps.buttons = m_device.layout.buttons;
      caps.povs = m_device.layout.povs;
      break;
  }
  return DI_OK;
}

InputResult DeviceHandle::enumAxes(const std::function<bool(const DeviceObject&)>& callback) {
  if (!callback) return E_INVALIDARG;
  if (m_device.kind == DeviceKind::SysMouse) {
    for (uint32_t i = 0; i < m_device.mouseAxes && i < 3; ++i) {
      if (!callback({c_slotTypes[i], i, i * 4})) break;
    }
  } else if (m_device.kind == DeviceKind::GameController) {
    for (uint32_t slot = 0; slot < c_controllerAxisSlots; ++slot) {
      if (!m_device.layout.axisPresent[slot]) continue;
      if (!callback({c_slotTypes[slot], slot, slot * 4})) break;
    }
  }
  return DI_OK;
}

InputResult DeviceHandle::acquire() {
  if (m_hubGone) return DIERR_INPUTLOST;
  if (!m_formatSet) return E_INVALIDARG;
  if (m_acquired) return DI_NOEFFECT;
  if (!m_device.attached) return DIERR_INPUTLOST;
  if ((m_cooperation & DISCL_FOREGROUND) && m_hub.focusWindow() != m_window) {
    return DIERR_OTHERAPPHASPRIO;
  }
  m_acquired = true;
  m_lost = false;
  if (capturesPointer()) m_hub.exclusiveMouse(true);
  m_events.clear();
  m_overflow = false;
  std::memset(m_pressedSinceRead, 0, sizeof(m_pressedSinceRead));
  std::memset(m_motion, 0, sizeof(m_motion));
  return DI_OK;
}

InputResult DeviceHandle::unacquire() {
  m_lost = false;
  if (!m_acquired) return DI_NOEFFECT;
  m_acquired = false;
  if (capturesPointer()) m_hub.exclusiveMouse(false);
  return DI_OK;
}

InputResult DeviceHandle::readable() {
  if (m_hubGone) return DIERR_INPUTLOST;
  m_hub.pump();
  if (m_lost) return DIERR_INPUTLOST;
  if (!m_acquired) return DIERR_NOTACQUIRED;
  return DI_OK;
}

InputResult DeviceHandle::poll() {
  InputResult r = readable();
  if (inputFailed(r)) return r;
  return m_device.kind == DeviceKind::GameController ? DI_OK : DI_NOEFFECT;
}

int32_t DeviceHandle::scaleAxis(int slot, int32_t raw) const {
  double lo = m_rangeMin[slot];
  double hi = m_rangeMax[slot];
  return static_cast<int32_t>(std::lround(lo + (static_cast<double>(raw) + 32768.0) * (hi - lo) /
                                                   65535.0));
}

InputResult DeviceHandle::getDeviceState(uint32_t size, void* state) {
  InputResult r = readable();
  if (inputFailed(r)) return r;
  if (!state || size != sizeOf(m_format)) return E_INVALIDARG;
  switch (m_device.kind) {
    case DeviceKind::SysKeyboard: {
      auto* keys = static_cast<uint8_t*>(state);
      std::memcpy(keys, m_device.keys, c_keyboardStateSize);
      for (uint32_t i = 0; i < c_keyboardStateSize; ++i) keys[i] |= m_pressedSinceRead[i];
      std::memset(m_pressedSinceRead, 0, sizeof(m_pressedSinceRead));
      break;
    }
    case DeviceKind::SysMouse: {
      MouseState2 mouse;
      mouse.x = m_motion[0];
      mouse.y = m_motion[1];
      mouse.z = m_motion[2];
      std::memcpy(mouse.buttons, m_device.keys, sizeof(mouse.buttons));
      for (size_t i = 0; i < sizeof(mouse.buttons); ++i) mouse.buttons[i] |= m_pressedSinceRead[i];
      std::memset(m_pressedSinceRead, 0, sizeof(m_pressedSinceRead));
      std::memset(m_motion, 0, sizeof(m_motion));
      std::memcpy(state, &mouse, sizeof(mouse));
      break;
    }
    case DeviceKind::GameController: {
      JoystickState2 joy;
      int32_t* slots[c_controllerAxisSlots] = {&joy.x,  &joy.y,  &joy.z,          &joy.rx,
                                               &joy.ry, &joy.rz, &joy.sliders[0], &joy.sliders[1]};
      for (int slot = 0; slot < c_controllerAxisSlots; ++slot) {
        *slots[slot] = m_device.layout.axisPresent[slot] ? scaleAxis(slot, m_device.axes[slot]) : 0;
      }
      for (uint32_t h = 0; h < c_controllerMaxPovs; ++h) {
        joy.povs[h] = h < m_device.layout.povs ? m_device.povs[h] : 0xFFFFFFFFu;
      }
      uint32_t buttons = std::min<uint32_t>(m_device.layout.buttons, c_controllerMaxButtons);
      std::memcpy(joy.buttons, m_device.keys, buttons);
      std::memcpy(state, &joy, sizeof(joy));
      break;
    }
  }
  return DI_OK;
}

InputResult DeviceHandle::getDeviceData(uint32_t eventSize, DeviceEvent* events, uint32_t& count) {
  InputResult r = readable();
  if (inputFailed(r)) return r;
  if (m_bufferSize == 0) return DIERR_NOTBUFFERED;
  if (eventSize != c_deviceEventSize) return E_INVALIDARG;
  uint32_t taken = 0;
  while (taken < count && !m_events.empty()) {
    if (events) events[taken] = m_events.front();
    m_events.pop_front();
    ++taken;
  }
  count = taken;
  if (m_overflow) {
    m_overflow = false;
    return DI_BUFFEROVERFLOW;
  }
  return DI_OK;
}

void DeviceHandle::onEvent(uint32_t offset, uint32_t data, uint32_t timeStamp, uint32_t sequence) {
  if (m_acquired && (data & 0x80)) {
    if (m_device.kind == DeviceKind::SysKeyboard && offset < c_keyboardStateSize) {
      m_pressedSinceRead[offset] = 0x80;
    } else if (m_device.kind == DeviceKind::SysMouse && offset >= DIMOFS_BUTTON0 && offset < DIMOFS_BUTTON0 + 8) {
      m_pressedSinceRead[offset - DIMOFS_BUTTON0] = 0x80;
    }
  }
  if (!m_acquired || m_bufferSize == 0) return;
  if (m_events.size() >= m_bufferSize) {
    m_overflow = true;  // the newest events are the ones lost
    return;
  }
  if (m_device.kind == DeviceKind::GameController && offset < DIJOFS_POV(0)) {
    data = static_cast<uint32_t>(scaleAxis(static_cast<int>(offset / 4), static_cast<int32_t>(data)));
  }
  m_events.push_back({offset, data, timeStamp, sequence, 0});
}

void DeviceHandle::onMotion(int dx, int dy, int dz) {
  if (!m_acquired) return;
  m_motion[0] += dx;
  m_motion[1] += dy;
  m_motion[2] += dz;
}

void DeviceHandle::onFocus(WindowHandle window) {
  if (m_acquired && (m_cooperation & DISCL_FOREGROUND) && window != m_window) onLost();
}

void DeviceHandle::onLost() {
  if (!m_acquired) return;
  m_acquired = false;
  m_lost = true;
  if (capturesPointer()) m_hub.exclusiveMouse(false);
}

}  // namespace orka::platform
