#include "app/HudGameWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Setup.h"
#include "engine/core/IBase.h"
#include "engine/io/InputMaps.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/RootParent.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameObjectServices.h"
#include "game/objects/Item.h"
#include "game/objects/Objective.h"
#include "game/objects/PlayerControlObject.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/SonarObject.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "game/templates/ProjectileTemplate.h"
#include "game/templates/SupplyDepot.h"
#include "menus/ChangeTeamPage.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/ToolTipPage.h"

namespace orka::ks {

namespace {

using tes2::world::g_game;
using tes2::world::g_objectManager;
using tes2::world::g_playerManager;

// The HUD's tool tip of a vehicle the player can get into.
constexpr int32_t c_vehicleToolTip = 23;

KsPlayer* playerOf(int32_t id) {
  return g_playerManager ? dynamic_cast<KsPlayer*>(g_playerManager->getPlayerById(id)) : nullptr;
}

HudPosition positionOf(tes2::world::IObject* object) {
  const tes2::Vec3 at = object->getPosition();
  return {at.x, at.y, at.z};
}

// The forward axis on the ground; the up axis when forward points straight up or down.
void forwardOf(tes2::world::IObject* object, float& x, float& z) {
  const tes2::Mat4& transform = object->getTransform();
  tes2::Vec3 forward = transform.row(2);
  if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) forward = transform.row(1);
  x = forward.x;
  z = forward.z;
}

// The object the player controls: his vehicle, else his soldier.
tes2::world::IObject* controlledBy(KsPlayer& player) {
  return player.getVehicle() ? player.getVehicle() : player.getDefaultVehicle();
}

}  // namespace

bool HudGameWorld::findPlayer(int32_t playerId, bool& alive) {
  KsPlayer* player = playerOf(playerId);
  if (!player) return false;
  alive = player->isAlive();
  return true;
}

