#pragma once
// Processor identification and the time-stamp counter. Every query checks that
// the processor has the leaf first, so an unknown leaf answers 0 instead of
// whatever the processor returns for its highest leaf. Off x86 all answer 0.
#include <cstdint>

namespace orka::platform {

// The A or D register of a leaf; 0 when the leaf is missing.
uint32_t cpuidA(uint32_t leaf);
uint32_t cpuidD(uint32_t leaf);
// Registers B, D, C of the leaf (the vendor text) into text; answers A.
// A missing leaf answers 0 and leaves text unchanged.
uint32_t cpuidVendor(uint32_t leaf, char text[12]);
// Registers A, B, C, D of the leaf (16 bytes of the brand text) into text;
// answers A. A missing leaf answers 0 and leaves text unchanged.
uint32_t cpuidBrand(uint32_t leaf, char text[16]);

// The time-stamp counter read between two serialising queries; 0 off x86.
uint64_t readTimeStamp();
// Milliseconds on a monotonic clock; wraps like a 32-bit timer.
uint32_t millisecondClock();

}  // namespace orka::platform
