// The host plug-in's exports, looked up by name by the game's loader.
#include <new>
#include <string>

#include "matchmaking/gamespy/LibraryFolder.h"
#include "matchmaking/gamespy/Pellorin.h"

using orka::matchmaking::HostMatchmaking;
using orka::matchmaking::IHostService;
using orka::matchmaking::gamespy::libraryFolder;
using orka::matchmaking::gamespy::Pellorin;

extern "C" ORKA_PLUGIN_API IHostService* CreateHostClass(std::string serviceName, HostMatchmaking* owner,
                                                         std::string address, uint32_t queryPort) {
  try {
    return new Pellorin(serviceName, owner, address, queryPort, libraryFolder());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

extern "C" ORKA_PLUGIN_API void ReleaseHostClass(IHostService* service) {
  delete static_cast<Pellorin*>(service);
}
