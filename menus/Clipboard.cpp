#include "menus/Clipboard.h"

#include "platform/window/Window.h"

namespace orka::menus {

// The user's clipboard survives a paste: the text is only read.
std::string getClipboardText() { return platform::getClipboardText(); }

}  // namespace orka::menus
