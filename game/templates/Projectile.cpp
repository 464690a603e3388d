#include "game/templates/Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/io/IoClock.h"
#include "engine/net/ObjectTree.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/IMaterialManager.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/LaunchMath.h"
#include "game/templates/ProjectileServices.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;

tes2::Hook<IAIProjectileListener*> g_aiProjectileListener{"g_aiProjectileListener"};
tes2::Hook<ISoldierProjectileHits*> g_soldierProjectileHits{"g_soldierProjectileHits"};
bool g_serverDedicated = false;

void setDedicatedTemplates(bool dedicated) { g_serverDedicated = dedicated; }

IObject* projectileShooterObject(IObject* object) {
  auto* projectile = dynamic_cast<ProjectileImpl*>(object);
  if (!projectile || projectile->ownerPlayerId < 0 || !g_playerManager) return nullptr;
  IPlayer* player = g_playerManager->getPlayerById(projectile->ownerPlayerId);
  return player ? player->getVehicle() : nullptr;
}

namespace {

constexpr int32_t c_waterMaterial = 1;
constexpr uint32_t c_noWorkPhase = 0x4;
constexpr float c_tracerStretch = 20.0f;
constexpr float c_fuseMinSpeedSquared = 6.25f;  // 2.5 m/s
constexpr float c_fuseMaxMass = 100000.0f;
constexpr float c_fuseMinMassInWater = 50000.0f;

IPhysicsNode* nodeOf(IObject* object) {
  return static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode));
}

bool isSoldier(IObject* object) { return object && templateClassOf(object) == CLSID_KsSoldierTemplate; }

// Nodes start from rest and responses forget their contacts, down the tree
// but not into player control objects.
void resetMotionRecursive(IObject* object) {
  if (IPhysicsNode* node = nodeOf(object)) node->resetMotion();
  if (auto* response = static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics)))
    response->resetContacts();
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    if (templateClassOf(child) != CLSID_PlayerControlObjectTemplate) resetMotionRecursive(child);
}

double gameTime() { return g_game ? g_game->getGameTime() : 0.0; }

}  // namespace

tes2::world::BlockPool& projectilePool() {
  static BlockPool pool(sizeof(Projectile), 1024);
  return pool;
}

void* ProjectileImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(projectilePool(), size);
}

void ProjectileImpl::operator delete(void* block) noexcept { projectilePool().free(block); }

ProjectileImpl::ProjectileImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  setFlags(OFDisabled, 0);
  ProjectileTemplate* t = projectileTemplate();
  if (!t) return;
  t->resolveNames();
  if (IPhysicsNode* node = nodeOf(this)) node->setGravityModifier(t->gravityModifier);
}

ProjectileTemplate* ProjectileImpl::projectileTemplate() const {
  return m_template ? static_cast<ProjectileTemplate*>(m_template->queryTemplateInterface(CLSID_ProjectileTemplate))
                    : nullptr;
}

int32_t ProjectileImpl::getDamageType() const {
  ProjectileTemplate* t = projectileTemplate();
  return t ? t->damageType : -1;
}

double ProjectileImpl::gameTimeSinceLaunch() const { return gameTime() - m_launchGameTime; }

void ProjectileImpl::start() {
  SimpleObjectImpl::start();
  // A placed networked projectile ignores events and updates until it is launched.
  if (hasNetworkable()) m_finished = true;
}

void ProjectileImpl::createNetworkable() { createNetworkableOfClass(CLSID_ProjectileNetworkable); }

void ProjectileImpl::launch() {
  if (m_started) return;
  ProjectileTemplate* t = projectileTemplate();
  if (!t) return;
  m_started = true;
  m_launchRealTime = static_cast<float>(tes2::io::getSystemTime());
  m_launchGameTime = gameTime();
  m_finished = m_exploded = m_stuck = false;
  ownerPlayerId = -1;
  m_guideId = -1;
  m_guideTemplate = nullptr;
  m_steered = 0.0f;
  m_startEffectId = -1;
  m_stuckTo = nullptr;
  if (t->invisible)
    setFlags(0, OFVisible | OFInGrid);
  else
    setFlags(OFInGrid, 0);
  setFlags(0, OFDisabled);
  resetMotionRecursive(this);
  if (ISoundObject* sound = getSoundObject()) sound->start();
  createStartEffect();
  const int32_t flight = m_projectileLaunchCount + 1;
  m_timeToLive = t->timeToLive.draw(tes2::sharedRandom());
  if (g_objectManager) g_objectManager->postMessage(this, c_timeToLiveOver, m_timeToLive, flight);
  if (t->tracerScaler > 0.0f) {
    if (IBase* geometry = getComponent(CIGeometry, CIGeometry)) {
      if (auto* scalable = tes2::queryAs<tes2::geom::IScalable>(geometry, tes2::geom::IID_IScalable))
        scalable->setScale({1.0f, 1.0f, 1.0f});
      setFlags(OFHasUpdate, 0);
    }
  }
  if (t->explodeNearEnemyDistance > 0.0f) setFlags(OFHasUpdate, 0);
  m_projectileLaunchCount = flight;
  if (t->addToProjectileList && g_objectManager) g_objectManager->addProjectile(this);
}

