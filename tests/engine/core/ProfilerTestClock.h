#pragma once
// A profiler clock under the test's control: the counter and the CPU times
// change only when the test moves them.
#include <map>

#include "engine/core/Profiler.h"

namespace orka::tes2::testing {

class TestProfilerClock : public IProfilerClock {
 public:
  struct Times {
    uint64_t kernel = 0, user = 0;
    bool alive = true;
  };
  uint64_t now = 1000;
  uint64_t ticksPerSecond = 1000000;
  Times process;
  std::map<platform::KernelThreadHandle, Times> threads;
  // Added to the counter after each read, so that a sequence of calls takes time.
  uint64_t stepPerRead = 0;

  uint64_t counter() override {
    uint64_t value = now;
    now += stepPerRead;
    return value;
  }
  uint64_t frequency() override { return ticksPerSecond; }
  bool processTimes(uint64_t& kernel, uint64_t& user) override {
    kernel = process.kernel;
    user = process.user;
    return true;
  }
  bool threadTimes(platform::KernelThreadHandle thread, uint64_t& kernel, uint64_t& user) override {
    auto it = threads.find(thread);
    if (it == threads.end() || !it->second.alive) return false;
    kernel = it->second.kernel;
    user = it->second.user;
    return true;
  }
  bool threadStillRunning(platform::KernelThreadHandle thread) override {
    auto it = threads.find(thread);
    return it != threads.end() && it->second.alive;
  }
};

}  // namespace orka::tes2::testing
