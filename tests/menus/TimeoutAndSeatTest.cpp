// Timers whose period is data, and the seat icons of the player's vehicle.
#include <gtest/gtest.h>

#include "menus/KsOccupiedVehicle.h"
#include "menus/KsTimeoutNodes.h"
#include "tests/menus/MenusTestSupport.h"
#include "tests/menus/WidgetTestSupport.h"

namespace orka::glyx::testing {
namespace {

const Area c_area{0, 0, 16, 16, 0.5f};

TEST(KsVariableTimeoutActionNode, RunsWhenTheCurrentPeriodHasPassed) {
  WidgetSystem system;
  FloatData timeout;
  CountingAction action;
  KsVariableTimeoutActionNode node;
  node.action = &action;
  EXPECT_FALSE(system.updateNode(node, c_area)) << "no period: the chain stops";

  node.timeout = &timeout;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(system.updateNode(node, c_area, 0.1f));
  EXPECT_EQ(action.runs, 3) << "period 0 runs on every update";
  EXPECT_EQ(action.kinds[0], NoEvent);

  timeout.value = 1;
  system.updateNode(node, c_area, 0.4f);
  system.updateNode(node, c_area, 0.4f);
  timeout.value = 2;  // raised while waiting: counts at once
  system.updateNode(node, c_area, 0.4f);
  EXPECT_EQ(action.runs, 3);
  system.updateNode(node, c_area, 0.8f);
  EXPECT_EQ(action.runs, 4);
  EXPECT_EQ(node.elapsed, 0);

  Area area = c_area;
  EXPECT_FALSE(node.handleEvent(system, area, system.state, EventRecord{ButtonPress, 1, Select, 1, 0}));
  EXPECT_EQ(action.runs, 4);
}

TEST(KsVariableTimeoutActionNode2, TheRunningTimeLivesInTheData) {
  WidgetSystem system;
  FloatData timeout, current;
  timeout.value = 1;
  CountingAction action;
  KsVariableTimeoutActionNode2 node;
  node.action = &action;
  node.timeout = &timeout;
  EXPECT_FALSE(system.updateNode(node, c_area)) << "no current time";
  node.currentTime = &current;
  system.updateNode(node, c_area, 0.5f);
  EXPECT_FLOAT_EQ(current.value, 0.5f);
  current.value = 0;  // a menu resets the period
  system.updateNode(node, c_area, 0.5f);
  EXPECT_EQ(action.runs, 0);
  system.updateNode(node, c_area, 0.5f);
  EXPECT_EQ(action.runs, 1);
  EXPECT_EQ(current.value, 0);
}

TEST(KsOccupiedVehicleNode, DrawsTheIconOfItsSeatState) {
  WidgetSystem system;
  KsOccupiedVehicleData seats;
  KsOccupiedVehicleNode node;
  node.position = 3;
  EXPECT_TRUE(system.paintNode(node, c_area).empty()) << "no data";
  node.seats = &seats;
  auto drawn = system.paintNode(node, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].picture, "") << "a seat never set";
  EXPECT_EQ(drawn[0].alpha(), 0);
  EXPECT_EQ(drawn[0].quad.corners[0].red, 0);

  const struct {
    int state;
    const char* icon;
  } cases[] = {{4, "Icon_vehicledot_enemy.tga"}, {1, "Icon_vehicledot_local.tga"}, {0, "empty.tga"},
               {7, ""}};
  for (const auto& c : cases) {
    EXPECT_TRUE(seats.setSeatState(3, c.state));
    drawn = system.paintNode(node, c_area);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].picture, c.icon) << c.state;
    EXPECT_EQ(drawn[0].alpha(), c.icon[0] ? 1 : 0) << c.state;
    EXPECT_EQ(drawn[0].x1(), 16);
  }
}

}  // namespace
}  // namespace orka::glyx::testing
