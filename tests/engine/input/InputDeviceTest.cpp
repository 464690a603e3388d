#include <gtest/gtest.h>

#include "InputFixture.h"
#include "LogCapture.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/InputDeviceManager.h"

namespace orka::tes2::io::test {
namespace {

using platform::ControllerLayout;

ControllerLayout twelveButtonsOneHat() {
  ControllerLayout layout;
  layout.buttons = 12;
  layout.povs = 1;
  return layout;
}

class InputDevices : public InputFixture {};

TEST_F(InputDevices, InitCreatesWhatThereIsAndReportsTheMask) {
  input.addController(twelveButtonsOneHat());
  int flags = 0x3f;
  EXPECT_FALSE(devices->init(flags));
  EXPECT_EQ(flags, 7);
  EXPECT_EQ(devices->getCreatedMask(), 7);
  EXPECT_EQ(devices->getDeviceMask(), 7);
  EXPECT_EQ(devices->getDevice(16), nullptr);
  EXPECT_EQ(devices->getDevice(1)->getType(), IDTMouse);
  EXPECT_EQ(devices->getDevice(2)->getType(), IDTKeyboard);
  EXPECT_EQ(devices->getDevice(4)->getType(), IDTGameController);

  int keyboardOnly = 2;
  IInputDeviceManager* second = new InputDeviceManager();
  EXPECT_TRUE(second->init(keyboardOnly));
  EXPECT_EQ(keyboardOnly, 2);
  second->release();
}

// A dedicated server has no window and asks for the keyboard alone.
TEST_F(InputDevices, KeyboardOnlyWithoutADisplay) {
  platform::setInputBackend(platform::InputBackend::Auto);
  int flags = 2;
  EXPECT_TRUE(devices->init(flags));
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(platform::getActiveInputBackend(), platform::InputBackend::Virtual);
  devices->acquire(-1);
  EXPECT_TRUE(devices->getDevice(2)->isAcquired());
  updateDevices();
  EXPECT_FALSE(keyboard()->isKeyDown(IDKey_Space));
}

TEST_F(InputDevices, RepeatedAcquireKeepsDevicesAcquired) {
  ASSERT_TRUE(initDevices(3));
  for (int frame = 0; frame < 3; ++frame) {
    devices->acquire(-1);
    EXPECT_TRUE(devices->getDevice(1)->isAcquired());
    EXPECT_TRUE(devices->getDevice(2)->isAcquired());
  }
  devices->unacquire(-1);
  EXPECT_FALSE(devices->getDevice(2)->isAcquired());
}

TEST_F(InputDevices, ShortKeyTapShowsForOneUpdate) {
  ASSERT_TRUE(initDevices(2));
  IKeyboardDevice* kb = keyboard();
  input.pressKey(IDKey_Space);
  input.releaseKey(IDKey_Space);
  updateDevices();
  EXPECT_TRUE(kb->isKeyDown(IDKey_Space));
  EXPECT_TRUE(kb->wasKeyPressed(IDKey_Space));
  updateDevices();
  EXPECT_FALSE(kb->isKeyDown(IDKey_Space));
  EXPECT_TRUE(kb->wasKeyReleased(IDKey_Space));
  EXPECT_FALSE(kb->wasKeyPressed(IDKey_Space));
  // Keys are taken modulo 256.
  input.pressKey(IDKey_A);
  updateDevices();
  EXPECT_TRUE(kb->isKeyDown(IDKey_A + 256));
}

TEST_F(InputDevices, MouseRatesRawValuesAndInversion) {
  ASSERT_TRUE(initDevices(1));
  IAxisDevice* m = mouse();
  EXPECT_EQ(m->getNumAxes(), 3);
  input.moveMouse(10, -20, 120);
  updateDevices(1.0f / 30.0f);
  EXPECT_NEAR(m->getAxis(0, true), 0.3f, 1e-6);
  EXPECT_FLOAT_EQ(m->getAxis(0, false), 10.0f);
  EXPECT_NEAR(m->getAxis(1, true), -0.6f, 1e-6);
  EXPECT_NEAR(m->getAxis(2, true), 3.6f, 1e-5);
  m->setInvertAxis(0, true);
  EXPECT_NEAR(m->getAxis(0, true), -0.3f, 1e-6);
  // A later sample of the batch keeps the batch's rate.
  updateDevices(0.0f);
  EXPECT_NEAR(m->getAxis(1, true), -0.6f, 1e-6);
  // Per-axis settings outside the device's axes are ignored.
  m->setAxisScale(3, 5.0f);
  EXPECT_EQ(m->getAxisScale(3), 0.0f);
  EXPECT_EQ(m->getAxis(7, true), 0.0f);
  m->setAxisOffset(0, 3.0f);
  EXPECT_EQ(m->getAxisOffset(0), 0.0f);
}

TEST_F(InputDevices, MouseButtonsFromStateAndBufferedClicks) {
  ASSERT_TRUE(initDevices(1));
  IAxisDevice* m = mouse();
  input.setMouseButton(1, true);
  updateDevices();
  EXPECT_TRUE(m->isButtonDown(2));
  EXPECT_TRUE(m->wasButtonPressed(2));
  // A click between two updates still counts once.
  input.setMouseButton(0, true);
  input.setMouseButton(0, false);
  updateDevices();
  EXPECT_TRUE(m->isButtonDown(1));
  EXPECT_TRUE(m->wasButtonPressed(1));
  EXPECT_FALSE(m->wasButtonPressed(2));
  input.setMouseButton(1, false);
  updateDevices();
  EXPECT_FALSE(m->isButtonDown(3));
  EXPECT_TRUE(m->wasButtonReleased(3));
}

TEST_F(InputDevices, ControllerButtonsHatsAndAxes) {
  ControllerLayout layout = twelveButtonsOneHat();
  bool present[8] = {true, true, false, false, false, false, true, false};  // X, Y, slider
  std::copy(present, present + 8, layout.axisPresent);
  int index = input.addController(layout);
  ASSERT_TRUE(initDevices(4));
  IGameControllerDevice* c = controller();
  EXPECT_EQ(c->getNumButtons(), 16);
  EXPECT_EQ(c->getNumAxes(), 3);
  EXPECT_EQ(c->getNumPovs(), 1);
  EXPECT_EQ(c->getReservedIndex(), -1);

  input.setControllerPov(index, 0, 9000);
  input.setControllerAxis(index, 6, rawForReading(-500));
  input.setControllerAxis(index, 0, rawForReading(250));
  input.setControllerButton(index, 11, true);
  updateDevices();
  EXPECT_EQ(c->getPov(0), 9000);
  EXPECT_EQ(c->getPov(1), -1);
  EXPECT_TRUE(c->isButtonDown(1u << 13));
  EXPECT_TRUE(c->isButtonDown(1u << 11));
  EXPECT_FLOAT_EQ(c->getAxis(2, false), -0.5f);
  EXPECT_FLOAT_EQ(c->getAxis(0, false), 0.25f);
  c->setAxisScale(0, 2.0f);
  c->setAxisOffset(0, 0.1f);
  c->setInvertAxis(0, true);
  updateDevices();
  EXPECT_FLOAT_EQ(c->getAxis(0, false), 0.1f - 0.5f);

  input.setControllerPov(index, 0, 4500);
  updateDevices();
  EXPECT_EQ(c->getPov(0), 4500);
  EXPECT_FALSE(c->isButtonDown(0xFu << 12));
  input.setControllerPov(index, 0, 0xFFFFFFFFu);
  updateDevices();
  EXPECT_EQ(c->getPov(0), -1);
}

TEST_F(InputDevices, LostAndUnfocusedDevicesComeBack) {
  ASSERT_TRUE(initDevices(2));
  input.setFocus(false);
  input.pressKey(IDKey_W);
  updateDevices();  // cannot be read: the old state stays
  EXPECT_FALSE(keyboard()->isKeyDown(IDKey_W));
  input.setFocus(true);
  input.loseAll();
  updateDevices();  // input lost: acquired again and read
  EXPECT_TRUE(keyboard()->isAcquired());
  EXPECT_TRUE(keyboard()->isKeyDown(IDKey_W));
}

TEST_F(InputDevices, UnpluggedControllerKeepsItsLastState) {
  int index = input.addController(twelveButtonsOneHat());
  ASSERT_TRUE(initDevices(4));
  input.setControllerButton(index, 2, true);
  updateDevices();
  input.unplugController(index);
  updateDevices();
  EXPECT_TRUE(controller()->isButtonDown(4));
  EXPECT_FALSE(controller()->isAcquired());
}

TEST_F(InputDevices, PlatformFailuresAreLogged) {
  tes2::test::LogCapture log;
  struct Case {
    platform::InputResult code;
    const char* text;
  } cases[] = {
      {platform::E_OUTOFMEMORY, "InputDeviceBase error out of memory"},
      {platform::E_INVALIDARG, "InputDeviceBase error invalid param"},
      {platform::DIERR_OLDDIRECTINPUTVERSION, "InputDeviceBase error oldversion"},
      {platform::DIERR_BETADIRECTINPUTVERSION, "InputDeviceBase error betaversion"},
      {platform::E_FAIL, "InputDeviceBase error other error -2147467259"},
  };
  for (const Case& c : cases) {
    log.clear();
    input.failCreate(c.code);
    int flags = 2;
    EXPECT_FALSE(devices->init(flags));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{c.text, "init failed"}));
  }
  for (const auto& m : log.messages()) {
    EXPECT_EQ(m.level, 4);
    EXPECT_GT(m.line, 0);
  }

