#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/content/SkeletonFile.h"
#include "GeomTestSupport.h"
#include "engine/geom/AnimationState.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using namespace orka::test;

class AnimationStateTest : public GeomFolderTest {
 protected:
  void SetUp() override {
    GeomFolderTest::SetUp();
    std::string clip = writeBoneAnimationFile({constantBone("arm", Quat(), {}, 4)}, 4);
    for (const char* name : {"a/idle.baf", "a/walk.baf", "a/run.baf", "a/fire.baf", "a/fire_1p.baf"})
      writeFile(name, clip);
    initAnimationStateMachine();
  }
  AnimationStateMachine& machine() { return *getAnimationStateMachine(); }
  // Creates a state with one clip; returns its index.
  int add(const std::string& name, const std::string& file, float speed, bool looping) {
    machine().createState(name);
    if (!file.empty()) machine().getActiveState()->addAnimation(file, speed, looping);
    return machine().getActiveState()->index;
  }
  AsmState& state(int index) { return *machine().getState(index); }
};

TEST_F(AnimationStateTest, EnteringAStateChoosesItsSlotAndStartPosition) {
  int idle = add("Idle", "a/idle.baf", 1, true);
  int walk = add("Walk", "a/walk.baf", 0.5f, true);
  int run = add("Run", "a/run.baf", 1, true);
  int back = add("Back", "a/fire.baf", -1, false);
  AnimationState a;
  a.reset(idle);
  EXPECT_FALSE(a.update(0.1f, 0, ""));
  EXPECT_FLOAT_EQ(a.blend, 0.0f);
  EXPECT_EQ(a.currentSlot.state, idle);

  EXPECT_FALSE(a.setState(idle));
  EXPECT_FLOAT_EQ(a.shakeRemaining, -20.0f);
  // A looping clip without random start or restart position keeps the position it had.
  ASSERT_TRUE(a.setState(walk));
  a.update(0.0f, 0, "");
  a.update(0.8f, 0, "");  // 0.5 x 0.8
  EXPECT_FLOAT_EQ(a.playPosition, 0.4f);
  a.setState(run);
  a.setState(back);  // two switches before the next update keep the first previous slot
  EXPECT_EQ(a.previousSlot.state, walk);
  a.setState(run);
  a.update(0.0f, 0, "");
  EXPECT_FLOAT_EQ(a.playPosition, 0.4f);

  // A play-once clip at speed -1 starts at the end and plays down.
  a.setState(back);
  a.update(0.0f, 0, "");
  EXPECT_FLOAT_EQ(a.playPosition, 1.0f);
  a.update(0.25f, 0, "");
  EXPECT_FLOAT_EQ(a.playPosition, 0.75f);

  // Slot 58 takes the first-person slot of a two-slot state; a missing slot is past its end.
  int firstPerson = add("Fire1p", "a/fire_1p.baf", 1, false);
  a.setState(firstPerson);
  a.update(0.0f, AnimationState::c_slotByView, "");
  EXPECT_EQ(a.currentSlot.slot, 1);
  a.setState(idle);
  a.update(0.0f, 1, "");
  EXPECT_FALSE(a.currentSlot.isSet());
  EXPECT_FLOAT_EQ(a.playPosition, 100.0f);
}

TEST_F(AnimationStateTest, MorphFactorAboveOneThousandBlendsAtOnce) {
  writeFile("two.ske", writeSkeletonFile(2, {{"root", 0xFFFF}, {"arm", 0}}));
  Quat turned(0, 0, std::sin(0.5f), std::cos(0.5f));
  writeFile("a/turn.baf", writeBoneAnimationFile({constantBone("arm", turned, {}, 4)}, 4));
  int idle = add("Idle", "a/idle.baf", 1, true);
  int soft = add("Soft", "a/turn.baf", 1, true);
  int hard = add("Hard", "a/turn.baf", 1, true);
  state(hard).setMorphFactor(1001);
  for (int target : {soft, hard}) {
    bool ok = false;
    Skeleton skeleton("two.ske", ok, nullptr);
    AnimationState a;
    a.reset(idle);
    a.update(0.1f, 0, "");
    a.setState(target);
    a.update(0.1f, 0, "");
    a.applyToSkeleton(skeleton, 0, -1);
    float expected = target == hard ? turned.toMatrix().at(0, 1) : 0.0f;
    EXPECT_NEAR(skeleton.bone(1).localMatrix.at(0, 1), expected, 1e-4f) << state(target).name;
    EXPECT_FLOAT_EQ(a.blend, target == hard ? 1.0f : 0.0f);
  }
}

