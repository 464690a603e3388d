// Players on the server: creation and naming, bots and team changes.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectTemplateManager.h"
#include "game/events/GameEventQueue.h"
#include "game/events/ObjectEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerNetworkable.h"
#include "game/root/GameHosts.h"
#include "engine/rend/IRenderView.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {
constexpr const char* c_cameraTemplate = "MultiPlayerFreeCamera";
constexpr const char* c_soldierTemplate = "USSoldier";
constexpr float c_maxRespawnTime = 127.0f;

uint16_t networkIdOf(IObject* object) {
  net::Networkable* networkable = object ? net::networkableOf(object) : nullptr;
  return networkable ? networkable->getNetworkId() : 0;
}

IMenuHost* menuHost() { return g_gameSetup ? g_gameSetup->getMenuHost() : nullptr; }

}  // namespace

// "<name> joined <team>" from the lexicon as a chat line of the team, on a listen server.
void GameServer::showJoined(IPlayer* player, int32_t team) {
  IMenuHost* menu = menuHost();
  if (!menu || !g_playerManager || !g_playerManager->getLocalPlayer()) return;
  const tes2::Localization& lexicon = tes2::localization();
  menu->addChatMessage(player->getName() + " " + lexicon.lookup("JOINED_THE") + " " +
                           lexicon.lookup(team == 2 ? "ALLIED_TEAM" : "AXIS_TEAM"),
                       team);
}

// The player as announced to clients; his soldier and its kit as his creation event names them.
class ServerEventPlayer final : public IEventPlayer {
 public:
  ServerEventPlayer(KsPlayer& player, const GECreatePlayer& creation) : m_player(player), m_creation(creation) {}
  std::string getName() const override { return m_player.getName(); }
  uint8_t getPlayerId() const override { return static_cast<uint8_t>(m_player.getId()); }
  uint8_t getTeam() const override { return static_cast<uint8_t>(m_player.getTeam()); }
  uint8_t getSpawnGroup() const override { return static_cast<uint8_t>(m_player.getSpawnGroup()); }
  uint16_t getNetworkId() const override {
    return m_player.networkable() ? m_player.networkable()->getNetworkId() : 0;
  }
  uint16_t getDefaultVehicleNetworkId() const override { return networkIdOf(m_player.getDefaultVehicle()); }
  uint16_t getSoldierNetworkId() const override { return m_creation.soldierNetworkId; }
  uint16_t getKitNetworkId() const override { return m_creation.kitNetworkId; }
  bool isBot() const override { return m_player.isBot(); }

 private:
  KsPlayer& m_player;
  const GECreatePlayer& m_creation;
};

bool GameServer::queueCreatePlayerOf(KsPlayer* player, int32_t connectionId, bool remote) {
  ConnectionRecord* record = getClientRecord(connectionId);
  auto* events = record && record->connection ? eventStreamOf(*record) : nullptr;
  if (!player || !events) return false;
  const GECreatePlayer creation = creationOf(player, remote);
  ServerEventPlayer announced(*player, creation);
  return queueCreatePlayerFrom(*events, announced, remote);
}

IPlayer* GameServer::createPlayer(const std::string& name, int32_t team, bool remote) {
  const int32_t id = createPlayer(name, team, nullptr, Vec3{}, false);
  IPlayer* player = id < 0 ? nullptr : getPlayer(id);
  if (player) player->setRemote(remote);
  return player;
}

