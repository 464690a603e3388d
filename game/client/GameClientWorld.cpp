// The client's side of objects, vehicles, the view object, knock-over and
// collision effects. Damage and scores stay the server's.
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/net/Connection.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/ObjectTree.h"
#include "engine/world/Camera.h"
#include "engine/world/IObject.h"
#include "engine/world/Culler.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/world/physics/OwnedNode.h"
#include "game/client/GameClient.h"
#include "game/events/ObjectEvents.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerNetworkable.h"
#include "game/root/GameHosts.h"

namespace orka::ks {

using tes2::DTError;
using tes2::net::g_networkDescriptorManager;
using tes2::world::g_objectManager;
using tes2::world::IPlayerControlObject;

namespace {

constexpr float c_unitEpsilon = 1.192093e-7f;
constexpr uint32_t c_flagNetworkMade = 0x40000;
constexpr uint32_t c_armorComponent = 50340;
constexpr int32_t c_kitTemplateType = 38038;

// A unit vector: left as it is when already (nearly) unit, zero when (nearly) zero.
Vec3 unitOrZero(const Vec3& v) {
  const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (std::fabs(squared - 1.0f) <= c_unitEpsilon) return v;
  if (squared < c_unitEpsilon) return Vec3{0, 0, 0};
  const float length = std::sqrt(squared);
  return Vec3{v.x / length, v.y / length, v.z / length};
}

IPlayerControlObject* controlObjectUp(IObject* object) {
  for (IObject* o = object; o; o = o->getParent()) {
    if (auto* control = tes2::queryAs<IPlayerControlObject>(o, tes2::world::IID_IPlayerControlObject)) return control;
  }
  return nullptr;
}

IObject* rootOf(IObject* object) {
  while (object && object->getParent()) object = object->getParent();
  return object;
}

int32_t templateTypeOf(IObject* object) {
  tes2::world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? int32_t(t->getClassId()) : 0;
}

// Known to the client by the server's network id.
bool namedByServer(IObject* object) {
  tes2::net::Networkable* networkable = tes2::net::networkableOf(object);
  const uint16_t id = networkable ? networkable->getNetworkId() : 0;
  return id != 0 && g_networkDescriptorManager && g_networkDescriptorManager->getObject(id) == object;
}

}  // namespace

bool GameClient::createObjectFromTemplate(int32_t templateId, const Vec3& position, const Vec3& rotation,
                                          int32_t networkId) {
  tes2::world::IObjectTemplate* objectTemplate =
      tes2::world::g_objectTemplateManager ? tes2::world::g_objectTemplateManager->getTemplateById(templateId)
                                           : nullptr;
  if (!objectTemplate) {
    ORKA_LOG(DTError) << "Template id " << templateId << " not found";
    return false;
  }
  IObject* object = Game::createObject(objectTemplate, position, rotation);
  if (!object) return false;
  tes2::Mat4 world;
  world.rotateByAngles(rotation);
  world.setRow(3, position, 1.0f);
  object->setTransform(world);
  object->setFlags(c_flagNetworkMade, 0);
  tes2::net::wakeTree(object, false);
  // The server's word on hit points, items and weapon state now counts for
  // this object, the client's own soldier included.
  if (tes2::net::Networkable* networkable = tes2::net::networkableOf(object)) {
    networkable->setActive(false);
    networkable->setHoldLocalState(false);
  }
  if (g_networkDescriptorManager) g_networkDescriptorManager->registerObject(object, uint16_t(networkId));
  (void)c_kitTemplateType;
  addObject(object);
  tes2::net::clearPredictionTree(object, false);
  tes2::net::disableRoot(object);
  return true;
}

bool GameClient::destroyObject(IObject* object) {
  if (!object || object->isStopped()) return false;
  forgetObjectOfPlayers(object);
  if (IObject* parent = object->getParent()) {
    if (IPlayerControlObject* control = controlObjectUp(parent)) {
      if (control->getOccupant() == object) control->detachPlayer();
    }
  }
  if (tes2::net::Networkable* networkable = tes2::net::networkableOf(object)) {
    const uint16_t id = networkable->getNetworkId();
    if (m_connection) {
      if (tes2::net::GhostManager* ghosts = m_connection->ghostManager()) ghosts->clearCreatedOnClient(id);
    }
    if (g_networkDescriptorManager) g_networkDescriptorManager->removeDescriptor(id);
  }
  // A soldier's gear goes with him, as on the server. What the server named
  // here (his kit) it destroys by its own event; the weapons a soldier took
  // from a kit have no id of theirs here, and out of his hand they are
  // nobody's children: else nothing would free them, nor their pools.
  std::vector<int32_t> gear;
  if (auto* soldier = dynamic_cast<KsSoldierImpl*>(object)) gear = soldier->gearIds();
  object->stop();
  for (int32_t id : gear) {
    if (!g_objectManager) break;
    const tes2::world::ObjectMap& all = g_objectManager->getAllObjects();
    auto found = all.find(id);
    IObject* item = found == all.end() ? nullptr : found->second;
    if (item && !item->isStopped() && !namedByServer(item)) destroyObject(item);
  }
  return true;
}

void GameClient::forgetObjectOfPlayers(IObject* object) {
  // Within the object's tree: the object itself or one of its parts.
  auto within = [object](IObject* held) {
    for (IObject* o = held; o; o = o->getParent())
      if (o == object) return true;
    return false;
  };
  auto forget = [&](KsPlayer* player) {
    if (!player) return;
    if (within(player->getVehicle())) player->setVehicle(nullptr, -1);
    if (within(player->getDefaultVehicle())) player->setDefaultVehicle(nullptr);
    if (within(player->getCameraObject())) player->setCameraObject(nullptr);
  };
  forget(m_localPlayer);
  for (auto& [id, player] : m_remotePlayers) forget(player);
}

void GameClient::unseatPlayer(KsPlayer* player) {
  if (!player) return;
  if (g_objectManager) {
    for (const auto& [id, object] : g_objectManager->getPlayerControlObjects()) {
      auto* control = object ? tes2::queryAs<IPlayerControlObject>(object, tes2::world::IID_IPlayerControlObject)
                             : nullptr;
      if (control && control->getPlayer() == player) control->detachPlayer();
    }
  }
  player->setVehicle(nullptr, -1);
  player->setDefaultVehicle(nullptr);
  player->setCameraObject(nullptr);
}

void GameClient::releasePlayer(KsPlayer* player) {
  dropPendingVehicles(uint8_t(player->getId()));
  if (g_clientHud) g_clientHud->forgetPlayer(player->getId());
  if (g_networkDescriptorManager && player->networkable())
    g_networkDescriptorManager->removeDescriptor(player->networkable()->getNetworkId());
  if (tes2::world::g_playerManager) tes2::world::g_playerManager->removePlayer(player);
  playerInputs().erase(player->getId());
  // His soldier and vehicle stay in the world a while: none may still seat him.
  unseatPlayer(player);
  player->release();
}

void GameClient::dropRemotePlayers() {
  m_pendingVehicles.clear();
  std::map<uint8_t, KsPlayer*> players;
  players.swap(m_remotePlayers);
  for (auto& [id, player] : players)
    if (player) releasePlayer(player);
}

bool GameClient::removePlayer(KsPlayer* player) {
  if (!player) return false;
  const std::u16string line =
      std::u16string(player->getName().begin(), player->getName().end()) + u" " +
      tes2::localization().lookupWide("DISCONNECTED");
  std::string narrowLine;
  for (char16_t c : line) narrowLine.push_back(c < 0x80 ? char(c) : '?');
  addMessage(narrowLine);
  if (g_clientHud) g_clientHud->addMessage(line, player->getId(), player->getTeam());
  releasePlayer(player);
  return true;
}

bool GameClient::setPlayerVehicle(int32_t playerId, int32_t networkId, int32_t flag, bool soldier) {
  KsPlayer* player = playerId >= 0 && playerId < 256 ? findPlayer(uint8_t(playerId)) : nullptr;
  if (!player) return false;
  // A player without a soldier (dead, or not spawned yet) is announced with
  // id 0: there is nothing to enter.
  if (networkId == 0) return false;
  IObject* object = g_networkDescriptorManager ? g_networkDescriptorManager->getObject(uint16_t(networkId)) : nullptr;
  if (!object) {
    // Events are read before the ghosts of the same packet: the object comes
    // with them or a later packet.
    ORKA_LOG(tes2::DTLog) << "player " << playerId << " waits for vehicle " << networkId << " default " << flag;
    m_pendingVehicles.push_back({uint8_t(playerId), uint16_t(networkId), flag, soldier, now()});
    return false;
  }
  if (soldier) player->setDefaultVehicle(object);
  return enterVehicle(player, object, flag, false);
}

void GameClient::dropPendingVehicles(uint8_t playerId) {
  std::erase_if(m_pendingVehicles, [playerId](const PendingVehicle& p) { return p.playerId == playerId; });
}

void GameClient::applyPendingVehicles() {
  if (m_pendingVehicles.empty()) return;
  constexpr double c_giveUpSeconds = 30.0;
  const double clock = now();
  std::vector<PendingVehicle> waiting;
  waiting.swap(m_pendingVehicles);
  for (size_t i = 0; i < waiting.size(); ++i) {
    const PendingVehicle& p = waiting[i];
    KsPlayer* player = findPlayer(p.playerId);
    if (!player) continue;
    IObject* object = g_networkDescriptorManager ? g_networkDescriptorManager->getObject(p.networkId) : nullptr;
    if (object) {
      if (p.soldier) player->setDefaultVehicle(object);
      enterVehicle(player, object, p.flag, false);
    } else if (clock - p.since < c_giveUpSeconds) {
      m_pendingVehicles.push_back(p);
    } else {
      ORKA_LOG(tes2::DTLog) << "player " << int32_t(p.playerId) << " never got vehicle " << p.networkId;
    }
  }
}

bool GameClient::enterVehicle(IPlayer* iplayer, IObject* object, int32_t activate, bool inputId) {
  KsPlayer* player = asKsPlayer(iplayer);
  IPlayerControlObject* control = controlObjectUp(object);
  if (!player || !control) return false;
  const int32_t previousId = player->getPreviousVehicleId();
  IObject* previous = previousId != -1 && g_objectManager ? g_objectManager->getObjectById(previousId) : nullptr;
  if (IPlayerControlObject* previousControl = controlObjectUp(previous)) {
    // The previous vehicle's own copy of this kind of object takes the player back.
    IObject* match = nullptr;
    for (IObject* candidate : previousControl->getWeapons()) {
      if (candidate && candidate->getTemplate() == object->getTemplate()) {
        match = candidate;
        break;
      }
    }
    if (match) {
      match->handleEvent(6, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(player)));
      player->setReturnVehicleId(previousId);
    } else {
      player->setReturnVehicleId(-1);
    }
    player->setPreviousVehicleId(-1);
  }
  control->setPlayer(player, true);
  if (activate) player->setVehicle(object, int32_t(inputId));
  if (!player->isRemote()) {
    tes2::net::setUpdateGroupRecursive(player->getVehicle(), false);
    tes2::net::enableRoot(object);
    if (activate && templateTypeOf(object) == tes2::world::CLSID_KsSoldierTemplate) {
      if (tes2::world::ISoldierView* soldier = tes2::world::soldierOf(object)) soldier->setFirstPerson(true);
    }
  }
  if (m_localPlayer && g_clientHud &&
      (player == m_localPlayer || rootOf(m_localPlayer->getVehicle()) == rootOf(player->getVehicle()))) {
    g_clientHud->enterVehicle(player->getVehicle(), player == m_localPlayer);
  }
  return true;
}

