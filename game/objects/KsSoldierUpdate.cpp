// The soldier's fixed-step update and its input step: turning, looking,
// sway, walking and strafing speeds, jumps, stance keys and the free fall.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/InputMaps.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/objects/IItem.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/objects/SoldierServices.h"
#include "game/spawn/ObjectSpawner.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/SeatObjectTemplate.h"
#include "game/templates/SoldierSettings.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;
namespace io = tes2::io;

namespace {

constexpr int8_t c_speedMax = 127;
constexpr int c_acceleration = 20;
constexpr int c_deceleration = 12;
constexpr float c_freeFallSpeed = -8.0f;
constexpr float c_freeFallHeight = 10.0f;
constexpr float c_landingSpeed = 2.0f;
constexpr float c_longAirborne = 0.34f;
constexpr float c_explosionWindow = 0.2f;
constexpr int32_t c_jumpSoundTrigger = 4;
constexpr uint32_t c_skipStepWork = 0x4;
constexpr int c_collisionSkeletonLevel = 65546;

float inputValue(const io::PlayerInputState& state, int index) {
  return state.hasInput(index) ? state.values[index] : 0.0f;
}

void clearInput(io::PlayerInputState& state, int index) {
  if (state.hasInput(index)) state.values[index] = 0.0f;
}

void setInputValue(io::PlayerInputState& state, int index, float value) {
  if (state.hasInput(index)) state.values[index] = value;
}

float sanitized(float value) {
  const float magnitude = std::fabs(value);
  return magnitude < 0.001f || magnitude > 99999.0f ? 0.0f : value;
}

float sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

// -1, 0 or 1 for the animation states' transitions.
float speedDirection(int8_t speed) { return speed < -50 ? -1.0f : (speed > 50 ? 1.0f : 0.0f); }

// Accelerates toward the input's direction; with no input decelerates to 0.
int8_t nextSpeed(int8_t speed, float in) {
  int value = speed;
  if (in == 0.0f) {
    value = value > 0 ? std::max(0, value - c_deceleration) : std::min(0, value + c_deceleration);
  } else if (in > 0.0f) {
    value = std::min<int>(c_speedMax, std::max(0, value) + c_acceleration);
  } else {
    value = std::max<int>(-c_speedMax, std::min(0, value) - c_acceleration);
  }
  return static_cast<int8_t>(value);
}

IResponsePhysics* responseOf(IObject* object) {
  return static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics));
}

bool isServer() { return g_game && g_game->queryInterface(IID_IGameServer) != nullptr; }

float terrainHeight(const Vec3& position) {
  return tes2::geom::gTerrain ? tes2::geom::gTerrain->getHeight(position.x, position.z) : 0.0f;
}

Vec3 horizontal(Vec3 v) {
  v.y = 0.0f;
  if (v.normalize() != tes2::c_mathOk) return {};
  return v;
}

}  // namespace

IPhysicsNode* KsSoldierImpl::physicsNode() {
  return static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode));
}

void KsSoldierImpl::handleInput(const io::InputState* state, float, float step) {
  // The player's input step hands each object its player input record.
  if (state) handleSoldierInput(m_player, *reinterpret_cast<const io::PlayerInputState*>(state), step);
}

