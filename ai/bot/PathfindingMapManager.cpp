#include "ai/bot/PathfindingMapManager.h"

#include "ai/bot/AIMain.h"

namespace orka::ks::ai {

namespace {
PathfindingGrid s_grid;
}

void setPathfindingGridShifts(uint32_t xBits, uint32_t yBits, uint32_t zBits) {
  const std::array<uint32_t, 3> widths{xBits, yBits, zBits};
  for (size_t i = 0; i < widths.size(); ++i) {
    s_grid.width[i] = widths[i];
    s_grid.size[i] = 1u << (widths[i] % 32);
    s_grid.mask[i] = s_grid.size[i] - 1;
  }
}

void setPathfindingCellSizes(float sizeX, float sizeY, float sizeZ) {
  s_grid.scale = {sizeX, sizeY, sizeZ};
  for (size_t i = 0; i < s_grid.scale.size(); ++i) s_grid.inverseScale[i] = float(1.0 / double(s_grid.scale[i]));
}

const PathfindingGrid& getPathfindingGrid() { return s_grid; }

IAIPathfinding* getAIPathfinding() {
  AIMain* aiMain = getAIMain();
  return aiMain ? aiMain->getPathfinding() : nullptr;
}

IAIPathfindingMaps* getAIPathfindingMaps() {
  AIMain* aiMain = getAIMain();
  return aiMain ? aiMain->getPathfinding() : nullptr;
}

}  // namespace orka::ks::ai
