// The host plug-in's exports, looked up by name by the game's loader.
#include <dlfcn.h>

#include <new>
#include <string>

#include "matchmaking/gamespy/Pellorin.h"

namespace {
// The folder this library was loaded from, with a trailing "/": the key map
// and the settings ship beside it, wherever the current directory is.
std::string ownFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&ownFolder), &info) || !info.dli_fname) return "./";
  std::string path = info.dli_fname;
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}
}  // namespace

using orka::matchmaking::HostMatchmaking;
using orka::matchmaking::IHostService;
using orka::matchmaking::gamespy::Pellorin;

extern "C" ORKA_PLUGIN_API IHostService* CreateHostClass(std::string serviceName, HostMatchmaking* owner,
                                                         std::string address, uint32_t queryPort) {
  try {
    return new Pellorin(serviceName, owner, address, queryPort, ownFolder());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

extern "C" ORKA_PLUGIN_API void ReleaseHostClass(IHostService* service) {
  delete static_cast<Pellorin*>(service);
}
