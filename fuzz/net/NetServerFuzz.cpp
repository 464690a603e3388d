// Datagrams from a stranger to a fresh network server over loopback: the
// server reads each one, answers what it answers, and hands the game what
// it queued; nothing a datagram says may crash it.
#include <cstdint>

#include "engine/input/SocketFactory.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"

using namespace orka::tes2;
using namespace orka::tes2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static bool started = [] {
    io::createSocketFactory();
    return io::g_socketFactory->startup();
  }();
  if (!started) return 0;
  auto* server = new NetServer();
  server->setVersionKey(1450);
  server->setMaxConnections(4);
  if (server->open("127.0.0.1", 0, false) == NsOk) {
    auto sender = io::g_socketFactory->createConnected("127.0.0.1:" + std::to_string(server->boundPort()), false);
    uint32_t id = 0;
    uint8_t buffer[c_maxPayload];
    for (const auto& datagram : orka::fuzz::splitDatagrams(data, size)) {
      if (sender) sender->send(datagram.data(), int(datagram.size()));
      server->update(id);
      uint32_t length = 0;
      while (server->receive(id, buffer, sizeof buffer, length) != NsNothingToReceive) {
      }
      for (uint32_t c = 0; c < 4; ++c) {
        uint8_t note;
        while (server->popDeliveryNotification(c, note)) {
        }
        server->send(c, buffer, 32, 0);
      }
      server->flushAll();
    }
    // Drains the answers so the next input starts clean.
    uint8_t answer[c_maxDatagram];
    while (sender && sender->receiveFrom(answer, sizeof answer) > 0) {
    }
  }
  server->close();
  server->release();
  return 0;
}
