// Client connections: setting one up, the game setup a joining client gets,
// dropping a client, and the server's text and radio messages.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Debug.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/MessageManager.h"
#include "engine/world/IAIMain.h"
#include "engine/net/NetServer.h"
#include "engine/world/IObject.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using tes2::DTError;

namespace {


tes2::net::GameEventManager* eventsOf(tes2::net::Connection* connection) {
  return connection ? static_cast<tes2::net::GameEventManager*>(connection->manager(1)) : nullptr;
}

// Where a player is for the radio range: the object he controls.
bool playerPosition(tes2::world::IPlayer* player, Vec3& out) {
  IObject* object = player ? player->getVehicle() : nullptr;
  if (!object) return false;
  out = object->getPosition();
  return true;
}

}  // namespace

void GameServer::newConnection(int32_t connectionId) {
  auto connection = std::make_unique<tes2::net::Connection>();
  connection->setConnectionId(connectionId);
  if (connectionId < 0 || connectionId > 255) return;
  ConnectionRecord& record = m_connections[uint8_t(connectionId)];
  record = ConnectionRecord{};
  record.connection = std::move(connection);
  // Both ends know the connection id, so it masks the content answer.
  record.key = uint32_t(connectionId);
  record.openedAt = m_clock ? m_clock() : tes2::net::getSystemTime();

  tes2::net::GameEventManager* events = eventsOf(record.connection.get());
  std::string gameId, modId, mapId;
  if (g_gameSetup) {
    gameId = g_gameSetup->getGameIdText();
    modId = g_gameSetup->getModIdText();
    if (IMenuHost* menu = g_gameSetup->getMenuHost()) mapId = menu->getActiveModName();
  }
  events->sendEvent(GEServerInfoEvent(gameId, modId, mapId));
  events->sendEvent(GEServerInfoEvent2(m_serverName));
  setConnectionType(connectionId, tes2::net::CTConnecting);
  divideBandwidth();
  sendGameSetup(connectionId);
}

void GameServer::sendGameSetup(int32_t connectionId) {
  ConnectionRecord* record = getClientRecord(connectionId);
  tes2::net::GameEventManager* events = record ? eventsOf(record->connection.get()) : nullptr;
  if (!events) return;

  LevelSettings settings;
  settings.gamePlayMode = uint32_t(getGamePlayMode());
  settings.desertionTime = getDesertionTime();
  settings.soldierNameTagDistance = uint8_t(int32_t(getSoldierNameTagDistance()));
  settings.vehicleNameTagDistance = uint16_t(int32_t(getVehicleNameTagDistance()));
  settings.templateNameChecksum = m_templateNameChecksum;
  settings.team1Tickets = uint16_t(getNumberOfTickets(1));
  settings.team2Tickets = uint16_t(getNumberOfTickets(2));
  settings.minPlayers = uint8_t(getMinNrOfPlayers());
  settings.timeLimit = uint32_t(getTimeLimit());
  events->sendEvent(GESetLevel(getGameLevelPath(), getGameModeScript(), settings));

  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_ClientID_%d", connectionId);
  std::string clientName = getServerMessageText() + suffix;
  if (clientName.size() > c_maxTextLength) clientName.resize(c_maxTextLength);
  events->sendEvent(GEClientName(clientName));

  if (g_gameSetup) {
    for (const std::string& map : g_gameSetup->getMapList()) events->sendEvent(GEMap(true, map));
  }
  activateConnection(connectionId);
  if (g_gameSetup) {
    int32_t index = 0;
    for (const std::string& line : g_gameSetup->getWelcomeLines()) events->sendEvent(GEWelcomeLine(index++, line));
  }

  GEGameSettings gameSettings;
  gameSettings.externalViews = m_externalViews;
  gameSettings.noseCamAllowed = m_allowNoseCam;
  gameSettings.soldierFriendlyFire = getSoldierFFRatio();
  const int32_t mode = getGamePlayMode();
  if (mode == tes2::world::GPM_CONQUEST || mode == tes2::world::GPM_COOP) {
    gameSettings.ratio = getTicketRatio();
  } else if (mode == tes2::world::GPM_OBJECTIVEMODE) {
    gameSettings.ratio = getObjectiveTicketRatio();
  } else {
    gameSettings.ratio = float(getScoreLimit());
  }
  gameSettings.timeLimit = uint32_t(getTimeLimit());
  gameSettings.gameTime = uint32_t(getGameTime());
  gameSettings.crossHairCenter = g_gameSetup && g_gameSetup->getServerCrossHairCenterPoint();
  events->sendEvent(gameSettings);
}

std::string GameServer::clientAddress(int32_t connectionId) const {
  std::string address;
  if (!m_netServer || connectionId < 0 || !m_netServer->getAddressString(uint32_t(connectionId), address) ||
      address.empty())
    return "?";
  return address;
}

