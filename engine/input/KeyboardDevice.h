#pragma once
// The system keyboard: the current and previous 256-byte key states indexed
// by scan code (bit 7: down). A key that went down and up between two
// updates reads as down for one update.
#include <cstdint>

#include "engine/input/InputDeviceBase.h"

namespace orka::tes2::io {

class KeyboardDevice : public PlatformInputDevice<IKeyboardDevice> {
 public:
  static constexpr uint32_t c_bufferSize = 10;

  IBase* queryInterface(InterfaceId iid) override;

  int getType() override { return IDTKeyboard; }
  bool setCooperativeLevel(bool nonExclusive) override;
  void update(float elapsedSeconds) override;

  bool isKeyDown(int key) override;
  bool wasKeyPressed(int key) override;
  bool wasKeyReleased(int key) override;
  bool init() override;

 private:
  uint8_t m_current[256] = {};
  uint8_t m_previous[256] = {};
};

}  // namespace orka::tes2::io
