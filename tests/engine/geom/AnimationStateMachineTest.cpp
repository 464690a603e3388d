#include <gtest/gtest.h>

#include "tools/content/SkeletonFile.h"
#include "GeomTestSupport.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/io/InputState.h"
#include "engine/io/OldConsole.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using orka::content::constantBone;
using orka::content::writeBoneAnimationFile;

class AnimationStateMachineTest : public GeomFolderTest {
 protected:
  void SetUp() override {
    GeomFolderTest::SetUp();
    for (const char* name : {"Animations/Stand_idle.baf", "Animations/Stand_fire.baf", "Animations/Crouch_fire.baf",
                             "Animations/1p/fire_1p.baf", "Animations/3P/fire.baf", "Animations/run.baf"})
      writeFile(name, clip);
  }
  AnimationStateMachine& machine() { return *getAnimationStateMachine(); }
  AsmState& state(const std::string& name) { return *machine().getState(machine().findStateIndex(name)); }

  std::string clip = writeBoneAnimationFile({constantBone("arm", Quat(), {}, 4)}, 4);
};

TEST_F(AnimationStateMachineTest, CommandsNeedTheMachineAndAnActiveState) {
  std::string refused = runScript("AnimationStateMachine.createState Run\n");
  EXPECT_FALSE(refused.empty());
  EXPECT_EQ(getAnimationStateMachine(), nullptr);

  runScript("AnimationStateMachine.init\nanimationStateMachine.addAnimation Animations/run.baf 1 c_AsmLooping\n");
  ASSERT_NE(getAnimationStateMachine(), nullptr);
  EXPECT_EQ(machine().getActiveState(), nullptr);
  EXPECT_TRUE(machine().getRegistry().empty());  // refused without a state

  runScript(
      "AnimationStateMachine.createState Run\n"
      "AnimationStateMachine.addAnimation Animations/run.baf 1\n"
      "AnimationStateMachine.addAnimation Animations/run.baf 1 c_AsmLooping\n"
      "AnimationStateMachine.createState Fire\n"
      "AnimationStateMachine.addAnimation Animations/Stand_fire.baf 1 c_AsmPlayOnce\n"
      "AnimationStateMachine.debugMode 1\n"
      "AnimationStateMachine.list\n");
  ASSERT_EQ(machine().getStateCount(), 2);
  ASSERT_EQ(state("Run").animationSlots.size(), 1u);  // the two-argument line was refused
  EXPECT_TRUE(state("Run").animationSlots[0].looping);
  EXPECT_FLOAT_EQ(state("Run").animationSlots[0].speed, 1.0f);
  EXPECT_FALSE(state("Fire").animationSlots[0].looping);

  runScript("AnimationStateMachine.init\n");
  EXPECT_EQ(machine().getStateCount(), 0);
  EXPECT_EQ(machine().findStateIndex("Run"), -1);
  EXPECT_TRUE(machine().getRegistry().empty());
}

TEST_F(AnimationStateMachineTest, StateNamesIgnoreCaseButActivationDoesNot) {
  m_log.clear();
  runScript("AnimationStateMachine.init\nAnimationStateMachine.createState Run\nAnimationStateMachine.createState run\n");
  EXPECT_EQ(m_log.texts(), std::vector<std::string>{"createState. State already exists:run"});
  EXPECT_EQ(machine().getStateCount(), 2);
  EXPECT_EQ(machine().findStateIndex("RUN"), 0);
  EXPECT_EQ(machine().getActiveState()->index, 1);

  // Activation by name is exact; a script run from a file reports the miss with its folder.
  writeFile("Animations/states.con",
            "AnimationStateMachine.init\n"
            "AnimationStateMachine.createState Run\n"
            "AnimationStateMachine.createState Walk\n"
            "AnimationStateMachine.setActiveState run\n");
  m_log.clear();
  std::string output;
  io::OldConsole* console = io::getMainConsole();
  console->setUseRelativePaths(true);
  bool ran = console->run("Animations/states.con", {}, output);
  console->setUseRelativePaths(false);
  ASSERT_TRUE(ran);
  EXPECT_EQ(machine().getActiveState()->name, "Walk");
  EXPECT_EQ(machine().findStateIndex("run"), 0);
  EXPECT_EQ(m_log.texts(), std::vector<std::string>{"Animations/ state not found: run"});
  m_log.clear();
  runScript("AnimationStateMachine.setActiveState run\n");  // no script file runs: no message
  EXPECT_TRUE(m_log.texts().empty());
  runScript("AnimationStateMachine.setActiveState Run\n");
  EXPECT_EQ(machine().getActiveState()->index, 0);
}

