#pragma once
// A sample as the voice manager tells samples apart: the file with its mono,
// looped and streamed flags. Ordered by looped, mono, streamed, then name.
#include <cstdint>
#include <string>
#include <tuple>

namespace orka::tes2::sound {

struct SampleKey {
  std::string fileName;
  uint8_t mono = 0;
  uint8_t looped = 0;
  uint8_t streamed = 0;

  bool operator<(const SampleKey& o) const {
    // std::string compares its bytes as unsigned chars: byte order.
    return std::tie(looped, mono, streamed, fileName) < std::tie(o.looped, o.mono, o.streamed, o.fileName);
  }
  bool operator==(const SampleKey& o) const = default;
};

}  // namespace orka::tes2::sound
