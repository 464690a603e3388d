#include "game/events/GameEventServer.h"

namespace orka::ks {
namespace {

IGameEventServer* s_server = nullptr;

}  // namespace

IGameEventServer* gameEventServer() { return s_server; }
void setGameEventServer(IGameEventServer* server) { s_server = server; }

}  // namespace orka::ks
