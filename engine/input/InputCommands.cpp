// Console objects InputDevices and ControlMap: axis settings of the input
// devices, and the commands that control scripts are made of. Both act through
// the io singletons and exist only while those do.
#include "engine/core/ConsoleCommand.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IControlMap.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {
namespace {

ConsoleCommandList& ioList() { return getModuleCommandList("io"); }

bool deviceManagerExists() { return g_inputDeviceManager != nullptr; }
bool mapManagerExists() { return g_controlMapManager != nullptr; }
bool currentMapExists() {
  return g_controlMapManager && g_controlMapManager->getCurrentControlMap();
}

// The axis device of the bit given as argument 0, or null (no such device, or
// the keyboard, which has no axes).
IAxisDevice* axisDeviceArgument(ConsoleFunction& call) {
  IInputDevice* device = g_inputDeviceManager->getDevice(readInputDeviceFlags(call.argText(0)));
  return queryAs<IAxisDevice>(device, IID_IAxisDevice);
}

IControlMap* current() { return g_controlMapManager->getCurrentControlMap(); }

int deviceArg(ConsoleFunction& call, int i) { return readInputDeviceFlags(call.argText(i)); }
int axisArg(ConsoleFunction& call, int i) { return readInputDeviceAxes(call.argText(i)); }
uint32_t buttonArg(ConsoleFunction& call, int i) {
  return static_cast<uint32_t>(readInputDeviceButtons(call.argText(i)));
}
int keyArg(ConsoleFunction& call, int i) { return readInputDeviceKeys(call.argText(i)); }
// An optional last argument that is left out is false.
bool optionalBool(ConsoleFunction& call, int i) { return call.argumentCount() > i && call.argBool(i); }

ConsoleObject s_inputDevicesObject("InputDevices", c_fullAccess);

ConsoleFunction s_setInvertAxis(
    ioList(), "setInvertAxis", CKMethod, "bool", {"InputDeviceFlags", "InputDeviceAxes", "bool"}, 3,
    3,
    [](ConsoleFunction& call) {
      IAxisDevice* device = axisDeviceArgument(call);
      if (device) device->setInvertAxis(axisArg(call, 1), call.argBool(2));
      call.setResultBool(device != nullptr);
    },
    deviceManagerExists);

ConsoleFunction s_setAxisScale(
    ioList(), "setAxisScale", CKMethod, "bool", {"InputDeviceFlags", "InputDeviceAxes", "float"}, 3,
    3,
    [](ConsoleFunction& call) {
      IAxisDevice* device = axisDeviceArgument(call);
      if (device) device->setAxisScale(axisArg(call, 1), call.argFloat(2));
      call.setResultBool(device != nullptr);
    },
    deviceManagerExists);

ConsoleObject s_controlMapObject("ControlMap", c_fullAccess);

ConsoleFunction s_create(
    ioList(), "create", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { g_controlMapManager->createControlMap(call.argText(0)); },
    mapManagerExists);

ConsoleFunction s_deleteControlMap(
    ioList(), "deleteControlMap", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { g_controlMapManager->deleteControlMapByName(call.argText(0)); },
    mapManagerExists);

ConsoleFunction s_setButtonRiseTime(
    ioList(), "setButtonRiseTime", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& call) { current()->setButtonRiseTime(call.argFloat(0)); },
    currentMapExists);

ConsoleFunction s_setButtonFallTime(
    ioList(), "setButtonFallTime", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& call) { current()->setButtonFallTime(call.argFloat(0)); },
    currentMapExists);

ConsoleFunction s_addAxisToAxisMapping(
    ioList(), "addAxisToAxisMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceAxes", "bool", "bool"}, 4, 5,
    [](ConsoleFunction& call) {
      current()->addAxisToAxisMapping(call.argInt(0), deviceArg(call, 1), axisArg(call, 2),
                                      call.argBool(3), optionalBool(call, 4));
    },
    currentMapExists);

ConsoleFunction s_addButtonsToAxisMapping(
    ioList(), "addButtonsToAxisMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceButtons", "InputDeviceButtons", "bool"}, 4, 5,
    [](ConsoleFunction& call) {
      current()->addButtonsToAxisMapping(call.argInt(0), deviceArg(call, 1), buttonArg(call, 2),
                                         buttonArg(call, 3), optionalBool(call, 4));
    },
    currentMapExists);

ConsoleFunction s_addKeyAndButtonToAxisMapping(
    ioList(), "addKeyAndButtonToAxisMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceKeys", "InputDeviceFlags", "InputDeviceButtons", "bool"},
    5, 6,
    [](ConsoleFunction& call) {
      current()->addKeyAndButtonToAxisMapping(call.argInt(0), deviceArg(call, 1), keyArg(call, 2),
                                              deviceArg(call, 3), buttonArg(call, 4),
                                              optionalBool(call, 5));
    },
    currentMapExists);

ConsoleFunction s_addButtonAndKeyToAxisMapping(
    ioList(), "addButtonAndKeyToAxisMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceButtons", "InputDeviceFlags", "InputDeviceKeys", "bool"},
    5, 6,
    [](ConsoleFunction& call) {
      current()->addButtonAndKeyToAxisMapping(call.argInt(0), deviceArg(call, 1),
                                              buttonArg(call, 2), deviceArg(call, 3),
                                              keyArg(call, 4), optionalBool(call, 5));
    },
    currentMapExists);

ConsoleFunction s_addKeysToAxisMapping(
    ioList(), "addKeysToAxisMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceKeys", "InputDeviceKeys", "bool"}, 4, 5,
    [](ConsoleFunction& call) {
      current()->addKeysToAxisMapping(call.argInt(0), deviceArg(call, 1), keyArg(call, 2),
                                      keyArg(call, 3), optionalBool(call, 4));
    },
    currentMapExists);

ConsoleFunction s_addButtonToTriggerMapping(
    ioList(), "addButtonToTriggerMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceButtons", "float", "bool"}, 4, 5,
    [](ConsoleFunction& call) {
      current()->addButtonToTriggerMapping(call.argInt(0), deviceArg(call, 1), buttonArg(call, 2),
                                           call.argFloat(3), optionalBool(call, 4));
    },
    currentMapExists);

// Registered with a capital first letter; lookups ignore case.
ConsoleFunction s_addKeyToTriggerMapping(
    ioList(), "AddKeyToTriggerMapping", CKMethod, "void",
    {"int", "InputDeviceFlags", "InputDeviceKeys", "float", "bool"}, 4, 5,
    [](ConsoleFunction& call) {
      current()->addKeyToTriggerMapping(call.argInt(0), deviceArg(call, 1), keyArg(call, 2),
                                        call.argFloat(3), optionalBool(call, 4));
    },
    currentMapExists);

ConsoleFunction s_addAxisToTriggerMapping(
    ioList(), "addAxisToTriggerMapping", CKMethod, "void",
    {"int", "int", "InputDeviceFlags", "InputDeviceAxes", "bool"}, 4, 5,
    [](ConsoleFunction& call) {
      current()->addAxisToTriggerMapping(call.argInt(0), call.argInt(1), deviceArg(call, 2),
                                         axisArg(call, 3), optionalBool(call, 4), 0, 0);
    },
    currentMapExists);

}  // namespace
}  // namespace orka::tes2::io
