// The internet browser plug-in's exports, looked up by name by the game's loader.
#include <new>
#include <string>

#include "matchmaking/gamespy/LibraryFolder.h"
#include "matchmaking/gamespy/Quorvel.h"

using orka::matchmaking::IJoinService;
using orka::matchmaking::JoinMatchmaking;
using orka::matchmaking::gamespy::libraryFolder;
using orka::matchmaking::gamespy::Quorvel;

extern "C" ORKA_PLUGIN_API IJoinService* CreateJoinClass(std::string serviceName, JoinMatchmaking* owner) {
  try {
    return new Quorvel(serviceName, owner, libraryFolder());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The loader calls this before it unloads the library; the service's list
// client closes its sockets as it goes.
extern "C" ORKA_PLUGIN_API void ReleaseJoinClass(IJoinService* service) { delete static_cast<Quorvel*>(service); }
