#pragma once
// The baseline of the network benchmarks: plain non-blocking UDP sockets on
// loopback, with no engine code between the caller and the kernel.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace orka::bench {

// Waits until fd can be read; a loopback socket that stays silent for 5 s
// means the benchmark itself is broken.
inline void waitFor(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) != 1) std::abort();
}

// A socket bound to an ephemeral port on 127.0.0.1; address receives it.
inline int rawSocket(sockaddr_in& address) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();
  return fd;
}

// Sends size bytes of out from one socket to another and reads them there.
inline void exchange(int from, const sockaddr_in& to, int receiver, const std::vector<char>& out, int size,
                     std::vector<char>& in) {
  ::sendto(from, out.data(), size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  sockaddr_in source;
  socklen_t length = sizeof source;
  while (::recvfrom(receiver, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&source), &length) != size)
    waitFor(receiver);
}

}  // namespace orka::bench
