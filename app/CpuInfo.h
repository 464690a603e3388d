#pragma once
// Processor identification and speed, measured once per process.
#include <cstdint>

namespace orka::ks {

struct CpuInfo {
  bool detected = false;
  char vendor[13] = {};
  char name[49] = {};
  uint32_t features = 0;  // bits 23 MMX, 25 SSE, 26 SSE2, 31 3DNow
  uint32_t type = 0;
  uint32_t family = 0;
  uint32_t model = 0;
  uint32_t extendedFamily = 0;
  uint32_t mhz = 0;  // rounded
};

constexpr uint32_t c_cpuFeatureMmx = 1u << 23;
constexpr uint32_t c_cpuFeatureSse = 1u << 25;
constexpr uint32_t c_cpuFeatureSse2 = 1u << 26;
constexpr uint32_t c_cpuFeature3DNow = 1u << 31;

// The process-wide record, zero until detectCpu has run.
const CpuInfo& cpuInfo();
// Fills the record on the first call (half a second of busy waiting); later
// calls return at once. Always true.
bool detectCpu();
// The product name for the stored signature.
const char* getCpuName();
const char* cpuNameFor(uint32_t type, uint32_t family, uint32_t model, uint32_t extendedFamily);
// Rounds to the nearest marketing step of each hundred (0, 20, 33, 50, 60,
// 66, 80, 90, 100); a tie takes the upper step.
uint32_t roundCpuSpeed(uint32_t mhz);

// Seconds on the engine clock.
double getHighResolutionTime();
void sleepMilliseconds(uint32_t milliseconds);

}  // namespace orka::ks
