#pragma once
// A game controller: axes in the order X, Y, Z, X rotation, Y rotation,
// Z rotation, first slider, second slider (present ones only), each reading
// -1..1 times its scale plus its offset; buttons as a word, followed by four
// direction bits per point-of-view hat.
#include <cstdint>

#include "engine/input/AxisDeviceBase.h"

namespace orka::tes2::io {

class GameControllerDevice : public AxisDeviceBase<IGameControllerDevice, 8> {
 public:
  static constexpr uint32_t c_bufferSize = 10;
  static constexpr int c_povSlots = 4;
  static constexpr int c_acquireTries = 5;

  IBase* queryInterface(InterfaceId iid) override;

  int getType() override { return IDTGameController; }
  bool setCooperativeLevel(bool nonExclusive) override { return setLevel(nonExclusive, 0); }
  void update(float elapsedSeconds) override;

  float getAxis(int axis, bool asRate) override;
  void setAxisOffset(int axis, float offset) override;
  float getAxisOffset(int axis) override;
  int getNumButtons() override { return static_cast<int>(m_numButtons + 4 * m_numPovs); }

  int getNumPovs() override { return static_cast<int>(m_numPovs); }
  int getPov(int hat) override;
  bool reservedFlag() override { return false; }
  bool init(int controllerIndex) override;
  int getReservedIndex() override { return m_reservedIndex; }

  ~GameControllerDevice() { m_reservedIndex = -1; }

 private:
  void applyHat(uint32_t hat, uint32_t reading);

  uint32_t m_numPovs = 0;
  float m_axes[c_axisSlots] = {};
  float m_offsets[c_axisSlots] = {};
  int32_t m_povs[c_povSlots] = {-1, -1, -1, -1};
  uint32_t m_presentAxes = 0;  // 1 X, 2 Y, 4 Z, 8 Rx, 16 Ry, 32 Rz, 64 a slider
  uint32_t m_sliders = 0;
  int m_reservedIndex = -1;
};

}  // namespace orka::tes2::io
