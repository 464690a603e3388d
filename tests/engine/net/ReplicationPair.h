#pragma once
// Moves one networkable update from a server object to its client copy
// through a real bit stream, and keeps the bits it took.
#include <cstdint>
#include <vector>

#include "engine/net/BitStream.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::net::test {

struct Update {
  bool written = false;
  uint32_t bits = 0;
  std::vector<uint8_t> bytes;
};

// A capture whose changes are dropped: the next one sees only what the test changes.
inline void settle(Networkable& n) {
  uint32_t mask = 0;
  n.capture(mask);
}

// Captures on the server side and writes what changed (or the given mask).
inline Update captureAndWrite(Networkable& server, uint32_t forcedMask = 0, uint32_t capacity = 256) {
  uint32_t mask = forcedMask;
  server.capture(mask);
  BitStream stream(capacity);
  Update u;
  u.written = server.write(stream, nullptr, mask, 2);
  u.bits = stream.writePosition();
  u.bytes.assign(stream.data(), stream.data() + stream.sizeInBytes());
  return u;
}

inline void deliver(const Update& u, Networkable& client, float timeMs = 0.0f) {
  BitStream stream(1500);
  stream.loadForReading(u.bytes.data(), static_cast<uint32_t>(u.bytes.size()));
  client.read(stream, timeMs, false, nullptr);
}

// Bit n of the update (0 is the first written).
inline uint32_t bitAt(const Update& u, uint32_t n) { return (u.bytes[n / 8] >> (n % 8)) & 1u; }
inline uint32_t bitsAt(const Update& u, uint32_t first, uint32_t count) {
  uint32_t v = 0;
  for (uint32_t i = 0; i < count; ++i) v |= bitAt(u, first + i) << i;
  return v;
}

}  // namespace orka::tes2::net::test
