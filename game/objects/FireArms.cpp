#include "game/objects/FireArms.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/IItemHolder.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;

tes2::Hook<IWeaponSound*> g_weaponSound{"g_weaponSound"};
tes2::Hook<IWeaponView*> g_weaponView{"g_weaponView"};
tes2::Hook<IWeaponHolder*> g_weaponHolder{"g_weaponHolder"};

namespace {

constexpr uint32_t c_repeatedStep = 0x4;
constexpr float c_noFov = -1.0f;
// A zoom asked for while the holder cannot zoom.
constexpr float c_zoomRequest = 10000.0f;

bool isSoldier(IObject* object) { return object && templateClassOf(object) == CLSID_KsSoldierTemplate; }

IObjectTemplate* findTemplate(const std::string& name) {
  if (name.empty() || !g_objectTemplateManager) return nullptr;
  return g_objectTemplateManager->findTemplate(name);
}

// The weapon at the link's item index of the first controlling object above
// the weapon, when that object holds items and the item is a fire arm.
FireArmsImpl* linkedWeaponOf(FireArmsImpl& weapon, int32_t link) {
  for (IObject* up = weapon.getParent(); up; up = up->getParent()) {
    if (!tes2::queryAs<IPlayerControlObject>(up, IID_IPlayerControlObject)) continue;
    auto* holder = tes2::queryAs<IItemHolder>(up, IID_IItemHolder);
    IObject* item = holder ? holder->getItem(link) : nullptr;
    IObjectTemplate* t = item ? item->getTemplate() : nullptr;
    if (!t || (t->getClassId() != CLSID_FireArmsTemplate && t->getClassId() != CLSID_HandFireArmsTemplate))
      return nullptr;
    return dynamic_cast<FireArmsImpl*>(item);
  }
  return nullptr;
}

}  // namespace

tes2::world::BlockPool& fireArmsPool() {
  static BlockPool pool(sizeof(FireArms), 512);
  return pool;
}

void* FireArmsImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(fireArmsPool(), size);
}

void FireArmsImpl::operator delete(void* block) noexcept { fireArmsPool().free(block); }

FireArmsImpl::FireArmsImpl(IObjectTemplate* objectTemplate) : FireArmsBase(objectTemplate) {
  if (objectTemplate)
    m_fireArmsTemplate =
        static_cast<FireArmsTemplate*>(objectTemplate->queryTemplateInterface(CLSID_FireArmsTemplate));
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  m_magazines.clear();
  if (t->weaponLink != -1) {
    m_magazines.push_back(-1);
  } else if (t->numOfMag == -1) {
    m_magazines.push_back(t->magSize);
  } else {
    if (t->startUnloaded) m_magazines.push_back(0);
    m_magazines.insert(m_magazines.end(), static_cast<size_t>(std::max(t->numOfMag, 0)), t->magSize);
  }
  m_totalAmmo = getTotalAmmo();

  m_projectileTemplate = findTemplate(t->projectileTemplate);
  m_projectile2Template = findTemplate(t->projectile2Template);
  m_tracerTemplate = findTemplate(t->tracerTemplate);
  m_visibleDummyProjectileTemplate = findTemplate(t->visibleDummyProjectileTemplate);
  m_visibleBarrelTemplate = findTemplate(t->visibleBarrelTemplate);
  for (IObjectTemplate* used : {m_projectileTemplate, m_projectile2Template, m_tracerTemplate,
                                m_visibleBarrelTemplate, m_visibleDummyProjectileTemplate})
    if (used) used->precache();

  createProjectilePool();

  m_fireDelayTimer = t->fireDelay;
  if (getSoundObject() && g_weaponSound) g_weaponSound->resetPlayers(getSoundObject());
  m_fireSoundEnded = true;
  m_endSoundInterval = 1.0f;
  m_sinceEndSound = 0.0f;
  m_cycleTime = 1.0f / t->roundOfFire;
  updateDeviation(false);
  m_tracerCounter = drawTracerCount();
}

FireArmsImpl::~FireArmsImpl() {
  if (!m_projectilePool.empty() && isServer() && g_game)
    for (IObject* projectile : m_projectilePool) g_game->removeSpawnedObject(projectile);
}

