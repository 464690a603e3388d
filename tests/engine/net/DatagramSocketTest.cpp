#include <fcntl.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "NetTestSupport.h"
#include "engine/net/SocketError.h"

using namespace orka::tes2;
using namespace orka::tes2::test;
namespace wsa = orka::platform::wsa;

namespace {

// Reads every datagram waiting on a non-blocking socket; each carries its
// sequence number in four bytes.
void drain(net::DatagramSocket& socket, std::set<int>& numbers) {
  unsigned char buffer[16];
  for (int n; (n = socket.receiveFrom(buffer, sizeof buffer)) > 0;) {
    if (n == 4) numbers.insert(buffer[0] | buffer[1] << 8 | buffer[2] << 16 | buffer[3] << 24);
  }
}

}  // namespace

TEST_F(NetTest, ConnectedSocketReachesBoundOneAndTheAnswerComesBack) {
  auto server = system.createBound("127.0.0.1:0", false);
  ASSERT_TRUE(server);
  EXPECT_FALSE(server->isBlocking());
  auto client = system.createConnected(loopbackText(localPort(*server)), false);
  ASSERT_TRUE(client);
  EXPECT_FALSE(client->isBlocking());

  ASSERT_TRUE(client->send("hello", 5));
  ASSERT_TRUE(waitReadable(*server));
  char buffer[64];
  ASSERT_EQ(server->receiveFrom(buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  // The sender became the peer, so the answer goes back to it.
  net::AddressRecord peer = server->getPeerAddress();
  EXPECT_EQ(peer.length, 16);
  EXPECT_TRUE(server->sameHostAndPort(peer.address, loopbackRecord(localPort(*client)).address));

  ASSERT_TRUE(server->send("world!", 6));
  ASSERT_TRUE(waitReadable(*client));
  ASSERT_EQ(client->receive(buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), "world!");
  EXPECT_EQ(client->getSentCount(), 1u);
  EXPECT_EQ(server->getSentCount(), 1u);
  EXPECT_EQ(takeDebugOutput(), "");
}

TEST_F(NetTest, SimulatedLossDropsExactlyTheDrawsAboveThePassPercentage) {
  auto server = system.createBound("127.0.0.1:0", false);
  ASSERT_TRUE(server);
  auto client = system.createConnected(loopbackText(localPort(*server)), false);
  ASSERT_TRUE(client);
  client->setPacketLoss(0.3f);
  EXPECT_FLOAT_EQ(client->getPacketLoss(), 0.3f);

  constexpr int c_sends = 10000;
  std::srand(7);
  std::set<int> expected;
  for (int i = 0; i < c_sends; ++i) {
    if (std::rand() % 100 <= 70) expected.insert(i);
  }
  const int nextDraw = std::rand();
  EXPECT_NEAR(c_sends - static_cast<double>(expected.size()), 2900, 300);  // 29 of 100 draws drop

  std::srand(7);
  std::set<int> received;
  for (int i = 0; i < c_sends; ++i) {
    unsigned char payload[4] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8),
                                static_cast<unsigned char>(i >> 16), static_cast<unsigned char>(i >> 24)};
    ASSERT_TRUE(client->send(payload, 4));
    drain(*server, received);
  }
  EXPECT_EQ(std::rand(), nextDraw);  // one draw per send, no more
  for (int wait = 0; wait < 20 && received.size() < expected.size() && waitReadable(*server, 0.1f); ++wait)
    drain(*server, received);
  EXPECT_EQ(received, expected);
  EXPECT_EQ(client->getSentCount(), expected.size());
}

TEST_F(NetTest, NoLossDrawsNothingAndLossIsClamped) {
  auto server = system.createBound("127.0.0.1:0", false);
  auto client = system.createConnected(loopbackText(localPort(*server)), false);
  ASSERT_TRUE(server && client);

  struct Row {
    float loss;
    float readBack;
    bool draws;
  };
  for (Row row : {Row{0.0f, 0.0f, false}, Row{-0.5f, 0.0f, false}, Row{NAN, 0.0f, false},
                  Row{1.5f, 1.0f, true}}) {
    client->setPacketLoss(row.loss);
    EXPECT_FLOAT_EQ(client->getPacketLoss(), row.readBack) << row.loss;
    std::srand(7);
    uint32_t zeroDraws = 0;
    for (int i = 0; i < 200; ++i) zeroDraws += std::rand() % 100 == 0;
    const int after200 = std::rand();
    std::srand(7);
    const int first = std::rand();

    std::srand(7);
    const uint32_t before = client->getSentCount();
    for (int i = 0; i < 200; ++i) client->send("x", 1);
    // Pass percentage 0: only a draw of 0 lets a datagram through.
    EXPECT_EQ(std::rand(), row.draws ? after200 : first) << row.loss;
    EXPECT_EQ(client->getSentCount() - before, row.draws ? zeroDraws : 200u) << row.loss;
    std::set<int> ignored;
    drain(*server, ignored);
  }
}

