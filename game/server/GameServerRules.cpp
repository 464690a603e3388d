// What the world may report or ask of the rules that the server leaves alone.
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;

void GameServer::reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                                       int32_t) {}

bool GameServer::enterVehicle(IPlayer*, IObject*, int32_t, bool) { return false; }
bool GameServer::exitVehicle(IPlayer*, IObject*) { return false; }

}  // namespace orka::ks