void KsSoldierImpl::handleSoldierInput(IPlayer* player, const io::PlayerInputState& in, float step) {
  IPhysicsNode* node = physicsNode();
  if (dead || !node || !m_soldierTemplate) return;
  node->setAngularVelocity({});
  uint32_t flags = lowerStateFlags();
  input = in;
  // The server hears a living soldier's use press near a use-button spawner.
  noteSpawnerUse(this, in);
  io::PlayerInputState work = in;
  Vec3 forwardAxis = node->getTransform().row(2);
  Vec3 moveDirection = forwardAxis;
  ladderInput(work, moveDirection);
  swimmingInput(work, moveDirection);

  const bool inVehicle = getParent() != nullptr;
  const bool parachuteOpen = isParachuteOpen();
  if (inVehicle && (flags & AsmLockFreeLook)) {
    clearInput(work, io::c_PIMouseLookX);
    clearInput(work, io::c_PIYaw);
  }
  if (parachuteOpen) {
    clearInput(work, io::c_PIThrottle);
    clearInput(work, io::c_PIYaw);
  }

  float forward = inputValue(work, io::c_PIThrottle);
  float strafe = inputValue(work, io::c_PIYaw);
  float turn = sanitized(inputValue(work, io::c_PIMouseLookX));
  float look = sanitized(inputValue(work, io::c_PIMouseLookY));
  const float walk = sanitized(inputValue(work, io::c_PIWalk));
  if (std::fabs(forward) > 0.1f) forward = sign(forward);
  if (std::fabs(strafe) > 0.1f) strafe = sign(strafe);
  forward = sanitized(forward);
  strafe = sanitized(strafe);

  setInputValue(work, io::c_PIThrottle, speedDirection(forwardSpeed));
  setInputValue(work, io::c_PIYaw, speedDirection(strafeSpeed));

  // Jumping.
  const int32_t currentStance = stance();
  const bool onGround = (stateBits & SSOnGround) != 0;
  int32_t trigger = bodyStates[c_upperBody].getSoundTrigger();
  if (!inVehicle && trigger == 0) trigger = bodyStates[c_lowerBody].getSoundTrigger();
  bool jump = inputValue(work, io::c_PIAction) != 0.0f && currentStance == 0 && onGround &&
              trigger != c_jumpSoundTrigger;
  uint32_t passedFlags = flags;
  if (jump && !activeKitParts.empty()) passedFlags |= AsmIsJumping;

  // Free fall.
  const SoldierResolvedIndexes& r = m_soldierTemplate->resolved();
  const int32_t parachuteFall = r.movementStates[5];
  const Vec3 nodeVelocity = node->getVelocity();
  const Vec3 position = getPosition();
  const bool inParachuteFall = parachuteFall >= 0 && bodyStates[c_lowerBody].currentState == parachuteFall;
  if (!parachuteOpen && nodeVelocity.y < c_freeFallSpeed && !inParachuteFall && !kitPartAllowsAirMovement() &&
      position.y - terrainHeight(position) > c_freeFallHeight) {
    if (parachuteFall >= 0) setBodyState(c_lowerBody, parachuteFall);
    if (r.movementStates[6] >= 0) setBodyState(c_upperBody, r.movementStates[6]);
  }

  // Stance keys.
  if (!parachuteOpen && !inParachuteFall && !inVehicle) {
    const bool swimOrClimb = (flags & (AsmIsSwimming | AsmIsClimbing)) != 0;
    const char* lower = nullptr;
    const char* upper = nullptr;
    if (inputValue(work, io::c_PICrouch) != 0.0f) {
      if (!swimOrClimb && currentStance == 0) {
        lower = "Lb_StandToCrouch";
        upper = "Ub_StandToCrouch";
      } else if (currentStance == 2) {
        lower = "Lb_LieToCrouch";
        upper = "Ub_LieToCrouch";
      }
    }
    if (inputValue(work, io::c_PILie) != 0.0f) {
      if (currentStance == 1) {
        lower = "Lb_CrouchToLie";
        upper = "Ub_CrouchToLie";
      } else if (currentStance == 2) {
        lower = "Lb_LieToStand";
        upper = "Ub_LieToStand";
      } else if (!swimOrClimb) {
        float a = 1.0f, b = 1.0f, c = 1.0f;
        bodyStates[c_lowerBody].getStateSpeeds(a, b, c);
        const bool running = a * forward > 0.0f;
        lower = running ? "Lb_RunStandToLie" : "Lb_StandToLie";
        upper = running ? "Ub_RunStandToLie" : "Ub_StandToLie";
      }
    }
    if (lower) {
      const int32_t state = stateIndex(lower);
      if (state >= 0) setBodyState(c_lowerBody, state);
      const int32_t upperIndex = stateIndex(upper);
      if (upperIndex >= 0 && (!m_firstPerson || itemAllowsAnimationChange())) setBodyState(c_upperBody, upperIndex);
    }
    if (!onGround) clearInput(work, io::c_PIAction);
  }

  // Crawling and the item in the hands.
  if (currentStance == 2 && !m_firstPerson && forward != 0.0f) {
    clearInput(work, io::c_PIFire);
    clearInput(work, io::c_PIReload);
  }
  IItem* item = inVehicle ? nullptr : activeItemObject();
  if (!inVehicle && activeItem >= 0 && !item && m_weaponIds[static_cast<size_t>(activeItem)] != -1)
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "item null";
  // The weapon behind the item part. Its filter shapes only the soldier's own
  // fire input (the fire state once a round, the sway): the round itself left
  // through the fire event, which the server applies before this step.
  if (auto* arms = dynamic_cast<FireArmsImpl*>(objectOfItem(item))) {
    if ((arms->getFlags() & OFDisabled) || inputFrozen) {
      clearInput(work, io::c_PIFire);
      clearInput(work, io::c_PIAltFire);
    } else {
      if (!arms->canFireWithFireInput()) clearInput(work, io::c_PIFire);
      if (!arms->isBusyFiring()) clearInput(work, io::c_PIAltFire);
    }
    FireArmsTemplate* t = fireArmsTemplateOf(arms);
    if (t && arms->isZoomed()) {
      turn *= t->zoomFov;
      look *= t->zoomFov;
    }
    if (recoilSteps > 0) useRecoilStep(turn, look);
    if (t && arms->getTotalAmmo() == 0 && t->changeWeaponWhenNoAmmo) selectPreferredItem();
  }

  // Limits of head yaw, pitch and sway.
  stateBits &= static_cast<uint16_t>(~(SSMovingForward | SSMovingBackward | SSStrafeLeft | SSStrafeRight));
  float yawLeft = m_soldierTemplate->turnLeftRightAngle.x, yawRight = m_soldierTemplate->turnLeftRightAngle.y;
  float pitchUp = m_soldierTemplate->pointUpDownAngle.x, pitchDown = m_soldierTemplate->pointUpDownAngle.y;
  float swayLimit = 30.0f;
  if (inVehicle) {
    SeatLook factors;
    const bool seat = seatLookFactors(factors);
    yawLeft *= factors.left;
    yawRight *= factors.right;
    pitchUp *= factors.up;
    pitchDown *= factors.down;
    swayLimit = seat ? 30.0f * factors.sway : 18.0f;
  }

  // Turning.
  const float rate = static_cast<float>(c_inputSampleRate);
  float t = rate * turn * step;
  const bool firing = inputValue(work, io::c_PIFire) != 0.0f;
  const bool moving = forwardSpeed != 0 || strafeSpeed != 0;
  const bool turning = turn != 0.0f;
  headYaw -= t;
  if (firing) {
    if (swayYaw != 0.0f) swayYaw = swayPitch = 0.0f;
  } else if (!moving || turning) {
    swayYaw -= 2.0f * t;
  } else {
    const float back = 150.0f * step;
    swayYaw = swayYaw > 0.0f ? std::max(0.0f, swayYaw - back) : std::min(0.0f, swayYaw + back);
  }
  swayYaw = std::clamp(swayYaw, -swayLimit, swayLimit);
  if (headYaw > -yawRight && headYaw < yawLeft) {
    // Inside its range only the head turns.
    clearInput(work, io::c_PIMouseLookX);
    if (!moving) t = 0.0f;
  }
  headYaw = std::clamp(headYaw, std::min(-yawRight, yawLeft), std::max(-yawRight, yawLeft));
  float speed0 = 1.0f, speed1 = 1.0f, speed2 = 1.0f;
  if (!inputFrozen) {
    bodyStates[c_lowerBody].checkTransitions(work, speed0, speed1, speed2);
    float a = 1.0f, b = 1.0f, c = 1.0f;
    bodyStates[c_upperBody].checkTransitions(work, a, b, c);
    lowerState = bodyStates[c_lowerBody].currentState;
    upperState = bodyStates[c_upperBody].currentState;
  }
  float lowerSpeeds[3] = {1.0f, 1.0f, 1.0f};
  bodyStates[c_lowerBody].getStateSpeeds(lowerSpeeds[0], lowerSpeeds[1], lowerSpeeds[2]);
  forward *= lowerSpeeds[0];
  t *= lowerSpeeds[1];
  strafe *= lowerSpeeds[2];

  // Looking.
  const float l = rate * look * step;
  lookPitch = std::clamp(lookPitch - l, std::min(-pitchDown, pitchUp), std::max(-pitchDown, pitchUp));
  Mat4 body = node->getTransform();
  if (t != 0.0f) body.rotateAroundAxis(body.row(1), 3.0f * t);
  if (moving && headYaw != 0.0f) {
    body.rotateAroundAxis(body.row(1), -3.0f * headYaw);
    headYaw = 0.0f;
  }
  if (IObject* seat = getParent()) {
    // A seated soldier turns in the seat: his place is kept relative to it
    // (a child's setTransform would add the seat's position at every step).
    Mat4 inverse, relative;
    inverse.setInverseOrthonormal(seat->getTransform());
    relative.multiply(body, inverse);
    setRelativeTransform(relative);
  } else {
    node->setTransform(body);
  }
  forwardAxis = body.row(2);
  if (!firing) swayPitch = std::clamp(swayPitch - 2.0f * l, -swayLimit, swayLimit);

  // Speeds and the velocity they ask for.
  forwardSpeed = nextSpeed(forwardSpeed, forward);
  strafeSpeed = nextSpeed(strafeSpeed, strafe);
  float scale = 1.0f;
  if (slowDownPending) {
    scale = m_soldierTemplate->slowDownMod;
    slowDownPending = false;
  }
  const int32_t speedStance = stance();
  const float f = static_cast<float>(forwardSpeed) / c_speedMax;
  const float base = g_soldierSpeeds.forward[speedStance][forwardSpeed > 0 ? 0 : 1] * speedMultiplier * lowerSpeeds[0];
  const bool walking = walk != 0.0f && speedStance == 0;
  const float walkFactor = walking ? g_soldierSpeeds.walkSpeedFactor : 1.0f;
  Vec3 velocity = forwardAxis * (sign(f) * f * f * base * scale * walkFactor);
  const float s = static_cast<float>(strafeSpeed) / c_speedMax;
  velocity = velocity + body.row(0) * (sign(s) * s * s * g_soldierSpeeds.strafe[speedStance] * scale * walkFactor);
  const float length = std::sqrt(velocity.lengthSquared());
  if (length > std::fabs(base) && length > 0.0f) velocity = velocity * (std::fabs(base) / length);

  if (isServer() || (player && !player->isRemote() && !player->isBot()))
    kitPartsInput(work, passedFlags, player);

  // Forces.
  node->setGravityModifier(ladder ? 0.0f : 1.0f);
  IResponsePhysics* response = responseOf(this);
  if (!ladder) {
    if (jump) {
      const Vec3 n = groundNormal;
      const float k = std::min(1.0f, 1.0f + tes2::dot(n, horizontal(velocity)));
      node->addForceAtOffset({}, (Vec3{0.0f, 6.0f * k * n.y, 0.0f} - velocity * 0.25f) * rate);
      velocity = {};
    } else if (response && response->getContactCount() == 0.0f) {
      node->addForceAtOffset({}, velocity * 0.75f);
    }
  }
  if (!inVehicle) applyKitPartThrust();
  if (flags & AsmIsSwimming) node->addForceAtOffset({}, velocity * 5.0f);

  if (forwardSpeed > 0) stateBits |= SSMovingForward;
  if (forwardSpeed < 0) stateBits |= SSMovingBackward;
  if (strafeSpeed > 0) stateBits |= SSStrafeRight;
  if (strafeSpeed < 0) stateBits |= SSStrafeLeft;
  if (speedStance == 2 && forwardSpeed == 0)
    stateBits &= static_cast<uint16_t>(~(SSMovingForward | SSMovingBackward | SSStrafeLeft | SSStrafeRight));
  moveVelocity = velocity;
  if (ladder)
    node->setVelocity(velocity);
  else if (response)
    response->setMoveVelocity(velocity);

  if (stateBits & SSOnGround) {
    airborneTime = step;
    stateBits &= static_cast<uint16_t>(~SSLongAirborne);
  } else if (airborneTime > c_longAirborne) {
    stateBits |= SSLongAirborne;
  } else {
    airborneTime += step;
  }
  stateBits &= static_cast<uint16_t>(~SSOnGround);
  if (!inputFrozen) tellItemJump(jump && !ladder);
}

