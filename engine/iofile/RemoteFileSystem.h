#pragma once
// A file system whose every operation is carried out by a file server over
// one TCP connection: a request, then its whole reply. Its change watches let
// the server report edited files. Replies are checked against what was asked
// (never more bytes than the caller's buffer holds), and a server that closes
// the connection or stops answering fails the call after the reply timeout;
// the broken connection is then closed. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IDirectoryWatcher.h"
#include "engine/io/IFileSystem.h"
#include "platform/net/Socket.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_RemoteFileSystem = 0x5dcaf0fe;
constexpr const char* c_remoteFileSystemClassName = "orka.tes2.io.FileSystem.Remote";
constexpr InterfaceId IID_IRemoteFileSystem = 0x76f042fd;

class RemoteConnection;

class IRemoteFileSystem : public IFileSystem {
 public:
  // With a host: connects to it. With an empty host: listens on the port for
  // the server to connect (on the listen address, loopback unless set). Then
  // exchanges versions; false when any step fails or the major versions differ.
  virtual bool connect(const std::string& host, uint16_t port) = 0;
  virtual bool isConnected() = 0;
};

class RemoteFileSystem final : public RefCounted<IRemoteFileSystem, IDirectoryWatcher> {
 public:
  RemoteFileSystem();

  IBase* queryInterface(InterfaceId iid) override;

  bool connect(const std::string& host, uint16_t port) override;
  bool isConnected() override;

  IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override;
  bool exists(const std::string& path) override;
  bool deleteFile(const std::string& path) override;
  bool moveFile(const std::string& from, const std::string& to) override;
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override;
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override;
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) override;
  bool getFileInfo(const std::string& path, FileInfo& info) override;
  bool getFullPath(std::string& path) override;
  // Asks the server for the watches that saw changes and tells their listeners.
  void update() override;

  bool watch(IDirectoryChangeListener* listener, const std::string& directory, bool watchSubtree,
             uint32_t filter) override;
  void unwatch(IDirectoryChangeListener* listener) override;

  // Where a listening end binds (dotted address); loopback unless set.
  void setListenAddress(const std::string& address) { m_listenAddress = address; }
  // Milliseconds a reply may take before the call fails.
  void setReplyTimeout(int milliseconds);
  bool localAddress(platform::NetAddress& address) const;

 private:
  friend class RemoteFileStream;
  struct Watch {
    IDirectoryChangeListener* listener;
    std::string path;
    bool subtree;
    uint32_t filter;
  };

  ~RemoteFileSystem() override;

  std::map<uint32_t, Watch> m_watches;
  RemoteConnection* m_connection;
  std::string m_listenAddress = "127.0.0.1";
};

}  // namespace orka::tes2::io
