// Putting objects and players into the world: the server's object creation
// (announced to the connections), spawning a player at a point of his spawn
// group with his kit, and moving a living player to a new point.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkableSupport.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/Player.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/log/IEventLog.h"
#include "game/objects/Kit.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "game/spawn/KsSpawnPoint.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/IPlayerControlObjectTemplate.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {

constexpr const char* c_defaultSoldierTemplate = "USSoldier";
constexpr float c_blockRadiusSquared = 4.0f;
constexpr float c_spawnedTimer = -9999.0f;
constexpr int32_t c_vehicleTypeNotBlocking = 36;
constexpr float c_degrees = 57.29578f;

float clampedAcos(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)) * c_degrees; }
float clampedAsin(float x) { return std::asin(std::clamp(x, -1.0f, 1.0f)) * c_degrees; }

Vec3 normalised(Vec3 v) {
  v.normalize();
  return v;
}

// The spawn point's template settings, or null for another kind of point.
KsSpawnPoint* spawnPointTemplate(IObject* point) {
  return point ? dynamic_cast<KsSpawnPoint*>(point->getTemplate()) : nullptr;
}

}  // namespace

Vec3 GameServer::spawnRotation(const Mat4& m) {
  const Vec3 right = m.row(0);
  const Vec3 up = m.row(1);
  const Vec3 forward = m.row(2);
  const Vec3 b = normalised(cross(forward, Vec3{0.0f, 1.0f, 0.0f}));
  float bank = 180.0f - clampedAcos(dot(right, b));
  if (right.y < 0.0f) bank = -bank;
  const float pitch = -clampedAsin(forward.y);
  Vec3 h;
  float heading;
  if (std::fabs(forward.y) < 0.95f) {
    h = normalised(Vec3{forward.x, 0.0f, forward.z});
    heading = clampedAcos(h.z);
  } else {
    h = normalised(Vec3{up.x, 0.0f, up.z});
    heading = clampedAcos(h.z);
    if (pitch < 0.0f) heading += 180.0f;
  }
  if (h.x < 0.0f) heading = 360.0f - heading;
  if (heading > 180.0f) heading -= 360.0f;
  if (heading < -180.0f) heading += 360.0f;
  return Vec3{heading, pitch, bank};
}

bool GameServer::spawnBlocked(IObjectTemplate* objectTemplate, const Vec3& position) {
  auto* vehicle = queryAs<IPlayerControlObjectTemplate>(objectTemplate, IID_IPlayerControlObjectTemplate);
  if (!vehicle || !g_playerManager) return false;
  const int32_t category = vehicle->getVehicleCategory();
  const int32_t type = vehicle->getVehicleType();
  if (!(category == VCLand || (category == VCAir && type != c_vehicleTypeNotBlocking))) return false;
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    KsPlayer* human = asKsPlayer(player);
    if (!human || human->isBot() || !human->isAlive()) continue;
    IObject* controlled = human->getVehicle();
    if (!templateClassIs(controlled, CLSID_KsSoldierTemplate)) continue;
    const Vec3 d = controlled->getPosition() - position;
    if (dot(d, d) < c_blockRadiusSquared) return true;
  }
  return false;
}

IObject* GameServer::createServerObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation,
                                        bool onlyActive, int32_t owner) {
  if (!objectTemplate) return nullptr;
  if (spawnBlocked(objectTemplate, position)) return nullptr;
  if (!g_objectTemplateManager) return nullptr;
  g_objectTemplateManager->setActiveTemplate(objectTemplate);
  IObjectTemplate* active = g_objectTemplateManager->getActiveTemplate();
  IObject* object = active ? active->createObject() : nullptr;
  if (!object) return nullptr;

  const bool placed = position.x != 0.0f || position.y != 0.0f || position.z != 0.0f || rotation.x != 0.0f ||
                      rotation.y != 0.0f || rotation.z != 0.0f;
  if (placed) {
    object->setPosition(position);
    Mat4 transform = net::localTransform(object);
    const Vec3 translation = transform.row(3);
    transform = Mat4::identity();
    transform.rotateByAngles(rotation);
    transform.setRow(3, translation, 1.0f);
    net::setLocalTransform(object, transform);
  }
  object->setFlags(0, OFSaveable);
  object->start();

  if (net::Networkable* networkable = net::networkableOf(object)) {
    // A player's own objects take the even ids beside his player's odd one.
    const auto requested = owner > 0 && owner <= 256 ? static_cast<uint16_t>(2 * owner) : uint16_t{0};
    if (net::g_networkDescriptorManager) net::g_networkDescriptorManager->registerObject(object, requested);
    if (objectTemplate->getClassId() == CLSID_KitTemplate) {
      if (auto* kit = dynamic_cast<KitImpl*>(object)) kit->registerWeaponDescriptors();
    }
    const GECreateObject created(static_cast<uint32_t>(objectTemplate->getId()), networkable->getNetworkId(), placed,
                                 position, rotation);
    for (auto& [id, record] : m_connections) {
      if (onlyActive && !record.active) continue;
      if (net::GameEventManager* events = eventStreamOf(record)) events->sendEvent(created);
    }
  }
  if (g_objectManager) g_objectManager->markForGridUpdate(object);
  return object;
}

