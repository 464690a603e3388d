// Operations on the whole session: restarting the map, clearing the level
// between rounds, the round's fresh settings, the end of a round for a new
// map, team-kill forgiving and punishing, spawner triggers, name tags,
// view refresh requests.
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/FileInfo.h"
#include "engine/io/StreamHolder.h"
#include "platform/sys/File.h"
#include "engine/net/Connection.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/objects/KsSoldier.h"
#include "game/server/GameServer.h"
#include "game/spawn/ObjectSpawner.h"
#include "game/objects/IItemHolder.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/Projectile.h"
#include "game/templates/SupplyDepot.h"

namespace orka::ks {

using namespace tes2;
using tes2::world::g_playerManager;

namespace {
constexpr ClassId c_soldierTemplateKind = 38035;

// The folders above a file, made where missing: a profile's first save
// finds no slot folder.
void makeFoldersAbove(const std::string& file) {
  for (size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1))
    platform::createFolder(file.substr(0, at));
}
constexpr ClassId c_kitTemplateKind = 38038;
}  // namespace

void GameServer::restartMap() {
  // A flag carried into the new round would score for it.
  if (m_gamePlayMode == world::GPM_CTF && getGameStatus() == world::GSPlaying) dropCarriedFlags();
  destroyObjectives();
  clearLevel();
  if (world::g_objectManager) {
    for (IObject* object : world::g_objectManager->getControlPoints())
      if (auto* point = dynamic_cast<ControlPoint*>(object)) point->restart();
    for (const auto& [id, object] : world::g_objectManager->getAllObjects())
      if (auto* depot = dynamic_cast<SupplyDepotImpl*>(object)) depot->restart();
  }
  resetSpawnersAndProjectiles();
  ScoreManager* scores = scoreManager();
  if (scores) scores->resetRound();
  if (m_gamePlayMode == world::GPM_OBJECTIVEMODE && g_objectiveManager) g_objectiveManager->reset();
  if (g_playerManager) {
    for (IPlayer* p : g_playerManager->getPlayerList())
      if (KsPlayer* player = asKsPlayer(p)) player->resetRoundStats();
  }
  const float ratio = m_gamePlayMode == world::GPM_OBJECTIVEMODE ? m_objectiveTicketRatio : m_ticketRatio;
  const int32_t tickets1 = startTickets(m_maxNrOfPlayers, m_tickets[0], ratio);
  const int32_t tickets2 = startTickets(m_maxNrOfPlayers, m_tickets[1], ratio);
  if (scores) {
    scores->getTeam(1).setTickets(tickets1);
    scores->getTeam(2).setTickets(tickets2);
  }
  if (g_eventLog) {
    g_eventLog->beginEvent("restartMap", nullptr);
    g_eventLog->addIntParam("tickets_team1", tickets1);
    g_eventLog->addIntParam("tickets_team2", tickets2);
    g_eventLog->endEvent();
  }
  sendServerSettings();
  if (world::g_aiMain) world::g_aiMain->restartMap();
  if (g_clientHud) g_clientHud->resetScoreboardState();
  if (world::g_objectManager) world::g_objectManager->resetUpdateLists();
  resetGhostStreams();
}

void GameServer::resetGhostStreams() {
  // Every client starts the new round from complete states: the ghosts go,
  // and scoping adds them back in full. The record waits for the client to
  // take the restart's regression status, whose delivery asks a full update.
  for (auto& [id, record] : m_connections) {
    if (tes2::net::GhostManager* ghosts = record.connection ? record.connection->ghostManager() : nullptr)
      ghosts->resetGhosts();
    record.update = false;
  }
  tes2::net::NetworkDescriptorManager* descriptors = tes2::net::g_networkDescriptorManager;
  const uint32_t regression = descriptors ? descriptors->stateFlag() : 0;
  broadcastEvent(GERegressionStatus(regression), false);
}

void GameServer::dropCarriedFlags() {
  if (!g_playerManager) return;
  for (IPlayer* p : g_playerManager->getPlayerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (!player || !player->getTagMark()) continue;
    if (player->getVehicle() != player->getDefaultVehicle()) exitVehicle(player, false);
    IObject* controlled = player->getVehicle();
    auto* holder = controlled ? queryAs<IItemHolder>(controlled, IID_IItemHolder) : nullptr;
    if (IObject* flag = holder ? holder->getItem(c_flagItemIndex) : nullptr) dropItem(flag, player, controlled);
  }
}

void GameServer::destroyObjectives() {
  if (!world::g_objectManager) return;
  // Collected first: destroying changes the map.
  std::vector<IObject*> objectives;
  for (const auto& [id, object] : world::g_objectManager->getAllObjects()) {
    IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
    if (objectTemplate && objectTemplate->queryTemplateInterface(c_objectiveFamily)) objectives.push_back(object);
  }
  for (IObject* object : objectives) destroyObjectTree(object);
}

