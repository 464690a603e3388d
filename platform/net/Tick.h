#pragma once
// The system tick: milliseconds in 32 bits, wrapping about every 49.7 days.
// Timers that compare ticks must expect the wrap. Tests put a clock of their
// own in place of the monotonic one.
#include <cstdint>

namespace orka::platform {

using TickSource = uint32_t (*)();

// Milliseconds of CLOCK_MONOTONIC, or of the installed source.
uint32_t tickCount();
// Installs a source and answers the previous one; null restores the monotonic clock.
TickSource setTickSource(TickSource source);

}  // namespace orka::platform
