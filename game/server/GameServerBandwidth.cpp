// Line types and the division of the bandwidth between the connections.
#include "game/server/GameServer.h"

namespace orka::ks {

bool GameServer::setConnectionType(int32_t, int32_t) { return false; }
void GameServer::setMaxAllowedConnectionType(int32_t) {}
void GameServer::divideBandwidth() {}

}  // namespace orka::ks