void KsSoldierImpl::orientBody(IPhysicsNode* node, float share, bool toGround) {
  Mat4 m = node->getTransform();
  Vec3 target{0.0f, 1.0f, 0.0f};
  if (toGround) {
    if (useTerrainNormal && tes2::geom::gTerrain) {
      const Vec3 p = m.row(3);
      tes2::geom::gTerrain->getNormal(p.x, p.z, target);
    } else if (groundNormal.y >= 0.3f) {
      target = groundNormal;
    }
  }
  Vec3 up = m.row(1);
  if (!toGround && up.y <= 0.1f)
    up = target;
  else
    up = up + (target - up) * share;
  if (up.normalize() != tes2::c_mathOk) return;
  Vec3 forward = m.row(2);
  Vec3 right = tes2::cross(up, forward);
  if (right.normalize() != tes2::c_mathOk) return;
  forward = tes2::cross(right, up);
  // Only the axes turn; the soldier stays where it stands.
  m.fromAxesAndPosition(right, up, forward, m.row(3));
  node->setTransform(m);
}

void KsSoldierImpl::updateCamera() {
  ICamera* camera = currentCamera();
  IObject* object = camera ? static_cast<IObject*>(camera->queryInterface(IID_IObject)) : nullptr;
  if (!object || !m_soldierTemplate) return;
  // Degrees; the bound applies to the angle in radians.
  constexpr float c_radiansPerDegree = 0.017453292f;
  const auto bounded = [](float degrees) {
    return std::clamp(degrees * c_radiansPerDegree, -1000.0f, 1000.0f) / c_radiansPerDegree;
  };
  const float pitch = bounded(lookPitch * -2.5f);
  const float yaw = bounded(headYaw * -3.0f);
  Mat4 x, y, rotation;
  x.makeRotationX(pitch);
  y.makeAxisRotation({0.0f, 1.0f, 0.0f}, yaw);
  rotation.multiplyRotation(x, y);
  const Vec3 current = object->getRelativePosition();
  const Vec3 target = m_soldierTemplate->poseCameraPos[stance()];
  rotation.setRow(3, current + (target - current) * 0.5f, 1.0f);
  object->setRelativeTransform(rotation);
}

