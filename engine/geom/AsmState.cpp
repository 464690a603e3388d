#include "engine/geom/AsmState.h"

#include "engine/core/Debug.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/io/InputState.h"

namespace orka::tes2::geom {

namespace {

constexpr const char* c_poseName = "_POSE_";
constexpr float c_openBound = 999999.0f;

float openEnd(float bound) {
  if (bound == -1.0f) return -c_openBound;
  if (bound == 1.0f) return c_openBound;
  return bound;
}

float inputValue(const io::PlayerInputState& inputs, int32_t id) {
  if (id < 0 || id >= io::PlayerInputState::c_count || !inputs.hasInput(id)) return 0.0f;
  return inputs.values[id];
}

}  // namespace

AnimationEntry::AnimationEntry() = default;
AnimationEntry::~AnimationEntry() = default;

bool replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (text.empty() || from.empty() || to.empty() || from == to) return false;
  bool replaced = false;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
    replaced = true;
  }
  return replaced;
}

AsmState::AsmState(AnimationStateMachine* owner, int32_t stateIndex, const std::string& stateName)
    : machine(owner), index(stateIndex), name(stateName) {}

int32_t AsmState::lookUp(const std::string& stateName, bool allowPose) const {
  if (allowPose && stateName == c_poseName) return c_asmPoseState;
  return machine->findStateIndex(stateName);
}

void AsmState::addTransitionWhenDone(const std::string& target) {
  whenDoneIndex = c_asmNoState;
  whenDoneName = target;
}

void AsmState::addRandomTransition(const std::string& target) {
  randomTransitionNames.push_back(target);
  randomTransitionIndexes.push_back(c_asmNoState);
}

void AsmState::setAnimationGroup(const std::string& group) {
  animationGroups.emplace(group, static_cast<int32_t>(animationSlots.size()));
}

void AsmState::setOtherState(int32_t slot, const std::string& target) {
  if (slot < 0 || slot > 1) return;
  otherStateNames[slot] = target;
  otherStateIndexes[slot] = c_asmNoState;
}

bool AsmState::addAnimation(const std::string& fileName, float speed, bool looping) {
  if (animationSlots.size() >= 2) return true;
  AnimationEntry* entry = machine->getBoneAnimation(fileName);
  if (!entry) return false;
  if ((removeX || removeY || removeZ) && entry->animation)
    entry->animation->setPlaybackFlags(removeX, removeY, removeZ);
  animationSlots.push_back({entry, speed, looping});
  if (animationSlots.size() == 1 && fileName.find("1p") != std::string::npos) {
    // A first-person file alone: the third-person slot stays empty.
    animationSlots.push_back(animationSlots[0]);
    animationSlots[0].entry = nullptr;
  }
  if (animationSlots.size() == 2 && animationSlots[1].entry &&
      animationSlots[1].entry->fileName.find("/3P") != std::string::npos) {
    ORKA_LOG(DTError) << "3P animation used on 1P animation group error. path:"
                      << animationSlots[1].entry->fileName << " state:" << name;
  }
  return true;
}

void AsmState::setAnimationInfo(int32_t slot, float speed, bool looping) {
  if (slot < 0 || slot >= static_cast<int32_t>(animationSlots.size())) return;
  animationSlots[slot].speed = speed;
  animationSlots[slot].looping = looping;
}

void AsmState::addTransition(int32_t input, float low, float high, const std::string& target) {
  AsmTransition t;
  t.input1 = input;
  t.low1 = openEnd(low);
  t.high1 = openEnd(high);
  t.targetName = target;
  transitions.push_back(std::move(t));
}

void AsmState::addToLatestTransition(int32_t input, float low, float high) {
  if (transitions.empty()) return;
  AsmTransition& t = transitions.back();
  t.input2 = input;
  t.low2 = low;
  t.high2 = high;
}

void AsmState::setCameraShakePair(int32_t record, AsmShakePair AsmCameraShake::*pair, float amplitude,
                                  float frequency) {
  if (record < 0 || record > 1) return;
  AsmCameraShake& shake = cameraShakes[record];
  shake.*pair = {amplitude, frequency};
  shake.enabled = true;
}

void AsmState::setCameraShakeValue(int32_t record, float AsmCameraShake::*field, float value, bool enable) {
  if (record < 0 || record > 1) return;
  AsmCameraShake& shake = cameraShakes[record];
  shake.*field = value;
  if (enable) shake.enabled = true;
}

