#include "engine/input/InputDeviceBase.h"

#include "engine/core/Debug.h"

namespace orka::tes2::io {

using namespace orka::platform;

InputDeviceBase::~InputDeviceBase() {
  if (m_device) {
    m_device->unacquire();
    delete m_device;
  }
  delete m_system;
}

bool InputDeviceBase::createInputSystem() {
  InputResult r = platform::createInputSystem(c_inputVersion, m_system);
  if (!inputFailed(r) && m_system) return true;
  const char* text = nullptr;
  switch (r) {
    case E_OUTOFMEMORY: text = "InputDeviceBase error out of memory"; break;
    case E_INVALIDARG: text = "InputDeviceBase error invalid param"; break;
    case DIERR_OLDDIRECTINPUTVERSION: text = "InputDeviceBase error oldversion"; break;
    case DIERR_BETADIRECTINPUTVERSION: text = "InputDeviceBase error betaversion"; break;
    default: break;
  }
  if (text) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << text;
  } else {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "InputDeviceBase error other error " << r;
  }
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "init failed";
  m_system = nullptr;
  return false;
}

bool InputDeviceBase::setLevel(bool nonExclusive, uint32_t extraFlags) {
  if (!m_device) return false;
  uint32_t flags = (nonExclusive ? DISCL_NONEXCLUSIVE : DISCL_EXCLUSIVE) | DISCL_FOREGROUND | extraFlags;
  if (inputFailed(m_device->setCooperativeLevel(getFocusWindow(), flags))) return false;
  m_nonExclusive = nonExclusive;
  return true;
}

bool InputDeviceBase::acquireDevice() {
  if (!m_device) return false;
  // A device that was acquired already stays acquired.
  InputResult r = m_device->acquire();
  m_acquired = r == DI_OK || r == DI_NOEFFECT;
  return true;
}

bool InputDeviceBase::unacquireDevice() {
  if (!m_device) return false;
  m_device->unacquire();
  m_acquired = false;
  return true;
}

void InputDeviceBase::setBufferSize(uint32_t events) {
  if (inputFailed(m_device->setBufferSize(events))) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Failed to init buffered mode";
  }
}

bool InputDeviceBase::readEvents(DeviceEvent* events, uint32_t& count) {
  uint32_t wanted = count;
  InputResult r = m_device->getDeviceData(c_deviceEventSize, events, count);
  while (r == DIERR_INPUTLOST) {
    InputResult a = m_device->acquire();
    m_acquired = !inputFailed(a);
    if (inputFailed(a)) return false;
    count = wanted;
    r = m_device->getDeviceData(c_deviceEventSize, events, count);
  }
  count = inputFailed(r) ? 0 : count;
  // A device whose buffer size was refused still works, without events.
  return !inputFailed(r) || r == DIERR_NOTBUFFERED;
}

}  // namespace orka::tes2::io
