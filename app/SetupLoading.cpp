// What the loading screen asks of the application between pieces of long work.
#include <cstdlib>

#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/IWindow.h"
#include "platform/window/Window.h"

namespace orka::ks {

bool Setup::setSystemKeysEnabled(bool enabled) {
  // Letting go is always allowed, so that a grab never outlives a switch to a window.
  if (!enabled && !(display && display->fullScreen && displayActive)) return false;
  void* handle = window ? window->getHandle() : nullptr;
  if (!platform::setKeyboardGrab(handle, !enabled)) return false;
  systemKeysEnabled = enabled;
  return true;
}

void Setup::closeAfterLoading() {
  if (!window) return;
  pumpMessages();
  if (quitRequested) {
    // Deep inside a load the game's objects still hold the level's templates:
    // without the game's own stop the shutdown would leave them behind.
    endSession();
    shutdown(1);
    const int code = quitSignalled || quitWhenDone ? c_exitOrderly : c_exitCloseAfterLoading;
    if (session.exitProcess) {
      session.exitProcess(code);
      return;
    }
    std::exit(code);
  }
  if (tes2::io::IInputDeviceManager* devices = tes2::io::g_inputDeviceManager) {
    if (window->hasFocus()) {
      devices->acquire(-1);
    } else {
      devices->unacquire(-1);
    }
  }
}

}  // namespace orka::ks
