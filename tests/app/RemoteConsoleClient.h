#pragma once
// An operator's side of the remote console for the program tests: a login
// over the scrambled challenge and one request with its answer, on plain
// sockets over 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orka::test {

// A socket bound to the local address (port 0), connected to the loopback
// port when `tcp`; -1 on failure.
inline int boundSocket(const char* from, bool tcp, int port) {
  const int fd = ::socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

inline bool receiveAll(int fd, uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t part = ::recv(fd, out + got, n - got, 0);
    if (part <= 0) return false;
    got += static_cast<size_t>(part);
  }
  return true;
}

inline void putU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

inline uint32_t getU32(const uint8_t* in) {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// An operator's login to the remote console on the loopback port from the local address:
// the server's answer (1 admitted, 0 refused), -1 when the connection was
// closed or answered nothing. Once admitted, the strings go as one request
// and `answer` receives the lines the server answers.
inline int remoteConsoleSession(const char* from, int port, const std::string& user, const std::string& password,
                                const std::vector<std::string>& request = {},
                                std::vector<std::string>* answer = nullptr) {
  const int fd = boundSocket(from, true, port);
  if (fd < 0) return -1;
  uint8_t challenge[10];
  int admitted = -1;
  if (receiveAll(fd, challenge, sizeof challenge)) {
    std::string login;
    for (const std::string* text : {&user, &password}) {
      putU32(login, static_cast<uint32_t>(text->size()));
      for (size_t i = 0; i < text->size(); ++i) login.push_back(static_cast<char>((*text)[i] ^ challenge[i % 10]));
    }
    uint8_t reply = 0;
    if (::send(fd, login.data(), login.size(), 0) == static_cast<ssize_t>(login.size()) && receiveAll(fd, &reply, 1))
      admitted = reply;
  }
  if (admitted == 1 && !request.empty()) {
    std::string bytes;
    putU32(bytes, static_cast<uint32_t>(request.size()));
    for (const std::string& text : request) {
      putU32(bytes, static_cast<uint32_t>(text.size()));
      bytes += text;
    }
    uint8_t count[4];
    if (::send(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
        receiveAll(fd, count, 4) && answer) {
      for (uint32_t i = 0; i < getU32(count); ++i) {
        uint8_t length[4];
        if (!receiveAll(fd, length, 4)) break;
        std::vector<uint8_t> text(getU32(length));
        if (!receiveAll(fd, text.data(), text.size())) break;
        answer->emplace_back(text.begin(), text.end() - (text.empty() ? 0 : 1));
      }
    }
  }
  ::close(fd);
  return admitted;
}

// The name of the AI's bot of that index, as the console's AI.getAllBots
// lists it ("index name" lines); "" when the console does not answer it.
inline std::string remoteBotName(int port, const std::string& user, const std::string& password, int index) {
  std::vector<std::string> answer;
  remoteConsoleSession("127.0.0.1", port, user, password, {"ConsoleMessage 0", "AI.getAllBots"}, &answer);
  for (const std::string& line : answer) {
    const size_t space = line.find(' ');
    if (space != std::string::npos && space > 0 && line.substr(0, space) == std::to_string(index))
      return line.substr(space + 1);
  }
  return "";
}

// An operator's bot script, as one request: the named bot moves to the point
// and on along the direction from there (both "x/y/z"), and the script runs.
inline std::vector<std::string> directionOrderRequest(const std::string& bot, const std::string& script,
                                                      const std::string& point, const std::string& direction) {
  return {"ConsoleMessage 0",
          "aiScript.bot " + bot,
          "aiScript.createScript " + script,
          "aiScript.Vec3 " + point,
          "aiScript.Var Vec3 point",
          "aiScript.Vec3 " + direction,
          "aiScript.Var Vec3 along",
          "aiScript.Move MoveTo",
          "aiScript.addBot",
          "aiScript.addWaypoint point",
          "aiScript.setDirection along",
          "aiScript.endScript",
          "aiScript.runScript " + script};
}

}  // namespace orka::test
