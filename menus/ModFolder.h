#pragma once
// The current mod folder ("mods/Kestal/") as the start-up object knows it.
// The menu command module connects the source when it starts; without one it is "".
#include <string>

namespace orka::glyx {

using ModFolderSource = std::string (*)();
void setModFolderSource(ModFolderSource source);
std::string currentModFolder();

}  // namespace orka::glyx