TEST_F(AnimationStateMachineTest, SlotsOfFirstAndThirdPersonFiles) {
  runScript(
      "AnimationStateMachine.init\n"
      "AnimationStateMachine.createState Fire1p\n"
      "AnimationStateMachine.addAnimation Animations/1p/fire_1p.baf 0.5 c_AsmLooping\n");
  AsmState& fire = *machine().getActiveState();
  ASSERT_EQ(fire.animationSlots.size(), 2u);
  EXPECT_EQ(fire.animationSlots[0].entry, nullptr);
  EXPECT_EQ(fire.animationSlots[1].entry->fileName, "Animations/1p/fire_1p.baf");
  for (const auto& slot : fire.animationSlots) {
    EXPECT_FLOAT_EQ(slot.speed, 0.5f);
    EXPECT_TRUE(slot.looping);
  }
  EXPECT_TRUE(fire.addAnimation("Animations/run.baf", 1, false));  // a third is ignored
  EXPECT_EQ(fire.animationSlots.size(), 2u);

  machine().createState("Mixed");
  AsmState& mixed = *machine().getActiveState();
  EXPECT_FALSE(mixed.addAnimation("Animations/missing.baf", 1, false));
  EXPECT_TRUE(mixed.animationSlots.empty());
  m_log.clear();
  mixed.addAnimation("Animations/run.baf", 1, false);
  mixed.addAnimation("Animations/3P/fire.baf", 1, false);
  EXPECT_EQ(mixed.animationSlots.size(), 2u);
  EXPECT_EQ(m_log.texts(), std::vector<std::string>{
                               "3P animation used on 1P animation group error. path:Animations/3P/fire.baf state:Mixed"});

  // removeXYZ reaches the shared clip when the animation is added after it.
  machine().createState("Slide");
  machine().getActiveState()->setRemoveXYZ(true, false, true);
  machine().getActiveState()->addAnimation("Animations/run.baf", 1, true);
  const bool* removed = machine().getBoneAnimation("Animations/run.baf")->animation->getRemoveTranslation();
  EXPECT_TRUE(removed[0] && !removed[1] && removed[2]);
}

TEST_F(AnimationStateMachineTest, TransitionBoundsAndConditions) {
  initAnimationStateMachine();
  for (const char* name : {"Idle", "AnyValue", "OnlyHuge", "Window", "Unmapped"}) machine().createState(name);
  AsmState& idle = state("Idle");
  io::PlayerInputState input;
  auto evaluate = [&](std::initializer_list<std::pair<int, float>> values) {
    input = io::PlayerInputState();
    for (auto [id, value] : values) {
      input.setHasInput(id, true);
      input.setInput(id, value);
    }
    float a, b, c;
    return idle.evaluateTransitions(input, a, b, c, 10.0f);
  };
  runScript(
      "AnimationStateMachine.setActiveState Idle\n"
      "AnimationStateMachine.addTransitionOne 3 1 1 OnlyHuge\n"
      "AnimationStateMachine.addTransitionOne 4 -1 1 AnyValue\n");
  ASSERT_EQ(idle.transitions.size(), 2u);
  EXPECT_EQ(evaluate({{4, -123456.0f}}), state("AnyValue").index);
  EXPECT_EQ(evaluate({{3, 1.0f}, {4, 0.0f}}), state("AnyValue").index);  // a pressed button is not 999999
  EXPECT_EQ(evaluate({{3, 999999.0f}}), state("OnlyHuge").index);       // the earlier of two wins

  AsmState& second = state("Window");
  runScript(
      "AnimationStateMachine.setActiveState Window\n"
      "AnimationStateMachine.addTransitionOne 5 -1 1 Idle\n"
      "AnimationStateMachine.addToLatestTransition 6 -1 1\n");  // stored as given: only [-1, 1]
  float a, b, c;
  input = io::PlayerInputState();
  input.setHasInput(6, true);
  input.setInput(6, 1.5f);
  EXPECT_EQ(second.evaluateTransitions(input, a, b, c, 10.0f), second.index);  // falls back to itself
  input.setInput(6, -1.0f);
  EXPECT_EQ(second.evaluateTransitions(input, a, b, c, 10.0f), 0);

  // An input without a mapping reads 0; a missing target becomes -2 once and is skipped after.
  AsmState& unmapped = state("Unmapped");
  unmapped.setSpeed(2, 3, 4);
  unmapped.addTransition(7, -0.5f, 0.5f, "Nowhere");
  unmapped.addTransition(7, -0.5f, 0.5f, "Idle");
  input = io::PlayerInputState();
  input.setInput(7, 0.9f);
  EXPECT_EQ(unmapped.evaluateTransitions(input, a, b, c, 10.0f), -2);
  EXPECT_FLOAT_EQ(b, 3.0f);
  EXPECT_EQ(unmapped.evaluateTransitions(input, a, b, c, 10.0f), 0);
}