bool HudGameWorld::readScene(int32_t localPlayerId, HudLocalPlayer& local, HudScene& scene) {
  KsPlayer* player = playerOf(localPlayerId);
  if (!player || !g_game) return false;
  local.id = localPlayerId;
  local.team = player->getTeam();
  local.alive = player->isAlive();
  local.kit = player->getKit();
  local.desertionTime = player->getTimeOutside();
  tes2::world::IObject* controlled = controlledBy(*player);
  local.hasControlledObject = controlled != nullptr;
  local.onFoot = !player->getVehicle() || player->getVehicle() == player->getDefaultVehicle();
  local.inArtillery = controlsArtillery(localPlayerId);
  if (controlled) {
    local.position = positionOf(controlled);
    forwardOf(controlled, local.forwardX, local.forwardZ);
  }
  // A submarine's position: its sonar gives the map the contacts it hears.
  tes2::world::IObject* boat = nullptr;
  if (PlayerControlObjectImpl* position = positionObjectOf(player->getVehicle()))
    if (position->controlObject() && position->controlObject()->isSubPos())
      boat = tes2::world::getRootParent(player->getVehicle());
  local.inSubmarine = boat != nullptr;

  scene = HudScene{};
  // No spawn screen chooses a kit yet: the player's own stands in for it.
  scene.spawnKit = player->getKit();
  scene.selectedSpawnGroup = m_selectedSpawnGroup;
  scene.gameMode = g_game->getGamePlayMode();
  scene.preGame = g_game->getGameStatus() == tes2::world::GSPreGame;
  scene.team1Tickets = g_game->getNumberOfTickets(1);
  scene.team2Tickets = g_game->getNumberOfTickets(2);
  scene.worldSize = static_cast<float>(std::max(1, m_setup.getWorldsize()));
  if (g_game->getUseActiveCombatArea()) {
    int32_t ax, az, aw, ad;
    g_game->getActiveCombatArea(ax, az, aw, ad);
    scene.combatArea = aw > 0 && ad > 0;
    scene.areaX = static_cast<float>(ax), scene.areaZ = static_cast<float>(az);
    scene.areaWidth = static_cast<float>(aw), scene.areaDepth = static_cast<float>(ad);
  }
  // A game this program hosts or plays alone sees its vehicles only as far as the display does.
  if (!m_game.isNetworkGame() || m_game.isGameServer()) scene.vehicleRange = m_setup.getViewDistance();

  const double now = g_game->getGameTime();
  if (g_playerManager) {
    for (tes2::world::IPlayer* each : g_playerManager->getPlayerList()) {
      auto* other = dynamic_cast<KsPlayer*>(each);
      if (!other) continue;
      HudPlayer entry;
      entry.id = other->getId();
      entry.team = other->getTeam();
      entry.alive = other->isAlive();
      entry.onFoot = !other->getVehicle() || other->getVehicle() == other->getDefaultVehicle();
      if (tes2::world::IObject* object = controlledBy(*other)) {
        entry.position = positionOf(object);
        forwardOf(object, entry.forwardX, entry.forwardZ);
      }
      entry.medicCall = other->needsMedic();
      entry.medicCallAge = static_cast<float>(now - other->needsMedicTime());
      entry.engineerCall = other->needsRepairs();
      entry.engineerCallAge = static_cast<float>(now - other->needsRepairsTime());
      scene.players.push_back(entry);
    }
  }
  scene.cameras = readArtilleryCameras();
  if (auto* sonar = boat ? dynamic_cast<SonarObjectImpl*>(findSonar(boat)) : nullptr) {
    std::vector<SonarObjectImpl::Contact> contacts;
    sonar->collectContacts(contacts);
    for (const auto& [object, intensity] : contacts)
      if (object) scene.sonarContacts.push_back({object->getId(), positionOf(object)});
  }
  // The objective mode's objectives that are still in play, with what is left of each.
  if (ObjectiveManager* objectives = g_objectiveManager) {
    std::vector<tes2::world::IObject*> list;
    objectives->collectObjectives(list);
    for (tes2::world::IObject* object : list) {
      auto* objective = dynamic_cast<ObjectiveImpl*>(object);
      if (!objective || !(object->getFlags() & tes2::world::OFAlive)) continue;
      HudObjective entry;
      entry.team = objective->getTeam();
      entry.position = positionOf(object);
      // A client shows the progress the server sent; a server works it out.
      const float progress = isClientGame() ? objective->progress() : objective->getProgress();
      entry.fraction = std::clamp(1.0f - progress, 0.0f, 1.0f);
      scene.objectives.push_back(entry);
    }
  }
  if (!g_objectManager) return true;

  for (const auto& [id, object] : g_objectManager->getPlayerControlObjects()) {
    if (!object || object->getParent() || object->isStopped()) continue;
    tes2::world::IObjectTemplate* objectTemplate = object->getTemplate();
    auto* hud = objectTemplate ? tes2::queryAs<IPlayerControlObjectTemplate>(objectTemplate,
                                                                           IID_IPlayerControlObjectTemplate)
                               : nullptr;
    // Soldiers are drawn by the player pass.
    if (!hud || hud->getMinimapIcon().empty()) continue;
    HudVehicle vehicle;
    vehicle.objectId = object->getId();
    vehicle.team = object->getTeamByte();
    vehicle.position = positionOf(object);
    forwardOf(object, vehicle.forwardX, vehicle.forwardZ);
    vehicle.icon = hud->getMinimapIcon();
    vehicle.iconSize = static_cast<float>(hud->getMinimapIconSize());
    for (const HudPlayer& entry : scene.players) {
      KsPlayer* inside = playerOf(entry.id);
      // A gunner or turret seat is a child of the vehicle: its player rides the vehicle.
      if (inside && tes2::world::getRootParent(inside->getVehicle()) == object) vehicle.occupants.push_back(entry.id);
    }
    scene.vehicles.push_back(vehicle);
  }

  for (tes2::world::IObject* object : g_objectManager->getControlPoints()) {
    auto* point = dynamic_cast<ControlPointImpl*>(object);
    if (!point) continue;
    HudControlPoint entry;
    entry.team = point->getOwner();
    entry.position = positionOf(object);
    entry.radius = point->getCaptureRadius();
    auto* pointTemplate = dynamic_cast<ControlPointTemplate*>(object->getTemplate());
    entry.base = pointTemplate && pointTemplate->unableToChangeTeam;
    entry.areaValue = static_cast<float>(entry.team == 2 ? point->getAreaValueTeam2() : point->getAreaValueTeam1());
    scene.controlPoints.push_back(entry);
  }

  for (tes2::world::IObject* object : g_objectManager->getFlagObjects()) {
    if (!object) continue;
    HudFlag flag;
    // A flag's side is its item's team (set by its base, sent to the clients).
    auto* item = dynamic_cast<ItemImpl*>(object);
    flag.team = item ? item->getTeam() : object->getTeamByte();
    flag.position = positionOf(object);
    float fx, fz;
    forwardOf(object, fx, fz);
    flag.heading = std::atan2(fx, fz);
    // Where the flag acts on soldiers is where its tool tip shows.
    if (auto* values = dynamic_cast<FlagTemplate*>(object->getTemplate())) flag.radius = values->radius;
    scene.flags.push_back(flag);
  }

  for (const auto& [id, object] : g_objectManager->getSupplyDepots()) {
    auto* depot = dynamic_cast<SupplyDepotImpl*>(object);
    if (!depot) continue;
    HudSupplyDepot entry;
    entry.repair = depot->repairsVehicleOf(player);
    entry.reload = depot->resuppliesPlayer(player);
    entry.heal = depot->healsPlayer(player);
    scene.depots.push_back(entry);
  }

  // Land mines are the projectiles of kind 1.
  for (const auto& [id, object] : g_objectManager->getProjectiles()) {
    auto* projectile = object ? dynamic_cast<ProjectileTemplate*>(object->getTemplate()) : nullptr;
    if (!projectile || projectile->projectileType != 1) continue;
    HudMine mine;
    mine.team = object->getTeamByte();
    mine.position = positionOf(object);
    scene.mines.push_back(mine);
  }

  if (KsSpawnPointManager* spawns = getSpawnPointManager()) {
    for (const auto& [number, group] : spawns->groups()) {
      if (!group) continue;
      HudSpawnGroup entry;
      entry.number = static_cast<int32_t>(number);
      entry.team = group->team;
      entry.canSpawn = group->canSpawn(false);
      const tes2::Vec3 at = group->getPosition();
      entry.position = {at.x, at.y, at.z};
      scene.spawnGroups.push_back(entry);
    }
  }
  return true;
}

