#include "app/DebriefingGame.h"

#include "app/ChangeTeamPageHost.h"
#include "app/Setup.h"
#include "engine/core/IBase.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "menus/ChangeTeamPage.h"

namespace orka::ks {

namespace {

using namespace tes2;

constexpr int32_t c_undecided = 4;

world::IPlayer* localPlayer() { return world::g_playerManager ? world::g_playerManager->getLocalPlayer() : nullptr; }

DebriefingPlayer figuresOf(world::IPlayer& player, world::IPlayer* local) {
  DebriefingPlayer out;
  out.name = player.getName();
  if (auto* values = world::gameValuesOf(&player)) {
    out.team = values->getTeam();
    out.score = values->getScore();
    out.kills = values->getKills();
    out.deaths = values->getDeaths();
  }
  if (auto* ks = dynamic_cast<KsPlayer*>(&player)) out.ping = ks->getPing();
  out.local = &player == local;
  return out;
}

}  // namespace

bool SetupDebriefingGame::getLocalPlayer(DebriefingPlayer& player) {
  world::IPlayer* local = localPlayer();
  if (!local) return false;
  player = figuresOf(*local, local);
  return true;
}

bool SetupDebriefingGame::getLocalCounts(DebriefingCounts& counts) {
  auto* player = dynamic_cast<KsPlayer*>(localPlayer());
  if (!player) return false;
  const PlayerTemplateStats& maps = player->roundTemplateStats();
  counts.fired = maps.bulletsFired;
  counts.hits = maps.bulletsGivingDamage;
  counts.destroyed = maps.vehiclesDestroyed;
  return true;
}

int32_t SetupDebriefingGame::getVictoryType() {
  ScoreManager* scores = scoreManager();
  return scores ? scores->getVictoryType() : c_undecided;
}

int32_t SetupDebriefingGame::getGamePlayMode() { return world::g_game ? world::g_game->getGamePlayMode() : 0; }

bool SetupDebriefingGame::getCampaign(DebriefingCampaign& campaign) {
  world::IGameServer* server =
      world::g_game ? queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer) : nullptr;
  if (!server) return false;
  campaign.score = server->getCampaignScore();
  if (auto* game = dynamic_cast<GameServer*>(server)) {
    campaign.progress = game->getCampaignProgress();
    campaign.lost = game->getCampaignFailed();
  }
  return true;
}

std::string SetupDebriefingGame::getNextLevelName() { return m_setup ? m_setup->getNextLevelName(false) : ""; }

std::vector<DebriefingPlayer> SetupDebriefingGame::getSortedPlayers() {
  std::vector<DebriefingPlayer> players;
  if (!world::g_playerManager) return players;
  world::IPlayer* local = localPlayer();
  for (world::IPlayer* player : world::g_playerManager->getSortedPlayers())
    if (player) players.push_back(figuresOf(*player, local));
  return players;
}

bool SetupDebriefingGame::findTemplate(int32_t id, DebriefingTemplate& found) {
  world::IObjectTemplate* object =
      world::g_objectTemplateManager ? world::g_objectTemplateManager->getTemplateById(id) : nullptr;
  if (!object) return false;
  found = {};
  found.name = object->getName();
  if (auto* control = queryAs<IPlayerControlObjectTemplate>(object, IID_IPlayerControlObjectTemplate)) {
    found.vehicle = true;
    found.vehicleType = static_cast<int32_t>(control->getVehicleType());
    found.vehicleCategory = static_cast<int32_t>(control->getVehicleCategory());
  }
  return true;
}

namespace {

ChangeTeamPage* spawnScreen() {
  menus::InGameManager* inGame = menus::inGameManager();
  return inGame ? dynamic_cast<ChangeTeamPage*>(inGame->getChangeTeamPage()) : nullptr;
}

}  // namespace

// Opening goes through the program's one switch of the spawn screen's routes.
void AppDebriefingSpawnScreen::setActive(bool active) { setSpawnScreenActive(active); }

void AppDebriefingSpawnScreen::setShowKit(int32_t value) {
  if (ChangeTeamPage* page = spawnScreen()) page->setShowKit(value);
}

void AppDebriefingSpawnScreen::setReopenAfterRespawnDelay() {
  if (ChangeTeamPage* page = spawnScreen()) page->setReopenAfterRespawnDelay(true);
}

void AppDebriefingSpawnScreen::clearSpawnText() {
  if (ChangeTeamPage* page = spawnScreen()) page->setShowSpawnText(false);
}

}  // namespace orka::ks
