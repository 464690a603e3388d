#pragma once
// A log line a peer can make the program say again and again (a malformed or
// oversized packet, a refused request): the first is logged, then at most one
// an interval, which says how many were left out since. Without it a flood
// from one address would grow the log without bound. Not thread-safe, like
// the rate limit it keeps: its owner locks when threads share it.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/net/RateLimit.h"

namespace orka::tes2::net {

class RepeatedLog {
 public:
  static constexpr double c_defaultSeconds = 10.0;
  explicit RepeatedLog(double seconds = c_defaultSeconds) : m_limit(1, seconds) {}

  // True when this occurrence is to be logged; `note` is then what the line
  // ends with: nothing, or " (N more not shown)" for those left out since.
  bool take(std::string& note) {
    return take(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(), note);
  }
  // The same at `now`, in seconds of any clock.
  bool take(double now, std::string& note) {
    if (!m_limit.allow(now)) return false;
    const uint64_t unshown = m_limit.takeUnreported();
    note = unshown > 0 ? " (" + std::to_string(unshown) + " more not shown)" : std::string();
    return true;
  }
  uint64_t leftOut() const { return m_limit.refused(); }

 private:
  RateLimit m_limit;
};

}  // namespace orka::tes2::net