TEST_F(AnimationStateMachineTest, ReturnFollowAndLinkedStates) {
  initAnimationStateMachine();
  for (const char* name : {"Stand", "Fidget", "Yawn", "Shoot", "Item", "Item_rifle", "Dice"}) machine().createState(name);
  AsmState& stand = state("Stand");
  stand.addIdle("Fidget");
  stand.addIdle("Missing");
  stand.addIdle("Yawn");
  EXPECT_EQ(stand.getReturnState(1.0f), stand.index);
  EXPECT_EQ(stand.idles.size(), 2u);  // the missing idle was dropped
  for (int i = 0; i < 20; ++i) {
    int32_t r = stand.getReturnState(-1.0f);
    EXPECT_TRUE(r == state("Fidget").index || r == state("Yawn").index) << r;
  }

  AsmState& shoot = state("Shoot");
  shoot.setReturnToState("Nobody");
  m_log.clear();
  EXPECT_EQ(shoot.getReturnState(1.0f), -1);
  EXPECT_EQ(shoot.getReturnState(1.0f), -1);
  EXPECT_EQ(m_log.texts(), (std::vector<std::string>{"return to Nobody not found", "return to Nobody not found"}));
  shoot.addTransitionWhenDone("_POSE_");
  EXPECT_EQ(shoot.getFollowState(0.5f, ""), -1);
  EXPECT_EQ(shoot.getFollowState(1.01f, ""), 65535);
  EXPECT_EQ(shoot.getFollowState(-0.01f, ""), 65535);

  AsmState& item = state("Item");
  item.setTransitionItem();
  EXPECT_EQ(item.getFollowState(0.0f, "_rifle"), state("Item_rifle").index);
  EXPECT_EQ(item.getFollowState(0.0f, "_pistol"), -2);
  EXPECT_EQ(item.getReturnState(1.0f), item.index);

  AsmState& dice = state("Dice");
  dice.addRandomTransition("Fidget");
  dice.addRandomTransition("Yawn");
  for (int i = 0; i < 10; ++i) {
    int32_t r = dice.getFollowState(0.0f, "");
    EXPECT_TRUE(r == state("Fidget").index || r == state("Yawn").index) << r;
  }

  dice.setOtherState(1, "Stand");
  dice.setOtherState(2, "Yawn");  // no such slot
  EXPECT_EQ(dice.getOtherState(1), 0);
  EXPECT_EQ(dice.getOtherState(0), -2);
  EXPECT_EQ(dice.otherStateNames[0], "");
}

TEST_F(AnimationStateMachineTest, CopyStateDerivesACrouchingStateOnce) {
  runScript(
      "AnimationStateMachine.init\n"
      "AnimationStateMachine.createState StandIdle\n"
      "AnimationStateMachine.addAnimation Animations/Stand_idle.baf 1 c_AsmLooping\n"
      "AnimationStateMachine.createState StandFire\n"
      "AnimationStateMachine.addAnimation Animations/Stand_fire.baf 1.5 c_AsmPlayOnce\n"
      "AnimationStateMachine.addTransitionOne 8 0.5 1 StandIdle\n"
      "AnimationStateMachine.addIdle StandIdle\n"
      "AnimationStateMachine.returnToState StandIdle\n"
      "AnimationStateMachine.addTransitionWhenDone StandIdle\n"
      "AnimationStateMachine.setOtherState 0 StandIdle\n"
      "AnimationStateMachine.addRandomTransition StandIdle\n"
      "AnimationStateMachine.setFlag 40\n"
      "AnimationStateMachine.copyState Crouch Stand Crouch 2 Crouch 3\n");
  ASSERT_EQ(machine().getStateCount(), 3);
  EXPECT_EQ(machine().getActiveState()->name, "StandFire");
  AsmState& crouch = state("CrouchFire");
  EXPECT_EQ(crouch.transitions[0].targetName, "CrouchIdle");
  EXPECT_EQ(crouch.idles[0].name, "CrouchIdle");
  EXPECT_EQ(crouch.returnToName, "CrouchIdle");
  EXPECT_EQ(crouch.whenDoneName, "CrouchIdle");
  EXPECT_EQ(crouch.otherStateNames[0], "CrouchIdle");
  EXPECT_EQ(crouch.randomTransitionNames[0], "StandIdle");
  EXPECT_EQ(crouch.flags, 40u);
  ASSERT_EQ(crouch.animationSlots.size(), 1u);
  EXPECT_EQ(crouch.animationSlots[0].entry->fileName, "Animations/Crouch_fire.baf");
  EXPECT_FLOAT_EQ(crouch.animationSlots[0].speed, 3.0f);  // one slot, not "ub_": the second substitute

  runScript("AnimationStateMachine.copyState Crouch Stand Crouch 2 Crouch 3\n");
  EXPECT_EQ(machine().getStateCount(), 3);

  // Files that cannot be loaded withdraw the new state.
  runScript("AnimationStateMachine.copyState2 Prone Stand\n");
  EXPECT_EQ(machine().getStateCount(), 3);
  EXPECT_EQ(machine().findStateIndex("ProneFire"), -1);
  EXPECT_EQ(machine().getActiveState()->name, "StandFire");
}

