// The server's session: reset, level loading with the content check, start
// and stop, game status, object destruction and batch spawning.
#include "engine/core/Debug.h"
#include "engine/net/NetServer.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

bool GameServer::init() { return Game::init(); }
bool GameServer::loadLevel() { return !m_levelPath.empty(); }

bool GameServer::startServer(const std::string&, int32_t, const std::string&, int32_t) { return false; }

void GameServer::stopServer(int32_t) {
  m_packetBuffer.reset();
  if (m_netServer) {
    m_netServer->close();
    m_netServer->release();
    m_netServer = nullptr;
  }
}

bool GameServer::runAiScripts(int32_t) { return false; }
uint32_t GameServer::programChecksum() { return 0; }
void GameServer::setGameStatus(int32_t status) { m_gameStatus = status; }
bool GameServer::destroyObjectTree(IObject*) { return false; }
std::vector<IObject*> GameServer::takeMultiSpawnedObjects(IObjectTemplate*, int32_t) { return {}; }
std::vector<IObject*> GameServer::multiSpawn(IObjectTemplate* objectTemplate, int32_t count) {
  return takeMultiSpawnedObjects(objectTemplate, count);
}
void GameServer::removeSpawnedObject(IObject* object) { destroyObjectTree(object); }
bool GameServer::spawnObject(const std::string&) { return false; }
void GameServer::broadcastGameSettings() {}

}  // namespace orka::ks
