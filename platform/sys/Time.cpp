#include "platform/sys/Time.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace orka::platform {

namespace {

constexpr uint64_t c_unitsPerSecond = 10000000;  // 100 ns

uint64_t toUnits(const timespec& t) {
  return static_cast<uint64_t>(t.tv_sec) * c_unitsPerSecond +
         static_cast<uint64_t>(t.tv_nsec) / 100;
}
uint64_t toUnits(const timeval& t) {
  return static_cast<uint64_t>(t.tv_sec) * c_unitsPerSecond + static_cast<uint64_t>(t.tv_usec) * 10;
}

// Wall-clock start of the process: the boot time plus its start in clock ticks.
uint64_t processStartUnits() {
  static const uint64_t s_start = []() -> uint64_t {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buffer[1024];
    size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // Field 22 (start time) follows the command name in parentheses.
    char* p = nullptr;
    for (char* c = buffer; *c; ++c)
      if (*c == ')') p = c;
    if (!p) return 0;
    int field = 2;
    unsigned long long startTicks = 0;
    for (char* c = p + 1; *c; ++c) {
      if (*c == ' ') {
        ++field;
        if (field == 22) {
          std::sscanf(c + 1, "%llu", &startTicks);
          break;
        }
      }
    }
    long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{}, sinceBoot{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    if (ticksPerSecond <= 0) return 0;
    uint64_t bootUnits = toUnits(now) - toUnits(sinceBoot);
    return bootUnits + startTicks * c_unitsPerSecond / static_cast<uint64_t>(ticksPerSecond);
  }();
  return s_start;
}

}  // namespace

int64_t queryCounter() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

int64_t counterFrequency() { return 1000000000LL; }

double counterSeconds() { return double(queryCounter()) / double(counterFrequency()); }

bool processTimes(CpuTimes& times) {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return false;
  times.creation = processStartUnits();
  times.kernel = toUnits(usage.ru_stime);
  times.user = toUnits(usage.ru_utime);
  return true;
}

bool threadTimes(CpuTimes& times) {
  rusage usage{};
  if (::getrusage(RUSAGE_THREAD, &usage) != 0) return false;
  times.creation = 0;
  times.kernel = toUnits(usage.ru_stime);
  times.user = toUnits(usage.ru_utime);
  return true;
}

bool threadTimes(ThreadHandle thread, CpuTimes& times) {
  if (pthread_equal(thread, ::pthread_self())) return threadTimes(times);
  // Another thread: its CPU clock gives user and kernel time together.
  clockid_t clock;
  if (::pthread_getcpuclockid(thread, &clock) != 0) return false;
  timespec t{};
  if (::clock_gettime(clock, &t) != 0) return false;
  times.creation = 0;
  times.kernel = 0;
  times.user = toUnits(t);
  return true;
}

}  // namespace orka::platform
