#pragma once
// The level content checksum: while a level loads, the loader sets the flag
// and starts the running CRC-32 at 0; texture readers add the bytes they load.
#include <cstdint>

namespace orka::tes2 {

extern bool gContentChecksumActive;
extern uint32_t gContentChecksum;

// Adds bytes to the running checksum while the flag is set.
void addToContentChecksum(const void* data, uint32_t length);

}  // namespace orka::tes2
