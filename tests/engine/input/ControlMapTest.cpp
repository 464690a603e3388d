#include "engine/input/ControlMap.h"

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/InputMaps.h"

namespace orka::tes2::io::test {
namespace {

constexpr float c_dt = 1.0f / 30.0f;

class ControlMaps : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    platform::ControllerLayout layout;
    layout.buttons = 4;
    layout.povs = 1;
    pad = input.addController(layout);
    ASSERT_TRUE(initDevices(7));
    map = maps->createControlMap("test");
    ASSERT_NE(map, nullptr);
  }

  // One input step: devices, then the map.
  void step() {
    updateDevices(c_dt);
    map->update(c_dt);
  }

  int pad = 0;
  IControlMap* map = nullptr;
};

TEST_F(ControlMaps, ManagerFindsMapsByExactNameAndId) {
  IControlMap* first = maps->createControlMap("defaultGameControlMap");
  EXPECT_EQ(first->getId(), 1);
  first->addKeysToAxisMapping(c_PIYaw, IDFKeyboard, IDKey_A, IDKey_D, false);
  maps->createControlMap("other");
  EXPECT_EQ(maps->createControlMap("defaultGameControlMap"), first);
  EXPECT_EQ(maps->getCurrentControlMap(), first);
  EXPECT_EQ(first->getId(), 1);
  EXPECT_TRUE(first->hasAxisMapping(c_PIYaw));
  EXPECT_EQ(maps->getControlMapByName("DefaultGameControlMap"), nullptr);
  EXPECT_EQ(maps->getControlMapById(1), first);
  EXPECT_EQ(maps->getControlMapById(7), nullptr);

  maps->deleteControlMapByName("defaultGameControlMap");
  EXPECT_EQ(maps->getControlMapByName("defaultGameControlMap"), nullptr);
  EXPECT_EQ(maps->getControlMapById(1), nullptr);
  EXPECT_EQ(maps->getCurrentControlMap(), first);  // still current, still alive
  EXPECT_TRUE(first->addKeyToTriggerMapping(c_PIFire, IDFKeyboard, IDKey_Space, 0.0f, false));
  maps->deleteControlMapByName("nothing");
  maps->deleteControlMapById(99);
}

TEST_F(ControlMaps, KeysRampWithRiseAndFallTimes) {
  map->addKeysToAxisMapping(c_PIThrottle, IDFKeyboard, IDKey_W, IDKey_S, false);
  // Initial times: a full step each way.
  input.pressKey(IDKey_W);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), 1.0f);
  EXPECT_FALSE(map->getAxisFlag(c_PIThrottle));
  input.pressKey(IDKey_S);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), 1.0f);  // up wins
  input.releaseKey(IDKey_W);
  input.releaseKey(IDKey_S);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), 0.0f);

  map->setButtonRiseTime(0.5f);
  map->setButtonFallTime(1.0f);
  input.pressKey(IDKey_W);
  for (int i = 1; i <= 14; ++i) {
    step();
    EXPECT_NEAR(map->getAxisValue(c_PIThrottle), i / 15.0f, 1e-5) << i;
  }
  step();
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), 1.0f);
  input.releaseKey(IDKey_W);
  for (int i = 1; i <= 29; ++i) {
    step();
    EXPECT_NEAR(map->getAxisValue(c_PIThrottle), 1.0f - i / 30.0f, 1e-5) << i;
  }
  step();
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), 0.0f);

  // Reversing travels through zero at the rise rate.
  input.pressKey(IDKey_W);
  for (int i = 0; i < 9; ++i) step();
  EXPECT_NEAR(map->getAxisValue(c_PIThrottle), 0.6f, 1e-5);
  input.releaseKey(IDKey_W);
  input.pressKey(IDKey_S);
  for (int i = 0; i < 9; ++i) step();
  EXPECT_NEAR(map->getAxisValue(c_PIThrottle), 0.0f, 1e-5);
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), -1.0f);
}

