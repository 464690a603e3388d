#include "engine/net/PlayerAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/io/InputState.h"

namespace orka::tes2::net {

void PlayerAction::fromInput(const io::PlayerInputState& state) {
  for (int k = 0; k < c_axisCount; ++k) {
    float v = state.hasInput(k) ? state.values[k] : 0.0f;
    v = std::clamp(v / 16.0f, -1.0f, 1.0f);
    axes[k] = static_cast<uint16_t>((v + 1.0f) * 0.5f * float(c_axisMax));
  }
  buttons = 0;
  extra = 0;
  for (int i = c_firstButton; i <= c_lastButton; ++i)
    if (state.isPressed(i)) buttons |= 1u << (i - c_firstButton);
  if (state.isPressed(io::c_PICommunication)) {
    ORKA_LOG(DTError) << "playeraction, input out of range, only supports 32:buttons at the momemnt. bit:"
                      << (io::c_PICommunication - c_firstButton);
    extra |= c_communicationBit;
  }
}

void PlayerAction::toInput(io::PlayerInputState& state) const {
  state = io::PlayerInputState();
  for (int k = 0; k < c_axisCount; ++k) {
    state.setHasInput(k, true);
    double scaled = (double(axes[k]) / c_axisMax * 2.0 - 1.0) * 1600.0;
    state.values[k] = float(std::round(scaled) / 100.0);
  }
  for (int i = c_firstButton; i <= c_lastButton; ++i) {
    state.setHasInput(i, true);
    state.values[i] = (buttons >> (i - c_firstButton)) & 1 ? 1.0f : 0.0f;
  }
  state.setHasInput(io::c_PICommunication, true);
  state.values[io::c_PICommunication] = extra & c_communicationBit ? 1.0f : 0.0f;
}

}  // namespace orka::tes2::net
