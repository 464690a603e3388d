#pragma once
// One step of input as plain values: a player's 52 inputs or the game layer's
// 46, with the mask of inputs that carry a value and the mask of those whose
// value came from a real device axis. Copied whole; owns nothing.
#include <cstdint>

#include "engine/io/InputMaps.h"

namespace orka::tes2::io {

class IControlMap;

template <int N>
class InputStateRecord {
 public:
  static constexpr int c_count = N;

  float values[N] = {};
  uint64_t inputMask = 0;
  uint64_t axisMask = 0;

  // Stores the value only when the input has its inputMask bit; an index
  // outside 0..N-1 is reported and stores nothing.
  void setInput(int index, float value);
  void setInput(int index, bool value);
  bool hasInput(int index) const;
  void setHasInput(int index, bool on);
  // Has the input and its value is above 0.5.
  bool isPressed(int index) const;
  // Refills the record from a control map that was updated for this step;
  // with no map the record is left as it is.
  bool readControlMap(IControlMap* map);
};

extern template class InputStateRecord<c_playerInputCount>;
extern template class InputStateRecord<c_gameInputCount>;

class PlayerInputState : public InputStateRecord<c_playerInputCount> {};
class GameInputState : public InputStateRecord<c_gameInputCount> {};

}  // namespace orka::tes2::io
