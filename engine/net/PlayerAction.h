#pragma once
// One quantised input step of a player: what a client sends the server and
// what every player's buffer queues. Copied by value.
#include <cstdint>

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::tes2::net {

struct PlayerAction {
  static constexpr int c_axisCount = 6;
  static constexpr uint16_t c_axisMax = 4095;
  static constexpr uint16_t c_axisCentre = 2047;
  static constexpr int c_firstButton = 8;
  static constexpr int c_lastButton = 33;
  // The communication input does not fit the 32 button bits; it is kept
  // locally in this bit of the extra word.
  static constexpr uint32_t c_communicationBit = 1u << 8;

  uint16_t axes[c_axisCount] = {c_axisCentre, c_axisCentre, c_axisCentre,
                                c_axisCentre, c_axisCentre, c_axisCentre};
  uint32_t buttons = 0;
  uint32_t extra = 0;
  int32_t sequence = 0;

  // Leaves the sequence number as it is.
  void fromInput(const io::PlayerInputState& state);
  // Clears the state and fills it with the values the server will apply.
  void toInput(io::PlayerInputState& state) const;
};

}  // namespace orka::tes2::net
