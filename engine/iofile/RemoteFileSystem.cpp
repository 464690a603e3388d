#include "engine/iofile/RemoteFileSystem.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/iofile/RemoteConnection.h"
#include "engine/iofile/RemoteFileProtocol.h"

namespace orka::tes2::io {

using namespace remote;

namespace {

// A file open on the server, named by the server's handle.
class RemoteFileStream final : public RefCounted<IStream> {
 public:
  RemoteFileStream(RemoteFileSystem* fileSystem, RemoteConnection* connection, std::string path, uint32_t handle)
      : m_fileSystem(fileSystem), m_connection(connection), m_path(std::move(path)), m_handle(handle) {
    m_fileSystem->addRef();
  }

  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IBasicStream || iid == IID_IStream ? this : nullptr;
  }

  uint32_t read(void* buffer, uint32_t n) override {
    RemoteMessage call(m_connection, RQRead);
    uint32_t count = 0;
    if (!call.put32(m_handle).put32(n).send() || !call.get32(count)) return 0;
    if (count > n) {
      call.broken("the server sent more bytes than were asked for");
      return 0;
    }
    return call.getBytes(buffer, count) ? count : 0;
  }
  uint32_t write(const void* buffer, uint32_t n) override {
    RemoteMessage call(m_connection, RQWrite);
    uint32_t count = 0;
    if (!call.put32(m_handle).put32(n).putBytes(buffer, n).send() || !call.get32(count)) return 0;
    return count;
  }
  bool skip(uint32_t n) override {
    RemoteMessage call(m_connection, RQSkip);
    return call.put32(m_handle).put32(n).send() && call.ok();
  }
  uint32_t bytesLeft() override { return ask32(RQBytesLeft); }
  IBasicStream* clone() override { return nullptr; }
  bool canRead() override { return askBool(RQCanRead); }
  bool canWrite() override { return askBool(RQCanWrite); }
  bool seek(int32_t origin, int32_t offset) override {
    RemoteMessage call(m_connection, RQSeek);
    return call.put32(m_handle).put32(static_cast<uint32_t>(origin)).put32(static_cast<uint32_t>(offset)).send() &&
           call.ok();
  }
  uint32_t tell() override { return ask32(RQTell); }
  uint32_t getSize() override { return ask32(RQGetSize); }

 private:
  ~RemoteFileStream() override {
    RemoteMessage(m_connection, RQClose).put32(m_handle).send();
    m_fileSystem->release();
  }
  uint32_t ask32(int32_t code) {
    RemoteMessage call(m_connection, code);
    uint32_t value = 0;
    if (!call.put32(m_handle).send() || !call.get32(value)) return 0;
    return value;
  }
  bool askBool(int32_t code) {
    RemoteMessage call(m_connection, code);
    return call.put32(m_handle).send() && call.ok();
  }

  RemoteFileSystem* m_fileSystem;
  RemoteConnection* m_connection;  // owned by the file system, which this stream keeps alive
  std::string m_path;
  uint32_t m_handle;
};

}  // namespace

RemoteFileSystem::RemoteFileSystem() : m_connection(new RemoteConnection()) {}

RemoteFileSystem::~RemoteFileSystem() {
  for (auto& [id, watch] : m_watches) watch.listener->release();
  m_connection->close();
  m_connection->release();
}

IBase* RemoteFileSystem::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IRemoteFileSystem)
    return static_cast<IRemoteFileSystem*>(this);
  if (iid == IID_IDirectoryWatcher) return static_cast<IDirectoryWatcher*>(this);
  return nullptr;
}

void RemoteFileSystem::setReplyTimeout(int milliseconds) { m_connection->setTimeout(milliseconds); }

bool RemoteFileSystem::localAddress(platform::NetAddress& address) const {
  return m_connection->localAddress(address);
}

bool RemoteFileSystem::connect(const std::string& host, uint16_t port) {
  int major = 0, minor = 0;
  if (!platform::startNetworking(2, 2, major, minor)) return false;
  if (host.empty()) {
    uint32_t ip = 0;
    if (!platform::parseDottedAddress(m_listenAddress, ip) || !m_connection->listen({ip, port})) return false;
  } else if (!m_connection->connect(host, port)) {
    return false;
  }

  RemoteMessage call(m_connection, RQVersion);
  uint32_t serverMajor = 0, serverMinor = 0;
  if (!call.put32(c_versionMajor).put32(c_versionMinor).send() || !call.get32(serverMajor) ||
      !call.get32(serverMinor)) {
    m_connection->close();
    return false;
  }
  if (serverMajor != static_cast<uint32_t>(c_versionMajor)) {
    ORKA_LOG(DTError) << "Invalid FileServer version detected! Client version is " << c_versionMajor << "."
                      << c_versionMinor << ", server version is " << serverMajor << "." << serverMinor;
    m_connection->close();
    return false;
  }
  return true;
}

bool RemoteFileSystem::isConnected() { return m_connection->isValid(); }

