#include "platform/sys/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orka::platform {

namespace {

std::string foldCase(const std::string& name) {
  std::string folded = name;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

struct FolderScan {
  struct timespec modified {};
  std::unordered_map<std::string, std::string> byFoldedName;
};

std::mutex s_cacheMutex;
std::map<std::string, FolderScan> s_cache;

// The real name in `folder` that equals `name` without regard to case, or empty.
std::string findFolded(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? "." : folder;
  struct stat info;
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  std::lock_guard<std::mutex> lock(s_cacheMutex);
  FolderScan& scan = s_cache[dir];
  bool stale = scan.modified.tv_sec != info.st_mtim.tv_sec || scan.modified.tv_nsec != info.st_mtim.tv_nsec ||
               scan.byFoldedName.empty();
  // A folder changed twice within one tick of the disk's clock keeps its time:
  // while its time is recent, a name not in the scan is looked for again.
  if (!stale && !scan.byFoldedName.count(foldCase(name))) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    stale = now.tv_sec - info.st_mtim.tv_sec < 2;
  }
  if (stale) {
    scan.byFoldedName.clear();
    scan.modified = info.st_mtim;
    if (DIR* handle = ::opendir(dir.c_str())) {
      while (struct dirent* entry = ::readdir(handle)) {
        std::string real = entry->d_name;
        if (real == "." || real == "..") continue;
        // Of names that differ only in case, the smallest wins, whatever the order of the scan.
        auto [it, inserted] = scan.byFoldedName.emplace(foldCase(real), real);
        if (!inserted && real < it->second) it->second = real;
      }
      ::closedir(handle);
    }
  }
  auto it = scan.byFoldedName.find(foldCase(name));
  return it == scan.byFoldedName.end() ? std::string() : it->second;
}

bool lexists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string resolvePath(const std::string& path) {
  std::string unified = path;
  for (char& c : unified)
    if (c == '\\') c = '/';
  std::string out;
  size_t i = 0;
  if (!unified.empty() && unified[0] == '/') {
    out.push_back('/');
    while (i < unified.size() && unified[i] == '/') ++i;
  }
  bool missing = false;
  while (i < unified.size()) {
    size_t end = unified.find('/', i);
    if (end == std::string::npos) end = unified.size();
    std::string name = unified.substr(i, end - i);
    i = end;
    while (i < unified.size() && unified[i] == '/') ++i;
    if (name.empty()) continue;
    const std::string folder = out;
    if (!out.empty() && out.back() != '/') out += '/';
    if (missing || name == "." || name == ".." || lexists(out + name)) {
      out += name;
      continue;
    }
    std::string real = findFolded(folder, name);
    if (real.empty()) {
      missing = true;
      out += name;
    } else {
      out += real;
    }
  }
  if (!unified.empty() && unified.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

bool pathExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info;
  return ::stat(resolvePath(path).c_str(), &info) == 0;
}

bool isFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat info;
  return ::stat(resolvePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string getCurrentFolder() {
  std::vector<char> buffer(4096);
  if (!::getcwd(buffer.data(), buffer.size())) return {};
  return buffer.data();
}

bool setCurrentFolder(const std::string& path) {
  return !path.empty() && ::chdir(resolvePath(path).c_str()) == 0;
}

bool getFullPath(const std::string& path, std::string& fullPath) {
  if (path.empty()) return false;
  std::string unified = path;
  for (char& c : unified)
    if (c == '\\') c = '/';
  if (unified[0] != '/') unified = getCurrentFolder() + "/" + unified;
  std::vector<std::string> names;
  size_t i = 0;
  while (i <= unified.size()) {
    size_t end = unified.find('/', i);
    if (end == std::string::npos) end = unified.size();
    std::string name = unified.substr(i, end - i);
    i = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(name);
  }
  fullPath.clear();
  for (const std::string& name : names) {
    fullPath += '/';
    fullPath += name;
  }
  if (fullPath.empty()) fullPath.push_back('/');
  else if (unified.back() == '/') fullPath += '/';
  return true;
}

void clearPathCache() {
  std::lock_guard<std::mutex> lock(s_cacheMutex);
  s_cache.clear();
}

uint64_t toFileTime(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t c_secondsFrom1601To1970 = 11644473600LL;
  int64_t units = (seconds + c_secondsFrom1601To1970) * 10000000LL + nanoseconds / 100;
  return units < 0 ? 0 : static_cast<uint64_t>(units);
}

}  // namespace orka::platform
