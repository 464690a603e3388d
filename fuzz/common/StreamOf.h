#pragma once
// A memory stream holding the fuzzer's bytes, read from its start; the caller
// releases it.
#include <cstdint>

#include "engine/io/MemoryStream.h"

namespace orka::fuzz {

inline tes2::io::IStream* streamOf(const uint8_t* data, size_t size) {
  auto* memory = new tes2::io::MemoryStream();
  memory->write(data, static_cast<uint32_t>(size));
  memory->seek(0, 0);
  return memory;
}

}  // namespace orka::fuzz