bool GameClient::exitVehicle(KsPlayer* player, bool immediate, int32_t argument) {
  if (!player) return false;
  IObject* vehicle = player->getVehicle();
  if (!player->isRemote() && vehicle) tes2::net::resetUpdateGroupRecursive(vehicle, false);
  if (vehicle) player->setPreviousVehicleId(vehicle->getId());
  IPlayerControlObject* control = controlObjectUp(vehicle);
  if (!control) return false;
  if (player == m_localPlayer && control->isCameraLinked()) setViewObject(-1);
  (void)argument;
  control->removePlayer(!immediate);
  // The HUD is told about the vehicle left, now without this player; for the
  // local player its exit step also switches the vehicle and artillery view off.
  if (m_localPlayer && g_clientHud && vehicle &&
      (player == m_localPlayer || rootOf(m_localPlayer->getVehicle()) == rootOf(vehicle))) {
    g_clientHud->exitVehicle(vehicle, player == m_localPlayer);
  }
  IObject* controlled = player->getVehicle();
  if (player->isRemote()) {
    tes2::net::Networkable* networkable = tes2::net::networkableOf(controlled);
    if (networkable && !networkable->isActive()) tes2::net::disableRoot(controlled);
  } else if (controlled) {
    tes2::net::setUpdateGroupRecursive(controlled, false);
    tes2::net::wakeTree(controlled, false);
  }
  // The display must not draw the way out as a slide from where the object
  // stood when it was last drawn outside.
  if (controlled) {
    tes2::Mat4 previous = controlled->getPreviousTransform();
    previous.at(3, 1) = tes2::world::c_noPreviousTransformY;
    controlled->setPreviousTransform(previous);
  }
  return true;
}