FireArmsImpl* FireArmsImpl::getMagazineOwner() {
  if (m_magazineOwner) return m_magazineOwner;
  // Looked up on each use rather than kept: the linked weapon may go first.
  // A chain that loops ends after a bounded number of steps.
  constexpr int32_t c_maxLinkSteps = 8;
  FireArmsImpl* at = this;
  for (int32_t step = 0; step < c_maxLinkSteps; ++step) {
    const FireArmsTemplate* t = at->m_fireArmsTemplate;
    if (!t || t->weaponLink == -1) break;
    FireArmsImpl* next = linkedWeaponOf(*at, t->weaponLink);
    if (!next || next == at) break;
    at = next;
  }
  return at;
}

void FireArmsImpl::start() {
  FireArmsBase::start();
  createDummyProjectiles();
  createBarrels();
  // The AI's data of the weapon starts listening to its shots.
  if (auto* ai = static_cast<AIComponent*>(getComponent(CIAiWeapon, CIAiWeapon))) ai->objectStarted(this);
}

void FireArmsImpl::createNetworkable() {
  if (!m_template || m_template->getNetworkableInfo().empty()) return;
  if (!createNetworkableOfClass(CLSID_FireArmsNetworkable))
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Failed to create FireArmsNetworkable";
}

int32_t FireArmsImpl::barrelCount() const {
  return m_fireArmsTemplate ? static_cast<int32_t>(std::min(m_fireArmsTemplate->fireArmsPositions.size(),
                                                            m_fireArmsTemplate->fireArmsRotations.size()))
                            : 0;
}

int32_t FireArmsImpl::getTotalAmmo() {
  const int32_t* current = getCurrentMagazine();
  if (!m_fireArmsTemplate || m_fireArmsTemplate->numOfMag == -1 || (current && *current == -1)) return -1;
  return std::accumulate(magazines().begin(), magazines().end(), 0);
}

int32_t* FireArmsImpl::getCurrentMagazine() { return magazines().empty() ? nullptr : &magazines().front(); }

namespace {

// The camera is an object of the world: its world transform, when it has one.
bool cameraTransform(ICamera* camera, Mat4& out) {
  auto* object = tes2::queryAs<IObject>(camera, IID_IObject);
  if (!object) return false;
  out = object->getTransform();
  return true;
}

// A human firer's view shakes through the soldier it looks from: the one
// holding the camera or the one seated where it is.
void shakeCamera(IPlayer* firer, int32_t state) {
  ICamera* camera = firer->getCamera();
  auto* cameraObject = camera ? tes2::queryAs<IObject>(camera, IID_IObject) : nullptr;
  if (!cameraObject) return;
  KsSoldierImpl* soldier = soldierObjectOf(cameraObject->getParent());
  if (!soldier) {
    IPlayerControlObject* control = nearestControlObject(cameraObject);
    soldier = control ? soldierObjectOf(control->getOccupant()) : nullptr;
  }
  if (soldier) soldier->setCameraShakeState(state);
}

IPlayerControlObject* controlObjectAbove(IObject* object) {
  for (IObject* up = object->getParent(); up; up = up->getParent())
    if (auto* pco = tes2::queryAs<IPlayerControlObject>(up, IID_IPlayerControlObject)) return pco;
  return nullptr;
}

}  // namespace

Mat4 FireArmsImpl::getFireTransform() {
  Mat4 out;
  if (m_fireArmsTemplate && m_fireArmsTemplate->fireInCameraDof) {
    IPlayerControlObject* pco = controlObjectAbove(this);
    IPlayer* player = pco ? pco->getPlayer() : nullptr;
    if (player && cameraTransform(player->getCamera(), out)) return out;
  }
  return getTransform();
}

Mat4 FireArmsImpl::shotTransform(IPlayer* firer) {
  Mat4 out;
  if (!m_fireArmsTemplate->fireInCameraDof) return getTransform();
  if (firer) return cameraTransform(firer->getCamera(), out) ? out : getTransform();
  IPlayerControlObject* pco = controlObjectAbove(this);
  return pco && cameraTransform(pco->getCurrentCamera(), out) ? out : getTransform();
}

Vec3 FireArmsImpl::getBarrelOffset() {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return {};
  const int32_t n = barrelCount();
  if (n == 0) return t->projectilePosition;
  if (m_barrelIndex >= n) m_barrelIndex = 0;
  return t->fireArmsPositions[m_barrelIndex];
}

