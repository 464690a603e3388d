// The game and player input steps of the main loop.
#include "app/Setup.h"
#include "engine/io/InputState.h"

namespace orka::ks {

void Setup::handleGameInput(tes2::io::GameInputState&) {}

void Setup::handlePlayerInput(tes2::io::PlayerInputState&, int32_t) {}

}  // namespace orka::ks