TEST_F(AnimationStateMachineTest, SpeakSymbolsSpeedsAndSaveAll) {
  initAnimationStateMachine();
  m_log.clear();
  machine().addSpeakConnectionSymbol("a");
  EXPECT_EQ(machine().getSpeakConnectionState('a'), -1);
  machine().createState("Talk");
  machine().createState("Shout");
  machine().setActiveState("Talk");
  machine().addSpeakConnectionSymbol("b");
  machine().addSpeakConnectionSymbol("\xe9t\xe9");
  EXPECT_EQ(machine().getSpeakConnectionState('b'), 1);  // the newest state, not the active one
  EXPECT_EQ(machine().getSpeakConnectionState(0xe9), -1);
  for (int symbol : {-1, 256, 100000}) EXPECT_EQ(machine().getSpeakConnectionState(symbol), -1);
  EXPECT_EQ(m_log.texts(), (std::vector<std::string>{"addSpeakConnectionSymbol no active state for symbol:a",
                                                     "addSpeakConnectionSymbol not found:\xe9t\xe9"}));

  state("Talk").addAnimation("Animations/run.baf", 1, true);
  machine().set1pAnimationSpeed("talk", 5);
  machine().set3pAnimationSpeed("talk", AnimationStateMachine::c_keepSpeed);
  EXPECT_FLOAT_EQ(state("Talk").animationSlots[0].speed, 1.0f);
  machine().set3pAnimationSpeed("TALK", 0.75f);
  EXPECT_FLOAT_EQ(state("Talk").animationSlots[0].speed, 0.75f);
  machine().set3pAnimationSpeed("Nobody", 2);

  writeFile("saved/states.con", "old");
  EXPECT_TRUE(machine().saveAll("saved/states.con"));
  EXPECT_EQ(readFile("saved/states.con"), "");
  m_log.clear();
  for (const char* path : {"../outside.con", "/tmp/outside.con", "saved/../../outside.con"}) {
    EXPECT_FALSE(machine().saveAll(path));
    EXPECT_EQ(m_log.texts().back(),
              std::string("AnimationStateMachine.saveAll refused a path outside the game folders: ") + path);
  }
}

