// Node states, the walks that raise and deliver events, and the pointer.
#include <gtest/gtest.h>

#include "glyx/Event.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

using Events = std::vector<std::string>;

struct AdvanceCase {
  const char* what;
  NodeState start;
  int lockCount;
  float timeStep;
  bool pointerOver, active;
  NodeState end;
  Events events;
};

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  void lock(int count) {
    while (system.getLockCount() < count) system.lockPointer();
  }
  RecordingSystem system;
  Events journal;
};

TEST_F(NodeTest, AdvanceMovesStatesAndRaisesTheirEvents) {
  const std::vector<AdvanceCase> cases = {
      {"normal, pointer arrives", {1, 1}, 0, 0, true, true, {-3, -2}, {"n:GainFocus", "n:PointerIn"}},
      {"focus target, pointer still over", {-3, 2}, 0, 0, true, true, {-3, -3}, {"n:GainFocus"}},
      {"no pointer, nothing moves", {1, 1}, 0, 0.1f, false, true, {1, 1}, {}},
      {"climbs 3 steps a second", {2, 1}, 0, 0.2f, false, true, {2, 1.6f}, {}},
      {"stops at the target", {2, 1.6f}, 0, 0.2f, false, true, {2, 2}, {}},
      {"pressed, pointer leaves", {-4, -4}, 0, 0, false, true, {3, 3}, {"n:LostFocus", "n:PointerOut"}},
      {"focus target, pointer leaves", {-3, -3}, 0, 0, false, true, {1, 2}, {"n:LostFocus", "n:PointerOut"}},
      {"inactive under a lock keeps focus", {2, -3}, 2, 0, false, false, {0, -3}, {"n:LostFocus", "n:Disable"}},
      {"inactive without a lock loses it", {-2, -2}, 0, 0, true, false, {-1, 1}, {"n:LostFocus", "n:Disable"}},
      {"disabled comes back", {0, 0}, 0, 0, false, true, {1, 0}, {"n:Enable"}},
      {"locked focus, pointer away", {2, -3}, 1, 0, false, true, {1, -3}, {}},
  };
  for (const AdvanceCase& c : cases) {
    RecordingSystem fresh;
    fresh.init();
    while (fresh.getLockCount() < c.lockCount) fresh.lockPointer();
    Events events;
    RecorderNode node(&events, "n");
    Node* link = &node;
    NodeState state = c.start;
    state.advance(fresh, &link, fresh.getArea(), c.timeStep, c.pointerOver, c.active);
    EXPECT_FLOAT_EQ(state.target, c.end.target) << c.what;
    EXPECT_NEAR(state.current, c.end.current, 1e-5) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
  }
}

TEST_F(NodeTest, PressedStateWhosePointerLeftIsReleasedToTwo) {
  RecorderNode node(&journal, "n");
  Node* link = &node;
  NodeState state{-4, -4};
  state.advance(system, &link, system.getArea(), 0, false, true);
  EXPECT_EQ(journal, (Events{"n:LostFocus", "n:PointerOut"}));
  journal.clear();
  // With the lock count at 0 the focus went with the pointer, so the release
  // reaches no node under this state; the release step still lowers the target.
  deliverRelease(system, &link, system.getArea(), state, ButtonRelease, Select, 1);
  EXPECT_TRUE(journal.empty());
  runReleaseStep(system, &link, system.getArea(), state);
  EXPECT_FLOAT_EQ(state.target, 2);
  state.advance(system, &link, system.getArea(), 0.5f, false, true);
  EXPECT_FLOAT_EQ(state.target, 2);
  EXPECT_FLOAT_EQ(state.current, 2);

  // Under a lock the focus stays, and the release arrives as one outside the node.
  lock(1);
  NodeState held{-4, -4};
  held.advance(system, &link, system.getArea(), 0, false, true);
  EXPECT_EQ(journal, (Events{"n:PointerOut"}));
  journal.clear();
  deliverRelease(system, &link, system.getArea(), held, ButtonRelease, Select, 1);
  runReleaseStep(system, &link, system.getArea(), held);
  EXPECT_EQ(journal, (Events{"n:ButtonReleaseOutside"}));
  EXPECT_FLOAT_EQ(held.target, 2);
}

