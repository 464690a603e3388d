// Event filters, the action function, and the function and variable actions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "glyx/EventFilters.h"
#include "glyx/NumberData.h"
#include "glyx/Release.h"
#include "glyx/StringData.h"
#include "glyx/VariableActions.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

EventRecord record(int kind, int input, float value, float repeat = 1) {
  EventRecord event;
  event.kind = kind;
  event.inputIndex = input;
  event.value = value;
  event.repeatCount = repeat;
  return event;
}

EventRecord updateOf(float timeStep) { return record(Update, 0, timeStep, 0); }

class CountingFunction : public Function {
 public:
  bool call(System&) override {
    ++calls;
    return answer;
  }
  int calls = 0;
  bool answer = true;
};

class CountingAction : public Action {
 public:
  bool execute(System&, Area& area, NodeState& state, const EventRecord& event) override {
    events.push_back(event);
    areas.push_back(&area);
    states.push_back(&state);
    return true;
  }
  std::vector<EventRecord> events;
  std::vector<Area*> areas;
  std::vector<NodeState*> states;
};

// Records the element each setFloatAt writes.
class ArrayData : public Data {
 public:
  bool setFloatAt(System&, int element, float value) override {
    writes.push_back({element, value});
    return true;
  }
  std::vector<std::pair<int, float>> writes;
};

TEST(ActionTest, FiltersMatchKindButtonRepeatAndInput) {
  RecordingSystem system;
  ButtonEvent select2;
  select2.inputIndex = 2;
  ButtonEvent selectAny;
  ExtendedButtonEvent repeat2;
  repeat2.repeatCount = 2;
  TypeEvent preShow;
  preShow.kind = PreShow;
  AnyKeyEvent released;
  released.phase = AnyKeyEvent::Released;
  AnyKeyEvent noPhase;
  noPhase.phase = 4;
  const struct {
    Event* filter;
    EventRecord event;
    bool matches;
  } cases[] = {
      {&select2, record(ButtonPress, 1, Select), false},
      {&select2, record(ButtonPress, 2, Select), true},
      {&selectAny, record(ButtonPress, 1, Select), true},
      {&selectAny, record(ButtonPress, 2, Select), true},
      {&selectAny, record(ButtonRelease, 1, Select), false},
      {&selectAny, record(ButtonPress, 1, Cancel), false},
      {&repeat2, record(ButtonPress, 1, Select, 2), true},
      {&repeat2, record(ButtonPress, 1, Select, 1), false},
      {&repeat2, record(ButtonPress, 1, Select, 3), false},
      {&preShow, record(PreShow, 0, 17), true},
      {&preShow, record(PostShow, 0, 0), false},
      {&released, record(ButtonRelease, 1, Cancel), true},
      {&released, record(UnicodeRelease, 1, 'a'), true},
      {&released, record(ButtonPress, 1, Cancel), false},
      {&released, record(UnicodePress, 1, 'a'), false},
      {&noPhase, record(ButtonPress, 1, Select), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].filter->matches(system, cases[i].event), cases[i].matches) << "case " << i;
}

TEST(ActionTest, ActionFunctionRunsASelectPressOnTheSystemsArea) {
  RecordingSystem system;
  ActionFunction function;
  EXPECT_TRUE(function.call(system));  // without an action
  CountingAction action;
  function.action = &action;
  EXPECT_TRUE(function.call(system));
  ASSERT_EQ(action.events.size(), 1u);
  const EventRecord& event = action.events[0];
  EXPECT_EQ(event.kind, ButtonPress);
  EXPECT_EQ(event.inputIndex, 0);
  EXPECT_EQ(event.value, 1.0f);
  EXPECT_EQ(event.repeatCount, 1.0f);
  EXPECT_EQ(action.areas[0], &system.getArea());
  EXPECT_EQ(action.states[0], &system.getOwnState());
}

TEST(ActionTest, SoftApproachStepsAndStops) {
  RecordingSystem system;
  FloatData value, target;
  target.value = 10;
  SetVariableSoftAction soft;
  soft.variable = &value;
  soft.data = &target;
  Area area;
  NodeState state;
  EXPECT_FALSE(soft.execute(system, area, state, record(ButtonPress, 1, Select)));
  EXPECT_EQ(value.value, 0);
  std::vector<float> stored;
  for (int i = 0; i < 3; ++i) {
    soft.execute(system, area, state, updateOf(0.05f));
    stored.push_back(value.value);
  }
  EXPECT_EQ(stored, (std::vector<float>{5, 10, 10}));
  target.value = -1;  // and down again, clamped
  soft.execute(system, area, state, updateOf(1));
  EXPECT_EQ(value.value, -1);
}

