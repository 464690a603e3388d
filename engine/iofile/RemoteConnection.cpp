#include "engine/iofile/RemoteConnection.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"

namespace orka::tes2::io {

using platform::NetAddress;
using platform::NetStatus;
using platform::Socket;

namespace {

const char* statusText(NetStatus status) {
  switch (status) {
    case NetStatus::Closed:
      return "the peer closed the connection";
    case NetStatus::Reset:
      return "the connection was reset";
    case NetStatus::TimedOut:
      return "the peer did not answer in time";
    default:
      return "the connection failed";
  }
}

}  // namespace

IBase* RemoteConnection::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IBasicStream ? this : nullptr;
}

bool RemoteConnection::listen(const NetAddress& address) {
  close();
  if (!m_socket.create(Socket::Kind::Tcp) || !m_socket.setReuseAddress(true) || !m_socket.bind(address) ||
      !m_socket.setNoDelay(true) || !m_socket.listen(1)) {
    m_socket.close();
    return false;
  }
  m_listening = true;
  return true;
}

bool RemoteConnection::connect(const std::string& host, uint16_t port) {
  close();
  uint32_t ip = 0;
  if (!platform::resolveHost(host, ip)) return false;
  if (!m_socket.create(Socket::Kind::Tcp) || !m_socket.setReuseAddress(true) ||
      !m_socket.bind(NetAddress::any(0)) || !m_socket.setNoDelay(true)) {
    m_socket.close();
    return false;
  }
  // Non-blocking throughout, so that an unreachable host or a peer that stops
  // reading or answering fails after the timeout instead of holding the caller.
  bool ok = m_socket.setNonBlocking(true) && m_socket.connect({ip, port}) &&
            m_socket.waitWritable(m_timeoutMs) == NetStatus::Ok && m_socket.pendingError() == 0;
  NetAddress local;
  if (!ok || !m_socket.localAddress(local)) {
    m_socket.close();
    return false;
  }
  m_listening = false;
  return true;
}

void RemoteConnection::close() {
  m_accepted.close();
  m_socket.close();
  m_listening = false;
}

Socket* RemoteConnection::peer() {
  if (!m_socket.isValid()) return nullptr;
  if (!m_listening) return &m_socket;
  if (!m_accepted.isValid()) {
    NetStatus waited = m_socket.waitReadable(m_timeoutMs);
    if (waited == NetStatus::TimedOut) return nullptr;  // nobody came yet: keep listening
    if (waited != NetStatus::Ok || !m_socket.accept(m_accepted) || !m_accepted.setNoDelay(true) ||
        !m_accepted.setNonBlocking(true)) {
      close();
      return nullptr;
    }
  }
  return &m_accepted;
}

void RemoteConnection::fail(const char* what, NetStatus status) {
  ORKA_LOG(DTError) << m_name << ": " << what << " failed: " << statusText(status);
  dropPeer();
}

void RemoteConnection::dropPeer() {
  if (m_listening) {
    m_accepted.close();
  } else {
    close();
  }
}

uint32_t RemoteConnection::read(void* buffer, uint32_t n) {
  if (n == 0) return 0;
  Socket* socket = peer();
  if (!socket) return 0;
  NetStatus status = socket->receiveAll(buffer, n, m_timeoutMs);
  if (status != NetStatus::Ok) {
    fail("receive", status);
    return 0;
  }
  return n;
}

uint32_t RemoteConnection::write(const void* buffer, uint32_t n) {
  if (n == 0) return 0;
  Socket* socket = peer();
  if (!socket) return 0;
  NetStatus status = socket->sendAll(buffer, n, m_timeoutMs);
  if (status != NetStatus::Ok) {
    fail("send", status);
    return 0;
  }
  return n;
}

uint32_t RemoteConnection::bytesLeft() {
  Socket* socket = m_listening ? &m_accepted : &m_socket;
  return static_cast<uint32_t>(socket->bytesAvailable());
}

bool RemoteConnection::waitForData(int timeoutMs) {
  if (!m_socket.isValid()) return false;
  if (m_listening && !m_accepted.isValid()) {
    NetStatus waited = m_socket.waitReadable(timeoutMs);
    if (waited != NetStatus::Ok) return false;
    if (!m_socket.accept(m_accepted) || !m_accepted.setNoDelay(true) || !m_accepted.setNonBlocking(true)) {
      m_accepted.close();
      return false;
    }
  }
  Socket& socket = m_listening ? m_accepted : m_socket;
  if (socket.waitReadable(timeoutMs) != NetStatus::Ok) return false;
  if (socket.bytesAvailable() == 0) {
    dropPeer();  // readable with nothing to read: the peer closed between messages
    return false;
  }
  return true;
}

// ---- RemoteMessage ----

namespace {
constexpr uint32_t c_maxString = 1000000;
}  // namespace

RemoteMessage& RemoteMessage::put32(uint32_t value) {
  for (int i = 0; i < 4; ++i) m_message.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return *this;
}

RemoteMessage& RemoteMessage::put64(uint64_t value) {
  put32(static_cast<uint32_t>(value));
  return put32(static_cast<uint32_t>(value >> 32));
}

RemoteMessage& RemoteMessage::put8(uint8_t value) {
  m_message.push_back(static_cast<char>(value));
  return *this;
}

RemoteMessage& RemoteMessage::putString(const std::string& text) {
  put32(static_cast<uint32_t>(text.size()));
  m_message += text;
  return *this;
}

RemoteMessage& RemoteMessage::putBytes(const void* data, uint32_t n) {
  if (n > 0) m_message.append(static_cast<const char*>(data), n);
  return *this;
}

RemoteMessage& RemoteMessage::putItem(const FileInfo& info) {
  putString(info.name).put8(info.isDirectory ? 1 : 0).put32(info.size);
  return put64(info.creationTime).put64(info.lastAccessTime).put64(info.lastWriteTime);
}

bool RemoteMessage::send() {
  const uint32_t size = static_cast<uint32_t>(m_message.size());
  const bool sent = m_connection->isValid() && m_connection->write(m_message.data(), size) == size;
  m_message.clear();
  return sent;
}

bool RemoteMessage::getBytes(void* data, uint32_t n) { return n == 0 || m_connection->read(data, n) == n; }

bool RemoteMessage::get32(uint32_t& value) {
  uint8_t b[4];
  if (!getBytes(b, 4)) return false;
  value = getLE32(b);
  return true;
}

bool RemoteMessage::get64(uint64_t& value) {
  uint32_t low = 0, high = 0;
  if (!get32(low) || !get32(high)) return false;
  value = uint64_t{low} | (uint64_t{high} << 32);
  return true;
}

bool RemoteMessage::getBool(bool& value) {
  uint8_t b = 0;
  if (!getBytes(&b, 1)) return false;
  value = b != 0;
  return true;
}

bool RemoteMessage::ok() {
  bool value = false;
  return getBool(value) && value;
}

bool RemoteMessage::getString(std::string& text) {
  uint32_t length = 0;
  if (!get32(length)) return false;
  if (length >= c_maxString) return broken("a string is too long");
  text.resize(length);
  return getBytes(text.data(), length);
}

bool RemoteMessage::getItem(FileInfo& info) {
  return getString(info.name) && getBool(info.isDirectory) && get32(info.size) && get64(info.creationTime) &&
         get64(info.lastAccessTime) && get64(info.lastWriteTime);
}

bool RemoteMessage::broken(const char* what) {
  ORKA_LOG(DTError) << m_connection->getName() << ": " << what << "; closing the connection";
  m_connection->dropPeer();
  return false;
}

}  // namespace orka::tes2::io
