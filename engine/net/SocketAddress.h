#pragma once
// IPv4 socket addresses of the UDP layer: "host:port" texts, name resolution,
// the "a.b.c.d:port" form and comparisons.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/SocketApi.h"

namespace orka::tes2::net {

using SocketAddress = platform::wsa::SockAddrIn;

// A socket address with its length; lengths above 16 count as 16.
struct AddressRecord {
  SocketAddress address;
  uint8_t length = sizeof(SocketAddress);
};

enum ResolveResult : int { ResolveOk = 0, ResolveHostNotFound = 1, ResolveBadAddress = 2 };

// The port is what follows the last ':' read as atoi reads it (0 without a
// ':'), the host what precedes it (the whole text without one). True.
bool splitHostPort(const std::string& text, std::string& host, uint16_t& port);
// A dotted host shorter than 16 characters is used as it is (ResolveBadAddress
// for a longer one, the output untouched); any other host goes to the name
// lookup: ResolveHostNotFound zeroes the output; otherwise the first address
// with the port is the output and the further ones join `more` when given.
int resolveAddress(const std::string& text, SocketAddress& out, std::vector<AddressRecord>* more);
// "%d.%d.%d.%d:%d", the port in host order.
void addressToText(const SocketAddress& address, std::string& text);
bool sameHost(const SocketAddress& a, const SocketAddress& b);
bool sameHostAndPort(const SocketAddress& a, const SocketAddress& b);
SocketAddress makeSocketAddress(uint32_t networkOrderAddress, uint16_t port);

}  // namespace orka::tes2::net
