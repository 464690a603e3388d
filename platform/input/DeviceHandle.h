#pragma once
// One created device: a view of a physical device with its own data format,
// event buffer, axis ranges, cooperative level and acquisition.
#include <deque>

#include "platform/input/InputHub.h"

namespace orka::platform {

class DeviceHandle : public InputDevice8 {
 public:
  DeviceHandle(InputHub& hub, PhysicalDevice& device);
  ~DeviceHandle() override;

  InputResult setDataFormat(DataFormat format) override;
  InputResult setBufferSize(uint32_t events) override;
  InputResult setRange(uint32_t objectId, int32_t minimum, int32_t maximum) override;
  InputResult setCooperativeLevel(WindowHandle window, uint32_t flags) override;
  InputResult getCapabilities(DeviceCaps& caps) override;
  InputResult enumAxes(const std::function<bool(const DeviceObject&)>& callback) override;
  InputResult acquire() override;
  InputResult unacquire() override;
  InputResult poll() override;
  InputResult getDeviceState(uint32_t size, void* state) override;
  InputResult getDeviceData(uint32_t eventSize, DeviceEvent* events, uint32_t& count) override;

  // From the hub.
  void onEvent(uint32_t offset, uint32_t data, uint32_t timeStamp, uint32_t sequence);
  void onMotion(int dx, int dy, int dz);
  void onFocus(WindowHandle window);
  void onLost();
  void onDetached() { m_hubGone = true; }

 private:
  InputResult readable();
  bool capturesPointer() const {
    return m_device.kind == DeviceKind::SysMouse && (m_cooperation & DISCL_EXCLUSIVE);
  }
  int32_t scaleAxis(int slot, int32_t raw) const;

  InputHub& m_hub;
  PhysicalDevice& m_device;
  bool m_hubGone = false;
  bool m_formatSet = false;
  DataFormat m_format = DataFormat::Keyboard;
  uint32_t m_bufferSize = 0;
  std::deque<DeviceEvent> m_events;
  bool m_overflow = false;
  int32_t m_rangeMin[c_controllerAxisSlots] = {};
  int32_t m_rangeMax[c_controllerAxisSlots] = {65535, 65535, 65535, 65535,
                                               65535, 65535, 65535, 65535};
  WindowHandle m_window = nullptr;
  uint32_t m_cooperation = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool m_acquired = false;
  bool m_lost = false;
  int32_t m_motion[3] = {};
  // Keys and mouse buttons pressed since the last state read: a tap that
  // begins and ends between two reads still reads as down once.
  uint8_t m_pressedSinceRead[c_keyboardStateSize] = {};
};

}  // namespace orka::platform
