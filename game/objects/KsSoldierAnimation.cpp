// The soldier's four animation states: state changes, stance, the per-frame
// update, skeleton posing, hit and death reactions, explosion pushes, the
// vehicle pose and the first-person easing.
#include <algorithm>
#include <cmath>

#include "engine/geom/AnimationStateMachine.h"
#include "engine/world/Camera.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonCollisionMesh.h"
#include "engine/world/IGame.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/IItem.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/IAnimatedBundle.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/ProjectileServices.h"
#include "game/templates/SoldierSettings.h"
#include "game/templates/TemplateSkeleton.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;

tes2::Hook<ISoldierSound*> g_soldierSound{"g_soldierSound"};

FireArmsTemplate* fireArmsTemplateOf(IObject* object) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<FireArmsTemplate*>(t->queryTemplateInterface(CLSID_FireArmsTemplate)) : nullptr;
}

namespace {

constexpr int32_t c_triggerHit = 19;
constexpr int32_t c_triggerHealed = 22;
constexpr float c_explosionSpeedSquared = 64.0f;
// The sampling levels: every bone near the camera; far off only the bones
// down to depth 4, unblended between keys.
constexpr int c_fullSkeletonLevel = -1;
constexpr int c_reducedSkeletonLevel = 65540;
constexpr int c_firstPersonLowerSlot = 58;
constexpr float c_farCameraDistance = 100.0f;
constexpr int32_t c_firstPersonCameraMode = 3;

void playTrigger(IObject* soldier, int32_t trigger) {
  if (g_soldierSound) g_soldierSound->playTrigger(soldier, trigger);
}

// Hits and heals are paced by the soldier-sound player where the soldier has one.
void playBodySound(KsSoldierImpl& soldier, ISoldierSoundPlayer* player, int32_t trigger) {
  if (player) player->play(0.0f, &soldier, trigger);
  else playTrigger(&soldier, trigger);
}

std::string itemTemplateName(IItem* item) {
  IObject* object = objectOfItem(item);
  return object && object->getTemplate() ? object->getTemplate()->getName() : std::string();
}

IAnimatedBundle* animationOf(IObject* object) {
  return object ? static_cast<IAnimatedBundle*>(object->queryInterface(IID_IAnimatedBundle)) : nullptr;
}

IAnimatedBundle* animationOf(IItem* item) { return animationOf(objectOfItem(item)); }

// Turns the skeleton's z-up into the world's y-up, lifted by the character height.
Mat4 skeletonRoot(float characterHeight) {
  Mat4 root;
  root.makeRotationX(-90.0f);
  root.setRow(3, {0.0f, characterHeight, 0.0f}, 1.0f);
  return root;
}

}  // namespace

int32_t KsSoldierImpl::stateIndex(const std::string& name) const {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  return machine ? machine->findStateIndex(name) : -1;
}

uint32_t KsSoldierImpl::lowerStateFlags() { return bodyStates[c_lowerBody].getStateFlags(); }

int32_t KsSoldierImpl::stance() {
  const uint32_t flags = lowerStateFlags();
  if (flags & AsmIsCrouching) return 1;
  if (flags & AsmIsLying) return 2;
  return 0;
}

void KsSoldierImpl::setBodyState(int32_t body, int32_t state) {
  if (body < 0 || body > c_handSignBody) return;
  bodyStates[body].setState(state);
  if (body == c_lowerBody) lowerState = state;
  if (body != c_upperBody) return;
  upperState = state;
  // An upper state without an item state stops the item's own animation.
  if (bodyStates[c_upperBody].getLinkedState(1) < 0) {
    const int32_t stop = stateIndex("StopDummyState");
    IAnimatedBundle* animation = animationOf(activeItemObject());
    if (animation && stop >= 0) animation->setAnimationState(stop);
  }
}

void KsSoldierImpl::setFaceState(int32_t state, bool allBindings) {
  for (const SoldierBoneChild& child : m_boneChildren) {
    IAnimatedBundle* animation = animationOf(child.object);
    if (!animation) continue;
    animation->setAnimationState(state);
    if (!allBindings) return;
  }
}

void KsSoldierImpl::setAnimationState(int32_t body, const std::string& name, bool force) {
  if (body != c_lowerBody && body != c_upperBody) return;
  const int32_t state = stateIndex(name);
  if (state < 0) return;
  if (force || bodyStates[body].currentState != state) setAnimationStateById(body, state);
}

