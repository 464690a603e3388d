#pragma once
// An operator on a running server's remote console, as operator tools speak
// it: the login answers the challenge with the scrambled name and password,
// then each request names the console message service and carries one
// console line; the answer is the line's result, one string per line.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Socket.h"

namespace orka::test {

class RemoteConsoleOperator {
 public:
  // Connects to 127.0.0.1 and logs in; false when the server refused or was not there.
  bool login(uint16_t port, const std::string& user, const std::string& password) {
    if (!m_socket.create(platform::Socket::Kind::Tcp) || !m_socket.connect(platform::NetAddress::loopback(port)))
      return false;
    std::string challenge;
    if (!take(10, challenge)) return false;
    std::string bytes = credential(user, challenge) + credential(password, challenge);
    if (m_socket.sendAll(bytes.data(), bytes.size(), 2000) != platform::NetStatus::Ok) return false;
    std::string answer;
    return take(1, answer) && answer[0] == 1;
  }

  // The console line's result, its lines joined with newlines; "<none>" when no answer came.
  std::string run(const std::string& line) {
    std::string request = u32(2);
    for (const std::string& part : {std::string("ConsoleMessage 0"), line}) request += u32(uint32_t(part.size())) + part;
    if (m_socket.sendAll(request.data(), request.size(), 2000) != platform::NetStatus::Ok) return "<none>";
    std::string count;
    if (!take(4, count)) return "<none>";
    std::string joined;
    for (uint32_t i = 0; i < readU32(count); ++i) {
      std::string length;
      std::string text;
      if (!take(4, length) || !take(readU32(length), text) || text.empty()) return "<none>";
      text.pop_back();  // each string ends with a zero byte
      joined += (i ? "\n" : "") + text;
    }
    return joined;
  }

 private:
  static std::string u32(uint32_t v) {
    return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
  }
  static uint32_t readU32(const std::string& b) {
    return uint32_t(uint8_t(b[0])) | uint32_t(uint8_t(b[1])) << 8 | uint32_t(uint8_t(b[2])) << 16 |
           uint32_t(uint8_t(b[3])) << 24;
  }
  static std::string credential(const std::string& text, const std::string& challenge) {
    std::string out = u32(uint32_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i) out += char(uint8_t(text[i]) ^ uint8_t(challenge[i % 10]));
    return out;
  }
  // Waits up to ten seconds for n bytes: the server answers once a frame.
  bool take(size_t n, std::string& out) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_socket.bytesAvailable() < n && std::chrono::steady_clock::now() < deadline) m_socket.waitReadable(20);
    if (m_socket.bytesAvailable() < n) return false;
    out.assign(n, '\0');
    return n == 0 || m_socket.receiveAll(out.data(), n, 1000) == platform::NetStatus::Ok;
  }

  platform::Socket m_socket;
};

}  // namespace orka::test
