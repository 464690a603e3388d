// The vehicle root's half-second checks: abandoned vehicles made by a
// spawner, vehicles outside the world and the submarine's depth and oxygen.
#include <algorithm>
#include <vector>

#include "engine/geom/ITerrain.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/PlayerControlObject.h"
#include "game/objects/VehicleServices.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/ObjectSpawnerTemplate.h"
#include "game/templates/PlayerControlObjectTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Vec3;

namespace {

constexpr float c_checkInterval = 0.5f;

IPhysicsNode* physicsNodeOf(IObject* object) {
  return static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode));
}

IObject* findObject(int32_t id) {
  if (!g_objectManager || id == -1) return nullptr;
  for (const ObjectMap* map : {&g_objectManager->getCollisionObjectMap(), &g_objectManager->getNonCollisionObjectMap()}) {
    auto it = map->find(id);
    if (it != map->end()) return it->second;
  }
  return nullptr;
}

ObjectSpawnerTemplate* spawnerTemplateOf(IObject* spawner) {
  if (!spawner || templateClassOf(spawner) != CLSID_ObjectSpawnerTemplate) return nullptr;
  return static_cast<ObjectSpawnerTemplate*>(spawner->getTemplate()->queryTemplateInterface(CLSID_ObjectSpawnerTemplate));
}

void collectSoldiers(IObject* node, std::vector<IObject*>& soldiers) {
  if (templateClassOf(node) == CLSID_KsSoldierTemplate) soldiers.push_back(node);
  for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) collectSoldiers(child, soldiers);
}

}  // namespace

float PlayerControlObjectImpl::getDepth() {
  IPhysicsNode* node = physicsNodeOf(this);
  return node ? node->getWaterDepth() : 0.0f;
}

float PlayerControlObjectImpl::getMaxDepth() const {
  return m_pcoTemplate ? m_pcoTemplate->getSubmarineData().maxDepth : -1.0f;
}

void PlayerControlObjectImpl::getPeriscopeDepths(float& minDepth, float& maxDepth) const {
  minDepth = m_pcoTemplate ? m_pcoTemplate->getSubmarineData().periscopeMinDepth : 0.0f;
  maxDepth = m_pcoTemplate ? m_pcoTemplate->getSubmarineData().periscopeMaxDepth : 0.0f;
}

void PlayerControlObjectImpl::frameUpdate(float dt) {
  BundleImpl::frameUpdate(dt);
  if (getParent()) return;
  m_tickAccumulator += dt;
  if (m_tickAccumulator < c_checkInterval) return;
  const float t = m_tickAccumulator;
  if (isServer() && m_abandonTime != -1.0f) checkAbandoned(t);
  checkSubmarine(t);
  m_tickAccumulator = 0.0f;
}

bool PlayerControlObjectImpl::isAttended() {
  const Vec3 position = getPosition();
  IObject* spawner = findObject(m_spawnerId);
  if (ObjectSpawnerTemplate* spawnerTemplate = spawnerTemplateOf(spawner)) {
    const float reach = spawnerTemplate->distance;
    if ((spawner->getPosition() - position).lengthSquared() <= reach * reach) return true;
  }
  if (g_playerManager && g_vehicleSession) {
    const float radius = getRadius();
    for (IPlayer* player : g_playerManager->getPlayerList()) {
      if (!player || !g_vehicleSession->isInWorld(player)) continue;
      IObject* vehicle = player->getVehicle();
      if (!vehicle || templateClassOf(vehicle) != CLSID_KsSoldierTemplate) continue;
      if ((vehicle->getPosition() - position).lengthSquared() < radius * radius) return true;
    }
  }
  for (const auto& [id, position] : m_positions)
    if (position && position->isOccupied()) return true;
  return false;
}

void PlayerControlObjectImpl::checkAbandoned(float t) {
  if (isAttended()) {
    m_abandonTime = m_abandonReset;
    return;
  }
  if (m_abandonTime != 0.0f) {
    m_abandonTime -= t;
    if (m_abandonTime < 0.0f) m_abandonTime = 0.0f;
  }
  if (m_abandonTime == 0.0f) {
    ObjectSpawnerTemplate* spawnerTemplate = spawnerTemplateOf(findObject(m_spawnerId));
    damage(this, spawnerTemplate ? spawnerTemplate->damageWhenLost * t : t);
  }
  checkOutsideWorld(t);
}

void PlayerControlObjectImpl::checkOutsideWorld(float t) {
  if (!m_pcoTemplate) return;
  CombatArea area;
  const bool hasArea = g_vehicleSession && g_vehicleSession->getCombatArea(area);
  if (!hasArea) {
    area = {};
    if (tes2::geom::gTerrain) {
      area.extentX = tes2::geom::gTerrain->getWorldSizeX();
      area.extentZ = tes2::geom::gTerrain->getWorldSizeZ();
    }
  }
  const Vec3 p = getPosition();
  bool outside =
      p.x < area.x0 || p.z < area.z0 || p.x > area.x0 + area.extentX || p.z > area.z0 + area.extentZ;
  if (!outside && tes2::geom::gTerrain && g_vehicleSession) {
    const int32_t material = g_vehicleSession->getOutOfWorldMaterial();
    outside = material != -1 && tes2::geom::gTerrain->getMaterialIndex(p.x, p.z) == material;
  }
  if (outside) damage(this, m_pcoTemplate->damageForBeingOutSideWorld * t);
}

void PlayerControlObjectImpl::checkSubmarine(float t) {
  if (!m_pcoTemplate) return;
  const SubmarineData& sub = m_pcoTemplate->getSubmarineData();
  IPhysicsNode* node = physicsNodeOf(this);
  if (sub.maxDepth <= 0.0f || !node) return;
  const float depth = node->getWaterDepth();
  if (depth > sub.maxDepth && isServer()) damage(this, sub.maxDepthDamageRate * t, getPosition());
  if (depth <= sub.periscopeMaxDepth) {
    m_oxygen = std::min(1.0f, m_oxygen + t * sub.oxygenFillRate);
    return;
  }
  m_oxygen -= t * sub.oxygenUsageRate;
  if (m_oxygen >= 0.0f) return;
  m_oxygen = 0.0f;
  if (!isServer()) return;
  std::vector<IObject*> soldiers;
  collectSoldiers(this, soldiers);
  for (IObject* soldier : soldiers) damage(soldier, sub.oxygenDamageRate * t, soldier->getPosition());
}

}  // namespace orka::ks
