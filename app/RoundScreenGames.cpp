#include "app/RoundScreenGames.h"

#include "app/Setup.h"
#include "engine/core/IBase.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IPlayer.h"
#include "game/objects/FlagPlayers.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"

namespace orka::ks {

namespace world = tes2::world;

namespace {

world::IGameServer* gameServer() {
  return world::g_game ? tes2::queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer) : nullptr;
}

ScoreboardPlayer boardPlayer(world::IPlayer& player) {
  ScoreboardPlayer out;
  out.id = player.getId();
  out.name = player.getName();
  out.computer = player.isBot();
  auto* ks = dynamic_cast<KsPlayer*>(&player);
  if (!ks) return out;
  out.waiting = player.testAttributes(world::c_isAi) && !ks->isReady();
  out.team = ks->getTeam();
  out.score = ks->getScore();
  out.kills = ks->getKills();
  out.deaths = ks->getDeaths();
  out.ping = ks->getPing();
  out.alive = ks->isAlive();
  // The kit his soldier carries, not the one he picked for his next spawn.
  if (auto* soldier = dynamic_cast<KsSoldierImpl*>(flags::soldierOf(&player))) out.kit = soldier->kitType;
  out.carriesFlag = flags::carriesFlag(&player);
  out.gold = ks->getFirstPlaces();
  out.silver = ks->getSecondPlaces();
  out.bronze = ks->getThirdPlaces();
  return out;
}

}  // namespace

int32_t SetupBriefingGame::getGamePlayMode() { return world::g_game ? world::g_game->getGamePlayMode() : 0; }

bool SetupBriefingGame::getServerValues(BriefingServerValues& values) {
  world::IGameServer* server = gameServer();
  if (!server) return false;
  values.soldierFriendlyFire = server->getSoldierFFRatio();
  values.ticketRatio = server->getTicketRatio();
  values.scoreLimit = server->getScoreLimit();
  values.allowNoseCamera = server->getAllowNoseCam();
  return true;
}

int32_t SetupBriefingGame::getServerSettingsGamePlayMode() {
  Setup* setup = app();
  return setup ? setup->serverSettings.gamePlayMode : 0;
}

bool SetupScoreboardGame::readScoreboard(ScoreboardState& state) {
  ScoreManager* scores = scoreManager();
  world::IPlayerManager* players = world::g_playerManager;
  world::IPlayer* local = players ? players->getLocalPlayer() : nullptr;
  state = {};
  if (!scores || !local) return false;
  state.localPlayerId = local->getId();
  for (world::IPlayer* player : players->getSortedPlayers())
    if (player) state.players.push_back(boardPlayer(*player));
  for (int32_t team = 1; team <= 2; ++team) {
    const TeamRecord& record = scores->getTeam(team);
    ScoreboardTeam& out = state.teams[static_cast<size_t>(team)];
    out.players = players->countPlayersOfTeam(team);
    out.score = record.score;
    out.kills = record.kills;
    out.deaths = record.deaths;
  }
  return true;
}

}  // namespace orka::ks