IObject* GameServer::spawnObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& angles) {
  return createServerObject(objectTemplate, position, angles, true, 0);
}

IObject* GameServer::createObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation) {
  return createServerObject(objectTemplate, position, rotation, true, 0);
}

bool GameServer::spawnGroupOpenTo(KsPlayer* player, bool humanOnly, ISpawnPoint*& point) {
  point = nullptr;
  KsSpawnPointManager* manager = getSpawnPointManager();
  const int32_t number = player->getSpawnGroup();
  SpawnGroup* group = manager && number > 0 ? manager->getGroup(static_cast<uint32_t>(number)) : nullptr;
  if (!group) return false;
  const bool isAi = player->isBot();
  if (!group->canSpawn(humanOnly ? false : isAi) || group->team != player->getTeam()) return false;
  point = group->getRandomSpawnPoint(isAi);
  if (!point) return false;
  // A group handed out by a control point is usable only while the team holds the point.
  if (!g_objectManager) return true;
  for (IObject* object : g_objectManager->getControlPoints()) {
    auto* pointTemplate = object ? dynamic_cast<ControlPointTemplate*>(object->getTemplate()) : nullptr;
    if (!pointTemplate || (pointTemplate->spawnGroupId != number && pointTemplate->secondSpawnGroupId != number))
      continue;
    auto* controlPoint = dynamic_cast<ControlPointImpl*>(object);
    if (!controlPoint || controlPoint->getOwner() != player->getTeam()) {
      point = nullptr;
      return false;
    }
  }
  return true;
}

void GameServer::placeOnSpawn(KsPlayer* player, IObject* object, IObject* spawnPoint, const Vec3& carrierVelocity) {
  KsSpawnPoint* settings = spawnPointTemplate(spawnPoint);
  if (!templateClassIs(object, CLSID_KsSoldierTemplate) || !settings) return;
  if (settings->spawnAsParaTroper) {
    if (IPhysicsNode* node = physicsNodeOf(object)) node->setVelocity(Vec3{0.0f, -3.0f, 0.0f});
    if (auto* soldier = dynamic_cast<KsSoldierImpl*>(object)) soldier->setParachuteOpen(true);
  } else if (settings->enterOnSpawn || (player->isBot() && settings->AIEnterOnSpawn)) {
    useRequest(player, true);
  } else {
    // Lifted clear of the ground (or the carrier's deck) and carried along.
    object->setPosition(object->getPosition() + Vec3{0.0f, 1.0f, 0.0f});
    if (IPhysicsNode* node = physicsNodeOf(object)) node->setVelocity(carrierVelocity);
  }
}

