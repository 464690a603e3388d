// Players on the server: creation and naming, bots and team changes.
#include "engine/core/Debug.h"
#include "engine/world/IPlayer.h"
#include "game/players/KsPlayer.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

IPlayer* GameServer::createPlayer(const std::string& name, int32_t team, bool remote) {
  (void)name, (void)team, (void)remote;
  return nullptr;
}

int32_t GameServer::createPlayer(const std::string&, int32_t, IRenderView*, const Vec3&, bool) { return -1; }

KsPlayer* GameServer::createServerPlayer(const std::string&, int32_t, IRenderView*, const Vec3&, bool, int32_t) {
  return nullptr;
}

int32_t GameServer::createAIPlayer(const std::string&, int32_t) { return -1; }
int32_t GameServer::createUnspawnedAIPlayer(const std::string&, int32_t) { return -1; }
bool GameServer::changeName(int32_t, const std::string&) { return false; }
void GameServer::changePlayerName(int32_t, const std::string&) {}
void GameServer::setTeam(int32_t, int32_t) {}
void GameServer::setTeam(int32_t) {}
void GameServer::setTeam(IPlayer*, int32_t) {}

KsPlayer* GameServer::firstLocalPlayer() {
  if (!g_playerManager) return nullptr;
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    if (!player->isRemote()) return asKsPlayer(player);
  }
  return nullptr;
}

}  // namespace orka::ks