void KsSoldierImpl::setAnimationStateById(int32_t body, int32_t state) {
  if (body != c_lowerBody && body != c_upperBody) return;
  const bool wasClimbing = (lowerStateFlags() & AsmIsClimbing) != 0;
  setBodyState(body, state);
  const bool climbing = (lowerStateFlags() & AsmIsClimbing) != 0;
  if (climbing && !wasClimbing) startClimbing();
  if (!climbing && wasClimbing) endClimbing();
}

void KsSoldierImpl::setStatesByName(const char* lower, const char* upper) {
  if (lower) {
    const int32_t state = stateIndex(lower);
    if (state >= 0) setBodyState(c_lowerBody, state);
  }
  if (upper) {
    const int32_t state = stateIndex(upper);
    if (state >= 0) setBodyState(c_upperBody, state);
  }
}

void KsSoldierImpl::resetFace() {
  if (!m_soldierTemplate) return;
  bodyStates[c_lowerBody].reset(m_soldierTemplate->defaultAnimationStates[0]);
  bodyStates[c_upperBody].reset(m_soldierTemplate->defaultAnimationStates[1]);
  lowerState = bodyStates[c_lowerBody].currentState;
  upperState = bodyStates[c_upperBody].currentState;
  const int32_t faceLook = stateIndex("FaceLook");
  if (speechQueue.empty() && faceLook >= 0) setFaceState(faceLook, false);
}

void KsSoldierImpl::updateSpeech(float step) {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  if (!speechQueue.empty()) {
    speechTimer -= step;
    if (speechTimer > 0.0f) return;
    const auto symbol = static_cast<unsigned char>(speechQueue.front());
    speechQueue.erase(speechQueue.begin());
    const int32_t state = machine ? machine->getSpeakConnectionState(symbol) : -1;
    if (state >= 0) {
      setFaceState(state, true);
      speechTimer = 0.1f;
    }
    if (speechQueue.empty()) speechTimer = 0.5f;
    return;
  }
  if (speechTimer <= 0.0f) return;
  speechTimer -= step;
  const int32_t faceLook = stateIndex("FaceLook");
  if (speechTimer <= 0.0f && faceLook >= 0) setFaceState(faceLook, false);
}

void KsSoldierImpl::chooseDieStates(bool fromBehind, bool headHit) {
  const auto pick = [fromBehind](const char* front, const char* back) { return fromBehind ? back : front; };
  const char* lower = nullptr;
  const char* upper = nullptr;
  const int32_t parachuteFall = m_soldierTemplate ? m_soldierTemplate->resolved().movementStates[5] : -1;
  if (getParent()) {
    upper = "Ub_DieInVehicle";
  } else if (isParachuteOpen()) {
    lower = "Lb_ParachuteDie";
    upper = "Ub_ParachuteDie";
  } else if (lowerStateFlags() & AsmIsSwimming) {
    lower = "Lb_DieSwim";
    upper = "Ub_DieSwim";
  } else if (parachuteFall >= 0 && bodyStates[c_lowerBody].currentState == parachuteFall) {
    closeParachute();
    lower = "Lb_DieHitGround";
    upper = "Ub_DieHitGround";
  } else if (stance() == 1) {
    lower = pick("Lb_DieChestCrouch", "Lb_DieBackCrouch");
    upper = pick("Ub_DieChestCrouch", "Ub_DieBackCrouch");
  } else if (stance() == 2) {
    lower = "Lb_DieLie";
    upper = "Ub_DieLie";
  } else if (headHit) {
    lower = "Lb_DieHead";
    upper = "Ub_DieHead";
  } else if (((g_soldierRand ? g_soldierRand() : 0) & 3) == 0) {
    lower = "Lb_DieSlow";
    upper = "Ub_DieSlow";
  } else {
    lower = pick("Lb_DieChestStand", "Lb_DieBackStand");
    upper = pick("Ub_DieChestStand", "Ub_DieBackStand");
  }
  setStatesByName(lower, nullptr);
  if (upper) {
    const int32_t state = stateIndex(upper);
    IItem* item = activeItemObject();
    if (state >= 0 && !(m_firstPerson && item && !itemAllowsAnimationChange())) setBodyState(c_upperBody, state);
  }
}

void KsSoldierImpl::handleDamage(float amount) {
  if (dead) return;
  applyDamage(amount);
  onHitPointsChanged(amount);
}

