// Capturing the next input into the active cell from scripted virtual devices:
// keys, the refused keys, mouse axes, the wheel, a controller axis, and which
// group wins when several inputs come in one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDeviceIds.h"
#include "engine/io/IoGlobals.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/InputNames.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::menus {
namespace {

using namespace tes2::io;

class RecordingPage final : public ControlsOptionsPage {
 public:
  std::vector<std::string> errors;

 protected:
  void showErrorText(const std::string& key) override { errors.push_back(key); }
};

class Capture : public test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    platform::ControllerLayout layout;
    for (int slot = 0; slot < 4; ++slot) layout.axisPresent[slot] = true;
    pad = input.addController(layout);
    // Away from 0.0, so that the first step takes it as the rest.
    for (int slot = 0; slot < 4; ++slot) input.setControllerAxis(pad, slot, test::rawForReading(50));
    ASSERT_TRUE(initDevices(IDFMouse | IDFKeyboard | IDFGameController_0));
    ASSERT_TRUE(gui.init());
    page.setSystem(&gui);
    ASSERT_TRUE(page.registerData());
    // The controller's rest is taken in a step with nothing to bind.
    ASSERT_FALSE(step());
  }

  void wait(int row, bool alternate) {
    page.setActiveRow(row);
    page.setAlternateColumn(alternate);
    page.setWaitForKey(true);
  }

  // One input step: mouse readings are movement per second over one second.
  bool step() {
    updateDevices(1.0f);
    return page.captureInput();
  }

  bool pressAndStep(int key) {
    input.pressKey(key);
    const bool handled = step();
    input.releaseKey(key);
    return handled;
  }

  const ControlCell& cell(int row, bool alternate) { return page.getControlRow(row).cell(alternate); }

  int pad = 0;
  glyx::testing::RecordingSystem gui;
  RecordingPage page;
};

TEST_F(Capture, KeyBindsTheActiveCellAndTheSameKeyInTheAlternateStaysOut) {
  wait(6, false);
  ASSERT_TRUE(pressAndStep(IDKey_A));
  EXPECT_EQ(cell(6, false).binding, "IDKey_A");
  EXPECT_EQ(cell(6, false).display, getInputDisplayName("IDKey_A", c_selectorPlain));
  EXPECT_FALSE(page.isCapturingKey());

  wait(6, true);
  ASSERT_TRUE(pressAndStep(IDKey_A));
  EXPECT_EQ(cell(6, false).binding, "IDKey_A");
  EXPECT_EQ(cell(6, true).binding, "");
  EXPECT_EQ(cell(6, true).display, u"");
  EXPECT_FALSE(page.isCapturingKey());
  EXPECT_TRUE(page.errors.empty());

  // Nothing pressed: the page goes on waiting.
  wait(7, false);
  EXPECT_FALSE(step());
  EXPECT_TRUE(page.isCapturingKey());
}

// Return picks the cell by keyboard and is still down when the wait begins:
// it binds only once released and pressed again.
TEST_F(Capture, AKeyHeldAsTheWaitBeginsBindsOnlyWhenPressedAgain) {
  input.pressKey(IDKey_Enter);
  updateDevices(1.0f);
  wait(6, false);
  page.holdKeysDownNow();
  EXPECT_FALSE(step());
  EXPECT_TRUE(page.isCapturingKey());
  input.releaseKey(IDKey_Enter);
  EXPECT_FALSE(step());
  EXPECT_TRUE(page.isCapturingKey());
  ASSERT_TRUE(pressAndStep(IDKey_Enter));
  EXPECT_EQ(cell(6, false).binding, "IDKey_Enter");
  // Another key held at the start takes nothing from a key pressed now.
  input.pressKey(IDKey_LeftShift);
  updateDevices(1.0f);
  wait(7, false);
  page.holdKeysDownNow();
  ASSERT_TRUE(pressAndStep(IDKey_B));
  EXPECT_EQ(cell(7, false).binding, "IDKey_B");
  input.releaseKey(IDKey_LeftShift);
}

