#pragma once
// A server of the test's own on 127.0.0.1 that answers each request of the
// remote file protocol with a script; it records the raw bytes it received.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/Socket.h"

namespace orka::tes2::test {

using platform::NetAddress;
using platform::NetStatus;
using platform::Socket;

inline uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

class ScriptedServer {
 public:
  using Handler = std::function<bool(ScriptedServer&, uint32_t code)>;

  explicit ScriptedServer(Handler handler) : m_handler(std::move(handler)) {
    EXPECT_TRUE(m_listener.create(Socket::Kind::Tcp));
    EXPECT_TRUE(m_listener.bind(NetAddress::loopback(0)));
    EXPECT_TRUE(m_listener.listen(1));
    NetAddress address;
    m_listener.localAddress(address);
    port = address.port;
    m_thread = std::thread([this] { run(); });
  }
  ~ScriptedServer() { finish(); }
  // Stops serving and waits for the thread, so that what it recorded can be read.
  void finish() {
    stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

  bool get(void* data, size_t n) {
    if (m_client.receiveAll(data, n, 2000) != NetStatus::Ok) return false;
    raw.append(static_cast<char*>(data), n);
    return true;
  }
  uint32_t get32() {
    uint8_t b[4] = {};
    get(b, 4);
    return le32(b);
  }
  std::string getString() {
    std::string s(get32(), '\0');
    if (!s.empty()) get(s.data(), s.size());
    return s;
  }
  void put(const std::string& bytes) { m_client.sendAll(bytes.data(), bytes.size(), 2000); }
  static std::string u32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  }
  void closeClient() { m_client.close(); }

  uint16_t port = 0;
  std::string raw;
  std::vector<uint32_t> readSizes;
  std::atomic<bool> stop{false};

 private:
  void run() {
    if (m_listener.waitReadable(3000) != NetStatus::Ok || !m_listener.accept(m_client)) return;
    // Serves until stopped, but first whatever the client already sent.
    while (m_client.isValid()) {
      if (m_client.waitReadable(20) != NetStatus::Ok) {
        if (stop) break;
        continue;
      }
      uint8_t b[4];
      if (!get(b, 4)) break;
      if (!m_handler(*this, le32(b))) break;
    }
  }
  Handler m_handler;
  Socket m_listener, m_client;
  std::thread m_thread;
};

inline bool answerVersion(ScriptedServer& s, uint32_t major, uint32_t minor) {
  s.get32();
  s.get32();
  s.put(ScriptedServer::u32(major) + ScriptedServer::u32(minor));
  return true;
}

}  // namespace orka::tes2::test