TEST_F(NetTest, SendAndReceiveErrorsReachTheDebugOutput) {
  auto receiver = system.createBound("127.0.0.1:0", false);
  // A loopback source keeps any broadcast on the loopback device.
  auto sender = system.createBound("127.0.0.1:0", false);
  ASSERT_TRUE(receiver && sender);

  // Without the broadcast option the kernel refuses before anything is sent.
  sender->setPeerAddress({net::makeSocketAddress(0xffffffffu, localPort(*receiver))});
  EXPECT_TRUE(sender->send("x", 1));
  EXPECT_EQ(takeDebugOutput(), "WSAEACCES. Permission denied.\n");
  EXPECT_EQ(sender->getSentCount(), 1u);

  sender->setPeerAddress(loopbackRecord(localPort(*receiver)));
  std::vector<char> big(70000, 'b');
  EXPECT_TRUE(sender->send(big.data(), static_cast<int>(big.size())));
  EXPECT_EQ(takeDebugOutput(), "WSAEMSGSIZE\n");
  EXPECT_EQ(sender->getSentCount(), 2u);

  char buffer[8];
  EXPECT_EQ(receiver->receiveFrom(buffer, sizeof buffer), 0);
  EXPECT_EQ(receiver->receive(buffer, sizeof buffer), 0);
  EXPECT_EQ(takeDebugOutput(), "");  // nothing waiting is silent

  // A datagram longer than the buffer is an error and is not handed out cut;
  // the one behind it is read at once.
  EXPECT_TRUE(sender->send("0123456789", 10));
  EXPECT_TRUE(sender->send("next", 4));
  ASSERT_TRUE(waitReadable(*receiver));
  EXPECT_EQ(receiver->receiveFrom(buffer, sizeof buffer), net::DatagramSocket::c_dropped);
  EXPECT_EQ(takeDebugOutput(), "WSAEMSGSIZE\n");
  EXPECT_EQ(receiver->receiveFrom(buffer, sizeof buffer), 4);

  // A closed socket reports and still counts the send.
  sender->close();
  EXPECT_EQ(sender->getHandle(), wsa::InvalidSocket);
  EXPECT_TRUE(sender->send("x", 1));
  EXPECT_EQ(sender->getSentCount(), 5u);
  EXPECT_EQ(receiver->receive(nullptr, -1), 0);
  EXPECT_EQ(takeDebugOutput(), "WSAENOTSOCK\nWSAEINVAL\n");
}

TEST_F(NetTest, BroadcastChoosesTheDestinationUntilSwitchedOff) {
  auto receiver = system.createBound("127.0.0.1:0", false);
  auto sender = system.createBound("127.0.0.1:0", false);
  ASSERT_TRUE(receiver && sender);
  const uint16_t port = localPort(*receiver);
  sender->setPeerAddress(loopbackRecord(port));
  char buffer[8];

  // While broadcasting, send aims at 255.255.255.255. The option is taken back
  // at once, so the kernel refuses that send and no datagram leaves.
  const uint8_t off = 0;
  auto aimAtBroadcast = [&] {
    ASSERT_TRUE(sender->setBroadcast(port));
    ASSERT_EQ(wsa::setSocketOption(sender->getHandle(), wsa::SolSocket, wsa::SoBroadcast, &off, 1), 0);
    sender->send("b", 1);
    EXPECT_EQ(takeDebugOutput(), "WSAEACCES. Permission denied.\n");
  };
  auto reachesPeer = [&] {
    sender->send("p", 1);
    EXPECT_EQ(takeDebugOutput(), "");
    ASSERT_TRUE(waitReadable(*receiver));
    EXPECT_EQ(receiver->receiveFrom(buffer, sizeof buffer), 1);
  };

  aimAtBroadcast();
  ASSERT_TRUE(sender->setBroadcast(0));
  reachesPeer();
  aimAtBroadcast();
  sender->setPeerAddress(loopbackRecord(port));  // also ends broadcasting
  reachesPeer();

  // A socket that refuses the option leaves broadcasting off.
  sender->close();
  EXPECT_FALSE(sender->setBroadcast(port));
}

TEST_F(NetTest, PeerAddressCopiesOnlyTheRecordsLength) {
  net::DatagramSocket socket;
  ASSERT_TRUE(socket.open(false));
  net::AddressRecord peer = socket.getPeerAddress();
  EXPECT_EQ(peer.address.family, wsa::AfInet);
  EXPECT_EQ(peer.address.port, 0);

  net::AddressRecord partial = loopbackRecord(4000);
  partial.length = 4;  // family and port only
  socket.setPeerAddress(partial);
  peer = socket.getPeerAddress();
  EXPECT_EQ(wsa::netToHost16(peer.address.port), 4000);
  EXPECT_EQ(peer.address.address[0], 0);

  net::AddressRecord oversized = loopbackRecord(4001);
  oversized.length = 200;  // counts as 16
  peer = socket.setPeerAddress(oversized);
  EXPECT_TRUE(socket.sameHostAndPort(peer.address, loopbackRecord(4001).address));
  EXPECT_EQ(peer.length, 16);
}

