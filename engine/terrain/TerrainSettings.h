#pragma once
// What the terrain reads of the game and of the command line: the current
// level's folder (ending in "/") and the working-folder prefix of the
// lightmap files. The game session and start-up fill them; empty by default.
#include <string>

namespace orka::tes2::geom {

struct TerrainSettings {
  std::string levelFolder;
  std::string workingFolder;
};

TerrainSettings& terrainSettings();

inline const std::string& getLevelFolder() { return terrainSettings().levelFolder; }
inline const std::string& workingFolder() { return terrainSettings().workingFolder; }

}  // namespace orka::tes2::geom
