#pragma once
// Clocks: a high-resolution monotonic counter and CPU times.
#include <cstdint>

#include "platform/sys/Thread.h"

namespace orka::platform {

// Monotonic ticks and their number per second (nanoseconds: 1000000000).
int64_t queryCounter();
int64_t counterFrequency();
// The counter in seconds: one clock for events a report sets side by side.
double counterSeconds();

// CPU times in 100-nanosecond units; creation is the wall-clock start time in
// the same units since the Unix epoch (0 when unknown).
struct CpuTimes {
  uint64_t creation = 0;
  uint64_t kernel = 0;
  uint64_t user = 0;
};

bool processTimes(CpuTimes& times);
// Times of the calling thread, or of another thread of this process by handle.
bool threadTimes(CpuTimes& times);
bool threadTimes(ThreadHandle thread, CpuTimes& times);

}  // namespace orka::platform
