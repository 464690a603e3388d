#pragma once
// The engine clock: seconds since the io module (or the game start) last
// called initSystemTime, read from the high-resolution counter.

namespace orka::tes2::io {

void initSystemTime();
double getSystemTime();

// Replaces the counter with another time source (tests drive the clock by
// hand); null goes back to the counter. The source gives seconds directly.
using SystemTimeSource = double (*)();
void setSystemTimeSource(SystemTimeSource source);

}  // namespace orka::tes2::io
