#pragma once
// Wall-clock time within one AI update, read from a high-resolution counter
// that tests can replace.
#include <cstdint>

namespace orka::ks::ai {

class IHighResCounter {
 public:
  virtual ~IHighResCounter() = default;
  virtual int64_t count() = 0;
  // Counts per second.
  virtual int64_t frequency() = 0;
};

// The platform's monotonic counter.
IHighResCounter& systemCounter();

class AIStepTimer {
 public:
  explicit AIStepTimer(IHighResCounter& counter) : m_counter(counter) { restart(); }

  // Reads the counter and its frequency; elapsed counts from here.
  void restart() {
    m_start = m_counter.count();
    m_frequency = m_counter.frequency();
  }
  // Seconds since restart, with the frequency read then; 0 for a counter
  // that reports no frequency.
  double elapsed() const {
    if (m_frequency <= 0) return 0.0;
    return double(m_counter.count() - m_start) / double(m_frequency);
  }

 private:
  IHighResCounter& m_counter;
  int64_t m_start = 0;
  int64_t m_frequency = 1;
};

}  // namespace orka::ks::ai