void FireArmsImpl::setAltFireLock(bool on) {
  m_altFireOnceLocked = on;
  m_altFireOnceTime = on ? m_clock : 0.0f;
}

bool FireArmsImpl::isIdle() {
  return reloadTimer() <= 0.0f && overheatTimer() <= 0.0f && (cycleTimer() <= 0.0f || cycleTimer() > m_cycleTime) &&
         !m_delayedShotPending;
}

// Hand fire arms add their secondary weapon's test.
bool FireArmsImpl::canFire() { return !m_altFireOnceLocked && isReadyToFire(); }

bool FireArmsImpl::isReadyToFire() {
  if (m_waitingForActivation || m_fireOnceLocked) return false;
  if (reloadTimer() > 0.0f || overheatTimer() > 0.0f) return false;
  if (!(cycleTimer() <= 0.0f || cycleTimer() >= m_cycleTime) || m_delayedShotPending) return false;
  const int32_t* current = getCurrentMagazine();
  return !current || *current >= 1 || *current == -1;
}

bool FireArmsImpl::canFireWithFireInput() {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t || t->inputFire != c_inputFire || m_waitingForActivation || m_fireOnceLocked) return false;
  if (reloadTimer() > 0.0f || overheatTimer() > 0.0f) return false;
  if (t->fireOnce && m_delayedShotPending && m_fireDelayTimer < t->fireDelay) return false;
  if (cycleTimer() == m_cycleTime) return true;
  if (!(cycleTimer() <= 0.0f || cycleTimer() >= m_cycleTime)) return false;
  const int32_t* current = getCurrentMagazine();
  return !current || *current >= 1 || *current == -1;
}

bool FireArmsImpl::isBusyFiring() {
  return m_delayedShotPending || (cycleTimer() > 0.0f && cycleTimer() <= m_cycleTime);
}

bool FireArmsImpl::isReloadJustStarted() {
  return m_fireArmsTemplate && reloadTimer() == m_fireArmsTemplate->reloadTime;
}

float FireArmsImpl::getChangeBlockTime() {
  if (!m_fireArmsTemplate || m_fireArmsTemplate->timeToNotAllowChange == -1.0f) return -1.0f;
  return m_cycleTime - m_fireArmsTemplate->timeToNotAllowChange;
}

bool FireArmsImpl::getHeatLimit() {
  return m_fireArmsTemplate && m_fireArmsTemplate->heatAddWhenFire > m_fireArmsTemplate->coolDownPerUpdate;
}

int32_t FireArmsImpl::getAmmoType() { return m_fireArmsTemplate ? m_fireArmsTemplate->ammoType : 0; }

void FireArmsImpl::updateDeviation(bool) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  m_fireDeviation = std::max(0.0f, m_fireDeviation - t->deviationDecay);
  m_deviation = t->minDeviation + m_fireDeviation + m_extraDeviation;
  m_extraDeviation = 0.0f;
}

void FireArmsImpl::setExtraDeviation(float value) {
  m_extraDeviation = value;
  updateDeviation(false);
}

IObject* FireArmsImpl::parentSoldier() {
  IObject* parent = getParent();
  return isSoldier(parent) ? parent : nullptr;
}

void FireArmsImpl::requestReload(IPlayer* requester, bool withRequester) {
  if (!withRequester) {
    if (IObject* soldier = parentSoldier())
      soldier->handleEvent(c_eventReload, 0);
    else
      handleEvent(c_eventReload, 0);
    return;
  }
  const auto data = reinterpret_cast<intptr_t>(requester);
  if (IObject* controlled = requester ? requester->getVehicle() : nullptr) {
    if (isSoldier(controlled))
      controlled->handleEvent(c_eventReload, data);
    else
      handleEvent(c_eventReload, data);
    return;
  }
  IObject* parent = getParent();
  if (isSoldier(parent))
    parent->handleEvent(c_eventReload, 0);
  else if (parent)
    handleEvent(c_eventReload, 0);
  else
    handleEvent(c_eventReload, data);
}

void FireArmsImpl::keepOnUpdateLists(float seconds) {
  if (!(getFlags() & OFHasUpdate)) setFlags(OFHasUpdate, 0);
  m_keepAliveTimer = seconds;
}

