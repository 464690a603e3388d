// The game rules: scores and deaths, spawning, vehicles and damage, and area
// damage. Until the rules are written these do nothing and answer "no".
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;

void GameServer::scoreEvent(IPlayer*, int32_t, int32_t, int32_t, int32_t) {}
bool GameServer::onPlayerDeath(IPlayer*, bool) { return false; }
void GameServer::suicide(int32_t) {}
bool GameServer::killPlayer(int32_t) { return false; }
bool GameServer::destroyPlayer(IPlayer*) { return false; }
void GameServer::setMaxNrOfPlayers(int32_t count) { m_maxNrOfPlayers = count; }
void GameServer::reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                                       int32_t) {}
void GameServer::pickUpItem(IObject*, IPlayer*, IObject*) {}
void GameServer::dropItem(IObject*, IPlayer*, IObject*) {}

IObject* GameServer::createServerObject(IObjectTemplate*, const Vec3&, const Vec3&, bool, int32_t) { return nullptr; }
bool GameServer::spawnPlayer(IPlayer*) { return false; }
bool GameServer::spawnConnectionPlayer(int32_t) { return false; }
bool GameServer::respawnPlayer(IPlayer*) { return false; }
IObject* GameServer::spawnObject(IObjectTemplate*, const Vec3&, const Vec3&) { return nullptr; }

bool GameServer::enterVehicle(IPlayer*, IObject*, int32_t, bool) { return false; }
bool GameServer::exitVehicle(IPlayer*, IObject*) { return false; }
bool GameServer::enterVehicle(IPlayer*, IObject*, bool, bool) { return false; }
bool GameServer::exitVehicle(IPlayer*, bool) { return false; }
bool GameServer::applyDamage(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) {
  return false;
}
float GameServer::friendlyFireDamage(IObject*, float damage, int32_t, bool) { return damage; }
void GameServer::damageObject(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool, bool) {}
void GameServer::handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                                           int32_t) {}
void GameServer::handleObjectCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) {}

void GameServer::createExplosion(const Vec3&, float, int32_t, float, int32_t, int32_t, int32_t, int32_t, float,
                                 IObject*, float, bool, int32_t) {}
void GameServer::applyAreaDamage(IObject*) {}
bool GameServer::damageObjectInArea(IObject*, IObject*) { return false; }
float GameServer::exposure(IObject*, IObject*) { return 0.0f; }

}  // namespace orka::ks
