#include "engine/geom/AnimationState.h"

#include <cmath>

#include "engine/core/MathConst.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/io/InputState.h"
#include "engine/io/InputMaps.h"

namespace orka::tes2::geom {

namespace {

int slotFor(int slot, const AsmState& state) {
  if (slot == AnimationState::c_slotByView) return state.animationSlots.size() == 2 ? 1 : 0;
  return slot;
}

BoneAnimation* clipOf(const AsmAnimationSlot* slot) {
  return slot && slot->entry ? slot->entry->animation.get() : nullptr;
}

// out = out x the rotation whose rows are given.
void turn(Mat4& out, const Vec3& r0, const Vec3& r1, const Vec3& r2) {
  Mat4 rotation;
  rotation.setRow(0, r0, 0.0f);
  rotation.setRow(1, r1, 0.0f);
  rotation.setRow(2, r2, 0.0f);
  out.multiply(out, rotation);
}

}  // namespace

AsmState* AnimationState::current() {
  AnimationStateMachine* machine = getAnimationStateMachine();
  return machine ? machine->getState(currentState) : nullptr;
}

AsmAnimationSlot* AnimationState::resolve(const SlotRef& ref) {
  AnimationStateMachine* machine = getAnimationStateMachine();
  AsmState* state = machine ? machine->getState(ref.state) : nullptr;
  if (!state || ref.slot < 0 || ref.slot >= static_cast<int32_t>(state->animationSlots.size())) return nullptr;
  return &state->animationSlots[ref.slot];
}

void AnimationState::reset(int state) {
  currentState = defaultState = state;
  lastUpdatedState = -1;
  shakeRemaining = -1.0f;
  soundTrigger = 0;
  firePressed = false;
  shakeTime = 0.0f;
  idleTimer = 10.0f;
  currentSlot = previousSlot = SlotRef();
  shakeFade = 0.0f;
  shakeFadingIn = true;
  shakeIndex = 0;
  playPosition = 0.0f;
}

bool AnimationState::setState(int state) {
  shakeRemaining = -20.0f;
  if (state == currentState) return false;
  currentState = state;
  idleTimer = 1000.0f;
  if (!previousSlot.isSet()) {
    previousSlot = currentSlot;
    previousPlayPosition = playPosition;
  }
  currentSlot = SlotRef();
  shakeFade = 0.0f;
  shakeIndex = 0;
  shakeFadingIn = true;
  return true;
}

bool AnimationState::update(float dt, int slot, const std::string& variantSuffix) {
  bool result = false;
  int next = -1;
  for (int switches = 0; switches < c_maxSwitches; ++switches) {
    // A state entered on the way may ask for a skeleton reset as well.
    result = updateOnce(dt, slot, variantSuffix, next) || result;
    if (next < 0) break;
  }
  return result;
}

// One step of update; next is the state entered at once, or -1.
bool AnimationState::updateOnce(float dt, int slot, const std::string& variantSuffix, int& next) {
  next = -1;
  AsmState* s = current();
  if (!s) return false;
  if (currentState == lastUpdatedState && s->resetSkeleton) return false;
  bool result = false;
  AsmAnimationSlot* playing = resolve(currentSlot);
  if (currentState == lastUpdatedState && playing) {
    playPosition += playing->speed * speedScale * dt;
    blend += dt * s->morphFactor;
    if (blend >= 1.0f) {
      blend = 1.0f;
      previousSlot = SlotRef();
    } else if (AsmAnimationSlot* previous = resolve(previousSlot)) {
      previousPlayPosition += dt * previous->speed;
    }
  } else {
    if (currentState != lastUpdatedState) result = s->resetSkeleton;
    lastUpdatedState = currentState;
    idleTimer = 4.0f + static_cast<float>(processRand() & 3);
    int slotIndex = slotFor(slot, *s);
    if (slotIndex >= 0 && slotIndex < static_cast<int>(s->animationSlots.size())) {
      const AsmAnimationSlot& entered = s->animationSlots[slotIndex];
      currentSlot = {currentState, slotIndex};
      previousSlot = SlotRef();
      blend = s->morphFactor > 1000.0f ? 1.0f : 0.0f;
      if (entered.looping) {
        if (s->useRandomStartTime)
          playPosition = static_cast<float>(processRand() & 0xFF) / 255.0f;
        else if (restartPosition > 0.0f)
          playPosition = restartPosition;
      } else {
        playPosition = entered.speed < 0.0f ? 1.0f : 0.0f;
      }
    } else {
      // Past the end at once, so that a when-done transition fires now.
      playPosition = 100.0f;
      currentSlot = previousSlot = SlotRef();
    }
  }
  idleTimer -= dt;
  int n = s->getFollowState(playPosition, variantSuffix);
  if (n == c_asmPoseState || n == c_asmNotFound) n = defaultState;
  if (n >= 0 && n != currentState) {
    setState(n);
    if (n != defaultState) next = n;
  }
  return result;
}

void AnimationState::checkTransitions(const io::PlayerInputState& input, float& speed0, float& speed1,
                                      float& speed2) {
  for (int switches = 0; switches < c_maxSwitches; ++switches) {
    AsmState* s = current();
    if (!s || s->resetSkeleton) return;
    if (currentState != lastUpdatedState) idleTimer = 1000.0f;
    AsmAnimationSlot* playing = resolve(currentSlot);
    if (playing && !playing->looping) {
      // The first condition on fire restarts a play-once clip on each press.
      bool found = false;
      for (const AsmTransition& t : s->transitions) {
        const int32_t ids[2] = {t.input1, t.input2};
        for (int c = 0; c < 2 && ids[c] != -1 && !found; ++c) {
          if (ids[c] != io::c_PIFire) continue;
          bool pressed = input.hasInput(io::c_PIFire) && input.values[io::c_PIFire] > 0.0f;
          if (pressed && !firePressed) playPosition = playing->speed < 0.0f ? 1.0f : 0.0f;
          firePressed = pressed;
          found = true;
        }
        if (found) break;
      }
    }
    int t = s->evaluateTransitions(input, speed0, speed1, speed2, idleTimer);
    if (t < 0 || t == currentState) return;
    if (t == c_asmPoseState) {
      t = defaultState;
      if (t == currentState) return;
    }
    setState(t);
  }
}

void AnimationState::checkReturnState() {
  AsmState* s = current();
  if (!s) return;
  if (currentState != lastUpdatedState) idleTimer = 1000.0f;
  int r = s->getReturnState(idleTimer);
  if (r == c_asmPoseState) r = defaultState;
  if (r >= 0 && r != currentState) setState(r);
}

void AnimationState::applyToSkeleton(Skeleton& skeleton, int slot, int lodArg) {
  AsmState* s = current();
  AsmAnimationSlot* playing = resolve(currentSlot);
  if (!s || !playing || slotFor(slot, *s) >= static_cast<int>(s->animationSlots.size())) return;
  AsmAnimationSlot* previous = resolve(previousSlot);
  if (BoneAnimation* clip = clipOf(previous)) {
    clip->setLooping(previous->looping);
    clip->sample(skeleton, previousPlayPosition, 1.0f - blend, lodArg);
  }
  if (BoneAnimation* clip = clipOf(playing)) {
    clip->setLooping(playing->looping);
    clip->sample(skeleton, playPosition, blend, lodArg);
  }
}

void AnimationState::applySlotToSkeleton(Skeleton& skeleton, int slot, int lodArg) {
  AsmState* s = current();
  if (!s || slot < 0 || slot >= static_cast<int>(s->animationSlots.size())) return;
  const AsmAnimationSlot& chosen = s->animationSlots[slot];
  if (BoneAnimation* clip = clipOf(&chosen)) {
    clip->setLooping(chosen.looping);
    clip->sample(skeleton, playPosition, 1.0f, lodArg);
  }
}

bool AnimationState::getCameraShake(Mat4& out, float dt, float scale) {
  out.setIdentity();
  AsmState* s = current();
  if (!s || currentState <= 0 || shakeIndex == -1) return false;
  static const AsmCameraShake s_disabled;
  const AsmCameraShake& r = shakeIndex < 2 ? s->cameraShakes[shakeIndex] : s_disabled;
  if (!r.enabled) {
    shakeTime = 0.0f;
    shakeRemaining = -20.0f;
    shakeIndex = -1;
    // A state that only shakes and has nothing else to do returns to state 0.
    if (s->animationSlots.empty() && s->transitions.empty() && s->returnToIndex == c_asmNoState &&
        !s->transitionItem)
      reset(0);
    return false;
  }
  if (r.timeToShake > 0.0f && shakeRemaining < -10.0f) shakeRemaining = r.timeToShake;
  float t = shakeTime + dt;
  shakeTime = t;
  shakeRemaining -= dt;
  if (r.timeToShake > 0.0f && shakeRemaining <= 0.0f) {
    reset(0);
    return false;
  }
  if (!shakeFadingIn) {
    if (r.fadeOut > 0.0f) {
      shakeFade -= dt * r.fadeOut;
      if (shakeFade < 0.001f) {
        shakeFade = 0.0f;
        ++shakeIndex;
        shakeFadingIn = true;
      }
    }
  } else if (r.fadeIn > 0.0f) {
    shakeFade += dt * r.fadeIn;
    if (shakeFade >= 1.0f) {
      shakeFade = 1.0f;
      shakeFadingIn = false;
    }
  } else {
    shakeFade = 1.0f;
    shakeFadingIn = false;
  }
  if (shakeFade < r.minFactor) shakeFade = r.minFactor;

  float k = scale * shakeFade;
  auto wave = [&](const AsmShakePair& pair) {
    return std::sin(guardAngle(t * pair.frequency)) * k * pair.amplitude;
  };
  auto angle = [&](const AsmShakePair& pair, float& c, float& sn) {
    float radians = guardAngle(wave(pair) * c_degToRad);
    c = std::cos(radians);
    sn = std::sin(radians);
  };
  float c, sn;
  if (r.pitch.amplitude != 0.0f) {
    angle(r.pitch, c, sn);
    turn(out, {1, 0, 0}, {0, c, sn}, {0, -sn, c});
  }
  if (r.yaw.amplitude != 0.0f) {
    angle(r.yaw, c, sn);
    turn(out, {c, 0, -sn}, {0, 1, 0}, {sn, 0, c});
  }
  if (r.roll.amplitude != 0.0f) {
    angle(r.roll, c, sn);
    turn(out, {c, -sn, 0}, {sn, c, 0}, {0, 0, 1});
  }
  if (r.leftRight.amplitude != 0.0f) out.at(3, 0) += wave(r.leftRight);
  if (r.upDown.amplitude != 0.0f) out.at(3, 1) += wave(r.upDown);
  if (r.inOut.amplitude != 0.0f) out.at(3, 2) += wave(r.inOut);
  return true;
}

int AnimationState::getStateSpeeds(float& a, float& b, float& c) {
  AsmState* s = current();
  if (!s) return -1;
  a = s->speeds[0];
  b = s->speeds[1];
  c = s->speeds[2];
  return currentState;
}

int AnimationState::getLinkedState(int n) {
  AsmState* s = current();
  return s ? s->getOtherState(n) : -1;
}

uint32_t AnimationState::getStateFlags() {
  AsmState* s = current();
  return s ? s->flags : 0;
}

int AnimationState::getSoundTrigger() {
  AsmState* s = current();
  soundTrigger = s && s->soundTrigger >= 0 ? s->soundTrigger : 0;
  return soundTrigger;
}

void AnimationState::adjustSlotSpeeds(float d0, float d1) {
  AsmState* s = current();
  if (!s) return;
  if (s->animationSlots.size() > 0) s->animationSlots[0].speed += d0;
  if (s->animationSlots.size() > 1) s->animationSlots[1].speed += d1;
}

}  // namespace orka::tes2::geom
