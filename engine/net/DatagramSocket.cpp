#include "engine/net/DatagramSocket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/net/SocketError.h"

namespace orka::tes2::net {

namespace wsa = platform::wsa;

namespace {

wsa::SocketHandle newUdpSocket() {
  wsa::SocketHandle handle = wsa::openSocket(wsa::AfInet, wsa::SockDgram, wsa::IpProtoUdp);
  if (handle == wsa::InvalidSocket && wsa::lastError() == wsa::TooManySockets)
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "out of socket descs";
  return handle;
}

}  // namespace

DatagramSocket::DatagramSocket() = default;

DatagramSocket::~DatagramSocket() { close(); }

void DatagramSocket::close() {
  if (m_handle != wsa::InvalidSocket) wsa::closeSocket(m_handle);
  m_handle = wsa::InvalidSocket;
}

bool DatagramSocket::send(const void* data, int length) {
  if (m_passPercentage < 99.9f) {
    int draw = std::rand() % 100;
    if (m_passPercentage < static_cast<float>(draw)) return true;
  }
  const AddressRecord& to = m_broadcast ? m_broadcastAddress : m_peerAddress;
  if (wsa::sendTo(m_handle, data, length, 0, to.address) == wsa::SocketFailed) reportSocketError();
  ++m_sentCount;
  return true;
}

int DatagramSocket::receiveFrom(void* buffer, int size) {
  int n = wsa::receiveFrom(m_handle, buffer, size, 0, &m_peerAddress.address);
  if (n == wsa::SocketFailed) {
    const bool tooLong = wsa::lastError() == wsa::MessageSize;
    reportSocketError();
    return tooLong ? c_dropped : 0;
  }
  m_peerAddress.length = sizeof(SocketAddress);
  return n;
}

int DatagramSocket::receive(void* buffer, int size) {
  int n = wsa::receive(m_handle, buffer, size, 0);
  if (n == wsa::SocketFailed) {
    const bool tooLong = wsa::lastError() == wsa::MessageSize;
    reportSocketError();
    return tooLong ? c_dropped : 0;
  }
  return n;
}

bool DatagramSocket::setBroadcast(uint16_t port) {
  uint8_t on = port != 0;
  if (wsa::setSocketOption(m_handle, wsa::SolSocket, wsa::SoBroadcast, &on, 1) == wsa::SocketFailed) {
    m_broadcast = false;
    return false;
  }
  if (port == 0) {
    m_broadcast = false;
  } else {
    m_broadcastAddress.address = makeSocketAddress(0xffffffffu, port);
    m_broadcastAddress.length = sizeof(SocketAddress);
    m_broadcast = true;
  }
  return true;
}

AddressRecord DatagramSocket::setPeerAddress(const AddressRecord& address) {
  size_t length = std::min<size_t>(address.length, sizeof(SocketAddress));
  std::memcpy(&m_peerAddress.address, &address.address, length);
  m_broadcast = false;
  return m_peerAddress;
}

AddressRecord DatagramSocket::getPeerAddress() const { return m_peerAddress; }

wsa::SocketHandle DatagramSocket::getHandle() const { return m_handle; }

bool DatagramSocket::splitHostPort(const std::string& text, std::string& host, uint16_t& port) const {
  return net::splitHostPort(text, host, port);
}

int DatagramSocket::resolve(const std::string& text, SocketAddress& out, std::vector<AddressRecord>* more) const {
  return resolveAddress(text, out, more);
}

void DatagramSocket::addressToText(const SocketAddress& address, std::string& text) const {
  net::addressToText(address, text);
}

bool DatagramSocket::sameHost(const SocketAddress& a, const SocketAddress& b) const { return net::sameHost(a, b); }

bool DatagramSocket::sameHostAndPort(const SocketAddress& a, const SocketAddress& b) const {
  return net::sameHostAndPort(a, b);
}

bool DatagramSocket::getInfo(SocketInfo& info) const {
  info = {{1, 1448, 1064, 28, 1}};
  return true;
}

bool DatagramSocket::isBlocking() const { return m_blocking; }

bool DatagramSocket::setBlocking(bool blocking) {
  uint32_t nonBlocking = blocking ? 0 : 1;
  if (wsa::controlSocket(m_handle, wsa::FionBio, &nonBlocking) == wsa::SocketFailed) return false;
  m_blocking = blocking;
  return true;
}

bool DatagramSocket::open(bool blocking) {
  close();  // a second open must not leak the first handle
  m_handle = newUdpSocket();
  if (m_handle == wsa::InvalidSocket) return false;
  m_peerAddress.address = makeSocketAddress(0, 0);
  if (wsa::bindSocket(m_handle, makeSocketAddress(0, 0)) == wsa::SocketFailed || !setBlocking(blocking)) {
    close();
    return false;
  }
  return true;
}

bool DatagramSocket::openBound(const std::string& address, bool blocking) {
  close();
  std::string host;
  uint16_t port = 0;
  net::splitHostPort(address, host, port);
  uint32_t ip = 0;
  if (!host.empty() && !wsa::parseInetAddress(host.c_str(), ip)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "bad socket address " << address;
    return false;
  }
  m_handle = newUdpSocket();
  if (m_handle == wsa::InvalidSocket) return false;
  // No address reuse: on a datagram socket it would let a second process bind
  // the same port and take over its traffic. A port in use fails the bind.
  bool ok = wsa::bindSocket(m_handle, makeSocketAddress(ip, port)) != wsa::SocketFailed;
  ok = ok && setBlocking(blocking);
  if (!ok) close();
  return ok;
}

bool DatagramSocket::openTo(const SocketAddress& address) {
  bool opened = open(false);
  m_peerAddress.address = address;
  return opened;
}

float DatagramSocket::getPacketLoss() const { return 1.0f - m_passPercentage * 0.01f; }

void DatagramSocket::setPacketLoss(float loss) {
  loss = loss > 1.0f ? 1.0f : (loss > 0.0f ? loss : 0.0f);  // NaN counts as no loss
  m_passPercentage = (1.0f - loss) * 100.0f;
}

}  // namespace orka::tes2::net