// A free entry of the team's (or nobody's) within the radius of the vehicle,
// each measured against its own reach, as a soldier's use key finds one.
bool HudGameWorld::hasEntryPoint(int32_t vehicleId, int32_t team, float radius) {
  tes2::world::IObject* vehicle = g_objectManager ? g_objectManager->getObjectById(vehicleId) : nullptr;
  return vehicle && findEntryPointNear(vehicle->getPosition(), team, radius, 1) != nullptr;
}

void HudGameWorld::cancelCall(int32_t playerId, int32_t which) {
  KsPlayer* player = playerOf(playerId);
  if (!player) return;
  if (which == 1) player->setTimedIndicator1(false);
  else player->setTimedIndicator2(false);
}

bool HudGameWorld::objectExists(int32_t objectId) {
  return g_objectManager && g_objectManager->getObjectById(objectId) != nullptr;
}

// The spawn manager's own group cursor belongs to the level script (and makes missing groups):
// the choice stays here until the player confirms it.
void HudGameWorld::selectSpawnGroup(int32_t group) {
  m_selectedSpawnGroup = group;
  // The spawn screen names the choice as soon as it is made.
  if (menus::InGameManager* inGame = m_menu.getInGameManager())
    if (auto* page = dynamic_cast<ChangeTeamPage*>(inGame->getChangeTeamPage())) page->selectSpawnPoint(group);
}

void HudGameWorld::requestSpawn(int32_t playerId, int32_t group) {
  if (g_game && g_playerManager) g_game->setSpawnGroup(g_playerManager->getPlayerById(playerId), group);
}

void HudGameWorld::applySpawnKit(int32_t playerId, int32_t kit) {
  KsPlayer* player = playerOf(playerId);
  // Nothing was chosen: the player keeps his kit and the game is not asked again.
  if (!player || !g_game || player->getKit() == kit) return;
  player->setKit(kit);
  g_game->requestKit(player, kit);
}

bool HudGameWorld::isInputBusy() { return m_menu.chatBoxSayAll || m_menu.chatBoxSayTeam; }

void HudGameWorld::clearArtilleryTarget() { m_game.clearCameraTarget(); }

std::u16string HudGameWorld::lookupText(const std::string& key) { return m_menu.lookupText(key); }

void HudGameWorld::addChatMessage(const std::u16string& text) { m_menu.addGameInfoMessage(text, 0); }

void HudGameWorld::setCentreMessage(const std::u16string& text) { m_menu.showStatusMessage(text); }

void HudGameWorld::clearCentreMessage() { m_menu.hideStatusMessage(); }

void HudGameWorld::playMenuSound(int32_t trigger) { m_menu.playMenuSound(trigger, true); }

bool HudGameWorld::toolTipsOn() {
  ToolTipPage* page = toolTipPage();
  return page && page->toolTipsOn();
}

// The HUD's proximity tips give way to the game's own (priority 2); the
// vehicle tip names the key that gets in.
void HudGameWorld::showToolTip(int32_t index, const std::string& textKey, float time) {
  const int32_t keyLines = index == c_vehicleToolTip ? 1 : 0;
  if (ToolTipPage* page = toolTipPage())
    page->showToolTip(ToolTipInfo(index, textKey, time, false, keyLines, 1, false));
}

void HudGameWorld::storeVehicleKeyName() {
  if (ToolTipPage* page = toolTipPage()) page->setKeyName(c_vehicleToolTip, 0, tes2::io::c_PIUse);
}

