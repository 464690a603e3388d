// "host:port" texts as a server address setting or a server list gives them:
// split, resolved (names through a stand-in lookup, never the network) and
// bound as the UDP layer would. A resolved address must read back the same
// through its text.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/DatagramSocket.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2::net;
namespace wsa = orka::platform::wsa;

namespace {

// Every name resolves to two addresses made from its length, so both paths run.
bool lookup(const std::string& name, std::vector<uint32_t>& addresses) {
  if (name.size() % 3 == 0) return false;
  addresses = {0x0100007fu, static_cast<uint32_t>(name.size()) << 24 | 10u};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static bool started = [] {
    wsa::StartInfo info;
    wsa::setHostLookup(&lookup);
    return wsa::startup(wsa::makeVersion(1, 1), info) == 0;
  }();
  if (!started) __builtin_trap();
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string host;
  uint16_t port = 0;
  splitHostPort(text, host, port);
  uint32_t ip = 0;
  wsa::parseInetAddress(host.c_str(), ip);

  SocketAddress address;
  std::vector<AddressRecord> more;
  if (resolveAddress(text, address, &more) == ResolveOk) {
    std::string back;
    addressToText(address, back);
    SocketAddress again;
    if (resolveAddress(back, again, nullptr) != ResolveOk || !sameHostAndPort(address, again)) __builtin_trap();
  }
  // Binding touches only loopback or unbindable addresses; port 0 keeps it free.
  if (host.rfind("127.", 0) == 0) {
    DatagramSocket socket;
    socket.openBound(host + ":0", false);
  }
  return 0;
}
