#include "platform/net/SocketApi.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

using namespace orka::platform;

namespace {

std::string dotted(uint32_t networkOrder) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &networkOrder, text, sizeof text);
  return text;
}

wsa::SockAddrIn loopback(uint16_t port) {
  wsa::SockAddrIn a;
  a.family = wsa::AfInet;
  a.port = wsa::hostToNet16(port);
  a.address[0] = 127;
  a.address[3] = 1;
  return a;
}

// The socket layer started for one test.
class SocketApi : public ::testing::Test {
 protected:
  void SetUp() override {
    wsa::StartInfo info;
    ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  }
  void TearDown() override { EXPECT_EQ(wsa::cleanup(), 0); }

  wsa::SocketHandle boundLoopback(uint16_t& port) {
    wsa::SocketHandle h = wsa::openSocket(wsa::AfInet, wsa::SockDgram, wsa::IpProtoUdp);
    EXPECT_NE(h, wsa::InvalidSocket);
    EXPECT_EQ(wsa::bindSocket(h, loopback(0)), 0);
    wsa::SockAddrIn local;
    EXPECT_EQ(wsa::getSocketName(h, local), 0);
    port = wsa::netToHost16(local.port);
    return h;
  }
};

}  // namespace

TEST(SocketApiStart, VersionsAndTheNeedToStart) {
  wsa::StartInfo info;
  EXPECT_EQ(wsa::openSocket(wsa::AfInet, wsa::SockDgram, 0), wsa::InvalidSocket);
  EXPECT_EQ(wsa::lastError(), wsa::NotInitialised);
  EXPECT_EQ(wsa::cleanup(), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::NotInitialised);
  char name[256];
  EXPECT_EQ(wsa::getHostName(name, sizeof name), wsa::SocketFailed);

  EXPECT_EQ(wsa::startup(wsa::makeVersion(1, 0), info), wsa::VersionNotSupported);
  ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  EXPECT_EQ(info.version, 0x0101);
  ASSERT_EQ(wsa::startup(wsa::makeVersion(2, 2), info), 0);
  EXPECT_EQ(info.version, 0x0202);
  EXPECT_EQ(wsa::cleanup(), 0);
  EXPECT_EQ(wsa::cleanup(), 0);  // each start is undone once
  EXPECT_EQ(wsa::cleanup(), wsa::SocketFailed);
}

TEST(SocketApiAddress, DottedAddressRules) {
  struct Row {
    const char* text;
    const char* address;  // null: refused
  } rows[] = {
      {"127.0.0.1", "127.0.0.1"},     {"10.1", "10.0.0.1"},           {"10.1.2", "10.1.0.2"},
      {"0x7f.0.0.1", "127.0.0.1"},    {"010.0.0.1", "8.0.0.1"},       {"4294967295", "255.255.255.255"},
      {"1.2.3.4 tail", "1.2.3.4"},    {"1.2.3.4\t", "1.2.3.4"},       {"1.65535", "1.0.255.255"},
      {"1.2.3.4x", nullptr},          {"", nullptr},                  {"1.2.3.4.5", nullptr},
      {"256.1.1.1", nullptr},         {"1.2.3.", nullptr},            {"09.1.1.1", nullptr},
      {" 1.2.3.4", nullptr},          {"0x", nullptr},                {"1.16777216", nullptr},
      {"4294967296", nullptr},        {"localhost", nullptr},         {"1..2", nullptr},
  };
  for (const Row& row : rows) {
    uint32_t ip = 0xdeadbeef;
    bool ok = wsa::parseInetAddress(row.text, ip);
    EXPECT_EQ(ok, row.address != nullptr) << row.text;
    if (ok && row.address) {
      EXPECT_EQ(dotted(ip), row.address) << row.text;
    }
  }
}

TEST(SocketApiAddress, SetsKeepDistinctHandlesUpToSixtyFour) {
  wsa::SocketSet set;
  for (int i = 0; i < 100; ++i) wsa::setAdd(set, i % 70);
  EXPECT_EQ(set.count, wsa::SetSize);
  EXPECT_TRUE(wsa::setContains(set, 63));
  EXPECT_FALSE(wsa::setContains(set, 64));
}

TEST_F(SocketApi, OneByteOptionsAndNonBlockingMode) {
  uint16_t port;
  wsa::SocketHandle h = boundLoopback(port);
  int value = 0;
  socklen_t length = sizeof value;
  const uint8_t on = 1, off = 0;
  ASSERT_EQ(wsa::setSocketOption(h, wsa::SolSocket, wsa::SoBroadcast, &on, 1), 0);
  ::getsockopt(h, SOL_SOCKET, SO_BROADCAST, &value, &length);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(wsa::setSocketOption(h, wsa::SolSocket, wsa::SoBroadcast, &off, 1), 0);
  ::getsockopt(h, SOL_SOCKET, SO_BROADCAST, &value, &length);
  EXPECT_EQ(value, 0);
  const int wide = 1;
  ASSERT_EQ(wsa::setSocketOption(h, wsa::SolSocket, wsa::SoReuseAddr, &wide, sizeof wide), 0);
  ::getsockopt(h, SOL_SOCKET, SO_REUSEADDR, &value, &length);
  EXPECT_EQ(value, 1);

  EXPECT_EQ(wsa::setSocketOption(h, wsa::SolSocket, 0x1234, &on, 1), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::NoProtocolOption);
  EXPECT_EQ(wsa::setSocketOption(h, wsa::SolSocket, wsa::SoBroadcast, &on, 0), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Fault);

  uint32_t nonBlocking = 1;
  ASSERT_EQ(wsa::controlSocket(h, wsa::FionBio, &nonBlocking), 0);
  char buffer[4];
  EXPECT_EQ(wsa::receive(h, buffer, sizeof buffer, 0), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::WouldBlock);
  EXPECT_EQ(wsa::controlSocket(h, 0x1234, &nonBlocking), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Invalid);
  EXPECT_EQ(wsa::closeSocket(h), 0);
  EXPECT_EQ(wsa::controlSocket(h, wsa::FionBio, &nonBlocking), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::NotSocket);
}

