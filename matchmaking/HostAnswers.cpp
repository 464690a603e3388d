// The host plug-in's answer callbacks: what this server tells the master
// server and the browsers. Keys and value spellings are the protocol's.
#include <cmath>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayer.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "game/score/ScoreManager.h"
#include "matchmaking/MatchmakingManager.h"

namespace orka::matchmaking {

using tes2::formatString;
using namespace tes2::world;

namespace {
std::string number(int32_t value) { return formatString("%d", value); }
std::string percent(int32_t value) { return formatString("%d%c", value, '%'); }
const char* onOff(bool on) { return on ? "on" : "off"; }
const char* yesNo(bool on) { return on ? "yes" : "no"; }

// The whole part of a float; 0 for what no int can hold.
int32_t wholePart(double value) {
  if (!std::isfinite(value) || value <= INT32_MIN || value >= INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

IGameServer* gameServer() {
  return g_game ? static_cast<IGameServer*>(g_game->queryInterface(IID_IGameServer)) : nullptr;
}

MatchmakingManager* managerOf(void* user) { return static_cast<MatchmakingManager*>(user); }

bool isHuman(IPlayer* player) { return player && !player->isBot(); }

int32_t countHumans() {
  int32_t count = 0;
  if (g_playerManager)
    for (IPlayer* player : g_playerManager->getPlayerList()) count += isHuman(player) ? 1 : 0;
  return count;
}

// The team's standing by the mode: flag captures, kills, else tickets.
std::string teamCount(int32_t mode, int32_t team) {
  ks::ScoreManager* scores = ks::scoreManager();
  if (!scores) return "0";
  const ks::TeamRecord& record = scores->getTeam(team);
  if (mode == GPM_CTF) return number(record.captures);
  if (mode == GPM_TDM) return number(record.kills);
  return number(record.getTickets());
}
}  // namespace

std::string MatchmakingManager::frameRateClass(bool hasDisplay, float fps) {
  if (!hasDisplay || !(fps >= 15.0f)) return "1";
  if (fps < 30.0f) return "2";
  if (fps < 50.0f) return "3";
  return "4";
}

void MatchmakingManager::answerBasic(void* user, int32_t) {
  MatchmakingManager* self = managerOf(user);
  if (!self || !self->m_hostMatchmaking || !g_game) return;
  self->fillBasic(self->m_hostMatchmaking->answers.basic);
}

void MatchmakingManager::answerInfo(void* user, int32_t) {
  MatchmakingManager* self = managerOf(user);
  if (!self || !self->m_hostMatchmaking || !gameServer() || !self->m_setup) return;
  self->fillInfo(self->m_hostMatchmaking->answers.info);
}

void MatchmakingManager::answerPlayers(void* user, int32_t) {
  MatchmakingManager* self = managerOf(user);
  if (!self || !self->m_hostMatchmaking || !g_game) return;
  self->fillPlayers(self->m_hostMatchmaking->answers.players);
}

void MatchmakingManager::answerTeams(void* user, int32_t) {
  MatchmakingManager* self = managerOf(user);
  if (!self || !self->m_hostMatchmaking || !g_game) return;
  DataStorage& teams = self->m_hostMatchmaking->answers.teams;
  teams.setIndexedValue(0, "teamname", "axis");
  teams.setIndexedValue(1, "teamname", "allied");
}

void MatchmakingManager::answerRules(void* user, int32_t) {
  MatchmakingManager* self = managerOf(user);
  if (!self || !self->m_hostMatchmaking || !gameServer() || !self->m_setup) return;
  self->fillRules(self->m_hostMatchmaking->answers.rules);
}

void MatchmakingManager::fillBasic(DataStorage& basic) {
  basic.setValue("gamename", c_gameName);
  basic.setValue("gamever", ks::Game::getVersionString().c_str());
  basic.setValue("location", number(defaultLocaleId()).c_str());
  basic.setValue("language", m_setup ? m_setup->getLanguageName().c_str() : "");
}

void MatchmakingManager::fillInfo(DataStorage& info) {
  IGameServer* server = gameServer();
  const ks::ServerSettings& settings = m_setup->getServerSettings();
  std::string level = m_setup->getCurrentLevelName();
  for (char& c : level)
    if (c == '_') c = ' ';
  int32_t mode = g_game->getGamePlayMode();
  static const char* const c_gameTypes[] = {"ctf", "conquest", "tdm", "coop", "objectivemode"};
  bool knownMode = mode >= GPM_CTF && mode <= GPM_OBJECTIVEMODE;
  if (!knownMode) ORKA_LOG(tes2::DTError) << "The game type is not defined and is not defult(=GPM_CQ).";
  std::string players = number(countHumans());
  std::string maxPlayers = number(settings.maxPlayers);
  std::string gameMode;
  switch (g_game->getGameStatus()) {
    case GSPlaying: gameMode = players == maxPlayers ? "closedplaying" : "openplaying"; break;
    case GSEndGame: gameMode = "end"; break;
    case GSPreGame: gameMode = "pre"; break;
    case GSPaused: gameMode = "pause"; break;
    default: break;
  }
  bool display = m_setup->hasDisplay();
  float fps = display ? m_setup->getAverageFps() : 0.0f;
  int32_t timeLimit = g_game->getTimeLimit();

  info.setValue("hostname", settings.serverName.c_str());
  info.setValue("hostport", number(server->getServerPort()).c_str());
  info.setValue("mapname", level.c_str());
  info.setValue("gametype", knownMode ? c_gameTypes[mode - 1] : "");
  info.setValue("numplayers", players.c_str());
  info.setValue("maxplayers", maxPlayers.c_str());
  info.setValue("gamemode", gameMode.c_str());
  info.setValue("password", server->getServerPassword().empty() ? "0" : "1");
  info.setValue("dedicated", settings.dedicated ? "1" : "0");
  info.setValue("status", frameRateClass(display, fps).c_str());
  info.setValue("version", ks::Game::getVersionString().c_str());
  info.setValue("gameId", m_setup->getModId().c_str());
  info.setValue("mapId", m_setup->getActiveModName().c_str());
  info.setValue("averageFPS", number(wholePart(fps)).c_str());
  info.setValue("tickets1", knownMode ? teamCount(mode, 1).c_str() : "");
  info.setValue("tickets2", knownMode ? teamCount(mode, 2).c_str() : "");
  info.setValue("roundTime", timeLimit != 0 ? number(timeLimit).c_str() : "-1");
  info.setValue("reservedslots", number(settings.reservedSlots).c_str());
}

void MatchmakingManager::fillPlayers(DataStorage& storage) {
  if (!g_playerManager) return;
  int32_t index = 0;
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    if (!isHuman(player)) continue;
    auto* values = gameValuesOf(player);
    auto* ksPlayer = dynamic_cast<ks::KsPlayer*>(player);
    storage.setIndexedValue(index, "playername", player->getName().c_str());
    storage.setIndexedValue(index, "kills", number(values ? values->getKills() : 0).c_str());
    storage.setIndexedValue(index, "deaths", number(values ? values->getDeaths() : 0).c_str());
    storage.setIndexedValue(index, "score", number(values ? values->getScore() : 0).c_str());
    storage.setIndexedValue(index, "ping", number(ksPlayer ? ksPlayer->getPing() : 0).c_str());
    storage.setIndexedValue(index, "team", number(values ? values->getTeam() : 0).c_str());
    ++index;
  }
  // Players who left are no longer reported.
  storage.removeIndexesFrom(index);
}

void MatchmakingManager::fillRules(DataStorage& rules) {
  IGameServer* server = gameServer();
  const ks::ServerSettings& s = m_setup->getServerSettings();
  int32_t mode = s.gamePlayMode;
  std::string version = ks::Game::getVersionString();
  std::string modId = m_setup->getModId();
  auto set = [&rules](const char* key, const std::string& value) { rules.setValue(key, value.c_str()); };

  set("Version", version);
  set("Game Id", modId);
  set("Time Limit", s.gameTime == 0 ? "unlimited" : number(s.gameTime));
  if (mode == GPM_CTF || mode == GPM_TDM) set("Score Limit", s.scoreLimit == 0 ? "unlimited" : number(s.scoreLimit));
  set("Password", server->getServerPassword().empty() ? "0" : "1");
  set("Dedicated", yesNo(s.dedicated));
  set("Number Of Rounds", s.numberOfRounds == -1 ? "unlimited" : number(s.numberOfRounds));
  set("Spawn Wave Time", formatString("%ds", s.spawnTime));
  set("Spawn Delay", formatString("%ds", wholePart(server->getSpawnDelay())));
  set("Soldier Friendly Fire", percent(s.soldierFriendlyFire));
  set("Vehicle Friendly Fire", percent(s.vehicleFriendlyFire));
  set("Game Start Delay", formatString("%ds", s.gameStartDelay));
  if (mode == GPM_CONQUEST || mode == GPM_COOP) set("Ticket Ratio", percent(s.ticketRatio));
  set("Allow Nose Cam", yesNo(s.allowNoseCam));
  set("External View", onOff(s.externalViews));
  set("Allied Team Ratio", number(s.alliedTeamRatio));
  set("Axis Team Ratio", number(s.axisTeamRatio));
  set("Bandwidth Choke Limit", number(s.bandwidthChokeLimit));
  set("Free Camera", onOff(s.freeCamera));
  set("Auto Balance Teams", onOff(s.autoBalanceTeams));
  set("Name Tag Distance", number(s.nameTagDistance));
  set("Name Tag Distance Scope", number(s.nameTagDistanceScope));
  set("Kickback", percent(wholePart(s.kickBack * 100.0)));
  set("Kickback On Splash", percent(wholePart(s.kickBackOnSplash * 100.0)));
  set("Soldier Friendly Fire On Splash", percent(s.soldierFriendlyFireOnSplash));
  set("Vehicle Friendly Fire On Splash", percent(s.vehicleFriendlyFireOnSplash));
  set("TK Mode", s.tkPunishMode ? "forgive" : "punish");
  set("Hit Indicator", onOff(s.hitIndication));
  set("CPU", number(m_setup->getCpuSpeedMhz()));
  if (mode == GPM_COOP) {
    set("Bot Skill", percent(s.coopAiSkill));
    set("CPU Given to AI", percent(s.coopCpu));
  }
}

}  // namespace orka::matchmaking
