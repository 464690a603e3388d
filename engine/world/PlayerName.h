#pragma once
// A player's name as the program keeps it: without control characters
// (below 0x20 and 0x7f), so no name can move a terminal's cursor, ring its
// bell or forge a log line wherever it is shown, sent or logged. Every other
// byte the player chose stays.
#include <algorithm>
#include <string>

namespace orka::tes2::world {

inline std::string playerNameWithoutControls(std::string name) {
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  return name;
}

}  // namespace orka::tes2::world
