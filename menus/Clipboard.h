#pragma once
// The clipboard read of the program: what a paste into a text field inserts.
#include <string>

namespace orka::menus {

// The clipboard's text, empty when it holds none; the clipboard keeps it.
std::string getClipboardText();

}  // namespace orka::menus
