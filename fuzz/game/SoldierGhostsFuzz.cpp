// Arbitrary bits read as ghost updates of a soldier, an item, a kit and a
// projectile: the first byte picks the kind of each datagram (two bits for
// datagram n, cycling), the second whether a datagram is read as a reset
// (bit n) and the third against the baseline (bit n); the rest are
// length-prefixed datagrams. Reads must not crash nor leave the stream's
// error set; the rings stay within 16 and the baseline cursor in its buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/net/BitStream.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/game/SoldierGhostsWorld.h"
#include "fuzz/net/DatagramFeed.h"

using namespace orka;

namespace {

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  fuzz::SoldierGhostsWorld made;
  fuzz::SoldierGhostsWorld* world = &made;
  if (!world->complete()) return 0;
  fuzz::ByteReader reader(data, size);
  const uint8_t kinds = reader.byte();
  const uint8_t resets = reader.byte();
  const uint8_t baselines = reader.byte();
  tes2::net::BaselineBuffer baseline;
  const std::string_view rest = reader.rest();
  uint32_t n = 0;
  for (const auto& datagram : fuzz::splitDatagrams(reinterpret_cast<const uint8_t*>(rest.data()), rest.size())) {
    tes2::net::BitStream stream(1500);
    const uint32_t at = n++ % 8;
    if (!stream.loadForReading(datagram.data(), static_cast<uint32_t>(datagram.size()))) continue;
    tes2::net::Networkable* face = world->networkables[(kinds >> (2 * (at % 4))) & 3];
    const bool reset = (resets >> at) & 1;
    const bool withBaseline = (baselines >> at) & 1;
    face->read(stream, static_cast<float>(n) * 33.0f, reset, withBaseline ? &baseline : nullptr);
    face->predict(static_cast<float>(n) * 33.0f + 50.0f);
    if (stream.hasError()) finding("stream error left set");
    // A soldier read that fails in its mask leaves the ring where it was.
    if (face->snapshotCount() > 16 || (face->hasRead() && face->snapshotCount() < 1))
      finding("snapshot count out of range");
    if (baseline.cursor > tes2::net::BaselineBuffer::c_cursorLimit) finding("baseline cursor beyond its buffer");
  }
  return 0;
}
