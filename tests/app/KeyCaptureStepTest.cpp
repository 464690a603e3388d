// The game-input step while the controls page waits for a key: the capture
// runs before the menu and, when it takes the step's input, the step's game
// inputs go out as zeros and the menu does not step.
#include <gtest/gtest.h>

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "menus/ControlsOptionsPage.h"
#include "tests/engine/input/InputFixture.h"

namespace orka::ks {
namespace {

using namespace tes2::io;

// The menu host's share as the program's menu gives it: the controls page
// through the pages the menu host holds.
class ControlsMenu final : public IKsMenu {
 public:
  explicit ControlsMenu(menus::IMenuControlsPage& controls) : m_controls(controls) {}
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  bool isCapturingKey() override { return m_controls.isCapturingKey(); }
  bool captureKey(GameInputState&) override { return m_controls.captureInput(); }
  void stepMenus(float, float) override { ++menuSteps; }
  void handleGameInput(float, GameInputState&) override { ++menuInputs; }

  int menuSteps = 0, menuInputs = 0;

 private:
  menus::IMenuControlsPage& m_controls;
};

class KeyCaptureStep : public tes2::io::test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    ASSERT_TRUE(initDevices(IDFKeyboard));
    menu = new ControlsMenu(page);
    setup.menu.reset(menu);
    setup.menuShown = true;
  }

  static GameInputState allPressed() {
    GameInputState state;
    for (int input = 0; input < c_gameInputCount; ++input) {
      state.setHasInput(input, true);
      state.setInput(input, 1.0f);
    }
    return state;
  }

  ks::Setup setup;
  menus::ControlsOptionsPage page;
  ControlsMenu* menu = nullptr;
};

TEST_F(KeyCaptureStep, CapturedKeyZeroesTheStepsGameInputs) {
  static_assert(c_gameInputCount == 46);
  page.setActiveRow(13);
  page.setWaitForKey(true);
  input.pressKey(IDKey_A);
  updateDevices();
  GameInputState state = allPressed();
  setup.handleGameInput(state);
  EXPECT_EQ(page.getControlRow(13).primary.binding, "IDKey_A");
  EXPECT_FALSE(page.isCapturingKey());
  for (int input = 0; input < c_gameInputCount; ++input) EXPECT_EQ(state.values[input], 0.0f) << input;
  EXPECT_EQ(menu->menuSteps, 0);
  EXPECT_EQ(menu->menuInputs, 0);

  // No longer waiting: the step reaches the menu untouched.
  state = allPressed();
  setup.handleGameInput(state);
  EXPECT_EQ(state.values[c_GIOk], 1.0f);
  EXPECT_EQ(menu->menuSteps, 1);
}

TEST_F(KeyCaptureStep, WaitingWithoutAnInputLeavesTheStepToTheMenu) {
  page.setWaitForKey(true);
  GameInputState state = allPressed();
  setup.handleGameInput(state);
  EXPECT_TRUE(page.isCapturingKey());
  EXPECT_EQ(state.values[c_GIOk], 1.0f);
  EXPECT_EQ(menu->menuSteps, 1);
}

}  // namespace
}  // namespace orka::ks
