#pragma once
// A port for a program test's server to take: one no socket of the kind
// holds now, as the system hands it out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orka::test {

// A port no socket of the type (SOCK_STREAM, SOCK_DGRAM) holds now; 0 when
// the system gave none.
inline int freePort(int type) {
  const int fd = ::socket(AF_INET, type, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  socklen_t size = sizeof any;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&any), &size) == 0)
    port = ntohs(any.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace orka::test
