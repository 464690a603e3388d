#pragma once
// The input device managers: the platform one (mouse, keyboard and up to two
// game controllers, keyed by device bit) and the null one for programs that
// want no devices.
#include <map>

#include "engine/core/RefCounted.h"
#include "engine/io/IInputDevice.h"

namespace orka::tes2::io {

class InputDeviceManager : public RefCounted<IInputDeviceManager> {
 public:
  InputDeviceManager() = default;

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

  std::map<int, IInputDevice*> m_devices;  // one reference each
  int m_createdMask = 0;
};

class NullInputDeviceManager : public RefCounted<IInputDeviceManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  bool init(int&) override { return true; }
  IInputDevice* getDevice(int) override { return nullptr; }
  int getDeviceMask() override { return 0; }
  bool acquire(int) override { return true; }
  bool unacquire(int) override { return true; }
  void update(float) override {}
  int getCreatedMask() override { return 0; }
};

// The characters a key gives in the current keyboard layout and state (menus'
// text entry); returns their count, 0 when the keyboard state cannot be read.
int scanCodeToCharacter(int scanCode, char out[2]);

}  // namespace orka::tes2::io
