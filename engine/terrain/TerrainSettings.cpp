#include "engine/terrain/TerrainSettings.h"

namespace orka::tes2::geom {

TerrainSettings& terrainSettings() {
  static TerrainSettings settings;
  return settings;
}

}  // namespace orka::tes2::geom
