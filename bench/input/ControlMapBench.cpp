// One fixed input step of four full control maps (device update, map update,
// one player's state read), against the raw key and button queries that the
// same bindings make.
#include <benchmark/benchmark.h>

#include "engine/input/ControlMapManager.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "engine/core/ClassManager.h"
#include "engine/input/IoModule.h"
#include "platform/input/VirtualInput.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::io;

constexpr float c_step = 1.0f / 30.0f;

struct Setup {
  Setup() {
    orka::platform::setInputBackend(orka::platform::InputBackend::Virtual);
    g_classManager->registerModule(createIoModule());
    devices = new InputDeviceManager();
    int flags = 3;
    devices->init(flags);
    devices->acquire(-1);
    maps = new ControlMapManager();
    g_inputDeviceManager = devices;
    g_controlMapManager = maps;
    const char* names[] = {"defaultGameControlMap", "defaultPlayerInputControlMap",
                           "LandSeaPlayerInputControlMap", "AirPlayerInputControlMap"};
    for (const char* name : names) {
      IControlMap* map = maps->createControlMap(name);
      for (int input = 0; input < 40; ++input) {
        int key = 2 + input;
        if (input % 4 == 0) {
          map->addKeysToAxisMapping(input, IDFKeyboard, key, key + 1, false);
          map->addButtonsToAxisMapping(input, IDFMouse, 1, 2, true);
        } else {
          map->addKeyToTriggerMapping(input, IDFKeyboard, key, input % 3 ? 0.0f : 0.25f, false);
          map->addButtonToTriggerMapping(input, IDFMouse, 4, 10000.0f, true);
        }
      }
    }
    player = maps->getControlMapByName("defaultPlayerInputControlMap");
  }
  IInputDeviceManager* devices = nullptr;
  IControlMapManager* maps = nullptr;
  IControlMap* player = nullptr;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_InputStepFourMaps(benchmark::State& state) {
  Setup& s = setup();
  PlayerInputState out;
  for (auto _ : state) {
    s.devices->update(c_step);
    s.maps->update(c_step);
    out.readControlMap(s.player);
    benchmark::DoNotOptimize(out.inputMask);
  }
}
BENCHMARK(BM_InputStepFourMaps);

// The same number of control queries made directly on the devices.
void BM_RawDeviceQueries(benchmark::State& state) {
  Setup& s = setup();
  auto* keyboard = queryAs<IKeyboardDevice>(s.devices->getDevice(2), IID_IKeyboardDevice);
  auto* mouse = queryAs<IAxisDevice>(s.devices->getDevice(1), IID_IAxisDevice);
  for (auto _ : state) {
    s.devices->update(c_step);
    int down = 0;
    for (int map = 0; map < 4; ++map) {
      for (int input = 0; input < 40; ++input) {
        down += keyboard->isKeyDown(2 + input);
        down += mouse->isButtonDown(1u << (input % 3));
      }
    }
    benchmark::DoNotOptimize(down);
  }
}
BENCHMARK(BM_RawDeviceQueries);

}  // namespace

BENCHMARK_MAIN();
