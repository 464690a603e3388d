// The client's handling of the game events the server sends.
#include <cctype>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEvent.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/client/GameClient.h"
#include "game/events/ObjectEvents.h"
#include "game/objects/IItem.h"
#include "game/objects/KsSoldier.h"
#include "game/players/PlayerNetworkable.h"
#include "game/score/ScoreNetworkable.h"
#include "game/spawn/SpawnPointManagerNetworkable.h"
#include "game/server/GameServer.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/KillLines.h"
#include "game/score/ScoreManager.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/ObjectSpawner.h"

namespace orka::ks {

using tes2::DTError;
using tes2::net::g_networkDescriptorManager;
using tes2::world::g_playerManager;

namespace {

std::string narrow(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out.push_back(c < 0x80 ? char(c) : '?');
  return out;
}

// Player names are code page 1252 text.
std::u16string widen(const std::string& text) { return tes2::widenCodePage1252(text); }

std::u16string localised(const std::string& key) { return tes2::localization().lookupWide(key); }

IObject* objectOf(uint16_t networkId) {
  return g_networkDescriptorManager && networkId != 0 ? g_networkDescriptorManager->getObject(networkId) : nullptr;
}

std::string areaText(const char* area, size_t size) {
  size_t n = 0;
  while (n < size && area[n] != 0) ++n;
  return std::string(area, n);
}

bool hasDrivePrefix(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace

KsPlayer* GameClient::findPlayer(uint8_t id) {
  if (m_localPlayer && m_localPlayer->getId() == id) return m_localPlayer;
  auto it = m_remotePlayers.find(id);
  return it == m_remotePlayers.end() ? nullptr : it->second;
}

bool GameClient::levelNamesSafe(const std::string& levelPath, const std::string& modeScript) {
  if (levelPath.empty() || levelPath[0] == '/' || levelPath[0] == '\\' || hasDrivePrefix(levelPath) ||
      levelPath.find("..") != std::string::npos) {
    return false;
  }
  // The mode script runs from the level folder: a plain name only.
  if (modeScript.empty()) return true;
  if (modeScript.find_first_of("/\\:") != std::string::npos || modeScript.find("..") != std::string::npos)
    return false;
  return modeScript.size() > 4 && modeScript.compare(modeScript.size() - 4, 4, ".con") == 0;
}

std::string GameClient::findLevelArchive(const std::string& levelPath) const {
  if (levelPath.empty() || !g_gameSetup || !tes2::io::g_fileManager) return {};
  const std::string archive = levelPath.substr(0, levelPath.size() - 1) + ".tsa";
  for (const std::string& mod : g_gameSetup->getModDirectories()) {
    if (tes2::io::g_fileManager->exists(mod + "Archives/" + archive)) return mod;
  }
  return {};
}

bool GameClient::handleServerEvent(tes2::net::GameEvent* event) {
  if (!event) return true;
  event->onWritten(false, -1);
  switch (event->getType()) {
    case GEDebugEvent::c_type: {
      const auto* e = static_cast<GEDebugEvent*>(event);
      if (m_connection) {
        if (e->number - m_connection->debugNumber >= 2) ORKA_LOG(DTError) << "Debug Number out of range!!!!!";
        m_connection->debugNumber = e->number;
      }
      break;
    }
    case GESimulation::c_type: {
      m_simulationRunning = static_cast<GESimulation*>(event)->simulating != 0;
      if (m_localPlayer && m_localPlayer->getActionBuffer()) m_localPlayer->getActionBuffer()->reset(0);
      m_lastSentSequence = 0;
      m_lastAckSequence = -1;
      break;
    }
    case GECreateMultipleObjects::c_type: {
      const auto* e = static_cast<GECreateMultipleObjects*>(event);
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!createObjectFromTemplate(int32_t(e->templateId), Vec3{0, 0, 0}, Vec3{0, 0, 0},
                                      int32_t(e->firstNetworkId + i))) {
          ORKA_LOG(DTError) << "Failed to create requested multispawnedobject templ id" << e->templateId << " obj id"
                            << e->firstNetworkId << " index " << i;
        }
      }
      break;
    }
    case GEDestroyObject::c_type: {
      // Every client hears of every destroyed object, but is sent only the
      // objects within its view distance: one it never had (or already let go
      // with its player) is the normal case, not worth a log line per death
      // far away. An object here that will not go is a fault.
      const uint16_t networkId = static_cast<GEDestroyObject*>(event)->networkId;
      IObject* object = objectOf(networkId);
      if (!object)
        ORKA_LOG(tes2::DTInfo) << "Failed to destroy requested object " << networkId << ": not here";
      else if (!destroyObject(object))
        ORKA_LOG(tes2::DTLog) << "Failed to destroy requested object " << networkId;
      break;
    }
    case GECreateObject::c_type: {
      const auto* e = static_cast<GECreateObject*>(event);
      if (!createObjectFromTemplate(int32_t(e->templateId), e->position, e->rotation, e->networkId)) {
        ORKA_LOG(DTError) << "Failed to create requested object templ id" << e->templateId << " obj id "
                          << e->networkId;
      }
      break;
    }
    case GECreatePlayer::c_type:
      handleCreatePlayer(*static_cast<GECreatePlayer*>(event));
      break;
    case GESetDefaultVehicle::c_type: {
      const auto* e = static_cast<GESetDefaultVehicle*>(event);
      if (m_localPlayer && m_localPlayer->getId() == e->playerId) m_tempCameraDuration = -1.0f;
      // A soldier spawned after the player was announced comes only here: he
      // is the player's own soldier from now on, on foot and predicted.
      dropPendingVehicles(e->playerId);
      setPlayerVehicle(e->playerId, e->vehicleNetworkId, 1, true);
      break;
    }
    case GESetVehicle::c_type: {
      const auto* e = static_cast<GESetVehicle*>(event);
      KsPlayer* player = findPlayer(e->playerId);
      IObject* mine = m_localPlayer ? m_localPlayer->getVehicle() : nullptr;
      IObject* entered = objectOf(e->vehicleNetworkId);
      if (player && player != m_localPlayer && mine && entered == mine && g_clientHud) {
        g_clientHud->addMessage(widen(player->getName()) + u" " + localised("ENTERED_YOUR_VEHICLE"),
                                player->getId(), player->getTeam());
      }
      dropPendingVehicles(e->playerId);
      setPlayerVehicle(e->playerId, e->vehicleNetworkId, 0);
      break;
    }
    case GEExitVehicle::c_type: {
      const auto* e = static_cast<GEExitVehicle*>(event);
      KsPlayer* player = findPlayer(e->playerId);
      if (!player) break;
      dropPendingVehicles(e->playerId);
      IObject* left = player->getVehicle();
      exitVehicle(player, e->exitFlag != 0, 0);
      IObject* mine = m_localPlayer ? m_localPlayer->getVehicle() : nullptr;
      if (player != m_localPlayer && left && mine == left && g_clientHud) {
        g_clientHud->addMessage(widen(player->getName()) + u" " + localised("LEFT_YOUR_VEHICLE"), player->getId(),
                                player->getTeam());
      }
      break;
    }
    case GEDestroyPlayer::c_type: {
      const uint8_t id = static_cast<GEDestroyPlayer*>(event)->playerId;
      if (KsPlayer* player = findPlayer(id)) {
        m_remotePlayers.erase(id);
        if (player == m_localPlayer) m_localPlayer = nullptr;
        removePlayer(player);
      }
      break;
    }
    case GESetPlayerName::c_type: {
      const auto* e = static_cast<GESetPlayerName*>(event);
      IPlayer* player = g_playerManager ? g_playerManager->getPlayerById(e->playerId) : nullptr;
      if (!player) break;
      player->setName(std::string(e->playerName()));
      if (player == m_localPlayer && g_clientFrontEnd) g_clientFrontEnd->setPlayerName(player->getName());
      break;
    }
    case GESetTempCamera::c_type:
      showTemporaryCamera(static_cast<GESetTempCamera*>(event)->cameraNetworkId);
      m_tempCameraDuration = -1.0f;
      break;
    case GEUpdateRate::c_type:
      if (m_connection) m_connection->packetsPerSecond = static_cast<GEUpdateRate*>(event)->rate;
      break;
    case GEVote::c_type:
      showVoteMessage(*static_cast<GEVote*>(event));
      break;
    case GEMap::c_type: {
      const auto* e = static_cast<GEMap*>(event);
      if (e->listed && g_gameSetup) g_gameSetup->appendMap(std::string(e->text()));
      break;
    }
    case GEGameSettings::c_type: {
      const auto* e = static_cast<GEGameSettings*>(event);
      m_externalViews = e->externalViews != 0;
      m_noseCamera = e->noseCamAllowed != 0;
      setTimeLimit(int32_t(e->timeLimit));
      if (g_clientHud) {
        g_clientHud->setCrosshairCentre(e->crossHairCenter != 0);
        const int32_t mode = getGamePlayMode();
        const bool percent = mode == tes2::world::GPM_CONQUEST || mode == tes2::world::GPM_COOP;
        g_clientHud->setSettingsLine(e->soldierFriendlyFire * 100.0f, percent ? e->ratio * 100.0f : e->ratio,
                                     !m_noseCamera);
      }
      break;
    }
    case GEWelcomeLine::c_type: {
      const auto* e = static_cast<GEWelcomeLine*>(event);
      if (g_clientHud) g_clientHud->setWelcomeLine(e->lineIndex, std::string(e->line()));
      break;
    }
    case GERegressionStatus::c_type: {
      const auto* e = static_cast<GERegressionStatus*>(event);
      const uint32_t mine = g_networkDescriptorManager ? g_networkDescriptorManager->stateFlag() : 0;
      if (mine != e->status)
        ORKA_LOG(DTError) << " Client has invalid regressionstatus " << mine << " (server):" << e->status;
      break;
    }
    case GEServerInfoEvent::c_type:
      handleServerInfo(*static_cast<GEServerInfoEvent*>(event));
      break;
    case GEServerInfoEvent2::c_type: {
      const auto* e = static_cast<GEServerInfoEvent2*>(event);
      if (g_clientFrontEnd) g_clientFrontEnd->setServerInfoText(areaText(e->serverName, sizeof e->serverName));
      break;
    }
    case GEFlagHolder::c_type: {
      const auto* e = static_cast<GEFlagHolder*>(event);
      KsPlayer* player = findPlayer(e->playerId);
      if (!player || !g_clientHud) break;
      const bool team1 = player->getTeam() == 1;
      g_clientHud->showMessagePage(e->holding ? (team1 ? 0 : 1) : (team1 ? 7 : 6), player->getId());
      break;
    }
    case GEHandlePickup::c_type: {
      const auto* e = static_cast<GEHandlePickup*>(event);
      KsPlayer* player = findPlayer(e->playerId);
      if (!player) break;
      IObject* kit = objectOf(e->kitNetworkId);
      auto* item = kit ? tes2::queryAs<IItem>(kit, IID_IItem) : nullptr;
      if (!item) ORKA_LOG(DTError) << "Handle Pickup Failed";
      else item->pickUp(player, player->getVehicle());
      break;
    }
    case GEGameStatus::c_type:
      handleGameStatus(*static_cast<GEGameStatus*>(event));
      break;
    case GETeamKill::c_type: {
      const uint32_t code = static_cast<GETeamKill*>(event)->code;
      if (code == 1 && m_localPlayer) m_localPlayer->setNotificationTimer(1.0f);
      // Code 0: the notice the local player's own soldier plays.
      if (code == 0 && m_localPlayer) {
        if (auto* soldier = dynamic_cast<KsSoldierImpl*>(m_localPlayer->getDefaultVehicle())) soldier->playNotifySound();
      }
      break;
    }
    case GETimeLimit::c_type:
      setTimeLimit(int32_t(static_cast<GETimeLimit*>(event)->timeLimit));
      break;
    case GEScoreMsg::c_type:
      handleScoreMessage(*static_cast<GEScoreMsg*>(event));
      break;
    case GEStatsKills::c_type:
    case GEStatsShots::c_type:
    case GEStatsHits::c_type: {
      // The three share one layout, but are three types: each is cast as itself.
      const StatsEntries& stats = event->getType() == GEStatsKills::c_type  ? static_cast<GEStatsKills*>(event)->stats
                                  : event->getType() == GEStatsShots::c_type ? static_cast<GEStatsShots*>(event)->stats
                                                                             : static_cast<GEStatsHits*>(event)->stats;
      KsPlayer* player = findPlayer(stats.playerId);
      if (!player) break;
      const uint32_t type = event->getType();
      for (uint32_t i = 0; i <= stats.lastIndex && i < StatsEntries::c_entries; ++i) {
        const auto key = int32_t(stats.keys[i]);
        if (type == GEStatsKills::c_type) player->setVehicleDestroyedCount(key, stats.counts[i]);
        else if (type == GEStatsShots::c_type) player->setBulletsFiredCount(key, stats.counts[i]);
        else player->setBulletsGivingDamageCount(key, stats.counts[i]);
      }
      break;
    }
    case GEDatabaseComplete::c_type: {
      const auto* e = static_cast<GEDatabaseComplete*>(event);
      if (g_networkDescriptorManager) {
        if (KsSpawnPointManager* spawns = getSpawnPointManager()) {
          spawns->networkable()->attach(nullptr);
          g_networkDescriptorManager->createDescriptor(spawns->networkable(), e->first);
        }
        if (ScoreManager* scores = scoreManager()) {
          scores->networkable()->attach(nullptr);
          g_networkDescriptorManager->createDescriptor(scores->networkable(), e->second);
        }
      }
      sendGameEvent(GEDatabaseCompleteAck());
      break;
    }
    case GESetLevel::c_type:
      handleSetLevel(*static_cast<GESetLevel*>(event));
      break;
    case GEClientName::c_type: {
      const auto* e = static_cast<GEClientName*>(event);
      m_clientNameText = areaText(e->name, sizeof e->name);
      break;
    }
    case GESetTeam::c_type: {
      const auto* e = static_cast<GESetTeam*>(event);
      KsPlayer* player = findPlayer(e->playerId);
      if (!player) break;
      player->setTeam(e->team);
      if ((e->team == 1 || e->team == 2) && g_clientHud) {
        g_clientHud->addMessage(widen(player->getName()) + u" " + localised("JOINED_THE") + u" " +
                                    localised(e->team == 1 ? "AXIS_TEAM" : "ALLIED_TEAM"),
                                player->getId(), player->getTeam());
      }
      break;
    }
    case GERadioMessage::c_type: {
      const auto* e = static_cast<GERadioMessage*>(event);
      if (findPlayer(e->playerId) && g_clientHud)
        g_clientHud->showRadioMessage(e->playerId, e->message, e->teamFlag != 0);
      break;
    }
    // The server's ghosts bring what a spawner makes; the spawn effect is the
    // client's own.
    case GETriggerObjectSpawner::c_type:
      triggerObjectSpawnerById(int32_t(static_cast<GETriggerObjectSpawner*>(event)->spawnerId));
      break;
    case GEHitFromPos::c_type: {
      const auto* e = static_cast<GEHitFromPos*>(event);
      if (g_clientHud) g_clientHud->setHitIndicator(e->sector + 1, float(e->intensity) / 255.0f);
      break;
    }
    default:
      break;
  }
  return true;
}

void GameClient::handleCreatePlayer(const GECreatePlayer& event) {
  const std::string name(event.playerName());
  KsPlayer* player = nullptr;
  if (event.remote) {
    addMessage("Player " + name + " joined the game on team " + std::to_string(event.team));
    // One player per id: one the server announces again under an id we still
    // hold replaces ours, which has left.
    if (KsPlayer* stale = findPlayer(event.playerId); stale && stale != m_localPlayer) {
      m_remotePlayers.erase(event.playerId);
      releasePlayer(stale);
    }
    player = g_playerManager ? asKsPlayer(g_playerManager->createPlayer(CLSID_KsPlayer, name, event.playerId))
                             : nullptr;
    if (!player) {
      ORKA_LOG(DTError) << "Failed to create remote player " << name << " id " << int32_t(event.playerId);
      return;
    }
    player->setRemote(true);
    player->setBot(event.bot != 0);
    m_remotePlayers[event.playerId] = player;
  } else {
    player = createLocalPlayer(event.playerId, name);
    if (!player) {
      ORKA_LOG(DTError) << "Failed to create the requested player";
      return;
    }
    m_localPlayer = player;
    player->setSpawnGroup(0);
    if (m_connection) {
      m_connection->setPlayer(reinterpret_cast<tes2::KsPlayer*>(player));
      if (tes2::net::GhostManager* ghosts = m_connection->ghostManager())
        ghosts->setPlayer(reinterpret_cast<tes2::KsPlayer*>(player));
      // The action stream sends this player's actions (and reads none here).
      if (auto* actions = dynamic_cast<tes2::net::PlayerActionManager*>(m_connection->manager(0)))
        actions->setPlayer(reinterpret_cast<tes2::KsPlayer*>(player), nullptr);
    }
    sendGameEvent(GECreatePlayerAck(event.playerId));
    player->setRemote(false);
    if (g_playerManager) g_playerManager->setLocalPlayer(player);
  }
  player->setName(name);
  player->setTeam(event.team);
  // Only once the player has his name can the file's line find him.
  if (g_clientHud) g_clientHud->loadBuddyList();
  player->setSpawnGroup(0);
  dropPendingVehicles(event.playerId);
  setPlayerVehicle(event.playerId, event.soldierNetworkId, 1, true);
  setPlayerVehicle(event.playerId, event.defaultVehicleNetworkId, 1);
  if (event.remote && event.kitNetworkId != 0) {
    if (IObject* kit = objectOf(event.kitNetworkId)) {
      auto* item = tes2::queryAs<IItem>(kit, IID_IItem);
      if (item && player->getDefaultVehicle()) item->pickUp(player, player->getDefaultVehicle());
      player->setKit(event.kitNetworkId);
    }
  }
  if (g_networkDescriptorManager && event.playerNetworkId != 0) {
    if (tes2::net::Networkable* networkable = player->networkable())
      g_networkDescriptorManager->createDescriptor(networkable, event.playerNetworkId);
  }
}

void GameClient::handleServerInfo(const GEServerInfoEvent& event) {
  if (!g_gameSetup) return;
  const std::string mod = g_gameSetup->mapModName(areaText(event.modId, sizeof event.modId));
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  if (lower(mod) == lower(g_gameSetup->getModIdText()) || mod == "Kestal") return;
  g_gameSetup->restartProgram("+joinServer " + m_serverAddressText + " +isInternet 1");
}

void GameClient::handleGameStatus(const GEGameStatus& event) {
  if (event.status == tes2::world::GSPreGame && getGameStatus() == tes2::world::GSEndGame && g_clientHud)
    g_clientHud->resetScoreboardState();
  if (event.status == GEGameStatus::c_newGame) {
    m_waitingForServer = true;
    setReconnectPassword(areaText(event.gameCode, sizeof event.gameCode));
  }
  m_gameStatus = event.status;
}

void GameClient::handleSetLevel(const GESetLevel& event) {
  const std::string levelPath = areaText(event.levelPath, sizeof event.levelPath);
  const std::string modeScript = areaText(event.gameModeScript, sizeof event.gameModeScript);
  // Both name scripts this client will run: only paths inside the mod folders.
  const bool safe = levelNamesSafe(levelPath, modeScript);
  if (!safe) ORKA_LOG(DTError) << "Refused level from server: " << levelPath << " " << modeScript;
  if (safe) {
    m_levelPath = levelPath;
    m_gameModeScript = modeScript;
    if (g_gameSetup) g_gameSetup->setLevelPath(levelPath);
  }
  const bool found = safe && !findLevelArchive(levelPath).empty();
  if (m_connectionLost) return;
  if (!found) {
    if (safe) ORKA_LOG(DTError) << "Level not found: " << levelPath;
    disconnect(DRLevelNotFound);
    return;
  }
  const LevelSettings& s = event.settings;
  setDesertionTime(s.desertionTime);
  m_soldierNameTagDistance = float(s.soldierNameTagDistance);
  m_vehicleNameTagDistance = float(s.vehicleNameTagDistance);
  if (g_gameSetup) g_gameSetup->applyViewRanges();
  m_tickets[0] = s.team1Tickets;
  m_tickets[1] = s.team2Tickets;
  m_minNrOfPlayers = s.minPlayers;
  setGamePlayMode(int32_t(s.gamePlayMode));
  if (g_gameSetup) g_gameSetup->setGamePlayMode(int32_t(s.gamePlayMode));
  setTimeLimit(int32_t(s.timeLimit));
  if (g_clientFrontEnd) g_clientFrontEnd->showLoading(m_serverAddressText);
  loadLevel();
  GEAckEvent ack;
  // Masked with the connection id, which both ends know.
  const uint32_t key = m_connection ? uint32_t(m_connection->connectionId()) : 0u;
  ack.answer = (getContentChecksum() ^ GameServer::c_contentChecksumMask) ^ key;
  sendGameEvent(ack);
  if (g_gameSetup) g_gameSetup->restoreRegionalSettings();
}

void GameClient::handleScoreMessage(const GEScoreMsg& event) {
  KsPlayer* player = findPlayer(event.playerId);
  if (!player || event.kind > 7) return;
  const bool team1 = player->getTeam() == 1;
  switch (event.kind) {
    case 0:
      if (g_clientHud) g_clientHud->showMessagePage(team1 ? 2 : 3, player->getId());
      break;
    case 2:
      if (g_clientHud) g_clientHud->showMessagePage(team1 ? 4 : 5, player->getId());
      break;
    case 3: {
      KsPlayer* victim = findPlayer(event.otherPlayerId);
      if (!victim) break;
      victim->setAlive(false);
      const std::u16string line =
          composeKillLine(player->getName(), killTextKey(int32_t(event.weaponTemplateId)), victim->getName()).wide;
      addMessage(narrow(line));
      if (g_clientHud) {
        g_clientHud->addKill(line, player->getTeam());
        if (victim == m_localPlayer) g_clientHud->showOwnMessage(line);
      }
      break;
    }
    case 4:
    case 5: {
      if (event.kind == 4) {
        const std::u16string line = composeDeathLine(player->getName(), "DEATH").wide;
        addMessage(narrow(line));
        if (g_clientHud) {
          g_clientHud->addKill(line, player->getTeam());
          if (player == m_localPlayer) g_clientHud->showOwnMessage(line);
        }
      }
      player->setAlive(false);
      if (player == m_localPlayer && g_clientHud) g_clientHud->activateChangeTeamPage();
      break;
    }
    case 6: {
      const std::u16string line = composeDeathLine(player->getName(), "TEAM_KILL").wide;
      addMessage(narrow(line));
      if (g_clientHud) {
        g_clientHud->addKill(line, player->getTeam());
        KsPlayer* other = findPlayer(event.otherPlayerId);
        if (other && other == m_localPlayer) g_clientHud->showOwnMessage(line);
      }
      break;
    }
    case 7:
      player->setAlive(true);
      break;
    default:
      break;
  }
}

}  // namespace orka::ks
