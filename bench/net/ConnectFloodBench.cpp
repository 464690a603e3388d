// The connect path under a flood: 64 sockets of one address each send a
// connect request that is never confirmed (84 bytes), and one server update
// reads and answers them all (the waiting table, the address's cap, the
// accept). Beside it, the same 64 datagrams read with plain recvfrom. Prints
// both rates in requests a second and their ratio: the cost a request adds
// to the plain socket read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/common/RatioReport.h"
#include "bench/common/RawUdp.h"
#include "engine/core/ByteOrder.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"

namespace {

using orka::bench::rawSocket;
using orka::bench::waitFor;

using namespace orka::tes2;
using namespace orka::tes2::net;

constexpr int c_senders = 64;

std::vector<char> connectRequest() {
  std::vector<char> d(c_connectRequestSize, 0);
  d[0] = DgConnectRequest;
  d[6] = 1;
  putLE32(reinterpret_cast<uint8_t*>(d.data()) + 8, c_protocolNumber);
  putLE32(reinterpret_cast<uint8_t*>(d.data()) + 12, 1450);
  return d;
}

struct Senders {
  Senders() {
    for (int i = 0; i < c_senders; ++i) {
      sockaddr_in address;
      fds.push_back(rawSocket(address));
    }
  }
  ~Senders() {
    for (int fd : fds) ::close(fd);
  }
  void sendAll(const sockaddr_in& to, const std::vector<char>& d) {
    for (int fd : fds) ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  // The accepts are no part of the timed work.
  void drain() {
    char buffer[64];
    for (int fd : fds)
      while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
      }
  }
  std::vector<int> fds;
};

void BM_ConnectFloodNetServer(benchmark::State& state) {
  SocketSystem system;
  io::g_socketFactory = &system;
  auto* server = new NetServer();
  server->setVersionKey(1450);
  server->setMaxConnections(32);
  if (server->open("127.0.0.1", 0, false) != NsOk) std::abort();
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(server->boundPort());
  Senders senders;
  const std::vector<char> request = connectRequest();
  uint32_t id = 0;
  for (auto _ : state) {
    state.PauseTiming();
    senders.sendAll(to, request);
    const uint32_t target = server->datagramsReceived() + c_senders;
    state.ResumeTiming();
    while (server->datagramsReceived() < target) server->update(id);
    state.PauseTiming();
    senders.drain();
    state.ResumeTiming();
  }
  if (server->getConnectionCount() != 0) std::abort();
  state.SetItemsProcessed(int64_t(state.iterations()) * c_senders);
  server->close();
  server->release();
  io::g_socketFactory = nullptr;
}
BENCHMARK(BM_ConnectFloodNetServer)->Unit(benchmark::kMicrosecond);

void BM_ConnectFloodRawRead(benchmark::State& state) {
  sockaddr_in to;
  const int receiver = rawSocket(to);
  Senders senders;
  const std::vector<char> request = connectRequest();
  char buffer[c_maxDatagram];
  for (auto _ : state) {
    state.PauseTiming();
    senders.sendAll(to, request);
    state.ResumeTiming();
    for (int read = 0; read < c_senders;) {
      sockaddr_in source;
      socklen_t length = sizeof source;
      if (::recvfrom(receiver, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&source), &length) > 0)
        ++read;
      else
        waitFor(receiver);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_senders);
  ::close(receiver);
}
BENCHMARK(BM_ConnectFloodRawRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "NetServer", "NetServer's connect path", "RawRead", "plain recvfrom",
                                orka::bench::itemsPerSecond("requests/s"));
  return 0;
}