  input.failCreate(platform::DI_OK);
  input.refuseBufferSize(true);
  log.clear();
  ASSERT_TRUE(initDevices(2));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Failed to init buffered mode"});
  input.pressKey(IDKey_Q);
  updateDevices();
  EXPECT_TRUE(keyboard()->isKeyDown(IDKey_Q));
}

TEST_F(InputDevices, NullManagerAnswers) {
  IInputDeviceManager* null = new NullInputDeviceManager();
  int flags = 0x3f;
  EXPECT_TRUE(null->init(flags));
  EXPECT_EQ(flags, 0x3f);
  EXPECT_EQ(null->getDevice(2), nullptr);
  EXPECT_EQ(null->getDeviceMask(), 0);
  EXPECT_EQ(null->getCreatedMask(), 0);
  EXPECT_TRUE(null->acquire(-1));
  EXPECT_EQ(null->queryInterface(IID_IInputDeviceManager), null);
  null->release();
}

TEST_F(InputDevices, ScanCodeToCharacterFollowsShiftAndCapsLock) {
  ASSERT_TRUE(initDevices(2));
  char out[2] = {};
  ASSERT_EQ(scanCodeToCharacter(IDKey_A, out), 1);
  EXPECT_EQ(out[0], 'a');
  input.pressKey(IDKey_LeftShift);
  ASSERT_EQ(scanCodeToCharacter(IDKey_1, out), 1);
  EXPECT_EQ(out[0], '!');
  input.releaseKey(IDKey_LeftShift);
  input.pressKey(IDKey_Capital);
  input.releaseKey(IDKey_Capital);
  ASSERT_EQ(scanCodeToCharacter(IDKey_Q, out), 1);
  EXPECT_EQ(out[0], 'Q');
  EXPECT_EQ(scanCodeToCharacter(IDKey_F1, out), 0);
}

}  // namespace
}  // namespace orka::tes2::io::test
