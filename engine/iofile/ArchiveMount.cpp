#include "engine/iofile/ArchiveMount.h"

#include "engine/core/StringUtil.h"

namespace orka::tes2::io {

std::string archiveMountDirectory(const std::string& nameBelowBase) {
  std::string path = unifySeparatorsCopy(nameBelowBase, '/');
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  // Only the file's own name is cut, never a folder above it.
  size_t underscore = name.rfind('_');
  if (underscore != std::string::npos && underscore + 1 < name.size() && name[underscore + 1] >= '0' &&
      name[underscore + 1] <= '9')
    name.resize(underscore);
  std::string mount = directory + name;
  while (!mount.empty() && mount.back() == '/') mount.pop_back();
  return mount;
}

}  // namespace orka::tes2::io
