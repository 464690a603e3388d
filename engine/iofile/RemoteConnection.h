#pragma once
// One TCP connection of the remote file protocol, seen as a byte stream:
// read receives exactly n bytes and write sends all n bytes, each within the
// reply timeout. A connection that fails once (peer closed, reset, silent past
// the timeout) is closed for good, so that no later request reads the
// remains of an earlier reply. A listening connection accepts its peer on the
// first transfer. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IStream.h"
#include "platform/net/Socket.h"

namespace orka::tes2::io {

class RemoteConnection final : public RefCounted<IBasicStream> {
 public:
  RemoteConnection() = default;

  IBase* queryInterface(InterfaceId iid) override;

  uint32_t read(void* buffer, uint32_t n) override;
  uint32_t write(const void* buffer, uint32_t n) override;
  bool skip(uint32_t) override { return false; }
  uint32_t bytesLeft() override;
  IBasicStream* clone() override { return nullptr; }
  bool canRead() override { return true; }
  bool canWrite() override { return true; }

  // Listens on the address (backlog 1); the peer is accepted on first use.
  bool listen(const platform::NetAddress& address);
  // Connects to the host (dotted address or name) and port.
  bool connect(const std::string& host, uint16_t port);
  void close();
  // Drops the peer: a listener goes back to waiting for the next one.
  void dropPeer();
  bool isValid() const { return m_socket.isValid(); }
  bool hasPeer() const { return m_listening ? m_accepted.isValid() : m_socket.isValid(); }
  bool localAddress(platform::NetAddress& address) const { return m_socket.localAddress(address); }

  // Milliseconds a transfer may wait for the peer (and a listener for its peer).
  void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
  int getTimeout() const { return m_timeoutMs; }
  // The name that starts this connection's log messages.
  void setName(const char* name) { m_name = name; }
  const char* getName() const { return m_name; }
  // Waits up to timeoutMs for a peer (when listening) and for its next bytes
  // (or its end). True when a read would not wait; a quiet peer is kept.
  bool waitForData(int timeoutMs);

 private:
  ~RemoteConnection() override = default;
  platform::Socket* peer();
  void fail(const char* what, platform::NetStatus status);

  platform::Socket m_socket;    // the listening or connected socket
  platform::Socket m_accepted;  // the accepted peer of a listening socket
  bool m_listening = false;
  int m_timeoutMs = 10000;
  const char* m_name = "Remote file system";
};

// One message of the protocol: collected and sent in one piece; a reply is
// read value by value (little-endian). Reads fail once the connection is gone.
class RemoteMessage {
 public:
  explicit RemoteMessage(RemoteConnection* connection) : m_connection(connection) {}
  RemoteMessage(RemoteConnection* connection, int32_t code) : m_connection(connection) {
    put32(static_cast<uint32_t>(code));
  }

  RemoteMessage& put32(uint32_t value);
  RemoteMessage& put64(uint64_t value);
  RemoteMessage& put8(uint8_t value);
  RemoteMessage& putString(const std::string& text);
  RemoteMessage& putBytes(const void* data, uint32_t n);
  RemoteMessage& putItem(const FileInfo& info);
  // Sends what was collected and starts a new message.
  bool send();

  bool getBytes(void* data, uint32_t n);
  bool get32(uint32_t& value);
  bool get64(uint64_t& value);
  bool getBool(bool& value);
  // The ok byte of a reply; false also when it never came.
  bool ok();
  // Strings of 1,000,000 bytes or more break the protocol.
  bool getString(std::string& text);
  bool getItem(FileInfo& info);
  // Reports a message that breaks the protocol and closes the connection; false.
  bool broken(const char* what);

 private:
  RemoteConnection* m_connection;
  std::string m_message;
};

}  // namespace orka::tes2::io
