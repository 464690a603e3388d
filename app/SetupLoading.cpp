// What the loading screen asks of the application between pieces of long work.
#include <cstdlib>

#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "platform/window/Window.h"

namespace orka::ks {

bool Setup::setSystemKeysEnabled(bool enabled) {
  if (!display || !display->fullScreen) return false;
  systemKeysEnabled = enabled;
  return true;
}

void Setup::closeAfterLoading() {
  if (!window) return;
  if (!platform::pumpMessages()) quitRequested = true;
  if (!quitRequested) return;
  shutdown(1);
  std::exit(c_exitCloseAfterLoading);
}

}  // namespace orka::ks
