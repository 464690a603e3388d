#pragma once
// One UDP socket with a remembered peer, an optional broadcast address, a
// blocking switch, a count of sent datagrams and a simulated packet loss.
// Errors go to the debugger output as text; operations answer false or 0.
// The network code receives on it from its receive thread while the main
// thread sends: nothing here is locked, so only those two uses may overlap.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/SocketAddress.h"

namespace orka::tes2::net {

// The transport's fixed figures, in the order getInfo fills them.
struct SocketInfo {
  int32_t values[5] = {};
};

class DatagramSocket {
 public:
  DatagramSocket();
  virtual ~DatagramSocket();  // closes an open handle
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;

  virtual void close();
  // Sends one datagram to the broadcast address while broadcasting, else to
  // the peer. True even when the send failed (the error is reported) or the
  // simulated loss dropped it.
  virtual bool send(const void* data, int length);
  // A datagram longer than the buffer was taken off the socket and dropped.
  static constexpr int c_dropped = -1;
  // One datagram; the sender becomes the peer. 0 on error or when none
  // waits, c_dropped for one too long (the next one may be read at once).
  virtual int receiveFrom(void* buffer, int size);
  virtual int receive(void* buffer, int size);
  // Port 0 stops broadcasting; any other port sends to 255.255.255.255 there.
  // False (and broadcasting off) when the socket refuses the option.
  virtual bool setBroadcast(uint16_t port);
  // Copies the record's bytes into the peer address and stops broadcasting.
  virtual AddressRecord setPeerAddress(const AddressRecord& address);
  virtual AddressRecord getPeerAddress() const;
  virtual platform::wsa::SocketHandle getHandle() const;
  virtual bool splitHostPort(const std::string& text, std::string& host, uint16_t& port) const;
  virtual int resolve(const std::string& text, SocketAddress& out, std::vector<AddressRecord>* more) const;
  virtual void addressToText(const SocketAddress& address, std::string& text) const;
  virtual bool sameHost(const SocketAddress& a, const SocketAddress& b) const;
  virtual bool sameHostAndPort(const SocketAddress& a, const SocketAddress& b) const;
  virtual bool getInfo(SocketInfo& info) const;
  virtual bool isBlocking() const;
  // False, the flag unchanged, when the mode cannot be set.
  virtual bool setBlocking(bool blocking);

  // A socket bound to any address and port 0, peer reset; false on failure.
  bool open(bool blocking);
  // A socket bound to "host:port" (dotted host or empty for any address, no
  // name lookup); false on failure, the handle closed.
  bool openBound(const std::string& address, bool blocking);
  // A non-blocking socket whose peer is the address.
  bool openTo(const SocketAddress& address);

  float getPacketLoss() const;
  // Clamped to 0..1; the share of datagrams that send drops on purpose.
  void setPacketLoss(float loss);
  // Datagrams handed to the system, failed sends included.
  uint32_t getSentCount() const { return m_sentCount; }

 private:
  platform::wsa::SocketHandle m_handle = platform::wsa::InvalidSocket;
  AddressRecord m_broadcastAddress;
  bool m_broadcast = false;
  AddressRecord m_peerAddress;
  bool m_blocking = false;
  float m_passPercentage = 100.0f;
  uint32_t m_sentCount = 0;
};

}  // namespace orka::tes2::net
