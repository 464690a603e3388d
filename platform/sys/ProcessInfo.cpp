#include "platform/sys/ProcessInfo.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/Thread.h"

namespace orka::platform {

namespace {

std::string taskPath(KernelThreadHandle thread, const char* leaf) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%u%s", static_cast<unsigned>(thread), leaf);
  return path;
}

// The fields of /proc/self/task/<tid>/stat after the command name, which may
// hold spaces and parentheses: they resume after the last ')'.
bool readTaskStat(KernelThreadHandle thread, std::string& fields) {
  FILE* file = std::fopen(taskPath(thread, "/stat").c_str(), "r");
  if (!file) return false;
  char line[1024];
  size_t n = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  line[n] = 0;
  const char* p = std::strrchr(line, ')');
  if (!p) return false;
  fields = p + 1;
  return true;
}

// utime and stime (fields 14 and 15), in clock ticks.
bool readTaskTimes(KernelThreadHandle thread, CpuTimes& times) {
  std::string fields;
  if (!readTaskStat(thread, fields)) return false;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(fields.c_str(), " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return false;
  long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return false;
  times.creation = 0;
  times.user = utime * 10000000ull / static_cast<uint64_t>(ticks);
  times.kernel = stime * 10000000ull / static_cast<uint64_t>(ticks);
  return true;
}

// A thread that has exited stays listed, as a zombie, until the kernel releases it.
bool taskIsLive(KernelThreadHandle thread) {
  std::string fields;
  char state = 0;
  if (!readTaskStat(thread, fields) || std::sscanf(fields.c_str(), " %c", &state) != 1) return false;
  return state != 'Z' && state != 'X' && state != 'x';
}

}  // namespace

KernelThreadHandle callingKernelThread() { return static_cast<KernelThreadHandle>(currentThreadId()); }

bool kernelThreadTimes(KernelThreadHandle thread, CpuTimes& times) {
  // The calling thread's own times are finer than the per-task figures.
  if (thread == c_callingThreadHandle || thread == callingKernelThread()) return threadTimes(times);
  return readTaskTimes(thread, times);
}

bool kernelThreadExitCode(KernelThreadHandle thread, uint32_t& exitCode) {
  if (thread != c_callingThreadHandle && thread != callingKernelThread() && !taskIsLive(thread)) return false;
  exitCode = c_threadStillActive;
  return true;
}

uint32_t processId() { return static_cast<uint32_t>(getpid()); }

bool computerName(std::string& name) {
  name.clear();
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
  name.assign(buffer, strnlen(buffer, c_maxComputerNameLength));
  return !name.empty();
}

}  // namespace orka::platform
