#include "engine/core/MemoryStatus.h"

#include "engine/core/StringUtil.h"
#include "platform/sys/MemoryStatus.h"

namespace orka::tes2 {

namespace {

bool systemPhysicalMemory(uint64_t& total, uint64_t& available) {
  platform::MemoryStatus status;
  if (!platform::memoryStatus(status)) return false;
  total = status.totalPhysical;
  available = status.availablePhysical;
  return true;
}

PhysicalMemoryFunction s_source = systemPhysicalMemory;
uint8_t s_debugFlags[c_memoryDebugFlagCount] = {};
MemoryStatus s_status;

void readPhysical() {
  uint64_t total = 0, available = 0;
  if (!s_source(total, available)) return;
  s_status.total = total;
  s_status.available = available;
  s_status.used = total >= available ? total - available : 0;
}

struct StaticReset {
  StaticReset() { resetMemoryStatus(); }
} s_staticReset;

// "%3.2fM (%dM %dk" of a byte value; a negative value keeps its sign on the
// megabytes and the fraction.
std::string megabytes(const char* label, int64_t value, bool withBytes) {
  uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
  int sign = value < 0 ? -1 : 1;
  double fraction = static_cast<double>(value) / 1048576.0;
  int whole = sign * static_cast<int>(magnitude >> 20);
  int kilo = static_cast<int>((magnitude >> 10) & 0x3ff);
  if (withBytes)
    return formatString("%s%3.2fM (%dM %dk %db)\n", label, fraction, whole, kilo,
                        static_cast<int>(magnitude & 0x3ff));
  return formatString("%s%3.2fM (%dM %dk)\n", label, fraction, whole, kilo);
}

}  // namespace

void resetMemoryStatus() {
  s_status = MemoryStatus();
  readPhysical();
  s_status.staticMemory = s_status.used;
}

const MemoryStatus& getSystemMemoryStatus() {
  readPhysical();
  int64_t other = static_cast<int64_t>(s_status.used) - static_cast<int64_t>(s_status.staticMemory);
  other -= s_status.newBytes;
  other -= s_status.orkaNewBytes;
  other -= s_status.smallNewBytes;
  other -= s_status.smallOrkaNewBytes;
  s_status.other = other;
  return s_status;
}

bool setMemoryDebugFlag(int index, bool on) {
  if (index < 0 || index >= c_memoryDebugFlagCount) return false;
  s_debugFlags[index] = on ? 1 : 0;
  return true;
}

bool getMemoryDebugFlag(int index) {
  return index >= 0 && index < c_memoryDebugFlagCount && s_debugFlags[index] != 0;
}

void setPhysicalMemorySource(PhysicalMemoryFunction function) {
  s_source = function ? function : systemPhysicalMemory;
}

std::string memoryInfoReport() {
  const MemoryStatus& s = getSystemMemoryStatus();
  auto v = [](uint64_t value) { return static_cast<int64_t>(value); };
  std::string out;
  out += megabytes("Used:      ", v(s.used), false);
  out += megabytes("Available: ", v(s.available), false);
  out += megabytes("Total:     ", v(s.total), false);
  out += "----------------------\n";
  out += megabytes("Static:                  ", v(s.staticMemory), false);
  out += megabytes("new allocated:           ", s.newBytes, true);
  out += megabytes("orka_new allocated:       ", s.orkaNewBytes, true);
  out += megabytes("small new allocated:      ", s.smallNewBytes, true);
  out += megabytes("small orka_new allocated: ", s.smallOrkaNewBytes, true);
  out += megabytes("Other allocated:          ", s.other, false);
  out += "--------------------------------\n";
  out += formatString("Num new allocations:           %u\n", s.newAllocations);
  out += formatString("Num new allocation calls:      %u\n", s.newCalls);
  out += formatString("Num orka_new allocations:      %u\n", s.orkaNewAllocations);
  out += formatString("Num orka_new allocation calls: %u\n", s.orkaNewCalls);
  out += "--------------------------------\n";
  out += formatString("Num new small allocations:           %u\n", s.smallNewAllocations);
  out += formatString("Num new small allocation calls:      %u\n", s.smallNewCalls);
  out += formatString("Num orka_new small allocations:      %u\n", s.smallOrkaNewAllocations);
  out += formatString("Num orka_new small allocation calls: %u\n", s.smallOrkaNewCalls);
  return out;
}

}  // namespace orka::tes2