void HudGameWorld::hideToolTip(int32_t index) {
  if (ToolTipPage* page = toolTipPage()) page->hideToolTip(index);
}

menus::ITicketPage* HudGameWorld::ticketPage() {
  menus::InGameManager* manager = m_menu.getInGameManager();
  return manager ? manager->getTicketPage() : nullptr;
}

menus::IMessagePage* HudGameWorld::messagePage() {
  menus::InGameManager* manager = m_menu.getInGameManager();
  return manager ? manager->getMessagePage() : nullptr;
}

std::vector<HudCamera> HudGameWorld::readArtilleryCameras() {
  std::vector<HudCamera> out;
  auto* game = dynamic_cast<Game*>(g_game.get());
  if (!game) return out;
  for (const Game::ArtilleryCamera& camera : game->getArtilleryCameras()) {
    HudCamera entry;
    entry.id = camera.id;
    entry.team = camera.team;
    entry.position = {camera.position.x, camera.position.y, camera.position.z};
    entry.heading = camera.heading;
    entry.timeLeft = camera.timeLeft;
    entry.remaining = static_cast<int32_t>(camera.timeLeft);
    entry.ownerId = camera.ownerId;
    if (KsPlayer* owner = playerOf(camera.ownerId)) {
      entry.ownerName = owner->getName();
      entry.ownerTeam = owner->getTeam();
    }
    out.push_back(entry);
  }
  return out;
}

bool HudGameWorld::findPlayerTeam(int32_t playerId, int32_t& team) {
  KsPlayer* player = playerOf(playerId);
  if (!player) return false;
  team = player->getTeam();
  return true;
}

namespace {

// The player control object of the object the player controls; null on foot or without one.
tes2::world::IPlayerControlObject* controlObjectOf(int32_t playerId) {
  KsPlayer* player = playerOf(playerId);
  tes2::world::IObject* controlled = player ? controlledBy(*player) : nullptr;
  return controlled ? tes2::queryAs<tes2::world::IPlayerControlObject>(controlled, tes2::world::IID_IPlayerControlObject)
                    : nullptr;
}

}  // namespace

bool HudGameWorld::controlsArtillery(int32_t playerId) {
  tes2::world::IPlayerControlObject* control = controlObjectOf(playerId);
  return control && control->isArtPos();
}

// The place's weapons stand for the one in use: the game keeps no other choice.
bool HudGameWorld::hasCurrentWeapon(int32_t playerId) {
  tes2::world::IPlayerControlObject* control = controlObjectOf(playerId);
  return control && control->getWeaponCount() > 0;
}

void HudGameWorld::setArtilleryCameraChoice(int32_t cameraId) {
  if (auto* game = dynamic_cast<Game*>(g_game.get())) game->setArtilleryCameraChoice(cameraId);
}

// The aiming numbers are the template's direction bar values: the x scale is
// the traverse limit, the rotation the traverse offset, the y scale minimum and
// maximum the elevation range, and the y scale below the reference elevation.
bool HudGameWorld::readArtilleryAim(int32_t playerId, ArtilleryAim& aim) {
  KsPlayer* player = playerOf(playerId);
  tes2::world::IObject* controlled = player ? controlledBy(*player) : nullptr;
  tes2::world::IPlayerControlObject* control =
      controlled ? tes2::queryAs<tes2::world::IPlayerControlObject>(controlled, tes2::world::IID_IPlayerControlObject)
                 : nullptr;
  if (!control) return false;
  aim = ArtilleryAim{};
  tes2::world::IObject* weapon = control->getWeaponCount() > 0 ? control->getWeapons().front() : nullptr;
  aim.hasWeapon = weapon != nullptr;
  if (weapon) aim.weapon = weapon->getTransform();
  aim.controlled = controlled->getTransform();
  aim.root = tes2::world::getRootParent(controlled)->getTransform();
  tes2::world::IObjectTemplate* objectTemplate = controlled->getTemplate();
  if (auto* values = objectTemplate ? tes2::queryAs<IPlayerControlObjectTemplate>(objectTemplate,
                                                                                 IID_IPlayerControlObjectTemplate)
                                    : nullptr) {
    aim.traverseLimit = values->getDirBarXScale();
    aim.traverseOffset = values->getDirBarRotate();
    aim.elevationMin = values->getDirBarYScaleMin();
    aim.elevationMax = values->getDirBarYScaleMax();
    aim.referenceElevation = values->getDirBarYScaleBelow();
  }
  return true;
}

void HudGameWorld::addPlayerMessage(const std::u16string& text, int32_t playerId, int32_t team) {
  m_menu.addPlayerMessage(text, playerId, team);
}

}  // namespace orka::ks
