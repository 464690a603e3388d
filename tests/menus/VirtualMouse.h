#pragma once
// The input device manager over the virtual mouse, installed as the global
// one for as long as it lives.
#include "engine/input/InputDeviceManager.h"
#include "engine/io/IoGlobals.h"
#include "platform/input/InputApi.h"
#include "platform/input/VirtualInput.h"

namespace orka::glyx::testing {

class VirtualMouse {
 public:
  VirtualMouse() {
    platform::setInputBackend(platform::InputBackend::Virtual);
    platform::virtualInput().reset();
    m_devices = new tes2::io::InputDeviceManager();
    int flags = 1;
    m_devices->init(flags);
    m_devices->acquire(-1);
    tes2::io::g_inputDeviceManager = m_devices;
  }
  ~VirtualMouse() {
    tes2::io::g_inputDeviceManager = nullptr;
    m_devices->release();
  }
  VirtualMouse(const VirtualMouse&) = delete;
  VirtualMouse& operator=(const VirtualMouse&) = delete;

  void setButton(bool down) {
    platform::virtualInput().setMouseButton(0, down);
    m_devices->update(0.01f);
  }

 private:
  tes2::io::InputDeviceManager* m_devices;
};

}  // namespace orka::glyx::testing