void KsSoldierImpl::updateCollisionSkeleton(float step) {
  skeletonRefreshTimer -= step;
  if (skeletonRefreshTimer > 0.0f) return;
  const int draw = g_soldierRand ? g_soldierRand() : 0;
  skeletonRefreshTimer = static_cast<float>(draw % c_inputSampleRate) / c_inputSampleRate + 0.5f;
  if (isServer()) {
    const float savedFactor = distanceFactor, savedDistance = cameraDistance;
    distanceFactor = cameraDistance = 0.0f;
    preDraw(step, 0.0f);
    distanceFactor = savedFactor;
    cameraDistance = savedDistance;
  }
  if (!m_collisionSkeleton || !m_displaySkeleton || !m_soldierTemplate) return;
  if (m_firstPerson) {
    bodyStates[c_lowerBody].applyToSkeleton(*m_collisionSkeleton, 0, c_collisionSkeletonLevel);
    bodyStates[c_upperBody].applyToSkeleton(*m_collisionSkeleton, 0, c_collisionSkeletonLevel);
    Mat4 root;
    root.makeRotationX(-90.0f);
    root.setRow(3, {0.0f, m_soldierTemplate->characterHeight, 0.0f}, 1.0f);
    m_collisionSkeleton->updateBoneMatrices(&root, c_collisionSkeletonLevel);
  } else {
    // The posed matrices too: the hit test reads those, and nothing else
    // computes them for the collision skeleton in third person.
    const int32_t count = std::min(m_collisionSkeleton->getBoneCount(), m_displaySkeleton->getBoneCount());
    for (int32_t i = 0; i < count; ++i) {
      m_collisionSkeleton->bone(i).localMatrix = m_displaySkeleton->bone(i).localMatrix;
      m_collisionSkeleton->bone(i).worldMatrix = m_displaySkeleton->bone(i).worldMatrix;
    }
  }
}