void ProjectileImpl::createStartEffect() {
  ProjectileTemplate* t = projectileTemplate();
  if (g_serverDedicated || !t->startEffect) return;
  IObject* effect = t->startEffect->createObject();
  if (!effect) return;
  m_startEffectId = effect->getId();
  addChild(effect);
  effect->start();
  effect->handleEvent(0, 0);
}

bool ProjectileImpl::guideBy(IObject* weapon) {
  ProjectileTemplate* t = projectileTemplate();
  if (!weapon || !t || t->damageType != 3 || !m_started || m_finished) return false;
  m_guideId = weapon->getId();
  m_guideTemplate = weapon->getTemplate();
  // The flight steers in its own steps: without the flag a guided shot
  // (no tracer, no fuse) is never updated.
  setFlags(OFHasUpdate, 0);
  return true;
}

void ProjectileImpl::steer(float tickTime) {
  if (m_stuck) return;
  // Any object by its id: the grid's lookup knows only gridded roots, and a
  // vehicle's weapon is a part of its tree.
  IObject* weapon = g_objectManager ? g_objectManager->findRegisteredObject(m_guideId) : nullptr;
  // Gone, or its id taken by another object since.
  if (!weapon || weapon->getTemplate() != m_guideTemplate) {
    m_guideId = -1;
    return;
  }
  IPhysicsNode* node = nodeOf(this);
  if (!node) return;
  // Some 86 degrees a second, and a point 30 units ahead on the line: a shot
  // 30 off the line closes on it within two seconds without swinging past
  // it (15 ahead, it swung 7 past).
  constexpr float c_turnRate = 1.5f;
  constexpr float c_lead = 30.0f;
  const Mat4& sight = weapon->getTransform();
  Vec3 direction = sight.row(2);
  if (direction.normalize() != tes2::c_mathOk) return;
  float turned = 0.0f;
  node->setVelocity(steerToSight(getPosition(), node->getVelocity(), sight.row(3), direction, c_lead,
                                 c_turnRate * std::max(tickTime, 0.0f), turned));
  m_steered += turned;
}

void ProjectileImpl::update(float tickTime, uint32_t phase) {
  if ((phase & c_noWorkPhase) || m_finished) return;
  ProjectileTemplate* t = projectileTemplate();
  if (!t) return;
  if (m_guideId != -1) steer(tickTime);
  if (t->tracerScaler > 0.0f) updateTracer();
  if (t->explodeNearEnemyDistance > 0.0f && gameTimeSinceLaunch() > t->proximityFusePrimer && proximityTriggered()) {
    m_finished = true;
    endWithExplosion();
  }
}

// The streak grows with the real time flown up to speed / tracerScaler; then the updates stop.
void ProjectileImpl::updateTracer() {
  IBase* geometry = getComponent(CIGeometry, CIGeometry);
  auto* scalable = tes2::queryAs<tes2::geom::IScalable>(geometry, tes2::geom::IID_IScalable);
  if (!scalable) return;
  IPhysicsNode* node = nodeOf(this);
  const float speed = node ? std::sqrt(node->getVelocity().lengthSquared()) : 0.0f;
  float length = static_cast<float>(tes2::io::getSystemTime() - m_launchRealTime) * speed * c_tracerStretch;
  const float cap = speed / projectileTemplate()->tracerScaler;
  if (length > cap) {
    length = cap;
    // A guided flight still steers.
    if (m_guideId == -1) setFlags(0, OFHasUpdate);
  }
  scalable->setScale({10.0f, 10.0f, length});
}

