#pragma once
// One 16 x 16-quad patch of the height map: its bounds from its 17 x 17
// samples and the cache slots it was last drawn from, one per level.
#include <cstdint>

#include "engine/core/BoundingBox.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

struct CellSlot;

struct PatchRecord {
  Vec3 centre;
  float radius = 0.0f;
  float maxY = 0.0f, minY = 0.0f;
  BoundingBox box;
  CellSlot* slots[4] = {};
  int32_t currentLevel = 0;
};

}  // namespace orka::tes2::geom
