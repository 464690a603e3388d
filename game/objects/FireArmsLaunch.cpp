// How a shot of a fire arm becomes a flying projectile: the server's pool of
// networked projectiles, the tracer count, the barrel frames and the launch
// visuals (visible barrels and dummy projectiles).
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/OtherTreeFilter.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileServices.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;

namespace {

constexpr uint32_t c_fastSet = OFVisible;
constexpr uint32_t c_fastClear = OFVisible | OFInGrid;
constexpr float c_fastProjectile = 150.0f;

bool isControlObjectTemplate(IObjectTemplate* t) { return t && t->getClassId() == CLSID_PlayerControlObjectTemplate; }

ProjectileImpl* asProjectile(IObject* object) { return dynamic_cast<ProjectileImpl*>(object); }

IPhysicsNode* nodeOf(IObject* object) {
  return object ? static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
}

int32_t teamOf(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values ? values->getTeam() : 0;
}

constexpr float c_placeReach = 10000.0f;

// The nearest surface, an object's or the terrain's, on the line from the
// start along the unit direction within the placing reach.
bool surfaceOnLine(IObject* ownRoot, const Vec3& start, const Vec3& direction, Vec3& out) {
  const Vec3 segment = direction * c_placeReach;
  float best = c_placeReach * c_placeReach;
  bool found = false;
  Vec3 point, normal;
  if (g_objectManager) {
    // The placer's own body is no ground to lay a mine on.
    tes2::world::OtherTreeCollisionFilter collision(ownRoot);
    IObject* hit = nullptr;
    if (g_objectManager->findObjectOnLine(hit, point, normal, nullptr, start, segment, &collision) && hit &&
        (point - start).lengthSquared() < best) {
      best = (point - start).lengthSquared();
      out = point;
      found = true;
    }
  }
  auto* terrain = tes2::geom::gTerrain ? tes2::queryAs<tes2::geom::ICollisionGeometry>(
                                             tes2::geom::gTerrain, tes2::geom::IID_ICollisionGeometry)
                                       : nullptr;
  float slope = 0.0f, depth = 0.0f, distance = 0.0f;
  if (terrain && terrain->intersectLine(false, Mat4::identity(), start, segment, normal, point, slope, depth, distance,
                                        nullptr) &&
      (point - start).lengthSquared() < best) {
    out = point;
    found = true;
  }
  return found;
}

}  // namespace

void FireArmsImpl::createProjectilePool() {
  FireArmsTemplate* t = m_fireArmsTemplate;
  IObjectTemplate* projectile = m_projectileTemplate;
  if (!t || !projectile) return;
  if (isControlObjectTemplate(projectile)) {
    m_poolCount = m_poolNext = 0;
    return;
  }
  if (!isServer() || projectile->getNetworkableInfo().empty()) return;
  int32_t n = 0;
  const std::string& name = m_template->getName();
  if (t->magType == 2) {
    n = 1;
  } else if (name == "ExpPack" || name == "Landmine") {
    n = t->magSize * 2 + 1;
  } else {
    auto* pt = static_cast<ProjectileTemplate*>(projectile->queryTemplateInterface(CLSID_ProjectileTemplate));
    const tes2::RandomDistribution life = pt ? pt->timeToLive : tes2::RandomDistribution();
    if (life.kind == tes2::CRD_NONE || life.kind == tes2::CRD_UNIFORM) {
      const float seconds = life.kind == tes2::CRD_NONE ? life.first : life.second;
      n = static_cast<int32_t>(t->roundOfFire / t->reloadTime * seconds + 1.0f);
    } else {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Indefinitive timeToliveParam";
      // No bound to compute from: as many as the weapon holds.
      n = t->numOfMag > 0 ? t->numOfMag * t->magSize : t->magSize;
    }
    // An endless magazine holds magSize at a time.
    const int32_t held = t->numOfMag > 0 ? t->numOfMag * t->magSize : t->magSize;
    n = std::min(n, std::max(held, 0)) + 1;
  }
  if (n <= 0 || !g_game) return;
  const std::vector<IObject*> spawned = g_game->multiSpawn(projectile, n);
  if (spawned.empty()) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Failed to spawn projectile";
    return;
  }
  for (IObject* object : spawned) {
    if (static_cast<int32_t>(m_projectilePool.size()) == n) break;
    if (ProjectileImpl* p = asProjectile(object)) p->remove();
    m_projectilePool.push_back(object);
  }
  // Fewer than asked: the ring is as long as what came.
  m_poolCount = static_cast<int32_t>(m_projectilePool.size());
  m_poolNext = 0;
}

