#include "platform/sys/UserFolders.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/sys/Path.h"

namespace orka::platform {

std::string documentsFolder() {
  for (const char* name : {"XDG_DOCUMENTS_DIR", "HOME"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

bool makeOwnerWritable(const std::string& path) {
  struct stat info {};
  if (path.empty()) return false;
  std::string onDisk = resolvePath(path);
  if (::stat(onDisk.c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  mode |= S_IRUSR | S_IWUSR;
  if (S_ISDIR(info.st_mode)) mode |= S_IXUSR;
  return ::chmod(onDisk.c_str(), mode) == 0;
}

bool makeOwnerOnly(const std::string& path) {
  return !path.empty() && ::chmod(resolvePath(path).c_str(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace orka::platform
