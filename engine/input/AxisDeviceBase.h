#pragma once
// What the mouse and the game controller share besides the platform device:
// a button word with its edges against the previous update, and the
// inversion and scale of each axis the device has.
#include <cstdint>

#include "engine/input/InputDeviceBase.h"

namespace orka::tes2::io {

template <class Interface, int AxisSlots>
class AxisDeviceBase : public PlatformInputDevice<Interface> {
 public:
  static constexpr int c_axisSlots = AxisSlots;

  int getNumAxes() override { return static_cast<int>(m_numAxes); }
  void setInvertAxis(int axis, bool invert) override {
    if (validAxis(axis)) m_inverted[axis] = invert;
  }
  bool getInvertAxis(int axis) override { return validAxis(axis) && m_inverted[axis]; }
  void setAxisScale(int axis, float scale) override {
    if (validAxis(axis)) m_scales[axis] = scale;
  }
  float getAxisScale(int axis) override { return validAxis(axis) ? m_scales[axis] : 0.0f; }

  bool isButtonDown(uint32_t mask) override { return (m_buttons & mask) != 0; }
  bool wasButtonPressed(uint32_t mask) override {
    return (m_buttons & mask) != 0 && (m_previousButtons & mask) == 0;
  }
  bool wasButtonReleased(uint32_t mask) override {
    return (m_previousButtons & mask) != 0 && (m_buttons & mask) == 0;
  }

 protected:
  AxisDeviceBase() {
    for (float& scale : m_scales) scale = 1.0f;
  }

  // An axis the device has and there is room for.
  bool validAxis(int axis) const {
    return axis >= 0 && axis < static_cast<int>(m_numAxes) && axis < AxisSlots;
  }

  uint32_t m_numButtons = 0;
  uint32_t m_numAxes = 0;
  uint32_t m_buttons = 0;
  uint32_t m_previousButtons = 0;
  float m_scales[AxisSlots];
  bool m_inverted[AxisSlots] = {};
};

}  // namespace orka::tes2::io
