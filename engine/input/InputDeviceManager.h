#pragma once
// The input device managers: the platform one (mouse, keyboard and up to two
// game controllers, keyed by device bit) and the null one for programs that
// want no devices.
#include <map>

#include "engine/io/IInputDevice.h"

namespace orka::tes2::io {

class InputDeviceManager : public IInputDeviceManager {
 public:
  InputDeviceManager() = default;

  uint32_t addRef() override { return ++m_refs; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  bool init(int& flags) override;
  IInputDevice* getDevice(int deviceBit) override;
  int getDeviceMask() override;
  bool acquire(int mask) override;
  bool unacquire(int mask) override;
  void update(float elapsedSeconds) override;
  int getCreatedMask() override { return m_createdMask; }

 private:
  ~InputDeviceManager() override;

  uint32_t m_refs = 1;
  std::map<int, IInputDevice*> m_devices;  // one reference each
  int m_createdMask = 0;
};

class NullInputDeviceManager : public IInputDeviceManager {
 public:
  uint32_t addRef() override { return ++m_refs; }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  bool init(int&) override { return true; }
  IInputDevice* getDevice(int) override { return nullptr; }
  int getDeviceMask() override { return 0; }
  bool acquire(int) override { return true; }
  bool unacquire(int) override { return true; }
  void update(float) override {}
  int getCreatedMask() override { return 0; }

 private:
  uint32_t m_refs = 1;
};

// The characters a key gives in the current keyboard layout and state (menus'
// text entry); returns their count, 0 when the keyboard state cannot be read.
int scanCodeToCharacter(int scanCode, char out[2]);

}  // namespace orka::tes2::io
