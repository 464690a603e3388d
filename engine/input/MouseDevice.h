#pragma once
// The system mouse, read exclusively: axes 0 x, 1 y, 2 wheel as motion of the
// last update (raw) and as motion per second / 1000 (rate); buttons as a word.
#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/input/InputDeviceBase.h"

namespace orka::tes2::io {

class MouseDevice : public RefCounted<IMouseDevice>, private InputDeviceBase {
 public:
  static constexpr uint32_t c_bufferSize = 100;
  static constexpr int c_axisSlots = 4;

  IBase* queryInterface(InterfaceId iid) override;

  int getType() override { return IDTMouse; }
  bool setCooperativeLevel(bool nonExclusive) override { return setLevel(nonExclusive, 0); }
  bool isNonExclusive() override { return m_nonExclusive; }
  bool acquire() override { return acquireDevice(); }
  bool unacquire() override { return unacquireDevice(); }
  void update(float elapsedSeconds) override;
  bool isAcquired() override { return isDeviceAcquired(); }

  int getNumAxes() override { return static_cast<int>(m_numAxes); }
  float getAxis(int axis, bool asRate) override;
  void setInvertAxis(int axis, bool invert) override;
  bool getInvertAxis(int axis) override;
  void setAxisScale(int axis, float scale) override;
  float getAxisScale(int axis) override;
  void setAxisOffset(int, float) override {}
  float getAxisOffset(int) override { return 0.0f; }
  int getNumButtons() override { return static_cast<int>(m_numButtons); }
  bool isButtonDown(uint32_t mask) override { return (m_buttons & mask) != 0; }
  bool wasButtonPressed(uint32_t mask) override;
  bool wasButtonReleased(uint32_t mask) override;

  bool init() override;

 private:
  bool validAxis(int axis) const;

  uint32_t m_numButtons = 0;
  uint32_t m_numAxes = 0;
  uint32_t m_buttons = 0;
  uint32_t m_previousButtons = 0;
  float m_rates[c_axisSlots] = {};
  float m_raw[c_axisSlots] = {};
  float m_scales[c_axisSlots] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool m_inverted[c_axisSlots] = {};
};

}  // namespace orka::tes2::io