// Soldiers never trigger the fuse; out of water it wants a heavier, moving
// object within the radius, in water a very heavy one within the height.
bool ProjectileImpl::proximityTriggered() {
  if (!g_objectManager) return false;
  const float r = projectileTemplate()->explodeNearEnemyDistance;
  IPhysicsNode* own = nodeOf(this);
  const float ownMass = own ? own->getMass() : 0.0f;
  const float ownDepth = own ? own->getWaterDepth() : 0.0f;
  const Vec3 position = getPosition();
  ObjectList& list = g_objectManager->getScratchObjectList();
  ObjectFlagFilter roots(OFRoot);
  g_objectManager->getObjectsInSphere(position, r, list, &roots);
  for (IObject* candidate : list) {
    if (!candidate || !candidate->getComponent(CIArmor, CIArmor) || isSoldier(candidate)) continue;
    IPhysicsNode* node = nodeOf(candidate);
    if (!node) {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
      continue;
    }
    const float mass = node->getMass();
    const Vec3 offset = candidate->getPosition() - position;
    const bool triggers =
        ownDepth == 0.0f ? mass > ownMass && mass <= c_fuseMaxMass && offset.lengthSquared() <= r * r &&
                               node->getVelocity().lengthSquared() >= c_fuseMinSpeedSquared
                         : mass >= c_fuseMinMassInWater && std::fabs(offset.y) <= r;
    if (triggers) return true;
  }
  return false;
}

bool ProjectileImpl::handleCollision(IObject* other, const ObjectContact& contact) {
  if (m_finished) return true;
  ProjectileTemplate* t = projectileTemplate();
  if (!t) return true;
  if (!other && contact.otherMaterial == c_waterMaterial && !t->detonateOnWaterCollision) return false;
  const bool soldier = isSoldier(other);
  if (soldier && g_soldierProjectileHits && g_soldierProjectileHits->isDead(other)) return false;
  ObjectContact own = contact;
  if (t->material != -1) own.material = t->material;
  SimpleObjectImpl::handleCollision(other, own);
  if (other && t->isSticky && !m_stuck) {
    stickTo(other, contact);
  } else if ((other && t->dieAtObjectHit) || t->dieAfterColl || t->hasCollisionEffect) {
    if (!m_finished) remove();
  }
  if (soldier) {
    if (!t->noFFSound && g_soldierProjectileHits) g_soldierProjectileHits->hitByTeam(other, ownerTeam);
    return false;
  }
  return !(contact.otherMaterial == c_waterMaterial && !m_finished);
}

// Attached where it hit, in the other object's frame, without rotation.
void ProjectileImpl::stickTo(IObject* other, const ObjectContact& contact) {
  const Vec3 offset = getPosition() + contact.relativePosition - other->getPosition();
  const Mat4& frame = other->getTransform();
  const Vec3 local(tes2::dot(offset, frame.row(0)), tes2::dot(offset, frame.row(1)), tes2::dot(offset, frame.row(2)));
  setTemplateChildIndex(0);
  other->addChild(this);
  Mat4 placed = Mat4::identity();
  placed.setRow(3, local, 1.0f);
  setRelativeTransform(placed);
  if (tes2::net::hasUpdateGroup10(other)) tes2::net::setUpdateGroupRecursive(this, false);
  m_stuck = true;
  m_stuckTo = other;
}

void ProjectileImpl::handleEvent(int32_t event, intptr_t value) {
  // A message of an earlier flight is stale.
  if ((event == c_removeNow || event == c_timeToLiveOver) && value != m_projectileLaunchCount) return;
  if (event == c_removeNow) {
    remove();
    return;
  }
  if (m_finished || event != c_timeToLiveOver) return;
  if (projectileTemplate()->hasOnTimeEffect) {
    m_finished = true;
    endWithExplosion();
  } else {
    remove();
  }
}

void ProjectileImpl::finish() {
  if (m_finished) return;
  m_finished = true;
  endWithExplosion();
}

void ProjectileImpl::endWithExplosion() {
  m_exploded = true;
  explode();
  ProjectileTemplate* t = projectileTemplate();
  if (t->addToProjectileList && g_objectManager) g_objectManager->removeProjectile(this);
  // A networked one stays, inert, so its last state reaches the clients.
  if (hasNetworkable()) {
    if (g_objectManager) g_objectManager->postMessage(this, c_removeNow, c_networkedRemoveDelay, m_projectileLaunchCount);
  } else {
    remove();
  }
  tellListener();
}

