// Action nodes: the Update events they raise, time-outs and the culling filters.
#include <gtest/gtest.h>

#include <vector>

#include "glyx/ActionNodes.h"
#include "glyx/EventFilters.h"
#include "glyx/IStream.h"
#include "glyx/MenuFile.h"
#include "glyx/NumberData.h"
#include "glyx/Release.h"
#include "glyx/VariableActions.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class CountingAction : public Action {
 public:
  bool execute(System&, Area&, NodeState&, const EventRecord& event) override {
    events.push_back(event);
    return true;
  }
  std::vector<EventRecord> events;
};

EventRecord press(int button, int input = 1) {
  EventRecord event;
  event.kind = ButtonPress;
  event.inputIndex = input;
  event.value = static_cast<float>(button);
  event.repeatCount = 1;
  return event;
}

struct NodeFixture : ::testing::Test {
  RecordingSystem system;
  Area area;
  NodeState state;
  CountingAction action;
  // The update numbers (from 1) on which the action ran.
  std::vector<int> firings(Node& node, int updates, float step, const std::vector<int>& keysBefore = {}) {
    std::vector<int> fired;
    for (int i = 1; i <= updates; ++i) {
      for (int k : keysBefore)
        if (k == i) node.handleEvent(system, area, state, press(Select));
      size_t before = action.events.size();
      node.update(system, state, area, step);
      if (action.events.size() > before) fired.push_back(i);
    }
    return fired;
  }
};

TEST_F(NodeFixture, ActionNodeDrivesUpdateActions) {
  FloatData value, target;
  target.value = 10;
  SetVariableSoftAction soft;
  soft.variable = &value;
  soft.data = &target;
  soft.speed = 1;
  ActionNode node;
  node.action = &soft;
  EXPECT_TRUE(node.update(system, state, area, 0.5f));
  EXPECT_TRUE(node.update(system, state, area, 0.25f));
  EXPECT_FLOAT_EQ(value.value, 0.75f);

  node.action = &action;
  EXPECT_TRUE(node.handleEvent(system, area, state, press(Cancel)));
  node.update(system, state, area, 0.1f);
  ASSERT_EQ(action.events.size(), 2u);
  EXPECT_EQ(action.events[1].kind, Update);
  EXPECT_FLOAT_EQ(action.events[1].value, 0.1f);
  node.action = nullptr;
  EXPECT_FALSE(node.handleEvent(system, area, state, press(Cancel)));
}

TEST_F(NodeFixture, TimeoutFiresEveryTimeoutAndIgnoresEvents) {
  TimeoutActionNode node;
  node.action = &action;
  node.timeout = 1;
  EXPECT_FALSE(node.handleEvent(system, area, state, press(Select)));
  EXPECT_EQ(firings(node, 7, 0.4f), (std::vector<int>{3, 6}));
  EXPECT_EQ(action.events[0].kind, NoEvent);
}

TEST_F(NodeFixture, EventTimeoutFiresOnlyWithoutKeys) {
  AnyKeyEvent anyKey;
  CullEventTimeoutActionNode node;
  node.action = &action;
  node.event = &anyKey;
  EXPECT_EQ(firings(node, 9, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}), std::vector<int>{});
  EXPECT_TRUE(action.events.empty());
  node.elapsed = 0;
  EXPECT_EQ(firings(node, 6, 10), (std::vector<int>{3, 6}));
}

TEST_F(NodeFixture, CullingFilters) {
  ButtonEvent select;
  BoolData flag;
  IfElseEventActionNode ifElse;
  CountingAction elseAction;
  ifElse.action = &action;
  ifElse.elseAction = &elseAction;
  EXPECT_FALSE(ifElse.handleEvent(system, area, state, press(Select)));  // no filter
  ifElse.event = &select;
  ifElse.variable = &flag;
  ifElse.handleEvent(system, area, state, press(Select));
  EXPECT_EQ(elseAction.events.size(), 1u);
  flag.setFloat(system, 1);
  EXPECT_TRUE(ifElse.handleEvent(system, area, state, press(Select)));
  EXPECT_FALSE(ifElse.handleEvent(system, area, state, press(Cancel)));
  EXPECT_EQ(action.events.size(), 1u);
  IfElseEventActionNode bare;
  bare.event = &select;
  EXPECT_FALSE(bare.handleEvent(system, area, state, press(Select)));

  CullVariableActionNode byVariable;
  byVariable.action = &action;
  byVariable.variable = &flag;
  flag.setFloat(system, 0);
  EXPECT_FALSE(byVariable.handleEvent(system, area, state, press(Cancel)));
  flag.setFloat(system, 1);
  EXPECT_TRUE(byVariable.handleEvent(system, area, state, press(Cancel)));

  CullVariableAndEventActionNode both;
  both.action = &action;
  both.variable = &flag;
  EXPECT_FALSE(both.handleEvent(system, area, state, press(Select)));  // no filter
  both.event = &select;
  EXPECT_TRUE(both.handleEvent(system, area, state, press(Select)));
  flag.setFloat(system, 0);
  EXPECT_FALSE(both.handleEvent(system, area, state, press(Select)));

  CullEventActionNode byEvent;
  byEvent.action = &action;
  byEvent.event = &select;
  EXPECT_TRUE(byEvent.handleEvent(system, area, state, press(Select)));
  EXPECT_FALSE(byEvent.handleEvent(system, area, state, press(Back)));

  CullActionNode old;
  old.action = &action;
  EXPECT_TRUE(old.handleEvent(system, area, state, press(Select)));
  EXPECT_FALSE(old.handleEvent(system, area, state, press(Cancel)));
  EventRecord huge = press(Select);
  huge.value = 1e30f;
  EXPECT_FALSE(old.handleEvent(system, area, state, huge));
}

TEST_F(NodeFixture, ReadingTheOldCullNodeLogsItsDeprecation) {
  CullActionNode old;
  old.eventValue = 4;
  std::vector<uint8_t> bytes = recordBytes(system, &old, false);
  ASSERT_FALSE(bytes.empty());
  system.clearLog();
  auto* in = new MemoryIStream(bytes);
  Object* slot = nullptr;
  ASSERT_TRUE(readRecord(system, &slot, *in));
  in->deleteObject();
  EXPECT_EQ(system.logText(), "Glyx: DEPRECATED: CullActionNode\r\n");
  auto* read = dynamic_cast<CullActionNode*>(slot);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->eventValue, 4);
  releaseReference(system, &slot);
}

}  // namespace
}  // namespace orka::glyx::testing
