#pragma once
// A bad link between one client and a server on 127.0.0.1: a UDP relay that
// holds every datagram for a delay and drops some, in both directions. The
// client talks to the relay's port; the server sees the relay as the client.
// For the program tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace orka::test {

class LossyLink {
 public:
  // delay: one way, each direction; loss: the share of datagrams dropped, each direction.
  LossyLink(uint16_t listenPort, uint16_t serverPort, std::chrono::milliseconds delay, double loss)
      : m_delay(delay), m_loss(loss) {
    m_outer = ::socket(AF_INET, SOCK_DGRAM, 0);
    m_inner = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at = loopback(listenPort);
    m_ok = m_outer >= 0 && m_inner >= 0 &&
           ::bind(m_outer, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    m_server = loopback(serverPort);
    if (m_ok) m_thread = std::thread([this] { run(); });
  }
  ~LossyLink() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_outer >= 0) ::close(m_outer);
    if (m_inner >= 0) ::close(m_inner);
  }
  LossyLink(const LossyLink&) = delete;
  LossyLink& operator=(const LossyLink&) = delete;

  bool ok() const { return m_ok; }
  int dropped() const { return m_dropped; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Held {
    Clock::time_point due;
    bool toServer;
    std::vector<uint8_t> bytes;
  };

  static sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void take(int socket, bool toServer) {
    uint8_t buffer[2048];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t got = ::recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (got <= 0) return;
    if (toServer) {
      m_client = from;
      m_haveClient = true;
    }
    if (m_chance(m_random) < m_loss) {
      ++m_dropped;
      return;
    }
    m_held.push_back({Clock::now() + m_delay, toServer, std::vector<uint8_t>(buffer, buffer + got)});
  }

  void run() {
    while (!m_stop) {
      pollfd wait[2] = {{m_outer, POLLIN, 0}, {m_inner, POLLIN, 0}};
      ::poll(wait, 2, 2);
      if (wait[0].revents & POLLIN) take(m_outer, true);
      if (wait[1].revents & POLLIN) take(m_inner, false);
      // One delay for all: the queue stays in arrival order.
      while (!m_held.empty() && m_held.front().due <= Clock::now()) {
        const Held& next = m_held.front();
        if (next.toServer)
          ::sendto(m_inner, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&m_server),
                   sizeof m_server);
        else if (m_haveClient)
          ::sendto(m_outer, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&m_client),
                   sizeof m_client);
        m_held.pop_front();
      }
    }
  }

  std::chrono::milliseconds m_delay;
  double m_loss;
  int m_outer = -1;
  int m_inner = -1;
  bool m_ok = false;
  sockaddr_in m_server{};
  sockaddr_in m_client{};
  bool m_haveClient = false;
  std::deque<Held> m_held;
  std::mt19937 m_random{128};
  std::uniform_real_distribution<double> m_chance{0.0, 1.0};
  std::atomic<int> m_dropped{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace orka::test
