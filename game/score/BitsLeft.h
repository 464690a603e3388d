#pragma once
// Room left in a bit stream, for the networkables that check it themselves.
#include <cstdint>

#include "engine/net/BitStream.h"

namespace orka::ks {

inline uint32_t bitsLeftToWrite(const tes2::net::BitStream& stream) {
  uint32_t limit = stream.capacity() * 8;
  if (stream.byteLimit() != 0 && stream.byteLimit() * 8 < limit) limit = stream.byteLimit() * 8;
  return stream.writePosition() < limit ? limit - stream.writePosition() : 0;
}

inline uint32_t bitsLeftToRead(const tes2::net::BitStream& stream) {
  return stream.readPosition() < stream.size() ? stream.size() - stream.readPosition() : 0;
}

}  // namespace orka::ks