int32_t FireArmsImpl::drawTracerCount() {
  if (!m_fireArmsTemplate) return 0;
  const float value = m_fireArmsTemplate->tracerInterval.draw(tes2::sharedRandom());
  const int32_t n = barrelCount();
  return static_cast<int32_t>(n > 0 ? value * static_cast<float>(n) : value);
}

IObject* FireArmsImpl::takeProjectile(IObjectTemplate* projectileTemplate) {
  if (!projectileTemplate || isControlObjectTemplate(projectileTemplate)) return nullptr;
  if (m_tracerTemplate) {
    const int32_t c = m_tracerCounter;
    if (c > barrelCount()) {
      --m_tracerCounter;
    } else {
      projectileTemplate = m_tracerTemplate;
      if (c > 1)
        --m_tracerCounter;
      else
        m_tracerCounter = drawTracerCount();
    }
  }
  if (magazines().empty()) return nullptr;
  const bool fast = projectileTemplate != m_tracerTemplate && m_fireArmsTemplate->velocity > c_fastProjectile;
  if (projectileTemplate->getNetworkableInfo().empty()) {
    IObject* object = projectileTemplate->createObject();
    if (!object) return nullptr;
    if (fast) object->setFlags(c_fastSet, c_fastClear);
    object->start();
    if (ProjectileImpl* p = asProjectile(object)) p->launch();
    return object;
  }
  if (!isServer() || m_poolCount <= 0) return nullptr;
  IObject* object = m_projectilePool[m_poolNext];
  m_poolLast = m_poolNext;
  if (++m_poolNext >= m_poolCount) m_poolNext = 0;
  if (fast) object->setFlags(c_fastSet, c_fastClear);
  // The oldest shot still in flight is taken back and sent again.
  if (ProjectileImpl* p = asProjectile(object)) {
    p->remove();
    p->launch();
  }
  return object;
}

void FireArmsImpl::spawnProjectile(IPlayer* firer, const Mat4& fireTransform, int32_t barrel) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  IObject* root = getRootParent(this);
  IPhysicsNode* rootNode = nodeOf(root);
  const bool onBarrel = barrel >= 0 && barrel < barrelCount();

  LaunchInput in;
  in.fire = fireTransform;
  in.rotation = onBarrel ? &t->fireArmsRotations[barrel] : nullptr;
  in.offset = onBarrel ? t->fireArmsPositions[barrel] + t->projectilePosition : t->projectilePosition;
  in.velocity = t->velocity;
  in.strength = t->velocityDependentOnHeat ? m_heat : 1.0f;
  in.deviation = m_deviation;
  in.stepNumber = g_game ? g_game->getStepNumber() : 0;
  in.barrel = barrel;
  in.rotationalSpeed = t->rotationalSpeed;
  m_lastLaunch = computeLaunch(in, m_random);
  const Launch& launch = m_lastLaunch;

  if (!m_barrels.empty() && onBarrel && barrel < static_cast<int32_t>(m_barrels.size()))
    m_barrels[barrel]->handleEvent(c_eventShot, reinterpret_cast<intptr_t>(firer));
  if (!m_dummyProjectiles.empty()) {
    const int32_t index = barrel < 0 ? 0 : barrel;
    if (index < static_cast<int32_t>(m_dummyProjectiles.size()))
      m_dummyProjectiles[index]->setFlags(0, OFVisible);
  }

  if (isControlObjectTemplate(m_projectileTemplate)) {
    // Parachutes and ejection seats need the game's vehicle changes; the
    // firer keeps his place until the game root offers them.
    ready() = false;
    return;
  }

  IObject* projectile = nullptr;
  if (m_readyProjectile) {
    projectile = m_readyProjectile;
    removeChild(projectile);
    m_readyProjectile = nullptr;
  } else {
    projectile = takeProjectile(m_projectileTemplate);
  }
  if (projectile) {
    projectile->setTransform(launch.transform);
    ProjectileImpl* p = asProjectile(projectile);
    if (p && firer) {
      p->ownerPlayerId = firer->getId();
      p->ownerTeam = teamOf(firer);
      p->launchPosition = launch.transform.row(3);
      IObject* controlled = firer->getVehicle();
      IObject* vehicleRoot = getRootParent(controlled);
      IObjectTemplate* counted =
          (controlled && templateClassOf(controlled) == CLSID_KsSoldierTemplate) || !vehicleRoot
              ? m_template
              : vehicleRoot->getTemplate();
      p->firerTemplateId = counted ? counted->getId() : -1;
    }
    if (IPhysicsNode* node = nodeOf(projectile)) {
      Vec3 velocity = launch.velocity;
      if (t->addRootSpeed && rootNode) {
        velocity += rootNode->getVelocity();
        velocity.y -= (g_physicsSystem ? g_physicsSystem->getGravity() : 0.0f) * 2.0f / 30.0f;
      }
      node->setVelocity(velocity);
      node->setForce(Vec3());
      node->setAngularVelocity(launch.spin);
    } else {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
    }
    // Told only now: the launch itself cleared the owner the AI looks up.
    if (p) p->announceLaunch();
    // A guided shot follows this weapon's sight, steering in its own steps.
    if (p) p->guideBy(this);
    // The server's followed shot is the game's to track; a client's comes with its first update.
    if (p && p->getDamageType() == 3 && isServer() && tes2::world::g_game)
      tes2::world::g_game->addTrackedProjectile(projectile);
    // A trace view of the firing position follows the shot.
    if (tes2::world::IPlayerControlObject* control = tes2::world::nearestControlObject(getParent()))
      for (tes2::world::ICamera* camera : control->getCameras())
        if (camera) camera->setTargetObjectId(projectile->getId());
  }
  ready() = false;
}

