#include "InputFixture.h"

#include <cmath>

#include "engine/input/ControlMapManager.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/input/InputSampler.h"
#include "engine/input/IoModule.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io::test {

double g_fakeTime = 0.0;

namespace {
double fakeTime() { return g_fakeTime; }
}  // namespace

void ensureIoClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  g_classManager->registerModule(createIoModule());
  g_classManager->registerModule(createInputModule());
}

int32_t rawForReading(int reading) {
  return static_cast<int32_t>(std::lround((reading + 1000) * 65535.0 / 2000.0)) - 32768;
}

void InputFixture::SetUp() {
  ensureIoClasses();
  platform::setInputBackend(platform::InputBackend::Virtual);
  input.reset();
  g_fakeTime = 0.0;
  setSystemTimeSource(fakeTime);
  InputSampler::resetClock();
  devices = new InputDeviceManager();
  maps = new ControlMapManager();
  g_inputDeviceManager = devices;
  g_controlMapManager = maps;
}

void InputFixture::TearDown() {
  g_inputDeviceManager = nullptr;
  g_controlMapManager = nullptr;
  devices->release();
  maps->release();
  setSystemTimeSource(nullptr);
  input.reset();
}

bool InputFixture::initDevices(int flags) {
  bool ok = devices->init(flags);
  devices->acquire(-1);
  return ok;
}

IKeyboardDevice* InputFixture::keyboard() {
  return queryAs<IKeyboardDevice>(devices->getDevice(2), IID_IKeyboardDevice);
}

IAxisDevice* InputFixture::mouse() {
  return queryAs<IAxisDevice>(devices->getDevice(1), IID_IAxisDevice);
}

IGameControllerDevice* InputFixture::controller(int bit) {
  return static_cast<IGameControllerDevice*>(
      queryAs<IAxisDevice>(devices->getDevice(bit), IID_IAxisDevice));
}

void InputFixture::updateDevices(float t) { devices->update(t); }

}  // namespace orka::tes2::io::test