KsPlayer* GameServer::createServerPlayer(const std::string& name, int32_t team, IRenderView*, const Vec3& position,
                                         bool isAi, int32_t proposedId) {
  if (!g_playerManager) return nullptr;
  if (m_humanPlayerCount >= getMaxNrOfPlayers()) return nullptr;
  const std::string base = name.substr(0, c_maxNameLength);
  IPlayer* created = g_playerManager->createPlayer(CLSID_KsPlayer, base, proposedId);
  // Only a taken name is retried: a taken id or a missing class would never succeed.
  if (!created && nameTaken(base)) {
    std::string tried = base + "_" + std::to_string(proposedId);
    created = g_playerManager->createPlayer(CLSID_KsPlayer, tried, proposedId);
    for (int32_t n = 0; !created && nameTaken(tried) && n <= g_playerManager->getPlayerCount(); ++n) {
      tried = base + "_" + std::to_string(n);
      created = g_playerManager->createPlayer(CLSID_KsPlayer, tried, proposedId);
    }
  }
  KsPlayer* player = asKsPlayer(created);
  if (!player) return nullptr;

  if (!findCameraTemplate()) {
    g_playerManager->removePlayer(player);
    player->release();
    return nullptr;
  }

  float respawn = m_spawnDelay;
  if (m_spawnWaves) respawn = m_waveCountdown > m_spawnWaveTime ? m_waveCountdown : m_spawnWaveTime + m_timeToNextWave;
  player->setRespawnTime(std::clamp(respawn, 0.0f, c_maxRespawnTime));

  if (team == 0 || m_forcePlayerToTeam) team = g_playerManager->chooseTeamForNewPlayer(m_teamRatios[0], m_teamRatios[1]);
  player->setTeam(team);
  if (net::g_networkDescriptorManager) net::g_networkDescriptorManager->addPlayer(player);

  Vec3 cameraPosition = position;
  if (!isAi && g_gameSetup) cameraPosition = g_gameSetup->getBeforeSpawnCameraPosition(player->getTeam());
  giveCamera(player, cameraPosition);
  player->setKit(0);
  player->setSoldierTemplateName(c_soldierTemplate);
  player->setAlive(false);
  if (!isAi) ++m_humanPlayerCount;
  ++m_playerCount;
  return player;
}

IObjectTemplate* GameServer::findCameraTemplate() {
  IObjectTemplate* cameraTemplate =
      g_objectTemplateManager ? g_objectTemplateManager->findTemplate(c_cameraTemplate) : nullptr;
  if (!cameraTemplate) ORKA_LOG(DTError) << "MultiPlayerFreeCamera template not found";
  return cameraTemplate;
}

void GameServer::giveCamera(KsPlayer* player, const Vec3& position) {
  IObjectTemplate* cameraTemplate = findCameraTemplate();
  IObject* camera =
      cameraTemplate ? createServerObject(cameraTemplate, position, Vec3{}, false, player->getId() + 1) : nullptr;
  if (!camera) {
    ORKA_LOG(DTError) << "Failed to create default entryPointObject";
    return;
  }
  camera->setName(player->getName() + "_Camera");
  player->setCameraObject(camera);
  player->setDefaultVehicle(camera);
  player->setVehicle(camera, -1);
}

void GameServer::adoptKeptPlayers() {
  if (!g_playerManager) return;
  for (IPlayer* p : g_playerManager->getPlayerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (!player) continue;
    // The last level's objects are gone: its camera is made on this level, before anything reads it.
    player->setAlive(false);
    if (!player->getCameraObject())
      giveCamera(player, g_gameSetup ? g_gameSetup->getBeforeSpawnCameraPosition(player->getTeam()) : Vec3{});
    m_playerInputs[player->getId()];
    if (!player->isBot()) ++m_humanPlayerCount;
    ++m_playerCount;
  }
}

int32_t GameServer::createPlayer(const std::string& name, int32_t team, IRenderView* view, const Vec3& position,
                                 bool isAi) {
  const int32_t proposedId = 255 - m_createdPlayers;
  KsPlayer* player = createServerPlayer(name, team, view, position, isAi, proposedId);
  if (!player) return -1;
  const int32_t id = player->getId();
  m_playerInputs[id];
  if (isAi) {
    if (!g_aiMain) {
      ORKA_LOG(DTError) << "No active AIMain!";
      return -1;
    }
    player->setBot(true);
    player->setAttributes(c_isAi);
    g_aiMain->addBot(player, team, name);
  } else {
    player->setBot(false);
    player->setAttributes({0, c_isAi.set});
  }
  setPlayerView(id, view);
  if (IMenuHost* menu = menuHost()) {
    menu->refreshPlayerList();
    menu->loadBuddyList();
  }
  for (auto& [connectionId, record] : m_connections) {
    if (record.active) queueCreatePlayerOf(player, connectionId, true);
  }
  // A new player has no soldier yet, so whatever he controls is announced.
  if (player->getVehicle()) sendVehicleOf(player, -1);
  ++m_createdPlayers;
  return id;
}

