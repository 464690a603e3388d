// The main loop's frame.
#include "app/GameDisplay.h"
#include "app/Setup.h"

namespace orka::ks {

bool Setup::isConsoleVisible() const { return dedicated ? dedicatedConsoleVisible : display && display->consoleVisible; }

}  // namespace orka::ks
