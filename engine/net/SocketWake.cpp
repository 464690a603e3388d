#include "engine/net/SocketWake.h"

#include <cstring>

#include "engine/net/DatagramSocket.h"

namespace orka::tes2::net {

void wakeSocket(const DatagramSocket& socket) {
  SocketAddress self{};
  if (platform::wsa::getSocketName(socket.getHandle(), self) != 0) return;
  const uint8_t any[4] = {0, 0, 0, 0};
  if (std::memcmp(self.address, any, 4) == 0) {
    const uint8_t loopback[4] = {127, 0, 0, 1};
    std::memcpy(self.address, loopback, 4);
  }
  DatagramSocket waker;
  if (waker.openTo(self)) {
    const uint8_t nudge = 0;
    waker.send(&nudge, 1);
  }
}

}  // namespace orka::tes2::net