void GameServer::setPlayerView(int32_t playerId, IRenderView* view) {
  IRenderView*& kept = m_playerViews[playerId];
  if (kept && kept != view) kept->release();
  kept = view;
}

int32_t GameServer::createAIPlayer(const std::string& name, int32_t team, int32_t kit, const Vec3& position) {
  IRenderView* view = nullptr;
  if (g_levelDisplay) {
    view = g_levelDisplay->createPlayerView(g_gameSetup ? g_gameSetup->getViewDistance() : 0.0f);
    if (!view) return -1;
  }
  const int32_t id = createPlayer(name, team, view, position, true);
  KsPlayer* player = id < 0 ? nullptr : asKsPlayer(getPlayer(id));
  if (!player) return -1;
  player->setKit(kit);
  if (g_aiMain) player->setSpawnGroup(g_aiMain->chooseSpawnGroup(player->getTeam()));
  player->setBot(true);
  spawnPlayer(player);
  return id;
}

int32_t GameServer::createUnspawnedAIPlayer(const std::string& name, int32_t team) {
  IRenderView* view = nullptr;
  if (g_levelDisplay) {
    view = g_levelDisplay->createPlayerView(g_gameSetup ? g_gameSetup->getViewDistance() : 0.0f);
    if (!view) return -1;
  }
  const int32_t id = createPlayer(name, team, view, Vec3{}, true);
  if (IPlayer* player = id < 0 ? nullptr : getPlayer(id)) player->setBot(true);
  return id;
}

bool GameServer::changeName(int32_t playerId, const std::string& name) {
  IPlayer* player = getPlayer(playerId & 0xff);
  if (!player || player->getName() == name) return false;
  const std::string oldName = player->getName();
  sendServerMessage(-1, oldName + " = " + name, 0, 1);
  const std::string base = name.substr(0, c_maxNameLength);
  // Only as many numbered names can be taken as there are players.
  bool renamed = g_playerManager->renamePlayer(player, base);
  for (int32_t n = 0; !renamed && n <= g_playerManager->getPlayerCount(); ++n)
    renamed = g_playerManager->renamePlayer(player, base + "_" + std::to_string(n));
  if (g_eventLog) {
    g_eventLog->beginEvent("changePlayerName", player);
    g_eventLog->writeStringParam("name", player->getName());
    g_eventLog->endEvent();
  }
  return true;
}

void GameServer::changePlayerName(int32_t playerId, const std::string& name) {
  IPlayer* player = getPlayer(playerId);
  if (!player || !changeName(playerId, name)) return;
  broadcastEvent(GESetPlayerName(static_cast<uint8_t>(player->getId()), player->getName()), true);
}

void GameServer::setTeam(int32_t playerId, int32_t team) { setTeam(getPlayer(playerId), team); }

void GameServer::setTeam(int32_t team) { setTeam(g_playerManager ? g_playerManager->getLocalPlayer() : nullptr, team); }

void GameServer::setTeam(IPlayer* target, int32_t team) {
  KsPlayer* player = asKsPlayer(target);
  if (!player || m_forcePlayerToTeam) return;
  const int32_t asked = team;
  if ((team == 0 || m_autoBalanceTeam) && g_playerManager)
    team = g_playerManager->chooseTeamForNewPlayer(m_teamRatios[0], m_teamRatios[1]);
  const int32_t before = player->getTeam();
  player->setTeam(team);
  broadcastEvent(GESetTeam(static_cast<uint8_t>(player->getId()), static_cast<uint8_t>(team)), true);
  if (g_eventLog) {
    g_eventLog->beginEvent("setTeam", player);
    g_eventLog->addIntParam("team", asked);
    g_eventLog->endEvent();
  }
  showJoined(player, team);
  if (player->isAlive() && before != team) onPlayerDeath(player, false);
}

KsPlayer* GameServer::firstLocalPlayer() {
  if (!g_playerManager) return nullptr;
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    if (!player->isRemote()) return asKsPlayer(player);
  }
  return nullptr;
}

}  // namespace orka::ks
