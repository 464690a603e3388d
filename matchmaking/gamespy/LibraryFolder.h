#pragma once
// The folder of the plug-in library this code is linked into, with a
// trailing "/": the key map and the settings ship beside the library,
// wherever the current directory is. "./" when it cannot be told.
#include <string>

namespace orka::matchmaking::gamespy {

std::string libraryFolder();

}  // namespace orka::matchmaking::gamespy
