// Loopback datagrams: 100,000 datagrams of 512 bytes sent and received one by
// one through DatagramSocket::send/receiveFrom, against raw sendto/recvfrom on
// descriptors doing the same. Prints both rates and their ratio.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "engine/net/SocketSystem.h"

namespace {

using namespace orka::tes2::net;
namespace wsa = orka::platform::wsa;

constexpr int c_datagrams = 100000;
constexpr int c_size = 512;

void waitFor(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) != 1) std::abort();  // loopback never takes that long
}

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

int rawSocket(sockaddr_in& address) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();
  return fd;
}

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
  benchmark::Initialize(&argc, argv);
  orka::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.measured > 0 && reporter.raw > 0)
    std::printf("DatagramSocket: %.0f datagrams/s, raw sendto/recvfrom: %.0f datagrams/s, ratio %.3f\n",
                reporter.measured, reporter.raw, reporter.measured / reporter.raw);
  benchmark::Shutdown();
  return 0;
}
