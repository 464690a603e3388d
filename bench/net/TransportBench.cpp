// Game payloads over loopback: 100,000 payloads of 200 bytes from a
// NetClient to a NetServer (each read by the server before the next is
// sent, a short answer every 16 that carries the acknowledgements), against
// two raw UDP sockets doing the same. Prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/common/RatioReport.h"
#include "bench/common/RawUdp.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"

namespace {

using orka::bench::exchange;
using orka::bench::rawSocket;

using namespace orka::tes2;
using namespace orka::tes2::net;

constexpr int c_payloads = 100000;
constexpr int c_size = 200;
constexpr int c_answerEvery = 16;

void BM_NetClientToServer(benchmark::State& state) {
  SocketSystem system;
  io::g_socketFactory = &system;
  auto* server = new NetServer();
  server->setVersionKey(1450);
  if (server->open("127.0.0.1", 0, false) != NsOk) std::abort();
  auto* client = new NetClient();
  client->setVersionKey(1450);
  if (client->init(false) != NsOk) std::abort();
  uint32_t id = 0, length = 0;
  std::vector<uint8_t> out(c_size, 'd'), in(c_maxPayload);
  int32_t result = NsConnectPending;
  while (result == NsConnectPending) {
    result = client->connect("127.0.0.1", server->boundPort(), false, "", 3000, "");
    server->update(id);
  }
  if (result != NsOk) std::abort();
  while (server->receive(id, in.data(), c_maxPayload, length) != NsNewConnection) server->update(id);
  for (auto _ : state) {
    for (int i = 0; i < c_payloads; ++i) {
      if (client->send(out.data(), c_size, 0) != NsOk || client->flush() != NsOk) std::abort();
      for (;;) {
        server->update(id);
        if (server->receive(id, in.data(), c_maxPayload, length) == NsOk) break;
      }
      if (i % c_answerEvery == c_answerEvery - 1) {
        server->send(id, out.data(), 1, 0);
        server->flush(id);
        while (client->update() != NsOk) {
        }
        client->receive(in.data(), c_maxPayload, length);
        for (uint8_t note; client->popDeliveryNotification(note);) {
        }
      }
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_payloads);
  client->shutdown();
  client->release();
  server->close();
  server->release();
  io::g_socketFactory = nullptr;
}
BENCHMARK(BM_NetClientToServer)->Unit(benchmark::kMillisecond);

void BM_RawUdpSockets(benchmark::State& state) {
  sockaddr_in serverAddress, clientAddress;
  int server = rawSocket(serverAddress);
  int client = rawSocket(clientAddress);
  std::vector<char> out(c_size, 'd'), in(2048);
  for (auto _ : state) {
    for (int i = 0; i < c_payloads; ++i) {
      exchange(client, serverAddress, server, out, c_size, in);
      if (i % c_answerEvery == c_answerEvery - 1) exchange(server, clientAddress, client, out, 1, in);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_payloads);
  ::close(server);
  ::close(client);
}
BENCHMARK(BM_RawUdpSockets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "NetClient", "NetClient/NetServer", "Raw", "raw UDP sockets",
                                orka::bench::itemsPerSecond("payloads/s"));
  return 0;
}
