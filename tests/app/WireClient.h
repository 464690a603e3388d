#pragma once
// A client of the game's datagram protocol written from its wire description
// alone, on plain UDP sockets (it shares no code with the engine's network
// layer): the info query, the connect handshake and a disconnect. For the
// program tests, over 127.0.0.1.
//
// Every datagram starts with 7 bytes: a 16-bit control word (little-endian;
// bits 0..3 the type), a 32-bit receive mask and the connection id.
//   3 info query    7 bytes
//   1 info reply    136 bytes: the server's name from byte 8, zero-padded
//   6 connect       84 bytes: protocol 4098, version key, password (32), 32 zero, slot key (4)
//   2 accept        13 bytes: byte 8 the connection id, bytes 9..12 the server clock
//   4 refuse        16 bytes: bytes 8..11 the reason
//   7 confirm       8 bytes
//   8 disconnect    12 bytes: bytes 8..11 the reason
//   15 data         9 + n bytes: bytes 7..8 the payload length; the sequence in
//                   bits 4..9 of the control word, the acknowledged one above
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orka::test {

class WireClient {
 public:
  static constexpr uint32_t c_protocol = 4098;
  static constexpr int c_maxDatagram = 1472;

  // `from`: the local address to send from ("127.0.0.2": another loopback
  // address, another sender to the server); null lets the system choose.
  explicit WireClient(uint16_t port, const char* from = nullptr) {
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (from) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &local.sin_addr);
      ::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    m_server.sin_family = AF_INET;
    m_server.sin_port = htons(port);
    m_server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~WireClient() {
    if (m_id >= 0) disconnect();
    if (m_socket >= 0) ::close(m_socket);
  }
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;

  // The name of the server's info reply; empty when none came within 3 s.
  std::string serverName() {
    std::vector<uint8_t> query(7, 0);
    query[0] = 3;
    send(query);
    std::vector<uint8_t> reply;
    if (!receive(reply, 1, 3000) || reply.size() != 136) return {};
    const char* name = reinterpret_cast<const char*>(&reply[8]);
    return std::string(name, strnlen(name, 128));
  }

  // Sends connect requests (three, a second apart) until the server answers:
  // 0 once it accepted and was confirmed, the refusal's reason, or -1 when it
  // never answered.
  int32_t connect(uint32_t versionKey, const std::string& password = "") {
    const std::vector<uint8_t> request = connectRequest(versionKey, password);
    for (int attempt = 0; attempt < 3; ++attempt) {
      send(request);
      std::vector<uint8_t> answer;
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        if (!receive(answer, -1, 200)) continue;
        const int type = answer[0] & 0x0f;
        if (type == 2 && answer.size() == 13) {
          m_id = answer[8];
          std::vector<uint8_t> confirm(8, 0);
          confirm[0] = 7;
          confirm[6] = uint8_t(m_id);
          send(confirm);
          return 0;
        }
        if (type == 4 && answer.size() == 16) return int32_t(get32(answer, 8));
      }
    }
    return -1;
  }

  // Whether a data datagram for the connection came within the time: the
  // server's game speaks to it.
  bool dataArrives(int milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> datagram;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds))
      if (receive(datagram, 15, 100) && datagram.size() >= 9 && datagram[6] == m_id) return true;
    return false;
  }

  void disconnect() {
    std::vector<uint8_t> bye(12, 0);
    bye[0] = 8;
    bye[6] = uint8_t(m_id);
    put32(bye, 8, 13);
    send(bye);
    m_id = -1;
  }

  int32_t id() const { return m_id; }

  // A data datagram of the connection with `bytes` bytes of payload whose
  // length field says `claimed` (more than it carries: a malformed datagram).
  // The sequence counts up; nothing of the server's is acknowledged.
  // `first`: the payload's first byte (its low 6 bits a game packet's stream mask).
  void sendData(uint32_t claimed, size_t bytes, uint8_t first = 0) {
    std::vector<uint8_t> d(9 + bytes, 0);
    if (bytes > 0) d[9] = first;
    m_sequence = (m_sequence + 1) & 63;
    d[0] = uint8_t(15 | (m_sequence & 15) << 4);
    d[1] = uint8_t(m_sequence >> 4);
    d[6] = uint8_t(m_id);
    d[7] = uint8_t(claimed);
    d[8] = uint8_t(claimed >> 8);
    send(d);
  }

  // One connect request, not waited on and never confirmed (what a flooding sender does).
  void requestOnly(uint32_t versionKey, const std::string& password = "") { send(connectRequest(versionKey, password)); }
  // The refusal's reason of the next answer within the time; 0 for an accept, -1 for none.
  int32_t answer(int milliseconds) {
    std::vector<uint8_t> datagram;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds)) {
      if (!receive(datagram, -1, 50)) continue;
      const int type = datagram[0] & 0x0f;
      if (type == 2 && datagram.size() == 13) return 0;
      if (type == 4 && datagram.size() == 16) return int32_t(get32(datagram, 8));
    }
    return -1;
  }

 private:
  static std::vector<uint8_t> connectRequest(uint32_t versionKey, const std::string& password) {
    std::vector<uint8_t> request(84, 0);
    request[0] = 6;
    request[6] = 1;
    put32(request, 8, c_protocol);
    put32(request, 12, versionKey);
    std::memcpy(&request[16], password.data(), std::min<size_t>(password.size(), 31));
    return request;
  }
  static void put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i));
  }
  static uint32_t get32(const std::vector<uint8_t>& d, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(d[at + size_t(i)]) << (8 * i);
    return v;
  }
  void send(const std::vector<uint8_t>& d) {
    ::sendto(m_socket, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&m_server), sizeof m_server);
  }
  // The next datagram of the type (-1: any) within the time, skipping others.
  bool receive(std::vector<uint8_t>& out, int type, int milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      const auto left = std::chrono::milliseconds(milliseconds) -
                        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      if (left.count() <= 0) return false;
      pollfd wait{m_socket, POLLIN, 0};
      if (::poll(&wait, 1, int(left.count())) <= 0) return false;
      uint8_t buffer[c_maxDatagram];
      const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
      if (got < 7) continue;
      if (type != -1 && (buffer[0] & 0x0f) != type) continue;
      out.assign(buffer, buffer + got);
      return true;
    }
  }

  int m_socket = -1;
  sockaddr_in m_server{};
  int32_t m_id = -1;
  uint32_t m_sequence = 0;
};

}  // namespace orka::test