bool GameServer::spawnPlayer(IPlayer* basePlayer) {
  KsPlayer* player = asKsPlayer(basePlayer);
  if (!player) return false;
  if (!player->isBot() && getGameStatus() != GSPlaying) return false;
  const auto kickAt = static_cast<int32_t>(m_nrOfTKToKick);
  if (kickAt != 0 && player->getTeamKillKickCount() >= kickAt) {
    kickPlayer(player->getId());
    return false;
  }
  const int32_t team = player->getTeam();
  if (player->getSpawnGroup() == 0 || team == 0) return false;
  const int32_t mode = getGamePlayMode();
  if (mode == GPM_CONQUEST || mode == GPM_COOP || mode == GPM_OBJECTIVEMODE) {
    ScoreManager* scores = scoreManager();
    if (!scores || scores->getTeam(team).getTickets() < 1) return false;
  }

  std::string soldierName = getTeamSkin(team);
  if (soldierName.empty()) soldierName = c_defaultSoldierTemplate;
  player->setSoldierTemplateName(soldierName);

  ISpawnPoint* point = nullptr;
  if (!spawnGroupOpenTo(player, false, point)) {
    player->setSpawnGroup(0);
    return false;
  }
  auto* pointObject = dynamic_cast<IObject*>(point);
  IObjectTemplate* soldierTemplate =
      g_objectTemplateManager ? g_objectTemplateManager->findTemplate(soldierName) : nullptr;

  Vec3 position;
  Vec3 rotation;
  Vec3 carrierVelocity;
  if (getSpawnAtCameraPosition()) {
    KsPlayer* local = firstLocalPlayer();
    IObject* view = local ? local->getVehicle() : nullptr;
    if (!view) return false;
    position = view->getPosition();
    rotation = spawnRotation(view->getTransform());
  } else if (!pointObject) {
    ORKA_LOG(DTError) << "Failed to get position of spawnPoint";
  } else {
    position = pointObject->getPosition();
    rotation = spawnRotation(pointObject->getTransform());
    if (IPhysicsNode* node = physicsNodeOf(getRootParent(pointObject))) node->getVelocityAtPoint(carrierVelocity, position);
  }

  IObject* soldier = createServerObject(soldierTemplate, position, rotation, false, 0);
  if (!soldier) {
    ORKA_LOG(DTError) << "failed to spawn player";
    player->setSpawnGroup(0);
    return false;
  }
  soldier->setName(player->getName() + soldierName);
  enterVehicle(player, soldier, true, false);
  broadcastEvent(GEScoreMsg(Spawned, static_cast<uint8_t>(player->getId())), true);
  player->setAlive(true);
  if (g_eventLog) {
    g_eventLog->beginEvent("spawnEvent", player);
    g_eventLog->addIntParam("team", team);
    g_eventLog->endEvent();
  }

  // A missing kit leaves a bare soldier in the world; the caller hears "no".
  const auto kit = getKitTable().find((team << 8) + player->getKit());
  if (kit == getKitTable().end()) {
    // Said aloud: a bot spawned so is never handed to the AI and stands still.
    // A client picks its kit, and may pick a missing one at every spawn.
    if (std::string more; peerLogDue(m_peerLogs.missingKit, more))
      ORKA_LOG(DTError) << "No kit " << player->getKit() << " for team " << team << ": " << player->getName()
                        << " spawned without one" << more;
    return false;
  }
  IObjectTemplate* kitTemplate = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(kit->second) : nullptr;
  if (!kitTemplate) {
    ORKA_LOG(DTError) << "Unable to create the requested kit! " << kit->second;
    return false;
  }
  IObject* kitObject = createServerObject(kitTemplate, position, rotation, false, 0);
  if (!kitObject) {
    ORKA_LOG(DTError) << "Unable to create the requested kit!";
    return false;
  }
  pickUpItem(kitObject, player, soldier);

  player->setLastUseTime(c_spawnedTimer);
  player->setRespawnTime(c_spawnedTimer);
  placeOnSpawn(player, soldier, pointObject, carrierVelocity);
  player->setSpawnGroup(0);
  if (isAiLevel() && player->isBot() && g_aiMain) g_aiMain->botSpawned(player);
  if (!player->isBot()) {
    if (auto* camera = dynamic_cast<FreeCameraImpl*>(player->getCameraObject())) camera->enable(false, nullptr);
  }
  if (IArmor* armor = nearestArmor(soldier)) armor->setReferenceHeight(position.y);
  return true;
}

bool GameServer::spawnConnectionPlayer(int32_t connectionId) {
  ConnectionRecord* record = getClientRecord(connectionId);
  if (!record) return false;
  spawnPlayer(record->player);
  return true;
}

bool GameServer::respawnPlayer(IPlayer* basePlayer) {
  KsPlayer* player = asKsPlayer(basePlayer);
  if (!player) return false;
  ISpawnPoint* point = nullptr;
  if (!player->isAlive() || player->getSpawnGroup() == 0 || !spawnGroupOpenTo(player, true, point)) {
    player->setSpawnGroup(0);
    return false;
  }
  if (player->getVehicle() != player->getDefaultVehicle()) exitVehicle(player, false);
  auto* pointObject = dynamic_cast<IObject*>(point);
  player->setAlive(false);
  IObject* controlled = player->getVehicle();
  if (controlled && pointObject) {
    controlled->setPosition(pointObject->getPosition());
    Mat4 transform = Mat4::identity();
    transform.rotateByAngles(spawnRotation(pointObject->getTransform()));
    transform.setRow(3, net::localTransform(controlled).row(3), 1.0f);
    net::setLocalTransform(controlled, transform);
  }
  player->setLastUseTime(c_spawnedTimer);
  player->setSpawnGroup(0);
  KsSpawnPoint* settings = spawnPointTemplate(pointObject);
  if (templateClassIs(controlled, CLSID_KsSoldierTemplate) && settings) {
    if (settings->spawnAsParaTroper) {
      if (IPhysicsNode* node = physicsNodeOf(controlled)) node->setVelocity(Vec3{0.0f, -3.0f, 0.0f});
      if (auto* soldier = dynamic_cast<KsSoldierImpl*>(controlled)) soldier->setParachuteOpen(true);
    } else if (settings->enterOnSpawn || (player->isBot() && settings->AIEnterOnSpawn)) {
      useRequest(player, true);
    }
  }
  broadcastEvent(GEScoreMsg(Spawned, static_cast<uint8_t>(player->getId())), true);
  if (g_eventLog) {
    g_eventLog->beginEvent("reSpawnEvent", player);
    g_eventLog->addIntParam("team", player->getTeam());
    g_eventLog->endEvent();
  }
  player->setAlive(true);
  if (isAiLevel() && player->isBot() && g_aiMain) g_aiMain->botSpawned(player);
  return true;
}

}  // namespace orka::ks
