// Turning a player's applied input sample into game actions: use, fire,
// reload, kit pickup, item and seat keys, the scoreboard and camera modes.
#include <algorithm>
#include <cfloat>

#include "engine/core/Debug.h"
#include "engine/io/InputState.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/IItem.h"
#include "game/objects/IItemHolder.h"
#include "game/objects/PlayerControlObject.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerViewModes.h"
#include "game/server/GameServer.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/PlayerControlObjectTemplate.h"

namespace orka::ks {

tes2::Hook<PlayerViewModesLookup> g_playerViewModes{"g_playerViewModes"};

using namespace tes2::io;
using tes2::world::IPlayerControlObject;

namespace {

constexpr float c_useInterval = 1.0f;
constexpr double c_kitPickupInterval = 2.0;
constexpr float c_kitPickupRadius = 1.1f;
constexpr float c_humanEntryRadius = 3.0f;
constexpr float c_botEntryRadius = 15.0f;
// Object events of the controlled object.
constexpr int32_t c_eventFire = 6;
constexpr int32_t c_eventAltFire = 7;
constexpr int32_t c_eventReload = 8;
constexpr int32_t c_eventFirstItem = 9;
// The view's camera modes.
constexpr int32_t c_modeNose = 3;
constexpr int32_t c_modesByKey[3] = {12, 13, 14};

bool isSoldier(IObject* object) { return GameServer::templateClassIs(object, CLSID_KsSoldierTemplate); }

// The player's own soldier: the object he spawned into, when it is a soldier.
IObject* ownSoldier(KsPlayer* player) {
  IObject* object = player->getDefaultVehicle();
  return isSoldier(object) ? object : nullptr;
}

// A soldier takes actions only while alive and not stopped.
bool soldierReady(IObject* soldier) {
  return soldier && (soldier->getFlags() & tes2::world::OFAlive) && !(soldier->getFlags() & tes2::world::OFDisabled);
}

IObject* objectOf(IPlayerControlObject* control) {
  return control ? tes2::queryAs<IObject>(control, tes2::world::IID_IObject) : nullptr;
}

// The first player control object at the object's root or above it.
IPlayerControlObject* vehicleControl(IObject* object) {
  for (IObject* o = object ? tes2::world::getRootParent(object) : nullptr; o; o = o->getParent()) {
    if (IPlayerControlObject* control = controlOf(o)) return control;
  }
  return object ? controlAbove(object) : nullptr;
}

}  // namespace

IObject* GameServer::findNearestKit(const Vec3& position, float radius) {
  if (!tes2::world::g_objectManager) return nullptr;
  tes2::world::ObjectList found;
  tes2::world::g_objectManager->getObjectsInSphere(position, radius, found, nullptr);
  IObject* nearest = nullptr;
  float best = 100000.0f;
  for (IObject* object : found) {
    if (!templateClassIs(object, CLSID_KitTemplate)) continue;
    const float d = (object->getPosition() - position).lengthSquared();
    if (d < best) {
      best = d;
      nearest = object;
    }
  }
  return nearest;
}

void GameServer::applyPlayerActions(KsPlayer* player, const PlayerInputState& sample) {
  if (!player) return;
  IObject* controlled = player->getVehicle();

  if (sample.isPressed(c_PIUse) && (player->getCameraObject() != controlled || m_flags[2])) useRequest(player, false);

  const bool fire = sample.isPressed(c_PIFire);
  if (fire && controlled) controlled->handleEvent(c_eventFire, reinterpret_cast<intptr_t>(player));
  player->setFireHeld(fire);
  const bool altFire = sample.isPressed(c_PIAltFire);
  if (altFire && controlled) controlled->handleEvent(c_eventAltFire, reinterpret_cast<intptr_t>(player));
  player->setAltFireHeld(altFire);

  if (sample.isPressed(c_PIDrop)) pickUpKitOfSameKind(player, controlled);
  if (sample.isPressed(c_PIReload) && controlled) controlled->handleEvent(c_eventReload, reinterpret_cast<intptr_t>(player));
  player->setScoreBoard(sample.isPressed(c_PIShowScoreBoard));

  if (controlled && controlled == ownSoldier(player)) {
    for (int32_t i = 0; i < 9; ++i) {
      if (sample.isPressed(c_PIMenuSelect1 + i)) controlled->handleEvent(c_eventFirstItem + i, reinterpret_cast<intptr_t>(player));
    }
  } else if (controlled) {
    for (int32_t i = 0; i < 9; ++i) {
      if (sample.isPressed(c_PIMenuSelect1 + i)) {
        switchSeat(player, controlled, i);
        break;
      }
    }
  }

  if (m_externalViews) applyCameraKeys(player, sample);
}

void GameServer::pickUpKitOfSameKind(KsPlayer* player, IObject* controlled) {
  if (!isSoldier(controlled) || !soldierReady(controlled)) return;
  if (getGameTime() - player->getLastKitPickupTime() <= c_kitPickupInterval) return;
  auto* holder = dynamic_cast<IItemHolder*>(controlled);
  if (!holder) return;
  IObject* kit = findNearestKit(controlled->getPosition(), c_kitPickupRadius);
  auto* item = kit ? static_cast<IItem*>(kit->queryInterface(IID_IItem)) : nullptr;
  if (!item || item->getItemType() != holder->getItemHolderKey()) return;
  pickup(kit, player, controlled);
  player->setLastKitPickupTime(getGameTime());
}

void GameServer::switchSeat(KsPlayer* player, IObject* controlled, int32_t seat) {
  IPlayerControlObject* occupied = controlOf(controlled);
  IPlayerControlObject* root = vehicleControl(controlled);
  if (!occupied || !root) return;
  const int32_t current = occupied->getPcoId();
  if (current == seat) return;
  const std::vector<int32_t>& allowed = occupied->getPcoPosIds();
  if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), seat) == allowed.end()) return;
  const auto& seats = root->getPositions();
  auto found = seats.find(seat);
  if (found == seats.end() || !found->second) return;
  IPlayerControlObject* target = found->second;
  IPlayer* holder = target->getPlayer();
  if (!holder) {
    // The seat change may not wait for the use interval.
    player->setLastUseTime(0.0f);
    exitVehicle(player, false);
    player->setLastUseTime(0.0f);
    enterVehicle(player, objectOf(target), false, false);
  } else if (holder->isBot() && isAiLevel() && !player->isBot() && tes2::world::g_aiMain) {
    tes2::world::g_aiMain->askBotToLeaveSeat(holder, player);
  }
}