TEST_F(ControlMaps, AxisPartsInversionAndTheLargerSourceWins) {
  map->addAxisToAxisPairMapping(c_PICameraX, c_PICameraY, IDFGameController_0, IDAxis_0, false,
                                false);
  map->addAxisToAxisMapping(c_PIYaw, IDFGameController_0, IDAxis_1, true, false);
  input.setControllerAxis(pad, 0, rawForReading(600));
  input.setControllerAxis(pad, 1, rawForReading(500));
  step();
  EXPECT_FLOAT_EQ(map->getAxisValue(c_PICameraX), 0.6f);
  EXPECT_EQ(map->getAxisValue(c_PICameraY), 0.0f);
  EXPECT_FLOAT_EQ(map->getAxisValue(c_PIYaw), -0.5f);
  EXPECT_TRUE(map->getAxisFlag(c_PIYaw));
  EXPECT_FLOAT_EQ(static_cast<ControlMap*>(map)->findAxisMapping(c_PIYaw)->primary.ramp, 0.5f);
  input.setControllerAxis(pad, 0, rawForReading(-400));
  step();
  EXPECT_EQ(map->getAxisValue(c_PICameraX), 0.0f);
  EXPECT_FLOAT_EQ(map->getAxisValue(c_PICameraY), 0.4f);

  // Primary 0.3 against secondary -0.5 (keys): the secondary wins, with its kind.
  map->addAxisToAxisMapping(c_PIRoll, IDFGameController_0, IDAxis_2, false, false);
  EXPECT_FALSE(map->addKeysToAxisMapping(c_PIPitch, IDFKeyboard, IDKey_Q, IDKey_E, true));
  EXPECT_TRUE(map->addKeysToAxisMapping(c_PIRoll, IDFKeyboard, IDKey_Q, IDKey_E, true));
  map->setButtonRiseTime(1.0f / 15.0f);  // half way per step
  input.setControllerAxis(pad, 0, rawForReading(300));
  map->deleteMapping(c_PIRoll);
  map->addAxisToAxisMapping(c_PIRoll, IDFGameController_0, IDAxis_0, false, false);
  map->addKeysToAxisMapping(c_PIRoll, IDFKeyboard, IDKey_Q, IDKey_E, true);
  input.pressKey(IDKey_E);
  step();
  EXPECT_FLOAT_EQ(map->getAxisValue(c_PIRoll), -0.5f);
  EXPECT_FALSE(map->getAxisFlag(c_PIRoll));
  // Equal magnitudes keep the primary.
  input.setControllerAxis(pad, 0, rawForReading(500));
  input.releaseKey(IDKey_E);
  input.pressKey(IDKey_Q);  // ramp -0.5 -> 0.0
  step();
  input.releaseKey(IDKey_Q);
  input.pressKey(IDKey_E);  // 0.0 -> -0.5
  step();
  EXPECT_FLOAT_EQ(map->getAxisValue(c_PIRoll), 0.5f);
  EXPECT_TRUE(map->getAxisFlag(c_PIRoll));
}

TEST_F(ControlMaps, TriggerRepeatModes) {
  map->addKeyToTriggerMapping(c_PIFire, IDFKeyboard, IDKey_Space, c_CMPushAndHold, false);
  map->addKeyToTriggerMapping(c_PIReload, IDFKeyboard, IDKey_Space, c_CMNonRepetive, false);
  map->addKeyToTriggerMapping(c_PINextItem, IDFKeyboard, IDKey_Space, 0.25f, false);
  input.pressKey(IDKey_Space);
  std::vector<int> held, once, repeated;
  for (int update = 1; update <= 30; ++update) {
    step();
    if (map->getTriggerState(c_PIFire)) held.push_back(update);
    if (map->getTriggerState(c_PIReload)) once.push_back(update);
    if (map->getTriggerState(c_PINextItem)) repeated.push_back(update);
  }
  EXPECT_EQ(held.size(), 30u);
  EXPECT_EQ(once, std::vector<int>{1});
  EXPECT_EQ(repeated, (std::vector<int>{1, 9, 17, 25}));
  input.releaseKey(IDKey_Space);
  step();
  EXPECT_FALSE(map->getTriggerState(c_PIFire));
  // A new press fires at once.
  input.pressKey(IDKey_Space);
  step();
  EXPECT_TRUE(map->getTriggerState(c_PINextItem));
  EXPECT_TRUE(map->getTriggerState(c_PIReload));
}

