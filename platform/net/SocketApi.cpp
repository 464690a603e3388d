#include "platform/net/SocketApi.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/net/Socket.h"

namespace orka::platform::wsa {

namespace {

std::atomic<int> g_startCount{0};
thread_local int t_lastError = 0;

int fail(int error) {
  t_lastError = error;
  return SocketFailed;
}

bool isDatagramSocket(int fd) {
  int type = 0;
  socklen_t length = sizeof type;
  return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_DGRAM;
}

int errorOfErrno(int error, int fd) {
  switch (error) {
    case EINTR: return Interrupted;
    case EACCES:
    case EPERM: return AccessDenied;
    case EFAULT: return Fault;
    case EINVAL: return Invalid;
    case EMFILE:
    case ENFILE: return TooManySockets;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return WouldBlock;
    case EINPROGRESS: return InProgress;
    case EALREADY: return Already;
    case EBADF:
    case ENOTSOCK: return NotSocket;
    case EDESTADDRREQ: return DestinationRequired;
    case EMSGSIZE: return MessageSize;
    case EPROTOTYPE: return WrongProtocol;
    case ENOPROTOOPT: return NoProtocolOption;
    case EPROTONOSUPPORT: return ProtocolNotSupported;
    case ESOCKTNOSUPPORT: return SocketTypeNotSupported;
    case EOPNOTSUPP: return OperationNotSupported;
    case EAFNOSUPPORT:
    case EPFNOSUPPORT: return FamilyNotSupported;
    case EADDRINUSE: return AddressInUse;
    case EADDRNOTAVAIL: return AddressNotAvailable;
    case ENETDOWN: return NetworkDown;
    case ENETUNREACH: return NetworkUnreachable;
    case ENETRESET: return NetworkReset;
    case ECONNABORTED: return ConnectionAborted;
    case ECONNRESET: return ConnectionReset;
    case ENOBUFS:
    case ENOMEM: return NoBuffers;
    case EISCONN: return IsConnected;
    case ENOTCONN: return NotConnected;
    case EPIPE:
    case ESHUTDOWN: return Shutdown;
    case ETIMEDOUT: return TimedOut;
    // A port that answered "unreachable" to an earlier datagram.
    case ECONNREFUSED: return isDatagramSocket(fd) ? ConnectionReset : ConnectionRefused;
    case ENAMETOOLONG: return NameTooLong;
    case EHOSTDOWN: return HostDown;
    case EHOSTUNREACH: return HostUnreachable;
    default: return Invalid;
  }
}

int failErrno(int fd) { return fail(errorOfErrno(errno, fd)); }

sockaddr_in toSockaddr(const SockAddrIn& a) {
  sockaddr_in sa{};
  sa.sin_family = a.family == AfInet ? AF_INET : static_cast<sa_family_t>(AF_MAX + 1);
  sa.sin_port = a.port;
  std::memcpy(&sa.sin_addr.s_addr, a.address, 4);
  return sa;
}

SockAddrIn fromSockaddr(const sockaddr_in& sa) {
  SockAddrIn a;
  a.family = AfInet;
  a.port = sa.sin_port;
  std::memcpy(a.address, &sa.sin_addr.s_addr, 4);
  return a;
}

// One datagram, telling a datagram cut to fit the buffer apart from a whole one.
int receiveMessage(SocketHandle handle, void* buffer, int size, int flags, SockAddrIn* from) {
  if (size < 0) return fail(Invalid);
  sockaddr_in sa{};
  iovec part{buffer, static_cast<size_t>(size)};
  msghdr message{};
  message.msg_name = &sa;
  message.msg_namelen = sizeof sa;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  ssize_t n;
  do {
    n = ::recvmsg(handle, &message, flags);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return failErrno(handle);
  if (from && message.msg_namelen >= sizeof sa) *from = fromSockaddr(sa);
  if (message.msg_flags & MSG_TRUNC) return fail(MessageSize);
  return static_cast<int>(n);
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool systemLookup(const std::string& name, std::vector<uint32_t>& addresses) {
  std::string host = name;
  if (host.empty()) {
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return false;
    host = buffer;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* result = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return false;
  for (addrinfo* it = result; it; it = it->ai_next) {
    if (it->ai_family != AF_INET || it->ai_addrlen < sizeof(sockaddr_in)) continue;
    sockaddr_in sa;
    std::memcpy(&sa, it->ai_addr, sizeof sa);
    uint32_t address = sa.sin_addr.s_addr;
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
      addresses.push_back(address);
  }
  ::freeaddrinfo(result);
  return !addresses.empty();
}

std::atomic<HostLookup> g_hostLookup{&systemLookup};

std::vector<InterfaceAddress> systemInterfaces() {
  std::vector<InterfaceAddress> found;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return found;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
    InterfaceAddress entry;
    sockaddr_in sa;
    std::memcpy(&sa, it->ifa_addr, sizeof sa);
    entry.address = sa.sin_addr.s_addr;
    entry.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    if ((it->ifa_flags & IFF_BROADCAST) && it->ifa_broadaddr && it->ifa_broadaddr->sa_family == AF_INET) {
      std::memcpy(&sa, it->ifa_broadaddr, sizeof sa);
      entry.broadcast = sa.sin_addr.s_addr;
    }
    found.push_back(entry);
  }
  ::freeifaddrs(list);
  return found;
}

std::atomic<InterfaceLister> g_interfaceLister{&systemInterfaces};

bool started() { return g_startCount.load() > 0; }

}  // namespace

void setAdd(SocketSet& set, SocketHandle handle) {
  if (set.count >= SetSize || setContains(set, handle)) return;
  set.handles[set.count++] = handle;
}

bool setContains(const SocketSet& set, SocketHandle handle) {
  return std::find(set.handles, set.handles + set.count, handle) != set.handles + set.count;
}

int startup(uint16_t requestedVersion, StartInfo& info) {
  info = {};
  int major = 0, minor = 0;
  if (!startNetworking(requestedVersion & 0xff, requestedVersion >> 8, major, minor))
    return VersionNotSupported;
  info.version = makeVersion(major, minor);
  info.highVersion = makeVersion(2, 2);
  ++g_startCount;
  return 0;
}

int cleanup() {
  int count = g_startCount.load();
  do {
    if (count <= 0) return fail(NotInitialised);
  } while (!g_startCount.compare_exchange_weak(count, count - 1));
  return 0;
}

int lastError() { return t_lastError; }
void setLastError(int error) { t_lastError = error; }

SocketHandle openSocket(int family, int type, int protocol) {
  if (!started()) return fail(NotInitialised);
  if (family != AfInet) return fail(FamilyNotSupported);
  if (type != SockDgram) return fail(SocketTypeNotSupported);
  if (protocol != 0 && protocol != IpProtoUdp) return fail(ProtocolNotSupported);
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  return fd < 0 ? failErrno(-1) : fd;
}

int bindSocket(SocketHandle handle, const SockAddrIn& address) {
  sockaddr_in sa = toSockaddr(address);
  if (::bind(handle, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return failErrno(handle);
  return 0;
}

int closeSocket(SocketHandle handle) {
  if (handle < 0) return fail(NotSocket);
  // The descriptor is gone even when close reports an error.
  return ::close(handle) == 0 || errno == EINTR ? 0 : failErrno(handle);
}

int getSocketName(SocketHandle handle, SockAddrIn& address) {
  sockaddr_in sa{};
  socklen_t length = sizeof sa;
  if (::getsockname(handle, reinterpret_cast<sockaddr*>(&sa), &length) != 0) return failErrno(handle);
  address = fromSockaddr(sa);
  return 0;
}

int sendTo(SocketHandle handle, const void* data, int length, int flags, const SockAddrIn& to) {
  if (length < 0) return fail(Invalid);
  sockaddr_in sa = toSockaddr(to);
  ssize_t n;
  do {
    n = ::sendto(handle, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? failErrno(handle) : static_cast<int>(n);
}

int receiveFrom(SocketHandle handle, void* buffer, int size, int flags, SockAddrIn* from) {
  return receiveMessage(handle, buffer, size, flags, from);
}

int receive(SocketHandle handle, void* buffer, int size, int flags) {
  return receiveMessage(handle, buffer, size, flags, nullptr);
}

int setSocketOption(SocketHandle handle, int level, int name, const void* value, int length) {
  if (level != SolSocket || (name != SoBroadcast && name != SoReuseAddr)) return fail(NoProtocolOption);
  if (!value || length < 1) return fail(Fault);
  const auto* bytes = static_cast<const unsigned char*>(value);
  int on = 0;
  for (int i = 0; i < std::min(length, 4); ++i) on |= bytes[i];
  on = on != 0;
  int option = name == SoBroadcast ? SO_BROADCAST : SO_REUSEADDR;
  if (::setsockopt(handle, SOL_SOCKET, option, &on, sizeof on) != 0) return failErrno(handle);
  return 0;
}

int controlSocket(SocketHandle handle, uint32_t command, uint32_t* argument) {
  if (command != FionBio) return fail(Invalid);
  if (!argument) return fail(Fault);
  int flags = ::fcntl(handle, F_GETFL, 0);
  if (flags < 0) return failErrno(handle);
  flags = *argument ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (::fcntl(handle, F_SETFL, flags) != 0) return failErrno(handle);
  return 0;
}

int select(int /*nfds*/, SocketSet* readSet, const TimeValue* timeout) {
  if (!started()) return fail(NotInitialised);
  if (!readSet || readSet->count <= 0 || readSet->count > SetSize) return fail(Invalid);
  if (timeout && (timeout->seconds < 0 || timeout->microseconds < 0)) return fail(Invalid);
  pollfd polls[SetSize];
  for (int i = 0; i < readSet->count; ++i) {
    if (readSet->handles[i] < 0) return fail(NotSocket);
    polls[i] = {readSet->handles[i], POLLIN, 0};
  }
  timespec deadline{};
  if (timeout) {
    // Held to about thirty years so the deadline cannot overflow.
    const long c_maxSeconds = 1000000000;
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    long long nanos = static_cast<long long>(deadline.tv_nsec) +
                      static_cast<long long>(timeout->microseconds % 1000000) * 1000;
    deadline.tv_sec += std::min(c_maxSeconds, timeout->seconds) +
                       std::min(c_maxSeconds, timeout->microseconds / 1000000) + nanos / 1000000000;
    deadline.tv_nsec = static_cast<long>(nanos % 1000000000);
  }
  int n;
  for (;;) {
    timespec left{};
    if (timeout) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      left.tv_sec = deadline.tv_sec - now.tv_sec;
      left.tv_nsec = deadline.tv_nsec - now.tv_nsec;
      if (left.tv_nsec < 0) {
        left.tv_nsec += 1000000000;
        --left.tv_sec;
      }
      if (left.tv_sec < 0) left = {};
    }
    n = ::ppoll(polls, static_cast<nfds_t>(readSet->count), timeout ? &left : nullptr, nullptr);
    if (n >= 0 || errno != EINTR) break;
  }
  if (n < 0) return failErrno(-1);
  SocketSet ready;
  for (int i = 0; i < readSet->count; ++i) {
    if (polls[i].revents & POLLNVAL) return fail(NotSocket);
    if (polls[i].revents) setAdd(ready, polls[i].fd);
  }
  *readSet = ready;
  return ready.count;
}

int pollReadable(SocketSet* readSet) {
  const TimeValue now{};
  return select(0, readSet, &now);
}

int getHostName(char* name, int size) {
  if (!started()) return fail(NotInitialised);
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return failErrno(-1);
  size_t length = std::strlen(buffer);
  if (!name || size < 0 || length + 1 > static_cast<size_t>(size)) return fail(Fault);
  std::memcpy(name, buffer, length + 1);
  return 0;
}

bool parseInetAddress(const char* text, uint32_t& networkOrder) {
  if (!text) return false;
  uint64_t parts[4] = {};
  int count = 0;
  const char* p = text;
  for (;;) {
    if (*p < '0' || *p > '9') return false;
    int base = 10;
    if (*p == '0') {
      base = 8;
      ++p;
      if (*p == 'x' || *p == 'X') {
        base = 16;
        ++p;
        if (!isHexDigit(*p)) return false;
      }
    }
    uint64_t value = 0;
    for (;; ++p) {
      int digit;
      if (*p >= '0' && *p <= '9') digit = *p - '0';
      else if (base == 16 && *p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
      else if (base == 16 && *p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
      else break;
      if (digit >= base) return false;
      value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
      if (value > 0xffffffffu) return false;
    }
    parts[count++] = value;
    if (*p != '.') break;
    if (count == 4) return false;
    ++p;
  }
  if (*p != '\0' && !isSpace(*p)) return false;

  // The last part fills the bytes that the parts before it leave.
  static constexpr uint64_t c_lastMax[4] = {0xffffffffu, 0xffffffu, 0xffffu, 0xffu};
  uint64_t address = parts[count - 1];
  if (address > c_lastMax[count - 1]) return false;
  for (int i = 0; i < count - 1; ++i) {
    if (parts[i] > 0xff) return false;
    address |= parts[i] << (24 - 8 * i);
  }
  uint8_t bytes[4] = {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                      static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
  std::memcpy(&networkOrder, bytes, 4);
  return true;
}

bool lookupHost(const std::string& name, std::vector<uint32_t>& addresses) {
  addresses.clear();
  if (!started()) {
    t_lastError = NotInitialised;
    return false;
  }
  return g_hostLookup.load()(name, addresses);
}

HostLookup setHostLookup(HostLookup lookup) { return g_hostLookup.exchange(lookup ? lookup : &systemLookup); }

std::vector<InterfaceAddress> listInterfaces() { return g_interfaceLister.load()(); }

InterfaceLister setInterfaceLister(InterfaceLister lister) {
  return g_interfaceLister.exchange(lister ? lister : &systemInterfaces);
}

}  // namespace orka::platform::wsa
