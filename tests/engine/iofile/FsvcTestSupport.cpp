#include "FsvcTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/io/MemoryStream.h"

namespace orka::tes2::test {

namespace fs = std::filesystem;

std::string runCommand(const std::string& commandLine, int* status) {
  std::string output;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (!pipe) return output;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int result = pclose(pipe);
  if (status) *status = result;
  return output;
}

namespace {
// Servers in test threads log too.
std::mutex g_logMutex;
std::vector<std::string> g_logged;
void collect(int, const std::string&, const std::string&, int, const std::string&,
             const std::string& message, const std::string&) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_logged.push_back(message);
}
}  // namespace

LogCollector::LogCollector() {
  clear();
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, collect);
}
LogCollector::~LogCollector() {
  for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
  clear();
}
std::vector<std::string> LogCollector::messages() const {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return g_logged;
}
bool LogCollector::contains(const std::string& part) const {
  for (const std::string& m : messages())
    if (m.find(part) != std::string::npos) return true;
  return false;
}
void LogCollector::clear() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_logged.clear();
}

// ---- FolderFileSystem ----

uint32_t FolderFileSystem::release() {
  uint32_t count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

IBase* FolderFileSystem::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == io::IID_IFileSystem ? this : nullptr;
}

fs::path FolderFileSystem::resolve(const std::string& path) const {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return fs::path(m_root) / p;
}

io::IStream* FolderFileSystem::open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) {
  ++opens;
  lastOpen = path + "|" + std::to_string(creation) + "|" + std::to_string(access) + "|" + std::to_string(flags);
  if (creation == io::FCCreateAlways && access == io::FAWrite) {
    // Written bytes are not kept: enough for tests of who opens what.
    return static_cast<io::IMemoryStream*>(new io::MemoryStream());
  }
  if (creation != io::FCOpenExisting || access != io::FARead) return nullptr;
  std::error_code error;
  if (!fs::is_regular_file(resolve(path), error)) return nullptr;
  std::string content = readWholeFile(resolve(path).string());
  auto* stream = new io::MemoryStream();
  stream->write(content.data(), static_cast<uint32_t>(content.size()));
  stream->seek(io::SOBegin, 0);
  return static_cast<io::IMemoryStream*>(stream);
}

bool FolderFileSystem::exists(const std::string& path) {
  std::error_code error;
  return fs::exists(resolve(path), error);
}

bool FolderFileSystem::deleteFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(resolve(path), error) && fs::remove(resolve(path), error);
}

bool FolderFileSystem::moveFile(const std::string& from, const std::string& to) {
  std::error_code error;
  if (fs::exists(resolve(to), error)) return false;
  fs::rename(resolve(from), resolve(to), error);
  return !error;
}

bool FolderFileSystem::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
  std::error_code error;
  if (failIfExists && fs::exists(resolve(to), error)) return false;
  return fs::copy_file(resolve(from), resolve(to), fs::copy_options::overwrite_existing, error);
}

bool FolderFileSystem::readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  bytesRead = 0;
  std::error_code error;
  if (!fs::is_regular_file(resolve(path), error)) return false;
  std::string content = readWholeFile(resolve(path).string());
  bytesRead = static_cast<uint32_t>(std::min<size_t>(content.size(), maxBytes));
  std::copy(content.begin(), content.begin() + bytesRead, static_cast<char*>(buffer));
  return true;
}

bool FolderFileSystem::writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) {
  std::error_code error;
  if (count == 0 || (!overwrite && fs::exists(resolve(path), error))) return false;
  fs::create_directories(resolve(path).parent_path(), error);
  std::ofstream out(resolve(path), std::ios::binary);
  out.write(static_cast<const char*>(buffer), count);
  return static_cast<bool>(out);
}

uint32_t FolderFileSystem::listDirectory(const std::string& path, bool recursive,
                                         std::vector<io::FileInfo>& items) {
  std::error_code error;
  fs::path base = resolve(path);
  std::vector<io::FileInfo> found;
  auto add = [&](const fs::directory_entry& e) {
    io::FileInfo info;
    info.name = fs::relative(e.path(), base).generic_string();
    info.isDirectory = e.is_directory();
    info.size = info.isDirectory ? 0 : static_cast<uint32_t>(e.file_size());
    found.push_back(info);
  };
  if (recursive) {
    for (auto& e : fs::recursive_directory_iterator(base, error)) add(e);
  } else {
    for (auto& e : fs::directory_iterator(base, error)) add(e);
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.name < b.name; });
  items.insert(items.end(), found.begin(), found.end());
  return static_cast<uint32_t>(items.size());
}

bool FolderFileSystem::getFileInfo(const std::string& path, io::FileInfo& info) {
  std::error_code error;
  fs::path p = resolve(path);
  if (!fs::exists(p, error)) return false;
  info.name = p.filename().string();
  info.isDirectory = fs::is_directory(p, error);
  info.size = info.isDirectory ? 0 : static_cast<uint32_t>(fs::file_size(p, error));
  info.lastWriteTime = static_cast<uint64_t>(fs::last_write_time(p, error).time_since_epoch().count());
  return true;
}

bool FolderFileSystem::getFullPath(std::string& path) {
  path = resolve(path).string();
  return true;
}

// ---- StubFileManager ----

IBase* StubFileManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == io::IID_IFileSystem || iid == io::IID_IFileManager) return this;
  return nullptr;
}

bool StubFileManager::getFileInfo(const std::string& path, io::FileInfo& info) {
  infoQueries.push_back(path);
  auto it = infos.find(path);
  if (it == infos.end()) return false;
  info = it->second;
  return true;
}

// ---- WatchingFileSystem ----

WatchingFileSystem::~WatchingFileSystem() {
  for (Watch& w : watches) w.listener->release();
}

IBase* WatchingFileSystem::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == io::IID_IFileSystem) return static_cast<io::IFileSystem*>(this);
  if (iid == io::IID_IDirectoryWatcher) return static_cast<io::IDirectoryWatcher*>(this);
  return nullptr;
}

bool WatchingFileSystem::watch(io::IDirectoryChangeListener* listener, const std::string& directory,
                               bool subtree, uint32_t filter) {
  if (refuse) return false;
  listener->addRef();
  watches.push_back({listener, directory, subtree, filter});
  return true;
}

void WatchingFileSystem::unwatch(io::IDirectoryChangeListener* listener) {
  for (size_t i = 0; i < watches.size(); ++i) {
    if (watches[i].listener == listener) {
      listener->release();
      watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

}  // namespace orka::tes2::test
