#pragma once
// Splits a fuzz input into datagrams: each is a length byte (0..255, scaled
// by the low bit of the next to reach the full 1472) followed by its bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orka::fuzz {

inline std::vector<std::vector<uint8_t>> splitDatagrams(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> out;
  size_t at = 0;
  while (at + 2 <= size && out.size() < 64) {
    size_t length = data[at] | size_t(data[at + 1] & 0x07) << 8;
    at += 2;
    if (length > size - at) length = size - at;
    out.emplace_back(data + at, data + at + length);
    at += length;
  }
  return out;
}

}  // namespace orka::fuzz
