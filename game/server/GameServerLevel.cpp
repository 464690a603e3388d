// The server's session: reset, level loading with the content check, start
// and stop, game status, object destruction and batch spawning.
#include <cmath>
#include <new>

#include "engine/core/Angles.h"
#include "engine/core/Debug.h"
#include "engine/io/Crc32.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetServer.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "game/log/EventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/score/ScoreNetworkable.h"
#include "game/server/GameServer.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnPointManagerNetworkable.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {
constexpr const char* c_baseObjectsArchive = "Mods/Kestal/Archives/objects.tsa";

// Attached again without an object and registered afresh after a level load.
void reregister(net::Networkable* networkable) {
  if (!networkable) return;
  networkable->attach(nullptr);
  networkable->setBasePriority(-1.0f);
  if (net::g_networkDescriptorManager) net::g_networkDescriptorManager->createDescriptor(networkable);
}

bool runConsoleScript(const std::string& path) {
  io::OldConsole* console = io::getMainConsole();
  if (!console) return false;
  std::string result;
  return console->runPath(path, std::vector<std::string>(8), result);
}
}  // namespace

bool GameServer::init() {
  Game::init();
  m_aiLevel = false;
  m_delayBeforeStartingGame = 0.0f;
  m_roundDelayBeforeStartingGame = 0.0f;
  m_gameTime = 0.0;
  m_humanPlayerCount = 0;
  m_playerCount = 0;
  m_maxNrOfPlayers = 16;
  m_allTeamsTicketLoss = 1000.0f;
  m_createdPlayers = 0;
  setGameStatus(GSPreGame);
  m_restartCountdown = 10.0f;
  m_timeBeforeRestartMap = 10.0f;
  m_timeLimit = 0;
  m_scoreLimit = 0;
  m_spawnPlayers = true;
  m_spawnWaves = true;
  m_spawnDelay = 3.0f;
  m_waveCountdown = 0.0f;
  m_spawnWaveTime = 5.0f;
  m_timeToNextWave = 20.0f;
  m_damageOutsideWorld = 5.0f;
  m_desertionTime = 10;
  m_enoughPlayers = m_aiLevel;
  return true;
}

bool GameServer::loadLevel() {
  if (m_levelPath.empty()) return false;
  initLevel(m_levelPath, m_gameModeScript, "host");
  if (g_gameSetup && !g_gameSetup->isToolMode() &&
      (g_gameSetup->isCollectingContentChecksums() || g_gameSetup->getContentCheckMode() != 0)) {
    const uint32_t textures = g_levelDisplay ? g_levelDisplay->getTextureChecksum() : 0;
    io::OldConsole* console = io::getMainConsole();
    const uint32_t scripts = console ? console->getScriptChecksum() : 0;
    const uint32_t combined = io::crc32OfPair(textures, scripts);
    setContentChecksum(combined ^ c_contentChecksumMask);
    if (g_gameSetup->isCollectingContentChecksums()) g_gameSetup->addContentChecksum(combined);
  }
  if (KsSpawnPointManager* spawns = getSpawnPointManager()) reregister(spawns->networkable());
  if (ScoreManager* scores = scoreManager()) reregister(scores->networkable());
  return true;
}

uint32_t GameServer::programChecksum() {
  const std::string version = getVersionString();
  uint32_t crc = 0;
  io::Crc32::update(crc, version.data(), static_cast<int32_t>(version.size()));
  return crc;
}