void GameServer::resetSpawnersAndProjectiles() {
  if (!world::g_objectManager) return;
  for (const auto& [id, object] : world::g_objectManager->getAllObjects()) {
    if (auto* spawner = dynamic_cast<ObjectSpawnerImpl*>(object)) spawner->reset();
    // A projectile belongs to its weapon's pool, which keeps it: one in
    // flight leaves the world and waits for its next launch.
    if (auto* projectile = dynamic_cast<ProjectileImpl*>(object); projectile && projectile->isStarted())
      projectile->remove();
  }
}

void GameServer::clearLevel() {
  if (g_playerManager) {
    const std::vector<IPlayer*> players = g_playerManager->getPlayerList();
    for (IPlayer* p : players) {
      KsPlayer* player = asKsPlayer(p);
      if (!player || !player->isAlive()) continue;
      IObject* soldier = player->getDefaultVehicle();
      onPlayerDeath(player, false);
      retireStandingSoldier(soldier);
      if (player->isBot())
        if (IObject* controlled = player->getVehicle()) controlled->setPosition(Vec3{});
    }
    for (IPlayer* p : players) {
      KsPlayer* player = asKsPlayer(p);
      IObject* camera = player && !player->isBot() ? player->getCameraObject() : nullptr;
      if (!camera) continue;
      camera->setTransform(Mat4::identity());
      camera->setPosition(g_gameSetup ? g_gameSetup->getBeforeSpawnCameraPosition(player->getTeam()) : Vec3{});
    }
  }
  if (!world::g_objectManager) return;
  // Kits and objects marked to go with the round; collected first, destroying changes the map.
  std::vector<IObject*> leftovers;
  for (const auto& [id, object] : world::g_objectManager->getAllObjects()) {
    IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
    if (!objectTemplate) continue;
    if (objectTemplate->getClassId() == c_kitTemplateKind || (objectTemplate->getFlags() & 0x80) != 0)
      leftovers.push_back(object);
  }
  for (IObject* object : leftovers) destroyObjectTree(object);
}

void GameServer::sendServerSettings() {
  m_roundSteps = 0;
  m_gameTime = 0.0;
  setGameStatus(world::GSPreGame);
  broadcastGameSettings();
  m_preGameCountdown = m_roundDelayBeforeStartingGame;
  m_restartCountdown = m_timeBeforeRestartMap;
  m_waveCountdown = 0.0f;
  m_waveRemainder = m_spawnWaveTime;
  m_newMap = false;
  m_roundEndPending = true;
  m_ticketResetPending = true;
  m_roundStart = true;
  m_campaignScore = m_previousCampaignScore;
}

void GameServer::endRound() {
  m_newMap = true;
  setGameStatus(world::GSEndGame);
}

// The played level's statistics of the local player, then the campaign file
// that opens the next level: read back, its lines set the campaign's state.
bool GameServer::saveCampaign(const std::string& profile) {
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  KsPlayer* local = firstLocalPlayer();
  if (!menu || !local) return false;
  const std::string slot = "save/" + profile + "/" + std::to_string(m_campaignId) + "/";
  const std::string path = g_gameSetup->findWritableSettingsFile(slot + "campaign.con");
  makeFoldersAbove(path);
  const std::string level = g_gameSetup->getCurrentLevelName();
  if (level.empty() || !local->saveLevelStats(profile, m_campaignId, level))
    ORKA_LOG(DTLog) << "Campaign save: the level statistics in " << slot << " could not be written";
  tes2::io::StreamHolder file;
  if (!file.open(path, tes2::io::FCCreateAlways, tes2::io::FAWrite, 0)) {
    ORKA_LOG(DTLog) << "Campaign save: " << path << " could not be written";
    return false;
  }
  CampaignSaveValues values;
  menu->readCampaignSaveValues(values);
  std::string text;
  auto line = [&text](const char* command, const std::string& value) { text += std::string(command) + " " + value + "\n"; };
  auto number = [&line](const char* command, int32_t value) { line(command, std::to_string(value)); };
  line("game.setCurrentLevel", "\"" + g_gameSetup->getFollowingLevelName() + "\"");
  number("game.setCampaignScores", m_campaignScore);
  number("game.setCampaignAiSkill", values.aiSkill);
  number("game.setCampaignBotRatio", values.botRatio);
  number("game.setCampaignNrOfLives", values.nrOfLives);
  number("game.setCampaignDifficulty", values.difficulty);
  number("game.setCampaignPercentageOfBots", values.percentageOfBots);
  number("game.setCampaignPercentageOfCpu", values.percentageOfCpu);
  number("game.setMissionNr", m_campaignLevel + 1);
  number("playerStats.setFirstPlace", local->getFirstPlaces());
  number("playerStats.setSecondPlace", local->getSecondPlaces());
  number("playerStats.setThirdPlace", local->getThirdPlaces());
  const PlayerCounters& totals = local->totalStats();
  number("playerStats.setTotAttacks", totals.attacks);
  number("playerStats.setTotCaptures", totals.captures);
  number("playerStats.setTotDeaths", totals.deaths);
  number("playerStats.setTotDefences", totals.defences);
  number("playerStats.setTotKills", totals.kills);
  number("playerStats.setTotScore", totals.score);
  number("playerStats.setTotTKs", totals.teamKills);
  const PlayerTemplateStats& maps = local->totalTemplateStats();
  text += templateCountLines("playerStats.setTotVehicleDestroyed", maps.vehiclesDestroyed);
  text += templateCountLines("playerStats.setTotBulletsFired", maps.bulletsFired);
  text += templateCountLines("playerStats.setTotBulletsGivingDamage", maps.bulletsGivingDamage);
  return file.write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}