void KsSoldierImpl::onHitPointsChanged(float amount) {
  if (dead) return;
  IArmor* armor = findArmor();
  if (!armor) return;
  if (amount <= 0.0f) {
    if (amount < 0.0f && armor->getHitPoints() == armor->getMaxHitPoints()) playBodySound(*this, soundPlayer.get(), c_triggerHealed);
    return;
  }
  bool fromBehind = false;
  bool headHit = false;
  // Without a collision mesh every hit is from the front and none on the head.
  if (auto* mesh = m_collisionMesh ? static_cast<tes2::geom::SkeletonCollisionGeometry*>(
                                         static_cast<tes2::geom::IGeometry*>(m_collisionMesh->queryInterface(
                                             tes2::geom::IID_ISkeletonCollisionGeometry)))
                                   : nullptr) {
    int32_t bone = -1;
    Vec3 direction = mesh->getLastHit(bone);
    direction.normalize();
    fromBehind = tes2::dot(direction, getTransform().row(2)) > 0.0f;
    headHit = m_soldierTemplate && bone >= 0 && bone == m_soldierTemplate->resolved().headBone;
  }
  if (ladder) {
    endClimbing();
    ladder = nullptr;
  }
  const SoldierResolvedIndexes* r = m_soldierTemplate ? &m_soldierTemplate->resolved() : nullptr;
  if (armor->isDestroyed()) {
    if (r && r->cameraShakes[3] >= 0) setBodyState(c_cameraShakeBody, r->cameraShakes[3]);
    if (IItem* item = activeItemObject()) item->deactivate();
    dead = true;
    chooseDieStates(fromBehind, headHit);
    return;
  }
  playBodySound(*this, soundPlayer.get(), c_triggerHit);
  if (r && r->cameraShakes[2] >= 0) setBodyState(c_cameraShakeBody, r->cameraShakes[2]);
  const int32_t lower = bodyStates[c_lowerBody].currentState;
  if (r && lower >= 0 && (lower == r->movementStates[7] || lower == r->movementStates[8])) return;
  const char* upper = nullptr;
  switch (stance()) {
    case 1: upper = fromBehind ? "Ub_HitBackCrouch" : "Ub_HitChestCrouch"; break;
    case 2: upper = "Ub_HitLie"; break;
    default: upper = fromBehind ? "Ub_HitBackStand" : "Ub_HitChestStand"; break;
  }
  const int32_t state = stateIndex(upper);
  IItem* item = activeItemObject();
  if (state >= 0 && !(m_firstPerson && item && !itemAllowsAnimationChange())) setBodyState(c_upperBody, state);
}

void KsSoldierImpl::explosionReaction(bool turn) {
  auto* node = physicsNode();
  if (!node || !m_soldierTemplate) return;
  const Vec3 velocity = node->getVelocity();
  if (velocity.lengthSquared() <= c_explosionSpeedSquared) return;
  const SoldierResolvedIndexes& r = m_soldierTemplate->resolved();
  const int32_t lower = bodyStates[c_lowerBody].currentState;
  if (lower >= 0 && (lower == r.movementStates[7] || lower == r.movementStates[8])) return;
  if (isParachuteOpen()) return;
  const bool forward = tes2::dot(velocity, getTransform().row(2)) > 0.0f;
  if (forward)
    setStatesByName("Lb_ExplosionForward", "Ub_ExplosionForward");
  else
    setStatesByName("Lb_ExplosionBackward", "Ub_ExplosionBackward");
  if (!turn) return;
  Vec3 along = forward ? velocity : velocity * -1.0f;
  along.normalize();
  Mat4 m = node->getTransform();
  Vec3 right = tes2::cross(m.row(1), along);
  if (right.lengthSquared() < 1e-8f) return;
  right.normalize();
  Vec3 up = tes2::cross(along, right);
  up.normalize();
  m.fromAxes(right, up, along);
  node->setTransform(m);
}

float KsSoldierImpl::hipTwistTargetFor(uint16_t bits) {
  const bool left = (bits & SSStrafeLeft) != 0;
  const bool right = (bits & SSStrafeRight) != 0;
  const bool forward = (bits & SSMovingForward) != 0;
  const bool backward = (bits & SSMovingBackward) != 0;
  const float sign = backward ? -1.0f : 1.0f;
  if (forward || backward) {
    if (left) return -0.4f * sign;
    if (right) return 0.5f * sign;
    return 0.0f;
  }
  if (left) return -0.8f;
  if (right) return 0.8f;
  return 0.0f;
}