TEST_F(AnimationStateTest, FirePressesRestartAPlayOnceClip) {
  int fire = add("Fire", "a/fire.baf", 1, false);
  state(fire).addTransition(io::c_PIFire, 0.5f, 2.0f, "Fire");
  AnimationState a;
  a.reset(fire);
  a.update(0.0f, 0, "");
  io::PlayerInputState input;
  input.setHasInput(io::c_PIFire, true);
  float s0, s1, s2;
  const struct Step {
    float fire;
    float expected;  // the position after checkTransitions; the clip moved 0.3 before
  } steps[] = {{1.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 0.6f}, {1.0f, 0.0f}, {1.0f, 0.3f}};
  for (const Step& step : steps) {
    a.update(0.3f, 0, "");
    input.setInput(io::c_PIFire, step.fire);
    a.checkTransitions(input, s0, s1, s2);
    EXPECT_NEAR(a.playPosition, step.expected, 1e-6f);
    EXPECT_EQ(a.currentState, fire);
  }
}

TEST_F(AnimationStateTest, TimedShakeReturnsToStateZero) {
  add("Base", "a/idle.baf", 1, true);
  int shake = add("Shake", "a/idle.baf", 1, true);
  state(shake).setCameraShakePair(0, &AsmCameraShake::pitch, 5.0f, 10.0f);
  state(shake).setCameraShakeValue(0, &AsmCameraShake::timeToShake, 2.0f, false);
  AnimationState a;
  a.reset(0);
  a.setState(shake);
  Mat4 out;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(a.getCameraShake(out, 0.5f, 1.0f)) << i;
    EXPECT_EQ(a.currentState, shake);
  }
  EXPECT_NE(out, Mat4());
  EXPECT_FALSE(a.getCameraShake(out, 0.5f, 1.0f));
  EXPECT_EQ(a.currentState, 0);
  EXPECT_EQ(out, Mat4());
  EXPECT_FALSE(a.getCameraShake(out, 0.5f, 1.0f));  // state 0 never shakes
}

TEST_F(AnimationStateTest, ShakeAxesFadeAndRecords) {
  add("Base", "", 0, false);
  int shake = add("Shake", "a/idle.baf", 1, true);
  AsmState& s = state(shake);
  s.setCameraShakePair(0, &AsmCameraShake::leftRight, 2.0f, 1.0f);
  s.setCameraShakeValue(0, &AsmCameraShake::fadeIn, 2.0f, true);
  s.setCameraShakeValue(0, &AsmCameraShake::fadeOut, 4.0f, true);
  s.setCameraShakePair(1, &AsmCameraShake::inOut, 1.0f, 1.0f);
  s.setCameraShakePair(5, &AsmCameraShake::yaw, 1.0f, 1.0f);  // no such record
  AnimationState a;
  a.reset(0);
  a.setState(shake);
  Mat4 out;
  ASSERT_TRUE(a.getCameraShake(out, 0.25f, 1.0f));  // fading in: 0.5 of the wave
  EXPECT_NEAR(out.at(3, 0), std::sin(0.25f) * 0.5f * 2.0f, 1e-6f);
  a.getCameraShake(out, 0.25f, 1.0f);  // full
  EXPECT_FALSE(a.shakeFadingIn);
  a.getCameraShake(out, 0.25f, 1.0f);  // fading out below 0.001: the next record
  EXPECT_EQ(a.shakeIndex, 1);
  ASSERT_TRUE(a.getCameraShake(out, 0.25f, 1.0f));
  EXPECT_NEAR(out.at(3, 2), std::sin(1.0f), 1e-6f);
  EXPECT_FLOAT_EQ(out.at(3, 0), 0.0f);
}

