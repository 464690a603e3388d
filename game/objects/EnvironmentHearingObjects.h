#pragma once
// The game's answers to the environment sound's questions: which control
// objects are a vehicle's, and the flags of a seat.

namespace orka::ks {

// Makes the game's answers the ones the world asks (the game module's init).
void installEnvironmentHearingObjects();

}  // namespace orka::ks
