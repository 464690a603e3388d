#include "platform/sys/ProcessInfo.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace orka::platform {

namespace {

uint64_t toHundredNs(const timeval& t) {
  return static_cast<uint64_t>(t.tv_sec) * 10000000ull + static_cast<uint64_t>(t.tv_usec) * 10ull;
}

std::string taskPath(ThreadHandle thread, const char* leaf) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%u%s", static_cast<unsigned>(thread), leaf);
  return path;
}

// utime and stime (fields 14 and 15) of /proc/self/task/<tid>/stat, in clock ticks.
bool readTaskTimes(ThreadHandle thread, uint64_t& kernel, uint64_t& user) {
  FILE* file = std::fopen(taskPath(thread, "/stat").c_str(), "r");
  if (!file) return false;
  char line[1024];
  size_t n = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  line[n] = 0;
  // The command name may hold spaces and parentheses: fields resume after the last ')'.
  const char* p = std::strrchr(line, ')');
  if (!p) return false;
  unsigned long long utime = 0, stime = 0;
  // Fields 3 to 13 are skipped.
  if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return false;
  long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return false;
  user = utime * 10000000ull / static_cast<uint64_t>(ticks);
  kernel = stime * 10000000ull / static_cast<uint64_t>(ticks);
  return true;
}

}  // namespace

int64_t readHighResCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000ll + now.tv_nsec;
}

int64_t getHighResFrequency() { return 1000000000ll; }

bool getProcessCpuTimes(uint64_t& kernel, uint64_t& user) {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return false;
  kernel = toHundredNs(usage.ru_stime);
  user = toHundredNs(usage.ru_utime);
  return true;
}

bool getThreadCpuTimes(ThreadHandle thread, uint64_t& kernel, uint64_t& user) {
  if (thread == c_currentThreadHandle || thread == getCallingThreadId()) {
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) != 0) return false;
    kernel = toHundredNs(usage.ru_stime);
    user = toHundredNs(usage.ru_utime);
    return true;
  }
  return readTaskTimes(thread, kernel, user);
}

bool getThreadExitCode(ThreadHandle thread, uint32_t& exitCode) {
  if (thread != c_currentThreadHandle && access(taskPath(thread, "").c_str(), F_OK) != 0) return false;
  exitCode = c_threadStillActive;
  return true;
}

uint32_t getCallingThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

bool getPhysicalMemory(uint64_t& total, uint64_t& available) {
  FILE* file = std::fopen("/proc/meminfo", "r");
  if (!file) return false;
  char line[256];
  bool haveTotal = false, haveAvailable = false;
  while (std::fgets(line, sizeof line, file)) {
    unsigned long long kb = 0;
    if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1) {
      total = kb * 1024ull;
      haveTotal = true;
    } else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
      available = kb * 1024ull;
      haveAvailable = true;
    }
  }
  std::fclose(file);
  return haveTotal && haveAvailable;
}

}  // namespace orka::platform
