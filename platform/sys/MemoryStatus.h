#pragma once
// Physical and virtual memory of the machine.
#include <cstdint>

namespace orka::platform {

struct MemoryStatus {
  uint32_t memoryLoad = 0;  // percent of physical memory in use
  uint64_t totalPhysical = 0;
  uint64_t availablePhysical = 0;
  uint64_t totalSwap = 0;
  uint64_t availableSwap = 0;
  uint64_t totalVirtual = 0;      // address space of the process
  uint64_t availableVirtual = 0;
};

// False when the figures cannot be read.
bool memoryStatus(MemoryStatus& status);

}  // namespace orka::platform