TEST(ActionTest, SineApproachBrakesAndArrivesExactly) {
  RecordingSystem system;
  FloatData value, target;
  target.value = 10;
  SetVariableSineAction sine;
  sine.variable = &value;
  sine.data = &target;
  sine.brakingDistance = 20;
  Area area;
  NodeState state;
  sine.execute(system, area, state, updateOf(0.01f));
  EXPECT_NEAR(value.value, 0.707f, 0.001f);
  float last = value.value, lastStep = value.value;
  int updates = 1;
  while (value.value != 10 && updates < 100000) {
    sine.execute(system, area, state, updateOf(0.01f));
    float step = value.value - last;
    if (value.value != 10) {
      EXPECT_LE(step, lastStep);
    }
    lastStep = step;
    last = value.value;
    ++updates;
  }
  EXPECT_EQ(value.value, 10.0f);
}

TEST(ActionTest, ModifyToggleSetAndCall) {
  RecordingSystem system;
  Area area;
  NodeState state;
  FloatData value;
  ModifyVariableAction modify;
  modify.variable = &value;
  const struct {
    float start, modify, limit, stored;
  } cases[] = {{4.5f, 1, 5, 5}, {7, 1, 5, 5}, {0.5f, -1, 0, 0}, {2, 1, 5, 3}, {9, 0, 5, 9}};
  for (const auto& c : cases) {
    value.value = c.start;
    modify.modifyValue = c.modify;
    modify.limitValue = c.limit;
    EXPECT_FALSE(modify.execute(system, area, state, {}));
    EXPECT_EQ(value.value, c.stored) << c.start;
  }

  BoolData flag;
  flag.setFloat(system, 1);
  IntData count;
  count.setFloat(system, 3);
  ToggleVariableAction toggle;
  toggle.variable = &flag;
  toggle.execute(system, area, state, {});
  EXPECT_FALSE(flag.value());
  toggle.variable = &count;
  toggle.execute(system, area, state, {});
  EXPECT_EQ(count.value(), 0);
  toggle.execute(system, area, state, {});
  EXPECT_EQ(count.value(), 1);

  count.setFloat(system, 42);
  StringData text;
  SetStringAction setString;
  setString.variable = &text;
  setString.execute(system, area, state, {});
  EXPECT_EQ(text.text(), nullptr);  // without data nothing changes
  setString.data = &count;
  setString.execute(system, area, state, {});
  EXPECT_STREQ(text.text(), "42");
  std::string longText(1500, 'x');
  StringData source(longText.c_str(), "Long");
  setString.data = &source;
  setString.execute(system, area, state, {});
  EXPECT_EQ(std::string(text.text()).size(), 1023u);

  SetVariableAction set;
  set.variable = &value;
  set.data = &count;
  set.execute(system, area, state, {});
  EXPECT_EQ(value.value, 42);

  CountingFunction function;
  function.answer = false;
  CallFunctionVariableAction call;
  call.result = &flag;
  flag.setFloat(system, 1);
  EXPECT_FALSE(call.execute(system, area, state, {}));  // no function: result untouched
  EXPECT_TRUE(flag.value());
  call.function = &function;
  EXPECT_FALSE(call.execute(system, area, state, {}));
  EXPECT_EQ(function.calls, 1);
  EXPECT_FALSE(flag.value());
}

TEST(ActionTest, ArrayIndexIsTruncated) {
  RecordingSystem system;
  Area area;
  NodeState state;
  ArrayData array;
  FloatData value, index;
  value.value = 8;
  index.value = 2.9f;
  SetVariableArrayAction set;
  set.variable = &array;
  set.data = &value;
  set.execute(system, area, state, {});
  EXPECT_TRUE(array.writes.empty());  // no index
  set.index = &index;
  set.execute(system, area, state, {});
  index.value = 1e20f;
  set.execute(system, area, state, {});
  EXPECT_EQ(array.writes, (std::vector<std::pair<int, float>>{{2, 8.0f}, {INT32_MAX, 8.0f}}));
}

TEST(ActionTest, SinusActionLogsItsDeprecation) {
  RecordingSystem system;
  Object* slot = nullptr;
  ASSERT_TRUE(createInto(system, &slot, &SetVariableSinusAction::staticClassInfo()));
  EXPECT_EQ(system.logText(),
            "Glyx: Warning: DEPRECATED, SetVariableSinusAction should be replaced with SetVariableSineAction\r\n");
  releaseReference(system, &slot);
}

}  // namespace
}  // namespace orka::glyx::testing
