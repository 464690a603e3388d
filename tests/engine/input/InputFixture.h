#pragma once
// Virtual devices, a platform device manager and a control map manager in
// the io globals, with a clock the test sets by hand.
#include <gtest/gtest.h>

#include "engine/io/IControlMap.h"
#include "engine/io/IInputDevice.h"
#include "platform/input/VirtualInput.h"

namespace orka::tes2::io::test {

// The io module's classes in the process registry (once per process).
void ensureIoClasses();

// Seconds that getSystemTime answers while a fixture is alive.
extern double g_fakeTime;

// Raw controller position that reads back as reading (-1000..1000).
int32_t rawForReading(int reading);

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the devices of the mask; the answer of init.
  bool initDevices(int flags);
  IKeyboardDevice* keyboard();
  IAxisDevice* mouse();
  IGameControllerDevice* controller(int bit = 4);
  // One device update of t seconds (what the sampler does per batch).
  void updateDevices(float t = 1.0f / 30.0f);

  platform::VirtualInput& input = platform::virtualInput();
  IInputDeviceManager* devices = nullptr;
  IControlMapManager* maps = nullptr;
};

}  // namespace orka::tes2::io::test