void KsSoldierImpl::updateHandsMatrix(float step) {
  Mat4 shake;
  const bool shaking = bodyStates[c_cameraShakeBody].getCameraShake(shake, step, 1.0f);
  if (getParent()) {
    handsMatrix = shake;
    return;
  }
  Mat4 result = shake;
  Mat4 lower;
  if (g_cameraShakeFactor != 0.0f && bodyStates[c_lowerBody].getCameraShake(lower, step, g_cameraShakeFactor)) {
    if (shaking)
      result.multiply(lower, shake);
    else
      result = lower;
  }
  Mat4 upper;
  if (bodyStates[c_upperBody].getCameraShake(upper, step, 1.0f)) {
    Mat4 withUpper;
    withUpper.multiply(result, upper);
    result = withUpper;
  }
  handsMatrix = result;
}

void KsSoldierImpl::frameUpdate(float step) {
  if (m_firstPerson) updateHandsMatrix(step);
  if (getFlags() & OFDisabled) return;
  updateSpeech(step);
  int32_t stanceDefault = 0;
  if (m_soldierTemplate) stanceDefault = m_soldierTemplate->resolved().upperDefaults[stance()];
  if (savedUpperDefaultState >= 0 || !activeKitParts.empty()) {
    const std::string name = kitPartUpperState(lowerStateFlags());
    const int32_t state = name.empty() ? -1 : stateIndex(name);
    if (state >= 0) {
      if (savedUpperDefaultState < 0) savedUpperDefaultState = stanceDefault;
      stanceDefault = state;
    } else if (savedUpperDefaultState >= 0) {
      stanceDefault = savedUpperDefaultState;
      savedUpperDefaultState = -1;
    }
  }
  bodyStates[c_upperBody].defaultState = stanceDefault;
  if (!(m_firstPerson && (getFlags() & OFVisible))) {
    const std::string itemName = itemTemplateName(activeItemObject());
    const int previousUpper = bodyStates[c_upperBody].currentState;
    // A looping upper state starts in step with the legs.
    bodyStates[c_lowerBody].update(step, m_firstPerson ? c_firstPersonLowerSlot : 0, itemName);
    bodyStates[c_upperBody].restartPosition = bodyStates[c_lowerBody].playPosition;
    bodyStates[c_upperBody].update(step, m_firstPerson ? 1 : 0, itemName);
    // The face follows a face state linked from either body.
    int32_t face = bodyStates[c_lowerBody].getLinkedState(0);
    if (face < 0) face = bodyStates[c_upperBody].getLinkedState(0);
    if (face >= 0 && speechQueue.empty()) setFaceState(face, true);
    const int upper = bodyStates[c_upperBody].currentState;
    if (upper != previousUpper && itemStateOwner == previousUpper) itemStateOwner = -1;
    if (bodyStates[c_upperBody].getLinkedState(1) >= 0) itemStateOwner = upper;
    lowerState = bodyStates[c_lowerBody].currentState;
    upperState = upper;
  }
  updateChildVisibility();
  if (IItem* item = activeItemObject()) {
    if (lowerStateFlags() & AsmHideWeapon) {
      item->deactivate();
      if (m_firstPerson) setFlags(0, OFVisible);
    } else {
      item->activate();
      if (m_firstPerson) setFlags(OFVisible, 0);
    }
    auto* arms = dynamic_cast<FireArmsImpl*>(objectOfItem(item));
    FireArmsTemplate* t = arms ? fireArmsTemplateOf(arms) : nullptr;
    if (t && arms->isZoomed() && t->useScope) {
      if (m_firstPerson) {
        setFlags(0, OFVisible);
        arms->setFlags(0, OFVisible);
      }
    } else if (t && t->zoomFov > 0.0f && m_firstPerson) {
      setFlags(OFVisible, 0);
      arms->setFlags(OFVisible, 0);
    }
  }
  // A dedicated server draws no soldier: its hit skeleton is posed from the
  // drawn one when it is refreshed, and that posing computes the matrices anew.
  if (!getParent() && m_displaySkeleton && !g_serverDedicated) m_displaySkeleton->updateBoneMatrices(nullptr, -1);
}

