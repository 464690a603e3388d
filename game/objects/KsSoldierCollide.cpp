// The soldier's contacts: deadly surfaces, obstacles, the vehicle it just
// left, ladders, the ground normal, the moving object it stands on and the
// landing after an explosion throw. Also the state word its networkable
// carries and the small operations other subsystems call.
#include <algorithm>
#include <cmath>

#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/SmallBundleTemplates.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Vec3;

namespace {

constexpr int32_t c_deadlyKind = 99;
constexpr int32_t c_firstLadderKind = 192;
constexpr int32_t c_lastLadderKind = 195;
constexpr uint32_t c_ladderCollisionFlag = 0x4;
constexpr int32_t c_plainContactKind = 1;
constexpr float c_deadlyDamage = 1.0e10f;
constexpr float c_groundNormalY = 0.1f;
constexpr float c_landingNormalY = 0.3f;
constexpr float c_wallNormalY = 0.1f;
constexpr float c_restingSpeedSquared = 0.1f;
constexpr int32_t c_friendlyHitTrigger = 19;
constexpr int32_t c_notifyTrigger = 26;
constexpr double c_friendlyHitInterval = 3.0;
constexpr uint16_t c_recoilMask = 0x1F00;
constexpr int c_recoilShift = 8;
constexpr int32_t c_maxRecoilSteps = 31;

IGameServer* gameServer() { return g_game ? tes2::queryAs<IGameServer>(g_game, IID_IGameServer) : nullptr; }

IResponsePhysics* responseOf(IObject* object) {
  return object ? static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics)) : nullptr;
}

IPhysicsNode* nodeOf(IObject* object) {
  return object ? static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
}

// A networked object whose physics node moves by itself can carry a soldier.
bool canCarry(IObject* object) {
  if (!object || !object->getComponent(CINetworkable, CINetworkable)) return false;
  IPhysicsNode* node = nodeOf(object);
  return node && node->isMobile();
}

IObject* carrierOf(IObject* object) {
  if (canCarry(object)) return object;
  IObject* root = object ? getRootParent(object) : nullptr;
  return canCarry(root) ? root : nullptr;
}

void playTrigger(IObject* soldier, int32_t trigger) {
  if (g_soldierSound) g_soldierSound->playTrigger(soldier, trigger);
}

}  // namespace

bool KsSoldierImpl::handleCollision(IObject* other, const ObjectContact& contact) {
  const int32_t kind = contact.otherMaterial;
  if (kind == c_deadlyKind) {
    if (IGameServer* server = gameServer())
      server->applyDamage(this, c_deadlyDamage, -1, -1, -1, Vec3(), -1, false, true);
    return true;
  }
  // Ground under the feet: its material picks the footstep and landing sounds.
  if (soundPlayer && !inputFrozen && contact.normal.y > 0.65f) soundPlayer->playContact(kind);
  if (other && templateClassOf(other) == CLSID_ObstacleTemplate) {
    slowDownPending = true;
    other->handleEvent(0, 0);
    IGameServer* server = gameServer();
    auto* armor = static_cast<IArmor*>(getComponent(CIArmor, CIArmor));
    if (server && armor && !armor->isRecentCollider(other)) {
      // The armor remembers the obstacle, so a standing contact hurts once.
      armor->addRecentCollider(other);
      auto* obstacle = dynamic_cast<ObstacleTemplate*>(other->getTemplate());
      server->applyDamage(this, obstacle ? obstacle->damage : 0.0f, -1, -1, -1, getPosition(), -1, false, true);
    }
    return false;
  }
  if (other && vehicleLeft && (other == vehicleLeft || getRootParent(other) == vehicleLeft)) return true;

  if (!ladder && other && kind >= c_firstLadderKind && kind <= c_lastLadderKind) {
    IResponsePhysics* otherResponse = responseOf(other);
    if (otherResponse && (otherResponse->getCollisionFlags() & c_ladderCollisionFlag)) {
      ladder = other;
      ladderContact = kind;
    }
  }

  ObjectContact passed = contact;
  if (isParachuteOpen()) passed.relativePosition = Vec3();
  const bool result = BundleImpl::handleCollision(other, passed);
  if (other && templateClassOf(other) == CLSID_ProjectileTemplate) return false;

  IResponsePhysics* response = responseOf(this);
  if ((response && response->getContactCount() == 0.0f) || contact.normal.y > groundNormal.y) {
    groundNormal = contact.normal;
    useTerrainNormal = other == nullptr;
    if (response) response->setSoldierNormal(groundNormal);
  }
  if (groundNormal.y > c_groundNormalY && kind != c_plainContactKind) stateBits |= SSOnGround;
  updateSupport(other);
  landFromExplosion(contact);
  return result;
}

void KsSoldierImpl::updateSupport(IObject* other) {
  if (countdown > 0.0f) {
    support = this;
    return;
  }
  support = nullptr;
  if (groundNormal.y > c_groundNormalY && other) {
    support = carrierOf(other);
    // Something barely moving is ground, not a carrier.
    if (IPhysicsNode* node = nodeOf(support); node && node->getVelocity().lengthSquared() < c_restingSpeedSquared)
      support = nullptr;
  }
  if (!support && ladder && (lowerStateFlags() & AsmIsClimbing)) support = carrierOf(getRootParent(ladder));
}