std::string GameServer::getSavePath() { return {}; }
void GameServer::requestKit(IPlayer* player, int32_t kit) {
  KsPlayer* ks = asKsPlayer(player);
  IObject* soldier = ks ? ks->getVehicle() : nullptr;
  IObjectTemplate* soldierTemplate = soldier ? soldier->getTemplate() : nullptr;
  if (!soldierTemplate || soldierTemplate->getClassId() != c_soldierTemplateKind) return;
  auto entry = m_kitTable.find(ks->getTeam() * 256 + int32_t(uint8_t(kit)));
  if (entry == m_kitTable.end()) return;
  IObjectTemplate* kitTemplate =
      world::g_objectTemplateManager ? world::g_objectTemplateManager->findTemplate(entry->second) : nullptr;
  if (!kitTemplate) {
    ORKA_LOG(DTError) << "Unable to create the requested kit! " << entry->second;
    return;
  }
  IObject* made = createServerObject(kitTemplate, Vec3{}, Vec3{}, true, -1);
  // Without the new kit the player keeps his own.
  if (!made) return;
  auto* wearer = dynamic_cast<KsSoldierImpl*>(soldier);
  IObject* old = wearer ? wearer->getCurrentKitObject() : nullptr;
  pickup(made, player, soldier);
  ks->setKit(int32_t(uint8_t(kit)));
  // The old kit goes with its parts: left lying it would hold network ids,
  // fire arms of the pool and places in the object lists.
  if (old && old != made) destroyObjects(old);
}

void GameServer::TKForgive(int32_t playerId) {
  KsPlayer* victim = asKsPlayer(getPlayer(playerId));
  if (!victim || victim->getTeamKillerMark() == -1 || m_tkPunishMode != 0) return;
  const int32_t mark = victim->getTeamKillerMark();
  if (KsPlayer* killer = asKsPlayer(getPlayer(mark & 0xff))) {
    killer->setTeamKillKickCount(std::max(0, killer->getTeamKillKickCount() - 1));
    if (mark & 256) killer->setTeamKillSpawnPenalty(std::max(0, killer->getTeamKillSpawnPenalty() - 1));
  }
  victim->setTeamKillerMark(-1);
}

void GameServer::TKPunish(int32_t playerId) {
  KsPlayer* victim = asKsPlayer(getPlayer(playerId));
  if (!victim || victim->getTeamKillerMark() == -1 || m_tkPunishMode == 0) return;
  if (KsPlayer* killer = asKsPlayer(getPlayer(victim->getTeamKillerMark() & 0xff))) {
    killer->setTeamKillKickCount(killer->getTeamKillKickCount() + 1);
    killer->setTeamKillSpawnPenalty(killer->getTeamKillSpawnPenalty() + 1);
    if (m_nrOfTKToKick != 0.0f && float(killer->getTeamKillKickCount()) >= m_nrOfTKToKick) kickPlayer(killer->getId());
  }
  victim->setTeamKillerMark(-1);
}

void GameServer::ejectFromFakeSeat(IPlayer* player, IObject*) {
  if (player) exitVehicle(player, false);
}

// The clients show the spawn effect, and so does a listen server for its own player.
void GameServer::triggerObjectSpawner(int32_t spawnerId) {
  broadcastEvent(GETriggerObjectSpawner(uint32_t(spawnerId)), true);
  if (firstLocalPlayer()) triggerObjectSpawnerById(spawnerId);
}

void GameServer::setMaxNameTagDistance(float soldierDistance, float vehicleDistance) {
  m_soldierNameTagDistance = soldierDistance;
  m_vehicleNameTagDistance = vehicleDistance;
  if (g_gameSetup) g_gameSetup->applyViewRanges();
}

// Kind 1: the attacker's hit indication; kind 0: the notice his soldier
// plays, here for a player of this process, through his client otherwise.
void GameServer::playerViewEvent(int32_t kind, IPlayer* player) {
  KsPlayer* ks = asKsPlayer(player);
  if (!ks) return;
  if (kind == 1) {
    refreshPlayerNotification(ks);
    return;
  }
  if (kind != 0) return;
  if (!ks->isRemote()) {
    if (auto* soldier = dynamic_cast<KsSoldierImpl*>(ks->getDefaultVehicle())) soldier->playNotifySound();
    return;
  }
  ConnectionRecord* record = getClientRecord(ks->getId());
  if (record && record->active) sendToConnection(ks->getId(), GETeamKill(0));
}

void GameServer::clearDebugLines() { m_debugLines.clear(); }
void GameServer::drawDebugLines() { m_debugLines.draw(); }

}  // namespace orka::ks
