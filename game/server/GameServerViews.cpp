// Temporary cameras: the view a player draws from moved to another object's
// place (a followed projectile, a client's chosen object) and back.
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/server/GameServer.h"

namespace orka::ks {

namespace {

constexpr int32_t c_externalSelection = 17;

// The player controls something he looks at through a camera.
IInputSelection* cameraTarget(KsPlayer* player) {
  if (!player || !player->getVehicle() || !player->getCamera()) return nullptr;
  return player->inputSelection();
}

KsPlayer* localKsPlayer() {
  return asKsPlayer(tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr);
}

}  // namespace

bool GameServer::showFromObject(KsPlayer* player, tes2::world::IObject* object) {
  IInputSelection* target = cameraTarget(player);
  if (!target || !object) return false;
  target->setTransform(object->getTransform());
  if (target->getSelection() == c_externalSelection) return false;
  m_previousSelection = target->getSelection();
  return target->select(c_externalSelection, 0, false);
}

void GameServer::restoreLocalView() {
  IInputSelection* target = cameraTarget(localKsPlayer());
  if (target) {
    target->select(m_previousSelection, 0, false);
    target->setTransform(tes2::Mat4::identity());
  }
  m_viewObjectId = -1;
}

void GameServer::setViewObject(int32_t objectId) {
  tes2::world::IObject* object =
      tes2::world::g_objectManager ? tes2::world::g_objectManager->getObjectById(objectId) : nullptr;
  if (object) {
    if (showFromObject(localKsPlayer(), object)) m_viewObjectId = objectId;
    return;
  }
  if (m_viewObjectId == -1 || !cameraTarget(localKsPlayer())) return;
  restoreLocalView();
  if (g_clientHud) {
    g_clientHud->resetScoreboardState();
    g_clientHud->clearViewFlag();
  }
}

void GameServer::setTempCamera(int32_t networkId, int32_t playerId) {
  tes2::net::NetworkDescriptorManager* descriptors = tes2::net::g_networkDescriptorManager;
  tes2::world::IObject* object = descriptors ? descriptors->getObject(uint16_t(networkId)) : nullptr;
  if (object) {
    showFromObject(asKsPlayer(getPlayer(playerId & 0xff)), object);
    return;
  }
  if (m_viewObjectId != -1) restoreLocalView();
}

}  // namespace orka::ks
