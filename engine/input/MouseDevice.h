#pragma once
// The system mouse, read exclusively: axes 0 x, 1 y, 2 wheel as motion of the
// last update (raw) and as motion per second / 1000 (rate); buttons as a word.
#include <cstdint>

#include "engine/input/AxisDeviceBase.h"

namespace orka::tes2::io {

class MouseDevice : public AxisDeviceBase<IMouseDevice, 4> {
 public:
  static constexpr uint32_t c_bufferSize = 100;

  IBase* queryInterface(InterfaceId iid) override;

  int getType() override { return IDTMouse; }
  bool setCooperativeLevel(bool nonExclusive) override { return setLevel(nonExclusive, 0); }
  void update(float elapsedSeconds) override;

  float getAxis(int axis, bool asRate) override;
  void setAxisOffset(int, float) override {}
  float getAxisOffset(int) override { return 0.0f; }
  int getNumButtons() override { return static_cast<int>(m_numButtons); }

  bool init() override;

 private:
  float m_rates[c_axisSlots] = {};
  float m_raw[c_axisSlots] = {};
};

}  // namespace orka::tes2::io
