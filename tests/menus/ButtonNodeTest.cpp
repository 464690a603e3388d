// Picture buttons: the strict hit square, hover pictures, a group's clicked
// member and the navigation buttons' hover bookkeeping.
#include <gtest/gtest.h>

#include "menus/KsButtonNodes.h"
#include "tests/menus/MenusTestSupport.h"
#include "tests/menus/WidgetTestSupport.h"

namespace orka::glyx::testing {
namespace {

const Area c_area{100, 100, 60, 40, 0.5f};

template <class Button>
void givePictures(WidgetSystem& system, Button& button) {
  button.picture = system.loadPicture("normal");
  button.mouseOverPicture = system.loadPicture("hover");
}

std::string shown(WidgetSystem& system, Node& node) {
  const auto& drawn = system.paintNode(node, c_area);
  return drawn.empty() ? "-" : drawn.back().picture;
}

TEST(KsButtonNode, ReactsOnlyStrictlyInsideItsCornerSquare) {
  const struct {
    float x, y;
    bool inside;
  } cases[] = {
      {110, 110, true},   // in the 20 x 20 square at the top left
      {100, 110, false},  // on the left edge
      {120, 110, false},  // on the right edge of the square
      {110, 120, false},  // on its bottom edge
      {140, 130, false},  // in the area, outside the square
  };
  for (const auto& c : cases) {
    WidgetSystem system;
    KsButtonNode button;
    givePictures(system, button);
    CountingAction action;
    button.action = &action;
    system.pointAt(c.x, c.y);
    Area area = c_area;
    EXPECT_TRUE(button.onButtonPress(system, area, system.state, Select, 1, 1));
    EXPECT_EQ(action.runs, c.inside ? 1 : 0) << c.x << "," << c.y;
    system.updateNode(button, c_area);
    EXPECT_EQ(shown(system, button), c.inside ? "hover" : "normal") << c.x << "," << c.y;
  }
}

TEST(KsButtonNode, RunsOnSelectOnlyAndDrawsOverTheWholeArea) {
  WidgetSystem system;
  KsButtonNode button;
  givePictures(system, button);
  CountingAction action;
  button.action = &action;
  system.pointAt(105, 105);
  Area area = c_area;
  EXPECT_TRUE(button.onButtonPress(system, area, system.state, Cancel, 1, 1));
  EXPECT_EQ(action.runs, 0);
  button.onButtonPress(system, area, system.state, Select, 1, 1);
  ASSERT_EQ(action.kinds, std::vector<int>{ButtonPress});

  EXPECT_TRUE(system.paintNode(button, c_area).empty()) << "no picture before the first update";
  system.updateNode(button, c_area);
  const auto& drawn = system.paintNode(button, c_area);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].x1(), 160);
  EXPECT_EQ(drawn[0].y1(), 140);
  EXPECT_EQ(drawn[0].quad.corners[3].z, 0.5f);
}

TEST(KsSelectButtonNode, TheClickedButtonDoesNotRunAgainAndTheOtherFallsBack) {
  WidgetSystem system;
  FloatData clicked;
  clicked.value = -1;
  KsSelectButtonNode first, second;
  CountingAction firstAction, secondAction;
  for (auto [button, index, action] : {std::tuple{&first, 1, &firstAction}, std::tuple{&second, 2, &secondAction}}) {
    givePictures(system, *button);
    button->clickedPicture = system.loadPicture("clicked");
    button->index = index;
    button->clickedIndex = &clicked;
    button->action = action;
  }
  Area area = c_area;
  system.pointAt(110, 110);
  first.onButtonPress(system, area, system.state, Select, 1, 1);
  first.onButtonPress(system, area, system.state, Select, 1, 1);
  EXPECT_EQ(firstAction.runs, 1);
  EXPECT_EQ(clicked.value, 1);
  system.updateNode(first, c_area);
  EXPECT_EQ(shown(system, first), "clicked");

  second.onButtonPress(system, area, system.state, Select, 1, 1);
  EXPECT_EQ(secondAction.runs, 1);
  EXPECT_EQ(clicked.value, 2);
  system.updateNode(first, c_area);
  EXPECT_EQ(shown(system, first), "hover") << "back to hover, the pointer still being over it";
  system.pointAt(0, 0);
  system.updateNode(first, c_area);
  EXPECT_EQ(shown(system, first), "normal");
}

