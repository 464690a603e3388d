#include "platform/sys/DynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace orka::platform {

namespace {
thread_local std::string t_lastError;

void takeError() {
  const char* text = ::dlerror();
  t_lastError = text ? text : "";
}
}  // namespace

LibraryHandle openLibrary(const std::string& path) {
  if (path.empty()) {
    t_lastError = "empty library path";
    return nullptr;
  }
  LibraryHandle handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) takeError();
  return handle;
}

void* findLibrarySymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  ::dlerror();
  void* symbol = ::dlsym(library, name);
  if (!symbol) takeError();
  return symbol;
}

void closeLibrary(LibraryHandle library) {
  if (library && ::dlclose(library) != 0) takeError();
}

std::string lastLibraryError() { return t_lastError; }

std::string getExecutableFolder() {
  std::vector<char> buffer(4096);
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  std::string path(buffer.data(), static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace orka::platform