void FireArmsImpl::handleEvent(int32_t event, intptr_t value) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) {
    FireArmsBase::handleEvent(event, value);
    return;
  }
  auto* firer = reinterpret_cast<IPlayer*>(value);
  if (m_waitingForActivation && event != c_eventActivated) return;
  if (event == c_eventActivated && m_waitingForActivation) {
    m_waitingForActivation = false;
    m_altFireOnceLocked = t->altFireOnce;
    if (m_altFireOnceLocked) m_altFireOnceTime = m_clock;
    m_fireOnceLocked = t->fireOnce;
    if (m_fireOnceLocked) m_fireOnceTime = m_clock;
    keepOnUpdateLists(1.0f);
    const int32_t* current = getCurrentMagazine();
    if (t->autoReload && current && *current == 0) requestReload(firer, true);
    return;
  }
  if (event == c_eventFire) {
    m_fireOnceTime = m_clock;
    if (!m_fireOnceLocked && t->inputFire == c_inputFire && reloadTimer() <= 0.0f && overheatTimer() <= 0.0f) {
      if (t->velocityDependentOnHeat) m_heat = 1.0f;
      m_triggerHeld = m_shotThisStep = true;
      if (cycleTimer() <= 0.0f && !t->autoFire) fire(firer);
    }
  } else if (event == c_eventAltFire) {
    m_altFireOnceTime = m_clock;
    if (!m_altFireOnceLocked) {
      if (t->velocityDependentOnHeat) {
        m_triggerHeld = m_shotThisStep = true;
        m_pendingFirer = firer;
      } else {
        if (t->zoomFov > 0.0f) {
          if (m_savedFov > 0.0f) {
            setZoom(false);
          } else if (reloadTimer() <= 0.0f && overheatTimer() <= 0.0f &&
                     (t->unZoomBetweenFireTime == 0.0f ||
                      (t->unZoomBetweenFireTime > 0.0f && cycleTimer() <= 0.0f))) {
            setZoom(true);
          }
        }
        if (t->inputFire == c_inputAltFire && reloadTimer() <= 0.0f && overheatTimer() <= 0.0f) {
          m_triggerHeld = m_shotThisStep = true;
          if (cycleTimer() <= 0.0f && !t->autoFire) fire(firer);
        }
      }
    }
  } else if (event == c_eventReload) {
    if (t->inputReload == c_inputReload && reloadTimer() <= 0.0f && cycleTimer() <= 0.0f) {
      const int32_t* current = getCurrentMagazine();
      const bool notFull = !current || *current != t->magSize;
      if (notFull && (magazines().size() > 1 || t->numOfMag == -1) && getTotalAmmo() != 0)
        startReload();
      else if (!ready())
        startReload();
    }
  }
  if (event == c_eventFire || event == c_eventAltFire || event == c_eventReload) keepOnUpdateLists(15.0f);
  if (isIdle()) FireArmsBase::handleEvent(event, value);
}