void FireArmsImpl::placeProjectile(IPlayer* firer) {
  if (!isServer()) return;
  // One placed object a weapon: the one before goes off.
  if (m_placedProjectileId != -1 && g_objectManager) {
    IObject* before = g_objectManager->getObjectById(m_placedProjectileId);
    if (!before) before = g_objectManager->getNonCollisionObjectById(m_placedProjectileId);
    if (before && templateClassOf(before) == CLSID_ProjectileTemplate)
      if (ProjectileImpl* p = asProjectile(before)) p->finish();
  }
  // Without a surface under the aim nothing is placed: a projectile taken
  // first would lie live wherever its last flight left it.
  const Mat4 fire = shotTransform(firer);
  Vec3 hit;
  if (!surfaceOnLine(getRootParent(this), fire.row(3), fire.row(2), hit)) return;
  IObject* projectile = takeProjectile(m_projectileTemplate);
  if (!projectile) return;
  m_placedProjectileId = projectile->getId();
  projectile->setTransform(placedTransform(fire.row(3), hit));
  if (ProjectileImpl* p = asProjectile(projectile)) {
    p->ownerPlayerId = firer->getId();
    p->ownerTeam = teamOf(firer);
    p->launchPosition = hit;
    p->announceLaunch();
  }
}

void FireArmsImpl::retireProjectiles() {
  if (!m_projectileTemplate || m_projectileTemplate->getClassId() == CLSID_PlayerControlObjectTemplate) return;
  if (m_projectileTemplate->getNetworkableInfo().empty() || !isServer()) return;
  for (IObject* projectile : m_projectilePool)
    if (auto* p = dynamic_cast<ProjectileImpl*>(projectile)) p->finish();
}

void FireArmsImpl::createDummyProjectiles() {
  if (!m_visibleDummyProjectileTemplate || !m_dummyProjectiles.empty()) return;
  const int32_t n = barrelCount();
  for (int32_t i = 0; i < std::max(n, 1); ++i) {
    IObject* dummy = m_visibleDummyProjectileTemplate->createObject();
    if (!dummy) continue;
    m_dummyProjectiles.push_back(dummy);
    addChild(dummy);
    Mat4 placement;
    if (n > 0) placement.setRow(3, m_fireArmsTemplate->fireArmsPositions[i], 1.0f);
    dummy->setRelativeTransform(placement);
    dummy->start();
    dummy->setFlags(OFVisible, 0);
  }
}

void FireArmsImpl::createBarrels() {
  if (!m_visibleBarrelTemplate || !m_barrels.empty()) return;
  for (int32_t i = 0; i < barrelCount(); ++i) {
    IObject* barrel = m_visibleBarrelTemplate->createObject();
    if (!barrel) continue;
    m_barrels.push_back(barrel);
    addChild(barrel);
    Mat4 placement;
    placement.setRow(3, m_fireArmsTemplate->fireArmsPositions[i], 1.0f);
    barrel->setRelativeTransform(placement);
    barrel->start();
  }
}

}  // namespace orka::ks
