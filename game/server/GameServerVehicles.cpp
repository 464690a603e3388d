// Players entering and leaving what they control: seats, vehicles and their
// own soldier, with the clients and the AI told.
#include "engine/net/Networkable.h"
#include "engine/net/ObjectTree.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/RootParent.h"
#include "game/events/ObjectEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/DamageObjects.h"
#include "game/server/GameServer.h"
#include "game/templates/GameObjectInterfaces.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {

std::string templateNameOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? t->getName() : std::string();
}

uint16_t networkIdOf(IObject* object) {
  net::Networkable* networkable = object ? net::networkableOf(object) : nullptr;
  return networkable ? networkable->getNetworkId() : 0;
}

// A listen server's own player got in or out, or another player got into or
// out of his vehicle: his HUD follows (its exit step also switches the
// vehicle and artillery view off).
void tellHud(IPlayer* player, IObject* vehicle, bool entered) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  if (!g_clientHud || !local || !vehicle) return;
  const bool isLocal = player == local;
  if (!isLocal && getRootParent(local->getVehicle()) != getRootParent(vehicle)) return;
  if (entered)
    g_clientHud->enterVehicle(vehicle, isLocal);
  else
    g_clientHud->exitVehicle(vehicle, isLocal);
}

// A seat or a place of its own among the object's children, the object left
// behind not counted: without one the body hangs hidden under the object.
bool hasSeatOrPlace(IObject* object, IObject* leftBehind) {
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    if (child == leftBehind) continue;
    if (templateIs(child, CLSID_SeatObjectTemplate) || templateIs(child, CLSID_PlayerControlObjectTemplate))
      return true;
  }
  return false;
}

}  // namespace

void GameServer::destroyLeftBehind(IPlayerControlObject* place, IObject* object) {
  if (!object || object->isStopped()) return;
  // The dead player still has it as his soldier, and the place as its
  // occupant: both would name a freed object once it goes.
  if (g_playerManager) {
    for (IPlayer* each : g_playerManager->getPlayerList()) {
      KsPlayer* ks = asKsPlayer(each);
      if (ks && ks->getDefaultVehicle() == object) ks->setDefaultVehicle(nullptr);
      if (each->getVehicle() == object) {
        IObject* fallback = getFallbackObject(each);
        each->setVehicle(fallback != object ? fallback : nullptr, -1);
      }
    }
  }
  if (place) place->releaseOccupant(object);
  destroyWithGear(object);
}

bool GameServer::enterVehicle(IPlayer* player, IObject* object, bool isDefault, bool isFake) {
  if (!player || !object) return false;
  IPlayerControlObject* pco = controlUpFrom(object);
  if (!pco) return false;
  if (!pco->getPlayer())
    if (IObject* leftBehind = pco->getOccupant(); leftBehind && leftBehind != player->getVehicle())
      destroyLeftBehind(pco, leftBehind);
  pco->setPlayer(player, isFake);
  IObject* controlled = player->getVehicle();
  if (controlled) {
    net::setUpdateGroupRecursive(controlled, false);
    m_ownTrees.push_back(controlled->getId());
  }
  KsPlayer* ks = asKsPlayer(player);
  if (isDefault && controlled) {
    if (ks) ks->setDefaultVehicle(controlled);
    if (!player->isRemote() && isSoldier(controlled))
      if (auto* soldier = dynamic_cast<IKsSoldier*>(controlled)) soldier->setFirstPerson(true);
  }
  tellHud(player, controlled, true);
  if (g_eventLog && isAliveNow(player)) {
    g_eventLog->beginEvent("enterVehicle", player);
    g_eventLog->writeStringParam("vechicle", templateNameOf(controlled));
    g_eventLog->addIntParam("pco_id", pco->getPcoId());
    g_eventLog->addIntParam("is_default", isDefault ? 1 : 0);
    g_eventLog->addIntParam("is_fake", isFake ? 1 : 0);
    g_eventLog->endEvent();
  }
  const uint16_t networkId = networkIdOf(controlled);
  if (!networkId) return false;
  const auto id = static_cast<uint8_t>(player->getId());
  if (isDefault)
    broadcastEvent(GESetDefaultVehicle(id, networkId), true);
  else
    broadcastEvent(GESetVehicle(id, networkId), true);
  if (isAiLevel() && player->isBot() && g_aiMain) g_aiMain->botEnteredVehicle(player, object);
  return true;
}

bool GameServer::exitVehicle(IPlayer* player, bool isFake) {
  IObject* controlled = player ? player->getVehicle() : nullptr;
  if (!controlled) return false;
  net::resetUpdateGroupRecursive(controlled, false);
  IPlayerControlObject* pco = controlUpFrom(controlled);
  if (!pco) return false;
  // A view shown from elsewhere belongs to the place being left.
  if (g_playerManager && player == g_playerManager->getLocalPlayer() && pco->isCameraLinked()) setViewObject(-1);
  KsPlayer* ks = asKsPlayer(player);
  const int32_t returnVehicle = ks ? ks->getReturnVehicleId() : -1;
  IObject* soldier = ks ? ks->getDefaultVehicle() : nullptr;
  const bool alive = isAliveNow(player);
  bool forced = false;
  IObject* exitObject = nullptr;
  if (alive || !soldier || templateIs(soldier, 38027) || returnVehicle != -1) {
    if (g_eventLog) {
      g_eventLog->beginEvent("exitVehicle", player);
      g_eventLog->writeStringParam("vechicle", templateNameOf(controlled));
      g_eventLog->addIntParam("is_fake", isFake ? 1 : 0);
      g_eventLog->endEvent();
    }
    pco->removePlayer(isFake);
  } else {
    IObject* left = pco->detachPlayer();
    if (left && (left->getFlags() & OFDisabled) && !hasSeatOrPlace(controlled, left)) exitObject = left;
    forced = true;
  }
  tellHud(player, controlled, false);
  broadcastEvent(GEExitVehicle(static_cast<uint8_t>(player->getId()), forced), true);
  if (ks && returnVehicle != -1) {
    IObject* back = g_objectManager ? g_objectManager->getObjectById(returnVehicle) : nullptr;
    if (back) enterVehicle(player, back, false, true);
    ks->setReturnVehicleId(-1);
    if (!isAliveNow(player)) exitVehicle(player, false);
  }
  if (exitObject) destroyLeftBehind(pco, exitObject);
  if (isAiLevel() && g_aiMain) {
    if (player->isBot())
      g_aiMain->botExitedVehicle(player, controlled);
    else
      g_aiMain->humanExitedVehicle(player, controlled);
  }
  return true;
}

}  // namespace orka::ks
