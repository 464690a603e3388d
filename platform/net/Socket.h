#pragma once
// Sockets for the engine's network code: TCP streams with listen/accept/
// connect, UDP datagrams, IPv4 address parsing and name resolution, blocking
// or non-blocking use and readiness waits with a time limit. A thin owner of
// one BSD socket descriptor; it never raises signals (no SIGPIPE on a closed
// peer). Not thread-safe: one socket belongs to one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>

namespace orka::platform {

// An IPv4 address and port, both in host byte order.
struct NetAddress {
  uint32_t ip = 0;
  uint16_t port = 0;

  static NetAddress any(uint16_t port) { return {0, port}; }
  static NetAddress loopback(uint16_t port) { return {0x7f000001u, port}; }
  bool operator==(const NetAddress&) const = default;
};

// Brings the socket layer up for a caller that asks for a version of it;
// this layer grants 1.1 to a caller asking for exactly 1.1 and 2.2 to anyone
// asking for 2.2 or later, else fails.
bool startNetworking(int major, int minor, int& grantedMajor, int& grantedMinor);

// Parses a dotted IPv4 address ("127.0.0.1"); false for anything else.
bool parseDottedAddress(const std::string& text, uint32_t& ip);
// The dotted form of an address ("10.0.0.2").
std::string formatDottedAddress(uint32_t ip);
// A dotted address as is, else the first IPv4 address that the resolver gives
// for the name; false when neither works.
bool resolveHost(const std::string& host, uint32_t& ip);

// The result of a transfer that did not move all bytes at once.
enum class NetStatus {
  Ok,          // something was transferred
  WouldBlock,  // non-blocking socket, nothing ready now
  Closed,      // the peer closed the connection in order
  Reset,       // the connection was reset
  TimedOut,    // a wait ran out of time
  Error,       // any other failure
};

class Socket {
 public:
  enum class Kind { Tcp, Udp };

  Socket() = default;
  ~Socket();
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Creates a fresh socket of the kind, closing any held one first.
  bool create(Kind kind);
  void close();
  bool isValid() const { return m_fd >= 0; }
  int descriptor() const { return m_fd; }

  bool setReuseAddress(bool on);
  bool setNoDelay(bool on);          // TCP only
  bool setNonBlocking(bool on);
  bool setBroadcast(bool on);        // UDP only

  bool bind(const NetAddress& address);
  bool listen(int backlog);
  // Accepts one pending connection into `client`; false when none (a
  // non-blocking socket) or on error. `peer` receives the client's address.
  bool accept(Socket& client, NetAddress* peer = nullptr);
  // Connects a TCP socket (blocking unless the socket is non-blocking, where
  // a started connect answers true and completes when the socket is writable).
  bool connect(const NetAddress& address);
  bool localAddress(NetAddress& address) const;
  bool peerAddress(NetAddress& address) const;

  // One send or receive call; `transferred` receives the byte count.
  NetStatus send(const void* data, size_t size, size_t& transferred);
  NetStatus receive(void* data, size_t size, size_t& transferred);
  NetStatus sendTo(const void* data, size_t size, const NetAddress& to, size_t& transferred);
  NetStatus receiveFrom(void* data, size_t size, NetAddress& from, size_t& transferred);

  // Sends every byte, waiting up to timeoutMs for the socket to take each
  // part (negative: no limit). Ok only when all bytes went out.
  NetStatus sendAll(const void* data, size_t size, int timeoutMs);
  // Receives exactly `size` bytes, waiting up to timeoutMs between arrivals
  // (negative: no limit). Ok only when all bytes arrived.
  NetStatus receiveAll(void* data, size_t size, int timeoutMs);

  // Waits until the socket can be read (or accepts) / written; TimedOut when
  // the time ran out, Error on failure. timeoutMs < 0 waits without limit.
  NetStatus waitReadable(int timeoutMs) const;
  NetStatus waitWritable(int timeoutMs) const;
  // Bytes that a receive would return at once (0 when none or on error).
  size_t bytesAvailable() const;
  // The error pending on the socket (a finished non-blocking connect), 0 if none.
  int pendingError() const;

 private:
  int m_fd = -1;
};

}  // namespace orka::platform
