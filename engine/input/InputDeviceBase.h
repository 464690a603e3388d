#pragma once
// What the keyboard, mouse and game controller devices share: the platform
// input system and device each of them creates, the cooperative level and
// the acquired flag.
#include "engine/core/RefCounted.h"
#include "engine/io/IInputDevice.h"
#include "platform/input/InputApi.h"

namespace orka::tes2::io {

class InputDeviceBase {
 public:
  InputDeviceBase() = default;
  ~InputDeviceBase();  // unacquires and releases the platform device, then the system
  InputDeviceBase(const InputDeviceBase&) = delete;
  InputDeviceBase& operator=(const InputDeviceBase&) = delete;

 protected:
  // Creates this device's own input system; logs the failure and "init failed".
  bool createInputSystem();
  // Cooperative level for the window that has the focus now.
  bool setLevel(bool nonExclusive, uint32_t extraFlags);
  bool acquireDevice();
  bool unacquireDevice();
  bool isDeviceAcquired() const { return m_device && m_acquired; }
  // Asks for the buffer size; logs when it is refused and goes on.
  void setBufferSize(uint32_t events);
  // Reads buffered events; while input is lost, acquires and reads again.
  // False when the events cannot be had.
  bool readEvents(platform::DeviceEvent* events, uint32_t& count);

  bool m_nonExclusive = false;
  platform::InputSystem* m_system = nullptr;
  platform::InputDevice8* m_device = nullptr;
  bool m_acquired = false;
};

// A device interface served by the platform device: the faces every device
// answers the same way.
template <class Interface>
class PlatformInputDevice : public RefCounted<Interface>, protected InputDeviceBase {
 public:
  bool isNonExclusive() override { return m_nonExclusive; }
  bool acquire() override { return acquireDevice(); }
  bool unacquire() override { return unacquireDevice(); }
  bool isAcquired() override { return isDeviceAcquired(); }
};

}  // namespace orka::tes2::io
