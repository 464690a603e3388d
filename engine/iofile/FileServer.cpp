#include "engine/iofile/FileServer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IDirectoryWatcher.h"
#include "engine/iofile/PathSafety.h"
#include "engine/iofile/RemoteConnection.h"
#include "engine/iofile/RemoteFileProtocol.h"

namespace orka::tes2::io {

using namespace remote;

namespace {
// Largest transfers one request may ask for: bigger stream reads are served in
// part (the reply count says how much), bigger writes drop the client.
constexpr uint32_t c_maxReadChunk = 16u << 20;
constexpr uint32_t c_maxWrite = 256u << 20;
// Receives n bytes, growing the buffer only as they arrive, so that a client
// that announces much and sends little costs no more memory than it sent.
bool receiveBytes(RemoteMessage& in, uint32_t n, std::vector<char>& data) {
  constexpr uint32_t c_chunk = 1u << 16;
  data.clear();
  while (data.size() < n) {
    const uint32_t part = std::min<uint32_t>(c_chunk, n - static_cast<uint32_t>(data.size()));
    const size_t at = data.size();
    data.resize(at + part);
    if (!in.getBytes(data.data() + at, part)) return false;
  }
  return true;
}

}  // namespace

// Remembers that its watched directory changed, until the client asks.
class FileServer::WatchListener final : public RefCounted<IDirectoryChangeListener> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IDirectoryChangeListener ? this : nullptr;
  }
  void directoryChanged(const std::string&, bool, uint32_t) override { changed = true; }
  bool changed = false;

 private:
  ~WatchListener() override = default;
};

FileServer::FileServer(IFileSystem* fileSystem, std::string root)
    : m_fileSystem(fileSystem), m_root(std::move(root)), m_connection(new RemoteConnection()) {
  m_fileSystem->addRef();
  m_connection->setName("File server");
  while (!m_root.empty() && (m_root.back() == '/' || m_root.back() == '\\')) m_root.pop_back();
}

FileServer::~FileServer() {
  dropClient();
  m_connection->close();
  m_connection->release();
  m_fileSystem->release();
}

bool FileServer::listen(const std::string& address, uint16_t port) {
  uint32_t ip = 0;
  return platform::parseDottedAddress(address.empty() ? "127.0.0.1" : address, ip) &&
         m_connection->listen({ip, port});
}

bool FileServer::connectTo(const std::string& host, uint16_t port) {
  dropClient();
  return m_connection->connect(host, port);
}

uint16_t FileServer::port() const {
  platform::NetAddress address;
  return m_connection->localAddress(address) ? address.port : 0;
}

bool FileServer::hasClient() const { return m_connection->hasPeer(); }

void FileServer::setRequestTimeout(int milliseconds) { m_connection->setTimeout(milliseconds); }

void FileServer::dropClient() {
  for (auto& [handle, stream] : m_streams) stream->release();
  m_streams.clear();
  auto* watcher = queryAs<IDirectoryWatcher>(m_fileSystem, IID_IDirectoryWatcher);
  for (auto& [id, watch] : m_watches) {
    if (watcher) watcher->unwatch(watch.listener);
    watch.listener->release();
  }
  m_watches.clear();
}

bool FileServer::resolve(const std::string& path, std::string& resolved) const {
  if (!isConfinedRelativePath(path)) {
    ORKA_LOG(DTError) << "File server: refused the path \"" << path << "\" outside the served folder";
    return false;
  }
  resolved = m_root.empty() ? path : (path.empty() ? m_root : m_root + "/" + path);
  return true;
}

IStream* FileServer::stream(uint32_t handle) const {
  auto it = m_streams.find(handle);
  return it == m_streams.end() ? nullptr : it->second;
}

bool FileServer::poll(int timeoutMs) {
  if (!m_connection->isValid()) return false;
  bool hadClient = m_connection->hasPeer();
  while (m_connection->waitForData(timeoutMs)) {
    RemoteMessage in(m_connection);
    uint32_t code = 0;
    if (!in.get32(code) || !serve(in, code)) break;  // a closed or broken client is dropped
    timeoutMs = 0;  // serve whatever else has arrived, then return
  }
  if (hadClient && !m_connection->hasPeer()) dropClient();
  return m_connection->isValid();
}

