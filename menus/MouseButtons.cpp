#include "menus/MouseButtons.h"

#include "engine/input/InputDeviceIds.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"

namespace orka::glyx {

MouseButtonState primaryMouseButton() {
  using namespace tes2::io;
  if (!g_inputDeviceManager) return MouseButtonState::NoMouse;
  IInputDevice* device = g_inputDeviceManager->getDevice(IDFMouse);
  auto* mouse = device ? static_cast<IAxisDevice*>(device->queryInterface(IID_IAxisDevice)) : nullptr;
  if (!mouse) return MouseButtonState::NoMouse;
  return mouse->isButtonDown(IDButton_0) ? MouseButtonState::Down : MouseButtonState::Up;
}

}  // namespace orka::glyx