void KsSoldierImpl::endHealAndRepair() {
  if (healTime >= 0.0f && healTime < clock) {
    endHealEvent();
    healTime = -1.0f;
  }
  if (repairTime >= 0.0f && repairTime < clock) {
    endRepairEvent();
    repairTime = -1.0f;
  }
}

void KsSoldierImpl::update(float step, uint32_t flags) {
  const bool stepWork = !(flags & c_skipStepWork);
  if (stepWork) {
    playStateSound(step);
    countdown = std::max(0.0f, countdown - step);
    recordPosition(getPosition());
  }
  IPhysicsNode* node = physicsNode();
  if ((getFlags() & OFDisabled) || !node || !m_soldierTemplate) return;
  BundleImpl::update(step, flags);
  const bool inVehicle = getParent() != nullptr;
  if (!inVehicle) {
    if (ladder) {
      IObject* root = getRootParent(ladder);
      auto* armor = root ? static_cast<IArmor*>(root->getComponent(CIArmor, CIArmor)) : nullptr;
      if (armor && (armor->isDestroyed() || armor->isCritical())) {
        endClimbing();
        ladder = nullptr;
      }
    }
    if (isClientGame() && !(m_player && !m_player->isRemote() && !m_player->isBot())) updateKitPartsRemote(step);
    if (dead || stance() == 2) {
      orientBody(node, 0.1f, true);
    } else {
      orientBody(node, 0.5f, false);
    }
  }
  const Vec3 velocity = node->getVelocity();
  const SoldierResolvedIndexes& r = m_soldierTemplate->resolved();
  const bool inParachuteFall = r.movementStates[5] >= 0 && bodyStates[c_lowerBody].currentState == r.movementStates[5];
  if (isParachuteOpen()) {
    stateBits &= static_cast<uint16_t>(~SSOnGround);
    if (std::fabs(velocity.y) < c_landingSpeed && (m_firstPerson || isServer())) closeParachute();
  } else if (inParachuteFall && std::fabs(velocity.y) < c_landingSpeed) {
    setStatesByName("Lb_ParachuteHitGround", "Ub_ParachuteHitGround");
  }
  if (!inVehicle && !inParachuteFall && !ladder && !isSwimming() && !activeKitParts.empty()) {
    std::string lower, upper;
    const int32_t answer = kitPartStates(lowerStateFlags(), lower, upper);
    const int32_t lowerIndex = (answer & 0x1) ? stateIndex(lower) : -1;
    const int32_t upperIndex = (answer & 0x2) ? stateIndex(upper) : -1;
    if (lowerIndex >= 0) {
      if (savedLowerState < 0) savedLowerState = bodyStates[c_lowerBody].currentState;
      setBodyState(c_lowerBody, lowerIndex);
    } else if (savedLowerState >= 0) {
      if (bodyStates[c_lowerBody].currentState != savedLowerState) setBodyState(c_lowerBody, savedLowerState);
      savedLowerState = -1;
    }
    if (upperIndex >= 0) {
      if (savedUpperState < 0) savedUpperState = bodyStates[c_upperBody].currentState;
      setBodyState(c_upperBody, upperIndex);
    } else if (savedUpperState >= 0) {
      if (bodyStates[c_upperBody].currentState != savedUpperState) setBodyState(c_upperBody, savedUpperState);
      savedUpperState = -1;
    }
  }
  if (stepWork) {
    updateCamera();
    updateCollisionSkeleton(step);
  }
  if (inVehicle) return;

  if (repairProgress != -1.0f) {
    repairProgressShown = repairProgress;
    repairDisplayTime = 1.0f;
    repairProgress = -1.0f;
  } else {
    repairDisplayTime -= step;
    if (repairDisplayTime < 0.0f) {
      repairProgressShown = repairProgress = -1.0f;
      repairDisplayTime = 0.0f;
    }
  }

  if (dead) {
    if (IResponsePhysics* response = responseOf(this)) {
      const Vec3 move = response->getMoveVelocity();
      response->setMoveVelocity({0.0f, move.y, 0.0f});
    }
    node->setAngularVelocity({});
    orientBody(node, 0.7f, true);
    if (!node->isPassenger() && isParachuteOpen() && std::fabs(velocity.y) < c_landingSpeed) closeParachute();
    explosionReaction(true);
    updateSwimming(step);
    return;
  }
  const double now = g_game ? g_game->getGameTime() : 0.0;
  // A push time of 0 means no push yet.
  if (lastExplosionTime > 0.0 && now - lastExplosionTime <= c_explosionWindow && !isParachuteOpen())
    explosionReaction(false);
  updateSwimming(step);
  stateBits &= static_cast<uint16_t>(~SSParachuteSteering);
  if (isParachuteOpen()) {
    node->addForceAtOffset({}, node->getTransform().row(2) * m_soldierTemplate->parachuteSpeed);
  } else if (inParachuteFall) {
    stateBits |= SSParachuteSteering;
    if (ICamera* camera = currentCamera()) {
      auto* cameraObject = static_cast<IObject*>(camera->queryInterface(IID_IObject));
      if (cameraObject) {
        Vec3 force = cameraObject->getTransform().row(2) * m_soldierTemplate->parachuteSpeed;
        force.y = std::min(force.y, 0.0f);
        node->addForceAtOffset({}, force);
      }
    }
  }
  endHealAndRepair();
  clock += step;
}

void KsSoldierImpl::selectPreferredItem() {
  if (isClientGame() && m_player && m_player->isRemote()) return;
  IObject* itemObject = objectOfItem(activeItemObject());
  if ((itemObject && (itemObject->getFlags() & OFDisabled)) || (lowerStateFlags() & AsmHideWeapon) || currentKit == -1)
    return;
  selectPreferredItemOfKit();
}

bool KsSoldierImpl::seatLookFactors(SeatLook& factors) {
  IObject* seat = getParent();
  IObjectTemplate* t = templateClassOf(seat) == CLSID_SeatObjectTemplate ? seat->getTemplate() : nullptr;
  auto* seatTemplate =
      t ? static_cast<SeatObjectTemplate*>(t->queryTemplateInterface(CLSID_SeatObjectTemplate)) : nullptr;
  if (!seatTemplate) return false;
  factors.left = seatTemplate->getLeftAngleMultiplier();
  factors.right = seatTemplate->getRightAngleMultiplier();
  factors.up = seatTemplate->getUpAngleMultiplier();
  factors.down = seatTemplate->getDownAngleMultiplier();
  factors.sway = seatTemplate->getHeadMaxAngleMultiplier();
  return true;
}

}  // namespace orka::ks
