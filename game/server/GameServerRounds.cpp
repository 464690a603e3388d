// The round: waiting for players, the pre-game countdown, the playing round
// (clock, bots, respawns, waves, queued area damage, desertion, ticket bleed,
// the end and its victory type) and what follows it, a map restart or a
// program restart for the next map. Also the ticket settings.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/net/NetServer.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldModule.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/log/EventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/ObjectSpawner.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/GameEnumerations.h"
#include "game/templates/ObjectiveManager.h"
#include "game/objects/Objective.h"

namespace orka::ks {

using namespace tes2;
using tes2::world::g_playerManager;

namespace {

constexpr float c_maxPlayersShare = 0.0625f;

// Campaign score bounds of levels 1 to 16.
constexpr std::array<int32_t, 16> c_campaignMin = {-2, -2, -2, -2, -3, -3, -3, -3,
                                                    -4, -4, -4, -4, -4, -4, -4, -4};
constexpr std::array<int32_t, 16> c_campaignMax = {5, 7, 9, 11, 13, 15, 17, 17, 17, 19, 20, 21, 22, 23, 24, 25};

bool bleedingMode(int32_t mode) {
  return mode == world::GPM_CONQUEST || mode == world::GPM_COOP || mode == world::GPM_OBJECTIVEMODE;
}

std::vector<IPlayer*> playerList() {
  return g_playerManager ? g_playerManager->getPlayerList() : std::vector<IPlayer*>{};
}

// How far the team has come on the objective at the root of its tree (0 without one).
float objectiveProgress(int32_t team) {
  IObject* root = g_objectiveManager ? g_objectiveManager->getObjectiveOfRootSpawner(team) : nullptr;
  auto* objective = dynamic_cast<ObjectiveImpl*>(root);
  return objective ? std::clamp(objective->getProgress(), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

int32_t GameServer::startTickets(int32_t maxPlayers, int32_t ticketsPerTeam, float ratio) {
  return static_cast<int32_t>(float(maxPlayers) * c_maxPlayersShare * float(ticketsPerTeam) * ratio);
}

int32_t GameServer::bleedTickets(float& timer, float dt, float rate, float allOutRate, float enemyArea,
                                 bool noGroups, bool stranded) {
  const bool allOut = noGroups && stranded;
  if (allOut) {
    timer -= dt;
  } else if (enemyArea < 100.0f) {
    timer = rate > 0.0f ? 60.0f / rate : 0.0f;
    return 0;
  } else if (stranded) {
    timer -= dt;
  } else {
    timer -= enemyArea * dt * 0.01f;
  }
  if (timer >= 0.0f) return 0;
  const float perMinute = allOut ? allOutRate : rate;
  // Without a rate there is no period: hold the timer rather than lose a ticket.
  if (!(perMinute > 0.0f)) {
    timer = 0.0f;
    return 0;
  }
  const float period = 60.0f / perMinute;
  const int32_t lost = static_cast<int32_t>(-timer / period) + 1;
  timer += float(lost) * period;
  return lost;
}

int32_t GameServer::victoryType(float lead, float minorVictory, float majorVictory) {
  if (lead < minorVictory) return 1;
  if (lead < majorVictory) return 2;
  return 3;
}

std::string GameServer::makeReconnectPassword() {
  // The digits gate the reconnect slots, so they come from the system's
  // random source and not from the game's generator.
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text;
  for (int i = 0; i < 4; ++i) text += char('0' + digit(source));
  return text;
}

bool GameServer::isMultiplayerSession() const { return g_gameSetup && g_gameSetup->isMultiplayer(); }

void GameServer::roundStep(float stepLength) {
  if (isMultiplayerSession() && !m_enoughPlayers) {
    int32_t ready = 0;
    for (IPlayer* p : playerList()) {
      KsPlayer* player = asKsPlayer(p);
      if (player && !player->isBot() && player->isReady()) ++ready;
    }
    if (ready >= m_minNrOfPlayers) {
      m_enoughPlayers = true;
      if (m_gameStatus != world::GSPreGame) {
        restartMap();
        processKicks();
        return;
      }
    }
  }
  switch (m_gameStatus) {
    case world::GSPlaying:
      playingStep(stepLength);
      break;
    case world::GSEndGame:
    case GEGameStatus::c_newGame:
      endGameStep(stepLength);
      break;
    case world::GSPreGame:
      preGameStep(stepLength);
      break;
    default:
      break;
  }
  processKicks();
}

void GameServer::preGameStep(float dt) {
  if (m_ticketResetPending) {
    resetTickets();
    m_ticketResetPending = false;
  }
  m_preGameCountdown = std::max(0.0f, m_preGameCountdown - dt);
  if (m_preGameCountdown == 0.0f) setGameStatus(world::GSPlaying);
  fillBots(true);
  for (IPlayer* p : playerList())
    if (KsPlayer* player = asKsPlayer(p)) player->setRespawnTime(m_preGameCountdown);
}

void GameServer::fillBots(bool queued) {
  world::IAIMain* ai = world::g_aiMain;
  if (!isAiLevel() || !m_autoSpawnBots || !ai || !g_playerManager) return;
  // Each bot made changes one of the counters; the bound keeps a stuck AI from spinning.
  for (int32_t made = 0; made < 256; ++made) {
    if (g_playerManager->getPlayerCount() >= m_maxNrOfPlayers) return;
    if (ai->botsWanted() == ai->botsPresent()) return;
    const int32_t team = g_playerManager->chooseTeamForNewPlayer(m_teamRatios[0], m_teamRatios[1]);
    const std::string name = getRandomNameForTeam(team);
    if (queued && ai->spawnQueuedBot(team)) continue;
    // Player creation hands the bot to the AI; the AI also learns its name.
    const int32_t id = createUnspawnedAIPlayer(name, team);
    if (id < 0 || !getPlayer(id)) return;
    ai->botRegistered(getPlayer(id)->getName(), team);
  }
}

void GameServer::resetTickets() {
  if (auto* log = dynamic_cast<EventLog*>(g_eventLog.get()); log && log->isOpen()) log->beginRound();
  if (world::g_objectManager) {
    for (const auto& [id, object] : world::g_objectManager->getObjectSpawners())
      if (auto* spawner = dynamic_cast<ObjectSpawnerImpl*>(object)) spawner->reset();
  }
  const bool objective = m_gamePlayMode == world::GPM_OBJECTIVEMODE;
  const float ratio = objective ? m_objectiveTicketRatio : m_ticketRatio;
  ScoreManager* scores = scoreManager();
  for (int32_t team = 2; team >= 1; --team) {
    const int32_t tickets = startTickets(m_maxNrOfPlayers, m_tickets[team - 1], ratio);
    if (scores) scores->getTeam(team).setTickets(tickets);
  }
  if (objective) setObjectiveRoundTickets();
}

void GameServer::setObjectiveRoundTickets() {
  ScoreManager* scores = scoreManager();
  if (!scores) return;
  const int32_t attacker = g_objectiveManager ? g_objectiveManager->attackingTeam() : 0;
  if (attacker != 0) scores->getTeam(attacker).setTickets(100);
  for (int32_t team = 1; team <= 2; ++team) m_objectiveTickets[size_t(team - 1)] = scores->getTeam(team).getTickets();
}

void GameServer::objectiveTicketStep() {
  ScoreManager* scores = scoreManager();
  if (!scores) return;
  for (int32_t team = 1; team <= 2; ++team) m_objectiveTickets[size_t(team - 1)] = scores->getTeam(team).getTickets();
  // A team's tickets shrink as the other team's objective nears completion.
  const float progress1 = objectiveProgress(1);
  const float progress2 = objectiveProgress(2);
  scores->getTeam(1).setTickets(static_cast<int32_t>((1.0f - progress2) * float(m_objectiveTickets[0])));
  scores->getTeam(2).setTickets(static_cast<int32_t>((1.0f - progress1) * float(m_objectiveTickets[1])));
}

void GameServer::roundInit() {
  ScoreManager* scores = scoreManager();
  if (g_eventLog) {
    g_eventLog->beginEvent("roundInit", nullptr);
    g_eventLog->addIntParam("tickets_team1", scores ? scores->getTeam(1).getTickets() : 0);
    g_eventLog->addIntParam("tickets_team2", scores ? scores->getTeam(2).getTickets() : 0);
    g_eventLog->endEvent();
  }
  if (!m_gameModeTest) return;
  fillBots(false);
  if (!m_spawnPlayers) return;
  for (IPlayer* p : playerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (player && player->getSpawnGroup() >= 0 && !player->isAlive()) spawnPlayer(static_cast<IPlayer*>(player));
  }
}

void GameServer::playingStep(float dt) {
  if (m_roundStart) {
    roundInit();
    m_roundStart = false;
  }
  ++m_roundSteps;
  m_gameTime = double(m_roundSteps) * (1.0 / 30.0);
  fillBots(false);
  for (IPlayer* p : playerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (player && !player->isAlive()) player->setRespawnTime(std::max(0.0f, player->getRespawnTime() - dt));
  }
  if (m_spawnPlayers) autoSpawn();
  if (m_spawnWaves) spawnWaveStep(dt);
  applyQueuedAreaDamage();
  desertionStep(dt);
  ScoreManager* scores = scoreManager();
  // The objective mode's records start each step from the store, uncut.
  const bool objective = m_gamePlayMode == world::GPM_OBJECTIVEMODE;
  if (objective && scores)
    for (int32_t team = 1; team <= 2; ++team) scores->getTeam(team).setTickets(m_objectiveTickets[size_t(team - 1)]);
  if (m_gameModeTest && m_gameTime > double(m_timeToNextWave + m_spawnWaveTime) && scores) {
    for (int32_t team = 1; team <= 2; ++team) {
      bool living = false;
      for (IPlayer* p : playerList()) {
        KsPlayer* player = asKsPlayer(p);
        living = living || (player && player->getTeam() == team && player->isAlive());
      }
      if (!living) scores->getTeam(team).setTickets(0);
    }
  }
  if (bleedingMode(m_gamePlayMode)) ticketBleedStep(dt);
  if (objective) objectiveTicketStep();

  bool timedOut = false;
  const int32_t winner = roundWinner(timedOut);
  if (winner == -1 && !timedOut) return;
  if (scores) scores->setWinner(winner);
  // The victory type is known before the status changes, so the round
  // statistics written on that change carry it.
  setVictory(winner);
  setGameStatus(world::GSEndGame);
}

void GameServer::autoSpawn() {
  if (m_spawnPassCounter != 0) {
    --m_spawnPassCounter;
    return;
  }
  m_spawnPassCounter = 2;
  for (IPlayer* p : playerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (!player || player->getSpawnGroup() < 0 || player->isAlive() || player->getRespawnTime() > 0.0f) continue;
    if (m_gameModeTest && player->roundStats().deaths != 0 &&
        m_gameTime > double(m_timeToNextWave + m_spawnWaveTime))
      continue;
    spawnPlayer(static_cast<IPlayer*>(player));
    if (player->isAlive()) return;
  }
}

void GameServer::spawnWaveStep(float dt) {
  m_waveCountdown -= dt;
  if (m_waveCountdown >= 0.0f) return;
  m_waveRemainder += m_waveCountdown;
  if (m_waveRemainder >= 0.0f) {
    m_waveCountdown = 0.0f;
    return;
  }
  m_waveCountdown = m_timeToNextWave;
  m_waveRemainder = m_spawnWaveTime;
  for (IPlayer* p : playerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (player && !player->isAlive() && player->getRespawnTime() == 0.0f) player->setRespawnTime(m_timeToNextWave);
  }
}

void GameServer::queueAreaDamage(int32_t objectId, float damage, int32_t attackerId, int32_t attackerTeam,
                                 int32_t weaponTemplateId, const Vec3& position, bool splash, bool kickbackAllowed,
                                 bool teamKillCounts) {
  m_areaDamage[m_areaDamageFilling].push_back(
      {objectId, damage, attackerId, attackerTeam, weaponTemplateId, position, splash, kickbackAllowed,
       teamKillCounts});
}

void GameServer::applyQueuedAreaDamage() {
  const size_t applying = m_areaDamageFilling;
  m_areaDamageFilling = 1 - m_areaDamageFilling;
  std::vector<QueuedAreaDamage> entries;
  entries.swap(m_areaDamage[applying]);
  for (const QueuedAreaDamage& entry : entries) {
    IObject* object = nullptr;
    if (world::g_objectManager) {
      object = world::g_objectManager->getObjectById(entry.objectId);
      if (!object) object = world::g_objectManager->getNonCollisionObjectById(entry.objectId);
    }
    // Vanished objects are dropped.
    if (!object) continue;
    damageObject(object, entry.damage, entry.attackerId, entry.attackerTeam, entry.weaponTemplateId, entry.position,
                 -1, entry.splash, entry.kickbackAllowed, entry.teamKillCounts);
  }
}

void GameServer::desertionStep(float dt) {
  tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
  CombatArea area;
  if (!getCombatArea(area)) {
    // Without a combat area the world is the terrain; before a level's terrain
    // is loaded there is no extent to leave.
    if (!terrain || !(terrain->getWorldSizeX() > 0.0f) || !(terrain->getWorldSizeZ() > 0.0f)) return;
    area = CombatArea{0.0f, 0.0f, terrain->getWorldSizeX(), terrain->getWorldSizeZ()};
  }
  for (IPlayer* p : playerList()) {
    KsPlayer* player = asKsPlayer(p);
    IObject* controlled = player && player->isAlive() ? player->getVehicle() : nullptr;
    if (!controlled) {
      // The dead are nowhere: the warning ends, and a respawn outside starts a new count.
      if (player) player->setTimeOutside(0.0f);
      continue;
    }
    const Vec3 at = controlled->getPosition();
    // Ground of the material that gives damage counts as outside too.
    const bool inside = at.x >= area.x0 && at.x <= area.x0 + area.extentX && at.z >= area.z0 &&
                        at.z <= area.z0 + area.extentZ &&
                        !(terrain && terrain->getMaterialIndex(at.x, at.z) == int32_t(m_materialToGiveDamage));
    if (inside) {
      player->setTimeOutside(0.0f);
      continue;
    }
    const float t = player->getTimeOutside() + dt;
    if (t <= float(m_desertionTime)) {
      player->setTimeOutside(t);
      continue;
    }
    // The soldier pays, unless the player sits in a seat he goes back out of.
    IObject* soldier = player->getDefaultVehicle();
    IObject* target = player->getReturnVehicleId() != -1 || !soldier ? controlled : soldier;
    applyDamage(target, dt * m_damageOutsideWorld, -1, 0, -1, Vec3{}, -1, false, true);
    player->setTimeOutside(float(m_desertionTime));
  }
}

GameServer::BleedState GameServer::gatherBleedState() {
  BleedState state;
  if (world::g_objectManager) {
    for (IObject* object : world::g_objectManager->getControlPoints()) {
      auto* point = dynamic_cast<ControlPoint*>(object);
      if (!point) continue;
      if (point->getOwner() == 1) state.area[0] += float(point->getAreaValueTeam1());
      if (point->getOwner() == 2) state.area[1] += float(point->getAreaValueTeam2());
    }
  }
  if (KsSpawnPointManager* spawns = getSpawnPointManager()) {
    for (const auto& [number, group] : spawns->groups())
      if (group && (group->team == 1 || group->team == 2) && !group->spawnPoints.empty())
        ++state.groups[group->team - 1];
  }
  for (int32_t team = 1; team <= 2; ++team) {
    bool living = false;
    for (IPlayer* p : playerList()) {
      KsPlayer* player = asKsPlayer(p);
      living = living || (player && player->getTeam() == team && player->isAlive());
    }
    state.noneAlive[team - 1] = !living;
    state.noPoints[team - 1] = state.groups[team - 1] == 0;
  }
  return state;
}

void GameServer::ticketBleedStep(float dt) {
  BleedState state = gatherBleedState();
  const bool anyEmpty = state.groups[0] == 0 || state.groups[1] == 0;
  ScoreManager* scores = scoreManager();
  // Team 2 first, then the mirror for team 1.
  for (int32_t team = 2; team >= 1; --team) {
    const size_t own = size_t(team - 1);
    const size_t other = 1 - own;
    const bool stranded = anyEmpty && (state.noneAlive[own] || (state.groups[own] == 0 && state.noPoints[own]));
    const int32_t lost = bleedTickets(m_ticketLossTimers[own], dt, m_ticketBleedRates[own], m_allTeamsTicketLoss,
                                      state.area[other], state.groups[own] == 0, stranded);
    if (lost > 0 && scores) scores->getTeam(team).removeTickets(lost);
  }
}

float GameServer::ticketShare(int32_t team) {
  ScoreManager* scores = scoreManager();
  const float ratio = m_gamePlayMode == world::GPM_OBJECTIVEMODE ? m_objectiveTicketRatio : m_ticketRatio;
  const float full = float(m_maxNrOfPlayers) * c_maxPlayersShare * float(m_tickets[team - 1]) * ratio;
  const float tickets = scores ? float(scores->getTeam(team).getTickets()) : 0.0f;
  // A team that started without tickets has no share to lose.
  return full > 0.0f ? tickets / full : 0.0f;
}

int32_t GameServer::roundWinner(bool& timedOut) {
  ScoreManager* scores = scoreManager();
  const int32_t mode = m_gamePlayMode;
  const bool tickets = mode == world::GPM_CONQUEST || mode == world::GPM_COOP;
  int32_t winner = -1;
  if (tickets && scores) {
    const bool out1 = scores->getTeam(1).getTickets() < 1;
    const bool out2 = scores->getTeam(2).getTickets() < 1;
    if (out1 && out2) winner = 0;
    else if (out1) winner = 2;
    else if (out2) winner = 1;
  }
  timedOut = m_timeLimit != 0 && m_gameTime > double(m_timeLimit);
  if (!timedOut) return winner;
  if (mode == world::GPM_CTF || mode == world::GPM_TDM) {
    const int32_t s1 = scores ? scores->getTeam(1).score : 0;
    const int32_t s2 = scores ? scores->getTeam(2).score : 0;
    return s1 > s2 ? 1 : s2 > s1 ? 2 : 0;
  }
  if (tickets && m_assaultTeam != 0) return m_assaultTeam == 1 ? 2 : 1;
  if (tickets || mode == world::GPM_OBJECTIVEMODE) {
    const float r1 = ticketShare(1);
    const float r2 = ticketShare(2);
    return r1 > r2 ? 1 : r2 > r1 ? 2 : 0;
  }
  return winner == -1 ? 0 : winner;
}

void GameServer::setVictory(int32_t winner) {
  const int32_t mode = m_gamePlayMode;
  int32_t type = 0;
  if (mode == world::GPM_CONQUEST || mode == world::GPM_COOP || mode == world::GPM_OBJECTIVEMODE) {
    if (winner == 1 || winner == 2) {
      const float own = ticketShare(winner);
      const float other = ticketShare(3 - winner);
      type = victoryType(own > other ? own - other : 0.0f, m_minorVictory, m_majorVictory);
    }
  } else {
    type = winner == 1 || winner == 2 ? 1 : 0;
  }
  if (ScoreManager* scores = scoreManager()) scores->setVictoryType(uint8_t(type));
  if (mode == world::GPM_CONQUEST || mode == world::GPM_COOP) campaignScoreStep(type, winner);
}

void GameServer::campaignScoreStep(int32_t type, int32_t winner) {
  if (isMultiplayerSession() || m_campaignLevel < 1 || m_campaignLevel > 16 || !g_playerManager) return;
  KsPlayer* local = asKsPlayer(g_playerManager->getLocalPlayer());
  if (!local) return;
  const size_t level = size_t(m_campaignLevel - 1);
  m_previousCampaignScore = m_campaignScore;
  m_campaignScore += local->getTeam() == winner ? type : -2 * type;
  m_campaignFailed = m_campaignScore < c_campaignMin[level];
  m_campaignScore = std::min(m_campaignScore, c_campaignMax[level]);
  m_campaignProgress = float(m_campaignScore - c_campaignMin[level]) / float(c_campaignMax[level] - c_campaignMin[level]);
}

void GameServer::endGameStep(float dt) {
  if (m_roundEndPending) finishRound();
  if (!isMultiplayerSession()) return;
  if (m_restartCountdown >= 0.0f) {
    m_restartCountdown -= dt;
    if (m_restartCountdown >= 0.0f) return;
  }
  if ((m_roundsLeft > 1 || m_roundsLeft == -1) && !m_newMap) {
    restartMap();
    if (m_roundsLeft > 1) --m_roundsLeft;
    return;
  }
  restartProgramForNewMap();
}

void GameServer::restartProgramForNewMap() {
  if (g_gameSetup) g_gameSetup->saveServerSettings();
  const std::string password = m_reconnectPassword.size() == 4 ? m_reconnectPassword : makeReconnectPassword();
  m_reconnectPassword = password;
  broadcastEvent(GEGameStatus(GEGameStatus::c_newGame, password), false);
  if (m_netServer) {
    std::vector<uint8_t> ids;
    for (const auto& [id, record] : m_connections) ids.push_back(id);
    for (uint8_t id : ids) dropClient(id, c_dropServerRestart);
    // A join under way that the game has not seen yet is told the same when the session ends.
    m_netServer->setCloseReason(c_dropServerRestart);
  }
  const std::string reconnect = "+reconnectPassword " + password + " +reconnectSlots " + std::to_string(m_reconnectSlots);
  const bool dedicated = !g_gameSetup || g_gameSetup->isDedicatedServer();
  if (g_gameSetup) g_gameSetup->restartProgram(dedicated ? reconnect : "+hostServer 1 " + reconnect);
  // Once is enough: the countdown waits for the new program.
  m_restartCountdown = m_timeBeforeRestartMap;
  m_newMap = false;
  m_roundsLeft = 0;
}

void GameServer::finishRound() {
  sendRoundStatistics();
  clearLevel();
  if ((m_roundsLeft <= 1 && m_roundsLeft != -1) || m_newMap) {
    m_reconnectPassword = makeReconnectPassword();
    m_reconnectSlots = int32_t(m_connections.size());
    broadcastEvent(GEGameStatus(GEGameStatus::c_newGame, m_reconnectPassword), false);
  }
  broadcastEvent(GEGameStatus(uint8_t(world::GSEndGame)), false);
  if ((!isMultiplayerSession() || m_enoughPlayers) && g_playerManager) {
    const std::vector<IPlayer*> sorted = g_playerManager->getSortedPlayers();
    for (size_t i = 0; i < sorted.size() && i < 3; ++i) {
      KsPlayer* player = asKsPlayer(sorted[i]);
      if (!player) continue;
      player->setPlaces(player->getFirstPlaces() + (i == 0), player->getSecondPlaces() + (i == 1),
                        player->getThirdPlaces() + (i == 2));
    }
  }
  m_roundEndPending = false;
}

void GameServer::sendRoundStatistics() {
  for (IPlayer* p : playerList()) {
    KsPlayer* player = asKsPlayer(p);
    if (!player) continue;
    const PlayerTemplateStats& maps = player->roundTemplateStats();
    auto sendMap = [&](const TemplateCounts& counts, auto event) {
      auto it = counts.begin();
      while (it != counts.end()) {
        event.stats = StatsEntries{};
        event.stats.playerId = uint8_t(player->getId());
        uint32_t n = 0;
        for (; n < StatsEntries::c_entries && it != counts.end(); ++n, ++it) {
          event.stats.keys[n] = uint32_t(it->first);
          event.stats.counts[n] = it->second;
        }
        event.stats.lastIndex = uint8_t(n - 1);
        broadcastEvent(event, true);
      }
    };
    sendMap(maps.vehiclesDestroyed, GEStatsKills{});
    sendMap(maps.bulletsFired, GEStatsShots{});
    sendMap(maps.bulletsGivingDamage, GEStatsHits{});
  }
}

// Ticket settings.
void GameServer::setTicketLostPerMin(int32_t team, float perMinute) {
  if (team != 1 && team != 2) return;
  const size_t i = size_t(team - 1);
  m_ticketLossPerMinute[i] = perMinute;
  m_ticketBleedRates[i] = perMinute * float(m_maxNrOfPlayers) * c_maxPlayersShare;
  // No loss at all: an interval that never runs out.
  m_ticketLossTimers[i] =
      m_ticketBleedRates[i] == 0.0f ? std::numeric_limits<float>::max() : 60.0f / m_ticketBleedRates[i];
}

void GameServer::setTicketLossRate(float rate) {
  m_ticketLossRate = rate;
  m_allTeamsTicketLoss = float(m_maxNrOfPlayers) * c_maxPlayersShare * rate;
}

void GameServer::setNumberOfTickets(int32_t team, int32_t n) {
  if (team == 1 || team == 2) m_tickets[team - 1] = n;
}

void GameServer::setCurrentNumberOfTickets(int32_t team, int32_t n) {
  if (team != 1 && team != 2) return;
  if (ScoreManager* scores = scoreManager()) scores->getTeam(team).setTickets(n);
}

void GameServer::setNumberOfTicketPerPlayer(int32_t team, float n) {
  if (team != 1 && team != 2) return;
  m_ticketsPerPlayer[size_t(team - 1)] = n;
  // A divisor weight of 0 has no ratio: the team keeps its tickets.
  const float divisor = team == 1 ? m_teamRatios[1] : m_teamRatios[0];
  if (divisor == 0.0f) return;
  const float q = (team == 1 ? m_teamRatios[0] : m_teamRatios[1]) / divisor;
  // A script's huge count holds the most tickets there are, not an undefined number.
  const float tickets = q * float(m_maxNrOfPlayers / 2) * n;
  m_tickets[team - 1] = tickets >= 2147483648.0f    ? std::numeric_limits<int32_t>::max()
                        : tickets <= -2147483648.0f ? std::numeric_limits<int32_t>::min()
                                                    : static_cast<int32_t>(tickets);
}

void GameServer::setTicketRatio(float ratio) { m_ticketRatio = ratio; }
float GameServer::getTicketRatio() { return m_ticketRatio; }
void GameServer::setObjectiveTicketRatio(float ratio) { m_objectiveTicketRatio = ratio; }
float GameServer::getObjectiveTicketRatio() { return m_objectiveTicketRatio; }

void GameServer::setRoundSettings(int32_t timeLimit, int32_t scoreLimit, int32_t secondLimit, int32_t maxNrOfPlayers) {
  m_timeLimit = timeLimit;
  m_scoreLimit = scoreLimit;
  m_secondRoundLimit = secondLimit;
  m_maxNrOfPlayers = maxNrOfPlayers;
  broadcastGameSettings();
}

}  // namespace orka::ks
