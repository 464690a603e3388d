#include "platform/sys/Cpuid.h"

#include <time.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ORKA_HAS_CPUID 1
#endif

namespace orka::platform {

namespace {

struct Regs {
  uint32_t a = 0, b = 0, c = 0, d = 0;
};

bool query(uint32_t leaf, Regs& r) {
#ifdef ORKA_HAS_CPUID
  // __get_cpuid compares the leaf with the highest one of its range.
  return __get_cpuid(leaf, &r.a, &r.b, &r.c, &r.d) != 0;
#else
  (void)leaf;
  (void)r;
  return false;
#endif
}

}  // namespace

uint32_t cpuidA(uint32_t leaf) {
  Regs r;
  return query(leaf, r) ? r.a : 0;
}

uint32_t cpuidD(uint32_t leaf) {
  Regs r;
  return query(leaf, r) ? r.d : 0;
}

uint32_t cpuidVendor(uint32_t leaf, char text[12]) {
  Regs r;
  if (!query(leaf, r)) return 0;
  std::memcpy(text, &r.b, 4);
  std::memcpy(text + 4, &r.d, 4);
  std::memcpy(text + 8, &r.c, 4);
  return r.a;
}

uint32_t cpuidBrand(uint32_t leaf, char text[16]) {
  Regs r;
  if (!query(leaf, r)) return 0;
  std::memcpy(text, &r.a, 4);
  std::memcpy(text + 4, &r.b, 4);
  std::memcpy(text + 8, &r.c, 4);
  std::memcpy(text + 12, &r.d, 4);
  return r.a;
}

uint64_t readTimeStamp() {
#ifdef ORKA_HAS_CPUID
  cpuidA(0);
  uint64_t stamp = __rdtsc();
  cpuidA(0);
  return stamp;
#else
  return 0;
#endif
}

uint32_t millisecondClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace orka::platform