// A group: the normal buttons 1 and 2 and a hover-only button over 1.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mouseOverIndex.value = 0;
    clicked.value = 0;
    for (KsNavigationButtonNode* button : {&one, &two, &hoverOne}) {
      givePictures(system, *button);
      button->clickedPicture = system.loadPicture("clicked");
      button->mouseOverIndex = &mouseOverIndex;
      button->clickedIndex = &clicked;
      button->mouseOverActive = &active;
    }
    one.index = hoverOne.index = 1;
    two.index = 2;
    hoverOne.mouseOverButton = true;
    one.action = &action;
  }
  // Button 2 lies beside the others.
  void updateAll() {
    system.updateNode(one, c_area);
    system.updateNode(hoverOne, c_area);
    system.updateNode(two, {300, 100, 60, 40, 0});
  }

  WidgetSystem system;
  FloatData mouseOverIndex, clicked, active;
  KsNavigationButtonNode one, two, hoverOne;
  CountingAction action;
};

TEST_F(NavigationTest, HoverShowsTheHoverButtonAndHidesTheNormalOne) {
  system.pointAt(110, 110);
  updateAll();
  EXPECT_EQ(mouseOverIndex.value, 1);
  EXPECT_EQ(hoverOne.buttonState(), 2);
  EXPECT_EQ(shown(system, hoverOne), "hover");
  EXPECT_EQ(shown(system, one), "-") << "the normal button hides while hovered";

  system.pointAt(0, 0);
  updateAll();
  EXPECT_EQ(mouseOverIndex.value, 0) << "the button that set the hover takes it back";
  EXPECT_EQ(shown(system, one), "normal");
  EXPECT_EQ(shown(system, hoverOne), "-");
}

TEST_F(NavigationTest, SelectInsideClicksOnceOtherButtonsAnswerFalse) {
  system.pointAt(110, 110);
  Area area = c_area;
  EXPECT_FALSE(one.onButtonPress(system, area, system.state, Cancel, 1, 1));
  EXPECT_TRUE(one.onButtonPress(system, area, system.state, Select, 1, 1));
  EXPECT_TRUE(one.onButtonPress(system, area, system.state, Select, 1, 1));
  EXPECT_EQ(action.runs, 1);
  EXPECT_EQ(clicked.value, 1);
  system.pointAt(0, 0);
  updateAll();
  EXPECT_EQ(one.buttonState(), 3);
  EXPECT_EQ(shown(system, one), "clicked");
  EXPECT_EQ(hoverOne.buttonState(), 1);
  EXPECT_EQ(shown(system, hoverOne), "-");
  EXPECT_EQ(two.buttonState(), 0);
  EXPECT_EQ(shown(system, two), "normal");
}

TEST(KsNavigationButtonNode, WithoutHoverDataTheStateFollowsTheClickedIndexAlone) {
  WidgetSystem system;
  FloatData clicked;
  clicked.value = 4;
  KsNavigationButtonNode button;
  givePictures(system, button);
  button.clickedPicture = system.loadPicture("clicked");
  button.index = 4;
  button.clickedIndex = &clicked;
  system.pointAt(110, 110);
  system.updateNode(button, c_area);
  EXPECT_EQ(button.buttonState(), 3);
  EXPECT_EQ(shown(system, button), "clicked");
  clicked.value = 1;
  system.updateNode(button, c_area);
  EXPECT_EQ(button.buttonState(), 0);
  EXPECT_EQ(shown(system, button), "-") << "pointer inside, state 0: hidden";
}

}  // namespace
}  // namespace orka::glyx::testing
