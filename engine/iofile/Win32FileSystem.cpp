#include "engine/iofile/Win32FileSystem.h"

#include <map>

#include "engine/core/LoadStat.h"
#include "engine/core/StringUtil.h"
#include "engine/io/BufferedStream.h"
#include "engine/iofile/Win32FileStream.h"
#include "platform/sys/DirWatch.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"

namespace orka::tes2::io {

namespace {

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return compareNoCase(a, b) < 0; }
};

FileInfo toFileInfo(const platform::FindData& data) {
  FileInfo info;
  info.name = data.name;
  info.isDirectory = (data.attributes & platform::c_attributeDirectory) != 0;
  info.size = static_cast<uint32_t>(data.size);
  info.creationTime = data.creationTime;
  info.lastAccessTime = data.lastAccessTime;
  info.lastWriteTime = data.lastWriteTime;
  return info;
}

}  // namespace

Win32FileSystem::Win32FileSystem() = default;

Win32FileSystem::~Win32FileSystem() {
  m_folder.clear();
  m_tempFolder.clear();
  m_personalFolder.clear();
  m_userFolder.clear();
  for (WatchEntry& entry : m_watches) entry.listener->release();
  m_watches.clear();
}

IBase* Win32FileSystem::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IFileSystem:
      return static_cast<IFileSystem*>(this);
    case IID_IDirectoryWatcher:
      return static_cast<IDirectoryWatcher*>(this);
    default:
      return nullptr;
  }
}

std::string Win32FileSystem::resolvePath(const std::string& path) const {
  std::string resolved = unifySeparatorsCopy(path, '\\');
  if (resolved.size() > 2 && resolved[1] == ':' && resolved[2] == '\\') return resolved;
  if (resolved.size() > 5 && resolved[4] == ':' && resolved[5] == '\\') {
    const std::string prefix = resolved.substr(0, 4);
    const std::string* folder = equalsNoCase(prefix, "temp")   ? &m_tempFolder
                                : equalsNoCase(prefix, "pers") ? &m_personalFolder
                                : equalsNoCase(prefix, "user") ? &m_userFolder
                                                               : nullptr;
    if (folder) return *folder + resolved.substr(6);
  }
  return resolved;
}

void Win32FileSystem::createFolderChain(const std::string& resolvedPath) {
  std::string directory = unifySeparatorsCopy(resolvedPath, '\\');
  size_t last = directory.rfind('\\');
  if (last == std::string::npos) return;
  directory.resize(last + 1);
  for (size_t at = directory.find('\\'); at != std::string::npos; at = directory.find('\\', at + 1)) {
    if (at == 0) continue;
    platform::createFolder(directory.substr(0, at));  // existing folders fail, which is fine
  }
}

IStream* Win32FileSystem::open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) {
  auto* stream = new Win32FileStream(this);
  if (!stream->openFile(resolvePath(path), creation, access, flags)) {
    stream->release();
    return nullptr;
  }
  if (creation == FCOpenExisting && access == FARead && (flags & (c_openAsync | c_openUnbuffered)) == 0) {
    IStream* buffered = wrapInBufferedStream(static_cast<IStream*>(stream));
    if (!buffered) return stream;
    stream->release();
    return buffered;
  }
  return stream;
}

bool Win32FileSystem::exists(const std::string& path) {
  g_loadStat->fileOpened(path);
  return platform::pathExists(resolvePath(path));
}

bool Win32FileSystem::deleteFile(const std::string& path) { return platform::deleteFile(resolvePath(path)); }

bool Win32FileSystem::moveFile(const std::string& from, const std::string& to) {
  return platform::moveFile(resolvePath(from), resolvePath(to));
}

bool Win32FileSystem::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
  return platform::copyFile(resolvePath(from), resolvePath(to), failIfExists);
}

bool Win32FileSystem::readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  auto* stream = new Win32FileStream(this);
  if (!stream->openFile(resolvePath(path), FCOpenExisting, FARead, 0)) {
    stream->release();
    bytesRead = 0;
    return false;
  }
  uint32_t n = stream->getSize();
  if (n > maxBytes) n = maxBytes;
  bytesRead = n ? stream->read(buffer, n) : 0;
  stream->release();
  return true;
}

bool Win32FileSystem::writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) {
  std::string resolved = resolvePath(path);
  createFolderChain(resolved);
  platform::File file;
  if (!file.open(resolved, overwrite ? platform::c_createAlways : platform::c_createNew, platform::c_accessWrite))
    return false;
  if (count == 0 || !buffer) return false;
  uint32_t written = 0;
  return file.write(buffer, count, written) && written > 0;
}

uint32_t Win32FileSystem::listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) {
  std::string folder = resolvePath(path);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  platform::FileFinder finder;
  if (!finder.open(folder)) return 0;
  std::map<std::string, FileInfo, NoCaseLess> sorted;
  platform::FindData data;
  while (finder.next(data)) {
    if (data.name[0] == '.') continue;
    FileInfo info = toFileInfo(data);
    sorted.emplace(info.name, info);
    if (recursive && info.isDirectory) {
      std::string below = path;
      if (!below.empty() && below.back() != '\\' && below.back() != '/') below += '\\';
      std::vector<FileInfo> nested;
      listDirectory(below + info.name + "\\", true, nested);
      for (FileInfo& item : nested) {
        item.name = info.name + "\\" + item.name;
        sorted.emplace(item.name, item);
      }
    }
  }
  for (auto& [name, info] : sorted) items.push_back(info);
  return static_cast<uint32_t>(items.size());
}

bool Win32FileSystem::getFileInfo(const std::string& path, FileInfo& info) {
  platform::FindData data;
  if (!platform::findFile(resolvePath(path), data)) {
    info = FileInfo();
    return false;
  }
  info = toFileInfo(data);
  unifySeparators(info.name, '/');
  return true;
}

bool Win32FileSystem::getFullPath(std::string& path) {
  std::string full;
  if (!platform::getFullPath(path, full)) return false;
  path = full;
  return true;
}

void Win32FileSystem::update() {
  for (size_t i = 0; i < m_watches.size(); ++i) {
    WatchEntry& entry = m_watches[i];
    if (!entry.handle->isSignalled()) continue;
    entry.handle->rearm();
    // The listener may unwatch from inside the call: keep what it needs.
    IDirectoryChangeListener* listener = entry.listener;
    std::string directory = entry.directory;
    bool subtree = entry.watchSubtree;
    uint32_t filter = entry.filter;
    listener->addRef();
    listener->directoryChanged(directory, subtree, filter);
    listener->release();
  }
}

bool Win32FileSystem::watch(IDirectoryChangeListener* listener, const std::string& directory, bool watchSubtree,
                            uint32_t filter) {
  if (!listener) return false;
  WatchEntry entry{listener, directory, watchSubtree, filter & 0x1f, std::make_unique<platform::DirWatch>()};
  std::string folder = resolvePath(directory);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  // An empty directory means the current folder (the drive root it would
  // name elsewhere is not what a watcher of loose game files wants).
  if (folder == "\\" && directory.empty()) folder = ".\\";
  if (!entry.handle->start(folder, watchSubtree, entry.filter)) return false;
  listener->addRef();
  m_watches.push_back(std::move(entry));
  return true;
}

void Win32FileSystem::unwatch(IDirectoryChangeListener* listener) {
  for (auto it = m_watches.begin(); it != m_watches.end(); ++it) {
    if (it->listener != listener) continue;
    IDirectoryChangeListener* held = it->listener;
    m_watches.erase(it);
    held->release();
    return;
  }
}

}  // namespace orka::tes2::io
