#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orka::platform {

namespace {

sockaddr_in toSockaddr(const NetAddress& address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address.ip);
  sa.sin_port = htons(address.port);
  return sa;
}

NetAddress fromSockaddr(const sockaddr_in& sa) {
  return {ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

NetStatus statusOfErrno(int error) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return NetStatus::WouldBlock;
    case ECONNRESET:
    case EPIPE:
      return NetStatus::Reset;
    default:
      return NetStatus::Error;
  }
}

bool setFlag(int fd, int level, int name, bool on) {
  int value = on ? 1 : 0;
  return fd >= 0 && ::setsockopt(fd, level, name, &value, sizeof value) == 0;
}

NetStatus waitFor(int fd, short events, int timeoutMs) {
  if (fd < 0) return NetStatus::Error;
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (n > 0) return NetStatus::Ok;  // errors and hang-ups also wake the caller
    if (n == 0) return NetStatus::TimedOut;
    if (errno != EINTR) return NetStatus::Error;
  }
}

}  // namespace

bool startNetworking(int major, int minor, int& grantedMajor, int& grantedMinor) {
  grantedMajor = 0;
  grantedMinor = 0;
  if (major == 1 && minor == 1) {
    // The datagram layer checks for exactly 1.1.
    grantedMajor = 1;
    grantedMinor = 1;
    return true;
  }
  if (major < 2 || (major == 2 && minor < 2)) return false;
  grantedMajor = 2;
  grantedMinor = 2;
  return true;
}

bool parseDottedAddress(const std::string& text, uint32_t& ip) {
  in_addr a{};
  if (text.empty() || ::inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  ip = ntohl(a.s_addr);
  return true;
}

std::string formatDottedAddress(uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xff) + "." +
         std::to_string((ip >> 8) & 0xff) + "." + std::to_string(ip & 0xff);
}

bool resolveHost(const std::string& host, uint32_t& ip) {
  if (parseDottedAddress(host, ip)) return true;
  if (host.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return false;
  bool found = false;
  for (addrinfo* it = result; it; it = it->ai_next) {
    if (it->ai_family == AF_INET && it->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in sa;
      std::memcpy(&sa, it->ai_addr, sizeof sa);
      ip = ntohl(sa.sin_addr.s_addr);
      found = true;
      break;
    }
  }
  ::freeaddrinfo(result);
  return found;
}

Socket::~Socket() { close(); }

Socket::Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    close();
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

bool Socket::create(Kind kind) {
  close();
  m_fd = ::socket(AF_INET, (kind == Kind::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
  return m_fd >= 0;
}

void Socket::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool Socket::setReuseAddress(bool on) { return setFlag(m_fd, SOL_SOCKET, SO_REUSEADDR, on); }
bool Socket::setNoDelay(bool on) { return setFlag(m_fd, IPPROTO_TCP, TCP_NODELAY, on); }
bool Socket::setBroadcast(bool on) { return setFlag(m_fd, SOL_SOCKET, SO_BROADCAST, on); }

bool Socket::setNonBlocking(bool on) {
  if (m_fd < 0) return false;
  int flags = ::fcntl(m_fd, F_GETFL, 0);
  if (flags < 0) return false;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(m_fd, F_SETFL, flags) == 0;
}

bool Socket::bind(const NetAddress& address) {
  sockaddr_in sa = toSockaddr(address);
  return m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
}

bool Socket::listen(int backlog) { return m_fd >= 0 && ::listen(m_fd, backlog) == 0; }

bool Socket::accept(Socket& client, NetAddress* peer) {
  if (m_fd < 0) return false;
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  int fd;
  do {
    fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  client.close();
  client.m_fd = fd;
  if (peer) *peer = fromSockaddr(sa);
  return true;
}

bool Socket::connect(const NetAddress& address) {
  if (m_fd < 0) return false;
  sockaddr_in sa = toSockaddr(address);
  int r;
  do {
    r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  } while (r < 0 && errno == EINTR);
  return r == 0 || errno == EINPROGRESS;
}

bool Socket::localAddress(NetAddress& address) const {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return false;
  address = fromSockaddr(sa);
  return true;
}

bool Socket::peerAddress(NetAddress& address) const {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return false;
  address = fromSockaddr(sa);
  return true;
}

NetStatus Socket::send(const void* data, size_t size, size_t& transferred) {
  transferred = 0;
  if (m_fd < 0) return NetStatus::Error;
  ssize_t n;
  do {
    n = ::send(m_fd, data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return statusOfErrno(errno);
  transferred = static_cast<size_t>(n);
  return NetStatus::Ok;
}

NetStatus Socket::receive(void* data, size_t size, size_t& transferred) {
  transferred = 0;
  if (m_fd < 0) return NetStatus::Error;
  ssize_t n;
  do {
    n = ::recv(m_fd, data, size, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return statusOfErrno(errno);
  if (n == 0 && size > 0) return NetStatus::Closed;
  transferred = static_cast<size_t>(n);
  return NetStatus::Ok;
}

NetStatus Socket::sendTo(const void* data, size_t size, const NetAddress& to, size_t& transferred) {
  transferred = 0;
  if (m_fd < 0) return NetStatus::Error;
  sockaddr_in sa = toSockaddr(to);
  ssize_t n;
  do {
    n = ::sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return statusOfErrno(errno);
  transferred = static_cast<size_t>(n);
  return NetStatus::Ok;
}

NetStatus Socket::receiveFrom(void* data, size_t size, NetAddress& from, size_t& transferred) {
  transferred = 0;
  if (m_fd < 0) return NetStatus::Error;
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  ssize_t n;
  do {
    n = ::recvfrom(m_fd, data, size, 0, reinterpret_cast<sockaddr*>(&sa), &len);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return statusOfErrno(errno);
  from = fromSockaddr(sa);
  transferred = static_cast<size_t>(n);
  return NetStatus::Ok;
}

NetStatus Socket::sendAll(const void* data, size_t size, int timeoutMs) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    size_t n = 0;
    NetStatus status = send(p, size, n);
    if (status == NetStatus::WouldBlock) {
      status = waitWritable(timeoutMs);
      if (status != NetStatus::Ok) return status;
      continue;
    }
    if (status != NetStatus::Ok) return status;
    p += n;
    size -= n;
  }
  return NetStatus::Ok;
}

NetStatus Socket::receiveAll(void* data, size_t size, int timeoutMs) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    // Wait first so that a silent peer cannot hold a blocking socket forever.
    NetStatus status = waitReadable(timeoutMs);
    if (status != NetStatus::Ok) return status;
    size_t n = 0;
    status = receive(p, size, n);
    if (status == NetStatus::WouldBlock) continue;
    if (status != NetStatus::Ok) return status;
    p += n;
    size -= n;
  }
  return NetStatus::Ok;
}

NetStatus Socket::waitReadable(int timeoutMs) const { return waitFor(m_fd, POLLIN, timeoutMs); }
NetStatus Socket::waitWritable(int timeoutMs) const { return waitFor(m_fd, POLLOUT, timeoutMs); }

size_t Socket::bytesAvailable() const {
  int n = 0;
  if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<size_t>(n);
}

int Socket::pendingError() const {
  int error = 0;
  socklen_t len = sizeof error;
  if (m_fd < 0 || ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return errno;
  return error;
}

}  // namespace orka::platform