TEST_F(Capture, NamedKeysAndTheAlternateOfAnEmptyRow) {
  wait(20, true);
  ASSERT_TRUE(pressAndStep(IDKey_F5));
  EXPECT_EQ(cell(20, false).binding, "IDKey_F5");
  EXPECT_EQ(cell(20, true).binding, "");
  page.setAlternateColumn(false);
  page.placeBinding(20, u"F5", "IDKey_F5");
  wait(20, true);
  ASSERT_TRUE(pressAndStep(IDKey_NumpadEnter));
  EXPECT_EQ(cell(20, true).binding, "IDKey_NumpadEnter");
  EXPECT_EQ(cell(20, true).display, getInputDisplayName("IDKey_NumpadEnter", c_selectorPlain));
}

// The console key and the key without a name are refused; Escape empties the
// cell, and with it the other row of an axis pair in that column.
TEST_F(Capture, RefusedKeysAndEscapeEmptyTheCell) {
  struct Case {
    int key;
    bool refused;
  } cases[] = {{IDKey_Grave, true}, {255, true}, {IDKey_Escape, false}};
  for (const Case& c : cases) {
    page.errors.clear();
    page.setAlternateColumn(false);
    page.placeBinding(6, u"Mouse X", "Mouse_IDAxis_0");
    page.placeBinding(7, u"Mouse X", "Mouse_IDAxis_0");
    page.setAlternateColumn(true);
    page.placeBinding(6, u"B", "IDKey_B");
    wait(6, false);
    ASSERT_TRUE(pressAndStep(c.key)) << c.key;
    EXPECT_EQ(cell(6, false).binding, "") << c.key;
    EXPECT_EQ(cell(6, false).display, u"") << c.key;
    EXPECT_EQ(cell(7, false).binding, "") << c.key;
    EXPECT_EQ(cell(6, true).binding, "IDKey_B") << c.key;
    EXPECT_FALSE(page.isCapturingKey()) << c.key;
    EXPECT_EQ(page.errors, c.refused ? std::vector<std::string>{"CONFIRMATION_ILLEGAL_BUTTON_ERROR"}
                                     : std::vector<std::string>{})
        << c.key;
  }
}

TEST_F(Capture, MouseAxisBindsBothRowsOfThePair) {
  page.setAxisInverted(6, false, true);
  page.setAxisInverted(7, false, true);
  wait(6, false);
  input.moveMouse(300, 100, 0);
  ASSERT_TRUE(step());
  for (int row : {6, 7}) {
    EXPECT_EQ(cell(row, false).binding, "Mouse_IDAxis_0") << row;
    EXPECT_EQ(cell(row, false).display, getInputDisplayName("IDAxis_0", c_selectorPlain)) << row;
    EXPECT_EQ(cell(row, false).axisInverted, 0) << row;
  }
  EXPECT_FALSE(page.isCapturingKey());

  wait(26, false);
  input.moveMouse(-50, -400, 0);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(26, false).binding, "Mouse_IDAxis_1");
  EXPECT_EQ(cell(27, false).binding, "Mouse_IDAxis_1");
}

TEST_F(Capture, WheelBindsTheActiveCellAlone) {
  page.setAxisInverted(6, false, true);
  wait(6, false);
  input.moveMouse(0, 0, 2000);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(6, false).binding, "MWheelUp");
  EXPECT_EQ(cell(6, false).display, getInputDisplayName("MWheelUp", c_selectorPlain));
  EXPECT_EQ(cell(6, false).axisInverted, 0);
  EXPECT_EQ(cell(7, false).binding, "");

  wait(16, false);
  input.moveMouse(0, 0, -1500);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(16, false).binding, "MWheelDown");
  EXPECT_EQ(cell(17, false).binding, "");
}

