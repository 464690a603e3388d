#pragma once
// What the events that act on their delivery need of the game server; the
// server registers itself while it runs.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::ks {

class IGameEventServer {
 public:
  virtual ~IGameEventServer() = default;
  // Starts ghosting the object of the network id to the connection's client.
  virtual void addObjectToConnection(int32_t connectionId, uint32_t networkId) = 0;
  // Marks the connection for a full update.
  virtual void requestFullUpdate(int32_t connectionId) = 0;
};

// The running game server, or null (a client, or none yet).
extern tes2::Hook<IGameEventServer*> g_gameEventServer;
IGameEventServer* gameEventServer();
void setGameEventServer(IGameEventServer* server);

}  // namespace orka::ks
