#pragma once
// The file server of the remote file system: serves the files below one root
// folder of a file system to one client at a time over TCP. It listens on the
// address given (loopback unless the settings name another) or connects out to
// a client that listens. Paths are refused unless they stay inside the root
// (no absolute paths, prefixes or ".." that climbs out). A client that breaks
// the protocol or stops in the middle of a request is dropped. Serving runs on
// the caller's thread, one poll at a time.
#include <cstdint>
#include <map>
#include <string>

#include "engine/io/IFileSystem.h"
#include "platform/net/Socket.h"

namespace orka::tes2::io {

class RemoteConnection;
class RemoteMessage;

class FileServer {
 public:
  // Serves fileSystem (one reference kept) below root ("" is the file
  // system's own starting folder).
  FileServer(IFileSystem* fileSystem, std::string root);
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  // Listens on address:port (port 0 picks a free one); false on failure.
  bool listen(const std::string& address, uint16_t port);
  // Connects to a client that listens (the client's connect with an empty host).
  bool connectTo(const std::string& host, uint16_t port);
  // The port of the listening socket.
  uint16_t port() const;
  bool hasClient() const;

  // Waits up to timeoutMs for a client or a request and serves every request
  // that has arrived. False when the server has no socket any more.
  bool poll(int timeoutMs);
  // Milliseconds the rest of a request may take to arrive.
  void setRequestTimeout(int milliseconds);

 private:
  class WatchListener;
  struct Watch {
    WatchListener* listener;
  };

  // Serves one request whose code has arrived; false drops the client.
  bool serve(RemoteMessage& in, uint32_t code);
  // The file system's path for a client path, or false when it leaves the root.
  bool resolve(const std::string& path, std::string& resolved) const;
  IStream* stream(uint32_t handle) const;
  void dropClient();

  IFileSystem* m_fileSystem;
  std::string m_root;
  RemoteConnection* m_connection;
  std::map<uint32_t, IStream*> m_streams;
  std::map<uint32_t, Watch> m_watches;
  uint32_t m_nextHandle = 1;
  uint32_t m_nextWatch = 1;
};

}  // namespace orka::tes2::io
