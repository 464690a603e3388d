#pragma once
// A millisecond clock on the performance counter, counted from its last restart.
#include <cstdint>

#include "platform/sys/Time.h"

namespace orka::tes2::net {

class NetClock {
 public:
  NetClock() { restart(); }
  void restart() { m_start = platform::queryCounter(); }
  uint32_t nowMs() const {
    int64_t ticks = platform::queryCounter() - m_start;
    return static_cast<uint32_t>(ticks * 1000 / platform::counterFrequency());
  }

 private:
  int64_t m_start = 0;
};

}  // namespace orka::tes2::net
