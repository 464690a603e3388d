#pragma once
// The animation state of one animated object: which state of the animation
// state machine it is in, which slot of that state plays, how far the clip has
// played and blended in, the idle timer and the state's camera shake. The
// owner advances it every frame and applies it to its skeleton. Slots are held
// by state and slot number, so a rebuilt machine leaves nothing dangling.
// Main thread only; allocates nothing.
#include <cstdint>
#include <string>

#include "engine/core/Mat4.h"

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::tes2::geom {

class AsmState;
struct AsmAnimationSlot;
class Skeleton;

class AnimationState {
 public:
  // Slot argument: slot 1 when the state has two slots, else slot 0.
  static constexpr int c_slotByView = 58;
  // State switches one update or checkTransitions call may make.
  static constexpr int c_maxSwitches = 64;

  AnimationState() = default;

  void reset(int state);
  bool setState(int state);
  bool update(float dt, int slot, const std::string& variantSuffix);
  void checkTransitions(const io::PlayerInputState& input, float& speed0, float& speed1, float& speed2);
  void checkReturnState();
  void applyToSkeleton(Skeleton& skeleton, int slot, int lodArg);
  void applySlotToSkeleton(Skeleton& skeleton, int slot, int lodArg);
  bool getCameraShake(Mat4& out, float dt, float scale);
  int getStateSpeeds(float& a, float& b, float& c);
  int getLinkedState(int n);
  uint32_t getStateFlags();
  int getSoundTrigger();
  void adjustSlotSpeeds(float d0, float d1);

  float speedScale = 1.0f;
  bool firePressed = false;
  float shakeTime = 0.0f;
  float shakeRemaining = -20.0f;
  float shakeFade = 0.0f;
  bool shakeFadingIn = true;
  int8_t shakeIndex = 0;
  int32_t soundTrigger = 0;
  int32_t defaultState = 0;
  int32_t currentState = -2;
  int32_t lastUpdatedState = -1;
  float idleTimer = 10.0f;
  float playPosition = 0.0f;
  float blend = 0.0f;
  float previousPlayPosition = 0.0f;
  float restartPosition = 0.0f;

  // A slot of a state by number; state -1 is none.
  struct SlotRef {
    int32_t state = -1;
    int32_t slot = -1;
    bool isSet() const { return state >= 0; }
  };
  SlotRef currentSlot;
  SlotRef previousSlot;

  // The slot a reference names, or null when it (or its state) no longer exists.
  static AsmAnimationSlot* resolve(const SlotRef& ref);

 private:
  AsmState* current();
  bool updateOnce(float dt, int slot, const std::string& variantSuffix, int& next);
};

}  // namespace orka::tes2::geom
