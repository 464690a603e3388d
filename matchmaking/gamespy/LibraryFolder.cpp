#include "matchmaking/gamespy/LibraryFolder.h"

#include <dlfcn.h>

namespace orka::matchmaking::gamespy {

std::string libraryFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&libraryFolder), &info) || !info.dli_fname) return "./";
  std::string path = info.dli_fname;
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace orka::matchmaking::gamespy
