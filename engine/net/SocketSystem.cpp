#include "engine/net/SocketSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/input/SocketFactory.h"

namespace orka::tes2::net {

namespace wsa = platform::wsa;

bool SocketSystem::startup() {
  wsa::StartInfo info;
  if (wsa::startup(wsa::makeVersion(1, 1), info) != 0) return false;
  if (info.version != wsa::makeVersion(1, 1)) {
    wsa::cleanup();
    return false;
  }
  return true;
}

void SocketSystem::cleanup() { wsa::cleanup(); }

void SocketSystem::getHostName(std::string& name) {
  char buffer[256] = {};
  if (wsa::getHostName(buffer, sizeof buffer) == wsa::SocketFailed) buffer[0] = '\0';
  name = buffer;
}

std::unique_ptr<DatagramSocket> SocketSystem::createConnected(const std::string& address, bool /*unused*/) {
  auto socket = std::make_unique<DatagramSocket>();
  SocketAddress peer;
  if (!address.empty() && socket->resolve(address, peer, nullptr) == ResolveOk && socket->openTo(peer))
    return socket;
  return nullptr;
}

std::unique_ptr<DatagramSocket> SocketSystem::createBound(const std::string& address, bool blocking) {
  auto socket = std::make_unique<DatagramSocket>();
  if (socket->openBound(address, blocking)) return socket;
  return nullptr;
}

std::unique_ptr<DatagramSocket> SocketSystem::createUnbound() {
  auto socket = std::make_unique<DatagramSocket>();
  if (socket->open(false)) return socket;
  return nullptr;
}

bool SocketSystem::reserved6() { return true; }
bool SocketSystem::reserved7() { return true; }

int SocketSystem::select(float timeout, std::span<DatagramSocket* const> sockets) {
  wsa::SocketSet readSet;
  int largest = -1;
  for (DatagramSocket* socket : sockets) {
    if (!socket) continue;
    wsa::setAdd(readSet, socket->getHandle());
    largest = std::max(largest, socket->getHandle());
  }
  // A negative or non-number timeout is refused by the wait; a huge one is
  // held to a day so the conversion stays in range.
  wsa::TimeValue limit{-1, 0};
  if (timeout >= 0.0f) {
    float held = std::min(timeout, 86400.0f);
    limit.seconds = static_cast<long>(held);
    limit.microseconds = static_cast<long>((held - static_cast<float>(limit.seconds)) * 1000000.0f);
  }
  return wsa::select(largest + 1, &readSet, &limit);
}

}  // namespace orka::tes2::net

namespace orka::tes2::io {

SocketFactory* createSocketFactory() {
  g_socketFactory = new (std::nothrow) net::SocketSystem();
  return g_socketFactory;
}

}  // namespace orka::tes2::io
