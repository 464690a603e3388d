#include "engine/io/IoClock.h"

#include <cstdint>
#include <ctime>

namespace orka::tes2::io {

namespace {

constexpr int64_t c_counterFrequency = 1000000000;  // nanoseconds

int64_t g_startCount = 0;
int64_t g_frequency = c_counterFrequency;
SystemTimeSource g_source = nullptr;

int64_t readCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * c_counterFrequency + now.tv_nsec;
}

}  // namespace

void initSystemTime() {
  g_startCount = readCounter();
  g_frequency = c_counterFrequency;
}

double getSystemTime() {
  if (g_source) return g_source();
  return static_cast<double>(readCounter() - g_startCount) / static_cast<double>(g_frequency);
}

void setSystemTimeSource(SystemTimeSource source) { g_source = source; }

}  // namespace orka::tes2::io
