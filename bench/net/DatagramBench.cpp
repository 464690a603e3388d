// Loopback datagrams: 100,000 datagrams of 512 bytes sent and received one by
// one through DatagramSocket::send/receiveFrom, against raw sendto/recvfrom on
// descriptors doing the same. Prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/common/RatioReport.h"
#include "bench/common/RawUdp.h"
#include "engine/net/SocketSystem.h"

namespace {

using orka::bench::rawSocket;
using orka::bench::waitFor;

using namespace orka::tes2::net;
namespace wsa = orka::platform::wsa;

constexpr int c_datagrams = 100000;
constexpr int c_size = 512;

void BM_DatagramSocket(benchmark::State& state) {
  SocketSystem system;
  if (!system.startup()) std::abort();
  auto receiver = system.createBound("127.0.0.1:0", false);
  if (!receiver) std::abort();
  wsa::SockAddrIn local;
  wsa::getSocketName(receiver->getHandle(), local);
  auto sender = system.createConnected("127.0.0.1:" + std::to_string(wsa::netToHost16(local.port)), false);
  if (!sender) std::abort();
  std::vector<char> out(c_size, 'd'), in(2048);
  for (auto _ : state) {
    for (int i = 0; i < c_datagrams; ++i) {
      sender->send(out.data(), c_size);
      while (receiver->receiveFrom(in.data(), static_cast<int>(in.size())) != c_size) waitFor(receiver->getHandle());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_datagrams);
  receiver.reset();
  sender.reset();
  system.cleanup();
}
BENCHMARK(BM_DatagramSocket)->Unit(benchmark::kMillisecond);

void BM_RawSendtoRecvfrom(benchmark::State& state) {
  sockaddr_in receiverAddress, senderAddress;
  int receiver = rawSocket(receiverAddress);
  int sender = rawSocket(senderAddress);
  std::vector<char> out(c_size, 'd'), in(2048);
  for (auto _ : state) {
    for (int i = 0; i < c_datagrams; ++i) {
      ::sendto(sender, out.data(), c_size, 0, reinterpret_cast<sockaddr*>(&receiverAddress), sizeof receiverAddress);
      sockaddr_in from;
      socklen_t length = sizeof from;
      while (::recvfrom(receiver, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &length) != c_size)
        waitFor(receiver);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_datagrams);
  ::close(receiver);
  ::close(sender);
}
BENCHMARK(BM_RawSendtoRecvfrom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_DatagramSocket", "DatagramSocket", "Raw", "raw sendto/recvfrom",
                                orka::bench::itemsPerSecond("datagrams/s"));
  return 0;
}
