#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/net/SocketSystem.h"
#include "tests/game/client/ClientFixture.h"

namespace orka::ks::test {
namespace {

// A plain UDP listener on 127.0.0.1 standing in for the restarting server.
class Listener {
 public:
  Listener() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~Listener() { ::close(m_fd); }
  // The hex of each datagram waiting, in order.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    uint8_t buffer[64];
    for (;;) {
      const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&m_from),
                                   &m_fromLength);
      if (n < 0) break;
      std::string hex;
      char two[3];
      for (ssize_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", buffer[i]);
        hex += two;
      }
      out.push_back(hex);
    }
    return out;
  }
  void reply(const std::vector<uint8_t>& bytes) {
    ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&m_from), m_fromLength);
  }
  uint16_t port = 0;

 private:
  int m_fd = -1;
  sockaddr_in m_from{};
  socklen_t m_fromLength = sizeof m_from;
};

class RestartWaitTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // The socket layer is not started here: in the program the ended
    // session's network client took it down, and the wait starts it itself.
    client->setSocketSystem(&sockets);
    // Connected to the listener, then told of the restart.
    connectTo(listener.port);
    client->setWaitingForServer(true);
    client->disconnect(25);
  }
  void connectTo(uint16_t port) {
    client->setNetClientFactory([this] {
      auto* fake = new FakeNetClient();
      fake->disconnects = &disconnectCodes;
      return static_cast<tes2::net::INetClient*>(fake);
    });
    client->connectToServer("127.0.0.1", port, "", 5.0f);
  }
  // Runs frames of 0.5 s until the time; the probes seen on the way with their times.
  std::vector<std::pair<float, std::string>> runUntil(float until) {
    std::vector<std::pair<float, std::string>> seen;
    for (; elapsed + 0.25f < until && client->isWaitingForServer(); elapsed += 0.5f) {
      client->waitForServer(0.5f);
      for (const std::string& probe : listener.take()) seen.emplace_back(elapsed + 0.5f, probe);
    }
    return seen;
  }

  tes2::net::SocketSystem sockets;
  Listener listener;
  float elapsed = 0.0f;
};

TEST_F(RestartWaitTest, ProbesAfter16SecondsThenEveryThree) {
  const auto seen = runUntil(23.0f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0].first, 16.0f);
  EXPECT_FLOAT_EQ(seen[1].first, 19.0f);
  EXPECT_FLOAT_EQ(seen[2].first, 22.0f);
  for (const auto& probe : seen) EXPECT_EQ(probe.second, "0300000000000000");
  EXPECT_GT(frontEnd.waiting, 0);
  EXPECT_TRUE(client->isWaitingForServer());
}

TEST_F(RestartWaitTest, AConnectAnswerRejoinsAndAShortOneIsIgnored) {
  runUntil(17.0f);
  listener.reply({0x01, 0, 0, 0, 0, 0});
  runUntil(18.0f);
  EXPECT_TRUE(client->isWaitingForServer());
  listener.reply({0x21, 0, 0, 0, 0, 0, 0});
  runUntil(19.0f);
  EXPECT_FALSE(client->isWaitingForServer());
  EXPECT_EQ(frontEnd.rejoined, std::vector<std::string>{"127.0.0.1:" + std::to_string(listener.port)});
  EXPECT_TRUE(frontEnd.reasons.empty());
}

TEST_F(RestartWaitTest, SilenceForThreeMinutesEndsWithReasonOne) {
  runUntil(179.0f);
  EXPECT_TRUE(client->isWaitingForServer());
  runUntil(181.0f);
  EXPECT_FALSE(client->isWaitingForServer());
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{1});
}

}  // namespace
}  // namespace orka::ks::test