// A node that notes the target its state had when input reached it.
class ProbeNode : public RecorderNode {
 public:
  using RecorderNode::RecorderNode;
  bool handleEvent(System& system, Area& area, NodeState& state, const EventRecord& event) override {
    targets.push_back(state.targetValue());
    return RecorderNode::handleEvent(system, area, state, event);
  }
  bool update(System&, NodeState&, Area&, float timeStep) override {
    journal->push_back(label + ":update(" + std::to_string(timeStep).substr(0, 3) + ")");
    return true;
  }
  std::vector<float> targets;
};

TEST_F(NodeTest, DeliveryReachesTheDeepestFocusedNodesFirst) {
  auto* a = new ProbeNode(&journal, "A");
  auto* b = new ProbeNode(&journal, "B");
  a->link(b);
  // Root by hand: a named root stays registered, an unnamed one is released with the system.
  *system.getRootLink() = a;
  system.update(0);  // the system's own state takes focus
  journal.clear();

  system.buttonPress(Upwards, 1, 1);
  system.update(0);
  EXPECT_EQ(journal, (Events{"A:update(0.0)", "B:update(0.0)", "B:ButtonPress", "A:update(0.0)", "B:update(0.0)"}));
  journal.clear();

  system.unicodePress('x', 1, 1);
  system.update(0);
  EXPECT_EQ(journal, (Events{"A:update(0.0)", "B:update(0.0)", "B:UnicodePress", "A:UnicodePress", "A:update(0.0)",
                             "B:update(0.0)"}));
}

TEST_F(NodeTest, SelectPressAndReleaseInOneFrameBothArriveEachSettled) {
  auto* a = new ProbeNode(&journal, "A");
  *system.getRootLink() = a;
  system.update(0);
  EXPECT_FLOAT_EQ(system.getOwnState().targetValue(), 2);
  journal.clear();
  system.buttonPress(Select, 1, 1);
  system.buttonRelease(Select, 1);
  system.update(0.5f);
  EXPECT_EQ(journal, (Events{"A:update(0.5)", "A:ButtonPress", "A:update(0.0)", "A:ButtonRelease", "A:update(0.0)"}));
  // The press step made the focused target 2 into 3 before the press arrived.
  EXPECT_EQ(a->targets, (std::vector<float>{3, 3}));
  EXPECT_FLOAT_EQ(system.getOwnState().targetValue(), 2);

  // Under a lock a Select press starts no press step.
  system.lockPointer();
  system.buttonPress(Select, 1, 1);
  system.update(0);
  EXPECT_FLOAT_EQ(a->targets.back(), 2);
  EXPECT_TRUE(system.getOwnState().hasFocus());
}

TEST_F(NodeTest, ShowEventsReachEveryNodeOfTheTree) {
  RecorderNode a(&journal, "A"), b(&journal, "B");
  a.link(&b);
  Node* link = &a;
  NodeState state;
  EventRecord event;
  event.kind = PreShow;
  sendTreeEvent(system, &link, system.getArea(), state, event);
  EXPECT_EQ(journal, (Events{"A:PreShow", "B:PreShow"}));
}

TEST_F(NodeTest, PointerQueuesInputAndTracksMovement) {
  EXPECT_STREQ(nameOfButton(16), "Tab");
  EXPECT_EQ(nameOfButton(21), nullptr);
  EXPECT_STREQ(nameOfEventType(22), "Update");
  EXPECT_EQ(nameOfEventType(-1), nullptr);

  Event any, second;
  second.inputIndex = 2;
  EventRecord fromTwo, fromThree;
  fromTwo.inputIndex = 2;
  fromThree.inputIndex = 3;
  EXPECT_TRUE(any.matches(system, fromThree));
  EXPECT_TRUE(second.matches(system, fromTwo));
  EXPECT_FALSE(second.matches(system, fromThree));

  RecorderNode node(&journal, "n");
  Node* link = &node;
  NodeState state{-3, -3};
  system.setPointerPosition(10, 20);
  state.advance(system, &link, system.getArea(), 0, true, true);
  EXPECT_EQ(journal, (Events{"n:PointerMove"}));
  journal.clear();
  system.update(0);
  state.advance(system, &link, system.getArea(), 0, true, true);
  EXPECT_TRUE(journal.empty());

  RecordingSystem bare;  // no init: no pointer object
  EXPECT_TRUE(bare.buttonPress(Select, 1, 1));
  EXPECT_TRUE(bare.update(0));
}

}  // namespace
}  // namespace orka::glyx::testing