TEST_F(ControlMaps, SecondaryTriggerNeedsARecordAndEitherSourceTurnsItOn) {
  EXPECT_FALSE(map->addButtonToTriggerMapping(c_PIUse, IDFMouse, 1, 0.0f, true));
  EXPECT_FALSE(map->hasTriggerMapping(c_PIUse));
  EXPECT_TRUE(map->addKeyToTriggerMapping(c_PIUse, IDFKeyboard, IDKey_E, 0.0f, false));
  EXPECT_TRUE(map->addButtonToTriggerMapping(c_PIUse, IDFMouse, 1, 0.0f, true));
  input.setMouseButton(0, true);
  step();
  EXPECT_TRUE(map->getTriggerState(c_PIUse));
  input.setMouseButton(0, false);
  input.pressKey(IDKey_E);
  step();
  EXPECT_TRUE(map->getTriggerState(c_PIUse));
  input.releaseKey(IDKey_E);
  step();
  EXPECT_FALSE(map->getTriggerState(c_PIUse));
}

TEST_F(ControlMaps, SecondaryPairFillsTheInputThatHasARecordAndAnswersFalse) {
  auto* concrete = static_cast<ControlMap*>(map);
  map->addKeysToAxisMapping(c_PICameraX, IDFKeyboard, IDKey_A, IDKey_D, false);
  EXPECT_FALSE(map->addAxisToAxisPairMapping(c_PICameraX, c_PICameraY, IDFGameController_0, IDAxis_1,
                                             true, true));
  EXPECT_FALSE(map->hasAxisMapping(c_PICameraY));
  const AxisSource& axis = concrete->findAxisMapping(c_PICameraX)->secondary;
  EXPECT_EQ(axis.kind, 1);
  EXPECT_EQ(axis.axisPart, 1);
  EXPECT_EQ(axis.axis, IDAxis_1);
  EXPECT_TRUE(axis.invert);

  map->addKeyToTriggerMapping(c_PIAltFire, IDFKeyboard, IDKey_E, 0.0f, false);
  EXPECT_FALSE(map->addAxisToTriggerMapping(c_PIFire, c_PIAltFire, IDFMouse, IDAxis_2, true, 0, 0));
  EXPECT_FALSE(map->hasTriggerMapping(c_PIFire));
  const TriggerSource& trigger = concrete->findTriggerMapping(c_PIAltFire)->secondary;
  EXPECT_EQ(trigger.kind, 1);
  EXPECT_EQ(trigger.axisPart, 2);
  EXPECT_EQ(trigger.deviceFlags, IDFMouse);
}

TEST_F(ControlMaps, DeleteMappingTakesTheTriggerFirst) {
  map->addKeyToTriggerMapping(c_PIWalk, IDFKeyboard, IDKey_A, 0.0f, false);
  map->addKeysToAxisMapping(c_PIWalk, IDFKeyboard, IDKey_A, IDKey_B, false);
  map->deleteMapping(c_PIWalk);
  EXPECT_FALSE(map->hasTriggerMapping(c_PIWalk));
  EXPECT_TRUE(map->hasAxisMapping(c_PIWalk));
  map->deleteMapping(c_PIWalk);
  EXPECT_FALSE(map->hasAxisMapping(c_PIWalk));
  map->deleteMapping(c_PIWalk);
  map->addKeysToAxisMapping(1, IDFKeyboard, IDKey_A, IDKey_B, false);
  map->addKeyToTriggerMapping(2, IDFKeyboard, IDKey_A, 0.0f, false);
  map->deleteAllMappings();
  EXPECT_FALSE(map->hasAxisMapping(1));
  EXPECT_FALSE(map->hasTriggerMapping(2));
  EXPECT_EQ(map->getAxisValue(1), 0.0f);
  EXPECT_FALSE(map->getTriggerState(2));
}