void GameClient::showTemporaryCamera(int32_t networkId) {
  if (m_tempCameraDuration <= 0.0f || !g_networkDescriptorManager) return;
  IPlayerControlObject* control = controlObjectUp(g_networkDescriptorManager->getObject(uint16_t(networkId)));
  if (!control || control->getCameras().empty() || !control->getCameras().front()) return;
  control->getCameras().front()->showExternalView(m_tempCameraMatrix, m_tempCameraDuration);
}

void GameClient::setViewObject(int32_t objectId) {
  IObject* object = g_objectManager ? g_objectManager->getObjectById(objectId) : nullptr;
  if (!m_localPlayer) return;
  auto* selection = m_localPlayer->inputSelection();
  if (object) {
    if (!selection) return;
    selection->setTransform(object->getTransform());
    if (selection->getSelection() != 17) m_savedSelection = selection->getSelection();
    if (!selection->select(17, 0, false)) return;
    if (g_clientHud) g_clientHud->setSoldierAndVehicleIcons(true);
    m_viewObjectId = objectId;
    tes2::net::Networkable* networkable = tes2::net::networkableOf(object);
    sendGameEvent(GEViewObject(uint8_t(m_localPlayer->getId()), networkable ? networkable->getNetworkId() : 0));
    return;
  }
  if (m_viewObjectId == -1 || !selection) return;
  selection->select(m_savedSelection < 0 ? 0 : m_savedSelection, 0, false);
  selection->setTransform(tes2::Mat4::identity());
  if (g_clientHud) {
    g_clientHud->setSoldierAndVehicleIcons(false);
    g_clientHud->clearViewFlag();
  }
  m_viewObjectId = -1;
}

