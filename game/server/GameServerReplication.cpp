// What the replication layers ask of the running server: the ghost stream's
// view of its players (IReplicationSession), the descriptor manager's notices
// of descriptors coming and going (IDescriptorNotices), and the events that
// act once their packet is delivered (IGameEventServer).
#include "engine/net/NetServer.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/world/IPlayer.h"
#include "game/log/ServerSettings.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"

namespace orka::ks {

namespace net = tes2::net;
namespace world = tes2::world;

namespace {
// The net layer carries the game's player as an opaque handle.
KsPlayer* own(tes2::KsPlayer* player) { return reinterpret_cast<KsPlayer*>(player); }
tes2::KsPlayer* handle(KsPlayer* player) { return reinterpret_cast<tes2::KsPlayer*>(player); }
}  // namespace

void GameServer::installReplication() {
  net::g_replicationSession = this;
  net::g_descriptorNotices = this;
  g_gameEventServer = this;
}

void GameServer::removeReplication() {
  if (net::g_replicationSession == this) net::g_replicationSession = nullptr;
  if (net::g_descriptorNotices == this) net::g_descriptorNotices = nullptr;
  if (g_gameEventServer == this) g_gameEventServer = nullptr;
}

std::string GameServer::configuredServerName() {
  if (!g_gameSetup) return {};
  std::string name = g_gameSetup->getServerName();
  if (name.empty())
    if (const ServerSettings* settings = g_gameSetup->getServerSettingsRecord()) name = settings->serverName;
  return name;
}

void GameServer::setUpNetServer(net::NetServer& server) {
  server.setVersionKey(c_networkVersionKey);
  if (m_serverName.empty()) m_serverName = configuredServerName();
  server.setName(m_serverName);
}

int32_t GameServer::actionSequence(tes2::KsPlayer* player) {
  const net::PlayerActionBuffer* buffer = own(player) ? own(player)->getActionBuffer() : nullptr;
  return buffer ? buffer->currentSequence() : -1;
}

IObject* GameServer::controlObject(tes2::KsPlayer* player) { return own(player) ? own(player)->getVehicle() : nullptr; }

tes2::KsPlayer* GameServer::localPlayer() {
  return world::g_playerManager ? handle(asKsPlayer(world::g_playerManager->getLocalPlayer())) : nullptr;
}

tes2::KsPlayer* GameServer::findPlayer(int32_t id) {
  return world::g_playerManager ? handle(asKsPlayer(world::g_playerManager->getPlayerById(id))) : nullptr;
}

bool GameServer::isBot(tes2::KsPlayer* player) { return own(player) && own(player)->isBot(); }

bool GameServer::isAlive(tes2::KsPlayer* player) { return own(player) && own(player)->isAlive(); }

bool GameServer::freeCameraEnabled() {
  const ServerSettings* settings = g_gameSetup ? g_gameSetup->getServerSettingsRecord() : nullptr;
  return settings && settings->freeCamera;
}

// The server's objects are the truth: nothing to replay.
bool GameServer::predict(uint16_t, int32_t, uint32_t, float) { return true; }

void GameServer::globalDescriptorAdded(net::NetworkableDescriptor* descriptor) {
  if (!descriptor) return;
  for (auto& [id, record] : m_connections)
    if (net::GhostManager* ghosts = record.connection && record.connection->ghosting ? record.connection->ghostManager()
                                                                                      : nullptr)
      ghosts->addGhost(descriptor, -1.0f, false);
}

void GameServer::scopedDescriptorAdded(net::NetworkableDescriptor* descriptor) { updateGhostState(descriptor); }

void GameServer::descriptorRemoved(net::NetworkableDescriptor* descriptor) {
  if (descriptor) removeGhost(int32_t(descriptor->networkId));
}

void GameServer::addObjectToConnection(int32_t connectionId, uint32_t networkId) {
  if (networkId <= 0xffff) addObjectToConnection(connectionId, int32_t(networkId));
}

}  // namespace orka::ks