void FireArmsImpl::fire(IPlayer* firer) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  m_triggerHeld = m_shotThisStep = false;
  if (m_heat >= 1.0f && !t->velocityDependentOnHeat) {
    if (overheatTimer() <= 0.0f) overheatTimer() = t->timeDelayOnOverHeat;
    return;
  }
  if (m_fireDelayTimer > 0.0f) {
    m_delayedShotPending = true;
    m_pendingFirer = firer;
    return;
  }
  m_pendingFirer = nullptr;
  m_fireDelayTimer = t->fireDelay;

  int32_t* current = getCurrentMagazine();
  if (ISoundObject* sound = getSoundObject(); sound && (!current || *current > 0 || *current == -1)) {
    if (g_weaponSound) {
      g_weaponSound->trigger(sound, 0, 0);
      g_weaponSound->trigger(sound, 0, 5);
    }
    m_sinceLastShot = 0.0f;
    m_shotThisStep = true;
    m_fireSoundEnded = false;
  }
  if (t->magType == 1) {
    if (current && *current >= 1) *current = std::max(0, *current - static_cast<int32_t>(t->roundOfFire));
    return;
  }
  if (t->magType == 2) {
    if (firer) placeProjectile(firer);
    return;
  }
  if (t->fireCameraShakeState > 0 && firer && !firer->testAttributes(c_isAi))
    shakeCamera(firer, t->fireCameraShakeState);
  if (!m_projectileTemplate) return;
  const Mat4 fireTransform = shotTransform(firer);

  if (current && *current <= 0 && *current != -1) {
    if (t->autoReload) requestReload(firer, true);
  } else {
    m_recoilTimer = t->recoilSpeed > 0.0f ? 3.14f / t->recoilSpeed : 0.0f;
    if (!m_spawnSuppressed) launchShot(firer, fireTransform);
    ++m_shotsFired;
    cycleTimer() = m_cycleTime;
    if (!t->asynchronyFire)
      for (IObject* child = getFirstChild(); child; child = child->getNextSibling())
        child->handleEvent(c_eventShot, reinterpret_cast<intptr_t>(firer));
    for (IFireListener* listener : m_fireListeners) listener->onFire(this);

    if (t->fireingForce > 0.0f) {
      IObject* root = getRootParent(this);
      if (auto* node = static_cast<IPhysicsNode*>(root->getComponent(CIPhysicsNode, IID_IPhysicsNode))) {
        node->wake();
        node->addForceAtPoint(getPosition(), getTransform().row(2) * -t->fireingForce);
      }
    }
    m_fireDeviation = std::min(m_fireDeviation + t->deviationPerShot, t->deviationMax);
    if (t->velocityDependentOnHeat)
      m_heat = 0.0f;
    else
      m_heat += t->heatAddWhenFire;
    if (t->hasRecoilForce) {
      IObject* root = getRootParent(this);
      if (isSoldier(root)) {
        if (g_weaponHolder) g_weaponHolder->startRecoil(root);
        m_shotTicks[m_shotTickIndex] = g_game ? g_game->getStepNumber() : 0;
        m_shotTickIndex = (m_shotTickIndex + 1) % 10;
      }
    }
  }
  m_hideTimer = t->hideDuringFireTime;
  if (m_hideTimer > 0.0f) {
    if (m_poolCount > 0) m_projectilePool[m_poolLast]->setFlags(OFVisible, 0);
    if (IObject* child = getFirstChild()) child->setFlags(OFDisabled, 0);
  }
}

void FireArmsImpl::launchShot(IPlayer* firer, const Mat4& fireTransform) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  // A client shows the server's networked projectiles; it launches none of its own.
  if (!isServer() && !m_projectileTemplate->getNetworkableInfo().empty() &&
      m_projectileTemplate->getClassId() != CLSID_PlayerControlObjectTemplate)
    return;
  const int32_t n = barrelCount();
  if (n == 0) {
    spawnProjectile(firer, fireTransform, -1);
  } else if (n == 1) {
    spawnProjectile(firer, fireTransform, 0);
  } else if (t->asynchronyFire) {
    if (m_barrelIndex >= n) m_barrelIndex = 0;
    spawnProjectile(firer, fireTransform, m_barrelIndex);
    ++m_barrelIndex;
  } else {
    int32_t firing = n;
    const int32_t* current = getCurrentMagazine();
    if (current && *current != -1 && *current < n && !t->blastAmmoCount) firing = std::max(0, *current);
    for (int32_t barrel = 0; barrel < firing; ++barrel) spawnProjectile(firer, fireTransform, barrel);
  }
}

int32_t FireArmsImpl::roundsPerCycle() const {
  const FireArmsTemplate* t = m_fireArmsTemplate;
  const int32_t n = barrelCount();
  return t && !t->asynchronyFire && n >= 2 && !t->blastAmmoCount ? n : 1;
}

int32_t FireArmsImpl::getRoundsInCycle() {
  // A cycle runs only after a shot that left; a charge weapon takes its
  // rounds at the shot itself.
  const int32_t* current = getCurrentMagazine();
  if (!m_fireArmsTemplate || m_fireArmsTemplate->magType == 1 || cycleTimer() <= 0.0f || !current || *current <= 0)
    return 0;
  return std::min(*current, roundsPerCycle());
}

