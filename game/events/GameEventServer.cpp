#include "game/events/GameEventServer.h"

namespace orka::ks {

tes2::Hook<IGameEventServer*> g_gameEventServer{"ks::g_gameEventServer"};

IGameEventServer* gameEventServer() { return g_gameEventServer; }
void setGameEventServer(IGameEventServer* server) { g_gameEventServer = server; }

}  // namespace orka::ks