TEST_F(AnimationStateTest, EndlessSwitchingStopsAfterSixtyFourSwitches) {
  int a = add("A", "a/idle.baf", 1, true);
  int b = add("B", "a/idle.baf", 1, true);
  state(a).addTransition(io::c_PIYaw, -1, 1, "B");
  state(b).addTransition(io::c_PIYaw, -1, 1, "A");
  AnimationState inputs;
  inputs.reset(a);
  inputs.update(0.0f, 0, "");
  io::PlayerInputState input;
  float s0, s1, s2;
  inputs.checkTransitions(input, s0, s1, s2);
  EXPECT_EQ(inputs.currentState, a);  // an odd bound would end on B

  // When-done targets of states without a slot for the view fire at once.
  int c = add("C", "", 0, false);
  int d = add("D", "", 0, false);
  add("Pose", "", 0, false);
  state(c).addTransitionWhenDone("D");
  state(d).addTransitionWhenDone("C");
  AnimationState follow;
  follow.reset(machine().findStateIndex("Pose"));
  follow.setState(c);
  follow.update(0.1f, 0, "");
  EXPECT_EQ(follow.currentState, c);
  EXPECT_EQ(follow.lastUpdatedState, d);
}

TEST_F(AnimationStateTest, QueriesAndARebuiltMachine) {
  int idle = add("Idle", "a/idle.baf", 1, true);
  int fire = add("Fire", "a/fire.baf", 1, false);
  AsmState& s = state(fire);
  s.setSpeed(0.5f, 0.25f, 2.0f);
  s.setFlag(0x8);
  s.setFlag(0x20);
  s.setSoundTrigger(17);
  s.setOtherState(0, "Idle");
  s.setReturnToState("Idle");
  s.setResetSkeleton();
  AnimationState a;
  float x = 0, y = 0, z = 0;
  EXPECT_EQ(a.getStateSpeeds(x, y, z), -1);
  a.reset(fire);
  EXPECT_TRUE(a.update(0.1f, 0, ""));  // entering a reset-skeleton state says so
  EXPECT_FALSE(a.update(0.1f, 0, ""));
  EXPECT_FLOAT_EQ(a.playPosition, 0.0f);  // and it stays frozen
  EXPECT_EQ(a.getStateSpeeds(x, y, z), fire);
  EXPECT_FLOAT_EQ(y, 0.25f);
  EXPECT_EQ(a.getStateFlags(), 0x28u);
  EXPECT_EQ(a.getSoundTrigger(), 17);
  EXPECT_EQ(a.getLinkedState(0), idle);
  EXPECT_EQ(a.getLinkedState(1), -2);
  a.adjustSlotSpeeds(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(s.animationSlots[0].speed, 1.5f);
  a.checkReturnState();
  EXPECT_EQ(a.currentState, idle);

  // Rebuilding the machine leaves the object's indexes pointing at nothing.
  initAnimationStateMachine();
  writeFile("two.ske", writeSkeletonFile(2, {{"root", 0xFFFF}, {"arm", 0}}));
  bool ok = false;
  Skeleton skeleton("two.ske", ok, nullptr);
  EXPECT_FALSE(a.update(0.1f, 0, ""));
  a.applyToSkeleton(skeleton, 0, -1);
  a.applySlotToSkeleton(skeleton, 0, -1);
  Mat4 out;
  EXPECT_FALSE(a.getCameraShake(out, 0.1f, 1.0f));
  EXPECT_EQ(a.getStateFlags(), 0u);
  EXPECT_EQ(a.getSoundTrigger(), 0);
  destroyAnimationStateMachine();
  EXPECT_EQ(a.getLinkedState(0), -1);
}

}  // namespace
}  // namespace orka::tes2::geom::test

namespace orka::tes2::geom::test {
namespace {

TEST(ProcessRand, OneSeedableSourceInTheRuntimeLibrarysRange) {
  seedProcessRand(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(processRand());
  seedProcessRand(42);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(processRand(), first[i]);
    EXPECT_TRUE(first[i] >= 0 && first[i] <= 32767);
  }
  seedProcessRand(0);  // would freeze the generator; taken as 1
  EXPECT_NE(processRand(), processRand());
}

}  // namespace
}  // namespace orka::tes2::geom::test
