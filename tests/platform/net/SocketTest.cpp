#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace orka::platform;

namespace {

// A listening TCP socket on a free loopback port.
struct Listener {
  Socket socket;
  NetAddress address;
  Listener() {
    EXPECT_TRUE(socket.create(Socket::Kind::Tcp));
    EXPECT_TRUE(socket.setReuseAddress(true));
    EXPECT_TRUE(socket.bind(NetAddress::loopback(0)));
    EXPECT_TRUE(socket.listen(4));
    EXPECT_TRUE(socket.localAddress(address));
  }
};

void connectPair(Listener& listener, Socket& client, Socket& server) {
  ASSERT_TRUE(client.create(Socket::Kind::Tcp));
  ASSERT_TRUE(client.setNoDelay(true));
  ASSERT_TRUE(client.connect(listener.address));
  NetAddress peer;
  ASSERT_TRUE(listener.socket.accept(server, &peer));
  EXPECT_EQ(peer.ip, 0x7f000001u);
}

}  // namespace

TEST(NetAddress, ParsesAndFormatsDottedAddresses) {
  uint32_t ip = 0;
  EXPECT_TRUE(parseDottedAddress("127.0.0.1", ip));
  EXPECT_EQ(ip, 0x7f000001u);
  EXPECT_EQ(formatDottedAddress(0x0a000002u), "10.0.0.2");
  for (const char* bad : {"", "1.2.3", "256.1.1.1", "localhost", "1.2.3.4 "}) {
    EXPECT_FALSE(parseDottedAddress(bad, ip)) << bad;
  }
  EXPECT_TRUE(resolveHost("10.1.2.3", ip));
  EXPECT_EQ(ip, 0x0a010203u);
  EXPECT_TRUE(resolveHost("localhost", ip));
  EXPECT_EQ(ip >> 24, 127u);
  EXPECT_FALSE(resolveHost("", ip));
}

TEST(NetSystem, GrantsVersionTwoTwoOrExactlyOneOne) {
  int major = 9, minor = 9;
  EXPECT_TRUE(startNetworking(2, 2, major, minor));
  EXPECT_EQ(major, 2);
  EXPECT_EQ(minor, 2);
  EXPECT_TRUE(startNetworking(3, 0, major, minor));
  EXPECT_EQ(major, 2);
  EXPECT_EQ(minor, 2);
  EXPECT_TRUE(startNetworking(1, 1, major, minor));
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 1);
  EXPECT_FALSE(startNetworking(1, 0, major, minor));
  EXPECT_FALSE(startNetworking(2, 1, major, minor));
}

TEST(TcpSocket, TransfersBothWaysOnLoopback) {
  Listener listener;
  ASSERT_NE(listener.address.port, 0);
  Socket client, server;
  connectPair(listener, client, server);

  std::vector<char> big(300000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  // Large enough to fill the socket buffers: send from a non-blocking socket
  // while the other end drains it in between.
  ASSERT_TRUE(client.setNonBlocking(true));
  std::vector<char> got(big.size());
  size_t sent = 0, received = 0;
  while (received < big.size()) {
    if (sent < big.size()) {
      size_t n = 0;
      NetStatus s = client.send(big.data() + sent, big.size() - sent, n);
      ASSERT_TRUE(s == NetStatus::Ok || s == NetStatus::WouldBlock);
      sent += n;
    }
    if (server.waitReadable(1000) == NetStatus::Ok) {
      size_t n = 0;
      ASSERT_EQ(server.receive(got.data() + received, got.size() - received, n), NetStatus::Ok);
      received += n;
    }
  }
  EXPECT_EQ(got, big);

  ASSERT_EQ(server.sendAll("reply", 5, 1000), NetStatus::Ok);
  char reply[5];
  ASSERT_TRUE(client.setNonBlocking(false));
  ASSERT_EQ(client.receiveAll(reply, 5, 1000), NetStatus::Ok);
  EXPECT_EQ(std::string(reply, 5), "reply");
}

TEST(TcpSocket, ReportsClosedPeerAndSilentPeer) {
  Listener listener;
  Socket client, server;
  connectPair(listener, client, server);

  ASSERT_EQ(server.sendAll("ab", 2, 1000), NetStatus::Ok);
  ASSERT_EQ(client.waitReadable(1000), NetStatus::Ok);
  EXPECT_EQ(client.bytesAvailable(), 2u);

  // Nothing more will come: a receive of more than is there runs out of time.
  char buffer[4];
  EXPECT_EQ(client.receiveAll(buffer, 4, 50), NetStatus::TimedOut);

  server.close();
  EXPECT_EQ(client.receiveAll(buffer, 4, 1000), NetStatus::Closed);
  // Writing to a closed peer fails without a signal.
  NetStatus s = NetStatus::Ok;
  for (int i = 0; i < 100 && s == NetStatus::Ok; ++i) s = client.sendAll("x", 1, 1000);
  EXPECT_NE(s, NetStatus::Ok);
}

TEST(TcpSocket, NonBlockingAcceptAndConnectRefused) {
  Listener listener;
  ASSERT_TRUE(listener.socket.setNonBlocking(true));
  Socket none;
  EXPECT_FALSE(listener.socket.accept(none));
  EXPECT_FALSE(none.isValid());

  // A port that nobody listens on: take one and close it again.
  NetAddress closedAddress;
  {
    Listener gone;
    closedAddress = gone.address;
  }
  Socket client;
  ASSERT_TRUE(client.create(Socket::Kind::Tcp));
  EXPECT_FALSE(client.connect(closedAddress));
}

TEST(UdpSocket, SendsDatagramsBetweenLoopbackPorts) {
  Socket a, b;
  ASSERT_TRUE(a.create(Socket::Kind::Udp));
  ASSERT_TRUE(b.create(Socket::Kind::Udp));
  ASSERT_TRUE(a.bind(NetAddress::loopback(0)));
  ASSERT_TRUE(b.bind(NetAddress::loopback(0)));
  NetAddress aAddress, bAddress;
  ASSERT_TRUE(a.localAddress(aAddress));
  ASSERT_TRUE(b.localAddress(bAddress));

  size_t n = 0;
  ASSERT_EQ(a.sendTo("ping", 4, bAddress, n), NetStatus::Ok);
  EXPECT_EQ(n, 4u);
  ASSERT_EQ(b.waitReadable(1000), NetStatus::Ok);
  char buffer[16];
  NetAddress from;
  ASSERT_EQ(b.receiveFrom(buffer, sizeof buffer, from, n), NetStatus::Ok);
  EXPECT_EQ(std::string(buffer, n), "ping");
  EXPECT_EQ(from, aAddress);

  ASSERT_TRUE(b.setNonBlocking(true));
  EXPECT_EQ(b.receiveFrom(buffer, sizeof buffer, from, n), NetStatus::WouldBlock);
}