bool GameServer::startServer(const std::string& address, int32_t port, const std::string& password,
                             int32_t aiScriptKind) {
  if (m_netServer) return false;
  auto* server = new (std::nothrow) net::NetServer();
  if (!server) {
    ORKA_LOG(DTError) << "Failed to create server instance";
    return false;
  }
  m_netServer = server;
  setUpNetServer(*server);
  // A cut password would let in whoever types the shorter one: refused whole.
  if (!server->setPassword(password)) {
    ORKA_LOG(DTError) << "Server password refused: longer than " << c_maxPasswordLength << " characters";
    m_netServer = nullptr;
    server->release();
    return false;
  }
  server->setMaxConnections(static_cast<uint32_t>(std::clamp<int32_t>(getMaxNrOfPlayers(), 0, c_maxConnections)));
  server->setWithoutPlayerLimit(c_maxWithoutPlayerPerAddress);
  server->setKeySlots(getReconnectPassword().substr(0, c_maxReconnectPasswordLength), m_reconnectSlots);
  m_packetBufferSize = server->getPacketSizeLimit();
  m_packetBuffer.reset(new (std::nothrow) uint8_t[m_packetBufferSize]);
  if (!m_packetBuffer) return false;

  loadLevel();
  adoptKeptPlayers();
  m_programChecksum = programChecksum();
  m_objectsArchiveChecksum = 0;
  io::computeFileCrc(c_baseObjectsArchive, m_objectsArchiveChecksum, 0, 0);
  m_modArchiveChecksum = 0;
  if (g_gameSetup) io::computeFileCrc(g_gameSetup->getModPath() + "/Archives/objects.tsa", m_modArchiveChecksum, 0, 0);
  registerAllNetworkables();
  m_templateNameChecksum = templateNameChecksum();

  if (server->open(address, port, true) != 0) {
    m_netServer = nullptr;
    server->release();
    m_packetBuffer.reset();
    return false;
  }
  m_connections.clear();
  m_serverPort = port;
  m_serverAddress.address = address;
  m_serverAddress.port = port;
  m_networkTime = server->getTime();
  installReplication();
  runAiScripts(aiScriptKind);
  if (g_gameSetup && g_gameSetup->isMultiplayer())
    runConsoleScript(g_gameSetup->findSettingsFile("Settings/ServerAutoexec.con"));
  if (g_gameSetup) g_gameSetup->serverStarted();
  return true;
}

bool GameServer::runAiScripts(int32_t kind) {
  if (m_levelPath.empty() || !isAiLevel()) return false;
  runConsoleScript(m_levelPath + (kind == 2 ? "SinglePlayer/Bots.con" : "SinglePlayer/Skirmish.con"));
  return true;
}

void GameServer::stopServer(int32_t) {
  removeReplication();
  m_packetBuffer.reset();
  m_packetBufferSize = 0;
  if (m_netServer) {
    m_netServer->close();
    m_netServer->release();
    m_netServer = nullptr;
  }
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  if (menu) menu->serverGone();
  if (g_gameSetup) g_gameSetup->serverStopped();
}

void GameServer::setGameStatus(int32_t status) {
  if (status == GSEndGame && m_gameStatus != GSEndGame) {
    if (auto* log = dynamic_cast<EventLog*>(g_eventLog.get()); log && log->isOpen()) {
      log->writeRoundStats(g_playerManager, scoreManager());
      log->endRound();
    }
  }
  m_gameStatus = status;
  broadcastEvent(GEGameStatus(static_cast<uint8_t>(status)), false);
}

void GameServer::broadcastGameSettings() {
  GEGameSettings settings;
  settings.externalViews = m_externalViews;
  settings.noseCamAllowed = m_allowNoseCam;
  settings.soldierFriendlyFire = m_soldierFF;
  settings.ratio = getTicketRatio();
  settings.timeLimit = static_cast<uint32_t>(m_timeLimit);
  settings.gameTime = static_cast<uint32_t>(getGameTime());
  settings.crossHairCenter = m_crossHairCenterPoint;
  broadcastEvent(settings, true);
}