void FireArmsImpl::completeRound() {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  ready() = true;
  const int32_t n = barrelCount();
  int32_t* current = getCurrentMagazine();
  if (current && *current > 0) {
    const int32_t taken = roundsPerCycle();
    *current = std::max(0, *current - taken);
    m_totalAmmo = std::max(0, m_totalAmmo - taken);
  }
  if (t->destroyVehicleWhenNoAmmo && m_totalAmmo == 0 && isServer()) {
    for (IObject* up = getRootParent(this); up; up = up->getParent()) {
      if (!tes2::queryAs<IPlayerControlObject>(up, IID_IPlayerControlObject)) continue;
      if (auto* server = tes2::queryAs<IGameServer>(g_game, IID_IGameServer))
        server->applyDamage(up, 1.0e10f, -1, -1, -1, Vec3(), -1, false, true);
      break;
    }
  }
  cycleTimer() = 0.0f;
  if (t->disableWhenFired) {
    for (IObject* dummy : m_dummyProjectiles) dummy->setFlags(OFDisabled, 0);
  } else if (n < 2) {
    for (IObject* dummy : m_dummyProjectiles) dummy->setFlags(OFVisible, 0);
  }
  if (t->velocityDependentOnHeat) {
    m_heat = 0.0f;
    m_triggerHeld = false;
  }
}

void FireArmsImpl::startReload() {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t || t->magSize == 0 || t->magType == 1) return;
  const int32_t* current = getCurrentMagazine();
  if (t->allowReloadOnEmptyClipOnly && current && *current > 0) return;
  reloadTimer() = t->reloadTime;
  if (ISoundObject* sound = getSoundObject(); sound && g_weaponSound) g_weaponSound->trigger(sound, 0, 1);
  if (t->hideDuringFireTime > 0.0f)
    if (IObject* child = getFirstChild()) child->setFlags(0, OFDisabled);
  if (isZoomed()) setZoom(false);
}

void FireArmsImpl::finishReload() {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  if (!ready()) {
    completeRound();
    return;
  }
  for (IObject* dummy : m_dummyProjectiles) {
    dummy->setFlags(OFVisible, 0);
    if (t->disableWhenFired) dummy->setFlags(0, OFDisabled);
  }
  if (t->magType == 1) return;
  if (t->numOfMag == -1) {
    if (int32_t* current = getCurrentMagazine()) *current = t->magSize;
  } else if (magazines().size() > 1) {
    // The rounds left in the magazine go with it.
    magazines().erase(magazines().begin());
  }
}

int32_t FireArmsImpl::addAmmo(int32_t rounds) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t || t->magSize == 0 || t->magSize == -1 || t->numOfMag == -1) return rounds;
  int32_t left = 0;
  if (rounds != 0) {
    if (t->numOfMag == 1) {
      if (magazines().empty()) magazines().push_back(0);
      const int32_t sum = magazines().front() + rounds;
      magazines().front() = std::min(sum, t->magSize);
      left = std::max(0, sum - t->magSize);
    } else if (static_cast<int32_t>(magazines().size()) < t->numOfMag) {
      m_partialRounds += rounds;
      while (static_cast<int32_t>(magazines().size()) < t->numOfMag && m_partialRounds >= t->magSize) {
        magazines().push_back(t->magSize);
        m_partialRounds -= t->magSize;
      }
      if (static_cast<int32_t>(magazines().size()) >= t->numOfMag) {
        left = m_partialRounds;
        m_partialRounds = 0;
      }
    } else {
      left = rounds;
    }
  }
  const int32_t* current = getCurrentMagazine();
  if (t->autoReload && reloadTimer() <= 0.0f && cycleTimer() <= 0.0f && current && *current == 0 &&
      magazines().size() > 1)
    requestReload(nullptr, false);
  onAmmoChanged();
  return left;
}

void FireArmsImpl::onAmmoChanged() {
  const int32_t total = getTotalAmmo();
  // Raising the count refreshes the holder's ammunition display on the
  // server; firing lowers it in completeRound.
  if (total > m_totalAmmo) m_totalAmmo = total;
}

void FireArmsImpl::setZoom(bool on) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t || t->zoomFov < 0.0f) return;
  IObject* soldier = parentSoldier();
  if (on) {
    if (m_savedFov == -1.0f) {
      if (soldier && g_weaponHolder && !g_weaponHolder->isFirstPerson(soldier)) {
        m_savedFov = c_zoomRequest;
      } else {
        if (t->useScope && g_weaponView) g_weaponView->showScope(true);
        m_savedFov = m_targetFov != c_noFov ? m_targetFov : (g_weaponView ? g_weaponView->getFov() : 0.0f);
        m_targetFov = t->zoomFov;
        setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
        if (soldier && g_weaponHolder && t->soldierZoomFov > 0.0f)
          g_weaponHolder->setZoomView(soldier, t->soldierZoomFov, t->soldierZoomPosition);
      }
    }
  } else {
    if (m_savedFov > 0.0f && m_savedFov < c_zoomRequest) {
      if (g_weaponView) g_weaponView->showScope(false);
      if (!(getFlags() & OFDisabled)) {
        m_targetFov = m_savedFov;
        setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
      } else {
        if (g_weaponView) g_weaponView->setFov(m_savedFov);
        m_targetFov = c_noFov;
      }
      if (soldier && g_weaponHolder) g_weaponHolder->setZoomView(soldier, 1.0f, t->soldierCameraPosition);
    } else if (m_savedFov < 0.0f && m_targetFov != c_noFov) {
      m_savedFov = m_targetFov;
      if (g_weaponView) g_weaponView->setFov(m_targetFov);
      m_targetFov = c_noFov;
    }
    m_savedFov = -1.0f;
  }
  m_zoomed = m_savedFov >= 0.0f;
}