void AsmState::copyFrom(const AsmState& source) {
  removeX = source.removeX;
  removeY = source.removeY;
  removeZ = source.removeZ;
  transitionItem = source.transitionItem;
  useRandomStartTime = source.useRandomStartTime;
  flags = source.flags;
  morphFactor = source.morphFactor;
  for (int i = 0; i < 3; ++i) speeds[i] = source.speeds[i];
  idles = source.idles;
  transitions = source.transitions;
  animationGroups = source.animationGroups;
  returnToIndex = source.returnToIndex;
  returnToName = source.returnToName;
  whenDoneIndex = source.whenDoneIndex;
  whenDoneName = source.whenDoneName;
  randomTransitionNames = source.randomTransitionNames;
  randomTransitionIndexes = source.randomTransitionIndexes;
  for (int i = 0; i < 2; ++i) {
    cameraShakes[i] = source.cameraShakes[i];
    otherStateNames[i] = source.otherStateNames[i];
    otherStateIndexes[i] = source.otherStateIndexes[i];
  }
}

int32_t AsmState::getOtherState(int32_t slot) {
  if (slot < 0 || slot > 1) return c_asmNotFound;
  if (otherStateIndexes[slot] == c_asmNoState) {
    int32_t found = lookUp(otherStateNames[slot], false);
    otherStateIndexes[slot] = found < 0 ? c_asmNotFound : found;
  }
  return otherStateIndexes[slot];
}

int32_t AsmState::getReturnState(float idleTimer) {
  if (returnToIndex == c_asmNoState) {
    if (transitionItem) {
      returnToIndex = index;
    } else if (!returnToName.empty()) {
      int32_t found = lookUp(returnToName, true);
      if (found < 0)
        ORKA_LOG(DTError) << "return to " << returnToName << " not found";
      else
        returnToIndex = found;
    } else {
      returnToIndex = index;
    }
    for (size_t i = 0; i < idles.size();) {
      if (idles[i].index == c_asmNoState) idles[i].index = lookUp(idles[i].name, false);
      if (idles[i].index < 0)
        idles.erase(idles.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
  }
  if (idleTimer < 0.0f && returnToIndex == index && !idles.empty())
    return idles[static_cast<size_t>(processRand()) % idles.size()].index;
  return returnToIndex;
}

int32_t AsmState::evaluateTransitions(const io::PlayerInputState& inputs, float& speed0, float& speed1,
                                      float& speed2, float idleTimer) {
  speed0 = speeds[0];
  speed1 = speeds[1];
  speed2 = speeds[2];
  int32_t fallback = getReturnState(idleTimer);
  for (AsmTransition& t : transitions) {
    if (t.targetIndex == c_asmNotFound) continue;
    if (t.targetIndex == c_asmNoState) {
      int32_t found = lookUp(t.targetName, true);
      t.targetIndex = found < 0 ? c_asmNotFound : found;
      t.targetName.clear();
    }
    if (t.input1 == -1) continue;
    bool holds = true;
    const int32_t ids[2] = {t.input1, t.input2};
    const float lows[2] = {t.low1, t.low2}, highs[2] = {t.high1, t.high2};
    for (int c = 0; c < 2 && ids[c] != -1 && holds; ++c) {
      float value = inputValue(inputs, ids[c]);
      holds = lows[c] <= value && value <= highs[c];
    }
    if (holds) return t.targetIndex;
  }
  return fallback;
}

int32_t AsmState::getFollowState(float playPosition, const std::string& variantSuffix) {
  if (whenDoneIndex == c_asmNoState) {
    int32_t found = lookUp(whenDoneName, true);
    whenDoneIndex = found < 0 ? c_asmNotFound : found;
  }
  if (whenDoneIndex >= 0) return (playPosition > 1.0f || playPosition < 0.0f) ? whenDoneIndex : c_asmNoState;
  if (transitionItem) {
    int32_t found = lookUp(name + variantSuffix, false);
    return found < 0 ? c_asmNotFound : found;
  }
  if (!randomTransitionNames.empty()) {
    size_t k = static_cast<size_t>(processRand()) % randomTransitionNames.size();
    if (randomTransitionIndexes[k] == c_asmNoState)
      randomTransitionIndexes[k] = lookUp(randomTransitionNames[k], false);
    return randomTransitionIndexes[k];
  }
  return c_asmNoState;
}

}  // namespace orka::tes2::geom
