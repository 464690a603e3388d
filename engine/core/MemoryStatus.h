#pragma once
// The memory status record: the machine's physical memory as the operating
// system reports it, and the memory in use when the program started. The
// allocation counters are kept for the report's layout; nothing counts them.
// Byte figures are 64-bit so that machines beyond 4 GB report correctly.
#include <cstdint>
#include <string>

namespace orka::tes2 {

struct MemoryStatus {
  uint64_t total = 0;
  uint64_t staticMemory = 0;  // in use when the program started
  uint64_t available = 0;
  uint64_t used = 0;          // total - available
  int64_t other = 0;          // used - static - the byte counters; negative once memory was freed
  uint32_t newBytes = 0, orkaNewBytes = 0, smallNewBytes = 0, smallOrkaNewBytes = 0;
  uint32_t newAllocations = 0, orkaNewAllocations = 0, smallNewAllocations = 0,
           smallOrkaNewAllocations = 0;
  uint32_t newCalls = 0, orkaNewCalls = 0, smallNewCalls = 0, smallOrkaNewCalls = 0;
};

// Clears the counters and takes the memory in use now as the static memory;
// runs before the program's entry.
void resetMemoryStatus();
// Refreshes total, available, used and other memory; the record is the global one.
const MemoryStatus& getSystemMemoryStatus();

// The `Memory.info` report.
std::string memoryInfoReport();

// One-byte memory-debugging flags: 24 is orkaNewEnableBounderyChecking, 25
// newEnableBounderyChecking. Nothing else reads them. An index outside the
// table is refused (false, nothing written).
constexpr int c_memoryDebugFlagCount = 32;
constexpr int c_orkaNewBoundaryFlag = 24;
constexpr int c_newBoundaryFlag = 25;
bool setMemoryDebugFlag(int index, bool on);
bool getMemoryDebugFlag(int index);

// Replaces the operating system's figures (tests); null restores them.
using PhysicalMemoryFunction = bool (*)(uint64_t& total, uint64_t& available);
void setPhysicalMemorySource(PhysicalMemoryFunction function);

}  // namespace orka::tes2
