#include "engine/net/SocketAddress.h"

#include <cstring>
#include <string_view>

#include "engine/core/CNumbers.h"

namespace orka::tes2::net {

namespace wsa = platform::wsa;

bool splitHostPort(const std::string& text, std::string& host, uint16_t& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    host = text;
    port = 0;
  } else {
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(cAtoi(std::string_view(text).substr(colon + 1)));
  }
  return true;
}

SocketAddress makeSocketAddress(uint32_t networkOrderAddress, uint16_t port) {
  SocketAddress address;
  address.family = wsa::AfInet;
  address.port = wsa::hostToNet16(port);
  std::memcpy(address.address, &networkOrderAddress, 4);
  return address;
}

int resolveAddress(const std::string& text, SocketAddress& out, std::vector<AddressRecord>* more) {
  std::string host;
  uint16_t port = 0;
  splitHostPort(text, host, port);
  uint32_t dotted = 0;
  if (wsa::parseInetAddress(host.c_str(), dotted)) {
    if (host.size() >= 16) return ResolveBadAddress;
    out = makeSocketAddress(dotted, port);
    return ResolveOk;
  }
  std::vector<uint32_t> addresses;
  if (!wsa::lookupHost(host, addresses) || addresses.empty()) {
    out = SocketAddress{};
    return ResolveHostNotFound;
  }
  out = makeSocketAddress(addresses[0], port);
  if (more) {
    for (size_t i = 1; i < addresses.size(); ++i) more->push_back({makeSocketAddress(addresses[i], port)});
  }
  return ResolveOk;
}

void addressToText(const SocketAddress& address, std::string& text) {
  const uint8_t* b = address.address;
  text = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
         std::to_string(b[3]) + ":" + std::to_string(wsa::netToHost16(address.port));
}

bool sameHost(const SocketAddress& a, const SocketAddress& b) {
  return std::memcmp(a.address, b.address, 4) == 0;
}

bool sameHostAndPort(const SocketAddress& a, const SocketAddress& b) {
  return sameHost(a, b) && a.port == b.port;
}

}  // namespace orka::tes2::net
