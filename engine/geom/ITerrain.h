#pragma once
// The current terrain: every ground query of the system (heights, water)
// goes through it.
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITerrain = 0x5fc276fe;

class ITerrain : public IBase {
 public:
  // The ground height at a map position.
  virtual float getHeight(float x, float z) = 0;
  // position.y minus the ground height below it.
  virtual float getHeightAbove(const Vec3& position) = 0;
  // The height of the water surface at (x, z).
  virtual float getWaterLevel(float x, float z) = 0;
};

// The current terrain; null until the first terrain is set.
extern ITerrain* gTerrain;

}  // namespace orka::tes2::geom