void KsSoldierImpl::landFromExplosion(const ObjectContact& contact) {
  if (!m_soldierTemplate) return;
  const int32_t forwardThrow = m_soldierTemplate->resolved().movementStates[7];
  const int32_t backwardThrow = m_soldierTemplate->resolved().movementStates[8];
  const int32_t lower = bodyStates[c_lowerBody].currentState;
  if (lower < 0 || (lower != forwardThrow && lower != backwardThrow)) return;
  const bool forward = lower == forwardThrow;
  if (!dead) {
    if (m_player && m_player->isBot()) {
      if (forward)
        setStatesByName("Lb_ExplosionLandFrontSurvive", "Ub_ExplosionLandFrontSurvive");
      else
        setStatesByName("Lb_ExplosionLandBackSurvive", "Ub_ExplosionLandBackSurvive");
    } else {
      setStatesByName("Lb_Stand", "Ub_StandAim");
    }
    return;
  }
  const Vec3& normal = contact.normal;
  if (normal.y > c_landingNormalY) {
    if (forward)
      setStatesByName("Lb_ExplosionLandFront", "Ub_ExplosionLandFront");
    else
      setStatesByName("Lb_ExplosionLandBack", "Ub_ExplosionLandBack");
  } else if (std::fabs(normal.y) < c_wallNormalY) {
    const float facing = tes2::dot(getTransform().row(2), normal);
    if (facing > 0.0f && !forward)
      setStatesByName("Lb_ExplosionBounceBack", "Ub_ExplosionBounceBack");
    else if (facing <= 0.0f && forward)
      setStatesByName("Lb_ExplosionBounceFront", "Ub_ExplosionBounceFront");
  }
}

uint16_t KsSoldierImpl::captureStateWord() {
  IObject* item = activeItemObjectAsObject();
  if (!item) return stateBits;
  uint16_t word = stateBits;
  if (auto* arms = dynamic_cast<FireArmsImpl*>(item)) {
    word = static_cast<uint16_t>(arms->isZoomed() ? word | SSZoomed : word & ~SSZoomed);
    word = static_cast<uint16_t>(arms->getAltFireLock() ? word | SSAltFireLock : word & ~SSAltFireLock);
  }
  word &= static_cast<uint16_t>(~c_recoilMask);
  FireArmsTemplate* t = fireArmsTemplateOf(item);
  if (t && t->hasRecoilForce) {
    const int32_t steps = std::clamp(recoilSteps, 0, c_maxRecoilSteps);
    word |= static_cast<uint16_t>(steps << c_recoilShift);
  }
  return word;
}

void KsSoldierImpl::applyStateWord(uint16_t word) {
  // Opening and closing change the drag and the parachute child, not only the bit.
  setParachuteOpen((word & SSParachuteOpen) != 0);
  if (auto* arms = dynamic_cast<FireArmsImpl*>(activeItemObjectAsObject())) {
    const bool zoomed = (word & SSZoomed) != 0;
    if (arms->isZoomed() != zoomed) arms->setZoom(zoomed);
    // Setting the lock restarts its timer, so only a change is passed on.
    const bool locked = (word & SSAltFireLock) != 0;
    if (arms->getAltFireLock() != locked) arms->setAltFireLock(locked);
  }
  stateBits = word;
  recoilSteps = (word & c_recoilMask) >> c_recoilShift;
}

void KsSoldierImpl::noteExplosionPush() { lastExplosionTime = g_game ? g_game->getGameTime() : 0.0; }

void KsSoldierImpl::playFriendlyHit(int32_t hitTeam) {
  if (!m_player) return;
  const int32_t playerTeam = g_soldierSession ? g_soldierSession->getTeam(m_player) : team;
  if (playerTeam != hitTeam) return;
  const double now = g_game ? g_game->getGameTime() : 0.0;
  if (now - static_cast<double>(lastFriendlyHitTime) <= c_friendlyHitInterval) return;
  lastFriendlyHitTime = static_cast<float>(now);
  playTrigger(this, c_friendlyHitTrigger);
}

void KsSoldierImpl::playNotifySound() { playTrigger(this, c_notifyTrigger); }

// Outside a vehicle the lower body's trigger speaks when the upper body has none.
void KsSoldierImpl::playStateSound(float step) {
  if (!soundPlayer || !getSoundObject()) return;
  const bool inVehicle = getParent() != nullptr;
  int32_t trigger = bodyStates[c_upperBody].getSoundTrigger();
  if (!inVehicle && trigger == 0) trigger = bodyStates[c_lowerBody].getSoundTrigger();
  soundPlayer->play(step, this, trigger);
}

Vec3 KsSoldierImpl::getCameraPosition(int32_t forStance) {
  if (!m_soldierTemplate || forStance < 0 || forStance >= KsSoldierTemplate::c_stanceCount) return {};
  return m_soldierTemplate->poseCameraPos[forStance];
}

std::vector<Vec3> KsSoldierImpl::bodyPoints() {
  if (!m_soldierTemplate) return {};
  const Vec3 head = getCameraPosition(stance());
  return {head, head * 0.5f};
}

void KsSoldierImpl::setCameraShakeState(int32_t state) { setBodyState(c_cameraShakeBody, state); }

void KsSoldierImpl::setAnimationStateByIndex(int32_t index, int32_t, int32_t) {
  if (index == -1) {
    setBodyState(c_cameraShakeBody, -1);
    return;
  }
  if (!m_soldierTemplate || index < 0 || index > 3) return;
  const int32_t state = m_soldierTemplate->resolved().cameraShakes[index];
  if (state >= 0) setBodyState(c_cameraShakeBody, state);
}

}  // namespace orka::ks
