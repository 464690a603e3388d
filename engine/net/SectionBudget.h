#pragma once
// The step every stream manager's writePacket begins with: the section may
// grow the stream by at most `budget` bytes (0: no limit of its own), within
// the stream's own limit. The manager restores savedLimit when it is done.
#include <cstdint>

#include "engine/net/BitStream.h"

namespace orka::tes2::net {

struct SectionBudget {
  SectionBudget(BitStream& stream, int32_t budget) : startBytes(stream.sizeInBytes()), savedLimit(stream.byteLimit()) {
    if (budget > 0) {
      uint32_t limit = startBytes + uint32_t(budget);
      if (savedLimit != 0 && savedLimit < limit) limit = savedLimit;
      stream.setLimit(limit);
    }
  }
  const uint32_t startBytes;
  const uint32_t savedLimit;
};

}  // namespace orka::tes2::net
