#pragma once
// Packet rates and sizes per connection type, one row each.
#include <cstdint>

namespace orka::tes2::net {

enum ConnectionType : int32_t {
  CTConnecting = 0,
  CTModem28Kbps = 1,
  CTModem56Kbps = 2,
  CTCable128Kbps = 3,
  CTCable256Kbps = 4,
  CTLanT1 = 5,
  CTNumTypes = 6,
};

struct ConnectionRate {
  int32_t clientPacketsPerSecond;
  int32_t serverPacketsPerSecond;
  int32_t clientPacketBytes;
  int32_t serverPacketBytes;
  int32_t interpolationTimeMs;
  int32_t extrapolationTimeMs;
};

// The row of a type; false (out untouched) for a type outside 0..5.
bool connectionRate(int32_t type, ConnectionRate& out);

}  // namespace orka::tes2::net