void FireArmsImpl::frameUpdate(float frameTime) {
  FireArmsBase::frameUpdate(frameTime);
  if (m_targetFov == c_noFov) {
    setFlags(0, OFWantsFrameUpdate);
    return;
  }
  if (!g_weaponView) return;
  const float fov = g_weaponView->getFov();
  const float stepSize = 5.0f * frameTime;
  const float next = fov < m_targetFov ? std::min(fov + stepSize, m_targetFov) : std::max(fov - stepSize, m_targetFov);
  if (std::fabs(next - m_targetFov) <= 0.001f) {
    g_weaponView->setFov(m_targetFov);
    m_targetFov = c_noFov;
  } else {
    g_weaponView->setFov(next);
  }
}

void FireArmsImpl::update(float tickTime, uint32_t updateFlags) {
  FireArmsBase::update(tickTime, updateFlags);
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (!t) return;
  const bool repeated = (updateFlags & c_repeatedStep) != 0;
  IObject* root = getRootParent(this);
  if (!ready() && cycleTimer() == 0.0f && isSoldier(root)) {
    m_waitingForActivation = false;
    root->handleEvent(c_eventReload, 0);
  }
  if (repeated && t->hasRecoilForce && g_game) {
    const int32_t stepNumber = g_game->getStepNumber();
    if (IObject* soldier = parentSoldier())
      for (int32_t tick : m_shotTicks)
        if (tick == stepNumber && g_weaponHolder) g_weaponHolder->startRecoil(soldier);
  }
  if (!repeated) {
    if (t->fireOnce) {
      if (m_clock == m_fireOnceTime) {
        m_fireOnceLocked = true;
      } else {
        if (m_fireOnceLocked && isZoomed() && t->unZoomBetweenFireTime > 0.0f) setZoom(false);
        m_fireOnceLocked = false;
      }
    }
    if (t->altFireOnce) m_altFireOnceLocked = m_clock == m_altFireOnceTime;
  }
  if (repeated) return;

  bool keepAlive = false;
  if (reloadTimer() > 0.0f) {
    reloadTimer() -= tickTime;
    const int32_t* current = getCurrentMagazine();
    if (!isServer() && g_game && current && *current == t->magSize) reloadTimer() = 0.0f;
    if (reloadTimer() <= 0.0f) finishReload();
    keepAlive = true;
  }
  if (cycleTimer() > 0.0f) {
    cycleTimer() -= tickTime;
    if (cycleTimer() <= 0.0f) completeRound();
  }
  if (overheatTimer() > 0.0f) overheatTimer() -= tickTime;
  m_clock += tickTime;

  if (t->autoReload && reloadTimer() <= 0.0f && cycleTimer() <= 0.0f && !magazines().empty() &&
      magazines().front() == 0)
    requestReload(nullptr, false);

  if (m_delayedShotPending && m_fireDelayTimer > 0.0f) {
    m_fireDelayTimer -= tickTime;
    if (m_fireDelayTimer <= 0.0f) {
      m_delayedShotPending = false;
      fire(m_pendingFirer);
    }
  }

  if (m_hideTimer > 0.0f) {
    m_hideTimer -= tickTime;
    if (m_poolCount > 0) {
      const uint32_t visible = OFVisible;
      m_projectilePool[m_poolLast]->setFlags(m_hideTimer > 0.0f ? 0u : visible, m_hideTimer > 0.0f ? visible : 0u);
    }
    if (m_hideTimer <= 0.0f) {
      m_hideTimer = 0.0f;
      if (IObject* child = getFirstChild()) child->setFlags(0, OFDisabled);
      const int32_t* current = getCurrentMagazine();
      if (t->fireDelay > 0.0f && current && *current == 1) {
        completeRound();
        if (IObject* soldier = parentSoldier(); soldier && g_weaponHolder) g_weaponHolder->chooseNextItem(soldier);
      }
    }
  }

  if (t->autoFire && reloadTimer() <= 0.0f && overheatTimer() <= 0.0f) {
    if (cycleTimer() <= 0.0f) fire(nullptr);
    m_triggerHeld = m_shotThisStep = true;
    m_fireSoundEnded = false;
  }

  if (t->magType == 1 && !magazines().empty()) {
    const int32_t grown = magazines().front() + static_cast<int32_t>(t->reloadTime);
    if (grown <= t->magSize) keepAlive = true;
    magazines().front() = std::min(grown, t->magSize);
  }

  kickStep(tickTime);

  if (t->velocityDependentOnHeat) {
    if (!m_delayedShotPending && cycleTimer() <= 0.0f && reloadTimer() <= 0.0f) {
      if (!m_triggerHeld && m_heat > 0.01f) {
        fire(m_pendingFirer);
        if (isSoldier(root) && g_weaponHolder) g_weaponHolder->playFireAnimation(root);
      } else if (m_triggerHeld) {
        m_heat = std::min(1.0f, m_heat + t->heatAddWhenFire);
        m_triggerHeld = false;
      }
    }
  } else if (cycleTimer() <= 0.0f && overheatTimer() <= 0.0f) {
    m_heat = std::max(0.0f, m_heat - t->coolDownPerUpdate);
  }

  soundStep(tickTime);

  if (!keepAlive) {
    m_keepAliveTimer -= tickTime;
    if (m_keepAliveTimer <= 0.0f) setFlags(0, OFHasUpdate | OFWantsFrameUpdate);
  }
}