TEST_F(ControlMaps, HatDrivesTwoInputs) {
  map->addPovToAxisMapping(c_PICameraX, c_PICameraY, IDFGameController_0, 0, 0, 0, false);
  map->setButtonRiseTime(0.5f);
  map->setButtonFallTime(0.5f);
  input.setControllerPov(pad, 0, 4500);  // ahead and right
  for (int i = 0; i < 3; ++i) step();
  EXPECT_NEAR(map->getAxisValue(c_PICameraX), 0.2f, 1e-5);
  EXPECT_NEAR(map->getAxisValue(c_PICameraY), -0.2f, 1e-5);
  input.setControllerPov(pad, 0, 0xFFFFFFFFu);
  step();
  EXPECT_NEAR(map->getAxisValue(c_PICameraX), 0.2f - 1.0f / 15.0f, 1e-5);
  EXPECT_NEAR(map->getAxisValue(c_PICameraY), -0.2f + 1.0f / 15.0f, 1e-5);
  input.setControllerPov(pad, 0, 9000);  // right: the vertical input only decays
  step();
  EXPECT_NEAR(map->getAxisValue(c_PICameraX), 0.2f, 1e-5);
  EXPECT_NEAR(map->getAxisValue(c_PICameraY), -0.2f + 2.0f / 15.0f, 1e-5);
  // A hat on a device without hats reads as centred.
  map->addPovToAxisMapping(c_PIPitch, c_PIRoll, IDFMouse, 0, 0, 0, false);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIPitch), 0.0f);
}

TEST_F(ControlMaps, WheelTriggersAndMissingDevices) {
  map->addAxisToTriggerMapping(c_GIMouseWheelUp, c_GIMouseWheelDown, IDFMouse, IDAxis_2, false, 0, 0);
  input.moveMouse(0, 0, 120);
  step();
  EXPECT_TRUE(map->getTriggerState(c_GIMouseWheelUp));
  EXPECT_FALSE(map->getTriggerState(c_GIMouseWheelDown));
  input.moveMouse(0, 0, -120);
  step();
  EXPECT_FALSE(map->getTriggerState(c_GIMouseWheelUp));
  EXPECT_TRUE(map->getTriggerState(c_GIMouseWheelDown));
  step();
  EXPECT_FALSE(map->getTriggerState(c_GIMouseWheelUp));
  EXPECT_FALSE(map->getTriggerState(c_GIMouseWheelDown));

  // No device under a value: nothing; the keyboard has no axes.
  map->addKeysToAxisMapping(c_PIYaw, IDFGameController_1, IDKey_A, IDKey_D, false);
  map->addAxisToAxisMapping(c_PIPitch, IDFKeyboard, IDAxis_0, false, false);
  map->addAxisToTriggerMapping(c_PIFire, c_PIAltFire, IDFKeyboard, IDAxis_0, false, 0, 0);
  map->addKeyToTriggerMapping(c_PIUse, IDFMouse | IDFKeyboard, IDKey_A, 0.0f, false);
  input.pressKey(IDKey_A);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIYaw), 0.0f);
  EXPECT_EQ(map->getAxisValue(c_PIPitch), 0.0f);
  EXPECT_FALSE(map->getTriggerState(c_PIFire));
  EXPECT_FALSE(map->getTriggerState(c_PIUse));
}

TEST_F(ControlMaps, KeyAndButtonSources) {
  map->addKeyAndButtonToAxisMapping(c_PIThrottle, IDFKeyboard, IDKey_W, IDFMouse, 2, false);
  map->addButtonAndKeyToAxisMapping(c_PIYaw, IDFMouse, 1, IDFKeyboard, IDKey_A, false);
  input.pressKey(IDKey_W);
  input.pressKey(IDKey_A);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), 1.0f);
  EXPECT_EQ(map->getAxisValue(c_PIYaw), -1.0f);
  input.releaseKey(IDKey_W);
  input.setMouseButton(1, true);
  input.setMouseButton(0, true);
  step();
  EXPECT_EQ(map->getAxisValue(c_PIThrottle), -1.0f);
  EXPECT_EQ(map->getAxisValue(c_PIYaw), 1.0f);
}

}  // namespace
}  // namespace orka::tes2::io::test