std::string GameServer::logName(const std::string& name) {
  std::string text = name.substr(0, 64);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

const char* GameServer::dropReasonText(int32_t reason) {
  switch (reason) {
    case c_dropPacketFailed: return "its packet failed";
    case c_dropLost: return "connection lost";
    // The network's own disconnect (the client said goodbye, or its
    // acknowledgements made no sense); the no-player time-out shares the
    // number but never reaches a player's leave.
    case c_dropTimedOut: return "disconnected";
    case c_dropServerRestart: return "server restart";
    case c_dropContent: return "content differs";
    case c_dropStreamRead: return "unreadable packet";
    default: return nullptr;
  }
}

void GameServer::dropClient(int32_t connectionId, int32_t reason) {
  if (KsPlayer* player = asKsPlayer(getPlayer(connectionId))) {
    const char* words = dropReasonText(reason);
    ORKA_LOG(tes2::DTLog) << "Leave: " << logName(player->getName()) << " from " << clientAddress(connectionId) << " slot "
                    << connectionId << " (" << (words ? words : "reason") << (words ? ", reason " : " ") << reason
                    << ")";
    if (g_eventLog) {
      g_eventLog->beginEvent("disconnectPlayer", player);
      g_eventLog->endEvent();
    }
    // The record must not keep a player that is about to go.
    if (ConnectionRecord* record = getClientRecord(connectionId)) {
      record->setPlayer(nullptr);
    }
    removePlayerFromGame(player);
  } else if ((reason == tes2::net::NsTimedOut || reason == c_dropTimedOut) && getClientRecord(connectionId)) {
    ORKA_LOG(tes2::DTLog) << "Time-out: the connection from " << clientAddress(connectionId) << " slot " << connectionId
                          << " made no player";
  }
  dropConnection(connectionId, reason);
}

bool GameServer::removePlayerFromGame(IPlayer* target) {
  KsPlayer* player = asKsPlayer(target);
  if (!player) return false;
  if (player->isAlive()) {
    IObject* soldier = player->getDefaultVehicle();
    // He leaves (or is kicked) rather than dies: the death counts, but the
    // kill feed gets no "died" line for him.
    onPlayerDeath(player, true);
    retireStandingSoldier(soldier);
  }
  exitVehicle(static_cast<IPlayer*>(player), false);
  if (IObject* camera = player->getCameraObject()) destroyObjectTree(camera);
  // Nothing may read the objects just destroyed through the player.
  player->setVehicle(nullptr, -1);
  player->setCameraObject(nullptr);
  player->setDefaultVehicle(nullptr);
  return destroyPlayer(player);
}

void GameServer::dropConnection(int32_t connectionId, int32_t reason) {
  m_connections.erase(uint8_t(connectionId));
  if (m_netServer) m_netServer->disconnect(uint32_t(connectionId), reason);
}

bool GameServer::sendServerMessage(int32_t playerId, const std::string& text, int32_t flag, int32_t value) {
  if (text.empty()) return false;
  const std::string cut = text.substr(0, c_maxTextLength);
  if (g_gameSetup) {
    IPlayer* player = playerId == -1 ? nullptr : getPlayer(playerId);
    g_gameSetup->sendRemoteConsoleText(player ? "Msg : " + player->getName() + " : " + cut : "Msg : " + cut);
  }
  tes2::net::MessageEvent line;
  std::memcpy(line.text, cut.data(), cut.size());
  line.length = int32_t(cut.size());
  line.toAll = playerId == -1;
  line.value = -1;
  // The flag is sent inverted: set means shown without a sender name.
  line.flagA = flag == 0;
  line.flagB = value != 0;
  relayChat(-1, line);
  return true;
}

bool GameServer::serverMessage(const std::string& text) { return sendServerMessage(-1, text, 0, 1); }

void GameServer::broadcastChat(int32_t playerId, const std::string& text, bool teamOnly) {
  if (text.empty()) return;
  const std::string cut = text.substr(0, c_maxTextLength);
  tes2::net::MessageEvent line;
  std::memcpy(line.text, cut.data(), cut.size());
  line.length = int32_t(cut.size());
  line.toAll = !teamOnly;
  line.value = playerId;
  relayChat(playerId, line);
}

void GameServer::sendRadioMessage(int32_t senderId, int32_t message, bool broadcast) {
  KsPlayer* sender = senderId == -1 ? firstLocalPlayer() : asKsPlayer(getPlayer(senderId));
  if (!sender || !sender->isAlive()) return;
  Vec3 from;
  const bool senderPlaced = playerPosition(sender, from);
  const GERadioMessage event(uint16_t(message), broadcast, uint8_t(sender->getId()));
  // Team radio reaches the team, a local message whoever is within range.
  auto hears = [&](KsPlayer* player) {
    if (broadcast) return player->getTeam() == sender->getTeam();
    Vec3 to;
    return senderPlaced && playerPosition(player, to) && (to - from).lengthSquared() <= c_radioRange * c_radioRange;
  };
  for (auto& [id, record] : m_connections) {
    if (!record.active || !record.player || record.player == sender || !hears(record.player)) continue;
    if (auto* events = eventsOf(record.connection.get())) events->sendEvent(event);
  }
  // A listen server's own player hears it as a client would; his own
  // messages are shown where he sends them.
  tes2::world::IPlayerManager* manager = tes2::world::g_playerManager;
  KsPlayer* local = manager ? asKsPlayer(manager->getLocalPlayer()) : nullptr;
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  if (local && local != sender && menu && hears(local)) menu->showRadioMessage(sender->getId(), message, broadcast);
  if (isAiLevel() && tes2::world::g_aiMain) {
    tes2::world::g_aiMain->hearRadio(message, sender->getTeam(), sender, from, c_radioRange, broadcast);
  }
}

}  // namespace orka::ks