bool FileServer::serve(RemoteMessage& in, uint32_t code) {
  RemoteMessage out(m_connection);
  std::string path, other, resolved, resolvedOther;
  uint32_t handle = 0, n = 0, a = 0, b = 0;
  bool flag = false;

  switch (code) {
    case RQVersion:
      if (!in.get32(a) || !in.get32(b)) return false;
      return out.put32(c_versionMajor).put32(c_versionMinor).send();

    case RQWatch: {
      if (!in.getString(path) || !in.getBool(flag) || !in.get32(n)) return false;
      auto* watcher = queryAs<IDirectoryWatcher>(m_fileSystem, IID_IDirectoryWatcher);
      auto* listener = new WatchListener();
      if (!resolve(path, resolved) || !watcher || !watcher->watch(listener, resolved, flag, n)) {
        listener->release();
        return out.put8(0).send();
      }
      m_watches[m_nextWatch] = {listener};
      return out.put8(1).put32(m_nextWatch++).send();
    }
    case RQUnwatch: {
      if (!in.get32(a)) return false;
      auto it = m_watches.find(a);
      if (it != m_watches.end()) {
        if (auto* watcher = queryAs<IDirectoryWatcher>(m_fileSystem, IID_IDirectoryWatcher))
          watcher->unwatch(it->second.listener);
        it->second.listener->release();
        m_watches.erase(it);
      }
      return true;
    }
    case RQChanges: {
      m_fileSystem->update();  // polls the watched directories
      std::vector<uint32_t> ids;
      for (auto& [id, watch] : m_watches) {
        if (watch.listener->changed) ids.push_back(id);
        watch.listener->changed = false;
      }
      out.put32(static_cast<uint32_t>(ids.size()));
      for (uint32_t id : ids) out.put32(id);
      return out.send();
    }
    case RQOpen: {
      if (!in.getString(path) || !in.get32(a) || !in.get32(b) || !in.get32(n)) return false;
      IStream* opened = resolve(path, resolved)
                            ? m_fileSystem->open(resolved, static_cast<int32_t>(a), static_cast<int32_t>(b), n)
                            : nullptr;
      if (!opened) return out.put8(0).send();
      m_streams[m_nextHandle] = opened;
      return out.put8(1).put32(m_nextHandle++).send();
    }
    case RQClose: {
      if (!in.get32(handle)) return false;
      if (IStream* s = stream(handle)) {
        s->release();
        m_streams.erase(handle);
      }
      return true;
    }
    case RQExists:
      if (!in.getString(path)) return false;
      return out.put8(resolve(path, resolved) && m_fileSystem->exists(resolved)).send();
    case RQDeleteFile:
      if (!in.getString(path)) return false;
      return out.put8(resolve(path, resolved) && m_fileSystem->deleteFile(resolved)).send();
    case RQMoveFile:
      if (!in.getString(path) || !in.getString(other)) return false;
      return out.put8(resolve(path, resolved) && resolve(other, resolvedOther) &&
                      m_fileSystem->moveFile(resolved, resolvedOther))
          .send();
    case RQCopyFile:
      if (!in.getString(path) || !in.getString(other) || !in.getBool(flag)) return false;
      return out.put8(resolve(path, resolved) && resolve(other, resolvedOther) &&
                      m_fileSystem->copyFile(resolved, resolvedOther, flag))
          .send();
    case RQReadFile: {
      if (!in.getString(path) || !in.get32(n)) return false;
      // Sized by the file, never by the client's maximum alone.
      IStream* file = resolve(path, resolved) ? m_fileSystem->open(resolved, FCOpenExisting, FARead, c_openUnbuffered)
                                              : nullptr;
      if (!file) return out.put8(0).send();
      std::vector<char> data(std::min({n, file->getSize(), c_maxWrite}));
      uint32_t count = data.empty() ? 0 : file->read(data.data(), static_cast<uint32_t>(data.size()));
      file->release();
      return out.put8(1).put32(count).putBytes(data.data(), count).send();
    }
    case RQWriteFile: {
      if (!in.getString(path) || !in.getBool(flag) || !in.get32(n)) return false;
      if (n > c_maxWrite) return in.broken("a file to write is too large");
      std::vector<char> data;
      if (!receiveBytes(in, n, data)) return false;
      return out.put8(resolve(path, resolved) && m_fileSystem->writeFile(resolved, data.data(), n, flag)).send();
    }
    case RQListDirectory: {
      if (!in.getString(path) || !in.getBool(flag)) return false;
      std::vector<FileInfo> items;
      if (resolve(path, resolved)) m_fileSystem->listDirectory(resolved, flag, items);
      out.put32(static_cast<uint32_t>(items.size()));
      for (const FileInfo& item : items) out.putItem(item);
      return out.send();
    }
    case RQGetFileInfo: {
      if (!in.getString(path)) return false;
      FileInfo info;
      if (!resolve(path, resolved) || !m_fileSystem->getFileInfo(resolved, info)) return out.put8(0).send();
      return out.put8(1).putItem(info).send();
    }
    case RQGetFullPath:
      if (!in.getString(path)) return false;
      if (!resolve(path, resolved) || !m_fileSystem->getFullPath(resolved)) return out.put8(0).send();
      return out.put8(1).putString(resolved).send();

    case RQRead: {
      if (!in.get32(handle) || !in.get32(n)) return false;
      IStream* s = stream(handle);
      std::vector<char> data(s ? std::min({n, c_maxReadChunk, s->bytesLeft()}) : 0);
      uint32_t count = data.empty() ? 0 : s->read(data.data(), static_cast<uint32_t>(data.size()));
      return out.put32(count).putBytes(data.data(), count).send();
    }
    case RQWrite: {
      if (!in.get32(handle) || !in.get32(n)) return false;
      if (n > c_maxWrite) return in.broken("a write is too large");
      std::vector<char> data;
      if (!receiveBytes(in, n, data)) return false;
      IStream* s = stream(handle);
      return out.put32(s && n > 0 ? s->write(data.data(), n) : 0).send();
    }
    case RQSkip: {
      if (!in.get32(handle) || !in.get32(n)) return false;
      IStream* s = stream(handle);
      return out.put8(s && s->skip(n)).send();
    }
    case RQSeek: {
      if (!in.get32(handle) || !in.get32(a) || !in.get32(b)) return false;
      IStream* s = stream(handle);
      return out.put8(s && s->seek(static_cast<int32_t>(a), static_cast<int32_t>(b))).send();
    }
    case RQBytesLeft:
    case RQCanRead:
    case RQCanWrite:
    case RQGetSize:
    case RQTell: {
      if (!in.get32(handle)) return false;
      IStream* s = stream(handle);
      if (code == RQCanRead) return out.put8(s && s->canRead()).send();
      if (code == RQCanWrite) return out.put8(s && s->canWrite()).send();
      uint32_t value = !s ? 0 : code == RQBytesLeft ? s->bytesLeft() : code == RQGetSize ? s->getSize() : s->tell();
      return out.put32(value).send();
    }
    default:
      return in.broken("unknown request");
  }
}

}  // namespace orka::tes2::io
