// A remote console connection fed arbitrary bytes over loopback TCP: with
// the low bit of the first byte set the client logs in properly first, so
// that the bytes reach the request parser; otherwise they are the login.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/RemoteConsoleServer.h"
#include "engine/net/RemoteConsoleServices.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/net/Socket.h"

using namespace orka::tes2::net;
using orka::platform::NetAddress;
using orka::platform::Socket;

namespace {

class EchoService : public RemoteConsoleService {
 public:
  EchoService() : RemoteConsoleService("Echo") {}
  bool receive(const std::vector<std::string>&) override { return true; }
  bool request(const std::vector<std::string>& lines, std::vector<std::string>& out) override {
    out.insert(out.end(), lines.begin(), lines.end());
    return true;
  }
  bool collect(std::vector<std::string>&) override { return true; }
  bool update() override { return true; }
};

void pump(RemoteConsoleServer& server, Socket& client, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    server.step();
    uint8_t drain[4096];
    size_t got = 0;
    while (client.bytesAvailable() && client.receive(drain, sizeof drain, got) == orka::platform::NetStatus::Ok && got) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static EchoService echo;
  static ConsoleInfoService info(nullptr);
  static RemoteConsoleServer* server = [] {
    auto* s = new RemoteConsoleServer("127.0.0.1", 0, "admin", "secret");
    // Every input would otherwise lock the loopback address out.
    s->setLockout(1, 0);
    s->addService(&echo);
    s->addService(&info);
    s->step();
    return s;
  }();
  if (size < 1 || size > 65536) return 0;
  Socket client;
  if (!client.create(Socket::Kind::Tcp) || !client.connect(NetAddress::loopback(server->boundPort()))) return 0;
  uint8_t challenge[10] = {};
  for (int i = 0; i < 200 && client.bytesAvailable() < 10; ++i) {
    server->step();
    client.waitReadable(1);
  }
  if (client.receiveAll(challenge, 10, 100) != orka::platform::NetStatus::Ok) return 0;
  std::vector<uint8_t> bytes;
  if (data[0] & 1) {
    for (const char* text : {"admin", "secret"}) {
      const std::string t(text);
      const uint32_t n = uint32_t(t.size());
      for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(n >> (8 * i)));
      for (size_t i = 0; i < t.size(); ++i) bytes.push_back(uint8_t(t[i]) ^ challenge[i % 10]);
    }
  }
  bytes.insert(bytes.end(), data + 1, data + size);
  size_t at = 0;
  while (at < bytes.size()) {
    size_t sent = 0;
    if (client.send(bytes.data() + at, bytes.size() - at, sent) != orka::platform::NetStatus::Ok) break;
    at += sent;
    pump(*server, client, 1);
  }
  pump(*server, client, 4);
  client.close();
  pump(*server, client, 4);
  return 0;
}
