// A received payload as the game reads it: into a connection's read stream,
// its header, then the sections of the managers its mask names; and the
// same bytes through the bit stream's readers.
#include <cstdint>

#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static Connection connection;
  if (!connection.readStream().loadForReading(data, uint32_t(size))) return 0;
  if (connection.readHeader()) connection.readSections();

  BitStream& s = connection.readStream();
  s.setReadPosition(0);
  while (s.readPosition() < s.size()) {
    uint32_t before = s.readPosition();
    s.readRanged(3, 3 + (before % 1000));
    s.readSigned(before % 33);
    s.readUnitFloat(before % 33);
    s.readRelativeVec3(orka::tes2::Vec3(1, 2, 3), 0.01f);
    s.readSmallRelativeVec3(orka::tes2::Vec3(), 0.5f);
    if (s.readPosition() == before) break;
  }
  return 0;
}
