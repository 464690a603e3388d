#pragma once
// CRC-32 checksums (polynomial 0x04C11DB7 most-significant bit first, initial
// register and final xor 0xFFFFFFFF): of a memory buffer continuing an earlier
// checksum, of a stretch of a file opened through the file manager, and of a
// pair of 32-bit values. The table is built once, on first use.
#include <cstdint>
#include <string>

namespace orka::tes2::io {

namespace Crc32 {
// crc holds a finished checksum (0 for none yet); updating with A and then B
// gives the checksum of A followed by B. A length of 0 or less changes nothing.
void update(uint32_t& crc, const void* data, int32_t length);
}  // namespace Crc32

// The checksum of `length` bytes from `offset` of a file (length 0: to the
// end); a file shorter than that is checksummed to its end. False, with crc
// unchanged, when the file cannot be opened.
bool computeFileCrc(const std::string& path, uint32_t& crc, uint16_t offset, uint16_t length);

// The checksum of the eight little-endian bytes of two values.
uint32_t crc32OfPair(uint32_t first, uint32_t second);

}  // namespace orka::tes2::io