TEST_F(NetTest, BlockingModeFollowsTheSwitch) {
  net::DatagramSocket socket;
  EXPECT_FALSE(socket.setBlocking(true));  // no handle: refused, flag kept
  EXPECT_FALSE(socket.isBlocking());
  ASSERT_TRUE(socket.open(true));
  EXPECT_TRUE(socket.isBlocking());
  EXPECT_EQ(::fcntl(socket.getHandle(), F_GETFL) & O_NONBLOCK, 0);
  ASSERT_TRUE(socket.setBlocking(false));
  EXPECT_FALSE(socket.isBlocking());
  EXPECT_NE(::fcntl(socket.getHandle(), F_GETFL) & O_NONBLOCK, 0);

  auto blocking = system.createBound("127.0.0.1:0", true);
  ASSERT_TRUE(blocking);
  EXPECT_TRUE(blocking->isBlocking());
}

TEST_F(NetTest, OpenBoundTakesDottedHostsAndHoldsAGivenPortAlone) {
  auto any = system.createBound(":0", false);
  ASSERT_TRUE(any);
  const std::string text = loopbackText(localPort(*any));
  any.reset();

  // A given port is held alone: a second socket of ours cannot bind it, nor
  // can another program's that asks for address reuse.
  auto first = system.createBound(text, false);
  ASSERT_TRUE(first);
  int reuse = -1;
  socklen_t length = sizeof reuse;
  ASSERT_EQ(::getsockopt(first->getHandle(), SOL_SOCKET, SO_REUSEADDR, &reuse, &length), 0);
  EXPECT_EQ(reuse, 0);
  EXPECT_FALSE(system.createBound(text, false));
  const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(other, 0);
  const int on = 1;
  ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(localPort(*first));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_NE(::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(other);

  for (const char* bad : {"localhost:0", "256.0.0.1:0", "1.2.3.4.5:0"}) {
    EXPECT_FALSE(system.createBound(bad, false)) << bad;
  }
  EXPECT_EQ(errorLog(), (std::vector<std::string>{"bad socket address localhost:0",
                                                  "bad socket address 256.0.0.1:0",
                                                  "bad socket address 1.2.3.4.5:0"}));
  // A dotted address that is not this machine's cannot be bound.
  EXPECT_FALSE(system.createBound("192.0.2.77:0", false));
  EXPECT_EQ(takeDebugOutput(), "");
}

TEST_F(NetTest, RunningOutOfDescriptorsIsLogged) {
  // The sanitizers' type checks need descriptors the first time they meet a
  // type: a socket's life and one error message meet them before the limit drops.
  EXPECT_TRUE(system.createUnbound());
  EXPECT_FALSE(system.createBound("nohost:0", false));
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit none = old;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  auto unbound = system.createUnbound();
  auto bound = system.createBound("127.0.0.1:0", false);
  auto connected = system.createConnected("127.0.0.1:9", false);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);

  EXPECT_FALSE(unbound);
  EXPECT_FALSE(bound);
  EXPECT_FALSE(connected);
  EXPECT_EQ(errorLog(), (std::vector<std::string>{"bad socket address nohost:0", "out of socket descs",
                                                  "out of socket descs", "out of socket descs"}));
}

static double s_reportClock = 0.0;

TEST_F(NetTest, ErrorReportsAreAtMostOneLineASecondForEachErrorWithACount) {
  net::setSocketErrorClock([] { return s_reportClock; });
  s_reportClock = 100.0;
  for (int i = 0; i < 1000; ++i) {
    wsa::setLastError(wsa::ConnectionRefused);
    net::reportSocketError();
  }
  wsa::setLastError(wsa::NotInitialised);
  net::reportSocketError();
  EXPECT_EQ(takeDebugOutput(), "WSAECONNREFUSED. No connection could be made\nWSA not initialized\n")
      << "another error has a line of its own";
  s_reportClock = 100.9;
  wsa::setLastError(wsa::ConnectionRefused);
  net::reportSocketError();
  EXPECT_EQ(takeDebugOutput(), "");
  s_reportClock = 101.0;
  net::reportSocketError();
  EXPECT_EQ(takeDebugOutput(), "WSAECONNREFUSED. No connection could be made (1000 more not shown)\n");
  s_reportClock = 103.0;
  net::reportSocketError();
  EXPECT_EQ(takeDebugOutput(), "WSAECONNREFUSED. No connection could be made\n");
}

TEST_F(NetTest, ErrorReportIsSilentOnlyForWouldBlockAndReset) {
  struct Row {
    int error;
    const char* output;
  } rows[] = {
      {wsa::WouldBlock, ""},
      {wsa::ConnectionReset, ""},
      {wsa::TooManySockets, "Unknown\n"},  // no text of its own
      {wsa::NotInitialised, "WSA not initialized\n"},
      {wsa::ConnectionRefused, "WSAECONNREFUSED. No connection could be made\n"},
      {0, "Unknown\n"},
  };
  for (const Row& row : rows) {
    wsa::setLastError(row.error);
    net::reportSocketError();
    EXPECT_EQ(takeDebugOutput(), row.output) << row.error;
  }
}
