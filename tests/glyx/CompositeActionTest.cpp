// Actions that run other actions, move the pointer, swallow events and play sounds.
#include <gtest/gtest.h>

#include "glyx/CompositeActions.h"
#include "glyx/Node.h"
#include "glyx/NumberData.h"
#include "glyx/System.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class SoundSystem : public RecordingSystem {
 public:
  bool playSound(SoundHandle sound, float volume) override {
    played.emplace_back(sound, volume);
    return true;
  }
  std::vector<std::pair<SoundHandle, float>> played;
};

// Counts its runs and answers as told.
class CountingAction : public Action {
 public:
  explicit CountingAction(bool answer) : answer(answer) {}
  bool execute(System&, Area&, NodeState&, const EventRecord&) override {
    ++runs;
    return answer;
  }
  bool answer;
  int runs = 0;
};

class CompositeActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    system.setPointerPosition(5, 6);
  }
  bool run(Action& action) { return action.execute(system, area, state, record); }
  SoundSystem system;
  Area area{0, 0, 10, 10, 0};
  NodeState state;
  EventRecord record;
};

TEST_F(CompositeActionTest, ActionListStopsAtTheFirstActionThatDealsWithTheEvent) {
  SoundAction sound;
  sound.sound = system.loadSound("click.wav");
  RemoveEventAction remove;
  FloatData far;
  far.value = 300;
  SetFocusAction focus;
  focus.x = &far;
  ActionListAction list;
  EXPECT_FALSE(run(list));
  for (Action* action : {static_cast<Action*>(&sound), static_cast<Action*>(&remove), static_cast<Action*>(&focus)})
    ASSERT_TRUE(list.list.append(system, action));
  EXPECT_TRUE(run(list));
  ASSERT_EQ(system.played.size(), 1u);
  EXPECT_EQ(system.played[0], std::make_pair(sound.sound, 1.0f));
  EXPECT_EQ(system.getPointerPosition().x, 5);

  CountingAction a(false), b(false);
  ActionListAction quiet;
  quiet.list.append(system, &a);
  quiet.list.append(system, &b);
  EXPECT_FALSE(run(quiet));
  EXPECT_EQ(a.runs + b.runs, 2);
}

TEST_F(CompositeActionTest, SplitActionRunsBoth) {
  CountingAction yes(true), no(false);
  SplitAction split;
  EXPECT_FALSE(run(split));
  split.action2 = &yes;
  EXPECT_TRUE(run(split));
  split.action1 = &yes;
  split.action2 = &no;
  EXPECT_TRUE(run(split));
  EXPECT_EQ(yes.runs, 2);
  EXPECT_EQ(no.runs, 1);
}

TEST_F(CompositeActionTest, SetFocusMovesOnlyTheGivenCoordinates) {
  FloatData y;
  y.value = 40;
  SetFocusAction focus;
  focus.y = &y;
  EXPECT_FALSE(run(focus));
  EXPECT_EQ(system.getPointerPosition().x, 5);
  EXPECT_EQ(system.getPointerPosition().y, 40);
}

TEST_F(CompositeActionTest, SoundsPlayOnlyWithASound) {
  SoundAction silent;
  EXPECT_FALSE(run(silent));
  EXPECT_TRUE(system.played.empty());
  VolumedSoundAction volumed;
  volumed.sound = system.loadSound("a.wav");
  run(volumed);
  volumed.level = 0.25f;
  run(volumed);
  ASSERT_EQ(system.played.size(), 2u);
  EXPECT_EQ(system.played[0].second, 1.0f);
  EXPECT_EQ(system.played[1].second, 0.25f);
}

}  // namespace
}  // namespace orka::glyx::testing
