#include "engine/iofile/PathSafety.h"

#include "engine/core/StringUtil.h"

namespace orka::tes2::io {

bool isConfinedRelativePath(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return false;
  if (path.find(':') != std::string::npos) return false;
  // An embedded NUL would cut the path short where the system sees it.
  if (path.find('\0') != std::string::npos) return false;
  int depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    if (component == "..") {
      if (--depth < 0) return false;
    } else if (!component.empty() && component != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

bool isPathInsideGameTree(const std::string& path) {
  if (path.size() >= 6 && path[4] == ':' && (path[5] == '\\' || path[5] == '/')) {
    std::string prefix = toLowerCopy(path.substr(0, 4));
    if (prefix == "pers" || prefix == "user") return isConfinedRelativePath(path.substr(6));
  }
  return isConfinedRelativePath(path);
}

}  // namespace orka::tes2::io