void GameClient::applyAreaDamage(const AreaDamage& area) {
  if (!g_objectManager) return;
  tes2::world::ObjectList found;
  g_objectManager->getObjectsInSphere(area.centre, area.radius, found, nullptr);
  for (IObject* object : found) {
    if (!object || object == area.source || !object->getComponent(c_armorComponent, tes2::IID_IBase)) continue;
    const Vec3 p = object->getPosition();
    const Vec3 d{area.centre.x - p.x, area.centre.y - p.y, area.centre.z - p.z};
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= area.radius) continue;
    if (templateTypeOf(object) != tes2::world::CLSID_KsSoldierTemplate) continue;
    if (tes2::world::ISoldierView* soldier = tes2::world::soldierOf(object)) soldier->setAnimationStateByIndex(0, 0, 0);
    if (tes2::world::IPhysicsNode* node = tes2::world::physicsNodeOf(object)) {
      const Vec3 h = unitOrZero(Vec3{d.x, 0.0f, d.z});
      node->setVelocity(Vec3{-11.0f * h.x, 7.0f, -11.0f * h.z});
    }
  }
}

void GameClient::handleCollision(IObject* first, IObject* second, const Vec3& velocity, const Vec3& normal,
                                 const Vec3& offset, int32_t firstMaterial, int32_t secondMaterial) {
  IObject* used = first ? first : second;
  if (!used || !tes2::world::g_materialManager) return;
  const Vec3 v = unitOrZero(velocity);
  const Vec3 n = unitOrZero(normal);
  const float c = std::fabs(v.x * n.x + v.y * n.y + v.z * n.z);
  tes2::world::IObjectTemplate* effect =
      tes2::world::g_materialManager->getEffectTemplate(uint32_t(firstMaterial), uint32_t(secondMaterial), c);
  if (!effect) return;
  const Vec3 p = used->getPosition();
  createEffectFacing(effect, Vec3{p.x + offset.x, p.y + offset.y, p.z + offset.z}, normal, c,
                     std::sqrt(velocity.lengthSquared()));
}

void GameClient::handleObjectCollision(IObject* other, IObject* object, const Vec3& speed, const Vec3& contact,
                                       const Vec3& relativePosition, int32_t materialA, int32_t materialB) {
  handleCollision(other, object, speed, contact, relativePosition, materialA, materialB);
}

void GameClient::handleProjectileCollision(IObject* projectile, IObject* other, const Vec3& speed,
                                           const Vec3& contact, const Vec3& relativePosition, int32_t materialA,
                                           int32_t materialB) {
  handleCollision(projectile, other, speed, contact, relativePosition, materialA, materialB);
}

void GameClient::createExplosion(const Vec3& position, float radius, int32_t, float, int32_t, int32_t, int32_t,
                                 int32_t, float, IObject* source, float, bool, int32_t) {
  applyAreaDamage(AreaDamage{position, radius, source});
}

void GameClient::updateSoundListener(int32_t) {
  IObject* view = m_localPlayer ? m_localPlayer->getVehicle() : nullptr;
  if (!view || !g_soundListener) return;
  const tes2::Mat4& t = view->getTransform();
  g_soundListener->setListener(t.row(3), t.row(2), t.row(1));
}

}  // namespace orka::ks
