// The server's one-shot signal to a player.
#include "engine/net/GhostManager.h"
#include "game/players/KsPlayer.h"
#include "game/server/GameServer.h"

namespace orka::ks {

namespace {
// The seconds the refreshed ammunition shows, as a client's signal sets it.
constexpr float c_refreshedNotification = 1.0f;
}  // namespace

void GameServer::signalPlayer(int32_t kind, tes2::world::IPlayer* player) {
  if (kind == 0) refreshPlayerNotification(asKsPlayer(player));
}

// The player's notification shows for a second: on this machine at once, on
// his client with the next ghost update, which carries the signal.
void GameServer::refreshPlayerNotification(KsPlayer* target) {
  if (!target) return;
  if (!target->isRemote()) {
    target->setNotificationTimer(c_refreshedNotification);
    return;
  }
  for (auto& [id, record] : m_connections) {
    if (record.player != target || !record.connection) continue;
    if (tes2::net::GhostManager* ghosts = record.connection->ghostManager()) ghosts->setPlayerSignal();
    return;
  }
}

}  // namespace orka::ks
