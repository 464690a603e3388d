// Status queries as a stranger sends them, parsed by the query server with
// answers made from the input, replies sent to a loopback socket of ours.
// Input: the query text, then a zero byte, then one byte of clock step, then
// the text the answer callbacks write (cut into pieces as a host would).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "matchmaking/gamespy/QueryServer.h"
#include "platform/net/Socket.h"
#include "platform/net/Tick.h"

namespace gs = orka::matchmaking::gamespy;
namespace wsa = orka::platform::wsa;

namespace {

uint32_t g_now = 5000;
uint32_t fuzzTick() { return g_now; }

std::string g_answer;
size_t g_offset = 0;

// Writes the next up to size-1 bytes of the answer; an empty call after the end.
void answer(char* buffer, int size, void*) {
  if (g_offset >= g_answer.size()) {
    g_offset = 0;
    return;
  }
  const size_t n = std::min(g_answer.size() - g_offset, static_cast<size_t>(size - 1));
  std::memcpy(buffer, g_answer.data() + g_offset, n);
  buffer[n] = '\0';
  g_offset += n;
}

struct Setup {
  gs::QueryServer* server = nullptr;
  orka::platform::Socket sink;
  wsa::SockAddrIn sinkAddress;

  Setup() {
    orka::platform::setTickSource(&fuzzTick);
    gs::qr_init(&server, "127.0.0.1", 0, "kestalgame2", "k3Stal", &answer, &answer, &answer, &answer, nullptr);
    sink.create(orka::platform::Socket::Kind::Udp);
    sink.bind(orka::platform::NetAddress::loopback(0));
    sink.setNonBlocking(true);
    orka::platform::NetAddress bound;
    sink.localAddress(bound);
    sinkAddress.family = wsa::AfInet;
    sinkAddress.port = wsa::hostToNet16(bound.port);
    sinkAddress.address[0] = 127;
    sinkAddress.address[3] = 1;
  }

  void drain() {
    char buffer[2048];
    size_t length = 0;
    orka::platform::NetAddress from;
    while (sink.receiveFrom(buffer, sizeof buffer, from, length) == orka::platform::NetStatus::Ok) {
      if (length >= 1400) std::abort();  // a datagram the reply buffer cannot have made
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (!setup.server) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const size_t queryLength = std::find(text, text + size, '\0') - text;
  size_t at = queryLength + 1;
  if (at < size) g_now += static_cast<uint32_t>(data[at++]) * 97;
  g_answer.assign(at < size ? text + at : text, at < size ? size - at : 0);
  g_offset = 0;
  gs::QueryServer::parseQuery(setup.server, text, static_cast<int>(queryLength), setup.sinkAddress);
  setup.drain();
  return 0;
}
