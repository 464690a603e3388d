#include "platform/net/Tick.h"

#include <time.h>

#include <atomic>

namespace orka::platform {
namespace {

uint32_t monotonicTick() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Truncated to 32 bits on purpose: callers expect the wrap.
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

std::atomic<TickSource> g_source{&monotonicTick};

}  // namespace

uint32_t tickCount() { return g_source.load()(); }

TickSource setTickSource(TickSource source) {
  TickSource previous = g_source.exchange(source ? source : &monotonicTick);
  return previous == &monotonicTick ? nullptr : previous;
}

}  // namespace orka::platform
