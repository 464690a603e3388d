#include "platform/sys/MemoryStatus.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace orka::platform {

namespace {

// "MemAvailable:" from /proc/meminfo in bytes, or 0 when absent.
uint64_t memAvailableBytes() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  uint64_t bytes = 0;
  while (std::fgets(line, sizeof(line), f)) {
    unsigned long long kb = 0;
    if (std::strncmp(line, "MemAvailable:", 13) == 0 && std::sscanf(line + 13, "%llu", &kb) == 1) {
      bytes = static_cast<uint64_t>(kb) * 1024;
      break;
    }
  }
  std::fclose(f);
  return bytes;
}

}  // namespace

bool memoryStatus(MemoryStatus& status) {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return false;
  uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  status.totalPhysical = static_cast<uint64_t>(info.totalram) * unit;
  uint64_t available = memAvailableBytes();
  if (available == 0) available = static_cast<uint64_t>(info.freeram + info.bufferram) * unit;
  if (available > status.totalPhysical) available = status.totalPhysical;
  status.availablePhysical = available;
  status.totalSwap = static_cast<uint64_t>(info.totalswap) * unit;
  status.availableSwap = static_cast<uint64_t>(info.freeswap) * unit;
  status.memoryLoad =
      status.totalPhysical
          ? static_cast<uint32_t>(100 - available * 100 / status.totalPhysical)
          : 0;
  // The process's address space: its limit when set, else the 47-bit user space.
  rlimit limit{};
  uint64_t space = uint64_t{1} << 47;
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    space = static_cast<uint64_t>(limit.rlim_cur);
  status.totalVirtual = space;
  status.availableVirtual = space;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long long pages = 0;
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (std::fscanf(f, "%llu", &pages) == 1 && pageSize > 0) {
      uint64_t used = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
      status.availableVirtual = used < space ? space - used : 0;
    }
    std::fclose(f);
  }
  return true;
}

}  // namespace orka::platform
