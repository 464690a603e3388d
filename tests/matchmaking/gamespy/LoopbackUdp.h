#pragma once
// A UDP socket on 127.0.0.1 (or another loopback address) for the plug-in
// tests; port 0 takes a free one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace orka::matchmaking::gamespy::test {

class Udp {
 public:
  explicit Udp(uint16_t wantedPort = 0, uint32_t hostOrderAddress = INADDR_LOOPBACK) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = loopback(wantedPort);
    address.sin_addr.s_addr = htonl(hostOrderAddress);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(m_fd);
      m_fd = -1;
      return;
    }
    socklen_t size = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
  }
  ~Udp() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }
  uint16_t port() const { return m_port; }
  void send(const std::string& text, uint16_t port) const {
    sockaddr_in to = loopback(port);
    ::sendto(m_fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // One datagram if one is waiting now; `from` is its sender's port.
  std::optional<std::string> receive(uint16_t* from = nullptr) const {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return std::nullopt;
    char buffer[2048];
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size);
    if (n < 0) return std::nullopt;
    if (from) *from = ntohs(sender.sin_port);
    return std::string(buffer, static_cast<size_t>(n));
  }

  static sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

 private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

}  // namespace orka::matchmaking::gamespy::test
