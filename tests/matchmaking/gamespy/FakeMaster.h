#pragma once
// A master server on 127.0.0.1 for the browser tests, on a thread of its own
// (the client's handshake waits for it): it accepts one connection at a time,
// sends its challenge, records what the client sends, and answers with the
// reply bytes a test gives it, cut at the given points.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orka::matchmaking::gamespy::test {

class FakeMaster {
 public:
  struct Session {
    std::string challenge = "\\basic\\\\secure\\ABCDEF";
    bool sendChallenge = true;
    // Sent after the list request arrived, piece by piece with a short pause.
    std::vector<std::string> replyPieces;
    // Keeps the connection open (silent) after the reply until stop().
    bool holdOpen = false;
  };

  FakeMaster() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0) {
      ::close(m_listener);
      m_listener = -1;
      return;
    }
    socklen_t size = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
  }
  ~FakeMaster() {
    stop();
    if (m_listener >= 0) ::close(m_listener);
  }

  bool ok() const { return m_listener >= 0; }
  uint16_t port() const { return m_port; }

  // Serves the sessions in turn, one per accepted connection.
  void start(std::vector<Session> sessions) {
    m_thread = std::thread([this, sessions = std::move(sessions)] {
      for (const Session& session : sessions)
        if (!serve(session)) break;
    });
  }
  void stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

  // What each connection's client sent, in order.
  std::vector<std::string> received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
  }
  int connections() const { return m_connections; }
  // True once the whole reply of the current session went out.
  bool replySent() const { return m_replySent; }

 private:
  static constexpr const char* c_requestEnd = "\\final\\";

  bool waitReadable(int fd) {
    while (!m_stop) {
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, 10);
      if (ready > 0) return true;
      if (ready < 0) return false;
    }
    return false;
  }

  bool serve(const Session& session) {
    m_replySent = false;
    if (!waitReadable(m_listener)) return false;
    int fd = ::accept(m_listener, nullptr, nullptr);
    if (fd < 0) return false;
    const size_t slot = [&] {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_received.emplace_back();
      return m_received.size() - 1;
    }();
    ++m_connections;
    if (session.sendChallenge) ::send(fd, session.challenge.data(), session.challenge.size(), MSG_NOSIGNAL);
    // Both messages end in "\final\": the handshake's and the list request's.
    std::string got;
    auto finals = [&] {
      int count = 0;
      for (size_t at = got.find(c_requestEnd); at != std::string::npos; at = got.find(c_requestEnd, at + 1)) ++count;
      return count;
    };
    while (finals() < 2 && waitReadable(fd)) {
      char buffer[512];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
      std::lock_guard<std::mutex> lock(m_mutex);
      m_received[slot] = got;
    }
    for (const std::string& piece : session.replyPieces) {
      if (m_stop) break;
      ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    m_replySent = true;
    if (session.holdOpen) {
      while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
          char buffer[256];
          if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
        }
      }
    }
    ::close(fd);
    return true;
  }

  int m_listener = -1;
  uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_replySent{false};
  std::atomic<int> m_connections{0};
  mutable std::mutex m_mutex;
  std::vector<std::string> m_received;
};

}  // namespace orka::matchmaking::gamespy::test
