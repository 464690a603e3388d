// The process-memory figures of the statistics overlay, from /proc.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/Setup.h"

namespace orka::ks {

namespace {

// The KB value of a "Name:   1234 kB" line; false when the line is another.
bool readKb(const std::string& line, const char* name, uint32_t& out) {
  const size_t length = std::strlen(name);
  if (line.compare(0, length, name) != 0) return false;
  unsigned long long value = 0;
  if (std::sscanf(line.c_str() + length, " %llu", &value) != 1) return false;
  out = value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
  return true;
}

}  // namespace

void parseProcessStatus(const std::string& text, ProcessMemory& memory) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The committed address space stands for the page file.
    readKb(line, "VmRSS:", memory.workingSetKb) || readKb(line, "VmHWM:", memory.peakWorkingSetKb) ||
        readKb(line, "VmSize:", memory.pageFileKb) || readKb(line, "VmPeak:", memory.peakPageFileKb);
  }
}

ProcessMemory Setup::getProcessMemory() const {
  ProcessMemory memory;
  std::ifstream file("/proc/self/status");
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    parseProcessStatus(text.str(), memory);
  }
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) == 0)
    memory.pageFaults = static_cast<uint32_t>(usage.ru_minflt + usage.ru_majflt);
  return memory;
}

}  // namespace orka::ks
