#pragma once
// Interval timer on the high-resolution counter, and the counter itself.
#include <cstdint>

namespace orka::tes2 {

// Reads the counter's ticks per second into the process-wide value.
void queryCounterFrequency();
int64_t getCounterFrequency();
int64_t readPerformanceCounter();

// Replaces the counter and its frequency (tests); null restores the system's.
using CounterFunction = int64_t (*)();
void setPerformanceCounterSource(CounterFunction counter, int64_t frequency);

// Each update measures the time since the previous one (or construction);
// a new timer already holds the interval of its own construction.
class HiResTimer {
 public:
  HiResTimer();
  void update();
  double getElapsedSeconds() const { return m_lastSeconds; }
  double getAccumulatedSeconds() const { return m_accumulatedSeconds; }
  double getSecondsPerTick() const { return m_secondsPerTick; }

 private:
  int64_t m_lastSample = 0;
  int64_t m_accumulatedTicks = 0;
  double m_lastSeconds = 0.0;
  double m_accumulatedSeconds = 0.0;
  double m_secondsPerTick = 0.0;
};

}  // namespace orka::tes2