bool GameServer::destroyObjectTree(IObject* object) {
  if (!object || object->isStopped()) return false;
  // A control object's current object is let go of.
  for (IObject* parent = object->getParent(); parent; parent = parent->getParent()) {
    auto* pco = queryAs<IPlayerControlObject>(parent, IID_IPlayerControlObject);
    if (!pco) continue;
    if (pco->getOccupant() == object) pco->detachPlayer();
    break;
  }
  if (auto* pco = queryAs<IPlayerControlObject>(object, IID_IPlayerControlObject)) {
    if (IPlayer* occupant = pco->getPlayer()) onPlayerDeath(occupant, false);
  }
  net::Networkable* networkable = net::networkableOf(object);
  if (const uint16_t id = networkable ? networkable->getNetworkId() : 0) {
    removeGhost(id);
    broadcastEvent(GEDestroyObject(id), true);
    if (net::g_networkDescriptorManager) net::g_networkDescriptorManager->removeDescriptor(id);
  }
  // Parts of the tree filed under ids of their own (a body's weapons) go with
  // it: a descriptor left behind would name a freed object and hold its
  // clients' ghost ids.
  dropTreeDescriptors(object->getFirstChild());
  object->stop();
  return true;
}

void GameServer::dropTreeDescriptors(IObject* first) {
  net::NetworkDescriptorManager* descriptors = net::g_networkDescriptorManager;
  if (!descriptors) return;
  for (IObject* child = first; child; child = child->getNextSibling()) {
    net::Networkable* networkable = net::networkableOf(child);
    const uint16_t id = networkable ? networkable->getNetworkId() : 0;
    if (id && descriptors->getObject(id) == child) descriptors->removeDescriptor(id);
    dropTreeDescriptors(child->getFirstChild());
  }
}

std::vector<IObject*> GameServer::takeMultiSpawnedObjects(IObjectTemplate* objectTemplate, int32_t count) {
  std::vector<IObject*> made;
  if (!objectTemplate) return made;
  for (int32_t i = 0; i < count; ++i) {
    IObject* object = objectTemplate->createObject();
    if (!object) continue;
    object->start();
    net::Networkable* networkable = net::networkableOf(object);
    if (!networkable) {
      ORKA_LOG(DTError) << "MultiSpawned object without network component";
      continue;
    }
    if (net::g_networkDescriptorManager) net::g_networkDescriptorManager->registerObject(object);
    made.push_back(object);
  }
  // One event names at most 15 consecutive network ids: a larger batch (a
  // weapon's projectile pool) goes out as several, which the clients' event
  // stream can carry.
  const auto templateId = static_cast<uint32_t>(objectTemplate->getId());
  for (size_t i = 0; i < made.size();) {
    const uint16_t first = net::networkableOf(made[i])->getNetworkId();
    uint32_t count = 1;
    while (i + count < made.size() && count < GECreateMultipleObjects::c_maxCount &&
           net::networkableOf(made[i + count])->getNetworkId() == uint16_t(first + count))
      ++count;
    broadcastEvent(GECreateMultipleObjects(templateId, first, count), true);
    i += count;
  }
  return made;
}

std::vector<IObject*> GameServer::multiSpawn(IObjectTemplate* objectTemplate, int32_t count) {
  return takeMultiSpawnedObjects(objectTemplate, count);
}

void GameServer::removeSpawnedObject(IObject* object) { destroyObjectTree(object); }

bool GameServer::spawnObject(const std::string& templateName) {
  // The first local human: a server's bots are local too, and nobody looks from their cameras.
  KsPlayer* local = nullptr;
  if (g_playerManager) {
    for (IPlayer* player : g_playerManager->getPlayerList()) {
      if (!player->isRemote() && !player->isBot()) {
        local = asKsPlayer(player);
        break;
      }
    }
  }
  IObject* camera = local ? local->getCameraObject() : nullptr;
  if (!camera) return false;
  const Mat4& transform = camera->getTransform();
  const Vec3 forward = transform.row(2);
  const Vec3 position = camera->getPosition() + forward * 3.0f;
  return spawnObjectAt(templateName, position, getRotationFromMatrix(transform));
}

}  // namespace orka::ks
