#include "app/ChangeTeamPageHost.h"

#include "app/Setup.h"
#include "engine/core/IBase.h"
#include "engine/core/Localization.h"
#include "engine/world/IGame.h"
#include "engine/world/INetworkGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/GameEnumerations.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "game/templates/KitTemplate.h"
#include "game/templates/KsSoldierTemplate.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/VideoOptionsPage.h"

namespace orka::ks {

namespace world = tes2::world;

namespace {

KsPlayer* localPlayer() {
  return world::g_playerManager ? asKsPlayer(world::g_playerManager->getLocalPlayer()) : nullptr;
}

// The object the player controls: his vehicle, else his soldier.
world::IObject* controlledObject() {
  KsPlayer* player = localPlayer();
  if (!player) return nullptr;
  return player->getVehicle() ? player->getVehicle() : player->getDefaultVehicle();
}

world::INetworkGame* networkGame() {
  return world::g_game ? tes2::queryAs<world::INetworkGame>(world::g_game, world::IID_INetworkGame) : nullptr;
}

}  // namespace

bool SetupChangeTeamPageHost::hasLocalPlayer() { return localPlayer() != nullptr; }

int32_t SetupChangeTeamPageHost::getLocalTeam() {
  KsPlayer* player = localPlayer();
  return player ? player->getTeam() : 0;
}

bool SetupChangeTeamPageHost::isLocalPlayerAlive() {
  KsPlayer* player = localPlayer();
  return player && player->isAlive();
}

bool SetupChangeTeamPageHost::isLocalPlayerOnFoot() {
  KsPlayer* player = localPlayer();
  return player && (!player->getVehicle() || player->getVehicle() == player->getDefaultVehicle());
}

bool SetupChangeTeamPageHost::hasChosenSpawnPoint() {
  KsPlayer* player = localPlayer();
  return player && player->getSpawnGroup() != 0;
}

std::vector<SpawnScreenPlayer> SetupChangeTeamPageHost::getPlayers() {
  std::vector<SpawnScreenPlayer> out;
  if (!world::g_playerManager) return out;
  KsPlayer* local = localPlayer();
  for (world::IPlayer* each : world::g_playerManager->getPlayerList()) {
    KsPlayer* player = asKsPlayer(each);
    if (!player) continue;
    world::IObject* soldier = player->getDefaultVehicle();
    SpawnScreenPlayer entry;
    entry.local = player == local;
    entry.team = player->getTeam();
    entry.soldierTemplate = soldier && dynamic_cast<KsSoldierTemplate*>(soldier->getTemplate()) != nullptr;
    // The kit the soldier carries: a player's own kit field names his next spawn's kit,
    // and on a client a remote player's names the kit object.
    KsSoldierImpl* carried = soldierObjectOf(soldier);
    entry.kit = carried ? carried->kitType : -1;
    out.push_back(entry);
  }
  return out;
}

bool SetupChangeTeamPageHost::findKitTemplate(int32_t key, std::string& templateName) {
  auto* game = dynamic_cast<Game*>(world::g_game.get());
  if (!game) return false;
  const auto found = game->getKitTable().find(key);
  if (found == game->getKitTable().end()) return false;
  templateName = found->second;
  return true;
}

bool SetupChangeTeamPageHost::readKitTexts(const std::string& templateName, int32_t slot, KitSlotTexts& texts) {
  world::IObjectTemplate* found =
      world::g_objectTemplateManager ? world::g_objectTemplateManager->findTemplate(templateName) : nullptr;
  auto* kit = dynamic_cast<KitTemplate*>(found);
  if (!kit) return false;
  texts.icon = kit->getKitIcon(slot);
  texts.name = kit->getKitName(slot);
  texts.activeName = kit->getKitActiveName(slot);
  return true;
}

bool SetupChangeTeamPageHost::getSpawnGroupTeam(int32_t group, int32_t& team) {
  KsSpawnPointManager* spawns = getSpawnPointManager();
  if (!spawns || group <= 0) return false;
  const auto found = spawns->groups().find(static_cast<uint32_t>(group));
  if (found == spawns->groups().end() || !found->second) return false;
  team = found->second->team;
  return true;
}

bool SetupChangeTeamPageHost::gameExists() { return world::g_game != nullptr; }

int32_t SetupChangeTeamPageHost::getGameStatus() { return world::g_game ? world::g_game->getGameStatus() : 0; }

bool SetupChangeTeamPageHost::requestTeamChange(int32_t team) {
  world::INetworkGame* network = networkGame();
  if (!network) return false;
  network->setTeam(team);
  return true;
}

void SetupChangeTeamPageHost::killLocalPlayer() {
  if (world::INetworkGame* network = networkGame()) network->suicide(-1);
}

// A client's game sends the request to its server; a listen server's changes the kit.
void SetupChangeTeamPageHost::sendKit(int32_t kit) {
  KsPlayer* player = localPlayer();
  if (player && world::g_game) world::g_game->requestKit(player, kit);
}

void SetupChangeTeamPageHost::setSpawnKit(int32_t kit) {
  KsPlayer* player = localPlayer();
  if (!player || !world::g_game || player->getKit() == kit) return;
  player->setKit(kit);
  world::g_game->requestKit(player, kit);
}

bool SetupChangeTeamPageHost::getControlledPosition(tes2::Vec3& position) {
  world::IObject* controlled = controlledObject();
  if (!controlled) return false;
  position = controlled->getPosition();
  return true;
}

std::vector<KitDepot> SetupChangeTeamPageHost::getKitDepots() { return {}; }

bool SetupChangeTeamPageHost::isControlledApc() {
  world::IObject* controlled = controlledObject();
  auto* vehicle = controlled ? tes2::queryAs<IPlayerControlObjectTemplate>(controlled->getTemplate(),
                                                                          IID_IPlayerControlObjectTemplate)
                             : nullptr;
  return vehicle && vehicle->getVehicleType() == world::VTApc;
}

void SetupChangeTeamPageHost::holdInput(int32_t steps) {
  if (Setup* setup = app()) setup->mouseHoldSteps = steps;
}

void SetupChangeTeamPageHost::applyScreenMouse() {
  if (menus::KsMenu* host = menus::menu()) host->applyControlsMouseSettings();
}

bool SetupChangeTeamPageHost::renderWhenSpawnMenu() {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* video = frontEnd ? dynamic_cast<menus::VideoOptionsPage*>(frontEnd->getVideoOptionsPage()) : nullptr;
  return video && video->renderWhenSpawnMenu;
}

bool SetupChangeTeamPageHost::getRadioToolTipOption() {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* general = frontEnd ? dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage()) : nullptr;
  return general && general->radioToolTip;
}

std::u16string SetupChangeTeamPageHost::lookupWide(const std::string& key) {
  return tes2::localization().lookupWide(key);
}

void setSpawnScreenActive(bool active) {
  menus::InGameManager* manager = menus::inGameManager();
  if (menus::IChangeTeamPage* page = manager ? manager->getChangeTeamPage() : nullptr) page->setActive(active);
}

}  // namespace orka::ks
