#pragma once
// At most `count` events in each window of `seconds`; the rest are refused
// and counted. Times are seconds of any clock; a clock that steps back starts
// a new window. Not thread-safe: its owner locks when threads share it.
#include <cstdint>

namespace orka::tes2::net {

class RateLimit {
 public:
  RateLimit(uint32_t count, double seconds) : m_count(count), m_seconds(seconds) {}

  // True when the event at `now` is within the limit.
  bool allow(double now) {
    if (!m_started || now < m_windowStart || now - m_windowStart >= m_seconds) {
      m_started = true;
      m_windowStart = now;
      m_used = 0;
      m_refusedInWindow = 0;
    }
    if (m_used < m_count) {
      ++m_used;
      return true;
    }
    ++m_refusedInWindow;
    ++m_refused;
    ++m_unreported;
    return false;
  }
  // Refused in the current window: 1 for the first refusal, so a caller can
  // say so once a window.
  uint32_t refusedInWindow() const { return m_refusedInWindow; }
  uint64_t refused() const { return m_refused; }
  // The refusals since the last call, for a report that counts what it did not show.
  uint64_t takeUnreported() {
    const uint64_t n = m_unreported;
    m_unreported = 0;
    return n;
  }

 private:
  uint32_t m_count;
  double m_seconds;
  bool m_started = false;
  double m_windowStart = 0.0;
  uint32_t m_used = 0;
  uint32_t m_refusedInWindow = 0;
  uint64_t m_refused = 0;
  uint64_t m_unreported = 0;
};

}  // namespace orka::tes2::net
