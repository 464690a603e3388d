// Datagrams from the server's own address to a connecting client over
// loopback: the first answers the connect request, the rest arrive while
// the client runs; nothing a datagram says may crash it.
#include <cstdint>

#include "engine/input/SocketFactory.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "platform/net/SocketApi.h"

using namespace orka::tes2;
using namespace orka::tes2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static bool started = [] {
    io::createSocketFactory();
    return io::g_socketFactory->startup();
  }();
  if (!started) return 0;
  auto fakeServer = io::g_socketFactory->createBound("127.0.0.1:0", false);
  if (!fakeServer) return 0;
  orka::platform::wsa::SockAddrIn self{};
  orka::platform::wsa::getSocketName(fakeServer->getHandle(), self);
  uint16_t port = orka::platform::wsa::netToHost16(self.port);

  auto* client = new NetClient();
  client->setVersionKey(1450);
  if (client->init(false) == NsOk) {
    auto datagrams = orka::fuzz::splitDatagrams(data, size);
    uint8_t request[c_maxDatagram];
    int32_t result = client->connect("127.0.0.1", port, false, "pw", 30, "key");
    if (result == NsConnectPending && fakeServer->receiveFrom(request, sizeof request) > 0) {
      // The client's address is now the fake server's peer.
      if (!datagrams.empty()) fakeServer->send(datagrams[0].data(), int(datagrams[0].size()));
      result = client->connect("127.0.0.1", port, false, "pw", 30, "key");
    }
    uint8_t buffer[c_maxPayload];
    for (size_t i = 1; result == NsOk && i < datagrams.size(); ++i) {
      fakeServer->send(datagrams[i].data(), int(datagrams[i].size()));
      for (int k = 0; k < 4 && client->update() != NsNothingToReceive; ++k) {
      }
      uint32_t length = 0;
      while (client->receive(buffer, sizeof buffer, length) != NsNothingToReceive) {
      }
      uint8_t note;
      while (client->popDeliveryNotification(note)) {
      }
      client->send(buffer, 16, 0);
      client->flush();
    }
  }
  client->shutdown();
  client->release();
  return 0;
}
