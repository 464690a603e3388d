// Placeholders for the tick, scoping and the new-connection senders, so that
// the server links before they are written. Delete each with its definition.
#include "game/server/GameServer.h"

namespace orka::ks {

void GameServer::update(int32_t, float) {}
void GameServer::simulateFrame(float) {}
void GameServer::addObjectToConnection(int32_t, int32_t) {}
void GameServer::requestFullUpdate(int32_t) {}
uint32_t GameServer::getConnectionValue(int32_t) { return 0; }
void GameServer::setConnectionViewPoint(int32_t, float) {}
void GameServer::updateGhostState(tes2::net::NetworkableDescriptor*) {}
void GameServer::removeGhost(int32_t) {}
void GameServer::resetGhostPriority(tes2::net::NetworkableDescriptor*) {}
bool GameServer::sendVehicleOf(KsPlayer*, int32_t) { return true; }
void GameServer::registerAllNetworkables() {}

}  // namespace orka::ks