void KsSoldierImpl::preDraw(float step, float distance) {
  if (m_firstPerson) {
    firstPersonOffset = firstPersonOffset + (firstPersonOffsetTarget - firstPersonOffset) * 0.25f;
  }
  if (firstPersonFov != firstPersonFovTarget) {
    if (std::fabs(firstPersonFov - firstPersonFovTarget) > 0.001f)
      firstPersonFov = 0.7f * firstPersonFov + 0.3f * firstPersonFovTarget;
    else
      firstPersonFov = firstPersonFovTarget;
    const float fov = m_firstPerson && m_soldierTemplate ? m_soldierTemplate->firstPersonFov * firstPersonFov : -1.0f;
    passFirstPersonValue(getFirstChild(), fov);
  }
  cameraDistance = distance > 0.0f ? distance : cameraDistance;
  poseSkeleton(step);
}

void KsSoldierImpl::poseSkeleton(float step) {
  hipTwistTarget = hipTwistTargetFor(stateBits);
  const float turn = 3.0f * step;
  if (hipTwist < hipTwistTarget)
    hipTwist = std::min(hipTwist + turn, hipTwistTarget);
  else if (hipTwist > hipTwistTarget)
    hipTwist = std::max(hipTwist - turn, hipTwistTarget);
  if (!m_displaySkeleton || !m_soldierTemplate) return;
  const bool lockLook = !m_firstPerson && (lowerStateFlags() & AsmLockFreeLook);
  float pitch = lockLook ? 0.0f : -lookPitch;
  const float yaw = lockLook ? 0.0f : -headYaw;
  const std::string itemName = itemTemplateName(activeItemObject());
  if (m_firstPerson) {
    bodyStates[c_lowerBody].update(step, c_firstPersonLowerSlot, itemName);
    bodyStates[c_upperBody].restartPosition = bodyStates[c_lowerBody].playPosition;
    bodyStates[c_upperBody].update(step, 1, itemName);
    lowerState = bodyStates[c_lowerBody].currentState;
    upperState = bodyStates[c_upperBody].currentState;
  }
  const bool reduced = !m_firstPerson && cameraDistance > c_farCameraDistance;
  const int level = reduced ? c_reducedSkeletonLevel : c_fullSkeletonLevel;
  if (!m_firstPerson) bodyStates[c_lowerBody].applyToSkeleton(*m_displaySkeleton, 0, level);
  bodyStates[c_upperBody].applyToSkeleton(*m_displaySkeleton, m_firstPerson ? 1 : 0, level);
  tes2::geom::AnimationState& signs = bodyStates[c_handSignBody];
  if (signs.currentState >= 0) {
    signs.update(step, 0, itemName);
    signs.applyToSkeleton(*m_displaySkeleton, 0, level);
  }
  const float height = m_soldierTemplate->characterHeight;
  if (m_firstPerson) {
    if (!getParent()) {
      ICamera* camera = currentCamera();
      auto* cameraObject = camera ? static_cast<IObject*>(camera->queryInterface(IID_IObject)) : nullptr;
      Mat4 view = cameraObject ? cameraObject->getRelativeTransform() : Mat4();
      Mat4 hands;
      hands.multiply(handsMatrix, view);
      const Vec3 offset = firstPersonOffset + m_soldierTemplate->center1pHands;
      hands.setRow(3, hands.row(3) + hands.row(0) * offset.x + hands.row(1) * offset.y + hands.row(2) * offset.z,
                   1.0f);
      Mat4 root;
      root.multiply(skeletonRoot(0.0f), hands);
      m_displaySkeleton->updateBoneMatrices(&root, -1);
    }
  } else if (reduced) {
    const Mat4 root = skeletonRoot(height);
    m_displaySkeleton->updateBoneMatrices(&root, c_reducedSkeletonLevel);
  } else {
    poseThirdPerson(pitch, yaw);
  }
  attachToBones(step);
}

void KsSoldierImpl::attachToBones(float step) {
  const int32_t boneCount = m_displaySkeleton->getBoneCount();
  const int32_t hand = m_soldierTemplate->resolved().rightHandBone;
  IObject* itemObject = objectOfItem(activeItemObject());
  if (itemObject && animationOf(itemObject) && hand >= 0 && hand < boneCount) {
    itemObject->setRelativeTransform(m_displaySkeleton->bone(hand).worldMatrix);
    itemObject->setFlags(0, OFWantsPreDraw);
    itemObject->preDraw(step, cameraDistance);
  }
  Mat4 turned;
  turned.makeAxisRotation({0.0f, 1.0f, 0.0f}, 180.0f);
  for (const SoldierBoneChild& child : m_boneChildren) {
    IObject* object = child.object;
    const uint32_t flags = object->getFlags();
    if (!(flags & OFVisible) || (flags & OFDisabled) || child.firstBone < 0 || child.firstBone >= boneCount) continue;
    object->setFlags(0, OFWantsPreDraw);
    IAnimatedBundle* animation = animationOf(object);
    if (child.boneCount > 0) {
      if (!animation) continue;
      const int32_t last = std::min(boneCount, child.firstBone + child.boneCount);
      for (int32_t bone = child.firstBone; bone < last; ++bone)
        animation->setBoneLocalTransform(bone - child.firstBone, m_displaySkeleton->bone(bone).worldMatrix);
      object->preDraw(step, cameraDistance);
    } else {
      Mat4 placed;
      placed.multiply(turned, m_displaySkeleton->bone(child.firstBone).worldMatrix);
      object->setRelativeTransform(placed);
      object->preDraw(step, cameraDistance);
      object->updateGeometryTransform();
    }
  }
}

