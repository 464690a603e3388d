#pragma once
// One named state of the animation state machine: its animation slots, input
// transitions, follow-up, idle and linked states, speeds, flags and camera
// shakes. Built by the animation scripts; read by the per-object animation
// states through the queries below, which resolve names to state indexes on
// first use. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::tes2::geom {

class AnimationStateMachine;
class BoneAnimation;

// Special state indexes.
constexpr int32_t c_asmNoState = -1;       // none, or not looked up yet
constexpr int32_t c_asmNotFound = -2;      // a name that cannot be resolved
constexpr int32_t c_asmPoseState = 65535;  // "_POSE_": the owner's pose state

struct AnimationEntry {
  std::string fileName;
  std::unique_ptr<BoneAnimation> animation;
  AnimationEntry();
  ~AnimationEntry();
};

struct AsmAnimationSlot {
  AnimationEntry* entry = nullptr;  // null in the empty third-person slot of a first-person state
  float speed = 1.0f;
  bool looping = false;
};

struct AsmTransition {
  int32_t input1 = -1;
  int32_t input2 = -1;
  float low1 = 0.0f, high1 = 0.0f;
  float low2 = 0.0f, high2 = 0.0f;
  int32_t targetIndex = c_asmNoState;
  std::string targetName;
};

struct AsmIdle {
  int32_t index = c_asmNoState;
  std::string name;
};

struct AsmShakePair {
  float amplitude = 0.0f;
  float frequency = 0.0f;
};

struct AsmCameraShake {
  bool enabled = false;
  float timeToShake = 0.0f;
  AsmShakePair pitch, yaw, roll, upDown, leftRight, inOut;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  float minFactor = 0.0f;
};

// Replaces every from in text by to, resuming after each inserted to; false
// when nothing was replaced or an argument is empty or from equals to.
bool replaceAll(std::string& text, const std::string& from, const std::string& to);

class AsmState {
 public:
  AsmState(AnimationStateMachine* machine, int32_t index, const std::string& name);

  // Setters.
  void setSoundTrigger(int32_t id) { soundTrigger = id; }
  void setResetSkeleton() { resetSkeleton = true; }
  void setRemoveXYZ(bool x, bool y, bool z) { removeX = x, removeY = y, removeZ = z; }
  void setTransitionItem() { transitionItem = true; }
  void setUseRandomStartTime(bool on) { useRandomStartTime = on; }
  void setFlag(int32_t value) { flags |= static_cast<uint32_t>(value); }
  void setMorphFactor(float factor) { morphFactor = factor; }
  void setSpeed(float a, float b, float c) { speeds[0] = a, speeds[1] = b, speeds[2] = c; }
  void setReturnToState(const std::string& name) { returnToName = name; }
  void addTransitionWhenDone(const std::string& name);
  void addIdle(const std::string& name) { idles.push_back({c_asmNoState, name}); }
  void clearAllIdles() { idles.clear(); }
  void addRandomTransition(const std::string& name);
  void setAnimationGroup(const std::string& name);
  // Slots other than 0 and 1 are ignored.
  void setOtherState(int32_t slot, const std::string& name);

  // Adds an animation slot (at most two); false when the file cannot be had.
  bool addAnimation(const std::string& fileName, float speed, bool looping);
  void setAnimationInfo(int32_t slot, float speed, bool looping);
  // Bounds of exactly -1 and 1 become open ends.
  void addTransition(int32_t input, float low, float high, const std::string& target);
  void addToLatestTransition(int32_t input, float low, float high);

  // Camera shake setters; record indexes outside 0..1 are ignored.
  void setCameraShakePair(int32_t record, AsmShakePair AsmCameraShake::*pair, float amplitude, float frequency);
  void setCameraShakeValue(int32_t record, float AsmCameraShake::*field, float value, bool enable);

  void copyFrom(const AsmState& source);

  // Queries of the per-object animation state.
  int32_t evaluateTransitions(const io::PlayerInputState& inputs, float& speed0, float& speed1,
                              float& speed2, float idleTimer);
  int32_t getReturnState(float idleTimer);
  int32_t getFollowState(float playPosition, const std::string& variantSuffix);
  int32_t getOtherState(int32_t slot);

  int32_t soundTrigger = -1;
  bool resetSkeleton = false;
  bool removeX = false, removeY = false, removeZ = false;
  bool transitionItem = false;
  bool useRandomStartTime = false;
  std::vector<std::string> randomTransitionNames;
  std::vector<int32_t> randomTransitionIndexes;
  uint32_t flags = 0;
  AnimationStateMachine* machine;
  float morphFactor = 5.0f;
  int32_t returnToIndex = c_asmNoState;
  std::string returnToName;
  AsmCameraShake cameraShakes[2];
  int32_t whenDoneIndex = c_asmNotFound;
  std::string whenDoneName;
  float speeds[3] = {1.0f, 1.0f, 1.0f};
  std::vector<AsmIdle> idles;
  std::vector<AsmTransition> transitions;
  int32_t index;
  std::string name;
  std::vector<AsmAnimationSlot> animationSlots;
  std::map<std::string, int32_t> animationGroups;
  std::string otherStateNames[2];
  int32_t otherStateIndexes[2] = {c_asmNotFound, c_asmNotFound};

 private:
  // The index of a state name; "_POSE_" gives 65535 when allowPose is set.
  int32_t lookUp(const std::string& stateName, bool allowPose) const;
};

}  // namespace orka::tes2::geom