// Readings at a threshold, and the button that clicks in the menu, bind nothing.
TEST_F(Capture, InputsThatBindNothing) {
  struct Case {
    const char* what;
    int dx, dy, wheel;
    int button;  // -1 none
  } cases[] = {
      {"x at 0.2", 200, 0, 0, -1},
      {"y at -0.2", 0, -200, 0, -1},
      {"x and y alike", 300, 300, 0, -1},
      {"wheel at 1.0", 0, 0, 1000, -1},
      {"left button", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    wait(6, false);
    input.moveMouse(c.dx, c.dy, c.wheel);
    if (c.button >= 0) input.setMouseButton(c.button, true);
    EXPECT_FALSE(step()) << c.what;
    if (c.button >= 0) input.setMouseButton(c.button, false);
    EXPECT_TRUE(page.isCapturingKey()) << c.what;
    EXPECT_EQ(cell(6, false).binding, "") << c.what;
  }

  // The menu's function binds the left button instead.
  EXPECT_TRUE(page.bindPrimaryMouseButton());
  EXPECT_EQ(cell(6, false).binding, "Mouse_IDButton_0");
  EXPECT_FALSE(page.isCapturingKey());
  wait(10, false);
  input.setMouseButton(2, true);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(10, false).binding, "Mouse_IDButton_2");
}

TEST_F(Capture, ControllerAxisBindsItsPairWithOppositeDirections) {
  wait(8, false);
  input.setControllerAxis(pad, 1, test::rawForReading(-500));
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(8, false).binding, "Joystick_IDAxis_1");
  EXPECT_EQ(cell(9, false).binding, "Joystick_IDAxis_1");
  // Pushed past the rest on axis 1: row 8 runs inverted, shown with " +".
  EXPECT_EQ(cell(8, false).axisInverted, 1);
  EXPECT_EQ(cell(9, false).axisInverted, 0);
  EXPECT_EQ(cell(8, false).display, getInputDisplayName("IDAxis_1", c_selectorPlus));
  EXPECT_EQ(cell(9, false).display, getInputDisplayName("IDAxis_1", c_selectorMinus));

  // Axis 0 runs the other way round.
  input.setControllerAxis(pad, 1, test::rawForReading(50));
  input.setControllerAxis(pad, 0, test::rawForReading(-500));
  wait(28, false);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(28, false).binding, "Joystick_IDAxis_0");
  EXPECT_EQ(cell(28, false).axisInverted, 0);
  EXPECT_EQ(cell(29, false).axisInverted, 1);

  input.setControllerAxis(pad, 0, test::rawForReading(50));
  input.setControllerButton(pad, 3, true);
  wait(10, false);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(10, false).binding, "Joystick_IDButton_3");
  EXPECT_EQ(cell(10, false).display, getInputDisplayName("IDButton_3", c_selectorPlus));
}

TEST_F(Capture, LetterWinsOverAMouseMoveInTheSameStep) {
  wait(6, false);
  input.pressKey(IDKey_A);
  input.moveMouse(300, 0, 0);
  ASSERT_TRUE(step());
  EXPECT_EQ(cell(6, false).binding, "IDKey_A");
  // The mouse bound the pair first; the letter then cleared the partner.
  EXPECT_EQ(cell(7, false).binding, "");
}

TEST_F(Capture, ActiveRowOutsideTheRowsTakesTheKeyAndWritesNothing) {
  for (int row : {-1, 80, 1000}) {
    wait(row, false);
    EXPECT_TRUE(pressAndStep(IDKey_A)) << row;
    EXPECT_FALSE(page.isCapturingKey()) << row;
  }
  for (int row = 0; row < c_controlRowCount; ++row) EXPECT_EQ(cell(row, false).binding, "") << row;
}

TEST_F(Capture, WithoutDevicesNothingIsBound) {
  g_inputDeviceManager = nullptr;
  wait(6, false);
  EXPECT_FALSE(page.captureInput());
  EXPECT_TRUE(page.isCapturingKey());
  g_inputDeviceManager = devices;
}

}  // namespace
}  // namespace orka::menus