TEST_F(AnimationStateMachineTest, EveryStateCommandReachesItsField) {
  runScript(
      "AnimationStateMachine.init\n"
      "AnimationStateMachine.createState Base\n"
      "AnimationStateMachine.addAnimation Animations/run.baf 1 c_AsmLooping\n"
      "AnimationStateMachine.resetSkeleton\n"
      "AnimationStateMachine.setAnimationGroup legs\n"
      "AnimationStateMachine.setAnimationGroup legs\n"
      "AnimationStateMachine.addAnimation Animations/Stand_fire.baf 2 c_AsmPlayOnce\n"
      "AnimationStateMachine.setAnimationGroup arms\n"
      "AnimationStateMachine.setAnimationInfo 1 -0.5 c_AsmLooping\n"
      "AnimationStateMachine.setAnimationInfo 2 9 c_AsmLooping\n"
      "AnimationStateMachine.removeXYZonAnimations c_True c_False c_True\n"
      "AnimationStateMachine.addTransitionWhenDone Next\n"
      "AnimationStateMachine.setOtherState 1 Linked\n"
      "AnimationStateMachine.returnToState Home\n"
      "AnimationStateMachine.addIdle Nap\n"
      "AnimationStateMachine.clearAllIdles\n"
      "AnimationStateMachine.addIdle Yawn\n"
      "AnimationStateMachine.setSpeed 0.5 0.25 2\n"
      "AnimationStateMachine.addRandomTransition Dice\n"
      "AnimationStateMachine.setMorphFactor 7.5\n"
      "AnimationStateMachine.setFlag 8\n"
      "AnimationStateMachine.setFlag 64\n"
      "AnimationStateMachine.addTransitionItem\n"
      "AnimationStateMachine.setUseRandomStartTime 1\n"
      "AnimationStateMachine.setSoundTrigger 12\n"
      "AnimationStateMachine.setCameraShakePitch 0 1 2\n"
      "AnimationStateMachine.setCameraShakeYaw 0 3 4\n"
      "AnimationStateMachine.setCameraShakeRoll 0 5 6\n"
      "AnimationStateMachine.setCameraShakeLeftRight 0 7 8\n"
      "AnimationStateMachine.setCameraShakeUpDown 0 9 10\n"
      "AnimationStateMachine.setCameraShakeInOut 0 11 12\n"
      "AnimationStateMachine.setCameraShakeFadeIn 0 13\n"
      "AnimationStateMachine.setCameraShakeFadeOut 0 14\n"
      "AnimationStateMachine.setCameraShakeMinFactor 0 0.25\n"
      "AnimationStateMachine.setCameraShakeTimeToShake 1 3\n"
      "AnimationStateMachine.setCameraShakePitch 2 1 1\n");
  AsmState& s = state("Base");
  EXPECT_TRUE(s.resetSkeleton);
  EXPECT_EQ(s.animationGroups, (std::map<std::string, int32_t>{{"legs", 1}, {"arms", 2}}));
  ASSERT_EQ(s.animationSlots.size(), 2u);
  EXPECT_FLOAT_EQ(s.animationSlots[1].speed, -0.5f);
  EXPECT_TRUE(s.animationSlots[1].looping);
  EXPECT_TRUE(s.removeX && !s.removeY && s.removeZ);
  EXPECT_EQ(s.whenDoneIndex, -1);
  EXPECT_EQ(s.whenDoneName, "Next");
  EXPECT_EQ(s.otherStateNames[1], "Linked");
  EXPECT_EQ(s.otherStateIndexes[1], -1);
  EXPECT_EQ(s.returnToName, "Home");
  ASSERT_EQ(s.idles.size(), 1u);
  EXPECT_EQ(s.idles[0].name, "Yawn");
  EXPECT_FLOAT_EQ(s.speeds[2], 2.0f);
  EXPECT_EQ(s.randomTransitionNames, std::vector<std::string>{"Dice"});
  EXPECT_EQ(s.randomTransitionIndexes, std::vector<int32_t>{-1});
  EXPECT_FLOAT_EQ(s.morphFactor, 7.5f);
  EXPECT_EQ(s.flags, 72u);
  EXPECT_TRUE(s.transitionItem);
  EXPECT_TRUE(s.useRandomStartTime);
  EXPECT_EQ(s.soundTrigger, 12);
  const AsmCameraShake& shake = s.cameraShakes[0];
  EXPECT_TRUE(shake.enabled);
  const AsmShakePair pairs[] = {shake.pitch, shake.yaw, shake.roll, shake.leftRight, shake.upDown, shake.inOut};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(pairs[i].amplitude, 2.0f * i + 1) << i;
    EXPECT_FLOAT_EQ(pairs[i].frequency, 2.0f * i + 2) << i;
  }
  EXPECT_FLOAT_EQ(shake.fadeIn, 13.0f);
  EXPECT_FLOAT_EQ(shake.fadeOut, 14.0f);
  EXPECT_FLOAT_EQ(shake.minFactor, 0.25f);
  EXPECT_FALSE(s.cameraShakes[1].enabled);  // the time alone does not enable a record
  EXPECT_FLOAT_EQ(s.cameraShakes[1].timeToShake, 3.0f);
}

TEST(ReplaceAll, ReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    bool replaced;
    const char* result;
  } cases[] = {
      {"StandFireStand", "Stand", "Crouch", true, "CrouchFireCrouch"},
      {"aaa", "a", "aa", true, "aaaaaa"},  // a replacement holding from is not rescanned
      {"Fire", "Stand", "Crouch", false, "Fire"},
      {"Fire", "", "x", false, "Fire"},
      {"Fire", "Fire", "", false, "Fire"},
      {"Fire", "Fire", "Fire", false, "Fire"},
      {"", "a", "b", false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(replaceAll(text, c.from, c.to), c.replaced) << c.text;
    EXPECT_EQ(text, c.result);
  }
}

}  // namespace
}  // namespace orka::tes2::geom::test
