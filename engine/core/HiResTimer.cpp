#include "engine/core/HiResTimer.h"

#include "platform/sys/Time.h"

namespace orka::tes2 {

namespace {
CounterFunction s_counter = nullptr;
int64_t s_sourceFrequency = 0;
int64_t s_frequency = 0;
}  // namespace

void queryCounterFrequency() {
  s_frequency = s_counter ? s_sourceFrequency : platform::counterFrequency();
}

int64_t getCounterFrequency() { return s_frequency; }

int64_t readPerformanceCounter() {
  return s_counter ? s_counter() : platform::queryCounter();
}

void setPerformanceCounterSource(CounterFunction counter, int64_t frequency) {
  s_counter = counter;
  s_sourceFrequency = frequency;
  queryCounterFrequency();
}

HiResTimer::HiResTimer() {
  queryCounterFrequency();
  m_secondsPerTick = 1.0 / static_cast<double>(getCounterFrequency());
  m_lastSample = readPerformanceCounter();
  update();
}

void HiResTimer::update() {
  int64_t now = readPerformanceCounter();
  int64_t delta = now - m_lastSample;
  m_lastSample = now;
  m_accumulatedTicks += delta;
  m_lastSeconds = static_cast<double>(delta) * m_secondsPerTick;
  m_accumulatedSeconds = static_cast<double>(m_accumulatedTicks) * m_secondsPerTick;
}

}  // namespace orka::tes2