void FireArmsImpl::kickStep(float tickTime) {
  FireArmsTemplate* t = m_fireArmsTemplate;
  if (t->recoilSpeed <= 0.0f) {
    m_recoilTimer = 0.0f;
    return;
  }
  Mat4 relative = getRelativeTransform();
  if (m_recoilRestPending) {
    m_recoilRest = relative.row(3);
    m_recoilRestPending = false;
  }
  if (m_recoilTimer > 0.0f) {
    const float a = std::clamp(m_recoilTimer * t->recoilSpeed, -1000.0f, 1000.0f);
    relative.setRow(3, m_recoilRest + relative.row(2) * (t->recoilSize * 0.05f * -0.5f * std::sin(a)), 1.0f);
    setRelativeTransform(relative);
    m_recoilClock += tickTime;
    m_recoilTimer -= tickTime;
  }
  if (m_recoilTimer <= 0.0f && relative.row(3) != m_recoilRest) {
    relative.setRow(3, m_recoilRest, 1.0f);
    setRelativeTransform(relative);
  }
}

void FireArmsImpl::soundStep(float tickTime) {
  ISoundObject* sound = getSoundObject();
  if (!sound) return;
  const float sinceLastShot = m_sinceLastShot;
  m_sinceLastShot += tickTime;
  m_sinceEndSound += tickTime;
  const float frequency = g_weaponSound ? g_weaponSound->updateFrequency() : 0.0f;
  if (frequency > 0.0f && sinceLastShot > 1.0f / frequency) {
    const int32_t* current = getCurrentMagazine();
    if ((!m_shotThisStep || !current || *current == 0) && !m_fireSoundEnded) {
      if (g_weaponSound) {
        g_weaponSound->stopTrigger(sound, 0, 5);
        g_weaponSound->trigger(sound, 0, 2);
        g_weaponSound->trigger(sound, 0, 3);
        if (m_sinceEndSound > m_endSoundInterval) {
          g_weaponSound->trigger(sound, 0, 4);
          m_sinceEndSound = 0.0f;
          m_endSoundInterval = 0.5f + static_cast<float>(std::rand() % 32768) / 32767.0f;
        }
      }
      m_fireSoundEnded = true;
    }
    m_shotThisStep = false;
  }
  sound->setAttachedToListener(isAttachedToLocalListener());
}

tes2::world::IObject* FireArmsTemplate::createObject() { return new FireArms(this); }

}  // namespace orka::ks
