#include "engine/iofile/FileChangeManager.h"

#include <algorithm>

#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {

namespace {

// The text before the last separator, "/" separators, no trailing "/".
std::string directoryKey(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return std::string();
  std::string key = unifySeparatorsCopy(path.substr(0, cut), '/');
  while (!key.empty() && key.back() == '/') key.pop_back();
  return key;
}

std::string fileNamePart(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

uint64_t lastWriteTimeOf(const std::string& path) {
  FileInfo info;
  if (!g_fileManager || !g_fileManager->getFileInfo(path, info)) return 0;
  return info.lastWriteTime;
}

}  // namespace

FileChangeManager::~FileChangeManager() {
  for (auto& [key, entries] : m_files)
    for (Entry& entry : entries) entry.listener->release();
}

IBase* FileChangeManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IFileChangeManager) return static_cast<IFileChangeManager*>(this);
  if (iid == IID_IDirectoryChangeListener) return static_cast<IDirectoryChangeListener*>(this);
  return nullptr;
}

bool FileChangeManager::watch(IFileChangeListener* listener, const std::string& path, uint32_t value) {
  if (!m_enabled || !listener) return false;
  const std::string key = directoryKey(path);
  const std::string lowered = toLowerCopy(key);
  if (std::find(m_watchedDirectories.begin(), m_watchedDirectories.end(), lowered) ==
      m_watchedDirectories.end()) {
    IFileSystem* fileSystem = g_fileManager ? g_fileManager->getFileSystem() : nullptr;
    auto* watcher = queryAs<IDirectoryWatcher>(fileSystem, IID_IDirectoryWatcher);
    if (!watcher || !watcher->watch(static_cast<IDirectoryChangeListener*>(this), key, false, c_notifyLastWrite))
      return false;
    m_watchedDirectories.push_back(lowered);
  }
  listener->addRef();
  m_files[lowered].push_back({listener, fileNamePart(path), value, lastWriteTimeOf(path)});
  m_structureChanged = true;
  return true;
}

bool FileChangeManager::unwatch(IFileChangeListener* listener, const std::string& path) {
  auto it = m_files.find(toLowerCopy(directoryKey(path)));
  if (it == m_files.end()) return false;
  const std::string name = fileNamePart(path);
  bool removed = false;
  std::vector<Entry>& entries = it->second;
  for (size_t i = 0; i < entries.size();) {
    if (entries[i].listener == listener && (name.empty() || equalsNoCase(entries[i].fileName, name))) {
      IFileChangeListener* gone = entries[i].listener;
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      gone->release();
      m_structureChanged = true;
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

void FileChangeManager::directoryChanged(const std::string& directory, bool, uint32_t) {
  if (m_pending.size() >= c_maxPending) return;
  const float now = static_cast<float>(getSystemTime());
  for (Pending& pending : m_pending) {
    if (equalsNoCase(pending.directory, directory)) {
      pending.time = now;  // a burst keeps pushing the dispatch back
      return;
    }
  }
  m_pending.push_back({directory, now});
}

void FileChangeManager::update() {
  if (!m_enabled) return;
  const float now = static_cast<float>(getSystemTime());
  for (size_t i = 0; i < m_pending.size(); ++i) {
    if (m_pending[i].time + m_delayTime < now) {
      std::string directory = std::move(m_pending[i].directory);
      m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
      dispatch(directory);
      return;  // at most one directory per call
    }
  }
}

void FileChangeManager::dispatch(const std::string& directory) {
  std::string key = unifySeparatorsCopy(directory, '/');
  while (!key.empty() && key.back() == '/') key.pop_back();
  const std::string lowered = toLowerCopy(key);
restart:
  m_structureChanged = false;
  auto it = m_files.find(lowered);
  if (it == m_files.end()) return;
  for (size_t i = 0; i < it->second.size(); ++i) {
    Entry& entry = it->second[i];
    // A file without a directory part is named on its own, never as "/name".
    const std::string path = key.empty() ? entry.fileName : key + "/" + entry.fileName;
    const uint64_t time = lastWriteTimeOf(path);
    if (time == entry.lastWriteTime) continue;
    entry.lastWriteTime = time;
    // The listener may unwatch itself inside the call: keep it alive until it returns.
    IFileChangeListener* listener = entry.listener;
    const uint32_t value = entry.value;
    listener->addRef();
    listener->fileChanged(path, value);
    listener->release();
    if (m_structureChanged) goto restart;
  }
}

}  // namespace orka::tes2::io