void KsSoldierImpl::poseThirdPerson(float pitch, float yaw) {
  const float height = m_soldierTemplate->characterHeight;
  const float upperLimit = m_soldierTemplate->liePointUpDownAngle.x;
  const float lowerLimit = m_soldierTemplate->liePointUpDownAngle.y;
  if (stance() == 2)
    pitch = std::clamp(pitch, std::min(lowerLimit, upperLimit), std::max(lowerLimit, upperLimit));
  else
    pitch = std::clamp(pitch, -20.0f, 20.0f);
  const float yRotation = hipTwist != 0.0f ? -30.0f * hipTwist : yaw;
  const int32_t spine = m_soldierTemplate->resolved().spineBone;
  auto override = [this](int32_t bone, float aboutX, float aboutY) {
    if (bone < 0 || bone >= m_displaySkeleton->getBoneCount()) return;
    tes2::geom::Bone& b = m_displaySkeleton->bone(bone);
    Mat4 x, y;
    x.makeRotationX(aboutX);
    y.makeAxisRotation({0.0f, 1.0f, 0.0f}, aboutY);
    b.overrideMatrix.multiplyRotation(x, y);
    b.override = &b.overrideMatrix;
  };
  if (spine >= 0) {
    override(spine, pitch, yRotation);
    override(spine + 1, pitch, yRotation);
    override(spine + 2, pitch * 0.5f, yRotation);
    override(spine + 5, -swayPitch, -2.0f * swayYaw);
  }
  Mat4 root = skeletonRoot(height);
  if (hipTwist != 0.0f) {
    Mat4 twist, turned;
    twist.makeAxisRotation({0.0f, 1.0f, 0.0f}, 90.0f * hipTwist);
    turned.multiplyRotation(root, twist);
    root = turned;
  }
  m_displaySkeleton->updateBoneMatrices(&root, -1);
}

void KsSoldierImpl::resetPose(uint32_t flags, const std::string& lowerName, const std::string& upperName) {
  handsMatrix.setIdentity();
  if (lowerStateFlags() & AsmIsClimbing) endClimbing();
  closeParachute();
  // Steps, breath and the run's loops stop with the seat; the next trigger starts afresh.
  if (getSoundObject() && g_weaponSound) g_weaponSound->resetPlayers(getSoundObject());
  resetDisplaySkeleton();
  const int32_t upper = upperName.empty() ? -1 : stateIndex(upperName);
  setStatesByName(nullptr, upper >= 0 ? upperName.c_str() : "Ub_SitInVehicle");
  // A half-body seat hangs the body from its pelvis.
  if ((flags & 0x1) && m_displaySkeleton) {
    const uint16_t pelvis = findScriptBone(*m_displaySkeleton, "Bip01 Pelvis");
    if (pelvis != tes2::geom::Skeleton::c_noBone) m_displaySkeleton->setRootBone(pelvis);
  }
  const int32_t lower = lowerName.empty() ? -1 : stateIndex(lowerName);
  if (lower >= 0)
    setBodyState(c_lowerBody, lower);
  else
    setStatesByName((flags & 0x10) ? "Lb_StandInVehicle" : "Lb_SitInVehicle", nullptr);
  if (IItem* item = activeItemObject()) item->deactivate();
  for (IObject* node = getParent(); node; node = node->getParent()) {
    auto* control = static_cast<IPlayerControlObject*>(node->queryInterface(IID_IPlayerControlObject));
    if (!control) continue;
    const std::vector<ICamera*>& cameras = control->getCameras();
    if (!cameras.empty()) setFirstPerson(cameras.front()->getViewMode() == c_firstPersonCameraMode);
    break;
  }
}

}  // namespace orka::ks
