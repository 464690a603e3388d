// What the world may report or ask of the rules that the server leaves alone.
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;

void GameServer::reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                                       int32_t) {}

// What the world's parts (the AI's bot set-up) ask: the game's own entry and exit.
bool GameServer::enterVehicle(IPlayer* player, IObject* vehicle, int32_t, bool) {
  return enterVehicle(player, vehicle, false, false);
}
bool GameServer::exitVehicle(IPlayer* player, IObject*) { return exitVehicle(player, false); }

}  // namespace orka::ks