IStream* RemoteFileSystem::open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) {
  RemoteMessage call(m_connection, RQOpen);
  uint32_t handle = 0;
  if (!call.putString(path).put32(static_cast<uint32_t>(creation)).put32(static_cast<uint32_t>(access))
           .put32(flags).send() ||
      !call.ok() || !call.get32(handle)) {
    return nullptr;
  }
  auto* stream = new RemoteFileStream(this, m_connection, path, handle);
  if (access == FAReadWrite || (flags & c_openUnbuffered)) return stream;
  // Small reads become one request of a whole buffer. Without the buffered
  // stream class the remote stream is handed out as it is.
  constexpr ClassId c_bufferedStreamClass = 0xffb8f1fa;
  auto* buffered = g_classManager ? static_cast<IBufferedStream*>(g_classManager->createInstance(
                                        c_bufferedStreamClass, IID_IBufferedStream, nullptr))
                                  : nullptr;
  auto* bufferedStream = queryAs<IStream>(buffered, IID_IStream);
  if (!bufferedStream) {
    if (buffered) buffered->release();
    return stream;
  }
  buffered->setStream(stream);
  stream->release();
  return bufferedStream;
}

bool RemoteFileSystem::exists(const std::string& path) {
  RemoteMessage call(m_connection, RQExists);
  return call.putString(path).send() && call.ok();
}

bool RemoteFileSystem::deleteFile(const std::string& path) {
  RemoteMessage call(m_connection, RQDeleteFile);
  return call.putString(path).send() && call.ok();
}

bool RemoteFileSystem::moveFile(const std::string& from, const std::string& to) {
  RemoteMessage call(m_connection, RQMoveFile);
  return call.putString(from).putString(to).send() && call.ok();
}

bool RemoteFileSystem::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
  RemoteMessage call(m_connection, RQCopyFile);
  return call.putString(from).putString(to).put8(failIfExists ? 1 : 0).send() && call.ok();
}

bool RemoteFileSystem::readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  bytesRead = 0;
  RemoteMessage call(m_connection, RQReadFile);
  uint32_t count = 0;
  if (!call.putString(path).put32(maxBytes).send() || !call.ok() || !call.get32(count)) return false;
  if (count > maxBytes) return call.broken("the server sent more bytes than the buffer holds");
  if (!call.getBytes(buffer, count)) return false;
  bytesRead = count;
  return true;
}

bool RemoteFileSystem::writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) {
  RemoteMessage call(m_connection, RQWriteFile);
  return call.putString(path).put8(overwrite ? 1 : 0).put32(count).putBytes(buffer, count).send() && call.ok();
}

uint32_t RemoteFileSystem::listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) {
  RemoteMessage call(m_connection, RQListDirectory);
  uint32_t count = 0;
  if (!call.putString(path).put8(recursive ? 1 : 0).send() || !call.get32(count))
    return static_cast<uint32_t>(items.size());
  for (uint32_t i = 0; i < count; ++i) {
    FileInfo info;
    if (!call.getItem(info)) break;
    items.push_back(std::move(info));
  }
  return static_cast<uint32_t>(items.size());
}

bool RemoteFileSystem::getFileInfo(const std::string& path, FileInfo& info) {
  RemoteMessage call(m_connection, RQGetFileInfo);
  FileInfo received;
  if (!call.putString(path).send() || !call.ok() || !call.getItem(received)) return false;
  info = std::move(received);
  return true;
}

bool RemoteFileSystem::getFullPath(std::string& path) {
  RemoteMessage call(m_connection, RQGetFullPath);
  std::string full;
  if (!call.putString(path).send() || !call.ok() || !call.getString(full)) return false;
  path = std::move(full);
  return true;
}

void RemoteFileSystem::update() {
  if (!m_connection->isValid()) return;
  RemoteMessage call(m_connection, RQChanges);
  uint32_t count = 0;
  if (!call.send() || !call.get32(count)) return;
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    if (!call.get32(id)) return;
    ids.push_back(id);
  }
  for (uint32_t id : ids) {
    auto it = m_watches.find(id);
    if (it == m_watches.end()) continue;
    // Copy first: the listener may unwatch inside the call.
    Watch watch = it->second;
    watch.listener->addRef();
    watch.listener->directoryChanged(watch.path, watch.subtree, watch.filter);
    watch.listener->release();
  }
}

bool RemoteFileSystem::watch(IDirectoryChangeListener* listener, const std::string& directory, bool watchSubtree,
                             uint32_t filter) {
  if (!listener) return false;
  RemoteMessage call(m_connection, RQWatch);
  uint32_t id = 0;
  if (!call.putString(directory).put8(watchSubtree ? 1 : 0).put32(filter).send() || !call.ok() || !call.get32(id))
    return false;
  auto it = m_watches.find(id);
  if (it != m_watches.end()) it->second.listener->release();  // the server reused an id
  listener->addRef();
  m_watches[id] = {listener, directory, watchSubtree, filter};
  return true;
}

void RemoteFileSystem::unwatch(IDirectoryChangeListener* listener) {
  for (auto it = m_watches.begin(); it != m_watches.end(); ++it) {
    if (it->second.listener != listener) continue;
    RemoteMessage(m_connection, RQUnwatch).put32(it->first).send();
    listener->release();
    m_watches.erase(it);
    return;
  }
}

}  // namespace orka::tes2::io