void ProjectileImpl::explode() {
  ProjectileTemplate* t = projectileTemplate();
  IArmor* armor = findArmor();
  IObjectTemplate* effect = t->endEffect;
  if (t->useMMOnEndEffect && armor) {
    const int32_t defender = armor->isInWater() ? c_waterMaterial : armor->getContactMaterial();
    effect = g_materialManager ? g_materialManager->getEffectTemplate(static_cast<uint32_t>(t->material2),
                                                                      static_cast<uint32_t>(defender), 1.0f)
                               : nullptr;
  }
  const Vec3 position = getPosition();
  if (effect && g_game) g_game->createEffect(position, effect, Vec3(0.0f, 1.0f, 0.0f));
  if ((t->damageType == 1 || t->damageType == 4) && g_game) {
    const float damage = g_materialManager ? g_materialManager->getMaterialDamage(static_cast<uint32_t>(t->material2)) : 0.0f;
    g_game->createExplosion(position, t->radius, t->material2, damage, ownerPlayerId, 0, ownerTeam, firerTemplateId,
                            t->forceOnExplosion, this, t->yModOnExplosion, isWithinTeamKillTime(), 0);
  }
}

void ProjectileImpl::announceLaunch() {
  if (m_started && !m_finished && g_aiProjectileListener) g_aiProjectileListener->projectileLaunched(this);
}

void ProjectileImpl::tellListener() {
  if (g_aiProjectileListener) g_aiProjectileListener->projectileEnded(this);
}

void ProjectileImpl::remove() {
  if (!m_started) return;
  ProjectileTemplate* t = projectileTemplate();
  if (t->addToProjectileList && g_objectManager) g_objectManager->removeProjectile(this);
  setFlags(OFDisabled, 0);
  setFlags(0, OFInGrid | OFHasUpdate);
  m_finished = true;
  tellListener();
  if (!hasNetworkable()) {
    stop();
    return;
  }
  if (g_objectManager) g_objectManager->noteRemovedObject(this);
  if (t->damageType == 3 && g_game) g_game->removeTrackedProjectile(this);
  if (m_startEffectId != -1) {
    for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) {
      if (child->getId() != m_startEffectId) continue;
      child->stop();
      break;
    }
  }
  if (ISoundObject* sound = getSoundObject()) sound->stop();
  m_started = false;
  if (IArmor* armor = findArmor()) armor->clearRecentColliders();
}

void ProjectileImpl::stop() {
  ProjectileTemplate* t = projectileTemplate();
  if (t && t->addToProjectileList && g_objectManager) g_objectManager->removeProjectile(this);
  m_finished = true;
  SimpleObjectImpl::stop();
  if (t && t->damageType == 3 && g_game) g_game->removeTrackedProjectile(this);
}

float ProjectileImpl::getTimeLeft() { return static_cast<float>(m_timeToLive - gameTimeSinceLaunch()); }

float ProjectileImpl::getDamageAtPosition(int32_t material, const Vec3& position) {
  ProjectileTemplate* t = projectileTemplate();
  if (!t) return 0.0f;
  float base = 0.0f;
  if (t->materialEntry)
    base = t->materialEntry->damage;
  else if (g_materialManager)
    base = g_materialManager->getMaterialDamage(static_cast<uint32_t>(material));
  if (t->minDamage >= 1.0f || t->distToStartLoseDamage <= 0.0f) return base;
  const float d = std::sqrt((position - launchPosition).lengthSquared());
  if (d <= t->distToStartLoseDamage) return base;
  if (d > t->distToMinDamage) return base * t->minDamage;
  return base * (t->minDamage + (t->distToMinDamage - d) / (t->distToMinDamage - t->distToStartLoseDamage) *
                                    (1.0f - t->minDamage));
}

float ProjectileImpl::getForceOnExplosion() {
  ProjectileTemplate* t = projectileTemplate();
  return t ? t->forceOnExplosion : 0.0f;
}

bool ProjectileImpl::isWithinTeamKillTime() {
  ProjectileTemplate* t = projectileTemplate();
  if (!t || t->timeToRemoveTK == -1.0f) return true;
  return gameTimeSinceLaunch() < t->timeToRemoveTK;
}

}  // namespace orka::ks
