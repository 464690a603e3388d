#pragma once
// What geometry reads of the game and of the command line: the current
// level's folder (ending in "/") and the working-folder prefix of saved
// lightmap files. The game session and start-up fill them; empty by default.
#include <string>

namespace orka::tes2::geom {

const std::string& getLevelFolder();
void setLevelFolder(const std::string& folder);
const std::string& workingFolder();
void setWorkingFolder(const std::string& folder);

}  // namespace orka::tes2::geom