TEST_F(SocketApi, ReceiveErrorsReadAsTheLayersNumbers) {
  uint16_t port, otherPort;
  wsa::SocketHandle a = boundLoopback(port);
  wsa::SocketHandle b = boundLoopback(otherPort);

  // A datagram longer than the buffer fills it, fails, and is gone.
  ASSERT_EQ(wsa::sendTo(a, "abcdefgh", 8, 0, loopback(otherPort)), 8);
  char buffer[4];
  wsa::SockAddrIn from;
  EXPECT_EQ(wsa::receiveFrom(b, buffer, sizeof buffer, 0, &from), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::MessageSize);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(wsa::netToHost16(from.port), port);

  // A refused port answered earlier reads as a reset on a datagram socket.
  wsa::closeSocket(b);
  sockaddr_in gone{};
  gone.sin_family = AF_INET;
  gone.sin_port = htons(otherPort);
  gone.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(a, reinterpret_cast<sockaddr*>(&gone), sizeof gone), 0);
  ASSERT_EQ(wsa::sendTo(a, "x", 1, 0, loopback(otherPort)), 1);
  wsa::SocketSet set;
  wsa::setAdd(set, a);
  wsa::TimeValue second{1, 0};
  ASSERT_EQ(wsa::select(a + 1, &set, &second), 1);  // the pending error wakes the wait
  EXPECT_EQ(wsa::receive(a, buffer, sizeof buffer, 0), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::ConnectionReset);

  EXPECT_EQ(wsa::sendTo(a, "x", -1, 0, loopback(otherPort)), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Invalid);
  wsa::SockAddrIn unknownFamily = loopback(otherPort);
  unknownFamily.family = 0;
  wsa::SocketHandle c = boundLoopback(port);
  EXPECT_EQ(wsa::sendTo(c, "x", 1, 0, unknownFamily), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::FamilyNotSupported);
  wsa::closeSocket(a);
  wsa::closeSocket(c);
}

TEST_F(SocketApi, SelectRefusesWhatItCannotWatch) {
  wsa::SocketSet empty;
  wsa::TimeValue none{0, 0};
  EXPECT_EQ(wsa::select(0, &empty, &none), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Invalid);

  uint16_t port;
  wsa::SocketHandle h = boundLoopback(port);
  wsa::SocketSet set;
  wsa::setAdd(set, h);
  wsa::TimeValue negative{-1, 0};
  EXPECT_EQ(wsa::select(h + 1, &set, &negative), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Invalid);
  EXPECT_EQ(wsa::select(h + 1, &set, &none), 0);
  EXPECT_EQ(set.count, 0);  // the set is left holding the ready handles

  wsa::closeSocket(h);
  wsa::setAdd(set, h);
  EXPECT_EQ(wsa::select(h + 1, &set, &none), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::NotSocket);

  char tiny[1];
  EXPECT_EQ(wsa::getHostName(tiny, sizeof tiny), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Fault);
}

TEST_F(SocketApi, PollReadableKeepsOnlyTheReadyHandlesWithoutWaiting) {
  uint16_t quietPort, busyPort;
  wsa::SocketHandle quiet = boundLoopback(quietPort);
  wsa::SocketHandle busy = boundLoopback(busyPort);
  wsa::SocketSet set;
  wsa::setAdd(set, quiet);
  wsa::setAdd(set, busy);
  EXPECT_EQ(wsa::pollReadable(&set), 0);
  EXPECT_EQ(set.count, 0);

  ASSERT_EQ(wsa::sendTo(quiet, "x", 1, 0, loopback(busyPort)), 1);
  wsa::SocketSet both;
  wsa::setAdd(both, quiet);
  wsa::setAdd(both, busy);
  // Loopback delivery is immediate, but allow the kernel a moment.
  int ready = 0;
  for (int i = 0; i < 100 && ready == 0; ++i) {
    wsa::SocketSet again = both;
    ready = wsa::pollReadable(&again);
    if (ready) both = again;
  }
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(wsa::setContains(both, busy));
  EXPECT_FALSE(wsa::setContains(both, quiet));

  wsa::SocketSet empty;
  EXPECT_EQ(wsa::pollReadable(&empty), wsa::SocketFailed);
  EXPECT_EQ(wsa::lastError(), wsa::Invalid);
  wsa::closeSocket(quiet);
  wsa::closeSocket(busy);
}