void GameServer::applyCameraKeys(KsPlayer* player, const PlayerInputState& sample) {
  IPlayerViewModes* view = g_playerViewModes ? g_playerViewModes(player) : nullptr;
  if (!view) return;
  if (sample.isPressed(c_PIToggleCameraMode)) {
    if (!m_allowNoseCam || view->getCameraMode() != c_modeNose || view->showsNoseCamera() ||
        !view->hasNoseCamera()) {
      view->nextCameraMode();
    } else {
      view->setCameraMode(c_modeNose);
      view->setNoseCamera(true);
    }
  }
  if (sample.isPressed(c_PICameraMode1)) {
    if (m_allowNoseCam && view->getCameraMode() == c_modeNose) {
      view->setNoseCamera(!view->showsNoseCamera());
    } else {
      view->setCameraMode(c_modeNose);
    }
  }
  for (int32_t i = 0; i < 3; ++i) {
    if (sample.isPressed(c_PICameraMode2 + i)) view->setCameraMode(c_modesByKey[i]);
  }
}

bool GameServer::useRequest(KsPlayer* player, bool onSpawn) {
  if (!player) return false;
  const double now = getGameTime();
  if (now - player->getLastUseTime() < c_useInterval) return false;
  IObject* controlled = player->getVehicle();
  IObject* soldier = ownSoldier(player);

  if (controlled == soldier || !player->getDefaultVehicle()) {
    IObject* body = soldier ? soldier : controlled;
    if (!body || (isSoldier(body) && !soldierReady(body))) return false;
    const Vec3 position = body->getPosition();
    IPlayerControlObject* entry = nullptr;
    IPlayerControlObject* taken = nullptr;
    if (!player->isBot() || !isAiLevel()) {
      entry = findEntryPointNear(position, player->getTeam(), c_humanEntryRadius, 0, &taken);
    } else if (onSpawn) {
      entry = findEntryPointNear(position, player->getTeam(), c_botEntryRadius, 0);
    } else if (tes2::world::g_aiMain) {
      IObject* wanted = tes2::world::g_aiMain->vehicleWantedBy(player);
      entry = wanted ? getVehicleEntryIfNear(wanted, position, c_botEntryRadius, false) : nullptr;
    }
    if (entry) {
      IObject* target = objectOf(entry);
      IPlayerControlObject* owner = vehicleControl(target);
      const int32_t team = owner ? owner->getTeam() : 0;
      if (team != 0 && team != player->getTeam()) return false;
      if (!enterVehicle(player, target, false, false)) return false;
      player->setLastUseTime(static_cast<float>(now));
      return true;
    }
    if (isAiLevel() && !player->isBot() && taken && tes2::world::g_aiMain) {
      IPlayer* holder = taken->getPlayer();
      if (holder && holder->isBot()) tes2::world::g_aiMain->askBotToLeaveSeat(holder, player);
    }
    return false;
  }

  if (!templateClassIs(controlled, CLSID_PlayerControlObjectTemplate) || !canExit(controlled)) return false;
  IObject* vehicleRoot = tes2::world::getRootParent(controlled);
  if (!exitVehicle(player, false)) return false;
  player->setLastUseTime(static_cast<float>(now));
  if (soldier && player->getVehicle() == soldier) {
    // The soldier leaves with the vehicle's speed, scaled by its template.
    auto* vehicleTemplate = dynamic_cast<PlayerControlObjectTemplate*>(controlled->getTemplate());
    tes2::world::IPhysicsNode* from = vehicleRoot ? tes2::world::physicsNodeOf(vehicleRoot) : nullptr;
    tes2::world::IPhysicsNode* to = tes2::world::physicsNodeOf(soldier);
    if (from && to && vehicleTemplate) to->setVelocity(from->getVelocity() * vehicleTemplate->exitSpeedMod);
  }
  return true;
}

}  // namespace orka::ks
