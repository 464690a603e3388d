// The game events a client sends. Who acts is always the sending
// connection's player: ids that a client writes into an event are not trusted.
#include <chrono>
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/net/Connection.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetServer.h"
#include "engine/net/PlayerActionManager.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"
#include "game/templates/SupplyDepotTemplate.h"

namespace orka::ks {

using tes2::DTError;
using tes2::DTLog;

namespace {

bool isClientTeam(int32_t team) { return team >= 0 && team <= 2; }

}  // namespace

bool GameServer::handleClientEvent(int32_t connectionId, tes2::net::GameEvent* event) {
  if (!m_netServer || !event) return true;
  event->onWritten(false, connectionId);
  ConnectionRecord* record = getClientRecord(connectionId);
  KsPlayer* player = record ? record->player : nullptr;

  switch (event->getType()) {
    case GEAckEvent::c_type:
      if (record) record->contentVerdict = contentAccepted(static_cast<GEAckEvent*>(event)->answer ^ record->key);
      break;
    case GEDebugEvent::c_type: {
      if (!record || !record->connection) break;
      const int32_t number = static_cast<GEDebugEvent*>(event)->number;
      if (std::string more;
          int64_t(number) - record->connection->debugNumber > 1 && peerLogDue(connectionId, more))
        ORKA_LOG(DTError) << "Debug Number for client " << connectionId << " out of range!!!!!" << more;
      record->connection->debugNumber = number;
      break;
    }
    case GECreatePlayer::c_type:
      createClientPlayer(connectionId, *static_cast<GECreatePlayer*>(event));
      break;
    case GESetPlayerName::c_type:
      if (player && withinLimit(connectionId, *record, record->renames, "Name change")) {
        const std::string name(static_cast<GESetPlayerName*>(event)->playerName());
        if (changeName(player->getId(), name)) {
          broadcastEvent(GESetPlayerName(uint8_t(player->getId()), player->getName()), true);
        }
      }
      break;
    case GEConnectionType::c_type:
      setConnectionType(connectionId, static_cast<GEConnectionType*>(event)->connectionType);
      divideBandwidth();
      break;
    case GECreatePlayerAck::c_type:
      // The event names a connection; only the sender's own record is touched.
      if (record && !record->active) {
        record->connectionTime = float(getGameTime());
        if (g_eventLog) {
          g_eventLog->beginEvent("connectPlayer", player);
          g_eventLog->addIntParam("player_id", connectionId);
          g_eventLog->endEvent();
        }
      }
      break;
    case GEVote::c_type:
      if (player && withinLimit(connectionId, *record, record->votes, "Vote")) {
        const auto* vote = static_cast<GEVote*>(event);
        if (vote->kind == 0) handleMapVote(player->getId(), vote->option);
        else if (vote->kind == 1) handleKickPlayerVote(player->getId(), vote->option);
        else if (vote->kind == 2) handleKickTeamPlayerVote(player->getId(), vote->option);
      }
      break;
    case GEViewObject::c_type:
      // The camera that moves is the sender's, whichever player the event names.
      setTempCamera(static_cast<GEViewObject*>(event)->objectNetworkId, connectionId);
      break;
    case GETeamKill::c_type: {
      const uint8_t code = static_cast<GETeamKill*>(event)->code;
      if (code == 2) {
        if (player) TKForgive(player->getId());
      } else if (code == 3) {
        if (player) TKPunish(player->getId());
      } else {
        sendSimulationTime(connectionId, 1);
      }
      break;
    }
    case GESpawnRequest::c_type:
      if (player) {
        const auto* request = static_cast<GESpawnRequest*>(event);
        if (request->spawnGroup != 0) {
          player->setSpawnGroup(request->spawnGroup);
          player->setKit(request->kit);
        } else {
          player->setSpawnGroup(0);
        }
      }
      break;
    case GESuicide::c_type:
      suicide(connectionId);
      break;
    case GEDatabaseCompleteAck::c_type:
      if (!record) break;
      sendSimulationTime(connectionId, 1);
      if (record->connection) record->connection->ready = true;
      if (player) player->setReady(true);
      // Dropped after this packet is read, not while its events are handled.
      if (!record->contentVerdict) m_pendingDisconnects.emplace_back(connectionId, c_dropContent);
      break;
    case GESetTeam::c_type:
      if (player && withinLimit(connectionId, *record, record->teamChanges, "Team change")) {
        const uint8_t team = static_cast<GESetTeam*>(event)->team;
        if (isClientTeam(team)) {
          setTeam(static_cast<IPlayer*>(player), team);
        } else if (std::string more; peerLogDue(connectionId, more)) {
          ORKA_LOG(DTLog) << "Team " << int(team) << " from client " << connectionId << " ignored" << more;
        }
      }
      break;
    case GERadioMessage::c_type: {
      const auto* radio = static_cast<GERadioMessage*>(event);
      handleRadioMessage(connectionId, radio->message, radio->teamFlag != 0);
      break;
    }
    case GERemoteCommand::c_type:
      runRemoteCommand(connectionId, *static_cast<GERemoteCommand*>(event));
      break;
    case GEKitRequest::c_type:
      // Refused outside the spawn screen and the depots before it counts against the limit.
      if (player && mayChangeKit(player) && withinLimit(connectionId, *record, record->kitRequests, "Kit request"))
        requestKit(player, static_cast<GEKitRequest*>(event)->kit);
      break;
    default:
      break;
  }
  return true;
}

bool GameServer::contentAccepted(uint32_t checksum) {
  if (!g_gameSetup) return true;
  // Clients report the checksum as computed, without the server's mixing.
  const uint32_t own = getContentChecksum() ^ c_contentChecksumMask;
  const bool fromList = g_gameSetup->usesAcceptedChecksums();
  const std::vector<uint32_t>& accepted = g_gameSetup->getAcceptedChecksums();
  switch (g_gameSetup->getContentCheckMode()) {
    case 1:
      if (fromList) return !accepted.empty() && checksum == accepted.front();
      return checksum == own;
    case 2:
      if (checksum == own && !fromList) return true;
      for (uint32_t value : accepted)
        if (value == checksum) return true;
      return checksum == own;
    default:
      return true;
  }
}

void ConnectionRecord::setPlayer(KsPlayer* own) {
  player = own;
  if (!connection) return;
  if (auto* actions = dynamic_cast<tes2::net::PlayerActionManager*>(connection->manager(0)))
    actions->setPlayer(reinterpret_cast<tes2::KsPlayer*>(own), own ? own->getActionBuffer() : nullptr);
}

void GameServer::createClientPlayer(int32_t connectionId, const GECreatePlayer& request) {
  // Teams 1 and 2 have records; anything else lets the server choose.
  const int32_t team = isClientTeam(request.team) ? request.team : 0;
  const Vec3 position = g_gameSetup ? g_gameSetup->getBeforeSpawnCameraPosition(team) : Vec3();
  KsPlayer* player =
      createServerPlayer(std::string(request.playerName()), team, nullptr, position, false, connectionId);
  if (!player) {
    m_pendingDisconnects.emplace_back(connectionId, c_dropTimedOut);
    return;
  }
  // The remote player's own view scopes what the server sends him.
  if (g_levelDisplay) {
    if (tes2::IRenderView* view = g_levelDisplay->createPlayerView(g_gameSetup ? g_gameSetup->getViewDistance() : 0.0f))
      setPlayerView(player->getId(), view);
    else
      ORKA_LOG(DTError) << "Failed to create renderview for remote Player";
  }
  player->setRemote(true);
  ConnectionRecord* record = getClientRecord(connectionId);
  if (!record) {
    ORKA_LOG(DTError) << "Connection " << connectionId << " not found.";
  } else {
    record->setPlayer(player);
    record->joined = true;
    if (m_netServer) m_netServer->markJoined(uint32_t(connectionId));
    if (record->connection && record->connection->ready) player->setReady(true);
    // The join activated the record before the client asked for its player:
    // the creation the client waits for goes out now.
    if (record->active) announceOwnPlayer(connectionId, player);
  }
  ORKA_LOG(DTLog) << "Join: " << logName(player->getName()) << " from " << clientAddress(connectionId) << " slot "
                  << connectionId;
  showJoined(player, player->getTeam());
  if (g_eventLog) {
    g_eventLog->beginEvent("createPlayer", player);
    g_eventLog->writeStringParam("name", player->getName());
    g_eventLog->addIntParam("is_ai", 0);
    g_eventLog->addIntParam("team", player->getTeam());
    g_eventLog->endEvent();
  }
}

bool GameServer::withinLimit(int32_t connectionId, ConnectionRecord& record, tes2::net::RateLimit& limit,
                             const char* what) {
  if (limit.allow(m_clock ? m_clock() : tes2::net::getSystemTime())) return true;
  ++record.requestsDropped;
  // Once a window at most, and those lines at a bounded rate: a client may go on for hours.
  if (std::string more; limit.refusedInWindow() == 1 && peerLogDue(connectionId, more))
    ORKA_LOG(DTLog) << what << " from client " << connectionId << " over its limit, dropped (" << record.requestsDropped
                    << " dropped so far)" << more;
  return false;
}

bool GameServer::mayChangeKit(KsPlayer* player) {
  if (!player->isAlive()) return true;
  IObject* soldier = player->getVehicle();
  if (!soldier || !tes2::world::g_objectManager) return false;
  const Vec3 at = soldier->getPosition();
  for (const auto& [id, depot] : tes2::world::g_objectManager->getSupplyDepots()) {
    auto* kind = depot ? dynamic_cast<SupplyDepotTemplate*>(depot->getTemplate()) : nullptr;
    if (!kind || (kind->team != 0 && kind->team != player->getTeam())) continue;
    const Vec3 d = depot->getPosition() - at;
    if (tes2::dot(d, d) <= kind->radius * kind->radius) return true;
  }
  return false;
}

bool GameServer::relayClientChat(int32_t connectionId, tes2::net::MessageEvent& line) {
  ConnectionRecord* record = getClientRecord(connectionId);
  if (!record || !record->player) {
    if (std::string more; peerLogDue(connectionId, more))
      ORKA_LOG(DTLog) << "Chat from client " << connectionId << " without a player dropped" << more;
    return false;
  }
  // Centre-screen and plain-text lines are the server's own.
  line.flagA = 0;
  line.flagB = 0;
  return relayChat(connectionId, line);
}

void GameServer::handleRadioMessage(int32_t connectionId, int32_t message, bool broadcast) {
  ConnectionRecord* record = getClientRecord(connectionId);
  KsPlayer* sender = record ? record->player : nullptr;
  // The sender is the connection's player, whatever id the event carries.
  if (!sender) return;
  sendRadioMessage(sender->getId(), message, broadcast);
  if (g_eventLog) {
    g_eventLog->beginEvent("radioMessage", sender);
    g_eventLog->addIntParam("message", message);
    g_eventLog->addIntParam("broadcast", broadcast ? 1 : 0);
    g_eventLog->endEvent();
  }
}

void GameServer::runRemoteCommand(int32_t connectionId, const GERemoteCommand& command) {
  if (!isRemoteAdminEnabled()) return;
  ConnectionRecord* record = getClientRecord(connectionId);
  if (!record) return;
  std::string address;
  if (m_netServer) m_netServer->getAddressString(uint32_t(connectionId), address);
  address = "client " + std::to_string(connectionId) + " (" + address + ")";
  // Strikes belong to the address: a new connection from it starts with none left.
  const uint32_t ip = m_netServer ? m_netServer->getAddress(connectionId) : 0;
  if (m_remoteAdminLockout.lockedOut(ip)) {
    // Once a lock-out period per address: a flood of commands must not flood the log.
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    auto logged = m_remoteAdminIgnoredLogged.find(ip);
    if (logged == m_remoteAdminIgnoredLogged.end() || now - logged->second >= c_remoteAdminLockoutSeconds) {
      if (m_remoteAdminIgnoredLogged.size() >= tes2::net::AddressLockout::c_maxAddresses)
        m_remoteAdminIgnoredLogged.clear();
      m_remoteAdminIgnoredLogged[ip] = now;
      ORKA_LOG(DTLog) << "Remote command from " << address << " ignored after " << c_wrongPasswordLimit
                      << " wrong passwords from its address; more from it go unlogged for "
                      << c_remoteAdminLockoutSeconds << " s";
    }
    return;
  }
  // Compared in constant time; the password is never logged.
  if (!checkRemoteAdminPassword(std::string(command.password()))) {
    if (m_remoteAdminLockout.fail(ip))
      ORKA_LOG(DTLog) << "Remote admin: the address of " << address << " locked out for "
                      << c_remoteAdminLockoutSeconds << " s";
    ORKA_LOG(DTLog) << "Remote command from " << address << " refused: wrong password";
    return;
  }
  tes2::io::OldConsole* console = tes2::io::getMainConsole();
  if (!console) return;
  // The commands' names only: their arguments may hold passwords. A text of
  // several lines runs each, so each is named.
  const std::string text = std::string(command.command()) + "\n";
  for (const std::string& name : tes2::io::OldConsole::commandWords(text))
    ORKA_LOG(DTLog) << "Remote command from " << address << " run: " << logName(name);
  std::string output;
  console->executeText(text, output, false, false, false, true, false);
}

}  // namespace orka::ks
