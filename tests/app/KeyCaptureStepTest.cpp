// The game-input step while the controls page waits for a key: the capture
// runs before the menu and, when it takes the step's input, the step's game
// inputs go out as zeros and the menu does not step.
#include <gtest/gtest.h>

#include <set>

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "menus/ControlsOptionsPage.h"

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

class FakeKeyboard final : public IKeyboardDevice {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == IID_IInputDevice || iid == IID_IKeyboardDevice ? this : nullptr;
  }
  int getType() override { return IDTKeyboard; }
  bool setCooperativeLevel(bool) override { return true; }
  bool isNonExclusive() override { return true; }
  bool acquire() override { return true; }
  bool unacquire() override { return true; }
  void update(float) override {}
  bool isAcquired() override { return true; }
  bool isKeyDown(int key) override { return down.count(key) != 0; }
  bool wasKeyPressed(int) override { return false; }
  bool wasKeyReleased(int) override { return false; }
  bool init() override { return true; }

  std::set<int> down;
};

class KeyboardOnly final : public IInputDeviceManager {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  bool init(int&) override { return true; }
  IInputDevice* getDevice(int bit) override { return bit == IDFKeyboard ? &keyboard : nullptr; }
  int getDeviceMask() override { return IDFKeyboard; }
  bool acquire(int) override { return true; }
  bool unacquire(int) override { return true; }
  void update(float) override {}
  int getCreatedMask() override { return IDFKeyboard; }

  FakeKeyboard keyboard;
};

class KeyCaptureStep : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = new ControlsMenu(page);
    setup.menu.reset(menu);
    setup.menuShown = true;
    g_inputDeviceManager = &devices;
  }
  void TearDown() override { g_inputDeviceManager = nullptr; }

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
  KeyboardOnly devices;
};

TEST_F(KeyCaptureStep, CapturedKeyZeroesTheStepsGameInputs) {
  static_assert(c_gameInputCount == 46);
  page.setActiveRow(13);
  page.setWaitForKey(true);
  devices.keyboard.down = {IDKey_A};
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
